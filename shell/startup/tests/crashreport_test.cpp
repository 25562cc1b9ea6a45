// The crash report's tables and time text, the run after a crash that shows
// dialog 797 and records a crashed plug-in, and the redirect address.
#include "shell/startup/creader_crashreport.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_dlgcrashreport.h"
#include "platform/controls/controls_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/startup/reader_redirecturl.h"

namespace crashreport_test {
namespace {

using plat::test::UiSession;

// A few rows of the table, with both articles, and codes it does not hold.
TEST(CrashReportTables, ExceptionNames) {
  const struct {
    DWORD code;
    const char16_t* name;
  } cases[] = {
      {0x40010005, u"a Control-C"},
      {0xC0000005, u"an Access Violation"},
      {0xC000008C, u"a Array Bounds Exceeded"},
      {0xC0000094, u"an Integer Divide by Zero"},
      {0xC00000FD, u"a Stack Overflow"},
      {0xE06D7363, u"a Microsoft C++ Exception"},
      {0xC0000001, u"an Unknown exception type"},
      {0, u"an Unknown exception type"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(Reader_GetExceptionName(c.code)), c.name) << std::hex << c.code;
}

TEST(CrashReportTables, WindowsVersionNames) {
  const struct {
    DWORD platform, major, minor, build;
    const char16_t* name;
    const char16_t* version;
  } cases[] = {
      {1, 4, 0, 950, u"Windows 95", u"4.0.950"},
      {1, 4, 0, 951, u"Windows 95 SP1", u"4.0.951"},
      {1, 4, 3, 1080, u"Windows 95 SP1", u"4.3.1080"},
      {1, 4, 0, 1081, u"Windows 95 OSR2", u"4.0.1081"},
      {1, 4, 10, 1998, u"Windows 98", u"4.10.1998"},
      {1, 4, 10, 1999, u"Windows 98 SP1", u"4.10.1999"},
      {1, 4, 10, 2182, u"Windows 98 SP1", u"4.10.2182"},
      {1, 4, 10, 2183, u"Windows 98 SE", u"4.10.2183"},
      {1, 4, 90, 3000, u"Windows ME", u"4.90.3000"},
      {2, 3, 51, 1057, u"Windows NT 3.51", u"3.51.1057"},
      {2, 4, 0, 1381, u"Windows NT 4", u"4.0.1381"},
      {2, 5, 0, 2195, u"Windows 2000", u"5.0.2195"},
      {2, 5, 1, 2600, u"Windows XP", u"5.1.2600"},
      {2, 5, 2, 3790, u"Windows 2003 Server", u"5.2.3790"},
      {2, 6, 0, 6002, u"Windows Vista", u"6.0.6002"},
      {3, 5, 0, 1, u"Windows CE", u"5.0.1"},
      {2, 6, 1, 7601, u"unknown Windows version", u"6.1.7601"},
      // Only the build number's low 16 bits count.
      {2, 5, 1, 0x0A280A28, u"Windows XP", u"5.1.2600"},
      {1, 4, 0, 900, u"unknown Windows version", u"4.0.900"},
      {0, 3, 10, 0, u"unknown Windows version", u"3.10.0"},
  };
  for (const auto& c : cases) {
    CKL_WideString name, version;
    int kind = -1;
    Reader_GetWindowsVersionNameOf(c.platform, c.major, c.minor, c.build, name, kind, version);
    EXPECT_EQ(std::u16string(name), c.name) << c.major << "." << c.minor << "." << c.build;
    EXPECT_EQ(std::u16string(version), c.version);
    EXPECT_EQ(kind == 0, std::u16string(c.name) == u"unknown Windows version");
  }
  // The running system is NT 6.1.
  CKL_WideString name, version;
  int kind = -1;
  Reader_GetWindowsVersionName(name, kind, version);
  EXPECT_EQ(std::u16string(name), u"unknown Windows version");
  EXPECT_EQ(kind, 0);
}

FILETIME FromUnixSeconds(int64_t seconds) {
  return plat::FileTimeFromUint64(static_cast<ULONGLONG>(seconds) * 10000000ull +
                                  plat::kFileTimeUnixEpoch);
}

TEST(CrashReportTables, DosTimeTextInLocalTimeWithEvenSeconds) {
  UiSession ui;
  const struct {
    const char* zone;
    int64_t seconds;
    const char16_t* text;
  } cases[] = {
      {"UTC0", 1709622489, u"3/5/2024 07:08:08"},  // 07:08:09 UTC: odd seconds go down
      {"UTC0", 1709622490, u"3/5/2024 07:08:10"},
      {"UTC0", 315532800, u"1/1/1980 00:00:00"},
      {"CET-1", 1709622489, u"3/5/2024 08:08:08"},
      {"UTC0", 315532799, u""},  // before DOS time begins
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ui.SetLocalZone(c.zone));
    CKL_WideString text = u"stale";
    Reader_FormatDosTime(FromUnixSeconds(c.seconds), text);
    EXPECT_EQ(std::u16string(text), c.text) << c.zone << " " << c.seconds;
  }
}

std::u16string ItemText(HWND dialog, int id) {
  char16_t buffer[1024] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 1024);
  return buffer;
}

TEST(CrashReportSwitch, OtherCommandLinesAreNotItsRun) {
  EXPECT_FALSE(Reader_RunCrashReportSwitch({u"kelstreader"}));
  EXPECT_FALSE(Reader_RunCrashReportSwitch({u"kelstreader", u"a.pdf", u"-crashreport"}));
}

TEST(CrashReportSwitch, ShowsDialog797AndRecordsOnlyAPlugin) {
  const struct {
    const char* module;
    const char16_t* value_name;  // null: nothing recorded
  } cases[] = {
      {"/opt/kelst/plugins/fault.ypi", u"fault.ypi"},
      {"/opt/kelst/libx.so", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    UiSession ui;
    plat::RegisterSystemControls();
    // The link's address needs the installation's redirect service.
    ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                   "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
                                   "\"RedirectBase\"=sz:\"https://help.example/products/"
                                   "redirect.php?title=\"\n"));
    const char* argv[] = {"kelstreader", "-crashreport",
                          "/home/u/.local/state/kelstreader/CRASHLOG.TXT", c.module};
    plat::SetCommandLineArguments(4, argv);
    std::u16string caption, report_text, link_text;
    ui.OnModal(plat::test::FromTemplate(CReader_DlgCrashReport::kTemplateId),
               [&](UiSession& s, HWND dialog) {
                 char16_t text[128] = {};
                 ::GetWindowTextW(dialog, text, 128);
                 caption = text;
                 report_text = ItemText(dialog, CReader_DlgCrashReport::kReportText);
                 HWND link = ::GetDlgItem(dialog, CReader_DlgCrashReport::kLink);
                 s.Click(link, {2, 2});
                 plat::test::PressButton(IDOK)(s, dialog);
               });
    {
      CReaderWinApp app;
      EXPECT_FALSE(app.InitInstance());
      EXPECT_EQ(caption, u"Crash Report");
      EXPECT_NE(
          report_text.find(u"\"CRASHLOG.TXT\" in the folder /home/u/.local/state/kelstreader."),
          std::u16string::npos);
      const std::vector<std::string> calls = ui.ShellCalls();
      ASSERT_FALSE(calls.empty());
      EXPECT_NE(calls.back().find("/products/redirect.php?title=crash&product="), std::string::npos)
          << calls.back();
      CReader_SettingsStore* settings = app.GetReaderApp()->GetSettingsStore();
      if (c.value_name) {
        EXPECT_EQ(std::u16string(settings->ReadString(u"ReaderCrashedAddins", c.value_name, u"")),
                  u"/opt/kelst/plugins/fault.ypi");
      } else {
        EXPECT_EQ(settings->CountValues(u"ReaderCrashedAddins"), 0);
      }
      settings->DeleteSection(u"ReaderCrashedAddins");
    }
    const char* plain[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, plain);
  }
}

TEST(RedirectAddress, NamesTheTopicLanguageAndMajorMinorVersion) {
  UiSession ui;
  // The service's address is the installation's; without it there is none.
  EXPECT_TRUE(Reader_BuildRedirectURL(u"ticket").IsEmpty());
  ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                 "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
                                 "\"RedirectBase\"=sz:\"https://help.example/products/"
                                 "redirect.php?title=\"\n"));
  const CKL_WideString url = Reader_BuildRedirectURL(u"ticket");
  const std::u16string text(url);
  EXPECT_NE(text.find(u"/products/redirect.php?title=ticket&product="), std::u16string::npos);
  EXPECT_NE(text.find(u"&language=en_us&version="), std::u16string::npos);
  // Two parts of the version: major and minor.
  const size_t version = text.find(u"&version=") + 9;
  const std::u16string rest = text.substr(version, text.find(u"&edition=") - version);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), u'.'), 1) << std::string(url.UTF8Encode());
  EXPECT_TRUE(Reader_GetFileVersion(u"kldecod1.dll").IsEmpty());
}

}  // namespace
}  // namespace crashreport_test
