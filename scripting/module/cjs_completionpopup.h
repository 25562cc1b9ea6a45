// The console's completion popup: a small bordered window owned by the
// console, holding the list of names that complete the word before the
// caret. It never takes the focus from the console's input: it is shown
// without activation, and a click in its list posts Enter to the input
// (control 25637 of the owner), which accepts the clicked item.
#ifndef SCRIPTING_MODULE_CJS_COMPLETIONPOPUP_H_
#define SCRIPTING_MODULE_CJS_COMPLETIONPOPUP_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"
#include "scripting/module/cjs_completionlist.h"

class CJS_CompletionPopup : public FwWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  static constexpr int kWidth = 140;
  static constexpr int kHeight = 180;
  static constexpr UINT kListId = 10070;
  static constexpr UINT kOwnerInputId = 25637;

  CJS_CompletionPopup() = default;
  ~CJS_CompletionPopup() override;
  CJS_CompletionPopup(const CJS_CompletionPopup&) = delete;
  CJS_CompletionPopup& operator=(const CJS_CompletionPopup&) = delete;

  // Makes the hidden popup owned by `parent`, with its list. False when a
  // window could not be made.
  bool Create(FwWnd* parent);
  // Fits the list to the popup, shows or hides both with `show_command`
  // and selects the first item.
  void Show(int show_command);
  bool IsShown() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }
  CJS_CompletionList& List() { return list_; }
  // While set, a selection change of the list is not handed to the input.
  void SetSelectionSuppressed(bool suppressed) { suppressed_ = suppressed; }

  // Selection moves; each answers false when the popup is hidden (and
  // where the list gives nothing to move to).
  bool SelectNext();
  bool SelectPrevious();
  bool SelectFirst();
  bool SelectLast();
  bool PageUp();
  bool PageDown();
  // The bottom of the last item minus the top of the first; 0 when empty.
  int GetItemsHeight() const;
  // False when nothing is selected.
  bool GetSelectedText(CKL_WideString& text) const;

  void OnListSelChange();

 protected:
  void OnActivate(UINT state, FwWnd* other, BOOL minimized) override;
  int OnMouseActivate(FwWnd* top, UINT hit_test, UINT message) override;
  void OnPaint() override;
  void OnDestroy() override;

 private:
  bool Page(UINT key);

  CJS_CompletionList list_;
  HWND owner_ = nullptr;
  bool paging_ = false;
  bool suppressed_ = false;
};

#endif  // SCRIPTING_MODULE_CJS_COMPLETIONPOPUP_H_
