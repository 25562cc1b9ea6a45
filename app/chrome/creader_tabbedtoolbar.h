// The tabbed toolbar of the tabbed-toolbar mode: one row at the top whose
// tabs are the toolbars. No tab order is read from the settings yet:
// loading the order applies the default one.
#ifndef APP_CHROME_CREADER_TABBEDTOOLBAR_H_
#define APP_CHROME_CREADER_TABBEDTOOLBAR_H_

#include "platform/kit/kit_tabbed_toolbar.h"

class CReader_TabbedToolbar : public KitTabbedToolbar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The bar in frame, id 0xE800, docking only at the top, on its own row.
  BOOL CreateForFrame(FwWnd* frame);
  // bar as the last tab, labelled with its window text; 1, or 0 without
  // a tab window or bar.
  int AddToolbarTab(KitToolbar* bar, BOOL visible, BOOL make_active, BOOL detachable);
  // The tab of a toolbar window, or -1.
  int FindTabByBar(HWND bar) const { return FindTab(bar); }
  BOOL ShowToolbarTab(HWND bar, BOOL show) { return ShowTab(bar, show); }

  BOOL IsCollapsed() const { return collapsed_; }
  // Collapses to the tab row (no tab active) or expands; the frame lays
  // out again.
  void ToggleCollapsed();

  // The built-in order: the tabs whose toolbar window text is "Basic",
  // "View", "Convert", "Comments", "Drawing", "Edit", "Forms", "Organize"
  // or "Protect" move, in that order, to the slot of their name (the end
  // when the slot is beyond the tabs); the others keep their order.
  void ApplyDefaultTabOrder();
  void LoadTabOrder() { ApplyDefaultTabOrder(); }
  void SaveTabOrder() {}
  void BeginKeyNavigation(FwWnd* owner) { (void)owner; }

 private:
  BOOL collapsed_ = FALSE;
};

#endif  // APP_CHROME_CREADER_TABBEDTOOLBAR_H_
