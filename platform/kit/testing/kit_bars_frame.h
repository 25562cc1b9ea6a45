// A frame holding one of every kit bar, for whole-look pictures and
// benchmarks: a menu bar, a toolbar with a button in each state (regular,
// checked, disabled, checked and disabled, pressed, highlighted), a
// tabbed toolbar, a message bar, the status bar with a button group, a
// pane and a slider, a docked pane, a tab group of two panes, MDI tabs of
// two documents, and a pane floating in a mini frame.
#ifndef PLATFORM_KIT_TESTING_KIT_BARS_FRAME_H_
#define PLATFORM_KIT_TESTING_KIT_BARS_FRAME_H_

#include "platform/gdi/gdi_types.h"

class KitDockingPane;
class KitMDIFrameWnd;
class KitMiniFrame;
class KitToolbar;

namespace plat::test {

class KitBarsFrame {
 public:
  // Makes the frame at rect (screen) with its bars, laid out, and the
  // floating pane's mini frame beside it. The caller runs the message
  // loop until idle before looking at pixels.
  explicit KitBarsFrame(RECT rect = RECT{0, 0, 760, 520});
  // Destroys the frame and the mini frame.
  ~KitBarsFrame();
  KitBarsFrame(const KitBarsFrame&) = delete;
  KitBarsFrame& operator=(const KitBarsFrame&) = delete;

  // Repaints every window of the frame and the mini frame, frames
  // included (the caller runs the loop to let the paint happen).
  void Invalidate();

  // Borrowed: valid until destruction.
  KitMDIFrameWnd* frame() const { return frame_; }
  KitMiniFrame* mini_frame() const;
  KitToolbar* toolbar() const { return toolbar_; }

 private:
  KitMDIFrameWnd* frame_ = nullptr;
  KitToolbar* toolbar_ = nullptr;
  KitDockingPane* floating_ = nullptr;
  HMENU menu_ = nullptr;
};

}  // namespace plat::test

#endif  // PLATFORM_KIT_TESTING_KIT_BARS_FRAME_H_
