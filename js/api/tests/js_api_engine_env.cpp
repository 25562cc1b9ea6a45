// Every test of the suite runs on the main thread with the engine started
// once for the process.
#include <gtest/gtest.h>

#include "js/engine/js_engine.h"

namespace js_api_test {

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(JSEngine_Initialize()); }
  void TearDown() override { JSEngine_Terminate(); }
};

const ::testing::Environment* const kEngine =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace js_api_test
