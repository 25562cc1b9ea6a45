// Files coming into a started reader from outside a document, on real
// files the test makes: the routing of a path (tabs, titles, page counts,
// "already open", content sniffing, ignored types, missing files), the FDF
// route to its PDF, drops through the OLE target and WM_DROPFILES, and a
// second start of the program handing its files over.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_ids.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/com_session.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_desktop.h"
#include "platform/win/win_window.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

extern char** environ;

namespace open_route_test {
namespace {

namespace fs = std::filesystem;
using plat::test::UiSession;

const std::string kReader = std::string(PAGORY_BIN_DIR) + "/kelstreader";

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

std::u16string U16(const std::string& text) { return plat::Utf8ToUtf16(text); }

std::u16string LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

struct Tab {
  std::u16string title;
  int pages;
  bool active;
  bool operator==(const Tab&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tab& tab) {
  return out << plat::Utf16ToUtf8(tab.title) << " pages " << tab.pages
             << (tab.active ? " active" : "");
}

// The fixtures, made once: PDFs of known page counts (pikepdf), a form
// (reportlab) and its FDF (pdftk), which the tests point elsewhere.
class OpenRoute : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Live as long as the process: the run-time block with its font and
    // the system image lists of the file dialog.
    Reader_GetRuntimeState();
    SHFILEINFOW info{};
    SHGetFileInfoW(u"a", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                   SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
    char dir[] = "/tmp/kl_openrouteXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    folder_ = dir;
    const std::string script = R"PY(
import sys, os, pikepdf
from reportlab.pdfgen import canvas
os.chdir(sys.argv[1])
for pages, name in [(1, 'a.pdf'), (3, 'b.pdf'), (2, 'c.pdf'), (2, 'x.txt'), (2, 'x.dat'), (4, 'pdf.fdf'),
                    (1, 'sub/a.pdf')]:
    os.makedirs(os.path.dirname(name) or '.', exist_ok=True)
    p = pikepdf.new()
    for i in range(pages):
        p.add_blank_page(page_size=(200, 300))
    p.save(name)
c = canvas.Canvas('form.pdf')
c.acroForm.textfield(name='name', x=50, y=700, width=200, height=20, value='')
c.showPage()
c.save()
open('note.xyz', 'w').write('no document here\n')
open('broken.fdf', 'w').write('%FDF-1.2\nnothing\n')
)PY";
    const std::string py = folder_ + "/make.py";
    std::ofstream(py) << script;
    const std::string log = RunCommand("cd '" + folder_ + "' && " PAGORY_PYTHON " '" + py + "' '" +
                                       folder_ + "' 2>&1 && echo made");
    ASSERT_NE(log.find("made"), std::string::npos) << log;
    ASSERT_EQ(std::system(
                  ("cd '" + folder_ + "' && pdftk form.pdf generate_fdf output form.fdf").c_str()),
              0);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  void SetUp() override {
    // Opening through the open dialog makes its folder current; the suite's
    // folder goes when the suite ends, so each test gives the old one back.
    cwd_ = fs::current_path();
    ui_ = std::make_unique<UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    const char* argv[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(Frame(), nullptr);
    ui_->Settle();
    // Message boxes are recorded and answered from answers_ (OK when it is
    // empty); file dialogs are left to the file-dialog answers.
    plat::test::WindowMatch boxes;
    boxes.predicate = plat::test::IsAnyMessageBox;
    ui_->OnModal(
        boxes,
        [this](UiSession& s, HWND box) {
          messages_.push_back(plat::test::MessageBoxMessage(box));
          if (on_box_) {
            auto hook = std::move(on_box_);
            on_box_ = nullptr;
            hook();
          }
          INT_PTR answer = IDOK;
          if (!answers_.empty()) {
            answer = answers_.front();
            answers_.erase(answers_.begin());
          }
          plat::test::EndWith(answer)(s, box);
        },
        false);
  }
  void TearDown() override {
    if (Frame() && IsWindow(Frame()->m_hWnd)) DestroyWindow(Frame()->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
    std::error_code ec;
    fs::current_path(cwd_, ec);
  }
  CMainFrame* Frame() const { return app_ ? app_->GetMainFrame() : nullptr; }
  static std::u16string Path(const std::string& name) { return U16(folder_ + "/" + name); }

  int Open(const std::u16string& path) {
    FwDocument* document = nullptr;
    const int result = Frame()->OpenFile(path.c_str(), &document, 1, 1, 0);
    ui_->Settle();
    return result;
  }
  std::vector<Tab> Tabs() {
    std::vector<Tab> tabs;
    const FwFrameWnd* active = Frame()->GetActiveFrame();
    for (CPDFChildFrame* frame : CPDFChildFrame::GetFrames()) {
      int pages = 0;
      FwDocument* document = frame->GetActiveDocument();
      if (document && document->IsKindOf(&CPDFDoc::kClass))
        if (CReader_Document* reader = static_cast<CPDFDoc*>(document)->GetReaderDocument())
          pages = reader->GetPageCount();
      tabs.push_back({frame->GetFrameText(), pages, frame == active});
    }
    return tabs;
  }
  static int QpdfPages(const std::string& name) {
    return std::atoi(
        RunCommand("qpdf --show-npages '" + folder_ + "/" + name + "' 2>/dev/null").c_str());
  }
  // The FDF made by pdftk, with its value and its F entry set.
  static std::u16string WriteFDF(const std::string& name, const std::string& target) {
    std::ifstream in(folder_ + "/form.fdf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    text.replace(text.find("/V ()"), 5, "/V (Alice)");
    if (!target.empty()) text.replace(text.find("/Fields"), 7, "/F (" + target + ")\n/Fields");
    std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
    return Path(name);
  }
  // The shell's launches, without the message boxes' sounds.
  std::vector<std::string> Launches() {
    std::vector<std::string> out;
    for (const std::string& call : ui_->ShellCalls())
      if (call.rfind("shell ", 0) == 0) out.push_back(call);
    return out;
  }
  static std::u16string FormDataPath(FwDocument* document) {
    if (!document || !document->IsKindOf(&CPDFDoc::kClass)) return {};
    const CKL_WideString& path = static_cast<CPDFDoc*>(document)->GetFormDataPath();
    return std::u16string(static_cast<const char16_t*>(path), path.GetLength());
  }

  // A second start of the program itself (or another program), in this
  // test's session folder.
  pid_t Spawn(const std::vector<std::string>& args, const std::string& program = kReader) {
    std::vector<std::string> vars{"KELST_BACKEND=headless", "HOME=" + folder_,
                                  "XDG_CONFIG_HOME=" + folder_ + "/config"};
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      if (var.rfind("KELST_BACKEND=", 0) != 0 && var.rfind("HOME=", 0) != 0 &&
          var.rfind("XDG_CONFIG_HOME=", 0) != 0 && var.rfind("DISPLAY=", 0) != 0)
        vars.push_back(var);  // XDG_RUNTIME_DIR: the session's
    }
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
    return pid;
  }
  // Serves this copy's window until the other one has handed over and
  // ended; its exit code.
  int ServeUntilDone(pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      ui_->RunUntilIdle();
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -2;
  }

  static std::string folder_;
  fs::path cwd_;
  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  std::vector<std::u16string> messages_;
  std::vector<INT_PTR> answers_;
  // Runs once inside the next message box, before it is answered.
  std::function<void()> on_box_;
};

std::string OpenRoute::folder_;

TEST_F(OpenRoute, EachFileGetsATabTitledWithItsNameAndItsPages) {
  const struct {
    const char* name;
    int result;
    bool new_tab;
  } kCases[] = {
      {"a.pdf", 1, true},
      {"b.pdf", 1, true},
      {"a.pdf", 2, false},  // already open: its tab becomes active
      // "%PDF" in the first bytes (".txt" belongs to the book module)
      {"x.dat", 1, true},
      {"pdf.fdf", 1, true},    // an FDF file that is a PDF opens as one
      {"note.xyz", 0, false},  // ignored, nothing shown
  };
  size_t tabs = 0;
  for (const auto& c : kCases) {
    EXPECT_EQ(Open(Path(c.name)), c.result) << c.name;
    if (c.new_tab) ++tabs;
    const std::vector<Tab> now = Tabs();
    ASSERT_EQ(now.size(), tabs) << c.name;
    if (c.result == 0) continue;
    const auto active = std::find_if(now.begin(), now.end(), [](const Tab& t) { return t.active; });
    ASSERT_NE(active, now.end()) << c.name;
    EXPECT_EQ(*active, (Tab{U16(c.name), QpdfPages(c.name), true})) << c.name;
  }
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(app_->GetReaderApp()->GetDocumentCount(), 4);
}

TEST_F(OpenRoute, AMissingFileReportsItsPathAndOpensNothing) {
  const std::u16string missing = Path("gone.pdf");
  EXPECT_EQ(Open(missing), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind(missing, 0), 0u);
  EXPECT_NE(messages_[0].find(LoadText(61460)), std::u16string::npos);
  EXPECT_TRUE(Tabs().empty());
}

// A terminal or a FIFO is no document: it is never read (a terminal's read
// waits for somebody to type, for good), and a name that asks for the PDF
// road gets the file error of a file that cannot be opened.
TEST_F(OpenRoute, DevicesAndFifosAreRefusedWithoutBeingRead) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int typed_into = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(typed_into, 0);
  // A line already typed: a read would take it instead of waiting.
  const std::string line = "%PDF-1.4\n";
  ASSERT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // The line reaches the terminal's side later, from the kernel's own work:
  // the checks below count on it being there.
  const int queued = [&] {
    int waiting = 0;
    for (int tries = 0; tries < 5000; ++tries) {
      if (ioctl(typed_into, FIONREAD, &waiting) != 0 || waiting >= static_cast<int>(line.size()))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return waiting;
  }();
  ASSERT_EQ(queued, static_cast<int>(line.size()));
  const std::string dir = folder_ + "/devices";
  fs::create_directories(dir);
  fs::create_symlink(ptsname(terminal), dir + "/terminal.pdf");
  fs::create_symlink(ptsname(terminal), dir + "/terminal");
  ASSERT_EQ(mkfifo((dir + "/pipe.pdf").c_str(), 0600), 0);
  const std::u16string unopenable(FwLoadString(FW_IDP_FAILED_TO_OPEN_DOC));
  const struct {
    const char* name;
    std::vector<std::u16string> said;  // an unknown kind of file is passed over
  } cases[] = {
      {"terminal.pdf", {unopenable}},
      {"terminal", {}},
      {"pipe.pdf", {unopenable}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    EXPECT_EQ(Open(U16(dir + "/" + c.name)), 0);
    EXPECT_EQ(messages_, c.said);
    int waiting = 0;
    ASSERT_EQ(ioctl(typed_into, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, static_cast<int>(line.size()));
  }
  EXPECT_TRUE(Tabs().empty());
  close(typed_into);
  close(terminal);
  fs::remove_all(dir);
}

TEST_F(OpenRoute, AnFDFOpensThePDFItNamesWithItsFormData) {
  fs::create_directories(folder_ + "/abs");
  fs::copy_file(folder_ + "/form.pdf", folder_ + "/abs/form.pdf",
                fs::copy_options::overwrite_existing);
  fs::copy_file(folder_ + "/form.pdf", folder_ + "/sub/form.pdf",
                fs::copy_options::overwrite_existing);
  const struct {
    const char* fdf;
    std::string target;
    std::u16string opened;
  } kCases[] = {
      {"bare.fdf", "form.pdf", Path("form.pdf")},
      {"below.fdf", "sub/form.pdf", Path("sub/form.pdf")},
      {"absolute.fdf", folder_ + "/abs/form.pdf", Path("abs/form.pdf")},
  };
  for (const auto& c : kCases) {
    const std::u16string fdf = WriteFDF(c.fdf, c.target);
    FwDocument* document = nullptr;
    EXPECT_TRUE(Frame()->OpenFDFFile(fdf.c_str(), &document, nullptr)) << c.fdf;
    ui_->Settle();
    ASSERT_NE(document, nullptr) << c.fdf;
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(document->GetPathName())), c.opened);
    EXPECT_EQ(FormDataPath(document), fdf) << c.fdf;
  }
  // Through the open route, an FDF file counts as opened.
  EXPECT_EQ(Open(WriteFDF("again.fdf", "form.pdf")), 1);
  EXPECT_TRUE(messages_.empty());
}

// An FDF file named in bytes that are not UTF-8 is read through its own
// name, and the PDF it names beside it opens with its form data.
TEST_F(OpenRoute, AnFDFNamedInBytesThatAreNotUtf8OpensItsPDF) {
  const std::string inside = folder_ + "/caf\xe9";
  fs::create_directories(inside);
  fs::copy_file(folder_ + "/form.pdf", inside + "/form.pdf", fs::copy_options::overwrite_existing);
  WriteFDF("named.fdf", "form.pdf");
  fs::rename(folder_ + "/named.fdf", inside + "/caf\xe9.fdf");
  const std::string fdf = inside + "/caf\xe9.fdf";
  const CKL_WideString wide = KL_WideFileName(CKL_ByteStringView(fdf.c_str()));
  FwDocument* document = nullptr;
  EXPECT_TRUE(Frame()->OpenFDFFile(wide, &document, nullptr));
  ui_->Settle();
  ASSERT_NE(document, nullptr);
  CKL_ByteString bytes;
  ASSERT_TRUE(KL_SystemFileName(CKL_WideStringView(document->GetPathName()), &bytes));
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), bytes.GetLength()), inside + "/form.pdf");
  EXPECT_EQ(FormDataPath(document), std::u16string(static_cast<const char16_t*>(wide)));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(OpenRoute, AnFDFWhosePDFIsMissingAsksForItInTheOpenFolder) {
  Reader_GetPreferences().csInitialOpenDir = Path("sub/").c_str();
  std::u16string name, folder;
  plat::test::WindowMatch dialogs;
  dialogs.predicate = [](HWND w) { return plat::test::IsFileDialog(w); };
  ui_->OnModal(dialogs, [&](UiSession& s, HWND dialog) {
    char16_t text[1024] = {};
    GetDlgItemTextW(dialog, cmb13, text, 1024);
    if (!text[0]) GetDlgItemTextW(dialog, edt1, text, 1024);
    name = text;
    char16_t path[1024] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, 1024, reinterpret_cast<LPARAM>(path));
    folder = path;
    plat::test::EndWith(IDCANCEL)(s, dialog);
  });
  FwDocument* document = nullptr;
  EXPECT_FALSE(
      Frame()->OpenFDFFile(WriteFDF("lost.fdf", "missing-form.pdf").c_str(), &document, nullptr));
  EXPECT_EQ(name, u"missing-form.pdf");
  EXPECT_EQ(fs::path(plat::Utf16ToUtf8(folder)), fs::path(folder_ + "/sub"));
  EXPECT_EQ(document, nullptr);
  EXPECT_TRUE(Tabs().empty());

  // Answered with a PDF: that one opens with the form data, and its folder
  // is the next start folder.
  plat::test::AnswerFileDialog(*ui_, {Path("form.pdf")});
  const std::u16string fdf = WriteFDF("lost.fdf", "missing-form.pdf");
  EXPECT_TRUE(Frame()->OpenFDFFile(fdf.c_str(), &document, nullptr));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(FormDataPath(document), fdf);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(Reader_GetPreferences().csInitialOpenDir)),
            Path(""));
}

TEST_F(OpenRoute, AnFDFWithAWebTargetAsksAndHandsItToTheBrowserOnly) {
  const std::u16string fdf = WriteFDF("web.fdf", "http://example.org\\\\docs\\\\form.pdf");
  for (const INT_PTR answer : {IDNO, IDYES}) {
    answers_ = {answer};
    messages_.clear();
    const size_t calls = Launches().size();
    FwDocument* document = nullptr;
    EXPECT_FALSE(Frame()->OpenFDFFile(fdf.c_str(), &document, nullptr));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(u"http://example.org/docs/form.pdf"), std::u16string::npos)
        << plat::Utf16ToUtf8(messages_[0]);
    EXPECT_EQ(messages_[0].find(u'\\'), std::u16string::npos);
    const std::vector<std::string> shell = Launches();
    if (answer == IDNO) {
      EXPECT_EQ(shell.size(), calls);
    } else {
      ASSERT_EQ(shell.size(), calls + 1);
      EXPECT_NE(shell.back().find("xdg-open http://example.org/docs/form.pdf"), std::string::npos)
          << shell.back();
    }
    EXPECT_TRUE(Tabs().empty());
  }
  // An FDF file that does not parse.
  messages_.clear();
  FwDocument* document = nullptr;
  EXPECT_FALSE(Frame()->OpenFDFFile(Path("broken.fdf").c_str(), &document, nullptr));
  EXPECT_EQ(messages_, std::vector<std::u16string>{LoadText(kReaderFDFOpenFailedString)});
}

TEST_F(OpenRoute, DroppedFilesOpenInDropOrder) {
  const HWND frame = Frame()->m_hWnd;
  ui_->DropFiles(frame, POINT{300, 300}, {Path("c.pdf"), Path("a.pdf"), Path("b.pdf")});
  ui_->Settle();
  std::vector<std::u16string> titles;
  for (const Tab& tab : Tabs()) titles.push_back(tab.title);
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"c.pdf", u"a.pdf", u"b.pdf"}));

  // A text naming a PDF opens it; a text naming another type is ignored,
  // whatever the file holds; dropping an open file activates its tab.
  plat::test::DropText(*ui_, frame, POINT{300, 300}, Path("sub/a.pdf"));
  ui_->Settle();
  ASSERT_EQ(Tabs().size(), 4u);
  EXPECT_TRUE(Tabs()[3].active);
  plat::test::DropText(*ui_, frame, POINT{300, 300}, Path("x.txt"));
  plat::test::DropText(*ui_, frame, POINT{300, 300}, Path("c.pdf"));
  ui_->Settle();
  const std::vector<Tab> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 4u);
  EXPECT_TRUE(tabs[0].active);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(OpenRoute, TheShellsDropMessageOpensLinksTargetsAndLongPaths) {
  // A link to a PDF opens the PDF itself.
  fs::create_symlink(folder_ + "/b.pdf", folder_ + "/to-b.lnk");
  // 700 characters of path: folders of 100 characters.
  std::string deep = folder_;
  while (deep.size() < 600) deep += "/" + std::string(99, 'd');
  fs::create_directories(deep);
  const std::string long_path = deep + "/" + std::string(700 - deep.size() - 5, 'f') + ".pdf";
  ASSERT_EQ(long_path.size(), 700u);
  fs::copy_file(folder_ + "/c.pdf", long_path);

  POINT at{300, 300};
  HGLOBAL drop = plat::MakeDropFiles({Path("to-b.lnk"), U16(long_path)}, at, false);
  ASSERT_NE(drop, nullptr);
  SendMessageW(Frame()->m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  ui_->Settle();
  std::vector<std::u16string> paths;
  for (CPDFChildFrame* child : CPDFChildFrame::GetFrames())
    if (FwDocument* document = child->GetActiveDocument())
      paths.push_back(static_cast<const char16_t*>(document->GetPathName()));
  EXPECT_EQ(paths, (std::vector<std::u16string>{Path("b.pdf"), U16(long_path)}));
  EXPECT_TRUE(messages_.empty());
  fs::remove(folder_ + "/to-b.lnk");
  fs::remove_all(folder_ + "/" + std::string(99, 'd'));
}

// A second start hands its files to this copy: they open in their order,
// in one run of timer 2.
TEST_F(OpenRoute, ASecondStartHandsItsFilesToTheRunningCopy) {
  // The copies share this folder as their working folder.
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  const pid_t second = Spawn({"a.pdf", "b.pdf"});
  ASSERT_GT(second, 0);
  EXPECT_EQ(ServeUntilDone(second), 0);
  EXPECT_EQ(Frame()->GetPendingFiles().size(), 2u);
  ui_->Advance(250);
  ui_->Settle();
  std::vector<std::u16string> titles;
  for (const Tab& tab : Tabs()) titles.push_back(tab.title);
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"a.pdf", u"b.pdf"}));
  fs::current_path(previous);
}

// A Linux file name is bytes: one that is not UTF-8 (Latin-1 here) opens
// from a second start's command line like any other (not the file named
// with the replacement character that a plain reading would make), and
// its tab shows that character.
TEST_F(OpenRoute, ASecondStartsFileNamedInBytesThatAreNotUtf8Opens) {
  fs::copy_file(folder_ + "/b.pdf", folder_ + "/caf\xe9.pdf", fs::copy_options::overwrite_existing);
  fs::copy_file(folder_ + "/a.pdf", folder_ + "/caf\xef\xbf\xbd.pdf",
                fs::copy_options::overwrite_existing);
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  EXPECT_EQ(ServeUntilDone(Spawn({"caf\xe9.pdf"})), 0);
  ui_->Advance(250);
  ui_->Settle();
  const std::vector<Tab> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].pages, 3);
  // The byte that is no text shows as the replacement character.
  EXPECT_EQ(tabs[0].title, u"caf\uFFFD.pdf");
  EXPECT_TRUE(messages_.empty());
  fs::current_path(previous);
  fs::remove(folder_ + "/caf\xe9.pdf");
  fs::remove(folder_ + "/caf\xef\xbf\xbd.pdf");
}

// The folder a second start names its files from is bytes as well: a
// relative name given in a folder whose name is not UTF-8 opens the file in
// that folder, not one in the folder its replacement-character spelling
// names.
TEST_F(OpenRoute, ASecondStartInAFolderNamedInBytesThatAreNotUtf8OpensItsFile) {
  const std::string inside = folder_ + "/caf\xe9";
  const std::string other = folder_ + "/caf\xef\xbf\xbd";
  fs::create_directories(inside);
  fs::create_directories(other);
  fs::copy_file(folder_ + "/b.pdf", inside + "/doc.pdf", fs::copy_options::overwrite_existing);
  fs::copy_file(folder_ + "/a.pdf", other + "/doc.pdf", fs::copy_options::overwrite_existing);
  const fs::path previous = fs::current_path();
  fs::current_path(inside);
  EXPECT_EQ(ServeUntilDone(Spawn({"doc.pdf"})), 0);
  fs::current_path(previous);
  ui_->Advance(250);
  ui_->Settle();
  const std::vector<Tab> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].pages, 3);
  EXPECT_TRUE(messages_.empty());
  fs::remove_all(inside);
  fs::remove_all(other);
}

TEST_F(OpenRoute, ASecondStartsPasswordOpensItsEncryptedFileWithoutAQuestion) {
  ASSERT_EQ(
      std::system(("cd '" + folder_ + "' && qpdf --encrypt PW PW 256 -- b.pdf enc.pdf").c_str()),
      0);
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  // The password dialog would be a window nobody answers.
  EXPECT_EQ(ServeUntilDone(Spawn({"enc.pdf", "/pwd", "PW"})), 0);
  ui_->Advance(250);
  ui_->Settle();
  const std::vector<Tab> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].title.rfind(u"enc.pdf", 0), 0u);
  EXPECT_EQ(tabs[0].pages, 3);
  EXPECT_TRUE(messages_.empty());
  fs::current_path(previous);
}

TEST_F(OpenRoute, ASecondStartsFilesWaitForAnOpenMessageBox) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  int served = -1;
  size_t waiting = 0;
  std::vector<Tab> during;
  on_box_ = [&] {
    served = ServeUntilDone(Spawn({"a.pdf", "c.pdf"}));
    ui_->Advance(1000);
    waiting = Frame()->GetPendingFiles().size();
    during = Tabs();
  };
  EXPECT_EQ(Open(Path("gone.pdf")), 0);
  EXPECT_EQ(served, 0);
  EXPECT_EQ(waiting, 2u);
  // (The failing document may have its frame while its message shows.)
  for (const Tab& tab : during) EXPECT_TRUE(tab.title != u"a.pdf" && tab.title != u"c.pdf");
  ui_->Advance(250);
  ui_->Settle();
  std::vector<std::u16string> titles;
  for (const Tab& tab : Tabs()) titles.push_back(tab.title);
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"a.pdf", u"c.pdf"}));
  fs::current_path(previous);
}

TEST_F(OpenRoute, BlocksWithoutATerminatorFromAnotherProcessAreReadWithinTheirSize) {
  const std::string sender = std::string(PAGORY_BIN_DIR) + "/shell_handover_sender";
  EXPECT_EQ(ServeUntilDone(Spawn({"7", "0", "65536"}, sender)), 0);
  ui_->Settle();
  EXPECT_TRUE(IsWindow(Frame()->m_hWnd));
  EXPECT_TRUE(Frame()->GetPendingFiles().empty());
  EXPECT_TRUE(Tabs().empty());
}

TEST_F(OpenRoute, OpenFilesAreTheSameOnlyWhenTheirPathsAreTheSame) {
  // Linux file names differ by letter case: A.pdf is another file.
  fs::copy_file(folder_ + "/b.pdf", folder_ + "/A.pdf", fs::copy_options::overwrite_existing);
  EXPECT_EQ(Open(Path("a.pdf")), 1);
  EXPECT_EQ(Open(Path("A.pdf")), 1);
  EXPECT_EQ(Tabs().size(), 2u);
  EXPECT_FALSE(Frame()->ActivateDocumentByPath(Path("B.pdf").c_str(), 1));
  // Activate 0 closes the document's frame.
  EXPECT_TRUE(Frame()->ActivateDocumentByPath(Path("a.pdf").c_str(), 0));
  ui_->Settle();
  const std::vector<Tab> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].title, u"A.pdf");
  fs::remove(folder_ + "/A.pdf");
}

TEST_F(OpenRoute, TheOpenDialogsFiltersFollowItsFlags) {
  const struct {
    int pdf, fdf;
    std::vector<std::u16string> types;
  } kCases[] = {
      {1,
       1,
       {u"Common Files(*.pdf *.fdf)", u"PDF Files(*.pdf)", u"Form Data Files (*.fdf)",
        u"All Files(*.*)"}},
      {1, 0, {u"Common Files(*.pdf *.fdf)", u"PDF Files(*.pdf)", u"All Files(*.*)"}},
      {0, 0, {u"Common Files(*.pdf *.fdf)", u"Form Data Files (*.fdf)", u"All Files(*.*)"}},
  };
  Reader_GetPreferences().csInitialOpenDir = Path("").c_str();
  for (const auto& c : kCases) {
    std::vector<std::u16string> types;
    std::u16string name;
    plat::test::WindowMatch dialogs;
    dialogs.predicate = [](HWND w) { return plat::test::IsFileDialog(w); };
    ui_->OnModal(dialogs, [&](UiSession& s, HWND dialog) {
      HWND combo = GetDlgItem(dialog, cmb1);
      const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        char16_t text[256] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        types.push_back(text);
      }
      plat::test::EndWith(IDCANCEL)(s, dialog);
    });
    FwFileDialog dialog(TRUE);
    EXPECT_EQ(Frame()->PromptOpenFileName(dialog, u"report.pdf", c.pdf, c.fdf, 0), IDCANCEL);
    EXPECT_EQ(types, c.types) << c.pdf << c.fdf;
    EXPECT_EQ(std::u16string(dialog.m_ofn.lpstrDefExt), u"pdf");
    EXPECT_EQ(std::u16string(dialog.m_ofn.lpstrFile), u"report.pdf");
    EXPECT_EQ(dialog.m_ofn.nMaxFile, 6000u);
  }
}

TEST_F(OpenRoute, TheFrameDisablesOpenAndTellsListenersOfTheRecentFiles) {
  struct State : FwCmdUI {
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = true;
  } state;
  state.m_nID = ID_FILE_OPEN;
  state.DoUpdate(Frame(), FALSE);
  EXPECT_FALSE(state.enabled);

  struct Listener : CReader_AppEventHandler {
    void OnRecentFilesChanged(const char16_t* path) override { paths.push_back(path ? path : u""); }
    std::vector<std::u16string> paths;
  } listener;
  CReader_App* app = app_->GetReaderApp();
  app->RegisterAppEventHandler(&listener);
  Frame()->NotifyRecentFileList(1, Path("a.pdf").c_str());
  Frame()->NotifyRecentFileList(0, Path("gone.pdf").c_str());
  app->UnregisterAppEventHandler(&listener);
  EXPECT_EQ(listener.paths, (std::vector<std::u16string>{Path("a.pdf"), Path("gone.pdf")}));
}

std::vector<std::string> g_added;
void RecordAddOn(int32_t value, const char* name) {
  g_added.push_back(std::string(name) + " " + std::to_string(value));
}

TEST_F(OpenRoute, UpdaterNoticesReachEveryAddOnWhileADocumentIsOpen) {
  app_->GetReaderApp()->RegisterAddOn({"Spelling", 3, &RecordAddOn});
  COPYDATASTRUCT record{};
  const std::u16string text = u"Kelst_Updater:Spelling:";
  record.cbData = static_cast<DWORD>((text.size() + 1) * 2);
  record.lpData = const_cast<char16_t*>(text.c_str());
  g_added.clear();
  SendMessageW(Frame()->m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
  EXPECT_TRUE(g_added.empty());
  Open(Path("a.pdf"));
  SendMessageW(Frame()->m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(g_added, std::vector<std::string>{"Spelling 3"});
}

TEST_F(OpenRoute, TheApplicationObjectsOpenTakesTheSameRoad) {
  CReader_App* app = app_->GetReaderApp();
  IReader_Document* opened = app->OpenDocument(Path("b.pdf").c_str(), 0, 1, CKL_WideString());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetPageCount(), 3);
  // Already open: the same document, its tab active.
  Open(Path("a.pdf"));
  EXPECT_EQ(app->OpenDocument(Path("b.pdf").c_str(), 0, 1, CKL_WideString()), opened);
  EXPECT_EQ(Tabs().size(), 2u);
  EXPECT_TRUE(Tabs()[0].active);
  EXPECT_EQ(app->OpenDocument(Path("note.xyz").c_str(), 0, 1, CKL_WideString()), nullptr);
}

}  // namespace
}  // namespace open_route_test
