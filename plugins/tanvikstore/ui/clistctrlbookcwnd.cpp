#include "plugins/tanvikstore/ui/clistctrlbookcwnd.h"

#include "plugins/tanvikstore/ui/store_messages.h"

void CListCtrlBookCWnd::OnLButtonDown(UINT, POINT) {
  selected_ = !selected_;
  if (owner_) SendMessageW(owner_, kStoreContentMessage, kCodeClearCurrentRow, 0);
  current_ = true;
  Invalidate(FALSE);
}
