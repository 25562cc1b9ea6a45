// Response header blocks through the readers WinHTTP's queries and the
// bookstore's transfer use: the status, the length, the byte range and the
// offered authentication schemes. Replayed by the tests through
// Net_WinHttpHeadersFuzzOne.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/http_header_block.h"

int Net_WinHttpHeadersFuzzOne(const uint8_t* data, size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  (void)plat::net::HttpStatusOf(block);
  for (const auto& value : plat::net::HttpHeaderValues(block, "content-length"))
    (void)plat::net::HttpDecimal(value);
  for (const auto& value : plat::net::HttpHeaderValues(block, "Content-Range")) {
    const auto range = plat::net::HttpContentRange(value);
    if (range && (range->start > range->end || (range->total >= 0 && range->total <= range->end)))
      __builtin_trap();
  }
  (void)plat::net::HttpAuthSchemesOf(block, false);
  const auto schemes = plat::net::HttpAuthSchemesOf(block, true);
  if (schemes.first && !(schemes.supported & schemes.first)) __builtin_trap();
  if (schemes.supported & 0x04) __builtin_trap();  // Passport is never offered
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Net_WinHttpHeadersFuzzOne(data, size);
}
#endif
