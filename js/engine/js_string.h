// The engine's string record: a 32-bit length in UTF-16 units, the units and
// a terminating zero unit that the length does not count. Strings live on the
// collected heap, allocated no-scan, and are immutable once built; the
// collector reclaims them.
#ifndef JS_ENGINE_JS_STRING_H_
#define JS_ENGINE_JS_STRING_H_

#include <cstddef>
#include <cstdint>

struct JSAllocContext;

struct JSString {
  uint32_t length;
  char16_t units[];

  // Longest string that can be made.
  static constexpr uint32_t kMaxLength = 1073741819;

  // A string of `length` units left for the caller to fill; the terminator
  // is written. Null above kMaxLength or when the heap is exhausted. A null
  // context is the calling thread's collector.
  static JSString* Alloc(uint32_t length, JSAllocContext* context = nullptr);
  // Copies of a counted or zero-terminated wide text. Null as for Alloc.
  static JSString* FromText(const char16_t* text, size_t length, JSAllocContext* context = nullptr);
  static JSString* FromZ(const char16_t* text, JSAllocContext* context = nullptr);
  // A narrow zero-terminated text widened byte by byte (the message texts).
  static JSString* Widen(const char* text, JSAllocContext* context = nullptr);

  // Bytes a string of `length` units occupies.
  static constexpr size_t ByteSize(size_t length) {
    return sizeof(uint32_t) + (length + 1) * sizeof(char16_t);
  }
};

// The first occurrence of unit in text[0 .. count), or null.
const char16_t* JSFindUnit(const char16_t* text, size_t count, char16_t unit);

// The engine's text hash: the units in pairs as little-endian 32-bit words;
// h = (h + word) x 37 for all but the last word, which is only added; an odd
// final unit is added as a 16-bit value. Wraps at 32 bits; empty text is 0.
uint32_t JSEngine_HashName(const char16_t* units, size_t count);

// The hash of a property key: a non-empty text of decimal digits hashes to
// its decimal value (32-bit wrap-around) exclusive-or 0x55555555, so that a
// number key and its text meet; any other text to JSEngine_HashName.
uint32_t JSEngine_KeyHash(const char16_t* units, size_t count);

#endif  // JS_ENGINE_JS_STRING_H_
