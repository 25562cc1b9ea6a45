// A page of a property sheet: a child dialog made from a template id or a
// template it is given, created on its first activation and kept (with its
// fields) across switches until the sheet goes.
#ifndef PLATFORM_FRAMEWORK_FW_PROPERTY_PAGE_H_
#define PLATFORM_FRAMEWORK_FW_PROPERTY_PAGE_H_

#include <string>

#include "platform/framework/fw_dialog.h"

class FwPropertySheet;

// Sent by QuerySiblings to the sheet's created pages (wParam, lParam are
// the caller's); the first non-zero answer ends the round.
inline constexpr UINT PSM_QUERYSIBLINGS = WM_USER + 108;

class FwPropertyPage : public FwDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwPropertyPage() = default;
  // The tab shows the caption string when given, else the template's
  // caption.
  explicit FwPropertyPage(UINT template_id, UINT caption_id = 0);
  // A template in memory (a module's pack). Borrowed: it must outlive the
  // page's window.
  explicit FwPropertyPage(LPCDLGTEMPLATEW dialog_template, UINT caption_id = 0);
  // Leaves its sheet first, so the sheet never holds a dead page.
  ~FwPropertyPage() override;

  // TRUE lets the page become current.
  virtual BOOL OnSetActive() { return TRUE; }
  // UpdateData(TRUE): FALSE keeps the page current.
  virtual BOOL OnKillActive();
  // The sheet's OK: marks the page clean.
  void OnOK() override;
  // The sheet's Cancel (through OnReset): nothing to undo in the base.
  void OnCancel() override {}
  // OnOK, then TRUE (the changes are applied).
  virtual BOOL OnApply();
  // The sheet's Cancel calls it for every created page; the base calls
  // OnCancel.
  virtual void OnReset();

  // The sheet's Apply button is enabled while any page is modified.
  void SetModified(BOOL modified = TRUE);
  BOOL IsModified() const { return modified_; }
  // Sends PSM_QUERYSIBLINGS to the sheet's created pages; the first
  // non-zero answer, else 0.
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

  // The sheet the page was added to (borrowed), or null.
  FwPropertySheet* GetSheet() const { return sheet_; }
  // The text of its tab.
  std::u16string GetCaption() const;
  // The page's size in dialog units (from its template); FALSE when the
  // template is missing or malformed.
  BOOL GetTemplateSize(SIZE* size) const;

  // The pages of a sheet hand their keys to the sheet, whose navigation
  // covers their controls.
  BOOL PreTranslateMessage(MSG* msg) override;

  UINT m_nCaptionID = 0;

 private:
  friend class FwPropertySheet;
  // Creates the child window inside the sheet; FALSE when it cannot.
  BOOL CreatePage(FwPropertySheet* sheet);

  FwPropertySheet* sheet_ = nullptr;
  BOOL modified_ = FALSE;
};

#endif  // PLATFORM_FRAMEWORK_FW_PROPERTY_PAGE_H_
