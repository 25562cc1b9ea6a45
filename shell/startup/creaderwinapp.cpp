// Start-up, shutdown, the message filter and idle time of the program.
#include "shell/startup/creaderwinapp.h"

#include "app/chrome/bars/ireader_accountclient.h"
#include "app/chrome/controls/reader_path.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/look/creader_pngimage.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/core/log/reader_log.h"
#include "app/hft/hft_tables.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_kitcallbacks.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookstore/creader_bookstoreclient.h"
#include "bookstore/reader_updatecheck.h"
#include "dialogs/cpdf_dlgpassword.h"
#include "dialogs/creader_dlgwelcome.h"
#include "epub/cepub_engine.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/framework/fw_view.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/kit/kit_managers.h"
#include "platform/settings/settings_save_scope.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/reader_shortcut.h"
#include "shell/hft/hft_app_tables.h"
#include "shell/startup/creader_crashreport.h"
#include "shell/startup/reader_coremodules.h"
#include "shell/startup/reader_moduletable.h"
#include "shell/startup/reader_printadapters.h"
#include "shell/xfa/creader_xfaapphost.h"
#include "shell/xfa/creader_xfadochost.h"
#include "tools/text/creader_pagetext.h"
#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/script/xfa_scriptglue.h"

namespace creaderwinapp {

CReaderWinApp* g_app = nullptr;
bool g_idle_allowed = true;
constexpr UINT_PTR kIdleTimer = 1000;
constexpr KL_UINT16 kChineseSimplified = 49007;

void ResumeIdle(HWND window, UINT, UINT_PTR id, DWORD) {
  g_idle_allowed = true;
  KillTimer(window, id);
}

// The text from the last "/" of the whole command line, trimmed.
bool EndsWithEmbeddingSwitch(const std::vector<std::u16string>& arguments) {
  std::u16string line;
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (i > 1) line += u' ';
    line += arguments[i];
  }
  const size_t slash = line.rfind(u'/');
  if (slash == std::u16string::npos) return false;
  std::u16string tail = line.substr(slash);
  while (!tail.empty() && (tail.back() == u' ' || tail.back() == u'\t')) tail.pop_back();
  return tail == u"/Embedding";
}

// The application object obtains a missing language file like an add-on.
void RequestLanguageFile(const CKL_WideString& file_name,
                         Reader_LanguageFileCompletion completion) {
  if (CReader_App* app = Reader_GetApp())
    app->ReportMissingAddOn(CKL_ByteString::FromUnicode(file_name), 0,
                            reinterpret_cast<intptr_t>(completion));
}

std::vector<std::u16string> CommandLineArguments() {
  std::vector<std::u16string> arguments;
  int count = 0;
  if (LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) arguments.emplace_back(argv[i]);
    ::LocalFree(argv);
  }
  return arguments;
}

bool IsCrashReportRun() {
  const std::vector<std::u16string> arguments = CommandLineArguments();
  return arguments.size() > 1 && arguments[1] == kReaderCrashReportSwitch;
}

}  // namespace creaderwinapp

CReaderWinApp* Reader_GetWinApp() { return creaderwinapp::g_app; }

void Reader_SuspendIdle(HWND window) {
  creaderwinapp::g_idle_allowed = false;
  SetTimer(window, creaderwinapp::kIdleTimer, 100, creaderwinapp::ResumeIdle);
}

bool Reader_IsIdleAllowed() { return creaderwinapp::g_idle_allowed; }

CReaderWinApp::CReaderWinApp() : FwApp(nullptr) {
  creaderwinapp::g_app = this;
  // The values that cost the most to read wait for the first idle moment,
  // after the first page is shown.
  Reader_InstallCrashHandler(nullptr, true);
  // The UI manager and the kit's callbacks are the object model's; they
  // are installed before the application object that uses them is made.
  Reader_InstallUIManager();
  xfa_host_ = std::make_unique<CReader_XFAAppHost>();
  // The XFA engine runs scripts only through the services installed here,
  // before any XFA application object is made.
  XFA_InstallScriptServices();
  XFA_InstallSOMBindings();
  app_ = std::make_unique<CReader_App>();
  Reader_SetApp(app_.get());
  app_->SetAppHost(this);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize];
  Reader_FillModuleFactoryTable(table);
  app_->SetModuleFactoryTable(table);
  // The engine library and the libraries it links cost a start several
  // milliseconds; a run loads it when a book first asks for the engine.
  EPUB_InstallEngineLoader(&CReaderWinApp::LoadEbookEngineOnDemand);
}

IReader_XFADocHost* CReaderWinApp::CreateXFADocHost(CReader_Document* document) {
  return new CReader_XFADocHost(document);
}

CReaderWinApp::~CReaderWinApp() {
  // A load still pending would reach this object.
  EPUB_InstallEngineLoader(nullptr);
  if (Reader_GetDocTemplates() == &templates_) Reader_SetDocTemplates(nullptr);
  StopXFA();
  xfa_host_.reset();
  SaveFileHistory();
  if (app_) app_->SetAppHost(nullptr);
  Reader_SetApp(nullptr);
  app_.reset();
  if (recent_menu_) DestroyMenu(recent_menu_);
  if (m_pSkinList && Reader_GetSkinList() == m_pSkinList.get()) Reader_SetSkinList(nullptr);
  Reader_RestoreCrashHandler();
  if (creaderwinapp::g_app == this) creaderwinapp::g_app = nullptr;
}

void* CReaderWinApp::GetXFAApp() { return static_cast<void*>(xfa_app_.get()); }

void CReaderWinApp::StartXFA() {
  if (xfa_app_ || !xfa_host_) return;
  xfa_app_.reset(XFA_CreateApp(xfa_host_.get()));
  xfa_host_->SetApp(app_.get());
  if (!xfa_app_) return;
  xfa_fonts_.reset(XFA_CreatePDFFontProvider());
  if (xfa_fonts_) xfa_app_->SetFontProvider(xfa_fonts_.get());
}

void CReaderWinApp::StopXFA() {
  if (xfa_app_ && xfa_fonts_) xfa_app_->SetFontProvider(nullptr);
  xfa_fonts_.reset();
  xfa_app_.reset();
}

void CReaderWinApp::LoadEbookEngineOnDemand() {
  if (creaderwinapp::g_app) creaderwinapp::g_app->LoadEbookEngine();
}

void CReaderWinApp::LoadEbookEngine() {
  char16_t path[4096] = {};
  const DWORD n = GetModuleFileNameW(nullptr, reinterpret_cast<LPWSTR>(path), 4096);
  // A path that is unknown or cut names no folder of ours.
  if (n == 0 || n >= 4096) return;
  std::u16string folder(path, n);
  const size_t slash = folder.find_last_of(u"\\/");
  folder = slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash + 1);
  const std::u16string library = folder + kEbookEngineLibrary;
  // The engine is an outside component; without it EPUB and TXT opens fail
  // quietly later. The books reach it through their own seam.
  if (!ebook_.Load(library.c_str())) return;
  EPUB_InstallEngine(&Reader_GetEbookEntryPoint);
  // Loaded after the core started: the engine starts at once.
  if (ebook_start_due_) ebook_.Start();
}

CMainFrame* CReaderWinApp::GetMainFrame() const {
  return m_pMainWnd && m_pMainWnd->IsKindOf(&CMainFrame::kClass)
             ? static_cast<CMainFrame*>(m_pMainWnd)
             : nullptr;
}

int32_t CReaderWinApp::AskPassword(HWND parent, CKL_WideString& password) {
  CPDF_DlgPassword dialog(FwWnd::FromHandle(parent));
  if (dialog.DoModal() != IDOK) return 0;
  password = dialog.GetPassword();
  return 1;
}

void CReaderWinApp::SetPendingOpenPassword(const CKL_WideString& password) {
  // One pending password for every source: the document open takes it.
  CKL_WideString& pending = Reader_GetRuntimeState().csPassword;
  Reader_WipePassword(pending);
  pending = password;
}

CKL_WideString CReaderWinApp::GetAppDataFolder() {
  CKL_WideString path;
  return Reader_GetAppDataFolder(path);
}

BOOL CReaderWinApp::InitInstance() {
  // The run a crashed copy starts shows its dialog and ends; it takes no
  // part in the switches or the single running copy.
  if (creaderwinapp::IsCrashReportRun()) {
    // A fault of this run is reported too, but starts no further run.
    Reader_InstallCrashHandler("");
    SetRegistryKey(u"Tanvik");
    m_pszProfileName = u"Pagory";
    Reader_InitLanguage();
    Reader_RunCrashReportSwitch(creaderwinapp::CommandLineArguments());
    return FALSE;
  }
  if (!FwOleInit()) {
    CKL_WideString text;
    Reader_LoadString(text, 100);
    if (text.IsEmpty())
      text = u"OLE initialization failed.  Make sure the version of the OLE libraries is correct.";
    FwMessageBox(text, MB_OK);
    return FALSE;
  }
  FwOleGetMessageFilter()->Revoke();
  FwEnableControlContainer();
  if (!core_.Start()) return FALSE;
  // The interface's pictures: the built-in set, and the kit's image loads
  // through the program's PNG decoding.
  Reader_InstallBuiltinPictures();
  Reader_InstallKitImageCodecs();
  StartXFA();
  ebook_start_due_ = true;
  if (ebook_.IsPresent()) ebook_.Start();
  Reader_OpenLog();
  HFT_InstallCoreBuilders();
  HFT_InstallAppBuilders();
  HFT_BuildTables();

  CKL_WideString name;
  Reader_LoadString(name, 62010);
  m_pszAppName = name;
  GetModuleState()->SetAppName(m_pszAppName);
  SetRegistryKey(u"Tanvik");
  m_pszProfileName = u"Pagory";

  FwCommandLineInfo info;
  command_line_.ParseCommandLine(info);
  if (!creaderwinapp::EndsWithEmbeddingSwitch(command_line_.GetArguments()))
    SetRegistryBase(u"Windows");

  CReader_Preferences& preferences = Reader_GetPreferences();
  {
    // The settings reading creates the missing keys of the preferences and
    // of the recent files: one save of the hive for all of them.
    plat::SettingsSaveScope one_save;
    preferences.Load(app_->GetSettingsStore(), app_->GetDeploymentStore());
    // The policies are read: the bookstore plug-in maps while the frame is
    // made, up to its load there.
    app_->PrefetchPlugins();
    LoadRecentFileList(preferences.nRecentlyUseListSize);
  }
  SetDpiAware();

  templates_.Create(this);
  Reader_SetDocTemplates(&templates_);

  // The print switches print before anything else is shown.
  Reader_InstallPrinting();
  // A printing run ends before any idle moment.
  if (info.m_nShellCommand == FwCommandLineInfo::FilePrint ||
      info.m_nShellCommand == FwCommandLineInfo::FilePrintTo)
    CompleteCrashHandler();
  if (!command_line_.ProcessRegistrySwitches(info)) return FALSE;
  embedded_ = info.m_bRunEmbedded != FALSE;
  app_->SetEmbeddedFlag(embedded_ ? 1 : 0);
  if (command_line_.CheckSingleInstance()) {
    command_line_.ReleaseStartupMutex();
    return FALSE;
  }

  Reader_SetLanguageFileRequestHook(&creaderwinapp::RequestLanguageFile);
  Reader_InitLanguage();
  if (Reader_IsTranslationActive() && Reader_UILanguageId() == creaderwinapp::kChineseSimplified)
    Reader_PrepareChineseFontGlobals();
  Reader_InstallAddOnMissingHandler();
  Reader_InstallPageText();
  InitMouseManager();
  InitContextMenuManager();
  InitKeyboardManager();
  Reader_InstallKitCallbacks();

  // No balloon, icon and description shown, descriptions at most 200
  // pixels wide, square corners, bold label, colours left to the look.
  KitTooltipParams tips;
  InitTooltipManager(kKitTooltipAll, tips);

  Reader_RegisterStyleClasses();
  m_pSkinList = std::make_unique<CReader_SkinList>(&m_bClassicLook);
  Reader_SetSkinList(m_pSkinList.get());
  const bool default_style = m_bClassicLook != 0 || m_pSkinList->GetCurrent() == -1;
  Reader_SetDefaultStyle(default_style ? "CDefaultStyle" : "CReaderStyle");

  // The caption bar loads the saved login when the frame is made, and the
  // plug-ins ask for the proxy and the request parameters from then on.
  Reader_InstallBookstoreClient();
  bookstore_installed_ = true;
  auto* frame =
      new CMainFrame(app_->GetSettingsStore(), app_->GetDeploymentStore(), app_.get(), embedded_);
  m_pMainWnd = frame;
  const bool shown_now = !embedded_ && !info.m_bRunAutomated;
  if (shown_now) {
    frame->MaximiseBeforeFirstLayout();
    frame->HoldUpdatePasses();
  }
  if (!frame->LoadFrame(kMainMenuId, kMainFrameStyle)) {
    m_pMainWnd = nullptr;
    return FALSE;
  }
  RefreshRecentFileMenu();
  // The menus and toolbars are built: the modules give their own commands
  // the texts of the language the program starts in, as after a switch
  // (without it some kept the captions they were made with).
  app_->FireUILanguageChanged();
  if (!shown_now) {
    command_line_.ReleaseStartupMutex();
    return TRUE;
  }

  app_->FireBeforeShowMainWindow();
  DragAcceptFiles(frame->m_hWnd, FALSE);
  // The stored placement has shown the window in its saved state already;
  // a plain show command would take a saved maximised window back to its
  // normal rectangle.
  int show = SW_SHOWMAXIMIZED;
  if (frame->HasStoredPlacement()) {
    show = m_nCmdShow;
    const bool plain = show == SW_SHOWNORMAL || show == SW_SHOW || show == SW_SHOWDEFAULT;
    if (plain && IsZoomed(frame->m_hWnd)) show = SW_SHOWMAXIMIZED;
  }
  ShowWindow(frame->m_hWnd, show);
  // The painted frame goes on the screen whole (a flush inside a bar's
  // paint would present it half painted): before the documents open when
  // there are none, else once they are open, so the start page or the
  // plug-in tab they cover is not painted for nothing first.
  const bool documents_due =
      preferences.bLastSession || command_line_.GetSwitchParser().GetValueCount(u"file") > 0;
  if (!documents_due) PresentMainFrame(false);
  app_->BroadcastMainWindowShown();
  // A skin that cannot be drawn in full falls back to the plain look.
  if (m_pSkinList->IsSkinMissing() || m_pSkinList->IsSkinIncomplete())
    Reader_SetDefaultStyle("CDefaultStyle");
  // The update check runs on its own and is never waited for here.
  Reader_StartUpdateCheck(frame->m_hWnd, &frame->GetStatusBarWindow());
  // A saved login that asks for it signs in at start (the caption bar read
  // the record when it was made).
  if (CReader_LoginRecord::Get()->IsAutoLogin() && frame->GetCaptionBar().m_hWnd)
    frame->GetCaptionBar().LogIn(1, 0);

  if (preferences.bLastSession) frame->RestoreLastSession();
  OpenCommandLineFiles();
  if (documents_due) PresentMainFrame(true);
  command_line_.ReleaseStartupMutex();
  if (FwView* view = Reader_GetActiveView()) ::SetFocus(view->m_hWnd);

  if (preferences.bShowWelcomeDlg) {
    CReader_DlgWelcome welcome(&preferences, frame);
    welcome.DoModal();
  }
  app_->FireStartupDone();
  started_ = true;
  return TRUE;
}

void CReaderWinApp::PresentMainFrame(bool documents_opened) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return;
  if (documents_opened) {
    // The bars are painted as the first idle pass would leave them for the
    // open documents (the tools selected at start, the states of the update
    // pass, the zoom the view reported): else the queued selections, that
    // pass and the zoom timer change what was just painted and paint it
    // again.
    frame->GetStatusBarWindow().ShowPendingZoom();
    HandlePostedToolSelections(frame);
  }
  // One pass for the open documents and for whatever asked for one while
  // the frame was being made.
  if (frame->ReleaseUpdatePasses() || documents_opened) frame->RunUpdatePass();
  UpdateWindow(frame->m_hWnd);
  GdiFlush();
}

void CReaderWinApp::HandlePostedToolSelections(CMainFrame* frame) {
  MSG message{};
  while (::PeekMessageW(&message, frame->m_hWnd, kReaderSetToolMessage, kReaderSetToolMessage,
                        PM_NOREMOVE) &&
         frame->NamesRegisteredTool(message.wParam) &&
         ::PeekMessageW(&message, frame->m_hWnd, kReaderSetToolMessage, kReaderSetToolMessage,
                        PM_REMOVE))
    ::DispatchMessageW(&message);
}

void CReaderWinApp::OpenCommandLineFiles() {
  CMainFrame* frame = GetMainFrame();
  const CReader_SwitchParser& parser = command_line_.GetSwitchParser();
  const int count = parser.GetValueCount(u"file");
  for (int i = 0; i < count && frame; ++i) {
    CKL_WideString path;
    parser.GetValueAt(u"file", i, path);
    if (path.GetLength() >= 2 && path[0] == u'"' && path[path.GetLength() - 1] == u'"')
      path = path.Mid(1, path.GetLength() - 2);
    if (path.IsEmpty() || !PathFileExistsW(path) || PathIsDirectoryW(path)) continue;
    const bool pdf_content = Reader_IsPDFContent(path);
    if (app_->OpenWithHandler(path) != 0) continue;
    CKL_WideString extension = Reader_GetPathExtension(path);
    if (extension.CompareNoCase(u".lnk") == 0) {
      // The link's target is what opens: a link file is no document.
      const CKL_WideString target = Reader_ResolveShortcut(path);
      if (!target.IsEmpty()) path = target;
      extension = Reader_GetPathExtension(path);
    }
    if (extension.IsEmpty() || extension.CompareNoCase(u".pdf") == 0 || pdf_content) {
      frame->OpenPDFDocument(path);
    } else if (extension.CompareNoCase(u".fdf") == 0) {
      FwDocument* document = nullptr;
      frame->OpenFDFFile(path, &document, nullptr);
    }
  }
}

int CReaderWinApp::ExitInstance() {
  // The main frame's close unloads the modules; a run whose frame went
  // without closing (embedded, or a window destroyed directly) ends them here,
  // while the e-book engine still runs: the book module closes its open books
  // through the engine.
  if (app_ && app_->AreModulesReady()) app_->ReleaseModulesAndPlugins();
  // A run that never needed the engine does not load it now.
  EPUB_InstallEngineLoader(nullptr);
  ebook_start_due_ = false;
  ebook_.Stop();
  Reader_UninstallKitImageCodecs();
  Reader_UninstallBuiltinPictures();
  StopXFA();
  core_.Stop();
  KitWorkspace::CleanUp();
  HFT_ShutdownTables();
  SaveRecentFileList();
  // The settings records go before the log closes: a late save may log.
  if (bookstore_installed_) Reader_UninstallBookstoreClient();
  bookstore_installed_ = false;
  Reader_CloseLog();
  return FwApp::ExitInstance();
}

BOOL CReaderWinApp::PreTranslateMessage(MSG* msg) {
  if (app_ && app_->PreTranslateMessage(msg)) return TRUE;
  return FwApp::PreTranslateMessage(msg);
}

void CReaderWinApp::CompleteCrashHandler() {
  if (crash_handler_complete_) return;
  crash_handler_complete_ = true;
  Reader_CompleteCrashHandler();
}

BOOL CReaderWinApp::OnIdle(LONG count) {
  CompleteCrashHandler();
  if (!creaderwinapp::g_idle_allowed) return FALSE;
  return FwApp::OnIdle(count);
}
