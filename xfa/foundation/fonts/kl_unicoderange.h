// The Unicode ranges of the OS/2 font signature: which subset bit a
// character belongs to and the code page that usually carries it. The font
// manager picks fallback faces by these bits.
#ifndef XFA_FOUNDATION_FONTS_KL_UNICODERANGE_H_
#define XFA_FOUNDATION_FONTS_KL_UNICODERANGE_H_

#include "base/kl_types.h"

constexpr KL_UINT16 KL_UNICODERANGE_NONE = 999;

struct KL_UnicodeRange {
  KL_UINT16 first;
  KL_UINT16 last;
  // The signature's subset bit, KL_UNICODERANGE_NONE for rows without one.
  KL_UINT16 range_bit;
  // 0xFFFF where no code page goes with the range.
  KL_UINT16 code_page;
};

// The row holding ch, or null for characters outside every row.
const KL_UnicodeRange* KL_GetUnicodeRange(KL_UINT16 ch);

#endif  // XFA_FOUNDATION_FONTS_KL_UNICODERANGE_H_
