// The WinHTTP client calls with Win32 names and behaviour: a session, a
// connection to one host and port, requests with added headers, server and
// proxy credentials, status and header queries, and reading the body. Built
// on libcurl like the WinINet calls beside it; certificates of a secure
// request are always verified.
//
// Proxies are what the caller sets: a session of the default access type
// uses none until WINHTTP_OPTION_PROXY names one, and the current user's
// configuration is the environment's static proxy (http_proxy,
// https_proxy, no_proxy); automatic detection and configuration scripts
// are never run, so WinHttpGetProxyForUrl always fails.
//
// Failures set the thread's last error: ERROR_WINHTTP_CANNOT_CONNECT when
// no connection is made, ERROR_WINHTTP_CONNECTION_ERROR when it breaks,
// ERROR_WINHTTP_TIMEOUT when a phase runs out of time, and the codes named
// below. The layer never asks for a resend (12032).
#ifndef PLATFORM_NET_WINHTTP_API_H_
#define PLATFORM_NET_WINHTTP_API_H_

#include "platform/net/wininet_api.h"
#include "platform/system/win_types.h"

// Access types of a session and of a proxy record.
inline constexpr DWORD WINHTTP_ACCESS_TYPE_DEFAULT_PROXY = 0;
inline constexpr DWORD WINHTTP_ACCESS_TYPE_NO_PROXY = 1;
inline constexpr DWORD WINHTTP_ACCESS_TYPE_NAMED_PROXY = 3;
inline constexpr LPCWSTR WINHTTP_NO_PROXY_NAME = nullptr;
inline constexpr LPCWSTR WINHTTP_NO_PROXY_BYPASS = nullptr;
inline constexpr LPCWSTR WINHTTP_NO_REFERER = nullptr;
inline constexpr LPCWSTR* WINHTTP_DEFAULT_ACCEPT_TYPES = nullptr;
inline constexpr LPCWSTR WINHTTP_NO_ADDITIONAL_HEADERS = nullptr;
inline constexpr LPVOID WINHTTP_NO_REQUEST_DATA = nullptr;
inline constexpr LPCWSTR WINHTTP_HEADER_NAME_BY_INDEX = nullptr;
inline constexpr LPDWORD WINHTTP_NO_HEADER_INDEX = nullptr;

// Request flags.
inline constexpr DWORD WINHTTP_FLAG_SECURE = 0x00800000;
inline constexpr DWORD WINHTTP_FLAG_REFRESH = 0x00000100;

// Options.
inline constexpr DWORD WINHTTP_OPTION_PROXY = 38;

// WinHttpAddRequestHeaders modifiers.
inline constexpr DWORD WINHTTP_ADDREQ_FLAG_ADD_IF_NEW = 0x10000000;
inline constexpr DWORD WINHTTP_ADDREQ_FLAG_ADD = 0x20000000;
inline constexpr DWORD WINHTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA = 0x40000000;
inline constexpr DWORD WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON = 0x01000000;
inline constexpr DWORD WINHTTP_ADDREQ_FLAG_REPLACE = 0x80000000;

// WinHttpQueryHeaders levels and modifiers.
inline constexpr DWORD WINHTTP_QUERY_CONTENT_LENGTH = 5;
inline constexpr DWORD WINHTTP_QUERY_STATUS_CODE = 19;
inline constexpr DWORD WINHTTP_QUERY_RAW_HEADERS_CRLF = 22;
inline constexpr DWORD WINHTTP_QUERY_CUSTOM = 65535;
inline constexpr DWORD WINHTTP_QUERY_FLAG_NUMBER = 0x20000000;

// Authentication schemes and targets.
inline constexpr DWORD WINHTTP_AUTH_SCHEME_BASIC = 0x01;
inline constexpr DWORD WINHTTP_AUTH_SCHEME_NTLM = 0x02;
inline constexpr DWORD WINHTTP_AUTH_SCHEME_PASSPORT = 0x04;
inline constexpr DWORD WINHTTP_AUTH_SCHEME_DIGEST = 0x08;
inline constexpr DWORD WINHTTP_AUTH_SCHEME_NEGOTIATE = 0x10;
inline constexpr DWORD WINHTTP_AUTH_TARGET_SERVER = 0;
inline constexpr DWORD WINHTTP_AUTH_TARGET_PROXY = 1;

// Automatic proxy options.
inline constexpr DWORD WINHTTP_AUTOPROXY_AUTO_DETECT = 0x01;
inline constexpr DWORD WINHTTP_AUTOPROXY_CONFIG_URL = 0x02;
inline constexpr DWORD WINHTTP_AUTO_DETECT_TYPE_DHCP = 0x01;
inline constexpr DWORD WINHTTP_AUTO_DETECT_TYPE_DNS_A = 0x02;

// URL cracking.
inline constexpr DWORD ICU_ESCAPE = 0x80000000;
inline constexpr DWORD ICU_DECODE = 0x10000000;
typedef int INTERNET_SCHEME;
inline constexpr INTERNET_SCHEME INTERNET_SCHEME_HTTP = 1;
inline constexpr INTERNET_SCHEME INTERNET_SCHEME_HTTPS = 2;

// Error codes.
inline constexpr DWORD ERROR_WINHTTP_TIMEOUT = 12002;
inline constexpr DWORD ERROR_WINHTTP_INTERNAL_ERROR = 12004;
inline constexpr DWORD ERROR_WINHTTP_INVALID_URL = 12005;
inline constexpr DWORD ERROR_WINHTTP_UNRECOGNIZED_SCHEME = 12006;
inline constexpr DWORD ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007;
inline constexpr DWORD ERROR_WINHTTP_INVALID_OPTION = 12009;
inline constexpr DWORD ERROR_WINHTTP_OPERATION_CANCELLED = 12017;
inline constexpr DWORD ERROR_WINHTTP_INCORRECT_HANDLE_TYPE = 12018;
inline constexpr DWORD ERROR_WINHTTP_INCORRECT_HANDLE_STATE = 12019;
inline constexpr DWORD ERROR_WINHTTP_CANNOT_CONNECT = 12029;
inline constexpr DWORD ERROR_WINHTTP_CONNECTION_ERROR = 12030;
inline constexpr DWORD ERROR_WINHTTP_RESEND_REQUEST = 12032;
inline constexpr DWORD ERROR_WINHTTP_HEADER_NOT_FOUND = 12150;
inline constexpr DWORD ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr DWORD ERROR_WINHTTP_SECURE_FAILURE = 12175;
inline constexpr DWORD ERROR_WINHTTP_AUTODETECTION_FAILED = 12180;

struct URL_COMPONENTS {
  DWORD dwStructSize;
  LPWSTR lpszScheme;
  DWORD dwSchemeLength;
  INTERNET_SCHEME nScheme;
  LPWSTR lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  LPWSTR lpszUserName;
  DWORD dwUserNameLength;
  LPWSTR lpszPassword;
  DWORD dwPasswordLength;
  LPWSTR lpszUrlPath;
  DWORD dwUrlPathLength;
  LPWSTR lpszExtraInfo;
  DWORD dwExtraInfoLength;
};
typedef URL_COMPONENTS* LPURL_COMPONENTS;

struct WINHTTP_PROXY_INFO {
  DWORD dwAccessType;
  LPWSTR lpszProxy;
  LPWSTR lpszProxyBypass;
};

// Filled by WinHttpGetIEProxyConfigForCurrentUser; the texts are
// GlobalAlloc blocks the caller frees with GlobalFree.
struct WINHTTP_CURRENT_USER_IE_PROXY_CONFIG {
  BOOL fAutoDetect;
  LPWSTR lpszAutoConfigUrl;
  LPWSTR lpszProxy;
  LPWSTR lpszProxyBypass;
};

struct WINHTTP_AUTOPROXY_OPTIONS {
  DWORD dwFlags;
  DWORD dwAutoDetectFlags;
  LPCWSTR lpszAutoConfigUrl;
  LPVOID lpvReserved;
  DWORD dwReserved;
  BOOL fAutoLogonIfChallenged;
};

// A session. agent names the client in every request's User-Agent.
// access_type DEFAULT_PROXY and NO_PROXY use no proxy, NAMED_PROXY uses
// proxy ("host:port", or "http=host:port;https=host:port" by scheme) with
// the bypass list (names separated by ';', ',' or blanks; "<local>" for
// names without a dot). Null on failure.
HINTERNET WinHttpOpen(LPCWSTR agent, DWORD access_type, LPCWSTR proxy, LPCWSTR proxy_bypass,
                      DWORD flags);

// Splits an "http" or "https" URL of length characters (0: up to the
// terminator). Each part is copied into its buffer when the caller gives
// one with its length (characters, terminator included; on return the
// length without it, or the length needed with ERROR_INSUFFICIENT_BUFFER),
// pointed at inside the URL when only the length is given, and skipped when
// both are zero. The path holds the query and fragment when the extra
// information is not asked for. ICU_ESCAPE (or ICU_DECODE) decodes "%XX"
// sequences of the copied parts. Other schemes fail with
// ERROR_WINHTTP_UNRECOGNIZED_SCHEME, a URL without a host or with a bad
// port with ERROR_WINHTTP_INVALID_URL.
BOOL WinHttpCrackUrl(LPCWSTR url, DWORD length, DWORD flags, LPURL_COMPONENTS components);

// WINHTTP_OPTION_PROXY on a session or request: buffer is a
// WINHTTP_PROXY_INFO of buffer_length bytes. Other options fail with
// ERROR_WINHTTP_INVALID_OPTION.
BOOL WinHttpSetOption(HINTERNET handle, DWORD option, LPVOID buffer, DWORD buffer_length);

// The environment's proxies as a static configuration: http_proxy and
// https_proxy (or their upper-case forms) as "http=...;https=...", no_proxy
// as the bypass list; never auto-detection, never a configuration URL.
// Empty members are null.
BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config);

// Always fails with ERROR_WINHTTP_AUTODETECTION_FAILED: no proxy script is
// fetched or run.
BOOL WinHttpGetProxyForUrl(HINTERNET session, LPCWSTR url, WINHTTP_AUTOPROXY_OPTIONS* options,
                           WINHTTP_PROXY_INFO* info);

// Time-outs in milliseconds (0 or negative: none) for a session's later
// requests or one request: name resolution and connection together limit
// reaching the server, send and receive the silence allowed afterwards.
BOOL WinHttpSetTimeouts(HINTERNET handle, int resolve, int connect, int send, int receive);

// A connection to server:port within session; nothing is sent yet.
HINTERNET WinHttpConnect(HINTERNET session, LPCWSTR server, INTERNET_PORT port, DWORD reserved);

// A request for object_name (the path with its query; blanks, controls,
// non-ASCII and the other bytes a URL may not hold are sent escaped as
// "%XX"). verb null means "GET"; version, referrer and accept types are
// ignored. flags:
// WINHTTP_FLAG_SECURE makes it an https request; WINHTTP_FLAG_REFRESH is
// accepted (nothing is cached).
HINTERNET WinHttpOpenRequest(HINTERNET connect, LPCWSTR verb, LPCWSTR object_name, LPCWSTR version,
                             LPCWSTR referrer, LPCWSTR* accept_types, DWORD flags);

// Adds a header block (length characters, (DWORD)-1 up to the terminator):
// it is split into lines at "\r\n", empty lines are dropped. With a
// COALESCE flag a header already present gets the new value appended after
// "," or ";"; REPLACE swaps it, ADD_IF_NEW adds only a new one.
BOOL WinHttpAddRequestHeaders(HINTERNET request, LPCWSTR headers, DWORD length, DWORD modifiers);

// Credentials for the server or the proxy, sent with the next
// WinHttpSendRequest by the scheme given.
BOOL WinHttpSetCredentials(HINTERNET request, DWORD target, DWORD scheme, LPCWSTR user,
                           LPCWSTR password, LPVOID reserved);

// The schemes a 401 (server) or 407 (proxy) response offers, the first of
// them, and the target. Passport is never offered. Fails with
// ERROR_WINHTTP_INCORRECT_HANDLE_STATE before a response and
// ERROR_WINHTTP_HEADER_NOT_FOUND when the response offers none.
BOOL WinHttpQueryAuthSchemes(HINTERNET request, LPDWORD supported, LPDWORD first, LPDWORD target);

// Sends the request (headers and body ignored: only none are supported)
// and starts the transfer.
BOOL WinHttpSendRequest(HINTERNET request, LPCWSTR headers, DWORD headers_length, LPVOID optional,
                        DWORD optional_length, DWORD total_length, DWORD_PTR context);
// Waits for the final response's headers.
BOOL WinHttpReceiveResponse(HINTERNET request, LPVOID reserved);

// STATUS_CODE and CONTENT_LENGTH (as a DWORD with FLAG_NUMBER, else as
// text), RAW_HEADERS_CRLF, or CUSTOM with the header's name. Texts are
// UTF-16 with a terminator, *buffer_length in bytes (without the
// terminator on success; the size needed with ERROR_INSUFFICIENT_BUFFER).
// A missing header fails with ERROR_WINHTTP_HEADER_NOT_FOUND.
BOOL WinHttpQueryHeaders(HINTERNET request, DWORD info_level, LPCWSTR name, LPVOID buffer,
                         LPDWORD buffer_length, LPDWORD index);

// Body bytes ready to read without waiting (waits for some; 0 at the end).
BOOL WinHttpQueryDataAvailable(HINTERNET request, LPDWORD available);
// Reads until the buffer is full or the body ends (*read 0 at the end); a
// failure after some bytes is reported by the next read.
BOOL WinHttpReadData(HINTERNET request, LPVOID buffer, DWORD to_read, LPDWORD read);

// Closes a session, connection or request; each stays usable by the
// handles made from it until they are closed. Closing a request from
// another thread ends a call blocked on it (waiting for the response or
// reading the body): it fails with ERROR_WINHTTP_OPERATION_CANCELLED, or a
// read that had some bytes already returns them.
BOOL WinHttpCloseHandle(HINTERNET handle);

#endif  // PLATFORM_NET_WINHTTP_API_H_
