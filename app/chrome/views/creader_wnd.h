// CReader_Wnd: a window that may use two scroll-bar controls of its parent
// (the shared bars of a split frame) instead of its own scroll bars. Every
// scroll-bar operation goes to the control of that bar when one is set,
// else to the window's own bar, so the page window, its rulers and the
// thumbnail window scroll the same way whether they sit in a split frame or
// not.
#ifndef APP_CHROME_VIEWS_CREADER_WND_H_
#define APP_CHROME_VIEWS_CREADER_WND_H_

#include "platform/framework/fw_wnd.h"

class CReader_Wnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CReader_Wnd() = default;
  ~CReader_Wnd() override = default;

  // Bar 1 vertical, 0 horizontal; null for other bars or when the window
  // uses its own bar. Borrowed: the controls belong to the parent.
  virtual FwWnd* GetScrollBarCtrl(int bar) const;
  // Borrowed controls, either may be null (own bar).
  void SetScrollBarCtrls(FwWnd* horizontal, FwWnd* vertical);

  // `bar` is SB_HORZ or SB_VERT.
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL);
  BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* min, int* max);
  void SetScrollRange(int bar, int min, int max, BOOL redraw = TRUE);
  int GetScrollPos(int bar);
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  // A control gets SBM_ENABLE_ARROWS with the arrow flags.
  BOOL EnableScrollBar(int bar, UINT arrows = ESB_ENABLE_BOTH);
  // `bar` 0, 1 or SB_BOTH (3); controls are shown or hidden themselves.
  void ShowScrollBar(UINT bar, BOOL show = TRUE);

 private:
  // The control of a bar, or null for the window's own bar.
  HWND ControlOf(int bar) const;

  FwWnd* vertical_ctrl_ = nullptr;
  FwWnd* horizontal_ctrl_ = nullptr;
};

#endif  // APP_CHROME_VIEWS_CREADER_WND_H_
