// The attachments panel over files made by qpdf and pikepdf: the rows of
// both kinds after the first showing, the buttons' enable rules under the
// permissions of encrypted copies, adding, deleting and describing with
// undo, and attachments opened in the viewer and written back. Saved files
// are read back by qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_datetime.h"
#include "base/kl_memory.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/types/attachment/creader_attachmentdialogs.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_nametree.h"
#include "markup/types/tests/attachment_test_util.h"
#include "markup/types/tests/attachments_panel_host.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"

namespace attachmentspanel_test {
namespace {

using attachhost::PanelHost;
using attachhost::Utf8;
using attachhost::Wide;
using plat::test::UiSession;

std::string DateText(CReader_App* app, const char* pdf_date) {
  CKL_DateTime date;
  date.ParsePDFDate(CKL_ByteStringView(pdf_date));
  return Utf8(Reader_FormatDateTime(app, date, false));
}

// pdfdetach's names, in its order.
std::vector<std::string> DetachNames(const std::string& path) {
  std::vector<std::string> names;
  std::istringstream in(pdftest::Shell("pdfdetach -list " + pdftest::Quote(path)));
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos && line.find("embedded files") == std::string::npos)
      names.push_back(line.substr(colon + 2));
  }
  return names;
}

// A file attachment annotation in memory: "FS" with "UF" (when uf is
// given), "F", and an embedded file whose "Params" holds the size and
// dates given (no "Params" for a negative size).
struct MemoryAnnot {
  MemoryAnnot(const char* uf, const char* f, int size, const char* created, const char* modified,
              const char* contents) {
    annot = CPDF_Dictionary::Create();
    CPDF_Dictionary* spec = CPDF_Dictionary::Create();
    if (uf) spec->PutString("UF", uf);
    if (f) spec->PutString("F", f);
    CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
    if (size >= 0) {
      CPDF_Dictionary* params = CPDF_Dictionary::Create();
      params->PutInteger("Size", size);
      if (created) params->PutString("CreationDate", created);
      if (modified) params->PutString("ModDate", modified);
      stream_dict->Put("Params", params);
    }
    auto* bytes = static_cast<KL_BYTE*>(KL_Alloc(1));
    bytes[0] = 'x';
    CPDF_Dictionary* ef = CPDF_Dictionary::Create();
    ef->Put("F", CPDF_Stream::Create(bytes, 1, stream_dict));
    spec->Put("EF", ef);
    annot->Put("FS", spec);
    if (contents) annot->PutString("Contents", contents);
  }
  ~MemoryAnnot() { annot->Release(); }
  CPDF_Dictionary* annot;
};

TEST(AttachmentRowFiller, CellsFollowTheNameSizeDateAndDescriptionRules) {
  app_test::AppFixture f;
  struct Case {
    const char* uf;
    const char* f;
    int size;
    const char* created;
    const char* modified;
    const char* contents;
    int page;
    const char* row;  // with "@c" and "@m" for the date texts
  } cases[] = {
      {"a.txt", "x.txt", 1500, "D:20200102030405Z", "D:20210607080910Z", "note", 0,
       "a.txt|note|@m|1 KB|Page 1"},
      {nullptr, "plain.txt", 3000, "D:20200102030405Z", nullptr, "plain.txt", 4,
       "plain.txt||@c|2 KB|Page 5"},
      {"z.bin", nullptr, 0, nullptr, nullptr, nullptr, 1, "z.bin||unknown|unknown|Page 2"},
      {"t.bin", nullptr, 1023, nullptr, nullptr, "z", 0, "t.bin|z|unknown|1 KB|Page 1"},
      {"k.bin", nullptr, 2048, nullptr, nullptr, "", 0, "k.bin||unknown|2 KB|Page 1"},
      {"n.bin", nullptr, -1, nullptr, nullptr, nullptr, 0, "n.bin||unknown|unknown|Page 1"},
  };
  CReader_AttachmentRowFiller filler(&f.app);
  for (const Case& c : cases) {
    MemoryAnnot memory(c.uf, c.f, c.size, c.created, c.modified, c.contents);
    CReader_ListPanelRow row(nullptr);
    filler.FillRow(&row, memory.annot, c.page, 1);
    std::string line;
    for (int cell = 0; cell < kListPanelCells; ++cell)
      line += (cell ? "|" : "") + Utf8(row.GetCell(cell));
    std::string expected = c.row;
    for (const auto& [mark, date] : {std::pair<std::string, const char*>{"@c", c.created},
                                     std::pair<std::string, const char*>{"@m", c.modified}}) {
      const size_t at = expected.find(mark);
      if (at != std::string::npos) expected.replace(at, 2, DateText(&f.app, date));
    }
    EXPECT_EQ(line, expected);
    const CReader_AttachmentRowData* data = Reader_AttachmentRowData(&row);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->object, memory.annot);
    EXPECT_EQ(data->page_index, c.page);
    EXPECT_EQ(data->is_annot, 1);
    // Filled again: the row keeps one record.
    filler.FillRow(&row, memory.annot, c.page, 1);
    delete Reader_AttachmentRowData(&row);
  }
  // Regression: a stream under "EF" "UF" alone is the file, with its
  // "Params".
  {
    MemoryAnnot memory("u.bin", nullptr, 1500, nullptr, nullptr, nullptr);
    CPDF_Dictionary* ef = memory.annot->GetDict("FS")->GetDict("EF");
    ef->Remove("F");
    CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
    CPDF_Dictionary* params = CPDF_Dictionary::Create();
    params->PutInteger("Size", 1500);
    stream_dict->Put("Params", params);
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, stream_dict);
    ef->Put("UF", stream);
    CReader_ListPanelRow row(nullptr);
    filler.FillRow(&row, memory.annot, 0, 1);
    EXPECT_EQ(Utf8(row.GetCell(3)), "1 KB");
    EXPECT_EQ(CReader_EmbeddedFileSpec(memory.annot->GetDict("FS")).GetStream(), stream);
    delete Reader_AttachmentRowData(&row);
  }
  // Without "FS" the row is left alone.
  CPDF_Dictionary* bare = CPDF_Dictionary::Create();
  CReader_ListPanelRow row(nullptr);
  filler.FillRow(&row, bare, 0, 1);
  EXPECT_FALSE(row.GetData());
  EXPECT_TRUE(row.GetCell(0).IsEmpty());
  bare->Release();
  EXPECT_EQ(Utf8(Reader_GetFileExtension(u"dir.d/file.tar.PDF")), ".PDF");
  EXPECT_EQ(Utf8(Reader_GetFileExtension(u"README")), "");
}

class AttachmentsPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!attachtest::HavePeers()) GTEST_SKIP() << "qpdf, pdfdetach or pikepdf missing";
    // The file dialog's icons come from the process's system image lists,
    // made once on first use; made here, no session counts them as its own.
    SHFILEINFOW info{};
    SHGetFileInfoW(u"x.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                   SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    SHGetFileInfoW(u"x.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                   SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
    annots_ = dir_.Path("annots.pdf");
    ASSERT_TRUE(attachtest::MakeTree("panel", annots_));
    file_ = dir_.Path("doc.txt");
    std::ofstream(file_, std::ios::binary) << "document level";
    inner_ = dir_.Path("inner.pdf");
    ASSERT_TRUE(attachtest::MakeTree("deep3", inner_));
    path_ = dir_.Path("in.pdf");
    int status = -1;
    pdftest::Shell("qpdf " + pdftest::Quote(annots_) + " --add-attachment " +
                       pdftest::Quote(file_) + " --description=described -- --add-attachment " +
                       pdftest::Quote(inner_) + " -- " + pdftest::Quote(path_),
                   &status);
    ASSERT_EQ(status, 0);
  }
  // A copy of in.pdf encrypted by qpdf with an empty user password and
  // the restriction given.
  std::string Encrypted(const std::string& restriction) {
    const std::string out = dir_.Path("enc" + std::to_string(++copies_) + ".pdf");
    int status = -1;
    pdftest::Shell("qpdf --encrypt '' owner 256 " + restriction + " -- " + pdftest::Quote(path_) +
                       " " + pdftest::Quote(out),
                   &status);
    EXPECT_EQ(status, 0) << restriction;
    return out;
  }

  pdftest::TempDir dir_;
  std::string annots_, file_, inner_, path_;
  int copies_ = 0;
};

// The view's buttons and columns as a caller finds them.
void ExpectWhole(PanelHost& h, CReader_ListPanelView* view) {
  ASSERT_EQ(view, h.view);
  ASSERT_EQ(view->GetButtonCount(), 6);
  // Built out of sight, the view is shown once built, buttons and all.
  EXPECT_TRUE(::IsWindowVisible(view->GetWindow()));
  const char* captions[] = {"Open", "Save", "Add", "Delete", "Edit Description", "Settings"};
  const bool enabled[] = {false, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) {
    CReader_ListPanelButton* button = view->GetButton(i);
    EXPECT_EQ(button->GetDlgCtrlID(), 23601 + i);
    char16_t text[64] = {};
    ::GetWindowTextW(button->m_hWnd, text, 64);
    EXPECT_EQ(Utf8(CKL_WideString(text)), captions[i]);
    EXPECT_EQ(h.Enabled(23601 + i), enabled[i]) << captions[i];
    RECT rect{};
    ::GetWindowRect(button->m_hWnd, &rect);
    POINT origin{rect.left, rect.top};
    ::ScreenToClient(::GetParent(button->m_hWnd), &origin);
    EXPECT_EQ(origin.x, 8 + 32 * i);
    EXPECT_EQ(origin.y, 8);
    EXPECT_EQ(rect.right - rect.left, 16);
    EXPECT_TRUE(button->GetImage()) << captions[i];
    EXPECT_TRUE(::IsWindowVisible(button->m_hWnd)) << captions[i];
  }
  EXPECT_EQ(view->GetToolStripHeight(), 30);
  ASSERT_EQ(view->GetColumnCount(), 5);
  const char* columns[] = {"Name", "Description", "Modified", "Size", "Location in document"};
  FwListCtrl& list = view->GetBar()->List();
  ASSERT_TRUE(list.GetHeaderCtrl());
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.GetColumnWidth(i), 200);
    LVCOLUMNW info{};
    char16_t title[64] = {};
    info.mask = LVCF_TEXT;
    info.pszText = title;
    info.cchTextMax = 64;
    list.GetColumn(i, &info);
    EXPECT_EQ(Utf8(CKL_WideString(title)), columns[i]);
  }
}

// The buttons and columns are made when the view is first shown or handed
// out, whichever way a caller asks for it; the view each way answers as one
// built at once did, and stays empty until shown.
TEST_F(AttachmentsPanel, AViewAskedForByAnyWayIsWholeAndStaysEmptyUntilShown) {
  const struct {
    const char* way;
    CReader_ListPanelView* (*ask)(PanelHost& h);
  } ways[] = {
      {"FindPanelView",
       [](PanelHost& h) {
         return static_cast<CReader_ListPanelView*>(h.panel.FindPanelView(h.core, h.pane));
       }},
      {"LookupPanelView",
       [](PanelHost& h) {
         return static_cast<CReader_ListPanelView*>(h.panel.LookupPanelView(h.core));
       }},
      {"GetActiveView", [](PanelHost& h) { return h.panel.GetActiveView(h.core); }},
      {"GetView", [](PanelHost& h) { return h.panel.GetView(0); }},
      {"Retext",
       [](PanelHost& h) {
         h.panel.Retext();
         return h.view;
       }},
      {"first showing",
       [](PanelHost& h) {
         h.view->OnPanelActivated();
         return h.view;
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    UiSession ui;
    PanelHost h(ui, path_);
    ASSERT_TRUE(h.view);
    // Made, placed and activated, and not yet shown: no buttons, no columns.
    EXPECT_EQ(h.view->GetButtonCount(), 0);
    EXPECT_EQ(h.view->GetColumnCount(), 0);
    EXPECT_EQ(h.view->GetToolStripHeight(), 30);
    ExpectWhole(h, way.ask(h));
    // Asked again, nothing is made twice.
    EXPECT_EQ(h.panel.FindPanelView(h.core, h.pane), h.view);
    EXPECT_EQ(h.view->GetButtonCount(), 6);
    EXPECT_EQ(h.view->GetColumnCount(), 5);
    const bool shown = std::string(way.way) == "first showing";
    EXPECT_EQ(h.view->GetRowCount() > 0, shown) << "rows are read at the first showing only";
  }
}

// The frame tells every panel's view of a new current page and rotation;
// the list acts on neither, so telling it makes nothing, and the view is
// still whole when asked for afterwards.
TEST_F(AttachmentsPanel, TellingAViewOfAPageOrARotationLeavesItUnbuilt) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.view);
  CReader_NavPanelView* told = h.panel.FindViewToSync(h.core, h.pane);
  ASSERT_EQ(told, h.view);
  EXPECT_EQ(told->SyncToPage(1), 0);
  told->SetRotation(90);
  EXPECT_EQ(h.view->GetButtonCount(), 0);
  EXPECT_EQ(h.view->GetColumnCount(), 0);
  EXPECT_EQ(h.panel.FindViewToSync(h.core, nullptr), nullptr);
  ExpectWhole(h, static_cast<CReader_ListPanelView*>(h.panel.FindPanelView(h.core, h.pane)));
}

TEST_F(AttachmentsPanel, ViewNamesItsPanelAndItsPictures) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.view);
  EXPECT_EQ(std::string(h.panel.GetCommandName()), "ShowHideFileAttachment");
  EXPECT_EQ(Utf8(h.panel.GetTitle()), "Attachments");
  EXPECT_EQ(Utf8(h.panel.GetMenuText()), "&Attachment");
  EXPECT_EQ(Utf8(h.panel.GetTooltip()), "View file attachments in the document");
  EXPECT_TRUE(h.panel.GetLargeIcon());
  EXPECT_TRUE(h.panel.GetSmallIcon());
}

TEST_F(AttachmentsPanel, FirstShowingListsBothKindsOnceInTreeAndPageOrder) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.view);
  h.Show();
  const std::string modified = DateText(&h.app, "D:20210607080910Z");
  const std::string created = DateText(&h.app, "D:20190304050607Z");
  const std::vector<std::string> expected = {
      "doc.txt|described|" + Utf8(h.Row(0)->GetCell(2)) + "|1 KB|Attachments tab",
      "inner.pdf||" + Utf8(h.Row(1)->GetCell(2)) + "|" + Utf8(h.Row(1)->GetCell(3)) +
          "|Attachments tab",
      "a.txt||" + modified + "|1 KB|Page 1",
      "b.txt|second|" + created + "|2 KB|Page 2",
      "c.txt||unknown|unknown|Page 2",
  };
  EXPECT_EQ(h.Rows(), expected);
  EXPECT_NE(Utf8(h.Row(0)->GetCell(2)), "unknown") << "qpdf writes the file's dates";
  // Every file pdfdetach lists but the annotation without "Type".
  std::vector<std::string> names;
  for (int i = 0; i < h.view->GetRowCount(); ++i) names.push_back(Utf8(h.Row(i)->GetCell(0)));
  std::vector<std::string> detached = DetachNames(path_);
  detached.erase(std::remove(detached.begin(), detached.end(), "untyped.txt"), detached.end());
  EXPECT_EQ(names, detached);
  // Shown again: filled once.
  h.Show();
  EXPECT_EQ(h.view->GetRowCount(), 5);
  // The texts come again after the menus are rebuilt, the rows too.
  h.Row(2)->SetCell3(u"stale");
  h.panel.Retext();
  EXPECT_EQ(Utf8(h.Row(2)->GetCell(3)), "1 KB");
}

TEST_F(AttachmentsPanel, ButtonsFollowTheSelectionAndThePermissions) {
  struct Case {
    const char* restriction;  // empty: the writable file
    bool doc[5];              // Open, Save, Add, Delete, Edit Description on a document row
    bool annot[5];            // the same on an annotation row
    bool none_add;
  };
  const Case cases[] = {
      {"", {true, true, true, true, true}, {true, true, true, true, true}, true},
      {"--modify-other=n",
       {true, true, false, false, false},
       {true, true, false, true, true},
       false},
      {"--annotate=n", {true, true, true, true, true}, {true, true, true, false, false}, true},
      {"--extract=n", {true, false, true, true, true}, {true, true, true, true, true}, true},
  };
  const uint32_t ids[5] = {23601, 23602, 23603, 23604, 23605};
  for (const Case& c : cases) {
    UiSession ui;
    const std::string file = *c.restriction ? Encrypted(c.restriction) : path_;
    PanelHost h(ui, file);
    ASSERT_TRUE(h.view) << c.restriction;
    h.Show();
    ASSERT_EQ(h.view->GetRowCount(), 5) << c.restriction;
    h.Select(-1);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(h.Enabled(ids[i]), ids[i] == 23603 && c.none_add) << c.restriction << " " << i;
    h.Select(0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h.Enabled(ids[i]), c.doc[i]) << c.restriction << " " << i;
    h.Select(2);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(h.Enabled(ids[i]), c.annot[i]) << c.restriction << " " << i;
    EXPECT_TRUE(h.Enabled(23606)) << "Settings is never disabled";
  }
}

// A change mark brings the buttons up to date with the selection: at once,
// or once at the end of a batch of marks (a Delete of many notes).
TEST_F(AttachmentsPanel, ChangeMarksUpdateTheButtonsAtOnceOrAtTheEndOfABatch) {
  constexpr uint32_t kOpen = 23601;
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batched" : "single");
    UiSession ui;
    PanelHost h(ui, path_);
    ASSERT_TRUE(h.view);
    h.Show();
    h.Select(-1);
    ASSERT_FALSE(h.Enabled(kOpen));
    // The row is selected behind the panel's back: only a refresh shows it.
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    h.view->GetBar()->List().SetItemState(0, both, both);
    {
      std::optional<CReader_Document::BatchedTitleRefresh> batch;
      if (batched) batch.emplace();
      h.document->SetChangeMark();
      h.document->SetChangeMark();
      EXPECT_EQ(h.Enabled(kOpen), !batched);
    }
    EXPECT_TRUE(h.Enabled(kOpen));
  }
}

TEST_F(AttachmentsPanel, AddEmbedsTheChosenFileWithUndoAndRedo) {
  UiSession ui;
  PanelHost h(ui, annots_);
  ASSERT_TRUE(h.view);
  h.Show();
  ASSERT_EQ(h.view->GetRowCount(), 3);
  const std::string added = ui.SessionFolder() + "/notes.csv";
  std::ofstream(added, std::ios::binary) << "a,b\n1,2\n";
  plat::test::AnswerFileDialog(ui, {Wide(added).operator const char16_t*()});
  h.panel.RunButton(23603);
  EXPECT_TRUE(plat::test::MessageBoxes(ui).empty());
  ASSERT_EQ(h.view->GetRowCount(), 4);
  EXPECT_EQ(Utf8(h.Row(3)->GetCell(0)), "notes.csv");
  EXPECT_EQ(Utf8(h.Row(3)->GetCell(4)), "Attachments tab");
  EXPECT_TRUE(h.document->IsModified());

  const std::string saved = dir_.Path("added.pdf");
  ASSERT_TRUE(h.Saved(saved));
  EXPECT_EQ(attachtest::ListAttachments(saved), std::vector<std::string>{"Untitled Object 1"});
  EXPECT_EQ(pdftest::Shell("qpdf --show-attachment='Untitled Object 1' " + pdftest::Quote(saved)),
            "a,b\n1,2\n");

  ASSERT_TRUE(h.Undo());
  h.Undo()->Undo(h.document.get());
  EXPECT_EQ(h.view->GetRowCount(), 3);
  ASSERT_TRUE(h.Saved(saved));
  EXPECT_TRUE(attachtest::ListAttachments(saved).empty());
  h.Undo()->Redo(h.document.get());
  EXPECT_EQ(h.view->GetRowCount(), 4);
  ASSERT_TRUE(h.Saved(saved));
  EXPECT_EQ(attachtest::ListAttachments(saved).size(), 1u);
}

TEST_F(AttachmentsPanel, AddRefusesBlockedTypesAndEndsOnCancel) {
  UiSession ui;
  PanelHost h(ui, annots_);
  ASSERT_TRUE(h.view);
  h.Show();
  const std::string blocked = ui.SessionFolder() + "/run.exe";
  const std::string bare = ui.SessionFolder() + "/README";
  std::ofstream(blocked) << "x";
  std::ofstream(bare) << "x";
  plat::test::AnswerFileDialog(ui, {Wide(blocked).operator const char16_t*()});
  plat::test::AnswerMessageBox(ui, {}, IDOK);
  plat::test::AnswerFileDialog(ui, {Wide(bare).operator const char16_t*()});
  plat::test::AnswerMessageBox(ui, {}, IDOK);
  plat::test::AnswerFileDialog(ui, {});
  Reader_AddDocumentAttachment(&h.panel);
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(Utf8(CKL_WideString(box.text.c_str())),
              "Attempting to attach the file of this type is denied due to your security "
              "settings.");
  }
  EXPECT_EQ(h.view->GetRowCount(), 3);
  EXPECT_FALSE(h.Undo() && h.Undo()->CanUndo(h.document.get()));
}

// Regression: a tree the editor cannot add to (a kid whose Limits hold one
// key) took the chosen file without a word, and no row came.
TEST_F(AttachmentsPanel, AddToATreeThatTakesNoEntryIsReported) {
  const std::string tree = dir_.Path("onelimit.pdf");
  ASSERT_TRUE(attachtest::MakeTree("onelimit", tree));
  UiSession ui;
  PanelHost h(ui, tree);
  ASSERT_TRUE(h.view);
  h.Show();
  ASSERT_EQ(h.view->GetRowCount(), 1);
  const std::string added = ui.SessionFolder() + "/notes.csv";
  std::ofstream(added, std::ios::binary) << "a,b\n";
  plat::test::AnswerFileDialog(ui, {Wide(added).operator const char16_t*()});
  plat::test::AnswerMessageBox(ui, {}, IDOK);
  h.panel.RunButton(23603);
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(CKL_WideString(boxes[0].text.c_str())),
            "An error occurred while attaching the file.");
  EXPECT_EQ(h.view->GetRowCount(), 1);
  EXPECT_FALSE(h.Undo() && h.Undo()->CanUndo(h.document.get()));
}

TEST_F(AttachmentsPanel, DeletingADocumentRowRemovesTheEntryAndUndoStoresItOnceAgain) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.view);
  h.Show();
  h.Select(0);
  h.panel.RunButton(23604);
  ASSERT_EQ(h.view->GetRowCount(), 4);
  EXPECT_EQ(Utf8(h.Row(0)->GetCell(0)), "inner.pdf");
  const std::string saved = dir_.Path("deleted.pdf");
  ASSERT_TRUE(h.Saved(saved));
  EXPECT_EQ(attachtest::ListAttachments(saved), std::vector<std::string>{"inner.pdf"});
  EXPECT_EQ(Utf8(h.Undo()->GetUndoMenuText(h.document.get())).find("Delete 'File Attachment'") !=
                std::string::npos,
            true);

  h.Undo()->Undo(h.document.get());
  ASSERT_EQ(h.view->GetRowCount(), 5);
  EXPECT_EQ(Utf8(h.Row(4)->GetCell(0)), "doc.txt");
  ASSERT_TRUE(h.Saved(saved));
  std::vector<std::string> keys = attachtest::ListAttachments(saved);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"Untitled Object 1", "inner.pdf"}))
      << "stored once, under a new name";
  h.Undo()->Redo(h.document.get());
  EXPECT_EQ(h.view->GetRowCount(), 4);
}

TEST_F(AttachmentsPanel, DeletingAnAnnotationRowGoesThroughTheHandlerUnlessLocked) {
  UiSession ui;
  PanelHost h(ui, annots_);
  ASSERT_TRUE(h.view);
  h.Show();
  ASSERT_EQ(h.view->GetRowCount(), 3);
  // c.txt is locked.
  h.Select(2);
  EXPECT_FALSE(h.Enabled(23604)) << "the handler refuses a locked annotation";
  h.panel.DeleteRow(h.document.get(), h.Row(2));
  EXPECT_EQ(h.handler.deleted, 0);
  EXPECT_EQ(h.view->GetRowCount(), 3);
  h.Select(0);
  h.panel.RunButton(23604);
  EXPECT_EQ(h.handler.deleted, 1);
  ASSERT_EQ(h.view->GetRowCount(), 2);
  EXPECT_EQ(Utf8(h.Row(0)->GetCell(0)), "b.txt");
  EXPECT_TRUE(h.document->IsModified());
}

TEST_F(AttachmentsPanel, DescribingWritesTheKeyUpdatesTheCellAndUndoes) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.view);
  h.Show();
  using Dlg = CReader_AttachmentDescriptionDlg;
  auto describe = [&](int row, const std::u16string& text) {
    ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId),
               plat::test::Steps({plat::test::SetItemText(Dlg::kEditId, text),
                                  plat::test::PressButton(Dlg::kOkId)}));
    h.Select(row);
    h.panel.RunButton(23605);
  };
  // A document row: "Desc".
  CPDF_Dictionary* spec = Reader_AttachmentRowData(h.Row(0))->object;
  describe(0, u"new words");
  EXPECT_EQ(Utf8(spec->GetWideText("Desc")), "new words");
  EXPECT_EQ(Utf8(h.Row(0)->GetCell(1)), "new words");
  // An annotation row: "Contents" and "M", with a new appearance.
  CPDF_Dictionary* annot = Reader_AttachmentRowData(h.Row(2))->object;
  const std::string old_date(annot->GetString("M"));
  describe(2, u"about a");
  EXPECT_EQ(Utf8(annot->GetWideText("Contents")), "about a");
  EXPECT_FALSE(std::string(annot->GetString("M")).empty());
  EXPECT_NE(std::string(annot->GetString("M")), old_date);
  EXPECT_TRUE(annot->GetDict("AP") && annot->GetDict("AP")->GetStream("N"));
  EXPECT_EQ(Utf8(h.Row(2)->GetCell(1)), "about a");

  h.Undo()->Undo(h.document.get());
  EXPECT_EQ(Utf8(annot->GetWideText("Contents")), "a.txt");
  EXPECT_EQ(Utf8(h.Row(2)->GetCell(1)), "") << "the file name shows as no description";
  h.Undo()->Undo(h.document.get());
  EXPECT_EQ(Utf8(spec->GetWideText("Desc")), "described");
  EXPECT_EQ(Utf8(h.Row(0)->GetCell(1)), "described");
  h.Undo()->Redo(h.document.get());
  EXPECT_EQ(Utf8(h.Row(0)->GetCell(1)), "new words");
  // Cancel changes nothing.
  ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), plat::test::PressButton(Dlg::kCancelId));
  h.Select(0);
  h.panel.RunButton(23605);
  EXPECT_EQ(Utf8(spec->GetWideText("Desc")), "new words");
}

TEST_F(AttachmentsPanel, AnOpenedPdfIsWrittenBackWhenSavedAndClosedWithItsSource) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.view);
  h.Show();
  CReader_AttachmentFile(&h.app, nullptr).SetPolicy(u"pdf", 1);
  h.frame.open_document = &h.child;
  h.app.AddDocument(&h.child);
  h.Select(1);
  h.panel.RunButton(23601);
  ASSERT_EQ(h.frame.opened.size(), 1u);
  CPDF_Dictionary* spec = Reader_AttachmentRowData(h.Row(1))->object;
  EXPECT_EQ(h.listener.FindOpened(spec), &h.child);
  h.child.path = std::string(CKL_WideString(h.frame.opened[0].c_str()).UTF8Encode());
  EXPECT_FALSE(h.Enabled(23604)) << "an opened document row cannot be deleted";
  h.panel.DeleteRow(h.document.get(), h.Row(1));
  EXPECT_EQ(h.view->GetRowCount(), 5);
  // A second Open activates the opened document.
  h.app.SetActiveDocument(h.document.get());
  h.panel.OpenRow(h.document.get(), h.Row(1));
  EXPECT_EQ(h.frame.opened.size(), 1u);
  EXPECT_EQ(h.app.GetActiveDocument(), &h.child);
  h.app.SetActiveDocument(h.document.get());

  // Saving the opened document writes its bytes into the attachment.
  h.child.new_bytes = std::string(2500, 'z');
  h.child.SetChangeMark();
  EXPECT_TRUE(h.document->IsModified()) << "the source is changed with it";
  h.child.Save(nullptr, nullptr);
  EXPECT_EQ(Utf8(h.Row(1)->GetCell(3)), "2 KB");
  const std::string saved = dir_.Path("written.pdf");
  ASSERT_TRUE(h.Saved(saved));
  EXPECT_EQ(pdftest::Shell("qpdf --show-attachment=inner.pdf " + pdftest::Quote(saved)),
            h.child.new_bytes);
  const std::string bytes_file = dir_.Path("bytes");
  std::ofstream(bytes_file, std::ios::binary) << h.child.new_bytes;
  const std::string md5 = pdftest::Shell("md5sum " + pdftest::Quote(bytes_file)).substr(0, 32);
  const std::string listing =
      pdftest::Shell("qpdf --list-attachments --verbose " + pdftest::Quote(saved));
  EXPECT_NE(listing.find("checksum: " + md5), std::string::npos) << listing;
  const std::string size =
      pdftest::Shell(PAGORY_PYTHON
                     " -c 'import pikepdf, sys; p = pikepdf.open(sys.argv[1]); "
                     "print(int(p.attachments[\"inner.pdf\"].obj.EF.F.Params.Size))' " +
                     pdftest::Quote(saved));
  EXPECT_EQ(size, "2500\n");

  // Saving the source saves a changed opened document first; closing it
  // saves again when changed and closes it.
  h.child.new_bytes = std::string(100, 'y');
  h.child.SetChangeMark();
  const int saves = h.child.saves;
  ASSERT_TRUE(h.Saved(saved));
  EXPECT_EQ(h.child.saves, saves + 1);
  h.child.SetChangeMark();
  app_test::Trace().clear();
  h.app.FireDocumentWillClose(h.document.get());
  EXPECT_EQ(h.child.saves, saves + 2);
  EXPECT_EQ(app_test::Trace(), std::vector<std::string>{"frames 0 sent"});
}

TEST_F(AttachmentsPanel, PageChangesReadTheAnnotationRowsAgain) {
  UiSession ui;
  PanelHost h(ui, annots_);
  ASSERT_TRUE(h.view);
  h.Show();
  h.annot_listener.OnPagesWillExchange(h.document.get(), 0, 1);
  EXPECT_EQ(h.view->GetRowCount(), 0);
  h.annot_listener.OnPagesDidExchange(h.document.get(), 0, 1);
  // Read again from the pages as they are now.
  std::vector<std::string> places;
  for (int i = 0; i < h.view->GetRowCount(); ++i)
    places.push_back(Utf8(h.Row(i)->GetCell(0)) + " " + Utf8(h.Row(i)->GetCell(4)));
  places.erase(std::remove(places.begin(), places.end(), "untyped.txt Page 1"), places.end());
  EXPECT_EQ(places, (std::vector<std::string>{"a.txt Page 1", "b.txt Page 2", "c.txt Page 2"}));
  // A page inserted in front: the rows read again show the new numbers.
  const std::string blank = dir_.Path("blank_source.pdf");
  ASSERT_TRUE(attachtest::MakeQpdfAttachments(dir_, blank, {}));
  std::unique_ptr<CPDF_Parser> source_parser = pdftest::Open(blank);
  ASSERT_TRUE(source_parser);
  view_test::Owner source_owner;
  CReader_Document source(&source_owner);
  source.Initialize(source_parser->GetDocument());
  CKL_DWordArray pages;
  pages.Add(0);
  ASSERT_EQ(h.document->InsertPages(0, &source, &pages), 1);
  places.clear();
  for (int i = 0; i < h.view->GetRowCount(); ++i)
    places.push_back(Utf8(h.Row(i)->GetCell(0)) + " " + Utf8(h.Row(i)->GetCell(4)));
  places.erase(std::remove(places.begin(), places.end(), "untyped.txt Page 2"), places.end());
  EXPECT_EQ(places, (std::vector<std::string>{"a.txt Page 2", "b.txt Page 3", "c.txt Page 3"}));
  h.notify.ShiftPageIndices(h.document.get(), 2, 1, 1);
  EXPECT_EQ(Utf8(h.Row(0)->GetCell(4)), "Page 4") << "index 1 shifted by 2";
  EXPECT_EQ(Utf8(h.Row(h.view->GetRowCount() - 1)->GetCell(4)), "Page 3");
}

}  // namespace
}  // namespace attachmentspanel_test
