// The WinINet client over the layer's curl requests.
#include "platform/net/wininet_api.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/internal/curl_request.h"
#include "platform/net/internal/handle_table.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace wininet_imp {

using plat::net::StartsWithNoCase;

std::string ToUtf8(LPCWSTR text) {
  if (!text) return {};
  return plat::Utf16ToUtf8(std::u16string_view(text));
}

class InternetObject {
 public:
  virtual ~InternetObject() = default;
};

class Session final : public InternetObject {
 public:
  plat::net::SessionSettings settings;
  // The requests InternetOpenUrlW is still opening, which a close of the
  // session from another thread ends.
  std::mutex lock;
  bool closed = false;
  std::vector<plat::net::CurlRequest*> opening;
};

// Registers a request with its session while it opens; false when the
// session was closed first.
class Opening {
 public:
  Opening(Session& session, plat::net::CurlRequest& request)
      : session_(session), request_(request) {
    std::lock_guard<std::mutex> hold(session_.lock);
    if (session_.closed) return;
    session_.opening.push_back(&request_);
    registered_ = true;
  }
  ~Opening() {
    if (!registered_) return;
    std::lock_guard<std::mutex> hold(session_.lock);
    session_.opening.erase(std::find(session_.opening.begin(), session_.opening.end(), &request_));
  }
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;
  bool registered() const { return registered_; }

 private:
  Session& session_;
  plat::net::CurlRequest& request_;
  bool registered_ = false;
};

class Request final : public InternetObject {
 public:
  plat::net::CurlRequest curl;
  DWORD_PTR context = 0;
};

plat::net::HandleTable<InternetObject, 0x1000>& Handles() {
  return plat::net::HandleTable<InternetObject, 0x1000>::Get();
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
  plat::net::InitCurlOnce();
  auto session = std::make_unique<Session>();
  session->settings.agent = ToUtf8(agent);
  session->settings.access = access_type;
  if (access_type == INTERNET_OPEN_TYPE_PROXY) {
    session->settings.proxy = ToUtf8(proxy);
    session->settings.bypass = BypassList(proxy_bypass);
  }
  return Handles().Add(std::move(session));
}

HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headers_length,
                           DWORD flags, DWORD_PTR context) {
  using namespace wininet_imp;
  const auto owner = Handles().Find<Session>(session);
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
  request->context = context;
  plat::net::RequestOptions options;
  options.follow_redirects = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
  {
    const Opening opening(*owner, request->curl);
    if (!opening.registered()) {
      SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
      return nullptr;
    }
    if (!request->curl.Open(owner->settings, address, extra, options) ||
        !request->curl.WaitForHeaders())
      return nullptr;
  }
  return Handles().Add(std::move(request));
}

BOOL plat::net::SetSessionTransferLimit(HINTERNET session, DWORD limit_ms) {
  using namespace wininet_imp;
  const auto owner = Handles().Find<Session>(session);
  if (!owner) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  owner->settings.transfer_limit_ms = static_cast<long>(std::min<DWORD>(limit_ms, 0x7FFFFFFF));
  return TRUE;
}

BOOL HttpQueryInfoW(HINTERNET request, DWORD info_level, LPVOID buffer, LPDWORD buffer_length,
                    LPDWORD index) {
  using namespace wininet_imp;
  const auto open = Handles().Find<Request>(request);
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
    if (!open->curl.QueryStatus(&status)) {
      SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
      return FALSE;
    }
    value = status;
  } else if (level == HTTP_QUERY_CONTENT_LENGTH) {
    const int64_t length = open->curl.ContentLength();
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
  const auto open = Handles().Find<Request>(file);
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
  return open->curl.Read(buffer, to_read, read) ? TRUE : FALSE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  using namespace wininet_imp;
  const std::shared_ptr<InternetObject> object = Handles().Remove(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A read blocked on the request in another thread ends with it.
  if (auto* request = dynamic_cast<Request*>(object.get())) request->curl.Cancel();
  if (auto* owner = dynamic_cast<Session*>(object.get())) {
    std::lock_guard<std::mutex> hold(owner->lock);
    owner->closed = true;
    for (plat::net::CurlRequest* opening : owner->opening) opening->Cancel();
  }
  return TRUE;
}
