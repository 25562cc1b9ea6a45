// A window that may use two scroll-bar controls instead of its own scroll
// bars: every scroll-bar operation goes to the control of that bar (SB_CTL)
// when one is set, else to the window's own bar.
#ifndef TOOLS_PANELS_THUMBNAILS_CQV_SCROLLWND_H_
#define TOOLS_PANELS_THUMBNAILS_CQV_SCROLLWND_H_

#include "platform/framework/fw_wnd.h"

class CQV_ScrollWnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Bar 1 vertical, 0 horizontal; null for other bars or when the window
  // uses its own bar. Borrowed.
  virtual FwWnd* GetScrollBarCtrl(int bar) const;
  void SetScrollBarCtrls(FwWnd* horizontal, FwWnd* vertical);
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override { return FwWnd::PreCreateWindow(cs); }

  // `bar` is SB_HORZ or SB_VERT.
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL);
  BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* min, int* max);
  void SetScrollRange(int bar, int min, int max, BOOL redraw = TRUE);
  int GetScrollPos(int bar);
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  BOOL EnableScrollBar(int bar, UINT arrows = ESB_ENABLE_BOTH);
  // `bar` SB_HORZ, SB_VERT or SB_BOTH.
  void ShowScrollBar(UINT bar, BOOL show = TRUE);

 private:
  HWND ControlOf(int bar) const;
  FwWnd* vertical_ctrl_ = nullptr;
  FwWnd* horizontal_ctrl_ = nullptr;
};

#endif  // TOOLS_PANELS_THUMBNAILS_CQV_SCROLLWND_H_
