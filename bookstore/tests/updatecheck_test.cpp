// The update check against scripted "update" replies: what it asks, what
// it hands to the status bar, that it closes the program after a required
// update, and that it never starts a downloaded file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "bookstore/creader_bookstoreclient.h"
#include "bookstore/creader_dlgupdatedownload.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/reader_servicerequest.h"
#include "bookstore/reader_updatecheck.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "bookstore/tests/client_test.h"
#include "platform/framework/fw_wnd.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/script_server.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace updatecheck_test {
namespace {

using plat::test::FromTemplate;
using plat::test::ReadRecorderLog;
using plat::test::ScriptServer;
using plat::test::UiSession;

std::string U8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

// A window that keeps the messages the check posts to it.
class Recorder : public FwWnd {
 public:
  Recorder() { CreateEx(0, nullptr, u"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }
  ~Recorder() override { DestroyWindow(); }
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == kStatusDownloadStart) {
      got.push_back(message);
      *result = 0;
      return TRUE;
    }
    return FwWnd::OnMessage(message, wParam, lParam, result);
  }
  // Kept open: the test looks at it afterwards.
  void OnClose() override { got.push_back(WM_CLOSE); }
  std::vector<UINT> got;
};

class UpdateCheck : public bookstore_test::ClientTest {
 protected:
  // Runs the check on this thread with the reply of that name.
  void Check(const std::string& reply) {
    ASSERT_TRUE(ui_.ui.Settings().Load(
        plat::SettingsRoot::kCurrentUser,
        "[Software\\Policies\\Kelst\\Reader\\Installation]\n\"BookstoreClientURL\"=sz:\"http://"
        "127.0.0.1:" +
            std::to_string(recorder_.port()) + "/reply/" + reply + "\"\n"));
    auto* job = new CReader_UpdateCheckJob;
    job->query = Reader_UpdateCheckQuery();
    job->main_window = main_.m_hWnd;
    job->status_bar = bar_.m_hWnd;
    job->listener = std::make_unique<CReader_StatusBarDownloadListener>(state_);
    Reader_UpdateCheckThread(job);
    ui_.ui.RunUntilIdle();
  }
  std::vector<std::string> FolderOpens() {
    std::vector<std::string> opens;
    for (const std::string& call : ui_.ui.ShellCalls())
      if (call.find("update") != std::string::npos) opens.push_back(call);
    return opens;
  }

  Recorder main_, bar_;
  std::shared_ptr<CReader_StatusDownloadState> state_ =
      std::make_shared<CReader_StatusDownloadState>();
};

TEST_F(UpdateCheck, NothingNewOrAFailureShowsNothing) {
  // Without a client address the program never starts the check.
  Reader_StartUpdateCheck(main_.m_hWnd, nullptr);
  EXPECT_TRUE(Reader_WaitForUpdateCheck(0));
  EXPECT_TRUE(ReadRecorderLog(log_).empty());
  const struct {
    const char* reply;
    const char* logged;  // null: nothing logged
  } cases[] = {
      {"update_none.json", nullptr},
      {"update_noversion.json", nullptr},
      {"update_refused.json", "自动更新功能获取更新信息时失败:{\"statusCode\":\"1\""},
      {"missing.json", "自动更新功能获取更新信息时发现异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Check(c.reply);
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_TRUE(main_.got.empty());
    EXPECT_TRUE(bar_.got.empty());
    const std::string log = bookstore_test::NewLogText();
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
  // The body: the common parameters of "update", then the type.
  const auto requests = ReadRecorderLog(log_);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].body,
            U8(Reader_BuildCommonParameters(u"update", u"json", u"")) + "&type=1");
}

TEST_F(UpdateCheck, AnOptionalUpdateDownloadsInTheStatusBar) {
  ui_.answer = IDNO;
  Check("update_optional.json");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0], u"有新版本，是否更新？");
  EXPECT_TRUE(bar_.got.empty());

  ui_.answer = IDYES;
  Check("update_optional.json");
  ASSERT_EQ(bar_.got.size(), 1u);
  EXPECT_EQ(bar_.got[0], kStatusDownloadStart);
  EXPECT_EQ(U8(state_->url), "http://127.0.0.1:1/setup.exe");
  EXPECT_EQ(state_->size, 10);
  EXPECT_EQ(U8(state_->name), "Reader V2.1");
  EXPECT_TRUE(main_.got.empty());
  EXPECT_TRUE(FolderOpens().empty());

  // Already downloaded: the folder that holds it opens; the file is not
  // started.
  const std::string installer = U8(Reader_GetUpdateFolder(true)) + "Reader V2.1.exe";
  std::ofstream(installer) << "0123456789";
  bar_.got.clear();
  Check("update_optional.json");
  EXPECT_TRUE(bar_.got.empty());
  const auto opens = FolderOpens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].find(".exe"), std::string::npos) << opens[0];
  for (const std::string& call : ui_.ui.ShellCalls())
    EXPECT_EQ(call.find("Reader V2.1.exe"), std::string::npos) << call;
}

TEST_F(UpdateCheck, ARequiredUpdateClosesTheProgram) {
  // Refused: closed all the same, nothing downloaded.
  ui_.answer = IDCANCEL;
  Check("update_required.json");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0], u"为保证您的正常使用，请更新至Reader V2.1");
  EXPECT_EQ(main_.got, std::vector<UINT>{WM_CLOSE});
  EXPECT_TRUE(FolderOpens().empty());

  // Present: asked once, the folder opens, the program closes.
  std::ofstream(U8(Reader_GetUpdateFolder(true)) + "Reader V2.1.exe") << "0123456789";
  ui_.answer = IDOK;
  ui_.boxes.clear();
  main_.got.clear();
  Check("update_required.json");
  EXPECT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(main_.got, std::vector<UINT>{WM_CLOSE});
  EXPECT_EQ(FolderOpens().size(), 1u);
  EXPECT_TRUE(bar_.got.empty());
}

TEST_F(UpdateCheck, ARequiredDownloadThatFailsStillClosesTheProgram) {
  // The download dialog's worker takes web addresses only: a file address
  // reads nothing, the dialog ends and says why, the program closes.
  ui_.answer = IDOK;
  Check("update_required_file.json");
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0], u"为保证您的正常使用，请更新至Reader V3.0");
  EXPECT_EQ(U8(CKL_WideString(ui_.boxes[1].c_str())).rfind("打开URL失败,错误码(", 0), 0u);
  EXPECT_EQ(main_.got, std::vector<UINT>{WM_CLOSE});
  EXPECT_TRUE(FolderOpens().empty());
  EXPECT_FALSE(std::filesystem::exists(U8(Reader_GetUpdateFolder(false)) + "Reader V3.0.exe"));
}

TEST_F(UpdateCheck, ANameThatLeavesTheFolderOffersNothing) {
  Check("update_badname.json");
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_TRUE(bar_.got.empty());
  EXPECT_NE(bookstore_test::NewLogText().find("自动更新功能获取更新信息时失败:"),
            std::string::npos);
}

// What the worker reports, kept.
class Kept : public CReader_DownloadListener {
 public:
  ~Kept() override = default;
  void SetDownloadInfo(const CKL_WideString&, int32_t, const CKL_WideString&) override {}
  void OnProgress(int32_t bytes) override { received += bytes; }
  void OnFinished(BOOL done, const CKL_WideString& text) override {
    ok = done != FALSE;
    message = text;
  }
  CKL_WideString GetUrl() override { return url; }
  int32_t GetSize() override { return size; }
  CKL_WideString GetName() override { return u"Reader V9"; }
  CKL_WideString url, message;
  int32_t size = 0, received = 0;
  bool ok = false;
};

TEST_F(UpdateCheck, TheInstallerDownloadGoesThroughTheProxyWithItsLogin) {
  const std::string port = std::to_string(recorder_.port());
  Reader_GetProxySettingsRecord()->Set(u"127.0.0.1", CKL_WideString::FromUTF8(port.c_str()), u"ann",
                                       u"pw", u"CORP", true);
  Kept kept;
  kept.url = u"http://store.example/fdf";
  kept.size = 1234;
  Reader_DownloadInstallerThread(&kept);
  EXPECT_TRUE(kept.ok) << U8(kept.message);
  EXPECT_EQ(kept.received, 1234);
  EXPECT_TRUE(std::filesystem::exists(U8(Reader_GetUpdateFolder(false)) + "Reader V9.exe"));
  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "http://store.example/fdf");
  EXPECT_EQ(requests[0].Header("Proxy-Authorization"),
            "Basic " + bookstore_test::Base64("CORP\\ann:pw"));
  // A file address reads nothing through the proxy either.
  kept.url = u"file:///etc/passwd";
  bookstore_test::NewLogText();
  Reader_DownloadInstallerThread(&kept);
  EXPECT_FALSE(kept.ok);
  EXPECT_EQ(U8(kept.message), "打开URL失败,错误码(12006)");
  EXPECT_NE(bookstore_test::NewLogText().find(
                "自动更新下载安装包时,打开URL失败,错误码(12006),URL为:file:///etc/passwd"),
            std::string::npos);
}

// Cancel while the server is silent (the answer held back, or the body
// stopped after its first bytes) ends the download dialog at once: the stop
// closes the request the worker waits on. Nothing is reported afterwards.
TEST_F(UpdateCheck, CancelEndsTheDownloadDialogAtOnceWhileTheServerIsSilent) {
  for (const char* path : {"/held/setup.exe", "/stalled"}) {
    SCOPED_TRACE(path);
    const size_t requests = ReadRecorderLog(log_).size();
    CReader_DlgUpdateDownload dialog;
    dialog.SetDownloadInfo(CKL_WideString::FromUTF8(RecorderUrl(path).c_str()), 100, u"Reader V9");
    std::chrono::steady_clock::duration waited{};
    ui_.ui.OnModal(
        FromTemplate(CReader_DlgUpdateDownload::kTemplateId), [&](UiSession& session, HWND window) {
          EXPECT_TRUE(session.RunUntil([&] { return ReadRecorderLog(log_).size() > requests; }));
          // The worker is then inside the call that waits.
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          const auto start = std::chrono::steady_clock::now();
          plat::test::PressButton(CReader_DlgUpdateDownload::kCancel)(session, window);
          waited = std::chrono::steady_clock::now() - start;
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_LT(waited, std::chrono::seconds(1));
    ui_.ui.RunUntilIdle();
    EXPECT_TRUE(ui_.boxes.empty());
  }
}

TEST(UpdateDownloadTexts, PercentAndProgressLine) {
  EXPECT_EQ(CReader_DlgUpdateDownload::Percent(0, 0), 0);
  EXPECT_EQ(CReader_DlgUpdateDownload::Percent(1, 3), 33);
  EXPECT_EQ(CReader_DlgUpdateDownload::Percent(2, 3), 67);
  EXPECT_EQ(CReader_DlgUpdateDownload::Percent(2000000000, 2000000000), 100);
  EXPECT_EQ(U8(CReader_DlgUpdateDownload::ProgressText(2 * 1048576, 10 * 1048576)),
            "正在下载 (2.00 MB/ 10.00 MB)");
}

}  // namespace
}  // namespace updatecheck_test
