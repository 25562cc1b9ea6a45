#include "xfa/foundation/graphics/ckl_graphicspen.h"

#include <iterator>
#include <new>

#include "pdf/graphics/ckl_graphstatedata.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"

namespace xfa_pen {

constexpr KL_FLOAT kDash[] = {3, 1};
constexpr KL_FLOAT kDot[] = {1, 1};
constexpr KL_FLOAT kDashDot[] = {3, 1, 1, 1};
constexpr KL_FLOAT kDashDotDot[] = {3, 1, 1, 1, 1, 1};

}  // namespace xfa_pen

CKL_GraphicsPen::~CKL_GraphicsPen() {
  if (owns_brush_ && brush_) brush_->Release();
}

KL_INT32 CKL_GraphicsPen::GetType() const { return brush_ ? brush_->GetType() : 0; }

void CKL_GraphicsPen::SetBrush(CKL_GraphicsBrush* brush, bool owns) {
  if (owns_brush_ && brush_ && brush_ != brush) brush_->Release();
  brush_ = brush;
  owns_brush_ = owns;
  if (brush && brush->GetType() == KL_BRUSH_SOLID)
    color_ = static_cast<CKL_SolidBrush*>(brush)->GetColor();
}

CKL_GraphicsPen* KL_CreateGraphicsPen() { return new (std::nothrow) CKL_GraphicsPen; }

bool KL_PenToGraphState(const CKL_GraphicsPen& pen, KL_FLOAT width, CKL_GraphStateData& state) {
  state.line_cap_ = pen.GetLineCap();
  state.line_join_ = pen.GetLineJoin();
  state.dash_phase_ = pen.GetDashPhase();
  state.miter_limit_ = pen.GetMiterLimit();
  state.line_width_ = width;

  std::vector<KL_FLOAT> custom;
  const KL_FLOAT* pattern = nullptr;
  KL_INT32 count = 0;
  switch (pen.GetDashStyle()) {
    case KL_DASH_DASH:
      pattern = xfa_pen::kDash;
      count = static_cast<KL_INT32>(std::size(xfa_pen::kDash));
      break;
    case KL_DASH_DOT:
      pattern = xfa_pen::kDot;
      count = static_cast<KL_INT32>(std::size(xfa_pen::kDot));
      break;
    case KL_DASH_DASHDOT:
      pattern = xfa_pen::kDashDot;
      count = static_cast<KL_INT32>(std::size(xfa_pen::kDashDot));
      break;
    case KL_DASH_DASHDOTDOT:
      pattern = xfa_pen::kDashDotDot;
      count = static_cast<KL_INT32>(std::size(xfa_pen::kDashDotDot));
      break;
    case KL_DASH_CUSTOM:
      pen.GetDashArray(custom);
      pattern = custom.data();
      count = static_cast<KL_INT32>(custom.size());
      break;
    default:
      break;
  }
  if (!state.SetDashCount(count)) return false;
  for (KL_INT32 i = 0; i < count; ++i) state.dash_array_[i] = pattern[i] * width;
  return true;
}
