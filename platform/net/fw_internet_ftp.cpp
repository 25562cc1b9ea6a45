// FTP over one curl handle per connection: curl keeps the control
// connection open between operations, so a folder change and the upload
// that follows it share one login. The current folder is kept here and
// spelled into each operation's URL.
#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/curl_library.h"
#include "platform/net/fw_internet.h"
#include "platform/net/internal/curl_errors.h"
#include "platform/net/internal/curl_request.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"

namespace fw_internet_ftp {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kIdleSeconds = 60;

struct CurlEasyDeleter {
  void operator()(CURL* easy) const { Curl().easy_cleanup(easy); }
};
struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};

std::string Utf8(const CKL_WideString& text) {
  return plat::Utf16ToUtf8(std::u16string_view(text, static_cast<size_t>(text.GetLength())));
}

// A path on the server: from the root or from the login folder.
struct RemotePath {
  bool absolute = false;
  std::vector<std::string> parts;
};

void Append(RemotePath& path, const std::string& text) {
  size_t start = 0;
  if (!text.empty() && text[0] == '/') {
    path.absolute = true;
    path.parts.clear();
    start = 1;
  }
  while (start < text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) path.parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string Escape(const std::string& part) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : part) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace fw_internet_ftp

struct FwFtpConnection::State {
  std::unique_ptr<CURL, fw_internet_ftp::CurlEasyDeleter> easy;
  plat::net::SessionSettings settings;
  std::string base;  // "ftp://host:port/"
  std::string user;
  std::string password;
  bool passive = false;
  fw_internet_ftp::RemotePath current;

  // The URL of a folder (ending in "/") or of a file in it.
  std::string UrlOf(const fw_internet_ftp::RemotePath& path, bool folder) const {
    using fw_internet_ftp::Escape;
    // "%2F" as the first part makes curl change to the root first.
    std::string url = base + (path.absolute ? "%2F" : "");
    for (size_t i = 0; i < path.parts.size(); ++i) {
      if (i || path.absolute) url += '/';
      url += Escape(path.parts[i]);
    }
    if (folder && !(path.parts.empty() && !path.absolute)) url += '/';
    return url;
  }

  // Sets the options every operation shares on the reset handle.
  void Prepare(const std::string& url) {
    CURL* e = easy.get();
    Curl().easy_reset(e);
    Curl().easy_setopt(e, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT, fw_internet_ftp::kConnectTimeoutSeconds);
    Curl().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, fw_internet_ftp::kIdleSeconds);
    Curl().easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    if (!passive) Curl().easy_setopt(e, CURLOPT_FTPPORT, "-");
    if (!user.empty()) {
      Curl().easy_setopt(e, CURLOPT_USERNAME, user.c_str());
      Curl().easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
    }
    if (settings.access == INTERNET_OPEN_TYPE_DIRECT) {
      Curl().easy_setopt(e, CURLOPT_PROXY, "");
    } else if (settings.access == INTERNET_OPEN_TYPE_PROXY) {
      Curl().easy_setopt(e, CURLOPT_PROXY, settings.proxy.c_str());
      if (!settings.bypass.empty()) Curl().easy_setopt(e, CURLOPT_NOPROXY, settings.bypass.c_str());
    }
  }

  bool Perform() {
    const CURLcode result = Curl().easy_perform(easy.get());
    if (result == CURLE_OK) return true;
    SetLastError(plat::net::Win32ErrorFromCurl(result));
    return false;
  }

  // Changes to path and lists nothing: the folder's existence is the test.
  bool VisitFolder(const fw_internet_ftp::RemotePath& path) {
    Prepare(UrlOf(path, true));
    Curl().easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
    return Perform();
  }
};

FwFtpConnection::FwFtpConnection() : state_(std::make_unique<State>()) {}
FwFtpConnection::~FwFtpConnection() = default;

bool FwFtpConnection::Login() { return state_->VisitFolder(state_->current); }

std::unique_ptr<FwFtpConnection> FwInternetSession::GetFtpConnection(const CKL_WideString& server,
                                                                     const CKL_WideString& user,
                                                                     const CKL_WideString& password,
                                                                     INTERNET_PORT port,
                                                                     bool passive) {
  using namespace fw_internet_ftp;
  if (server.IsEmpty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::unique_ptr<FwFtpConnection> connection(new FwFtpConnection);
  FwFtpConnection::State& state = *connection->state_;
  state.easy.reset(Curl().easy_init());
  if (!state.easy) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  state.settings = *settings_;
  std::string host = Utf8(server);
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  state.base =
      "ftp://" + host + ":" + std::to_string(port ? port : INTERNET_DEFAULT_FTP_PORT) + "/";
  state.user = Utf8(user);
  state.password = Utf8(password);
  state.passive = passive;
  if (!connection->Login()) return nullptr;
  return connection;
}

BOOL FwFtpConnection::SetCurrentDirectory(const CKL_WideString& folder) {
  if (!state_->easy) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  fw_internet_ftp::RemotePath target = state_->current;
  fw_internet_ftp::Append(target, fw_internet_ftp::Utf8(folder));
  if (!state_->VisitFolder(target)) return FALSE;
  state_->current = target;
  return TRUE;
}

BOOL FwFtpConnection::PutFile(const CKL_WideString& local, const CKL_WideString& remote,
                              DWORD flags) {
  using namespace fw_internet_ftp;
  if (!state_->easy) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RemotePath target = state_->current;
  Append(target, Utf8(remote));
  if (target.parts.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = plat::PosixPath(static_cast<const char16_t*>(local));
  std::unique_ptr<FILE, FileCloser> file(path.empty() ? nullptr : fopen(path.c_str(), "rb"));
  if (!file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  fseek(file.get(), 0, SEEK_END);
  const long size = ftell(file.get());
  fseek(file.get(), 0, SEEK_SET);
  state_->Prepare(state_->UrlOf(target, false));
  CURL* e = state_->easy.get();
  Curl().easy_setopt(e, CURLOPT_UPLOAD, 1L);
  Curl().easy_setopt(e, CURLOPT_READDATA, file.get());
  if (size >= 0) Curl().easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  Curl().easy_setopt(e, CURLOPT_TRANSFERTEXT, (flags & FTP_TRANSFER_TYPE_ASCII) ? 1L : 0L);
  return state_->Perform() ? TRUE : FALSE;
}

void FwFtpConnection::Close() { state_->easy.reset(); }
