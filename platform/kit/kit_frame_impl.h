// What the kit's frames share: the four dock bars and docking bars on
// them. KitFrameWnd, KitMDIFrameWnd and KitMDIChildWnd each hold one.
#ifndef PLATFORM_KIT_KIT_FRAME_IMPL_H_
#define PLATFORM_KIT_KIT_FRAME_IMPL_H_

#include <memory>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_dock_bar.h"

class KitControlBar;
class KitDockManager;

class KitFrameImpl {
 public:
  explicit KitFrameImpl(FwFrameWnd* frame);
  ~KitFrameImpl();

  // Makes the dock bars of the edges in alignment (CBRS_ALIGN_* bits; the
  // main frame passes 0x7000: left, top and right), in the order top,
  // bottom, left, right so that the top and bottom rows span the frame.
  BOOL EnableDocking(DWORD alignment);
  // The dock bar with that id (kKitDockBar*), or null when not enabled.
  KitDockBar* GetDockBar(UINT id) const;
  // The dock bar of the first edge in alignment that is enabled, or null.
  KitDockBar* DockBarFor(DWORD alignment) const;

  // Docks bar on the dock bar with that id (0: the first edge the bar
  // allows). With rect (screen coordinates) the bar joins the row under
  // the rectangle's top-left corner, before the bar it lands on; without,
  // or when no row is there, it starts a new last row. A bar of its own
  // row always gets a new row; a rectangle whose corner lies before the
  // dock bar's start (above a top one) gives the bar a new first row.
  // FALSE when no such dock bar exists.
  BOOL DockControlBar(KitControlBar* bar, UINT dock_bar_id = 0, const RECT* rect = nullptr);
  // Docks bar in the row of other, just before it (to its left).
  BOOL DockControlBarLeftOf(KitControlBar* bar, KitControlBar* other);

  // The frame's dock manager of docking panes, made with the first
  // EnableDocking (null before). Borrowed: lives as long as this object.
  KitDockManager* GetDockManager() const { return dock_manager_.get(); }

 private:
  FwFrameWnd* frame_;
  KitDockBar* dock_bars_[4] = {nullptr, nullptr, nullptr, nullptr};  // top, left, right, bottom
  std::unique_ptr<KitDockManager> dock_manager_;
};

#endif  // PLATFORM_KIT_KIT_FRAME_IMPL_H_
