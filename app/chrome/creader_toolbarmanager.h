// The main frame's toolbar manager: the four default toolbars (Basic,
// View, Edit, Favorite), their first-run layout, the Favorite toolbar with
// its saved, default and recently used buttons, the hidden buttons kept in
// the settings, hiding and showing all toolbars, the Toolbars and
// navigation-panel menus and the retitling after a language change. It
// acts on the object model's toolbars through the toolbar model the main
// frame installs; the toolbar objects stay the UI manager's.
#ifndef APP_CHROME_CREADER_TOOLBARMANAGER_H_
#define APP_CHROME_CREADER_TOOLBARMANAGER_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_SettingsStore;
class CReader_TabbedToolbar;
class CReader_Toolbar;
class CReader_ToolButton;
class FwWnd;
class IReader_ToolbarModel;
class KitControlBar;
class KitToolbar;
class KitToolbarMenuButton;

// The first-run show mask: View, Favorite and "ShowHideToolBarFind".
inline constexpr uint32_t kReaderToolbarShowMask = 0x20022;
// At most this many recently used commands stay on Favorite.
inline constexpr int kReaderRecentFavorites = 8;

class CReader_ToolbarManager {
 public:
  CReader_ToolbarManager() = default;
  CReader_ToolbarManager(const CReader_ToolbarManager&) = delete;
  CReader_ToolbarManager& operator=(const CReader_ToolbarManager&) = delete;

  // Borrowed; null detaches. The settings store reads the saved favourites,
  // hidden buttons and layout; the tabbed toolbar answers in tabbed mode.
  void SetToolbarModel(IReader_ToolbarModel* model) { model_ = model; }
  IReader_ToolbarModel* GetToolbarModel() const { return model_; }
  void SetSettingsStore(CReader_SettingsStore* store) { store_ = store; }
  void SetTabbedToolbar(CReader_TabbedToolbar* tabbed) { tabbed_ = tabbed; }

  // "Basic", "View", "Edit" (with their layouts and pictures) and an empty
  // "Favorite" in frame (null: the chrome host's frame). 0 when there is no
  // model or one of them cannot be made; the rest are then not made.
  int CreateDefaultToolbars(FwWnd* frame = nullptr);
  void SetDefaultButtonNames();
  void SetDefaultButtonLabels();
  // Gripper, fly-by, tool tips and dynamic size on every toolbar that is
  // not a drop-down one; docking at the top edge only.
  void AddBarStyles();
  void EnableDocking();

  // The saved Favorite list, else the default one, then the customise
  // button. Nothing without a Favorite kit window.
  void LoadFavorites();
  void AddDefaultFavorites();
  // A copy of button joins Favorite as a recently used command (the oldest
  // of kReaderRecentFavorites goes); nothing when Favorite has its name.
  void AddRecentFavorite(CReader_ToolButton* button);
  // Forgets the recent list (the buttons stay on Favorite).
  void ClearRecentFavorites() { recent_.clear(); }
  // The model tells the manager that button left toolbar.
  void OnButtonRemoved(CReader_Toolbar* toolbar, CReader_ToolButton* button);
  const std::vector<CReader_ToolButton*>& GetRecentFavorites() const { return recent_; }

  void LoadHiddenButtons();
  void SaveHiddenButtons();
  // True when the saved dock layout's toolbar count is missing or differs.
  BOOL IsSavedLayoutStale() const;
  // Writes the dock layout afresh under "Windows\Toolbars\Toolbar": one
  // key per toolbar ("ControlBar-" and its place in the list), holding its
  // name ("Name") and, for a toolbar with a bar, the bar's docked or
  // floating state.
  void SaveLayout();
  // Resets every kit button's state; with fresh also the first-run layout
  // and the show pass. Without fresh, on the manager's own frame, the
  // saved layout puts each toolbar back where it was (matched by name); a
  // toolbar the layout does not hold is docked at the top. A damaged saved
  // layout is laid out as a fresh one.
  void LayoutToolbars(FwWnd* frame, BOOL fresh);
  void ResetDefaultButtons();
  void ResetViewButtons();
  // cmd 5 shows, anything else hides every toolbar that is not a drop-down
  // one (in tabbed mode the tabbed toolbar is only expanded).
  void ShowAllToolbars(FwWnd* frame, int cmd);
  void RememberVisibleToolbars();
  // Shows the remembered toolbars again; false when none was remembered.
  bool RestoreVisibleToolbars();
  void DockFloatingToolbars(FwWnd* frame);
  // Borrowed: the floating toolbar whose frame's top-left corner is at
  // (x, y) in screen coordinates, or null.
  CReader_Toolbar* FindFloatingToolbarAt(int x, int y) const;
  void BuildToolbarsMenu(FwWnd* frame, UINT command_id, BOOL refresh);
  void BuildPanelsMenu(FwWnd* frame, BOOL refresh);
  void RetitleToolbars();
  // The embedded frame's share of the toolbars.
  void ReparentToFrame(FwWnd* frame);
  void AttachToInPlaceFrame(FwWnd* frame);
  void RefreshAllToolbars();
  void AdjustAllLayouts();

  int AreToolbarsShown() const;
  int IsAnyToolbarFloating() const;

  uint32_t GetShowMask() const { return show_mask_; }
  void SetShowMask(uint32_t mask) { show_mask_ = mask; }
  CReader_Toolbar* GetBasicToolbar() const { return basic_; }
  CReader_Toolbar* GetViewToolbar() const { return view_; }
  CReader_Toolbar* GetEditToolbar() const { return edit_; }
  CReader_Toolbar* GetFavoriteToolbar() const { return favorite_; }

 private:
  bool Tabbed() const;
  bool Embedded() const;
  CReader_Toolbar* Favorite() const;
  CReader_Toolbar* View() const;
  // The kit window of a toolbar, null when it has none (yet).
  KitToolbar* BarOf(CReader_Toolbar* toolbar) const;
  bool IsDropDown(CReader_Toolbar* toolbar) const;
  // Puts the toolbars back at their saved places. False when the saved
  // layout is damaged (a place that cannot be read): the caller then lays
  // every toolbar out as on a first run.
  bool RestoreLayout(FwWnd* frame);
  void ShowPass();
  // Copies source onto Favorite; the added button or null.
  CReader_ToolButton* CopyToFavorite(CReader_ToolButton* source, bool unique);
  CReader_ToolButton* FindButtonAnywhere(const CKL_ByteString& name) const;
  CKL_ByteString FavoriteName(CReader_ToolButton* button) const;

  IReader_ToolbarModel* model_ = nullptr;
  CReader_SettingsStore* store_ = nullptr;
  CReader_TabbedToolbar* tabbed_ = nullptr;
  // The frame the default toolbars were made in.
  FwWnd* frame_ = nullptr;
  std::vector<CReader_ToolButton*> recent_;
  // Windows, not objects: a toolbar destroyed while hidden is skipped.
  std::vector<HWND> remembered_;
  uint32_t show_mask_ = kReaderToolbarShowMask;
  CReader_Toolbar* view_ = nullptr;
  CReader_Toolbar* basic_ = nullptr;
  CReader_Toolbar* favorite_ = nullptr;
  CReader_Toolbar* edit_ = nullptr;
};

// Any toolbar of the model that is not a drop-down one is visible (in
// tabbed mode: the tabbed toolbar is not collapsed).
bool Reader_AnyToolbarVisible(IReader_ToolbarModel* model, CReader_TabbedToolbar* tabbed);
// Any visible toolbar that is not a drop-down one floats.
bool Reader_AnyToolbarFloating(IReader_ToolbarModel* model);
// Docks bar to the left of left_of on left_of's row of frame (a kit frame);
// false when either is not docked there.
bool Reader_DockControlBarLeftOf(FwWnd* frame, KitControlBar* bar, KitControlBar* left_of,
                                 int flag);
// The toolbar menu of a right click: one kit entry (command, title) per
// toolbar the Toolbars menu lists, drop-down toolbars left out, right
// after the entry of after_command, in list order. Nothing without that
// entry, and nothing at all when an entry of a toolbar is there already
// (refresh retitles those instead and adds the missing ones). Returns the
// number of entries added.
int Reader_InsertToolbarMenuItems(IReader_ToolbarModel* model, KitToolbarMenuButton* menu,
                                  UINT after_command, BOOL refresh);
// No separator next to a hidden group: a separator shows only when a
// visible button follows it before the next separator, and never two in a
// row; then the bar lays itself out again (tabbed mode refreshes the
// active tab through the hook). Nothing for null.
void Reader_UpdateToolbarSeparators(KitToolbar* bar);
// Called after the separator rule in tabbed mode (the tabbed toolbar
// installs it); null removes it.
void Reader_SetToolbarRelayoutHook(void (*hook)(KitToolbar* bar));

#endif  // APP_CHROME_CREADER_TOOLBARMANAGER_H_
