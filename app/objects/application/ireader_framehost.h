// What the application object needs of the main frame and the in-place
// frame. The application core implements it and installs it with
// CReader_App::SetFrameHost; without a host (no main frame) every operation
// that needs it answers 0, null or empty.
#ifndef APP_OBJECTS_APPLICATION_IREADER_FRAMEHOST_H_
#define APP_OBJECTS_APPLICATION_IREADER_FRAMEHOST_H_

#include <cstdint>
#include <memory>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_document.h"
#include "platform/system/win_fwd.h"

class KitStatusBar;
class CReader_Toolbar;
class CReader_ToolButton;
struct ACCEL;
class FwWnd;
class KitTabbedToolbar;
class KitToolbar;

// The title lookup callback: (text, 0, 0) -> a number.
using Reader_TitleLookupProc = double (*)(const char16_t* text, intptr_t a, intptr_t b);
using Reader_MainFrameProc = intptr_t (*)(intptr_t value);

// The main frame's cover message: with wParam 1 its lParam points to a
// Reader_CoverRequest, whose source's first page the frame renders as a
// cover image into image; result receives the renderer's answer (0: no
// cover). Borrowed texts, valid during the send.
inline constexpr uint32_t kReaderCoverMessage = 0x42C;
struct Reader_CoverRequest {
  int32_t result;
  const char16_t* source;
  const char16_t* image;
};

class IReader_FrameHost {
 public:
  virtual HWND GetMainFrameWindow() { return nullptr; }
  // Null unless the program runs embedded.
  virtual HWND GetInPlaceFrameWindow() { return nullptr; }
  // Whether the in-place frame is an in-place document frame.
  virtual int32_t IsInPlaceDocFrame() { return 0; }
  // The host window of the browser-hosted mode, or null.
  virtual HWND GetBrowserHostWindow() { return nullptr; }

  // The tool switch (the sequence CReader_Tool's header states): Post
  // posts message 0x420 with (tool, arg) to the main frame, which runs the
  // switch later; Switch runs it at once. GetPreviousTool answers the tool
  // that was current before the last switch.
  virtual void PostToolSwitch(CReader_Tool* /*tool*/, intptr_t /*arg*/) {}
  virtual void SwitchTool(CReader_Tool* /*tool*/, intptr_t /*arg*/) {}
  virtual CReader_Tool* GetPreviousTool() { return nullptr; }

  // Opens a file through the document template with the flag and value.
  // Returns 1 when the open succeeded, with *document the application-model
  // document of the opened file (null when none matches); 0 on failure.
  virtual int32_t OpenFile(const CKL_WideString& /*path*/, int32_t /*flag*/, intptr_t /*value*/,
                           IReader_Document** document) {
    *document = nullptr;
    return 0;
  }
  // A new empty document with its frame activated, or null.
  virtual IReader_Document* CreateNewDocument() { return nullptr; }
  // core (owned, taken) as a new untitled document named title, with its
  // frame activated; null when no frame was made.
  virtual IReader_Document* OpenCoreDocument(std::unique_ptr<CPDF_Document> /*core*/,
                                             const CKL_WideString& /*title*/) {
    return nullptr;
  }
  // A new document and frame whose loader opens the source under name;
  // null on failure (the host then destroys the frame or reports it).
  virtual IReader_Document* OpenDocumentFromSource(CReader_DocSourceProvider* /*source*/,
                                                   const CKL_WideString& /*name*/) {
    return nullptr;
  }
  // Sends (or posts) 0x41F with param to the child frame of each view of
  // the document; 1 when a frame was destroyed on the way.
  virtual int32_t PostToDocumentFrames(IReader_Document* /*document*/, intptr_t /*param*/,
                                       int32_t /*post*/) {
    return 0;
  }
  // The child frame of the document's first view, or null.
  virtual HWND GetDocumentFrame(IReader_Document* /*document*/) { return nullptr; }
  // The active view switches its text viewer off.
  virtual void SwitchTextViewerOff() {}
  // Borrowed: the active view's page window record, or null.
  virtual void* GetActivePageWindow() { return nullptr; }

  virtual void EnterFullScreen(intptr_t /*value*/) {}
  virtual void ExitFullScreen() {}
  virtual int32_t IsFullScreen() { return 0; }
  // In full screen: the document tab count when it is not 0, else leaves
  // full screen and answers that result.
  virtual intptr_t LeaveFullScreenWhenNoTabs() { return 0; }
  virtual int32_t IsReadMode() { return 0; }
  virtual void ExitReadMode() {}
  virtual int32_t IsTabbedToolbar() { return 0; }
  // The kit-facing objects' side of the main frame: the status bar (its
  // zoom slider and text pane), the page-number box, the active view's
  // page, its zoom controls and the toolbar manager.
  virtual KitStatusBar* GetStatusBar() { return nullptr; }
  virtual HWND GetPageComboBox() { return nullptr; }
  // Widens the status bar's page-number box to its longest entry, so that
  // page labels show whole (never narrower than the box's own width).
  // `box` was just filled with exactly `entries` (borrowed for the call;
  // null: not known): when it is the status bar's box they are measured
  // instead of being read back from it one message at a time.
  virtual void FitPageComboBox(HWND /*box*/, const CKL_WideString* /*entries*/, size_t /*count*/) {}
  // The active document view's current page index; -1 without view.
  // The page window of the active view, null without one.
  virtual HWND GetActiveViewWindow() { return nullptr; }
  virtual int32_t GetActiveViewPage() { return -1; }
  virtual int32_t GetActiveViewPageCount() { return 0; }
  virtual void GoToActiveViewPage(int32_t /*index*/) {}
  // The active view's page window applies its zoom factor to the view's
  // zoom controls again.
  virtual void ReapplyActiveViewZoom() {}
  // The toolbar manager takes a button's command (OnButtonCommand).
  virtual void RunToolbarButton(CReader_ToolButton* /*button*/) {}
  // A button is taken off its toolbar and deleted: whoever keeps it (the
  // toolbar manager's recently used buttons) lets it go.
  virtual void ForgetToolbarButton(CReader_Toolbar* /*toolbar*/, CReader_ToolButton* /*button*/) {}
  // The program-wide view-mode flag a document view toggles.
  virtual int32_t GetViewModeFlag() { return 0; }
  // The event of the active view's background job while the job is
  // unfinished; null otherwise.
  virtual HANDLE GetActiveViewPendingJob() { return nullptr; }
  // Borrowed: the frame's menu bar object and start menu, or null.
  virtual CReader_MenuBar* GetMenuBar() { return nullptr; }
  virtual CReader_Menu* GetStartMenu() { return nullptr; }

  virtual intptr_t GetPluginMainWindow() { return 0; }
  virtual void SetPluginMainWindow(intptr_t /*value*/) {}
  virtual void SetTitleLookup(Reader_TitleLookupProc /*proc*/) {}
  virtual Reader_TitleLookupProc GetTitleLookup() { return nullptr; }
  virtual void SetMainFrameValue(intptr_t /*value*/) {}
  virtual void SetMainFrameCallback(Reader_MainFrameProc /*proc*/) {}
  virtual Reader_MainFrameProc GetMainFrameCallback() { return nullptr; }

  // The caption bar's bookstore account.
  virtual int32_t IsSignedIn() { return 0; }
  virtual void GetAccountNames(CKL_WideString& /*first*/, CKL_WideString& /*second*/) {}
  // Signs in (flag 0: only when not yet signed in); 1 on success.
  virtual int32_t LogIn(int32_t /*flag*/) { return 0; }
  virtual int32_t GetAccountStrings(CKL_WideString& /*a*/, CKL_WideString& /*b*/,
                                    CKL_WideString& /*c*/) {
    return 0;
  }
  // Dialog 1204 over the main frame: the text of the reading bookmark of a
  // page. 1 and the edited text on OK, 0 (text unchanged) otherwise.
  virtual int32_t EditReadingBookmarkText(int32_t /*page_index*/, CKL_WideString& /*text*/) {
    return 0;
  }

  // The UI manager's side of the main frame.
  // The task pane: the name of its active page (empty when none or hidden),
  // hiding it, and showing it at a page of that name (false when it has
  // none).
  virtual CKL_ByteString GetTaskPanePage() { return {}; }
  virtual void HideTaskPane() {}
  virtual bool ShowTaskPanePage(const CKL_ByteString& /*name*/) { return false; }
  // Recalculates the kit layout of the main frame at once.
  virtual void RecalcLayout() {}
  // The document-tab bar: its window and the companion window placed in
  // its extra area (null without), switching the extra area off (count 0)
  // or on with a count, the current extra item, and the bar's item list.
  virtual HWND GetDocumentTabBar() { return nullptr; }
  virtual HWND GetTabBarCompanion() { return nullptr; }
  virtual void SetTabBarExtraArea(int32_t /*count*/) {}
  virtual intptr_t GetTabBarExtraItem() { return 0; }
  virtual bool TabBarHasItem(intptr_t /*item*/) { return false; }
  virtual void AddTabBarItem(intptr_t /*item*/) {}
  virtual void RemoveTabBarItem(intptr_t /*item*/) {}

  // The menus' side of the main frame: the shortcut of a command in the
  // frame's shortcut table (false when it has none), the table of shortcuts
  // added at run time for menu items (asked, then added to), and the menu
  // bar's visibility flag that the saved bar state restores.
  virtual bool FindShortcut(uint32_t /*command*/, ACCEL* /*shortcut*/) { return false; }
  virtual bool HasAddedShortcut(uint32_t /*command*/) { return false; }
  virtual void AddShortcut(const ACCEL& /*shortcut*/) {}
  virtual void SetMenuBarVisible(int32_t /*visible*/) {}
  // Shows (non-zero) or hides the menu bar as its command does; 1 when
  // its state changed.
  virtual int32_t SetMenuBarShown(int32_t /*show*/) { return 0; }

  // The UI manager's toolbars, views and preferences on the main frame.
  // The tabbed toolbar of tabbed-toolbar mode (borrowed), or null.
  virtual KitTabbedToolbar* GetTabbedToolbar() { return nullptr; }
  // The frame's other tab window of that mode, redrawn with the tabbed
  // toolbar's when a toolbar is shown.
  virtual HWND GetSecondTabWindow() { return nullptr; }
  // Places a toolbar floating the first time it is shown and takes its
  // first-placement mark (m_bPlaced) off.
  virtual void PlaceFloatingToolbar(KitToolbar* /*bar*/) {}
  // The active view's window, and the frame that holds it: its in-place
  // frame, else its child frame. Null without an active view.
  virtual HWND GetActiveView() { return nullptr; }
  virtual HWND GetActiveViewFrame() { return nullptr; }
  // The main frame's active child frame, or null.
  virtual HWND GetActiveChildFrame() { return nullptr; }
  // The container of a document child frame's views; null for windows
  // that are not document child frames.
  virtual HWND GetChildFrameViewContainer(HWND /*child_frame*/) { return nullptr; }
  virtual bool IsDocumentChildFrame(HWND /*window*/) { return false; }
  // The preferences: a page added to a tab sheet by order key (0 unless
  // sheet is one, or when it is full), the sheet's current page, a page
  // appended to the preferences dialog (0 unless dialog is it, or when
  // full), and the dialog run modally over parent at a page.
  virtual int32_t AddTabSheetPage(FwWnd* /*sheet*/, const CKL_WideString& /*title*/,
                                  FwWnd* /*page*/, int32_t /*order*/) {
    return 0;
  }
  virtual FwWnd* GetTabSheetPage(FwWnd* /*sheet*/) { return nullptr; }
  // Whether the window is a tab sheet, and its page count (0 for any
  // other window).
  virtual bool IsTabSheet(FwWnd* /*window*/) { return false; }
  virtual int32_t GetTabSheetPageCount(FwWnd* /*sheet*/) { return 0; }
  virtual int32_t AddPreferencesDialogPage(FwWnd* /*dialog*/, const CKL_WideString& /*name*/,
                                           FwWnd* /*page*/) {
    return 0;
  }
  virtual void RunPreferences(HWND /*parent*/, const CKL_WideString& /*page_name*/) {}

 protected:
  ~IReader_FrameHost() = default;
};

#endif  // APP_OBJECTS_APPLICATION_IREADER_FRAMEHOST_H_
