#include "pdf/page/cpdf_labcs.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_colorspace_imp.h"

namespace labcs_detail {

// The inverse of the CIE lightness function scaled by the white point's
// component, with its linear part near 0 (slope 0.12842 x white).
KL_FLOAT LabInverse(KL_FLOAT t, KL_FLOAT white, KL_FLOAT linear_slope) {
  if (t >= 0.2069f) return white * t * t * t;
  return linear_slope * (t - 0.1379f);
}

}  // namespace labcs_detail

CPDF_LabCS::CPDF_LabCS() {
  family_ = PDFCS_LAB;
  components_ = 3;
}

void CPDF_LabCS::DefaultComponent(KL_INT32 index, KL_FLOAT& value, KL_FLOAT& min,
                                  KL_FLOAT& max) const {
  if (index == 0) {
    min = 0;
    max = 100;
  } else {
    const int pair = index == 1 ? 0 : 2;
    min = ranges_[pair];
    max = ranges_[pair + 1];
  }
  value = 0 < min ? min : 0 > max ? max : 0;
}

KL_BOOL CPDF_LabCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const {
  using labcs_detail::LabInverse;
  const KL_FLOAT t1 = (components[0] + 16) * 0.008620689f;
  const KL_FLOAT t0 = t1 + components[1] * 0.002f;
  const KL_FLOAT t2 = t1 - components[2] * 0.005f;
  const KL_FLOAT x = LabInverse(t0, 0.957f, 0.12289794f);
  const KL_FLOAT y = LabInverse(t1, 1.0f, 0.12842f);
  const KL_FLOAT z = LabInverse(t2, 1.0889f, 0.13983653f);
  PDF_XYZToSRGB(x, y, z, r, g, b);
  return true;
}

void CPDF_LabCS::ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                                 KL_INT32 /*image_width*/, KL_INT32 /*image_height*/,
                                 KL_BOOL /*transform*/) const {
  for (KL_INT32 i = 0; i < pixels; ++i, src += 3, dest += 3) {
    const KL_FLOAT values[3] = {src[0] * 100 / 255.0f, static_cast<KL_FLOAT>(src[1] - 128),
                                static_cast<KL_FLOAT>(src[2] - 128)};
    KL_FLOAT r = 0, g = 0, b = 0;
    ToRGB(values, r, g, b);
    dest[0] = static_cast<KL_BYTE>(b * 255);
    dest[1] = static_cast<KL_BYTE>(g * 255);
    dest[2] = static_cast<KL_BYTE>(r * 255);
  }
}

KL_BOOL CPDF_LabCS::LoadFromArray(CPDF_Document* /*document*/, CPDF_Array* array) {
  const CPDF_Dictionary* dict = array->GetDict(1);
  if (!dict) return false;
  colorspace_imp::ReadWhiteAndBlackPoints(dict, white_point_, black_point_);
  if (const CPDF_Array* range = dict->GetArray("Range")) {
    for (int i = 0; i < 4 && i < range->GetCount(); ++i) ranges_[i] = range->GetNumber(i);
  }
  return true;
}
