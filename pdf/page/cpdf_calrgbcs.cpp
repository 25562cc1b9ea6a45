#include "pdf/page/cpdf_calrgbcs.h"

#include <cmath>

#include "base/ckl_rect.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_colorspace_imp.h"

CPDF_CalRGBCS::CPDF_CalRGBCS() {
  family_ = PDFCS_CALRGB;
  components_ = 3;
}

KL_BOOL CPDF_CalRGBCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                             KL_FLOAT& b) const {
  KL_FLOAT a = components[0], bb = components[1], c = components[2];
  if (has_gamma_) {
    a = std::pow(a, gamma_[0]);
    bb = std::pow(bb, gamma_[1]);
    c = std::pow(c, gamma_[2]);
  }
  KL_FLOAT x = a, y = bb, z = c;
  if (has_matrix_) {
    x = matrix_[0] * a + matrix_[3] * bb + matrix_[6] * c;
    y = matrix_[1] * a + matrix_[4] * bb + matrix_[7] * c;
    z = matrix_[2] * a + matrix_[5] * bb + matrix_[8] * c;
  }
  PDF_XYZToSRGB(x, y, z, r, g, b);
  return true;
}

KL_BOOL CPDF_CalRGBCS::FromRGB(KL_FLOAT* components, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b) const {
  components[0] = r;
  components[1] = g;
  components[2] = b;
  return true;
}

void CPDF_CalRGBCS::ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                                    KL_INT32 /*image_width*/, KL_INT32 /*image_height*/,
                                    KL_BOOL transform) const {
  if (!transform) {
    PDF_SwapRGBOrder(dest, src, pixels);
    return;
  }
  for (KL_INT32 i = 0; i < pixels; ++i, src += 3, dest += 3) {
    const KL_FLOAT values[3] = {src[2] / 255.0f, src[1] / 255.0f, src[0] / 255.0f};
    KL_FLOAT r = 0, g = 0, b = 0;
    ToRGB(values, r, g, b);
    dest[0] = static_cast<KL_BYTE>(KL_Round(b * 255));
    dest[1] = static_cast<KL_BYTE>(KL_Round(g * 255));
    dest[2] = static_cast<KL_BYTE>(KL_Round(r * 255));
  }
}

KL_BOOL CPDF_CalRGBCS::LoadFromArray(CPDF_Document* /*document*/, CPDF_Array* array) {
  const CPDF_Dictionary* dict = array->GetDict(1);
  if (!dict) return false;
  colorspace_imp::ReadWhiteAndBlackPoints(dict, white_point_, black_point_);
  if (const CPDF_Array* gamma = dict->GetArray("Gamma")) {
    has_gamma_ = true;
    for (int i = 0; i < 3; ++i) gamma_[i] = gamma->GetNumber(i);
  }
  if (const CPDF_Array* matrix = dict->GetArray("Matrix")) {
    has_matrix_ = true;
    for (int i = 0; i < 9; ++i) matrix_[i] = matrix->GetNumber(i);
  }
  return true;
}
