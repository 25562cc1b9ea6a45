// Readers of an HTTP response's header block as it came off the wire (the
// status line, header lines ending in "\r\n" or "\n", a blank line): the
// status, a header's value, the length, the byte range and the offered
// authentication schemes. Never fail on odd input: a part that cannot be
// read is reported as absent.
#ifndef PLATFORM_NET_HTTP_HEADER_BLOCK_H_
#define PLATFORM_NET_HTTP_HEADER_BLOCK_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::net {

// The three-digit code of the status line "HTTP/x y ..."; absent when the
// block does not start with one.
std::optional<int> HttpStatusOf(std::string_view block);

// The values of every header of that name (case ignored), blanks around
// them removed, in order.
std::vector<std::string> HttpHeaderValues(std::string_view block, std::string_view name);

// A decimal number of at most 18 digits and nothing else (blanks around it
// allowed); absent otherwise.
std::optional<int64_t> HttpDecimal(std::string_view text);

// A "Content-Range" value "bytes START-END/TOTAL" (TOTAL may be "*",
// given as -1); absent when malformed or START > END.
struct HttpByteRange {
  int64_t start = 0;
  int64_t end = 0;
  int64_t total = -1;
};
std::optional<HttpByteRange> HttpContentRange(std::string_view value);

// The authentication schemes the block's "WWW-Authenticate" (proxy false)
// or "Proxy-Authenticate" (proxy true) headers offer, as WinHTTP's scheme
// bits (Basic 1, NTLM 2, Digest 8, Negotiate 0x10; Passport never), and the
// first of them in the block's order (0 when none).
struct HttpAuthSchemes {
  uint32_t supported = 0;
  uint32_t first = 0;
};
HttpAuthSchemes HttpAuthSchemesOf(std::string_view block, bool proxy);

}  // namespace plat::net

#endif  // PLATFORM_NET_HTTP_HEADER_BLOCK_H_
