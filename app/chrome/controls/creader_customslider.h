// A slider drawn over whatever lies behind it: the channel is painted on a
// copy of the parent's pixels taken the first time the slider paints, and
// the thumb and tics draw as usual, so a slider on a picture or a skinned
// page shows that background instead of a plain face.
#ifndef APP_CHROME_CONTROLS_CREADER_CUSTOMSLIDER_H_
#define APP_CHROME_CONTROLS_CREADER_CUSTOMSLIDER_H_

#include "platform/framework/fw_controls.h"

class CReader_CustomSlider : public FwSliderCtrl {
 public:
  CReader_CustomSlider() = default;
  ~CReader_CustomSlider() override;
  CReader_CustomSlider(const CReader_CustomSlider&) = delete;
  CReader_CustomSlider& operator=(const CReader_CustomSlider&) = delete;

  // Whether the parent's pixels have been copied.
  bool HasBackground() const { return background_dc_ != nullptr; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void TakeBackground();
  // Paints the channel stage: the saved background, with the white of what
  // the trackbar has drawn kept white.
  void PaintThroughBackground(HDC dc);
  void FreeBackground();

  HDC background_dc_ = nullptr;
  HBITMAP background_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
};

#endif  // APP_CHROME_CONTROLS_CREADER_CUSTOMSLIDER_H_
