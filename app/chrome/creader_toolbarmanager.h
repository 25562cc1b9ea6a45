// The main frame's toolbar manager. It asks the frame's toolbar source for
// the default toolbars; the source (installed by the main frame over the
// UI manager) finds a toolbar by name or creates it, hidden and empty.
#ifndef APP_CHROME_CREADER_TOOLBARMANAGER_H_
#define APP_CHROME_CREADER_TOOLBARMANAGER_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class FwWnd;

class IReader_ToolbarSource {
 public:
  // The toolbar named name (created with title when missing); false when
  // it can be neither found nor made.
  virtual bool FindOrCreateToolbar(const CKL_WideString& name, const CKL_WideString& title) = 0;

 protected:
  ~IReader_ToolbarSource() = default;
};

class CReader_ToolbarManager {
 public:
  // Borrowed; null detaches.
  void SetToolbarSource(IReader_ToolbarSource* source) { source_ = source; }
  IReader_ToolbarSource* GetToolbarSource() const { return source_; }

  // "Basic", "View", "Edit" and "Favorite" (titled by strings 2061,
  // 2058, 63502 and 63485), in that order; 0 when there is no source or
  // one cannot be made, the rest then not asked for.
  int CreateDefaultToolbars();

  int AreToolbarsShown() const { return 0; }
  int IsAnyToolbarFloating() const { return 0; }
  // The default toolbars have no buttons and stay hidden, so naming,
  // labelling, styling, docking, laying out, saving, loading, resetting,
  // retitling and the menu fills have nothing to act on yet.
  void SetDefaultButtonNames() {}
  void SetDefaultButtonLabels() {}
  void AddBarStyles() {}
  void EnableDocking() {}
  void BuildToolbarsMenu(FwWnd* frame, UINT command_id, BOOL refresh) {
    (void)frame;
    (void)command_id;
    (void)refresh;
  }
  void LoadHiddenButtons() {}
  void SaveHiddenButtons() {}
  BOOL IsSavedLayoutStale() const { return FALSE; }
  void LayoutToolbars(FwWnd* frame, BOOL fresh) {
    (void)frame;
    (void)fresh;
  }
  void ResetDefaultButtons() {}
  void RetitleToolbars() {}

 private:
  IReader_ToolbarSource* source_ = nullptr;
};

#endif  // APP_CHROME_CREADER_TOOLBARMANAGER_H_
