// The question whether a book already on the shelf is overwritten: yes 1,
// no 7, closed 2, with an optional "apply to the next conflicts" box.
#ifndef PLUGINS_TANVIKSTORE_UI_CCOVERDIALOG_H_
#define PLUGINS_TANVIKSTORE_UI_CCOVERDIALOG_H_

#include <string>

#include "plugins/tanvikstore/ui/store_dialog.h"

class CCoverDialog : public CStoreSkinDialog {
 public:
  static constexpr UINT kTemplate = 1007;
  explicit CCoverDialog(FwWnd* parent);
  void SetApplyAllText(const std::u16string& text);
  void ShowApplyAll(bool show) { show_apply_all_ = show; }
  void SetBookName(const std::u16string& name) { book_name_ = name; }
  // The check box when the dialog closed; 0 while it was hidden.
  int GetApplyAll() const { return apply_all_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

 private:
  void Finish(int result);
  std::u16string book_name_;
  std::u16string apply_all_text_;
  bool show_apply_all_ = true;
  int apply_all_ = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CCOVERDIALOG_H_
