// The WinHTTP client over the layer's curl requests.
#include "platform/net/winhttp_api.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_header_block.h"
#include "platform/net/internal/curl_request.h"
#include "platform/net/internal/handle_table.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace winhttp_imp {

using plat::net::StartsWithNoCase;

std::string ToUtf8(LPCWSTR text) {
  if (!text) return {};
  return plat::Utf16ToUtf8(std::u16string_view(text));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

struct Timeouts {
  long connect_ms = 60000;
  long receive_ms = 30000;
};

struct Proxy {
  bool named = false;
  std::string list;    // "host:port" or "http=...;https=..."
  std::string bypass;  // curl's comma-separated form
};

class WinHttpObject {
 public:
  virtual ~WinHttpObject() = default;
};

struct SessionData {
  std::mutex mutex;
  std::string agent;
  Proxy proxy;
  Timeouts timeouts;
};

class Session final : public WinHttpObject {
 public:
  std::shared_ptr<SessionData> data = std::make_shared<SessionData>();
};

class Connection final : public WinHttpObject {
 public:
  std::shared_ptr<SessionData> session;
  std::string host;
  INTERNET_PORT port = 0;
};

struct Credentials {
  DWORD scheme = 0;
  std::string user;
  std::string password;
};

class Request final : public WinHttpObject {
 public:
  std::shared_ptr<SessionData> session;
  std::string host;
  INTERNET_PORT port = 0;
  std::string verb;
  std::string path;
  bool secure = false;
  // Header lines in order, without line ends.
  std::vector<std::string> headers;
  std::optional<Proxy> proxy;  // set on the request itself
  std::optional<Timeouts> timeouts;
  Credentials server, proxy_login;
  // Replaced only by the thread that sends, under the lock; read by it
  // without the lock and by a closing thread under it.
  std::unique_ptr<plat::net::CurlRequest> curl;
  bool received = false;

  // The transfer to use from now on; a request already closed cancels it.
  void Start(std::unique_ptr<plat::net::CurlRequest> fresh) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) fresh->Cancel();
    curl.swap(fresh);
  }
  // At the close, from any thread: a call blocked on the transfer ends.
  void Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    if (curl) curl->Cancel();
  }

 private:
  std::mutex mutex_;
  bool closed_ = false;
};

plat::net::HandleTable<WinHttpObject, 0x2000>& Handles() {
  return plat::net::HandleTable<WinHttpObject, 0x2000>::Get();
}

// An option set on a session holds for its later requests; set on a
// request, it holds for that request alone.
template <typename T>
BOOL SetOption(HINTERNET handle, T SessionData::*on_session, std::optional<T> Request::*on_request,
               const T& value) {
  if (auto session = Handles().Find<Session>(handle)) {
    std::lock_guard<std::mutex> lock(session->data->mutex);
    (*session->data).*on_session = value;
    return TRUE;
  }
  if (auto request = Handles().Find<Request>(handle)) {
    (*request).*on_request = value;
    return TRUE;
  }
  return Fail(ERROR_INVALID_HANDLE);
}

// A bypass list in curl's form: names separated by commas; "<local>"
// (names without a dot) has no curl equivalent and is left out.
std::string BypassList(LPCWSTR bypass) {
  std::string list;
  std::string name;
  auto flush = [&] {
    if (!name.empty() && name != "<local>") list += (list.empty() ? "" : ",") + name;
    name.clear();
  };
  for (char c : ToUtf8(bypass)) {
    if (c == ';' || c == ',' || c == ' ' || c == '\t')
      flush();
    else
      name += c;
  }
  flush();
  return list;
}

// The proxy of a list for a scheme: "http=a:1;https=b:2" by scheme, a
// plain entry for every scheme. Empty: none.
std::string ProxyFor(const std::string& list, bool secure) {
  const std::string wanted = secure ? "https=" : "http=";
  std::string plain;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find_first_of("; ", start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    if (StartsWithNoCase(entry, wanted)) return entry.substr(wanted.size());
    if (!entry.empty() && entry.find('=') == std::string::npos && plain.empty()) plain = entry;
    start = end + 1;
  }
  return plain;
}

unsigned long CurlSchemes(DWORD scheme) {
  unsigned long mask = 0;
  if (scheme & WINHTTP_AUTH_SCHEME_BASIC) mask |= CURLAUTH_BASIC;
  if (scheme & WINHTTP_AUTH_SCHEME_NTLM) mask |= CURLAUTH_NTLM;
  if (scheme & WINHTTP_AUTH_SCHEME_DIGEST) mask |= CURLAUTH_DIGEST;
  if (scheme & WINHTTP_AUTH_SCHEME_NEGOTIATE) mask |= CURLAUTH_NEGOTIATE;
  return mask;
}

// WinHTTP's codes for what curl's requests report: a connection that
// breaks is one error, whether reset or cut short.
DWORD WinHttpError(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_INTERNET_CONNECTION_ABORTED:
      return ERROR_WINHTTP_CONNECTION_ERROR;
    case ERROR_INTERNET_PROXY_SERVER_UNREACHABLE:
      return ERROR_WINHTTP_CANNOT_CONNECT;
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
      return ERROR_WINHTTP_SECURE_FAILURE;
    default:
      return error;
  }
}

BOOL FailFromCurl() { return Fail(WinHttpError(GetLastError())); }

// Copies text into a UTF-16 buffer of *bytes bytes with a terminator.
BOOL AnswerText(const std::u16string& text, LPVOID buffer, LPDWORD bytes) {
  const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  if (!buffer || *bytes < needed) {
    *bytes = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, text.c_str(), needed);
  *bytes = needed - sizeof(char16_t);
  return TRUE;
}

BOOL AnswerNumber(uint64_t value, DWORD level, LPVOID buffer, LPDWORD bytes) {
  if (!(level & WINHTTP_QUERY_FLAG_NUMBER))
    return AnswerText(plat::Utf8ToUtf16(std::to_string(value)), buffer, bytes);
  if (!buffer || *bytes < sizeof(DWORD)) {
    *bytes = sizeof(DWORD);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  const DWORD number = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(value);
  std::memcpy(buffer, &number, sizeof number);
  *bytes = sizeof(DWORD);
  return TRUE;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "%XX" sequences decoded as UTF-8 bytes; a sequence that is not one stays.
std::u16string Unescape(std::u16string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == u'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 3;
    } else {
      bytes += plat::Utf16ToUtf8(text.substr(i, 1));
      ++i;
    }
  }
  return plat::Utf8ToUtf16(bytes);
}

// The object name as it goes on the request line: bytes that may not stand
// in a URL (blanks, controls, non-ASCII, and " < > \ ^ ` { | }) are
// escaped as "%XX", as WinHTTP escapes unsafe characters by default.
std::string EscapeUnsafe(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool unsafe = c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
    if (!unsafe) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// One component: copied, pointed at, or skipped, by the caller's request.
BOOL Component(LPCWSTR url, std::u16string_view part, bool decode, LPWSTR* text, DWORD* length) {
  if (!*text && !*length) return TRUE;
  if (!*text) {
    *text = const_cast<LPWSTR>(url + (part.data() - url));
    *length = static_cast<DWORD>(part.size());
    return TRUE;
  }
  const std::u16string value = decode ? Unescape(part) : std::u16string(part);
  if (*length < value.size() + 1) {
    *length = static_cast<DWORD>(value.size() + 1);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(*text, value.c_str(), (value.size() + 1) * sizeof(char16_t));
  *length = static_cast<DWORD>(value.size());
  return TRUE;
}

}  // namespace winhttp_imp

HINTERNET WinHttpOpen(LPCWSTR agent, DWORD access_type, LPCWSTR proxy, LPCWSTR proxy_bypass,
                      DWORD flags) {
  using namespace winhttp_imp;
  (void)flags;
  if (access_type != WINHTTP_ACCESS_TYPE_DEFAULT_PROXY &&
      access_type != WINHTTP_ACCESS_TYPE_NO_PROXY &&
      access_type != WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (access_type == WINHTTP_ACCESS_TYPE_NAMED_PROXY && (!proxy || !*proxy)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  plat::net::InitCurlOnce();
  auto session = std::make_unique<Session>();
  session->data->agent = ToUtf8(agent);
  if (access_type == WINHTTP_ACCESS_TYPE_NAMED_PROXY)
    session->data->proxy = {true, ToUtf8(proxy), BypassList(proxy_bypass)};
  return Handles().Add(std::move(session));
}

BOOL WinHttpCrackUrl(LPCWSTR url, DWORD length, DWORD flags, LPURL_COMPONENTS components) {
  using namespace winhttp_imp;
  if (!url || !components || components->dwStructSize < sizeof(URL_COMPONENTS))
    return Fail(ERROR_INVALID_PARAMETER);
  const std::u16string_view text(url, length ? length : std::char_traits<char16_t>::length(url));
  const size_t colon = text.find(u"://");
  if (colon == std::u16string_view::npos) return Fail(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
  const std::u16string_view scheme = text.substr(0, colon);
  const std::string scheme_utf8 = plat::Utf16ToUtf8(scheme);
  INTERNET_SCHEME number = 0;
  INTERNET_PORT port = 0;
  if (scheme_utf8.size() == 4 && StartsWithNoCase(scheme_utf8, "http")) {
    number = INTERNET_SCHEME_HTTP;
    port = INTERNET_DEFAULT_HTTP_PORT;
  } else if (scheme_utf8.size() == 5 && StartsWithNoCase(scheme_utf8, "https")) {
    number = INTERNET_SCHEME_HTTPS;
    port = INTERNET_DEFAULT_HTTPS_PORT;
  } else {
    return Fail(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
  }
  std::u16string_view rest = text.substr(colon + 3);
  const size_t authority_end = rest.find_first_of(u"/?#");
  std::u16string_view authority = rest.substr(0, authority_end);
  const std::u16string_view tail = authority_end == std::u16string_view::npos
                                       ? std::u16string_view()
                                       : rest.substr(authority_end);
  std::u16string_view user, password;
  const size_t at = authority.rfind(u'@');
  if (at != std::u16string_view::npos) {
    const std::u16string_view login = authority.substr(0, at);
    const size_t split = login.find(u':');
    user = login.substr(0, split);
    if (split != std::u16string_view::npos) password = login.substr(split + 1);
    authority.remove_prefix(at + 1);
  }
  std::u16string_view host = authority;
  size_t port_colon = std::u16string_view::npos;
  if (!host.empty() && host.front() == u'[') {
    const size_t close = host.find(u']');
    if (close == std::u16string_view::npos) return Fail(ERROR_WINHTTP_INVALID_URL);
    if (close + 1 < host.size()) {
      if (host[close + 1] != u':') return Fail(ERROR_WINHTTP_INVALID_URL);
      port_colon = close + 1;
    }
  } else {
    port_colon = host.find(u':');
  }
  if (port_colon != std::u16string_view::npos) {
    const std::u16string_view digits = host.substr(port_colon + 1);
    host = host.substr(0, port_colon);
    if (!digits.empty()) {
      if (digits.size() > 5) return Fail(ERROR_WINHTTP_INVALID_URL);
      long value = 0;
      for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return Fail(ERROR_WINHTTP_INVALID_URL);
        value = value * 10 + (c - u'0');
      }
      if (value > 65535) return Fail(ERROR_WINHTTP_INVALID_URL);
      port = static_cast<INTERNET_PORT>(value);
    }
  }
  if (host.empty()) return Fail(ERROR_WINHTTP_INVALID_URL);
  const size_t extra_at = tail.find_first_of(u"?#");
  const bool want_extra = components->lpszExtraInfo || components->dwExtraInfoLength;
  const std::u16string_view path = want_extra ? tail.substr(0, extra_at) : tail;
  const std::u16string_view extra = want_extra && extra_at != std::u16string_view::npos
                                        ? tail.substr(extra_at)
                                        : std::u16string_view(tail.data() + tail.size(), 0);
  const bool decode = (flags & (ICU_ESCAPE | ICU_DECODE)) != 0;
  components->nScheme = number;
  components->nPort = port;
  return Component(url, scheme, false, &components->lpszScheme, &components->dwSchemeLength) &&
         Component(url, host, false, &components->lpszHostName, &components->dwHostNameLength) &&
         Component(url, user, decode, &components->lpszUserName, &components->dwUserNameLength) &&
         Component(url, password, decode, &components->lpszPassword,
                   &components->dwPasswordLength) &&
         Component(url, path, decode, &components->lpszUrlPath, &components->dwUrlPathLength) &&
         Component(url, extra, decode, &components->lpszExtraInfo, &components->dwExtraInfoLength);
}

BOOL WinHttpSetOption(HINTERNET handle, DWORD option, LPVOID buffer, DWORD buffer_length) {
  using namespace winhttp_imp;
  if (option != WINHTTP_OPTION_PROXY) return Fail(ERROR_WINHTTP_INVALID_OPTION);
  if (!buffer || buffer_length < sizeof(WINHTTP_PROXY_INFO)) return Fail(ERROR_INVALID_PARAMETER);
  const auto* info = static_cast<const WINHTTP_PROXY_INFO*>(buffer);
  Proxy proxy;
  if (info->dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
    if (!info->lpszProxy || !*info->lpszProxy) return Fail(ERROR_INVALID_PARAMETER);
    proxy = {true, ToUtf8(info->lpszProxy), BypassList(info->lpszProxyBypass)};
  } else if (info->dwAccessType != WINHTTP_ACCESS_TYPE_NO_PROXY &&
             info->dwAccessType != WINHTTP_ACCESS_TYPE_DEFAULT_PROXY) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  return SetOption(handle, &SessionData::proxy, &Request::proxy, proxy);
}

BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config) {
  using namespace winhttp_imp;
  if (!config) return Fail(ERROR_INVALID_PARAMETER);
  *config = {};
  auto variable = [](const char* lower, const char* upper) {
    const char* value = std::getenv(lower);
    if (!value || !*value) value = std::getenv(upper);
    return std::string(value ? value : "");
  };
  auto global_text = [](const std::string& text) -> LPWSTR {
    if (text.empty()) return nullptr;
    const std::u16string wide = plat::Utf8ToUtf16(text);
    auto* block = static_cast<LPWSTR>(GlobalAlloc(0, (wide.size() + 1) * sizeof(char16_t)));
    if (block) std::memcpy(block, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    return block;
  };
  std::string proxy;
  const std::string http = variable("http_proxy", "HTTP_PROXY");
  const std::string https = variable("https_proxy", "HTTPS_PROXY");
  if (!http.empty()) proxy = "http=" + http;
  if (!https.empty()) proxy += (proxy.empty() ? "" : ";") + std::string("https=") + https;
  std::string bypass = variable("no_proxy", "NO_PROXY");
  for (char& c : bypass)
    if (c == ',') c = ';';
  config->lpszProxy = global_text(proxy);
  config->lpszProxyBypass = global_text(bypass);
  return TRUE;
}

BOOL WinHttpGetProxyForUrl(HINTERNET session, LPCWSTR url, WINHTTP_AUTOPROXY_OPTIONS* options,
                           WINHTTP_PROXY_INFO* info) {
  using namespace winhttp_imp;
  (void)url;
  (void)options;
  (void)info;
  if (!Handles().Find<Session>(session)) return Fail(ERROR_INVALID_HANDLE);
  return Fail(ERROR_WINHTTP_AUTODETECTION_FAILED);
}

BOOL WinHttpSetTimeouts(HINTERNET handle, int resolve, int connect, int send, int receive) {
  using namespace winhttp_imp;
  if (resolve < -1 || connect < -1 || send < -1 || receive < -1)
    return Fail(ERROR_INVALID_PARAMETER);
  // curl limits resolution and connection together.
  Timeouts timeouts;
  timeouts.connect_ms = resolve > 0 && connect > 0 ? long(resolve) + connect : 0;
  timeouts.receive_ms = receive > 0 ? std::max(receive, send) : 0;
  return SetOption(handle, &SessionData::timeouts, &Request::timeouts, timeouts);
}

HINTERNET WinHttpConnect(HINTERNET session, LPCWSTR server, INTERNET_PORT port, DWORD reserved) {
  using namespace winhttp_imp;
  (void)reserved;
  auto owner = Handles().Find<Session>(session);
  if (!owner) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!server || !*server) {
    SetLastError(ERROR_WINHTTP_INVALID_URL);
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  connection->session = owner->data;
  connection->host = ToUtf8(server);
  connection->port = port ? port : INTERNET_DEFAULT_HTTP_PORT;
  return Handles().Add(std::move(connection));
}

HINTERNET WinHttpOpenRequest(HINTERNET connect, LPCWSTR verb, LPCWSTR object_name, LPCWSTR version,
                             LPCWSTR referrer, LPCWSTR* accept_types, DWORD flags) {
  using namespace winhttp_imp;
  (void)version;
  (void)referrer;
  (void)accept_types;
  auto connection = Handles().Find<Connection>(connect);
  if (!connection) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto request = std::make_unique<Request>();
  request->session = connection->session;
  request->host = connection->host;
  request->port = connection->port;
  request->verb = verb && *verb ? ToUtf8(verb) : "GET";
  request->path = EscapeUnsafe(object_name && *object_name ? ToUtf8(object_name) : "/");
  if (request->path.front() != '/') request->path.insert(0, "/");
  request->secure = (flags & WINHTTP_FLAG_SECURE) != 0;
  return Handles().Add(std::move(request));
}

BOOL WinHttpAddRequestHeaders(HINTERNET handle, LPCWSTR headers, DWORD length, DWORD modifiers) {
  using namespace winhttp_imp;
  auto request = Handles().Find<Request>(handle);
  if (!request) return Fail(ERROR_INVALID_HANDLE);
  if (!headers) return Fail(ERROR_INVALID_PARAMETER);
  const std::u16string_view text(headers, length == static_cast<DWORD>(-1)
                                              ? std::char_traits<char16_t>::length(headers)
                                              : length);
  const std::string block = plat::Utf16ToUtf8(text);
  for (size_t start = 0; start < block.size();) {
    size_t end = block.find('\n', start);
    if (end == std::string::npos) end = block.size();
    std::string line = block.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t colon = line.find(':');
    if (line.empty() || colon == std::string::npos || colon == 0) continue;
    const std::string name = line.substr(0, colon);
    auto same = [&name](const std::string& other) {
      return other.size() > name.size() && other[name.size()] == ':' &&
             EqualNoCase(std::string_view(other).substr(0, name.size()), name);
    };
    std::string* existing = nullptr;
    for (std::string& header : request->headers)
      if (same(header)) existing = &header;
    if (existing && (modifiers & WINHTTP_ADDREQ_FLAG_ADD_IF_NEW)) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    if (existing && (modifiers & (WINHTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA |
                                  WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON))) {
      *existing += (modifiers & WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON) ? "; " : ", ";
      *existing += value;
    } else if (existing && (modifiers & WINHTTP_ADDREQ_FLAG_REPLACE)) {
      *existing = name + ": " + value;
    } else {
      request->headers.push_back(name + ": " + value);
    }
  }
  return TRUE;
}

BOOL WinHttpSetCredentials(HINTERNET handle, DWORD target, DWORD scheme, LPCWSTR user,
                           LPCWSTR password, LPVOID reserved) {
  using namespace winhttp_imp;
  (void)reserved;
  auto request = Handles().Find<Request>(handle);
  if (!request) return Fail(ERROR_INVALID_HANDLE);
  if (!CurlSchemes(scheme) || (scheme & (scheme - 1)) ||
      (target != WINHTTP_AUTH_TARGET_SERVER && target != WINHTTP_AUTH_TARGET_PROXY))
    return Fail(ERROR_INVALID_PARAMETER);
  Credentials& login = target == WINHTTP_AUTH_TARGET_PROXY ? request->proxy_login : request->server;
  login = {scheme, ToUtf8(user), ToUtf8(password)};
  return TRUE;
}

BOOL WinHttpQueryAuthSchemes(HINTERNET handle, LPDWORD supported, LPDWORD first, LPDWORD target) {
  using namespace winhttp_imp;
  auto request = Handles().Find<Request>(handle);
  if (!request) return Fail(ERROR_INVALID_HANDLE);
  if (!supported || !first || !target) return Fail(ERROR_INVALID_PARAMETER);
  if (!request->received) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  const std::string& block = request->curl->RawHeaders();
  const bool proxy = plat::net::HttpStatusOf(block) == 407;
  const plat::net::HttpAuthSchemes schemes = plat::net::HttpAuthSchemesOf(block, proxy);
  if (!schemes.supported) return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
  *supported = schemes.supported;
  *first = schemes.first;
  *target = proxy ? WINHTTP_AUTH_TARGET_PROXY : WINHTTP_AUTH_TARGET_SERVER;
  return TRUE;
}

BOOL WinHttpSendRequest(HINTERNET handle, LPCWSTR headers, DWORD headers_length, LPVOID optional,
                        DWORD optional_length, DWORD total_length, DWORD_PTR context) {
  using namespace winhttp_imp;
  (void)headers;
  (void)headers_length;
  (void)optional;
  (void)optional_length;
  (void)total_length;
  (void)context;
  auto request = Handles().Find<Request>(handle);
  if (!request) return Fail(ERROR_INVALID_HANDLE);
  plat::net::SessionSettings settings;
  Proxy proxy;
  Timeouts timeouts;
  {
    std::lock_guard<std::mutex> lock(request->session->mutex);
    settings.agent = request->session->agent;
    proxy = request->session->proxy;
    timeouts = request->session->timeouts;
  }
  if (request->proxy) proxy = *request->proxy;
  if (request->timeouts) timeouts = *request->timeouts;
  const std::string chosen = proxy.named ? ProxyFor(proxy.list, request->secure) : "";
  if (chosen.empty()) {
    settings.access = INTERNET_OPEN_TYPE_DIRECT;
  } else {
    settings.access = INTERNET_OPEN_TYPE_PROXY;
    settings.proxy = chosen;
    settings.bypass = proxy.bypass;
  }
  const bool literal_v6 = request->host.find(':') != std::string::npos;
  const std::string host =
      literal_v6 && request->host.front() != '[' ? "[" + request->host + "]" : request->host;
  const std::string url = std::string(request->secure ? "https://" : "http://") + host + ":" +
                          std::to_string(request->port) + request->path;
  std::string lines;
  for (const std::string& header : request->headers) lines += header + "\r\n";
  plat::net::RequestOptions options;
  options.follow_redirects = true;
  options.connect_timeout_ms = timeouts.connect_ms;
  options.receive_timeout_ms = timeouts.receive_ms;
  if (request->server.scheme) {
    options.user = request->server.user;
    options.password = request->server.password;
    options.server_auth = CurlSchemes(request->server.scheme);
  }
  if (request->proxy_login.scheme) {
    options.proxy_user = request->proxy_login.user;
    options.proxy_password = request->proxy_login.password;
    options.proxy_auth = CurlSchemes(request->proxy_login.scheme);
  }
  request->received = false;
  auto curl = std::make_unique<plat::net::CurlRequest>();
  const bool opened = curl->Open(settings, url, lines, options);
  const DWORD error = GetLastError();
  request->Start(std::move(curl));
  if (!opened) return Fail(WinHttpError(error));
  return TRUE;
}

BOOL WinHttpReceiveResponse(HINTERNET handle, LPVOID reserved) {
  using namespace winhttp_imp;
  (void)reserved;
  auto request = Handles().Find<Request>(handle);
  if (!request) return Fail(ERROR_INVALID_HANDLE);
  if (!request->curl) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  if (!request->curl->WaitForHeaders()) return FailFromCurl();
  request->received = true;
  return TRUE;
}

BOOL WinHttpQueryHeaders(HINTERNET handle, DWORD info_level, LPCWSTR name, LPVOID buffer,
                         LPDWORD buffer_length, LPDWORD index) {
  using namespace winhttp_imp;
  (void)index;
  auto request = Handles().Find<Request>(handle);
  if (!request) return Fail(ERROR_INVALID_HANDLE);
  if (!buffer_length) return Fail(ERROR_INVALID_PARAMETER);
  if (!request->received) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  const std::string& block = request->curl->RawHeaders();
  const DWORD level = info_level & 0xFFFF;
  switch (level) {
    case WINHTTP_QUERY_STATUS_CODE: {
      const auto status = plat::net::HttpStatusOf(block);
      if (!status) return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
      return AnswerNumber(static_cast<uint64_t>(*status), info_level, buffer, buffer_length);
    }
    case WINHTTP_QUERY_CONTENT_LENGTH: {
      const auto values = plat::net::HttpHeaderValues(block, "content-length");
      if (values.empty()) return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
      if (info_level & WINHTTP_QUERY_FLAG_NUMBER) {
        const auto number = plat::net::HttpDecimal(values.front());
        if (!number) return Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return AnswerNumber(static_cast<uint64_t>(*number), info_level, buffer, buffer_length);
      }
      return AnswerText(plat::Utf8ToUtf16(values.front()), buffer, buffer_length);
    }
    case WINHTTP_QUERY_RAW_HEADERS_CRLF:
      return AnswerText(plat::Utf8ToUtf16(block), buffer, buffer_length);
    case WINHTTP_QUERY_CUSTOM: {
      if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
      const auto values = plat::net::HttpHeaderValues(block, ToUtf8(name));
      if (values.empty()) return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
      if (info_level & WINHTTP_QUERY_FLAG_NUMBER) {
        const auto number = plat::net::HttpDecimal(values.front());
        if (!number) return Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return AnswerNumber(static_cast<uint64_t>(*number), info_level, buffer, buffer_length);
      }
      return AnswerText(plat::Utf8ToUtf16(values.front()), buffer, buffer_length);
    }
    default:
      return Fail(ERROR_WINHTTP_INVALID_OPTION);
  }
}

BOOL WinHttpQueryDataAvailable(HINTERNET handle, LPDWORD available) {
  using namespace winhttp_imp;
  auto request = Handles().Find<Request>(handle);
  if (!request) return Fail(ERROR_INVALID_HANDLE);
  if (!available) return Fail(ERROR_INVALID_PARAMETER);
  if (!request->received) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  if (!request->curl->WaitForData(available)) return FailFromCurl();
  return TRUE;
}

BOOL WinHttpReadData(HINTERNET handle, LPVOID buffer, DWORD to_read, LPDWORD read) {
  using namespace winhttp_imp;
  auto request = Handles().Find<Request>(handle);
  if (!request) return Fail(ERROR_INVALID_HANDLE);
  if (!read || (!buffer && to_read)) return Fail(ERROR_INVALID_PARAMETER);
  if (!request->received) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  // A read fills the buffer unless the body ends first, so callers see
  // the same chunks however the bytes arrived.
  *read = 0;
  auto* out = static_cast<char*>(buffer);
  while (*read < to_read) {
    DWORD got = 0;
    if (!request->curl->Read(out + *read, to_read - *read, &got)) {
      if (*read > 0) break;  // the failure is reported by the next read
      return FailFromCurl();
    }
    if (got == 0) break;
    *read += got;
  }
  return TRUE;
}

BOOL WinHttpCloseHandle(HINTERNET handle) {
  using namespace winhttp_imp;
  const std::shared_ptr<WinHttpObject> object = Handles().Remove(handle);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  if (auto* request = dynamic_cast<Request*>(object.get())) request->Cancel();
  return TRUE;
}
