// One category row of the shelf's navigation column: an icon, the name in
// a label, a badge with the number of books, a menu to delete or rename
// the category, and the in-place rename. The row only shows and reports:
// the owner (the category list) checks and carries out every change.
#ifndef PLUGINS_TANVIKSTORE_UI_CLOCALBOOKMARKCWND_H_
#define PLUGINS_TANVIKSTORE_UI_CLOCALBOOKMARKCWND_H_

#include <string>

#include "plugins/tanvikstore/ui/cdlgtooltipctrl.h"
#include "plugins/tanvikstore/ui/ckleditrename.h"
#include "plugins/tanvikstore/ui/cklstatic.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/irenameview.h"

// What a row asks of its owner.
class IStore_CategoryOwner {
 public:
  // Non-zero when the rename is accepted; the owner then has sent the row
  // 6000/4030 before it returns.
  virtual int FinishEdit(const std::u16string& new_name, const std::u16string& old_name) = 0;
  virtual void RequestDelete(const std::u16string& name) = 0;

 protected:
  ~IStore_CategoryOwner() = default;
};

// The owner to a row: the rename was accepted (wParam 4030).
inline constexpr UINT kStoreRenameAccepted = 6000;
inline constexpr WPARAM kCodeRenameAccepted = 4030;

class CLocalBookMarkCWnd : public CStoreWnd, public IRenameView {
 public:
  static constexpr UINT kCommandDelete = 4037;
  static constexpr UINT kCommandRename = 4038;

  // Borrowed: owner_window gets the clicks (5020/4028), owner the calls.
  void SetOwner(HWND owner_window, IStore_CategoryOwner* owner) {
    owner_window_ = owner_window;
    owner_ = owner;
  }
  void SetCategory(const std::u16string& name, int count);
  const std::u16string& GetName() const { return name_; }
  void SetBookCount(int count);
  int BookCount() const { return count_; }
  void SetRenameLocked(bool locked) { rename_locked_ = locked; }
  void SetSelected(bool selected);
  bool IsSelected() const { return background_ == RGB(0xEE, 0xEE, 0xEE); }
  bool IsRenaming() const { return rename_.m_hWnd && rename_.IsWindowVisible(); }
  void BeginRename();
  int EndRename() override;
  CKLStatic& Label() { return label_; }
  CKLEditRename& RenameEdit() { return rename_; }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnContextMenu(FwWnd* wnd, POINT screen) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void StartRename(bool save_old);
  std::u16string EditText() const;

  CKLStatic label_;
  CKLEditRename rename_;
  CDlgToolTipCtrl tooltip_;
  int count_ = 0;
  std::u16string name_;
  std::u16string name_before_rename_;
  HWND owner_window_ = nullptr;
  IStore_CategoryOwner* owner_ = nullptr;
  bool rename_locked_ = false;
  COLORREF background_ = RGB(255, 255, 255);
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLOCALBOOKMARKCWND_H_
