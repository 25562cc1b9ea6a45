// The tabbed toolbar of the tabbed-toolbar mode: one bar at the top whose
// tab window (CToolbarTabWnd) holds the toolbars as tabs. It can collapse
// to the tab row alone (a click on a tab then shows its toolbar in a
// popup), is driven from the keyboard, keeps the tab order and the active
// tab in the settings under "Windows\Toolbars\TabbedToolbar", and steps
// off the tab of a contextual toolbar while that toolbar is hidden.
#ifndef APP_CHROME_CREADER_TABBEDTOOLBAR_H_
#define APP_CHROME_CREADER_TABBEDTOOLBAR_H_

#include "base/ckl_bytestring.h"
#include "platform/kit/kit_tabbed_toolbar.h"

class CReader_SettingsStore;
class CReader_Toolbar;
class CToolbarTabWnd;

// The settings section of the tab order and its active-tab value.
inline constexpr const char16_t* kTabbedToolbarSection = u"Windows\\Toolbars\\TabbedToolbar";
inline constexpr const char16_t* kTabbedToolbarActiveTab = u"ActiveTab";

class CReader_TabbedToolbar : public KitTabbedToolbar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The bar in frame, id 0xE800, docking only at the top, on its own row.
  BOOL CreateForFrame(FwWnd* frame);
  KitTabWnd* NewTabWnd() override;
  // Borrowed: the tab window, null before creation.
  CToolbarTabWnd* GetToolbarTabWnd() const;

  // bar as the last tab, labelled with its window text and named after
  // the toolbar object the toolbar model holds it for; 1, or 0 without a
  // tab window or bar.
  int AddToolbarTab(KitToolbar* bar, BOOL visible, BOOL make_active, BOOL detachable);
  // The kit's add, made AddToolbarTab's.
  BOOL AddTab(KitToolbar* bar, BOOL visible = TRUE, BOOL activate = FALSE,
              BOOL detachable = TRUE) override;
  // The tab of a toolbar window, or -1.
  int FindTabByBar(HWND bar) const { return FindTab(bar); }
  BOOL ShowToolbarTab(HWND bar, BOOL show) { return ShowTab(bar, show); }

  BOOL IsCollapsed() const { return collapsed_; }
  // Collapses to the tab row (no tab active) or expands; the collapse
  // button's picture and tooltip follow, and the frame lays out again.
  void ToggleCollapsed();

  // The store the tab order is read from and written to (borrowed).
  void SetSettingsStore(CReader_SettingsStore* store) { store_ = store; }
  // The built-in order: the tab whose toolbar window text is the i-th of
  // "Basic", "View", "Convert", "Comments", "Drawing", "Edit", "Forms",
  // "Organize", "Protect" moves to position i (the end when i is beyond
  // the tabs).
  void ApplyDefaultTabOrder();
  // The saved order and active tab; without a store, the default order.
  void LoadTabOrder();
  void SaveTabOrder();

  // Starts (owner non-null) or ends keyboard navigation of the tabs.
  void BeginKeyNavigation(FwWnd* owner);
  BOOL IsKeyNavigating() const { return nav_owner_ != nullptr; }
  BOOL IsInToolbarMode() const { return in_toolbar_; }
  // The neighbouring tab, then the active one again: the active toolbar is
  // laid out afresh.
  void RefreshActiveTab();
  // Before a contextual toolbar is hidden or shown.
  void OnToolbarHidden(HWND window, const CKL_ByteString& name);
  void OnToolbarShown(HWND window, const CKL_ByteString& name);
  void OnToolbarHidden(CReader_Toolbar* toolbar);
  void OnToolbarShown(CReader_Toolbar* toolbar);
  const CKL_ByteString& GetRememberedToolbar() const { return remembered_; }
  void ForgetRememberedToolbar() { remembered_.Empty(); }
  // Every tab's label from its toolbar's current title.
  void RefreshTabLabels();
  void RemoveAllTabs();

  BOOL PreTranslateMessage(MSG* msg) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  void AdjustLayout() override;
  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  BOOL Create(FwWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
              UINT id = kKitTabbedToolbarId) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnKey(UINT vk);
  // Sends the key to the window of tab.
  void Forward(int tab, UINT vk);
  int ExpandedHeight() const;
  int CollapsedHeight() const;

  CKL_ByteString remembered_;
  BOOL collapsed_ = FALSE;
  FwWnd* nav_owner_ = nullptr;
  BOOL in_toolbar_ = FALSE;
  CReader_SettingsStore* store_ = nullptr;
};

#endif  // APP_CHROME_CREADER_TABBEDTOOLBAR_H_
