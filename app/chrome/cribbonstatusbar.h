// The main frame's status bar: page navigation on the left, the page
// display buttons, the zoom percentage pane and the zoom slider on the
// right. It maps a view's zoom factor to the slider and the pane's text.
#ifndef APP_CHROME_CRIBBONSTATUSBAR_H_
#define APP_CHROME_CRIBBONSTATUSBAR_H_

#include <memory>
#include <mutex>
#include <string>

#include "app/chrome/bars/reader_downloadinstaller.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"

class FwProgressCtrl;

// Element ids of the bar.
inline constexpr UINT kStatusNavigationGroup = 2403;
inline constexpr UINT kStatusPageDisplayGroup = 2402;
inline constexpr UINT kStatusZoomPane = 63578;
inline constexpr UINT kStatusZoomSlider = 63577;
inline constexpr UINT kStatusPageNumberBox = 1213;
inline constexpr int kStatusPageNumberBoxWidth = 100;
// The bar's timer that shows the pending zoom.
inline constexpr UINT_PTR kStatusZoomTimer = 15;
inline constexpr DWORD kStatusBarStyle = 0x50008200;
// The bar's download messages: start (WM_USER + 10), progress with the
// block's bytes in wParam (WM_USER + 9) and completion with wParam 0 for
// success (WM_USER + 12).
inline constexpr UINT kStatusDownloadStart = 0x40A;
inline constexpr UINT kStatusDownloadProgress = 0x409;
inline constexpr UINT kStatusDownloadDone = 0x40C;
// The download's progress control.
inline constexpr UINT kStatusDownloadProgressId = 10000;
// How long destruction waits for a running download's worker.
inline constexpr DWORD kStatusDownloadStopWait = 10000;

// The zoom percentage pane: a fixed 85 x 18 pane whatever its text.
class CStatusBarPane : public KitStatusBarPane {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CStatusBarPane() = default;
  CStatusBarPane(UINT id, const char16_t* text, const char16_t* almost_large_text);
  SIZE GetRegularSize(HDC dc) override;
  // Image at the left margin, the text after it, the menu's arrow at the
  // right edge, the border last; no pane animation.
  void OnDraw(HDC dc) override;
  // The status-bar service may show its own menu; otherwise the pane's
  // sub-items show at its left (right when right-aligned) and top edge.
  void OnShowPopupMenu() override;
};

// The zoom slider (the class keeps this name), 100 px wide.
class CtatusBarSlider : public KitRibbonSlider {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CtatusBarSlider() = default;
  explicit CtatusBarSlider(UINT id) : KitRibbonSlider(id, 100, 0) {}
  // WM_COMMAND (SendMessageW, lParam 0) to the bar's owner, else its
  // parent, else the thread's main window; ids 0 and -1 send nothing.
  BOOL NotifyCommand() override;
};

// What the bar and its download worker share: the worker may outlive the
// bar, and then finds no window to post to.
struct CReader_StatusDownloadState {
  std::mutex lock;
  // The bar's window while its progress control exists; null otherwise.
  HWND post_to = nullptr;
  CKL_WideString url;
  CKL_WideString name;
  CKL_WideString failure;
  int32_t size = 0;
  // The running worker's stop: a new one for each worker.
  std::shared_ptr<CReader_DownloadStop> stop;
};

// The bar's listener: copies share one state.
class CReader_StatusBarDownloadListener final : public CReader_DownloadListener {
 public:
  explicit CReader_StatusBarDownloadListener(std::shared_ptr<CReader_StatusDownloadState> state)
      : state_(std::move(state)) {}
  ~CReader_StatusBarDownloadListener() override = default;

  void SetDownloadInfo(const CKL_WideString& url, int32_t size,
                       const CKL_WideString& name) override;
  void OnProgress(int32_t bytes) override;
  void OnFinished(BOOL ok, const CKL_WideString& message) override;
  CKL_WideString GetUrl() override;
  int32_t GetSize() override;
  CKL_WideString GetName() override;
  std::shared_ptr<CReader_DownloadStop> GetStop() override;
  const std::shared_ptr<CReader_StatusDownloadState>& State() const { return state_; }

 private:
  std::shared_ptr<CReader_StatusDownloadState> state_;
};

class FwThread;

class CRibbonStatusBar : public KitStatusBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CRibbonStatusBar();
  // A running download is asked to stop and waited for (at most
  // kStatusDownloadStopWait); a worker still running then posts nothing.
  ~CRibbonStatusBar() override;

  // The bar as frame's child (id 0xE801) with its elements; each shown
  // only when elements_shown (the frame shows them while documents are
  // open). The zoom pane's drop-down is a copy of zoom_menu's first
  // pop-up (the caller keeps zoom_menu; null: no drop-down). FALSE when
  // the window cannot be made.
  BOOL CreateForFrame(FwWnd* frame, BOOL elements_shown, HMENU zoom_menu = nullptr);

  // Stores zoom (1.0 is 100 %) and starts timer 15 at 0 ms, on which the
  // slider and the pane show it.
  void ReportZoom(double zoom);
  double GetPendingZoom() const { return pending_zoom_; }
  // Shows a zoom reported since the last timer 15 at once and stops the
  // timer; nothing when none is waiting.
  void ShowPendingZoom();
  // Moves the slider to zoom's position and writes its percentage into
  // the pane; nothing without either element.
  void UpdateZoomDisplay(double zoom, BOOL redraw);

  // Set by the frame while a French or German translation is active: the
  // zoom text then shows "," and "." swapped.
  void SetSwapDecimalSeparators(BOOL swap) { swap_separators_ = swap; }
  // The elements' labels again in the interface language.
  void TranslateLabels();

  // The bar's own layout (the kit's is replaced): right-hand elements
  // from the last added leftwards from the size box, left-hand ones from
  // two fifths of the width, the download's rectangles. measure: also sum
  // the elements' widths and keep the tallest height.
  void LayoutElements() override { LayoutElements(FALSE); }
  virtual void LayoutElements(BOOL measure);
  int GetMeasuredWidth() const { return measured_width_; }
  int GetMeasuredHeight() const { return measured_height_; }

  // The download the update check hands over: SetDownloadInfo on the
  // listener, then kStatusDownloadStart posted to the bar. Borrowed:
  // valid as long as the bar.
  CReader_DownloadListener* GetDownloadListener() { return &listener_; }
  // A copy of the bar's listener for another thread: it shares the bar's
  // download state, so it stays valid (and posts nothing) after the bar
  // is gone.
  std::unique_ptr<CReader_StatusBarDownloadListener> ShareDownloadListener() const {
    return std::make_unique<CReader_StatusBarDownloadListener>(listener_.State());
  }
  BOOL IsDownloading() const { return download_thread_ != nullptr; }
  HWND GetProgressControl() const;
  const RECT& GetDownloadTextRect() const { return download_text_rect_; }
  int32_t GetReceived() const { return received_; }
  // The download text as painted.
  CKL_WideString GetDownloadText() const;
  // The progress control's position for the bytes received: 0 for a total
  // of 0, computed in 64 bits.
  int GetDownloadPercent() const;

  // Destroys the popups the bar's elements opened (before the in-place
  // frame hands the bar back).
  using KitStatusBar::DestroyAuxiliaryWindows;

  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Whether the bar shows is the frame's own setting: "bShowStatusBar" in
  // "Windows" (default 1) through the program's settings store; the kit's
  // saved bar state is neither read nor written. Nothing without a main
  // frame; both answer TRUE.
  BOOL LoadState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  BOOL SaveState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  // No customisation menu: which elements show is the frame's choice.
  void OnRButtonUp(UINT flags, POINT point) override;

 private:
  void OnDownloadStart();
  void OnDownloadProgress(WPARAM bytes);
  void OnDownloadDone(WPARAM failed);
  // The text and progress rectangles of the download for the current
  // document-elements flag.
  void DownloadRects(RECT* text, RECT* progress) const;
  void StopDownload();

  CReader_StatusBarDownloadListener listener_;
  std::unique_ptr<FwProgressCtrl> progress_;
  RECT download_text_rect_{0, 0, 0, 0};
  std::unique_ptr<FwThread> download_thread_;
  int32_t received_ = 0;
  int measured_width_ = 0;
  int measured_height_ = 0;
  double pending_zoom_ = 0;
  bool zoom_due_ = false;
  BOOL swap_separators_ = FALSE;
};

// The slider position (1-200) of a zoom factor, and the percentage of a
// slider position (0 beyond the range).
int Reader_ZoomToSliderPos(double zoom);
double Reader_SliderPosToPercent(int pos);
// "100%" for a whole factor, else the percentage with two decimals.
std::u16string Reader_FormatZoomPercent(double zoom);
// Exchanges "," and "." in text.
void Reader_SwapDecimalSeparators(std::u16string& text);
// The status bar's share of reporting a view's new zoom; a null bar does
// nothing.
void Reader_ReportZoomToStatusBar(CRibbonStatusBar* bar, double zoom);

#endif  // APP_CHROME_CRIBBONSTATUSBAR_H_
