// The page object over a parsed fixture, a fake annotation event router and
// fake annotation objects: loading the core page and its annotations,
// making, inserting and moving annotations (saved and read back with qpdf),
// releasing them, the text model, highlights and dynamic XFA pages.
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_interform.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/open_owner.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace page_test {

std::string PagesFixture(const std::string& name) {
  return std::string(PAGORY_TEST_DATA) + "/pages/" + name;
}

// What the saved file's pages carry, one line per "Annots" entry.
std::string AnnotSummary(const std::string& path) {
  return pdftest::Shell("qpdf --json=2 --json-key=qpdf --json-key=pages " + pdftest::Quote(path) +
                        " | " PAGORY_PYTHON " " + pdftest::Quote(PagesFixture("annot_summary.py")));
}

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// An annotation object over one core annotation (found by dictionary in the
// page's list when made), or over an XFA widget.
class FakeAnnot : public CReader_Annot {
 public:
  FakeAnnot(CPDF_Dictionary* dict, CReader_Page* page) : page_(page) {
    if (CPDF_AnnotList* list = page->GetAnnotList()) {
      for (int32_t i = 0; i < list->Count(); ++i) {
        if (list->GetAt(i)->GetAnnotDict() == dict) core_ = list->GetAt(i);
      }
    }
    name_ = static_cast<const char*>(dict->GetString("NM"));
    if (name_.empty()) name_ = static_cast<const char*>(dict->GetString("Subtype"));
  }
  FakeAnnot(void* widget, CReader_Page* page, std::string name)
      : page_(page), widget_(widget), name_(std::move(name)) {}

  CPDF_Annotation* GetCoreAnnot() override { return core_; }
  void* GetFormObject() override { return widget_; }
  CReader_Page* GetOwnerPage() override { return page_; }
  void SetOwnerPage(CReader_Page* page) override { page_ = page; }
  int32_t GetFlags() override { return 0; }
  int32_t IsSelected() override { return selected_; }
  void SetSelected(int32_t selected) override { selected_ = selected; }
  int32_t GetOrderIndex() override { return order_; }
  void SetOrderIndex(int32_t index) override { order_ = index; }
  CKL_ByteString GetSubtype() override {
    return core_ ? core_->GetSubtype() : CKL_ByteString("Widget");
  }
  CKL_ByteString GetToolName() override { return CKL_ByteString(); }
  int32_t Query(int32_t) override { return 0; }
  int32_t GetKind() override {
    const CKL_ByteString subtype = GetSubtype();
    if (subtype == "Link") return kReaderAnnotKindLink;
    if (subtype == "Widget") return kReaderAnnotKindWidget;
    return kReaderAnnotKindOther;
  }
  void ScrollIntoView(CReader_PageView*) override {}

  const std::string& name() const { return name_; }

 private:
  CPDF_Annotation* core_ = nullptr;
  CReader_Page* page_;
  void* widget_ = nullptr;
  std::string name_;
  int32_t selected_ = 0;
  int32_t order_ = 0;
};

std::string Name(CReader_Annot* annot) {
  return annot ? static_cast<FakeAnnot*>(annot)->name() : std::string("null");
}

// Makes and releases the fake objects and records what the page asks.
class FakeRouter : public IReader_AnnotCapture {
 public:
  CReader_Annot* NewXFAAnnot(CXFA_Widget* widget, CReader_Page* page) override {
    auto* annot = new FakeAnnot(widget, page, "xfa" + std::to_string(++xfa_count_));
    Events().push_back("new " + annot->name());
    return annot;
  }
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override {
    auto* annot = new FakeAnnot(dict, page);
    Events().push_back("new " + annot->name());
    return annot;
  }
  void ReleaseAnnot(CReader_Annot* annot) override {
    Events().push_back("release " + Name(annot));
    delete annot;
  }
  void OnAnnotCreated(CReader_Annot* annot) override {
    Events().push_back("created " + Name(annot));
  }
  void OnAnnotLoaded(CReader_Annot* annot) override { Events().push_back("loaded " + Name(annot)); }
  void OnAnnotSelected(CReader_Annot*) override {}
  void OnAnnotDeselected(CReader_Annot* annot) override {
    Events().push_back("deselected " + Name(annot));
  }
  RECT GetViewBBox(CReader_PageView*, CReader_Annot*) override { return RECT{1, 2, 3, 4}; }
  void* GetAccessible(CReader_PageView*, CReader_Annot*) override { return nullptr; }
  void OnPageVisible(CReader_PageView*, CReader_Annot*) override {}
  void OnPageHidden(CReader_PageView*, CReader_Annot*) override {}
  int32_t HitTest(CReader_PageView*, CReader_Annot*, const POINT&) override { return 0; }
  int32_t SetFocus(CReader_Annot*) override { return 1; }
  int32_t KillFocus(CReader_Annot*) override { return 1; }
  int32_t Draw(CReader_PageView*, HDC, CReader_Annot*, CKL_RenderDevice*, const CKL_Matrix&,
               const RECT&, uint32_t) override {
    return 0;
  }
  int32_t CanChangeFocus(CReader_Annot*, CReader_Annot*) override { return 1; }

 private:
  int xfa_count_ = 0;
};

class FakeCapture : public app_test::IdleCaptureHandler {
 public:
  CKL_ByteString GetName() override { return "BaseAnnotCapture"; }
  void OnCaptureReleased(IReader_Document*, void* data) override {
    Events().push_back("capture of " + Name(static_cast<CReader_Annot*>(data)) + " released");
  }
};

class FakeProvider : public CReader_DocSourceProvider {
 public:
  int32_t CanLoadPage(CReader_Document*, int32_t index) override {
    Events().push_back("may load " + std::to_string(index));
    return allow;
  }
  int32_t allow = 0;
};

class FakeInterForm : public IReader_InterForm {
 public:
  void Release() override { delete this; }
  void LoadPageFields(CPDF_Dictionary* page) override {
    Events().push_back("fields of page " + std::to_string(page ? page->GetObjNum() : 0));
  }
};

class FakeWidgets : public CXFA_WidgetIterator {
 public:
  explicit FakeWidgets(int count) : count_(count) {}
  void Release() override {
    Events().push_back("widgets released");
    delete this;
  }
  void Reset() override { at_ = 0; }
  // Any distinct non-null pointers stand for widgets here.
  CXFA_Widget* MoveToNext() override {
    return at_ < count_ ? reinterpret_cast<CXFA_Widget*>(&slots_[at_++]) : nullptr;
  }

 private:
  int count_;
  int at_ = 0;
  char slots_[8] = {};
};

class FakeXFAPage : public CXFA_PageView {
 public:
  void GetPageSize(float& width, float& height) override { width = height = 100; }
  void GetDisplayMatrix(CKL_Matrix&, const KL_RECT&, int32_t) override {}
  void LoadPageView() override { Events().push_back("xfa page loaded"); }
  CXFA_WidgetIterator* CreateWidgetIterator(int32_t kind, uint32_t filter) override {
    Events().push_back("widgets " + std::to_string(kind) + " " + std::to_string(filter));
    return new FakeWidgets(2);
  }
};

class FakeXFAView : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 1; }
  CXFA_PageView* GetPageView(int32_t index) override { return index == 0 ? &page : nullptr; }
  FakeXFAPage page;
};

class FakeOwner : public app_test::OpenOwner {
 public:
  int32_t GetXFAKind() override { return xfa_kind; }
  void SetXFAKind(int32_t kind) override { xfa_kind = kind; }
  CXFA_DocView* GetXFADocView() override { return xfa_view; }
  CReader_DocSourceProvider* GetSourceProvider() override { return provider; }

  int32_t xfa_kind = 0;
  CXFA_DocView* xfa_view = nullptr;
  CReader_DocSourceProvider* provider = nullptr;
};

// An application holding the fake router, a document over annots2.pdf.
struct PageFixture : app_test::AppFixture {
  explicit PageFixture(bool with_router = true)
      : parser(pdftest::Open(PagesFixture("annots2.pdf"))) {
    Events().clear();
    if (with_router) app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    EXPECT_TRUE(parser);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser ? parser->GetDocument() : nullptr);
  }
  ~PageFixture() {
    document.reset();
    app.SetAnnotEventRouter(nullptr);
  }
  // The page's annotations in annotation order, with tab indexes of widgets.
  static std::string Annots(CReader_Page* page) {
    std::string out;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      out += (out.empty() ? "" : " ") + Name(annot);
      if (annot->GetSubtype() == "Widget") out += ":" + std::to_string(annot->GetOrderIndex());
    }
    return out;
  }
  std::string Save(const std::string& name) {
    const std::string path = temp.Path(name);
    EXPECT_TRUE(pdftest::Save(document->GetPDFDocument(), path));
    return path;
  }
  // The annotations of the document saved as name, which qpdf must find
  // sound: AnnotSummary's lines.
  std::string SavedAnnots(const std::string& name) {
    const std::string path = Save(name);
    EXPECT_TRUE(pdftest::QpdfCheck(path)) << name;
    return AnnotSummary(path);
  }

  std::unique_ptr<CPDF_Parser> parser;
  FakeRouter router;
  FakeOwner owner;
  std::unique_ptr<CReader_Document> document;
  pdftest::TempDir temp;
};

using Strings = std::vector<std::string>;

TEST(PageTest, CorePageLoadsOnceWithItsFieldsAndAnnotationObjects) {
  PageFixture f;
  f.document->SetInterForm(new FakeInterForm);
  CReader_Page* page = f.document->GetPage(0);
  const uint32_t page_number = f.document->GetPDFDocument()->PageDictAt(0)->GetObjNum();

  CPDF_Page* core = page->GetCorePage();
  ASSERT_TRUE(core);
  EXPECT_EQ(page->GetCorePage(), core);
  EXPECT_FLOAT_EQ(core->GetPageWidth(), 300);
  // Objects in "Annots" order (widgets numbered as they come), then the
  // load notifications in focus order: link, widgets from the lowest tab
  // index, the note last.
  EXPECT_EQ(Events(), (Strings{"fields of page " + std::to_string(page_number), "new link", "new a",
                               "new b", "new c", "new note", "loaded link", "loaded a", "loaded b",
                               "loaded c", "loaded note"}));
  EXPECT_EQ(PageFixture::Annots(page), "link a:1 b:2 c:3 note");
  EXPECT_EQ(page->GetAnnotList()->Count(), 5);
  EXPECT_EQ(page->AnnotsChanged() + page->WidgetsChanged(), 0);
  // Loading again makes no second object of any annotation.
  EXPECT_EQ(page->LoadAnnots(), 1);
  EXPECT_EQ(PageFixture::Annots(page), "link a:1 b:2 c:3 note");

  // The empty second page has a list but no objects.
  CReader_Page* second = f.document->GetPage(1);
  ASSERT_TRUE(second->GetCorePage());
  EXPECT_EQ(second->CountAnnots(), 0);
  EXPECT_EQ(second->GetAnnotList()->Count(), 0);
}

TEST(PageTest, WithoutRouterThePageHasNoAnnotationObjects) {
  PageFixture f(false);
  CReader_Page* page = f.document->GetPage(0);
  ASSERT_TRUE(page->GetCorePage());
  EXPECT_EQ(page->CountAnnots(), 0);
  EXPECT_EQ(page->GetAnnotList()->Count(), 5);
  EXPECT_EQ(page->CreateAnnot("Square", CKL_FloatRect(0, 10, 0, 10)), nullptr);
}

TEST(PageTest, TheDocumentSourceDecidesWhetherThePageLoads) {
  PageFixture f;
  FakeProvider provider;
  f.owner.provider = &provider;
  CReader_Page* page = f.document->GetPage(1);
  EXPECT_EQ(page->GetCorePage(), nullptr);
  EXPECT_EQ(page->GetAnnotList(), nullptr);
  EXPECT_EQ(page->ParseContent(), 0);
  provider.allow = 1;
  EXPECT_NE(page->GetCorePage(), nullptr);
  EXPECT_EQ(Events(), (Strings{"may load 1", "may load 1", "may load 1"}));
}

TEST(PageTest, ContentIsParsedOnceAndTheTextModelMadeFromTheParsedPage) {
  PageFixture f;
  CReader_Page* page = f.document->GetPage(0);
  EXPECT_EQ(page->GetTextModel(), nullptr);  // no text-selection module
  EXPECT_EQ(page->IsParsed(), 1);
  EXPECT_EQ(page->ParseContent(), 0);

  CReader_Page* second = f.document->GetPage(1);
  EXPECT_EQ(second->IsParsed(), 0);
  EXPECT_EQ(second->ParseContent(), 1);
  EXPECT_EQ(second->ParseContent(), 0);

  static int made = 0;
  made = 0;
  Reader_SetPageTextModelFactory([](CPDF_Page* core) -> CReader_PageTextModel* {
    ++made;
    EXPECT_TRUE(core->IsParsed());
    return new CReader_PageTextModel;
  });
  CReader_PageTextModel* model = second->GetTextModel();
  EXPECT_NE(model, nullptr);
  EXPECT_EQ(second->GetTextModel(), model);
  EXPECT_EQ(made, 1);
  Reader_SetPageTextModelFactory(nullptr);
}

// A file of `pages` pages; page i draws `objects[i]` squares (2 when not
// given).
std::string WriteSquaresFile(const std::string& path, int32_t pages,
                             const std::vector<int32_t>& objects = {}) {
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (int32_t i = 0; i < pages; ++i) {
    const int32_t count = i < static_cast<int32_t>(objects.size()) ? objects[i] : 2;
    std::string content;
    for (int32_t k = 0; k < count; ++k) content += std::to_string(k % 50) + " 0 1 1 re f\n";
    const size_t number = bodies.size() + 1;
    bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                     "endstream");
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents " +
                     std::to_string(number) + " 0 R >>");
    kids += std::to_string(number + 1) + " 0 R ";
  }
  bodies[1] = "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>";
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    std::string number = std::to_string(offset);
    out += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << out;
  return path;
}

std::vector<int32_t> ParsedPages(CReader_Document* document) {
  std::vector<int32_t> parsed;
  for (int32_t i = 0; i < document->GetPageCount(); ++i) {
    if (document->GetPage(i)->IsParsed()) parsed.push_back(i);
  }
  return parsed;
}

TEST(PageTest, PagesNoViewShowsKeepTheirContentOnlyWhileRecentlyUsed) {
  app_test::AppFixture app;
  pdftest::TempDir temp;
  auto parser = pdftest::Open(WriteSquaresFile(temp.Path("twenty.pdf"), 20));
  ASSERT_TRUE(parser);
  FakeOwner owner;
  CReader_Document document(&owner);
  document.Initialize(parser->GetDocument());
  ASSERT_EQ(document.GetPageCount(), 20);

  // Page 0's cache is locked and page 1 is shown in a page window: both
  // stay parsed whatever is parsed after them.
  document.GetPage(0)->LockCache();
  view_test::FakePageWindow window(&document);
  CReader_PageView* shown = window.Place(1, 0, 0, 1.0);
  document.GetPage(1)->AddPageView(shown);
  shown->SetShown(true);

  static int made = 0;
  made = 0;
  Reader_SetPageTextModelFactory([](CPDF_Page*) -> CReader_PageTextModel* {
    ++made;
    return new CReader_PageTextModel;
  });
  for (int32_t i = 0; i < 20; ++i) ASSERT_TRUE(document.GetPage(i)->GetTextModel()) << i;
  EXPECT_EQ(made, 20);

  // The twelve most recently parsed hidden pages and the page in use stay.
  std::vector<int32_t> expected = {0, 1};
  for (int32_t i = 20 - 1 - CReader_Document::kKeptHiddenPages; i < 20; ++i) expected.push_back(i);
  EXPECT_EQ(ParsedPages(&document), expected);

  // A released page parses its content again, with a new text model.
  CReader_Page* released = document.GetPage(2);
  EXPECT_EQ(released->CountContentObjects(), 0);
  EXPECT_EQ(released->ParseContent(), 1);
  EXPECT_EQ(released->CountContentObjects(), 2);
  EXPECT_TRUE(released->GetTextModel());
  EXPECT_EQ(made, 21);
  // Using page 2 again made it recent: the oldest kept page went instead.
  EXPECT_EQ(document.GetPage(20 - 1 - CReader_Document::kKeptHiddenPages)->IsParsed(), 0);

  // Once no longer shown, page 1 is released like any other.
  EXPECT_EQ(document.GetPage(1)->ReleaseContent(), 0);
  shown->SetShown(false);
  EXPECT_EQ(document.GetPage(1)->ReleaseContent(), 1);
  EXPECT_EQ(document.GetPage(0)->ReleaseContent(), 0);
  document.GetPage(1)->RemovePageView(shown);
  Reader_SetPageTextModelFactory(nullptr);
}

TEST(PageTest, HiddenPagesKeptTogetherStayWithinTheObjectBound) {
  app_test::AppFixture app;
  pdftest::TempDir temp;
  const int32_t half = CReader_Document::kKeptHiddenObjects / 2 + 1;
  auto parser = pdftest::Open(WriteSquaresFile(temp.Path("heavy.pdf"), 4, {half, half, half, 1}));
  ASSERT_TRUE(parser);
  FakeOwner owner;
  CReader_Document document(&owner);
  document.Initialize(parser->GetDocument());
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(document.GetPage(i)->ParseContent(), 1);
  // Pages 0 and 1 together are above the bound: the older one went.
  EXPECT_EQ(ParsedPages(&document), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(document.GetPage(3)->ParseContent(), 1);
  EXPECT_EQ(ParsedPages(&document), (std::vector<int32_t>{2, 3}));
}

TEST(PageTest, CreatedAnnotationIsSavedWithRectSubtypeAndPage) {
  PageFixture f;
  CReader_Page* second = f.document->GetPage(1);
  CReader_Annot* square = second->CreateAnnot("Square", CKL_FloatRect(20, 120, 40, 90));
  ASSERT_TRUE(square);
  EXPECT_EQ(Events(), (Strings{"new Square", "created Square"}));
  EXPECT_EQ(second->AnnotsChanged(), 1);
  EXPECT_EQ(second->WidgetsChanged(), 0);
  EXPECT_EQ(second->FindAnnotByDict(square->GetCoreAnnot()->GetAnnotDict()), square);

  // A direct widget dictionary inserted first on page 1 becomes an object
  // of the file and the last in tab order.
  CReader_Page* first = f.document->GetPage(0);
  CPDF_Dictionary* widget = CPDF_Dictionary::Create();
  widget->PutName("Subtype", "Widget");
  widget->PutRect("Rect", CKL_FloatRect(150, 250, 200, 220));
  widget->PutString("NM", "d");
  CReader_Annot* added = first->AddAnnotFromDict(widget, 0);
  ASSERT_TRUE(added);
  EXPECT_NE(widget->GetObjNum(), 0u);
  EXPECT_EQ(PageFixture::Annots(first), "d:4 link a:1 b:2 c:3 note");
  EXPECT_EQ(first->WidgetsChanged(), 1);
  EXPECT_EQ(first->AddAnnotFromDict(nullptr, 0), nullptr);

  EXPECT_EQ(f.SavedAnnots("created.pdf"),
            "1 /Widget [150, 200, 250, 220] None d\n"
            "1 /Link [10, 10, 60, 30] None link\n"
            "1 /Widget [10, 60, 110, 90] page1 a\n"
            "1 /Widget [10, 100, 110, 130] page1 b\n"
            "1 /Widget [10, 140, 110, 170] page1 c\n"
            "1 /Text [200, 10, 220, 30] None note\n"
            "2 /Square [20, 40, 120, 90] page2 \n");
}

TEST(PageTest, InsertPositionOutsideTheListAppends) {
  PageFixture f;
  CReader_Page* page = f.document->GetPage(0);
  for (int32_t index : {-1, 6, 99}) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Subtype", "Circle");
    dict->PutString("NM", ("at" + std::to_string(index)).c_str());
    ASSERT_TRUE(page->InsertAnnotDict("Circle", dict, index)) << index;
  }
  EXPECT_EQ(PageFixture::Annots(page), "link a:1 b:2 c:3 note at-1 at6 at99");
  CPDF_AnnotList* list = page->GetAnnotList();
  EXPECT_EQ(list->GetAt(7)->GetAnnotDict()->GetString("NM"), "at99");
}

TEST(PageTest, MovingAWidgetRenumbersTheTabOrderAndMovesItsEntry) {
  PageFixture f;
  CReader_Page* first = f.document->GetPage(0);
  CReader_Page* second = f.document->GetPage(1);
  ASSERT_TRUE(first->GetCorePage());
  CReader_Annot* b = first->GetAnnot(2);
  ASSERT_EQ(Name(b), "b");
  EXPECT_EQ(first->MoveAnnotToPage(second, b), 1);
  EXPECT_EQ(PageFixture::Annots(first), "link a:1 c:2 note");
  EXPECT_EQ(PageFixture::Annots(second), "b:1");
  EXPECT_EQ(b->GetOwnerPage(), second);
  EXPECT_EQ(first->WidgetsChanged(), 1);
  EXPECT_EQ(second->WidgetsChanged(), 1);
  EXPECT_EQ(first->GetAnnotList()->Count(), 4);
  EXPECT_EQ(second->GetAnnotList()->GetAt(0), b->GetCoreAnnot());
  // Not on the page any more (or never): nothing happens.
  EXPECT_EQ(first->MoveAnnotToPage(second, b), 0);
  EXPECT_EQ(first->MoveAnnotToPage(nullptr, first->GetAnnot(0)), 0);
  CReader_Document other(nullptr);
  other.Initialize(f.parser->GetDocument());
  EXPECT_EQ(first->MoveAnnotToPage(other.GetPage(1), first->GetAnnot(0)), 0);
  EXPECT_EQ(first->CountAnnots(), 4);

  EXPECT_EQ(f.SavedAnnots("moved.pdf"),
            "1 /Link [10, 10, 60, 30] None link\n"
            "1 /Widget [10, 60, 110, 90] page1 a\n"
            "1 /Widget [10, 140, 110, 170] page1 c\n"
            "1 /Text [200, 10, 220, 30] None note\n"
            "2 /Widget [10, 100, 110, 130] page2 b\n");
}

TEST(PageTest, FindersByDictionaryAndFormObjectWalkInFocusOrder) {
  PageFixture f;
  CReader_Page* page = f.document->GetPage(0);
  page->GetCorePage();
  CPDF_AnnotList* list = page->GetAnnotList();
  EXPECT_EQ(Name(page->FindAnnotByDict(list->GetAt(3)->GetAnnotDict())), "c");
  EXPECT_EQ(page->FindAnnotByDict(nullptr), nullptr);
  EXPECT_EQ(page->FindAnnotByDict(f.document->GetPDFDocument()->PageDictAt(0)), nullptr);
  // A dictionary held by two objects answers in the walk's order: the later
  // of two alike first, the focused one before both.
  CReader_Annot* held = page->FindAnnotByDict(list->GetAt(4)->GetAnnotDict());
  ASSERT_TRUE(held);
  CReader_Annot* twin = page->CreateAnnotObject(list->GetAt(4), -1);
  ASSERT_TRUE(twin);
  EXPECT_EQ(page->FindAnnotByDict(list->GetAt(4)->GetAnnotDict()), twin);
  page->SetFocusAnnot(held);
  EXPECT_EQ(page->FindAnnotByDict(list->GetAt(4)->GetAnnotDict()), held);
  page->SetFocusAnnot(nullptr);
  EXPECT_EQ(Name(page->FindFirstAnnot(CKL_ByteString())), "link");
  EXPECT_EQ(Name(page->FindFirstAnnot("Widget")), "a");
  // Core annotations stand for no form object.
  EXPECT_EQ(page->FindAnnotByFormObject(nullptr), nullptr);
}

// Once looked up, the page keeps its objects by dictionary: the answers
// follow objects removed, moved to another page and added back.
TEST(PageTest, LookupByDictionaryFollowsObjectsAsTheyComeAndGo) {
  PageFixture f;
  CReader_Page* first = f.document->GetPage(0);
  CReader_Page* second = f.document->GetPage(1);
  ASSERT_TRUE(first->GetCorePage());
  ASSERT_TRUE(second->GetCorePage());
  CReader_Annot* b = first->GetAnnot(2);
  CReader_Annot* c = first->GetAnnot(3);
  ASSERT_EQ(Name(b), "b");
  ASSERT_EQ(Name(c), "c");
  CPDF_Dictionary* b_dict = b->GetCoreAnnot()->GetAnnotDict();
  CPDF_Dictionary* c_dict = c->GetCoreAnnot()->GetAnnotDict();
  EXPECT_EQ(first->FindAnnotByDict(b_dict), b);
  EXPECT_EQ(second->FindAnnotByDict(b_dict), nullptr);

  EXPECT_EQ(first->MoveAnnotToPage(second, b), 1);
  EXPECT_EQ(first->FindAnnotByDict(b_dict), nullptr);
  EXPECT_EQ(second->FindAnnotByDict(b_dict), b);

  EXPECT_EQ(first->RemoveAnnot(c), 1);
  EXPECT_EQ(first->FindAnnotByDict(c_dict), nullptr);
  CReader_Annot* again = first->AddAnnotFromDict(c_dict, -1);
  ASSERT_TRUE(again);
  EXPECT_EQ(first->FindAnnotByDict(c_dict), again);
}

// The page's objects, its core list and its "Annots" array, read one by
// one without asking for the whole list: all three agree.
std::string NamesByIndex(CReader_Page* page) {
  auto name_of = [](const CPDF_Dictionary* dict) {
    const CKL_ByteString nm = dict ? dict->GetString("NM") : CKL_ByteString("null");
    return std::string(static_cast<const char*>(nm.IsEmpty() ? dict->GetString("Subtype") : nm));
  };
  std::string objects, core, array;
  for (int32_t i = 0; i < page->CountAnnots(); ++i) {
    CReader_Annot* annot = page->GetAnnot(i);
    objects += (i ? " " : "") + Name(annot);
    if (!page->ContainsAnnot(annot)) objects += "(not contained)";
  }
  if (page->GetAnnot(page->CountAnnots())) objects += " (one past the end)";
  CPDF_AnnotList* list = page->GetAnnotList();
  for (int32_t i = 0; i < list->Count(); ++i)
    core += (i ? " " : "") + name_of(list->GetAt(i)->GetAnnotDict());
  CPDF_Array* annots = page->GetPageDict()->GetArray("Annots");
  for (int32_t i = 0; annots && i < annots->GetCount(); ++i)
    array += (i ? " " : "") + name_of(annots->GetDict(i));
  EXPECT_EQ(core, objects);
  EXPECT_EQ(array, objects);
  return objects;
}

// Deleting a selection removes the first object again and again; whatever
// comes between two removals (reads by index, the whole list, insertions,
// moves, removals further on) sees the page as it stands.
TEST(PageTest, RemovalsFromTheFrontKeepEveryReaderInStep) {
  struct Case {
    const char* steps;  // -N remove at N, +N:x add x at N, >N move to page 2, = read whole
    const char* after;
  };
  const Case cases[] = {
      {"-0 -0 -0", "c note"},          {"-0 -1 -0", "c note"}, {"-0 -0 +1:x", "b x c note"},
      {"-0 = -0 +0:x -0", "b c note"}, {"-0 -0 -0 -0 -0", ""}, {"-0 -0 -0 -0 -0 +0:x", "x"},
      {"-4 -0 +-1:x -0", "b c x"},     {"-0 >0 -0", "c note"}, {"-0 -0 = -2 -0", "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    PageFixture f;
    CReader_Page* page = f.document->GetPage(0);
    ASSERT_TRUE(page->GetCorePage());
    ASSERT_EQ(NamesByIndex(page), "link a b c note");
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
      SCOPED_TRACE(step);
      const int32_t index = step.size() > 1 ? std::stoi(step.substr(1)) : 0;
      if (step[0] == '-') {
        ASSERT_EQ(page->RemoveAnnot(page->GetAnnot(index)), 1);
      } else if (step[0] == '>') {
        ASSERT_EQ(page->MoveAnnotToPage(f.document->GetPage(1), page->GetAnnot(index)), 1);
      } else if (step[0] == '+') {
        CPDF_Dictionary* dict = CPDF_Dictionary::Create();
        dict->PutName("Subtype", "Circle");
        dict->PutString("NM", step.substr(step.find(':') + 1).c_str());
        ASSERT_TRUE(page->InsertAnnotDict("Circle", dict, index));
      } else {
        std::string whole;
        for (CReader_Annot* annot : page->GetAnnotObjects())
          whole += (whole.empty() ? "" : " ") + Name(annot);
        EXPECT_EQ(whole, NamesByIndex(page));
      }
      NamesByIndex(page);
    }
    EXPECT_EQ(NamesByIndex(page), c.after);
    std::string whole;
    for (CReader_Annot* annot : page->GetAnnotObjects())
      whole += (whole.empty() ? "" : " ") + Name(annot);
    EXPECT_EQ(whole, c.after);
    EXPECT_EQ(page->CountAnnots(), static_cast<int32_t>(page->GetAnnotObjects().size()));
  }
}

TEST(PageTest, ReleasedAnnotationsLeaveFocusSelectionAndCapture) {
  PageFixture f;
  CReader_Page* page = f.document->GetPage(0);
  page->GetCorePage();
  CReader_Annot* a = page->GetAnnot(1);
  CReader_Annot* note = page->GetAnnot(4);
  CReader_Document& doc = *f.document;
  page->SetFocusAnnot(a);
  doc.AddToSelection(note);
  doc.AddToSelection(a);
  FakeCapture capture;
  f.app.RegisterCaptureHandler(&capture);
  ASSERT_EQ(doc.SetCapture("BaseAnnotCapture", page->GetAnnot(0)), 1);
  EXPECT_EQ(Name(page->GetFocusedWidget()), "a");
  Events().clear();

  ASSERT_EQ(doc.GetFocusAnnot(), a);
  ASSERT_EQ(doc.GetSelectedAnnotCount(), 2);
  ASSERT_EQ(doc.ReloadPageSilently(0), 1);  // the page object goes
  EXPECT_EQ(doc.GetFocusAnnot(), nullptr);
  EXPECT_EQ(doc.GetSelectedAnnotCount(), 0);
  // In focus order (the focused widget first, in the link's place); each
  // leaves the document (quietly, but the capture's handler hears it ended)
  // before the router releases it.
  EXPECT_EQ(Events(), (Strings{"release a", "capture of link released", "release link", "release b",
                               "release c", "release note"}));
  EXPECT_EQ(doc.GetCaptureData(), nullptr);
  f.app.UnregisterCaptureHandler(&capture);
  // A fresh page object loads the objects again.
  CReader_Page* fresh = f.document->GetPage(0);
  ASSERT_TRUE(fresh->GetCorePage());
  EXPECT_EQ(fresh->CountAnnots(), 5);
}

TEST(PageTest, HighlightRectanglesAreKeptUntilCleared) {
  PageFixture f;
  CReader_Page* page = f.document->GetPage(0);
  const std::vector<CKL_FloatRect> rects = {CKL_FloatRect(1, 2, 3, 4), CKL_FloatRect(5, 6, 7, 8)};
  EXPECT_EQ(page->AddHighlightRects(rects, 1), 0);  // no page view shows the page
  EXPECT_EQ(page->AddHighlightRects({CKL_FloatRect(9, 10, 11, 12)}, 0), 0);
  std::vector<CKL_FloatRect> out;
  ASSERT_EQ(page->GetHighlightRects(&out), 3);
  EXPECT_EQ(out[2].left, 9);
  page->ClearHighlightRects();
  EXPECT_EQ(page->GetHighlightRects(&out), 0);
  EXPECT_TRUE(out.empty());
}

TEST(PageTest, DynamicXFAPagesHoldTheFormsPageAndWidgetsInsteadOfACorePage) {
  PageFixture f;
  FakeXFAView view;
  f.owner.xfa_kind = 1;
  f.owner.xfa_view = &view;
  CReader_Page* page = f.document->GetPage(0);
  EXPECT_EQ(page->IsDynamicXFA(), 1);
  EXPECT_EQ(page->GetCorePage(), nullptr);
  EXPECT_EQ(page->GetAnnotList(), nullptr);
  EXPECT_EQ(page->ParseContent(), 0);
  EXPECT_EQ(page->GetTextModel(), nullptr);
  EXPECT_TRUE(Events().empty());

  EXPECT_EQ(page->GetXFAPage(), &view.page);
  EXPECT_EQ(page->GetXFAPage(), &view.page);
  EXPECT_EQ(Events(), (Strings{"xfa page loaded", "widgets 2 3856", "new xfa1", "new xfa2",
                               "widgets released", "loaded xfa2", "loaded xfa1"}));
  EXPECT_EQ(page->CountAnnots(), 2);
  CReader_Annot* first = page->GetAnnot(0);
  EXPECT_EQ(page->FindAnnotByFormObject(first->GetFormObject()), first);

  // An XFA widget's object adopted from elsewhere joins the tab order.
  char widget = 0;
  auto* adopted = new FakeAnnot(&widget, page, "adopted");
  page->AddAnnotObject(adopted);
  EXPECT_EQ(page->CountAnnots(), 3);
  EXPECT_EQ(adopted->GetOrderIndex(), 1);
  EXPECT_EQ(page->WidgetsChanged(), 1);

  Events().clear();
  f.document->ReloadPageSilently(0);
  EXPECT_EQ(Events().size(), 3u);  // each released through the router

  // Other documents have no XFA page.
  f.owner.xfa_kind = 2;
  EXPECT_EQ(f.document->GetPage(0)->GetXFAPage(), nullptr);
}

TEST(PageTest, PageViewsInvalidateAndHighlightForThePage) {
  PageFixture f;
  CReader_Page* page = f.document->GetPage(0);
  ASSERT_TRUE(page->GetCorePage());
  // Two views of the page: one laid out at (10, 20) at 100 %, one whose
  // page left the layout (it answers nothing).
  view_test::FakeViewHost host;
  view_test::FakePageWindow window(f.document.get());
  host.window = &window;
  CReader_DocView doc_view;
  doc_view.SetViewHost(&host);
  view_test::FakePageWindow gone(f.document.get());
  CReader_PageView* shown = window.Place(0, 10, 20, 1.0);
  CReader_PageView* hidden = gone.Place(0, 0, 0, 1.0);
  gone.Drop(0);
  page->AddPageView(shown);
  page->AddPageView(hidden);
  EXPECT_EQ(page->GetPageViewOfDocView(&doc_view), shown);
  EXPECT_EQ(page->FindPageViewByWindow(&gone), hidden);
  EXPECT_EQ(page->GetPageViewOfDocView(nullptr), nullptr);

  // Page space (y up, 300 points high) to the window.
  EXPECT_EQ(page->InvalidateRects(nullptr, {CKL_FloatRect(10, 60, 250, 290)}), 2);
  EXPECT_EQ(page->InvalidateRects(shown, {CKL_FloatRect(0, 1, 0, 1)}), 2);
  ASSERT_EQ(window.log, (Strings{"invalidate 20,30,70,70 erase"}));
  EXPECT_TRUE(gone.log.empty());

  EXPECT_EQ(page->AddHighlightRects({CKL_FloatRect(10, 60, 250, 290)}, 1), 2);
  EXPECT_EQ(page->AddHighlightRects({CKL_FloatRect(0, 10, 0, 10)}, 0), 2);
  CReader_PageRegion* region = window.Region(0);
  ASSERT_EQ(region->highlights.size(), 1u);
  EXPECT_EQ(region->highlights[0].top, 30);
  page->ClearHighlightRects();
  EXPECT_TRUE(region->highlights.empty());
  EXPECT_EQ(page->GetHighlightRects(nullptr), 0);

  // Annotations: the router gives the box in the window.
  window.log.clear();
  EXPECT_EQ(page->InvalidateAnnot(hidden, page->GetAnnot(0)), 2);
  EXPECT_EQ(window.log, (Strings{"invalidate 1,2,3,4 erase"}));

  page->RemovePageView(shown);
  page->RemovePageView(hidden);
}

TEST(PageTest, PageViewsAreListedOnce) {
  PageFixture f;
  CReader_Page* page = f.document->GetPage(0);
  auto* one = reinterpret_cast<CReader_PageView*>(0x10);
  auto* two = reinterpret_cast<CReader_PageView*>(0x20);
  page->AddPageView(one);
  page->AddPageView(two);
  page->AddPageView(one);
  EXPECT_EQ(page->CountPageViews(), 2);
  EXPECT_EQ(page->GetPageView(1), two);
  EXPECT_EQ(page->GetPageView(2), nullptr);
  EXPECT_EQ(page->GetPageView(-1), nullptr);
  page->RemovePageView(one);
  EXPECT_EQ(page->HasPageView(one), 0);
  EXPECT_EQ(page->HasPageView(two), 1);
  page->RemovePageView(two);
}

}  // namespace page_test
