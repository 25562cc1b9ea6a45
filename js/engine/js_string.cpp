#include "js/engine/js_string.h"

#include <cstring>

#include "js/engine/js_alloc.h"

JSString* JSString::Alloc(uint32_t length, JSAllocContext* context) {
  if (length > kMaxLength) return nullptr;
  auto* text = static_cast<JSString*>(JSEngine_AllocateNoScan(context, ByteSize(length)));
  if (!text) return nullptr;
  text->length = length;
  text->units[length] = 0;
  return text;
}

JSString* JSString::FromText(const char16_t* text, size_t length, JSAllocContext* context) {
  if (length > kMaxLength) return nullptr;
  JSString* made = Alloc(static_cast<uint32_t>(length), context);
  if (made && length) std::memcpy(made->units, text, length * sizeof(char16_t));
  return made;
}

JSString* JSString::FromZ(const char16_t* text, JSAllocContext* context) {
  size_t length = 0;
  if (text) {
    while (text[length]) ++length;
  }
  return FromText(text, length, context);
}

JSString* JSString::Widen(const char* text, JSAllocContext* context) {
  size_t length = text ? std::strlen(text) : 0;
  if (length > kMaxLength) return nullptr;
  JSString* made = Alloc(static_cast<uint32_t>(length), context);
  if (!made) return nullptr;
  for (size_t i = 0; i < length; ++i) made->units[i] = static_cast<unsigned char>(text[i]);
  return made;
}

const char16_t* JSFindUnit(const char16_t* text, size_t count, char16_t unit) {
  for (size_t i = 0; i < count; ++i) {
    if (text[i] == unit) return text + i;
  }
  return nullptr;
}

uint32_t JSEngine_HashName(const char16_t* units, size_t count) {
  if (count == 0) return 0;
  uint32_t hash = 0;
  size_t words = (count + 1) / 2;
  for (size_t w = 0; w < words; ++w) {
    size_t i = w * 2;
    uint32_t word = units[i];
    if (i + 1 < count) word |= static_cast<uint32_t>(units[i + 1]) << 16;
    hash += word;
    if (w + 1 < words) hash *= 37;
  }
  return hash;
}

uint32_t JSEngine_KeyHash(const char16_t* units, size_t count) {
  if (count == 0) return 0;
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    if (units[i] < u'0' || units[i] > u'9') return JSEngine_HashName(units, count);
    value = value * 10 + (units[i] - u'0');
  }
  return value ^ 0x55555555u;
}
