#include "js/engine/js_names.h"

#include <cstdint>

#include "js/engine/js_string.h"

namespace js_names {

// Laid out as a JSString: length, form (inline), then the units and their
// terminator.
struct StaticString {
  uint32_t length;
  uint32_t form;
  char16_t units[28];
};

constexpr StaticString Make(const char16_t* text) {
  StaticString made{};
  uint32_t length = 0;
  while (text[length]) {
    made.units[length] = text[length];
    ++length;
  }
  made.length = length;
  made.form = JSString::kInline;
  return made;
}

alignas(8) constexpr StaticString kNames[] = {
#define JS_NAME_TEXT(id, text) Make(text),
    JS_PREDEFINED_NAMES(JS_NAME_TEXT)
#undef JS_NAME_TEXT
};

static_assert(sizeof(kNames) / sizeof(kNames[0]) == kJSNameCount);
static_assert(offsetof(StaticString, units) == offsetof(JSString, units));

}  // namespace js_names

JSString* JSName(JSNameId id) {
  return reinterpret_cast<JSString*>(const_cast<js_names::StaticString*>(&js_names::kNames[id]));
}

JSString* JSDigitName(int digit) { return JSName(static_cast<JSNameId>(kJSN_Digit0 + digit)); }
