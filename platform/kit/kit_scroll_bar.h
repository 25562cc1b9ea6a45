// The kit's scroll-bar control: the layer's scroll bar (its messages,
// tracking and notifications unchanged) with its parts drawn by the
// current look. Callers recognise it by its run-time class.
#ifndef PLATFORM_KIT_KIT_SCROLL_BAR_H_
#define PLATFORM_KIT_KIT_SCROLL_BAR_H_

#include "platform/framework/fw_controls.h"

class KitScrollBar : public FwScrollBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // With m_bAutoDelete the object goes with its window.
  BOOL m_bAutoDelete = FALSE;

  BOOL IsVertical() const;
  // The part under the pointer (the plat::ScrollPart number, -1: none).
  int GetHotPart() const { return hot_part_; }

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnMouseMove(UINT flags, POINT point) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;

 private:
  int hot_part_ = -1;
  BOOL tracking_leave_ = FALSE;
};

#endif  // PLATFORM_KIT_KIT_SCROLL_BAR_H_
