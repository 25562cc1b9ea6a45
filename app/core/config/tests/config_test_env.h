// A test suite base that makes the process-wide codec modules the inflate
// calls need, and releases them after the suite.
#ifndef APP_CORE_CONFIG_TESTS_CONFIG_TEST_ENV_H_
#define APP_CORE_CONFIG_TESTS_CONFIG_TEST_ENV_H_

#include <gtest/gtest.h>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"

namespace config_test {

class CodecSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (CPDF_ModuleRegistry::Instance()) return;
    CPDF_ModuleRegistry::CreateInstance();
    Modules() = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(Modules());
  }
  // The registry borrows the codec set; it goes after the registry.
  static void TearDownTestSuite() {
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(Modules());
    Modules() = nullptr;
  }

 private:
  static CKL_CodecModules*& Modules() {
    static CKL_CodecModules* modules = nullptr;
    return modules;
  }
};

}  // namespace config_test

#endif  // APP_CORE_CONFIG_TESTS_CONFIG_TEST_ENV_H_
