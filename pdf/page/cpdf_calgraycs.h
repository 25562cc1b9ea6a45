// CalGray: one gray component, taken to RGB unchanged (the white and black
// points and the gamma are read but do not enter the conversion).
#ifndef PDF_PAGE_CPDF_CALGRAYCS_H_
#define PDF_PAGE_CPDF_CALGRAYCS_H_

#include "pdf/page/cpdf_colorspace.h"

class CPDF_CalGrayCS final : public CPDF_ColorSpace {
 public:
  CPDF_CalGrayCS();

  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  // Only when r, g and b are equal.
  KL_BOOL FromRGB(KL_FLOAT* components, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b) const override;
  // Each byte three times.
  void ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels, KL_INT32 image_width,
                       KL_INT32 image_height, KL_BOOL transform) const override;
  // Fails without the dictionary at element 1.
  KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array) override;

  KL_FLOAT GetGamma() const { return gamma_; }

 private:
  KL_FLOAT white_point_[3] = {0, 0, 0};
  KL_FLOAT black_point_[3] = {0, 0, 0};
  KL_FLOAT gamma_ = 1;
};

#endif  // PDF_PAGE_CPDF_CALGRAYCS_H_
