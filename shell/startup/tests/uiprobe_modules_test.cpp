// Whole-program run: the reader started in the test session lists the
// certificate store module among its modules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_modules_test {
namespace {

TEST(UiprobeModules, TheCertificateStoreModuleIsLoaded) {
  const std::filesystem::path dir = uiprobe_run::MakeTempDir("uiprobe_modules_");
  ASSERT_FALSE(dir.empty());
  const uiprobe_run::Result app = uiprobe_run::Run(dir, "app");
  ASSERT_EQ(app.code, 0) << app.err;
  EXPECT_NE(app.out.find("module: WinCryptModule\n"), std::string::npos) << app.out;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace uiprobe_modules_test
