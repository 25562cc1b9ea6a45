// Writers of appearance-stream text: colour operators, widget borders in
// five styles, and the text of a laid-out CPDF_VariableText as text
// operators. Each returns the text to append; an empty result means there
// is nothing to draw (callers then leave out the surrounding "q"/"Q").
#ifndef PDF_INTERACTIVE_PDF_APPEARANCEWRITER_H_
#define PDF_INTERACTIVE_PDF_APPEARANCEWRITER_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/interactive/cpdf_textplace.h"

class CPDF_Font;
class CPDF_VariableTextIterator;

// A colour of an appearance: type 0 none, 1 gray, 2 RGB, 3 CMYK; gray uses
// the first component, RGB three, CMYK all four (c, m, y, k).
struct CPDF_AppearanceColor {
  enum : KL_INT32 { kNone = 0, kGray = 1, kRGB = 2, kCMYK = 3 };
  KL_INT32 type = kNone;
  KL_FLOAT components[4] = {0, 0, 0, 0};

  static CPDF_AppearanceColor Gray(KL_FLOAT g) { return {kGray, {g, 0, 0, 0}}; }
  static CPDF_AppearanceColor RGB(KL_FLOAT r, KL_FLOAT g, KL_FLOAT b) {
    return {kRGB, {r, g, b, 0}};
  }
  static CPDF_AppearanceColor CMYK(KL_FLOAT c, KL_FLOAT m, KL_FLOAT y, KL_FLOAT k) {
    return {kCMYK, {c, m, y, k}};
  }
};

// A border dash: dash, gap and phase.
struct CPDF_AppearanceDash {
  KL_INT32 dash = 3;
  KL_INT32 gap = 0;
  KL_INT32 phase = 0;
};

// Border styles of PDF_WriteBorderStream.
enum : KL_INT32 {
  PDF_BORDER_SOLID = 0,
  PDF_BORDER_DASHED = 1,
  PDF_BORDER_BEVELED = 2,
  PDF_BORDER_INSET = 3,
  PDF_BORDER_UNDERLINE = 4
};

// The fonts a text writer selects by index, and their resource names.
class IPDF_AppearanceFontMap {
 public:
  // Borrowed; null for an index without a font.
  virtual CPDF_Font* GetFont(KL_INT32 font_index) = 0;
  // The resource name without "/"; empty for an index without a font.
  virtual CKL_ByteString GetFontAlias(KL_INT32 font_index) = 0;
  virtual ~IPDF_AppearanceFontMap() = default;
};

// "g"/"G", "rg"/"RG" or "k"/"K" with the components and a line feed; empty
// for type 0 or an unknown type.
CKL_ByteString PDF_WriteColorOperator(const CPDF_AppearanceColor& color, bool fill);
// The border of the rectangle in the style (0 to 4; others are solid);
// empty for a width of 0 or less.
CKL_ByteString PDF_WriteBorderStream(const CKL_FloatRect& rect, KL_FLOAT width,
                                     const CPDF_AppearanceColor& color,
                                     const CPDF_AppearanceColor& top_left,
                                     const CPDF_AppearanceColor& bottom_right, KL_INT32 style,
                                     const CPDF_AppearanceDash& dash);
// The text the iterator walks (from the range's begin to its end, or all of
// it) as "Td", "Tf" and "Tj" operators moved by the offset. Continuous mode
// writes one string per line and font run; otherwise every character gets
// its own position and string (comb cells). A non-zero mask character
// replaces every character.
CKL_ByteString PDF_WriteVariableTextStream(IPDF_AppearanceFontMap* font_map,
                                           CPDF_VariableTextIterator* iterator,
                                           const CKL_PointF& offset, bool continuous,
                                           KL_WORD mask_char, const CPDF_TextRange* range);
// The bytes of the character in the font of that index: the mask's low
// byte; the low byte for Symbol and ZapfDingbats; otherwise the font's code
// bytes, empty when the font has no code for it.
CKL_ByteString PDF_EncodeCharForFont(IPDF_AppearanceFontMap* font_map, KL_INT32 font_index,
                                     KL_WORD character, KL_WORD mask_char);
// The bytes as a literal string followed by " Tj\n"; empty for no bytes.
CKL_ByteString PDF_WriteShowText(const CKL_ByteString& bytes);
// "/alias size Tf\n"; empty without an alias or for a size of 0 or less.
CKL_ByteString PDF_WriteFontSelect(IPDF_AppearanceFontMap* font_map, KL_INT32 font_index,
                                   KL_FLOAT font_size);

#endif  // PDF_INTERACTIVE_PDF_APPEARANCEWRITER_H_
