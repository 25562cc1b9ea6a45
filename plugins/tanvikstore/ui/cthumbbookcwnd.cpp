#include "plugins/tanvikstore/ui/cthumbbookcwnd.h"

void CThumbBookCWnd::OnLButtonDown(UINT, POINT) {
  selected_ = !selected_;
  Invalidate(FALSE);
}
