// The default splitter of docked panes: it holds the panes docked on one
// side of the frame in one strip (split along the edge) and is the bar
// between that strip and the client area. Dragging it resizes the strip
// and the client area by the dragged amount; every move is one layout of
// the frame in one deferred-position batch.
#ifndef PLATFORM_KIT_KIT_SLIDER_H_
#define PLATFORM_KIT_KIT_SLIDER_H_

#include <vector>

#include "platform/framework/fw_control_bar.h"

class KitDockingPane;
class KitDockManager;

class KitSlider : public FwControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Thickness of the splitter bar in pixels.
  static constexpr LONG kWidth = 4;

  KitSlider() = default;

  // Makes the splitter for the panes of one side (CBRS_ALIGN_*) as a
  // child of frame. FALSE when the window was not made.
  virtual BOOL CreateSlider(FwFrameWnd* frame, DWORD alignment);
  // The window the splitter docks in: its frame (the parent frame when
  // site is not one).
  virtual void SetDockSite(FwWnd* site);
  FwFrameWnd* GetDockSite() const { return dock_site_; }
  // Moves the splitter by an offset (pixels, screen directions): the
  // strip grows or shrinks by the part across the edge.
  virtual void Move(POINT offset);
  // Ends a drag; save keeps the new size, otherwise the size at the
  // start comes back.
  virtual void StopTracking(BOOL save);
  BOOL IsTracking() const { return tracking_; }

  DWORD GetAlignment() const { return alignment_; }
  BOOL IsHorizontal() const { return (alignment_ & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
  // The panes' strip thickness (across the edge).
  LONG GetSize() const { return size_; }
  void SetSize(LONG size);

  // Panes of the strip, in order along the edge. AddBar at index -1
  // appends.
  void AddBar(KitDockingPane* pane, int index = -1);
  void RemoveBar(KitDockingPane* pane);
  void ReplaceBar(KitDockingPane* old_pane, KitDockingPane* new_pane);
  int IndexOf(const KitDockingPane* pane) const;
  const std::vector<KitDockingPane*>& Bars() const { return bars_; }
  BOOL HasVisibleBars() const;

  void PostNcDestroy() override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;

  DWORD alignment_ = CBRS_ALIGN_LEFT;
  LONG size_ = 0;
  // The largest thickness the last layout allowed.
  LONG limit_ = 0;
  std::vector<KitDockingPane*> bars_;
  FwFrameWnd* dock_site_ = nullptr;

 private:
  BOOL tracking_ = FALSE;
  POINT last_{0, 0};
  LONG size_at_start_ = 0;
};

#endif  // PLATFORM_KIT_KIT_SLIDER_H_
