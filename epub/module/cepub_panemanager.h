// The navigation pane of each book tab: one docking layout per document
// frame, made when the frame's first EPUB book is shown and kept until the
// module goes, and the sink every pane reports its menu, activated panels
// and panel areas to.
#ifndef EPUB_MODULE_CEPUB_PANEMANAGER_H_
#define EPUB_MODULE_CEPUB_PANEMANAGER_H_

#include <map>

#include "app/chrome/docking/creader_panelsink.h"
#include "platform/system/win_fwd.h"

class CReader_App;
class CReader_DockLayout;
class CReader_Menu;

class CEPUB_PaneCallback : public CReader_PanelSink {
 public:
  // app is borrowed; the panels menu may be set later (null: no menu).
  explicit CEPUB_PaneCallback(CReader_App* app) : app_(app) {}
  void SetPanelsMenu(CReader_Menu* menu) { menu_ = menu; }

  // The panels menu for the window at the point; the chosen item runs.
  int OnContextMenu(HWND group, HWND window, POINT point) override;
  // The registered panel of that name in the active frame is activated.
  void OnPanelActivated(const CKL_ByteString& name) override;
  // The registered panel of that name in frame takes the area's size.
  void OnPanelArea(const CKL_ByteString& name, int left, int top, int right, int bottom,
                   HWND frame) override;

 private:
  CReader_App* app_;
  CReader_Menu* menu_ = nullptr;
};

class CEPUB_PaneManager {
 public:
  // Both borrowed; they outlive the manager.
  CEPUB_PaneManager(CReader_App* app, CReader_PanelSink* sink) : app_(app), sink_(sink) {}
  ~CEPUB_PaneManager();
  CEPUB_PaneManager(const CEPUB_PaneManager&) = delete;
  CEPUB_PaneManager& operator=(const CEPUB_PaneManager&) = delete;

  // The frame's pane, made (with the panels of the application's
  // providers) the first time, its bars docked again. Null when the UI
  // manager makes none.
  CReader_DockLayout* ShowPane(HWND frame);
  // Borrowed; null when the frame has none.
  CReader_DockLayout* FindPane(HWND frame) const;
  // Every pane, through the UI manager.
  void DestroyAll();

 private:
  CReader_App* app_;
  CReader_PanelSink* sink_;
  std::map<HWND, CReader_DockLayout*> panes_;
};

#endif  // EPUB_MODULE_CEPUB_PANEMANAGER_H_
