// The document object over a fake owner and parsed fixture files: pages on
// request, page operations and their events, the change mark, private
// data, selection and capture by handler name, page labels and small state.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_object.h"
#include "app/objects/document/creader_doclayoutprovider.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_interform.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

namespace {

using app_test::Log;
using app_test::Trace;

class FakeOwner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return xfa_kind; }
  void SetXFAKind(int32_t kind) override { xfa_kind = kind; }
  CKL_WideString GetPath(int32_t) override { return path; }
  uint32_t GetPermissions() override { return permissions; }
  void SetPermissions(uint32_t bits) override { permissions = bits; }
  uint32_t CheckPermission(uint32_t mask) override { return mask & permissions; }
  void SetChangeFlag(ChangeFlag flag) override { flags[flag] = 1; }
  void ClearChangeFlags() override { flags[0] = flags[1] = flags[2] = 0; }
  void RefreshFrameTitles() override { ++title_refreshes; }
  void SetPageCounter(int32_t count) override { counter = count; }
  void CloseFileStream() override { ++closed; }
  void ReopenFileStream() override { ++reopened; }
  CReader_DocSourceProvider* GetSourceProvider() override { return provider; }

  int32_t xfa_kind = 0;
  CKL_WideString path;
  uint32_t permissions = 0xFFFFFFFF;
  int flags[3] = {0, 0, 0};
  int title_refreshes = 0;
  int32_t counter = -1;
  int closed = 0;
  int reopened = 0;
  CReader_DocSourceProvider* provider = nullptr;
};

class RecordingChangeListener : public CReader_DocChangeListener {
 public:
  void OnPagesWillInsert(IReader_Document*, int32_t i, int32_t n) override {
    Add("will insert", i, n);
  }
  void OnPagesDidInsert(IReader_Document*, int32_t i, int32_t n) override {
    Add("did insert", i, n);
  }
  void OnPagesWillDelete(IReader_Document*, int32_t i, int32_t n) override {
    Add("will delete", i, n);
  }
  void OnPagesDidDelete(IReader_Document*, int32_t i, int32_t n) override {
    Add("did delete", i, n);
  }
  void OnPagesWillExchange(IReader_Document*, int32_t a, int32_t b) override {
    Add("will exchange", a, b);
  }
  void OnPagesDidExchange(IReader_Document*, int32_t a, int32_t b) override {
    Add("did exchange", a, b);
  }
  void OnPagesWillReplace(IReader_Document*, int32_t i, IReader_Document* source,
                          const CKL_DWordArray* pages) override {
    Add("will replace", i, source && pages ? pages->GetSize() : -1);
  }
  void OnPagesDidReplace(IReader_Document*, int32_t i, IReader_Document*,
                         const CKL_DWordArray* pages) override {
    Add("did replace", i, pages ? pages->GetSize() : -1);
  }
  void OnPageBoxesWillChange(IReader_Document*, int32_t i, const CKL_FloatRect* media,
                             const CKL_FloatRect*) override {
    Add("will boxes", i, media ? 1 : 0);
  }
  void OnPageBoxesDidChange(IReader_Document*, int32_t i, const CKL_FloatRect* media,
                            const CKL_FloatRect*) override {
    Add("did boxes", i, media ? 1 : 0);
  }
  void OnPagesWillCopy(IReader_Document*, const CKL_DWordArray* pages, IReader_Document*) override {
    Add("will copy", pages->GetSize(), 0);
  }
  void OnPagesDidCopy(IReader_Document*, const CKL_DWordArray* pages, IReader_Document*) override {
    Add("did copy", pages->GetSize(), 0);
  }
  void OnPageWillChange(IReader_Document*, int32_t i, int32_t v) override {
    Add("will change", i, v);
  }
  void OnPageWillRotate(IReader_Document*, int32_t i, int32_t n) override {
    Add("will rotate", i, n);
  }
  void OnPageDidRotate(IReader_Document*, int32_t i, int32_t n) override {
    Add("did rotate", i, n);
  }
  std::vector<std::string> events;

 private:
  void Add(const char* what, int32_t a, int32_t b) {
    events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
  }
};

class RecordingSelectionHandler : public CReader_SelectionHandler {
 public:
  RecordingSelectionHandler(const char* name, int32_t can_paste = 0, int32_t shares = 1)
      : name_(name), can_paste_(can_paste), shares_(shares) {}
  CKL_ByteString GetName() override { return name_.c_str(); }
  void OnSelect(IReader_Document*, void* data) override { Log(name_ + ":select " + Text(data)); }
  void OnDeselect(IReader_Document*, void* data, int32_t notify) override {
    Log(name_ + ":deselect " + Text(data) + " " + std::to_string(notify));
  }
  int32_t CanPaste(IReader_Document*) override { return can_paste_; }
  void Paste(IReader_Document*) override { Log(name_ + ":paste"); }
  int32_t SharesPaste(IReader_Document*) override { return shares_; }

 private:
  static std::string Text(void* data) { return data ? static_cast<const char*>(data) : "null"; }
  std::string name_;
  int32_t can_paste_;
  int32_t shares_;
};

class RecordingCaptureHandler : public app_test::IdleCaptureHandler {
 public:
  explicit RecordingCaptureHandler(const char* name) : name_(name) {}
  CKL_ByteString GetName() override { return name_.c_str(); }
  void OnCaptureSet(IReader_Document*, void*) override { Log(name_ + ":set"); }
  void OnCaptureReleased(IReader_Document*, void*) override { Log(name_ + ":released"); }
  int32_t OnLButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override {
    Log(name_ + ":down");
    return 7;
  }

 private:
  std::string name_;
};

// An application, a fake owner and a document over a parsed fixture.
struct DocFixture : app_test::AppFixture {
  explicit DocFixture(const char* file) : parser(pdftest::Open(pdftest::Fixture(file))) {
    EXPECT_TRUE(parser);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser ? parser->GetDocument() : nullptr);
    app.RegisterDocChangeListener(&listener);
  }
  ~DocFixture() {
    document.reset();
    app.UnregisterDocChangeListener(&listener);
  }
  std::unique_ptr<CPDF_Parser> parser;
  FakeOwner owner;
  RecordingChangeListener listener;
  std::unique_ptr<CReader_Document> document;
};

TEST(DocumentTest, PagesAreMadeOnRequestAndKeptByIndex) {
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  EXPECT_EQ(doc.GetPageCount(), 5);
  EXPECT_EQ(doc.GetPage(5), nullptr);
  EXPECT_EQ(doc.GetPage(-1), nullptr);
  CReader_Page* first = doc.GetPage(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(doc.GetPage(0), first);
  EXPECT_EQ(first->GetIndex(), 0);
  EXPECT_EQ(doc.IsValidPage(first), 1);
  EXPECT_EQ(doc.IsValidPage(nullptr), 0);
  EXPECT_EQ(doc.FindPageByCorePage(doc.GetPDFDocument()->PageDictAt(3)), doc.GetPage(3));
  EXPECT_EQ(doc.GetView(0), nullptr);
  EXPECT_EQ(doc.GetXFAKind(), 0);

  CReader_Document orphan(nullptr);
  orphan.Initialize(f.parser->GetDocument());
  EXPECT_EQ(orphan.GetXFAKind(), -1);
  EXPECT_EQ(orphan.CountPages(), 5);
}

TEST(DocumentTest, DeletingPagesReindexesLaterPagesAndFiresEvents) {
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  CReader_Page* fourth = doc.GetPage(3);
  CReader_Page* fifth = doc.GetPage(4);
  ASSERT_EQ(doc.DeletePages(1, 2), 1);  // pages 2 and 3
  EXPECT_EQ(f.listener.events, (std::vector<std::string>{"will delete 1 2", "did delete 1 2"}));
  EXPECT_EQ(fourth->GetIndex(), 1);
  EXPECT_EQ(fifth->GetIndex(), 2);
  EXPECT_EQ(doc.GetPage(1), fourth);
  EXPECT_EQ(doc.GetPageCount(), 3);
  EXPECT_EQ(f.owner.counter, 3);
  EXPECT_EQ(doc.IsModified(), 1);

  pdftest::TempDir temp;
  ASSERT_TRUE(pdftest::Save(doc.GetPDFDocument(), temp.Path("out.pdf")));
  EXPECT_EQ(pdftest::PageText(temp.Path("out.pdf"), 2), "Page 4");
  EXPECT_TRUE(pdftest::QpdfCheck(temp.Path("out.pdf")));
}

TEST(DocumentTest, DeletingTheMiddleOfFivePagesReportsTwoAtTwo) {
  DocFixture f("five.pdf");
  CReader_Page* former_fourth = f.document->GetPage(4);
  ASSERT_EQ(f.document->DeletePages(2, 2), 1);
  EXPECT_EQ(f.listener.events, (std::vector<std::string>{"will delete 2 2", "did delete 2 2"}));
  EXPECT_EQ(former_fourth->GetIndex(), 2);
}

// count_lie.pdf counts five pages over three real ones: the deletion from
// the end stops at once, so nothing is reported deleted and the page count
// the views follow stays the document's.
TEST(DocumentTest, DeletingPagesTheTreeDoesNotHoldDeletesNothing) {
  DocFixture f("count_lie.pdf");
  CReader_Document& doc = *f.document;
  ASSERT_EQ(doc.GetPageCount(), 5);
  CReader_Page* second = doc.GetPage(1);
  EXPECT_EQ(doc.DeletePages(1, 4), 0);
  EXPECT_EQ(f.listener.events, (std::vector<std::string>{"will delete 1 4"}));
  EXPECT_EQ(doc.GetPageCount(), 5);
  EXPECT_EQ(doc.GetPage(1), second);
  EXPECT_EQ(doc.IsModified(), 0);
}

// labels.pdf is labelled i, ii, 1, 2, 3: without its roman pages the labels
// are plain page numbers, and the stored answer follows.
TEST(DocumentTest, PageEditsRefreshWhetherTheLabelsArePlain) {
  DocFixture f("labels.pdf");
  CReader_Document& doc = *f.document;
  ASSERT_EQ(doc.GetPageLabelsPlain(), 0);
  ASSERT_EQ(doc.DeletePages(0, 2), 1);
  EXPECT_EQ(doc.GetPageLabelsPlain(), 1);
  auto a = pdftest::Open(pdftest::Fixture("a.pdf"));
  ASSERT_TRUE(a);
  CReader_Document source(nullptr);
  source.Initialize(a->GetDocument());
  CKL_DWordArray list;
  list.Add(0);
  ASSERT_EQ(doc.InsertPages(1, &source, &list), 1);  // labels 1, 2, 2, 3
  EXPECT_EQ(doc.GetPageLabelsPlain(), 0);
}

TEST(DocumentTest, RangesOutsideThePagesChangeNothing) {
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  auto a = pdftest::Open(pdftest::Fixture("a.pdf"));
  CReader_Document source(nullptr);
  source.Initialize(a->GetDocument());
  CKL_DWordArray list;
  list.Add(0);
  EXPECT_EQ(doc.InsertPages(6, &source, &list), 0);
  EXPECT_EQ(doc.InsertPages(-1, &source, &list), 0);
  for (auto [index, count] : {std::pair{-1, 1}, {4, 2}, {0, 0}, {5, 1}, {0, 6}}) {
    EXPECT_EQ(doc.DeletePages(index, count), 0) << index << "," << count;
  }
  EXPECT_TRUE(f.listener.events.empty());
  // These fire their will-event before the check.
  EXPECT_EQ(doc.ExchangePages(0, 5), 0);
  EXPECT_EQ(f.listener.events, (std::vector<std::string>{"will exchange 0 5"}));
  EXPECT_EQ(doc.GetPageCount(), 5);
  EXPECT_EQ(doc.IsModified(), 0);
}

TEST(DocumentTest, InsertExchangeAndRotateEditTheCoreDocument) {
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  auto b = pdftest::Open(pdftest::Fixture("b.pdf"));
  CReader_Document source(nullptr);
  source.Initialize(b->GetDocument());
  CReader_Page* second = doc.GetPage(1);
  CKL_DWordArray list;
  list.Add(2);
  list.Add(0);
  ASSERT_EQ(doc.InsertPages(1, &source, &list), 1);
  EXPECT_EQ(second->GetIndex(), 3);
  EXPECT_EQ(doc.GetPageCount(), 7);
  ASSERT_EQ(doc.ExchangePages(0, 6), 1);
  ASSERT_EQ(doc.SetPageRotation(3, 5), 1);
  EXPECT_EQ(f.listener.events,
            (std::vector<std::string>{"will insert 1 2", "did insert 1 2", "will exchange 0 6",
                                      "did exchange 0 6", "will rotate 3 5", "will change 3 1",
                                      "did rotate 3 5"}));
  pdftest::TempDir temp;
  const std::string out = temp.Path("out.pdf");
  ASSERT_TRUE(pdftest::Save(doc.GetPDFDocument(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  const char* texts[] = {"Page 5", "Bravo three", "Bravo one", "Page 2",
                         "Page 3", "Page 4",      "Page 1"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(pdftest::PageText(out, i + 1), texts[i]) << i;
  EXPECT_NE(pdftest::Boxes(out).find("Page 4 rot: 90"), std::string::npos);
}

TEST(DocumentTest, PageOperationsFireTheirEvents) {
  struct Case {
    const char* name;
    std::function<int32_t(CReader_Document&, CReader_Document& source, CReader_Document& target)>
        run;
    int32_t result;
    std::vector<std::string> events;
    int32_t target_pages;
  };
  const CKL_FloatRect media(0, 0, 100, 200);
  const Case cases[] = {
      {"replace two",
       [](CReader_Document& d, CReader_Document& s, CReader_Document&) {
         CKL_DWordArray list;
         list.Add(3);
         list.Add(1);
         return d.ReplacePages(1, &s, &list);
       },
       1,
       {"will replace 1 2", "did replace 1 2"},
       -1},
      {"replace from nothing",
       [](CReader_Document& d, CReader_Document&, CReader_Document&) {
         CKL_DWordArray list;
         list.Add(0);
         return d.ReplacePages(1, nullptr, &list);
       },
       0,
       {"will replace 1 -1"},
       -1},
      {"boxes",
       [&media](CReader_Document& d, CReader_Document&, CReader_Document&) {
         return d.SetPageBoxes(0, &media, nullptr);
       },
       1,
       {"will boxes 0 1", "will change 0 1", "did boxes 0 1"},
       -1},
      {"boxes outside",
       [&media](CReader_Document& d, CReader_Document&, CReader_Document&) {
         return d.SetPageBoxes(9, &media, nullptr);
       },
       0,
       {"will boxes 9 1", "did boxes 9 1"},
       -1},
      {"reload",
       [](CReader_Document& d, CReader_Document&, CReader_Document&) { return d.ReloadPage(4); },
       1,
       {"will boxes 4 0", "did boxes 4 0"},
       -1},
      {"reload outside",
       [](CReader_Document& d, CReader_Document&, CReader_Document&) { return d.ReloadPage(5); },
       0,
       {"will boxes 5 0"},
       -1},
      {"copy to a new document",
       [](CReader_Document& d, CReader_Document&, CReader_Document& t) {
         CKL_DWordArray list;
         list.Add(4);
         list.Add(0);
         return d.CopyPagesTo(&list, &t);
       },
       1,
       {"will copy 2 0", "did copy 2 0"},
       2},
  };
  auto b = pdftest::Open(pdftest::Fixture("b.pdf"));
  ASSERT_TRUE(b);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocFixture f("five.pdf");
    CReader_Document source(nullptr);
    source.Initialize(b->GetDocument());
    auto empty = CPDF_Document::ConstructNew();
    ASSERT_TRUE(empty && empty->InitEmpty());
    CReader_Document target(nullptr);
    target.Initialize(empty.get());
    EXPECT_EQ(c.run(*f.document, source, target), c.result);
    EXPECT_EQ(f.listener.events, c.events);
    if (c.target_pages >= 0) {
      EXPECT_EQ(empty->PageCount(), c.target_pages);
    }
    EXPECT_EQ(f.document->GetPageCount(), 5);
  }
}

TEST(DocumentTest, ChangeMarkSetsTheOwnersFlagByTool) {
  struct Case {
    const char* tool;  // null: no current tool
    int free_text, markup, other;
  };
  const Case cases[] = {{"Callout", 1, 0, 0},     {"Typewriter", 1, 0, 0}, {"Highlight", 0, 1, 0},
                        {"Select Text", 0, 1, 0}, {"Annot", 0, 0, 0},      {"Hand", 0, 0, 1},
                        {nullptr, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool ? c.tool : "no tool");
    DocFixture f("five.pdf");
    app_test::RecordingTool tool(c.tool ? c.tool : "unused");
    CReader_Tool* before = Reader_GetCurrentToolPointer();
    Reader_SetCurrentToolPointer(c.tool ? &tool : nullptr);
    f.document->SetChangeMark();
    Reader_SetCurrentToolPointer(before);
    EXPECT_EQ(f.owner.flags[IReader_DocOwner::kFreeTextChanged], c.free_text);
    EXPECT_EQ(f.owner.flags[IReader_DocOwner::kMarkupChanged], c.markup);
    EXPECT_EQ(f.owner.flags[IReader_DocOwner::kOtherChanged], c.other);
    EXPECT_EQ(f.document->GetChangeCount(), 1);
    EXPECT_EQ(f.document->IsModified(), 1);
    f.document->ClearModified();
    EXPECT_EQ(f.document->IsModified(), 0);
    EXPECT_EQ(f.owner.flags[0] + f.owner.flags[1] + f.owner.flags[2], 0);
  }
}

TEST(DocumentTest, ChangeMarksInABatchRefreshTheTitlesAtTheFirstAndOnceAtTheEnd) {
  // Steps: m a change mark, c ClearModified, ( a batch begins, ) it ends;
  // refreshes: the owner's title refresh count after each step.
  struct Case {
    const char* steps;
    std::vector<int> refreshes;
  };
  const Case cases[] = {
      {"mmm", {1, 2, 3}},
      {"(mmm)", {0, 1, 1, 1, 2}},
      {"(m)", {0, 1, 1}},
      {"()", {0, 0}},
      {"((mm)m)", {0, 0, 1, 1, 1, 1, 2}},
      {"(mmcmm)m", {0, 1, 1, 2, 3, 3, 4, 5}},
      {"(mc)", {0, 1, 2, 2}},
      {"(mm)(m)", {0, 1, 1, 2, 2, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    DocFixture f("five.pdf");
    std::vector<std::unique_ptr<CReader_Document::BatchedTitleRefresh>> batches;
    std::vector<int> refreshes;
    int marks = 0;
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'm') {
        f.document->SetChangeMark();
        ++marks;
      } else if (*step == 'c') {
        f.document->ClearModified();
        marks = 0;
      } else if (*step == '(') {
        batches.push_back(std::make_unique<CReader_Document::BatchedTitleRefresh>());
      } else if (*step == ')') {
        batches.pop_back();
      }
      refreshes.push_back(f.owner.title_refreshes);
      EXPECT_EQ(f.document->GetChangeCount(), marks);
    }
    EXPECT_EQ(refreshes, c.refreshes);
  }
}

TEST(DocumentTest, PanelRefreshesInABatchRunOnceEachAtTheEndInTheOrderAsked) {
  // Steps: a / b ask for panel a's / b's refresh, ( a batch begins, ) it
  // ends, x panel a goes away; ran: the refreshes run so far, in order.
  struct Case {
    const char* steps;
    const char* ran;
  };
  const Case cases[] = {
      {"aab", "aab"},   {"(aab)", "ab"}, {"(ba)a", "baa"}, {"((a)b)", "ab"},
      {"(a)(a)", "aa"}, {"(axb)", "b"},  {"()", ""},       {"((aba)bab)", "ab"},
  };
  struct Panel {
    std::string* ran;
    char name;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    DocFixture f("five.pdf");
    std::string ran;
    Panel a{&ran, 'a'};
    Panel b{&ran, 'b'};
    const auto refresh = [](void* context, CReader_Document*) {
      const Panel* panel = static_cast<Panel*>(context);
      *panel->ran += panel->name;
    };
    std::vector<std::unique_ptr<CReader_Document::BatchedTitleRefresh>> batches;
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'a' || *step == 'b')
        CReader_Document::BatchedTitleRefresh::RefreshWhenDone(f.document.get(), refresh,
                                                               *step == 'a' ? &a : &b);
      else if (*step == '(')
        batches.push_back(std::make_unique<CReader_Document::BatchedTitleRefresh>());
      else if (*step == ')')
        batches.pop_back();
      else if (*step == 'x')
        CReader_Document::BatchedTitleRefresh::CancelRefreshes(&a);
    }
    EXPECT_EQ(ran, c.ran);
  }
}

TEST(DocumentTest, DocumentEndedInATitleBatchIsDroppedFromIt) {
  DocFixture kept("five.pdf");
  DocFixture ended("five.pdf");
  std::vector<CReader_Document*> ran;
  // Each refresh asks for itself again: outside the batch that runs at once.
  static bool again;
  again = true;
  struct Again {
    static void Refresh(void* context, CReader_Document* document) {
      static_cast<std::vector<CReader_Document*>*>(context)->push_back(document);
      if (std::exchange(again, false))
        CReader_Document::BatchedTitleRefresh::RefreshWhenDone(document, &Refresh, context);
    }
  };
  const auto refresh = &Again::Refresh;
  {
    const CReader_Document::BatchedTitleRefresh batch;
    ended.document->SetChangeMark();
    ended.document->SetChangeMark();
    kept.document->SetChangeMark();
    kept.document->SetChangeMark();
    CReader_Document::BatchedTitleRefresh::RefreshWhenDone(ended.document.get(), refresh, &ran);
    CReader_Document::BatchedTitleRefresh::RefreshWhenDone(kept.document.get(), refresh, &ran);
    ended.document.reset();
    EXPECT_EQ(kept.owner.title_refreshes, 1);
  }
  EXPECT_EQ(kept.owner.title_refreshes, 2);
  EXPECT_EQ(ended.owner.title_refreshes, 1);
  // Only the kept document's refresh ran, and the one it asked for then ran
  // at once.
  EXPECT_EQ(ran, (std::vector<CReader_Document*>{kept.document.get(), kept.document.get()}));
}

TEST(DocumentTest, PrivateDataSetTwiceFreesTheFirstAtOnce) {
  static std::vector<std::string> freed;
  freed.clear();
  int key = 0;
  {
    CReader_Document doc(nullptr);
    doc.SetPrivateData(&key, const_cast<char*>("first"),
                       [](void* data) { freed.push_back(static_cast<const char*>(data)); });
    EXPECT_TRUE(freed.empty());
    doc.SetPrivateData(&key, const_cast<char*>("second"), [](void* data) {
      freed.push_back(std::string("2:") + static_cast<const char*>(data));
    });
    EXPECT_EQ(freed, (std::vector<std::string>{"first"}));
    EXPECT_STREQ(static_cast<const char*>(doc.GetPrivateData(&key)), "second");
    EXPECT_EQ(doc.GetPrivateData(&freed), nullptr);
    doc.SetPrivateData(nullptr, &key, nullptr);
  }
  EXPECT_EQ(freed, (std::vector<std::string>{"first", "2:second"}));
}

TEST(DocumentTest, SelectionGoesThroughRegisteredHandlers) {
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  RecordingSelectionHandler a("A", 1), b("B", 1), c("C", 0);
  f.app.RegisterSelectionHandler(&a);
  f.app.RegisterSelectionHandler(&b);
  f.app.RegisterSelectionHandler(&c);
  char one[] = "one", two[] = "two";
  Trace().clear();
  EXPECT_EQ(doc.SetSelection("A", one), 1);
  EXPECT_EQ(doc.SetSelection("A", one), 0);
  EXPECT_EQ(doc.SetSelection("Unknown", two), 0);
  CKL_ByteString name;
  EXPECT_EQ(doc.GetSelectionName(name), "A");
  EXPECT_EQ(doc.GetSelectionData(), one);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"A:select one"}));
  // Two handlers that can paste both get the paste.
  Trace().clear();
  EXPECT_EQ(doc.CanPaste(), 1);
  EXPECT_EQ(doc.Paste(), 1);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"A:paste", "B:paste"}));
  Trace().clear();
  EXPECT_EQ(doc.SetSelection("B", two), 1);
  doc.ClearSelection(0);
  doc.ClearSelection(1);
  EXPECT_EQ(Trace(),
            (std::vector<std::string>{"A:deselect one 1", "B:select two", "B:deselect two 0"}));
  EXPECT_EQ(doc.GetSelectionData(), nullptr);
  // A handler that keeps paste to itself is the only one asked.
  RecordingSelectionHandler own("Own", 0, 0);
  f.app.RegisterSelectionHandler(&own);
  ASSERT_EQ(doc.SetSelection("Own", one), 1);
  EXPECT_EQ(doc.CanPaste(), 0);
  EXPECT_EQ(doc.Paste(), 0);
  doc.ClearSelection(1);
  for (auto* h : {&a, &b, &c, &own}) f.app.UnregisterSelectionHandler(h);
}

TEST(DocumentTest, CaptureGoesThroughRegisteredHandlers) {
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  RecordingCaptureHandler first("First"), second("Second");
  f.app.RegisterCaptureHandler(&first);
  f.app.RegisterCaptureHandler(&second);
  char data[] = "d";
  POINT point{1, 2};
  Trace().clear();
  EXPECT_EQ(doc.OnLButtonDown(nullptr, 0, &point), 0);
  EXPECT_EQ(doc.SetCapture("First", data), 1);
  EXPECT_EQ(doc.SetCapture("Nobody", data), 0);
  EXPECT_EQ(doc.GetCaptureData(), data);
  EXPECT_EQ(doc.OnLButtonDown(nullptr, 0, &point), 7);
  EXPECT_EQ(doc.SetCapture("Second", data), 1);
  doc.ReleaseCapture();
  doc.ReleaseCapture();
  EXPECT_EQ(doc.GetCaptureData(), nullptr);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"First:set", "First:down", "First:released",
                                               "Second:set", "Second:released"}));
  f.app.UnregisterCaptureHandler(&first);
  f.app.UnregisterCaptureHandler(&second);
}

TEST(DocumentTest, EveryButtonGoesToTheCaptureAndTheWheelToTheSelection) {
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  struct Capture : CReader_CaptureHandler {
    CKL_ByteString GetName() override { return "Cap"; }
    int32_t On(const char* what, void* data, uint32_t flags) {
      Log(std::string(what) + " " + static_cast<const char*>(data) + " " + std::to_string(flags));
      return 1;
    }
    int32_t OnLButtonDown(CReader_PageView*, void* d, uint32_t f, const POINT*) override {
      return On("ldown", d, f);
    }
    int32_t OnLButtonUp(CReader_PageView*, void* d, uint32_t f, const POINT*) override {
      return On("lup", d, f);
    }
    int32_t OnLButtonDblClk(CReader_PageView*, void* d, uint32_t f, const POINT*) override {
      return On("ldbl", d, f);
    }
    int32_t OnMouseMove(CReader_PageView*, void* d, uint32_t f, const POINT*) override {
      return On("move", d, f);
    }
    int32_t OnRButtonDown(CReader_PageView*, void* d, uint32_t f, const POINT*) override {
      return On("rdown", d, f);
    }
    int32_t OnRButtonUp(CReader_PageView*, void* d, uint32_t f, const POINT*) override {
      return On("rup", d, f);
    }
    int32_t OnRButtonDblClk(CReader_PageView*, void* d, uint32_t f, const POINT*) override {
      return On("rdbl", d, f);
    }
  } capture;
  struct Selection : CReader_SelectionHandler {
    CKL_ByteString GetName() override { return "Sel"; }
    int32_t MouseWheel(CReader_PageView*, void* data, int32_t delta, const POINT* point) override {
      Log(std::string("wheel ") + static_cast<const char*>(data) + " " + std::to_string(delta) +
          " " + std::to_string(point->x));
      return 1;
    }
  } selection;
  f.app.RegisterCaptureHandler(&capture);
  f.app.RegisterSelectionHandler(&selection);
  char data[] = "d";
  POINT point{5, 6};
  auto buttons = [&] {
    return doc.OnLButtonDown(nullptr, 1, &point) + doc.OnLButtonUp(nullptr, 2, &point) +
           doc.OnLButtonDblClk(nullptr, 3, &point) + doc.OnMouseMove(nullptr, 4, &point) +
           doc.OnRButtonDown(nullptr, 5, &point) + doc.OnRButtonUp(nullptr, 6, &point) +
           doc.OnRButtonDblClk(nullptr, 7, &point) + doc.OnMouseWheel(nullptr, -120, &point);
  };
  Trace().clear();
  EXPECT_EQ(buttons(), 0) << "neither capture nor selection";
  ASSERT_EQ(doc.SetCapture("Cap", data), 1);
  ASSERT_EQ(doc.SetSelection("Sel", data), 1);
  EXPECT_EQ(buttons(), 8);
  EXPECT_EQ(Trace(),
            (std::vector<std::string>{"ldown d 1", "lup d 2", "ldbl d 3", "move d 4", "rdown d 5",
                                      "rup d 6", "rdbl d 7", "wheel d -120 5"}));
  doc.ReleaseCapture();
  doc.ClearSelection(0);
  f.app.UnregisterCaptureHandler(&capture);
  f.app.UnregisterSelectionHandler(&selection);
}

TEST(DocumentTest, PageLabelsArePlainOnlyAsPageNumbers) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::vector<std::pair<const char*, const char*>>>> ranges;
    int plain;
  };
  // Each range: start page and its entries (a value starting with '/' is a
  // name, a digit an integer, anything else a string).
  const Case cases[] = {
      {"one decimal range from 1", {{0, {{"S", "/D"}, {"St", "1"}}}}, 1},
      {"with a prefix", {{0, {{"S", "/D"}, {"St", "1"}, {"P", "x"}}}}, 0},
      {"empty prefix", {{0, {{"S", "/D"}, {"P", ""}}}}, 1},
      {"no St at page 0", {{0, {{"S", "/D"}}}}, 1},
      {"continuing range", {{0, {{"S", "/D"}}}, {3, {{"S", "/D"}, {"St", "4"}}}}, 1},
      {"no St later", {{0, {{"S", "/D"}}}, {3, {{"S", "/D"}}}}, 0},
      {"restart", {{0, {{"S", "/D"}, {"St", "2"}}}}, 0},
      {"roman", {{0, {{"S", "/r"}, {"St", "1"}}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parser = pdftest::Open(pdftest::Fixture("five.pdf"));
    CPDF_Dictionary* root = parser->GetDocument()->GetRoot();
    CPDF_Dictionary* labels = CPDF_Dictionary::Create();
    CPDF_Array* nums = CPDF_Array::Create();
    for (const auto& [start, entries] : c.ranges) {
      nums->AppendInteger(start);
      CPDF_Dictionary* range = CPDF_Dictionary::Create();
      for (const auto& [key, value] : entries) {
        if (value[0] == '/') {
          range->PutName(key, value + 1);
        } else if (value[0] >= '0' && value[0] <= '9') {
          range->PutInteger(key, std::stoi(value));
        } else {
          range->PutString(key, value);
        }
      }
      nums->Append(range);
    }
    labels->Put("Nums", nums);
    root->Put("PageLabels", labels);
    CReader_Document doc(nullptr);
    doc.Initialize(parser->GetDocument());
    EXPECT_EQ(doc.CheckPageLabels(), c.plain);
    EXPECT_EQ(doc.GetPageLabelsPlain(), c.plain);
  }
  auto plain = pdftest::Open(pdftest::Fixture("five.pdf"));
  CReader_Document doc(nullptr);
  doc.Initialize(plain->GetDocument());
  EXPECT_EQ(doc.CheckPageLabels(), 1) << "no PageLabels";
}

TEST(DocumentTest, SmallStateAndSigning) {
  DocFixture f("b.pdf");
  CReader_Document& doc = *f.document;
  EXPECT_EQ(doc.GetStateValue(5), 0) << "never set";
  doc.SetStateValue(5, 1);
  doc.SetStateValue(3, 7);
  EXPECT_EQ(doc.GetStateValue(5), 1);
  EXPECT_EQ(doc.GetStateValue(3), 7);
  doc.SetStateValue(3, 0);
  EXPECT_EQ(doc.AreStatesClearBelow(6), 0);
  EXPECT_EQ(doc.AreStatesClearBelow(5), 1);
  doc.SetStateValue(5, 0);
  EXPECT_EQ(doc.GetStateValue(5), 0);
  EXPECT_EQ(doc.AreStatesClearBelow(6), 1);
  doc.SetAuxFlag(2);
  EXPECT_EQ(doc.GetAuxFlag(), 0);
  doc.SetAuxFlag(1);
  EXPECT_EQ(doc.GetAuxFlag(), 1);
  doc.SetLatch();
  EXPECT_EQ(doc.GetLatch(), 1);
  // b.pdf's AcroForm has SigFlags 3: saving needs the permission to fill
  // and sign.
  EXPECT_EQ(doc.CanSaveSigned(), 1);
  f.owner.permissions = ~8u;
  EXPECT_EQ(doc.CanSaveSigned(), 0);
  auto a = pdftest::Open(pdftest::Fixture("a.pdf"));
  FakeOwner locked;
  locked.permissions = 0;
  CReader_Document plain(&locked);
  plain.Initialize(a->GetDocument());
  EXPECT_EQ(plain.CanSaveSigned(), 1) << "no SigFlags";
  // The file's time stamp comes from its last-write time.
  f.owner.path = CKL_WideString::FromUTF8(pdftest::Fixture("b.pdf").c_str());
  const std::string stamp = static_cast<const char*>(doc.GetFileTimeStamp());
  EXPECT_EQ(stamp.size(), 19u) << stamp;
  // The file stream closes and reopens only around its own path.
  doc.CloseFileIfPath(f.owner.path);
  doc.CloseFileIfPath(CKL_WideString::FromUTF8("/elsewhere.pdf"));
  doc.ReopenFileIfPath(CKL_WideString());
  doc.ReopenFileIfPath(f.owner.path);
  EXPECT_EQ(f.owner.closed, 1);
  EXPECT_EQ(f.owner.reopened, 1);
  f.owner.path = CKL_WideString::FromUTF8("/nonexistent/x.pdf");
  EXPECT_TRUE(doc.GetFileTimeStamp().IsEmpty());
}

TEST(DocumentTest, FormStateCountsAsModified) {
  struct FakeState : CReader_FormState {
    int32_t IsFormModified() override { return modified; }
    void ClearModified() override { modified = 0; }
    int32_t modified = 1;
  };
  struct FakeForm : IReader_InterForm {
    explicit FakeForm(int* released) : released_(released) {}
    void Release() override {
      ++*released_;
      delete this;
    }
    CReader_FormState* GetFormState() override { return &state; }
    FakeState state;
    int* released_;
  };
  int released = 0;
  {
    DocFixture f("five.pdf");
    f.document->SetInterForm(new FakeForm(&released));
    EXPECT_EQ(f.document->IsFormModified(), 1);
    EXPECT_EQ(f.document->IsModified(), 1);
    f.document->ClearModified();
    EXPECT_EQ(f.document->IsModified(), 0);
  }
  EXPECT_EQ(released, 1);
}

}  // namespace

namespace {

TEST(DocumentTest, HoverTellsTheToolsInputHandler) {
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  app_test::RecordingInputHandler input("Input", nullptr);
  app_test::RecordingTool tool("Hover");
  tool.input_handler = &input;
  CReader_Tool* before = Reader_GetCurrentToolPointer();
  int first = 0, second = 0;
  auto* page_view = reinterpret_cast<CReader_PageView*>(&first);
  Trace().clear();
  doc.SetHoverAnnot(page_view, reinterpret_cast<CReader_Annot*>(&first));  // no tool: nothing
  Reader_SetCurrentToolPointer(&tool);
  doc.SetHoverAnnot(page_view, reinterpret_cast<CReader_Annot*>(&first));
  doc.SetHoverAnnot(page_view, reinterpret_cast<CReader_Annot*>(&first));
  doc.SetHoverAnnot(page_view, reinterpret_cast<CReader_Annot*>(&second));
  doc.ClearHoverAnnot();
  doc.ClearHoverAnnot();
  doc.SetHotItem(page_view);
  doc.SetHotItem(page_view);
  EXPECT_EQ(doc.GetHotItem(), page_view);
  Reader_SetCurrentToolPointer(before);
  EXPECT_EQ(Trace(),
            (std::vector<std::string>{"Input:enter", "Input:leave", "Input:enter", "Input:leave"}));
}

TEST(DocumentTest, AdaptersEndWithTheDocument) {
  struct Adapter : CReader_Object {
    explicit Adapter(int* ended) : ended_(ended) {}
    ~Adapter() override { ++*ended_; }
    int* ended_;
  };
  int ended = 0;
  {
    CReader_Document doc(nullptr);
    doc.AddAdapter(new Adapter(&ended));
    doc.AddAdapter(new Adapter(&ended));
    doc.AddAdapter(nullptr);
    EXPECT_EQ(doc.GetAdapterCount(), 2);
    EXPECT_TRUE(doc.GetAdapter(1));
    EXPECT_EQ(doc.GetAdapter(2), nullptr);
    EXPECT_EQ(doc.GetAdapter(-1), nullptr);
  }
  EXPECT_EQ(ended, 2);
}

TEST(DocumentTest, ThumbnailSelectionIsSortedWhileThumbnailsShow) {
  DocFixture f("five.pdf");
  CKL_DWordArray stored;
  for (KL_DWORD page : {5u, 1u, 3u}) stored.Add(page);
  CKL_DWordArray out;
  f.document->SetThumbnailSelection(&stored);
  EXPECT_EQ(f.document->GetThumbnailSelection(&out), 0) << "no thumbnail panel";
  app_test::RecordingNavPanel panel("ShowHideThumbnails");
  f.app.RegisterToolWithCommand(&panel);
  EXPECT_EQ(f.document->GetThumbnailSelection(&out), 0) << "no active thumbnail view";
  CPDF_Document* core = f.document->GetPDFDocument();
  panel.CreatePanelView(core, nullptr);
  panel.ActivatePanelView(core, nullptr);
  ASSERT_EQ(f.document->GetThumbnailSelection(&out), 1);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_EQ(out[0], 1u);
  EXPECT_EQ(out[1], 3u);
  EXPECT_EQ(out[2], 5u);
  CKL_DWordArray none;
  f.document->SetThumbnailSelection(&none);
  EXPECT_EQ(f.document->GetThumbnailSelection(&out), 0);
}

TEST(DocumentTest, ScriptRuntimeNeedsScripting) {
  DocFixture f("five.pdf");
  f.host.scripting = 0;
  EXPECT_EQ(f.document->GetScriptRuntime(), nullptr);
}

TEST(DocumentTest, LayoutProviderAndProviderAdaptersCallTheOwnersProvider) {
  struct Provider : CReader_DocSourceProvider {
    int32_t GetPageSize(CReader_Document* document, int32_t index, float* width,
                        float* height) override {
      seen = document;
      if (index != 1) return 0;
      *width = 200.5f;
      *height = 300.f;
      return 1;
    }
    intptr_t Slot12(intptr_t document, intptr_t index, intptr_t bitmap, intptr_t left, intptr_t top,
                    intptr_t width, intptr_t height) override {
      seen = reinterpret_cast<CReader_Document*>(document);
      args = {index, bitmap, left, top, width, height};
      return index == 2;
    }
    CReader_Document* seen = nullptr;
    std::vector<intptr_t> args;
  } provider;
  DocFixture f("five.pdf");
  CReader_Document& doc = *f.document;
  CReader_ProviderSizeAdapter* sizes = doc.GetProviderAdapter1();
  CReader_ProviderRenderAdapter* renderer = doc.GetProviderAdapter2();
  ASSERT_TRUE(sizes && renderer);
  EXPECT_EQ(doc.GetProviderAdapter1(), sizes);
  EXPECT_EQ(doc.GetProviderAdapter2(), renderer);
  float width = 0, height = 0;
  EXPECT_FALSE(sizes->GetPageSize(1, width, height)) << "no provider yet";
  EXPECT_FALSE(renderer->RenderPage(2, nullptr, 0, 0, 10, 10));

  CReader_CompactDocSource* layout = doc.GetLayoutProvider();
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->GetPDFDocument(), doc.GetPDFDocument());
  ASSERT_TRUE(layout->GetPDFPage(4));
  EXPECT_EQ(layout->GetPDFPage(4), doc.GetPage(4)->GetCorePage()) << "the page object's";
  EXPECT_FALSE(layout->KeepsPage(4));
  doc.GetPage(4)->LockCache();
  EXPECT_TRUE(layout->KeepsPage(4));
  layout->PreparePage(4);
  EXPECT_EQ(doc.GetPage(4)->IsParsed(), 1);
  EXPECT_EQ(layout->GetPDFPage(5), nullptr);
  EXPECT_FALSE(layout->IsDynamicXFA());
  EXPECT_EQ(layout->GetSizeProvider(), nullptr) << "the engine measures the pages itself";
  EXPECT_EQ(layout->GetPageRenderer(), nullptr);

  f.owner.provider = &provider;
  EXPECT_EQ(layout->GetSizeProvider(), sizes);
  EXPECT_EQ(layout->GetPageRenderer(), renderer);
  ASSERT_TRUE(sizes->GetPageSize(1, width, height));
  EXPECT_EQ(provider.seen, &doc);
  EXPECT_EQ(width, 200.5f);
  EXPECT_EQ(height, 300.f);
  EXPECT_FALSE(sizes->GetPageSize(0, width, height));
  auto* bitmap = reinterpret_cast<CKL_Bitmap*>(0x1000);
  EXPECT_TRUE(renderer->RenderPage(2, bitmap, 3, 4, 50, 60));
  EXPECT_EQ(provider.args, (std::vector<intptr_t>{2, 0x1000, 3, 4, 50, 60}));
  EXPECT_FALSE(renderer->RenderPage(0, bitmap, 3, 4, 50, 60));
  f.owner.provider = nullptr;
}

}  // namespace
