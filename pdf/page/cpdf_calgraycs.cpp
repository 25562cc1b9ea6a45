#include "pdf/page/cpdf_calgraycs.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_colorspace_imp.h"

CPDF_CalGrayCS::CPDF_CalGrayCS() {
  family_ = PDFCS_CALGRAY;
  components_ = 1;
}

KL_BOOL CPDF_CalGrayCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                              KL_FLOAT& b) const {
  r = g = b = components[0];
  return true;
}

KL_BOOL CPDF_CalGrayCS::FromRGB(KL_FLOAT* components, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b) const {
  if (r != g || r != b) return false;
  components[0] = r;
  return true;
}

void CPDF_CalGrayCS::ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                                     KL_INT32 /*image_width*/, KL_INT32 /*image_height*/,
                                     KL_BOOL /*transform*/) const {
  for (KL_INT32 i = 0; i < pixels; ++i, dest += 3) dest[0] = dest[1] = dest[2] = src[i];
}

KL_BOOL CPDF_CalGrayCS::LoadFromArray(CPDF_Document* /*document*/, CPDF_Array* array) {
  const CPDF_Dictionary* dict = array->GetDict(1);
  if (!dict) return false;
  colorspace_imp::ReadWhiteAndBlackPoints(dict, white_point_, black_point_);
  gamma_ = dict->GetNumber("Gamma");
  if (gamma_ == 0) gamma_ = 1;
  return true;
}
