#include "pdf/page/cpdf_devicecs.h"

#include <algorithm>

#include "pdf/codecs/ckl_iccmodule.h"

namespace devicecs_detail {

// 0..1; anything not at least 0, NaN included, becomes 0.
KL_FLOAT Clamp01(KL_FLOAT v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }

}  // namespace devicecs_detail

CPDF_DeviceCS::CPDF_DeviceCS(KL_INT32 family) {
  family_ = family;
  components_ = family == PDFCS_DEVICEGRAY ? 1 : family == PDFCS_DEVICERGB ? 3 : 4;
}

KL_BOOL CPDF_DeviceCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                             KL_FLOAT& b) const {
  using devicecs_detail::Clamp01;
  if (family_ == PDFCS_DEVICEGRAY) {
    r = g = b = Clamp01(components[0]);
  } else if (family_ == PDFCS_DEVICERGB) {
    r = Clamp01(components[0]);
    g = Clamp01(components[1]);
    b = Clamp01(components[2]);
  } else if (conversion_depth_ == 0) {
    KL_CmykToRgbFloat(components[0], components[1], components[2], components[3], r, g, b);
  } else {
    // Clamped like the other families, so that negative ink cannot give
    // values above 1.
    const KL_FLOAT k = Clamp01(components[3]);
    r = 1.0f - std::min(1.0f, Clamp01(components[0]) + k);
    g = 1.0f - std::min(1.0f, Clamp01(components[1]) + k);
    b = 1.0f - std::min(1.0f, Clamp01(components[2]) + k);
  }
  return true;
}

KL_BOOL CPDF_DeviceCS::FromRGB(KL_FLOAT* components, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b) const {
  if (family_ == PDFCS_DEVICEGRAY) {
    if (r != g || r != b) return false;
    components[0] = r;
  } else if (family_ == PDFCS_DEVICERGB) {
    components[0] = r;
    components[1] = g;
    components[2] = b;
  } else {
    const KL_FLOAT c = 1.0f - r, m = 1.0f - g, y = 1.0f - b;
    components[0] = c;
    components[1] = m;
    components[2] = y;
    components[3] = std::min({c, m, y});
  }
  return true;
}

void CPDF_DeviceCS::ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                                    KL_INT32 /*image_width*/, KL_INT32 /*image_height*/,
                                    KL_BOOL transform) const {
  if (family_ == PDFCS_DEVICEGRAY) {
    for (KL_INT32 i = 0; i < pixels; ++i, dest += 3) dest[0] = dest[1] = dest[2] = src[i];
  } else if (family_ == PDFCS_DEVICERGB) {
    for (KL_INT32 i = 0; i < pixels; ++i, src += 3, dest += 3) {
      const KL_BYTE r = src[0], g = src[1], b = src[2];
      dest[0] = b;
      dest[1] = g;
      dest[2] = r;
    }
  } else if (transform) {
    for (KL_INT32 i = 0; i < pixels; ++i, src += 4, dest += 3) {
      const int white = 255 - src[3];
      dest[0] = static_cast<KL_BYTE>((255 - src[0]) * white / 255);
      dest[1] = static_cast<KL_BYTE>((255 - src[1]) * white / 255);
      dest[2] = static_cast<KL_BYTE>((255 - src[2]) * white / 255);
    }
  } else if (conversion_depth_ == 0) {
    for (KL_INT32 i = 0; i < pixels; ++i, src += 4, dest += 3)
      KL_CmykToRgbBytes(src[0], src[1], src[2], src[3], dest[2], dest[1], dest[0]);
  } else {
    for (KL_INT32 i = 0; i < pixels; ++i, src += 4, dest += 3) {
      const int k = src[3];
      dest[0] = static_cast<KL_BYTE>(255 - std::min(255, src[2] + k));
      dest[1] = static_cast<KL_BYTE>(255 - std::min(255, src[1] + k));
      dest[2] = static_cast<KL_BYTE>(255 - std::min(255, src[0] + k));
    }
  }
}

KL_BOOL CPDF_DeviceCS::ToCMYK(const KL_FLOAT* components, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
                              KL_FLOAT& k) const {
  if (!IsCmyk()) return false;
  c = components[0];
  m = components[1];
  y = components[2];
  k = components[3];
  return true;
}

KL_BOOL CPDF_DeviceCS::FromCMYK(KL_FLOAT* components, KL_FLOAT c, KL_FLOAT m, KL_FLOAT y,
                                KL_FLOAT k) const {
  if (family_ == PDFCS_DEVICEGRAY) return false;
  if (family_ == PDFCS_DEVICERGB) {
    KL_CmykToRgbFloat(c, m, y, k, components[0], components[1], components[2]);
    return true;
  }
  components[0] = c;
  components[1] = m;
  components[2] = y;
  components[3] = k;
  return true;
}
