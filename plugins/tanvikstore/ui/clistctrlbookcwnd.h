// A book as a row of the shelf's list (control id 4029). A click toggles
// its selection and makes it the current row: the owner first tells every
// row to drop its mark (4027/5039).
#ifndef PLUGINS_TANVIKSTORE_UI_CLISTCTRLBOOKCWND_H_
#define PLUGINS_TANVIKSTORE_UI_CLISTCTRLBOOKCWND_H_

#include "plugins/tanvikstore/ui/cdlgtooltipctrl.h"
#include "plugins/tanvikstore/ui/ckleditrename.h"
#include "plugins/tanvikstore/ui/cstorebookitem.h"
#include "plugins/tanvikstore/ui/irenameview.h"

class CListCtrlBookCWnd : public CStoreBookItemWnd, public IRenameView {
 public:
  // The tooltip shows the display name.
  void SetBook(CLocalBookInfo* book) override;
  bool IsCurrent() const { return current_; }
  // The title column of the last paint: the tooltip's area.
  const RECT& NameRect() const { return name_rect_; }
  BOOL PreTranslateMessage(MSG* msg) override;
  void ClearCurrent() {
    if (!current_) return;
    current_ = false;
    Invalidate(FALSE);
  }
  // Puts the display name into the rename edit over the title column.
  void BeginRename();
  bool IsRenaming() const { return renaming_; }
  CKLEditRename& RenameEdit() { return rename_; }
  // An empty text keeps the name (0); any other text, untrimmed, becomes
  // the display name and is stored on the shelf (1).
  int EndRename() override;

 protected:
  bool OffersRename() const override { return true; }
  bool Renaming() const override { return renaming_; }
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnPaint() override;

 private:
  CDlgToolTipCtrl tooltip_;
  RECT name_rect_{0, 0, 0, 0};
  bool current_ = false;
  bool renaming_ = false;
  CKLEditRename rename_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLISTCTRLBOOKCWND_H_
