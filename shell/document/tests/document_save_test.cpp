// Saving PDF documents of a started reader: Save over the file through the
// temporary "~$" copy (in full or appended), symbolic links and file modes
// kept, the path asked when the file cannot be replaced, saves for modules
// that fail without losing the change state, Save As a Copy, the read-only
// route, the question before a changed document closes, ".tvf" books, and
// the XFA packets written back into the PDF.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/creader_memfilewrite.h"
#include "shell/document/reader_xfapackets.h"
#include "shell/document/tests/fake_xfa_engine.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace document_save_test {
namespace {

namespace fs = std::filesystem;
using plat::test::UiSession;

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

bool QpdfCheck(const std::string& path) {
  int status = 0;
  Shell("qpdf --check '" + path + "'", &status);
  return status == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CKL_WideString Wide(const std::string& text) { return CKL_WideString::FromUTF8(text.c_str()); }
std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Two text pages with an Info dictionary whose ModDate is old.
std::string PdfWithInfo() {
  const std::string content = "BT /F1 24 Tf 72 700 Td (Page 1) Tj ET";
  return pdfview_test::WritePdfObjects(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
       "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
       "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
       "<< /Producer (test) /ModDate (D:20000101000000Z) >>"},
      " /Info 5 0 R");
}

class DocSave : public pdfview_test::PDFViewFixture {
 protected:
  // The system image lists of the file dialogs live as long as the
  // process: made before any session counts image lists.
  static void SetUpTestSuite() {
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOW info{};
      SHGetFileInfoW(u"/", 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES);
    }
  }
  void SetUp() override {
    // The file dialogs make the folder they opened current.
    cwd_ = fs::current_path();
    PDFViewFixture::SetUp();
    Start();
    first_box_ = plat::test::MessageBoxes(*ui_).size();
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  CPDFDoc* OpenDoc(const std::string& path) {
    auto* doc =
        FwDynamicDowncast<CPDFDoc>(Reader_GetPDFDocTemplate()->OpenDocumentFile(Wide(path), TRUE));
    ui_->Settle();
    return doc;
  }

  // A document opened from a new file of `bytes`, marked changed.
  CPDFDoc* ChangedDoc(const std::string& name, const std::string& bytes) {
    CPDFDoc* doc = OpenDoc(Write(name, bytes));
    if (doc && doc->GetReaderDocument()) doc->GetReaderDocument()->SetChangeMark();
    return doc;
  }

  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    const auto boxes = plat::test::MessageBoxes(*ui_);
    for (size_t i = first_box_; i < boxes.size(); ++i) texts.push_back(boxes[i].text);
    return texts;
  }

  void AnswerNextBox(int id) { plat::test::AnswerMessageBox(*ui_, {.class_name = u"#32770"}, id); }

  static std::u16string Text(UINT id) {
    CKL_WideString text;
    Reader_LoadString(text, id);
    return std::u16string(static_cast<const char16_t*>(text));
  }

  static bool Modified(CPDFDoc* doc) { return doc->GetReaderDocument()->IsModified() != 0; }

  void TearDown() override {
    PDFViewFixture::TearDown();
    fs::current_path(cwd_);
  }

  size_t first_box_ = 0;
  fs::path cwd_;
};

TEST_F(DocSave, SaveRewritesTheFileThroughATemporaryCopyAndReadsItBack) {
  const std::string before = PdfWithInfo();
  CPDFDoc* doc = ChangedDoc("a.pdf", before);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Modified(doc));

  ASSERT_TRUE(doc->Save(nullptr, nullptr));
  ui_->Settle();
  const std::string path = PathOf("a.pdf");
  EXPECT_FALSE(fs::exists(PathOf("~$a.pdf")));
  EXPECT_NE(ReadFile(path), before);
  EXPECT_TRUE(QpdfCheck(path));
  const std::string info = Shell("pdfinfo -rawdates '" + path + "'");
  EXPECT_EQ(info.find("D:20000101000000Z"), std::string::npos) << info;
  EXPECT_NE(info.find("ModDate:"), std::string::npos) << info;
  EXPECT_FALSE(Modified(doc));
  EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), 1);
  // The document reads the new file: a second save works from it.
  doc->GetReaderDocument()->SetChangeMark();
  EXPECT_TRUE(doc->Save(nullptr, nullptr));
  EXPECT_TRUE(QpdfCheck(path));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocSave, AnIncrementalSaveAppendsOneUpdateToTheOldBytes) {
  const std::string before = pdfview_test::MakePdf(2);
  CPDFDoc* doc = ChangedDoc("inc.pdf", before);
  ASSERT_NE(doc, nullptr);
  doc->GetReaderDocument()->SetIncrementalSave(1);
  doc->GetPDFDocument()->GetRoot()->PutString("Lang", "en");
  ASSERT_TRUE(doc->Save(nullptr, nullptr));
  const std::string after = ReadFile(PathOf("inc.pdf"));
  ASSERT_GT(after.size(), before.size());
  EXPECT_EQ(after.compare(0, before.size(), before), 0);
  EXPECT_TRUE(QpdfCheck(PathOf("inc.pdf")));
  EXPECT_NE(Shell("qpdf --show-npages '" + PathOf("inc.pdf") + "'").find("2"), std::string::npos);
}

TEST_F(DocSave, ALinkedFileIsSavedThroughItsLinkWithItsModeKept) {
  const std::string target = Write("real.pdf", pdfview_test::MakePdf(1));
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  fs::create_symlink(target, PathOf("link.pdf"));
  const std::string before = ReadFile(target);
  CPDFDoc* doc = OpenDoc(PathOf("link.pdf"));
  ASSERT_NE(doc, nullptr);
  doc->GetReaderDocument()->SetChangeMark();
  ASSERT_TRUE(doc->Save(nullptr, nullptr));
  EXPECT_TRUE(fs::is_symlink(PathOf("link.pdf")));
  EXPECT_NE(ReadFile(target), before);
  EXPECT_TRUE(QpdfCheck(target));
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_FALSE(fs::exists(PathOf("~$real.pdf")));
  EXPECT_FALSE(fs::exists(PathOf("~$link.pdf")));
}

// A name is bytes: a document named in bytes that are not UTF-8, opened
// by that name or through a link, is saved into that file, not into a file
// whose name is another spelling of it.
TEST_F(DocSave, AFileNamedInBytesThatAreNotUtf8IsSavedIntoThatFile) {
  for (const bool through_link : {false, true}) {
    SCOPED_TRACE(through_link ? "through a link" : "by its name");
    const std::string target = Write("caf\xe9.pdf", pdfview_test::MakePdf(1));
    if (through_link) fs::create_symlink(target, PathOf("link.pdf"));
    const std::string before = ReadFile(target);
    const CKL_WideString name = KL_WideFileName(
        CKL_ByteStringView(through_link ? PathOf("link.pdf").c_str() : target.c_str()));
    auto* doc =
        FwDynamicDowncast<CPDFDoc>(Reader_GetPDFDocTemplate()->OpenDocumentFile(name, TRUE));
    ui_->Settle();
    ASSERT_NE(doc, nullptr);
    doc->GetReaderDocument()->SetChangeMark();
    ASSERT_TRUE(doc->Save(nullptr, nullptr));
    EXPECT_NE(ReadFile(target), before);
    EXPECT_TRUE(QpdfCheck(target));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        through_link ? std::vector<std::string>{"caf\xe9.pdf", "link.pdf"}
                     : std::vector<std::string>{"caf\xe9.pdf"};
    EXPECT_EQ(names, expected);
    doc->OnCloseDocument();
    ui_->RunUntilIdle();
    fs::remove(target);
    fs::remove(PathOf("link.pdf"));
  }
}

TEST_F(DocSave, AFileThatCannotBeReplacedIsSavedWhereTheUserSays) {
  CPDFDoc* doc = ChangedDoc("gone.pdf", pdfview_test::MakePdf(2));
  ASSERT_NE(doc, nullptr);
  // The file moved away and a folder took its name.
  fs::rename(PathOf("gone.pdf"), PathOf("moved.pdf"));
  fs::create_directory(PathOf("gone.pdf"));
  AnswerNextBox(IDOK);
  plat::test::AnswerFileDialog(*ui_, {U16(PathOf("elsewhere.pdf"))});
  ASSERT_TRUE(doc->Save(nullptr, nullptr));
  ui_->Settle();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{Text(CPDFDoc::kCannotReplaceString)});
  EXPECT_TRUE(QpdfCheck(PathOf("elsewhere.pdf")));
  EXPECT_EQ(doc->GetTitle(), CKL_WideString(u"elsewhere.pdf"));
  EXPECT_EQ(doc->GetPathName(), Wide(PathOf("elsewhere.pdf")));
  EXPECT_FALSE(fs::exists(PathOf("~$gone.pdf")));
  EXPECT_FALSE(Modified(doc));

  // Cancelling the path keeps the document changed and removes the
  // temporary file.
  fs::remove(PathOf("elsewhere.pdf"));
  fs::create_directory(PathOf("elsewhere.pdf"));
  doc->GetReaderDocument()->SetChangeMark();
  AnswerNextBox(IDOK);
  plat::test::AnswerFileDialog(*ui_, {});
  EXPECT_FALSE(doc->Save(nullptr, nullptr));
  EXPECT_TRUE(Modified(doc));
  EXPECT_FALSE(fs::exists(PathOf("~$elsewhere.pdf")));
}

// A failed write keeps the change state: closing still asks.
TEST_F(DocSave, AModuleSaveThatFailsLeavesTheDocumentChanged) {
  CPDFDoc* doc = ChangedDoc("m.pdf", pdfview_test::MakePdf(1));
  ASSERT_NE(doc, nullptr);
  AnswerNextBox(IDOK);  // the system's error text
  const std::string missing = PathOf("no/such/folder/out.pdf");
  EXPECT_EQ(doc->GetReaderDocument()->SaveAs(Wide(missing), 0, 0, 0), 0);
  EXPECT_TRUE(Modified(doc));
  EXPECT_EQ(Boxes().size(), 1u);

  // Written, the new file takes the document.
  EXPECT_EQ(doc->GetReaderDocument()->SaveAs(Wide(PathOf("m2.pdf")), 0, 0, 0), 1);
  EXPECT_TRUE(QpdfCheck(PathOf("m2.pdf")));
  EXPECT_EQ(doc->GetTitle(), CKL_WideString(u"m2.pdf"));
  EXPECT_FALSE(Modified(doc));
}

// An unchanged document is saved by copying its file: the copy's result is
// the module's answer.
TEST_F(DocSave, AModuleSaveOfAnUnchangedDocumentAnswersWhetherTheCopyWorked) {
  const std::string bytes = pdfview_test::MakePdf(1);
  CPDFDoc* doc = OpenDoc(Write("same.pdf", bytes));
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(Modified(doc));
  AnswerNextBox(IDOK);  // the system's error text
  EXPECT_EQ(doc->GetReaderDocument()->SaveAs(Wide(PathOf("no/such/folder/x.pdf")), 0, 0, 0), 0);
  EXPECT_EQ(doc->GetReaderDocument()->SaveAs(Wide(PathOf("same2.pdf")), 0, 0, 0), 1);
  EXPECT_EQ(ReadFile(PathOf("same2.pdf")), bytes);
}

TEST_F(DocSave, AModuleSaveToAPathOpenInAnotherTabIsRefused) {
  CPDFDoc* other = OpenDoc(Write("other.pdf", pdfview_test::MakePdf(1)));
  ASSERT_NE(other, nullptr);
  CPDFDoc* doc = ChangedDoc("this.pdf", pdfview_test::MakePdf(2));
  ASSERT_NE(doc, nullptr);
  const std::string other_bytes = ReadFile(PathOf("other.pdf"));
  AnswerNextBox(IDOK);
  EXPECT_FALSE(doc->SaveToPath(Wide(PathOf("other.pdf")), 1, nullptr, nullptr, 0));
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{Text(CPDFDoc::kOpenElsewhereString)});
  EXPECT_EQ(ReadFile(PathOf("other.pdf")), other_bytes);
}

TEST_F(DocSave, ACopyHoldsTheFileOnDiskAndTheDocumentMovesOnlyWhenItWasWritten) {
  const std::string bytes = pdfview_test::MakePdf(2);
  CPDFDoc* doc = ChangedDoc("orig.pdf", bytes);
  ASSERT_NE(doc, nullptr);
  AnswerNextBox(IDOK);
  EXPECT_FALSE(doc->CopyFileTo(Wide(PathOf("missing/copy.pdf")), 0));
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(doc->GetTitle(), CKL_WideString(u"orig.pdf"));
  // A later Save still rewrites the original.
  ASSERT_TRUE(doc->Save(nullptr, nullptr));
  EXPECT_NE(ReadFile(PathOf("orig.pdf")), bytes);

  const std::string saved = ReadFile(PathOf("orig.pdf"));
  doc->GetReaderDocument()->SetChangeMark();
  EXPECT_TRUE(doc->CopyFileTo(Wide(PathOf("copy.pdf")), 0));
  EXPECT_EQ(ReadFile(PathOf("copy.pdf")), saved);
  EXPECT_EQ(doc->GetTitle(), CKL_WideString(u"copy.pdf"));
  EXPECT_TRUE(Modified(doc));  // the changes in memory are not in the copy
}

TEST_F(DocSave, AReadOnlyFileAsksBeforeSavingElsewhere) {
  const std::string path = Write("ro.pdf", pdfview_test::MakePdf(1));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  CPDFDoc* doc = OpenDoc(path);
  ASSERT_NE(doc, nullptr);
  doc->GetReaderDocument()->SetChangeMark();
  EXPECT_TRUE(CPDFDoc::IsReadOnlyFile(doc->GetPathName()));
  const std::string bytes = ReadFile(path);

  AnswerNextBox(IDCANCEL);
  doc->SaveCommand();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(plat::test::MessageBoxes(*ui_).back().buttons, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(ReadFile(path), bytes);

  AnswerNextBox(IDOK);
  plat::test::AnswerFileDialog(*ui_, {U16(PathOf("rw.pdf"))});
  doc->SaveCommand();
  ui_->Settle();
  EXPECT_TRUE(QpdfCheck(PathOf("rw.pdf")));
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(DocSave, ClosingAChangedDocumentAsksAndSavesOnYes) {
  CPDFDoc* doc = ChangedDoc("ask.pdf", pdfview_test::MakePdf(1));
  ASSERT_NE(doc, nullptr);
  const std::string bytes = ReadFile(PathOf("ask.pdf"));
  AnswerNextBox(IDCANCEL);
  EXPECT_EQ(doc->AskSaveChanges(), IDCANCEL);
  AnswerNextBox(IDNO);
  EXPECT_EQ(doc->AskSaveChanges(), IDNO);
  EXPECT_EQ(ReadFile(PathOf("ask.pdf")), bytes);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0], u"Do you want to save changes to 'ask.pdf' before closing?");
  AnswerNextBox(IDYES);
  EXPECT_EQ(doc->AskSaveChanges(), IDYES);
  EXPECT_NE(ReadFile(PathOf("ask.pdf")), bytes);
  EXPECT_EQ(doc->AskSaveChanges(), IDNO);  // unchanged now: no question
  EXPECT_EQ(Boxes().size(), 3u);
}

// An untitled document saved from the close question is written and the
// close goes on: no second question, no reopen.
TEST_F(DocSave, AnUntitledDocumentSavedOnCloseIsWrittenOnce) {
  IReader_Document* document = Reader_GetApp()->CreateNewDocument();
  ui_->Settle();
  CPDFDoc* doc = nullptr;
  CKelstMultiDocTemplate* pdf_template = Reader_GetPDFDocTemplate();
  for (KL_POSITION at = pdf_template->GetFirstDocPosition(); at;) {
    auto* each = FwDynamicDowncast<CPDFDoc>(pdf_template->GetNextDoc(at));
    if (each && each->GetReaderDocument() == document) doc = each;
  }
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->GetPDFDoc().IsNewDocument());
  KL_POSITION view_at = doc->GetFirstViewPosition();
  FwView* view = view_at ? doc->GetNextView(view_at) : nullptr;
  ASSERT_NE(view, nullptr);
  HWND frame = view->GetParentFrame()->m_hWnd;
  AnswerNextBox(IDYES);
  plat::test::AnswerFileDialog(*ui_, {U16(PathOf("new.pdf"))});
  ::SendMessageW(frame, WM_CLOSE, 0, 0);
  ui_->Settle();
  EXPECT_TRUE(QpdfCheck(PathOf("new.pdf")));
  EXPECT_FALSE(::IsWindow(frame));
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(DocSave, BookFilesAreNeverWrittenNorAskedAbout) {
  const std::string bytes = pdfview_test::MakePdf(1);
  CPDFDoc* doc = ChangedDoc("book.tvf", bytes);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->Save(nullptr, nullptr));
  EXPECT_EQ(doc->AskSaveChanges(), IDNO);
  EXPECT_EQ(ReadFile(PathOf("book.tvf")), bytes);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocSave, AModuleCallbackGetsTheWrittenFileAndTheNoticesComeInOrder) {
  struct Notices : CReader_DocEventHandler {
    void OnDocumentWillSave(IReader_Document*) override { events.push_back("will save"); }
    void OnDocumentSaved(IReader_Document*) override { events.push_back("saved"); }
    std::vector<std::string> events;
  } notices;
  CPDFDoc* doc = ChangedDoc("cb.pdf", pdfview_test::MakePdf(1));
  ASSERT_NE(doc, nullptr);
  Reader_GetApp()->RegisterDocEventHandler(&notices);
  static std::string seen;
  seen.clear();
  auto callback = [](IReader_Document*, const char16_t* path, void* data) -> int32_t {
    seen = static_cast<const char*>(CKL_WideString(path).UTF8Encode());
    static_cast<std::vector<std::string>*>(data)->push_back("callback");
    return 1;
  };
  EXPECT_EQ(doc->GetReaderDocument()->Save(callback, &notices.events), 1);
  Reader_GetApp()->UnregisterDocEventHandler(&notices);
  EXPECT_EQ(seen, PathOf("~$cb.pdf"));
  EXPECT_EQ(notices.events, (std::vector<std::string>{"will save", "callback", "saved"}));
  ui_->Settle();  // the view reopens the file the callback may have changed
}

// --- XFA packets ------------------------------------------------------------

// Fixed packets, as an XFA engine would export them.
class FixedPackets : public IReader_XFAPacketSource {
 public:
  bool ExportDatasets(std::vector<uint8_t>& out) override {
    const std::string text = "<xfa:datasets/>";
    out.assign(text.begin(), text.end());
    return true;
  }
  bool ExportForm(bool has_template, const std::vector<uint8_t>& bytes,
                  std::vector<uint8_t>& out) override {
    template_seen = has_template ? std::string(bytes.begin(), bytes.end()) : "-";
    const std::string text = "<form/>";
    out.assign(text.begin(), text.end());
    return true;
  }
  std::string template_seen;
};

// The "XFA" array of a parsed document as text: names, and streams as
// "=" + their bytes.
std::string ArrayText(CPDF_Document* document) {
  CPDF_Array* array = document->GetRoot()->GetDict("AcroForm")->GetArray("XFA");
  std::string text;
  for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
    if (!text.empty()) text += " ";
    if (CPDF_Stream* stream = array->GetStream(i)) {
      CPDF_StreamAccessor accessor;
      accessor.Load(stream);
      text +=
          "=" + std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
    } else {
      text += array->GetString(i).IsEmpty()
                  ? "?"
                  : std::string(static_cast<const char*>(array->GetString(i)));
    }
  }
  return text;
}

std::string XFAPdf(const std::string& array) {
  return pdfview_test::WritePdfObjects(
      {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /XFA " + array + " >> >>",
       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
       "<< /Length 3 >>\nstream\n<p>\nendstream", "<< /Length 3 >>\nstream\n<t>\nendstream",
       "<< /Length 3 >>\nstream\n<q>\nendstream"});
}

struct ParsedPdf {
  explicit ParsedPdf(const std::string& text) : bytes(text) {
    ok = parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                           static_cast<KL_UINT32>(bytes.size()), false) == CPDF_Parser::kSuccess;
  }
  CPDF_Document* Document() { return parser.GetDocument(); }
  std::string bytes;
  CPDF_Parser parser;
  bool ok = false;
};

TEST(XFAPackets, NewPairsGoBeforeTheClosingPairAndLaterSavesReplaceTheirData) {
  ParsedPdf pdf(XFAPdf("[(preamble) 4 0 R (template) 5 0 R (postamble) 6 0 R]"));
  ASSERT_TRUE(pdf.ok);
  FixedPackets source;
  Reader_XFAPackets written;
  ASSERT_TRUE(Reader_WriteXFAPackets(pdf.Document(), source, written));
  EXPECT_EQ(source.template_seen, "<t>");
  EXPECT_EQ(ArrayText(pdf.Document()),
            "preamble =<p> template =<t> datasets =<xfa:datasets/> form =<form/> postamble =<q>");
  ASSERT_TRUE(Reader_WriteXFAPackets(pdf.Document(), source, written));
  EXPECT_EQ(ArrayText(pdf.Document()),
            "preamble =<p> template =<t> datasets =<xfa:datasets/> form =<form/> postamble =<q>");
  EXPECT_TRUE(written.has_datasets && written.has_form);

  // The saved file holds them.
  CReader_MemFileWrite memory;
  CPDF_FileWriter writer(pdf.Document());
  ASSERT_TRUE(writer.Begin(&memory, 0));
  const std::vector<uint8_t>& saved = memory.GetBytes();
  ParsedPdf reread(std::string(saved.begin(), saved.end()));
  ASSERT_TRUE(reread.ok);
  EXPECT_EQ(ArrayText(reread.Document()),
            "preamble =<p> template =<t> datasets =<xfa:datasets/> form =<form/> postamble =<q>");
}

// Arrays a file may hold: a name without a stream after it counts as
// absent, and the insertion stays inside the array.
TEST(XFAPackets, MalformedArraysGainWellFormedPairs) {
  const struct {
    const char* array;
    const char* expected;
  } cases[] = {
      {"[]", "datasets =<xfa:datasets/> form =<form/>"},
      {"[(datasets)]", "datasets =<xfa:datasets/> form =<form/> datasets"},
      {"[(datasets) 5]", "datasets =<xfa:datasets/> form =<form/> datasets 5"},
      {"[(a) 4 0 R (b)]", "a datasets =<xfa:datasets/> form =<form/> =<p> b"},
      {"[(form) 4 0 R]", "datasets =<xfa:datasets/> form =<form/>"},
  };
  for (const auto& c : cases) {
    ParsedPdf pdf(XFAPdf(c.array));
    ASSERT_TRUE(pdf.ok) << c.array;
    FixedPackets source;
    Reader_XFAPackets written;
    EXPECT_TRUE(Reader_WriteXFAPackets(pdf.Document(), source, written)) << c.array;
    EXPECT_EQ(ArrayText(pdf.Document()), c.expected) << c.array;
  }
  // No XFA array: nothing to write.
  ParsedPdf plain(pdfview_test::MakePdf(1));
  FixedPackets source;
  Reader_XFAPackets written;
  EXPECT_FALSE(Reader_WriteXFAPackets(plain.Document(), source, written));
}

// An XFA engine whose widgets record their events and whose packets are
// fixed bytes.
class RecordingXFA : public document_test::FakeXFAEngine, public CXFA_WidgetIterator {
 public:
  int32_t IsStaticForm(CXFA_FormDoc*) override { return 1; }
  int32_t ExportPacket(CXFA_FormDoc*, const char* packet, IKL_FileWrite* stream, int32_t, int32_t,
                       int32_t) override {
    const std::string text = std::string("<") + packet + "/>";
    return stream->WriteBlock(text.data(), text.size());
  }
  int32_t ExportFormPacket(CXFA_FormDoc*, CXFA_PacketSet*, IKL_FileWrite* stream) override {
    return stream->WriteBlock("<form/>", 7);
  }
  void DidSave(CXFA_FormDoc*) override { events.push_back("did save"); }
  int32_t CountPages() override { return 1; }
  CXFA_WidgetIterator* CreateWidgetIterator() override {
    next_ = 0;
    return this;
  }
  int32_t DispatchWidgetEvent(CXFA_Widget* widget, const CXFA_EventParam& event) override {
    events.push_back("widget " + std::to_string(reinterpret_cast<int*>(widget) - widgets_) +
                     " event " + std::to_string(event.type) + " flag " +
                     std::to_string(event.flag));
    return 1;
  }
  void UpdateDataFromWidgets() override { events.push_back("data"); }
  void Release() override {}
  void Reset() override { next_ = 0; }
  CXFA_Widget* MoveToNext() override {
    return next_ < 2 ? reinterpret_cast<CXFA_Widget*>(&widgets_[next_++]) : nullptr;
  }

  std::vector<std::string> events;

 private:
  int widgets_[2] = {};
  int next_ = 0;
};

class XFAHost : public IReader_AppHost {
 public:
  explicit XFAHost(CXFA_App* xfa) : xfa_(xfa) {}
  void* GetXFAApp() override { return xfa_; }

 private:
  CXFA_App* xfa_;
};

TEST_F(DocSave, XFAWidgetsHearTheSaveAndThePacketsGoIntoTheFile) {
  RecordingXFA xfa;
  XFAHost host(&xfa);
  IReader_AppHost* saved_host = Reader_GetApp()->GetAppHost();
  Reader_GetApp()->SetAppHost(&host);
  CPDFDoc* doc =
      ChangedDoc("form.pdf", XFAPdf("[(preamble) 4 0 R (template) 5 0 R (postamble) 6 0 R]"));
  ASSERT_NE(doc, nullptr);
  doc->GetReaderDocument()->SetChangeMark();
  EXPECT_TRUE(doc->Save(nullptr, nullptr));
  EXPECT_EQ(xfa.events, (std::vector<std::string>{
                            "widget 0 event 22 flag 1", "widget 1 event 22 flag 1", "data",
                            "widget 0 event 16 flag 1", "widget 1 event 16 flag 1", "did save"}));
  ASSERT_NE(doc->GetXFAPacket(0), nullptr);
  EXPECT_EQ(std::string(doc->GetXFAPacket(0)->begin(), doc->GetXFAPacket(0)->end()), "<datasets/>");
  const std::string json = Shell("qpdf --json=2 --json-key=qpdf '" + PathOf("form.pdf") + "'");
  EXPECT_NE(json.find("datasets"), std::string::npos);
  EXPECT_TRUE(QpdfCheck(PathOf("form.pdf")));
  doc->OnCloseDocument();
  ui_->Settle();
  Reader_GetApp()->SetAppHost(saved_host);
}

TEST(MemFileWrite, AppendsAndWritesAtOffsetsInGrowingSteps) {
  CReader_MemFileWrite file;
  EXPECT_EQ(file.WriteBlock("abc", 3), 1);
  EXPECT_EQ(file.WriteBlock("Z", 5, 1), 1);  // the gap is zeros
  EXPECT_EQ(file.WriteBlock(nullptr, 0, 1), 0);
  EXPECT_EQ(file.WriteBlock("x", -1, 1), 0);
  EXPECT_EQ(file.GetSize(), 6);
  EXPECT_EQ(std::string(file.GetBytes().begin(), file.GetBytes().end()),
            std::string("abc\0\0Z", 6));
  EXPECT_EQ(file.GetBytes().capacity() % CReader_MemFileWrite::kGrowStep, 0u);
  file.Release();  // does nothing
  EXPECT_EQ(file.TakeBytes().size(), 6u);
  EXPECT_EQ(file.GetSize(), 0);
}

}  // namespace
}  // namespace document_save_test
