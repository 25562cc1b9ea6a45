// The URL moniker calls of the layer: downloading a URL into the cache
// folder, and handing a hyperlink to a hosting container.
#ifndef PLATFORM_NET_URLMON_API_H_
#define PLATFORM_NET_URLMON_API_H_

#include "platform/system/win_types.h"

struct IUnknown;
struct IBindCtx;
struct IBindStatusCallback;

// URL moniker results.
inline constexpr HRESULT INET_E_RESOURCE_NOT_FOUND = static_cast<HRESULT>(0x800C0005);
inline constexpr HRESULT INET_E_DOWNLOAD_FAILURE = static_cast<HRESULT>(0x800C0008);
inline constexpr HRESULT INET_E_UNKNOWN_PROTOCOL = static_cast<HRESULT>(0x800C000D);

// Downloads url ("http://" or "https://", redirects followed) into a new
// file of the layer's cache folder ("kelstreader/urlcache" under the
// Internet-cache folder), named after the URL's last path segment
// ("name[N].ext" when the name is taken), and writes its path with the
// terminator into file_name (file_name_chars units). The file stays for the
// caller; a failed download leaves no file. caller and callback are not
// used. S_OK; E_INVALIDARG for a null url or file_name or no room;
// INET_E_UNKNOWN_PROTOCOL for another scheme; INET_E_RESOURCE_NOT_FOUND for
// an answer outside 200-299; INET_E_DOWNLOAD_FAILURE when the connection or
// the transfer failed, or lasted longer than plat::net::WaitedTransferLimit()
// (waited_transfer.h) as a whole; HRESULT_FROM_WIN32 of the file error when the cache
// file could not be written; HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)
// when the path does not fit.
HRESULT URLDownloadToCacheFileW(IUnknown* caller, LPCWSTR url, LPWSTR file_name,
                                DWORD file_name_chars, DWORD reserved,
                                IBindStatusCallback* callback);

// No container ever hosts the program on this system, so there is no one
// to navigate: always E_NOTIMPL.
HRESULT HlinkSimpleNavigateToString(LPCWSTR target, LPCWSTR location, LPCWSTR target_frame,
                                    IUnknown* hlink_site, IBindCtx* bind_context,
                                    IBindStatusCallback* callback, DWORD navigate_flags,
                                    DWORD reserved);

#endif  // PLATFORM_NET_URLMON_API_H_
