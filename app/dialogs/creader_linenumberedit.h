// A multi-line edit, subclassed onto a dialog's edit control, that shows
// each line's number ("%05i", counted from 0) in a margin on its left, and
// tells its parent of every change of its text with message 2025 (wParam
// and lParam 0).
#ifndef APP_DIALOGS_CREADER_LINENUMBEREDIT_H_
#define APP_DIALOGS_CREADER_LINENUMBEREDIT_H_

#include "platform/framework/fw_controls.h"

class CReader_LineNumberEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  static constexpr UINT kChangedMessage = 2025;
  // wParam: a line counted from the first visible one; the edit selects
  // that whole line. A click on a number sends it.
  static constexpr UINT kSelectLineMessage = 2026;

  CReader_LineNumberEdit() = default;

  // The margin's width in pixels once the control has a window.
  int GetMarginWidth() const { return margin_; }
  // Reflected EN_CHANGE: updates the margin and tells the parent. FALSE, so
  // the parent still sees the notification.
  BOOL OnTextChanged();

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateMargin();
  void PaintNumbers();
  int LineHeight();
  void SelectVisibleLine(int visible_line);

  int margin_ = 0;
};

#endif  // APP_DIALOGS_CREADER_LINENUMBEREDIT_H_
