// The framework's internet classes against local python3 servers: the HTTP
// recorder (platform/testing/http_recorder.py) and a pyftpdlib receiver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/controls/win_dialog.h"
#include "platform/net/fw_internet.h"
#include "platform/net/tests/net_test_support.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/script_server.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"

namespace fw_internet_test {

namespace {

namespace fs = std::filesystem;
using plat::test::ReadRecorderLog;
using plat::test::ScriptServer;

fs::path TempFolder(const std::string& tag) {
  const fs::path folder =
      fs::temp_directory_path() / ("fw_internet_" + std::to_string(getpid()) + "_" + tag + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(folder);
  return folder;
}

CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.c_str(), static_cast<int>(text.size()));
}

std::string ReadAll(FwHttpFile& file) {
  std::string reply;
  char buffer[333];
  while (UINT n = file.Read(buffer, sizeof buffer)) reply.append(buffer, n);
  return reply;
}

class FwHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recorder_.Start());
    ASSERT_TRUE(elsewhere_.Start());
  }
  void TearDown() override {
    recorder_.Stop();
    elsewhere_.Stop();
    fs::remove_all(folder_);
  }

  // A POST of body to path on the recorder, ended; null when it failed.
  std::unique_ptr<FwHttpFile> Post(const std::string& path, const std::string& body,
                                   std::unique_ptr<FwHttpConnection>* connection) {
    *connection = session_.GetHttpConnection(u"127.0.0.1", 0, recorder_.port(), {}, {});
    if (!*connection) return nullptr;
    std::unique_ptr<FwHttpFile> file = (*connection)->OpenRequest(u"POST", Wide(path));
    if (!file) return nullptr;
    file->AddRequestHeaders(u"Content-Type: application/x-www-form-urlencoded\r\n");
    file->SendRequestEx(static_cast<DWORD>(body.size()));
    for (size_t at = 0; at < body.size(); at += 1000)
      file->Write(body.data() + at, static_cast<UINT>(std::min<size_t>(1000, body.size() - at)));
    if (!file->EndRequest()) return nullptr;
    return file;
  }

  net_test::ProxyEnvironment proxies_;
  fs::path folder_ = TempFolder("http");
  std::string log_ = (folder_ / "log").string();
  std::string elsewhere_log_ = (folder_ / "elsewhere").string();
  ScriptServer recorder_{"http_recorder.py", {"--log", log_}};
  ScriptServer elsewhere_{"http_recorder.py", {"--host", "127.0.0.2", "--log", elsewhere_log_}};
  FwInternetSession session_{u"FwTest/1.0"};
};

TEST_F(FwHttp, PostsTheBodyWithItsHeadersAndReadsTheReply) {
  const std::string body = net_test::Pattern(10000);
  std::unique_ptr<FwHttpConnection> connection;
  std::unique_ptr<FwHttpFile> file = Post("/fdf/a b.fdf?x=1", body, &connection);
  ASSERT_TRUE(file);
  DWORD status = 0;
  ASSERT_TRUE(file->QueryInfoStatusCode(status));
  EXPECT_EQ(status, 200u);
  CKL_WideString type, length;
  ASSERT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_TYPE, type));
  EXPECT_TRUE(type == u"application/vnd.fdf");
  ASSERT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
  EXPECT_TRUE(length == u"1234");
  const std::string reply = ReadAll(*file);
  EXPECT_EQ(reply.size(), 1234u);
  EXPECT_EQ(reply.substr(0, 8), "%FDF-1.2");

  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/fdf/a%20b.fdf?x=1");
  EXPECT_EQ(requests[0].body, body);
  EXPECT_EQ(requests[0].Header("Content-Length"), "10000");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("User-Agent"), "FwTest/1.0");
  EXPECT_EQ(requests[0].Header("Expect"), "");
}

TEST_F(FwHttp, HeadersAddedIfNewKeepTheFirstAndTheLengthIsTheBodys) {
  auto connection = session_.GetHttpConnection(u"127.0.0.1", 0, recorder_.port(), {}, {});
  auto file = connection->OpenRequest(u"POST", u"/text");
  ASSERT_TRUE(file->AddRequestHeaders(u"Content-Type: a/b\r\nContent-Length: 99\r\n"));
  ASSERT_TRUE(file->AddRequestHeaders(u"content-type: c/d\r\n", HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  EXPECT_FALSE(file->AddRequestHeaders(u"no colon\r\n"));
  file->SendRequestEx(3);
  file->Write("abc", 3);
  ASSERT_TRUE(file->EndRequest());
  EXPECT_EQ(ReadAll(*file), "plain text reply\n");
  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Content-Type"), "a/b");
  EXPECT_EQ(requests[0].Header("Content-Length"), "3");
  EXPECT_EQ(requests[0].body, "abc");
}

TEST_F(FwHttp, RedirectsAreFollowedOnlyOnTheSameServer) {
  {
    std::unique_ptr<FwHttpConnection> connection;
    auto file = Post("/same", "data", &connection);
    ASSERT_TRUE(file);
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    EXPECT_EQ(status, 200u);
    EXPECT_EQ(ReadAll(*file).size(), 1234u);
    const auto requests = ReadRecorderLog(log_);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/fdf");
    EXPECT_EQ(requests[1].method, "GET");
  }
  {
    const std::string away =
        "/away?to=http://127.0.0.2:" + std::to_string(elsewhere_.port()) + "/fdf";
    std::unique_ptr<FwHttpConnection> connection;
    auto file = Post(away, "data", &connection);
    ASSERT_TRUE(file);
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    EXPECT_EQ(status, 302u);
    EXPECT_TRUE(ReadRecorderLog(elsewhere_log_).empty());
  }
  {
    // The same host under another port is another server.
    const std::string away =
        "/away?to=http://127.0.0.1:" + std::to_string(elsewhere_.port()) + "/fdf";
    std::unique_ptr<FwHttpConnection> connection;
    auto file = Post(away, "data", &connection);
    ASSERT_TRUE(file);
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    EXPECT_EQ(status, 302u);
  }
  {
    std::unique_ptr<FwHttpConnection> connection;
    const size_t before = ReadRecorderLog(log_).size();
    auto file = Post("/loop", "data", &connection);
    ASSERT_TRUE(file);
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    EXPECT_EQ(status, 302u);
    EXPECT_EQ(ReadRecorderLog(log_).size() - before, 6u);
  }
}

TEST_F(FwHttp, WithoutAutoRedirectTheRedirectIsTheReply) {
  std::unique_ptr<FwHttpConnection> connection =
      session_.GetHttpConnection(u"127.0.0.1", 0, recorder_.port(), {}, {});
  ASSERT_TRUE(connection);
  std::unique_ptr<FwHttpFile> file = connection->OpenRequest(
      u"POST", u"/same", INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT);
  ASSERT_TRUE(file);
  file->SendRequestEx(4);
  file->Write("data", 4);
  ASSERT_TRUE(file->EndRequest());
  DWORD status = 0;
  file->QueryInfoStatusCode(status);
  EXPECT_EQ(status, 302u);
  EXPECT_EQ(ReadRecorderLog(log_).size(), 1u);
}

TEST_F(FwHttp, ALoginAskedForIsAskedOfTheUserAndSentWithTheRetry) {
  plat::test::UiSession ui;
  int dialogs = 0;
  ui.OnModal({.caption = u"Enter Network Password"}, [&](plat::test::UiSession&, HWND dialog) {
    ++dialogs;
    SetDlgItemTextW(dialog, kFwCredentialsUserId, u"alice");
    SetDlgItemTextW(dialog, kFwCredentialsPasswordId, u"secret");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  std::unique_ptr<FwHttpConnection> connection;
  auto file = Post("/auth", "data", &connection);
  ASSERT_TRUE(file);
  DWORD status = 0;
  file->QueryInfoStatusCode(status);
  EXPECT_EQ(status, 401u);
  EXPECT_EQ(FwInternetErrorDlg(nullptr, file.get(), 0, 7), ERROR_INTERNET_FORCE_RETRY);
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(file->EndRequest());
  file->QueryInfoStatusCode(status);
  EXPECT_EQ(status, 200u);
  EXPECT_EQ(ReadAll(*file).size(), 1234u);
  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Authorization"), "");
  EXPECT_EQ(requests[1].Header("Authorization"), "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(requests[1].body, "data");

  // Cancel answers ERROR_CANCELLED; a request that was not refused asks
  // nothing.
  ui.OnModal({.caption = u"Enter Network Password"}, [](plat::test::UiSession&, HWND dialog) {
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  auto refused = Post("/auth", "data", &connection);
  ASSERT_TRUE(refused);
  EXPECT_EQ(FwInternetErrorDlg(nullptr, refused.get(), 0, 7), static_cast<DWORD>(ERROR_CANCELLED));
  EXPECT_EQ(FwInternetErrorDlg(nullptr, file.get(), 0, 7), static_cast<DWORD>(ERROR_SUCCESS));
}

// A server that holds its answer back, or trickles its body, for as long
// as a test runs.
class FwHttpSlow : public FwHttp {
 protected:
  void SetUp() override {
    FwHttp::SetUp();
    ASSERT_TRUE(slow_.Start());
  }
  void TearDown() override {
    slow_.Stop();
    FwHttp::TearDown();
  }
  std::unique_ptr<FwHttpFile> Get(FwInternetSession& session, const std::string& path) {
    connection_ = session.GetHttpConnection(u"127.0.0.1", 0, slow_.port(), {}, {});
    return connection_ ? connection_->OpenRequest(u"GET", Wide(path)) : nullptr;
  }

  // The release file is never made.
  ScriptServer slow_{
      "http_recorder.py",
      {"--log", (folder_ / "slow").string(), "--release", (folder_ / "never").string()}};
  std::unique_ptr<FwHttpConnection> connection_;
};

// A stop from another thread ends the call blocked on the request: the
// send waiting for a held answer, the read of a body fallen silent. Every
// later send and read of the request fails the same way.
TEST_F(FwHttpSlow, AbortFromAnotherThreadEndsTheCallBlockedOnTheRequest) {
  struct Case {
    const char* path;
    bool blocks_in_send;
  };
  for (const Case& c : {Case{"/held/fdf", true}, Case{"/stalled", false}}) {
    SCOPED_TRACE(c.path);
    std::unique_ptr<FwHttpFile> file = Get(session_, c.path);
    ASSERT_NE(file, nullptr);
    if (!c.blocks_in_send) {
      ASSERT_TRUE(file->EndRequest());
      char first[10];
      ASSERT_EQ(file->Read(first, sizeof first), 10u);  // all the server sends
    }
    std::atomic<bool> ended{false};
    bool ok = true;
    DWORD error = 0;
    std::thread caller([&] {
      char buffer[100];
      ok = c.blocks_in_send ? file->EndRequest() != FALSE : file->Read(buffer, sizeof buffer) > 0;
      error = GetLastError();
      ended = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(ended.load());
    const auto start = std::chrono::steady_clock::now();
    file->Abort();
    caller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, ERROR_INTERNET_OPERATION_CANCELLED);
    EXPECT_FALSE(file->EndRequest());
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_OPERATION_CANCELLED);
    char buffer[10];
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_OPERATION_CANCELLED);
  }
}

// A session's transfer limit ends its requests however steadily bytes
// come: the send of a held answer, the reads of a trickling body.
TEST_F(FwHttpSlow, ATransferLimitEndsRequestsThatNeverFinish) {
  FwInternetSession limited(u"FwTest/1.0");
  limited.SetTransferLimit(1000);
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<FwHttpFile> held = Get(limited, "/held/fdf");
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(held->EndRequest());
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

  start = std::chrono::steady_clock::now();
  std::unique_ptr<FwHttpFile> trickle = Get(limited, "/trickle");
  ASSERT_NE(trickle, nullptr);
  ASSERT_TRUE(trickle->EndRequest());
  const std::string body = ReadAll(*trickle);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_FALSE(body.empty());
  EXPECT_LT(body.size(), 100000u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// The limit is for the whole request, however many redirects it follows:
// each answer of the loop takes 0.6 s, within the limit, and the five
// followed took 3.6 s before the request ended.
TEST_F(FwHttpSlow, ATransferLimitCoversTheRedirectsOfARequest) {
  FwInternetSession limited(u"FwTest/1.0");
  limited.SetTransferLimit(1000);
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<FwHttpFile> looping = Get(limited, "/slowloop");
  ASSERT_NE(looping, nullptr);
  EXPECT_FALSE(looping->EndRequest());
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

TEST_F(FwHttp, AServerThatIsNotThereFailsTheRequest) {
  auto connection = session_.GetHttpConnection(u"127.0.0.1", 0,
                                               plat::test::LocalHttpServer::UnusedPort(), {}, {});
  auto file = connection->OpenRequest(u"POST", u"/fdf");
  file->SendRequestEx(1);
  file->Write("x", 1);
  EXPECT_FALSE(file->EndRequest());
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
  DWORD status = 0;
  EXPECT_FALSE(file->QueryInfoStatusCode(status));
  EXPECT_EQ(session_.GetHttpConnection(u"", 0, 80, {}, {}), nullptr);
}

class FwFtp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ScriptServer::HasPythonModule("pyftpdlib")) GTEST_SKIP() << "python3-pyftpdlib missing";
    fs::create_directories(root_ / "up");
    ASSERT_TRUE(receiver_.Start());
  }
  void TearDown() override {
    receiver_.Stop();
    fs::remove_all(folder_);
  }

  fs::path folder_ = TempFolder("ftp");
  fs::path root_ = folder_ / "root";
  ScriptServer receiver_{"ftp_receiver.py", {"--root", root_.string()}};
  FwInternetSession session_{u"FwTest/1.0"};
};

TEST_F(FwFtp, UploadsInActiveModeAfterFolderChanges) {
  const fs::path local = folder_ / "local.bin";
  std::ofstream(local, std::ios::binary) << net_test::Pattern(300000);
  auto ftp = session_.GetFtpConnection(u"127.0.0.1", u"alice", u"secret", receiver_.port(), false);
  ASSERT_TRUE(ftp);
  EXPECT_TRUE(ftp->SetCurrentDirectory(u"/up"));
  EXPECT_FALSE(ftp->SetCurrentDirectory(u"/missing"));
  // A refused change keeps the folder.
  ASSERT_TRUE(ftp->PutFile(Wide(local.string()), u"a.bin", FTP_TRANSFER_TYPE_BINARY));
  EXPECT_TRUE(ftp->SetCurrentDirectory(u"/"));
  ASSERT_TRUE(ftp->PutFile(Wide(local.string()), u"/up/b.bin"));
  ASSERT_TRUE(ftp->PutFile(Wide(local.string()), u"c.bin"));
  ftp->Close();
  for (const char* name : {"up/a.bin", "up/b.bin", "c.bin"}) {
    SCOPED_TRACE(name);
    const std::string cmp = "cmp -s '" + local.string() + "' '" + (root_ / name).string() + "'";
    EXPECT_EQ(std::system(cmp.c_str()), 0);
  }
}

TEST_F(FwFtp, WrongLoginsAndMissingFilesFail) {
  EXPECT_EQ(session_.GetFtpConnection(u"127.0.0.1", u"alice", u"wrong", receiver_.port(), false),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_LOGIN_FAILURE);
  auto ftp = session_.GetFtpConnection(u"127.0.0.1", u"alice", u"secret", receiver_.port(), false);
  ASSERT_TRUE(ftp);
  EXPECT_FALSE(ftp->PutFile(Wide((folder_ / "none").string()), u"x.bin"));
  EXPECT_FALSE(fs::exists(root_ / "x.bin"));
}

}  // namespace

}  // namespace fw_internet_test
