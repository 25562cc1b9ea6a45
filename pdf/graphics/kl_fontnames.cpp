// The name tables of the font mapper: the standard 14 with their aliases,
// face-name normalising, code-page charsets, and strings of TrueType "name"
// tables.
#include <algorithm>

#include "pdf/graphics/ckl_fontmapper.h"

namespace kl_fontnames_detail {

// The names are held in the tables rather than pointed to, so that the
// tables hold no addresses and the loader need not write them at start.
constexpr char kStandardNames[14][22] = {
    "Courier",     "Courier-Bold",   "Courier-BoldOblique",   "Courier-Oblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Roman", "Times-Bold",     "Times-BoldItalic",      "Times-Italic",
    "Symbol",      "ZapfDingbats",
};

struct AliasRow {
  char name[29];
  int index;
};

// Sorted for a case-insensitive binary search.
constexpr AliasRow kAliases[] = {
    {"Arial", 4},
    {"Arial,Bold", 5},
    {"Arial,BoldItalic", 6},
    {"Arial,Italic", 7},
    {"Arial-Bold", 5},
    {"Arial-BoldItalic", 6},
    {"Arial-BoldItalicMT", 6},
    {"Arial-BoldMT", 5},
    {"Arial-Italic", 7},
    {"Arial-ItalicMT", 7},
    {"ArialBold", 5},
    {"ArialBoldItalic", 6},
    {"ArialItalic", 7},
    {"ArialMT", 4},
    {"ArialMT,Bold", 5},
    {"ArialMT,BoldItalic", 6},
    {"ArialMT,Italic", 7},
    {"ArialRoundedMTBold", 5},
    {"Courier", 0},
    {"Courier,Bold", 1},
    {"Courier,BoldItalic", 2},
    {"Courier,Italic", 3},
    {"Courier-Bold", 1},
    {"Courier-BoldOblique", 2},
    {"Courier-Oblique", 3},
    {"CourierBold", 1},
    {"CourierBoldItalic", 2},
    {"CourierItalic", 3},
    {"CourierNew", 0},
    {"CourierNew,Bold", 1},
    {"CourierNew,BoldItalic", 2},
    {"CourierNew,Italic", 3},
    {"CourierNew-Bold", 1},
    {"CourierNew-BoldItalic", 2},
    {"CourierNew-Italic", 3},
    {"CourierNewBold", 1},
    {"CourierNewBoldItalic", 2},
    {"CourierNewItalic", 3},
    {"CourierNewPS-BoldItalicMT", 2},
    {"CourierNewPS-BoldMT", 1},
    {"CourierNewPS-ItalicMT", 3},
    {"CourierNewPSMT", 0},
    {"CourierStd", 0},
    {"CourierStd-Bold", 1},
    {"CourierStd-BoldOblique", 2},
    {"CourierStd-Oblique", 3},
    {"Helvetica", 4},
    {"Helvetica,Bold", 5},
    {"Helvetica,BoldItalic", 6},
    {"Helvetica,Italic", 7},
    {"Helvetica-Bold", 5},
    {"Helvetica-BoldItalic", 6},
    {"Helvetica-BoldOblique", 6},
    {"Helvetica-Italic", 7},
    {"Helvetica-Oblique", 7},
    {"HelveticaBold", 5},
    {"HelveticaBoldItalic", 6},
    {"HelveticaItalic", 7},
    {"Symbol", 12},
    {"SymbolMT", 12},
    {"Times-Bold", 9},
    {"Times-BoldItalic", 10},
    {"Times-Italic", 11},
    {"Times-Roman", 8},
    {"TimesBold", 9},
    {"TimesBoldItalic", 10},
    {"TimesItalic", 11},
    {"TimesNewRoman", 8},
    {"TimesNewRoman,Bold", 9},
    {"TimesNewRoman,BoldItalic", 10},
    {"TimesNewRoman,Italic", 11},
    {"TimesNewRoman-Bold", 9},
    {"TimesNewRoman-BoldItalic", 10},
    {"TimesNewRoman-Italic", 11},
    {"TimesNewRomanBold", 9},
    {"TimesNewRomanBoldItalic", 10},
    {"TimesNewRomanItalic", 11},
    {"TimesNewRomanPS", 8},
    {"TimesNewRomanPS-Bold", 9},
    {"TimesNewRomanPS-BoldItalic", 10},
    {"TimesNewRomanPS-BoldItalicMT", 10},
    {"TimesNewRomanPS-BoldMT", 9},
    {"TimesNewRomanPS-Italic", 11},
    {"TimesNewRomanPS-ItalicMT", 11},
    {"TimesNewRomanPSMT", 8},
    {"TimesNewRomanPSMT,Bold", 9},
    {"TimesNewRomanPSMT,BoldItalic", 10},
    {"TimesNewRomanPSMT,Italic", 11},
    {"ZapfDingbats", 13},
};
static_assert(std::size(kAliases) == 89);

int CompareNoCase(const char* a, int a_length, const char* b) {
  for (int i = 0;; ++i) {
    int ca = i < a_length ? static_cast<unsigned char>(a[i]) : 0;
    int cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca += 32;
    if (cb >= 'A' && cb <= 'Z') cb += 32;
    if (ca != cb || ca == 0) return ca - cb;
  }
}

unsigned ReadBigEndian16(const uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }

}  // namespace kl_fontnames_detail

int KL_GetStandardFontIndex(CKL_ByteString& name) {
  using namespace kl_fontnames_detail;
  const char* text = name;
  int length = name.GetLength();
  const AliasRow* end = std::end(kAliases);
  const AliasRow* hit = std::lower_bound(
      std::begin(kAliases), end, 0,
      [&](const AliasRow& row, int) { return CompareNoCase(text, length, row.name) > 0; });
  if (hit == end || CompareNoCase(text, length, hit->name) != 0) return -1;
  name = kStandardNames[hit->index];
  return hit->index;
}

const char* KL_GetStandardFontName(int index) {
  return index >= 0 && index < 14 ? kl_fontnames_detail::kStandardNames[index] : nullptr;
}

CKL_ByteString KL_GetNameTableString(const uint8_t* name_table, KL_UINT32 size, KL_UINT32 name_id) {
  using kl_fontnames_detail::ReadBigEndian16;
  if (!name_table || size < 6) return CKL_ByteString();
  KL_UINT32 count = ReadBigEndian16(name_table + 2);
  KL_UINT32 storage = ReadBigEndian16(name_table + 4);
  // A damaged table may list more records than it holds, or strings outside
  // itself: only what lies inside counts.
  count = std::min<KL_UINT32>(count, (size - 6) / 12);
  for (KL_UINT32 i = 0; i < count; ++i) {
    const uint8_t* record = name_table + 6 + 12 * i;
    if (ReadBigEndian16(record) != 1 || ReadBigEndian16(record + 2) != 0 ||
        ReadBigEndian16(record + 6) != name_id) {
      continue;
    }
    KL_UINT32 length = ReadBigEndian16(record + 8);
    KL_UINT32 offset = storage + ReadBigEndian16(record + 10);
    if (offset > size || length > size - offset) continue;
    return CKL_ByteString(name_table + offset, static_cast<int>(length));
  }
  return CKL_ByteString();
}

CKL_ByteString KL_NormalizeFaceName(const CKL_ByteString& name) {
  CKL_ByteString result = name;
  result.Remove(' ');
  result.Remove('-');
  result.Remove(',');
  int plus = result.Find('+');
  if (plus > 0) result = result.Left(plus);
  result.MakeLower();
  return result;
}

int KL_CharsetFromCodePage(int code_page) {
  switch (code_page) {
    case 932:
      return 128;
    case 936:
      return 134;
    case 949:
      return 129;
    case 950:
      return 136;
    default:
      return 1;
  }
}
