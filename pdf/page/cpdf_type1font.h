// CPDF_Type1Font: Type 1 fonts (also MMType1 and unknown subtypes), with
// the standard 14 recognised by name.
#ifndef PDF_PAGE_CPDF_TYPE1FONT_H_
#define PDF_PAGE_CPDF_TYPE1FONT_H_

#include "pdf/page/cpdf_simplefont.h"

class CPDF_Type1Font final : public CPDF_SimpleFont {
 public:
  CPDF_Type1Font();

  // Reads the second glyph table, which nothing fills: always -1.
  KL_INT32 CodeToGlyphAlt(KL_DWORD code) override;
  bool LoadFontDict() override;

  // 0-13 for a standard-14 base name (aliases included), -1 otherwise.
  KL_INT32 GetStandardIndex() const { return standard_index_; }

 protected:
  void BuildGlyphTable() override;

 private:
  KL_INT32 standard_index_ = -1;
};

#endif  // PDF_PAGE_CPDF_TYPE1FONT_H_
