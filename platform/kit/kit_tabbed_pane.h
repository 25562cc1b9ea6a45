// A tab group: a docking pane whose client area is a tab window holding
// other panes as tabs. The kit makes one when a pane docks onto another
// (through the target's CreateTabbedControlBar); it docks, floats and
// pins like any pane and shows the active tab's caption. A tab dragged out
// of the row floats its pane. The group goes when its last tab leaves.
//
// Saved state: the group's own bar key plus "Tabs" (REG_BINARY, the
// 32-bit ids of its panes in tab order) and "ActiveTab" (REG_DWORD, -1
// none); then each pane's key, in tab order.
#ifndef PLATFORM_KIT_KIT_TABBED_PANE_H_
#define PLATFORM_KIT_KIT_TABBED_PANE_H_

#include <memory>
#include <vector>

#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_tab_wnd.h"

inline constexpr const char16_t* kKitGroupValueTabs = u"Tabs";
inline constexpr const char16_t* kKitGroupValueActiveTab = u"ActiveTab";

// The tab window of a group: a tab dragged out of its row floats there.
class KitGroupTabWnd : public KitTabWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

 protected:
  void OnTabDetached(FwWnd* wnd, POINT screen) override;
};

class KitTabbedPane : public KitDockingPane {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The ids groups get, from one process-wide counter.
  static constexpr UINT kFirstGroupId = 20000;
  static UINT NextGroupId();
  // Every group window of the process, in the order they were made.
  // Borrowed.
  static const std::vector<KitTabbedPane*>& Groups();
  // The smallest size of a group.
  static constexpr LONG kMinExtent = 28;

  KitTabbedPane();
  ~KitTabbedPane() override;

  // The pane's creation, then the tab window (class m_pTabWndRTC, the
  // kit's group tab window when unset) over the client area.
  BOOL Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, BOOL gripper, UINT id,
              DWORD style = kKitPaneDefaultStyle, DWORD tabbed_style = kKitPaneDefaultTabbedStyle,
              DWORD bar_style = kKitBarAllStyles) override;
  // Borrowed: the tab window, or null before creation.
  KitTabWnd* GetUnderlyingWindow() const { return tabs_.get(); }

  // Adds pane as the last tab (taken out of wherever it was). FALSE for a
  // group, this group itself or a pane without a window.
  virtual BOOL AddTab(KitDockingPane* pane, BOOL visible = TRUE, BOOL set_active = TRUE,
                      BOOL detachable = TRUE);
  // Takes pane's tab out; the pane becomes the frame's child again,
  // hidden. A group left without tabs destroys itself (posted).
  virtual BOOL RemovePane(KitDockingPane* pane);
  // Takes pane out and floats it at rect (screen; its recent floating
  // rectangle when null).
  virtual BOOL DetachPane(KitDockingPane* pane, const RECT* rect = nullptr);
  void ShowPaneTab(KitDockingPane* pane, BOOL show);
  BOOL IsPaneTabVisible(const KitDockingPane* pane) const;
  // The panes in tab order.
  std::vector<KitDockingPane*> GetPanes() const;
  KitDockingPane* GetActivePane() const;
  int GetTabsNum() const { return tabs_ ? tabs_->GetTabsNum() : 0; }
  // The group's state as its caption and tab row show it: the kit's
  // groups answer 0; a program's group that can be collapsed to its tab
  // row answers nonzero while it is expanded.
  virtual int GetTabGroupState() const { return 0; }
  // Puts the group where target is docked or floats.
  void TakePlaceOf(KitDockingPane* target);

  BOOL CanAcceptTabs() const override { return TRUE; }
  void GetMinSize(SIZE& size) const override { size = SIZE{kMinExtent, kMinExtent}; }
  void AdjustLayout() override;

  BOOL LoadState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  BOOL SaveState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  // What LoadState read: the ids of the tabs and the active one.
  std::vector<UINT> m_arrSavedTabs;
  int m_nSavedActiveTab = -1;

  // The class of the tab window made at creation.
  const FwRuntimeClass* m_pTabWndRTC = nullptr;

  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  void OnDestroy() override;
  // The caption follows the active tab.
  void UpdateCaption();

 private:
  std::unique_ptr<KitTabWnd> tabs_;  // a child window of the group
};

#endif  // PLATFORM_KIT_KIT_TABBED_PANE_H_
