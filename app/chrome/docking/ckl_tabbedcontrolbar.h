// A tab group of panel panes. With the panel strip (tab location 2) a
// group can collapse to its strip and expand again to the frame's shared
// left width, by its caption button, by a click on the active tab, by the
// dock layout and by itself when it is sized between the strip and a
// usable width. Tabs of bottom-group panes never become the group's page
// in a vertical group; they only tell their panel.
#ifndef APP_CHROME_DOCKING_CKL_TABBEDCONTROLBAR_H_
#define APP_CHROME_DOCKING_CKL_TABBEDCONTROLBAR_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_tabbed_pane.h"

class CPanelTabWnd;
class CReader_DockLayout;

// The caption button's hit code that collapses and expands a group.
inline constexpr UINT kReaderHitCollapse = 29;
// Its tooltips: "Hide" while expanded, "Expand" while collapsed.
inline constexpr UINT kReaderStringHide = 62100;
inline constexpr UINT kReaderStringExpand = 63699;
// The strip's width: a collapsed group is this wide.
inline constexpr LONG kReaderStripWidth = 28;
// A vertical group narrower than this (and wider than the strip) or a
// horizontal one lower than kReaderCollapseHeight collapses.
inline constexpr LONG kReaderCollapseWidth = 60;
inline constexpr LONG kReaderCollapseHeight = 50;
// A collapsed group wider than this counts as expanded.
inline constexpr LONG kReaderExpandedWidth = 50;
// The left width an expanding group takes when none is known yet.
inline constexpr int kReaderDefaultLeftWidth = 250;

// The collapse/expand button: a caption button whose tooltip is its text.
class CReader_CollapseCaptionButton : public KitCaptionButton {
 public:
  CReader_CollapseCaptionButton() : KitCaptionButton(kReaderHitCollapse) {}
  BOOL GetTooltip(std::u16string& text) const override;
  int GetGlyph() const override { return -1; }
  CKL_WideString m_strText;
};

class CKL_TabbedControlBar : public KitTabbedPane {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CKL_TabbedControlBar();
  ~CKL_TabbedControlBar() override;

  BOOL IsCollapsed() const override { return m_bCollapsed; }
  int GetTabGroupState() const override { return !m_bCollapsed; }
  void GetMinSize(SIZE& size) const override { size = SIZE{kReaderStripWidth, kReaderStripWidth}; }
  KitMiniFrame* CreateDefaultMiniFrame(const RECT& rect) override;
  // The panel strip's group gets the collapse button, the kit's
  // locations a close button.
  void SetCaptionButtons() override;
  void OnPressButtons(UINT hit) override;
  void OnPressCloseButton() override { ToggleCollapsed(); }
  BOOL OnShowControlBarMenu(POINT screen) override;
  // A new tab shows the pane's icon from the layout's image list. A whole
  // group dropped onto this one gives up its panes: in a docked vertical
  // group bottom-group panes go to the frame's horizontal group, in a
  // docked horizontal group only bottom-group panes stay here and the
  // others go to the frame's vertical group (the source becomes it,
  // docked on the left and collapsed, when there is none).
  BOOL AddTab(KitDockingPane* pane, BOOL visible = TRUE, BOOL set_active = TRUE,
              BOOL detachable = TRUE) override;
  // Not while the program runs in place.
  BOOL CanFloat() const override;
  // Tab 0 becomes active when none is (else the active panel is told its
  // first activation), then the kit floats the group.
  BOOL FloatControlBar(const RECT& rect, int dock_method = kKitDockMethodStandard,
                       BOOL show = TRUE) override;
  // The caption text starts right of the strip (a horizontal group's also
  // ends a strip's width before the buttons).
  void DrawCaption(HDC dc, const RECT& caption) override;
  // Accessibility: the group answers "TabbedControlBar"; its collapse
  // button (under the point, or anywhere on the caption) answers its
  // tooltip, "Press", role 43, state 0x100000 and its screen rectangle,
  // and its default action toggles the group.
  BOOL OnSetAccData(LONG child) override;
  BOOL OnAccGetName(std::u16string& name) const override;
  HRESULT accDoDefaultAction(VARIANT child) override;

  // Borrowed: the dock layout of the group's frame, or null. Cached after
  // the first answer.
  CReader_DockLayout* GetLayout();
  // Set by the layout that made or placed the group. layout is borrowed
  // and must outlive the group or be reset.
  void SetLayout(CReader_DockLayout* layout) { m_pLayout = layout; }
  // Every group that points at layout points at replacement (null: none)
  // from now on; a layout that goes or hands its panes on calls it.
  static void ReplaceLayout(const CReader_DockLayout* layout, CReader_DockLayout* replacement);

  // 1 when the group already was collapsed, else 0. keepActive leaves
  // the active tab as it is (a horizontal group's).
  int Collapse(int keepActive);
  // pane: a pane of the group to show, null for the active tab. With
  // notifyOnly the panel is only told it was activated. 0 without a tab
  // window, else 1.
  int Expand(KitDockingPane* pane, int notifyOnly);
  void ToggleCollapsed();
  // 0 bottom, 1 top (with a close button), 2 the panel strip.
  void SetTabLocation(int location);
  // Appends to list every pane whose bottom-group flag equals bottomGroup
  // (in tab order) and takes its tab out of the group.
  void TakeTabs(std::vector<KitDockingPane*>& list, int bottomGroup);
  // The panel's first activation, through the layout (once per panel).
  void NotifyFirstActivation(KitDockingPane* pane);
  int GetTabLocation() const { return m_nTabLocation; }
  BOOL IsHorizontalGroup() const;
  // Borrowed: the tab window as the program's, or null.
  CPanelTabWnd* GetPanelTabs() const;

  BOOL m_bDestroying = FALSE;
  BOOL m_bCollapsed = FALSE;
  // Borrowed: the pane the group was made around, or null.
  KitDockingPane* m_pCreatedFrom = nullptr;

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;

 private:
  void SetCollapseText(UINT id);
  BOOL AddGroup(CKL_TabbedControlBar* source);
  // Brings the group to width through its splitter.
  void SizeTo(LONG width);

  CReader_DockLayout* m_pLayout = nullptr;
  int m_nTabLocation = 2;
};

#endif  // APP_CHROME_DOCKING_CKL_TABBEDCONTROLBAR_H_
