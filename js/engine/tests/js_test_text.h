// Text conversions the engine's test helpers share: script text read from
// UTF-8 without checks, and units written back as ASCII with the others
// escaped, so that a result or a tree compares as one plain string.
#ifndef JS_ENGINE_TESTS_JS_TEST_TEXT_H_
#define JS_ENGINE_TESTS_JS_TEST_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "js/engine/js_textroutines.h"

namespace js_test_text {

// UTF-8 to UTF-16 without validation: a lead byte takes the next bytes
// whatever they are, a stray continuation byte stands for itself. Unlike
// JSScriptText_FromUtf8, malformed seeds reach the parser as they are.
inline std::u16string LenientUtf16(std::string_view utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    uint32_t code_point = extra ? byte & (0x3F >> extra) : byte;
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
      code_point = (code_point << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    JSText_PutCodePoint(out, code_point);
  }
  return out;
}

// Units 0x20 to 0x7E as they are, every other unit as "\u" and four hex
// digits written by `escape` ("\\u%04X" or "\\u%04x").
inline std::string EscapedAscii(const char16_t* units, size_t length, const char* escape) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const char16_t unit = units[i];
    if (unit >= 0x20 && unit < 0x7F) {
      out.push_back(static_cast<char>(unit));
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof(buffer), escape, static_cast<unsigned>(unit));
      out += buffer;
    }
  }
  return out;
}

}  // namespace js_test_text

#endif  // JS_ENGINE_TESTS_JS_TEST_TEXT_H_
