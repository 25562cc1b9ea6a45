// A popup that holds ribbon elements (status-bar panes, sliders, button
// groups, labels, separators) copied from a status bar or added one by one:
// the bar's elements shown away from the bar, such as a full-screen status
// popup. Unlike a menu it runs no menu loop: it stays until it is closed,
// routes the pointer to its elements (their commands go to the popup's
// owner), and can fade in and out through its layered opacity.
//
// Layout: the elements side by side in a row kKitRibbonPanelMargin inside
// the frame, each at its regular size, as high as the tallest; full-height
// elements (separators) take the row's height.
#ifndef PLATFORM_KIT_KIT_RIBBON_PANEL_MENU_H_
#define PLATFORM_KIT_KIT_RIBBON_PANEL_MENU_H_

#include <memory>
#include <vector>

#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_ribbon_element.h"

class KitStatusBar;

inline constexpr LONG kKitRibbonPanelMargin = 4;
// The timer the fades run on.
inline constexpr UINT_PTR kKitRibbonPanelFadeTimer = 1;

class KitRibbonPanelMenu : public KitPopupMenu {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitRibbonPanelMenu();
  // Copies of bar's visible elements, the main area's then the extended
  // area's.
  explicit KitRibbonPanelMenu(KitStatusBar* bar);
  ~KitRibbonPanelMenu() override;

  // Adds a copy of element (made through its run-time class).
  void AddElement(const KitRibbonElement& element);
  int GetElementCount() const { return static_cast<int>(elements_.size()); }
  // Borrowed; null for a bad index.
  KitRibbonElement* GetElement(int index) const;
  // The element (or a part of one) with command id; borrowed, or null.
  KitRibbonElement* FindElement(UINT id) const;

  // Shows the panel with its top-left corner at (x, y) (screen), inside
  // the work area of that point's monitor; menu must be null. The panel is
  // registered with the status bar it was copied from, so the bar's
  // DestroyAuxiliaryWindows closes it. The object deletes itself with its
  // window.
  BOOL Create(FwWnd* owner, int x, int y, HMENU menu = nullptr, BOOL locked = FALSE,
              BOOL own_message = FALSE) override;
  BOOL RunsMenuLoop() const override { return FALSE; }
  BOOL ClosesOnAppDeactivate() const override { return close_on_deactivate_; }
  void SetCloseOnAppDeactivate(BOOL close) { close_on_deactivate_ = close; }
  void RecalcLayout() override;
  void CloseMenu(BOOL set_focus_to_bar = FALSE) override;

  // Fades: the layered opacity moves by step every interval ms towards 255
  // (in) or towards `floor` (out), where a fade-out hides the window.
  void FadeIn(UINT interval, BYTE step = 20);
  void FadeOut(UINT interval, BYTE step = 20, BYTE floor = 0);
  BOOL IsFading() const { return fade_ != 0; }
  BYTE GetAlpha() const { return alpha_; }
  // Sets the opacity at once (and the window's layered style).
  void SetAlpha(BYTE alpha);

  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  KitRibbonElement* HitTestElement(POINT point) const;

  std::vector<std::unique_ptr<KitRibbonElement>> elements_;
  KitStatusBar* source_ = nullptr;
  KitRibbonElement* pressed_ = nullptr;
  KitRibbonElement* hot_ = nullptr;
  BOOL close_on_deactivate_ = TRUE;
  int fade_ = 0;  // +1 in, -1 out, 0 none
  BYTE alpha_ = 255;
  BYTE step_ = 20;
  BYTE floor_ = 0;
};

#endif  // PLATFORM_KIT_KIT_RIBBON_PANEL_MENU_H_
