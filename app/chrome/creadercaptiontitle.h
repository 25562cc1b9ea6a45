// The caption bar at the top of the main frame, which stands in for the
// window caption when the frame draws its own. The plain look draws
// nothing on it; its presses, releases and double clicks reach the frame
// as ones on the frame's caption, so dragging it moves the frame and a
// double click maximises or restores it.
#ifndef APP_CHROME_CREADERCAPTIONTITLE_H_
#define APP_CHROME_CREADERCAPTIONTITLE_H_

#include "platform/kit/kit_control_bar.h"

class KitMenuBar;

class CReaderCaptionTitle : public KitControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The application image's square, the least height of the bar.
  static constexpr int kAppImageSize = 27;
  // A top bar of frame (the kit's MDI frame only) with control id id;
  // menu_bar is the frame's menu bar, kept for the skinned look.
  BOOL Create(FwWnd* frame, KitMenuBar* menu_bar, UINT id);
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
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;

 private:
  // Sends message to the frame with HTCAPTION at point's screen position.
  void ForwardToFrame(UINT message, POINT point);

  KitMenuBar* menu_bar_ = nullptr;
};

#endif  // APP_CHROME_CREADERCAPTIONTITLE_H_
