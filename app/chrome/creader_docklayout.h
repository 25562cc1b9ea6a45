// The docking bars of one frame window, by name: what the UI manager shows
// and hides when a module names a bar of the frame of the active view.
#ifndef APP_CHROME_CREADER_DOCKLAYOUT_H_
#define APP_CHROME_CREADER_DOCKLAYOUT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CKL_DockingControlBar;
class FwFrameWnd;
class FwWnd;
class IReader_PanelCallback;
class KitImageList;
class CReader_PanelSink;
struct CReader_PanelInfo;
class KitDockingPane;
class KitTabbedPane;
struct CReader_PanelState;

// The sizes of the panel areas that every frame shares (0: not known yet)
// and whether the user has just moved the left or the bottom splitter.
struct CReader_PanelAreaSizes {
  int32_t leftWidth = 0;
  int32_t bottomHeight = 0;
  int leftSplitterMoved = 0;
  int bottomSplitterMoved = 0;
};

// The panel a frame hosts in one of its panes, as the frame describes it
// to ConfigureBar.
struct CReader_PanelDesc {
  // Borrowed: the panel's window, made inside the pane's window.
  HWND panelWindow = nullptr;
  CKL_WideString title;    // the tab's label
  CKL_WideString caption;  // the pane's caption
  CKL_ByteString name;     // the panel's key
  // Borrowed, may be null: a 32-bit ARGB picture for the panel's tab.
  const CKL_DIBSource* icon = nullptr;
  int tabLocation = 2;
  // Borrowed, may be null: told the first time the panel's tab is active.
  IReader_PanelCallback* callback = nullptr;
  // The panel's tab sits in the strip's lower group.
  int bottomGroup = 0;
};

// The size of the tab icons in the layout's image list, and the colour
// drawn transparent in them.
inline constexpr int kReaderPanelIconSize = 24;
inline constexpr COLORREF kReaderPanelIconTransparent = 0xFF00FF;
// The control id of panes made for panels.
inline constexpr UINT kReaderPanelPaneId = 101;
// The dock method of attaching panes and groups without activating them.
inline constexpr int kReaderAttachInactive = 3;

class CReader_DockLayout {
 public:
  explicit CReader_DockLayout(HWND frame);
  CReader_DockLayout(const CReader_DockLayout&) = delete;
  CReader_DockLayout& operator=(const CReader_DockLayout&) = delete;

  HWND GetFrame() const { return frame_; }

  // The frame, the tab location of named panes and groups, the sides panes
  // may dock to and the owner told about named panes (borrowed; may be
  // null). Answers 1.
  virtual int Init(HWND frame, int tab_location, DWORD alignment, CReader_PanelSink* sink);
  // The window of the pane named name, made (at the front of the list,
  // docking on the layout's sides) when there is none: a named pane
  // without a panel window whose area the sink fills. Null without a
  // frame or when the pane cannot be made.
  virtual HWND AddPanel(const CKL_WideString& title, const CKL_WideString& caption,
                        const CKL_ByteString& name, const CKL_DIBSource* icon);
  // Shows or hides every pane, a grouped pane with its whole group.
  virtual void ShowAll(int show);
  // Hiding collapses a docked pane's group (a lone or floating pane stays
  // as it is); showing shows the pane and expands its collapsed group.
  // Nothing for an unknown name.
  virtual void ShowPanel(const CKL_ByteString& name, int show);
  // Every pane as a tab of one collapsed group on the left.
  virtual void DockAll();
  // The window of the pane named name; without one a named pane is made
  // (at the front, not docked anywhere yet). Null without a frame.
  virtual HWND GetPanelWindow(const CKL_ByteString& name);
  // 1 when no pane window is visible.
  virtual int AreAllHidden() const;
  // 1 when a pane floats, alone or with its group.
  virtual int IsAnyFloating() const;
  // 1 for an unknown name and for a pane not visible; a visible docked
  // pane counts as shown (0) only inside a group that is not collapsed.
  virtual int IsPanelHidden(const std::string& name) const;
  virtual HWND GetFrameWindow() const { return frame_; }
  virtual ~CReader_DockLayout();

  // Returns a new panel pane of frame with that caption, appended to the
  // list and docking on the layout's sides; the pane deletes itself with
  // its window. Null when its window cannot be made. The frame then
  // makes the panel's window in it and calls ConfigureBar.
  CKL_DockingControlBar* AddBar(FwFrameWnd* frame, const CKL_WideString& caption);
  // Gives the pane at index (list order) its panel; 0 for a bad index or
  // a pane that is not a panel pane, else 1.
  int ConfigureBar(const CReader_PanelDesc& desc, int index);
  // bar is borrowed and must stay until it is taken off. A second bar of
  // the same name replaces the first.
  void AddBar(const std::string& name, KitDockingPane* bar);
  void RemoveBar(KitDockingPane* bar);
  KitDockingPane* FindBar(const std::string& name) const;
  int GetBarCount() const { return static_cast<int>(bars_.size()); }
  // Borrowed: the bar at index (0 ... GetBarCount() - 1).
  KitDockingPane* GetBarAt(int index) const { return bars_[static_cast<size_t>(index)].second; }
  // The name of the bar at index.
  const std::string& GetNameAt(int index) const { return bars_[static_cast<size_t>(index)].first; }

  // Shown: the bar, and inside a tabbed bar its tab, shown and made the
  // active tab. Hidden: only a bar inside a visible tabbed bar is affected,
  // and that tabbed bar collapses. False when no bar has the name.
  bool ShowBar(const std::string& name, bool show);
  // Hides the frame's panes (show false), or shows again exactly the
  // panes that an earlier hide took away; with recalc the frame is laid
  // out again.
  void ShowBars(bool show, bool recalc = false);
  // Moves other's panes (in their order, with their names and flags) to
  // the end of this layout; other is left without panes.
  void TakeBarsFrom(CReader_DockLayout& other);
  // Every pane docks in frame from now on (frame: a kit frame window).
  void SetDockSite(HWND frame);
  // Destroys every pane's window and empties the list.
  void DestroyBars();
  // SetTexts on the named panel pane; nothing for an unknown name.
  void SetPanelTexts(const std::string& name, const CKL_WideString& caption,
                     const CKL_WideString& title);
  // Collects every visible pane into the first docked group on the left
  // (made from the first pane when there is none), which ends collapsed.
  void GatherPanels();
  // Hides the groups of visible panes whose saved state floats and
  // collapses the groups of panes docked on the left.
  void CollapsePanels();
  // Borrowed: the tab icons (24 x 24), valid as long as the layout.
  KitImageList* GetImageList() const { return images_.get(); }
  // Adds the picture to the image list: its index, or -1 without one.
  int AddIcon(const CKL_DIBSource* icon);
  // Between these, icons are collected and the image list is built once,
  // at the end; a pane whose icon the list then cannot hold has none
  // (index -1). For adding many panes in a row before any tab is drawn.
  void BeginIconBatch() { ++icon_batch_; }
  void EndIconBatch();
  // Borrowed: the group of the first pane (list order) that is docked
  // with an alignment bit of mask, or null; the first docked horizontal
  // group.
  KitTabbedPane* FindDockedGroup(DWORD mask) const;
  KitTabbedPane* FindHorizontalDockedGroup() const;
  // A floating group's frame was double-clicked: the group joins the
  // group docked on the left (not activated), or, without one, docks on
  // the left collapsed; a group that is itself the docked left one stays.
  void OnMiniFrameDoubleClick(KitTabbedPane* group);
  // The panel's first activation: its callback, else the sink, is told;
  // the info's activated-once flag is set either way.
  void NotifyPanelActivated(CReader_PanelInfo* info);
  // A pane in no tab group was shown: its callback is told.
  static void NotifyPaneShown(KitDockingPane* pane);
  // Tells the sink the area of a named pane once the frame docks.
  void NotifyPanelArea(const CKL_ByteString& name, const RECT& rect);
  // Borrowed: the live layout whose frame is window or one of its
  // ancestors, or null. A named pane reports its area through it.
  static CReader_DockLayout* ForWindow(HWND window);
  int GetTabLocation() const { return tab_location_; }
  CReader_PanelSink* GetSink() const { return sink_; }

  // Borrowed: the panel pane whose restored group id and 1-based index in
  // that group match, or null.
  CKL_DockingControlBar* FindBarInGroup(int group_id, int index) const;

  // The process's one record of the shared sizes. Never fails.
  static CReader_PanelAreaSizes& SharedSizes();

  // Saves every panel pane's placement and the shared sizes as "LeftWidth"
  // and "BottomHeight" in the "Panels" key. With with_history, and while
  // the per-document history is on, each pane's state is also kept in
  // the saved states for the history to record with the document.
  void SaveLayout(int with_history);
  // The placement of the document's entry in the per-document history
  // when it has one (1), else LoadLayoutFromRegistry's answer.
  int LoadLayout(const CKL_WideString& document_path);
  // Each pane's saved placement, then the sizes. 0 without a workspace, or
  // at the first pane that has none (the frame then lays its panes out
  // the default way).
  int LoadLayoutFromRegistry();
  void ClearSavedStates();
  // Borrowed: valid until the next save or ClearSavedStates.
  const std::vector<std::unique_ptr<CReader_PanelState>>& GetSavedStates() const {
    return saved_states_;
  }
  // Places the panes on frame, once per frame after they were configured:
  // with restored (LoadLayout's answer) their saved groups, tabs and
  // sides, else every pane as a tab of one collapsed group on the left.
  void ApplyLayout(HWND frame, int restored);
  // Makes a lone pane the first and active tab of a group of its own. 1
  // when it is (or already was) in a group; 0 when no group could be made.
  int ConvertToTabbed(CKL_DockingControlBar* pane);
  int IsApplied() const { return applied_; }
  // The sides panes may dock to (CBRS_ALIGN_* bits, all four by default).
  DWORD GetDockingAlignment() const { return alignment_; }

  int32_t GetLeftWidth() const { return left_width_; }
  int32_t GetBottomHeight() const { return bottom_height_; }
  int IsRestoredFromHistory() const { return restored_from_history_; }

 private:
  // The program's groups collapse to their strip; a kit group is hidden.
  void CollapseTabbedBar(KitTabbedPane* tabbed);
  // Shows the group with pane's tab active.
  void ExpandTabbedBar(KitTabbedPane* tabbed, KitDockingPane* pane);
  // Makes the layout the one a program's group answers with.
  void AdoptGroup(KitTabbedPane* tabbed);

  // A pane's shown flag: the panel pane's own, or the layout's for a pane
  // of the kit.
  int& ShownFlag(size_t index);

  // A new panel pane (caption, control id) in the layout's frame, or null.
  CKL_DockingControlBar* MakePane(FwWnd* parent, const CKL_WideString& caption, UINT id);
  // Every tab of group becomes an inactive tab of target's group.
  void AttachGroup(KitTabbedPane* group, KitDockingPane* target);
  // The image list again from icon_pixels_.
  void RebuildImageList();

  HWND frame_;
  std::vector<std::pair<std::string, KitDockingPane*>> bars_;
  std::unique_ptr<KitImageList> images_;
  // The image list's cells, top-down premultiplied BGRA, one 24 x 24 cell
  // after the other.
  std::vector<uint32_t> icon_pixels_;
  int icon_batch_ = 0;
  bool icons_pending_ = false;  // cells added in a batch, not in the list yet
  std::vector<int> kit_shown_;  // parallel to bars_
  CReader_PanelSink* sink_ = nullptr;
  int tab_location_ = 2;
  std::vector<std::unique_ptr<CReader_PanelState>> saved_states_;
  int restored_from_history_ = 0;
  int32_t left_width_ = 0;
  int32_t bottom_height_ = 0;
  int applied_ = 0;
  DWORD alignment_ = 0xF000;
};

#endif  // APP_CHROME_CREADER_DOCKLAYOUT_H_
