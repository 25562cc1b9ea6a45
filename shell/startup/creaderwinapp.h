// The program's application class: its InitInstance is the whole start-up
// (command line, single running copy, preferences, the kit's managers, the
// application object and the main frame) and its ExitInstance the whole
// shutdown. It is the application object's host: the program-wide values
// the object model asks for come from here.
#ifndef SHELL_STARTUP_CREADERWINAPP_H_
#define SHELL_STARTUP_CREADERWINAPP_H_

#include <cstdint>
#include <memory>

#include "app/chrome/creader_skinlist.h"
#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_apphost.h"
#include "platform/framework/fw_app.h"
#include "platform/kit/kit_workspace.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/startup/creader_commandline.h"
#include "shell/startup/reader_coremodules.h"
#include "shell/startup/reader_ebookengine.h"

class CMainFrame;
class CReader_App;
class CReader_RecentFileList;
class CReader_XFAAppHost;
class CXFA_App;
class CXFA_PDFFontProvider;

// The e-book engine library beside the program; it is an outside
// component and usually absent.
inline constexpr const char16_t* kEbookEngineLibrary = u"epub\\lectrix.dll";

class CReaderWinApp : public FwApp, public KitWorkspace, public IReader_AppHost {
 public:
  CReaderWinApp();
  ~CReaderWinApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnIdle(LONG count) override;
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // The application's own commands: the program as the default reader
  // (2272), the maker's home page (2210), ticket support (2335) and the
  // printer setup (57606).
  void OnSetDefaultReader();
  void OnUpdateSetDefaultReader(FwCmdUI* state);
  void OnHomePage();
  void OnTicketSupport();
  void OnPrintSetup();
  void OnUpdateAlwaysEnabled(FwCmdUI* state);
  // The about box (57664), modal.
  void OnAppAbout();
  // The device name of the printer chosen in the printer setup; empty
  // when none was chosen.
  CKL_WideString GetPrinterName();

  CReader_App* GetReaderApp() const { return app_.get(); }
  // Borrowed: the XFA engine's host, for the run.
  CReader_XFAAppHost* GetXFAAppHost() const { return xfa_host_.get(); }
  // Borrowed: the XFA engine (a CXFA_App) from start-up to shutdown, null
  // outside that time or when it could not be made. XFA forms open through
  // it; without it a file with XFA opens as a plain PDF.
  void* GetXFAApp() override;
  CMainFrame* GetMainFrame() const;
  CReader_SettingsStore* GetSettingsStore() { return &store_; }
  CReader_ProfStore* GetProfStore() { return switches_.get(); }
  CReader_CommandLine& GetCommandLine() { return command_line_; }
  bool IsEmbeddedRun() const { return embedded_; }
  bool IsEbookEnginePresent() const { return ebook_.IsPresent(); }

  // Work that must not be interrupted by repainting raises the count; the
  // page windows skip painting while it is above zero.
  void BeginPendingWork() { ++pending_work_; }
  void EndPendingWork() { --pending_work_; }

  // IReader_AppHost.
  int32_t IsCountZero() override { return pending_work_ <= 0 ? 1 : 0; }
  intptr_t GetEmbeddedFlag() override { return embedded_ ? 1 : 0; }
  CKL_WideString GetAppDataFolder() override;
  // The program's Password dialog.
  int32_t AskPassword(HWND parent, CKL_WideString& password) override;
  // Kept as the run-time state's pending password, replacing (and wiping)
  // any earlier one.
  void SetPendingOpenPassword(const CKL_WideString& password) override;
  // A plug-in tab of the plug-in template, which the first call makes and
  // registers with the document manager.
  int32_t GetSwitchValueCount(const CKL_WideString& name) override;
  bool GetSwitchValue(const CKL_WideString& name, int32_t index, CKL_WideString& value) override;
  HWND OpenPluginView(const CKL_WideString& title, int32_t make_visible,
                      const CReader_PluginCloseInfo* close_info) override;
  HWND OpenPluginViewWithPath(const CKL_WideString& title, const CKL_WideString& path,
                              int32_t make_visible, CReader_PluginWndHandler* handler) override;
  // Borrowed (the document manager owns it); null before the first tab.
  CKelstMultiDocTemplate* GetPluginTemplate() const { return plugin_template_; }
  IReader_XFADocHost* CreateXFADocHost(CReader_Document* document) override;
  // The trust preferences' safe reading mode, and its notice for an
  // address (dialog 1478).
  int32_t IsSafeReadingMode() override;
  // The JavaScript preference: without it no script runtime is made.
  int32_t IsScriptingEnabled() override;
  // The measurement units preference (0 points, 1 inches, 2 centimetres,
  // 3 picas), which property boxes and the print dialog show lengths in.
  int32_t GetMeasurementUnits() override;
  void ShowSafeReadingNotice(const CKL_WideString& address) override;
  // The framework's recent-file list (nothing before it is made).
  void GetRecentFiles(CKL_WideStringArray* files) override;
  void RemoveRecentFile(const CKL_WideString& path) override;
  void AddRecentFile(const CKL_WideString& path) override;
  void ResetRecentFileList() override;

  // The recent-file list (null while the size preference is 0). Borrowed:
  // valid until the size changes or the application ends.
  CReader_RecentFileList* GetRecentFileList() const;
  // Makes the list of size entries and reads it (size 0 makes none); then
  // reads the print-preview page count.
  void LoadRecentFileList(int size);
  // Writes the list, and the preview page count when it is not 0.
  void SaveRecentFileList();
  // Rebuilds the list with a new size and its menu, and tells the
  // application's listeners; true when a new list was made.
  bool SetRecentFileCount(int size);
  void AddToRecentFileList(LPCWSTR path) override;
  // Unless keep is set, drops every entry equal to path (exact
  // comparison), then tells the listeners. 0 when there is no list.
  int32_t RemoveFromRecentFileList(int32_t keep, const CKL_WideString& path);
  // The list's menu as the update of its first command makes it, for the
  // menu the frame shows before any popup opened.
  void RefreshRecentFileMenu();
  // Update of command 57616 and the commands 57616-57631.
  void OnUpdateRecentFileList(FwCmdUI* state);
  BOOL OnOpenRecentFileEntry(UINT id);
  // An elevated copy of the program with the command line, without a run
  // in this process.
  int32_t RunElevated(const CKL_WideString& command_line) override;
  // The reading history (made and loaded on first request, saved and
  // destroyed with the application object). a: a CReader_ViewState*, b:
  // the frame whose docking state goes with it; 1 when recorded.
  intptr_t AddToHistory(intptr_t a, intptr_t b) override;
  // a: the path (zero-terminated UTF-16), b: a CReader_ViewState* filled
  // from the history; 1 when the path is in it.
  intptr_t QueryHistory(intptr_t a, intptr_t b) override;
  // Borrowed: the history, made on first request.
  CReader_FileHistory* GetFileHistory();
  // Saves the history, when one was made, and destroys it.
  void SaveFileHistory();
  // The shell registration of a plug-in's file type (extension without its
  // dot), through the file-type registration object.
  int32_t IsFileTypeRegistered(const CKL_WideString& extension,
                               const CKL_WideString& prog_id) override;
  void WriteFileTypeEntries(const CKL_WideString& extension, const CKL_WideString& prog_id,
                            const CKL_WideString& description, const CKL_WideString& icon_path,
                            int32_t icon_index) override;

 private:
  // Opens the files named on the command line that exist: document-type
  // handlers first, then PDFs (no extension, ".pdf", a link to one, or
  // "%PDF" in the first bytes) and FDF files; others are skipped.
  void OpenCommandLineFiles();
  // Once: reads what the crash report left for the first idle moment.
  void CompleteCrashHandler();
  // Paints the shown main frame at once and puts it on the screen; once the
  // command line's documents have been opened, with the bars brought up to
  // date by an update pass first.
  void PresentMainFrame(bool documents_opened);
  // Handles the tool selections posted to the frame (the built-in Hand
  // tool's, then the stored tool's), oldest first, up to the first naming a
  // tool not registered yet, which stays queued with those after it.
  void HandlePostedToolSelections(CMainFrame* frame);
  // Loads the e-book engine beside the program and installs it for the
  // books; run at the first request for the engine.
  void LoadEbookEngine();
  // The books' loader: the one application object's LoadEbookEngine.
  static void LoadEbookEngineOnDemand();
  // The plug-in template, made on first use.
  CKelstMultiDocTemplate* PluginTemplate();
  // The XFA engine over the host, with the font provider over the PDFs'
  // own fonts handed to it; and their release, the provider first (its
  // fonts are made through the engine's font manager).
  void StartXFA();
  void StopXFA();
  // The menu that shows the recent-file list: the menu bar's own, or in
  // the tabbed-toolbar mode the program's copy (recent_menu_).
  HMENU RecentFileMenu();

  CReader_CommandLine command_line_;
  CReader_CoreModules core_;
  CReader_SettingsStore store_;
  std::unique_ptr<CReader_ProfStore> switches_;
  std::unique_ptr<CReader_XFAAppHost> xfa_host_;
  std::unique_ptr<CXFA_App> xfa_app_;
  std::unique_ptr<CXFA_PDFFontProvider> xfa_fonts_;
  std::unique_ptr<CReader_App> app_;
  std::unique_ptr<CReader_FileHistory> history_;
  // 1 while the plain look is the chosen one; the skin list keeps it.
  int m_bClassicLook = 0;
  // Made in InitInstance, before the look.
  std::unique_ptr<CReader_SkinList> m_pSkinList;
  // The PDF and FDF templates with their servers (the PDF template itself
  // belongs to the document manager).
  CReader_DocTemplates templates_;
  CKelstMultiDocTemplate* plugin_template_ = nullptr;
  CReader_EbookEngine ebook_;
  // Set from the core's start to the run's end: an engine loaded meanwhile
  // starts at once.
  bool ebook_start_due_ = false;
  bool embedded_ = false;
  // The bookstore client is installed once the frame is about to be made.
  bool bookstore_installed_ = false;
  int32_t pending_work_ = 0;
  HMENU recent_menu_ = nullptr;  // owned (DestroyMenu)
  bool started_ = false;
  bool crash_handler_complete_ = false;
};

// The one application object of the process, or null outside its life.
CReaderWinApp* Reader_GetWinApp();

// Stops idle processing for 100 ms (timer 1000 on window), so that an
// accessibility client's questions are not interleaved with idle updates.
void Reader_SuspendIdle(HWND window);
// The idle-allowed flag.
bool Reader_IsIdleAllowed();

#endif  // SHELL_STARTUP_CREADERWINAPP_H_
