// The kit's frames: the framework's frame, MDI frame and MDI child frame
// with dock bars along their edges (KitFrameImpl). Floating, panes and
// document tabs build on these.
#ifndef PLATFORM_KIT_KIT_FRAME_WND_H_
#define PLATFORM_KIT_KIT_FRAME_WND_H_

#include "platform/framework/fw_mdi.h"
#include "platform/kit/kit_frame_impl.h"

// The docking operations the three frames offer, forwarded to their
// KitFrameImpl.
template <class Base>
class KitDockingFrame : public Base {
 public:
  virtual BOOL EnableDocking(DWORD alignment) { return m_Impl.EnableDocking(alignment); }
  virtual BOOL DockControlBar(KitControlBar* bar, UINT dock_bar_id = 0,
                              const RECT* rect = nullptr) {
    return m_Impl.DockControlBar(bar, dock_bar_id, rect);
  }
  BOOL DockControlBarLeftOf(KitControlBar* bar, KitControlBar* other) {
    return m_Impl.DockControlBarLeftOf(bar, other);
  }
  KitDockBar* GetDockBar(UINT id) const { return m_Impl.GetDockBar(id); }
  KitDockManager* GetDockManager() const { return m_Impl.GetDockManager(); }

  KitFrameImpl m_Impl{this};
};

class KitFrameWnd : public KitDockingFrame<FwFrameWnd> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

class KitMDIFrameWnd : public KitDockingFrame<FwMDIFrameWnd> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

class KitMDIChildWnd : public KitDockingFrame<FwMDIChildWnd> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

#endif  // PLATFORM_KIT_KIT_FRAME_WND_H_
