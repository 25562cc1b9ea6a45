// A property sheet built by the framework: a popup dialog with a tab control
// (one tab per page) over the current page and the OK, Cancel and Apply
// buttons, sized from the largest page in dialog units of the sheet's font
// ("MS Shell Dlg", 8 points, the pages' own).
//
// Layout in dialog units, W x H being the largest page width and height
// (W at least 150 so the buttons fit): the tab control at (7, 7), W + 8 by
// H + 22; each page at (11, 25), W by H; the buttons 50 by 14 at y = H + 36,
// from the right edge 7 inwards Apply, Cancel, OK, 4 apart; the client area
// W + 22 by H + 57.
#ifndef PLATFORM_FRAMEWORK_FW_PROPERTY_SHEET_H_
#define PLATFORM_FRAMEWORK_FW_PROPERTY_SHEET_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_dialog.h"
#include "platform/framework/fw_property_page.h"

// Control ids of the sheet's own controls.
inline constexpr UINT FW_IDC_TAB_CONTROL = 0x3020;
inline constexpr UINT ID_APPLY_NOW = 0x3021;

// Sheet flags (m_psh.dwFlags).
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
// PressButton's buttons.
inline constexpr int PSBTN_OK = 3, PSBTN_APPLYNOW = 4, PSBTN_CANCEL = 5;

class FwPropertySheet : public FwDialog {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  FwPropertySheet() = default;
  explicit FwPropertySheet(const char16_t* caption, FwWnd* parent = nullptr, UINT select_page = 0);
  explicit FwPropertySheet(UINT caption_id, FwWnd* parent = nullptr, UINT select_page = 0);
  // The pages outlive it as plain dialogs, no longer part of a sheet.
  ~FwPropertySheet() override;

  // Pages are borrowed: each must outlive the sheet's window.
  void AddPage(FwPropertyPage* page);
  // Removes the page (destroying its window); another page becomes current
  // when it was current.
  void RemovePage(FwPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  // Null for an index out of range.
  FwPropertyPage* GetPage(int index) const;
  int GetPageIndex(const FwPropertyPage* page) const;
  // Null before the sheet has a current page.
  FwPropertyPage* GetActivePage() const { return GetPage(active_); }
  // Before the sheet exists: the page it will start with.
  int GetActiveIndex() const { return active_ >= 0 ? active_ : start_page_; }
  // Leaves the current page (its OnKillActive), then enters the new one (its
  // OnSetActive, creating it first); a refusal of either keeps the current
  // page and answers FALSE. Before the sheet exists it picks the start page.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(FwPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  // The tab control, or null before the sheet's window exists. Borrowed:
  // valid while the window exists.
  FwTabCtrl* GetTabControl() const;
  // Presses OK, Apply or Cancel as a click would (posted).
  void PressButton(int button);
  void SetTitle(const char16_t* caption);

  // A modal run on the framework's loop: IDOK or IDCANCEL, -1 when there
  // are no pages or the sheet could not be made.
  INT_PTR DoModal() override;
  // A modeless sheet (style 0: the modal sheet's style, visible); FALSE
  // when there are no pages or it could not be made.
  BOOL Create(FwWnd* parent = nullptr, DWORD style = 0);

  // OK: the current page's OnKillActive, then every created page's OnOK in
  // order, and the end with IDOK. Cancel: every created page's OnReset,
  // and the end with IDCANCEL. Apply: the current page's OnKillActive, then
  // OnApply of every modified page.
  void OnOK() override;
  void OnCancel() override;
  void OnApplyNow();

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnNcDestroy() override;

  // Enables Apply while any page is modified (pages call it).
  void UpdateApplyButton();
  // Sends PSM_QUERYSIBLINGS to the created pages in order; the first
  // non-zero answer, else 0.
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

  struct Header {
    DWORD dwFlags = 0;
  } m_psh;
  CKL_WideString m_strCaption;

 protected:
  // The page rectangle in the sheet's client area (pixels).
  RECT PageRect() const;

 private:
  BOOL BuildTemplate(DWORD style);
  void InsertTab(int index);
  // Enters the page at index without asking the current one; FALSE when it
  // cannot be made or refuses.
  BOOL EnterPage(int index);

  std::vector<FwPropertyPage*> pages_;
  mutable FwTabCtrl tab_;  // subclasses the sheet's tab control
  std::vector<WORD> template_;
  int active_ = -1;
  int start_page_ = 0;
  short page_cx_ = 0, page_cy_ = 0;  // dialog units
};

#endif  // PLATFORM_FRAMEWORK_FW_PROPERTY_SHEET_H_
