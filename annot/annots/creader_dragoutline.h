// CReader_DragOutline: the feedback shape the framework shows while
// annotations are dragged, resized or caught by a rubber band: a border
// path and a fill path in client pixels of one page view's window.
#ifndef ANNOT_ANNOTS_CREADER_DRAGOUTLINE_H_
#define ANNOT_ANNOTS_CREADER_DRAGOUTLINE_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/system/win_types.h"

class CReader_PageView;

// Path selectors of AddPoint.
enum : int32_t {
  kDragOutlineBothPaths = 0,
  kDragOutlineFillPath = 1,
  kDragOutlineBorderPath = 2,
};

// The outline's colours (ARGB) and border width.
inline constexpr uint32_t kDragOutlineFillColor = 0x329BC5CE;
inline constexpr uint32_t kDragOutlineBorderColor = 0xFF759DB8;
inline constexpr float kDragOutlineBorderWidth = 2.0f;

class CReader_DragOutline {
 public:
  CReader_DragOutline() = default;
  CReader_DragOutline(const CReader_DragOutline&) = delete;
  CReader_DragOutline& operator=(const CReader_DragOutline&) = delete;

  // Drops the page view and empties both paths.
  void Clear();
  // Adds the rectangle to both paths; an outline of another page view is
  // cleared first.
  void AddRect(CReader_PageView* page_view, const KL_RECT& rect);
  // Appends the point (with its path flag) to the selected paths; an
  // outline of another page view is cleared first.
  void AddPoint(CReader_PageView* page_view, const POINT& point, int32_t flag, int32_t selector);

  // Borrowed: null while the outline is empty.
  CReader_PageView* GetPageView() const { return page_view_; }
  bool IsEmpty() const {
    return !page_view_ || (border_.GetPointCount() == 0 && fill_.GetPointCount() == 0);
  }
  const CKL_PathData& GetBorderPath() const { return border_; }
  const CKL_PathData& GetFillPath() const { return fill_; }

 private:
  void Adopt(CReader_PageView* page_view);

  CReader_PageView* page_view_ = nullptr;
  CKL_PathData border_;
  CKL_PathData fill_;
};

#endif  // ANNOT_ANNOTS_CREADER_DRAGOUTLINE_H_
