// The splitter between docked panes and the rest of a frame. A move by
// hand marks whether the left or the bottom panel area was resized, so that
// the group's next resize records the new width or height; in a frame laid
// out right to left a vertical splitter follows the mirrored pointer. It
// shows the program's own resize cursors (871 across, 872 up and down).
#ifndef APP_CHROME_DOCKING_CSLIDER_H_
#define APP_CHROME_DOCKING_CSLIDER_H_

#include "platform/kit/kit_slider.h"

// The program's cursors of the splitters.
inline constexpr UINT kReaderCursorSplitAcross = 871;
inline constexpr UINT kReaderCursorSplitUpDown = 872;

class CSlider : public KitSlider {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  void Move(POINT offset) override;

 protected:
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;
  void OnLButtonUp(UINT flags, POINT point) override;
};

#endif  // APP_CHROME_DOCKING_CSLIDER_H_
