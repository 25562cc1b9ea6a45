// Text forms of regular-expression results shared by the matcher and object
// tests.
#ifndef JS_ENGINE_TESTS_JS_REGEXP_TEST_UTIL_H_
#define JS_ENGINE_TESTS_JS_REGEXP_TEST_UTIL_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "js/engine/js_regexp_matcher.h"

namespace js_regexp_test {

inline uint32_t Len(std::u16string_view text) { return static_cast<uint32_t>(text.size()); }

// UTF-8 with control characters escaped (\b \t \n, else \xHH).
inline std::string Show(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c == 8) {
      out += "\\b";
    } else if (c == 9) {
      out += "\\t";
    } else if (c == 10) {
      out += "\\n";
    } else if (c < 32) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
      out += hex;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// "none", or the index and the quoted match followed by each group quoted,
// "-" for a group that did not take part.
inline std::string Describe(RegExpMatcher* m, std::u16string_view subject, int start) {
  if (!m->Test(subject.data(), Len(subject), start)) return "none";
  RegExpRange whole = m->Match();
  std::string out = std::to_string(whole.start) + " \"" +
                    Show(subject.substr(whole.start, whole.end - whole.start)) + "\"";
  for (uint32_t i = 0; i < m->GroupCount(); ++i) {
    RegExpRange g = m->Group(i);
    if (g.start < 0)
      out += " -";
    else
      out += " \"" + Show(subject.substr(g.start, g.end - g.start)) + "\"";
  }
  return out;
}

}  // namespace js_regexp_test

#endif  // JS_ENGINE_TESTS_JS_REGEXP_TEST_UTIL_H_
