// Document tabs of the kit's MDI frame: each child frame is a tab of a
// tab group; a group is a strip of tabs (a KitMDITabWnd, child of the
// frame) over its part of the MDI client. With one group the strip runs
// along the client area's top (or bottom); new groups split the area side
// by side or one above the other. Child frames in tab mode are never
// maximised by the MDI client: the client area places each child under
// its group's strip.
#ifndef PLATFORM_KIT_KIT_MDI_FRAME_WND_H_
#define PLATFORM_KIT_KIT_MDI_FRAME_WND_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_tab_wnd.h"

class KitMDIFrameWnd;
class KitMDIChildWnd;
class KitMDIClientArea;

// The ids of a group's strip windows: the first group's, then one up.
inline constexpr UINT kKitMDITabGroupFirstId = 0xE950;
// The list button of a strip (the documents menu).
inline constexpr UINT kKitMDITabListButtonId = kKitTabListId;

// What EnableMDITabs switches on.
struct KitMDITabOptions {
  BOOL icons = TRUE;
  KitTabWnd::Location location = KitTabWnd::LOCATION_TOP;
  BOOL tab_close_button = FALSE;  // every tab's window closes from its tab
  int style = kKitTabStyleRoundedScroll;
  BOOL auto_color = FALSE;
  BOOL tab_groups = FALSE;  // new groups may be made
};

// The options of the tab area.
struct KitMDITabAreaOptions {
  std::u16string list_label;     // the list button's text; empty: no list button
  std::u16string close_tooltip;  // the tooltip of the tabs' close button
  BOOL active_tab_close_button = FALSE;
  int max_tab_width = 0;  // 0: no cap
  int flat_frame = 0;     // kept for the looks
};

// The strip of one tab group. Its tabs stand for child frames of the MDI
// client; the strip does not own, move or show them.
class KitMDITabWnd : public KitTabWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  explicit KitMDITabWnd(KitMDIClientArea* area);
  ~KitMDITabWnd() override;

  // Adds the list button (documents menu) with that text; empty text
  // removes it.
  void SetListButton(const std::u16string& text);
  HWND GetListButton() const;
  // A part of the row's right end left free for a window of the caller's
  // (0: none).
  void SetExtraWidth(int width);
  int GetExtraWidth() const { return extra_width_; }

  // Drops the documents menu under the list button and activates the
  // document chosen.
  virtual void ShowDocumentsMenu();
  // The frame words a document tab's tooltip.
  BOOL GetTabToolTipText(int tab, std::u16string& text) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void FireChangeActiveTab(int tab) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int GetReservedRowWidth() const override { return extra_width_; }

 private:
  friend class KitMDIClientArea;
  KitMDIClientArea* area_;
  std::unique_ptr<class KitTabListButton> list_button_;
  std::u16string list_label_;
  int extra_width_ = 0;
};

// The document tabs of one MDI frame.
class KitMDIClientArea {
 public:
  explicit KitMDIClientArea(KitMDIFrameWnd* frame);
  ~KitMDIClientArea();
  KitMDIClientArea(const KitMDIClientArea&) = delete;
  KitMDIClientArea& operator=(const KitMDIClientArea&) = delete;

  BOOL Enable(const KitMDITabOptions& options);
  void Disable();
  // The frame's window is going: nothing is laid out or tracked any more.
  void OnFrameDestroyed();
  BOOL IsEnabled() const { return enabled_; }
  // The strips can be hidden while the tabs stay (a presentation mode of
  // the frame); the children then take the whole client area.
  void ShowStrips(BOOL show);
  BOOL AreStripsShown() const { return strips_shown_; }
  const KitMDITabOptions& GetOptions() const { return options_; }
  void SetTabAreaOptions(const KitMDITabAreaOptions& options);
  const KitMDITabAreaOptions& GetTabAreaOptions() const { return area_options_; }
  // A new maximum tab width for every group, laid out again.
  void SetTabMaxWidth(int width);
  // The extra area at the strips' right end (0: off).
  void SetExtraWidth(int width);

  int GetGroupCount() const { return static_cast<int>(groups_.size()); }
  KitMDITabWnd* GetGroup(int index) const;
  // The group holding child, or -1; tab gets its index there.
  int FindChild(HWND child, int* tab = nullptr) const;
  // Every child in tab order, group by group.
  std::vector<KitMDIChildWnd*> GetChildren() const;
  // TRUE when groups are side by side (split by a vertical line).
  BOOL AreGroupsVertical() const { return vertical_; }

  // Moves the active child into a new group after its own (vertical: side
  // by side). FALSE without tab groups, with fewer than two tabs in its
  // group, or against the arrangement of existing groups.
  BOOL NewGroup(BOOL vertical);
  // Moves the active child into the next (or previous) group; a group left
  // empty goes. FALSE when there is no such group.
  BOOL MoveActiveTab(BOOL next);

  // Places the strips and children over the MDI client's rectangle (frame
  // client coordinates).
  void Layout();

  // From the child frames.
  void OnChildCreated(KitMDIChildWnd* child);
  void OnChildDestroyed(KitMDIChildWnd* child);
  void OnChildActivated(KitMDIChildWnd* child);
  void OnChildTitleChanged(KitMDIChildWnd* child);
  // From the strips.
  void OnTabActivated(KitMDITabWnd* group, int tab);
  void OnTabContextMenu(KitMDITabWnd* group, POINT screen);

  KitMDIFrameWnd* GetFrame() const { return frame_; }

 private:
  KitMDITabWnd* MakeGroup(int index);
  void RemoveGroup(int index);
  void ApplyOptions(KitMDITabWnd* group);

  KitMDIFrameWnd* frame_;
  BOOL enabled_ = FALSE;
  BOOL strips_shown_ = TRUE;
  KitMDITabOptions options_;
  KitMDITabAreaOptions area_options_;
  int extra_width_ = 0;
  BOOL vertical_ = FALSE;
  std::vector<std::unique_ptr<KitMDITabWnd>> groups_;
  int quiet_ = 0;  // >0 while the area itself changes tabs
};

#endif  // PLATFORM_KIT_KIT_MDI_FRAME_WND_H_
