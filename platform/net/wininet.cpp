// The WinINet client over libcurl. Each request drives its own multi
// handle, so a caller pulls the body at its own pace: the transfer pauses
// while a quarter megabyte waits unread, and resumes when it is read.
#include "platform/net/wininet_api.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/net/internal/curl_errors.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace wininet_imp {

using Clock = std::chrono::steady_clock;

// Unread body kept before the transfer pauses.
constexpr size_t kMaxBuffered = 256 * 1024;
constexpr long kConnectTimeoutSeconds = 30;
// A server that sends nothing for this long fails the call that waits.
constexpr auto kIdleTimeout = std::chrono::seconds(60);
constexpr long kMaxRedirects = 10;

std::string ToUtf8(LPCWSTR text) {
  if (!text) return {};
  return plat::Utf16ToUtf8(std::u16string_view(text));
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

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class InternetObject {
 public:
  virtual ~InternetObject() = default;
};

class Session final : public InternetObject {
 public:
  std::string agent;
  DWORD access = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
  std::string bypass;
};

struct CurlEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

class Request final : public InternetObject {
 public:
  ~Request() override {
    if (multi_ && easy_) curl_multi_remove_handle(multi_.get(), easy_.get());
  }

  // Sets the request up from session and starts it; false with the last
  // error set.
  bool Open(const Session& session, const std::string& url, const std::string& headers, DWORD flags,
            DWORD_PTR context);
  // Runs the transfer until the final response's headers arrived or it
  // ended. False with the last error set when it failed.
  bool WaitForHeaders();
  bool Read(void* buffer, DWORD to_read, DWORD* read);
  bool QueryStatus(DWORD* status);
  // -1 when the response carries no length.
  curl_off_t ContentLength();

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  size_t Pending() const { return body_.size() - read_offset_; }
  // One round of the transfer: unpause when the reader has caught up,
  // perform, collect the end, wait briefly for the socket. False when the
  // server has been silent for too long.
  bool Step();
  void Fail(DWORD error) const { SetLastError(error); }

  std::unique_ptr<CURL, CurlEasyDeleter> easy_;
  std::unique_ptr<CURLM, CurlMultiDeleter> multi_;
  std::unique_ptr<curl_slist, CurlListDeleter> headers_;
  std::string body_;
  size_t read_offset_ = 0;
  bool follow_ = true;
  bool saw_location_ = false;
  bool headers_done_ = false;
  bool paused_ = false;
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
  DWORD_PTR context_ = 0;
  Clock::time_point last_progress_;
};

size_t Request::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<Request*>(user);
  const size_t length = size * count;
  const std::string_view line(data, length);
  self->last_progress_ = Clock::now();
  if (StartsWithNoCase(line, "http/")) {
    self->saw_location_ = false;
  } else if (StartsWithNoCase(line, "location:")) {
    self->saw_location_ = true;
  } else if (line == "\r\n" || line == "\n") {
    // The blank line ends a response's headers; interim answers, a proxy's
    // CONNECT answer (code still 0) and redirects being followed are not
    // the response the caller asked for.
    long code = 0;
    curl_easy_getinfo(self->easy_.get(), CURLINFO_RESPONSE_CODE, &code);
    const bool redirect = self->follow_ && code / 100 == 3 && self->saw_location_;
    if (code >= 200 && !redirect) self->headers_done_ = true;
  }
  return length;
}

size_t Request::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<Request*>(user);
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

bool Request::Open(const Session& session, const std::string& url, const std::string& headers,
                   DWORD flags, DWORD_PTR context) {
  context_ = context;
  follow_ = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
  easy_.reset(curl_easy_init());
  multi_.reset(curl_multi_init());
  if (!easy_ || !multi_) {
    Fail(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  CURL* easy = easy_.get();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follow_ ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!session.agent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, session.agent.c_str());
  if (session.access == INTERNET_OPEN_TYPE_DIRECT) {
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
  } else if (session.access == INTERNET_OPEN_TYPE_PROXY) {
    curl_easy_setopt(easy, CURLOPT_PROXY, session.proxy.c_str());
    if (!session.bypass.empty()) curl_easy_setopt(easy, CURLOPT_NOPROXY, session.bypass.c_str());
  }
  // The preconfigured type sets nothing: curl then reads the environment.
  for (size_t start = 0; start < headers.size();) {
    size_t end = headers.find('\n', start);
    if (end == std::string::npos) end = headers.size();
    std::string line = headers.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) {
      curl_slist* grown = curl_slist_append(headers_.get(), line.c_str());
      if (!grown) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return false;
      }
      (void)headers_.release();
      headers_.reset(grown);
    }
    start = end + 1;
  }
  if (headers_) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  if (curl_multi_add_handle(multi_.get(), easy) != CURLM_OK) {
    Fail(ERROR_INTERNET_INTERNAL_ERROR);
    return false;
  }
  last_progress_ = Clock::now();
  return true;
}

bool Request::Step() {
  if (paused_ && Pending() == 0) {
    paused_ = false;
    curl_easy_pause(easy_.get(), CURLPAUSE_CONT);
  }
  int running = 0;
  if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) {
    finished_ = true;
    result_ = CURLE_OUT_OF_MEMORY;
    return true;
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) {
      finished_ = true;
      result_ = message->data.result;
    }
  }
  if (finished_ || Pending() > 0 || headers_done_) return true;
  curl_multi_poll(multi_.get(), nullptr, 0, 100, nullptr);
  return Clock::now() - last_progress_ < kIdleTimeout;
}

bool Request::WaitForHeaders() {
  while (!headers_done_ && !finished_) {
    if (!Step()) {
      Fail(ERROR_INTERNET_TIMEOUT);
      return false;
    }
  }
  if (finished_ && result_ != CURLE_OK) {
    Fail(plat::net::Win32ErrorFromCurl(result_));
    return false;
  }
  return true;
}

bool Request::Read(void* buffer, DWORD to_read, DWORD* read) {
  while (Pending() == 0 && !finished_) {
    if (!Step()) {
      Fail(ERROR_INTERNET_TIMEOUT);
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
    Fail(plat::net::Win32ErrorFromCurl(result_));
    return false;
  }
  return true;
}

bool Request::QueryStatus(DWORD* status) {
  long code = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
  *status = static_cast<DWORD>(code);
  return code != 0;
}

curl_off_t Request::ContentLength() {
  curl_off_t length = -1;
  curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length;
}

// Handles are numbers, never addresses, so a closed handle is refused even
// when its memory has been reused.
class HandleTable {
 public:
  HINTERNET Add(std::unique_ptr<InternetObject> object) {
    std::lock_guard<std::mutex> lock(mutex_);
    next_ += 4;
    objects_[next_] = std::move(object);
    return reinterpret_cast<HINTERNET>(next_);
  }
  template <typename T>
  T* Find(HINTERNET handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    return it == objects_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  // The object leaves the table under the lock and is destroyed outside it.
  std::unique_ptr<InternetObject> Remove(HINTERNET handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<InternetObject> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

 private:
  std::mutex mutex_;
  uintptr_t next_ = 0x1000;
  std::unordered_map<uintptr_t, std::unique_ptr<InternetObject>> objects_;
};

HandleTable& Handles() {
  static HandleTable* table = new HandleTable;  // outlives every static user
  return *table;
}

std::string BypassList(LPCWSTR bypass) {
  std::string list = ToUtf8(bypass);
  for (char& c : list)
    if (c == ';' || c == ' ') c = ',';
  return list;
}

// Writes value as a DWORD or as UTF-16 decimal text, as HttpQueryInfoW's
// buffer rules ask.
BOOL AnswerNumber(uint64_t value, DWORD info_level, LPVOID buffer, LPDWORD buffer_length) {
  if (info_level & HTTP_QUERY_FLAG_NUMBER) {
    if (*buffer_length < sizeof(DWORD) || !buffer) {
      *buffer_length = sizeof(DWORD);
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    const DWORD number = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(value);
    std::memcpy(buffer, &number, sizeof number);
    *buffer_length = sizeof(DWORD);
    return TRUE;
  }
  const std::string digits = std::to_string(value);
  const DWORD needed = static_cast<DWORD>((digits.size() + 1) * sizeof(char16_t));
  if (*buffer_length < needed || !buffer) {
    *buffer_length = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* out = static_cast<char16_t*>(buffer);
  for (size_t i = 0; i < digits.size(); ++i) out[i] = static_cast<char16_t>(digits[i]);
  out[digits.size()] = u'\0';
  *buffer_length = needed - sizeof(char16_t);
  return TRUE;
}

}  // namespace wininet_imp

HINTERNET InternetOpenW(LPCWSTR agent, DWORD access_type, LPCWSTR proxy, LPCWSTR proxy_bypass,
                        DWORD flags) {
  using namespace wininet_imp;
  (void)flags;
  if (access_type != INTERNET_OPEN_TYPE_PRECONFIG && access_type != INTERNET_OPEN_TYPE_DIRECT &&
      access_type != INTERNET_OPEN_TYPE_PROXY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (access_type == INTERNET_OPEN_TYPE_PROXY && (!proxy || !*proxy)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  InitCurlOnce();
  auto session = std::make_unique<Session>();
  session->agent = ToUtf8(agent);
  session->access = access_type;
  if (access_type == INTERNET_OPEN_TYPE_PROXY) {
    session->proxy = ToUtf8(proxy);
    session->bypass = BypassList(proxy_bypass);
  }
  return Handles().Add(std::move(session));
}

HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headers_length,
                           DWORD flags, DWORD_PTR context) {
  using namespace wininet_imp;
  Session* owner = Handles().Find<Session>(session);
  if (!owner) {
    SetLastError(session && Handles().Find<InternetObject>(session)
                     ? ERROR_INTERNET_INCORRECT_HANDLE_TYPE
                     : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!url || !*url) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string address = ToUtf8(url);
  if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) {
    SetLastError(address.find(':') == std::string::npos ? ERROR_INTERNET_INVALID_URL
                                                        : ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return nullptr;
  }
  std::string extra;
  if (headers) {
    const bool counted = headers_length != 0 && headers_length != static_cast<DWORD>(-1);
    extra =
        counted ? plat::Utf16ToUtf8(std::u16string_view(headers, headers_length)) : ToUtf8(headers);
  }
  auto request = std::make_unique<Request>();
  if (!request->Open(*owner, address, extra, flags, context) || !request->WaitForHeaders())
    return nullptr;
  return Handles().Add(std::move(request));
}

BOOL HttpQueryInfoW(HINTERNET request, DWORD info_level, LPVOID buffer, LPDWORD buffer_length,
                    LPDWORD index) {
  using namespace wininet_imp;
  Request* open = Handles().Find<Request>(request);
  if (!open) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!buffer_length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD level = info_level & 0xFFFF;
  uint64_t value = 0;
  if (level == HTTP_QUERY_STATUS_CODE) {
    DWORD status = 0;
    if (!open->QueryStatus(&status)) {
      SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
      return FALSE;
    }
    value = status;
  } else if (level == HTTP_QUERY_CONTENT_LENGTH) {
    const curl_off_t length = open->ContentLength();
    if (length < 0) {
      SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
      return FALSE;
    }
    value = static_cast<uint64_t>(length);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!AnswerNumber(value, info_level, buffer, buffer_length)) return FALSE;
  if (index) ++*index;
  return TRUE;
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD to_read, LPDWORD read) {
  using namespace wininet_imp;
  Request* open = Handles().Find<Request>(file);
  if (!open) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!read || (!buffer && to_read > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *read = 0;
  if (to_read == 0) return TRUE;
  return open->Read(buffer, to_read, read) ? TRUE : FALSE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  using namespace wininet_imp;
  if (!Handles().Remove(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
