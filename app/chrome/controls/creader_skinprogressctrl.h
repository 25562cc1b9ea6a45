// A progress bar that paints itself: a white track, the done part as a
// vertical gradient in the current look's colours and, when asked, the
// percentage in the middle. Used like any progress control (range,
// position, step). UI thread only.
#ifndef APP_CHROME_CONTROLS_CREADER_SKINPROGRESSCTRL_H_
#define APP_CHROME_CONTROLS_CREADER_SKINPROGRESSCTRL_H_

#include <cstdint>

#include "platform/framework/fw_controls.h"

class CReader_SkinProgressCtrl : public FwProgressCtrl {
 public:
  // Picks the three colours from the kit's current visual manager (the
  // kit makes its plain one when none exists yet); a later change of look
  // does not recolour the control.
  CReader_SkinProgressCtrl();

  COLORREF GetStartColor() const { return m_crStart; }
  COLORREF GetEndColor() const { return m_crEnd; }
  COLORREF GetTextColor() const { return m_crText; }

  // The owner sets it to draw the percentage; 0 at construction.
  int32_t m_bShowPercent = 0;

 protected:
  void OnPaint() override;
  // Nothing is erased: the painting covers the whole client area.
  BOOL OnEraseBkgnd(HDC dc) override;

 private:
  COLORREF m_crStart;
  COLORREF m_crEnd;
  COLORREF m_crText;
};

#endif  // APP_CHROME_CONTROLS_CREADER_SKINPROGRESSCTRL_H_
