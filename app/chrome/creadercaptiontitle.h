// The caption bar at the top of the main frame, which stands in for the
// window caption when the frame draws its own. The plain look draws
// nothing on it; pressing it moves the frame and a double click maximises
// or restores the frame.
#ifndef APP_CHROME_CREADERCAPTIONTITLE_H_
#define APP_CHROME_CREADERCAPTIONTITLE_H_

#include "platform/kit/kit_control_bar.h"

class KitMenuBar;

class CReaderCaptionTitle : public KitControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // A top bar of frame, one caption high; menu_bar is the frame's menu bar
  // (kept for the skinned look), style the bar's style value.
  BOOL Create(FwWnd* frame, KitMenuBar* menu_bar, DWORD style);
  // Signs an account in; no account client exists here, so nobody is
  // signed in (0).
  int LogIn(int automatic, int renew) {
    (void)automatic;
    (void)renew;
    return 0;
  }
  // The frame's maximised state and a language change change nothing on
  // the plain bar.
  void OnFrameMaximized(BOOL maximized) { (void)maximized; }
  void Retranslate() {}

  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;

 private:
  KitMenuBar* menu_bar_ = nullptr;
  DWORD bar_style_ = 0;
};

#endif  // APP_CHROME_CREADERCAPTIONTITLE_H_
