// The installer download the status bar hosts, against a local HTTP
// server: the text and progress control while it runs, completion and the
// prompt, the failures with their texts, unsafe installer names, and the
// bar going away while a body stalls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/chrome/bars/reader_downloadinstaller.h"
#include "app/chrome/bars/reader_downloadstop.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/tests/chrome_statusbar_fixture.h"
#include "app/chrome/tests/chrome_statusbar_host.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/clock.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/local_http_server.h"
#include "platform/testing/script_server.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_seams.h"
#include "platform/win/win_window.h"

namespace chrome_statusbar_download_test {
namespace {

namespace fs = std::filesystem;
constexpr int32_t kMiB = 1024 * 1024;

std::u16string Wide(const std::string& text) {
  return std::u16string(CKL_WideString::FromUTF8(text.c_str()));
}

RECT ChildRect(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class StatusBarDownloadTest : public chrome_test::StatusBarFixture {
 protected:
  void SetUp() override {
    data_home = chrome_test::TempFolder("statusbar_data");
    www = chrome_test::TempFolder("statusbar_www");
    const char* old = std::getenv("XDG_DATA_HOME");
    had_data_home = old != nullptr;
    if (old) old_data_home = old;
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    update = data_home / "kelstreader" / "ebook" / "update";

    ASSERT_NO_FATAL_FAILURE(MakeFrame(1000, 400, true));
    ASSERT_TRUE(bar->CreateForFrame(frame, FALSE));
    frame->RecalcLayout();
    ui.Settle();
    server = std::make_unique<plat::test::LocalHttpServer>(www.string());
    ASSERT_TRUE(server->Start());
    hooks_before = plat::LiveHookCount();
  }
  void TearDown() override {
    server->Stop();
    // A worker reports its end (the box, the state let go) before its
    // thread lets go of the hook every framework thread holds, and the
    // bar keeps no thread object to wait on; the session counts hooks
    // left behind, so the test waits for the hook's end.
    EXPECT_TRUE(ui.RunUntil([&] { return plat::LiveHookCount() <= hooks_before; }));
    CloseFrame();
    if (had_data_home)
      setenv("XDG_DATA_HOME", old_data_home.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  void MakeFile(const std::string& name, size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    chrome_test::WriteBytes(www / name, bytes);
  }
  void Start(const std::u16string& url, int32_t size, const std::u16string& name) {
    bar->GetDownloadListener()->SetDownloadInfo(url.c_str(), size, name.c_str());
    PostMessageW(bar->m_hWnd, kStatusDownloadStart, 0, 0);
    ui.RunUntilIdle();
  }
  // Runs until the bar has shown count message boxes.
  bool WaitForBoxes(size_t count) {
    return ui.RunUntil([&] { return host.Boxes().size() >= count; }, std::chrono::seconds(20));
  }
  std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(folder).string());
    return names;
  }

  std::unique_ptr<plat::test::LocalHttpServer> server;
  fs::path data_home, www, update;
  bool had_data_home = false;
  size_t hooks_before = 0;
  std::string old_data_home;
};

// A listener that records what the worker tells it.
class RecordingListener : public CReader_DownloadListener {
 public:
  void SetDownloadInfo(const CKL_WideString& u, int32_t s, const CKL_WideString& n) override {
    url = u;
    size = s;
    name = n;
  }
  void OnProgress(int32_t bytes) override { progress += bytes; }
  void OnFinished(BOOL, const CKL_WideString&) override { ++finished; }
  CKL_WideString GetUrl() override { return url; }
  int32_t GetSize() override { return size; }
  CKL_WideString GetName() override { return name; }

  CKL_WideString url, name;
  int32_t size = 0;
  std::atomic<int> progress{0};
  std::atomic<int> finished{0};
};

TEST_F(StatusBarDownloadTest, ShowsTheTextAndTheControlWhileRunning) {
  MakeFile("setup.bin", 10 * kMiB);
  // One block arrives, then the body stalls.
  server->SetStallAfter(4096);
  Start(server->WideUrl("/setup.bin"), 10 * kMiB, u"Reader V2");
  ASSERT_TRUE(bar->IsDownloading());
  ASSERT_TRUE(ui.RunUntil([&] { return bar->GetReceived() == 4096; }));
  HWND progress = bar->GetProgressControl();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(GetDlgCtrlID(progress), static_cast<int>(kStatusDownloadProgressId));
  const RECT place = ChildRect(progress);
  EXPECT_EQ(place.left, 200);
  EXPECT_EQ(place.top, 2);
  EXPECT_EQ(place.right, 400);
  EXPECT_EQ(place.bottom, 22);
  const RECT text = bar->GetDownloadTextRect();
  EXPECT_EQ(text.left, 10);
  EXPECT_EQ(text.right, 200);

  // A second start while one runs is ignored.
  SendMessageW(bar->m_hWnd, kStatusDownloadStart, 0, 0);
  EXPECT_EQ(bar->GetProgressControl(), progress);

  SendMessageW(bar->m_hWnd, kStatusDownloadProgress, 2 * kMiB - 4096, 0);
  EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(std::u16string(bar->GetDownloadText()), u"正在下载 (2.00 MB/ 10.00 MB)");

  // The painted text is the text drawn with the bar's font and colour.
  UpdateWindow(bar->m_hWnd);
  const plat::Image painted = ui.Capture(bar->m_hWnd);
  ui.ExpectImageNear(painted, std::string(CHROME_TEST_DATA) + "/statusbar/download.png", 2);
  ASSERT_GT(painted.width, 0);
  {
    // The bar without its download text: the same image with the text
    // rectangle refilled from a fresh paint of the background.
    BITMAPINFO info = plat::TopDown32BitmapInfo(painted.width, painted.height);
    void* bits = nullptr;
    HBITMAP surface = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, surface);
    RECT client{0, 0, painted.width, painted.height};
    KitVisualManager::GetInstance()->OnFillBarBackground(dc, bar, client);
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, KitVisualManager::GetInstance()->GetStatusBarTextColor(bar));
    RECT r = text;
    const CKL_WideString words = bar->GetDownloadText();
    DrawTextW(dc, words, words.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(dc, old_font);
    GdiFlush();
    const auto* drawn = static_cast<const uint32_t*>(bits);
    int differing = 0;
    for (int y = text.top; y < text.bottom; ++y)
      for (int x = text.left; x < text.right; ++x)
        differing += (drawn[y * painted.width + x] & 0xFFFFFF) != (painted.At(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(surface);
  }

  // With the document elements shown the text is short and the control
  // moves left.
  host.document_elements_shown = 1;
  bar->LayoutElements(FALSE);
  EXPECT_EQ(std::u16string(bar->GetDownloadText()), u"正在下载");
  const RECT narrow = ChildRect(progress);
  EXPECT_EQ(narrow.left, 70);
  EXPECT_EQ(narrow.right, 270);
  EXPECT_EQ(bar->GetDownloadTextRect().right, 70);
  host.document_elements_shown = 0;
  bar->LayoutElements(FALSE);

  // Installers above 21 MB: the position is computed in 64 bits.
  bar->GetDownloadListener()->SetDownloadInfo(server->WideUrl("/setup.bin").c_str(), 30 * kMiB,
                                              u"Reader V2");
  SendMessageW(bar->m_hWnd, kStatusDownloadProgress, 28 * kMiB - 1, 0);
  EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(bar->GetDownloadPercent(), 100);

  // The body ends short: the size message with both numbers, no file.
  server->Stop();
  ASSERT_TRUE(WaitForBoxes(1));
  const auto boxes = host.Boxes();
  EXPECT_EQ(boxes[0].first, u"下载安装包(31457280)失败，已下大小(4096)不符。");
  EXPECT_EQ(boxes[0].second, static_cast<UINT>(MB_OK));
  EXPECT_FALSE(bar->IsDownloading());
  EXPECT_EQ(bar->GetProgressControl(), nullptr);
  EXPECT_TRUE(FilesUnder(update).empty());
}

TEST_F(StatusBarDownloadTest, CompletionAsksAndOpensOnlyTheFolder) {
  MakeFile("setup.bin", 10 * kMiB);
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    host.answer = answer;
    const size_t before = host.Boxes().size();
    Start(server->WideUrl("/setup.bin"), 10 * kMiB, u"Reader V2");
    ASSERT_TRUE(WaitForBoxes(before + 1));
    const auto boxes = host.Boxes();
    EXPECT_EQ(boxes.back().first, u"Reader V2已下载完成，是否立刻安装？");
    EXPECT_EQ(boxes.back().second, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(bar->GetProgressControl(), nullptr);
    EXPECT_EQ(FilesUnder(update), std::vector<std::string>{"Reader V2.exe"});
    EXPECT_EQ(fs::file_size(update / "Reader V2.exe"), static_cast<uintmax_t>(10 * kMiB));
  }
  // The count is not reset between downloads.
  EXPECT_EQ(bar->GetReceived(), 20 * kMiB);
  // Only the Yes launched anything, and that was the folder.
  const std::vector<std::string> calls = ui.ShellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find(update.string()), std::string::npos) << calls[0];
  EXPECT_EQ(calls[0].find(".exe"), std::string::npos) << calls[0];
  EXPECT_EQ(fs::perms::owner_all, fs::status(update).permissions() & (fs::perms::all));
}

// A data folder named in bytes that are not UTF-8 (Latin-1 "\xe9") takes
// the installer, under those bytes.
TEST_F(StatusBarDownloadTest, ADataFolderNamedInBytesThatAreNotUtf8TakesTheInstaller) {
  const fs::path moved = data_home / "d\xe9";
  setenv("XDG_DATA_HOME", moved.c_str(), 1);  // the tear-down puts it back
  MakeFile("setup.bin", 1024);
  host.answer = IDNO;
  const size_t before = host.Boxes().size();
  Start(server->WideUrl("/setup.bin"), 1024, u"Reader V2");
  ASSERT_TRUE(WaitForBoxes(before + 1));
  EXPECT_EQ(host.Boxes().back().first, u"Reader V2已下载完成，是否立刻安装？");
  const fs::path file = moved / "kelstreader" / "ebook" / "update" / "Reader V2.exe";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 1024u);
}

TEST_F(StatusBarDownloadTest, FailuresShowTheirTexts) {
  MakeFile("setup.bin", 5000);
  struct Case {
    const char* name;
    std::u16string url;
    int status;
    int32_t size;
    std::u16string text;
  } kCases[] = {
      {"not found", server->WideUrl("/missing.bin"), 0, 5000, u"打开URL失败,错误码(404)"},
      {"server error", server->WideUrl("/setup.bin"), 500, 5000, u"打开URL失败,错误码(500)"},
      {"short body", server->WideUrl("/setup.bin"), 0, 5100,
       u"下载安装包(5100)失败，已下大小(5000)不符。"},
  };
  size_t count = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    server->SetStatus(c.status);
    Start(c.url, c.size, u"Reader V2");
    ASSERT_TRUE(WaitForBoxes(++count));
    EXPECT_EQ(host.Boxes().back().first, c.text);
    EXPECT_FALSE(bar->IsDownloading());
    EXPECT_TRUE(FilesUnder(update).empty());
  }
  server->SetStatus(0);

  // Nothing listens: the open fails with the network layer's code.
  const std::string refused =
      "http://127.0.0.1:" + std::to_string(plat::test::LocalHttpServer::UnusedPort()) + "/a.bin";
  Start(Wide(refused), 10, u"Reader V2");
  ASSERT_TRUE(WaitForBoxes(++count));
  EXPECT_EQ(host.Boxes().back().first.rfind(u"打开URL失败,错误码(", 0), 0u);
  EXPECT_NE(host.Boxes().back().first, u"打开URL失败,错误码(0)");
}

TEST_F(StatusBarDownloadTest, UnsafeInstallerNamesWriteNothing) {
  MakeFile("setup.bin", 5000);
  size_t count = 0;
  for (const std::u16string name : {u"../x", u"a/b", u"c:d", u"", u"a\\b", u"x\ny"}) {
    SCOPED_TRACE(std::string(CKL_WideString(name.c_str()).UTF8Encode()));
    EXPECT_FALSE(Reader_IsSafeInstallerName(name.c_str()));
    Start(server->WideUrl("/setup.bin"), 5000, name);
    ASSERT_TRUE(WaitForBoxes(++count));
    EXPECT_EQ(host.Boxes().back().first, u"打开或创建文件(" + name + u")失败");
  }
  EXPECT_TRUE(FilesUnder(data_home).empty());
  EXPECT_EQ(server->RequestCount(), 0u);
  for (const char16_t* name : {u"Reader V2", u"setup.1.0", u"读者"})
    EXPECT_TRUE(Reader_IsSafeInstallerName(name)) << std::string(CKL_WideString(name).UTF8Encode());
}

TEST_F(StatusBarDownloadTest, ClosingWhileTheBodyStallsEndsInTimeAndPostsNothingLater) {
  MakeFile("setup.bin", 100000);
  server->SetStallAfter(8192);
  Start(server->WideUrl("/setup.bin"), 100000, u"Reader V2");
  ASSERT_TRUE(ui.RunUntil([&] { return bar->GetReceived() >= 8192; }));
  std::weak_ptr<CReader_StatusDownloadState> state =
      static_cast<CReader_StatusBarDownloadListener*>(bar->GetDownloadListener())->State();
  const auto before = std::chrono::steady_clock::now();
  // The bar's wait runs on the session's clock: time moves past its bound
  // while the read stays stalled. The bound is read from the clock when the
  // wait begins, and a loaded machine can start it later than any fixed nap:
  // time keeps moving until the window is gone.
  std::atomic<bool> destroyed{false};
  std::thread clock([this, &destroyed] {
    while (!destroyed.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!destroyed.load()) ui.Clock().Advance(kStatusDownloadStopWait + 1);
    }
  });
  frame->DestroyWindow();
  destroyed.store(true);
  clock.join();
  frame = nullptr;
  app.m_pMainWnd = nullptr;
  const auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_LT(waited, std::chrono::seconds(5));
  // The stalled read ends with the server; the worker then finds no bar.
  server->Stop();
  EXPECT_TRUE(ui.RunUntil([&] { return state.expired(); }, std::chrono::seconds(70)));
  ui.RunUntilIdle();
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(StatusBarDownloadTest, StopMessageEndsTheWorkerBetweenBlocks) {
  MakeFile("setup.bin", 100000);
  server->SetStallAfter(8192);
  RecordingListener listener;
  listener.SetDownloadInfo(server->WideUrl("/setup.bin").c_str(), 100000, u"Reader V2");
  // The message waits in the queue before the worker's first check; the
  // worker runs here, on the test's thread, to see it.
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), kReaderDownloadStopMessage, 0, 0));
  EXPECT_EQ(Reader_DownloadInstallerThread(static_cast<CReader_DownloadListener*>(&listener)), 0u);
  EXPECT_EQ(listener.finished, 0);
  EXPECT_EQ(listener.progress, 0);
  EXPECT_EQ(FilesUnder(update), std::vector<std::string>{"Reader V2.exe.temp"});
}

// A listener whose display stops the worker through a stop object.
class StoppableListener : public RecordingListener {
 public:
  std::shared_ptr<CReader_DownloadStop> GetStop() override { return stop; }
  std::shared_ptr<CReader_DownloadStop> stop = std::make_shared<CReader_DownloadStop>();
};

std::string g_proxy;  // the proxy StopTestProxy answers, empty for none

bool StopTestProxy(CKL_WideString* address, CKL_WideString* user, CKL_WideString* password) {
  *address = CKL_WideString::FromUTF8(g_proxy.c_str());
  user->Empty();
  password->Empty();
  return !g_proxy.empty();
}

// The worker waits inside the network calls, where its stop message is not
// seen: for the answer of a server that holds it back, for the next bytes
// of a body fallen silent; directly and through the proxy. A stop from
// another thread ends it at once, without a report.
TEST_F(StatusBarDownloadTest, AStopEndsTheWorkerBlockedOnASilentServerAtOnce) {
  // The release file is never made: the recorder stays silent 10-20 s.
  plat::test::ScriptServer slow("http_recorder.py", {"--log", (www / "slow.log").string(),
                                                     "--release", (www / "never").string()});
  ASSERT_TRUE(slow.Start());
  const std::string direct = "http://127.0.0.1:" + std::to_string(slow.port());
  Reader_SetInstallerProxySource(&StopTestProxy);
  struct Case {
    const char* path;
    bool proxied;
    int progress;  // what came before the silence
  };
  for (const Case& c : {Case{"/held/setup.exe", false, 0}, Case{"/stalled", false, 10},
                        Case{"/held/setup.exe", true, 0}, Case{"/stalled", true, 10}}) {
    SCOPED_TRACE(std::string(c.path) + (c.proxied ? " through the proxy" : ""));
    g_proxy = c.proxied ? "127.0.0.1:" + std::to_string(slow.port()) : "";
    StoppableListener listener;
    const std::string url = (c.proxied ? "http://installer.example" : direct) + c.path;
    listener.SetDownloadInfo(CKL_WideString::FromUTF8(url.c_str()), 100, u"Reader V2");
    std::atomic<bool> ended{false};
    std::thread worker([&] {
      Reader_DownloadInstallerThread(static_cast<CReader_DownloadListener*>(&listener));
      ended = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(ended.load());
    EXPECT_EQ(listener.progress, c.progress);
    const auto start = std::chrono::steady_clock::now();
    listener.stop->Stop();
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(listener.finished, 0);
  }
  g_proxy.clear();
  Reader_SetInstallerProxySource(nullptr);
}

TEST_F(StatusBarDownloadTest, ABodyLongerThanTheSizeIsNotReadToItsEnd) {
  MakeFile("setup.bin", 1000000);
  RecordingListener listener;
  listener.SetDownloadInfo(server->WideUrl("/setup.bin").c_str(), 10, u"Reader V2");
  EXPECT_EQ(Reader_DownloadInstallerThread(static_cast<CReader_DownloadListener*>(&listener)), 0u);
  EXPECT_EQ(listener.finished, 1);
  // Reading stops with the first block past the size.
  EXPECT_GT(listener.progress, 10);
  EXPECT_LE(listener.progress, static_cast<int>(kReaderDownloadBlock) + 10);
  EXPECT_TRUE(FilesUnder(update).empty());
}

TEST_F(StatusBarDownloadTest, MessagesOutOfTurnAreIgnored) {
  SendMessageW(bar->m_hWnd, kStatusDownloadProgress, 4096, 0);
  SendMessageW(bar->m_hWnd, kStatusDownloadDone, 0, 0);
  SendMessageW(bar->m_hWnd, kStatusDownloadDone, static_cast<WPARAM>(-1), 0);
  ui.RunUntilIdle();
  EXPECT_EQ(bar->GetReceived(), 0);
  EXPECT_TRUE(host.Boxes().empty());
  // Nothing posts while no progress control exists.
  bar->GetDownloadListener()->OnProgress(10);
  bar->GetDownloadListener()->OnFinished(FALSE, u"late");
  ui.RunUntilIdle();
  EXPECT_EQ(bar->GetReceived(), 0);
  EXPECT_TRUE(host.Boxes().empty());
}

TEST(ShellErrorText, NamesTheKnownCodesAndAnswersTheCodeForOthers) {
  const struct {
    intptr_t code;
    const char16_t* text;
  } cases[] = {
      {0, u"操作系统内存泄露或资源不足。"},
      {2, u"无法找到指定文件。"},
      {26, u"共享冲突。"},
      {31, u"无法找到指定文件扩展名的关联程序。"},
      {32, u"无法找到指定的动态链接库。"},
      {4, u"错误( 4)发生。"},
      {33, u"错误( 33)发生。"},
      {-5, u"错误(-5)发生。"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(Reader_GetShellErrorText(c.code)), c.text) << c.code;
}

}  // namespace
}  // namespace chrome_statusbar_download_test
