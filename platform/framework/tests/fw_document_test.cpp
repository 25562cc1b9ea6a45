// Document life cycles through templates and the document manager:
// opening, failing, untitled documents, documents already open, several
// frames on one document, closing with and without saving, File New.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/tests/fw_doc_test_classes.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"

namespace fwdoc {
namespace {

std::u16string U16(const std::string& s) {
  std::u16string out;
  for (char c : s) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

std::u16string Text(HWND hwnd) {
  char16_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

class DocumentTest : public ::testing::Test {
 protected:
  // The file dialog's system image lists live as long as the process;
  // made before any session counts image lists.
  static void SetUpTestSuite() {
    SHFILEINFOW info{};
    SHGetFileInfoW(u"/", 0, &info, sizeof info,
                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
    SHGetFileInfoW(u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  }
  void SetUp() override {
    boxes_before = plat::test::MessageBoxes(ui).size();
    plat::RegisterSystemControls();
    EnsurePack();
    Log().clear();
    Live::docs = Live::views = Live::frames = 0;
    folder = ui.SessionFolder() + "/docs";
    mkdir(folder.c_str(), 0700);
  }
  void TearDown() override {
    app.CloseAllDocuments(FALSE);
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    ui.RunUntilIdle();
    EXPECT_EQ(Live::docs, 0);
    EXPECT_EQ(Live::views, 0);
    EXPECT_EQ(Live::frames, 0);
  }
  std::u16string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return U16(path);
  }
  DocTemplate* AddTemplate(UINT id, const FwRuntimeClass* frame) {
    auto* t = new DocTemplate(id, &TextDoc::kClass, frame, &TextView::kClass);
    app.AddDocTemplate(t);
    return t;
  }
  // The MDI main frame of the tests that need one.
  MainFrame* MakeMain() {
    auto* main = new MainFrame;
    EXPECT_TRUE(main->LoadFrame(kMainId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app.m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    ui.RunUntilIdle();
    return main;
  }
  static FwFrameWnd* FrameOf(FwDocument* doc, int index = 0) {
    KL_POSITION pos = doc->GetFirstViewPosition();
    FwView* view = nullptr;
    for (int i = 0; i <= index; ++i) view = doc->GetNextView(pos);
    return view ? view->GetParentFrame() : nullptr;
  }

  // The message boxes this test showed.
  std::vector<plat::MessageBoxRecord> Boxes() {
    auto all = plat::test::MessageBoxes(ui);
    return {all.begin() + static_cast<long>(std::min(boxes_before, all.size())), all.end()};
  }

  plat::test::UiSession ui;
  DocApp app;
  std::string folder;
  size_t boxes_before = 0;
};

TEST_F(DocumentTest, OpeningAReadableFileMakesFrameViewAndTitleByStyle) {
  struct Case {
    const FwRuntimeClass* frame;
    std::u16string title;
  } cases[] = {{&PlainFrame::kClass, u"App - hello.tst"},
               {&PrefixFrame::kClass, u"hello.tst - App"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame->class_name);
    DocApp local;
    auto* t = new DocTemplate(kDocId, &TextDoc::kClass, c.frame, &TextView::kClass);
    local.AddDocTemplate(t);
    const std::u16string path = Write("hello.tst", "hello, file");
    auto* doc = static_cast<TextDoc*>(local.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->text, "hello, file");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(std::u16string(doc->GetPathName()), path);
    FwFrameWnd* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    auto* view = static_cast<TextView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(FW_IDW_PANE_FIRST));
    EXPECT_EQ(view->initial_updates, 1);
    EXPECT_EQ(Text(frame->m_hWnd), c.title);
    EXPECT_EQ(local.recent, std::vector<std::u16string>{path});
    local.CloseAllDocuments(FALSE);
    EXPECT_EQ(Live::docs + Live::views + Live::frames, 0);
  }
}

TEST_F(DocumentTest, AMissingFileShowsTheMessageAndLeavesNothing) {
  AddTemplate(kDocId, &PlainFrame::kClass);
  const std::u16string failed =
      static_cast<const char16_t*>(FwLoadString(FW_IDP_FAILED_TO_OPEN_DOC));
  plat::test::AnswerMessageBox(ui, {.text = failed}, IDOK);
  const std::u16string missing = U16(folder + "/missing.tst");
  EXPECT_EQ(app.OpenDocumentFile(missing.c_str()), nullptr);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Failed to open document.");
  EXPECT_EQ(Live::docs + Live::views + Live::frames, 0);
  EXPECT_EQ(app.m_pDocManager->GetOpenDocumentCount(), 0);
  for (const plat::test::WindowNode& n : ui.Tree()) {
    EXPECT_EQ(n.class_name.find(u"FwFrameWnd"), std::u16string::npos);
  }
}

TEST_F(DocumentTest, UntitledDocumentsAreNumbered) {
  DocTemplate* t = AddTemplate(kDocId, &PlainFrame::kClass);
  FwDocument* first = t->OpenDocumentFile(nullptr);
  FwDocument* second = t->OpenDocumentFile(nullptr);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(std::u16string(first->GetTitle()), u"Doc1");
  EXPECT_EQ(std::u16string(second->GetTitle()), u"Doc2");
  EXPECT_EQ(Text(FrameOf(second)->m_hWnd), u"App - Doc2");
  EXPECT_TRUE(app.recent.empty());
  // A template without a document name numbers "Untitled".
  DocTemplate* quiet = AddTemplate(kQuietId, &PlainFrame::kClass);
  (void)quiet;
  DocTemplate* unnamed =
      new DocTemplate(0xBEEF, &TextDoc::kClass, &PlainFrame::kClass, &TextView::kClass);
  app.AddDocTemplate(unnamed);
  EXPECT_EQ(std::u16string(unnamed->OpenDocumentFile(nullptr)->GetTitle()), u"Untitled1");
}

TEST_F(DocumentTest, AnOpenPathIsActivatedNotOpenedAgain) {
  DocTemplate* t = AddTemplate(kDocId, &PlainFrame::kClass);
  const std::u16string path = Write("twice.tst", "x");
  FwDocument* doc = app.OpenDocumentFile(path.c_str());
  ASSERT_NE(doc, nullptr);
  FwDocument* match = nullptr;
  EXPECT_EQ(t->MatchDocType(path.c_str(), match), FwDocTemplate::yesAlreadyOpen);
  EXPECT_EQ(match, doc);
  const std::u16string other = Write("other.TST", "y");
  EXPECT_EQ(t->MatchDocType(other.c_str(), match), FwDocTemplate::yesAttemptNative);
  EXPECT_EQ(t->MatchDocType(u"/x/y.pdf", match), FwDocTemplate::yesAttemptForeign);
  // A relative spelling of the same file finds it too.
  char cwd[4096] = {};
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  EXPECT_EQ(app.OpenDocumentFile(u"./sub/../twice.tst"), doc);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(app.m_pDocManager->GetOpenDocumentCount(), 1);
  EXPECT_EQ(Live::frames, 1);
  EXPECT_EQ(app.recent.size(), 1u);
}

TEST_F(DocumentTest, SecondFrameNumbersTitlesAndClosingAsksOnlyForTheLast) {
  MainFrame* main = MakeMain();
  AddTemplate(kDocId, &ChildFrame::kClass);
  const std::u16string path = Write("shared.tst", "data");
  FwDocument* doc = app.OpenDocumentFile(path.c_str());
  ASSERT_NE(doc, nullptr);
  FwFrameWnd* first = FrameOf(doc);
  EXPECT_EQ(Text(first->m_hWnd), u"shared.tst");
  EXPECT_EQ(Text(main->m_hWnd), u"App - shared.tst");
  SendMessageW(main->m_hWnd, WM_COMMAND, ID_WINDOW_NEW, 0);
  ui.RunUntilIdle();
  FwFrameWnd* second = FrameOf(doc, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Text(first->m_hWnd), u"shared.tst:1");
  EXPECT_EQ(Text(second->m_hWnd), u"shared.tst:2");
  EXPECT_EQ(main->MDIGetActive(), second);
  EXPECT_EQ(Text(main->m_hWnd), u"App - shared.tst:2");

  // The second frame goes without a question, even for a modified document.
  doc->SetModifiedFlag(TRUE);
  SendMessageW(second->m_hWnd, WM_CLOSE, 0, 0);
  ui.RunUntilIdle();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Text(first->m_hWnd), u"shared.tst");
  // The last frame asks; Cancel keeps everything.
  plat::test::AnswerMessageBox(ui, {.text = u"Save changes to shared.tst?"}, IDCANCEL);
  SendMessageW(first->m_hWnd, WM_CLOSE, 0, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Live::docs, 1);
  EXPECT_TRUE(IsWindow(first->m_hWnd));
  // No discards the changes and the document goes with its frame.
  plat::test::AnswerMessageBox(ui, {.text = u"Save changes to shared.tst?"}, IDNO);
  SendMessageW(first->m_hWnd, WM_CLOSE, 0, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(Live::docs, 0);
  EXPECT_EQ(Live::frames, 1);  // the main frame
  EXPECT_EQ(main->MDIGetActive(), nullptr);
  EXPECT_EQ(Text(main->m_hWnd), u"App");
}

TEST_F(DocumentTest, CloseDocumentDestroysEveryFrame) {
  MainFrame* main = MakeMain();
  AddTemplate(kDocId, &ChildFrame::kClass);
  FwDocument* doc = app.OpenDocumentFile(Write("a.tst", "a").c_str());
  ASSERT_NE(doc, nullptr);
  main->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
  main->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
  EXPECT_EQ(Live::frames, 4);
  EXPECT_EQ(Live::views, 3);
  doc->OnCloseDocument();
  ui.RunUntilIdle();
  EXPECT_EQ(Live::docs, 0);
  EXPECT_EQ(Live::views, 0);
  EXPECT_EQ(Live::frames, 1);
}

TEST_F(DocumentTest, AFrameThatFailsDeletesTheDocumentOnce) {
  AddTemplate(kDocId, &FailingFrame::kClass);
  const std::u16string failed =
      static_cast<const char16_t*>(FwLoadString(FW_IDP_FAILED_TO_CREATE_DOC));
  plat::test::AnswerMessageBox(ui, {.text = failed}, IDOK);
  EXPECT_EQ(app.OpenDocumentFile(Write("fails.tst", "f").c_str()), nullptr);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Live::docs + Live::views + Live::frames, 0);
}

TEST_F(DocumentTest, FileNewOpensTheOnlyOfferOrAsksWithTheChooser) {
  AddTemplate(kDocId, &PlainFrame::kClass);
  AddTemplate(kQuietId, &PlainFrame::kClass);  // no file-new name: never offered
  app.OnFileNew();
  ASSERT_EQ(app.m_pDocManager->GetOpenDocumentCount(), 1);

  AddTemplate(kNoteId, &PlainFrame::kClass);
  std::vector<std::u16string> offered;
  ui.OnModal(plat::test::FromTemplate(FW_IDD_NEWTYPEDLG, FwFrameworkModule()),
             [&](plat::test::UiSession& session, HWND dialog) {
               const HWND list = GetDlgItem(dialog, static_cast<int>(FW_IDC_NEWTYPE_LIST));
               for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
                 char16_t item[64] = {};
                 SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
                 offered.emplace_back(item);
               }
               SendMessageW(list, LB_SETCURSEL, 1, 0);
               plat::test::PressButton(IDOK)(session, dialog);
             });
  app.OnFileNew();
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"Test Doc", u"Note"}));
  ASSERT_EQ(app.m_pDocManager->GetOpenDocumentCount(), 2);
  KL_POSITION pos = app.m_pDocManager->GetFirstDocTemplatePosition();
  FwDocTemplate* note = nullptr;
  while (pos) note = app.m_pDocManager->GetNextDocTemplate(pos);
  KL_POSITION doc_pos = note->GetFirstDocPosition();
  EXPECT_EQ(std::u16string(note->GetNextDoc(doc_pos)->GetTitle()), u"Note1");
  // Cancel makes nothing.
  ui.OnModal(plat::test::FromTemplate(FW_IDD_NEWTYPEDLG, FwFrameworkModule()),
             plat::test::PressButton(IDCANCEL));
  app.OnFileNew();
  EXPECT_EQ(app.m_pDocManager->GetOpenDocumentCount(), 2);
}

TEST_F(DocumentTest, FileOpenAndSaveAsGoThroughTheFileDialog) {
  // The file dialog moves the working folder into the session's, which
  // goes with the session.
  char cwd[4096] = {};
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  struct Back {
    const char* folder;
    ~Back() { (void)!chdir(folder); }
  } back{cwd};
  AddTemplate(kDocId, &PlainFrame::kClass);
  const std::u16string path = Write("picked.tst", "picked");
  plat::test::AnswerFileDialog(ui, {path});
  app.OnFileOpen();
  ASSERT_EQ(app.m_pDocManager->GetOpenDocumentCount(), 1);
  KL_POSITION pos = app.m_pDocManager->GetFirstDocTemplatePosition();
  FwDocTemplate* t = app.m_pDocManager->GetNextDocTemplate(pos);
  KL_POSITION doc_pos = t->GetFirstDocPosition();
  auto* doc = static_cast<TextDoc*>(t->GetNextDoc(doc_pos));
  EXPECT_EQ(doc->text, "picked");
  // Cancel opens nothing.
  plat::test::AnswerFileDialog(ui, {});
  app.OnFileOpen();
  EXPECT_EQ(app.m_pDocManager->GetOpenDocumentCount(), 1);

  // An untitled document asks for a name when saved, and takes it.
  auto* fresh = static_cast<TextDoc*>(t->OpenDocumentFile(nullptr));
  ASSERT_NE(fresh, nullptr);
  fresh->text = "fresh";
  const std::u16string target = U16(folder + "/saved.tst");
  plat::test::AnswerFileDialog(ui, {target});
  EXPECT_TRUE(fresh->DoFileSave());
  EXPECT_EQ(std::u16string(fresh->GetPathName()), target);
  EXPECT_EQ(std::u16string(fresh->GetTitle()), u"saved.tst");
  std::ifstream in(folder + "/saved.tst");
  std::string saved;
  std::getline(in, saved);
  EXPECT_EQ(saved, "fresh");
}

// A Linux name is bytes: a document opened under a name that is not UTF-8
// is read from that file and saved back to it, not to a file whose name is
// some other spelling of it.
TEST_F(DocumentTest, ANameThatIsNotUtf8IsOpenedAndSavedAsItsBytes) {
  DocTemplate* t = AddTemplate(kDocId, &PlainFrame::kClass);
  const std::string name = folder + "/caf\xe9.tst";
  std::ofstream(name, std::ios::binary) << "old";
  const CKL_WideString wide = KL_WideFileName(CKL_ByteStringView(name.c_str()));
  auto* doc = static_cast<TextDoc*>(t->OpenDocumentFile(wide));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->text, "old");
  doc->text = "new";
  EXPECT_TRUE(doc->DoFileSave());
  std::ifstream in(name, std::ios::binary);
  std::string saved;
  std::getline(in, saved);
  EXPECT_EQ(saved, "new");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(Boxes().empty());
}

// A relative name is taken from the current folder, whose name is bytes
// too: in a folder whose name is not UTF-8 the document is read from and
// saved to the file in that folder, not one in a folder of another name.
TEST_F(DocumentTest, ARelativeNameInAFolderThatIsNotUtf8NamesAFileThere) {
  DocTemplate* t = AddTemplate(kDocId, &PlainFrame::kClass);
  const std::string inside = folder + "/caf\xe9";
  std::filesystem::create_directory(inside);
  std::ofstream(inside + "/a.tst", std::ios::binary) << "old";
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(inside);
  auto* doc = static_cast<TextDoc*>(t->OpenDocumentFile(u"a.tst"));
  std::filesystem::current_path(previous);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->text, "old");
  CKL_ByteString bytes;
  ASSERT_TRUE(KL_SystemFileName(CKL_WideStringView(doc->GetPathName()), &bytes));
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), bytes.GetLength()), inside + "/a.tst");
  doc->text = "new";
  EXPECT_TRUE(doc->DoFileSave());
  std::ifstream in(inside + "/a.tst", std::ios::binary);
  std::string saved;
  std::getline(in, saved);
  EXPECT_EQ(saved, "new");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentTest, DocumentStringsSplitAtNewlines) {
  FwMultiDocTemplate t(kDocId, &TextDoc::kClass, &PlainFrame::kClass, &TextView::kClass);
  const struct {
    FwDocTemplate::DocStringIndex index;
    const char16_t* text;
  } rows[] = {{FwDocTemplate::windowTitle, u"App"},
              {FwDocTemplate::docName, u"Doc"},
              {FwDocTemplate::fileNewName, u"Test Doc"},
              {FwDocTemplate::filterName, u"Test Files (*.tst)"},
              {FwDocTemplate::filterExt, u".tst"},
              {FwDocTemplate::regFileTypeId, u"Test.Document"},
              {FwDocTemplate::regFileTypeName, u"Test Document"}};
  for (const auto& row : rows) {
    CKL_WideString text;
    EXPECT_TRUE(t.GetDocString(text, row.index));
    EXPECT_EQ(std::u16string(text), row.text);
  }
  FwMultiDocTemplate short_one(kNoteId, &TextDoc::kClass, &PlainFrame::kClass, &TextView::kClass);
  CKL_WideString text = u"stale";
  EXPECT_FALSE(short_one.GetDocString(text, FwDocTemplate::regFileTypeName));
  EXPECT_TRUE(text.IsEmpty());
  t.SetServerInfo(209, 257, &PlainFrame::kClass);
  EXPECT_EQ(t.m_nIDEmbeddingResource, 209u);
  EXPECT_EQ(t.m_nIDServerResource, 257u);
  EXPECT_EQ(t.m_pIPFrameClass, &PlainFrame::kClass);
}

}  // namespace
}  // namespace fwdoc
