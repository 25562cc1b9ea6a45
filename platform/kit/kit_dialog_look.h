// The look of a dialog drawn through the visual manager: its background
// and, when asked, its frame, caption and close button. The kit's own
// dialogs keep one; a theme hooked into any other dialog drives one from
// that dialog's messages. It holds no window data beyond its flags: the
// window is borrowed and may be set after the object is made.
#ifndef PLATFORM_KIT_KIT_DIALOG_LOOK_H_
#define PLATFORM_KIT_KIT_DIALOG_LOOK_H_

#include "platform/gdi/gdi_types.h"
#include "platform/system/win_fwd.h"

struct MINMAXINFO;
struct NCCALCSIZE_PARAMS;
struct WINDOWPOS;

class KitDialogLook {
 public:
  explicit KitDialogLook(HWND window = nullptr) : window_(window) {}

  void SetWindow(HWND window) { window_ = window; }
  HWND GetWindow() const { return window_; }

  // Background and control colours from the look (client), and the frame
  // and caption too (frame). Takes effect at once when the window exists.
  void EnableVisualManagerStyle(BOOL client = TRUE, BOOL frame = FALSE);
  BOOL IsVisualManagerStyle() const { return client_; }
  BOOL IsVisualManagerNCArea() const { return client_ && frame_; }
  // The window's thin border (WS_BORDER), read again from its style.
  void UpdateState();
  BOOL HasBorder() const { return border_; }

  // Reads the Close item of the window's menu again: the caption's close
  // button follows its enabled state.
  void UpdateCaptionButtons();
  BOOL IsCloseButtonEnabled() const { return close_enabled_; }
  // The close button is under the pointer.
  BOOL IsCloseButtonHighlighted() const { return close_hot_; }

  // ---- The window's messages ----------------------------------------------
  // Each answers whether the look handled it; the caller passes on what it
  // did not.
  void OnDestroy();
  // The window region of a look-drawn frame follows the size.
  void OnSize();
  void OnWindowPosChanged(const WINDOWPOS* pos);
  // A look-drawn frame is never tracked smaller than its frame, caption
  // and close button; info's other sizes stay.
  void OnGetMinMaxInfo(MINMAXINFO* info);
  // The desktop's composition changed: a look-drawn frame takes its
  // outline again and is repainted.
  void OnCompositionChanged();
  // The caption shows the new activation.
  void OnActivate(UINT state, HWND other);
  BOOL OnEraseBackground(HDC dc);
  // The frame keeps the system's sizes: never handled.
  BOOL OnNcCalcSize(BOOL calc_valid, NCCALCSIZE_PARAMS* params);
  // HTCLOSE over the look's close button, else 0 (not handled).
  UINT OnNcHitTest(POINT screen);
  BOOL OnNcPaint();
  // Records the activation the frame is painted with; active may be
  // changed for the default handling that follows.
  BOOL OnNcActivate(BOOL& active);
  // WM_NCMOUSEMOVE (screen point), WM_MOUSEMOVE, WM_LBUTTONDOWN and
  // WM_LBUTTONUP (client points): the close button's highlight.
  void OnTrackCaptionButtons(UINT message, POINT point);

 private:
  // The close button's rectangle in window coordinates (empty without a
  // caption or a window menu).
  RECT CloseButtonRect() const;
  void RedrawFrame() const;

  HWND window_ = nullptr;
  BOOL client_ = FALSE;
  BOOL frame_ = FALSE;
  BOOL border_ = FALSE;
  BOOL close_enabled_ = TRUE;
  BOOL close_hot_ = FALSE;
  BOOL active_ = FALSE;
  BOOL told_active_ = FALSE;
};

#endif  // PLATFORM_KIT_KIT_DIALOG_LOOK_H_
