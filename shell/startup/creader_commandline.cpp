#include "shell/startup/creader_commandline.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_dlgcommandlinehelp.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/settings/reg_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"
#include "shell/desktop/reader_registration.h"
#include "shell/startup/reader_fileprintjob.h"

namespace {

constexpr const char* kUsageLines[] = {
    "Here are some command lines that can be used with Kelst Reader using the following syntax:",
    "<Reader Path> [/register] | [PDF Path] [/pwd] [/p | /pt <PDFPath> [Printer]] [/A [...] [...] "
    "...]",
    "\nCommand\t\t\t\t\tDescription",
    "/register\t\t\t\tSet Kelst Reader as the default reader",
    "/pwd <password>\t\t\t\tInput the password of the protected PDF documents",
    "/p <PDF Path>\t\t\t\tPrint the document with default printer",
    "/t <PDF Path> [Priter]\t\t\tPrint the document with designated printer",
    "<PDF Path> /A [...] [...] ..\t\tOpen a PDF document with a command that specifies exactly "
    "what to display, and how to display it",
};

Reader_FilePrintJobFactory g_print_job_factory = nullptr;

std::string Utf8(const CKL_WideString& text) {
  return plat::Utf16ToUtf8(std::u16string_view(static_cast<const char16_t*>(text),
                                               static_cast<size_t>(text.GetLength())));
}

// Leading blanks, a sign and digits, as the settings were always read:
// anything else reads as 0.
int DecimalInt(const CKL_WideString& text) {
  const std::string s = Utf8(text);
  return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

double DecimalDouble(const CKL_WideString& text) {
  const std::string s = Utf8(text);
  size_t start = s.find_first_not_of(" \t");
  if (start == std::string::npos) return 0.0;
  if (s[start] == '+') ++start;
  double value = 0.0;
  const auto result = std::from_chars(s.data() + start, s.data() + s.size(), value);
  return result.ec == std::errc() ? value : 0.0;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void RegisterFileTypeFromSwitch(const CReader_SwitchParser& parser) {
  CKL_WideString value;
  if (!parser.GetValueAt(u"addfiletype", 0, value)) return;
  std::vector<CKL_WideString> fields;
  int start = 0;
  for (int i = 0; i <= value.GetLength(); ++i) {
    if (i == value.GetLength() || value[i] == u'|') {
      fields.push_back(value.Mid(start, i - start));
      start = i + 1;
    }
  }
  if (fields.size() < 5) return;
  if (CReader_App* app = Reader_GetApp())
    app->RegisterFileType(fields[0], fields[1], fields[2], fields[3], DecimalInt(fields[4]), 0);
}

void DownloadDialogFollowUps(const CReader_SwitchParser& parser) {
  if (parser.HasSwitch(u"showdownloadinie")) Reader_ShowDownloadDialog();
  if (parser.HasSwitch(u"unshowdownloadinie")) Reader_HideDownloadDialog();
}

// The switches that do their work and end the run, first match first.
struct RegistryRow {
  const char16_t* name;
  void (*run)(const CReader_SwitchParser& parser);
};
constexpr RegistryRow kRegistryRows[] = {
    {u"unregister", [](const CReader_SwitchParser&) { Reader_Unregister(); }},
    {u"register", [](const CReader_SwitchParser&) { Reader_RegisterAsDefault(); }},
    {u"addfiletype", RegisterFileTypeFromSwitch},
    {u"restoreassoc", [](const CReader_SwitchParser&) { Reader_RestoreAssociations(); }},
    {u"displayinbrowser",
     [](const CReader_SwitchParser& p) {
       Reader_DisplayInBrowser();
       DownloadDialogFollowUps(p);
     }},
    {u"undisplayinbrowser",
     [](const CReader_SwitchParser& p) {
       Reader_UndisplayInBrowser();
       DownloadDialogFollowUps(p);
     }},
    {u"showdownloadinie", [](const CReader_SwitchParser&) { Reader_ShowDownloadDialog(); }},
    {u"unshowdownloadinie", [](const CReader_SwitchParser&) { Reader_HideDownloadDialog(); }},
    // The elevated copy that the browser server registration starts.
    {u"regserver", [](const CReader_SwitchParser&) { Reader_RegisterBrowserServer(); }},
};

}  // namespace

void Reader_SetFilePrintJobFactory(Reader_FilePrintJobFactory factory) {
  g_print_job_factory = factory;
}

IReader_FilePrintJob* Reader_CreatePrintJobForFile(const CKL_WideString& path, int silent,
                                                   const CKL_WideString& password) {
  return g_print_job_factory ? g_print_job_factory(path, silent, password) : nullptr;
}

CReader_CommandLine::~CReader_CommandLine() {
  if (startup_mutex_) ::CloseHandle(startup_mutex_);
  if (instance_mutex_) ::CloseHandle(instance_mutex_);
}

void CReader_CommandLine::ParseCommandLine(FwCommandLineInfo& info) {
  std::vector<std::u16string> arguments;
  int argc = 0;
  if (LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
    ::LocalFree(argv);
  }
  ParseArguments(arguments, info);
}

void CReader_CommandLine::ParseArguments(const std::vector<std::u16string>& arguments,
                                         FwCommandLineInfo& info) {
  arguments_ = arguments;
  std::vector<const char16_t*> argv;
  for (const std::u16string& a : arguments_) argv.push_back(a.c_str());
  parser_.Parse(static_cast<int>(argv.size()), argv.data());

  if (parser_.HasSwitch(u"help")) ShowUsage();
  if (parser_.HasSwitch(u"pwd"))
    Reader_GetRuntimeState().csPassword = parser_.GetValue(u"pwd", 0, CKL_WideString());
  if (parser_.HasSwitch(u"p")) info.m_nShellCommand = FwCommandLineInfo::FilePrint;
  if (parser_.HasSwitch(u"t")) info.m_nShellCommand = FwCommandLineInfo::FilePrintTo;
  if (parser_.HasSwitch(u"unregister") || parser_.HasSwitch(u"unregserver")) {
    parser_.SetSetupRun();
    info.m_nShellCommand = FwCommandLineInfo::AppUnregister;
  }
  if (parser_.HasSwitch(u"displayinbrowser") || parser_.HasSwitch(u"undisplayinbrowser"))
    parser_.SetSetupRun();
  if (parser_.HasSwitch(u"dde")) {
    FwOleSetUserCtrl(FALSE);
    info.m_nShellCommand = FwCommandLineInfo::FileDDE;
  }
  if (parser_.HasSwitch(u"Embedding")) {
    FwOleSetUserCtrl(FALSE);
    info.m_bRunEmbedded = TRUE;
  }
  if (parser_.HasSwitch(u"Automation")) {
    FwOleSetUserCtrl(FALSE);
    info.m_bRunAutomated = TRUE;
  }
  info.m_bShowSplash = !info.m_bRunEmbedded && !info.m_bRunAutomated;
  embedded_ = info.m_bRunEmbedded;
}

int CReader_CommandLine::ProcessRegistrySwitches(FwCommandLineInfo& info) {
  int go_on = 1;
  if (info.m_nShellCommand == FwCommandLineInfo::FilePrint ||
      info.m_nShellCommand == FwCommandLineInfo::FilePrintTo) {
    if (FwApp* app = FwGetApp()) app->m_nCmdShow = SW_HIDE;
    Reader_InitLanguage();
    const bool printed = PrintFromCommandLine();
    Reader_FreeLanguage();
    // Scripts and other programs that print through the switches learn
    // from the exit code whether anything was printed.
    if (!printed)
      if (FwApp* app = FwGetApp()) app->m_nExitCode = 1;
    go_on = 0;
  }
  for (const RegistryRow& row : kRegistryRows) {
    if (parser_.HasSwitch(row.name)) {
      row.run(parser_);
      // The switch's writes reach the settings files only once saved; an
      // installer or script that ran it learns from the exit code that
      // they were lost.
      if (RegFlushKey(HKEY_CURRENT_USER) != ERROR_SUCCESS)
        if (FwApp* app = FwGetApp()) app->m_nExitCode = 1;
      return 0;
    }
  }
  return go_on;
}

bool CReader_CommandLine::PrintFromCommandLine() {
  const CKL_WideString password = parser_.GetValue(u"pwd", 0, CKL_WideString());
  CKL_WideString file;
  CKL_WideString printer;
  if (parser_.HasSwitch(u"p")) {
    file = parser_.GetValue(u"p", 0, CKL_WideString());
  } else if (parser_.GetValueCount(u"t") > 0) {
    file = parser_.GetValue(u"t", 0, CKL_WideString());
    printer = parser_.GetValue(u"t", 1, CKL_WideString());
  }
  if (file.IsEmpty()) {
    ShowUsage();
    return false;
  }
  IReader_FilePrintJob* job = Reader_CreatePrintJobForFile(file, 1, password);
  if (!job) return false;
  if (!printer.IsEmpty()) job->SetPrinterName(printer);
  job->SetPrintRange(0);

  CReader_SettingsStore settings;
  auto read = [&settings](const char16_t* name, const char16_t* fallback) {
    return settings.ReadString(u"printer", name, fallback);
  };
  Reader_FilePrintOptions options;
  options.zoom_mode = DecimalInt(read(u"ZoomMode", u""));
  options.layout_scale = DecimalDouble(read(u"LayoutScale", u"1.0"));
  options.auto_center = DecimalInt(read(u"AutoCenter", u"1"));
  options.auto_rotate = DecimalInt(read(u"AutoRotate", u"1"));
  options.gray = DecimalInt(read(u"Gray", u"0"));
  options.collate = DecimalInt(read(u"Collate", u"1"));
  options.page_order = DecimalInt(read(u"PageOrder", u"0"));
  options.print_what = DecimalInt(read(u"PrintWhat", u"1"));
  job->SetOptions(options);
  const bool printed = job->Print();
  job->Release();
  return printed;
}

void CReader_CommandLine::ShowUsage() {
  FwApp* app = FwGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) {
    CReader_DlgCommandLineHelp dialog(app->m_pMainWnd);
    dialog.DoModal();
    return;
  }
  // Without a window the lines go to the terminal the program was started
  // from; a closed standard output shows nothing.
  if (::fcntl(STDOUT_FILENO, F_GETFL) == -1) return;
  std::fflush(stdout);
  for (const char* line : kUsageLines) {
    if (!WriteAll(STDOUT_FILENO, line) || !WriteAll(STDOUT_FILENO, "\n")) return;
  }
}

std::u16string CReader_CommandLine::HandOverText() const {
  std::u16string text;
  for (const std::u16string& argument : arguments_) {
    text += argument;
    text += u'|';
  }
  return text;
}

int CReader_CommandLine::CheckSingleInstance() {
  if (!startup_mutex_) startup_mutex_ = ::CreateMutexW(nullptr, TRUE, kStartupMutex);
  ::SetLastError(0);
  if (!instance_mutex_) {
    const char16_t* name = FwGetAppName();
    instance_mutex_ = ::CreateMutexW(nullptr, FALSE, name && *name ? name : nullptr);
  }
  const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
  if (Reader_GetPreferences().bMultiInstance || embedded_ || parser_.IsSetupRun() || !existed)
    return 0;

  // The running copy releases the start-up mutex when its start-up ends.
  if (startup_mutex_) ::WaitForSingleObject(startup_mutex_, INFINITE);
  HWND running = ::FindWindowW(kMainFrameClass, nullptr);
  if (!running) return 0;  // it is closing: start as a copy of our own

  // The hand-over ends every argument with "|" and quotes nothing: an
  // argument that holds one would reach the running copy as several (a
  // file's name as other files and switches). This run opens its files
  // itself instead, as when no window is found.
  for (const std::u16string& argument : arguments_)
    if (argument.find(u'|') != std::u16string::npos) return 0;

  const std::u16string text = HandOverText();
  COPYDATASTRUCT record{};
  record.dwData = 0;
  record.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  record.lpData = const_cast<char16_t*>(text.c_str());
  // Still a send without limit, but one that tells a failure: a running
  // copy that refuses the block or dies before it answers has not taken
  // the files, and ending here would lose them. This run then starts as a
  // copy of its own and opens them, as when no window is found.
  DWORD_PTR answer = 0;
  if (!::SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record),
                             SMTO_NOTIMEOUTIFNOTHUNG, INFINITE, &answer))
    return 0;
  ReleaseStartupMutex();
  return 1;
}

void CReader_CommandLine::ReleaseStartupMutex() {
  if (startup_mutex_) ::ReleaseMutex(startup_mutex_);
}
