#include "widgets/cpwl_listcontainer.h"

#include <algorithm>

#include "pdf/graphics/ckl_renderdevice.h"

void CPWL_ListContainer::LayOutItems(bool move, KL_INT32 start) {
  const CKL_FloatRect r = GetClientRect();
  const KL_FLOAT width = r.right - r.left;
  KL_FLOAT y = -top_gap_;
  if (CPWL_Wnd* previous = GetChild(start - 1)) y = previous->GetWindowRect().bottom - item_gap_;
  for (KL_INT32 i = std::max(start, 0); i < CountChildren(); ++i) {
    CPWL_Wnd* child = GetChild(i);
    if (!child) continue;
    child->SetChildMatrix(CKL_Matrix(1, 0, 0, 1, r.left - scroll_pos_.x, r.top - scroll_pos_.y));
    if (!move) continue;
    const KL_FLOAT left = child->GetItemLeftMargin();
    const KL_FLOAT right = child->GetItemRightMargin();
    const KL_FLOAT h = child->GetItemHeight(width - left - right);
    child->Move(CKL_FloatRect(left, width - right, y - h, y), true, false);
    y = y - h - item_gap_;
  }
  if (move) content_ = CKL_FloatRect(0, width, y + item_gap_ - bottom_gap_, 0);
}

void CPWL_ListContainer::SetScrollPos(const CKL_PointF& point) {
  CKL_PointF p = point;
  p.x = std::max(p.x, content_.left);
  p.x = std::min(p.x, content_.right);
  p.y = std::min(p.y, content_.top);
  p.y = std::max(p.y, content_.bottom);
  scroll_pos_ = p;
}

void CPWL_ListContainer::RelayoutFrom(KL_INT32 start) {
  if (start < 0) start = 0;
  if (start < CountChildren()) LayOutItems(true, start);
}

KL_FLOAT CPWL_ListContainer::MeasureHeight(KL_FLOAT width) {
  KL_FLOAT total = top_gap_;
  const KL_FLOAT border = static_cast<KL_FLOAT>(GetBorderWidth());
  if (!(width > 2 * border)) return total + bottom_gap_;
  for (KL_INT32 i = 0; i < CountChildren(); ++i) {
    CPWL_Wnd* child = GetChild(i);
    if (!child) continue;
    total += child->GetItemHeight(width - 2 * border - child->GetItemLeftMargin() -
                                  child->GetItemRightMargin()) +
             item_gap_;
  }
  return total - item_gap_ + bottom_gap_;
}

KL_INT32 CPWL_ListContainer::IndexOfChild(const CPWL_Wnd* child) const {
  for (KL_INT32 i = 0; i < CountChildren(); ++i) {
    if (GetChild(i) == child) return i;
  }
  return -1;
}

CKL_PointF CPWL_ListContainer::ClientToContent(const CKL_PointF& point) const {
  const CKL_FloatRect r = GetClientRect();
  return CKL_PointF{point.x - r.left + scroll_pos_.x, point.y - r.top + scroll_pos_.y};
}

void CPWL_ListContainer::DrawChildren(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  device->SaveState();
  CKL_FloatRect clip = GetClientRect();
  if (user_to_device) clip.Transform(*user_to_device);
  device->SetClipRect(KL_RECT{static_cast<KL_INT32>(clip.left), static_cast<KL_INT32>(clip.bottom),
                              static_cast<KL_INT32>(clip.right), static_cast<KL_INT32>(clip.top)});
  const CKL_FloatRect client = GetClientRect();
  for (KL_INT32 i = 0; i < CountChildren(); ++i) {
    CPWL_Wnd* child = GetChild(i);
    if (!child) continue;
    const CKL_FloatRect rect = child->ChildToParent(child->GetWindowRect());
    if (rect.top < client.bottom || rect.bottom > client.top) continue;
    CKL_Matrix matrix = child->GetChildMatrix();
    const bool identity = matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1 &&
                          matrix.e == 0 && matrix.f == 0;
    if (identity) {
      child->DrawAppearance(device, user_to_device);
    } else {
      if (user_to_device) matrix.Concat(*user_to_device);
      child->DrawAppearance(device, &matrix);
    }
  }
  device->RestoreState(false);
}
