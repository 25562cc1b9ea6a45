// Text routines the built-ins share: the engine's order of two strings, the
// string-to-number conversion under its built-in name, counted searches
// that never stop at a zero unit, and a text builder that refuses to grow
// past the longest engine string.
#ifndef JS_ENGINE_JS_TEXTROUTINES_H_
#define JS_ENGINE_JS_TEXTROUTINES_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_outbuffer.h"

struct JSString;
struct JSValue;

// Lengths first: when they differ, length(b) - length(a) (the longer string
// orders first); otherwise the UTF-16 data compared byte by byte in memory
// order (low byte of each unit first): -1, 0 or 1.
int32_t StringOrder(const JSString* a, const JSString* b);

// The engine's string-to-number conversion of s's units.
double NumberFromString(const JSString* s);

// Units start .. end-1 of s (start <= end <= length); the shared empty
// string when start == end, s itself for the whole text. Null when the heap
// is exhausted.
JSString* JSString_Substring(JSString* s, uint32_t start, uint32_t end);

// a followed by b. Null when the result would be longer than
// JSString::kMaxLength or the heap is exhausted.
JSString* JSString_Concat(const JSString* a, const JSString* b);

// The first position k >= from with text[k .. k + plen) == pattern, or -1.
// An empty pattern is found at from (when from <= length).
int64_t JSText_Find(const char16_t* text, size_t length, const char16_t* pattern, size_t plen,
                    size_t from);
// The largest position k <= from with the pattern entirely inside the text,
// or -1.
int64_t JSText_FindLast(const char16_t* text, size_t length, const char16_t* pattern, size_t plen,
                        size_t from);

// The value of a hexadecimal digit; -1 for any other unit.
constexpr int JSText_HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// The value of a digit of radixes up to 36 (letters of either case after
// 9); 99, more than any radix, for any other unit.
constexpr int JSText_RadixDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
  return 99;
}

// Appends a code point as UTF-16 units: one unit below 0x10000, a surrogate
// pair from there. The callers that decode leniently pass what they read
// unchecked; past 0x10FFFF the high unit then lies outside the surrogates.
template <typename Units>
inline void JSText_PutCodePoint(Units& out, uint32_t code_point) {
  if (code_point < 0x10000) {
    out.push_back(static_cast<char16_t>(code_point));
    return;
  }
  code_point -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
}

// Builds a text on the collected heap, in a string block of its own that
// grows by doubling and is handed out as the result when little of it is
// left unused (so the text is not copied once more at the end). Every
// append checks the total against JSString::kMaxLength before anything is
// allocated; once an append fails the builder stays failed and Error()
// gives the exception to throw.
class JSTextBuilder {
 public:
  enum class State { kOk, kTooLong, kNoMemory };

  // method: the method named by the range error ("String.prototype.concat").
  explicit JSTextBuilder(const char16_t* method) : method_(method) {}
  // Returns the block at once unless it was handed out.
  ~JSTextBuilder();
  JSTextBuilder(const JSTextBuilder&) = delete;
  JSTextBuilder& operator=(const JSTextBuilder&) = delete;

  bool Append(const char16_t* units, size_t count);
  bool Append(const JSString* text);
  bool AppendUnit(char16_t unit) {
    if (state_ == State::kOk && length_ < capacity_) {
      units_[length_++] = unit;
      return true;
    }
    return Append(&unit, 1);
  }
  bool AppendAscii(const char* text);
  // Appends count units for the caller to write at once, before any other
  // call; null when the builder failed (or fails now).
  char16_t* Extend(size_t count);
  // Reserves room for count more units (a hint; never beyond the limit).
  void Reserve(size_t count);

  uint64_t Length() const { return length_; }
  State Status() const { return state_; }
  bool Ok() const { return state_ == State::kOk; }
  // The text built so far as a new string; null when the heap is exhausted
  // (Status then says so). The builder is empty afterwards.
  JSString* Finish();
  // The exception for a failed builder: the RangeError "<method> length out
  // of range" for a text that would be too long, "out of memory" otherwise.
  JSValue* Error() const;

 private:
  bool Grow(uint64_t needed);

  const char16_t* method_;
  JSString* block_ = nullptr;  // inline string of capacity_ units
  char16_t* units_ = nullptr;  // block_'s units
  uint32_t capacity_ = 0;
  uint32_t length_ = 0;
  State state_ = State::kOk;
};

// The RangeError of a text longer than an engine string can hold, for a
// method: "<method> length out of range".
JSValue* JSTextTooLongError(const char16_t* method);

#endif  // JS_ENGINE_JS_TEXTROUTINES_H_
