// The plug-in information dialog: its entries in loading order, the
// details of the selected plug-in, and the file facts it reads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pluginloader.h"
#include "dialogs/cpdf_dlgplugininfo.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace plugininfo_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

std::string ItemText(HWND dialog, int id) {
  char16_t buffer[512] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 512);
  return Utf8(CKL_WideString(buffer));
}

class PluginInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    Reader_SetApp(&reader);
    folder = std::filesystem::temp_directory_path() / ("plugininfo_" + std::to_string(::getpid())) /
             "plugins";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    Reader_SetApp(nullptr);
    std::filesystem::remove_all(folder.parent_path());
  }
  std::unique_ptr<CReader_PluginRecord> Record(const std::string& file, const char* name,
                                               int32_t main_called) {
    const std::filesystem::path path = folder / file;
    std::ofstream(path, std::ios::binary) << "not a module";
    auto record = std::make_unique<CReader_PluginRecord>();
    record->name = CKL_ByteString(name);
    record->module_path = CKL_WideString::FromUTF8(path.string().c_str());
    record->main_called = main_called;
    return record;
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_App reader;
  std::filesystem::path folder;
};

TEST_F(PluginInfoTest, ListsPluginsInOrderAndShowsTheSelectedOnesDetails) {
  auto books = Record("Books.ypi", "", 1);
  auto named = Record("store.v2.ypi", "Tanvik Store", 0);
  auto bare = Record("noext", "", 0);
  const std::vector<CReader_PluginRecord*> plugins = {books.get(), nullptr, named.get(),
                                                      bare.get()};
  std::vector<std::string> entries;
  std::vector<std::vector<std::string>> shown;
  ui.OnModal(FromTemplate(CPDF_DlgPluginInfo::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND list = ::GetDlgItem(dialog, CPDF_DlgPluginInfo::kList);
    const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t buffer[128] = {};
      ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
      entries.push_back(Utf8(CKL_WideString(buffer)));
    }
    const auto details = [&] {
      shown.push_back({ItemText(dialog, CPDF_DlgPluginInfo::kNameText),
                       ItemText(dialog, CPDF_DlgPluginInfo::kLoadText),
                       ItemText(dialog, CPDF_DlgPluginInfo::kVersionText),
                       ItemText(dialog, CPDF_DlgPluginInfo::kDescriptionEdit)});
    };
    details();
    ::SendMessageW(list, LB_SETCURSEL, 1, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CPDF_DlgPluginInfo::kList, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    details();
    plat::test::PressButton(IDOK)(s, dialog);
  });
  CPDF_DlgPluginInfo dialog(plugins);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(entries, (std::vector<std::string>{"Books", "Tanvik Store", "noext"}));
  ASSERT_EQ(shown.size(), 2u);
  // A module without a version resource shows no version.
  EXPECT_EQ(shown[0], (std::vector<std::string>{"Books.ypi", "Yes", "", "This is Books.ypi"}));
  EXPECT_EQ(shown[1], (std::vector<std::string>{"store.v2.ypi", "No", "", "This is store.v2.ypi"}));
}

TEST_F(PluginInfoTest, DateIsTheModulesCreationInLocalTime) {
  setenv("TZ", "UTC", 1);
  tzset();
  auto record = Record("Dated.ypi", "", 1);
  const CKL_WideString date = CPDF_DlgPluginInfo::DateText(record->module_path);
  // Birth time where the file system keeps one, else the modification
  // time: either way, this file was made just now.
  struct stat info {};
  ASSERT_EQ(::stat(Utf8(record->module_path).c_str(), &info), 0);
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char expected[32];
  std::strftime(expected, sizeof(expected), "%Y/%m/%d %H:", &local);
  EXPECT_EQ(Utf8(date).substr(0, 14), expected);
  EXPECT_EQ(Utf8(date).size(), 19u);
  EXPECT_TRUE(CPDF_DlgPluginInfo::DateText(u"/nonexistent/x.ypi").IsEmpty());
  EXPECT_TRUE(CPDF_DlgPluginInfo::VersionText(u"/nonexistent/x.ypi").IsEmpty());
}

}  // namespace
}  // namespace plugininfo_test
