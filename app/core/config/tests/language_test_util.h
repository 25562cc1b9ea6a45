// A temporary program folder for the language tests, with the test pack's
// resources registered for the program.
#ifndef APP_CORE_CONFIG_TESTS_LANGUAGE_TEST_UTIL_H_
#define APP_CORE_CONFIG_TESTS_LANGUAGE_TEST_UTIL_H_

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace language_test {

// Registers the test pack once; the program's string table and menus.
void RegisterTestPack();

class LanguageFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes LocalConfig.xml with the two values.
  void WriteLocalConfig(const std::string& lang_id, const std::string& key_lang);
  // Copies the committed Chinese file as lang/<name>, checked well-formed.
  void InstallLanguageFile(const std::string& name);
  std::filesystem::path Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace language_test

#endif  // APP_CORE_CONFIG_TESTS_LANGUAGE_TEST_UTIL_H_
