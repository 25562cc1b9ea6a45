// DeviceGray, DeviceRGB and DeviceCMYK: the colour spaces whose components
// are device colour values. One of each is shared by every document.
#ifndef PDF_PAGE_CPDF_DEVICECS_H_
#define PDF_PAGE_CPDF_DEVICECS_H_

#include "pdf/page/cpdf_colorspace.h"

class CPDF_DeviceCS : public CPDF_ColorSpace {
 public:
  // PDFCS_DEVICEGRAY (1 component), PDFCS_DEVICERGB (3), or anything else,
  // which behaves as DeviceCMYK (4).
  explicit CPDF_DeviceCS(KL_INT32 family);

  // Components are clamped to 0..1 (NaN to 0). DeviceCMYK converts through
  // the built-in table at conversion depth 0, else through the complement
  // formula r = 1 - min(1, c + k) and so on. Always true.
  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  // DeviceGray: false unless r, g and b are equal. DeviceCMYK: c = 1 - r,
  // m = 1 - g, y = 1 - b, k = min(c, m, y), the black not taken out.
  KL_BOOL FromRGB(KL_FLOAT* components, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b) const override;
  // DeviceRGB swaps the byte order (src may be dest); DeviceGray repeats each
  // byte. DeviceCMYK: with transform, the bytes (255 - s) x (255 - k) / 255
  // for s = c, m, y, in that order; otherwise blue, green, red through the
  // table at depth 0, else 255 - min(255, y + k) and so on.
  void ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels, KL_INT32 image_width,
                       KL_INT32 image_height, KL_BOOL transform) const override;
  // DeviceCMYK copies the four values; false for the others.
  KL_BOOL ToCMYK(const KL_FLOAT* components, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
                 KL_FLOAT& k) const override;
  // DeviceCMYK copies the values, DeviceRGB stores their table conversion;
  // false for DeviceGray.
  KL_BOOL FromCMYK(KL_FLOAT* components, KL_FLOAT c, KL_FLOAT m, KL_FLOAT y,
                   KL_FLOAT k) const override;

 private:
  bool IsCmyk() const { return family_ != PDFCS_DEVICEGRAY && family_ != PDFCS_DEVICERGB; }
};

#endif  // PDF_PAGE_CPDF_DEVICECS_H_
