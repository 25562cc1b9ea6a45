// The docking bars of one frame window, by name: what the UI manager shows
// and hides when a module names a bar of the frame of the active view.
#ifndef APP_CHROME_CREADER_DOCKLAYOUT_H_
#define APP_CHROME_CREADER_DOCKLAYOUT_H_

#include <string>
#include <utility>
#include <vector>

#include "platform/system/win_fwd.h"

class KitDockingPane;
class KitTabbedPane;

class CReader_DockLayout {
 public:
  explicit CReader_DockLayout(HWND frame) : frame_(frame) {}
  virtual ~CReader_DockLayout() = default;
  CReader_DockLayout(const CReader_DockLayout&) = delete;
  CReader_DockLayout& operator=(const CReader_DockLayout&) = delete;

  HWND GetFrame() const { return frame_; }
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
  // Every bar of the layout.
  void ShowBars(bool show);

 protected:
  // Collapsing a tabbed bar takes it out of the frame's layout.
  virtual void CollapseTabbedBar(KitTabbedPane* tabbed);

 private:
  HWND frame_;
  std::vector<std::pair<std::string, KitDockingPane*>> bars_;
};

#endif  // APP_CHROME_CREADER_DOCKLAYOUT_H_
