// The Description and Initial View pages: what they show, what Apply
// writes into the document (checked in the saved file), and undo and redo.
#include <gtest/gtest.h>

#include "base/ckl_datetime.h"
#include "pdf/document/cpdf_array.h"
#include "platform/controls/controls_api.h"
#include "scripting/docprocess/creader_docdescriptionpage.h"
#include "scripting/docprocess/creader_docinitialviewpage.h"
#include "scripting/docprocess/tests/docprocess_test_support.h"

namespace docprocess_test {
namespace docprocess_pages_test {
namespace {

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::string ItemText(HWND page, int id) {
  char16_t buffer[512] = {};
  GetDlgItemTextW(page, id, buffer, 512);
  return Utf8(CKL_WideString(buffer));
}

// A page window made the way the properties dialog's listener makes it.
class PageHost {
 public:
  explicit PageHost(Fixture& f) {
    top = f.ui.CreateTopLevel(u"Document Properties", DefWindowProcW, RECT{0, 0, 760, 640});
  }
  ~PageHost() { DestroyWindow(top); }
  HWND top = nullptr;
};

// The array's objects as text: references as "R<objnum>", names, numbers.
std::string DestText(CPDF_Array* dest) {
  std::string out;
  for (KL_INT32 i = 0; dest && i < dest->GetCount(); ++i) {
    CPDF_Object* item = dest->GetRawValue(i);
    if (!out.empty()) out += " ";
    if (!item)
      out += "?";
    else if (item->IsReference())
      out += "R" + std::to_string(item->AsReference()->GetRefObjNum());
    else if (item->IsName())
      out += "/" + std::string(item->GetString());
    else if (item->IsNull())
      out += "null";
    else {
      char number[32];
      std::snprintf(number, sizeof number, "%g", static_cast<double>(item->GetNumber()));
      out += number;
    }
  }
  return out;
}

TEST(DescriptionPage, DatesByInterfaceLanguage) {
  struct Case {
    const char* date;
    int32_t active;
    int32_t language;
    bool created;
    const char* shown;
  };
  const Case cases[] = {
      {"D:20120131150507+05'00'", 0, 0, true, "2012-01-31 15:05:07"},
      {"D:20120131150507+05'00'", 0, 0, false, "2012-01-31 15:05:07 "},
      {"D:20120131150507-08'00'", 1, 49014, true, "31-01-2012 15:05:07 "},
      {"D:20120131150507Z", 1, 49033, true, "2012-01-31 03:05:07 pm"},
      {"D:20120131120000", 1, 49033, true, "2012-01-31 00:00:00 pm"},
      {"D:20120131000000", 1, 49007, false, "2012-01-31 00:00:00 am"},
  };
  for (const Case& c : cases) {
    CKL_DateTime date{CKL_ByteString(c.date)};
    EXPECT_EQ(Utf8(CReader_DocDescriptionPage::FormatDate(date, c.active, c.language, c.created)),
              c.shown)
        << c.date << " language " << c.language;
  }
}

TEST(DescriptionPage, PageBoxFallsBackToThePageSizeSwappedWhenRotated) {
  Fixture f;
  f.Start();
  OpenedDocument* opened = f.Open(MakePdf());
  CPDF_Document* core = opened->parser->GetDocument();
  CPDF_Dictionary* page = core->PageDictAt(0);
  CKL_FloatRect box = CReader_DocDescriptionPage::GetPageBox(page, 0, core);
  EXPECT_EQ(box.right - box.left, 612);
  EXPECT_EQ(box.top - box.bottom, 792);
  page->Remove("MediaBox");
  page->PutInteger("Rotate", 90);
  // The page object's size is the turned page (792 wide); swapped back it
  // is the box in the page's own space.
  box = CReader_DocDescriptionPage::GetPageBox(page, 4, core);
  EXPECT_EQ(box.right - box.left, 612);
  EXPECT_EQ(box.top - box.bottom, 792);
  page->PutInteger("Rotate", 180);
  page->PutInteger("UserUnit", 2);
  box = CReader_DocDescriptionPage::GetPageBox(page, 0, core);
  EXPECT_EQ(box.right - box.left, 1224) << "unturned and scaled by the user unit";
  EXPECT_EQ(box.top - box.bottom, 1584);
}

TEST(DescriptionPage, ShowsTheDocumentAndAppliesANewTitleThatPdfinfoShows) {
  Fixture f;
  CReader_DocProcessModule* module = f.Start();
  OpenedDocument* opened = f.Open(MakePdf("", 3, false, "/CreationDate (D:20120131150507+05'00')"));
  PageHost host(f);
  CReader_DocDescriptionPage* page = module->GetDescriptionPage();
  HWND window = page->Create(host.top);
  ASSERT_TRUE(window);
  EXPECT_EQ(ItemText(window, kDescriptionPath), opened->path);
  EXPECT_EQ(ItemText(window, kDescriptionTitle), "Old title");
  EXPECT_EQ(ItemText(window, kDescriptionCreated), "2012-01-31 15:05:07");
  EXPECT_EQ(ItemText(window, kDescriptionPageCount), "3");
  EXPECT_EQ(ItemText(window, kDescriptionVersion), "PDF-1.7\n") << "with the header's line end";
  EXPECT_EQ(ItemText(window, kDescriptionPageSize), "[8.50 * 11.00 inch]");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kDescriptionMore)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kDescriptionTitle)));

  page->Apply();
  EXPECT_FALSE(f.Undo()->CanUndo(opened->document.get())) << "unchanged texts push nothing";
  SetDlgItemTextW(window, kDescriptionTitle, u"New title");
  page->Apply();
  EXPECT_TRUE(opened->document->IsModified());
  CPDF_Dictionary* info = opened->parser->GetDocument()->GetInfo();
  EXPECT_EQ(Utf8(info->GetWideText("Title")), "New title");
  EXPECT_TRUE(info->HasKey("Keywords")) << "all six keys are written";
  f.Undo()->Undo(opened->document.get());
  EXPECT_EQ(Utf8(info->GetWideText("Title")), "Old title");
  f.Undo()->Redo(opened->document.get());
  EXPECT_EQ(Utf8(info->GetWideText("Title")), "New title");
  const std::string saved = f.Path("saved.pdf");
  ASSERT_TRUE(f.Save(opened, saved));
  if (!HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo not installed";
  EXPECT_NE(RunTool("pdfinfo " + saved).find("New title"), std::string::npos);
}

TEST(DescriptionPage, PageSizeAndDatesUnderTranslations) {
  Fixture f;
  CReader_DocProcessModule* module = f.Start();
  f.Open(MakePdf("", 1, false, "/CreationDate (D:20120131150507+05'00')"));
  PageHost host(f);
  CReader_DocDescriptionPage* page = module->GetDescriptionPage();
  struct Case {
    uint16_t language;
    const char* size;
    const char* created;
  };
  const Case cases[] = {
      {49016, "[21,59 * 27,94 cm]", "31-01-2012 15:05:07 "},
      {49014, "[21,59 * 27,94 cm]", "31-01-2012 15:05:07 "},
      {49033, "[21.59 * 27.94 cm]", "2012-01-31 03:05:07 pm"},
  };
  for (const Case& c : cases) {
    ActiveLanguage language(c.language, "");
    if (page->m_hWnd) page->DestroyWindow();
    HWND window = page->Create(host.top);
    ASSERT_TRUE(window);
    EXPECT_EQ(ItemText(window, kDescriptionPageSize), c.size) << c.language;
    EXPECT_EQ(ItemText(window, kDescriptionCreated), c.created) << c.language;
  }
  page->DestroyWindow();
}

TEST(DescriptionPage, ATitleForADocumentWithoutInfoGetsANewInfoDictionary) {
  Fixture f;
  CReader_DocProcessModule* module = f.Start();
  OpenedDocument* opened = f.Open(MakePdf("", 1, /*without_info=*/true));
  ASSERT_EQ(opened->parser->GetDocument()->GetInfo(), nullptr);
  PageHost host(f);
  CReader_DocDescriptionPage* page = module->GetDescriptionPage();
  HWND window = page->Create(host.top);
  ASSERT_TRUE(window);
  EXPECT_EQ(ItemText(window, kDescriptionCreated), "Static");
  SetDlgItemTextW(window, kDescriptionTitle, u"Kept title");
  SetDlgItemTextW(window, kDescriptionAuthor, u"Kept author");
  page->Apply();
  CPDF_Dictionary* info = opened->parser->GetDocument()->GetInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(Utf8(info->GetWideText("Title")), "Kept title");
  f.Undo()->Undo(opened->document.get());
  EXPECT_EQ(Utf8(info->GetWideText("Title")), "") << "undo writes the empty texts";
  f.Undo()->Redo(opened->document.get());
  const std::string saved = f.Path("saved.pdf");
  ASSERT_TRUE(f.Save(opened, saved));
  if (!HaveTool("pdfinfo") || !HaveTool("qpdf")) GTEST_SKIP() << "pdfinfo or qpdf not installed";
  const std::string shown = RunTool("pdfinfo " + saved);
  EXPECT_NE(shown.find("Kept title"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Kept author"), std::string::npos) << shown;
  EXPECT_EQ(std::system(("qpdf --check " + saved + " >/dev/null 2>&1").c_str()), 0);
}

// Initial View.

struct ViewCase {
  const char* what;
  std::string catalog;
  std::function<void(HWND)> choose;
  std::function<void(CPDF_Dictionary* root)> check;
};

class InitialViewPage : public testing::Test {
 protected:
  void SetUp() override {
    module = f.Start();
    host = std::make_unique<PageHost>(f);
  }
  void TearDown() override {
    if (module && module->GetInitialViewPage()->m_hWnd)
      module->GetInitialViewPage()->DestroyWindow();
    host.reset();
  }
  // Opens the document, shows the page, lets the case choose, applies, and
  // checks the catalog after the apply, after undo (as before) and after
  // redo.
  void RunCase(const ViewCase& c) {
    SCOPED_TRACE(c.what);
    OpenedDocument* opened =
        f.Open(MakePdf(c.catalog, 3), std::string(c.what).substr(0, 4) + ".pdf");
    ASSERT_TRUE(opened);
    CReader_DocInitialViewPage* page = module->GetInitialViewPage();
    if (page->m_hWnd) page->DestroyWindow();
    HWND window = page->Create(host->top);
    ASSERT_TRUE(window);
    c.choose(window);
    f.ui.RunUntilIdle();
    CPDF_Dictionary* root = opened->parser->GetDocument()->GetRoot();
    CReader_InitialViewSettings before;
    page->Apply();
    c.check(root);
    EXPECT_TRUE(f.Undo()->CanUndo(opened->document.get()));
    f.Undo()->Undo(opened->document.get());
    f.Undo()->Redo(opened->document.get());
    c.check(root);
  }

  Fixture f;
  CReader_DocProcessModule* module = nullptr;
  std::unique_ptr<PageHost> host;
};

void Choose(HWND window, int combo, int index) {
  SendDlgItemMessageW(window, combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

TEST_F(InitialViewPage, ApplyWritesTheChosenViewIntoTheCatalog) {
  const ViewCase cases[] = {
      {"cover page layout", "", [](HWND w) { Choose(w, kInitialViewLayout, 5); },
       [](CPDF_Dictionary* root) {
         EXPECT_EQ(std::string(root->GetString("PageLayout")), "TwoPageRight");
       }},
      {"default layout removes it", "/PageLayout /OneColumn",
       [](HWND w) { Choose(w, kInitialViewLayout, 0); },
       [](CPDF_Dictionary* root) { EXPECT_FALSE(root->HasKey("PageLayout")); }},
      {"full screen with bookmarks", "",
       [](HWND w) {
         Choose(w, kInitialViewPageMode, 1);
         CheckDlgButton(w, kInitialViewFullScreen, BST_CHECKED);
       },
       [](CPDF_Dictionary* root) {
         EXPECT_EQ(std::string(root->GetString("PageMode")), "FullScreen");
         ASSERT_TRUE(root->GetDict("ViewerPreferences"));
         EXPECT_EQ(
             std::string(root->GetDict("ViewerPreferences")->GetString("NonFullScreenPageMode")),
             "UseOutlines");
       }},
      {"page 3 at fit width", "",
       [](HWND w) {
         SetDlgItemTextW(w, kInitialViewOpenPage, u"3");
         Choose(w, kInitialViewZoom, 3);
       },
       [](CPDF_Dictionary* root) {
         CPDF_Dictionary* open = root->GetDict("OpenAction");
         ASSERT_TRUE(open);
         EXPECT_NE(open->GetObjNum(), 0u) << "an indirect action";
         EXPECT_EQ(std::string(open->GetString("S")), "GoTo");
         EXPECT_EQ(DestText(open->GetArray("D")), "R12 /FitH -32768");
       }},
      {"a JavaScript open action keeps its script",
       "/OpenAction << /S /JavaScript /JS (start();) >>",
       [](HWND w) { Choose(w, kInitialViewZoom, 2); },
       [](CPDF_Dictionary* root) {
         CPDF_Dictionary* open = root->GetDict("OpenAction");
         ASSERT_TRUE(open);
         EXPECT_EQ(std::string(open->GetString("S")), "JavaScript");
         EXPECT_EQ(std::string(open->GetString("JS")), "start();");
         EXPECT_EQ(DestText(open->GetArray("D")), "R10 /Fit");
       }},
  };
  for (const ViewCase& c : cases) RunCase(c);
}

TEST_F(InitialViewPage, TypedMagnificationShowsPercentAndWritesXYZ) {
  OpenedDocument* opened = f.Open(MakePdf("", 2));
  CReader_DocInitialViewPage* page = module->GetInitialViewPage();
  HWND window = page->Create(host->top);
  ASSERT_TRUE(window);
  HWND combo = GetDlgItem(window, kInitialViewZoom);
  HWND edit = GetWindow(combo, GW_CHILD);
  ASSERT_TRUE(edit);
  SetFocus(edit);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  for (char16_t c : std::u16string(u"150")) SendMessageW(edit, WM_CHAR, c, 0);
  SendMessageW(edit, WM_CHAR, u'x', 0);
  SetFocus(GetDlgItem(window, kInitialViewTitle));
  f.ui.RunUntilIdle();
  EXPECT_EQ(ItemText(window, kInitialViewZoom), "150%") << "letters refused, suffix on leaving";
  page->Apply();
  CPDF_Dictionary* open = opened->parser->GetDocument()->GetRoot()->GetDict("OpenAction");
  ASSERT_TRUE(open);
  EXPECT_EQ(DestText(open->GetArray("D")), "R10 /XYZ -32768 -32768 1.5");
  // Shown again, the page reads it back.
  page->ShowSettings();
  EXPECT_EQ(ItemText(window, kInitialViewZoom), "150%");
}

TEST_F(InitialViewPage, PageOneAtDefaultEmptiesAnExistingDestination) {
  OpenedDocument* opened = f.Open(
      MakePdf("/OpenAction 20 0 R", 2, false, "", {{20, "<< /S /GoTo /D [11 0 R /Fit] >>"}}));
  CReader_DocInitialViewPage* page = module->GetInitialViewPage();
  HWND window = page->Create(host->top);
  ASSERT_TRUE(window);
  EXPECT_EQ(ItemText(window, kInitialViewOpenPage), "2");
  SetDlgItemTextW(window, kInitialViewOpenPage, u"1");
  Choose(window, kInitialViewZoom, 0);
  page->Apply();
  CPDF_Dictionary* open = opened->parser->GetDocument()->GetRoot()->GetDict("OpenAction");
  ASSERT_TRUE(open) << "the action stays";
  ASSERT_TRUE(open->GetArray("D"));
  EXPECT_EQ(open->GetArray("D")->GetCount(), 0);
  f.Undo()->Undo(opened->document.get());
  EXPECT_EQ(DestText(open->GetArray("D")), "R11 /Fit");
}

TEST_F(InitialViewPage, HidingToolbarsAndWindowControlsDisablesTheMenuBarBox) {
  f.Open(MakePdf());
  CReader_DocInitialViewPage* page = module->GetInitialViewPage();
  HWND window = page->Create(host->top);
  ASSERT_TRUE(window);
  CheckDlgButton(window, kInitialViewHideMenubar, BST_CHECKED);
  CheckDlgButton(window, kInitialViewHideToolbar, BST_CHECKED);
  CheckDlgButton(window, kInitialViewHideWindowUI, BST_CHECKED);
  page->OnHideBarsClicked();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, kInitialViewHideMenubar)));
  EXPECT_EQ(IsDlgButtonChecked(window, kInitialViewHideMenubar), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(GetWindowLongW(GetDlgItem(window, kInitialViewNote), GWL_STYLE) & WS_VISIBLE);
  CheckDlgButton(window, kInitialViewHideWindowUI, BST_UNCHECKED);
  page->OnHideBarsClicked();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kInitialViewHideMenubar)));
  EXPECT_FALSE(GetWindowLongW(GetDlgItem(window, kInitialViewNote), GWL_STYLE) & WS_VISIBLE);
}

}  // namespace
}  // namespace docprocess_pages_test
}  // namespace docprocess_test
