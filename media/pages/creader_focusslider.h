// CReader_FocusSlider: the opacity trackbar of the Image and Sound pages.
// It tells its dialog when it gains (WM_USER+1) and loses (WM_USER+2) the
// keyboard focus, with the active document as the first parameter, so the
// page can record a whole drag as one undo step.
#ifndef MEDIA_PAGES_CREADER_FOCUSSLIDER_H_
#define MEDIA_PAGES_CREADER_FOCUSSLIDER_H_

#include "platform/framework/fw_controls.h"

class CReader_App;

class CReader_FocusSlider : public FwSliderCtrl {
 public:
  enum : UINT {
    kGainedFocus = 0x0400 + 1,  // WM_USER+1
    kLostFocus = 0x0400 + 2,    // WM_USER+2
  };

  void SetApp(CReader_App* app) { app_ = app; }

 protected:
  void OnSetFocus(FwWnd* old) override;
  void OnKillFocus(FwWnd* next) override;

 private:
  // Only with an active document.
  void Tell(UINT message);

  CReader_App* app_ = nullptr;
};

#endif  // MEDIA_PAGES_CREADER_FOCUSSLIDER_H_
