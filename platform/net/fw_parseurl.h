// The framework's URL parser: a URL split into its service, server, object
// (path with query and fragment), port and credentials.
#ifndef PLATFORM_NET_FW_PARSEURL_H_
#define PLATFORM_NET_FW_PARSEURL_H_

#include "base/ckl_widestring.h"
#include "platform/net/wininet_api.h"

// Service types.
inline constexpr DWORD FW_INET_SERVICE_FTP = 1;
inline constexpr DWORD FW_INET_SERVICE_GOPHER = 2;
inline constexpr DWORD FW_INET_SERVICE_HTTP = 3;
inline constexpr DWORD FW_INET_SERVICE_UNK = 0x1000;
inline constexpr DWORD FW_INET_SERVICE_FILE = FW_INET_SERVICE_UNK + 1;
inline constexpr DWORD FW_INET_SERVICE_MAILTO = FW_INET_SERVICE_UNK + 2;
inline constexpr DWORD FW_INET_SERVICE_MID = FW_INET_SERVICE_UNK + 3;
inline constexpr DWORD FW_INET_SERVICE_CID = FW_INET_SERVICE_UNK + 4;
inline constexpr DWORD FW_INET_SERVICE_NEWS = FW_INET_SERVICE_UNK + 5;
inline constexpr DWORD FW_INET_SERVICE_NNTP = FW_INET_SERVICE_UNK + 6;
inline constexpr DWORD FW_INET_SERVICE_PROSPERO = FW_INET_SERVICE_UNK + 7;
inline constexpr DWORD FW_INET_SERVICE_TELNET = FW_INET_SERVICE_UNK + 8;
inline constexpr DWORD FW_INET_SERVICE_WAIS = FW_INET_SERVICE_UNK + 9;
inline constexpr DWORD FW_INET_SERVICE_AFS = FW_INET_SERVICE_UNK + 10;
inline constexpr DWORD FW_INET_SERVICE_HTTPS = FW_INET_SERVICE_UNK + 11;

// Splits "scheme://[user[:password]@]server[:port][object]". The scheme
// names the service (case ignored; an unknown one is FW_INET_SERVICE_UNK).
// A backslash counts as a slash in the "//" after the scheme's colon and
// where it ends the server, so "http:\\host\x" gives "/x". The object keeps
// its query and fragment, is "/" when the URL has none, and keeps "." and
// ".." segments as written. Server, object, user and password are decoded
// from their %XX escapes (as UTF-8); an IPv6 server comes without its
// brackets. The port is the one written, else the
// service's default (80, 443, 21, 70; 0 for the others).
//
// FALSE when the URL has no scheme or no "//" (a "mailto:" address sets
// the service to FW_INET_SERVICE_MAILTO and still answers FALSE), when an
// HTTP, HTTPS or FTP URL names no server, when the port is not a number
// from 1 to 65535, or when the URL or a decoded part holds a control
// character; the outputs are then unspecified. Never fails otherwise.
BOOL FwParseURL(const CKL_WideString& url, DWORD& service, CKL_WideString& server,
                CKL_WideString& object, INTERNET_PORT& port, CKL_WideString& user,
                CKL_WideString& password);

#endif  // PLATFORM_NET_FW_PARSEURL_H_
