// CPWL_FontProvider: the fonts text-bearing widgets and the edit engine
// write with. A font index is the provider's own small integer, stored with
// every character; charsets are the Windows GDI charset numbers; a font's
// alias is the resource name it is written under (the face name without
// spaces, "_" and the charset in two upper-case hexadecimal digits).
#ifndef WIDGETS_CPWL_FONTPROVIDER_H_
#define WIDGETS_CPWL_FONTPROVIDER_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"

class CPDF_Font;

// GDI charsets the widgets name.
constexpr KL_INT32 PWL_CHARSET_ANSI = 0;
constexpr KL_INT32 PWL_CHARSET_DEFAULT = 1;
constexpr KL_INT32 PWL_CHARSET_SYMBOL = 2;
constexpr KL_INT32 PWL_CHARSET_SHIFTJIS = 128;
constexpr KL_INT32 PWL_CHARSET_HANGUL = 129;
constexpr KL_INT32 PWL_CHARSET_JOHAB = 130;
constexpr KL_INT32 PWL_CHARSET_GB2312 = 134;
constexpr KL_INT32 PWL_CHARSET_CHINESEBIG5 = 136;
constexpr KL_INT32 PWL_CHARSET_GREEK = 161;
constexpr KL_INT32 PWL_CHARSET_TURKISH = 162;
constexpr KL_INT32 PWL_CHARSET_VIETNAMESE = 163;
constexpr KL_INT32 PWL_CHARSET_HEBREW = 177;
constexpr KL_INT32 PWL_CHARSET_ARABIC = 178;
constexpr KL_INT32 PWL_CHARSET_BALTIC = 186;
constexpr KL_INT32 PWL_CHARSET_RUSSIAN = 204;
constexpr KL_INT32 PWL_CHARSET_THAI = 222;
constexpr KL_INT32 PWL_CHARSET_EASTEUROPE = 238;

// The virtual operations keep this order.
class CPWL_FontProvider {
 public:
  // Borrowed: valid while the provider lives; null for an invalid index or
  // an entry without font.
  virtual CPDF_Font* FontAt(KL_INT32 index) = 0;
  // Empty for an invalid index.
  virtual CKL_ByteString FontAliasAt(KL_INT32 index) = 0;
  // A font index that can show the 16-bit character, preferring
  // preferred_index; -1 when no font can.
  virtual KL_INT32 FontIndexForChar(KL_WORD character, KL_INT32 charset,
                                    KL_INT32 preferred_index) = 0;
  // The character's code in the font of the index, -1 for none.
  virtual KL_INT32 CodeForChar(KL_INT32 font_index, KL_WORD character) = 0;
  virtual KL_INT32 CharsetForChar(KL_WORD character, KL_INT32 current_charset) = 0;

 protected:
  ~CPWL_FontProvider() = default;
};

#endif  // WIDGETS_CPWL_FONTPROVIDER_H_
