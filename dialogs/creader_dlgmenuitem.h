// "Menu Item Selection": the main menu as a tree reduced to the items a
// menu-item action may execute and the menus that lead to them.
#ifndef DIALOGS_CREADER_DLGMENUITEM_H_
#define DIALOGS_CREADER_DLGMENUITEM_H_

#include <set>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "dialogs/reader_globalwndpack.h"

class CReader_Menu;
class CReader_MenuBar;
class CReader_MenuItem;

inline constexpr uint32_t kGlobalWndMenuItemDialog = 30061;
inline constexpr int kGlobalWndMenuItemTree = 30061;

// Whether a menu-item action may run the item of that name (exact bytes).
bool Reader_IsExecutableMenuItem(const CKL_ByteString& name);
// The title without "&" marks and shortcut text, trimmed.
CKL_WideString Reader_CleanMenuTitle(const CKL_WideString& title);

class CReader_DlgMenuItem final : public CReader_GlobalWndDialog {
 public:
  // bar: borrowed; null takes the UI manager's menu bar.
  CReader_DlgMenuItem(CReader_App* app, FwWnd* parent, const CKL_ByteString& name,
                      CReader_MenuBar* bar = nullptr);

  // After IDOK: the chosen item's name.
  const CKL_ByteString& GetName() const { return name_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  HWND Tree() const;
  // Adds the items of menu that lead to an executable item, path included.
  bool Collect(CReader_Menu* menu);
  void Fill(HWND tree, HTREEITEM parent, CReader_Menu* menu);
  void OnSelected(HTREEITEM item);

  CKL_ByteString name_;
  CReader_MenuBar* bar_;
  std::set<CReader_MenuItem*> shown_;
};

#endif  // DIALOGS_CREADER_DLGMENUITEM_H_
