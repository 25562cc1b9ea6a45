#include "pdf/graphics/kl_glyphlist.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "base/ckl_bytestring.h"
#include "pdf/graphics/kl_glyphlist_imp.h"

namespace kl_glyphlist {

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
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
  for (size_t i = digits_at; i < stem.size(); ++i) {
    const int digit = HexDigit(stem[i]);
    if (digit < 0) return false;
    result = result * 16 + static_cast<KL_UINT32>(digit);
  }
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

}  // namespace kl_glyphlist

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
