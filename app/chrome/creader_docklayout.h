// The docking bars of one frame window, by name: what the UI manager shows
// and hides when a module names a bar of the frame of the active view.
#ifndef APP_CHROME_CREADER_DOCKLAYOUT_H_
#define APP_CHROME_CREADER_DOCKLAYOUT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CKL_DockingControlBar;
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

class CReader_DockLayout {
 public:
  explicit CReader_DockLayout(HWND frame);
  virtual ~CReader_DockLayout();
  CReader_DockLayout(const CReader_DockLayout&) = delete;
  CReader_DockLayout& operator=(const CReader_DockLayout&) = delete;

  HWND GetFrame() const { return frame_; }

  // The frame, the tab location of named panes and groups, the sides panes
  // may dock to and the owner told about named panes (borrowed; may be
  // null). Answers 1.
  virtual int Init(HWND frame, int tab_location, DWORD alignment, CReader_PanelSink* sink);
  // 1 when no pane window is visible.
  virtual int AreAllHidden() const;
  // 1 when a pane floats, alone or with its group.
  virtual int IsAnyFloating() const;
  // 1 for an unknown name and for a pane not visible; a visible docked
  // pane counts as shown (0) only inside a group that is not collapsed.
  virtual int IsPanelHidden(const std::string& name) const;
  virtual HWND GetFrameWindow() const { return frame_; }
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
  // Tells the sink the area of a named pane once the frame docks.
  void NotifyPanelArea(const CKL_ByteString& name, const RECT& rect);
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

  HWND frame_;
  std::vector<std::pair<std::string, KitDockingPane*>> bars_;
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
