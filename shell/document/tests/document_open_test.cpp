// PDF documents opened through the PDF template of a started reader: a tab
// per file titled with its file name and the page count of the file, the
// user's messages for missing, damaged and encrypted files (with the
// command-line password used once), new untitled documents, FDF files that
// name their PDF, the document handlers and the close notices.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/reader_passworddialog.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_ids.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/local_http_server.h"
#include "platform/testing/script_server.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/waited_limit.h"
#include "platform/win/win.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/tests/fake_xfa_engine.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"

namespace document_open_test {
namespace {

namespace fs = std::filesystem;
using plat::test::UiSession;

// The program's Password dialog (the host's), not the object model's least one.
constexpr int kPasswordEdit = 1000;

std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  const int result = pclose(pipe);
  if (status) *status = result;
  return out;
}

bool HaveQpdf() {
  int status = 0;
  Shell("command -v qpdf", &status);
  return status == 0;
}

// A small PDF of `pages` empty Letter pages with a correct cross-reference
// table; catalog_entries join the catalog.
std::string MakePDF(int pages, const std::string& catalog_entries = "") {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalog_entries + ">>");
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  for (int i = 0; i < pages; ++i)
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  std::string text = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(text.size());
    text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = text.size();
  text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    text += line;
  }
  text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// An FDF file whose F names target (no F when target is null).
std::string MakeFDF(const char* target) {
  std::string fdf = "<< /Fields [ << /T (name) /V (Ada) >> ]";
  if (target) fdf += std::string(" /F (") + target + ")";
  fdf += " >>";
  return "%FDF-1.2\n1 0 obj\n<< /FDF " + fdf + " >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string Text(UINT id) {
  Reader_RegisterObjectResources();
  CKL_WideString text;
  Reader_LoadString(text, id);
  return std::u16string(static_cast<const char16_t*>(text));
}

// Records the document notices in order.
class Listener : public CReader_DocEventHandler {
 public:
  void OnDocumentCreated(IReader_Document*) override { events.push_back("created"); }
  void OnDocumentOpened(IReader_Document*) override { events.push_back("opened"); }
  void OnDocumentWillClose(IReader_Document*) override { events.push_back("will close"); }
  void OnDocumentClosed(IReader_Document*) override { events.push_back("closed"); }
  std::vector<std::string> events;
};

// A document handler that accepts every file, supplies the bytes of a
// PDF of its own and records its calls.
class Handler : public CReader_DocSourceProvider {
 public:
  Handler(std::string name, std::vector<std::string>* log, std::string bytes)
      : name_(name), log_(log), bytes_(std::move(bytes)) {}
  int32_t Claim(CReader_Document*, const CKL_WideString&, int32_t flags) override {
    log_->push_back(name_ + " claim " + std::to_string(flags));
    return 1;
  }
  uint32_t GetPermissions(CReader_Document*, uint32_t current) override { return current; }
  int32_t GetSize(CReader_Document*, KL_FILESIZE* size) override {
    *size = static_cast<KL_FILESIZE>(bytes_.size());
    return 1;
  }
  int32_t ReadBlock(CReader_Document*, KL_FILESIZE offset, void* buffer, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) + size > bytes_.size()) return 0;
    std::copy_n(bytes_.data() + offset, size, static_cast<char*>(buffer));
    return 1;
  }
  void OnDocumentClose(CReader_Document*) override { log_->push_back(name_ + " release"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  std::string bytes_;
};

// An XFA engine whose forms lay out into five pages, recording the layout
// steps and whether the document was marked not ready meanwhile.
class FakeXFA : public document_test::FakeXFAEngine {
 public:
  int32_t CountPages() override { return 5; }
  int32_t StartLayout(int32_t flag) override { return Step("start " + std::to_string(flag)); }
  int32_t DoLayout(int32_t flag) override { return Step("run " + std::to_string(flag)); }
  void FinishLayout() override { Step("finish"); }

  std::vector<std::string> steps;

 private:
  int32_t Step(const std::string& name) {
    IReader_Document* active = nullptr;
    CReader_App* app = Reader_GetApp();
    const int32_t count = app ? app->GetDocumentCount() : 0;
    if (count > 0) active = app->GetDocument(count - 1);
    auto* document = static_cast<CReader_Document*>(active);
    steps.push_back(name + (document && !document->GetXFAReady() ? " (not ready)" : ""));
    return 0;
  }
};

// The reader's host with an XFA engine.
class XFAHost : public IReader_AppHost {
 public:
  explicit XFAHost(CXFA_App* xfa) : xfa_(xfa) {}
  void* GetXFAApp() override { return xfa_; }

 private:
  CXFA_App* xfa_;
};

class DocOpen : public ::testing::Test {
 protected:
  // The system image lists of the open dialog live as long as the
  // process: made before any session counts image lists.
  static void SetUpTestSuite() {
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOW info{};
      SHGetFileInfoW(u"/", 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES);
    }
  }
  void SetUp() override {
    // The run-time block lives for the process (with its text viewer
    // font): made before the session counts what it leaves.
    Reader_GetRuntimeState();
    // The open dialog makes the folder it opened current; the session's
    // folders go with the session.
    cwd_ = fs::current_path();
    ui_ = std::make_unique<UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    const char* argv[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    ASSERT_TRUE(app_->InitInstance());
    ui_->Settle();
    dir_ = fs::path(ui_->SessionFolder()) / "docs";
    fs::create_directories(dir_);
    first_box_ = plat::test::MessageBoxes(*ui_).size();
  }
  void TearDown() override {
    CMainFrame* frame = app_ ? app_->GetMainFrame() : nullptr;
    if (frame && IsWindow(frame->m_hWnd)) DestroyWindow(frame->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
    Reader_GetRuntimeState().csPassword.Empty();
    fs::current_path(cwd_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  CReader_App* App() const { return app_->GetReaderApp(); }
  CKelstMultiDocTemplate* Template() const { return Reader_GetPDFDocTemplate(); }

  CPDFDoc* Open(const std::string& path) {
    const CKL_WideString wide = CKL_WideString::FromUTF8(path.c_str());
    auto* doc = FwDynamicDowncast<CPDFDoc>(Template()->OpenDocumentFile(wide));
    ui_->RunUntilIdle();
    return doc;
  }

  // Answers every later message box with OK.
  void AnswerBoxes() {
    ui_->OnModal({.class_name = u"#32770",
                  .predicate =
                      [](HWND hwnd) {
                        char16_t caption[64] = {};
                        GetWindowTextW(hwnd, caption, 64);
                        return std::u16string(caption) != u"Password" &&
                               !plat::test::IsFileDialog(hwnd);
                      }},
                 plat::test::PressButton(IDOK), false);
  }
  // Answers the password dialog with each text in turn, then Cancel.
  void AnswerPasswords(std::vector<std::u16string> texts) {
    passwords_ = std::move(texts);
    ui_->OnModal(
        {.caption = u"Password"},
        [this](UiSession& s, HWND dialog) {
          ++password_dialogs_;
          if (passwords_.empty()) {
            plat::test::PressButton(IDCANCEL)(s, dialog);
            return;
          }
          plat::test::SetItemText(kPasswordEdit, passwords_.front())(s, dialog);
          passwords_.erase(passwords_.begin());
          plat::test::PressButton(IDOK)(s, dialog);
        },
        false);
  }
  // The texts of the message boxes shown since SetUp.
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> texts;
    const auto boxes = plat::test::MessageBoxes(*ui_);
    for (size_t i = first_box_; i < boxes.size(); ++i) texts.push_back(boxes[i].text);
    return texts;
  }
  // The document tabs of the main frame.
  int ChildFrames() {
    int count = 0;
    CMainFrame* frame = app_->GetMainFrame();
    for (HWND child = GetWindow(frame->m_hWndMDIClient, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
      count += FwDynamicDowncast<CPDFChildFrame>(FwWnd::FromHandlePermanent(child)) ? 1 : 0;
    return count;
  }

  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  fs::path dir_;
  fs::path cwd_;
  size_t first_box_ = 0;
  std::vector<std::u16string> passwords_;
  int password_dialogs_ = 0;
};

TEST_F(DocOpen, EachFileOpensInATabTitledWithItsNameAndItsPages) {
  struct Case {
    const char* name;
    int pages;
  };
  for (const Case& c : {Case{"one.pdf", 1}, Case{"three pages.pdf", 3}, Case{"x.txt", 2}}) {
    SCOPED_TRACE(c.name);
    WriteFile(Path(c.name), MakePDF(c.pages));
    const int documents = App()->GetDocumentCount();
    CPDFDoc* doc = Open(Path(c.name));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(U16(c.name), std::u16string(static_cast<const char16_t*>(doc->GetTitle())));
    ASSERT_NE(doc->GetReaderDocument(), nullptr);
    EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), c.pages);
    if (HaveQpdf()) {
      EXPECT_EQ(std::stoi(Shell("qpdf --show-npages '" + Path(c.name) + "'")), c.pages);
    }
    EXPECT_EQ(App()->GetDocumentCount(), documents + 1);
    EXPECT_EQ(App()->GetDocument(documents), doc->GetReaderDocument());
  }
  EXPECT_EQ(ChildFrames(), 3);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocOpen, FilesThatCannotOpenSayWhyAndLeaveNothingBehind) {
  const std::string pdf = MakePDF(2);
  // Cut inside the catalog: nothing left to repair.
  WriteFile(Path("cut.pdf"), pdf.substr(0, 40));
  WriteFile(Path("text.pdf"), "no PDF here, only words\n");
  struct Case {
    std::string path;
    std::u16string message;
  };
  // A FIFO and a terminal open without waiting, but no parser can read
  // them: the terminal's read would wait for somebody to type.
  ASSERT_EQ(mkfifo(Path("pipe.pdf").c_str(), 0600), 0);
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  fs::create_symlink(ptsname(terminal), Path("tty.pdf"));
  const std::u16string unopenable(FwLoadString(FW_IDP_FAILED_TO_OPEN_DOC));
  const Case cases[] = {
      {Path("missing.pdf"), U16(Path("missing.pdf")) + u"\nCould not open file.\nFile not found."},
      {Path("cut.pdf"), Text(2152)},
      {Path("text.pdf"), Text(2152)},
      {Path("pipe.pdf"), unopenable},
      {Path("tty.pdf"), unopenable},
  };
  AnswerBoxes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const size_t before = Boxes().size();
    EXPECT_EQ(Open(c.path), nullptr);
    const std::vector<std::u16string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back(), c.message);
    EXPECT_EQ(App()->GetDocumentCount(), 0);
    EXPECT_EQ(ChildFrames(), 0);
    KL_POSITION position = Template()->GetFirstDocPosition();
    EXPECT_EQ(position, nullptr);
  }
  close(terminal);
}

TEST_F(DocOpen, TheCommandLinePasswordOpensOnceThenTheDialogAsks) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf is missing";
  WriteFile(Path("plain.pdf"), MakePDF(2));
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
    Shell("qpdf --encrypt pw owner 256 -- '" + Path("plain.pdf") + "' '" + Path(name) + "'");
  AnswerBoxes();

  // The password given on the command line opens the first file silently.
  Reader_GetRuntimeState().csPassword = u"pw";
  AnswerPasswords({});
  CPDFDoc* a = Open(Path("a.pdf"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(password_dialogs_, 0);
  EXPECT_TRUE(Reader_GetRuntimeState().csPassword.IsEmpty());

  // The next file is not given it: a wrong answer says so and asks again.
  AnswerPasswords({u"wrong", u"pw"});
  CPDFDoc* b = Open(Path("b.pdf"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetReaderDocument()->GetPageCount(), 2);
  EXPECT_EQ(password_dialogs_, 2);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{Text(2153)});

  // Cancel opens nothing and says nothing.
  password_dialogs_ = 0;
  AnswerPasswords({});
  EXPECT_EQ(Open(Path("c.pdf")), nullptr);
  EXPECT_EQ(password_dialogs_, 1);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(App()->GetDocumentCount(), 2);
  EXPECT_EQ(ChildFrames(), 2);
}

TEST_F(DocOpen, APendingPasswordIsSpentOnTheOpenItCameWithEvenWhenThatOpenFails) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf is missing";
  WriteFile(Path("plain.pdf"), MakePDF(1));
  Shell("qpdf --encrypt pw owner 256 -- '" + Path("plain.pdf") + "' '" + Path("locked.pdf") + "'");
  fs::create_directories(dir_ / "folder.pdf");
  AnswerBoxes();
  // Each of these opens ends before the file is parsed.
  for (const char* first : {"missing.pdf", "folder.pdf"}) {
    SCOPED_TRACE(first);
    Reader_GetRuntimeState().csPassword = u"pw";
    EXPECT_EQ(Open(Path(first)), nullptr);
    EXPECT_TRUE(Reader_GetRuntimeState().csPassword.IsEmpty());

    // The next document is not opened with a password meant for another
    // file: the user is asked.
    password_dialogs_ = 0;
    AnswerPasswords({u"pw"});
    CPDFDoc* next = Open(Path("locked.pdf"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(password_dialogs_, 1);
    next->OnCloseDocument();
    ui_->RunUntilIdle();
  }
}

TEST_F(DocOpen, APasswordAnOpenIsGivenIsTriedOnceForThatFileAndThenForgotten) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf is missing";
  WriteFile(Path("plain.pdf"), MakePDF(1));
  for (const char* name : {"a.pdf", "b.pdf"})
    Shell("qpdf --encrypt pw owner 256 -- '" + Path("plain.pdf") + "' '" + Path(name) + "'");
  AnswerBoxes();
  AnswerPasswords({});
  // Plug-ins and scripts open files through the application object.
  IReader_Document* a =
      App()->OpenDocument(CKL_WideString::FromUTF8(Path("a.pdf").c_str()), 0, 0, u"pw");
  ui_->RunUntilIdle();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(password_dialogs_, 0);
  EXPECT_TRUE(Reader_GetRuntimeState().csPassword.IsEmpty());

  // Asked for a file already open, nothing is opened and nothing takes the
  // password: it does not wait for the next file either.
  EXPECT_EQ(App()->OpenDocument(CKL_WideString::FromUTF8(Path("a.pdf").c_str()), 0, 0, u"pw"), a);
  ui_->RunUntilIdle();
  EXPECT_TRUE(Reader_GetRuntimeState().csPassword.IsEmpty());
  AnswerPasswords({u"pw"});
  ASSERT_NE(Open(Path("b.pdf")), nullptr);
  EXPECT_EQ(password_dialogs_, 1);
}

TEST_F(DocOpen, NewDocumentsTakeTheFirstFreeUntitledName) {
  std::vector<std::u16string> titles;
  for (int i = 0; i < 3; ++i) {
    IReader_Document* document = App()->CreateNewDocument();
    ASSERT_NE(document, nullptr);
    CKL_WideString path;
    document->GetFilePath(path, 1);
    titles.emplace_back(static_cast<const char16_t*>(path));
    EXPECT_EQ(document->GetPageCount(), 1);
    EXPECT_TRUE(document->IsModified());
  }
  EXPECT_EQ(titles,
            (std::vector<std::u16string>{u"Untitled.pdf", u"Untitled1.pdf", u"Untitled2.pdf"}));
  // The names are compared without letter case, and a closed name is free.
  KL_POSITION position = Template()->GetFirstDocPosition();
  auto* first = FwDynamicDowncast<CPDFDoc>(Template()->GetNextDoc(position));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(first->GetTitle())), u"Untitled.pdf");
  first->OnCloseDocument();
  ui_->RunUntilIdle();
  IReader_Document* again = App()->CreateNewDocument();
  ASSERT_NE(again, nullptr);
  CKL_WideString path;
  again->GetFilePath(path, 1);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(path)), u"Untitled.pdf");
}

TEST_F(DocOpen, ADynamicXFAFormIsLaidOutAndTakesItsLayoutsPages) {
  WriteFile(Path("xfa.pdf"),
            MakePDF(2, "/NeedsRendering true /AcroForm << /Fields [] /XFA [] >> "));
  FakeXFA xfa;
  XFAHost host(&xfa);
  IReader_AppHost* saved = App()->GetAppHost();
  App()->SetAppHost(&host);
  CPDFDoc* doc = Open(Path("xfa.pdf"));
  App()->SetAppHost(saved);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(xfa.steps, (std::vector<std::string>{"start 0 (not ready)", "run 0 (not ready)",
                                                 "finish (not ready)"}));
  EXPECT_EQ(doc->GetReaderDocument()->GetXFAReady(), 1);
  EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), 5);
  doc->OnCloseDocument();
  ui_->RunUntilIdle();
}

TEST_F(DocOpen, AnFDFOpensThePDFItNamesUnderThatName) {
  WriteFile(Path("form.pdf"), MakePDF(1));
  WriteFile(Path("sub/inner.pdf"), MakePDF(2));
  WriteFile(Path("abs/far.pdf"), MakePDF(3));
  struct Case {
    std::string fdf;
    std::string target;  // as the FDF names it
    std::string opened;
    int pages;
  };
  const Case cases[] = {
      {"bare.fdf", "form.pdf", Path("form.pdf"), 1},
      {"relative.fdf", "sub/inner.pdf", Path("sub/inner.pdf"), 2},
      {"absolute.fdf", Path("abs/far.pdf"), Path("abs/far.pdf"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fdf);
    WriteFile(Path(c.fdf), MakeFDF(c.target.c_str()));
    CPDFDoc* doc = Open(Path(c.fdf));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(doc->GetTitle())),
              U16(fs::path(c.opened).filename().string()));
    EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), c.pages);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(doc->GetFormDataPath())),
              U16(Path(c.fdf)));
    // The stored path is the PDF's; the framework's path name (flag 0) the
    // file that was asked for.
    CKL_WideString stored;
    doc->GetDocPath(stored, 1);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(stored)), U16(c.opened));
    doc->GetDocPath(stored, 0);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(stored)), U16(Path(c.fdf)));
  }
  // A file named .fdf that is a PDF opens as itself.
  WriteFile(Path("really.fdf"), MakePDF(2));
  CPDFDoc* doc = Open(Path("really.fdf"));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->GetFormDataPath().IsEmpty());
  EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), 2);
}

// An FDF file's name is bytes too: in a folder whose name is not UTF-8 it
// is read, and the PDF it names beside it opens.
TEST_F(DocOpen, AnFDFInAFolderNamedInBytesThatAreNotUtf8OpensItsPDF) {
  const std::string folder = Path("caf\xe9");
  WriteFile(folder + "/form.pdf", MakePDF(2));
  WriteFile(folder + "/named.fdf", MakeFDF("form.pdf"));
  const std::string fdf = folder + "/named.fdf";
  const CKL_WideString wide = KL_WideFileName(CKL_ByteStringView(fdf.c_str()));
  AnswerBoxes();
  auto* doc = FwDynamicDowncast<CPDFDoc>(Template()->OpenDocumentFile(wide));
  ui_->RunUntilIdle();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), 2);
  EXPECT_EQ(doc->GetFormDataPath(), wide);
  CKL_WideString stored;
  doc->GetDocPath(stored, 1);
  CKL_ByteString bytes;
  ASSERT_TRUE(KL_SystemFileName(CKL_WideStringView(stored), &bytes));
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), bytes.GetLength()), folder + "/form.pdf");
}

TEST_F(DocOpen, AnFDFThatNamesNoPDFAsksForIt) {
  WriteFile(Path("picked.pdf"), MakePDF(2));
  WriteFile(Path("lonely.fdf"), MakeFDF(nullptr));
  CReader_Preferences& preferences = Reader_GetPreferences();
  const CKL_WideString saved = preferences.csInitialOpenDir;
  preferences.csInitialOpenDir = CKL_WideString::FromUTF8((dir_.string() + "/").c_str());
  std::u16string proposed;
  ui_->OnModal({.predicate = [](HWND hwnd) { return plat::test::IsFileDialog(hwnd); }},
               [&](UiSession& s, HWND dialog) {
                 char16_t text[512] = {};
                 GetWindowTextW(GetDlgItem(dialog, cmb13), text, 512);
                 proposed = text;
                 plat::test::SetItemText(cmb13, u"picked.pdf")(s, dialog);
                 plat::test::PressButton(IDOK)(s, dialog);
               });
  CPDFDoc* doc = Open(Path("lonely.fdf"));
  preferences.csInitialOpenDir = saved;
  EXPECT_EQ(proposed, u"lonely.pdf");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), CKL_WideString(u"picked.pdf"));
  EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), 2);

  // Cancelled, the empty choice is not found.
  AnswerBoxes();
  plat::test::AnswerFileDialog(*ui_, {});
  EXPECT_EQ(Open(Path("lonely.fdf")), nullptr);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"\nCould not open file.\nFile not found."});
}

TEST_F(DocOpen, FDFTargetsBeyondTheDisk) {
  CPDFDoc doc;
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string target;
  };
  const Case cases[] = {
      // An address is handed back as it stands; it is downloaded later.
      {"url.fdf", MakeFDF("http://example.com/a.pdf"), u"http://example.com/a.pdf"},
      // What does not parse names nothing.
      {"broken.fdf", "%FDF-1.2\nnothing at all\n", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path(c.name), c.bytes);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(
                  doc.GetFDFTargetPath(CKL_WideString::FromUTF8(Path(c.name).c_str())))),
              c.target);
  }
}

TEST_F(DocOpen, AnFDFNamingAnAddressOpensTheDownloadedPDF) {
  // The download goes into the cache folder of the session's own.
  const char* old_cache = std::getenv("XDG_CACHE_HOME");
  const std::string saved = old_cache ? old_cache : "";
  setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
  WriteFile(Path("served/web.pdf"), MakePDF(3));
  plat::test::LocalHttpServer server(Path("served"));
  ASSERT_TRUE(server.Start());
  WriteFile(Path("web.fdf"), MakeFDF(server.Url("/web.pdf").c_str()));
  WriteFile(Path("gone.fdf"), MakeFDF(server.Url("/gone.pdf").c_str()));

  CPDFDoc* doc = Open(Path("web.fdf"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), 3);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(doc->GetFormDataPath())),
            U16(Path("web.fdf")));
  CKL_WideString stored;
  doc->GetDocPath(stored, 1);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(stored)),
            U16(Path("cache/kelstreader/urlcache/web.pdf")));

  // An address the server does not have is not found.
  AnswerBoxes();
  EXPECT_EQ(Open(Path("gone.fdf")), nullptr);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{U16(server.Url("/gone.pdf")) +
                                                 Text(kReaderFileNotFoundString)});
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{"GET /web.pdf HTTP/1.1", "GET /gone.pdf HTTP/1.1"}));
  if (old_cache)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

// The window waits for the document's download: a server that trickles
// it a byte at a time, so the receive limit never runs out, gives the
// window back at the whole-transfer limit with the address not found.
TEST_F(DocOpen, AnAddressThatTricklesIsNotFoundAtTheWaitedLimit) {
  const char* old_cache = std::getenv("XDG_CACHE_HOME");
  const std::string saved = old_cache ? old_cache : "";
  setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
  plat::test::ScriptServer slow("http_recorder.py",
                                {"--log", Path("slow.log"), "--release", Path("never")});
  ASSERT_TRUE(slow.Start());
  const std::string url = "http://127.0.0.1:" + std::to_string(slow.port()) + "/trickle/web.pdf";
  WriteFile(Path("slow.fdf"), MakeFDF(url.c_str()));
  const plat::test::WaitedLimit limit(1000);
  AnswerBoxes();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Open(Path("slow.fdf")), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{U16(url) + Text(kReaderFileNotFoundString)});
  EXPECT_FALSE(std::filesystem::exists(Path("cache/kelstreader/urlcache/web.pdf")));
  if (old_cache)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

TEST_F(DocOpen, TheFirstAcceptingHandlerKeepsTheDocumentAndIsToldOfItsClose) {
  WriteFile(Path("handled.pdf"), MakePDF(1));
  std::vector<std::string> log;
  // The file on disk has one page; the first handler's bytes have four.
  App()->RegisterDocSourceProvider(new Handler("first", &log, MakePDF(4)));
  App()->RegisterDocSourceProvider(new Handler("second", &log, MakePDF(5)));
  Listener listener;
  App()->RegisterDocEventHandler(&listener);
  const CKL_WideString path = CKL_WideString::FromUTF8(Path("handled.pdf").c_str());
  auto* doc = FwDynamicDowncast<CPDFDoc>(Template()->OpenDocumentFileWithValue(path, TRUE, 7));
  ui_->RunUntilIdle();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetOpenValue(), 7);
  EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), 4);
  EXPECT_EQ(log, std::vector<std::string>{"first claim 7"});
  doc->OnCloseDocument();
  ui_->RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"first claim 7", "first release"}));
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{"created", "opened", "will close", "closed"}));
  EXPECT_EQ(App()->GetDocumentCount(), 0);
  App()->UnregisterDocEventHandler(&listener);

  // A handler whose bytes are no PDF: the failed open releases the
  // document once, and the closing frame does not again.
  log.clear();
  App()->RegisterDocSourceProvider(new Handler("broken", &log, "not a PDF"));
  ui_->OnModal({.class_name = u"#32770"}, plat::test::PressButton(IDOK));
  std::vector<CReader_DocSourceProvider*> earlier = App()->GetDocSourceProviders();
  earlier.pop_back();
  for (CReader_DocSourceProvider* handler : earlier) {
    App()->UnregisterDocSourceProvider(handler);
    delete handler;
  }
  EXPECT_EQ(Template()->OpenDocumentFileWithValue(path, TRUE, 0), nullptr);
  ui_->RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"broken claim 0", "broken release"}));
}

// A handler that records an undo item on the document it takes.
class RecordingHandler : public Handler {
 public:
  using Handler::Handler;
  int32_t Claim(CReader_Document* document, const CKL_WideString& path, int32_t flags) override {
    CReader_UndoManager* undo = Reader_GetUndoManager(Reader_GetApp());
    if (undo) undo->AddItem(document, new Item, 0);
    recorded = undo && undo->CanUndo(document);
    return Handler::Claim(document, path, flags);
  }
  bool recorded = false;

 private:
  struct Item : CReader_CaptionedUndoItem {
    void Undo() override {}
    void Redo() override {}
  };
};

// The document a handler takes rebuilds its page objects; the history,
// whose items keep pointers to page objects, goes with them.
TEST_F(DocOpen, AHandlerTakingTheDocumentDropsItsHistoryWithThePageObjects) {
  WriteFile(Path("undo.pdf"), MakePDF(1));
  std::vector<std::string> log;
  auto* handler = new RecordingHandler("undo", &log, MakePDF(2));
  App()->RegisterDocSourceProvider(handler);
  const CKL_WideString path = CKL_WideString::FromUTF8(Path("undo.pdf").c_str());
  auto* doc = FwDynamicDowncast<CPDFDoc>(Template()->OpenDocumentFile(path));
  ui_->RunUntilIdle();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(handler->recorded);
  CReader_UndoManager* undo = Reader_GetUndoManager(App());
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->CanUndo(doc->GetReaderDocument()), 0);
  doc->OnCloseDocument();
  ui_->RunUntilIdle();
}

}  // namespace
}  // namespace document_open_test
