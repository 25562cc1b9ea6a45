// Pattern: colours that are patterns; an uncoloured pattern's colour is
// given in the base space.
#ifndef PDF_PAGE_CPDF_PATTERNCS_H_
#define PDF_PAGE_CPDF_PATTERNCS_H_

#include "pdf/page/cpdf_colorspace.h"

class CPDF_PatternCS final : public CPDF_ColorSpace {
 public:
  CPDF_PatternCS();
  ~CPDF_PatternCS() override;

  // The components are the underlying colour's, converted by the base;
  // without a base 0.75 gray and false.
  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  CPDF_ColorSpace* GetBaseCS() const override { return base_; }
  // The base is element 1 when present (not the array itself), from the
  // document's cache; components are the base's plus 1, or 1 without base.
  KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array) override;

 private:
  CPDF_ColorSpace* base_ = nullptr;
  bool owns_base_ = false;
};

#endif  // PDF_PAGE_CPDF_PATTERNCS_H_
