#include "js/engine/js_string.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "js/engine/js_alloc.h"

namespace {

// What follows the header of a pair, and of a pair once joined.
struct PairParts {
  union {
    JSString* left;  // kPair
    char16_t* data;  // kJoined
  };
  JSString* right;  // kPair; null once joined
};

PairParts* PartsOf(const JSString* s) {
  return reinterpret_cast<PairParts*>(const_cast<char*>(reinterpret_cast<const char*>(s)) +
                                      JSString::kHeaderBytes);
}

thread_local JSStringConcatStats t_stats{};

// Copies the units of s into out[0 .. s->length), walking unjoined pairs
// without recursion (a text built by appending is a long chain of pairs).
// Parts are written from the end backwards, so that the left chain of an
// appended text never grows the stack of pending parts.
void CopyUnits(const JSString* s, char16_t* out) {
  std::vector<const JSString*> pending;
  pending.push_back(s);
  size_t end = s->length;
  while (!pending.empty()) {
    const JSString* part = pending.back();
    pending.pop_back();
    if (part->form == JSString::kPair) {
      PairParts* parts = PartsOf(part);
      pending.push_back(parts->left);
      pending.push_back(parts->right);
      continue;
    }
    const char16_t* units =
        part->form == JSString::kInline ? part->InlineUnits() : PartsOf(part)->data;
    end -= part->length;
    std::memcpy(out + end, units, size_t{part->length} * sizeof(char16_t));
  }
}

}  // namespace

JSString* JSString::Alloc(uint32_t length, JSAllocContext* context) {
  if (length > kMaxLength) return nullptr;
  auto* text = static_cast<JSString*>(JSEngine_AllocateNoScan(context, ByteSize(length)));
  if (!text) return nullptr;
  text->length = length;
  text->form = kInline;
  text->InlineUnits()[length] = 0;
  return text;
}

JSString* JSString::Concat(const JSString* left, const JSString* right, JSAllocContext* context) {
  if (left->length == 0) return const_cast<JSString*>(right);
  if (right->length == 0) return const_cast<JSString*>(left);
  uint64_t length = uint64_t{left->length} + right->length;
  if (length > kMaxLength) return nullptr;
  if (length > kPairMinLength && length <= kPairMaxLength) {
    // Scanned: the parts (and later the joined block) are reached through it.
    auto* pair =
        static_cast<JSString*>(JSEngine_Allocate(context, kHeaderBytes + sizeof(PairParts)));
    if (!pair) return nullptr;
    pair->length = static_cast<uint32_t>(length);
    pair->form = kPair;
    PairParts* parts = PartsOf(pair);
    parts->left = const_cast<JSString*>(left);
    parts->right = const_cast<JSString*>(right);
    return pair;
  }
  JSString* text = Alloc(static_cast<uint32_t>(length), context);
  if (!text) return nullptr;
  // Copied part by part: joining a part that is a pair would need a block
  // of its own.
  CopyUnits(left, text->InlineUnits());
  CopyUnits(right, text->InlineUnits() + left->length);
  t_stats.unitsCopied += length;
  return text;
}

char16_t* JSString::JoinedUnits() const {
  PairParts* parts = PartsOf(this);
  if (form == kJoined) return parts->data;
  size_t bytes = (size_t{length} + 1) * sizeof(char16_t);
  auto* data = static_cast<char16_t*>(JSEngine_AllocateNoScan(nullptr, bytes));
  // Readers cannot fail. A pair is short enough (kPairMaxLength) that a heap
  // at its cap may go past it by one join: the refusal has stopped the run
  // already, and the block is collected with the pair. Only a system that
  // cannot map a few megabytes leaves the process heap, for good, and then
  // nothing can go on.
  if (!data) data = static_cast<char16_t*>(JSEngine_AllocateNoScanPastLimit(bytes));
  if (!data) data = static_cast<char16_t*>(std::malloc(bytes));
  if (!data) std::abort();
  CopyUnits(this, data);
  data[length] = 0;
  ++t_stats.joins;
  t_stats.unitsCopied += length;
  // The parts are no longer needed: dropping them lets the collector have
  // whatever only this pair held.
  auto* self = const_cast<JSString*>(this);
  parts->data = data;
  parts->right = nullptr;
  self->form = kJoined;
  return data;
}

JSStringConcatStats JSString_ConcatStats() { return t_stats; }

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
