// The tabbed toolbar of the tabbed-toolbar mode: one row at the top whose
// tabs are the toolbars. Its saved layout is not read yet; restoring makes
// the default layout, the tabs in the order they were added.
#ifndef APP_CHROME_CREADER_TABBEDTOOLBAR_H_
#define APP_CHROME_CREADER_TABBEDTOOLBAR_H_

#include "platform/kit/kit_tabbed_toolbar.h"

// Flag of AddToolbarTab: a context toolbar, whose tab stays hidden until
// its module asks for it.
inline constexpr UINT kReaderTabContext = 0x1;

class CReader_TabbedToolbar : public KitTabbedToolbar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The bar in frame, id 0xE800, docking only at the top, on its own row.
  BOOL CreateForFrame(FwWnd* frame);
  BOOL AddToolbarTab(KitToolbar* bar, UINT flags);
  // The tab of a toolbar window, or -1.
  int FindTabByBar(HWND bar) const { return FindTab(bar); }
  BOOL ShowToolbarTab(HWND bar, BOOL show) { return ShowTab(bar, show); }

  BOOL IsCollapsed() const { return collapsed_; }
  // A collapsed bar shows its tab row only; the frame lays out again.
  void SetCollapsed(BOOL collapsed);

  // Shows every tab but the context ones and activates the first.
  void MakeDefaultLayout();
  void RestoreLayout() { MakeDefaultLayout(); }
  void SaveLayout() {}
  void SetStartMenuKeyboardMode(BOOL on) { (void)on; }

 private:
  BOOL collapsed_ = FALSE;
  std::vector<HWND> context_bars_;
};

#endif  // APP_CHROME_CREADER_TABBEDTOOLBAR_H_
