#include "pdf/page/cpdf_colorspace.h"

#include <memory>

void CPDF_ColorSpace::DefaultComponent(KL_INT32 /*index*/, KL_FLOAT& value, KL_FLOAT& min,
                                       KL_FLOAT& max) const {
  value = 0;
  min = 0;
  max = 1;
}

KL_BOOL CPDF_ColorSpace::FromRGB(KL_FLOAT* /*components*/, KL_FLOAT /*r*/, KL_FLOAT /*g*/,
                                 KL_FLOAT /*b*/) const {
  return false;
}

void CPDF_ColorSpace::ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                                      KL_INT32 /*image_width*/, KL_INT32 /*image_height*/,
                                      KL_BOOL /*transform*/) const {
  if (components_ <= 0 || pixels <= 0) return;
  constexpr KL_INT32 kStackComponents = 16;
  KL_FLOAT stack_values[kStackComponents];
  std::unique_ptr<KL_FLOAT, KL_FreeDeleter> heap_values;
  KL_FLOAT* values = stack_values;
  if (components_ > kStackComponents) {
    heap_values.reset(KL_AllocN<KL_FLOAT>(components_));
    if (!heap_values) return;
    values = heap_values.get();
  }
  for (KL_INT32 i = 0; i < pixels; ++i, src += components_, dest += 3) {
    for (KL_INT32 j = 0; j < components_; ++j) values[j] = src[j] / 255.0f;
    KL_FLOAT r = 0, g = 0, b = 0;
    ToRGB(values, r, g, b);
    dest[0] = static_cast<KL_BYTE>(b * 255);
    dest[1] = static_cast<KL_BYTE>(g * 255);
    dest[2] = static_cast<KL_BYTE>(r * 255);
  }
}

KL_INT32 CPDF_ColorSpace::AdjustConversionDepth(KL_BOOL raise) {
  if (raise) return ++conversion_depth_;
  if (conversion_depth_ > 0) --conversion_depth_;
  return conversion_depth_;
}

CPDF_ColorSpace::~CPDF_ColorSpace() = default;

KL_BOOL CPDF_ColorSpace::LoadFromArray(CPDF_Document* /*document*/, CPDF_Array* /*array*/) {
  return true;
}

KL_BOOL CPDF_ColorSpace::ToCMYK(const KL_FLOAT* /*components*/, KL_FLOAT& /*c*/, KL_FLOAT& /*m*/,
                                KL_FLOAT& /*y*/, KL_FLOAT& /*k*/) const {
  return false;
}

KL_BOOL CPDF_ColorSpace::FromCMYK(KL_FLOAT* /*components*/, KL_FLOAT /*c*/, KL_FLOAT /*m*/,
                                  KL_FLOAT /*y*/, KL_FLOAT /*k*/) const {
  return false;
}
