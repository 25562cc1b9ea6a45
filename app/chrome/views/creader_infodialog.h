// The information dialog (template 866, command 1374): a background
// picture, four picture tabs on the left and a text panel on the right that
// shows the chosen tab's built-in text. Modal, on the UI thread.
#ifndef APP_CHROME_VIEWS_CREADER_INFODIALOG_H_
#define APP_CHROME_VIEWS_CREADER_INFODIALOG_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_dialog.h"

inline constexpr UINT kInfoDialogId = 866;
inline constexpr UINT kInfoBackgroundBitmap = 867;
inline constexpr int kInfoBackgroundId = 1366;
inline constexpr int kInfoFirstTabId = 1367;       // 1367-1370
inline constexpr UINT kInfoFirstTabBitmap = 1375;  // 1375-1378
inline constexpr int kInfoTextId = 1373;
inline constexpr int kInfoTabCount = 4;

class CReader_InfoDialog;

// One picture tab: shows its bitmap while hovered or selected, otherwise
// lets the background picture show through; a click selects it.
class CReader_InfoTabButton : public FwStatic {
 public:
  CReader_InfoTabButton(int index, UINT bitmap_id);
  ~CReader_InfoTabButton() override;
  CReader_InfoTabButton(const CReader_InfoTabButton&) = delete;
  CReader_InfoTabButton& operator=(const CReader_InfoTabButton&) = delete;

  void SetSelected(int32_t selected) { selected_ = selected; }
  int32_t IsSelected() const { return selected_; }
  int32_t IsHover() const { return hover_; }
  int32_t IsTracking() const { return tracking_; }
  // Borrowed: the hand cursor, or null (the default cursor applies).
  HCURSOR GetHandCursor() const { return cursor_; }
  // Borrowed: valid while the button lives; null when it did not load.
  HBITMAP GetPicture() const { return bitmap_; }

  // Copies the bitmap onto the client area of dc.
  void DrawBitmap(HDC dc);
  // The help program's hand cursor, which this system does not have: the
  // button then keeps the default cursor.
  void LoadHandCursor();

 protected:
  void PreSubclassWindow() override;
  void OnMouseMove(UINT flags, POINT point) override;
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;
  void OnPaint() override;
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void FitToBitmap();
  CReader_InfoDialog* Dialog() const;

  int32_t hover_ = 0;
  int32_t selected_ = 0;
  HCURSOR cursor_ = nullptr;
  int index_;
  UINT bitmap_id_;
  HBITMAP bitmap_ = nullptr;
  int32_t tracking_ = 0;
};

// The text panel: lines ending in "\r", labels up to a colon in bold.
class CReader_InfoText : public FwStatic {
 public:
  // heading: the text's first two lines are its heading, drawn whole in
  // bold (the first tab's text).
  void SetText(const std::u16string& text, bool heading);
  const std::u16string& GetText() const { return text_; }

  // Draws text at left margin x with gap between lines in the font
  // selected into dc; answers the y below the last line drawn.
  static int DrawLines(HDC dc, const std::u16string& text, int x, int gap, bool heading);

 protected:
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;

 private:
  std::u16string text_;
  bool heading_ = false;
};

class CReader_InfoDialog : public FwDialog {
 public:
  explicit CReader_InfoDialog(FwWnd* parent = nullptr);
  ~CReader_InfoDialog() override;

  // Shows the text of tab index (0-3); answers 1.
  int32_t SelectTab(int index);
  // Clears the selected flag of the four tabs.
  void UnselectTabs();

  // Borrowed: valid while the dialog's window lives; null before.
  CReader_InfoTabButton* GetTab(int index) const;
  CReader_InfoText* GetTextPanel() const { return text_.get(); }

  // The built-in text of a tab (empty outside 0-3).
  static std::u16string TabText(int index);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::unique_ptr<CReader_InfoTabButton> tabs_[kInfoTabCount];
  std::unique_ptr<CReader_InfoText> text_;
};

#endif  // APP_CHROME_VIEWS_CREADER_INFODIALOG_H_
