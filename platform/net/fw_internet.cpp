#include "platform/net/fw_internet.h"

#include <algorithm>
#include <string_view>

#include "platform/net/fw_parseurl.h"
#include "platform/net/internal/curl_request.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace fw_internet {

constexpr int kMaxRedirects = 5;

std::string Utf8(const CKL_WideString& text) {
  return plat::Utf16ToUtf8(std::u16string_view(text, static_cast<size_t>(text.GetLength())));
}

// Escapes what may not travel in a request line: controls, blanks,
// non-ASCII bytes, "%" (the object arrives decoded) and the characters URLs
// never carry raw.
std::string EscapeObject(const std::string& object) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : object) {
    const bool plain = c > 0x20 && c < 0x7F && c != '%' && c != '"' && c != '<' && c != '>' &&
                       c != '\\' && c != '^' && c != '`' && c != '{' && c != '|' && c != '}';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (out.empty() || out[0] != '/') out.insert(out.begin(), '/');
  return out;
}

std::string_view HeaderName(std::string_view line) {
  const size_t colon = line.find(':');
  std::string_view name = line.substr(0, colon);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace fw_internet

FwInternetSession::FwInternetSession(const CKL_WideString& agent, DWORD access_type,
                                     const CKL_WideString& proxy,
                                     const CKL_WideString& proxy_bypass)
    : settings_(std::make_unique<plat::net::SessionSettings>()) {
  using namespace fw_internet;
  plat::net::InitCurlOnce();
  settings_->agent = Utf8(agent);
  settings_->access = access_type;
  settings_->proxy = Utf8(proxy);
  settings_->bypass = Utf8(proxy_bypass);
  std::replace(settings_->bypass.begin(), settings_->bypass.end(), ';', ',');
  std::replace(settings_->bypass.begin(), settings_->bypass.end(), ' ', ',');
}

FwInternetSession::~FwInternetSession() = default;

void FwInternetSession::SetTransferLimit(DWORD limit_ms) {
  settings_->transfer_limit_ms = static_cast<long>(std::min<DWORD>(limit_ms, 0x7FFFFFFF));
}

std::unique_ptr<FwHttpConnection> FwInternetSession::GetHttpConnection(
    const CKL_WideString& server, DWORD flags, INTERNET_PORT port, const CKL_WideString& user,
    const CKL_WideString& password) {
  using namespace fw_internet;
  if (server.IsEmpty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::unique_ptr<FwHttpConnection> connection(new FwHttpConnection);
  connection->settings_ = std::make_unique<plat::net::SessionSettings>(*settings_);
  connection->server_ = Utf8(server);
  connection->secure_ = (flags & INTERNET_FLAG_SECURE) != 0;
  connection->port_ =
      port ? port
           : (connection->secure_ ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  connection->user_ = Utf8(user);
  connection->password_ = Utf8(password);
  return connection;
}

FwHttpConnection::~FwHttpConnection() = default;

std::unique_ptr<FwHttpFile> FwHttpConnection::OpenRequest(const CKL_WideString& verb,
                                                          const CKL_WideString& object,
                                                          DWORD flags) {
  using namespace fw_internet;
  if (verb.IsEmpty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::unique_ptr<FwHttpFile> file(new FwHttpFile);
  file->settings_ = std::make_unique<plat::net::SessionSettings>(*settings_);
  file->server_ = server_;
  file->port_ = port_;
  file->secure_ = secure_ || (flags & INTERNET_FLAG_SECURE) != 0;
  file->verb_ = Utf8(verb);
  file->object_ = EscapeObject(Utf8(object));
  file->user_ = user_;
  file->password_ = password_;
  file->follow_redirects_ = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
  return file;
}

FwHttpFile::~FwHttpFile() = default;

BOOL FwHttpFile::AddRequestHeaders(const CKL_WideString& headers, DWORD flags) {
  using namespace fw_internet;
  const std::string text = Utf8(headers);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.find(':') == std::string::npos) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const std::string_view name = HeaderName(line);
    auto same = [&](const std::string& held) { return EqualNoCase(HeaderName(held), name); };
    const auto found = std::find_if(headers_.begin(), headers_.end(), same);
    if (found != headers_.end()) {
      if (flags & HTTP_ADDREQ_FLAG_REPLACE) {
        *found = line;
        continue;
      }
      if (flags & HTTP_ADDREQ_FLAG_ADD_IF_NEW) continue;
    }
    headers_.push_back(line);
  }
  return TRUE;
}

BOOL FwHttpFile::SendRequestEx(DWORD) {
  body_.clear();
  std::lock_guard<std::mutex> hold(abort_lock_);
  request_.reset();
  return TRUE;
}

BOOL FwHttpFile::Write(const void* data, UINT count) {
  if (!data && count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  body_.append(static_cast<const char*>(data), count);
  return TRUE;
}

std::string FwHttpFile::UrlFor(const std::string& escaped_object) const {
  std::string host = server_;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return std::string(secure_ ? "https://" : "http://") + host + ":" + std::to_string(port_) +
         escaped_object;
}

bool FwHttpFile::SameOrigin(const std::string& url) const {
  using namespace fw_internet;
  const CKL_WideString wide = CKL_WideString::FromUTF8(url.c_str(), static_cast<int>(url.size()));
  DWORD service = 0;
  CKL_WideString server, object, user, password;
  INTERNET_PORT port = 0;
  if (!FwParseURL(wide, service, server, object, port, user, password)) return false;
  const DWORD expected = secure_ ? FW_INET_SERVICE_HTTPS : FW_INET_SERVICE_HTTP;
  return service == expected && port == port_ && EqualNoCase(Utf8(server), server_);
}

bool FwHttpFile::Send(const std::string& url, bool with_body,
                      std::chrono::steady_clock::time_point deadline) {
  using namespace fw_internet;
  std::string headers;
  for (const std::string& line : headers_) {
    // The body's length is the one curl sends; a second, different value
    // would leave the server waiting or cut the body.
    if (EqualNoCase(HeaderName(line), "content-length")) continue;
    headers += line + "\r\n";
  }
  // No interim "100 Continue" round: the body follows the headers at once.
  headers += "Expect:\r\n";
  plat::net::RequestOptions options;
  options.follow_redirects = false;
  options.post_body = with_body ? &body_ : nullptr;
  options.user = user_;
  options.password = password_;
  options.proxy_user = proxy_user_;
  options.proxy_password = proxy_password_;
  options.deadline = deadline;
  {
    std::lock_guard<std::mutex> hold(abort_lock_);
    if (aborted_) {
      request_.reset();
      SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
      return false;
    }
    request_ = std::make_unique<plat::net::CurlRequest>();
  }
  return request_->Open(*settings_, url, headers, options) && request_->WaitForHeaders();
}

BOOL FwHttpFile::EndRequest() {
  using namespace fw_internet;
  const bool post = EqualNoCase(verb_, "POST");
  std::string url = UrlFor(object_);
  bool with_body = post;
  // The session's limit is for the whole exchange: each redirect is a new
  // request, and a limit of its own at every hop would let one reply take
  // the limit again for each of them.
  auto deadline = std::chrono::steady_clock::time_point::max();
  if (settings_->transfer_limit_ms > 0)
    deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_->transfer_limit_ms);
  for (int redirects = 0;; ++redirects) {
    if (!Send(url, with_body, deadline)) return FALSE;
    DWORD status = 0;
    request_->QueryStatus(&status);
    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (!redirect || !follow_redirects_ || redirects == kMaxRedirects) return TRUE;
    const std::string target = request_->RedirectUrl();
    if (target.empty() || !SameOrigin(target)) return TRUE;
    url = target;
    with_body = with_body && (status == 307 || status == 308);
  }
}

BOOL FwHttpFile::QueryInfoStatusCode(DWORD& status) const {
  status = 0;
  if (!request_ || !request_->QueryStatus(&status)) {
    SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL FwHttpFile::QueryInfo(DWORD info_level, CKL_WideString& value) const {
  value.Empty();
  if (!request_) {
    SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
    return FALSE;
  }
  std::string text;
  const DWORD level = info_level & 0xFFFF;
  if (level == HTTP_QUERY_CONTENT_TYPE) {
    text = request_->ContentType();
  } else if (level == HTTP_QUERY_CONTENT_LENGTH) {
    const int64_t length = request_->ContentLength();
    if (length >= 0) text = std::to_string(length);
  } else if (level == HTTP_QUERY_STATUS_CODE) {
    DWORD status = 0;
    if (request_->QueryStatus(&status)) text = std::to_string(status);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (text.empty()) {
    SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
    return FALSE;
  }
  value = CKL_WideString::FromUTF8(text.c_str(), static_cast<int>(text.size()));
  return TRUE;
}

UINT FwHttpFile::Read(void* buffer, UINT count) {
  if (aborted_.load()) {
    SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
    return 0;
  }
  if (!request_ || count == 0) return 0;
  DWORD read = 0;
  if (!request_->Read(buffer, count, &read)) return 0;
  return read;
}

void FwHttpFile::SetCredentials(const CKL_WideString& user, const CKL_WideString& password) {
  user_ = fw_internet::Utf8(user);
  password_ = fw_internet::Utf8(password);
}

void FwHttpFile::SetProxyCredentials(const CKL_WideString& user, const CKL_WideString& password) {
  proxy_user_ = fw_internet::Utf8(user);
  proxy_password_ = fw_internet::Utf8(password);
}

void FwHttpFile::Close() {
  std::lock_guard<std::mutex> hold(abort_lock_);
  request_.reset();
}

void FwHttpFile::Abort() {
  std::lock_guard<std::mutex> hold(abort_lock_);
  aborted_ = true;
  if (request_) request_->Cancel();
}
