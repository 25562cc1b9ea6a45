// The one object through which modules, plug-in adapters and dialogs make
// and find menus, toolbars, panels and message boxes. The application
// object owns it; the frames read its lists to route the dynamic command
// range back to the objects' procedures.
#ifndef APP_OBJECTS_UI_CREADER_UIMANAGER_H_
#define APP_OBJECTS_UI_CREADER_UIMANAGER_H_

#include <memory>
#include <unordered_map>
#include <vector>

#include "app/chrome/toolbars/ireader_toolbarbuttonevents.h"
#include "app/core/config/creader_filehistory.h"
#include "app/objects/ui/ireader_uimanager.h"

class CReader_App;
class CReader_ToolButton;
class CReader_ToolbarTabs;
class FwCmdUI;
class IReader_FrameHost;

// Panels registered with the manager take command ids from here on.
inline constexpr int32_t kReaderFirstPanelCommand = 45701;
// The frames route panel commands only up to here.
inline constexpr int32_t kReaderLastPanelCommand = 45900;

// The theme hook: every dialog (and the tab control of a tab dialog, the
// property pages and the panels that paint their own background) hands
// itself to it once its window exists. It keeps no state of its own; the
// theme objects belong to their windows. Callers ask the UI manager for
// it at each use and keep no pointer.
class CReader_DialogThemer {
 public:
  virtual ~CReader_DialogThemer() = default;
  // The current look's background colour for the newest theme object of
  // window: the window colour for a window theme, the dialog colour for a
  // dialog theme, 0 for a tab-control theme, an unthemed or a null window.
  virtual COLORREF GetBackgroundColor(HWND window);
  // Attaches the theme that fits the window (dialog, tab control or plain
  // window); a second call stacks a second theme object. Answers 1.
  virtual int32_t ApplyTheme(HWND window);
  // The same as ApplyTheme, for the callers of the older name.
  int32_t Apply(HWND window) { return ApplyTheme(window); }
  // Detaches and deletes the newest theme object of window; 0 when it has
  // none.
  virtual int32_t Remove(HWND window);
};
using CReader_ThemeHook = CReader_DialogThemer;

// While it lives the UI manager answers the kit buttons of its toolbars
// (Reader_SetToolbarButtonEvents).
class CReader_UIManager : public IReader_UIManager, public IReader_ToolbarButtonEvents {
 public:
  explicit CReader_UIManager(CReader_App* app);
  CReader_UIManager(const CReader_UIManager&) = delete;
  CReader_UIManager& operator=(const CReader_UIManager&) = delete;
  ~CReader_UIManager() override;

  // Message bars, progress windows, tool boxes, tab windows and the status
  // host: the deleters ignore null.
  // A bar in frame with the icon of kind; null when its window was not made.
  CReader_MessageBar* CreateMessageBar(HWND frame, int32_t icon_kind, intptr_t value) override;
  void DestroyMessageBar(CReader_MessageBar* bar) override;
  // A progress window under parent, else under the in-place frame when
  // one is set, else the main frame; modal to its top-level owner.
  CReader_Progress* CreateProgress(HWND parent, int32_t style) override;
  void DeleteProgress(CReader_Progress* progress) override;
  // Tool boxes and tab windows are made empty; their Create makes the
  // windows.
  CReader_ToolBox* NewToolBox() override;
  void DeleteToolBox(CReader_ToolBox* box) override;
  CReader_TabWindow* NewTabWindow() override;
  void DeleteTabWindow(CReader_TabWindow* window) override;
  // The one status host, made on first request.
  CReader_StatusHost* GetStatusHost() override;
  CReader_MenuItem* NewMenuItem(const CReader_CommandDesc& desc, CReader_Menu* sub_menu,
                                int32_t owned) override;
  void DeleteMenuItem(CReader_MenuItem* item) override;
  CReader_Menu* NewMenu() override;
  void DeleteMenu(CReader_Menu* menu) override;
  // Made on the first call, kept until the manager goes. Never fails.
  CReader_DialogThemer* GetThemer() override;
  CReader_ThemeHook* GetThemeHook() { return GetThemer(); }
  int32_t RegisterPanel(CReader_TaskPageProvider* panel) override;
  // Hiding answers 1 when the task pane showed that page; showing answers 0.
  int32_t ShowPanelPage(const CKL_ByteString& name, int32_t show) override;
  CReader_MenuBar* GetMenuBar() override;
  // Only in tabbed-toolbar mode.
  CReader_Menu* GetStartMenu() override;
  int32_t RegisterNamedCallback(const CKL_ByteString& name, Reader_NamedCallbackProc proc,
                                void* data) override;
  // Removes the last registration of that name and procedure only.
  int32_t UnregisterNamedCallback(const CKL_ByteString& name,
                                  Reader_NamedCallbackProc proc) override;
  // Last registered first.
  void FireNamedCallback(void* argument, const CKL_ByteString& name) override;
  void GetSizePair(int32_t* first, int32_t* second) override;
  void RecalcFrameLayout() override;
  intptr_t GetTabBarExtra() override;
  // Count 0 switches the tab bar's extra area off and hides its companion;
  // 1 or more switches it on with the companion at the bar's right end.
  // 0 for a negative count or without tab bar.
  int32_t ShowTabBarExtra(int32_t count) override;
  int32_t AddCommandFilter(CReader_CommandFilter* filter) override;
  int32_t RemoveCommandFilter(CReader_CommandFilter* filter) override;
  bool QueryCommandFilters(const CKL_ByteString& name, int32_t id, int32_t code,
                           void* extra) override;
  // Button sets above 5, a check box or the extended flag take the kit's box
  // (caption: the given one, else the frame title); the rest take the
  // program's own box, which shows the program's name as caption whatever
  // is given.
  int32_t MessageBox(const CKL_WideString& text, uint32_t style, const CKL_WideString& caption,
                     Reader_MessageBoxCheck* check, int32_t extended, HWND owner) override;
  int32_t ShowSearchingMessage() override;
  // Null when a toolbar has exactly this name. The kit window is made by
  // the toolbar's Create.
  CReader_Toolbar* CreateToolbar(const CKL_ByteString& name, const CKL_WideString& title,
                                 CReader_ToolbarHandler* handler, int32_t owned) override;
  CReader_Toolbar* CreateDropDownToolbar(const CKL_ByteString& name,
                                         const CKL_WideString& title) override;
  // The first toolbar of that name, ASCII case ignored; with a window, one
  // is made when none matches.
  CReader_Toolbar* FindToolbar(const CKL_ByteString& name, FwWnd* create_in) override;
  CReader_ToolbarHandler* GetToolbarHandlerByName(const CKL_ByteString& name) override;
  // Docks the toolbar's kit window at the top of the main frame.
  void DockToolbar(CReader_Toolbar* toolbar) override;
  // Borrowed: the tabbed toolbar's tabs, valid while the manager lives;
  // null unless the main frame uses the tabbed layout.
  CReader_ToolbarTabs* GetTabbedToolbar();

  // Toolbars, views and preferences on the main frame (through the frame
  // host; nothing to do without one).
  // Frame-managed toolbars only: in tabbed-toolbar mode the bar joins or
  // leaves the tabbed toolbar; otherwise a bar never placed is placed
  // floating (not while embedded), in full screen a floating bar moves
  // to the frame's corner, and the bar is shown or hidden.
  void ShowToolbar(CReader_Toolbar* toolbar, int32_t show) override;
  // In tabbed-toolbar mode, the tab that holds the shown toolbar.
  void ActivateToolbarTab(CReader_Toolbar* toolbar) override;
  // A docking bar of the active view's frame, by name (see
  // CReader_DockLayout::ShowBar).
  void ShowDockBar(const CKL_ByteString& bar_name, int32_t show) override;
  // Kept by frame window; a new layout replaces the older entry, which its
  // maker still deletes.
  CReader_DockLayout* NewFrameLayout(HWND frame) override;
  void DeleteFrameLayout(CReader_DockLayout* layout) override;
  CReader_DockLayout* GetFrameLayout(HWND frame) const;
  // The docking state kept for a frame window (its panels, left width and
  // bottom height), which the per-file history records with the frame's
  // file. Null when none is kept; a new state replaces the older one.
  void SetFrameDockingState(HWND frame, const CReader_DockingState& state);
  void ForgetFrameDockingState(HWND frame);
  const CReader_DockingState* GetFrameDockingState(HWND frame) const;
  void ShowFileMessage(const CKL_WideString& text) override;
  int32_t AddPreferencePage(FwWnd* tab_sheet, const CKL_WideString& title, FwWnd* page,
                            int32_t order) override;
  // Sends command 2212 to the active view; during it
  // Reader_GetDocumentPropertiesPage answers page_name.
  void ShowDocumentProperties(const CKL_WideString& page_name) override;
  FwWnd* GetTabSheetPage(FwWnd* window) override;
  int32_t AddPreferencesDialogPage(FwWnd* dialog, const CKL_WideString& name, FwWnd* page) override;
  // Modal over the in-place frame while embedded, else over the main frame.
  void ShowPreferences(const CKL_WideString& page_name) override;
  // Document child frames only.
  void ShowChildFrameViews(HWND child_frame, int32_t show) override;
  void ShowChildFrameBars(HWND child_frame, int32_t show) override;
  HWND GetActiveChildFrameWindow() override;
  CReader_Toolbar* FindToolbarByKitWindow(HWND window) const;
  // The toolbar of that kit window when it has a button of the command.
  CReader_Toolbar* FindToolbarByWindowAndCommand(HWND window, int32_t command_id) const;
  // The button of the command on the toolbar of that kit window.
  CReader_ToolButton* FindButton(int32_t command_id, HWND window) const;
  // The button object's drop-down: its toolbar's handler (with the
  // button id twice), else its drop-down callback.
  bool OnToolbarDropDown(KitToolbar* bar, UINT command, const RECT& screen) override;
  bool OnToolbarTextChanged(KitToolbar* bar, UINT command, const std::u16string& text) override;

  // Toolbars in creation order. GetToolbar does not check the index.
  int32_t GetToolbarCount() const { return static_cast<int32_t>(toolbars_.size()); }
  CReader_Toolbar* GetToolbar(int32_t index) const { return toolbars_[index]; }
  CReader_Toolbar* FindToolbarById(int32_t command_id) const;
  // Sets the picture thread to decode the face pictures still undecoded of
  // the shown buttons on toolbars whose windows are set to show (their own
  // shown state: the frame need not be on screen yet), for the bars' first
  // paint. Changes nothing else.
  void DecodeShownToolbarPicturesAhead() const;
  int32_t FindToolbarIdByName(const CKL_ByteString& name) const;
  void DestroyToolbar(CReader_Toolbar* toolbar);
  // The ids of buttons come from the callers, which take them from
  // Reader_AllocCommandId.
  void AddToolButton(CReader_ToolButton* button, int32_t owned);
  bool RemoveToolButtonFromList(CReader_ToolButton* button);
  int32_t GetToolButtonCount() const { return static_cast<int32_t>(tool_buttons_.size()); }
  CReader_ToolButton* FindButtonByCommand(int32_t command_id) const;
  CReader_ToolButton* FindButtonOutsideFavorite(int32_t command_id) const;
  // Buttons loaded with their resource ids whose enable state a module
  // decides; as UpdateMenuEnableOverride.
  void UpdateButtonEnableOverride(CReader_ToolButton* button, int (*proc)(void*));

  // The list of every registered menu item, in registration order. An item
  // whose command id asks for one gets a free dynamic id.
  void AddMenuItemToList(CReader_MenuItem* item);
  // True when the item was listed.
  bool RemoveMenuItemFromList(CReader_MenuItem* item);
  int32_t IndexOfMenuItem(CReader_MenuItem* item) const;
  int32_t GetMenuItemCount() const { return static_cast<int32_t>(menu_items_.size()); }
  CReader_MenuItem* GetMenuItemAt(int32_t index) const;
  // The command id of the first listed item of that name, or 0.
  int32_t GetMenuCommandByName(const CKL_ByteString& name) const;
  // Items of the frame's own menu whose enable state a module decides. A
  // null procedure takes the item off; each call with one appends it.
  void UpdateMenuEnableOverride(CReader_MenuItem* item, int32_t (*proc)(void*));

  // Where and with which mouse flags the page menu was asked for, for the
  // listeners that fill it.
  void SetContextMenuPoint(POINT point, uint32_t flags) {
    context_point_ = point;
    context_flags_ = flags;
  }
  POINT GetContextMenuPoint() const { return context_point_; }
  uint32_t GetContextMenuFlags() const { return context_flags_; }

  int32_t GetPanelIdAt(int32_t index) const;
  CReader_TaskPageProvider* GetPanelAt(int32_t index) const;
  CReader_TaskPageProvider* FindPanelById(int32_t id) const;
  int32_t FindPanelIdByName(const CKL_ByteString& name) const;
  // Each panel's Release, last first; the application calls it when it
  // unloads modules.
  void ReleasePanels();
  // Posts the item's command to the main frame; false without menu bar or
  // item of that name.
  bool ExecuteMenuItemByName(const CKL_ByteString& name);

  // Frame routing. The main frame's WM_COMMAND handler for 46000..49000
  // calls ExecuteDynamicCommand; the main and in-place frames' command
  // update for that range calls UpdateDynamicCommand; both frames ask
  // UpdateEnableOverride first for every command id.
  bool ExecuteDynamicCommand(int32_t id, int* result);
  enum class FrameKind { kMain, kInPlace };
  bool UpdateDynamicCommand(FwCmdUI* state, FrameKind frame);
  bool UpdateEnableOverride(FwCmdUI* state);

 private:
  struct NamedCallback {
    CKL_ByteString name;
    Reader_NamedCallbackProc proc;
    void* data;
  };
  struct PanelRegistration {
    CReader_TaskPageProvider* panel;
    int32_t command_id;
  };

  IReader_FrameHost* FrameHost() const;

  struct StatusHostDeleter {
    void operator()(CReader_StatusHost* host) const;
  };

  CReader_App* app_;
  std::unique_ptr<CReader_DialogThemer> themer_;
  std::unique_ptr<CReader_ToolbarTabs> tabs_;
  std::unique_ptr<CReader_StatusHost, StatusHostDeleter> status_host_;
  int32_t size_pair_[2] = {0, 0};
  std::vector<CReader_MenuItem*> menu_items_;
  std::vector<NamedCallback> named_callbacks_;
  std::vector<CReader_MenuItem*> menu_enable_overrides_;
  std::vector<PanelRegistration> panels_;
  std::vector<CReader_CommandFilter*> command_filters_;
  std::vector<CReader_Toolbar*> toolbars_;
  std::vector<CReader_ToolButton*> tool_buttons_;
  std::vector<CReader_ToolButton*> button_enable_overrides_;
  std::unique_ptr<std::unordered_map<HWND, CReader_DockLayout*>> frame_layouts_;
  std::unordered_map<HWND, CReader_DockingState> docking_states_;
  POINT context_point_{};
  uint32_t context_flags_ = 0;
};

// The page the document-properties dialog opens at while
// ShowDocumentProperties runs; empty otherwise.
CKL_WideString Reader_GetDocumentPropertiesPage();

// The routing above as free functions for the frames: the main frame's
// WM_COMMAND handler and the in-place frame's call Reader_ExecuteDynamicCommand
// for 46000..49000; their command-update handlers call
// Reader_UpdateDynamicCommand for that range and Reader_UpdateEnableOverride
// for every id. All answer false without an application or UI manager.
bool Reader_ExecuteDynamicCommand(int32_t id, int* result);
bool Reader_UpdateDynamicCommand(FwCmdUI* state, CReader_UIManager::FrameKind frame);
bool Reader_UpdateEnableOverride(FwCmdUI* state);

// Makes every application object created from now on carry a
// CReader_UIManager (the start-up calls it once; tests too). The
// application's QueryUIManager then takes the address of a CKL_ByteString
// menu item name (null runs nothing) and answers 1 when
// ExecuteMenuItemByName posted that item's command.
void Reader_InstallUIManager();

#endif  // APP_OBJECTS_UI_CREADER_UIMANAGER_H_
