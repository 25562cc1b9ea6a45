// The program's one top-level window: an MDI frame whose client area holds
// one child frame per open document, with the menu bar, the caption bar,
// the toolbars (classic or tabbed), the status bar and the advertisement
// and bookstore windows. It builds the application object's modules and
// plug-ins while it is created and releases them when it is destroyed.
//
// The frame is also the application object's frame host: the tool switch,
// the menu bar object and the status bar reach the object model through it.
#ifndef SHELL_FRAME_CMAINFRAME_H_
#define SHELL_FRAME_CMAINFRAME_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/bars/creader_readmodebar.h"
#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_framewindows.h"
#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/chrome/creadercaptiontitle.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/objects/application/ireader_framehost.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "platform/kit/kit_frame_wnd.h"

class CAutoHideBar;
class CKL_Bitmap;
class CPDFView;
class KitDockingPane;
class KitMiniFrame;
class CMainFrameDropTarget;
class CPDF_ReaderMenuBar;
class FwOleDataObject;
class CReader_AccelManager;
class IReader_AccelCommandNames;
class CReader_App;
class CReader_ChromeHost;
class CReader_Menu;
class CReader_MenuBar;
class CReader_MenuItem;
class CPDFDoc;
class CReader_Tool;
class CReader_UIManager;
class CReader_ProfStore;
class CReader_SettingsStore;
class CReader_SwitchParser;
class CReader_Toolbar;
class KitRibbonElement;
class KitToolbar;
class FwDocument;
class FwFileDialog;
class FwCmdUI;
class KitMDITabWnd;
class KitPopupMenu;

// The main window's classes; a second start finds the running copy by the
// first.
inline constexpr const char16_t* kMainFrameClass = u"classKelstReader";
inline constexpr const char16_t* kMainFrameEmbeddedClass = u"classKelstReaderIE";
// The program's main menu and the names of its items.
inline constexpr UINT kMainMenuId = 128;
inline constexpr UINT kMainMenuNamesId = 1477;
inline constexpr UINT kStartMenuId = 1070;
inline constexpr UINT kStartMenuNamesId = 1073;
inline constexpr UINT kMainAccelId = 140;
// Context menus: the bars, the page (normal and embedded run) and the
// document tabs.
inline constexpr UINT kBarsMenuId = 159;
inline constexpr UINT kPageMenuId = 163;
inline constexpr UINT kEmbeddedPageMenuId = 245;
inline constexpr UINT kTabMenuId = 887;
// "Show or hide %s toolbar" and "Show or hide".
inline constexpr UINT kShowToolbarFormatString = 63516;
inline constexpr UINT kShowOrHideString = 61968;
inline constexpr UINT kPreferencesCommand = 2275;
inline constexpr UINT kViewToolbarCommand = 2280;
// Module toolbars follow this item of the "Toolbars" menu.
inline constexpr UINT kToolbarsMenuAnchor = 33246;
// Tooltips are at most this wide (pixels); their texts at most this long.
inline constexpr int kTooltipMaxWidth = 300;
inline constexpr int kTooltipTextSize = 260;
// The start style of the main window: an overlapped window that adds the
// document name to its title.
inline constexpr DWORD kMainFrameStyle = 0x00CF8000;
// The smallest the main window can be made.
inline constexpr int kMainFrameMinWidth = 900;
inline constexpr int kMainFrameMinHeight = 600;
// The one-shot refresh of the status bar's zoom controls after the last
// document tab has gone.
inline constexpr UINT_PTR kStatusRefreshTimer = 1000;
inline constexpr UINT kStatusRefreshDelay = 100;
// Module items' command ids, routed to the UI manager's lists.
inline constexpr UINT kFirstDynamicCommand = 46000;
inline constexpr UINT kLastDynamicCommand = 49000;
// Commands of the frame that do nothing here: the framework's "Open..."
// (disabled) and "From File...".
inline constexpr UINT kReaderFromFileCommand = 2303;
// The texts of the file routes.
inline constexpr UINT kReaderFDFOpenFailedString = 2151;
inline constexpr UINT kReaderSecurityWarningText = 2146;
inline constexpr UINT kReaderSecurityWarningCaption = 2147;

// Whether "%PDF" stands anywhere in the first 20 bytes of the file; false
// for a file that cannot be read.
bool Reader_IsPDFContent(const char16_t* path);
// Whether the process counts as an administrator for the reader
// policies: the layer's elevation answer (1 here).
int Reader_IsUserAdmin();

// The frame's private messages: the default-reader check, a relayout at
// the next idle time, the tray icon's callback, the portable-drive check,
// the account sign-in and the bookmark panel or a cover image.
inline constexpr UINT kReaderDefaultReaderCheckMessage = 0x415;
inline constexpr UINT kReaderRelayoutMessage = 0x416;
inline constexpr UINT kReaderTrayMessage = 0x419;
inline constexpr UINT kReaderPortableDriveMessage = 0x421;
inline constexpr UINT kReaderSignInMessage = 0x42B;
// The tray icon's id, icon and tip (the product's display name).
inline constexpr UINT kReaderTrayIconId = 128;
inline constexpr UINT kReaderTrayTipString = 62021;
// DBT_DEVICEREMOVECOMPLETE of WM_DEVICECHANGE.
inline constexpr WPARAM kDeviceRemoveComplete = 0x8004;

// Installation settings of the help commands (Reader_GetInstallationSetting):
// the user manual's base address for the Chinese-Simplified interface and
// for every other one, and the free-offers page.
inline constexpr const char16_t* kReaderManualChineseBase = u"UserManualBaseChinese";
inline constexpr const char16_t* kReaderManualBase = u"UserManualBase";
inline constexpr const char16_t* kReaderFreeOffersURL = u"FreeOffersURL";

// Message 0x42C's request (Reader_CoverRequest) is declared with the frame
// host, whose callers send it.

// The timer that opens handed-over files, and its period.
inline constexpr UINT_PTR kPendingOpenTimer = 2;
inline constexpr UINT kPendingOpenPeriodMs = 200;

// The task pane as the frame makes it: "Search PDF", 239 x 500, hidden.
inline constexpr UINT kTaskPaneCaptionString = 62097;
inline constexpr UINT kTaskPaneId = 0xE8EA;
inline constexpr int kTaskPaneWidth = 239;
inline constexpr int kTaskPaneHeight = 500;
inline constexpr DWORD kTaskPaneStyle = 0x46001440;

class CMainFrameToolbarModel;

class CMainFrame : public KitMDIFrameWnd, public IReader_FrameHost {
 public:
  // Tracks a bars menu at (x, y) for window. With toolbars, the further
  // toolbars get their entries after the View item first (the toolbar
  // manager's right-click menu; the in-place frame's menu too). Returns
  // the chosen item; a chosen entry without an item (a toolbar's) leaves
  // its command in *command, else 0.
  static CReader_MenuItem* TrackBarMenu(CReader_Menu* menu, FwWnd* window, int32_t x, int32_t y,
                                        bool toolbars, UINT* command);
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // Borrowed: the settings store, the deployment switches and the
  // application object outlive the frame. embedded: the program runs
  // inside another application's window.
  CMainFrame(CReader_SettingsStore* store, CReader_ProfStore* switches, CReader_App* app,
             bool embedded);
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL LoadFrame(UINT id, DWORD style = kMainFrameStyle, FwWnd* parent = nullptr,
                 FwCreateContext* context = nullptr) override;
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnClose() override;
  BOOL DestroyWindow() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  void OnUpdateFrameTitle(BOOL add_to_title) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The deployment title, else string 62011.
  CKL_WideString GetFrameTitle() const;
  int IsTabbedToolbarMode() const { return tabbed_mode_; }
  // The program runs inside another application's window.
  bool IsEmbeddedFrame() const { return embedded_; }
  // 0 when the menu bar is already in that state, else 1.
  int ShowMenuBar();
  int HideMenuBar();
  int IsMenuBarShown() const;
  // close_first_tab 1 closes tab 0 as well. 0 when a question was
  // cancelled or a document refused to close.
  int CloseAllDocuments(int close_first_tab);
  // Whether tab 0 holds a plug-in tab (the bookshelf): the first-tab
  // rules apply only then.
  bool IsFirstTabPluginTab() const;
  // The document tabs' child frames in tab order.
  std::vector<HWND> TabFrames() const;
  // Whether the window was placed from stored state (else start-up shows
  // it maximised).
  bool HasStoredPlacement() const { return placement_restored_; }
  // Called before LoadFrame by a start that shows the frame maximised right
  // after it unless a stored placement placed it: LoadFrame then maximises
  // the hidden frame before its first layout, so that its bars, client and
  // tabs are laid out once, at the size shown (not first at its creation
  // size). The rectangle it returns to is the one it was created with.
  void MaximiseBeforeFirstLayout() { maximise_before_layout_ = true; }
  // The update pass of the frame and all its bars (WM_IDLEUPDATECMDUI sent
  // to the frame and every descendant), at once; while passes are held, it
  // is only noted.
  void RunUpdatePass();
  // Called before LoadFrame by a start that shows the frame: until the frame
  // is first presented nothing of it is on the screen, and the pass run just
  // before that first paint leaves the bars as one asked for earlier would,
  // so the passes asked for meanwhile (a plug-in tab's activation) are only
  // noted.
  void HoldUpdatePasses() { update_pass_held_ = true; }
  // Ends the hold; returns whether a pass was asked for while it lasted
  // (the caller runs it).
  bool ReleaseUpdatePasses();

  CRibbonStatusBar& GetStatusBarWindow() { return status_bar_; }
  CPDF_ReaderMenuBar* GetKitMenuBar() const { return menu_bar_; }
  CReaderCaptionTitle& GetCaptionBar() { return caption_bar_; }
  // The tabbed toolbar once its window exists (tabbed-toolbar mode), else null.
  KitTabbedToolbar* GetTabbedToolbar() override {
    return tabbed_toolbar_.m_hWnd ? &tabbed_toolbar_ : nullptr;
  }
  // Floats bar at the first free place below the MDI client's top-left
  // corner (or the place the first bar so placed took, which is
  // remembered), below every floating frame found there, shown, and marks
  // it placed.
  void PlaceFloatingToolbar(KitToolbar* bar) override;
  CReader_ToolbarManager* GetToolbarManager() const { return toolbar_manager_.get(); }
  CReader_AccelManager* GetAccelManager() const { return accel_manager_.get(); }
  // Shows the menu bar and, in tabbed-toolbar mode, the start menu in the
  // interface language (the built-in language keeps their own texts), and
  // installs the menu models the language's translation works on.
  void TranslateMenus();

  // The status bar's page-display group, zoom pane, zoom slider and
  // navigation group show while a document tab is open. Once the last tab
  // has gone, start_timer starts the one-shot refresh of the zoom controls.
  // Nothing happens while the state stays the same.
  void UpdateStatusBarElements(int start_timer);
  int AreDocumentElementsShown() const { return document_elements_shown_; }
  // The document windows in the MDI client.
  int CountDocumentTabs() const;
  void OnTimer(UINT_PTR id) override;

  // The frame's drop target on its window (made once); the drag answers it
  // forwards: the copy effect for text or a file list, drop-ex -1 so the
  // plain drop runs, and the drop while registered and enabled.
  void RegisterDropTarget();
  DWORD OnDragEnter(FwOleDataObject* data);
  DWORD OnDropEx();
  BOOL OnDrop(FwOleDataObject* data);

  // Every file that comes from outside a document (command line, second
  // start, drops, the application object's open): document-type handlers
  // first, then the PDF template (".pdf", ".tvf", a handler's type or
  // "%PDF" in the first 20 bytes), then the FDF route; other files are
  // ignored without a message. 0 not opened, 1 opened (or taken by a
  // handler), 2 already open and now active. *document (may be null)
  // receives the document the PDF template opened. Borrowed.
  int OpenFile(const CKL_WideString& path, FwDocument** document, int report_unsupported,
               int make_visible, int32_t value);
  // The extension is ".pdf" / ".fdf", letter case ignored.
  static bool IsPDFExtension(const char16_t* path);
  static bool IsFDFExtension(const char16_t* path);
  // The open document of the path activated, else the path opened through
  // the PDF template. Borrowed, or null.
  FwDocument* OpenPDFDocument(const CKL_WideString& path);
  // OpenPDFDocument, then the document imports the FDF file's values.
  bool OpenPDFWithFormData(const CKL_WideString& pdf_path, const CKL_WideString& fdf_path,
                           FwDocument** document);
  // Opens the PDF an FDF file names (beside it, below its folder, at an
  // absolute path, or one the user picks) with its values; a web target is
  // only handed to the browser after the user agreed. hosting may be null.
  bool OpenFDFFile(const CKL_WideString& fdf_path, FwDocument** document, FwDocument* hosting);
  // Prepares the dialog's filter, folder and name buffer and runs it.
  // Returns the dialog's result (IDOK when a file was chosen).
  INT_PTR PromptOpenFileName(FwFileDialog& dialog, const char16_t* initial_name, int pdf, int fdf,
                             int multiple);
  // Application event 6 with the recent-file list as it reads after an
  // open of path with that result.
  void NotifyRecentFileList(int result, const CKL_WideString& path);
  // The document whose path is exactly this one (Linux names differ by
  // letter case): activate 1 activates its frame, 0 closes it. Whether
  // there was one.
  bool ActivateDocumentByPath(const CKL_WideString& path, int activate);
  // The last session: the kept document tabs into the preferences' list
  // (the close does it before the preferences are saved), and at start-up
  // the listed documents reopened at their places, then the list freed.
  void CaptureLastSession();
  void RestoreLastSession();
  void OnDropFiles(HANDLE drop) override;
  void OnFileOpen() {}
  void OnUpdateFileOpen(FwCmdUI* state);
  void OnFromFile() {}

  // The hand-over receiver: a second start's command line (its files are
  // queued, the window comes to the front, application event 10) or the
  // updater's notice of installed add-ons. Answers default processing.
  BOOL OnCopyData(FwWnd* from, COPYDATASTRUCT* data) override;
  // Parses the hand-over's arguments into parser (which forgets what it
  // held before).
  static void ParseHandOverText(const CKL_WideString& text, CReader_SwitchParser& parser);
  // Appends a non-empty path to the files waiting for timer 2 and starts
  // the timer unless it runs.
  void QueueFileOpen(const CKL_WideString& path);
  const std::vector<CKL_WideString>& GetPendingFiles() const { return pending_files_; }
  // The main window to the front of the desktop, restored when minimised.
  void BringToFront();

  // Menus, context menus, tooltips and keys.
  // The position of the first item of menu whose text is exactly text
  // (letter case counts; items without text are skipped), else -1.
  static int FindMenuItemByText(HMENU menu, const char16_t* text);
  // The index of the menu-bar button that shows item, else -1.
  static int FindMenuButtonIndex(CPDF_ReaderMenuBar* bar, CReader_MenuItem* item);
  // A new title for item, and a new tooltip when tooltip is not null.
  void SetMenuItemText(CReader_MenuItem* item, const CKL_WideString& title,
                       const CKL_WideString* tooltip);
  // Takes out of the main menu (captions and names) what this edition
  // does not offer.
  static void TrimMainMenus(HMENU captions, HMENU names);
  // Takes out of and hides on the default toolbars what this edition does
  // not offer; toolbars and buttons that do not exist are skipped.
  // Takes the built-in Email button off Basic before the modules load.
  void RemoveBuiltInEmailButton();
  void TrimDefaultToolbars();
  // One "TaskPanes" item per task-pane page of the UI manager; with
  // refresh_titles the items already there take the pages' titles again.
  void AddTaskPaneMenuItems(int refresh_titles);
  // At creation: the items with two or more pages, else the "TaskPanes"
  // item hidden.
  void ShowTaskPaneMenuItems();
  // The toolbar list at a screen point (not in read mode).
  void ShowBarContextMenu(int x, int y);
  // The page menu at a screen point; flags are the mouse key flags of the
  // click, kept for the menu's listeners. 0 when full screen shows no
  // menus, else 1.
  int ShowPageContextMenu(POINT point, UINT flags);
  void OnContextMenu(FwWnd* wnd, POINT screen) override;
  // Menu 887 with the close commands only, at a screen point.
  void ShowDocumentTabMenu(POINT screen);
  void GetMessageString(UINT id, CKL_WideString& text) const override;
  INT_PTR OnToolHitTest(POINT point, TTTOOLINFOW* ti) const override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // A key turned into a posted frame command; TRUE when it was taken.
  BOOL TranslateKey(const MSG* msg, UINT key);
  // The tooltip of a command: the part after the line break of its string,
  // else its button's tooltip.
  CKL_WideString GetTooltipText(UINT id) const;

  // Bars, status-bar modes, interface language and the editing program.
  // Toolbar commands: the three classic toolbars (2278, 33246, 2280) and
  // the UI manager's toolbars (45051-45400); reset 2283, hide or show all
  // 2288, dock all 33250.
  void OnClassicToolbar(UINT id);
  void OnUpdateClassicToolbar(FwCmdUI* state);
  void OnToolbarRange(UINT id);
  void OnUpdateToolbarRange(FwCmdUI* state);
  void OnResetToolbars();
  void OnUpdateResetToolbars(FwCmdUI* state);
  void OnToggleAllToolbars();
  void OnUpdateToggleAllToolbars(FwCmdUI* state);
  void OnDockAllToolbars();
  void OnUpdateDockAllToolbars(FwCmdUI* state);
  // Whether toolbars were hidden by 2288 and not shown again since.
  int AreToolbarsHidden() const { return toolbars_hidden_; }
  // Where the next toolbar shown floating for the first time goes
  // ((0, 0) until one was placed), frame-independent screen coordinates.
  POINT GetNewToolbarPosition() const { return new_toolbar_pos_; }
  // Status-bar modes: shown (33262), auto-hidden (33268), hidden (33269).
  void OnShowStatusBar();
  void OnAutoHideStatusBar();
  void OnHideStatusBar();
  void OnUpdateShowStatusBar(FwCmdUI* state);
  void OnUpdateAutoHideStatusBar(FwCmdUI* state);
  void OnUpdateHideStatusBar(FwCmdUI* state);
  int IsStatusBarWanted() const { return status_bar_wanted_; }
  // The flag the status bar's saved state ("bShowStatusBar") sets.
  void SetStatusBarWanted(int wanted) { status_bar_wanted_ = wanted ? 1 : 0; }
  // Borrowed: the program's settings store (may be null in tests).
  CReader_SettingsStore* GetSettingsStore() const { return store_; }
  // The auto-hide status popup: show 1 shows it at the client area's
  // bottom when the mode and the active child allow, 0 starts its hiding.
  void ShowAutoHideStatusPopup(int show);
  // Borrowed: the element with that id, from the popup while it stands in
  // for the status bar, else from the status bar; null when none.
  KitRibbonElement* FindStatusBarElement(UINT id);
  // Every pointer move over the frame (screen coordinates): near the
  // bottom edge the popup shows, elsewhere it hides; timer 3 watches for
  // the pointer leaving the window.
  void TrackStatusPopupPointer(int x, int y);
  // Preferences (2275), close all (2231), the text viewer's settings
  // (2294) and the fallbacks of the view commands.
  void OnPreferences();
  void OnUpdatePreferences(FwCmdUI* state);
  void OnCloseAll();
  void OnUpdateCloseAll(FwCmdUI* state);
  void OnTextViewerSettings();
  void OnUpdateNeedsDocumentTab(FwCmdUI* state);
  void OnUpdateUnchecked(FwCmdUI* state);
  void OnNothing() {}
  // The interface language (49001-49200).
  void OnLanguage(UINT id);
  void OnUpdateLanguage(FwCmdUI* state);
  // The language the frame's texts are in.
  KL_UINT16 GetFrameLanguage() const { return frame_language_; }
  // The editing program (2304): the active document is closed, handed to
  // the program, and reopened once the program has ended.
  void OnModifyContent();
  void OnUpdateModifyContent(FwCmdUI* state);
  void OnSysCommand(UINT id, LPARAM lParam) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;
  void OnMeasureItem(int id, MEASUREITEMSTRUCT* item) override;

  // IReader_FrameHost.
  HWND GetMainFrameWindow() override { return m_hWnd; }
  // The in-place frame while the program is active in place (set by the
  // in-place frame's bars, cleared when it goes), and the browser host's
  // window a host gives with its command.
  HWND GetInPlaceFrameWindow() override { return in_place_frame_; }
  void SetInPlaceFrameWindow(HWND frame) { in_place_frame_ = frame; }
  int32_t IsInPlaceDocFrame() override;
  HWND GetBrowserHostWindow() override { return browser_host_; }
  void SetBrowserHostWindow(HWND window) { browser_host_ = window; }
  int32_t OpenFile(const CKL_WideString& path, int32_t flag, intptr_t value,
                   IReader_Document** document) override;
  // A new empty PDF in a tab of its own (Reader_CreateNewPDFDocument).
  IReader_Document* CreateNewDocument() override;
  // core as a new untitled PDF named title in a tab of its own
  // (Reader_OpenPDFDocumentFromCore).
  IReader_Document* OpenCoreDocument(std::unique_ptr<CPDF_Document> core,
                                     const CKL_WideString& title) override;
  // Sends or posts the child frames' close message (0x41F) with param to
  // every tab of the document; 1 when a sent one destroyed a frame.
  int32_t PostToDocumentFrames(IReader_Document* document, intptr_t param, int32_t post) override;
  // The first tab of the document, or null.
  HWND GetDocumentFrame(IReader_Document* document) override;
  void PostToolSwitch(CReader_Tool* tool, intptr_t arg) override;
  // Whether a posted tool selection's wParam names a tool the application
  // still has registered: a post may outlive the tool it names.
  bool NamesRegisteredTool(WPARAM tool) const;
  void SwitchTool(CReader_Tool* tool, intptr_t arg) override;
  CReader_Tool* GetPreviousTool() override;
  // Dialog 1204, modal over this frame.
  int32_t EditReadingBookmarkText(int32_t page_index, CKL_WideString& text) override;
  // The signed-in bookstore account (the caption bar signs in and out;
  // kept in memory only).
  int32_t IsSignedIn() override { return account_.signed_in; }
  // The user name and the sign-in token the caption bar keeps: plug-ins
  // send the token with their service requests.
  void GetAccountNames(CKL_WideString& first, CKL_WideString& second) override {
    first = account_.user_name;
    second = account_.token;
  }
  // The caption bar's sign-in: flag 0 only while nobody is signed in,
  // otherwise a forced one. 1 when signed in.
  int32_t LogIn(int32_t flag) override;
  // Empty signs out. The caller tells the panels (0x42C with wParam 0).
  void SetSignedInAccount(const CKL_WideString& account) {
    account_.Clear();
    account_.user_name = account;
    account_.signed_in = account.IsEmpty() ? 0 : 1;
  }
  CReader_AccountFields* GetAccountFields() { return &account_; }
  CTVHtmlView* GetHiddenWebView() { return &html_view_; }
  // The popup of the main menu bar's item of that name, or the start
  // menu, at a screen point; the chosen item runs. 0 when there is none.
  int ShowMenuBarItemAt(const char* name, POINT screen);
  int ShowStartMenuAt(POINT screen);
  // The bookstore plug-in's main view, which 20/80 registers (null while
  // none is registered, and once that window is destroyed). It hears the
  // account changes and the reading progress of closing PDF tabs.
  HWND GetStoreViewWindow() const;
  void SetStoreViewWindow(HWND view) { store_view_ = view; }
  intptr_t GetPluginMainWindow() override {
    return reinterpret_cast<intptr_t>(GetStoreViewWindow());
  }
  void SetPluginMainWindow(intptr_t value) override {
    SetStoreViewWindow(reinterpret_cast<HWND>(value));
  }
  int32_t IsTabbedToolbar() override { return tabbed_mode_; }
  int32_t IsFullScreen() override { return KitMDIFrameWnd::IsFullScreen(); }
  KitStatusBar* GetStatusBar() override;
  // The page-number box the user sees: the read-mode bar's in read mode,
  // else that of the bar FindStatusBarElement answers from. Borrowed.
  HWND GetPageComboBox() override;
  void FitPageComboBox(HWND box, const CKL_WideString* entries, size_t count) override;
  CReader_MenuBar* GetMenuBar() override { return menu_model_.get(); }
  CReader_Menu* GetStartMenu() override { return start_menu_.get(); }
  void RecalcLayout() override { KitMDIFrameWnd::RecalcLayout(); }
  void SetMenuBarVisible(int32_t visible) override { menu_bar_wanted_ = visible; }
  int32_t SetMenuBarShown(int32_t show) override;
  bool IsTabSheet(FwWnd* window) override;
  int32_t GetTabSheetPageCount(FwWnd* sheet) override;
  // A menu item's own shortcut joins the frame's key table as a default of
  // its command (the user's stored change of that command still wins), so
  // the key runs the item like the built-in shortcuts.
  bool HasAddedShortcut(uint32_t command) override;
  void AddShortcut(const ACCEL& shortcut) override;
  // The plug-in's title lookup: document tabs ask it for their titles.
  void SetTitleLookup(Reader_TitleLookupProc proc) override { title_lookup_ = proc; }
  Reader_TitleLookupProc GetTitleLookup() override { return title_lookup_; }

  // Borrowed: the toolbar model the chrome's toolbar manager acts through.
  CMainFrameToolbarModel* GetToolbarModel() const { return toolbar_model_.get(); }

  // Full screen and read mode.
  // Hides the bars the full-screen preferences leave out and covers the
  // screen; 0 (nothing done) in an embedded run, else 1.
  int EnterFullScreen();
  // Restores what entering hid, read mode's look included. Returns 1.
  int LeaveFullScreen();
  int IsFrameFullScreen() const { return full_screen_; }
  // The object model's requests (scripts): the active PDF view's own
  // full-screen command, so the view is prepared as for the menu command;
  // without a PDF view the frame alone.
  void EnterFullScreen(intptr_t value) override;
  void ExitFullScreen() override { LeaveFullScreenThroughView(); }
  // A toolbar button's command ran: in tabbed mode the button joins the
  // Favorite toolbar's recently used commands.
  void RunToolbarButton(CReader_ToolButton* button) override;
  void ForgetToolbarButton(CReader_Toolbar* toolbar, CReader_ToolButton* button) override;
  void EnterReadMode();
  void LeaveReadMode();
  int32_t IsReadMode() override { return read_mode_ ? 1 : 0; }
  void ExitReadMode() override { LeaveReadMode(); }
  // The read-mode button's image and tooltip (and the View menu's item
  // image) for the current mode.
  void UpdateReadModeButton();
  // Nothing while the kit's full screen is on.
  void EnableReadModeButton(int enable);
  int IsReadModeButtonEnabled() const;
  static const FwCmdMap kModeCommandMap;
  // Command 2257 "&Menu Bar".
  void OnToggleMenuBar();
  void OnUpdateToggleMenuBar(FwCmdUI* state);
  // A document's request to hide the panes and toolbars (the active view's,
  // or view's when it asked while opening), and its undoing (also when the
  // frame closes). Nothing happens for a view that did not ask.
  void HideWindowUI();
  void HideWindowUI(CPDFView* view);
  void RestoreWindowUI();
  // The preferred open mode applied to a document frame that opens.
  void ApplyOpenMode();
  // The window went to the tray (hidden 1) or came back from it.
  void SetTrayHiddenState(int hidden);
  // Keeps the zoom controls of the status bar and of its auto-hide popup
  // in step.
  void CopyZoomControlsToStatusBar();
  void CopyZoomControlsToPopup();
  // The search task pane among the frame's panes (the side panel an
  // in-place frame borrows), or null.
  KitDockingPane* FindTaskPane() const;
  // The task pane (its window exists once the frame is created).
  CTaskPane& GetTaskPane() { return task_pane_; }
  // The auto-hide status popup (a CAutoHideBar over the status bar's
  // elements) once made, else null. Borrowed: the popup deletes itself
  // with its window.
  CAutoHideBar* GetStatusPopup() const;
  // The read-mode toolbar once read mode was first entered, else null.
  CReader_ReadModeBar* GetReadModeBar() const { return read_mode_bar_.get(); }

  // ---- Application-wide commands, document tabs, the tray icon, printing
  // of tabs and the frame's private and system messages ----
  // Whether tab 0 is the active tab and a plug-in tab (only then the
  // first-tab rules hold).
  bool IsFirstTabActive() const;
  void OnUpdateFromFile(FwCmdUI* state);
  void OnFileClose();
  void OnUpdateFileClose(FwCmdUI* state);
  void OnNewWindow();
  void OnCloseTab();
  void OnUpdateCloseTab(FwCmdUI* state);
  void OnCloseAllTabs();
  void OnCloseOtherTabs();
  void OnUpdateCloseOtherTabs(FwCmdUI* state);
  void OnCloseLeftTabs();
  void OnUpdateCloseLeftTabs(FwCmdUI* state);
  void OnCloseRightTabs();
  void OnUpdateCloseRightTabs(FwCmdUI* state);
  void OnPrintCurrentTab();
  void OnUpdatePrintCurrentTab(FwCmdUI* state);
  void OnPrintAllTabs();
  void OnUpdatePrintAllTabs(FwCmdUI* state);
  // The tray icon (uID 128, callback 0x419). AddTrayIcon answers whether
  // the icon is there afterwards; a failing shell leaves the window as it
  // was. RemoveTrayIcon shows a hidden window first.
  bool AddTrayIcon();
  void RemoveTrayIcon();
  // A minimise that goes to the tray (nMinMode 1): the window hides and
  // the show from the tray restores it with SW_RESTORE.
  void MinimizeToTray();
  int IsTrayIconAdded() const { return tray_icon_added_; }
  int IsWindowShown() const { return window_shown_; }
  void SetWindowShown(int shown) { window_shown_ = shown; }
  void OnMinimizeToTray();
  void OnUpdateMinimizeToTray(FwCmdUI* state);
  void OnTrayShow();
  void OnUpdateTrayShow(FwCmdUI* state);
  void OnNormalMinimize();
  void OnUpdateNormalMinimize(FwCmdUI* state);
  void OnTrayExit();
  // Help, dialogs and outside programs.
  void OnSkinDialog866();
  void OnPluginsDialog();
  void OnUserManual();
  void OnCommandLineHelp();
  void OnOrganizer();
  void OnFreeOffers();
  void OnCustomizeToolbars();
  void OnUpdateCustomizeToolbars(FwCmdUI* state);
  void OnChangeSkin();
  void OnNoAction() {}
  void OnUpdateAlwaysEnabled(FwCmdUI* state);
  // The user manual's address for the current interface language; empty
  // without a deployment base.
  CKL_WideString GetUserManualURL() const;
  // The task pane and its pages (45701-45900).
  void OnShowTaskPane();
  void OnUpdateShowTaskPane(FwCmdUI* state);
  void OnTaskPanePage(UINT id);
  void OnUpdateTaskPanePage(FwCmdUI* state);
  // The zoom controls for views that are not PDF views, and the status
  // pane 1022.
  void OnZoomControl(UINT id);
  void OnUpdateZoomControl(FwCmdUI* state);
  void OnUpdateStatusPane(FwCmdUI* state);
  // The Help and View menus' pictures, after the menus are built.
  void SetMenuIcons();
  // Maximises the frame while it is hidden, as a maximising show would.
  void MaximiseHidden();
  // The task pane's page shown (empty while hidden), hiding and showing.
  CKL_ByteString GetTaskPanePage() override;
  void HideTaskPane() override;
  bool ShowTaskPanePage(const CKL_ByteString& name) override;
  // A page added to a tab sheet of any dialog: 0 unless the window is a
  // CTabSheet (or when the sheet is full); the sheet's current page.
  int32_t AddTabSheetPage(FwWnd* sheet, const CKL_WideString& title, FwWnd* page,
                          int32_t order) override;
  FwWnd* GetTabSheetPage(FwWnd* sheet) override;
  // The active document view's window (where the UI manager sends the
  // document properties command), null without one.
  HWND GetActiveView() override;
  HWND GetActiveChildFrame() override;
  // A module's page added to the Preferences dialog: 0 unless the window is
  // that dialog (or when its page table is full).
  int32_t AddPreferencesDialogPage(FwWnd* dialog, const CKL_WideString& name, FwWnd* page) override;
  // The Preferences dialog over parent, opening on the named page.
  void RunPreferences(HWND parent, const CKL_WideString& page_name) override;
  // The menu bar's own-row flag after the preferences: turned off, the bar
  // gives its row up to the toolbars; turned on while the bar is shown, it
  // is docked again in a new first row of the top dock bar.
  void ApplyMenuExclusiveRow(BOOL on);
  // Set while the full-screen switch rebuilds the bars: named commands are
  // not offered to the UI manager meanwhile.
  void SetCommandGuard(int guard) { command_guard_ = guard; }
  int GetCommandGuard() const { return command_guard_; }
  // Whether the program runs from a removable drive (message 0x421).
  int IsPortableDrive() const { return portable_drive_; }
  // The kit frame's operations.
  BOOL OnShowPopupMenu(KitPopupMenu* popup) override;
  BOOL GetMDITabToolTip(KitMDITabWnd* group, int tab, std::u16string& text) override;

  // ---- Default-reader question and the deployment's menu policies ----
  // At creation: whether the Help menu's default-reader item goes, the
  // imposed default-reader mode and, with the browser component installed,
  // the imposed browser display (switched on or off to match).
  void ReadReaderPolicies();
  // After the menus and toolbars are built: hides the Help and File items
  // the policies remove, retitles the home-page item and removes the
  // "Basic" toolbar's "Email" button under the e-mail policy.
  void ApplyMenuPolicies();
  void ApplyEmailToolbarPolicy();
  // Message 0x415: nothing while the program is the default reader; else
  // mode 1 runs command 2272, and with bCheckRegister set wParam non-zero
  // registers at once and lParam 1 asks first (dialog 252). Always 1.
  LRESULT OnCheckDefaultReader(WPARAM wParam, LPARAM lParam);
  int32_t HasReaderPolicy() const { return reader_policy_present_; }
  int32_t GetRemoveDefaultReaderMenu() const { return remove_default_reader_menu_; }
  int32_t GetDefaultReaderMode() const { return default_reader_mode_; }
  int32_t HasEmbedPolicy() const { return embed_policy_present_; }
  int32_t GetEmbedReaderMode() const { return embed_reader_mode_; }

 private:
  // The "TaskPanes" items of the View menu and, in tabbed mode, of the
  // start menu's "ViewSetting" menu.
  std::vector<CReader_MenuItem*> FindTaskPaneItems() const;
  // Whether the application's input hook is busy.
  bool IsInputHookBusy() const;
  // The active document view's page window, or null.
  HWND GetActivePageWindowHandle() const;
  // A context menu's chosen item: its own procedure, else its command
  // sent to the frame; nothing for a disabled item or none.
  void RunChosenItem(CReader_MenuItem* item);
  // Messages 3001-3003 of the drop target; false for any other message.
  bool OnDropTargetMessage(UINT message, LPARAM lParam, LRESULT* result);
  // Timer 2: opens the waiting files once no modal dialog holds the frame.
  void OnPendingOpenTimer();
  void OnUpdaterNotice(const CKL_WideString& text);
  // A dropped path, shortcuts resolved, announced and opened.
  void OpenDroppedFile(CKL_WideString path);
  // The PDF template's open of a dropped text that names a PDF or FDF.
  void OpenDroppedText(const CKL_WideString& path);
  // The FDF route's question for its PDF.
  bool AskForFDFTarget(const CKL_WideString& initial_title, const CKL_WideString& fdf_path,
                       FwDocument** document);
  int CreateStatusBar();
  // Step 19: the task pane, docking on the right only.
  void CreateTaskPane();
  // The zoom menu in the interface language and the decimal separators of
  // the zoom texts, before the status bar copies the menu.
  void TranslateStatusBarTexts();
  void SetUpTabbedToolbar();
  void ChooseToolbarMode();
  // The message 0x420: selects the tool when it is registered.
  void OnSelectToolMessage(WPARAM tool, LPARAM arg);
  // Saves the bar state the kit rewrites at close.
  void SaveBarState();

  // Bars, status-bar modes, interface language and the editing program.
  // Shows or hides one toolbar (classic placement for a first floating
  // show unless basic); range tells the UI manager's range command.
  void ToggleToolbar(CReader_Toolbar* toolbar, bool basic, bool range);
  // The first floating place of a toolbar never shown before.
  void PlaceNewFloatingToolbar(KitToolbar* bar);
  // The free place for a floating frame (own: the bar's frame, skipped),
  // screen coordinates: from the remembered place, else the MDI client's
  // corner, down past each floating toolbar frame that covers it.
  POINT FreeFloatingPlace(const KitMiniFrame* own);
  void ResetToolbars();
  // The module buttons' names, tooltips and labels to the views' toolbars.
  void RetranslateModuleButtons();
  void RetranslateFrameTexts();
  // The active view's toolbar boxes and page number, or the zoom controls
  // copied when no view is active.
  void RefreshStatusControls(bool popup);
  POINT new_toolbar_pos_{0, 0};
  SIZE status_popup_size_{0, 0};
  int minimizing_ = 0;
  KL_UINT16 frame_language_ = 0;
  // The toolbars 2288 hid, shown again by the next 2288.
  std::vector<HWND> hidden_toolbars_;
  // The toolbars shown at least once (a first floating show is placed).
  std::vector<HWND> shown_toolbars_;

  CReader_SettingsStore* store_;
  CReader_ProfStore* switches_;
  CReader_App* app_;
  bool embedded_;

  CTVHtmlView html_view_;
  CReader_AdvertisementWnd advertisement_;
  CRibbonStatusBar status_bar_;
  CPDF_ReaderMenuBar* menu_bar_ = nullptr;  // auto-deleting kit bar
  CReaderCaptionTitle caption_bar_;
  HWND in_place_frame_ = nullptr;
  HWND browser_host_ = nullptr;
  CReader_AccountFields account_;
  HWND store_view_ = nullptr;
  CReader_TabbedToolbar tabbed_toolbar_;
  std::unique_ptr<CReader_AccelManager> accel_manager_;
  // Names the accelerator tables store commands by, from the menu bar.
  std::unique_ptr<IReader_AccelCommandNames> accel_names_;
  std::vector<uint16_t> added_shortcut_commands_;
  HMENU names_menu_ = nullptr;
  HMENU zoom_menu_ = nullptr;
  std::unique_ptr<CReader_ToolbarManager> toolbar_manager_;
  std::unique_ptr<CMainFrameToolbarModel> toolbar_model_;
  std::unique_ptr<CReader_MenuBar> menu_model_;
  std::unique_ptr<CMainFrameDropTarget> drop_target_;
  bool drop_registered_ = false;
  std::unique_ptr<CReader_Menu> start_menu_;
  int tabbed_mode_ = 0;
  int toolbars_hidden_ = 0;
  int status_bar_wanted_ = 1;
  int menu_bar_wanted_ = 0;
  int document_elements_shown_ = 0;
  int hand_tool_selects_text_ = 0;
  friend class CMainFramePreferencesHost;
  std::unique_ptr<CReadModeButton> read_mode_button_;
  bool placement_restored_ = false;
  bool maximise_before_layout_ = false;
  bool update_pass_held_ = false;
  bool update_pass_due_ = false;
  Reader_TitleLookupProc title_lookup_ = nullptr;
  std::vector<CKL_WideString> pending_files_;
  // The open dialog's name buffer, made on first use, and its filter.
  std::unique_ptr<char16_t[]> open_name_buffer_;
  std::u16string open_filter_;
  int32_t pending_timer_running_ = 0;

  // Full screen and read mode.
  // Timers 1 and 3: the pointer left the window, so the visible auto-hide
  // bar starts hiding.
  void OnAutoHideTimer(UINT_PTR id);
  // The active document frame arranges itself for the frame's modes.
  void UpdateActiveFramePresentation();
  // Hides the visible bars a mode switch takes away (panes_only: the
  // docking panes, not the toolbars) into hidden; whether it hid any.
  bool HideFrameBars(bool panes_only, std::vector<HWND>& hidden);
  void ShowFrameBars(std::vector<HWND>& hidden);
  // The active view's toolbar boxes and page, shown again.
  void RefreshActiveViewBoxes();
  // Esc or the exit button: through the active view when it is in full
  // screen, so the view restores its own side as well.
  void LeaveFullScreenThroughView();
  int full_screen_ = 0;
  uint8_t read_mode_ = 0;
  int task_pane_hidden_ = 0;
  int navigation_hidden_ = 0;
  int panes_hidden_ = 0;
  int tabbed_toolbar_collapsed_ = 0;
  int window_ui_hidden_ = 0;
  int tray_hid_navigation_ = 0;
  int window_ui_collapsed_ = 0;
  bool full_screen_bars_kept_ = false;
  int read_mode_button_enabled_ = 0;
  // The bars a mode switch hid (shown again when it ends) and those a
  // document's request hid.
  std::vector<HWND> mode_hidden_bars_;
  std::vector<HWND> ui_hidden_bars_;
  std::vector<HWND> tray_hidden_bars_;
  // The View menu's "ReadMode" picture while the item borrows it.
  std::unique_ptr<CKL_Bitmap> read_mode_menu_image_;
  std::unique_ptr<CReader_ReadModeBar> read_mode_bar_;
  CAutoHideBar* status_popup_ = nullptr;  // deletes itself with its window
  HWND status_popup_window_ = nullptr;

  // ---- Application-wide commands, tabs, tray and messages ----
  // The frame's private and system messages; false passes the message on.
  bool OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void OnTrayNotify(LPARAM mouse_message);
  void ShowTrayMenu();
  // The child frames learn that the window went to or came from the tray.
  void UpdateFramesForTray(int hidden);
  void CheckPortableDrive();
  void OnCoverMessage(WPARAM wParam, LPARAM lParam);
  // A tool registered with the application object, or with a command, by
  // name; null when none is.
  CReader_Tool* FindNamedTool(const CKL_ByteString& name) const;
  void OnSignInMessage(WPARAM wParam);
  // Closes the tab frames of tabs[first, last) from the last backwards.
  void CloseTabRange(const std::vector<HWND>& tabs, size_t first, size_t last);
  // One tab printed without the print dialog, with the options saved in
  // the section "printer", between the document's will-print and
  // did-print actions.
  void PrintTabWithSavedOptions(CPDFView* view, CPDFDoc* document);
  // The update rules of a module command (46000-49000).
  void UpdateModuleCommand(FwCmdUI* state);
  // Offers a command by its name to the UI manager's command filters;
  // true when one took it.
  bool OfferNamedCommand(UINT id, int code, void* extra);
  int tray_icon_added_ = 0;
  int window_shown_ = 1;
  int restore_on_show_ = 0;
  int portable_drive_ = 0;
  int command_guard_ = 0;
  HWND last_focus_ = nullptr;
  HHOOK post_filter_hook_ = nullptr;
  CTaskPane task_pane_;
  // Answers the chrome's questions while the frame's window exists.
  std::unique_ptr<CReader_ChromeHost> chrome_host_;

  // The reader policies (ReadReaderPolicies); 0 when none answered.
  int32_t reader_policy_present_ = 0;
  int32_t remove_default_reader_menu_ = 0;
  int32_t default_reader_mode_ = 0;
  int32_t embed_reader_mode_ = 0;
  int32_t embed_policy_present_ = 0;
};

#endif  // SHELL_FRAME_CMAINFRAME_H_
