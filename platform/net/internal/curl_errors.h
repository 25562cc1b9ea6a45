// The one table from curl's result codes to the Win32 and WinINet error
// codes the layer's callers test.
#ifndef PLATFORM_NET_INTERNAL_CURL_ERRORS_H_
#define PLATFORM_NET_INTERNAL_CURL_ERRORS_H_

#include "platform/system/win_types.h"

namespace plat::net {

// The error code for a CURLcode (passed as int so this header stays free
// of curl's). 0 (CURLE_OK) gives ERROR_SUCCESS; a code the table does not
// name gives ERROR_INTERNET_INTERNAL_ERROR. Never fails.
DWORD Win32ErrorFromCurl(int curl_code);

}  // namespace plat::net

#endif  // PLATFORM_NET_INTERNAL_CURL_ERRORS_H_
