// Installed faces as the font manager lists them, and the default rule
// choosing one for a request.
#ifndef XFA_FOUNDATION_FONTS_KL_FONTDESCRIPTOR_H_
#define XFA_FOUNDATION_FONTS_KL_FONTDESCRIPTOR_H_

#include "base/kl_types.h"

// Style flags of faces and requests.
constexpr KL_UINT32 KL_FONTSTYLE_FIXEDPITCH = 0x1;
constexpr KL_UINT32 KL_FONTSTYLE_SERIF = 0x2;
constexpr KL_UINT32 KL_FONTSTYLE_SYMBOLIC = 0x4;
constexpr KL_UINT32 KL_FONTSTYLE_SCRIPT = 0x8;
constexpr KL_UINT32 KL_FONTSTYLE_ITALIC = 0x40;
constexpr KL_UINT32 KL_FONTSTYLE_BOLD = 0x40000;

constexpr KL_UINT8 KL_SYMBOL_CHARSET = 2;

// One installed face in one character set.
struct KL_FontDescriptor {
  char16_t face_name[32];  // at most 31 characters, zero-terminated
  KL_UINT32 styles;
  KL_UINT8 charset;
  KL_UINT32 unicode_bits[4];  // the signature's Unicode subset bits
  KL_UINT32 code_page_bits[2];
};

struct KL_FontMatchRequest {
  const char16_t* face_name;  // null for any face
  KL_UINT32 styles;
  KL_UINT32 range_bit;  // KL_UNICODERANGE_NONE (999) for none
  KL_UINT16 ch;
  KL_UINT16 code_page;  // 0xFFFF: match by range_bit instead
  bool exact;           // the four style bits must all agree
};

// Chooses a descriptor for request among count descriptors; null when none
// fits.
using KL_FontMatchFunc = const KL_FontDescriptor* (*)(const KL_FontMatchRequest& request,
                                                      const KL_FontDescriptor* descriptors,
                                                      KL_INT32 count, void* user_data);

// The default rule: a named face wins outright (a symbol face at once);
// symbol faces are otherwise left out; faces must carry the code page (or
// the range bit when no code page is asked); then the first face whose
// style bits agree (exact), or the first with the best agreement score
// (symbolic 64, fixed pitch 32, serif 16, script 8).
const KL_FontDescriptor* KL_MatchFontDefault(const KL_FontMatchRequest& request,
                                             const KL_FontDescriptor* descriptors, KL_INT32 count,
                                             void* user_data);

#endif  // XFA_FOUNDATION_FONTS_KL_FONTDESCRIPTOR_H_
