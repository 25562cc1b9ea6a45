// A widget of an XFA form (a field, a draw or a subform shown on a page) as
// the application core's hosts reach it: the page view it lies on and its
// rotation. The XFA model implements it.
#ifndef XFA_MODEL_CXFA_WIDGET_H_
#define XFA_MODEL_CXFA_WIDGET_H_

#include <cstdint>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"

class CXFA_FormDocument;
class CXFA_PageView;

class CXFA_Widget {
 public:
  virtual ~CXFA_Widget() = default;
  // Borrowed: the page view that shows the widget; null before layout.
  virtual CXFA_PageView* GetPageView() = 0;
  // The rotation in degrees, normalised to 0..359 and rounded down to a
  // multiple of 90.
  virtual int32_t GetRotate() = 0;
  // Borrowed: the form document of the widget's view, null when none.
  virtual CXFA_FormDocument* GetDocument() { return nullptr; }
  // The matrix of the widget's rotation about its anchor (the identity
  // for an unrotated widget).
  virtual void GetRotateMatrix(CKL_Matrix& matrix) { matrix = CKL_Matrix(); }
  // Asks for the widget to be drawn again (rect null: all of it).
  virtual void InvalidateWidget(const CKL_RectF* /*rect*/) {}
};

#endif  // XFA_MODEL_CXFA_WIDGET_H_
