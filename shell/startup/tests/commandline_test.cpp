// The start-up passes over the command line: flags, the switches that end
// the run, command-line printing and the usage text.
#include "shell/startup/creader_commandline.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_dlgcommandlinehelp.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "shell/startup/reader_fileprintjob.h"

namespace {

using Args = std::vector<std::u16string>;

Args WithProgram(Args args) {
  args.insert(args.begin(), u"/opt/kelstreader/kelstreader");
  return args;
}

std::string Utf8(const CKL_WideString& s) {
  return plat::Utf16ToUtf8(
      std::u16string_view(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength())));
}

// Runs body with standard output sent to a file; returns what it wrote.
template <class Body>
std::string CaptureStdout(Body body) {
  std::fflush(stdout);
  char path[] = "/tmp/usageXXXXXX";
  const int fd = ::mkstemp(path);
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(fd, STDOUT_FILENO);
  body();
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(fd);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  ::unlink(path);
  return text.str();
}

constexpr char kUsage[] =
    "Here are some command lines that can be used with Kelst Reader using the following "
    "syntax:\n"
    "<Reader Path> [/register] | [PDF Path] [/pwd] [/p | /pt <PDFPath> [Printer]] [/A [...] "
    "[...] ...]\n"
    "\nCommand\t\t\t\t\tDescription\n"
    "/register\t\t\t\tSet Kelst Reader as the default reader\n"
    "/pwd <password>\t\t\t\tInput the password of the protected PDF documents\n"
    "/p <PDF Path>\t\t\t\tPrint the document with default printer\n"
    "/t <PDF Path> [Priter]\t\t\tPrint the document with designated printer\n"
    "<PDF Path> /A [...] [...] ..\t\tOpen a PDF document with a command that specifies exactly "
    "what to display, and how to display it\n";

TEST(CommandLine, ParseSetsTheFrameworkFlags) {
  const struct {
    const char* name;
    Args args;
    FwCommandLineInfo::ShellCommand command;
    bool embedded, automated, setup, user_control;
    const char* password;
  } cases[] = {
      {"plain file", {u"a.pdf"}, FwCommandLineInfo::FileNew, false, false, false, true, ""},
      {"password",
       {u"a.pdf", u"/pwd", u"PW"},
       FwCommandLineInfo::FileNew,
       false,
       false,
       false,
       true,
       "PW"},
      {"print", {u"/p", u"a.pdf"}, FwCommandLineInfo::FilePrint, false, false, false, true, ""},
      {"print to",
       {u"/t", u"a.pdf", u"HP1"},
       FwCommandLineInfo::FilePrintTo,
       false,
       false,
       false,
       true,
       ""},
      {"both prints",
       {u"/p", u"a.pdf", u"/t", u"b.pdf"},
       FwCommandLineInfo::FilePrintTo,
       false,
       false,
       false,
       true,
       ""},
      {"unregister",
       {u"/unregister"},
       FwCommandLineInfo::AppUnregister,
       false,
       false,
       true,
       true,
       ""},
      {"unregserver",
       {u"-unregserver"},
       FwCommandLineInfo::AppUnregister,
       false,
       false,
       true,
       true,
       ""},
      {"browser", {u"/displayinbrowser"}, FwCommandLineInfo::FileNew, false, false, true, true, ""},
      {"no browser",
       {u"/undisplayinbrowser"},
       FwCommandLineInfo::FileNew,
       false,
       false,
       true,
       true,
       ""},
      {"dde", {u"/dde"}, FwCommandLineInfo::FileDDE, false, false, false, false, ""},
      {"embedding", {u"-Embedding"}, FwCommandLineInfo::FileNew, true, false, false, false, ""},
      {"lower-case embedding is another switch",
       {u"-embedding"},
       FwCommandLineInfo::FileNew,
       false,
       false,
       false,
       true,
       ""},
      {"automation", {u"/Automation"}, FwCommandLineInfo::FileNew, false, true, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FwOleSetUserCtrl(TRUE);
    Reader_GetRuntimeState().csPassword.Empty();
    CReader_CommandLine line;
    FwCommandLineInfo info;
    line.ParseArguments(WithProgram(c.args), info);
    EXPECT_EQ(c.command, info.m_nShellCommand);
    EXPECT_EQ(c.embedded, !!info.m_bRunEmbedded);
    EXPECT_EQ(c.automated, !!info.m_bRunAutomated);
    EXPECT_EQ(!c.embedded && !c.automated, !!info.m_bShowSplash);
    EXPECT_EQ(c.setup, line.GetSwitchParser().IsSetupRun());
    EXPECT_EQ(c.user_control, !!FwOleGetUserCtrl());
    EXPECT_EQ(c.password, Utf8(Reader_GetRuntimeState().csPassword));
  }
  FwOleSetUserCtrl(TRUE);
  Reader_GetRuntimeState().csPassword.Empty();
}

TEST(CommandLine, HandOverTextEndsEveryArgumentWithABar) {
  const struct {
    Args args;
    std::u16string text;
  } cases[] = {
      {{}, u"/opt/kelstreader/kelstreader|"},
      {{u"a.pdf"}, u"/opt/kelstreader/kelstreader|a.pdf|"},
      {{u"/A", u"page=3", u"my file.pdf"}, u"/opt/kelstreader/kelstreader|/A|page=3|my file.pdf|"},
  };
  for (const auto& c : cases) {
    CReader_CommandLine line;
    FwCommandLineInfo info;
    line.ParseArguments(WithProgram(c.args), info);
    EXPECT_EQ(c.text, line.HandOverText());
  }
}

class RecordingApp : public CReader_App {
 public:
  int32_t RegisterFileType(const CKL_WideString& extension, const CKL_WideString& prog_id,
                           const CKL_WideString& description, const CKL_WideString& icon_path,
                           int32_t icon_index, int32_t filter_index) override {
    calls.push_back(Utf8(extension) + "," + Utf8(prog_id) + "," + Utf8(description) + "," +
                    Utf8(icon_path) + "," + std::to_string(icon_index) + "," +
                    std::to_string(filter_index));
    return 1;
  }
  std::vector<std::string> calls;
};

TEST(CommandLine, RegistrySwitchesEndTheRun) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  RecordingApp model;
  Reader_SetApp(&model);
  // Display in the browser tells that its control library is missing here.
  ui.OnModal({.class_name = u"#32770"}, plat::test::PressButton(IDOK), false);
  const struct {
    const char* name;
    Args args;
    int result;
    const char* registered;  // the file type registered, or ""
    int exit_code = 0;
  } cases[] = {
      {"nothing", {u"a.pdf"}, 1, ""},
      {"unregister", {u"/unregister"}, 0, ""},
      {"unregserver alone goes on", {u"/unregserver"}, 1, ""},
      {"register", {u"/register"}, 0, ""},
      {"register with a file", {u"a.pdf", u"/register"}, 0, ""},
      {"register before a file", {u"/register", u"a.pdf"}, 0, ""},
      {"restore", {u"/restoreassoc"}, 0, ""},
      {"browser", {u"/displayinbrowser", u"/showdownloadinie"}, 0, ""},
      {"no browser", {u"/undisplayinbrowser"}, 0, ""},
      {"download dialog", {u"/showdownloadinie"}, 0, ""},
      {"no download dialog", {u"/unshowdownloadinie"}, 0, ""},
      {"browser server", {u"/regserver"}, 0, ""},
      {"file type",
       {u"-addfiletype", u".xyz|Pagory.xyz|XYZ file|/opt/icon.png|3"},
       0,
       ".xyz,Pagory.xyz,XYZ file,/opt/icon.png,3,0"},
      {"file type with a bad index", {u"-addfiletype", u".x|P|D|I|seven"}, 0, ".x,P,D,I,0,0"},
      {"file type with four fields", {u"-addfiletype", u".x|P|D|I"}, 0, ""},
      {"file type without a value", {u"-addfiletype"}, 0, ""},
      {"print without a job", {u"/p", u"missing.pdf"}, 0, "", 1},
      {"print to without a job", {u"/t", u"missing.pdf", u"HP1"}, 0, "", 1},
      {"print without a file", {u"/p"}, 0, "", 1},
      {"case matters", {u"/Register"}, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model.calls.clear();
    app.m_nCmdShow = SW_SHOWNORMAL;
    app.m_nExitCode = 0;
    CReader_CommandLine line;
    FwCommandLineInfo info;
    line.ParseArguments(WithProgram(c.args), info);
    EXPECT_EQ(c.result, line.ProcessRegistrySwitches(info));
    EXPECT_EQ(c.registered, model.calls.empty() ? std::string() : model.calls.front());
    const bool prints = info.m_nShellCommand == FwCommandLineInfo::FilePrint ||
                        info.m_nShellCommand == FwCommandLineInfo::FilePrintTo;
    EXPECT_EQ(prints ? SW_HIDE : SW_SHOWNORMAL, app.m_nCmdShow);
    EXPECT_EQ(c.exit_code, app.m_nExitCode);
  }
  Reader_SetApp(nullptr);
}

struct FakeJob : IReader_FilePrintJob {
  void SetPrinterName(const CKL_WideString& name) override { log += "printer " + Utf8(name) + ";"; }
  void SetPrintRange(int kind) override { log += "range " + std::to_string(kind) + ";"; }
  void SetOptions(const Reader_FilePrintOptions& o) override {
    char text[128];
    std::snprintf(text, sizeof text, "options %d %g %d %d %d %d %d %d;", o.zoom_mode,
                  o.layout_scale, o.auto_center, o.auto_rotate, o.gray, o.collate, o.page_order,
                  o.print_what);
    log += text;
  }
  bool Print() override {
    log += "print;";
    return prints;
  }
  void Release() override { log += "release"; }
  static std::string log;
  static bool opens;
  static bool prints;
};
std::string FakeJob::log;
bool FakeJob::opens = true;
bool FakeJob::prints = true;

IReader_FilePrintJob* MakeFakeJob(const CKL_WideString& path, int silent,
                                  const CKL_WideString& password) {
  static FakeJob job;
  FakeJob::log =
      "open " + Utf8(path) + " silent " + std::to_string(silent) + " pwd '" + Utf8(password) + "';";
  return FakeJob::opens ? &job : nullptr;
}

TEST(CommandLine, PrintingPicksFileAndPrinterAndReadsTheSavedOptions) {
  // The runtime state's font lives as long as the process: made before the
  // session counts GDI objects, as when earlier tests made it.
  Reader_GetRuntimeState();
  plat::test::UiSession ui;
  plat::test::TestApp app(u"Pagory");
  app.SetRegistryKey(u"Tanvik");
  Reader_SetFilePrintJobFactory(MakeFakeJob);
  constexpr char kDefaults[] = "options 0 1 1 1 0 1 0 1;print;release";
  const struct {
    const char* name;
    Args args;
    bool opens;
    std::string log;  // empty: no job was asked for
    bool usage;
    bool printed;        // what PrintFromCommandLine answers
    bool prints = true;  // what the job's print answers
  } cases[] = {
      {"p",
       {u"/p", u"a.pdf"},
       true,
       std::string("open a.pdf silent 1 pwd '';range 0;") + kDefaults,
       false,
       true},
      {"p wins over t",
       {u"/t", u"b.pdf", u"HP1", u"/p", u"a.pdf"},
       true,
       std::string("open a.pdf silent 1 pwd '';range 0;") + kDefaults,
       false,
       true},
      {"t with a printer",
       {u"/pwd", u"PW", u"/t", u"a.pdf", u"HP1", u"HP2"},
       true,
       std::string("open a.pdf silent 1 pwd 'PW';printer HP1;range 0;") + kDefaults,
       false,
       true},
      {"t without a printer",
       {u"/t", u"a.pdf"},
       true,
       std::string("open a.pdf silent 1 pwd '';range 0;") + kDefaults,
       false,
       true},
      {"the job prints nothing",
       {u"/p", u"a.pdf"},
       true,
       std::string("open a.pdf silent 1 pwd '';range 0;") + kDefaults,
       false,
       false,
       false},
      {"the document does not open",
       {u"/p", u"bad.pdf"},
       false,
       "open bad.pdf silent 1 pwd '';",
       false,
       false},
      {"p without a file", {u"/p"}, true, "", true, false},
      {"t without a file", {u"/t"}, true, "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeJob::log.clear();
    FakeJob::opens = c.opens;
    FakeJob::prints = c.prints;
    CReader_CommandLine line;
    FwCommandLineInfo info;
    line.ParseArguments(WithProgram(c.args), info);
    bool printed = !c.printed;
    const std::string out = CaptureStdout([&] { printed = line.PrintFromCommandLine(); });
    EXPECT_EQ(c.log, FakeJob::log);
    EXPECT_EQ(c.usage ? std::string(kUsage) : std::string(), out);
    EXPECT_EQ(c.printed, printed);
  }
  FakeJob::prints = true;

  // Stored options; text that is not a number reads as 0.
  CReader_SettingsStore settings;
  settings.WriteString(u"printer", u"ZoomMode", u"2");
  settings.WriteString(u"printer", u"LayoutScale", u"0.75");
  settings.WriteString(u"printer", u"AutoCenter", u"0");
  settings.WriteString(u"printer", u"AutoRotate", u"yes");
  settings.WriteString(u"printer", u"Gray", u"1");
  settings.WriteString(u"printer", u"Collate", u"0");
  settings.WriteString(u"printer", u"PageOrder", u"1");
  settings.WriteString(u"printer", u"PrintWhat", u"2");
  FakeJob::opens = true;
  CReader_CommandLine line;
  FwCommandLineInfo info;
  line.ParseArguments(WithProgram({u"/p", u"a.pdf"}), info);
  line.PrintFromCommandLine();
  EXPECT_EQ("open a.pdf silent 1 pwd '';range 0;options 2 0.75 0 0 1 0 1 2;print;release",
            FakeJob::log);
  Reader_SetFilePrintJobFactory(nullptr);
}

TEST(CommandLine, UsageGoesToTheDialogWithAWindowElseToStandardOutput) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  CReader_CommandLine line;
  EXPECT_EQ(kUsage, CaptureStdout([&] { line.ShowUsage(); }));

  // A closed standard output shows nothing and does not fail.
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ::close(STDOUT_FILENO);
  line.ShowUsage();
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);

  // "help" shows it while parsing, and parsing goes on.
  FwCommandLineInfo info;
  EXPECT_EQ(kUsage, CaptureStdout([&] {
              line.ParseArguments(WithProgram({u"/help", u"/p", u"a.pdf"}), info);
            }));
  EXPECT_EQ(FwCommandLineInfo::FilePrint, info.m_nShellCommand);

  auto* frame = new FwFrameWnd;
  ASSERT_TRUE(
      frame->Create(nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200}));
  app.m_pMainWnd = frame;
  int shown = 0;
  ui.OnModal(plat::test::FromTemplate(CReader_DlgCommandLineHelp::kTemplateId),
             [&](plat::test::UiSession& s, HWND dlg) {
               ++shown;
               plat::test::PressButton(IDOK)(s, dlg);
             });
  EXPECT_EQ("", CaptureStdout([&] { line.ShowUsage(); }));
  EXPECT_EQ(1, shown);
  frame->DestroyWindow();
  app.m_pMainWnd = nullptr;
}

}  // namespace
