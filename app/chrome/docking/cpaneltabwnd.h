// The tab window of a panel group. With the panel strip (location 2) its
// tabs are a 28-pixel column of 42-pixel icon tabs down the group's left
// edge, tabs of bottom-group panes stacked from the strip's bottom, the
// active panel beside them; a click on a tab switches, collapses or
// expands the group (or only tells a bottom-group panel), a tab dragged
// out of the strip floats its pane and one dragged along it swaps places.
// Locations 0 (bottom) and 1 (top) keep the kit's row.
//
// It remembers the tab that was active when its group collapsed and
// carries each tab's icon index into the dock layout's image list.
#ifndef APP_CHROME_DOCKING_CPANELTABWND_H_
#define APP_CHROME_DOCKING_CPANELTABWND_H_

#include <string>

#include "platform/kit/kit_tabbed_pane.h"

class KitImageList;

// The strip's column width and the height of one strip tab.
inline constexpr int kReaderStripTabWidth = 28;
inline constexpr int kReaderStripTabHeight = 42;
// The menu of all tabs numbers its items from here down: tab i answers
// kReaderTabsMenuFirstId - i.
inline constexpr UINT kReaderTabsMenuFirstId = 50100;

class CPanelTabWnd : public KitGroupTabWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The accessibility default action is a click on the tab.
  BOOL AccDoDefaultAction(int tab) override;
  // In the strip: the tab area is the client's left column, the window
  // area the rest, then the strip layout.
  void RecalcLayout() override;
  // A pane's tab gets the pane's title as its tooltip.
  void InsertTab(FwWnd* wnd, const std::u16string& label, int insert_before, UINT image = UINT(-1),
                 BOOL detachable = TRUE) override;
  void RemoveAllTabs() override;
  // A tab of a single tab is never detached.
  BOOL DetachTab(int tab, POINT screen) override;
  // The pane's first activation is told first (once its group can show it).
  BOOL SetActiveTab(int tab) override;
  void SwapTabs(int first, int second) override;
  void AdjustTabs() override;
  BOOL EnsureTabVisible(int tab) override;
  void OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active) override;

  // 0 bottom, 1 top (the kit's row), 2 the panel strip.
  void SetStripLocation(int location);
  int GetStripLocation() const { return m_nLocation; }
  BOOL IsStrip() const { return m_nLocation == 2; }

  // The menu of all tabs at a screen point: one item per tab in tab order
  // (kReaderTabsMenuFirstId - index, "&" doubled, the active tab checked);
  // the chosen tab is shown when hidden and activated. Answers the chosen
  // id, 0 when nothing was chosen or there is no context-menu manager.
  UINT ShowTabsMenu(POINT screen);

  // Whether the pane of a tab is one of the bottom group's (0 for a bad
  // index or a tab without a pane).
  int IsBottomGroupTab(int index) const;
  // Starts dragging a tab (a press on it, with more than one tab).
  void StartDragTab(int index);
  // A left button released over the tab it was pressed on.
  void OnTabClick(int index);
  // Places the strip's tabs in the tab area.
  void LayoutStrip();
  // Keeps the strip's scroll offset within 0 and the overflow; a change
  // lays the strip out again and repaints it.
  void ClampScrollOffset();
  // Scrolls the strip (clamped as above).
  void SetScrollOffset(int offset);
  // Pixels the tabs need beyond the strip's bottom, 0 when they fit.
  int GetStripOverflow() const;
  // Lets the strip scroll when its tabs do not fit; otherwise (the
  // default) they share its height.
  void EnableStripScroll(BOOL enable) { m_bScrollStrip = enable; }

  // 0 for a bad index, else 1.
  int SetTabImage(int index, int image);
  // The tab's index into the layout's image list; 0 for a bad index.
  int GetTabImage(int index) const;

  int m_nScrollOffset = 0;
  int m_nDraggedTab = -1;
  // The active tab when the group last collapsed, -1 none.
  int m_nRememberedTab = -1;
  int m_nPressedTab = -1;
  // Borrowed: the dock layout's image list; null until a pane is added.
  // Tab icons come from the kit's image list (SetImageList) when one is
  // set, else from this one.
  KitImageList* m_pImages = nullptr;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  // A torn-off pane floats at 250 x 250 in a group of its own; the active
  // view's panels hear their page again and a docked vertical group
  // collapses.
  void OnTabDetached(FwWnd* wnd, POINT screen) override;

 private:
  void EndTabDrag();
  void DrawTabIcon(HDC dc, const RECT& rect, int tab);

  int m_nLocation = 2;
  BOOL m_bScrollStrip = FALSE;
  // The height of every visible tab plus its gap, for scrolling.
  int m_nTotalHeight = 0;
  POINT m_ptPress{0, 0};
};

#endif  // APP_CHROME_DOCKING_CPANELTABWND_H_
