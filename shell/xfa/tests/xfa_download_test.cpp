// The XFA host's downloads against a local server: the copy and its file,
// the schemes that are refused without a request, failed and empty
// answers, a body without a length, and safe reading.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/core/config/creader_preferences.h"
#include "base/kl_stream.h"
#include "dialogs/creader_dlgsafereading.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/local_http_server.h"
#include "platform/testing/script_server.h"
#include "platform/testing/waited_limit.h"
#include "platform/win/win.h"
#include "shell/xfa/creader_xfaapphost.h"
#include "shell/xfa/tests/xfa_test_fixture.h"

namespace xfa_download_test {
namespace {

using plat::test::LocalHttpServer;
using plat::test::UiSession;

struct StreamDeleter {
  void operator()(IKL_FileRead* stream) const { stream->Release(); }
};
using Stream = std::unique_ptr<IKL_FileRead, StreamDeleter>;

std::string ReadAll(IKL_FileRead* stream) {
  std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
  if (!bytes.empty() && !stream->ReadBlock(bytes.data(), 0, bytes.size())) return "read failed";
  return bytes;
}

std::filesystem::path TempFolder() {
  char16_t folder[260] = {};
  const DWORD n = GetTempPathW(260, reinterpret_cast<LPWSTR>(folder));
  const std::u16string wide(folder, n);
  return std::filesystem::path(static_cast<const char*>(CKL_WideString(wide.c_str()).UTF8Encode()));
}

std::set<std::filesystem::path> KLRFiles() {
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TempFolder())) {
    if (entry.path().filename().string().rfind("KLR", 0) == 0) files.insert(entry.path());
  }
  return files;
}

class XFADownloadTest : public xfa_test::ReaderFixture {
 protected:
  void SetUp() override {
    xfa_test::ReaderFixture::SetUp();
    safe_mode_ = Reader_GetPreferences().bSafeMode;
    Reader_GetPreferences().bSafeMode = 0;
    root_ = dir_ / "site";
    std::filesystem::create_directories(root_);
    server_ = std::make_unique<LocalHttpServer>(root_.string());
    ASSERT_TRUE(server_->Start());
  }
  void TearDown() override {
    server_->Stop();
    Reader_GetPreferences().bSafeMode = safe_mode_;
    xfa_test::ReaderFixture::TearDown();
  }
  std::string Serve(const std::string& name, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    std::ofstream(root_ / name, std::ios::binary) << bytes;
    return bytes;
  }
  Stream Download(const std::u16string& url) {
    return Stream(host_.DownloadURL(CKL_WideString(url.c_str())));
  }

  int32_t safe_mode_ = 1;
  std::filesystem::path root_;
  std::unique_ptr<LocalHttpServer> server_;
  CReader_XFAAppHost host_;
};

TEST_F(XFADownloadTest, CopiesTheResourceIntoAKLRFileThatStays) {
  const std::string bytes = Serve("a.xml", 10 * 1024);
  const auto before = KLRFiles();
  Stream stream = Download(server_->WideUrl("/a.xml"));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(stream.get()), bytes);
  stream.reset();
  std::set<std::filesystem::path> added;
  for (const auto& path : KLRFiles()) {
    if (!before.count(path)) added.insert(path);
  }
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(*added.begin()), bytes.size());
  std::filesystem::remove(*added.begin());
}

// A temporary folder named in bytes that are not UTF-8 (Latin-1 "\xe9")
// takes the copy, which is then read from there.
TEST_F(XFADownloadTest, ATemporaryFolderNamedInBytesThatAreNotUtf8TakesTheCopy) {
  const std::string bytes = Serve("a.xml", 1024);
  const std::filesystem::path temp = dir_ / "t\xe9";
  std::filesystem::create_directories(temp);
  const char* old = std::getenv("TMPDIR");
  const std::string previous = old ? old : "";
  setenv("TMPDIR", temp.c_str(), 1);
  Stream stream = Download(server_->WideUrl("/a.xml"));
  if (old)
    setenv("TMPDIR", previous.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(stream.get()), bytes);
}

TEST_F(XFADownloadTest, OtherSchemesGiveNullWithoutARequest) {
  Serve("a.xml", 100);
  const std::string address = server_->Url("/a.xml").substr(7);  // "127.0.0.1:PORT/a.xml"
  for (const std::string scheme : {"https://", "ftp://", "HTTP://", "Http://", "http:/"}) {
    const std::string url = scheme + address;
    EXPECT_EQ(Download(std::u16string(url.begin(), url.end())), nullptr) << url;
  }
  EXPECT_EQ(server_->RequestCount(), 0u);
}

TEST_F(XFADownloadTest, FailedAndEmptyAnswersGiveNullAndLeaveNoFile) {
  Serve("empty.xml", 0);
  const auto before = KLRFiles();
  EXPECT_EQ(Download(server_->WideUrl("/missing.xml")), nullptr);
  EXPECT_EQ(Download(server_->WideUrl("/empty.xml")), nullptr);
  server_->SetOmitLength(true);
  EXPECT_EQ(Download(server_->WideUrl("/empty.xml")), nullptr);
  server_->SetOmitLength(false);
  server_->SetStatus(500);
  EXPECT_EQ(Download(server_->WideUrl("/anything")), nullptr);
  const std::string refused =
      "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/a.xml";
  EXPECT_EQ(Download(std::u16string(refused.begin(), refused.end())), nullptr);
  EXPECT_EQ(KLRFiles(), before);
}

TEST_F(XFADownloadTest, ABodyWithoutALengthIsReadToItsEnd) {
  const std::string bytes = Serve("big.bin", 300 * 1024 + 17);
  server_->SetOmitLength(true);
  Stream stream = Download(server_->WideUrl("/big.bin"));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(stream.get()), bytes);
}

// The form's window waits for the download: a server that holds its answer
// back or trickles its body fails it at the whole-transfer limit, and the
// copy begun goes with it.
TEST_F(XFADownloadTest, AServerThatNeverFinishesGivesNullAtTheWaitedLimit) {
  plat::test::ScriptServer slow("http_recorder.py", {"--log", (dir_ / "slow.log").string(),
                                                     "--release", (dir_ / "never").string()});
  ASSERT_TRUE(slow.Start());
  const plat::test::WaitedLimit limit(1000);
  const auto before = KLRFiles();
  for (const char* path : {"/held/fdf", "/trickle"}) {
    SCOPED_TRACE(path);
    const auto start = std::chrono::steady_clock::now();
    const std::string url = "http://127.0.0.1:" + std::to_string(slow.port()) + path;
    EXPECT_EQ(Download(std::u16string(url.begin(), url.end())), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  }
  EXPECT_EQ(KLRFiles(), before);
}

TEST_F(XFADownloadTest, SafeReadingShowsTheAddressAndDownloadsNothing) {
  Start();
  Serve("a.xml", 100);
  Reader_GetPreferences().bSafeMode = 1;
  std::u16string shown;
  ui_->OnModal(plat::test::FromTemplate(CReader_DlgSafeReading::kTemplateId),
               plat::test::Steps({[&](UiSession&, HWND dialog) {
                                    char16_t text[256] = {};
                                    GetDlgItemTextW(dialog, CReader_DlgSafeReading::kAddressText,
                                                    reinterpret_cast<LPWSTR>(text), 256);
                                    shown = text;
                                  },
                                  plat::test::PressButton(IDOK)}));
  IXFA_AppProvider* host = app_->GetXFAAppHost();
  const std::u16string url = server_->WideUrl("/a.xml");
  EXPECT_EQ(host->DownloadURL(CKL_WideString(url.c_str())), nullptr);
  EXPECT_EQ(shown, url);
  EXPECT_EQ(server_->RequestCount(), 0u);
}

}  // namespace
}  // namespace xfa_download_test
