#include "pdf/graphics/kl_glyphlist.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/graphics/kl_glyphlist_imp.h"

namespace kl_glyphlist {

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

bool IsSurrogate(KL_UINT32 value) { return value >= 0xD800 && value <= 0xDFFF; }

// The hex value of the digits, false when one is no hex digit.
bool ReadHex(std::string_view digits, KL_UINT32* value) {
  KL_UINT32 result = 0;
  for (const char ch : digits) {
    const int digit = HexDigit(ch);
    if (digit < 0) return false;
    result = result * 16 + static_cast<KL_UINT32>(digit);
  }
  *value = result;
  return true;
}

// Reads "uniXXXX" and "uXXXX" to "uXXXXXX" (up to an optional dot) into
// *value. False when the name has neither form.
bool ReadDirectName(std::string_view name, KL_UINT32* value) {
  const size_t dot = name.find('.');
  std::string_view stem = name.substr(0, dot);
  size_t digits_at;
  if (stem.size() == 7 && stem.substr(0, 3) == "uni") {
    digits_at = 3;
  } else if (stem.size() >= 5 && stem.size() <= 7 && stem[0] == 'u') {
    digits_at = 1;
  } else {
    return false;
  }
  KL_UINT32 result = 0;
  if (!ReadHex(stem.substr(digits_at), &result)) return false;
  if (dot != std::string_view::npos && dot + 1 < name.size()) result |= KL_GLYPHNAME_VARIANT;
  *value = result;
  return true;
}

// The names lie one after another in the blob, so the next name's offset
// gives a name's length without scanning it.
std::string_view NameAt(KL_UINT32 index) {
  const char* name = kKLGlyphListNames + kKLGlyphListNameOffsets[index];
  if (index + 1 == kKLGlyphListCount) return std::string_view(name);
  return std::string_view(name,
                          kKLGlyphListNameOffsets[index + 1] - kKLGlyphListNameOffsets[index] - 1u);
}

// 32-bit FNV-1a, as scripts/gen-glyph-list.py hashes the names into
// kKLGlyphListNameSlots: the two must stay alike.
KL_UINT32 HashOf(std::string_view name) {
  KL_UINT32 hash = 2166136261u;
  for (const char ch : name) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
  return hash;
}

// The index of the name in the list, kKLGlyphListCount when it is not
// listed. Every simple font loaded looks up the names of up to 256 codes; a
// probe of the generated hash table costs a fraction of a bisection's dozen
// comparisons, and nothing is built at run time.
KL_UINT32 IndexOf(std::string_view name) {
  constexpr KL_UINT32 kMask = kKLGlyphListSlotCount - 1;
  for (KL_UINT32 slot = HashOf(name) & kMask;; slot = (slot + 1) & kMask) {
    const KL_UINT16 index = kKLGlyphListNameSlots[slot];
    if (index == kKLGlyphListEmptySlot) return kKLGlyphListCount;
    if (NameAt(index) == name) return index;
  }
}

void AppendCodePoint(KL_UINT32 value, CKL_WideString* text) {
  if (value <= 0xFFFF) {
    *text += static_cast<char16_t>(value);
    return;
  }
  value -= 0x10000;
  *text += static_cast<char16_t>(0xD800 + (value >> 10));
  *text += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
}

// One component of a glyph name, appended to *text; false when it reads
// as nothing.
bool AppendComponentText(std::string_view component, CKL_WideString* text) {
  if (component.size() >= 7 && (component.size() - 3) % 4 == 0 && component.substr(0, 3) == "uni") {
    CKL_WideString units;
    for (size_t at = 3; at < component.size(); at += 4) {
      KL_UINT32 value = 0;
      if (!ReadHex(component.substr(at, 4), &value) || IsSurrogate(value)) {
        units.Empty();
        break;
      }
      units += static_cast<char16_t>(value);
    }
    if (!units.IsEmpty()) {
      *text += units;
      return true;
    }
  }
  if (component.size() >= 5 && component.size() <= 7 && component[0] == 'u') {
    KL_UINT32 value = 0;
    if (ReadHex(component.substr(1), &value) && value <= 0x10FFFF && !IsSurrogate(value)) {
      AppendCodePoint(value, text);
      return true;
    }
  }
  const KL_UINT32 index = IndexOf(component);
  if (index >= kKLGlyphListCount || !kKLGlyphListUnicodes[index]) return false;
  AppendCodePoint(kKLGlyphListUnicodes[index], text);
  return true;
}

}  // namespace kl_glyphlist

bool KL_GlyphNameToText(CKL_ByteStringView name, CKL_WideString* text) {
  text->Empty();
  const std::string_view whole = name.AsStdView();
  std::string_view stem = whole.substr(0, whole.find('.'));
  bool read = false;
  while (!stem.empty()) {
    const size_t end = stem.find('_');
    read |= kl_glyphlist::AppendComponentText(stem.substr(0, end), text);
    stem = end == std::string_view::npos ? std::string_view() : stem.substr(end + 1);
  }
  return read;
}

KL_UINT32 KL_GlyphNameToUnicode(CKL_ByteStringView name) {
  const std::string_view text = name.AsStdView();
  KL_UINT32 value = 0;
  if (kl_glyphlist::ReadDirectName(text, &value)) return value;
  const KL_UINT32 index = kl_glyphlist::IndexOf(text);
  return index < kKLGlyphListCount ? kKLGlyphListUnicodes[index] : 0;
}

void KL_UnicodeToGlyphName(CKL_ByteString* name, KL_UINT32 unicode) {
  const KL_UINT16* begin = kKLGlyphListReverseUnicodes;
  const KL_UINT16* end = begin + kKLGlyphListReverseCount;
  if (unicode <= 0xFFFF) {
    const KL_UINT16* found = std::lower_bound(begin, end, static_cast<KL_UINT16>(unicode));
    if (found != end && *found == unicode) {
      const std::string_view text = kl_glyphlist::NameAt(kKLGlyphListReverseNames[found - begin]);
      *name = CKL_ByteStringView(text);
      return;
    }
  }
  char buffer[16];
  if (unicode <= 0xFFFF) {
    std::snprintf(buffer, sizeof(buffer), "uni%04X", static_cast<unsigned>(unicode));
  } else {
    std::snprintf(buffer, sizeof(buffer), "u%X", static_cast<unsigned>(unicode));
  }
  *name = buffer;
}
