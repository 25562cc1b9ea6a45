// The engine's string record: a 32-bit length in UTF-16 units, the units and
// a terminating zero unit that the length does not count. Strings live on the
// collected heap, allocated no-scan, and are immutable once built; the
// collector reclaims them.
//
// A long text made by `+` may first be held as its two parts (a pair): the
// units are joined into one terminated block the first time anything asks
// for them, so that a script that builds a text piece by piece copies each
// piece a bounded number of times instead of the whole text at every step.
// Readers never see the difference: `units` converts to a pointer to the
// joined units.
#ifndef JS_ENGINE_JS_STRING_H_
#define JS_ENGINE_JS_STRING_H_

#include <cstddef>
#include <cstdint>

struct JSAllocContext;

struct JSString {
  // Reads like the array of units: converts to a pointer to them (joining a
  // pair first). Not copyable, so that it can only be used in place.
  class Units {
   public:
    Units() = default;
    Units(const Units&) = delete;
    Units& operator=(const Units&) = delete;
    inline operator char16_t*() const;
  };

  // How the units are held.
  enum Form : uint32_t {
    kInline = 0,  // right after the header
    kPair = 1,    // not joined yet: the two parts follow the header
    kJoined = 2,  // in a block of their own that the header points to
  };

  uint32_t length;
  uint32_t form;
  Units units;

  // Longest string that can be made.
  static constexpr uint32_t kMaxLength = 1073741819;
  // Bytes before the inline units (and before the parts of a pair).
  static constexpr size_t kHeaderBytes = 8;

  // A string of `length` units left for the caller to fill; the terminator
  // is written. Null above kMaxLength or when the heap is exhausted. A null
  // context is the calling thread's collector.
  static JSString* Alloc(uint32_t length, JSAllocContext* context = nullptr);
  // Copies of a counted or zero-terminated wide text. Null as for Alloc.
  static JSString* FromText(const char16_t* text, size_t length, JSAllocContext* context = nullptr);
  static JSString* FromZ(const char16_t* text, JSAllocContext* context = nullptr);
  // A narrow zero-terminated text widened byte by byte (the message texts).
  static JSString* Widen(const char* text, JSAllocContext* context = nullptr);
  // left followed by right: left or right itself when the other is empty; a
  // result longer than kPairMinLength and at most kPairMaxLength is made as
  // a pair (no units copied now). Null when the result would be longer than
  // kMaxLength or the heap is exhausted.
  static JSString* Concat(const JSString* left, const JSString* right,
                          JSAllocContext* context = nullptr);
  static constexpr uint32_t kPairMinLength = 128;
  // Longer texts are joined where they are made, where a failure is still
  // an "out of memory" error of the run: a reader of the units cannot fail,
  // and the join of a text of hundreds of megabytes may not be had later.
  static constexpr uint32_t kPairMaxLength = uint32_t{1} << 24;

  // Bytes a string of `length` inline units occupies.
  static constexpr size_t ByteSize(size_t length) {
    return kHeaderBytes + (length + 1) * sizeof(char16_t);
  }

  // The units as a plain pointer, where a conversion does not apply (variable
  // arguments, a conditional with null).
  char16_t* Data() const { return units; }

  char16_t* InlineUnits() const {
    return reinterpret_cast<char16_t*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                       kHeaderBytes);
  }
  // The units of a pair or joined string, joining a pair now.
  char16_t* JoinedUnits() const;
};

static_assert(offsetof(JSString, units) == JSString::kHeaderBytes);

inline JSString::Units::operator char16_t*() const {
  auto* self = reinterpret_cast<const JSString*>(reinterpret_cast<const char*>(this) -
                                                 JSString::kHeaderBytes);
  if (self->form == kInline) [[likely]]
    return self->InlineUnits();
  return self->JoinedUnits();
}

// Counts of the calling thread's concatenations, for tests: the units that
// Concat and the joins of pairs copied, and the pairs joined.
struct JSStringConcatStats {
  uint64_t unitsCopied;
  uint64_t joins;
};
JSStringConcatStats JSString_ConcatStats();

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
