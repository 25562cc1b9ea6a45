// A slider element: a channel with a thumb between an optional zoom-out
// and zoom-in button. Every change of position (a drag of the thumb, a
// click on the channel or a zoom button) sends the slider's command.
//
// Geometry in the element's rectangle: the zoom buttons are squares as high
// as the rectangle (at most kZoomButtonSize) at its two ends; the thumb is
// kThumbWidth wide and its centre moves linearly over the channel between
// them, the minimum at the left.
#ifndef PLATFORM_KIT_KIT_RIBBON_SLIDER_H_
#define PLATFORM_KIT_KIT_RIBBON_SLIDER_H_

#include "platform/kit/kit_ribbon_element.h"

class KitRibbonSlider : public KitRibbonElement {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr LONG kZoomButtonSize = 16, kThumbWidth = 8, kHeight = 18;

  KitRibbonSlider() = default;
  // width: the channel's length; style is kept for the look.
  explicit KitRibbonSlider(UINT id, int width = 100, DWORD style = 0);

  void CopyFrom(const KitRibbonElement& other) override;

  // A reversed range is put in order; the position is clamped into it.
  void SetRange(int min, int max);
  int GetRangeMin() const { return m_nMin; }
  int GetRangeMax() const { return m_nMax; }
  // Clamps pos into the range; sends nothing.
  void SetPos(int pos, BOOL redraw = TRUE);
  int GetPos() const { return m_nPos; }
  // The step of a zoom-button click (the kit's: a tenth of the range, at
  // least 1, unless set).
  void SetPageSize(int page) { m_nPageSize = page; }
  int GetPageSize() const;
  void SetZoomButtons(BOOL show = TRUE) { m_bZoomButtons = show; }
  BOOL HasZoomButtons() const { return m_bZoomButtons; }
  DWORD GetStyle() const { return m_dwStyle; }

  // The parts at the current rectangle (empty zoom buttons without them).
  RECT GetZoomOutRect() const;
  RECT GetZoomInRect() const;
  RECT GetChannelRect() const;
  RECT GetThumbRect() const;

  SIZE GetRegularSize(HDC dc) override;
  void OnDraw(HDC dc) override;
  BOOL IsClickable() const override { return TRUE; }
  void OnLButtonDown(POINT point) override;
  void OnMouseMove(POINT point) override;
  void OnLButtonUp(POINT point) override;
  void OnClick(POINT point) override { (void)point; }

 protected:
  // Moves to pos and sends the command when that changed the position.
  void ChangePos(int pos);
  int PosFromX(LONG x) const;

  int m_nWidth = 100;
  DWORD m_dwStyle = 0;
  int m_nMin = 0, m_nMax = 100, m_nPos = 0, m_nPageSize = 0;
  BOOL m_bZoomButtons = FALSE;
  // 0 none, 1 thumb (dragging), 2 zoom out, 3 zoom in.
  int m_nPressedPart = 0;
};

#endif  // PLATFORM_KIT_KIT_RIBBON_SLIDER_H_
