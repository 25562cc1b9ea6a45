// One HTTP request over libcurl, shared by the WinINet calls and the
// framework's internet classes. Each request drives its own multi handle,
// so a caller pulls the body at its own pace: the transfer pauses while a
// quarter megabyte waits unread, and resumes when it is read. Certificates
// are always verified.
#ifndef PLATFORM_NET_INTERNAL_CURL_REQUEST_H_
#define PLATFORM_NET_INTERNAL_CURL_REQUEST_H_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/system/win_types.h"

namespace plat::net {

// Once per process, before the first handle.
void InitCurlOnce();
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// The schemes (curl's list) a redirect of a request for url may be followed
// to: a request made over https goes on over https alone. Never fails.
const char* RedirectSchemesFor(std::string_view url);

// How a session reaches servers (INTERNET_OPEN_TYPE_*).
struct SessionSettings {
  std::string agent;  // empty: curl's own
  DWORD access = 0;   // INTERNET_OPEN_TYPE_PRECONFIG
  std::string proxy;
  std::string bypass;
  // How long each request may last as a whole, from its start to the
  // body's end, however steadily bytes come; 0 for no limit.
  long transfer_limit_ms = 0;
};

struct RequestOptions {
  // POST body: borrowed, valid until the request is destroyed. Null: GET.
  const std::string* post_body = nullptr;
  bool follow_redirects = true;
  // Basic credentials for the server and the proxy (empty: none).
  std::string user;
  std::string password;
  std::string proxy_user;
  std::string proxy_password;
  // The schemes offered with those credentials (CURLAUTH_* bits); 0 means
  // Basic alone.
  unsigned long server_auth = 0;
  unsigned long proxy_auth = 0;
  // Limits of the phases in milliseconds, 0 for none: reaching the server
  // (name resolution and connection) and the silence allowed while the
  // answer is awaited or read.
  long connect_timeout_ms = 30000;
  long receive_timeout_ms = 60000;
  // The end of the exchange this request is one step of (a redirect
  // followed by hand): past it the request fails as past the session's
  // limit, whichever comes first. max(): the session's limit alone.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

class CurlRequest {
 public:
  CurlRequest();
  ~CurlRequest();
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  // Sets the request up and starts it; headers are "\r\n"-separated lines.
  // False with the last error set.
  bool Open(const SessionSettings& session, const std::string& url, const std::string& headers,
            const RequestOptions& options);
  // Runs the transfer until the final response's headers arrived or it
  // ended. False with the last error set when it failed.
  bool WaitForHeaders();
  bool Read(void* buffer, DWORD to_read, DWORD* read);
  bool QueryStatus(DWORD* status);
  // -1 when the response carries no length.
  int64_t ContentLength();
  // The response's "Content-Type" as sent; empty without one.
  std::string ContentType();
  // The absolute target of a redirect answer not followed; empty otherwise.
  std::string RedirectUrl();
  // The final response's status line and header lines as they came, each
  // ending in "\r\n", with the blank line that ends them.
  const std::string& RawHeaders() const { return raw_headers_; }
  // Runs the transfer until body bytes wait unread or it ended; *available
  // is their count (0 at the end). False with the last error set when it
  // failed or fell silent.
  bool WaitForData(DWORD* available);
  // Ends the transfer from any thread: a wait in progress (within a tenth
  // of a second) and every later one fail with
  // ERROR_INTERNET_OPERATION_CANCELLED. Never fails.
  void Cancel() { cancelled_.store(true); }

 private:
  using Clock = std::chrono::steady_clock;
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  size_t Pending() const { return body_.size() - read_offset_; }
  // One round of the transfer: unpause when the reader has caught up,
  // perform, collect the end, wait briefly for the socket unless what the
  // caller waits for (the headers, or else body bytes) is there. False,
  // with stop_error_ set, when the server has been silent for too long,
  // the transfer has lasted past its limit or it was cancelled.
  bool Step(bool for_headers);

  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::string body_;
  size_t read_offset_ = 0;
  bool follow_ = true;
  bool saw_location_ = false;
  std::string location_;     // of the latest response
  std::string raw_headers_;  // of the latest response
  Clock::duration idle_timeout_ = std::chrono::seconds(60);
  bool headers_done_ = false;
  bool paused_ = false;
  bool finished_ = false;
  int result_ = 0;
  Clock::time_point last_progress_;
  Clock::time_point deadline_ = Clock::time_point::max();
  std::atomic<bool> cancelled_{false};
  DWORD stop_error_ = 0;
};

}  // namespace plat::net

#endif  // PLATFORM_NET_INTERNAL_CURL_REQUEST_H_
