// Helpers shared by the regular-expression compiler and matcher: operand
// access and the fixed ASCII character classes.
#ifndef JS_ENGINE_JS_REGEXP_MATCHER_IMP_H_
#define JS_ENGINE_JS_REGEXP_MATCHER_IMP_H_

#include <cstdint>

namespace js_regexp {

inline uint32_t Read32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void Write32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// White space is 9-13 and 32; word characters are ASCII letters, digits and
// "_"; nothing from 128 up belongs to either.
inline bool IsDigitCode(uint32_t c) { return c >= u'0' && c <= u'9'; }
inline bool IsSpaceCode(uint32_t c) { return (c >= 9 && c <= 13) || c == 32; }
inline bool IsWordCode(uint32_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigitCode(c) || c == u'_';
}
// Only a-z fold, so that matching never depends on the process locale.
inline uint32_t UpperCode(uint32_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

}  // namespace js_regexp

#endif  // JS_ENGINE_JS_REGEXP_MATCHER_IMP_H_
