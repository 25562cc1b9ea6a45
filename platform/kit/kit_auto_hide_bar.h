// The auto-hide strip of one side of a frame: a thin bar with a button
// per pinned pane. Hovering a button (the layer's hover tracking) slides
// its pane out beside the strip; the pane slides back once the pointer
// has left it (the layer's leave tracking).
#ifndef PLATFORM_KIT_KIT_AUTO_HIDE_BAR_H_
#define PLATFORM_KIT_KIT_AUTO_HIDE_BAR_H_

#include <vector>

#include "platform/framework/fw_control_bar.h"

class KitDockingPane;

// One button of a strip.
class KitAutoHideButton {
 public:
  KitDockingPane* pane = nullptr;  // borrowed
  RECT rect{0, 0, 0, 0};           // strip client coordinates
  BOOL highlighted = FALSE;
};

class KitAutoHideBar : public FwControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Thickness of a strip and the length of each button along it.
  static constexpr LONG kThickness = 22;
  static constexpr LONG kButtonLength = 90;
  // Hover time before a pane slides out, in milliseconds.
  static constexpr DWORD kHoverMs = 400;

  BOOL CreateBar(FwFrameWnd* frame, DWORD alignment);
  DWORD GetAlignment() const { return alignment_; }

  void AddPane(KitDockingPane* pane);
  void RemovePane(KitDockingPane* pane);
  const std::vector<KitAutoHideButton>& Buttons() const { return buttons_; }
  // The button of a pane, or null. Borrowed until the strip changes.
  const KitAutoHideButton* ButtonOf(const KitDockingPane* pane) const;

  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void LayoutButtons();
  int ButtonAt(POINT client) const;

 private:
  DWORD alignment_ = CBRS_ALIGN_LEFT;
  std::vector<KitAutoHideButton> buttons_;
};

#endif  // PLATFORM_KIT_KIT_AUTO_HIDE_BAR_H_
