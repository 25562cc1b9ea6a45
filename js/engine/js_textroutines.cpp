#include "js/engine/js_textroutines.h"

#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_error.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_numconv.h"
#include "js/engine/js_string.h"

int32_t StringOrder(const JSString* a, const JSString* b) {
  if (a == b) return 0;
  if (a->length != b->length)
    return static_cast<int32_t>(static_cast<int64_t>(b->length) - static_cast<int64_t>(a->length));
  int order = std::memcmp(a->units, b->units, static_cast<size_t>(a->length) * sizeof(char16_t));
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

double NumberFromString(const JSString* s) { return JSTextToNumber(s->units, s->length); }

JSString* JSString_Substring(JSString* s, uint32_t start, uint32_t end) {
  if (start >= end) return JSName(kJSN_Empty);
  if (start == 0 && end == s->length) return s;
  return JSString::FromText(s->units + start, end - start);
}

JSString* JSString_Concat(const JSString* a, const JSString* b) {
  uint64_t length = uint64_t{a->length} + b->length;
  if (length > JSString::kMaxLength) return nullptr;
  JSString* text = JSString::Alloc(static_cast<uint32_t>(length));
  if (!text) return nullptr;
  std::memcpy(text->units, a->units, a->length * sizeof(char16_t));
  std::memcpy(text->units + a->length, b->units, b->length * sizeof(char16_t));
  return text;
}

int64_t JSText_Find(const char16_t* text, size_t length, const char16_t* pattern, size_t plen,
                    size_t from) {
  if (from > length || plen > length - from) return -1;
  if (plen == 0) return static_cast<int64_t>(from);
  size_t last = length - plen;
  for (size_t k = from; k <= last; ++k) {
    const char16_t* hit = JSFindUnit(text + k, last - k + 1, pattern[0]);
    if (!hit) return -1;
    k = static_cast<size_t>(hit - text);
    if (std::memcmp(text + k + 1, pattern + 1, (plen - 1) * sizeof(char16_t)) == 0)
      return static_cast<int64_t>(k);
  }
  return -1;
}

int64_t JSText_FindLast(const char16_t* text, size_t length, const char16_t* pattern, size_t plen,
                        size_t from) {
  if (plen > length) return -1;
  size_t k = length - plen;
  if (from < k) k = from;
  for (;;) {
    if (std::memcmp(text + k, pattern, plen * sizeof(char16_t)) == 0)
      return static_cast<int64_t>(k);
    if (k == 0) return -1;
    --k;
  }
}

JSValue* JSTextTooLongError(const char16_t* method) {
  return JSCreateRangeError(nullptr, 55, method, u"length");
}

JSTextBuilder::~JSTextBuilder() {
  if (block_) JSEngine_Free(block_);
}

bool JSTextBuilder::Grow(uint64_t needed) {
  uint64_t capacity = uint64_t{capacity_} * 2;
  if (capacity < 32) capacity = 32;
  if (capacity < needed) capacity = needed;
  if (capacity > JSString::kMaxLength) capacity = JSString::kMaxLength;
  JSString* grown = JSString::Alloc(static_cast<uint32_t>(capacity));
  if (!grown) {
    state_ = State::kNoMemory;
    return false;
  }
  char16_t* units = grown->InlineUnits();
  if (length_) std::memcpy(units, units_, size_t{length_} * sizeof(char16_t));
  // Only the builder knows the old block: it can go back at once instead
  // of waiting for a collection.
  if (block_) JSEngine_Free(block_);
  block_ = grown;
  units_ = units;
  capacity_ = static_cast<uint32_t>(capacity);
  return true;
}

bool JSTextBuilder::Append(const char16_t* units, size_t count) {
  if (state_ != State::kOk) return false;
  if (count > JSString::kMaxLength || length_ + count > JSString::kMaxLength) {
    state_ = State::kTooLong;
    return false;
  }
  if (count == 0) return true;
  if (count > capacity_ - length_ && !Grow(uint64_t{length_} + count)) return false;
  std::memcpy(units_ + length_, units, count * sizeof(char16_t));
  length_ += static_cast<uint32_t>(count);
  return true;
}

char16_t* JSTextBuilder::Extend(size_t count) {
  if (state_ != State::kOk) return nullptr;
  if (count > JSString::kMaxLength || length_ + count > JSString::kMaxLength) {
    state_ = State::kTooLong;
    return nullptr;
  }
  if (count > capacity_ - length_ && !Grow(uint64_t{length_} + count)) return nullptr;
  char16_t* room = units_ + length_;
  length_ += static_cast<uint32_t>(count);
  return room;
}

bool JSTextBuilder::Append(const JSString* text) { return Append(text->units, text->length); }

bool JSTextBuilder::AppendAscii(const char* text) {
  for (; *text; ++text)
    if (!AppendUnit(static_cast<unsigned char>(*text))) return false;
  return true;
}

void JSTextBuilder::Reserve(size_t count) {
  // Only an empty builder is presized, and modestly: growth by appending
  // doubles the capacity anyway.
  if (state_ != State::kOk || count == 0 || length_ != 0 || count <= capacity_) return;
  if (count > (1u << 20)) count = 1u << 20;
  Grow(count);
}

JSString* JSTextBuilder::Finish() {
  if (state_ != State::kOk) return nullptr;
  if (length_ == 0) return JSName(kJSN_Empty);
  JSString* text;
  if (capacity_ - length_ <= 16 + length_ / 8) {
    // Close enough to the length: the block becomes the string.
    text = block_;
    text->length = length_;
    units_[length_] = 0;
    block_ = nullptr;
  } else {
    text = JSString::FromText(units_, length_);
    if (!text) {
      state_ = State::kNoMemory;
      return nullptr;
    }
    JSEngine_Free(block_);
    block_ = nullptr;
  }
  units_ = nullptr;
  capacity_ = length_ = 0;
  return text;
}

JSValue* JSTextBuilder::Error() const {
  if (state_ == State::kTooLong) return JSTextTooLongError(method_);
  return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
}
