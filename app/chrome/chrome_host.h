// What the interface chrome reads from the application's windows: the
// application class and the main frame implement it and install it at
// start-up, before the look is made; tests install a fake. Each query
// answers the neutral value (0, null) while no host is installed.
#ifndef APP_CHROME_CHROME_HOST_H_
#define APP_CHROME_CHROME_HOST_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_types.h"

class CKL_WideString;
class CReader_DockLayout;
class CReader_FileHistory;
class CReader_SettingsStore;
class CReader_TaskPageProvider;
class CTVHtmlView;
class FwWnd;
class KitRibbonElement;

// One item of the task pane's page menu.
struct CReader_TaskPageMenuEntry {
  CKL_ByteString name;
  int commandId = 0;
  CKL_WideString title;
  CKL_WideString tooltip;
};

// The main frame's bookstore account, kept in memory only: the bookstore
// client reads it; nothing writes it to the settings, a log or a window.
struct CReader_AccountFields {
  int signed_in = 0;
  CKL_WideString user_name;
  CKL_WideString password;
  CKL_WideString token;
  void Clear() {
    signed_in = 0;
    user_name.Empty();
    password.Empty();
    token.Empty();
  }
};

class IReader_ChromeHost {
 public:
  virtual ~IReader_ChromeHost() = default;
  // The main frame shows the tabbed toolbar (0 without a frame).
  virtual int IsTabbedToolbarMode() = 0;
  // The application's main frame; borrowed, null before it exists.
  virtual FwWnd* GetFrameWindow() = 0;
  // A document is active in place inside another program.
  virtual int IsInPlaceActive() = 0;
  // The classic (plain, unskinned) look is on.
  virtual int IsClassicLook() = 0;
  virtual void SetClassicLook(int classic) = 0;
  // The interface language is Simplified Chinese (with a translation on).
  virtual int IsChineseSimplifiedUI() { return 0; }
  // The look changed: the application's event listeners get their
  // main-window-shown notification (application event 5) again.
  virtual void NotifyLookChanged() {}
  // The program runs embedded in another program's window.
  virtual int IsEmbedded() { return 0; }
  // The main frame records that the user hid all toolbars.
  virtual int AreToolbarsHiddenByUser() { return 0; }
  virtual void SetToolbarsHiddenByUser(int hidden) { (void)hidden; }
  // Borrowed: the per-document view history, or null while there is none
  // (hosts without documents keep the default).
  virtual CReader_FileHistory* GetFileHistory() { return nullptr; }
  // The task-page providers registered with the UI manager, in
  // registration order.
  virtual int GetTaskPageCount() { return 0; }
  // Borrowed (the UI manager owns it): the provider at index, with its
  // command id in *command_id; null for a bad index.
  virtual CReader_TaskPageProvider* GetTaskPageAt(int index, int* command_id) {
    (void)index;
    (void)command_id;
    return nullptr;
  }
  // Tracks a menu of the entries (made of the UI manager's menu objects)
  // at a screen point for owner. A chosen item with an execute procedure
  // runs it and answers 0; otherwise the chosen command id, 0 for none.
  virtual int TrackTaskPageMenu(const std::vector<CReader_TaskPageMenuEntry>& entries, POINT screen,
                                HWND owner) {
    (void)entries;
    (void)screen;
    (void)owner;
    return 0;
  }

  // Panel groups and their floating frames.
  // Borrowed: the dock layout of a frame window (the one a document frame
  // embeds, else the one kept for that window), or null.
  virtual CReader_DockLayout* GetFrameDockLayout(HWND frame) {
    (void)frame;
    return nullptr;
  }
  // Borrowed: the layout of the frame the user works in (the in-place
  // frame's while in place, else the active document frame's), or null.
  virtual CReader_DockLayout* GetActiveDockLayout() { return nullptr; }
  // The active view's page window tells every navigation panel its
  // current page again (message 1054, posted).
  virtual void NotifyActivePageWindow() {}
  // Shows the navigation menu of the active view at a screen point for
  // owner; 0 when there is no main frame or menu bar, else 1.
  virtual int ShowNavigationMenu(HWND owner, POINT screen) {
    (void)owner;
    (void)screen;
    return 0;
  }
  // The application's decimal separators for the user-interface language:
  // for display (reading 0) points become commas where the language writes
  // decimal commas, for reading (1) commas become points. Unchanged
  // elsewhere and without a host.
  virtual void LocalizeDecimalSeparators(CKL_WideString& text, int reading) {
    (void)text;
    (void)reading;
  }

  // The top of the main window.
  // Borrowed: the main frame's account fields (null without a frame).
  virtual CReader_AccountFields* GetAccountFields() { return nullptr; }
  // Borrowed: the main frame's hidden HTML view (null without a frame).
  virtual CTVHtmlView* GetHiddenWebView() { return nullptr; }
  // The bookstore plug-in's main view window, null while none registered.
  virtual HWND GetStoreViewWindow() { return nullptr; }
  // The main frame is in full-screen mode.
  virtual int IsFullScreen() { return 0; }
  // Drops the popup of the main menu bar's item of that name (e.g.
  // "Help") with its top-left corner at a screen point; 0 without it.
  virtual int ShowMenuBarItem(const char* item, POINT screen) {
    (void)item;
    (void)screen;
    return 0;
  }
  // Drops the frame's start menu at a screen point for owner; 0 without.
  virtual int ShowStartMenu(POINT screen, HWND owner) {
    (void)screen;
    (void)owner;
    return 0;
  }
  // The status bar's side of the frames.
  // Borrowed: the element with id of the status bar the user sees (the
  // auto-hide popup's while that mode is on; the in-place frame's bar
  // while in place), or null.
  virtual KitRibbonElement* FindStatusBarElement(UINT id) {
    (void)id;
    return nullptr;
  }
  // The main frame's flags: the status bar is wanted, the document
  // elements are shown.
  virtual int IsStatusBarShown() { return 1; }
  virtual void SetStatusBarShown(int shown) { (void)shown; }
  virtual int AreDocumentElementsShown() { return 0; }
  // Borrowed: the program's settings store, or null without a main frame.
  virtual CReader_SettingsStore* GetSettingsStore() { return nullptr; }
  // The UI manager's message box over owner with the default caption;
  // answers the button's id. Without a host: the kit's box.
  virtual int MessageBox(HWND owner, const CKL_WideString& text, UINT style);
  // The status-bar service's zoom menu at a screen anchor for owner: 1
  // when it showed a menu of its own, 0 to let the pane show its own.
  virtual int OfferZoomMenu(HWND owner, POINT anchor) {
    (void)owner;
    (void)anchor;
    return 0;
  }
};

// Borrowed: the host must outlive its installation; null uninstalls.
void Reader_SetChromeHost(IReader_ChromeHost* host);
IReader_ChromeHost* Reader_GetChromeHost();

// The queries with their neutral answers when no host is installed.
int Reader_ChromeIsTabbedToolbarMode();
FwWnd* Reader_ChromeGetFrameWindow();
int Reader_ChromeIsInPlaceActive();
int Reader_ChromeIsClassicLook();
void Reader_ChromeLocalizeDecimalSeparators(CKL_WideString& text, int reading);
CReader_FileHistory* Reader_ChromeGetFileHistory();
int Reader_ChromeIsEmbedded();
CReader_AccountFields* Reader_ChromeGetAccountFields();
int Reader_ChromeIsFullScreen();
int Reader_ChromeMessageBox(HWND owner, const CKL_WideString& text, UINT style);

#endif  // APP_CHROME_CHROME_HOST_H_
