#include "platform/net/internal/curl_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/net/curl_library.h"
#include "platform/net/internal/curl_errors.h"
#include "platform/net/wininet_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace plat::net {

namespace {

// Unread body kept before the transfer pauses.
constexpr size_t kMaxBuffered = 256 * 1024;
constexpr long kMaxRedirects = 10;

void Fail(DWORD error) { SetLastError(error); }

}  // namespace

// Named, not file-local: the request's handle record holds them, and that
// record has linkage.
namespace curl_handles {
struct CurlEasyDeleter {
  void operator()(CURL* easy) const { Curl().easy_cleanup(easy); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* multi) const { Curl().multi_cleanup(multi); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const { Curl().slist_free_all(list); }
};
}  // namespace curl_handles

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { Curl().global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

const char* RedirectSchemesFor(std::string_view url) {
  // Followed to plain http, what the request still carries (a body a 307 or
  // 308 keeps) and the answer it gets could be read and changed on the way,
  // with nothing to tell the caller it has left the verified server.
  return StartsWithNoCase(url, "https:") ? "https" : "http,https";
}

struct CurlRequest::Handles {
  std::unique_ptr<CURL, curl_handles::CurlEasyDeleter> easy;
  std::unique_ptr<CURLM, curl_handles::CurlMultiDeleter> multi;
  std::unique_ptr<curl_slist, curl_handles::CurlListDeleter> headers;
  bool added = false;
};

CurlRequest::CurlRequest() : handles_(std::make_unique<Handles>()) {}

CurlRequest::~CurlRequest() {
  if (handles_->added) Curl().multi_remove_handle(handles_->multi.get(), handles_->easy.get());
}

size_t CurlRequest::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<CurlRequest*>(user);
  const size_t length = size * count;
  const std::string_view line(data, length);
  self->last_progress_ = Clock::now();
  // Trailers after a chunked body are not headers of the response.
  if (!self->headers_done_) self->raw_headers_.append(line);
  if (StartsWithNoCase(line, "http/")) {
    self->saw_location_ = false;
    self->location_.clear();
    self->raw_headers_.assign(line);
  } else if (StartsWithNoCase(line, "location:")) {
    self->saw_location_ = true;
    std::string_view value = line.substr(9);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
      value.remove_suffix(1);
    self->location_ = std::string(value);
  } else if (line == "\r\n" || line == "\n") {
    // The blank line ends a response's headers; interim answers, a proxy's
    // CONNECT answer (code still 0) and redirects being followed are not
    // the response the caller asked for.
    long code = 0;
    Curl().easy_getinfo(self->handles_->easy.get(), CURLINFO_RESPONSE_CODE, &code);
    const bool redirect = self->follow_ && code / 100 == 3 && self->saw_location_;
    if (code >= 200 && !redirect) self->headers_done_ = true;
  }
  return length;
}

size_t CurlRequest::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<CurlRequest*>(user);
  const size_t length = size * count;
  self->last_progress_ = Clock::now();
  self->headers_done_ = true;
  if (self->Pending() >= kMaxBuffered) {
    self->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (self->read_offset_ == self->body_.size()) {
    self->body_.clear();
    self->read_offset_ = 0;
  }
  self->body_.append(data, length);
  return length;
}

bool CurlRequest::Open(const SessionSettings& session, const std::string& url,
                       const std::string& headers, const RequestOptions& options) {
  InitCurlOnce();
  follow_ = options.follow_redirects;
  handles_->easy.reset(Curl().easy_init());
  handles_->multi.reset(Curl().multi_init());
  if (!handles_->easy || !handles_->multi) {
    Fail(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  CURL* easy = handles_->easy.get();
  Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, RedirectSchemesFor(url));
  Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follow_ ? 1L : 0L);
  Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
  // curl has no limit of its own for silence: Step() watches it.
  idle_timeout_ = options.receive_timeout_ms > 0
                      ? Clock::duration(std::chrono::milliseconds(options.receive_timeout_ms))
                      : Clock::duration::max();
  Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!session.agent.empty()) Curl().easy_setopt(easy, CURLOPT_USERAGENT, session.agent.c_str());
  if (session.access == INTERNET_OPEN_TYPE_DIRECT) {
    Curl().easy_setopt(easy, CURLOPT_PROXY, "");
  } else if (session.access == INTERNET_OPEN_TYPE_PROXY) {
    Curl().easy_setopt(easy, CURLOPT_PROXY, session.proxy.c_str());
    if (!session.bypass.empty()) Curl().easy_setopt(easy, CURLOPT_NOPROXY, session.bypass.c_str());
  }
  // The preconfigured type sets nothing: curl then reads the environment.
  if (options.post_body) {
    Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, options.post_body->data());
    Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(options.post_body->size()));
  }
  // Credentials go only with a first request the caller addressed; curl
  // drops them when a followed redirect leaves that host.
  if (!options.user.empty() || !options.password.empty()) {
    Curl().easy_setopt(
        easy, CURLOPT_HTTPAUTH,
        static_cast<long>(options.server_auth ? options.server_auth : CURLAUTH_BASIC));
    Curl().easy_setopt(easy, CURLOPT_USERNAME, options.user.c_str());
    Curl().easy_setopt(easy, CURLOPT_PASSWORD, options.password.c_str());
  }
  if (!options.proxy_user.empty() || !options.proxy_password.empty()) {
    Curl().easy_setopt(easy, CURLOPT_PROXYAUTH,
                       static_cast<long>(options.proxy_auth ? options.proxy_auth : CURLAUTH_BASIC));
    Curl().easy_setopt(easy, CURLOPT_PROXYUSERNAME, options.proxy_user.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROXYPASSWORD, options.proxy_password.c_str());
  }
  for (size_t start = 0; start < headers.size();) {
    size_t end = headers.find('\n', start);
    if (end == std::string::npos) end = headers.size();
    std::string line = headers.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) {
      curl_slist* grown = Curl().slist_append(handles_->headers.get(), line.c_str());
      if (!grown) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return false;
      }
      (void)handles_->headers.release();
      handles_->headers.reset(grown);
    }
    start = end + 1;
  }
  if (handles_->headers) Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, handles_->headers.get());
  Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
  Curl().easy_setopt(easy, CURLOPT_HEADERDATA, this);
  Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
  Curl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
  if (Curl().multi_add_handle(handles_->multi.get(), easy) != CURLM_OK) {
    Fail(ERROR_INTERNET_INTERNAL_ERROR);
    return false;
  }
  handles_->added = true;
  last_progress_ = Clock::now();
  if (session.transfer_limit_ms > 0)
    deadline_ = last_progress_ + std::chrono::milliseconds(session.transfer_limit_ms);
  deadline_ = std::min(deadline_, options.deadline);
  return true;
}

bool CurlRequest::Step(bool for_headers) {
  if (cancelled_.load()) {
    stop_error_ = ERROR_INTERNET_OPERATION_CANCELLED;
    return false;
  }
  // Checked before the transfer runs: a trickle hands each caller's wait a
  // byte, so a check behind the poll would never be reached.
  if (Clock::now() >= deadline_) {
    stop_error_ = ERROR_INTERNET_TIMEOUT;
    return false;
  }
  if (paused_ && Pending() == 0) {
    paused_ = false;
    Curl().easy_pause(handles_->easy.get(), CURLPAUSE_CONT);
  }
  int running = 0;
  if (Curl().multi_perform(handles_->multi.get(), &running) != CURLM_OK) {
    finished_ = true;
    result_ = CURLE_OUT_OF_MEMORY;
    return true;
  }
  int queued = 0;
  while (CURLMsg* message = Curl().multi_info_read(handles_->multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) {
      finished_ = true;
      result_ = message->data.result;
    }
  }
  if (finished_ || Pending() > 0 || (for_headers && headers_done_)) return true;
  // The short poll is also how soon a cancel from another thread is seen.
  Curl().multi_poll(handles_->multi.get(), nullptr, 0, 100, nullptr);
  if (cancelled_.load()) {
    stop_error_ = ERROR_INTERNET_OPERATION_CANCELLED;
    return false;
  }
  if (Clock::now() - last_progress_ >= idle_timeout_) {
    stop_error_ = ERROR_INTERNET_TIMEOUT;
    return false;
  }
  return true;
}

bool CurlRequest::WaitForHeaders() {
  while (!headers_done_ && !finished_) {
    if (!Step(true)) {
      Fail(stop_error_);
      return false;
    }
  }
  if (finished_ && result_ != CURLE_OK) {
    Fail(Win32ErrorFromCurl(result_));
    return false;
  }
  return true;
}

bool CurlRequest::WaitForData(DWORD* available) {
  while (Pending() == 0 && !finished_) {
    if (!Step(false)) {
      Fail(stop_error_);
      return false;
    }
  }
  *available = static_cast<DWORD>(std::min<size_t>(Pending(), 0xFFFFFFFFu));
  if (Pending() == 0 && result_ != CURLE_OK) {
    Fail(Win32ErrorFromCurl(result_));
    return false;
  }
  return true;
}

bool CurlRequest::Read(void* buffer, DWORD to_read, DWORD* read) {
  while (Pending() == 0 && !finished_) {
    if (!Step(false)) {
      Fail(stop_error_);
      return false;
    }
  }
  if (Pending() > 0) {
    const size_t n = std::min<size_t>(to_read, Pending());
    std::memcpy(buffer, body_.data() + read_offset_, n);
    read_offset_ += n;
    *read = static_cast<DWORD>(n);
    return true;
  }
  if (result_ != CURLE_OK) {
    Fail(Win32ErrorFromCurl(result_));
    return false;
  }
  return true;
}

bool CurlRequest::QueryStatus(DWORD* status) {
  long code = 0;
  Curl().easy_getinfo(handles_->easy.get(), CURLINFO_RESPONSE_CODE, &code);
  *status = static_cast<DWORD>(code);
  return code != 0;
}

int64_t CurlRequest::ContentLength() {
  curl_off_t length = -1;
  Curl().easy_getinfo(handles_->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length;
}

std::string CurlRequest::ContentType() {
  const char* type = nullptr;
  Curl().easy_getinfo(handles_->easy.get(), CURLINFO_CONTENT_TYPE, &type);
  return type ? std::string(type) : std::string();
}

std::string CurlRequest::RedirectUrl() {
  DWORD status = 0;
  if (location_.empty() || !QueryStatus(&status) || status / 100 != 3) return {};
  // Resolved against the address that answered, as a browser would.
  const char* base = nullptr;
  Curl().easy_getinfo(handles_->easy.get(), CURLINFO_EFFECTIVE_URL, &base);
  CURLU* url = Curl().url();
  if (!url) return {};
  std::string target;
  char* text = nullptr;
  if (base && Curl().url_set(url, CURLUPART_URL, base, 0) == CURLUE_OK &&
      Curl().url_set(url, CURLUPART_URL, location_.c_str(), 0) == CURLUE_OK &&
      Curl().url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    target = text;
    Curl().free(text);
  }
  Curl().url_cleanup(url);
  return target;
}

}  // namespace plat::net
