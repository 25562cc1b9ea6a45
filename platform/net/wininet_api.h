// The HTTP client calls of the layer with Win32 names and behaviour: a
// session, a request opened from a URL, its status and length, reading its
// body, and closing handles. Built on libcurl; certificates are always
// verified, and proxies come from the environment exactly as curl reads
// them (http_proxy, HTTPS_PROXY, ALL_PROXY, NO_PROXY).
//
// Failures set the thread's last error to a WinINet code (ERROR_INTERNET_*
// below, or ERROR_INVALID_HANDLE / ERROR_INVALID_PARAMETER /
// ERROR_INSUFFICIENT_BUFFER), mapped from curl's result in one table.
#ifndef PLATFORM_NET_WININET_API_H_
#define PLATFORM_NET_WININET_API_H_

#include "platform/system/win_types.h"

typedef void* HINTERNET;
typedef WORD INTERNET_PORT;

// Session access types.
inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;

// Request flags. The transfer type does not change what HTTP reads; the
// cache flags are accepted and ignored (the layer keeps no response cache).
inline constexpr DWORD INTERNET_FLAG_TRANSFER_ASCII = 0x00000001;
inline constexpr DWORD INTERNET_FLAG_TRANSFER_BINARY = 0x00000002;
inline constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
inline constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;
inline constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
inline constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;
inline constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
inline constexpr DWORD INTERNET_FLAG_PASSIVE = 0x08000000;
inline constexpr DWORD INTERNET_FLAG_EXISTING_CONNECT = 0x20000000;

// Default ports.
inline constexpr WORD INTERNET_DEFAULT_FTP_PORT = 21;
inline constexpr WORD INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr WORD INTERNET_DEFAULT_HTTPS_PORT = 443;

// Request header flags.
inline constexpr DWORD HTTP_ADDREQ_FLAG_ADD_IF_NEW = 0x10000000;
inline constexpr DWORD HTTP_ADDREQ_FLAG_ADD = 0x20000000;
inline constexpr DWORD HTTP_ADDREQ_FLAG_REPLACE = 0x80000000;

// FTP transfer types.
inline constexpr DWORD FTP_TRANSFER_TYPE_ASCII = 0x00000001;
inline constexpr DWORD FTP_TRANSFER_TYPE_BINARY = 0x00000002;

// HTTP status codes asking for credentials.
inline constexpr DWORD HTTP_STATUS_DENIED = 401;
inline constexpr DWORD HTTP_STATUS_PROXY_AUTH_REQ = 407;

// Flags of the internet error dialog.
inline constexpr DWORD FLAGS_ERROR_UI_FILTER_FOR_ERRORS = 0x01;
inline constexpr DWORD FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS = 0x02;
inline constexpr DWORD FLAGS_ERROR_UI_FLAGS_GENERATE_DATA = 0x04;

// HttpQueryInfoW levels and modifiers.
inline constexpr DWORD HTTP_QUERY_CONTENT_TYPE = 1;
inline constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
inline constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
inline constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

// WinINet error codes.
inline constexpr DWORD INTERNET_ERROR_BASE = 12000;
inline constexpr DWORD ERROR_INTERNET_OUT_OF_HANDLES = 12001;
inline constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr DWORD ERROR_INTERNET_EXTENDED_ERROR = 12003;
inline constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
inline constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
inline constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr DWORD ERROR_INTERNET_INVALID_OPTION = 12009;
inline constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
inline constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
inline constexpr DWORD ERROR_INTERNET_LOGIN_FAILURE = 12015;
inline constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
inline constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
inline constexpr DWORD ERROR_INTERNET_FORCE_RETRY = 12032;
inline constexpr DWORD ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;
inline constexpr DWORD ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;
inline constexpr DWORD ERROR_INTERNET_SEC_CERT_ERRORS = 12055;
inline constexpr DWORD ERROR_INTERNET_SEC_CERT_REV_FAILED = 12057;
inline constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;
inline constexpr DWORD ERROR_INTERNET_INVALID_CA = 12045;
inline constexpr DWORD ERROR_INTERNET_REDIRECT_FAILED = 12156;
inline constexpr DWORD ERROR_INTERNET_PROXY_SERVER_UNREACHABLE = 12165;
inline constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED_PROXY =
    ERROR_INTERNET_PROXY_SERVER_UNREACHABLE;
inline constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
inline constexpr DWORD ERROR_FTP_TRANSFER_IN_PROGRESS = 12110;
inline constexpr DWORD ERROR_FTP_DROPPED = 12111;

// A session. agent names the client in the requests' User-Agent (null for
// curl's default). access_type PRECONFIG takes the environment's proxies as
// curl does, DIRECT uses none, PROXY uses proxy (a "host:port" or URL) with
// proxy_bypass (names separated by ';', ',' or ' ') as its no-proxy list
// when given. Unknown access types fail with ERROR_INVALID_PARAMETER. Returns
// an owned handle; release with InternetCloseHandle. Null on failure.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD access_type, LPCWSTR proxy, LPCWSTR proxy_bypass,
                        DWORD flags);

// Opens url ("http://" or "https://"; other schemes fail with
// ERROR_INTERNET_UNRECOGNIZED_SCHEME) within session and reads the
// response's status line and headers; redirects are followed unless
// INTERNET_FLAG_NO_AUTO_REDIRECT. headers (headers_length characters, or
// up to the terminator when it is (DWORD)-1 or 0) are added to the request.
// Any status counts as opened: the caller asks HTTP_QUERY_STATUS_CODE.
// context is kept with the request. Returns an owned handle; release with
// InternetCloseHandle before the session. Null on failure; with
// ERROR_INTERNET_OPERATION_CANCELLED when another thread closed the session
// meanwhile, and with ERROR_INTERNET_TIMEOUT when the session's transfer
// limit (plat::net::SetSessionTransferLimit) ran out.
HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headers_length,
                           DWORD flags, DWORD_PTR context);

// HTTP_QUERY_STATUS_CODE and HTTP_QUERY_CONTENT_LENGTH of a request. With
// HTTP_QUERY_FLAG_NUMBER the buffer takes a DWORD; otherwise the decimal
// text in UTF-16 with its terminator, *buffer_length in bytes (set to the
// length without the terminator on success, or to the size needed with
// ERROR_INSUFFICIENT_BUFFER). A response without a length header fails with
// ERROR_HTTP_HEADER_NOT_FOUND. index may be null.
BOOL HttpQueryInfoW(HINTERNET request, DWORD info_level, LPVOID buffer, LPDWORD buffer_length,
                    LPDWORD index);

// Reads up to to_read bytes of the body into buffer; *read is 0 at the
// end. Blocks until data, the end or a failure arrives; fails with
// ERROR_INTERNET_TIMEOUT once the session's transfer limit has run out
// before the body's end.
BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD to_read, LPDWORD read);

// Closes a session or request handle. FALSE with ERROR_INVALID_HANDLE for a
// handle that is not open. Closing a session before its requests is
// allowed: the requests stay usable until they are closed. Closing a
// request from another thread ends a read blocked on it, which fails with
// ERROR_INTERNET_OPERATION_CANCELLED; closing a session from another thread
// ends the InternetOpenUrlW calls still waiting on it in the same way.
BOOL InternetCloseHandle(HINTERNET handle);

namespace plat::net {
// The layer's own: every request of session opened from now on may last
// limit_ms as a whole, from its open to the body's end, however steadily
// bytes come (0, the default: no limit). FALSE with ERROR_INVALID_HANDLE
// for a handle that is not an open session.
BOOL SetSessionTransferLimit(HINTERNET session, DWORD limit_ms);
}  // namespace plat::net

#endif  // PLATFORM_NET_WININET_API_H_
