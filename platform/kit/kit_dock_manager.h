// The dock manager of a kit frame: docking panes on top of the frame's
// fixed dock bars. It keeps the splitters that hold docked panes (in
// layout order, outermost first), the auto-hide strips, the frame's panes
// and the smart-docking markers of a drag, answers which dock-site edge or
// docked pane lies under the pointer, and saves and loads the panes'
// layout.
//
// Layout: splitters and strips are control bars of the frame stacked just
// below its fixed dock bars, so the frame's one layout pass (one
// deferred-position batch) places toolbars first, then the strips, then
// the splitters with their panes, and gives the rest to the client area.
//
// Saved state: each pane and each tab group saves its own bar key (see
// KitControlBar); a group adds "Tabs" (REG_BINARY, the 32-bit ids of its
// panes in tab order) and "ActiveTab" (REG_DWORD). The manager's own key
// "DockManager" holds "Groups" (REG_BINARY, the 32-bit ids of the
// groups). Loading docks each side's panes outermost first (by their saved
// rectangles), so the recent row index is not needed and 0 is accepted.
#ifndef PLATFORM_KIT_KIT_DOCK_MANAGER_H_
#define PLATFORM_KIT_KIT_DOCK_MANAGER_H_

#include <memory>
#include <vector>

#include "platform/framework/fw_frame_wnd.h"

class KitAutoHideBar;
class KitControlBar;
class KitDockingPane;
class KitFrameImpl;
class KitMiniFrame;
class KitSlider;
class KitSmartDockMarkers;
class KitTabbedPane;

inline constexpr const char16_t* kKitDockManagerKey = u"DockManager";
inline constexpr const char16_t* kKitDockValueGroups = u"Groups";

// How near an edge of the dock site (pixels) a dragged frame docks to it.
inline constexpr LONG kKitDockSensitivity = 15;

class KitDockManager {
 public:
  KitDockManager(FwFrameWnd* frame, KitFrameImpl* impl);
  ~KitDockManager();
  KitDockManager(const KitDockManager&) = delete;
  KitDockManager& operator=(const KitDockManager&) = delete;

  // The manager of a frame window, or null. Borrowed: valid while the
  // frame object lives.
  static KitDockManager* FromFrame(HWND frame);
  // The process-wide docking mode (kKitDockMode*); smart docking is
  // stored with the immediate bit (128 becomes 129).
  static void SetDockingMode(DWORD mode);
  static DWORD GetDockingMode();

  FwFrameWnd* GetFrame() const { return frame_; }
  // Whether panes may dock on that side: the frame enabled docking there.
  BOOL IsAlignmentEnabled(DWORD alignment) const;

  // The frame's panes (every pane made with the frame as parent).
  void AddPane(KitDockingPane* pane);
  void RemovePane(KitDockingPane* pane);
  const std::vector<KitDockingPane*>& Panes() const { return panes_; }
  // The pane or group with that id, or null.
  KitDockingPane* FindPane(UINT id) const;

  // Splitters, outermost first.
  KitSlider* CreateDefaultSlider(DWORD alignment, const FwRuntimeClass* rtc = nullptr);
  void AddSlider(KitSlider* slider, BOOL outer_edge);
  void RemoveSlider(KitSlider* slider);
  const std::vector<KitSlider*>& Sliders() const { return sliders_; }
  // The auto-hide strip of a side; made on first use when create.
  KitAutoHideBar* GetAutoHideBar(DWORD alignment, BOOL create);
  void RemoveAutoHideBar(KitAutoHideBar* bar);

  // The dock site: the frame's client area inside its fixed dock bars
  // (screen coordinates).
  RECT GetDockSiteRect() const;
  // The client area: what the docked bars and panes leave (screen).
  RECT GetClientAreaRect() const;
  // The edge of the dock site the point is near (CBRS_ALIGN_*), or 0;
  // while smart docking runs, the highlighted marker's edge.
  DWORD EdgeAt(POINT screen) const;
  // Whether a drop docks outside the panes already on its side: a side
  // marker is highlighted.
  BOOL IsOuterEdgeDrop() const;
  // The docked pane under the point (not floating, not pinned), or null;
  // on_caption tells whether the point is on its caption.
  KitDockingPane* PaneAt(POINT screen, BOOL* on_caption = nullptr) const;
  // The side of target the point is nearest (CBRS_ALIGN_*).
  static DWORD SideOf(const RECT& target, POINT screen);
  // The side of a docked pane a drop beside it takes: the highlighted
  // central marker's while smart docking runs, else the nearest side.
  DWORD SideForTarget(const RECT& target, POINT screen) const;
  // Docks a bar that is not a pane (a toolbar) on the fixed dock bar of a
  // side. FALSE when that side has none.
  BOOL DockToolbar(KitControlBar* bar, DWORD alignment);
  // Floats a bar at rect (screen, the floating frame's window): panes
  // through their own floating, other bars (toolbars) in a frame of their
  // m_pMiniFrameRTC (a single-bar frame when unset), leaving their dock
  // bar; the side they left is remembered for docking back. Borrowed (it
  // deletes itself), or null.
  KitMiniFrame* FloatBar(KitControlBar* bar, const RECT& rect);

  // Puts bars that are not panes (toolbars) back where their loaded state
  // says (KitControlBar::LoadState): a floating one floats at its floating
  // rectangle; docked ones join, on the dock bar of their edge, the row
  // they were in, rows kept in their order and each row's bars in the
  // order they stood. Bars without loaded state are left alone. The frame
  // is laid out once at the end.
  void RestoreBarPlaces(const std::vector<KitControlBar*>& bars);

  // The markers of the drag in progress (made on first use). Borrowed.
  KitSmartDockMarkers* GetSmartDockMarkers();

  // A docking step in progress: a pane docked to an edge or beside
  // another, with the frame's layout that follows. Every pane that layout
  // resizes meanwhile is placed by the kit, not by the user. Steps nest.
  void BeginDockingStep() { ++docking_steps_; }
  void EndDockingStep() {
    if (docking_steps_ > 0) --docking_steps_;
  }
  BOOL IsInDockingStep() const { return docking_steps_ > 0; }

  // Puts strips and splitters back in layout order below the dock bars.
  void Restack();
  // Lays the frame out now.
  void RecalcLayout();

  // Saves every pane and group of the frame and the group list; FALSE when
  // registry use is off.
  BOOL SaveState(const char16_t* prefix = nullptr);
  // Loads them back: groups are made again, then every pane is docked,
  // floated, tabbed or pinned as saved. FALSE when nothing was saved.
  BOOL LoadState(const char16_t* prefix = nullptr);

 private:
  FwFrameWnd* frame_;
  KitFrameImpl* impl_;
  std::vector<KitDockingPane*> panes_;
  std::vector<KitSlider*> sliders_;
  std::vector<KitAutoHideBar*> auto_hide_bars_;
  std::unique_ptr<KitSmartDockMarkers> markers_;
  int docking_steps_ = 0;
};

#endif  // PLATFORM_KIT_KIT_DOCK_MANAGER_H_
