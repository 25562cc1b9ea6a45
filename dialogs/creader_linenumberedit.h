// A multi-line edit, subclassed onto a dialog's edit control, with a narrow
// gutter at its left edge that shows the numbers of the visible lines
// ("%05i", counted from 0). A click on a number selects that line. The edit
// tells its parent of every change of its text with message 2025 (wParam
// and lParam 0).
#ifndef DIALOGS_CREADER_LINENUMBEREDIT_H_
#define DIALOGS_CREADER_LINENUMBEREDIT_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

// The gutter: a child static of the edit, painted through a memory bitmap
// so that scrolling does not flicker. A click sends its parent message 2026
// with the clicked line counted from the first visible one.
class CReader_LineNumberGutter : public FwStatic {
 public:
  static constexpr UINT kClickedMessage = 2026;

  CReader_LineNumberGutter() = default;

  // Each redraws at once when redraw is set and the window exists. The
  // window's text is the numbers shown, separated by spaces.
  void SetTextColor(COLORREF color, bool redraw = true);
  void SetBackColor(COLORREF color, bool redraw = true);
  // Numbers first to end - 1 are shown; end 0 shows none.
  void SetRange(int32_t first, int32_t end, bool redraw = true);
  // The y of the first number.
  void SetTopOffset(int32_t top) { top_offset_ = top; }
  void SetFormat(const CKL_WideString& format, bool redraw = true);

  COLORREF GetTextColor() const { return text_color_; }
  COLORREF GetBackColor() const { return back_color_; }
  int32_t GetFirst() const { return first_; }
  int32_t GetEnd() const { return end_; }
  int32_t GetTopOffset() const { return top_offset_; }
  const CKL_WideString& GetFormat() const { return format_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Redraw(bool redraw);
  void Paint();
  // The height of "0" in the parent's font.
  int NumberHeight() const;

  COLORREF text_color_ = RGB(0, 0, 0);
  COLORREF back_color_ = RGB(255, 255, 248);
  CKL_WideString format_{u"%05i"};
  int32_t top_offset_ = 0;
  int32_t first_ = 0;
  int32_t end_ = 0;
};

class CReader_LineNumberEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  static constexpr UINT kChangedMessage = 2025;
  // wParam: a line counted from the first visible one; the edit selects
  // that whole line. The gutter sends it on a click.
  static constexpr UINT kSelectLineMessage = CReader_LineNumberGutter::kClickedMessage;
  static constexpr UINT kGutterId = 1;

  // The gutter takes the colours of the enabled state.
  CReader_LineNumberEdit();

  // Borrowed: the gutter, whose window exists once the edit has been
  // attached to its control.
  CReader_LineNumberGutter& GetGutter() { return gutter_; }
  // The gutter's width in pixels once laid out.
  int GetGutterWidth() const { return gutter_width_; }

  // A flag set takes that state's colours from the system (enabled: window
  // text on window; disabled: grey text on button face).
  void SetEnabledColors(COLORREF text, COLORREF back, bool system = false);
  void SetDisabledColors(COLORREF text, COLORREF back, bool system = false);
  // Above 0: no number beyond it is shown, and the gutter is sized for it.
  void SetMaxLines(int32_t lines);
  // The number of the edit's first line (0 by default).
  void SetFirstLineNumber(int32_t number);
  void SetFormat(const CKL_WideString& format);

  // Reflected EN_CHANGE: updates the numbers and tells the parent. FALSE,
  // so the parent still sees the notification.
  BOOL OnTextChanged();
  // Reflected EN_VSCROLL: updates the numbers.
  BOOL OnScrolled();

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  int32_t GutterWidth();
  void UpdateRange();
  void ApplyColors();
  void SelectVisibleLine(int visible_line);

  bool system_enabled_ = false;
  COLORREF enabled_text_ = RGB(0, 0, 0);
  COLORREF enabled_back_ = RGB(255, 255, 248);
  bool system_disabled_ = true;
  COLORREF disabled_text_;
  COLORREF disabled_back_;
  CReader_LineNumberGutter gutter_;
  int32_t char_width_ = 0;
  int32_t char_height_ = 0;
  int32_t max_lines_ = 0;
  CKL_WideString format_{u"%05i"};
  int32_t first_line_number_ = 0;
  int32_t gutter_width_ = 0;
};

#endif  // DIALOGS_CREADER_LINENUMBEREDIT_H_
