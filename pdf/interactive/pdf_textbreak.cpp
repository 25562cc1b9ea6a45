#include "pdf/interactive/pdf_textbreak.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace pdf_textbreak_detail {

struct CodeRange {
  KL_UINT32 first;
  KL_UINT32 last;
};

// Sets bits on the codes first..last of an ASCII table under construction.
constexpr void Mark(std::array<KL_UINT32, 128>& table, KL_UINT32 first, KL_UINT32 last,
                    KL_UINT32 bits) {
  for (KL_UINT32 c = first; c <= last; ++c) table[c] |= bits;
}

constexpr std::array<KL_UINT32, 128> BuildAsciiFlags() {
  std::array<KL_UINT32, 128> table{};
  Mark(table, 0x41, 0x5A, PDFVT_ASCII_LATIN);
  Mark(table, 0x61, 0x7A, PDFVT_ASCII_LATIN);
  Mark(table, 0x30, 0x39, PDFVT_ASCII_DIGIT);
  for (KL_UINT32 c : {0x01u, 0x03u, 0x28u, 0x5Bu, 0x7Bu}) table[c] |= PDFVT_ASCII_OPEN_BRACKET;
  Mark(table, 0x01, 0x04, PDFVT_ASCII_PUNCTUATION);
  for (KL_UINT32 c : {0x21u, 0x22u, 0x3Au, 0x3Bu, 0x3Fu, 0x5Bu, 0x5Du, 0x7Bu, 0x7Du})
    table[c] |= PDFVT_ASCII_PUNCTUATION;
  Mark(table, 0x27, 0x29, PDFVT_ASCII_PUNCTUATION);
  Mark(table, 0x2C, 0x2F, PDFVT_ASCII_PUNCTUATION);
  table[0x24] |= PDFVT_ASCII_DOLLAR;
  table[0x27] |= PDFVT_ASCII_CONNECTOR;
  table[0x06] |= PDFVT_ASCII_CONNECTOR;
  Mark(table, 0x2C, 0x2F, PDFVT_ASCII_CONNECTOR);
  return table;
}

constexpr std::array<KL_UINT32, 128> kAsciiFlags = BuildAsciiFlags();

// Range tables of the codes from 128 up, each sorted and without overlaps.
constexpr CodeRange kLatin[] = {{0x00C0, 0x024F}, {0x1E00, 0x1EFF}, {0x2C60, 0x2C7F},
                                {0xA720, 0xA7FF}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}};
constexpr CodeRange kSpace[] = {{0x3000, 0x3000}};
constexpr CodeRange kOpenBracket[] = {{0x300A, 0x300A}, {0x300C, 0x300C}, {0x300E, 0x300E},
                                      {0x3010, 0x3010}, {0x3014, 0x3014}, {0x3016, 0x3016},
                                      {0x3018, 0x3018}, {0x301A, 0x301A}, {0xFF08, 0xFF08},
                                      {0xFF3B, 0xFF3B}, {0xFF5B, 0xFF5B}, {0xFF62, 0xFF62}};
constexpr CodeRange kPunctuation[] = {
    {0x0080, 0x0094}, {0x0096, 0x0096}, {0x00B4, 0x00B4}, {0x00B8, 0x00B8}, {0x2010, 0x2013},
    {0x2018, 0x201F}, {0x2032, 0x2037}, {0x203C, 0x203E}, {0x2044, 0x2044}, {0x3001, 0x3003},
    {0x3005, 0x3005}, {0x3009, 0x3011}, {0x3014, 0x301B}, {0x301D, 0x301F}, {0xFE50, 0xFE5E},
    {0xFE63, 0xFE63}, {0xFF01, 0xFF02}, {0xFF07, 0xFF09}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0F},
    {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF1F}, {0xFF3B, 0xFF3B}, {0xFF3D, 0xFF3D}, {0xFF40, 0xFF40},
    {0xFF5B, 0xFF5D}, {0xFF61, 0xFF65}, {0xFF9E, 0xFF9F}};
constexpr CodeRange kCurrency[] = {{0x0080, 0x0080}, {0x00A2, 0x00A5}, {0x20A0, 0x20CF},
                                   {0xFE69, 0xFE69}, {0xFF04, 0xFF04}, {0xFFE0, 0xFFE1},
                                   {0xFFE5, 0xFFE6}};
constexpr CodeRange kPrefixOnly[] = {{0x2116, 0x2116}};
constexpr CodeRange kCjk[] = {{0x1100, 0x11FF}, {0x2E80, 0x2FFF},   {0x3005, 0x3006},
                              {0x3021, 0x3029}, {0x3031, 0x3035},   {0x3040, 0x9FBF},
                              {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
                              {0xFF66, 0xFF9D}, {0x20000, 0x2A6DF}, {0x2F800, 0x2FA1F}};

template <size_t N>
constexpr bool IsSorted(const CodeRange (&ranges)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (ranges[i].first > ranges[i].last) return false;
    if (i > 0 && ranges[i - 1].last >= ranges[i].first) return false;
  }
  return true;
}
static_assert(IsSorted(kLatin) && IsSorted(kSpace) && IsSorted(kOpenBracket) &&
              IsSorted(kPunctuation) && IsSorted(kCurrency) && IsSorted(kPrefixOnly) &&
              IsSorted(kCjk));

template <size_t N>
bool InRanges(const CodeRange (&ranges)[N], KL_UINT32 c) {
  const CodeRange* it =
      std::upper_bound(std::begin(ranges), std::end(ranges), c,
                       [](KL_UINT32 v, const CodeRange& r) { return v < r.first; });
  return it != std::begin(ranges) && c <= (it - 1)->last;
}

}  // namespace pdf_textbreak_detail

KL_UINT32 PDF_GetAsciiCharFlags(KL_UINT32 character) {
  return character < 128 ? pdf_textbreak_detail::kAsciiFlags[character] : 0;
}

KL_UINT32 PDF_GetTextCharClasses(KL_UINT32 c) {
  using namespace pdf_textbreak_detail;
  KL_UINT32 classes = 0;
  if (c < 128) {
    const KL_UINT32 flags = kAsciiFlags[c];
    if (flags & PDFVT_ASCII_LATIN) classes |= PDFVT_CLASS_LATIN;
    if (flags & PDFVT_ASCII_DIGIT) classes |= PDFVT_CLASS_DIGIT;
    if (flags & PDFVT_ASCII_OPEN_BRACKET) classes |= PDFVT_CLASS_OPEN_BRACKET;
    if (flags & PDFVT_ASCII_PUNCTUATION) classes |= PDFVT_CLASS_PUNCTUATION;
    if (flags & PDFVT_ASCII_CONNECTOR) classes |= PDFVT_CLASS_CONNECTOR;
    // The dollar flag is not consulted: the sign is tested by its code.
    if (c == 0x20) classes |= PDFVT_CLASS_SPACE;
    if (c == 0x24) classes |= PDFVT_CLASS_CURRENCY | PDFVT_CLASS_PREFIX;
    return classes;
  }
  // The unified ideographs are the bulk of CJK text and in no other class.
  if (c >= 0x4E00 && c <= 0x9FBF) return PDFVT_CLASS_CJK;
  if (InRanges(kLatin, c)) classes |= PDFVT_CLASS_LATIN;
  if (InRanges(kSpace, c)) classes |= PDFVT_CLASS_SPACE;
  if (InRanges(kOpenBracket, c)) classes |= PDFVT_CLASS_OPEN_BRACKET;
  if (InRanges(kPunctuation, c)) classes |= PDFVT_CLASS_PUNCTUATION;
  if (InRanges(kCurrency, c)) classes |= PDFVT_CLASS_CURRENCY | PDFVT_CLASS_PREFIX;
  if (InRanges(kPrefixOnly, c)) classes |= PDFVT_CLASS_PREFIX;
  if (InRanges(kCjk, c)) classes |= PDFVT_CLASS_CJK;
  return classes;
}

bool PDF_IsTextBreakAllowed(KL_UINT32 before, KL_UINT32 after) {
  return PDF_IsTextBreakAllowedByClasses(PDF_GetTextCharClasses(before),
                                         PDF_GetTextCharClasses(after));
}

bool PDF_IsTextBreakAllowedByClasses(KL_UINT32 p, KL_UINT32 c) {
  constexpr KL_UINT32 kWord = PDFVT_CLASS_LATIN | PDFVT_CLASS_DIGIT;
  if ((p & kWord) && (c & kWord)) return false;
  if ((c & (PDFVT_CLASS_SPACE | PDFVT_CLASS_PUNCTUATION | PDFVT_CLASS_CONNECTOR)) ||
      (p & PDFVT_CLASS_CONNECTOR))
    return false;
  if (p & (PDFVT_CLASS_SPACE | PDFVT_CLASS_PUNCTUATION)) return true;
  if (p & PDFVT_CLASS_PREFIX) return false;
  if (c & PDFVT_CLASS_PREFIX) return true;
  return ((p | c) & PDFVT_CLASS_CJK) != 0;
}
