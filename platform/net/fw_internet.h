// The framework's internet classes: a session, HTTP connections with their
// requests, FTP connections, and the credentials dialog a request answered
// 401 or 407 shows. No exceptions: failures answer null or FALSE with the
// thread's last error set to a WinINet code (wininet_api.h).
// Certificates are always verified.
#ifndef PLATFORM_NET_FW_INTERNET_H_
#define PLATFORM_NET_FW_INTERNET_H_

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/net/wininet_api.h"

namespace plat::net {
struct SessionSettings;
class CurlRequest;
}  // namespace plat::net

class FwHttpConnection;
class FwFtpConnection;
class FwHttpFile;

// Holds how servers are reached: the User-Agent and the proxy settings
// (INTERNET_OPEN_TYPE_PRECONFIG: the environment's, as curl reads them).
// Connections copy them, so they may outlive the session.
class FwInternetSession {
 public:
  explicit FwInternetSession(const CKL_WideString& agent = CKL_WideString(),
                             DWORD access_type = INTERNET_OPEN_TYPE_PRECONFIG,
                             const CKL_WideString& proxy = CKL_WideString(),
                             const CKL_WideString& proxy_bypass = CKL_WideString());
  ~FwInternetSession();
  FwInternetSession(const FwInternetSession&) = delete;
  FwInternetSession& operator=(const FwInternetSession&) = delete;

  // port 0: the default of the scheme (INTERNET_FLAG_SECURE in flags:
  // HTTPS). Nothing is sent yet. Returns an owned connection; null for an
  // empty server (ERROR_INVALID_PARAMETER).
  std::unique_ptr<FwHttpConnection> GetHttpConnection(const CKL_WideString& server, DWORD flags,
                                                      INTERNET_PORT port,
                                                      const CKL_WideString& user,
                                                      const CKL_WideString& password);
  // Connects and logs in (anonymously without a user); passive selects
  // the data connection's mode. Returns an owned connection; null with the
  // last error set when the server cannot be reached or refuses the login.
  std::unique_ptr<FwFtpConnection> GetFtpConnection(const CKL_WideString& server,
                                                    const CKL_WideString& user,
                                                    const CKL_WideString& password,
                                                    INTERNET_PORT port, bool passive);
  // Every HTTP request of the connections got from now on may last
  // limit_ms as a whole, from its send to the reply's end and across the
  // redirects EndRequest follows, however steadily bytes come (0, the
  // default: no limit); past it EndRequest and Read fail with
  // ERROR_INTERNET_TIMEOUT. A new EndRequest (a retry with credentials)
  // starts the limit again.
  void SetTransferLimit(DWORD limit_ms);
  void Close() {}

 private:
  std::unique_ptr<plat::net::SessionSettings> settings_;
};

class FwHttpConnection {
 public:
  ~FwHttpConnection();
  FwHttpConnection(const FwHttpConnection&) = delete;
  FwHttpConnection& operator=(const FwHttpConnection&) = delete;

  // A request of verb ("GET", "POST") for object (a path with its query,
  // as decoded text; it is escaped again for the wire). flags may add
  // INTERNET_FLAG_SECURE, and INTERNET_FLAG_NO_AUTO_REDIRECT, with which no
  // redirect is followed: its reply is the reply. Nothing is sent until SendRequestEx/EndRequest.
  // Returns an owned request; null for an empty verb.
  std::unique_ptr<FwHttpFile> OpenRequest(const CKL_WideString& verb, const CKL_WideString& object,
                                          DWORD flags = INTERNET_FLAG_EXISTING_CONNECT);
  void Close() {}

 private:
  friend class FwInternetSession;
  friend class FwHttpFile;
  FwHttpConnection() = default;

  std::unique_ptr<plat::net::SessionSettings> settings_;
  std::string server_;
  INTERNET_PORT port_ = 0;
  bool secure_ = false;
  std::string user_;
  std::string password_;
};

// One request and its reply. A body is written between SendRequestEx and
// EndRequest; EndRequest sends the request and waits for the reply's
// headers. A redirect is followed only to the same scheme, server and port
// (at most 5 times; 307 and 308 repeat the body, the others fetch the new
// address); a redirect elsewhere is itself the reply. The request's own
// "Content-Length" is always the length of the body written.
class FwHttpFile {
 public:
  ~FwHttpFile();
  FwHttpFile(const FwHttpFile&) = delete;
  FwHttpFile& operator=(const FwHttpFile&) = delete;

  // headers: "\r\n"-separated "Name: value" lines. HTTP_ADDREQ_FLAG_ADD_IF_NEW
  // skips a line whose name is already present (case ignored);
  // HTTP_ADDREQ_FLAG_REPLACE replaces it. FALSE for a line without ":".
  BOOL AddRequestHeaders(const CKL_WideString& headers, DWORD flags = HTTP_ADDREQ_FLAG_ADD_IF_NEW);
  // Starts a body; total_length is the caller's announced length (a hint).
  BOOL SendRequestEx(DWORD total_length);
  BOOL Write(const void* data, UINT count);
  // Sends the request (again, after a retry: the same body). FALSE with the
  // last error set when no reply came.
  BOOL EndRequest();
  // The reply's status code; FALSE before a reply.
  BOOL QueryInfoStatusCode(DWORD& status) const;
  // HTTP_QUERY_CONTENT_TYPE or HTTP_QUERY_CONTENT_LENGTH as text; FALSE
  // with ERROR_HTTP_HEADER_NOT_FOUND when the reply has none.
  BOOL QueryInfo(DWORD info_level, CKL_WideString& value) const;
  // Reads the reply's body as it arrives: the number of bytes read, 0 at
  // its end or on failure (the last error is then set).
  UINT Read(void* buffer, UINT count);
  // Credentials of the next EndRequest for the server or the proxy.
  void SetCredentials(const CKL_WideString& user, const CKL_WideString& password);
  void SetProxyCredentials(const CKL_WideString& user, const CKL_WideString& password);
  const std::string& ServerName() const { return server_; }
  void Close();
  // Ends the request from any thread: a call blocked on it (EndRequest,
  // Read) ends within a tenth of a second, and it and every later one fail
  // with ERROR_INTERNET_OPERATION_CANCELLED. Must not race the file's
  // destruction. Never fails.
  void Abort();

 private:
  friend class FwHttpConnection;
  FwHttpFile() = default;
  std::string UrlFor(const std::string& escaped_object) const;
  bool SameOrigin(const std::string& url) const;
  bool Send(const std::string& url, bool with_body, std::chrono::steady_clock::time_point deadline);

  std::unique_ptr<plat::net::SessionSettings> settings_;
  std::string server_;
  INTERNET_PORT port_ = 0;
  bool secure_ = false;
  std::string verb_;
  std::string object_;  // escaped
  bool follow_redirects_ = true;
  std::vector<std::string> headers_;
  std::string body_;
  std::string user_;
  std::string password_;
  std::string proxy_user_;
  std::string proxy_password_;
  // Replaced only by the owner's thread, under abort_lock_, which Abort
  // takes to reach it from another.
  std::unique_ptr<plat::net::CurlRequest> request_;
  std::mutex abort_lock_;
  std::atomic<bool> aborted_{false};
};

class FwFtpConnection {
 public:
  ~FwFtpConnection();
  FwFtpConnection(const FwFtpConnection&) = delete;
  FwFtpConnection& operator=(const FwFtpConnection&) = delete;

  // Changes the server's current folder ("/..." from the root, others from
  // the current one); FALSE when the server refuses it.
  BOOL SetCurrentDirectory(const CKL_WideString& folder);
  // Stores the local file under remote (from the current folder unless it
  // starts with "/"). FALSE with the last error set on failure.
  BOOL PutFile(const CKL_WideString& local, const CKL_WideString& remote,
               DWORD flags = FTP_TRANSFER_TYPE_BINARY);
  void Close();

 private:
  friend class FwInternetSession;
  struct State;
  FwFtpConnection();
  bool Login();

  std::unique_ptr<State> state_;
};

// Stands for the system's internet error dialog. For a request answered
// 401 or 407 (error 0 with FLAGS_ERROR_UI_FILTER_FOR_ERRORS) it asks for a
// user name and password in a modal dialog ("Enter Network Password")
// owned by parent: OK stores them in the request for its next EndRequest
// and answers ERROR_INTERNET_FORCE_RETRY; Cancel answers ERROR_CANCELLED.
// Any other request answers ERROR_SUCCESS without a dialog.
DWORD FwInternetErrorDlg(HWND parent, FwHttpFile* file, DWORD error, DWORD flags);

// Control ids of the credentials dialog.
inline constexpr int kFwCredentialsUserId = 1001;
inline constexpr int kFwCredentialsPasswordId = 1002;
inline constexpr int kFwCredentialsServerId = 1003;

#endif  // PLATFORM_NET_FW_INTERNET_H_
