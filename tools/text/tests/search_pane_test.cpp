// The full-search pane over the find tests' generated document and over a
// folder a script builds: the results tree and its tips, the search of the
// current document in the tree's order, the walk of a folder with links,
// pipes, a damaged and an encrypted file, a document closed while the
// worker reads it, the dynamic-form test and the modified-document
// question.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/tests/page_test_util.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/uiprobe_run.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "tools/text/find/creader_foldercombo.h"
#include "tools/text/find/creader_searchdialogs.h"
#include "tools/text/find/creader_searchfile.h"
#include "tools/text/find/creader_searchpane.h"
#include "tools/text/tests/find_test_util.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"

namespace search_pane_test {
namespace {

namespace fs = std::filesystem;
using find_test::Narrow;

std::string Text(HWND dialog, int id) {
  char16_t buffer[512] = {};
  GetDlgItemTextW(dialog, id, buffer, 512);
  return Narrow(CKL_WideString(buffer));
}

// One line per tree item: "depth image label [page]".
std::vector<std::string> TreeLines(HWND tree) {
  std::vector<std::string> lines;
  auto next = [&](HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
  };
  auto line = [&](HTREEITEM item, int depth) {
    char16_t label[512] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM;
    data.hItem = item;
    data.pszText = label;
    data.cchTextMax = 512;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    const auto* result = reinterpret_cast<const CReader_SearchResult*>(data.lParam);
    std::string text = std::to_string(depth) + " " + std::to_string(data.iImage) + " " +
                       Narrow(CKL_WideString(label));
    if (depth == 1 && result && result->kind != CReader_SearchResult::kBookmark)
      text += " p" + std::to_string(result->page);
    lines.push_back(text);
  };
  for (HTREEITEM node = next(nullptr, TVGN_ROOT); node; node = next(node, TVGN_NEXT)) {
    line(node, 0);
    for (HTREEITEM child = next(node, TVGN_CHILD); child; child = next(child, TVGN_NEXT))
      line(child, 1);
  }
  return lines;
}

// The shell's system image lists live as long as the process: made before
// any session counts image lists.
struct SystemImages {
  SystemImages() {
    SHFILEINFOW info{};
    SHGetFileInfoW(u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    SHGetFileInfoW(u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX);
  }
};

struct PaneSetup : SystemImages {
  explicit PaneSetup(int pages = 5) : d(pages) {
    if (!d.ok()) return;
    host = d.session.CreateTopLevel(u"Search host", DefWindowProcW, RECT{0, 0, 420, 760});
    pane = std::make_unique<CReader_SearchPane>(&d.f.app, d.controller.get(), d.pack);
    ok = host && pane->CreatePane(host);
    if (ok) {
      SetWindowPos(pane->GetSafeHwnd(), nullptr, 0, 0, 400, 740, SWP_NOZORDER);
      ShowWindow(pane->GetSafeHwnd(), SW_SHOW);
    }
  }
  ~PaneSetup() {
    pane.reset();
    if (host) DestroyWindow(host);
  }
  void Search(const char16_t* text) {
    pane->SetSearchText(CKL_WideString(text));
    pane->OnSearch();
  }
  bool Wait() {
    const bool ended =
        d.session.RunUntil([&] { return !pane->IsWorkerRunning(); }, std::chrono::seconds(30));
    d.session.RunUntilIdle();
    return ended;
  }
  std::string Static(int id) { return Text(pane->GetSafeHwnd(), id); }
  void UseFolder(const std::string& path) {
    CReader_FolderCombo::Entry entry;
    entry.kind = CReader_SearchPane::kPlaceRecent;
    entry.level = 1;
    entry.text = CKL_WideString::FromUTF8(path.c_str());
    entry.path = entry.text;
    CReader_FolderCombo* combo = pane->GetFolderCombo();
    combo->Select(combo->Add(entry));
    CheckRadioButton(pane->GetSafeHwnd(), CReader_SearchPane::kRadioCurrent,
                     CReader_SearchPane::kRadioFolders, CReader_SearchPane::kRadioFolders);
    pane->OnScopeFolders();
  }

  find_test::FindDoc d;
  HWND host = nullptr;
  std::unique_ptr<CReader_SearchPane> pane;
  bool ok = false;
};

TEST(SearchPanePaths, DisplayNamesAndShortenedPaths) {
  struct Case {
    const char16_t* path;
    const char* name;
    const char* shortened;
  };
  const Case cases[] = {
      {u"/home/u/docs/a.pdf", "a.pdf", "/home../a.pdf"},
      {u"C:\\Users\\y\\z.pdf", "z.pdf", "C:\\Users..\\z.pdf"},
      {u"/home/a.pdf", "a.pdf", "/home/a.pdf"},
      {u"/a.pdf", "a.pdf", "/a.pdf"},
      {u"plain.pdf", "plain.pdf", "plain.pdf"},
      {u"D:/mixed\\sep/x.pdf", "x.pdf", "D:/mixed../x.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(Reader_SearchDisplayName(CKL_WideString(c.path))), c.name) << c.name;
    EXPECT_EQ(Narrow(Reader_ShortenSearchPath(CKL_WideString(c.path))), c.shortened) << c.name;
  }
}

TEST(SearchPane, ResultsOfOneFileShareANodeAndTipsNameThePage) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  auto result = [](const char16_t* path, int32_t kind, int32_t page, const char16_t* text) {
    auto* r = new CReader_SearchResult;
    r->path = path;
    r->kind = kind;
    r->page = page;
    r->text = text;
    return r;
  };
  s.pane->AddResult(result(u"/d/one.pdf", CReader_SearchResult::kText, 4, u"a hit"));
  s.pane->AddResult(result(u"/d/one.pdf", CReader_SearchResult::kBookmark, 0, u"a title"));
  s.pane->AddResult(result(u"/d/two.pdf", CReader_SearchResult::kComment, 0, u"a note"));
  HWND tree = s.pane->GetTree();
  EXPECT_EQ(TreeLines(tree), (std::vector<std::string>{"0 0 one.pdf", "1 1 a hit p4", "1 2 a title",
                                                       "0 0 two.pdf", "1 3 a note p0"}));
  EXPECT_EQ(s.pane->CountRootItems(), 2);
  EXPECT_EQ(s.pane->CountItems(), 5);
  auto item = [&](HTREEITEM from, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
  };
  HTREEITEM node = item(nullptr, TVGN_ROOT);
  HTREEITEM text_hit = item(node, TVGN_CHILD);
  HTREEITEM bookmark_hit = item(text_hit, TVGN_NEXT);
  HTREEITEM comment_hit = item(item(node, TVGN_NEXT), TVGN_CHILD);
  EXPECT_EQ(Narrow(s.pane->InfoTipOf(node)), "/d/one.pdf");
  EXPECT_EQ(Narrow(s.pane->InfoTipOf(text_hit)), "page:  5");
  EXPECT_EQ(Narrow(s.pane->InfoTipOf(bookmark_hit)), "");
  EXPECT_EQ(Narrow(s.pane->InfoTipOf(comment_hit)), "page:  1");
  // The tree asks through its notification.
  NMTVGETINFOTIPW tip{};
  char16_t buffer[64] = {};
  tip.hdr.hwndFrom = tree;
  tip.hdr.idFrom = CReader_SearchPane::kResultTree;
  tip.hdr.code = TVN_GETINFOTIPW;
  tip.pszText = buffer;
  tip.cchTextMax = 64;
  tip.hItem = text_hit;
  SendMessageW(s.pane->GetSafeHwnd(), WM_NOTIFY, CReader_SearchPane::kResultTree,
               reinterpret_cast<LPARAM>(&tip));
  EXPECT_EQ(Narrow(CKL_WideString(buffer)), "page:  5");
  s.pane->ClearResults();
  EXPECT_EQ(s.pane->CountItems(), 0);
}

TEST(SearchPane, InputStateEnablesSearchOnlyWithLettersAndIgnoresEscape) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  HWND pane = s.pane->GetSafeHwnd();
  HWND button = GetDlgItem(pane, CReader_SearchPane::kSearchButton);
  ASSERT_NE(s.pane->GetEdit(), nullptr);
  EXPECT_EQ(GetDlgCtrlID(s.pane->GetEdit()), 15551);
  SetFocus(s.pane->GetEdit());
  s.d.session.Type(u"   ");
  EXPECT_FALSE(IsWindowEnabled(button)) << "blanks only";
  s.d.session.Type(u"alpha");
  EXPECT_TRUE(IsWindowEnabled(button));
  EXPECT_EQ(Narrow(s.pane->GetSearchText()), "   alpha");
  s.d.session.Key(VK_ESCAPE);
  EXPECT_TRUE(IsWindowVisible(pane)) << "Escape never closes the pane";
  // The check boxes' column, in the input layout.
  const int ids[] = {CReader_SearchPane::kCheckWholeWords, CReader_SearchPane::kCheckCase,
                     CReader_SearchPane::kCheckBookmarks, CReader_SearchPane::kCheckComments};
  int y = 176;
  for (int id : ids) {
    RECT r{};
    GetWindowRect(GetDlgItem(pane, id), &r);
    POINT p{r.left, r.top};
    ScreenToClient(pane, &p);
    EXPECT_EQ(p.x, 21);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(r.right - r.left, 159);
    y += 23;
  }
  EXPECT_FALSE(IsWindowVisible(s.pane->GetTree()));
}

TEST(SearchPane, ADynamicFormOffersOnlyTheFolderSearch) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  s.pane->SetSearchText(CKL_WideString(u"alpha"));
  HWND edit = s.pane->GetEdit();
  HWND button = GetDlgItem(s.pane->GetSafeHwnd(), CReader_SearchPane::kSearchButton);
  s.d.owner.xfa_kind = 1;
  s.pane->RefreshInput();
  EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(IsWindowEnabled(button));
  s.pane->OnScopeFolders();
  s.pane->RefreshInput();
  EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(IsWindowEnabled(button));
  s.d.owner.xfa_kind = 0;
}

TEST(SearchPane, TheCurrentDocumentGivesBookmarksThenEachPagesTextThenItsComments) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  s.pane->include_bookmarks = true;
  s.pane->include_comments = true;
  s.pane->WriteControls();
  s.Search(u"  alpha\t");
  EXPECT_EQ(s.pane->GetState(), CReader_SearchPane::kSearching);
  ASSERT_TRUE(s.Wait());
  EXPECT_EQ(s.pane->GetState(), CReader_SearchPane::kFinished);
  std::vector<std::string> lines = TreeLines(s.pane->GetTree());
  ASSERT_EQ(lines.size(), 1u + 2 + 10 + 1);
  EXPECT_EQ(lines[0], "0 0 ");
  EXPECT_EQ(lines[1], "1 2 Intro alpha chapter");
  EXPECT_EQ(lines[2], "1 2 Alpha again");
  std::vector<std::string> kinds;
  for (size_t i = 3; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    kinds.push_back(line.substr(2, 1) + line.substr(line.rfind(' ')));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"1 p0", "1 p0", "1 p1", "1 p1", "1 p2", "1 p2", "1 p3",
                                             "1 p3", "3 p3", "1 p4", "1 p4"}));
  EXPECT_NE(lines[3].find("alpha"), std::string::npos) << "the context shows the match";
  EXPECT_EQ(s.Static(CReader_SearchPane::kForStatic), "Search For:");
  EXPECT_EQ(s.Static(CReader_SearchPane::kTextStatic), "  alpha\t");
  EXPECT_EQ(s.Static(CReader_SearchPane::kPlaceStatic), "Current Document");
  EXPECT_EQ(s.Static(CReader_SearchPane::kDocumentsCount), "1");
  EXPECT_EQ(s.Static(CReader_SearchPane::kInstancesCount), "13");
  EXPECT_EQ(s.Static(CReader_SearchPane::kSearchButton), "New Search");
  // The current document's node shows expanded.
  HTREEITEM node =
      reinterpret_cast<HTREEITEM>(SendMessageW(s.pane->GetTree(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
  TVITEMW data{};
  data.mask = TVIF_STATE;
  data.hItem = node;
  data.stateMask = TVIS_EXPANDED;
  SendMessageW(s.pane->GetTree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_TRUE(data.state & TVIS_EXPANDED);
  EXPECT_EQ(s.d.document->IsBusy(), 0) << "free again when finished";
  // New Search returns to the input state.
  s.pane->OnSearch();
  EXPECT_EQ(s.pane->GetState(), CReader_SearchPane::kInput);
}

TEST(SearchPane, WithoutADocumentTheCurrentScopeStartsNothing) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  s.d.f.app.SetActiveDocument(nullptr);
  s.Search(u"alpha");
  EXPECT_EQ(s.pane->GetState(), CReader_SearchPane::kInput);
  EXPECT_FALSE(s.pane->IsWorkerRunning());
}

// Holds the worker after the second page until the document is gone.
std::atomic<int> g_held{0};
void HoldAtSecondPage(IReader_Document* document, int32_t page_index) {
  if (!document || page_index != 1) return;
  g_held.store(1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!CReader_SearchPane::s_doc_gone.load() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(SearchPane, ClosingTheDocumentBeingReadWaitsUntilTheWorkerLeftIt) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  g_held.store(0);
  CReader_SearchPane::SetPageHook(HoldAtSecondPage);
  s.Search(u"alpha");
  ASSERT_TRUE(s.d.session.RunUntil([] { return g_held.load() == 1; }, std::chrono::seconds(20)));
  // What the find module's listener does when the tab closes.
  IReader_Document* closing = s.d.document.get();
  s.pane->OnDocumentClosing(closing);
  CReader_SearchPane::SetPageHook(nullptr);
  s.d.CloseDocument();
  s.pane->OnDocumentDestroyed(closing);
  ASSERT_TRUE(s.Wait());
  EXPECT_EQ(s.pane->GetState(), CReader_SearchPane::kFinished);
  // The results of the two pages read before stay.
  EXPECT_EQ(s.pane->CountItems(), 1 + 4);
}

class FakeXFA : public CXFA_App, public CXFA_DocHandler {
 public:
  CXFA_FormDoc* CreateDoc(void*, CPDF_Document*) override {
    ++made;
    return fail_create ? nullptr : reinterpret_cast<CXFA_FormDoc*>(this);
  }
  CXFA_DocHandler* GetDocHandler() override { return this; }
  int32_t StartLoad(CXFA_FormDoc*) override { return 0; }
  int32_t DoLoad(CXFA_FormDoc*, IKL_PauseCheck*) override { return load; }
  void FinishLoad(CXFA_FormDoc*) override {}
  int32_t IsStaticForm(CXFA_FormDoc*) override { return is_static; }
  CXFA_DocView* CreateDocView(CXFA_FormDoc*, uint32_t) override { return nullptr; }
  void CloseDoc(CXFA_FormDoc*) override { ++closed; }
  void ReleaseDoc(CXFA_FormDoc*) override { ++released; }
  int32_t ExportPacket(CXFA_FormDoc*, const char*, IKL_FileWrite*, int32_t, int32_t,
                       int32_t) override {
    return 0;
  }
  int32_t load = CXFA_DocHandler::kLoaded;
  int32_t is_static = 1;
  bool fail_create = false;
  int made = 0, closed = 0, released = 0;
};

class XFAHost : public app_test::FakeAppHost {
 public:
  void* GetXFAApp() override { return xfa; }
  CXFA_App* xfa = nullptr;
};

std::string FormPdf(bool xfa, const char* needs_rendering) {
  std::string catalog = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R";
  if (xfa) catalog += " /AcroForm << /Fields [] /XFA 4 0 R >>";
  if (needs_rendering) catalog += std::string(" /NeedsRendering ") + needs_rendering;
  catalog += " >>\nendobj\n";
  return page_test::PdfWithXref({
      {1, catalog},
      {2, "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"},
      {3, "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj\n"},
      {4, "4 0 obj\n<< /Length 8 >>\nstream\n<xdp:a/>\nendstream\nendobj\n"},
  });
}

TEST(SearchPane, DynamicFormsAreToldByTheEngineOrByNeedsRendering) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  XFAHost host;
  FakeXFA xfa;
  s.d.f.app.SetAppHost(&host);
  struct Case {
    const char* name;
    bool xfa_entry;
    const char* needs_rendering;
    bool engine;
    int32_t load;
    int32_t is_static;
    bool expected;
  };
  const Case cases[] = {
      {"no XFA entry", false, "true", true, CXFA_DocHandler::kLoaded, 0, false},
      {"engine: static", true, "true", true, CXFA_DocHandler::kLoaded, 1, false},
      {"engine: dynamic", true, nullptr, true, CXFA_DocHandler::kLoaded, 0, true},
      {"engine: load fails", true, "true", true, -1, 0, true},
      {"engine: load fails, no key", true, nullptr, true, -1, 0, false},
      {"no engine, NeedsRendering true", true, "true", false, 0, 0, true},
      {"no engine, NeedsRendering false", true, "false", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    const std::string file = FormPdf(c.xfa_entry, c.needs_rendering);
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                                static_cast<KL_UINT32>(file.size()), false),
              CPDF_Parser::kSuccess);
    xfa.load = c.load;
    xfa.is_static = c.is_static;
    xfa.made = xfa.closed = xfa.released = 0;
    host.xfa = c.engine ? &xfa : nullptr;
    EXPECT_EQ(s.pane->IsDynamicForm(parser.GetDocument(), 0, 0), c.expected) << c.name;
    EXPECT_EQ(xfa.closed, xfa.made) << c.name << ": closed in every case";
    EXPECT_EQ(xfa.released, xfa.made) << c.name;
  }
  // The current document answers by its XFA kind.
  EXPECT_TRUE(s.pane->IsDynamicForm(nullptr, 1, 1));
  EXPECT_FALSE(s.pane->IsDynamicForm(nullptr, 1, 2));
  s.d.f.app.SetAppHost(&s.d.f.host);
}

TEST(SearchPane, AModifiedDocumentAsksOnARepeatInTheFinishedState) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  s.Search(u"alpha");
  ASSERT_TRUE(s.Wait());
  HWND tree = s.pane->GetTree();
  auto item = [&](HTREEITEM from, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
  };
  HTREEITEM first = item(item(nullptr, TVGN_ROOT), TVGN_CHILD);
  HTREEITEM second = item(first, TVGN_NEXT);
  int asked = 0;
  int answer = CReader_ModifiedDocDlg::kNo;
  bool tick = false;
  auto respond = [&](plat::test::UiSession& ui, HWND dialog) {
    ++asked;
    if (tick) CheckDlgButton(dialog, CReader_ModifiedDocDlg::kCheckId, BST_CHECKED);
    plat::test::PressButton(answer)(ui, dialog);
  };
  s.d.session.OnModal(plat::test::FromTemplate(CReader_ModifiedDocDlg::kTemplateId), respond,
                      false);
  // Unmodified: a selection shows the hit and asks nothing.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(s.d.Selected(), "alpha");
  s.pane->OnDocumentModified(s.d.document.get());
  // A click on the remembered item repeats: asked, "No" shows the hit.
  s.pane->OnResultSelected(true);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.pane->GetState(), CReader_SearchPane::kFinished);
  // A selection change to another item repeats too.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(second));
  EXPECT_EQ(asked, 2);
  // Then nothing is remembered: the next selection change is no repeat.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(asked, 2);
  // "Yes" with the box ticked searches the current document again and
  // asks no more.
  answer = IDOK;
  tick = true;
  s.pane->OnResultSelected(true);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(s.pane->ask_when_modified, 0);
  EXPECT_EQ(s.pane->last_answer, 0);
  EXPECT_EQ(s.pane->GetState(), CReader_SearchPane::kSearching);
  ASSERT_TRUE(s.Wait());
  EXPECT_EQ(s.pane->CountItems(), 11);
}

TEST(SearchPane, OptionsAreKeptAndTheSkippedWarningOnlyOnceSet) {
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  CReader_SettingsStore* store = s.d.f.app.GetSettingsStore();
  ASSERT_NE(store, nullptr);
  s.pane->match_case = true;
  s.pane->include_comments = true;
  s.pane->SaveOptions(store);
  EXPECT_EQ(store->ReadInt(u"Find", u"AdvOpt_Case", 7), 1u);
  EXPECT_EQ(store->ReadInt(u"Find", u"AdvOpt_WholeWord", 7), 0u);
  EXPECT_EQ(store->ReadInt(u"Find", u"AdvOpt_IncCom", 7), 1u);
  EXPECT_EQ(store->ReadInt(u"Find", u"bSkippedDocWarning", 7), 7u) << "not written while off";
  s.pane->skipped_warning_off = true;
  s.pane->SaveOptions(store);
  EXPECT_EQ(store->ReadInt(u"Find", u"bSkippedDocWarning", 7), 1u);
  CReader_SearchPane other(&s.d.f.app, nullptr, s.d.pack);
  other.LoadOptions(store);
  EXPECT_TRUE(other.match_case);
  EXPECT_TRUE(other.include_comments);
  EXPECT_FALSE(other.whole_words);
  EXPECT_TRUE(other.skipped_warning_off);
  EXPECT_EQ(Narrow(Reader_SkippedFilesMessage(&s.d.f.app, s.d.pack, 2)),
            "Search has skipped 2 files because either these files are corrupt or you don't "
            "have permissions to open them.");
}

constexpr const char* kMakeFolder = R"(
import os
import pikepdf
from reportlab.pdfgen import canvas
def make(path, pages):
    c = canvas.Canvas(path, pagesize=(612, 792))
    for lines in pages:
        y = 720
        for line in lines:
            c.drawString(72, y, line)
            y -= 20
        c.showPage()
    c.save()
os.makedirs("walk/sub/deeper")
os.makedirs("outside")
make("walk/a.pdf", [["zebra one"], ["two zebra", "Zebra three"]])
make("walk/B.PDF", [["a zebra here"]])
make("walk/sub/deeper/d.pdf", [["the last zebra"]])
make("walk/c.pdf.txt", [["zebra"]])
make("outside/o.pdf", [["zebra outside"]])
data = open("walk/B.PDF", "rb").read()
open("walk/broken.pdf", "wb").write(data[:40])
pikepdf.open("walk/a.pdf").save("walk/secret.pdf",
    encryption=pikepdf.Encryption(user="u", owner="o"))
os.symlink(os.path.abspath("walk"), "walk/sub/self")
os.symlink(os.path.abspath("outside"), "walk/outlink")
os.mkfifo("outside/fifo")
os.symlink(os.path.abspath("outside/fifo"), "walk/outside.pdf")
os.mkfifo("walk/trap.pdf")
)";

TEST(SearchPane, AFolderWalkFindsOnlyItsOwnPdfsAndCountsTheUnreadable) {
  const fs::path dir = uiprobe_run::MakeTempDir("search_walk_");
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir / "make.py") << kMakeFolder;
  int status = 0;
  uiprobe_run::Shell("cd '" + dir.string() + "' && " PAGORY_PYTHON " make.py", &status);
  if (status != 0 || !fs::exists(dir / "walk/secret.pdf"))
    GTEST_SKIP() << "reportlab or pikepdf is not installed";
  PaneSetup s;
  ASSERT_TRUE(s.ok);
  std::vector<std::string> messages;
  s.d.session.OnModal(plat::test::FromTemplate(CReader_SkippedFilesDlg::kTemplateId),
                      [&](plat::test::UiSession& ui, HWND dialog) {
                        messages.push_back(Text(dialog, CReader_SkippedFilesDlg::kMessageId));
                        plat::test::PressButton(IDOK)(ui, dialog);
                      });
  s.UseFolder((dir / "walk").string());
  s.Search(u"zebra");
  ASSERT_TRUE(s.Wait()) << "the walk ends";
  std::map<std::string, int> hits;
  std::string node;
  for (const std::string& line : TreeLines(s.pane->GetTree())) {
    if (line[0] == '0')
      node = line.substr(4);
    else
      ++hits[node];
  }
  EXPECT_EQ(hits, (std::map<std::string, int>{{"a.pdf", 3}, {"B.PDF", 1}, {"d.pdf", 1}}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("skipped 2 files"), std::string::npos) << messages[0];
  EXPECT_EQ(s.Static(CReader_SearchPane::kDocumentsCount), "3");
  EXPECT_EQ(s.Static(CReader_SearchPane::kInstancesCount), "5");
  fs::remove_all(dir);
}

// A one-page file with the lines drawn in Helvetica; with an XFA entry
// and the NeedsRendering flag when asked.
std::string LinesPdf(const std::vector<std::string>& lines, const char* xfa_needs = nullptr) {
  std::string content;
  int y = 700;
  for (const std::string& line : lines) {
    content += "BT /F1 12 Tf 72 " + std::to_string(y) + " Td (" + line + ") Tj ET\n";
    y -= 20;
  }
  std::string catalog = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R";
  if (xfa_needs)
    catalog += std::string(" /AcroForm << /Fields [] /XFA 4 0 R >> /NeedsRendering ") + xfa_needs;
  catalog += " >>\nendobj\n";
  return page_test::PdfWithXref({
      {1, catalog},
      {2, "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"},
      {3,
       "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
       "<< /F1 6 0 R >> >> /Contents 5 0 R >>\nendobj\n"},
      {4, "4 0 obj\n<< /Length 8 >>\nstream\n<xdp:a/>\nendstream\nendobj\n"},
      {5, "5 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
              "\nendstream\nendobj\n"},
      {6, "6 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n"},
  });
}

// Regression: each result held its own copy of the pattern and of the
// path, so a long pattern's memory grew with every hit. A file's page
// shares one copy of each among its results, a copy no string of the
// reading thread shares: the batch crosses threads whole.
TEST(SearchFile, TheResultsOfAPageShareOneCopyOfThePatternAndPath) {
  find_test::FindDoc d(1);  // the program's fonts
  ASSERT_TRUE(d.ok());
  const fs::path dir = uiprobe_run::MakeTempDir("search_share_");
  ASSERT_FALSE(dir.empty());
  const fs::path file = dir / "zebras.pdf";
  std::ofstream(file, std::ios::binary) << LinesPdf({"zebra one zebra", "two zebra"});
  CReader_SearchFileReader reader;
  const std::u16string pattern(u"zebra");
  reader.spec.pattern = CKL_WideString(pattern.c_str());
  std::vector<std::unique_ptr<CReader_SearchResult>> results;
  reader.emit = [&](CReader_SearchResults& batch, int32_t) {
    for (auto& result : batch) results.push_back(std::move(result));
  };
  const CKL_WideString path = CKL_WideString::FromUTF8(file.string().c_str());
  ASSERT_EQ(reader.Read(path, ""), kReaderFileSearched);
  ASSERT_EQ(results.size(), 3u);
  const auto* shared_pattern = static_cast<const char16_t*>(results[0]->pattern);
  const auto* shared_path = static_cast<const char16_t*>(results[0]->path);
  EXPECT_NE(shared_pattern, static_cast<const char16_t*>(reader.spec.pattern));
  EXPECT_NE(shared_path, static_cast<const char16_t*>(path));
  for (const auto& result : results) {
    EXPECT_EQ(static_cast<const char16_t*>(result->pattern), shared_pattern);
    EXPECT_EQ(static_cast<const char16_t*>(result->path), shared_path);
    EXPECT_EQ(result->pattern, reader.spec.pattern);
    EXPECT_EQ(result->path, path);
    EXPECT_EQ(result->page, 0);
  }
  fs::remove_all(dir);
}

// The names of the PDF files below a folder in the order the walk meets
// them: each folder's entries as the file system lists them, a subfolder's
// files where the subfolder stands.
void ListPdfs(const std::u16string& folder, std::vector<std::string>& out) {
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW((folder + u"/*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::u16string name(data.cFileName);
    if (name == u"." || name == u"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ListPdfs(folder + u"/" + name, out);
    else if (name.size() > 4 && name.substr(name.size() - 4) == u".pdf")
      out.push_back(Narrow(CKL_WideString(name.c_str())));
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

// Many files, read ahead of the one whose results the pane takes: the
// tree keeps the walk's order, each file's hits in page order, a subfolder's
// files where it stands, and the forms asked about on the way.
TEST(SearchPane, FilesReadAheadArriveInTheWalksOrder) {
  const fs::path dir = uiprobe_run::MakeTempDir("search_order_");
  ASSERT_FALSE(dir.empty());
  fs::create_directories(dir / "walk/m/inner");
  std::map<std::string, int> expected;
  auto write = [&](const fs::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  };
  for (int i = 0; i < 14; ++i) {
    const std::string name = "f" + std::to_string(i) + ".pdf";
    std::vector<std::string> lines;
    for (int k = 0; k <= i % 3; ++k) lines.push_back("zebra " + std::to_string(k));
    write(dir / "walk" / name, LinesPdf(lines));
    expected[name] = static_cast<int>(lines.size());
  }
  write(dir / "walk/m/inner/g.pdf", LinesPdf({"a zebra", "zebra b"}));
  expected["g.pdf"] = 2;
  write(dir / "walk/m/h.pdf", LinesPdf({"zebra h"}));
  expected["h.pdf"] = 1;
  // A form that only an XFA engine shows is left out; one that does not
  // need rendering is searched in its place.
  write(dir / "walk/x-dynamic.pdf", LinesPdf({"zebra"}, "true"));
  write(dir / "walk/x-static.pdf", LinesPdf({"zebra x", "zebra y", "zebra z"}, "false"));
  expected["x-static.pdf"] = 3;
  std::vector<std::string> order;
  const CKL_WideString walk = CKL_WideString::FromUTF8((dir / "walk").string().c_str());
  ListPdfs(std::u16string(static_cast<const char16_t*>(walk), walk.GetLength()), order);
  std::erase(order, "x-dynamic.pdf");
  ASSERT_EQ(order.size(), expected.size());

  PaneSetup s;
  ASSERT_TRUE(s.ok);
  s.UseFolder((dir / "walk").string());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    s.Search(u"zebra");
    ASSERT_TRUE(s.Wait());
    std::vector<std::string> nodes;
    std::map<std::string, int> hits;
    int last_page = -1;
    for (const std::string& line : TreeLines(s.pane->GetTree())) {
      if (line[0] == '0') {
        nodes.push_back(line.substr(4));
        last_page = -1;
        continue;
      }
      ++hits[nodes.back()];
      const int page = std::stoi(line.substr(line.rfind(" p") + 2));
      EXPECT_GE(page, last_page);
      last_page = page;
    }
    EXPECT_EQ(nodes, order);
    EXPECT_EQ(hits, expected);
    EXPECT_EQ(s.Static(CReader_SearchPane::kDocumentsCount), std::to_string(order.size()));
    s.pane->OnSearch();  // New Search
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace search_pane_test
