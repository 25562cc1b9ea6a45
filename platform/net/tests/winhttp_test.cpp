// The WinHTTP calls against the recording server on the loopback address:
// URL splitting, header blocks, status and length queries, connection
// failures, TLS against a plain server, and a proxy that asks for a login.
#include "platform/net/winhttp_api.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/net/http_header_block.h"
#include "platform/net/tests/net_test_support.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/script_server.h"

namespace winhttp_test {
namespace {

namespace fs = std::filesystem;
using plat::test::ScriptServer;

struct CrackRow {
  const char16_t* url;
  DWORD flags;
  bool ok;
  DWORD error;
  const char16_t* scheme;
  INTERNET_PORT port;
  const char16_t* host;
  const char16_t* user;
  const char16_t* password;
  const char16_t* path;
  const char16_t* extra;
};

TEST(WinHttpCrackUrl, SplitsAsATable) {
  const CrackRow rows[] = {
      {u"http://h.example/mobile/api.do?action=x", 0, true, 0, u"http", 80, u"h.example", u"", u"",
       u"/mobile/api.do", u"?action=x"},
      {u"https://h.example:8443/p", 0, true, 0, u"https", 8443, u"h.example", u"", u"", u"/p", u""},
      {u"HTTPS://h", 0, true, 0, u"HTTPS", 443, u"h", u"", u"", u"", u""},
      {u"http://al%20ice:s%3Acret@h:81/a%20b#frag", ICU_ESCAPE, true, 0, u"http", 81, u"h",
       u"al ice", u"s:cret", u"/a b", u"#frag"},
      {u"http://al%20ice:pw@h/a%20b", 0, true, 0, u"http", 80, u"h", u"al%20ice", u"pw", u"/a%20b",
       u""},
      {u"http://[::1]:9/x?y", 0, true, 0, u"http", 9, u"[::1]", u"", u"", u"/x", u"?y"},
      {u"ftp://h/x", 0, false, ERROR_WINHTTP_UNRECOGNIZED_SCHEME, u"", 0, u"", u"", u"", u"", u""},
      {u"no url", 0, false, ERROR_WINHTTP_UNRECOGNIZED_SCHEME, u"", 0, u"", u"", u"", u"", u""},
      {u"http:///x", 0, false, ERROR_WINHTTP_INVALID_URL, u"", 0, u"", u"", u"", u"", u""},
      {u"http://h:70000/", 0, false, ERROR_WINHTTP_INVALID_URL, u"", 0, u"", u"", u"", u"", u""},
      {u"http://h:8x/", 0, false, ERROR_WINHTTP_INVALID_URL, u"", 0, u"", u"", u"", u"", u""},
  };
  for (const CrackRow& row : rows) {
    SCOPED_TRACE(std::string(plat::Utf16ToUtf8(row.url)));
    WCHAR scheme[16], host[64], user[32], password[32], path[64], extra[64];
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszScheme = scheme;
    parts.dwSchemeLength = 16;
    parts.lpszHostName = host;
    parts.dwHostNameLength = 64;
    parts.lpszUserName = user;
    parts.dwUserNameLength = 32;
    parts.lpszPassword = password;
    parts.dwPasswordLength = 32;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 64;
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = 64;
    const BOOL ok = WinHttpCrackUrl(row.url, 0, row.flags, &parts);
    ASSERT_EQ(ok != FALSE, row.ok);
    if (!row.ok) {
      EXPECT_EQ(GetLastError(), row.error);
      continue;
    }
    EXPECT_EQ(std::u16string(scheme), row.scheme);
    EXPECT_EQ(parts.nPort, row.port);
    EXPECT_EQ(std::u16string(host), row.host);
    EXPECT_EQ(parts.dwHostNameLength, std::u16string(row.host).size());
    EXPECT_EQ(std::u16string(user), row.user);
    EXPECT_EQ(std::u16string(password), row.password);
    EXPECT_EQ(std::u16string(path), row.path);
    EXPECT_EQ(std::u16string(extra), row.extra);
  }
}

TEST(WinHttpCrackUrl, KeepsTheQueryInThePathAndPointsIntoTheUrl) {
  const char16_t* url = u"http://h:8080/mobile/api.do?a=1&token=t";
  WCHAR host[8];
  WCHAR path[64];
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = 8;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = 64;
  parts.dwSchemeLength = 1;  // pointed at, not copied
  ASSERT_TRUE(WinHttpCrackUrl(url, 0, 0, &parts));
  EXPECT_EQ(std::u16string(path), u"/mobile/api.do?a=1&token=t");
  EXPECT_EQ(parts.lpszScheme, url);
  EXPECT_EQ(parts.dwSchemeLength, 4u);
  EXPECT_EQ(parts.nPort, 8080);

  WCHAR small[4];
  parts.lpszScheme = nullptr;
  parts.dwSchemeLength = 0;
  parts.lpszHostName = small;
  parts.dwHostNameLength = 4;
  const char16_t* longer = u"http://longhost/";
  EXPECT_FALSE(WinHttpCrackUrl(longer, 0, 0, &parts));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(parts.dwHostNameLength, 9u);
}

TEST(WinHttpHeaderBlock, ReadsStatusLengthRangeAndSchemes) {
  const std::string block =
      "HTTP/1.1 407 Proxy Authentication Required\r\n"
      "Content-Length: 12\r\n"
      "Content-Range: bytes 4000-9999/10000\r\n"
      "Proxy-Authenticate: Basic realm=\"a, b\", NTLM\r\n"
      "proxy-authenticate: Negotiate\r\n"
      "WWW-Authenticate: Digest realm=\"x\", nonce=\"y\"\r\n"
      "\r\n";
  EXPECT_EQ(plat::net::HttpStatusOf(block), 407);
  EXPECT_EQ(plat::net::HttpDecimal(plat::net::HttpHeaderValues(block, "content-length")[0]), 12);
  const auto range =
      plat::net::HttpContentRange(plat::net::HttpHeaderValues(block, "Content-Range")[0]);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->start, 4000);
  EXPECT_EQ(range->end, 9999);
  EXPECT_EQ(range->total, 10000);
  const auto proxy = plat::net::HttpAuthSchemesOf(block, true);
  EXPECT_EQ(proxy.supported,
            WINHTTP_AUTH_SCHEME_BASIC | WINHTTP_AUTH_SCHEME_NTLM | WINHTTP_AUTH_SCHEME_NEGOTIATE);
  EXPECT_EQ(proxy.first, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(plat::net::HttpAuthSchemesOf(block, false).supported, WINHTTP_AUTH_SCHEME_DIGEST);
  EXPECT_EQ(
      plat::net::HttpAuthSchemesOf("HTTP/1.1 401 x\r\nWWW-Authenticate: Passport1.4\r\n\r\n", false)
          .supported,
      0u);
  EXPECT_FALSE(plat::net::HttpStatusOf("HTTP/1.1 2x0 OK\r\n"));
  EXPECT_FALSE(plat::net::HttpStatusOf("garbage"));
  EXPECT_FALSE(plat::net::HttpDecimal("-5"));
  EXPECT_FALSE(plat::net::HttpDecimal("12 3"));
  EXPECT_FALSE(plat::net::HttpDecimal("1234567890123456789"));
  EXPECT_FALSE(plat::net::HttpContentRange("bytes 5-4/10"));
  EXPECT_FALSE(plat::net::HttpContentRange("bytes 0-9/9"));
  EXPECT_FALSE(plat::net::HttpContentRange("items 0-9/10"));
  EXPECT_EQ(plat::net::HttpContentRange("bytes 0-9/*")->total, -1);
}

class WinHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    ASSERT_TRUE(recorder_.Start());
    session_ = WinHttpOpen(u"WinHTTP Test/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    ASSERT_TRUE(session_);
  }
  void TearDown() override {
    if (request_) WinHttpCloseHandle(request_);
    if (connection_) WinHttpCloseHandle(connection_);
    WinHttpCloseHandle(session_);
    recorder_.Stop();
    fs::remove_all(folder_);
  }
  // Opens a GET of path on the recorder (or port), with the flags.
  void Open(const std::u16string& path, DWORD flags = 0, INTERNET_PORT port = 0) {
    connection_ = WinHttpConnect(session_, u"127.0.0.1", port ? port : recorder_.port(), 0);
    ASSERT_TRUE(connection_);
    request_ = WinHttpOpenRequest(connection_, u"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                  WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    ASSERT_TRUE(request_);
  }
  bool SendAndReceive() {
    return WinHttpSendRequest(request_, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                              0, 0, 0) &&
           WinHttpReceiveResponse(request_, nullptr);
  }
  DWORD Number(DWORD level) {
    DWORD value = 0, size = sizeof value;
    if (!WinHttpQueryHeaders(request_, level | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &value, &size, WINHTTP_NO_HEADER_INDEX))
      return 0xFFFFFFFF;
    return value;
  }
  std::string Body() {
    std::string body;
    char buffer[700];
    DWORD read = 0;
    while (WinHttpReadData(request_, buffer, sizeof buffer, &read) && read)
      body.append(buffer, read);
    return body;
  }

  net_test::ProxyEnvironment proxies_;
  fs::path folder_ =
      fs::temp_directory_path() / ("winhttp_" + std::to_string(getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string log_ = (folder_ / "requests.log").string();
  std::string release_ = (folder_ / "release").string();
  ScriptServer recorder_{"http_recorder.py",
                         {"--log", log_, "--proxy-login", "proxy:pw", "--release", release_}};
  HINTERNET session_ = nullptr, connection_ = nullptr, request_ = nullptr;
};

TEST_F(WinHttp, SendsAHeaderBlockAsSeparateLinesAndReadsStatusAndLength) {
  Open(u"/fdf?q=1");
  const std::u16string block =
      u"Content-Type: application/x-www-form-urlencoded\r\n\r\nAccept: * / *\r\n"
      u"Range: bytes=0-\r\nContent-Length: 0\r\n";
  ASSERT_TRUE(WinHttpAddRequestHeaders(request_, block.c_str(), static_cast<DWORD>(-1),
                                       WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON));
  ASSERT_TRUE(WinHttpAddRequestHeaders(request_, u"X-Twice: a\r\nX-Twice: b",
                                       static_cast<DWORD>(-1),
                                       WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON));
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(Number(WINHTTP_QUERY_STATUS_CODE), 200u);
  EXPECT_EQ(Number(WINHTTP_QUERY_CONTENT_LENGTH), 1234u);
  DWORD available = 0;
  ASSERT_TRUE(WinHttpQueryDataAvailable(request_, &available));
  EXPECT_GT(available, 0u);
  EXPECT_EQ(Body().size(), 1234u);

  WCHAR raw[2048];
  DWORD size = sizeof raw;
  ASSERT_TRUE(
      WinHttpQueryHeaders(request_, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, raw, &size, nullptr));
  EXPECT_EQ(std::u16string(raw).rfind(u"HTTP/1.", 0), 0u);
  EXPECT_EQ(size, std::u16string(raw).size() * 2);

  const auto requests = plat::test::ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/fdf?q=1");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("Accept"), "* / *");
  EXPECT_EQ(requests[0].Header("Range"), "bytes=0-");
  EXPECT_EQ(requests[0].Header("Content-Length"), "0");
  EXPECT_EQ(requests[0].Header("X-Twice"), "a; b");
  EXPECT_EQ(requests[0].Header("User-Agent"), "WinHTTP Test/1.0");
}

TEST_F(WinHttp, UnsafeCharactersOfTheObjectNameAreEscaped) {
  Open(u"/text?os=Linux x86_64&name=读者&q=a%20b");
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(Number(WINHTTP_QUERY_STATUS_CODE), 200u);
  const auto requests = plat::test::ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/text?os=Linux%20x86_64&name=%E8%AF%BB%E8%80%85&q=a%20b");
}

TEST_F(WinHttp, AMissingLengthIsHeaderNotFound) {
  Open(u"/nolength");
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(Number(WINHTTP_QUERY_STATUS_CODE), 200u);
  EXPECT_EQ(Number(WINHTTP_QUERY_CONTENT_LENGTH), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), ERROR_WINHTTP_HEADER_NOT_FOUND);
  WCHAR text[16];
  DWORD size = sizeof text;
  EXPECT_FALSE(
      WinHttpQueryHeaders(request_, WINHTTP_QUERY_CUSTOM, u"Content-Range", text, &size, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_WINHTTP_HEADER_NOT_FOUND);
}

TEST_F(WinHttp, StatusOfAnErrorAnswerAndACutOffBody) {
  Open(u"/status/404");
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(Number(WINHTTP_QUERY_STATUS_CODE), 404u);
  WinHttpCloseHandle(request_);
  request_ = WinHttpOpenRequest(connection_, nullptr, u"/short", nullptr, nullptr, nullptr, 0);
  ASSERT_TRUE(SendAndReceive());
  char buffer[200];
  DWORD read = 0;
  DWORD total = 0;
  BOOL ok = TRUE;
  while ((ok = WinHttpReadData(request_, buffer, sizeof buffer, &read)) && read) total += read;
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetLastError(), ERROR_WINHTTP_CONNECTION_ERROR);
  EXPECT_EQ(total, 10u);
}

// A body that stops coming is a time-out once the receive limit passes,
// not a wait for as long as the server keeps the connection.
TEST_F(WinHttp, ABodyThatFallsSilentTimesOut) {
  ASSERT_TRUE(WinHttpSetTimeouts(session_, 5000, 5000, 300, 300));
  Open(u"/stalled");
  ASSERT_TRUE(SendAndReceive());
  const auto start = std::chrono::steady_clock::now();
  char buffer[200];
  DWORD read = 0;
  DWORD total = 0;
  BOOL ok = TRUE;
  while ((ok = WinHttpReadData(request_, buffer, sizeof buffer, &read)) && read) total += read;
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetLastError(), ERROR_WINHTTP_TIMEOUT);
  EXPECT_EQ(total, 10u);
  EXPECT_LT(waited, std::chrono::seconds(5)) << "the server stays silent for 10 s";
  WinHttpCloseHandle(request_);
  request_ = WinHttpOpenRequest(connection_, nullptr, u"/stalled", nullptr, nullptr, nullptr, 0);
  ASSERT_TRUE(SendAndReceive());
  DWORD available = 0;
  ASSERT_TRUE(WinHttpQueryDataAvailable(request_, &available));
  ASSERT_TRUE(WinHttpReadData(request_, buffer, available, &read));
  EXPECT_FALSE(WinHttpQueryDataAvailable(request_, &available));
  EXPECT_EQ(GetLastError(), ERROR_WINHTTP_TIMEOUT);
}

// A pause or a closing window closes the request from its own thread: the
// call blocked on it ends at once, not when the server answers, falls
// silent for the receive limit or fills the buffer one byte at a time.
TEST_F(WinHttp, ClosingARequestFromAnotherThreadEndsTheCallBlockedOnIt) {
  enum class Call { kReceive, kRead };
  struct Row {
    const char* name;
    const char16_t* path;
    Call call;
    bool some_bytes;  // the read had some when the close came: it returns them
  };
  const Row rows[] = {
      {"answer held back", u"/held/fdf", Call::kReceive, false},
      {"body fallen silent", u"/stalled", Call::kRead, false},
      {"body trickling", u"/trickle", Call::kRead, true},
  };
  ASSERT_TRUE(WinHttpSetTimeouts(session_, 5000, 5000, 30000, 30000));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (request_) WinHttpCloseHandle(request_);
    if (connection_) WinHttpCloseHandle(connection_);
    request_ = connection_ = nullptr;
    Open(row.path);
    ASSERT_TRUE(WinHttpSendRequest(request_, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                   WINHTTP_NO_REQUEST_DATA, 0, 0, 0));
    char buffer[2048];
    if (row.call == Call::kRead) {
      ASSERT_TRUE(WinHttpReceiveResponse(request_, nullptr));
      if (!row.some_bytes) {  // the 10 bytes before the silence
        DWORD available = 0, read = 0;
        ASSERT_TRUE(WinHttpQueryDataAvailable(request_, &available));
        ASSERT_TRUE(WinHttpReadData(request_, buffer, available, &read));
      }
    }
    const HINTERNET request = request_;
    std::atomic<bool> ended{false};
    BOOL ok = FALSE;
    DWORD error = 0, read = 0;
    std::thread caller([&] {
      ok = row.call == Call::kRead ? WinHttpReadData(request, buffer, sizeof buffer, &read)
                                   : WinHttpReceiveResponse(request, nullptr);
      error = GetLastError();
      ended = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(ended.load());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WinHttpCloseHandle(request));
    request_ = nullptr;
    caller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    if (row.some_bytes) {
      EXPECT_TRUE(ok);
      EXPECT_GT(read, 0u);
      EXPECT_LT(read, sizeof buffer);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, ERROR_WINHTTP_OPERATION_CANCELLED);
    }
    EXPECT_FALSE(WinHttpReadData(request, buffer, sizeof buffer, &read));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
}

TEST_F(WinHttp, AClosedPortCannotConnect) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // nobody listens there now
  Open(u"/fdf", 0, ntohs(address.sin_port));
  EXPECT_FALSE(SendAndReceive());
  EXPECT_EQ(GetLastError(), ERROR_WINHTTP_CANNOT_CONNECT);
}

TEST_F(WinHttp, ASecureRequestToAPlainServerFails) {
  Open(u"/fdf", WINHTTP_FLAG_SECURE);
  EXPECT_FALSE(SendAndReceive());
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_TRUE(plat::test::ReadRecorderLog(log_).empty() ||
              plat::test::ReadRecorderLog(log_)[0].method.empty())
      << "no plain request reached the server";
}

TEST_F(WinHttp, AProxyLoginIsAnsweredAfterSetCredentials) {
  WINHTTP_PROXY_INFO info{WINHTTP_ACCESS_TYPE_NAMED_PROXY, nullptr, nullptr};
  std::u16string proxy = u"127.0.0.1:" + plat::Utf8ToUtf16(std::to_string(recorder_.port()));
  info.lpszProxy = proxy.data();
  ASSERT_TRUE(WinHttpSetOption(session_, WINHTTP_OPTION_PROXY, &info, sizeof info));
  // The origin named here is never reached directly: the proxy answers.
  connection_ = WinHttpConnect(session_, u"books.invalid", 80, 0);
  request_ = WinHttpOpenRequest(connection_, u"GET", u"/fdf", nullptr, nullptr, nullptr, 0);
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(Number(WINHTTP_QUERY_STATUS_CODE), 407u);
  DWORD supported = 0, first = 0, target = 9;
  ASSERT_TRUE(WinHttpQueryAuthSchemes(request_, &supported, &first, &target));
  EXPECT_EQ(supported, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(first, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(target, WINHTTP_AUTH_TARGET_PROXY);
  ASSERT_TRUE(WinHttpSetCredentials(request_, target, first, u"proxy", u"pw", nullptr));
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(Number(WINHTTP_QUERY_STATUS_CODE), 200u);
  EXPECT_EQ(Body().size(), 1234u);
  const auto requests = plat::test::ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "http://books.invalid/fdf");
  EXPECT_EQ(requests[0].Header("Proxy-Authorization"), "");
  EXPECT_EQ(requests[1].Header("Proxy-Authorization"), "Basic cHJveHk6cHc=");
}

TEST_F(WinHttp, TheEnvironmentIsAStaticProxyAndNothingIsDetected) {
  setenv("http_proxy", "http://127.0.0.1:3128", 1);
  setenv("no_proxy", "localhost,.lan", 1);
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  ASSERT_TRUE(WinHttpGetIEProxyConfigForCurrentUser(&config));
  EXPECT_FALSE(config.fAutoDetect);
  EXPECT_EQ(config.lpszAutoConfigUrl, nullptr);
  ASSERT_TRUE(config.lpszProxy);
  EXPECT_EQ(std::u16string(config.lpszProxy), u"http=http://127.0.0.1:3128");
  ASSERT_TRUE(config.lpszProxyBypass);
  EXPECT_EQ(std::u16string(config.lpszProxyBypass), u"localhost;.lan");
  GlobalFree(config.lpszProxy);
  GlobalFree(config.lpszProxyBypass);
  WINHTTP_AUTOPROXY_OPTIONS options{WINHTTP_AUTOPROXY_AUTO_DETECT, 3, nullptr, nullptr, 0, TRUE};
  WINHTTP_PROXY_INFO info{};
  EXPECT_FALSE(WinHttpGetProxyForUrl(session_, u"http://h/", &options, &info));
  EXPECT_EQ(GetLastError(), ERROR_WINHTTP_AUTODETECTION_FAILED);
}

TEST_F(WinHttp, QueriesBeforeAResponseAndClosedHandlesFail) {
  Open(u"/fdf");
  DWORD supported, first, target;
  EXPECT_FALSE(WinHttpQueryAuthSchemes(request_, &supported, &first, &target));
  EXPECT_EQ(GetLastError(), ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  ASSERT_TRUE(WinHttpCloseHandle(request_));
  EXPECT_FALSE(WinHttpCloseHandle(request_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  request_ = nullptr;
}

}  // namespace
}  // namespace winhttp_test
