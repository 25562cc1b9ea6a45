// The main frame's private messages and tray on a started reader: the
// bookmark-panel tool and cover requests of 0x42C (posts of a cover
// request refused, from this process and from another), the relayout of
// 0x416 at the next idle time, 0x42B served once for a queue of them, the
// tray icon's add, clicks, menu and a refusing shell, the user manual's
// address per language, and the organizer beside the program.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/reader_version.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_urlencoder.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win_desktop.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/tests/started_reader.h"

extern char** environ;

namespace frame_messages_test {
namespace {

// The bookmark module's tool, as the caption bar's post looks it up.
class BookmarkTool : public CReader_Tool {
 public:
  CKL_ByteString GetName() override { return "ShowHideTVBookmarks"; }
  void Activate(intptr_t) override { ++runs; }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  int runs = 0;
};

BookmarkTool& Tool() {
  static BookmarkTool tool;
  return tool;
}

class FrameMessages : public started_reader::StartedReader {
 protected:
  HWND Main() { return Frame()->m_hWnd; }
  std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& call : ui_->ShellCalls())
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }
  int Dispatched(const std::string& name) {
    int count = 0;
    for (const std::string& entry : ui_->TraceNames(Main()))
      if (entry.find(name) != std::string::npos) ++count;
    return count;
  }
  // The sender program of the hand-over checks, run to its end while this
  // thread serves the session; its exit code.
  int RunSender(const std::vector<std::string>& args) {
    std::vector<std::string> text{std::string(PAGORY_BIN_DIR) + "/shell_handover_sender"};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      ui_->RunUntilIdle();
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -2;
  }
};

TEST_F(FrameMessages, TheBookmarkPanelToolRunsAndCoverRequestsAreOnlyServedWhenSent) {
  ASSERT_TRUE(Start());
  Tool().runs = 0;
  Reader_GetApp()->RegisterTool(&Tool());
  PostMessageW(Main(), kReaderCoverMessage, 0, 0);
  ui_->RunUntilIdle();
  EXPECT_EQ(Tool().runs, 1);

  // Sent within the process: the renderer's answer, 0 for empty paths.
  Reader_CoverRequest request{77, u"", u""};
  SendMessageW(Main(), kReaderCoverMessage, 1, reinterpret_cast<LPARAM>(&request));
  EXPECT_EQ(request.result, 0);
  // A record that is not there is not written.
  SendMessageW(Main(), kReaderCoverMessage, 1, 0);

  // A post names a record the receiver cannot trust: nothing is written.
  static Reader_CoverRequest posted{77, u"", u""};
  ASSERT_TRUE(PostMessageW(Main(), kReaderCoverMessage, 1, reinterpret_cast<LPARAM>(&posted)));
  ui_->RunUntilIdle();
  EXPECT_EQ(posted.result, 77);

  // Another process may post plain numbers to the window, but not this.
  EXPECT_EQ(RunSender({"post", std::to_string(kReaderCoverMessage), "1", "4096"}), 4);
  EXPECT_EQ(RunSender({"post", std::to_string(kReaderCoverMessage), "0", "0"}), 4);
  EXPECT_EQ(RunSender({"post", std::to_string(kReaderRelayoutMessage), "0", "0"}), 0);
  EXPECT_EQ(Tool().runs, 1);
}

TEST_F(FrameMessages, ARelayoutWaitsForIdleAndQueuedSignInsAreServedOnce) {
  ASSERT_TRUE(Start());
  // The document area squeezed behind the frame's back: only a layout
  // gives it its place again.
  HWND client = Frame()->m_hWndMDIClient;
  RECT before{};
  GetWindowRect(client, &before);
  SetWindowPos(client, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
  SendMessageW(Main(), kReaderRelayoutMessage, 0, 0);
  RECT now{};
  GetWindowRect(client, &now);
  EXPECT_EQ(now.right - now.left, 10);
  // The next idle time comes after the next message.
  PostMessageW(Main(), WM_NULL, 0, 0);
  ui_->RunUntilIdle();
  GetWindowRect(client, &now);
  EXPECT_EQ(now.right - now.left, before.right - before.left);

  ui_->ClearTrace();
  // The one sign-in served shows the login dialog, closed unanswered.
  ui_->OnModal(plat::test::FromTemplate(1174), plat::test::EndWith(8));
  PostMessageW(Main(), kReaderSignInMessage, 0, 0);
  PostMessageW(Main(), kReaderSignInMessage, 1, 0);
  ui_->RunUntilIdle();
  EXPECT_EQ(Dispatched("ReaderSignIn"), 1);
}

TEST_F(FrameMessages, TheTrayIconHidesShowsAndLeavesWithNormalMinimize) {
  ASSERT_TRUE(Start());
  CReader_Preferences& preferences = Reader_GetPreferences();
  const int32_t saved = preferences.nMinMode;
  preferences.nMinMode = 1;
  SendMessageW(Main(), WM_COMMAND, 2344, 0);
  ui_->RunUntilIdle();
  ASSERT_EQ(Frame()->IsTrayIconAdded(), 1);
  EXPECT_FALSE(IsWindowVisible(Main()));
  const std::vector<plat::TrayIconEntry> icons = plat::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].uid, kReaderTrayIconId);
  EXPECT_EQ(icons[0].callback_message, kReaderTrayMessage);

  // With nMinMode 1 the icon stays while the window comes and goes.
  ASSERT_TRUE(ui_->ClickTrayIcon(Main(), kReaderTrayIconId));
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_EQ(Frame()->IsTrayIconAdded(), 1);
  ASSERT_TRUE(ui_->ClickTrayIcon(Main(), kReaderTrayIconId));
  EXPECT_FALSE(IsWindowVisible(Main()));

  // The icon's menu: "Normal Minimize" shows the window and ends the tray.
  ui_->AnswerMenu(2364);
  ASSERT_TRUE(ui_->ClickTrayIcon(Main(), kReaderTrayIconId, VK_RBUTTON));
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_EQ(Frame()->IsTrayIconAdded(), 0);
  EXPECT_TRUE(plat::TrayIcons().empty());
  EXPECT_EQ(preferences.nMinMode, 0);

  // With nMinMode 0 a click that shows the window also takes the icon away.
  SendMessageW(Main(), WM_COMMAND, 2344, 0);
  ASSERT_TRUE(ui_->ClickTrayIcon(Main(), kReaderTrayIconId));
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_TRUE(plat::TrayIcons().empty());
  preferences.nMinMode = saved;
}

TEST_F(FrameMessages, ARefusingTrayLeavesTheWindowAsItWas) {
  ASSERT_TRUE(Start());
  ui_->Backend().SetTrayAnswer(false);
  SendMessageW(Main(), WM_COMMAND, 2344, 0);
  ui_->RunUntilIdle();
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_EQ(Frame()->IsTrayIconAdded(), 0);
  EXPECT_EQ(Frame()->IsWindowShown(), 1);
  ui_->Backend().SetTrayAnswer(true);
}

TEST_F(FrameMessages, TheUserManualAddressNamesTheLanguageFileAndOnlyAnInstalledBase) {
  for (const char* name : {"lang_nl_nl.xml", "lang_zh_cn.xml"})
    WriteLanguageFile(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language/>\n");
  ConfigureLanguage("49010");
  ASSERT_TRUE(Start());
  ASSERT_EQ(Reader_UILanguageId(), 49010);
  // Without installed bases nothing opens.
  SendMessageW(Main(), WM_COMMAND, 2379, 0);
  EXPECT_TRUE(Calls("shell").empty());

  // The installation's bases, through the user's policy key.
  ASSERT_TRUE(ui_->Settings().Load(plat::SettingsRoot::kCurrentUser,
                                   "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
                                   "\"UserManualBase\"=sz:\"https://help.example\"\n"
                                   "\"UserManualBaseChinese\"=sz:\"https://cn.example\"\n"));
  const CKL_WideString version = Reader_GetVersionString();
  const int first = version.Find(u'.');
  const int second = version.Find(u'.', first + 1);
  const std::string short_version((second < 0 ? version : version.Left(second)).UTF8Encode());
  const std::string product(CKL_URLEncoder::Encode(Reader_GetApp()->GetClientName()));
  EXPECT_EQ(product.find_first_not_of("%0123456789abcdef"), std::string::npos);
  const std::string expected =
      "https://help.example/addons/manual.php?title=store&product=" + product +
      "&language=nl_nl&edition=&version=" + short_version;
  EXPECT_EQ(std::string(Frame()->GetUserManualURL().UTF8Encode()), expected);
  SendMessageW(Main(), WM_COMMAND, 2379, 0);
  const std::vector<std::string> opened = Calls("shell");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find(expected), std::string::npos) << opened[0];

  Reader_SelectLanguage(49007);
  const std::string chinese(Frame()->GetUserManualURL().UTF8Encode());
  EXPECT_EQ(chinese.rfind("https://cn.example/addons/", 0), 0u) << chinese;
  EXPECT_NE(chinese.find("&language=zh_CN&"), std::string::npos) << chinese;
}

TEST_F(FrameMessages, TheOrganizerStartsFromTheProgramsFolderAndAMissingOneIsQuiet) {
  ASSERT_TRUE(Start());
  // A missing organizer shows nothing (no window is left to answer).
  SendMessageW(Main(), WM_COMMAND, 2382, 0);
  ui_->RunUntilIdle();
  const size_t tried = Calls("process").size();

  const std::filesystem::path script = folder_ / "Orvane Organizer";
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  chmod(script.c_str(), 0755);
  SendMessageW(Main(), WM_COMMAND, 2382, 0);
  ui_->RunUntilIdle();
  const std::vector<std::string> started = Calls("process");
  ASSERT_EQ(started.size(), tried + 1);
  EXPECT_NE(started.back().find(script.string()), std::string::npos) << started.back();
}

}  // namespace
}  // namespace frame_messages_test
