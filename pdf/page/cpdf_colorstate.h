// The colour-state record (fill and stroke colours with their RGB words)
// and its holder.
#ifndef PDF_PAGE_CPDF_COLORSTATE_H_
#define PDF_PAGE_CPDF_COLORSTATE_H_

#include "pdf/page/cpdf_color.h"
#include "pdf/page/cpdf_countedref.h"

class CPDF_Pattern;

class CPDF_ColorParams {
 public:
  // The RGB word of a colour without RGB value.
  static constexpr KL_DWORD kNoRGB = 0xFFFFFFFF;
  // The RGB word of a coloured tiling pattern that does not convert.
  static constexpr KL_DWORD kPatternGray = 0x00BFBFBF;

  // No colour spaces; the RGB words mean nothing until a colour is set.
  CPDF_ColorParams() = default;
  CPDF_ColorParams(const CPDF_ColorParams& src) { CopyFrom(src); }
  CPDF_ColorParams& operator=(const CPDF_ColorParams&) = delete;

  void CopyFrom(const CPDF_ColorParams& src);
  // Both colours DeviceGray black; both RGB words 0.
  void SetDefault();
  // The colour takes the space (or, given none while it has no values, the
  // stock DeviceGray). With fewer values than the space's components the
  // values and the RGB word stay as they were; otherwise the values are
  // stored and the RGB word becomes R | G << 8 | B << 16 (kNoRGB when the
  // colour does not convert).
  void SetFill(CPDF_ColorSpace* space, const KL_FLOAT* values, KL_INT32 count);
  void SetStroke(CPDF_ColorSpace* space, const KL_FLOAT* values, KL_INT32 count);
  // The colour becomes the pattern with the values; the RGB word is the
  // converted colour, else kPatternGray for a coloured tiling pattern, else
  // kNoRGB.
  void SetFillPattern(CPDF_Pattern* pattern, const KL_FLOAT* values, KL_INT32 count);
  void SetStrokePattern(CPDF_Pattern* pattern, const KL_FLOAT* values, KL_INT32 count);

  CPDF_Color fill_color_;
  KL_DWORD fill_rgb_ = kNoRGB;
  CPDF_Color stroke_color_;
  KL_DWORD stroke_rgb_ = kNoRGB;
};

class CPDF_ColorState : public CPDF_CountedRef<CPDF_ColorParams> {
 public:
  // Shares the other holder's record.
  void SetData(const CPDF_ColorState& other) { *this = other; }
  void SetFillPattern(CPDF_Pattern* pattern, const KL_FLOAT* values, KL_INT32 count);
  void SetStrokePattern(CPDF_Pattern* pattern, const KL_FLOAT* values, KL_INT32 count);
};

#endif  // PDF_PAGE_CPDF_COLORSTATE_H_
