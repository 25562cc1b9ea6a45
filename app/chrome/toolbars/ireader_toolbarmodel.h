// The object model's toolbars, buttons and menu items as the toolbar
// manager and the toolbar holder see them. The object model sits above the
// chrome, so its toolbar and button objects travel through here as
// forward-declared handles that the chrome never dereferences; the main
// frame implements the model over the UI manager and installs it with the
// manager, tests install a fake.
#ifndef APP_CHROME_TOOLBARS_IREADER_TOOLBARMODEL_H_
#define APP_CHROME_TOOLBARS_IREADER_TOOLBARMODEL_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_Toolbar;
class CReader_ToolButton;
class CReader_ToolbarHost;
class FwWnd;
class KitToolbarButton;

// The menus the manager fills.
enum class Reader_ToolbarMenuKind {
  kToolbars,          // "View" -> "Toolbars" of the classic menu
  kNavigation,        // "View" -> "Navigation" of the classic menu
  kTabbedNavigation,  // "ViewSetting" -> "NavigationPanels" of the tabbed menu
};

// One item of those menus.
struct CReader_ToolbarMenuEntry {
  CKL_ByteString name;
  UINT command = 0;
  CKL_WideString title;
  CKL_WideString tooltip;
  bool checked = false;
};

// A navigation panel registered with the application.
struct CReader_PanelMenuInfo {
  CKL_ByteString name;
  UINT command = 0;
  CKL_WideString caption;
  bool checked = false;
};

class IReader_ToolbarModel {
 public:
  // The UI manager's toolbars in creation order; GetToolbar is null past
  // the count. Borrowed: valid until the toolbar is destroyed.
  virtual int GetToolbarCount() = 0;
  virtual CReader_Toolbar* GetToolbar(int index) = 0;
  // Exact (case-sensitive) name; null when there is none.
  virtual CReader_Toolbar* FindToolbar(const CKL_ByteString& name) = 0;
  // A new toolbar appended to the list; null when one of that name exists.
  virtual CReader_Toolbar* CreateToolbar(const CKL_ByteString& name,
                                         const CKL_WideString& title) = 0;
  // The toolbar's kit window in parent (control id chosen, visible) with
  // the program's toolbar resource layout_id (0: an empty window), one
  // button object per kit button; built_in marks a default toolbar. False
  // when the window cannot be made.
  virtual bool CreateToolbarWindow(CReader_Toolbar* toolbar, FwWnd* parent, UINT layout_id,
                                   bool built_in) = 0;
  // Borrowed: the toolbar's holder (never null for a listed toolbar).
  virtual CReader_ToolbarHost* GetToolbarHost(CReader_Toolbar* toolbar) = 0;
  virtual CKL_ByteString GetToolbarName(CReader_Toolbar* toolbar) = 0;
  // The title, or the name when the title is empty.
  virtual CKL_WideString GetToolbarTitle(CReader_Toolbar* toolbar) = 0;
  virtual void SetToolbarTitle(CReader_Toolbar* toolbar, const CKL_WideString& title) = 0;
  virtual void SetToolbarMenuText(CReader_Toolbar* toolbar, const CKL_WideString& text) = 0;
  // The command that shows and hides the toolbar (45051 up).
  virtual UINT GetToolbarMenuCommand(CReader_Toolbar* toolbar) = 0;
  // Its window was made as a default toolbar.
  virtual bool IsToolbarBuiltIn(CReader_Toolbar* toolbar) = 0;
  virtual bool IsToolbarHiddenWhenEmbedded(CReader_Toolbar* toolbar) = 0;
  // The toolbar lives on the tabbed toolbar in tabbed mode.
  virtual bool HasTabbedModeMark(CReader_Toolbar* toolbar) = 0;
  // Shows or hides the kit bar (delayed layout when delay is set).
  virtual void ShowToolbar(CReader_Toolbar* toolbar, bool show, bool delay) = 0;
  // The separator rule, then a new layout of the kit bar.
  virtual void UpdateSeparators(CReader_Toolbar* toolbar) = 0;
  virtual void SetButtonNames(CReader_Toolbar* toolbar,
                              const std::vector<CKL_ByteString>& names) = 0;
  virtual void SetButtonLabels(CReader_Toolbar* toolbar, const std::vector<uint32_t>& ids) = 0;
  virtual void SetButtonsState(CReader_Toolbar* toolbar, uint32_t state) = 0;
  // Writes the toolbar's hidden named buttons under its key of
  // "Windows\Toolbars\ToolBarButtons".
  virtual void SaveHiddenButtons(CReader_Toolbar* toolbar) = 0;

  // Buttons in order, separators included; null past the count.
  virtual int GetButtonCount(CReader_Toolbar* toolbar) = 0;
  virtual CReader_ToolButton* GetButton(CReader_Toolbar* toolbar, int index) = 0;
  virtual CKL_ByteString GetButtonName(CReader_ToolButton* button) = 0;
  virtual CKL_WideString GetButtonLabel(CReader_ToolButton* button) = 0;
  // 0 for a separator.
  virtual int32_t GetButtonCommand(CReader_ToolButton* button) = 0;
  virtual int GetButtonImage(CReader_ToolButton* button) = 0;
  // The kit button that shows the button object from now on (borrowed from
  // the toolbar's kit window).
  virtual void SetButtonKitButton(CReader_ToolButton* button, KitToolbarButton* kit) = 0;
  virtual bool IsButtonVisible(CReader_ToolButton* button) = 0;
  virtual void SetButtonVisible(CReader_ToolButton* button, bool visible) = 0;
  // A copy of source for toolbar (command, strings, image, callbacks and
  // flags; an edit box 120 pixels wide, a menu button with the same menu
  // value), appended; unique refuses (and deletes the copy) when toolbar
  // is "Favorite" and already has the name. Borrowed: the added button,
  // or null.
  virtual CReader_ToolButton* AppendCopy(CReader_Toolbar* toolbar, CReader_ToolButton* source,
                                         bool unique) = 0;
  virtual CReader_ToolButton* AppendSeparator(CReader_Toolbar* toolbar) = 0;
  // Takes the button off the toolbar and deletes it.
  virtual void RemoveButton(CReader_Toolbar* toolbar, CReader_ToolButton* button) = 0;

  // The menus: whether command already has an item, the index of the item
  // with command (-1: none), inserting an item at an index, and retitling
  // the item of a command. False when the menu does not exist.
  virtual bool HasMenuItem(Reader_ToolbarMenuKind menu, UINT command) = 0;
  virtual int FindMenuItemIndex(Reader_ToolbarMenuKind menu, UINT command) = 0;
  virtual bool InsertMenuItem(Reader_ToolbarMenuKind menu, int index,
                              const CReader_ToolbarMenuEntry& entry) = 0;
  virtual bool RetitleMenuItem(Reader_ToolbarMenuKind menu,
                               const CReader_ToolbarMenuEntry& entry) = 0;
  // The menu bar is drawn again.
  virtual void RedrawMenuBar() = 0;
  // The navigation panels in registration order; false past the end.
  virtual bool GetPanel(int index, CReader_PanelMenuInfo* info) = 0;

  // The message-bar buttons made so far (the panel-bar count).
  virtual int GetPanelBarCount() = 0;
  // The frame's modes: the tabbed toolbar, and a run embedded in another
  // program. Without an answer of its own the chrome host's.
  virtual bool IsTabbedToolbarMode();
  virtual bool IsEmbedded();
  // A toolbar that opens as a pop-up palette from a button; a button that
  // is an edit or combo box. The customisation pages skip both.
  virtual bool IsToolbarDropDown(CReader_Toolbar* /*toolbar*/) { return false; }
  virtual bool IsButtonEditOrCombo(CReader_ToolButton* /*button*/) { return false; }
  // The toolbar is contextual: shown only while its context lasts (its
  // tab comes last on the tabbed toolbar and is drawn apart).
  virtual bool IsToolbarContextual(CReader_Toolbar* toolbar) {
    (void)toolbar;
    return false;
  }
  // The application's toolbar-click listener: told of a toolbar button's
  // command before the command runs.
  virtual void OnToolbarButtonClick(UINT command) { (void)command; }
  // The toolbar manager forgets its records of Favorite's buttons (the
  // recently used commands), once Favorite was rebuilt from a new list.
  virtual void ForgetFavoriteRecords() {}

 protected:
  ~IReader_ToolbarModel() = default;
};

// The model of the application's toolbars, installed by the main frame
// with the chrome's host (tests install a fake). Borrowed: it must outlive
// its installation; null uninstalls.
void Reader_SetToolbarModel(IReader_ToolbarModel* model);
IReader_ToolbarModel* Reader_GetToolbarModel();

#endif  // APP_CHROME_TOOLBARS_IREADER_TOOLBARMODEL_H_
