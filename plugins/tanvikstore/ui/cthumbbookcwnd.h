// A book as a cover tile on the shelf board (control id 4023). A click
// toggles its selection.
#ifndef PLUGINS_TANVIKSTORE_UI_CTHUMBBOOKCWND_H_
#define PLUGINS_TANVIKSTORE_UI_CTHUMBBOOKCWND_H_

#include "plugins/tanvikstore/ui/cdlgtooltipctrl.h"
#include "plugins/tanvikstore/ui/cstorebookitem.h"

class CThumbBookCWnd : public CStoreBookItemWnd {
 public:
  // The cover, the type badge by the extension (letter case ignored) and
  // the tooltip's text follow the book.
  void SetBook(CLocalBookInfo* book) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnPaint() override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnKillFocus(FwWnd* new_window) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  // The tile has no menu of the right button.
  void OnRButtonDown(UINT, POINT) override {}

 private:
  CDlgToolTipCtrl tooltip_;
  int badge_ = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CTHUMBBOOKCWND_H_
