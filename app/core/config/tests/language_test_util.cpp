#include "app/core/config/tests/language_test_util.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "app/core/config/reader_language.h"
#include "langtest_ids.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"

namespace language_test {

void RegisterTestPack() {
  static std::once_flag once;
  std::call_once(once,
                 [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), langtest_pack()); });
}

void LanguageFolder::SetUp() {
  RegisterTestPack();
  static int serial = 0;
  dir_ = std::filesystem::temp_directory_path() /
         ("langtest_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
  std::filesystem::create_directories(dir_ / "lang");
  Reader_SetProgramFolder(CKL_WideString::FromUTF8(dir_.string().c_str()));
  Reader_SetLanguageFileRequestHook(nullptr);
}

void LanguageFolder::TearDown() {
  Reader_SelectLanguage(kReaderBuiltinLanguage);
  Reader_SetLanguageFileRequestHook(nullptr);
  Reader_SetProgramFolder({});
  std::filesystem::remove_all(dir_);
}

void LanguageFolder::WriteLocalConfig(const std::string& lang_id, const std::string& key_lang) {
  std::ofstream(dir_ / "LocalConfig.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\"" << lang_id
      << "\"/>\n  <KeyLang value=\"" << key_lang << "\"/>\n</Config>\n";
}

void LanguageFolder::InstallLanguageFile(const std::string& name) {
  const std::filesystem::path source = std::filesystem::path(PAGORY_TEST_DATA) / "lang_zh_cn.xml";
  const std::string check =
      "python3 -c \"import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])\" " +
      source.string();
  static const int checked = std::system(check.c_str());  // once: Python starts slowly
  ASSERT_EQ(checked, 0) << "not well-formed: " << source;
  std::filesystem::copy_file(source, dir_ / "lang" / name,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace language_test
