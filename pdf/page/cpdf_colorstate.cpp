#include "pdf/page/cpdf_colorstate.h"

#include "pdf/page/render/cpdf_pattern.h"

namespace colorstate_detail {

KL_DWORD RGBWord(const CPDF_Color& color) {
  KL_INT32 r = 0, g = 0, b = 0;
  if (!color.GetRGB(r, g, b)) return CPDF_ColorParams::kNoRGB;
  auto clamp = [](KL_INT32 v) { return static_cast<KL_DWORD>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return clamp(r) | clamp(g) << 8 | clamp(b) << 16;
}

void SetColor(CPDF_Color& color, KL_DWORD& rgb, CPDF_ColorSpace* space, const KL_FLOAT* values,
              KL_INT32 count) {
  if (space) {
    color.SetColorSpace(space);
  } else if (color.IsNull()) {
    color.SetColorSpace(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY));
  }
  CPDF_ColorSpace* current = color.GetColorSpace();
  if (!current || count < current->CountComponents()) return;
  color.SetValue(values);
  rgb = RGBWord(color);
}

void SetPattern(CPDF_Color& color, KL_DWORD& rgb, CPDF_Pattern* pattern, const KL_FLOAT* values,
                KL_INT32 count) {
  color.SetPatternValue(pattern, values, count);
  KL_INT32 r = 0, g = 0, b = 0;
  if (color.GetRGB(r, g, b)) {
    rgb = RGBWord(color);
  } else if (pattern && pattern->GetPatternType() == CPDF_Pattern::kTiling &&
             static_cast<CPDF_TilingPattern*>(pattern)->IsColored()) {
    rgb = CPDF_ColorParams::kPatternGray;
  } else {
    rgb = CPDF_ColorParams::kNoRGB;
  }
}

}  // namespace colorstate_detail

void CPDF_ColorParams::CopyFrom(const CPDF_ColorParams& src) {
  fill_color_.Copy(src.fill_color_);
  fill_rgb_ = src.fill_rgb_;
  stroke_color_.Copy(src.stroke_color_);
  stroke_rgb_ = src.stroke_rgb_;
}

void CPDF_ColorParams::SetDefault() {
  CPDF_ColorSpace* gray = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY);
  fill_color_.SetColorSpace(gray);
  stroke_color_.SetColorSpace(gray);
  fill_rgb_ = 0;
  stroke_rgb_ = 0;
}

void CPDF_ColorParams::SetFill(CPDF_ColorSpace* space, const KL_FLOAT* values, KL_INT32 count) {
  colorstate_detail::SetColor(fill_color_, fill_rgb_, space, values, count);
}

void CPDF_ColorParams::SetStroke(CPDF_ColorSpace* space, const KL_FLOAT* values, KL_INT32 count) {
  colorstate_detail::SetColor(stroke_color_, stroke_rgb_, space, values, count);
}

void CPDF_ColorParams::SetFillPattern(CPDF_Pattern* pattern, const KL_FLOAT* values,
                                      KL_INT32 count) {
  colorstate_detail::SetPattern(fill_color_, fill_rgb_, pattern, values, count);
}

void CPDF_ColorParams::SetStrokePattern(CPDF_Pattern* pattern, const KL_FLOAT* values,
                                        KL_INT32 count) {
  colorstate_detail::SetPattern(stroke_color_, stroke_rgb_, pattern, values, count);
}

void CPDF_ColorState::SetFillPattern(CPDF_Pattern* pattern, const KL_FLOAT* values,
                                     KL_INT32 count) {
  if (CPDF_ColorParams* params = GetModify()) params->SetFillPattern(pattern, values, count);
}

void CPDF_ColorState::SetStrokePattern(CPDF_Pattern* pattern, const KL_FLOAT* values,
                                       KL_INT32 count) {
  if (CPDF_ColorParams* params = GetModify()) params->SetStrokePattern(pattern, values, count);
}
