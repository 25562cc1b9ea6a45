// Lab: L*, a*, b* to CIE XYZ under a fixed white point (0.957, 1, 1.0889),
// whatever the definition says, then to sRGB.
#ifndef PDF_PAGE_CPDF_LABCS_H_
#define PDF_PAGE_CPDF_LABCS_H_

#include "pdf/page/cpdf_colorspace.h"

class CPDF_LabCS final : public CPDF_ColorSpace {
 public:
  CPDF_LabCS();

  // L* starts at 0 in 0..100; a* and b* at 0 (held inside their Range) in
  // their Range.
  void DefaultComponent(KL_INT32 index, KL_FLOAT& value, KL_FLOAT& min,
                        KL_FLOAT& max) const override;
  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  // L = byte0 x 100 / 255, a = byte1 - 128, b = byte2 - 128; truncated.
  void ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels, KL_INT32 image_width,
                       KL_INT32 image_height, KL_BOOL transform) const override;
  // Fails without the dictionary at element 1.
  KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array) override;

  // amin, amax, bmin, bmax (default -100, 100, -100, 100).
  const KL_FLOAT* GetRanges() const { return ranges_; }

 private:
  KL_FLOAT white_point_[3] = {0, 0, 0};
  KL_FLOAT black_point_[3] = {0, 0, 0};
  KL_FLOAT ranges_[4] = {-100, 100, -100, 100};
};

#endif  // PDF_PAGE_CPDF_LABCS_H_
