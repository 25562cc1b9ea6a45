// Everything the script object layer asks of the application, one operation
// per call. Documents and page views cross it as opaque handles, windows as
// HWND. Every operation has a body that answers what the layer expects when
// the thing is absent (no document, no window, no service), so a host
// overrides only what it has. The reader implements it over its application
// object; the apirun command and the tests implement it themselves.
//
// Called on the UI thread only, from inside script runs.
#ifndef JS_API_IJS_SCRIPTHOST_H_
#define JS_API_IJS_SCRIPTHOST_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_document.h"
#include "platform/system/win_fwd.h"

class CJS_GlobalStore;
class CPDF_InteractiveForm;
class CReader_Document;
class CReader_MediaAnnotModule;
class CReader_PageView;

class IJS_ScriptHost {
 public:
  virtual ~IJS_ScriptHost() = default;

  // The text of a message of the JavaScript module; the base body reads the
  // module's own string table (an empty text for an unknown id).
  virtual CKL_WideString LoadModuleString(uint32_t id);
  // The secure reading mode preference.
  virtual bool IsSecureReadingMode() { return false; }
  // A message box over `owner` (flags as the Win32 call: 0x30 is a warning
  // icon with an OK button; an empty caption gives the main frame's title).
  // Answers the button pressed, 0 when nothing was shown.
  virtual int32_t MessageBox(HWND owner, const CKL_WideString& text, const CKL_WideString& caption,
                             uint32_t flags) {
    return 0;
  }
  virtual HWND GetMainFrameWnd() { return nullptr; }

  // Open documents. Borrowed handles: valid while the document is open.
  virtual int32_t GetDocumentCount() { return 0; }
  virtual CReader_Document* GetDocument(int32_t index) { return nullptr; }
  virtual CReader_Document* GetActiveDocument() { return nullptr; }
  // 1 for a dynamic XFA form, 2 for a static XFA form, 0 otherwise, -1 for a
  // document without a file.
  virtual int32_t GetFormKind(CReader_Document* document) { return 0; }
  // The core form of the document's interactive form; null without one.
  virtual CPDF_InteractiveForm* GetCoreForm(CReader_Document* document) { return nullptr; }
  // Per-document data filed under a key; null when none was set.
  virtual void* GetPrivateData(CReader_Document* document, void* key) { return nullptr; }
  virtual void SetPrivateData(CReader_Document* document, void* key, void* value) {}
  // The current page view of the document's active view, and its window.
  virtual CReader_PageView* GetCurrentPageView(CReader_Document* document) { return nullptr; }
  virtual HWND GetPageViewWindow(CReader_PageView* page_view) { return nullptr; }

  // The alert dialog of app.alert: answers the button code, 0 when no dialog
  // could be shown. The base body runs the module's alert dialog over the
  // page view's window, else the main frame.
  virtual int32_t ShowAlertDialog(CReader_PageView* page_view, const CKL_WideString& message,
                                  const CKL_WideString& title, int32_t button_set, int32_t icon);
  // The look of the script dialogs: their texts in the active language for
  // the template id (the module's own texts stay where there is none), the
  // program's theme, and the background colour (0xBBGGRR) the theme gives
  // the window. The base bodies keep the plain look.
  virtual void ApplyDialogTexts(HWND dialog, uint32_t template_id) {}
  virtual void ApplyTheme(HWND window) {}
  virtual uint32_t GetThemeBackgroundColor(HWND window);
  // A screen point in the page view window's client coordinates; the base
  // body converts with the window GetPageViewWindow gives.
  virtual void PageViewScreenToClient(CReader_PageView* page_view, int32_t& x, int32_t& y);

  // The count of script dialogs up: raised while an alert is shown.
  virtual void BeginScriptDialog() {}
  virtual void EndScriptDialog() {}
  // The response dialog of app.response: true with the answer when it ended
  // with OK; false when it ended otherwise or could not be shown. The base
  // body runs the module's response dialog, owned as the alert.
  virtual bool ShowResponseDialog(CReader_PageView* page_view, const CKL_WideString& question,
                                  const CKL_WideString& title, const CKL_WideString& default_answer,
                                  const CKL_WideString& label, bool password,
                                  CKL_WideString& answer);
  // Tracks a pop-up menu at the screen point; the identifier of the chosen
  // entry, 0 when it was dismissed. The base body shows it 2 pixels above
  // the point, owned by the main frame (nothing without one).
  virtual uint32_t TrackPopupMenu(HMENU menu, int32_t x, int32_t y);
  // The file dialog of app.browseForDoc: true with the chosen path (this
  // system's form) when the user chose one. The base body shows the
  // system's open or save dialog for PDF files over the main frame.
  virtual bool BrowseForDocument(bool save, const CKL_WideString& initial_name,
                                 CKL_WideString& chosen_path);
  // Runs the menu item of that name after the script returns; nothing for a
  // name no item bears.
  virtual void ExecuteMenuItem(const CKL_ByteString& name) {}
  virtual void LaunchURL(const CKL_WideString& url) {}
  virtual void SendMail(const CKL_WideString& to, const CKL_WideString& cc,
                        const CKL_WideString& bcc, const CKL_WideString& subject,
                        const CKL_WideString& message, int32_t show_ui) {}
  // A new empty document, or an opened one; null when none was made.
  virtual CReader_Document* NewDocument() { return nullptr; }
  virtual CReader_Document* OpenDocument(const CKL_WideString& path, int32_t flags, int32_t show,
                                         const CKL_WideString& password) {
    return nullptr;
  }
  // Shows core (owned, taken whatever the outcome) as a new untitled
  // document window titled title. Borrowed: its document, or null when no
  // window was made.
  virtual CReader_Document* OpenCoreDocument(std::unique_ptr<CPDF_Document> core,
                                             const CKL_WideString& title) {
    return nullptr;
  }
  // The document's file path; empty for a document without a file.
  virtual CKL_WideString GetDocumentFilePath(CReader_Document* document) { return {}; }

  // The JavaScript Console.
  virtual void ShowConsole() {}
  virtual void HideConsole() {}
  virtual void ClearConsole() {}
  virtual void ConsolePrintln(const CKL_WideString& text) {}

  // Milliseconds a script run may take; 0 for no limit.
  virtual uint32_t GetRunBudget() { return 0; }

  // The per-user data folder (UTF-8); empty: no global store file.
  virtual std::string GetUserDataFolder() { return {}; }
  // The key of the global store file; the base body gives the key shipped
  // with the installation. Anything but 100 bytes means no store file is
  // read or written.
  virtual std::vector<uint8_t> GetGlobalStoreKey();
  // The store shared by every runtime, counted per user; null when the
  // host keeps none.
  virtual CJS_GlobalStore* AddRefGlobalStore() { return nullptr; }
  virtual void ReleaseGlobalStore() {}

  // Full-screen mode of the viewer.
  virtual bool IsFullScreen() { return false; }
  virtual void SetFullScreen(bool on) {}
  // Pages of the document's current view: the page count, the 0-based index
  // of the current page (-1 when the document has no view or no current
  // page), and showing a page by index (an index outside the document does
  // nothing).
  virtual int32_t GetPageCount(CReader_Document* document) { return 0; }
  virtual int32_t GetCurrentPageIndex(CReader_Document* document) { return -1; }
  virtual void GoToPage(CReader_Document* document, int32_t index) {}

  // The user name of the program's process; empty when unknown.
  virtual CKL_WideString GetLoginName() { return {}; }
  // Hands the calculate switch to the document's interactive form; nothing
  // for a document without one.
  virtual void SetCalculateEnabled(CReader_Document* document, bool enabled) {}
  // The installed printers as the document's print job lists them; false
  // when no print job could be made.
  virtual bool GetPrinterNames(CReader_Document* document, std::vector<CKL_WideString>& names) {
    return false;
  }
  // Form-field highlighting of the form-filling service; each answers false
  // when there is no such service. Colours are 0xBBGGRR.
  virtual bool GetRuntimeHighlight(bool& on) { return false; }
  virtual bool SetRuntimeHighlight(bool on) { return false; }
  virtual bool GetRuntimeHighlightColor(uint32_t& color) { return false; }
  virtual bool SetRuntimeHighlightColor(uint32_t color) { return false; }

  // The multimedia annotation module ("MediaAnnot"), made for the
  // application when it has none; null when there is none.
  virtual CReader_MediaAnnotModule* GetMediaAnnotModule() { return nullptr; }
};

#endif  // JS_API_IJS_SCRIPTHOST_H_
