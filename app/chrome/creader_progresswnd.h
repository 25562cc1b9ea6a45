// The progress window modules get through the UI manager: a text line, a
// progress bar and a Cancel button in a small captioned window. While it is
// modal its top-level owner is disabled, so the work's own message pumping
// cannot start other commands.
#ifndef APP_CHROME_CREADER_PROGRESSWND_H_
#define APP_CHROME_CREADER_PROGRESSWND_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

inline constexpr UINT kReaderProgressCancelTextId = 62098;
// Child ids.
inline constexpr int kReaderProgressTextId = 1001;
inline constexpr int kReaderProgressBarId = 1002;

class CReader_ProgressWnd {
 public:
  // The title is "Progress", the Cancel caption string 62098, the
  // maximum 100; the window is made by Create.
  CReader_ProgressWnd();
  ~CReader_ProgressWnd();
  CReader_ProgressWnd(const CReader_ProgressWnd&) = delete;
  CReader_ProgressWnd& operator=(const CReader_ProgressWnd&) = delete;

  // A window owned by owner, centred over it (over the screen without
  // one) and shown. style: the caller's style value, kept. False when the
  // window could not be made.
  bool Create(HWND owner, int32_t style);
  // Disables the top-level window above the owner and enables this one;
  // destruction enables that window again.
  void MakeModal();
  void Destroy();

  HWND GetSafeHwnd() const { return hwnd_; }
  HWND GetCancelButton() const { return cancel_; }
  HWND GetProgressBar() const { return bar_; }
  const CKL_WideString& GetTitle() const { return title_; }
  const CKL_WideString& GetCancelText() const { return cancel_text_; }
  int32_t GetStyle() const { return style_; }

  void SetText(const CKL_WideString& text);
  void SetRange(int32_t minimum, int32_t maximum);
  void SetStep(int32_t step);
  void SetPos(int32_t position);
  void StepIt();
  int32_t GetMinimum() const { return minimum_; }
  int32_t GetMaximum() const { return maximum_; }
  int32_t GetPos() const { return position_; }
  // The last percentage shown in the title, -1 before any.
  int32_t GetShownPercent() const { return shown_percent_; }
  void SetShownPercent(int32_t percent) { shown_percent_ = percent; }

  bool IsCancelled() const { return cancelled_; }
  void SetCancelled(bool cancelled) { cancelled_ = cancelled; }
  bool IsModal() const { return modal_; }

 private:
  static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;
  HWND text_ = nullptr;
  HWND bar_ = nullptr;
  HWND cancel_ = nullptr;
  HWND disabled_owner_ = nullptr;
  CKL_WideString title_;
  CKL_WideString cancel_text_;
  int32_t style_ = 0;
  int32_t minimum_ = 0;
  int32_t maximum_ = 100;
  int32_t position_ = 0;
  int32_t step_ = 10;
  int32_t shown_percent_ = -1;
  bool cancelled_ = false;
  bool modal_ = false;
};

#endif  // APP_CHROME_CREADER_PROGRESSWND_H_
