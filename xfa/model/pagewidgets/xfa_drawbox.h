// The page widgets' entry to box drawing, and the dash style of a stroke
// kind.
#ifndef XFA_MODEL_PAGEWIDGETS_XFA_DRAWBOX_H_
#define XFA_MODEL_PAGEWIDGETS_XFA_DRAWBOX_H_

#include "base/kl_types.h"

class CKL_Graphics;
class CKL_Matrix;
class CXFA_BorderData;
struct CKL_RectF;

// Draws a border, rectangle or arc box into rect under matrix (never
// round); an empty wrapper draws nothing.
void XFA_DrawBox(CKL_Graphics* graphics, CXFA_BorderData& box, const CKL_RectF& rect,
                 const CKL_Matrix* matrix);

// The KL_DashStyle of a stroke enumeration: dashed 1, dotted 2, dashDot 3,
// dashDotDot 4, anything else 0 (solid).
KL_INT32 XFA_GetDashStyle(KL_UINT32 stroke);

#endif  // XFA_MODEL_PAGEWIDGETS_XFA_DRAWBOX_H_
