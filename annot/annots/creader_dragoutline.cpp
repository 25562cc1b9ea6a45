#include "annot/annots/creader_dragoutline.h"

void CReader_DragOutline::Clear() {
  page_view_ = nullptr;
  border_.SetPointCount(0);
  fill_.SetPointCount(0);
}

void CReader_DragOutline::Adopt(CReader_PageView* page_view) {
  if (page_view_ != page_view) Clear();
  page_view_ = page_view;
}

void CReader_DragOutline::AddRect(CReader_PageView* page_view, const KL_RECT& rect) {
  Adopt(page_view);
  const auto left = static_cast<KL_FLOAT>(rect.left);
  const auto right = static_cast<KL_FLOAT>(rect.right);
  border_.AppendRect(left, static_cast<KL_FLOAT>(rect.top), right,
                     static_cast<KL_FLOAT>(rect.bottom));
  fill_.AppendRect(left, static_cast<KL_FLOAT>(rect.top), right,
                   static_cast<KL_FLOAT>(rect.bottom));
}

void CReader_DragOutline::AddPoint(CReader_PageView* page_view, const POINT& point, int32_t flag,
                                   int32_t selector) {
  Adopt(page_view);
  const auto x = static_cast<KL_FLOAT>(point.x);
  const auto y = static_cast<KL_FLOAT>(point.y);
  auto append = [&](CKL_PathData& path) {
    if (path.AddPointCount(1)) path.SetPoint(path.GetPointCount() - 1, x, y, flag);
  };
  if (selector == kDragOutlineBothPaths || selector == kDragOutlineFillPath) append(fill_);
  if (selector == kDragOutlineBothPaths || selector == kDragOutlineBorderPath) append(border_);
}
