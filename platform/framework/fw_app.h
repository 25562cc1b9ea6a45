// The application object: one per module that uses the framework, bound to
// the module whose image holds it.
#ifndef PLATFORM_FRAMEWORK_FW_APP_H_
#define PLATFORM_FRAMEWORK_FW_APP_H_

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_thread.h"
#include "platform/settings/reg_api.h"

class FwDC;
class FwDocManager;
class FwDocTemplate;
class FwDocument;
class FwPrintDialog;
struct PRINTDLGW;

// What the command line asks for; the program fills it as a side product
// of its own parsing.
class FwCommandLineInfo : public FwObject {
 public:
  enum ShellCommand {
    FileNothing = -1,
    FileNew = 0,
    FileOpen = 1,
    FilePrint = 2,
    FilePrintTo = 3,
    FileDDE = 4,
    AppUnregister = 5,
  };
  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  ShellCommand m_nShellCommand = FileNew;
  CKL_WideString m_strFileName;
};

class FwRecentFileList;

class FwApp : public FwThread {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // Binds to the module whose code constructs it (the caller's image) and
  // records itself there; app_name, when given, becomes the module's
  // application name.
  explicit FwApp(const char16_t* app_name = nullptr);
  ~FwApp() override;

  virtual BOOL InitApplication() { return TRUE; }
  int ExitInstance() override;

  // Settings: under HKEY_CURRENT_USER\Software\<key>\<profile>\<section>
  // once a registry key is set, in the private INI file "<profile>.ini" in
  // the settings folder before that.
  void SetRegistryKey(const char16_t* key);
  // Returns an owned key (RegCloseKey), or null before SetRegistryKey or
  // on failure.
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(const char16_t* section);
  UINT GetProfileInt(const char16_t* section, const char16_t* entry, int default_value);
  CKL_WideString GetProfileString(const char16_t* section, const char16_t* entry,
                                  const char16_t* default_value = nullptr);
  // Returns an owned buffer (delete[]) and its size; FALSE when missing.
  BOOL GetProfileBinary(const char16_t* section, const char16_t* entry, BYTE** data, UINT* size);
  BOOL WriteProfileInt(const char16_t* section, const char16_t* entry, int value);
  // A null value deletes the entry; a null entry deletes the section.
  BOOL WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value);
  BOOL WriteProfileBinary(const char16_t* section, const char16_t* entry, const BYTE* data,
                          UINT size);

  // A message box owned by the main window's last active popup, captioned
  // with the application name.
  virtual int DoMessageBox(const char16_t* text, UINT type, UINT help_id);

  // Exits: WM_CLOSE to the main window.
  void OnAppExit();

  // Documents, through the document manager (made by the first template).
  // Takes ownership of the template.
  void AddDocTemplate(FwDocTemplate* doc_template);
  // Borrowed answer: the document opened or activated, or null.
  virtual FwDocument* OpenDocumentFile(LPCWSTR path);
  // The framework's File New and File Open (ID_FILE_NEW, ID_FILE_OPEN), for
  // the program's command table.
  void OnFileNew();
  void OnFileOpen();
  // FALSE when the user cancelled one of the save questions.
  BOOL SaveAllModified();
  void CloseAllDocuments(BOOL end_session);
  // The recent-file list's entry point: adds to m_pRecentFileList when
  // LoadStdProfileSettings made it.
  virtual void AddToRecentFileList(LPCWSTR path);
  // Makes the list ("Recent File List", "File%d", ID_FILE_MRU_FILE1, up to
  // max entries, names shown up to 30 characters) and reads it; max 0
  // makes no list.
  void LoadStdProfileSettings(UINT max = 4);
  // ID_FILE_MRU_FILE1's update handler and the range's command handler:
  // an entry that fails to open leaves the list; an id naming no entry
  // does nothing.
  void OnUpdateRecentFileMenu(FwCmdUI* state);
  BOOL OnOpenRecentFile(UINT id);
  FwRecentFileList* m_pRecentFileList = nullptr;  // owned; written by ExitInstance
  FwDocManager* m_pDocManager = nullptr;          // owned

  // Disables (FALSE) or enables the application's modeless windows around
  // a modal run; calls nest, and only the first disabling and the last
  // enabling reach the main window's EnableModeless. An enabling without a
  // disabling is ignored.
  virtual void EnableModeless(BOOL enable);
  // How many disablings are still open (0 when the UI is enabled).
  int GetModelessDisableCount() const { return modeless_disabled_; }

  // The application's printer: m_hDevNames and m_hDevMode, movable blocks
  // null until chosen, kept for the process and never saved. Callers lock
  // and unlock them around each use.
  //
  // Makes the blocks the selection; the previous ones are freed (unless
  // they are the same) when free_old says so.
  void SelectPrinter(HGLOBAL dev_names, HGLOBAL dev_mode, BOOL free_old = TRUE);
  // Fills an empty selection with the default printer's, unless no_default.
  void UpdatePrinterSelection(BOOL no_default);
  // Hands the selection (filled with the default's when empty) to the
  // record's hDevNames and hDevMode; FALSE when there is none.
  BOOL GetPrinterDeviceDefaults(PRINTDLGW* pd);
  // Runs the dialog on the selection. When the selection names a printer
  // that is gone, or a DEVMODE of another printer, it is dropped and the
  // dialog runs once more on the default. On OK the dialog's blocks become
  // the selection. IDOK or IDCANCEL.
  virtual INT_PTR DoPrintDialog(FwPrintDialog* dialog);
  // A DC of the selection; FALSE when there is none.
  BOOL CreatePrinterDC(FwDC& dc);
  // ID_FILE_PRINT_SETUP: the setup form through DoPrintDialog.
  void OnFilePrintSetup();

  CKL_WideString m_pszAppName;
  CKL_WideString m_pszRegistryKey;
  CKL_WideString m_pszProfileName;
  CKL_WideString m_lpCmdLine;
  CKL_WideStringArray m_arguments;  // the command line's arguments after the program
  int m_nCmdShow = SW_SHOWNORMAL;
  HINSTANCE m_hInstance = nullptr;
  HGLOBAL m_hDevMode = nullptr;
  HGLOBAL m_hDevNames = nullptr;
  int m_nNumPreviewPages = 0;

  FwModuleState* GetModuleState() const { return module_; }

 private:
  FwModuleState* module_;
  int modeless_disabled_ = 0;
};

// The framework's message box of the current application (or a plain one
// before it exists): text or a string id.
int FwMessageBox(const char16_t* text, UINT type = MB_OK, UINT help_id = 0);
int FwMessageBox(UINT string_id, UINT type = MB_OK, UINT help_id = 0);

// The framework library's own module (its resource pack registered).
HMODULE FwFrameworkModule();
// Loads a string: the current resource module first, then the framework's
// own strings. Empty when neither has it.
CKL_WideString FwLoadString(UINT id);

// The process entry: the current module's application runs InitApplication,
// InitInstance (FALSE: ExitInstance and its code), Run. The command line
// is kept on the application.
int FwAppMain(int argc, char** argv);

#endif  // PLATFORM_FRAMEWORK_FW_APP_H_
