// The tabbed toolbar as modules add to it. Its tabs are toolbars of the UI
// manager: every shown toolbar but "Favorite" and the drop-down ones
// becomes a tab when the main frame lays out the tabbed toolbar, and a
// tab's row of buttons is its toolbar's. So a tab found here is also the
// tab's button panel: menu items go into it as buttons
// (CReader_Toolbar::InsertItem) and are found again by name
// (CReader_Toolbar::FindButtonByName).
//
// The frame makes the tabbed toolbar's window only after the modules have
// been made, so the tabs are known by their toolbars from the moment the
// frame chooses the tabbed layout.
#ifndef APP_OBJECTS_UI_CREADER_TOOLBARTABS_H_
#define APP_OBJECTS_UI_CREADER_TOOLBARTABS_H_

#include "base/ckl_bytestring.h"

class CReader_Toolbar;
class CReader_UIManager;

class CReader_ToolbarTabs {
 public:
  explicit CReader_ToolbarTabs(CReader_UIManager* ui) : ui_(ui) {}

  // Borrowed: the toolbar of the tab of that name (ASCII case ignored),
  // valid while the UI manager keeps the toolbar. Null outside the tabbed
  // layout, for "Favorite" and drop-down toolbars, for a toolbar without
  // window and, once the tabbed toolbar's window exists, for one that is
  // not among its tabs (before, for one that is hidden).
  CReader_Toolbar* FindTab(const CKL_ByteString& name) const;

 private:
  CReader_UIManager* ui_;
};

#endif  // APP_OBJECTS_UI_CREADER_TOOLBARTABS_H_
