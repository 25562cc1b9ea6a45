// The kit's frames: the framework's frame, MDI frame and MDI child frame
// with dock bars along their edges (KitFrameImpl). Floating, panes and
// document tabs build on these.
#ifndef PLATFORM_KIT_KIT_FRAME_WND_H_
#define PLATFORM_KIT_KIT_FRAME_WND_H_

#include "platform/framework/fw_mdi.h"
#include "platform/kit/kit_frame_impl.h"
#include "platform/kit/kit_full_screen.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_menu_host.h"

class KitPopupMenu;

// Asks the current look to paint frame's non-client area; FALSE when it
// left it to the frame.
BOOL KitPaintFrameNonClient(FwWnd* frame);
// The current look's answers for the frames (kept out of this header so
// it does not pull in the look's).
BOOL KitLookDrawsFrameNonClient(FwWnd* frame);
int KitFrameEdgeWidth(BOOL maximized);
// The dock row of a held layout's noted place, for a kit bar in one.
void KitRestoreBarRow(const FwBarPlace& place);
BOOL KitFillWindowBackground(FwWnd* frame, HDC dc);

// The docking operations the three frames offer, forwarded to their
// KitFrameImpl.
template <class Base>
class KitDockingFrame : public Base, public KitMenuHost {
 public:
  // Alt / F10 / Alt+letter open the menu bar when there is one.
  void OnSysCommand(UINT id, LPARAM lParam) override {
    if ((id & 0xFFF0) == SC_KEYMENU && OnMenuBarKey(static_cast<char16_t>(lParam))) return;
    Base::OnSysCommand(id, lParam);
  }
  // The current look may paint the frame's non-client area itself.
  void OnNcPaint() override {
    if (!KitPaintFrameNonClient(this)) Base::OnNcPaint();
  }
  // A look that draws the whole non-client area shows the activation
  // change there too.
  void OnActivate(UINT state, FwWnd* other, BOOL minimized) override {
    Base::OnActivate(state, other, minimized);
    if (KitLookDrawsFrameNonClient(this)) KitPaintFrameNonClient(this);
  }
  // The width of the edge the look draws, asked again at every size.
  void OnSize(UINT type, int cx, int cy) override {
    m_nFrameEdge = KitFrameEdgeWidth(type == SIZE_MAXIMIZED);
    Base::OnSize(type, cx, cy);
  }
  int GetFrameEdge() const { return m_nFrameEdge; }
  void ApplyBarPlace(const FwBarPlace& place) override {
    Base::ApplyBarPlace(place);
    KitRestoreBarRow(place);
  }
  // The client background is the look's window background.
  BOOL OnEraseBkgnd(HDC dc) override { return KitFillWindowBackground(this, dc); }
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

 private:
  int m_nFrameEdge = 0;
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

  // Document tabs. EnableMDITabs switches them on (or off) with those
  // options; the tab area's own options go through GetMDIClientArea().
  virtual BOOL EnableMDITabs(BOOL enable = TRUE, BOOL icons = TRUE,
                             KitTabWnd::Location location = KitTabWnd::LOCATION_TOP,
                             BOOL tab_close_button = FALSE, int style = kKitTabStyleRoundedScroll,
                             BOOL auto_color = FALSE, BOOL tab_groups = FALSE);
  BOOL AreMDITabs() const { return m_wndClientArea.IsEnabled(); }
  KitMDIClientArea& GetMDIClientArea() { return m_wndClientArea; }
  // Tab groups: a new group (vertical: side by side) for the active
  // document, or the active document moved to the next or previous group.
  BOOL MDITabNewGroup(BOOL vertical = TRUE) { return m_wndClientArea.NewGroup(vertical); }
  BOOL MDITabMoveToNextGroup(BOOL next = TRUE) { return m_wndClientArea.MoveActiveTab(next); }
  // The MDI client erases its background through the current look.
  BOOL CreateClient(CREATESTRUCTW* cs, HMENU window_menu) override;

  // Operations a program's frame overrides.
  // The style of the document tabs.
  virtual int GetMDITabsStyle() const { return m_wndClientArea.GetOptions().style; }
  // A notification for the frame's docking manager; the base has none to
  // give it to and answers FALSE.
  virtual BOOL OnDockManagerNotify(UINT code, LPARAM data);
  // After a kit popup menu was shown (FALSE closes it again) and when it
  // closes.
  virtual BOOL OnShowPopupMenu(KitPopupMenu* popup);
  virtual void OnClosePopupMenu(KitPopupMenu* popup);
  // The tooltip of a document tab (base: its label).
  virtual BOOL GetMDITabToolTip(KitMDITabWnd* group, int tab, std::u16string& text);
  // A right click on a strip: tab is the one under the pointer (-1 for
  // none). TRUE when the frame showed a menu of its own.
  virtual BOOL OnShowMDITabContextMenu(POINT screen, KitMDITabWnd* group, int tab);

  // The document tabs take their strips off the MDI client's area.
  void RecalcLayout(BOOL notify = TRUE) override;
  // Ctrl+Tab and Ctrl+Shift+Tab walk the document tabs; then the
  // framework's handling.
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnDestroy() override;

  // Full screen, bound to the program's toggle command (the full-screen
  // toolbar's button sends it).
  void EnableFullScreenMainMenu(UINT command) { m_FullScreenManager.SetCommand(command); }
  BOOL ShowFullScreen() { return m_FullScreenManager.ShowFullScreen(); }
  BOOL RestoreFullScreen() { return m_FullScreenManager.RestoreState(); }
  BOOL IsFullScreen() const { return m_FullScreenManager.IsFullScreen(); }
  KitFullScreenManager& GetFullScreenManager() { return m_FullScreenManager; }
  // In full screen the manager answers the size limits.
  void OnGetMinMaxInfo(MINMAXINFO* info) override;

  KitMDIClientArea m_wndClientArea{this};
  KitFullScreenManager m_FullScreenManager{this};
};

class KitMDIChildWnd : public KitDockingFrame<FwMDIChildWnd> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Borrowed: the kit MDI frame around the child, or null.
  KitMDIFrameWnd* GetKitMDIFrame() const;
  // The label of the child's document tab (base: the window text).
  virtual std::u16string GetFrameText() const;
  // Places the pane (0xE900, else the first child that is no bar) in the
  // area the bars leave; called after every layout.
  virtual void AdjustClientArea();
  // Called on every layout change of the MDI frame for its active child,
  // so the child can arrange itself for full screen; the base does nothing.
  virtual void OnFullScreenLayout() {}

  // With document tabs a child has no caption or sizing frame and is not
  // made maximised or minimised: its group places it.
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void ActivateFrame(int cmd = -1) override;
  void RecalcLayout(BOOL notify = TRUE) override;
  void OnUpdateFrameTitle(BOOL add_to_title) override;
  void OnMDIActivate(BOOL activate, FwWnd* activate_wnd, FwWnd* deactivate_wnd) override;
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
};

#endif  // PLATFORM_KIT_KIT_FRAME_WND_H_
