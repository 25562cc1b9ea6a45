// A book as a row of the shelf's list (control id 4029). A click toggles
// its selection and makes it the current row: the owner first tells every
// row to drop its mark (4027/5039).
#ifndef PLUGINS_TANVIKSTORE_UI_CLISTCTRLBOOKCWND_H_
#define PLUGINS_TANVIKSTORE_UI_CLISTCTRLBOOKCWND_H_

#include "plugins/tanvikstore/ui/cstorebookitem.h"

class CListCtrlBookCWnd : public CStoreBookItemWnd {
 public:
  bool IsCurrent() const { return current_; }
  void ClearCurrent() {
    if (!current_) return;
    current_ = false;
    Invalidate(FALSE);
  }

 protected:
  void OnLButtonDown(UINT flags, POINT point) override;

 private:
  bool current_ = false;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLISTCTRLBOOKCWND_H_
