// The deployment's menu policies on a whole-program run (policy hives made
// by the test, the program's built-in deployment document), the reader
// policies the frame keeps, and the default-reader question of message
// 0x415 in a reader started in process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/config/creader_preferences.h"
#include "dialogs/cpdf_dlgdefaultviewer.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/uiprobe_run.h"
#include "platform/win/win_message.h"
#include "shell/desktop/reader_registration.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/reader_sysutils.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_policies_test {
namespace {

namespace fs = std::filesystem;

// The line "menus" prints for the item NAME (two blanks per level before
// it), or empty.
std::string MenuLine(const std::string& out, const std::string& name) {
  for (size_t at = out.find(name + " ["); at != std::string::npos;
       at = out.find(name + " [", at + 1)) {
    if (at != 0 && out[at - 1] != ' ' && out[at - 1] != '\n') continue;
    const size_t start = out.rfind('\n', at);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return out.substr(from, out.find('\n', at) - from);
  }
  return {};
}

bool Hidden(const std::string& line) { return line.find("(hidden)") != std::string::npos; }

struct PolicyRun {
  const char* user_hive;
  const char* machine_hive;
  // The items expected hidden among the policy items, as "menus" names them.
  bool default_reader_hidden, command_line_hidden, ticket_hidden, home_hidden, email_hidden;
  const char* home_title;
  const char* home_tooltip;
};

constexpr char kUserPolicies[] =
    "[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
    "\"RemoveDefaultReaderMenu\"=dword:00000001\n"
    "[Software\\Policies\\Kelst\\Reader\\Menus\\Help]\n"
    "\"DisableCommandLineHelp\"=dword:00000001\n"
    "\"DisableTicketSupport\"=dword:00000001\n"
    "\"HomePageTitle\"=sz:\"Our &Site\"\n"
    "\"HomePageTip\"=sz:\"Visit our site\"\n"
    "[Software\\Policies\\Kelst\\Reader\\Menus\\File]\n"
    "\"DisableEmail\"=dword:00000001\n";
constexpr char kMachinePolicies[] =
    "[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
    "\"DefaultPDFReaderMode\"=dword:00000001\n"
    "[Software\\Policies\\Kelst\\Reader\\Menus\\Help]\n"
    "\"DisableHomePage\"=dword:00000001\n"
    "\"DisableTicketSupport\"=dword:00000000\n";
constexpr char kEmptyTitle[] =
    "[Software\\Policies\\Kelst\\Reader\\Menus\\Help]\n"
    "\"HomePageTitle\"=sz:\"\"\n"
    "\"HomePageTip\"=sz:\"Only a tip\"\n"
    "[Software\\Policies\\Kelst\\Reader\\Menus\\File]\n"
    "\"DisableEmail\"=dword:00000000\n";

TEST(FramePolicies, PolicyHivesHideAndRetitleTheMenuItemsAndTheEmailButton) {
  const PolicyRun runs[] = {
      {"", "", false, false, false, false, false, "&Home Page", ""},
      {kUserPolicies, "", true, true, true, false, true, "Our &Site", "Visit our site"},
      // The machine's policy key answers before the user's.
      {kUserPolicies, kMachinePolicies, true, true, false, true, true, nullptr, nullptr},
      {kEmptyTitle, "", false, false, false, false, false, "&Home Page", "Only a tip"},
  };
  for (const PolicyRun& run : runs) {
    SCOPED_TRACE(std::string(run.user_hive) + "|" + run.machine_hive);
    const fs::path dir = uiprobe_run::MakeTempDir("uiprobe_policies_");
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir / "user.reg") << run.user_hive;
    std::ofstream(dir / "machine.reg") << run.machine_hive;
    const uiprobe_run::Result r = uiprobe_run::Run(
        dir,
        "--settings user.reg --machine-settings machine.reg --policy-items menus buttons Basic "
        "menuitem HomePage");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(run.default_reader_hidden, Hidden(MenuLine(r.out, "SetDefaultPDFReader"))) << r.out;
    EXPECT_EQ(run.command_line_hidden, Hidden(MenuLine(r.out, "CommandlineHelp"))) << r.out;
    EXPECT_EQ(run.ticket_hidden, Hidden(MenuLine(r.out, "TicketSupport"))) << r.out;
    EXPECT_EQ(run.home_hidden, Hidden(MenuLine(r.out, "HomePage"))) << r.out;
    EXPECT_EQ(run.email_hidden, Hidden(MenuLine(r.out, "AcroSendMail:SendMail"))) << r.out;
    // The program's own deployment document turns the free offers off.
    EXPECT_TRUE(Hidden(MenuLine(r.out, "FreeOffers"))) << r.out;
    EXPECT_EQ(!run.email_hidden, r.out.find("button: Email ") != std::string::npos) << r.out;
    if (run.home_title) {
      EXPECT_NE(r.out.find(std::string("title: ") + run.home_title + "\n"), std::string::npos)
          << r.out;
      EXPECT_NE(r.out.find(std::string("tooltip: ") + run.home_tooltip + "\n"), std::string::npos)
          << r.out;
    }
  }
}

class DefaultReaderCheck : public started_reader::StartedReader {
 protected:
  void SetUp() override {
    saved_check_ = Reader_GetPreferences().bCheckRegister;
    started_reader::StartedReader::SetUp();
    registrations_ = 0;
    Reader_SetDefaultReaderRegistration([] {
      ++registrations_;
      Reader_RegisterAsDefault();
    });
  }
  void TearDown() override {
    Reader_SetDefaultReaderRegistration(nullptr);
    Reader_GetPreferences().bCheckRegister = saved_check_;
    started_reader::StartedReader::TearDown();
  }
  bool StartWithPolicies(const std::string& user_hive) {
    if (!user_hive.empty() && !ui_->Settings().Load(plat::SettingsRoot::kCurrentUser, user_hive))
      return false;
    return Start();
  }
  LRESULT Check(WPARAM wParam, LPARAM lParam) {
    const LRESULT answer =
        ::SendMessageW(Frame()->m_hWnd, kReaderDefaultReaderCheckMessage, wParam, lParam);
    ui_->Settle();
    return answer;
  }
  static bool ClassKeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, CKL_WideString::FromUTF8(path.c_str()), 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }
  static bool IsDefault() { return Reader_IsDefaultReader(nullptr, nullptr) != 0; }

  static inline int registrations_ = 0;
  int32_t saved_check_ = 0;
};

TEST_F(DefaultReaderCheck, FrameKeepsTheReaderPolicies) {
  ASSERT_TRUE(
      StartWithPolicies("[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
                        "\"RemoveDefaultReaderMenu\"=dword:00000000\n"
                        "\"DefaultPDFReaderMode\"=dword:00000001\n"
                        "\"DefaultEmbedReaderMode\"=dword:00000000\n"));
  EXPECT_EQ(Reader_IsUserAdmin(), 1);
  EXPECT_EQ(Frame()->HasReaderPolicy(), 1);
  EXPECT_EQ(Frame()->GetRemoveDefaultReaderMenu(), 0);
  EXPECT_EQ(Frame()->GetDefaultReaderMode(), 1);
  // Without the browser component the embedding policy counts for nothing.
  EXPECT_EQ(Frame()->HasEmbedPolicy(), 0);
  EXPECT_EQ(Frame()->GetEmbedReaderMode(), 0);
}

TEST_F(DefaultReaderCheck, NoPoliciesLeaveEveryMemberZero) {
  ASSERT_TRUE(StartWithPolicies(""));
  EXPECT_EQ(Frame()->HasReaderPolicy(), 0);
  EXPECT_EQ(Frame()->GetRemoveDefaultReaderMenu(), 0);
  EXPECT_EQ(Frame()->GetDefaultReaderMode(), 0);
  EXPECT_EQ(Frame()->HasEmbedPolicy(), 0);
}

TEST_F(DefaultReaderCheck, TheInstalledBrowserComponentMakesTheEmbeddingPolicyCount) {
  fs::create_directories(folder_ / "plugins");
  std::ofstream(folder_ / "plugins" / "KelstReaderBrowserAx.dll") << "not a library";
  // Off while the component does not serve PDF content: nothing to switch.
  ASSERT_TRUE(
      StartWithPolicies("[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
                        "\"DefaultEmbedReaderMode\"=dword:00000000\n"));
  EXPECT_EQ(Frame()->HasEmbedPolicy(), 1);
  EXPECT_EQ(Frame()->GetEmbedReaderMode(), 0);
  EXPECT_EQ(Frame()->HasReaderPolicy(), 0);
}

// The browser control is registered for PDF content from the library beside
// the program, and the policy wants display in the browser off: the frame
// switches it off at creation.
TEST_F(DefaultReaderCheck, AnEmbeddingPolicyOfZeroSwitchesTheServedDisplayOff) {
  fs::create_directories(folder_ / "plugins");
  const std::string library = (folder_ / "plugins" / "KelstReaderBrowserAx.dll").string();
  std::ofstream(library) << "not a library";
  const std::string control_key = "CLSID\\{9A9F603B-51A8-4630-AE99-4BBF01675575}";
  std::string classes = "[Software\\Classes\\MIME\\Database\\Content Type\\application/pdf]\n";
  classes += "\"CLSID\"=sz:\"{9A9F603B-51A8-4630-AE99-4BBF01675575}\"\n";
  classes += "[Software\\Classes\\" + control_key + "\\InprocServer32]\n";
  classes += "@=sz:\"" + library + "\"\n";
  ASSERT_TRUE(ui_->Settings().Load(plat::SettingsRoot::kCurrentUser, classes));
  ASSERT_TRUE(ClassKeyExists(control_key));
  ASSERT_TRUE(
      StartWithPolicies("[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
                        "\"DefaultEmbedReaderMode\"=dword:00000000\n"));
  EXPECT_EQ(Frame()->HasEmbedPolicy(), 1);
  EXPECT_FALSE(ClassKeyExists(control_key));
}

// Wanted on but not served: the display switch runs, and without a
// loadable control library it says so.
TEST_F(DefaultReaderCheck, AnEmbeddingPolicyOfOneSwitchesTheDisplayOn) {
  fs::create_directories(folder_ / "plugins");
  std::ofstream(folder_ / "plugins" / "KelstReaderBrowserAx.dll") << "not a library";
  bool told = false;
  plat::test::WindowMatch failed_to_load;
  failed_to_load.text = u"KelstReaderBrowserAx.dll failed to load!";
  ui_->OnModal(failed_to_load, [&](plat::test::UiSession& s, HWND box) {
    told = true;
    plat::test::UiSession::Close()(s, box);
  });
  ASSERT_TRUE(
      StartWithPolicies("[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
                        "\"DefaultEmbedReaderMode\"=dword:00000001\n"));
  EXPECT_EQ(Frame()->HasEmbedPolicy(), 1);
  EXPECT_EQ(Frame()->GetEmbedReaderMode(), 1);
  EXPECT_TRUE(told);
}

TEST_F(DefaultReaderCheck, AlreadyTheDefaultReaderNothingHappens) {
  ASSERT_TRUE(
      StartWithPolicies("[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
                        "\"DefaultPDFReaderMode\"=dword:00000001\n"));
  Reader_RegisterAsDefault();
  ASSERT_TRUE(IsDefault());
  Reader_GetPreferences().bCheckRegister = 1;
  // Nobody answers a dialog here: one would fail the test.
  EXPECT_EQ(Check(0, 1), 1);
  EXPECT_EQ(registrations_, 0);
}

TEST_F(DefaultReaderCheck, ModeOneRegistersThroughTheCommandWithoutAsking) {
  ASSERT_TRUE(
      StartWithPolicies("[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
                        "\"DefaultPDFReaderMode\"=dword:00000001\n"));
  // Without the mode, a cleared bCheckRegister would leave everything as
  // it is.
  Reader_GetPreferences().bCheckRegister = 0;
  EXPECT_EQ(Check(0, 1), 1);
  EXPECT_EQ(registrations_, 1);
  EXPECT_TRUE(IsDefault());
}

TEST_F(DefaultReaderCheck, CheckRegisterDecidesBetweenNothingAtOnceAndTheQuestion) {
  ASSERT_TRUE(StartWithPolicies(""));
  Reader_GetPreferences().bCheckRegister = 0;
  EXPECT_EQ(Check(1, 1), 1);
  EXPECT_EQ(Check(0, 1), 1);
  EXPECT_FALSE(IsDefault());

  Reader_GetPreferences().bCheckRegister = 1;
  EXPECT_EQ(Check(0, 0), 1);
  EXPECT_FALSE(IsDefault());
  EXPECT_EQ(Check(1, 0), 1);
  EXPECT_TRUE(IsDefault());
  EXPECT_EQ(registrations_, 0);
}

TEST_F(DefaultReaderCheck, TheQuestionAnsweredNoWithTheBoxClearedStopsAsking) {
  ASSERT_TRUE(StartWithPolicies(""));
  Reader_GetPreferences().bCheckRegister = 1;
  std::u16string caption;
  ui_->OnModal(plat::test::FromTemplate(CPDF_DlgDefaultViewer::kTemplateId),
               [&](plat::test::UiSession& s, HWND dlg) {
                 char16_t buffer[64] = {};
                 ::GetWindowTextW(dlg, buffer, 64);
                 caption = buffer;
                 plat::test::CheckButton(CPDF_DlgDefaultViewer::kAlwaysCheckBox, BST_UNCHECKED)(
                     s, dlg);
                 plat::test::PressButton(IDCANCEL)(s, dlg);
               });
  EXPECT_EQ(Check(0, 1), 1);
  EXPECT_EQ(caption, u"Kelst Reader");
  EXPECT_EQ(Reader_GetPreferences().bCheckRegister, 0);
  EXPECT_FALSE(IsDefault());
}

TEST_F(DefaultReaderCheck, TheQuestionAnsweredYesRegisters) {
  ASSERT_TRUE(StartWithPolicies(""));
  Reader_GetPreferences().bCheckRegister = 1;
  bool asked = false;
  ui_->OnModal(plat::test::FromTemplate(CPDF_DlgDefaultViewer::kTemplateId),
               [&](plat::test::UiSession& s, HWND dlg) {
                 asked = true;
                 plat::test::PressButton(IDOK)(s, dlg);
               });
  EXPECT_EQ(Check(0, 1), 1);
  EXPECT_TRUE(asked);
  EXPECT_EQ(Reader_GetPreferences().bCheckRegister, 1);
  EXPECT_TRUE(IsDefault());
  EXPECT_EQ(registrations_, 0);
}

// The main frame's title follows the policy key's default value set while
// the reader runs (the answer is kept between title updates only while the
// registry is unchanged), and an update that leaves the text as it is
// sends no WM_SETTEXT.
class FrameTitlePolicy : public started_reader::StartedReader {
 protected:
  static std::u16string Text(HWND window) {
    char16_t buffer[256] = {};
    ::GetWindowTextW(window, buffer, 256);
    return buffer;
  }
  static LRESULT Counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) ++set_texts_;
    return CallWindowProcW(previous_, window, message, wParam, lParam);
  }
  static void SetUserTitle(const std::u16string* text) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Policies\\Kelst\\Reader", &key),
              ERROR_SUCCESS);
    if (text) {
      RegSetValueExW(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                     static_cast<DWORD>((text->size() + 1) * 2));
    } else {
      RegDeleteValueW(key, u"");
    }
    RegCloseKey(key);
  }
  static inline int set_texts_ = 0;
  static inline WNDPROC previous_ = nullptr;
};

TEST_F(FrameTitlePolicy, PolicySetWhileRunningShowsAtTheNextTitleUpdate) {
  ASSERT_TRUE(Start());
  HWND frame = Frame()->m_hWnd;
  const std::u16string program = Text(frame);
  ASSERT_EQ(program, u"Kelst Reader");
  previous_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counting)));
  set_texts_ = 0;
  const std::u16string ours = u"Our Reader", again = u"Our Reader 2";
  const struct {
    const char* step;
    const std::u16string* policy;  // null: the value deleted
    std::u16string expected;
    int set_texts;
  } steps[] = {
      {"unchanged", nullptr, program, 0},
      {"policy set", &ours, ours, 1},
      {"same policy written again", &ours, ours, 0},
      {"policy changed", &again, again, 1},
      {"policy removed", nullptr, program, 1},
  };
  for (const auto& step : steps) {
    SetUserTitle(step.policy);
    set_texts_ = 0;
    Frame()->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(Text(frame), step.expected) << step.step;
    EXPECT_EQ(set_texts_, step.set_texts) << step.step;
  }
  SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
}

}  // namespace
}  // namespace frame_policies_test
