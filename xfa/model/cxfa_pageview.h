// The page view of a dynamic XFA form as the application core sees it: its
// size and the matrix that maps it onto a device rectangle. The XFA model
// implements it.
#ifndef XFA_MODEL_CXFA_PAGEVIEW_H_
#define XFA_MODEL_CXFA_PAGEVIEW_H_

#include <cstdint>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"

class CXFA_PageView {
 public:
  virtual ~CXFA_PageView() = default;
  // Width and height in points.
  virtual void GetPageSize(float& width, float& height) = 0;
  // The matrix mapping the page onto the device rectangle at the rotation
  // (quarter turns).
  virtual void GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT& rect, int32_t rotation) = 0;
};

#endif  // XFA_MODEL_CXFA_PAGEVIEW_H_
