// CPDF_TrueTypeFont: simple TrueType fonts, whose glyphs are found through
// the face's cmap subtables chosen by the font's encoding and flags.
#ifndef PDF_PAGE_CPDF_TRUETYPEFONT_H_
#define PDF_PAGE_CPDF_TRUETYPEFONT_H_

#include "pdf/page/cpdf_simplefont.h"

class CPDF_TrueTypeFont final : public CPDF_SimpleFont {
 public:
  CPDF_TrueTypeFont();

  bool LoadFontDict() override;

 protected:
  void BuildGlyphTable() override;
};

#endif  // PDF_PAGE_CPDF_TRUETYPEFONT_H_
