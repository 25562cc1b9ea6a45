#include "plugins/tanvikstore/net/store_http.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <optional>
#include <string_view>

#include "platform/net/http_header_block.h"
#include "platform/net/winhttp_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_download.h"
#include "plugins/tanvikstore/net/store_transfer.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/store_settings.h"

namespace store_http {

constexpr char16_t kNetworkTrouble[] = u"网络异常，请检查网络状态。";
constexpr char16_t kConnectFailed[] = u"网络连接失败，请检查您的网络";
constexpr DWORD kReadSize = 2048;
// A collected reply is held in memory: one announced longer than this is
// not a reply of this service.
constexpr DWORD kMaxCollectedBytes = 16u * 1024 * 1024;

// The suffix of the connection failure text by status.
const char16_t* StatusSuffix(DWORD status) {
  switch (status) {
    case 400:
      return u": 不可理解的请求";
    case 404:
      return u": 文件或目录未找到";
    case 405:
      return u": 服务器不支持所请求的方法";
    case 500:
      return u": 未知的服务器错误";
    case 503:
      return u": 已达到服务器容量";
    default:
      return u"";
  }
}

void Log(const std::u16string& line) { Store_HostLog(line.c_str()); }

std::u16string Format(const char16_t* format, DWORD number) {
  std::u16string out;
  return Store_FormatWide(out, format, static_cast<int>(number));
}

// The handles of one transfer, closed at its end on every path (the
// request by its Store_Transfer).
struct Handles {
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  ~Handles() {
    if (connection) WinHttpCloseHandle(connection);
    if (session) WinHttpCloseHandle(session);
  }
};

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The three texts of the reader's proxy, when it has one configured.
struct ReaderProxy {
  bool configured = false;
  std::u16string server, user, password;
};

ReaderProxy ReadReaderProxy() {
  ReaderProxy proxy;
  HFT_ByteString server = Store_HostByteStringNew();
  HFT_ByteString user = Store_HostByteStringNew();
  HFT_ByteString password = Store_HostByteStringNew();
  proxy.configured = Store_HostGetProxySettings(&server, &user, &password) != 0;
  auto wide = [](HFT_ByteString bytes) {
    Store_HostWide text;
    Store_HostWideStringFromLocalString(bytes, text.Address());
    return text.Text();
  };
  if (proxy.configured) {
    proxy.server = wide(server);
    proxy.user = wide(user);
    proxy.password = wide(password);
  }
  Store_HostByteStringRelease(server);
  Store_HostByteStringRelease(user);
  Store_HostByteStringRelease(password);
  return proxy;
}

// The session's proxy: the reader's, else the environment's static one.
// False (with the last error) when the static proxy could not be set.
bool ChooseProxy(HINTERNET session, const ReaderProxy& reader) {
  if (reader.configured) {
    WINHTTP_PROXY_INFO info{WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                            const_cast<LPWSTR>(reader.server.c_str()), nullptr};
    WinHttpSetOption(session, WINHTTP_OPTION_PROXY, &info, sizeof info);
    return true;
  }
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  if (!WinHttpGetIEProxyConfigForCurrentUser(&config)) {
    Store_Downloads().last_network_error = GetLastError();
    config = {};
  }
  bool ok = true;
  if (config.lpszAutoConfigUrl) {
    // The layer never reports a configuration script; asked for one it
    // fails, and the session keeps going without a proxy.
    WINHTTP_AUTOPROXY_OPTIONS options{};
    if (config.fAutoDetect) {
      options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
      options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    } else {
      options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
      options.lpszAutoConfigUrl = config.lpszAutoConfigUrl;
    }
    WINHTTP_PROXY_INFO info{};
    if (!WinHttpGetProxyForUrl(session, u"", &options, &info) ||
        !WinHttpSetOption(session, WINHTTP_OPTION_PROXY, &info, sizeof info))
      Store_Downloads().last_network_error = GetLastError();
  } else if (config.lpszProxy) {
    WINHTTP_PROXY_INFO info{WINHTTP_ACCESS_TYPE_NAMED_PROXY, config.lpszProxy,
                            config.lpszProxyBypass};
    if (!WinHttpSetOption(session, WINHTTP_OPTION_PROXY, &info, sizeof info)) {
      const DWORD error = GetLastError();
      Store_Downloads().last_network_error = error;
      Log(Format(u"设置代理方式默认为IE代理失败，错误码:%d", error));
      ok = false;
    }
  }
  if (config.lpszAutoConfigUrl) GlobalFree(config.lpszAutoConfigUrl);
  if (config.lpszProxy) GlobalFree(config.lpszProxy);
  if (config.lpszProxyBypass) GlobalFree(config.lpszProxyBypass);
  return ok;
}

bool Exists(const std::u16string& path) {
  struct stat info;
  return ::lstat(Store_FilePath(path).c_str(), &info) == 0;
}

// A file of the book, opened without following a link in its place.
int OpenBookFile(const std::u16string& path, int flags) {
  return ::open(Store_FilePath(path).c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0644);
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The book's length that a "range not satisfiable" answer names
// ("Content-Range: bytes */N"); -1 when it names none.
int64_t UnsatisfiedRangeLength(HINTERNET request) {
  WCHAR text[128];
  DWORD bytes = sizeof text;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CUSTOM, u"Content-Range", text, &bytes,
                           WINHTTP_NO_HEADER_INDEX))
    return -1;
  const std::string value = Store_WideToUtf8(text);
  constexpr std::string_view kPrefix = "bytes */";
  if (value.size() <= kPrefix.size() || value.compare(0, kPrefix.size(), kPrefix) != 0) return -1;
  const std::optional<int64_t> length =
      plat::net::HttpDecimal(std::string_view(value).substr(kPrefix.size()));
  return length ? *length : -1;
}

// Tokens go only where nobody else can read them: over TLS, or to this
// machine.
bool IsLoopbackHost(std::u16string_view host) {
  return host == u"localhost" || host == u"[::1]" || host == u"::1" || host.substr(0, 4) == u"127.";
}

bool CarriesToken(const std::u16string& query) {
  return query.find(u"&token=") != std::u16string::npos ||
         query.find(u"?token=") != std::u16string::npos;
}

}  // namespace store_http

bool Store_UrlParts::Split(const std::u16string& url) {
  WCHAR host_buffer[260] = {};
  WCHAR path_buffer[1300] = {};
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = 1;
  parts.lpszHostName = host_buffer;
  parts.dwHostNameLength = 260;
  parts.lpszUrlPath = path_buffer;
  parts.dwUrlPathLength = 1300;
  scheme.clear();
  host.clear();
  path.clear();
  port = 0;
  if (url.empty() || !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
    return false;
  scheme = parts.nScheme == INTERNET_SCHEME_HTTP ? u"http" : u"https";
  host = host_buffer;
  port = parts.nPort;
  path = path_buffer;
  return true;
}

DWORD Store_ChooseAuthScheme(DWORD supported) {
  for (DWORD scheme : {WINHTTP_AUTH_SCHEME_NEGOTIATE, WINHTTP_AUTH_SCHEME_NTLM,
                       WINHTTP_AUTH_SCHEME_PASSPORT, WINHTTP_AUTH_SCHEME_DIGEST})
    if (supported & scheme) return scheme;
  return 0;
}

std::u16string Store_QueryForLog(const std::u16string& query) {
  std::u16string out;
  size_t at = 0;
  while (at <= query.size()) {
    size_t end = query.find(u'&', at);
    if (end == std::u16string::npos) end = query.size();
    std::u16string_view part(query.data() + at, end - at);
    const bool leading = !part.empty() && part.front() == u'?';
    std::u16string_view name = leading ? part.substr(1) : part;
    if (name.substr(0, 6) == u"token=")
      out += std::u16string(leading ? u"?" : u"") + u"token=";
    else
      out += part;
    if (end < query.size()) out += u'&';
    at = end + 1;
  }
  return out;
}

std::string Http_Download_File(HWND notify, const std::u16string& query, bool collect_reply,
                               bool to_file, const std::u16string& base_path, int32_t product) {
  using namespace store_http;
  Store_DownloadShared& shared = Store_Downloads();
  std::string reply;
  Handles handles;
  HINTERNET request = nullptr;
  Store_Transfer transfer(to_file ? product : 0);
  // A failure that a stop caused (the stopping thread closed the request)
  // is no failure to report: the transfer ends as a pause leaves it.
  auto box = [notify, &transfer](const std::u16string& text) {
    if (!transfer.Stopped()) CMessageBoxDlg::RunFromAnyThread(notify, text, 0);
  };
  auto record = [&shared, &transfer](DWORD error) {
    if (!transfer.Stopped()) shared.last_network_error = error;
  };
  const std::u16string url = Store_ServiceEndpoint() + query;
  Store_UrlParts parts;
  parts.Split(url);
  if (parts.host.empty()) return reply;
  if (CarriesToken(query) && parts.scheme != u"https" && !IsLoopbackHost(parts.host)) {
    // The sign-in token would travel in the clear: nothing is sent, and
    // the log says why.
    Log(u"(Http_Download_File)服务地址不是https，未发送登录令牌: " + parts.host);
    return reply;
  }

  Fd target_fd;
  std::u16string target;
  int64_t offset = 0, total = 0, received = 0;
  int last_percent = 0;
  bool transferring = false;
  const std::u16string progress_path = base_path + u".download_process";
  // Step 15: a complete book gets its marker; one stopped early keeps how
  // far it came.
  auto finish = [&] {
    if (!to_file || !transferring) return;
    target_fd.Close();
    const int marker = received == total ? OpenBookFile(base_path, O_WRONLY | O_CREAT) : -1;
    if (marker >= 0) {
      ::close(marker);
      ::unlink(Store_FilePath(progress_path).c_str());
      SendMessageW(notify, kStoreBookComplete, static_cast<WPARAM>(product), 0);
    } else if (received == total) {
      // Without its marker the whole book would be taken for one never
      // fetched, deleted and fetched again: it stays a paused download at
      // its end, which the next start finishes.
      Store_ReplaceFile(progress_path, Store_ProgressText(100, Store_DownloadUserName()));
    } else if (last_percent != 0) {
      Store_ReplaceFile(progress_path, Store_ProgressText(last_percent, Store_DownloadUserName()));
    }
  };
  try {
    // Step 3: the target and how much of it is there.
    if (to_file) {
      if (Exists(base_path + u".epub"))
        target = base_path + u".epub";
      else
        target = base_path + u".tvf";
      if (Exists(target)) {
        if (Exists(progress_path)) {
          struct stat info;
          const int fd = OpenBookFile(target, O_RDONLY);
          if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0) ::close(fd);
            return reply;
          }
          ::close(fd);
          offset = info.st_size;
        } else {
          ::unlink(Store_FilePath(target).c_str());
        }
      }
    }
    std::u16string headers;
    Store_FormatWide(headers, u"%s: %s\r\n", u"Content-Type", u"application/x-www-form-urlencoded");
    headers += u"\r\nAccept: * / *";
    headers += u"\r\nRange: bytes=" + Store_Utf8ToWide(std::to_string(offset)) + u"-\r\n";
    std::u16string length;
    headers += Store_FormatWide(length, u"%s: %d\r\n", u"Content-Length", 0);

    handles.session = WinHttpOpen(u"WinHTTP Example/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!handles.session) return reply;
    const ReaderProxy proxy = ReadReaderProxy();
    if (!ChooseProxy(handles.session, proxy)) {
      box(kNetworkTrouble);
      return reply;
    }
    WinHttpSetTimeouts(handles.session, 30000, 30000, 30000, 60000);
    handles.connection = WinHttpConnect(handles.session, parts.host.c_str(), parts.port, 0);
    if (!handles.connection) return reply;
    const bool secure = parts.scheme == u"https";
    request = WinHttpOpenRequest(handles.connection, u"GET", parts.path.c_str(), nullptr,
                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                 secure ? WINHTTP_FLAG_SECURE : 0);
    if (!request) return reply;
    transfer.Start(request);
    if (!WinHttpAddRequestHeaders(request, headers.c_str(), static_cast<DWORD>(-1),
                                  WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON)) {
      const DWORD error = GetLastError();
      record(error);
      Log(Format(u"设置代理失败，WinHttpAddRequestHeaders，错误码:%d", error));
      box(kNetworkTrouble);
      return reply;
    }

    // Step 10: send until an answer that needs no login, or a second
    // refusal in a row. Only the proxy is ever given the proxy's login: a
    // server asking for one (401) ends the loop and fails below.
    DWORD status = static_cast<DWORD>(-1), last_status = 0;
    DWORD recorded_scheme = 0;
    bool failed = false;
    DWORD failure = 0;  // the error of the call that failed
    for (;;) {
      if (recorded_scheme && proxy.configured &&
          !WinHttpSetCredentials(request, WINHTTP_AUTH_TARGET_PROXY, recorded_scheme,
                                 proxy.user.c_str(), proxy.password.c_str(), nullptr))
        Log(Format(u"(Http_Download_File)WinHttpSetCredentials 1失败，错误码:%d", GetLastError()));
      if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                              0, 0)) {
        const DWORD error = GetLastError();
        if (error == ERROR_WINHTTP_RESEND_REQUEST) continue;
        Log(Format(u"(Http_Download_File)WinHttpSendRequest失败，错误码:%d", error));
        failure = error;
        failed = true;
        break;
      }
      if (!WinHttpReceiveResponse(request, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_WINHTTP_RESEND_REQUEST) continue;
        Log(Format(u"(Http_Download_File)WinHttpReceiveResponse失败，错误码:%d", error));
        failure = error;
        failed = true;
        break;
      }
      DWORD size = sizeof status;
      if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                               WINHTTP_NO_HEADER_INDEX)) {
        failure = GetLastError();
        std::u16string line;
        Log(Store_FormatWide(
            line, u"(Http_Download_File)WinHttpQueryHeaders 1失败，错误码:%d, 状态码：%d",
            static_cast<int>(failure), static_cast<int>(status)));
        failed = true;
        break;
      }
      if (status == 407) {
        DWORD supported = 0, first = 0, auth_target = 0;
        if (!WinHttpQueryAuthSchemes(request, &supported, &first, &auth_target)) {
          failure = GetLastError();
          Log(Format(u"(Http_Download_File)WinHttpQueryAuthSchemes 2失败，错误码:%d", failure));
          failed = true;
          break;
        }
        recorded_scheme = first;
        if (last_status == 407) break;
        last_status = status;
        continue;
      }
      break;  // any other status, 401 included
    }
    // A resumed book that already holds every byte (its completion marker
    // could not be made when it was finished) is asked for a range past its
    // end: the answer naming its length finishes it instead of failing.
    if (!failed && status == 416 && to_file && offset > 0 &&
        UnsatisfiedRangeLength(request) == offset) {
      total = received = offset;
      transferring = true;
      finish();
      return reply;
    }
    if (failed || status >= 400) {
      const std::u16string message =
          std::u16string(kConnectFailed) + (failed ? u"" : StatusSuffix(status));
      Log(u"(Http_Download_File)Report any errors，" + message);
      record(failure);
      box(message);
      return reply;
    }

    // Step 12: the length, and for a resumed book where its bytes go.
    DWORD content_length = 0;
    DWORD size = sizeof content_length;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &content_length, &size,
                             WINHTTP_NO_HEADER_INDEX)) {
      const DWORD error = GetLastError();
      record(error);
      Log(Format(u"(Http_Download_File)WinHttpQueryHeaders 2失败，错误码:%d", error));
      std::u16string message;
      box(Store_FormatWide(message, u"HTTP错误(% d)发生,%s", static_cast<int>(error),
                           kNetworkTrouble));
      return reply;
    }
    if (content_length == 0) return reply;
    // A server or proxy may ignore the range and send the whole book: then
    // it replaces the partial bytes instead of being appended to them.
    bool restart = false;
    bool unusable = false;
    WCHAR range_text[128];
    DWORD range_bytes = sizeof range_text;
    const bool has_range =
        status == 206 && WinHttpQueryHeaders(request, WINHTTP_QUERY_CUSTOM, u"Content-Range",
                                             range_text, &range_bytes, WINHTTP_NO_HEADER_INDEX);
    std::optional<plat::net::HttpByteRange> range_answer;
    if (has_range) range_answer = plat::net::HttpContentRange(Store_WideToUtf8(range_text));
    if (to_file && offset > 0) {
      if (status == 200)
        restart = true;
      else
        unusable = status != 206 || !range_answer || range_answer->start != offset;
    } else if (to_file && status == 206) {
      // A first download's bytes begin the book: a part from further on,
      // or one that does not say where it starts, would be written, and
      // marked complete, as its beginning.
      unusable = !range_answer || range_answer->start != 0;
    }
    // A part that stops before the book's end would be marked complete as
    // the whole book.
    if (to_file && status == 206 && range_answer && range_answer->total >= 0 &&
        range_answer->end + 1 != range_answer->total)
      unusable = true;
    // So would a body shorter than the part it names: the length bounds
    // what is read.
    if (to_file && status == 206 && range_answer &&
        static_cast<int64_t>(content_length) != range_answer->end - range_answer->start + 1)
      unusable = true;
    if (collect_reply && !to_file && content_length > kMaxCollectedBytes) unusable = true;
    if (unusable) {
      record(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
      Log(Format(u"(Http_Download_File)WinHttpReadData失败，错误码:%d",
                 ERROR_WINHTTP_INVALID_SERVER_RESPONSE));
      std::u16string message;
      box(Store_FormatWide(message, u"(HTTP错误(% d)发生,%s",
                           static_cast<int>(ERROR_WINHTTP_INVALID_SERVER_RESPONSE),
                           kNetworkTrouble));
      return reply;
    }
    if (restart) offset = 0;
    total = offset + content_length;

    // Step 13: the target, appended to (or started anew after a full answer).
    if (to_file) {
      target_fd.Reset(
          OpenBookFile(target, O_WRONLY | O_CREAT | O_APPEND | (restart ? O_TRUNC : 0)));
      if (target_fd.get() < 0) return reply;
      transferring = true;
    }
    received = offset;
    last_percent = 0;

    // Step 14: the body, 2048 bytes at a time.
    char buffer[kReadSize];
    for (;;) {
      DWORD read = 0;
      if (!WinHttpReadData(request, buffer, kReadSize, &read)) {
        const DWORD error = GetLastError();
        record(error);
        Log(Format(u"(Http_Download_File)WinHttpReadData失败，错误码:%d", error));
        std::u16string message;
        box(Store_FormatWide(message, u"(HTTP错误(% d)发生,%s", static_cast<int>(error),
                             kNetworkTrouble));
        break;
      }
      if (read == 0) break;
      if (to_file) {
        if (!WriteAll(target_fd.get(), buffer, read)) break;
        const int percent = static_cast<int>(received * 100 / total);
        if (percent > last_percent) {
          PostMessageW(notify, kStoreBookProgress, static_cast<WPARAM>(product), percent);
          last_percent = percent;
        }
      }
      if (collect_reply) reply.append(buffer, read);
      received += read;
      if (received >= total || shared.stop_all.load() || product == shared.cancelled_product.load())
        break;
    }
  } catch (const std::exception& error) {
    std::u16string message = Store_Utf8ToWide(error.what());
    if (message.size() > 255) message.resize(255);
    box(message);
    std::u16string line;
    Log(Store_FormatWide(line, u"Downloading Exception: %s\nDownloading 参数:%s", message.c_str(),
                         Store_QueryForLog(query).c_str()));
  }

  // A reply that ended before its announced length is not the reply: its
  // first part may well read as a whole one.
  if (collect_reply && received != total) reply.clear();

  finish();
  return reply;
}
