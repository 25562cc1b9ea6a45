// The tab control that shows already-made child dialogs as its pages, one
// tab each, ordered by a key. The pages belong to the caller, who makes
// them as children of the dialog that holds the control and destroys them;
// the sheet only orders, places, shows and hides them.
#ifndef DIALOGS_CTABSHEET_H_
#define DIALOGS_CTABSHEET_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CTabSheet : public FwTabCtrl {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr int32_t kMaxPages = 16;

  CTabSheet();

  // 1 when added, 0 when the sheet already has 16 pages. The page goes
  // in front of the last present page whose key is smaller, first when
  // there is none. No tab is made yet.
  int32_t AddPage(const CKL_WideString& name, HWND page, uint32_t order);
  // Makes the tabs and shows the last page of exactly that name (the first
  // page when none has it). Called once, after the pages were added.
  void ShowPages(const CKL_WideString& name);
  // The previous current index; -1 (and no change) for an index out of
  // range.
  int32_t SetCurrentPage(int32_t index);

  int32_t GetPageCount() const { return count_; }
  int32_t GetCurrentPage() const { return current_; }
  // Borrowed; null out of range.
  HWND GetPage(int32_t index) const;
  CKL_WideString GetPageName(int32_t index) const;
  // The area the pages take, in the control's client coordinates.
  RECT GetPageArea();

 protected:
  // The pages lie over the control: it stops painting over them.
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LayoutPages(int32_t index);

  CKL_WideString names_[kMaxPages];
  uint32_t keys_[kMaxPages] = {};
  HWND pages_[kMaxPages] = {};
  int32_t count_ = 0;
  int32_t current_ = 0;
};

// Makes the class known by name to the program's module (once).
void Reader_RegisterTabSheetClass();

#endif  // DIALOGS_CTABSHEET_H_
