// The page view of a dynamic XFA form as the application core sees it: its
// size, the matrix that maps it onto a device rectangle, and its widgets. The XFA model
// implements it.
#ifndef XFA_MODEL_CXFA_PAGEVIEW_H_
#define XFA_MODEL_CXFA_PAGEVIEW_H_

#include <cstdint>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"

class CXFA_WidgetIterator;

class CXFA_PageView {
 public:
  virtual ~CXFA_PageView() = default;
  // Lays the page's content out before its widgets are asked for.
  virtual void LoadPageView() {}
  // Width and height in points.
  virtual void GetPageSize(float& width, float& height) = 0;
  // The matrix mapping the page onto the device rectangle at the rotation
  // (quarter turns).
  virtual void GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT& rect, int32_t rotation) = 0;
  // Owned by the caller (Release): the page's widgets, kind 2 in layout
  // order, kind 1 in tab order, passing the filter's status and kind bits;
  // null for other kinds or a page view that keeps no widgets.
  virtual CXFA_WidgetIterator* CreateWidgetIterator(int32_t kind, uint32_t filter) {
    return nullptr;
  }
  // The index of the document page the view shows; -1 when it shows none.
  virtual int32_t GetPageIndex() { return -1; }
  // The page view's rectangle in its page space (points, y downwards).
  virtual CKL_RectF GetPageViewRect() { return CKL_RectF(); }
};

#endif  // XFA_MODEL_CXFA_PAGEVIEW_H_
