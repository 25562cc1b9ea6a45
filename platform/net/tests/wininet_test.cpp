#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/net/internal/curl_errors.h"
#include "platform/net/internal/curl_request.h"
#include "platform/net/tests/net_test_support.h"
#include "platform/net/wininet_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/script_server.h"

namespace wininet_test {

namespace {

using net_test::Pattern;

class Handle {
 public:
  explicit Handle(HINTERNET h) : h_(h) {}
  ~Handle() {
    if (h_) InternetCloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return h_; }
  HINTERNET release() { return std::exchange(h_, nullptr); }

 private:
  HINTERNET h_;
};

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The whole body, read in pieces of chunk bytes.
std::string ReadAll(HINTERNET request, DWORD chunk) {
  std::string body;
  std::string buffer(chunk, '\0');
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, buffer.data(), chunk, &read)) {
      ADD_FAILURE() << "read failed with " << GetLastError();
      return body;
    }
    if (read == 0) return body;
    body.append(buffer.data(), read);
  }
}

DWORD QueryNumber(HINTERNET request, DWORD level, BOOL* ok) {
  DWORD value = 0;
  DWORD size = sizeof value;
  *ok = HttpQueryInfoW(request, level | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr);
  return value;
}

class WinInet : public net_test::ServedFolder {
 protected:
  HINTERNET Open(const std::string& url) {
    return InternetOpenUrlW(session_.get(), Wide(url).c_str(), nullptr, 0,
                            INTERNET_FLAG_TRANSFER_ASCII, 1);
  }
  Handle session_{
      InternetOpenW(u"plat_net_tests", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
};

TEST_F(WinInet, FilesComeBackWithStatusLengthAndBytes) {
  struct Case {
    const char* path;
    size_t size;
    DWORD chunk;
    bool omit_length;
  };
  const Case cases[] = {
      {"/a.xml", 10 * 1024, 4096, false},
      {"/a.xml", 10 * 1024, 4096, true},
      // Larger than what a request buffers unread, read in small pieces.
      {"/big.bin", 1024 * 1024 + 3, 1000, false},
      {"/big.bin", 1024 * 1024 + 3, 65536, true},
      {"/empty.bin", 0, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.omit_length ? " without length" : ""));
    server_.SetOmitLength(c.omit_length);
    Handle request(Open(server_.Url(c.path)));
    ASSERT_NE(request.get(), nullptr) << GetLastError();
    BOOL ok = FALSE;
    EXPECT_EQ(QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE, &ok), 200u);
    EXPECT_TRUE(ok);
    const DWORD length = QueryNumber(request.get(), HTTP_QUERY_CONTENT_LENGTH, &ok);
    if (c.omit_length) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(length, c.size);
    }
    EXPECT_EQ(ReadAll(request.get(), c.chunk), Pattern(c.size));
  }
}

TEST_F(WinInet, ErrorStatusesOpenAndReportTheirCode) {
  Handle missing(Open(server_.Url("/missing.pdf")));
  ASSERT_NE(missing.get(), nullptr);
  BOOL ok = FALSE;
  EXPECT_EQ(QueryNumber(missing.get(), HTTP_QUERY_STATUS_CODE, &ok), 404u);

  server_.SetStatus(503);
  Handle busy(Open(server_.Url("/a.xml")));
  ASSERT_NE(busy.get(), nullptr);
  EXPECT_EQ(QueryNumber(busy.get(), HTTP_QUERY_STATUS_CODE, &ok), 503u);
  EXPECT_EQ(ReadAll(busy.get(), 100), "status 503\n");
}

TEST_F(WinInet, StatusAsTextFollowsTheBufferRules) {
  Handle request(Open(server_.Url("/a.xml")));
  ASSERT_NE(request.get(), nullptr);
  char16_t text[8] = {};
  DWORD size = 4;  // too small for "200" and its terminator
  EXPECT_FALSE(HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE, text, &size, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, 8u);
  EXPECT_TRUE(HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE, text, &size, nullptr));
  EXPECT_EQ(std::u16string(text), u"200");
  EXPECT_EQ(size, 6u);
  size = sizeof text;
  EXPECT_TRUE(HttpQueryInfoW(request.get(), HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr));
  EXPECT_EQ(std::u16string(text), u"10240");
}

TEST_F(WinInet, FailuresSetWinInetCodesWithoutARequest) {
  struct Case {
    std::string url;
    DWORD error;
  };
  const Case cases[] = {
      {"ftp://127.0.0.1:" + std::to_string(server_.port()) + "/a.xml",
       ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"file:///etc/passwd", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"no scheme at all", ERROR_INTERNET_INVALID_URL},
      {"http://127.0.0.1:" + std::to_string(plat::test::LocalHttpServer::UnusedPort()) + "/a.xml",
       ERROR_INTERNET_CANNOT_CONNECT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    SetLastError(0);
    EXPECT_EQ(Open(c.url), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(WinInet, HandlesAreCheckedAndOutliveTheirSession) {
  SetLastError(0);
  EXPECT_FALSE(InternetCloseHandle(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  char byte = 0;
  DWORD read = 0;
  EXPECT_FALSE(InternetReadFile(session_.get(), &byte, 1, &read));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(InternetOpenW(nullptr, 7, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  Handle request(Open(server_.Url("/a.xml")));
  ASSERT_NE(request.get(), nullptr);
  EXPECT_EQ(InternetOpenUrlW(request.get(), u"http://127.0.0.1/", nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  ASSERT_TRUE(InternetCloseHandle(session_.release()));
  EXPECT_EQ(ReadAll(request.get(), 4096), Pattern(10 * 1024));
  const HINTERNET closed = request.release();
  EXPECT_TRUE(InternetCloseHandle(closed));
  EXPECT_FALSE(InternetCloseHandle(closed));
  EXPECT_FALSE(InternetReadFile(closed, &byte, 1, &read));
}

// A download stopped by another thread closes its request: the read blocked
// on a server that fell silent ends at once, not at the receive limit.
TEST_F(WinInet, ClosingARequestFromAnotherThreadEndsAReadBlockedOnIt) {
  plat::test::ScriptServer recorder("http_recorder.py",
                                    {"--log", (folder_ / "requests.log").string()});
  ASSERT_TRUE(recorder.Start());
  const HINTERNET request =
      Open("http://127.0.0.1:" + std::to_string(recorder.port()) + "/stalled");
  ASSERT_NE(request, nullptr);
  char buffer[100];
  DWORD read = 0;
  ASSERT_TRUE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(read, 10u);  // all the server sends before its silence
  std::atomic<bool> ended{false};
  BOOL ok = TRUE;
  DWORD error = 0;
  std::thread reader([&] {
    ok = InternetReadFile(request, buffer, sizeof buffer, &read);
    error = GetLastError();
    ended = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(ended.load());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(InternetCloseHandle(request));
  reader.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, ERROR_INTERNET_OPERATION_CANCELLED);
}

// A download stopped while it waits for the answer closes its session: the
// open ends at once, not when the server answers, and the session takes no
// further request.
TEST_F(WinInet, ClosingTheSessionFromAnotherThreadEndsAnOpenWaitingForTheAnswer) {
  plat::test::ScriptServer recorder(
      "http_recorder.py",
      {"--log", (folder_ / "requests.log").string(), "--release", (folder_ / "never").string()});
  ASSERT_TRUE(recorder.Start());
  const std::string url = "http://127.0.0.1:" + std::to_string(recorder.port()) + "/held/fdf";
  const HINTERNET session = session_.release();
  std::atomic<bool> ended{false};
  HINTERNET request = nullptr;
  DWORD error = 0;
  std::thread opener([&] {
    request = InternetOpenUrlW(session, Wide(url).c_str(), nullptr, 0, 0, 1);
    error = GetLastError();
    ended = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(ended.load());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(InternetCloseHandle(session));
  opener.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(request, nullptr);
  EXPECT_EQ(error, ERROR_INTERNET_OPERATION_CANCELLED);
  EXPECT_EQ(InternetOpenUrlW(session, Wide(url).c_str(), nullptr, 0, 0, 1), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A session's transfer limit ends a request however steadily its bytes
// come: in the open while the answer is held back, in a read of a body that
// trickles.
TEST_F(WinInet, ASessionsTransferLimitEndsItsRequestsThatNeverFinish) {
  plat::test::ScriptServer recorder(
      "http_recorder.py",
      {"--log", (folder_ / "requests.log").string(), "--release", (folder_ / "never").string()});
  ASSERT_TRUE(recorder.Start());
  const std::string base = "http://127.0.0.1:" + std::to_string(recorder.port());
  EXPECT_FALSE(plat::net::SetSessionTransferLimit(nullptr, 1000));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  ASSERT_TRUE(plat::net::SetSessionTransferLimit(session_.get(), 1000));

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Open(base + "/held/fdf"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

  start = std::chrono::steady_clock::now();
  const Handle request(Open(base + "/trickle"));
  ASSERT_NE(request.get(), nullptr);
  char buffer[100];
  DWORD read = 0;
  BOOL ok = TRUE;
  DWORD total = 0;
  while ((ok = InternetReadFile(request.get(), buffer, sizeof buffer, &read)) && read > 0)
    total += read;
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_GT(total, 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST_F(WinInet, ProxiesComeFromTheEnvironmentUnlessDirect) {
  const std::string target =
      "http://127.0.0.1:" + std::to_string(plat::test::LocalHttpServer::UnusedPort()) + "/a.xml";
  setenv("http_proxy", server_.Url("").c_str(), 1);
  {
    Handle request(Open(target));
    ASSERT_NE(request.get(), nullptr) << GetLastError();
    BOOL ok = FALSE;
    // The served folder has no such path, so the proxy answers 404.
    EXPECT_EQ(QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE, &ok), 404u);
  }
  ASSERT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(server_.Requests()[0], "GET " + target + " HTTP/1.1");

  Handle direct(InternetOpenW(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  EXPECT_EQ(InternetOpenUrlW(direct.get(), Wide(target).c_str(), nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
  EXPECT_EQ(server_.RequestCount(), 1u);

  // A named proxy, bypassed for the target's host.
  Handle named(InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PROXY, Wide(server_.Url("")).c_str(),
                             u"example.invalid;127.0.0.1", 0));
  EXPECT_EQ(InternetOpenUrlW(named.get(), Wide(target).c_str(), nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST(CurlErrors, OneTableMapsCurlResults) {
  struct Case {
    CURLcode curl;
    DWORD win32;
  };
  const Case cases[] = {
      {CURLE_OK, ERROR_SUCCESS},
      {CURLE_COULDNT_CONNECT, ERROR_INTERNET_CANNOT_CONNECT},
      {CURLE_COULDNT_RESOLVE_HOST, ERROR_INTERNET_NAME_NOT_RESOLVED},
      {CURLE_OPERATION_TIMEDOUT, ERROR_INTERNET_TIMEOUT},
      {CURLE_PEER_FAILED_VERIFICATION, ERROR_INTERNET_SEC_CERT_ERRORS},
      {CURLE_UNSUPPORTED_PROTOCOL, ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {CURLE_TOO_MANY_REDIRECTS, ERROR_INTERNET_REDIRECT_FAILED},
      {CURLE_RECV_ERROR, ERROR_INTERNET_CONNECTION_RESET},
      {CURLE_FTP_WEIRD_PASV_REPLY, ERROR_INTERNET_INTERNAL_ERROR},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::net::Win32ErrorFromCurl(c.curl), c.win32) << c.curl;
}

// A test server cannot hold a certificate that curl trusts, so the policy
// the requests hand to curl is checked where it is chosen.
TEST(CurlRedirects, AnHttpsRequestIsFollowedOverHttpsAlone) {
  struct Case {
    const char* url;
    const char* schemes;
  };
  const Case cases[] = {
      {"https://store.example/api?token=t", "https"},
      {"HTTPS://store.example:8443/book", "https"},
      {"http://127.0.0.1:8080/a", "http,https"},
      {"HTTP://h/", "http,https"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(plat::net::RedirectSchemesFor(c.url), c.schemes) << c.url;
}

}  // namespace

}  // namespace wininet_test
