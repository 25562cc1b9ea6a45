// The progress window modules get through the UI manager: a message line,
// a progress bar and a cancel button in a small pop-up window at the
// bottom-right of its owner. While it is modal the owner chain above it is
// disabled, so the work's own message pumping cannot start other
// commands; the pumping drops timer messages.
#ifndef APP_CHROME_CREADER_PROGRESSWND_H_
#define APP_CHROME_CREADER_PROGRESSWND_H_

#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class KitButton;

inline constexpr UINT kReaderProgressCancelTextId = 62098;
// Child ids.
inline constexpr int kReaderProgressTextId = 11;
inline constexpr int kReaderProgressBarId = 12;
inline constexpr int kReaderProgressCancelId = 1581;
// The cancel button's picture in the built-in set.
inline constexpr UINT kReaderProgressCancelPicture = 1051;

// The message line: its WM_PAINT only validates, since the text is drawn
// when it is set; its colours follow the look (reflected WM_CTLCOLOR) and
// the brush is the null brush, so the window's background shows through.
class CReader_ProgressLabel : public FwStatic {
 protected:
  void OnPaint() override;
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;
};

class CReader_ProgressWnd : public FwWnd {
 public:
  // The title is "Progress", the cancel text string 62098, the range
  // 0..100 with step 1; the window is made by Create or GoModal.
  CReader_ProgressWnd();
  ~CReader_ProgressWnd() override;
  CReader_ProgressWnd(const CReader_ProgressWnd&) = delete;
  CReader_ProgressWnd& operator=(const CReader_ProgressWnd&) = delete;

  // A pop-up owned by owner (null: the thread's main window), shown 40
  // pixels left of and 45 above the owner's bottom-right corner. smooth
  // gives the bar PBS_SMOOTH. 0 when the window or a child could not be
  // made; then every later operation does nothing.
  BOOL Create(HWND owner, LPCWSTR title, BOOL smooth, BOOL show_cancel);
  // The UI manager's form: title "Progress", not smooth, cancel shown; the
  // caller's style value is kept.
  bool Create(HWND owner, int32_t style);
  // Creates the window when there is none (the thread's main window
  // owns it), disables the top of the enabled owner chain and enables
  // this window; destruction enables that window again.
  void GoModal(LPCWSTR title = u"Progress", BOOL smooth = FALSE);
  // Destroys the window (step back out of modality first); the focus goes
  // back to the window that had it at creation when that still exists.
  void Destroy();

  // Range and step go to the bar; SetStep answers the previous step.
  void SetRange(int32_t lower, int32_t upper, int32_t step = 1);
  int32_t SetStep(int32_t step);
  // Shows the window when hidden, stores the position and writes the
  // percentage into the title when it changed ("%s [%d%%]"); answers the
  // bar's previous position (0 without a window).
  int32_t SetPos(int32_t position);
  int32_t OffsetPos(int32_t delta) { return SetPos(position_ + delta); }
  int32_t StepIt() { return SetPos(position_ + step_); }
  // The bar's position; the stored one without a window.
  int32_t GetPos() const;
  // The message line, at most 511 characters; a text shorter than the one
  // shown is padded so nothing of the longer one stays visible.
  void SetText(const CKL_WideString& text);
  // Empty text, position 0, not cancelled.
  void Clear();
  void Show();
  void Hide();
  // Handles the waiting messages while work runs: Esc cancels only with
  // cancel_on_esc, a button release on the cancel button only while
  // modal; timer messages are dropped; a quit message is posted again.
  void PeekAndPump(BOOL cancel_on_esc);

  HWND GetSafeHwnd() const { return m_hWnd; }
  HWND GetCancelButton() const;
  HWND GetProgressBar() const { return bar_.m_hWnd; }
  const CKL_WideString& GetTitle() const { return title_; }
  const CKL_WideString& GetCancelText() const { return button_text_; }
  int32_t GetStyle() const { return style_; }
  int32_t GetMinimum() const { return lower_; }
  int32_t GetMaximum() const { return upper_; }
  // The last percentage shown in the title, -1 before any.
  int32_t GetShownPercent() const { return percent_shown_; }
  bool IsCancelled() const { return cancelled_ != 0; }
  bool IsModal() const { return modal_ != 0; }
  // The colour the window's background is filled with in the current look.
  static COLORREF GetBackColor();

 protected:
  BOOL OnEraseBkgnd(HDC dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;

 private:
  void Layout(int lines, int width);
  void PlaceAtOwner();
  void Cancel();

  HWND owner_made_modal_ = nullptr;
  int cancelled_ = 0;
  int modal_ = 0;
  int show_cancel_ = 1;
  int32_t position_ = 0;
  int32_t percent_shown_ = -1;
  int32_t step_ = 1;
  int32_t upper_ = 100;
  int32_t lower_ = 0;
  int text_lines_ = 1;
  CReader_ProgressLabel label_;
  FwProgressCtrl bar_;
  std::unique_ptr<KitButton> cancel_;
  CKL_WideString title_;
  CKL_WideString button_text_;
  HFONT font_ = nullptr;
  HWND previous_focus_ = nullptr;
  int32_t style_ = 0;
  CKL_WideString text_;
};

#endif  // APP_CHROME_CREADER_PROGRESSWND_H_
