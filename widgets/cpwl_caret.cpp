#include "widgets/cpwl_caret.h"

#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "widgets/pwl_appstream.h"

CKL_FloatRect CPWL_Caret::GetCaretRect() const {
  return CKL_FloatRect(foot_.x, head_.x + width_, foot_.y, head_.y);
}

void CPWL_Caret::SetCaret(bool visible, const CKL_PointF& head, const CKL_PointF& foot) {
  if (visible) {
    if (IsVisible()) {
      if (head.x == head_.x && head.y == head_.y && foot.x == foot_.x && foot.y == foot_.y) return;
      head_ = head;
      foot_ = foot;
      flash_ = true;
      Move(GetCaretRect(), false, true);
      return;
    }
    head_ = head;
    foot_ = foot;
    EndTimer();
    BeginTimer(500);
    CPWL_Wnd::SetVisible(true);
    flash_ = true;
    Move(GetCaretRect(), false, true);
    return;
  }
  head_ = foot_ = CKL_PointF();
  flash_ = false;
  if (IsVisible()) {
    EndTimer();
    CPWL_Wnd::SetVisible(false);
  }
}

void CPWL_Caret::OnTimer() {
  flash_ = !flash_;
  InvalidateRect(nullptr);
}

void CPWL_Caret::InvalidateRect(const CKL_FloatRect* rect) {
  if (!rect) {
    CPWL_Wnd::InvalidateRect(nullptr);
    return;
  }
  CKL_FloatRect grown = PWL_InflateRect(*rect, 0.5f);
  grown.bottom -= 1;
  grown.top += 1;
  CPWL_Wnd::InvalidateRect(&grown);
}

void CPWL_Caret::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  if (!IsVisible() || !flash_) return;
  CKL_FloatRect line = GetCaretRect();
  const CKL_FloatRect clip = GetClipRect();
  const KL_FLOAT x = line.left + width_ / 2;
  if (!PWL_IsEmptyRect(clip)) {
    line.Intersect(clip);
    if (PWL_IsEmptyRect(line)) return;
  }
  CKL_PathData path;
  if (!path.SetPointCount(2)) return;
  path.SetPoint(0, x, line.bottom, KL_PT_MOVETO);
  path.SetPoint(1, x, line.top, KL_PT_LINETO);
  CKL_GraphStateData state;
  state.line_width_ = width_;
  device->DrawPath(&path, user_to_device, &state, 0, 0xFF000000, 1);
}
