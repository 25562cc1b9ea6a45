// CalRGB: three components through their gammas and the matrix to CIE XYZ,
// then to sRGB (the white and black points are read but not used).
#ifndef PDF_PAGE_CPDF_CALRGBCS_H_
#define PDF_PAGE_CPDF_CALRGBCS_H_

#include "pdf/page/cpdf_colorspace.h"

class CPDF_CalRGBCS final : public CPDF_ColorSpace {
 public:
  CPDF_CalRGBCS();

  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  // Copies r, g and b as the components.
  KL_BOOL FromRGB(KL_FLOAT* components, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b) const override;
  // Without transform only the byte order is reversed; with it each pixel's
  // bytes 2, 1, 0 (/ 255) go through ToRGB and come out x 255 rounded.
  void ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels, KL_INT32 image_width,
                       KL_INT32 image_height, KL_BOOL transform) const override;
  // Fails without the dictionary at element 1.
  KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array) override;

 private:
  KL_FLOAT white_point_[3] = {0, 0, 0};
  KL_FLOAT black_point_[3] = {0, 0, 0};
  bool has_gamma_ = false;
  KL_FLOAT gamma_[3] = {1, 1, 1};
  bool has_matrix_ = false;
  // XA YA ZA XB YB ZB XC YC ZC.
  KL_FLOAT matrix_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

#endif  // PDF_PAGE_CPDF_CALRGBCS_H_
