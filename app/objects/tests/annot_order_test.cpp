// Focus order of a page's annotations (the iterator), the page's finders and
// the widgets' tab order, over fake annotation objects.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/tests/view_test_fakes.h"

namespace annot_order_test {

// The router is implemented by the annotation framework; pages reach it only
// through this interface.
static_assert(std::is_abstract_v<IReader_AnnotCapture>);
static_assert(std::is_abstract_v<CReader_Annot>);

// The view tests' annotation with an order index of its own.
class FakeAnnot : public view_test::FakeAnnot {
 public:
  FakeAnnot(std::string name, int32_t kind, int32_t order, const char* subtype = "")
      : view_test::FakeAnnot(std::move(name), subtype, kind), order_(order) {}
  int32_t GetOrderIndex() override { return order_; }
  void SetOrderIndex(int32_t index) override { order_ = index; }

 private:
  int32_t order_;
};

// A document whose focus is a plain field (the focus rules of the real
// document involve the annotation event router).
class FocusDocument : public CReader_Document {
 public:
  FocusDocument() : CReader_Document(nullptr) {}
  CReader_Annot* GetFocusAnnot() override { return focus; }
  int32_t SetFocusAnnot(CReader_Annot* annot) override {
    focus = annot;
    return 1;
  }
  CReader_Annot* focus = nullptr;
};

std::string Name(CReader_Annot* annot) {
  return annot ? static_cast<FakeAnnot*>(annot)->name() : std::string("null");
}

// Walks with GetNext from -1 until null or `limit` steps.
std::string Walk(CReader_AnnotIterator& iterator, bool forward, int limit = 10) {
  std::string out;
  int32_t position = -1;
  for (int i = 0; i < limit; ++i) {
    CReader_Annot* annot = forward ? iterator.GetNext(&position) : iterator.GetPrev(&position);
    if (!annot) break;
    out += (out.empty() ? "" : " ") + Name(annot);
  }
  return out;
}

struct PageWith {
  FocusDocument document;
  CReader_Page page{&document, 0};
  std::vector<std::unique_ptr<FakeAnnot>> annots;

  FakeAnnot* Add(std::string name, int32_t kind, int32_t order, const char* subtype = "") {
    annots.push_back(std::make_unique<FakeAnnot>(std::move(name), kind, order, subtype));
    page.InsertAnnotObject(annots.back().get(), -1);
    return annots.back().get();
  }
};

TEST(AnnotIterator, EmptyPageAnswersNothing) {
  PageWith p;
  for (int32_t wrap : {0, 1}) {
    CReader_AnnotIterator iterator(&p.page, 0, 0, wrap);
    EXPECT_EQ(iterator.GetCount(), 0);
    for (int32_t start : {-1, 0, 3}) {
      int32_t position = start;
      EXPECT_EQ(iterator.GetNext(&position), nullptr);
      EXPECT_EQ(position, -1);
      position = start;
      EXPECT_EQ(iterator.GetPrev(&position), nullptr);
      EXPECT_EQ(position, -1);
    }
    EXPECT_EQ(iterator.GetNextAfter(nullptr), nullptr);
    EXPECT_EQ(iterator.GetPrevBefore(nullptr), nullptr);
  }
  CReader_AnnotIterator no_list(nullptr, 0, 0, 0);
  EXPECT_EQ(no_list.Rebuild(nullptr, nullptr), 0);
}

// Widgets follow their order index upwards, so Tab walks a form forward in
// the page's list (a descending order made Tab run backwards).
TEST(AnnotIterator, OrdersByKindThenWidgetsByAscendingOrderIndex) {
  PageWith p;
  p.Add("markup", kReaderAnnotKindOther, -1);
  p.Add("w1", kReaderAnnotKindWidget, 1);
  p.Add("link", kReaderAnnotKindLink, -1);
  p.Add("w4", kReaderAnnotKindWidget, 4);
  p.Add("screen", kReaderAnnotKindScreen, -1);
  p.Add("w2", kReaderAnnotKindWidget, 2);
  CReader_AnnotIterator iterator(&p.page, 0, 0, 0);
  EXPECT_EQ(Walk(iterator, true), "screen link w1 w2 w4 markup");
  EXPECT_EQ(Walk(iterator, false), "markup w4 w2 w1 link screen");
  CReader_AnnotIterator reversed(&p.page, 1, 0, 0);
  EXPECT_EQ(Walk(reversed, true), "markup w4 w2 w1 link screen");
}

TEST(AnnotIterator, EqualKindsKeepReverseListOrder) {
  PageWith p;
  p.Add("a", kReaderAnnotKindOther, -1);
  p.Add("b", kReaderAnnotKindOther, -1);
  p.Add("c", kReaderAnnotKindLink, -1);
  p.Add("d", kReaderAnnotKindLink, -1);
  CReader_AnnotIterator iterator(&p.page, 0, 0, 0);
  EXPECT_EQ(Walk(iterator, true), "d c b a");
}

TEST(AnnotIterator, FocusedAnnotationFirstUnlessKept) {
  PageWith p;
  p.Add("w1", kReaderAnnotKindWidget, 1);
  FakeAnnot* w4 = p.Add("w4", kReaderAnnotKindWidget, 4);
  p.Add("link", kReaderAnnotKindLink, -1);
  FakeAnnot* w1 = p.annots[0].get();
  p.page.SetFocusAnnot(w1);
  CReader_AnnotIterator iterator(&p.page, 0, 0, 0);
  // The displaced first element takes the focused one's old place.
  EXPECT_EQ(Walk(iterator, true), "w1 link w4");
  CReader_AnnotIterator kept(&p.page, 0, 1, 0);
  EXPECT_EQ(Walk(kept, true), "link w1 w4");

  // The page's record counts only while the document's focus is the same.
  p.document.focus = w4;
  EXPECT_EQ(p.page.GetFocusAnnot(), nullptr);
  CReader_AnnotIterator other(&p.page, 0, 0, 0);
  EXPECT_EQ(Walk(other, true), "link w1 w4");
}

TEST(AnnotIterator, StepsWithAndWithoutWrap) {
  PageWith p;
  FakeAnnot* w1 = p.Add("w1", kReaderAnnotKindWidget, 1);
  FakeAnnot* w4 = p.Add("w4", kReaderAnnotKindWidget, 4);
  FakeAnnot* link = p.Add("link", kReaderAnnotKindLink, -1);
  FakeAnnot stranger("stranger", kReaderAnnotKindLink, -1);

  CReader_AnnotIterator plain(&p.page, 0, 0, 0);
  int32_t position = 2;
  EXPECT_EQ(plain.GetNext(&position), nullptr);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(Name(plain.GetNext(&position)), "link");
  EXPECT_EQ(position, 0);
  EXPECT_EQ(plain.GetPrev(&position), nullptr);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(Name(plain.GetNextAfter(w1)), "w4");
  EXPECT_EQ(plain.GetNextAfter(w4), nullptr);
  EXPECT_EQ(Name(plain.GetNextAfter(link)), "w1");
  EXPECT_EQ(Name(plain.GetNextAfter(&stranger)), "link");
  EXPECT_EQ(Name(plain.GetPrevBefore(&stranger)), "w4");
  EXPECT_EQ(Name(plain.GetPrevBefore(w4)), "w1");

  CReader_AnnotIterator wrapping(&p.page, 0, 0, 1);
  EXPECT_EQ(Name(wrapping.GetNextAfter(w4)), "link");
  EXPECT_EQ(Name(wrapping.GetPrevBefore(link)), "w4");
  // Reversed, "next" walks backwards.
  CReader_AnnotIterator reversed(&p.page, 1, 0, 1);
  EXPECT_EQ(Name(reversed.GetNextAfter(link)), "w4");
  EXPECT_EQ(Name(reversed.GetPrevBefore(w4)), "link");
}

TEST(AnnotIterator, GivenListReplacesThePagesOwn) {
  PageWith p;
  p.Add("page", kReaderAnnotKindOther, -1);
  FakeAnnot a("a", kReaderAnnotKindOther, -1);
  FakeAnnot b("b", kReaderAnnotKindLink, -1);
  std::vector<CReader_Annot*> list{&a, &b};
  CReader_AnnotIterator iterator(&p.page, 0, 0, 0, &list);
  EXPECT_EQ(Walk(iterator, true), "b a");
  EXPECT_EQ(iterator.Rebuild(&p.page, nullptr), 1);
  EXPECT_EQ(Walk(iterator, true), "page");
}

TEST(PageAnnots, FindersWalkInFocusOrder) {
  PageWith p;
  p.Add("text", kReaderAnnotKindOther, -1, "Text");
  FakeAnnot* link1 = p.Add("link1", kReaderAnnotKindLink, -1, "Link");
  p.Add("square", kReaderAnnotKindOther, -1, "Square");
  FakeAnnot* link2 = p.Add("link2", kReaderAnnotKindLink, -1, "Link");
  // Focus order: link2 link1 square text.
  EXPECT_EQ(Name(p.page.FindFirstAnnot(CKL_ByteString())), "link2");
  EXPECT_EQ(Name(p.page.FindLastAnnot(CKL_ByteString())), "text");
  EXPECT_EQ(Name(p.page.FindFirstAnnot(CKL_ByteString("Text"))), "text");
  EXPECT_EQ(Name(p.page.FindLastAnnot(CKL_ByteString("Link"))), "link1");
  EXPECT_EQ(Name(p.page.FindNextAnnot(link2, CKL_ByteString("Link"))), "link1");
  EXPECT_EQ(Name(p.page.FindNextAnnot(link1, CKL_ByteString("Link"))), "null");
  EXPECT_EQ(Name(p.page.FindNextAnnot(link1, CKL_ByteString())), "square");
  EXPECT_EQ(Name(p.page.FindPrevAnnot(link1, CKL_ByteString())), "link2");
  EXPECT_EQ(Name(p.page.FindFirstAnnot(CKL_ByteString("Ink"))), "null");
  EXPECT_EQ(p.page.GetAnnot(p.page.CountAnnots()), nullptr);
  EXPECT_EQ(p.page.GetAnnot(-1), nullptr);
  EXPECT_EQ(p.page.ContainsAnnot(nullptr), 0);
  EXPECT_EQ(p.page.ContainsAnnot(link2), 1);
}

std::string TabOrder(const CReader_Page& page) {
  std::string out;
  for (CReader_Annot* w : page.GetTabOrder())
    out += (out.empty() ? "" : " ") + Name(w) + "=" + std::to_string(w->GetOrderIndex());
  return out;
}

struct TabPage : PageWith {
  TabPage() {
    for (const char* name : {"a", "b", "c"}) {
      FakeAnnot* w = Add(name, kReaderAnnotKindWidget, -1, "Widget");
      page.SetTabIndex(w, static_cast<int32_t>(page.GetTabOrder().size()) + 1);
    }
  }
  FakeAnnot* at(int i) { return annots[i].get(); }
};

TEST(PageTabOrder, AppendingBuildsOneToN) {
  TabPage p;
  EXPECT_EQ(TabOrder(p.page), "a=1 b=2 c=3");
  EXPECT_EQ(p.page.GetLowestTabIndex(), 1);
  EXPECT_EQ(p.page.GetHighestTabIndex(), 3);
  EXPECT_EQ(p.page.GetTabIndex(p.at(1)), 2);
}

TEST(PageTabOrder, SetTabIndexCases) {
  struct Case {
    const char* what;
    int widget;  // index into a, b, c; 3 = a new widget "w"
    int32_t index;
    int32_t answer;
    const char* order;
  };
  const Case cases[] = {
      {"new widget at 0 goes first once", 3, 0, 0, "w=0 a=1 b=2 c=3"},
      {"new widget takes an index in use", 3, 2, 2, "a=1 w=2 c=3 b=4"},
      {"new widget beyond the count is appended", 3, 9, 4, "a=1 b=2 c=3 w=4"},
      {"present widget swaps with the holder", 0, 3, 3, "c=1 b=2 a=3"},
      {"present widget keeping its index", 1, 2, 2, "a=1 b=2 c=3"},
      {"present widget to a free index", 2, 0, 0, "c=0 a=1 b=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TabPage p;
    FakeAnnot* w = c.widget < 3 ? p.at(c.widget) : p.Add("w", kReaderAnnotKindWidget, -1, "Widget");
    EXPECT_EQ(p.page.SetTabIndex(w, c.index), c.answer);
    EXPECT_EQ(TabOrder(p.page), c.order);
  }
}

TEST(PageTabOrder, RemovingRenumbersTheRest) {
  TabPage p;
  p.page.RemoveFromTabOrder(p.at(1));
  EXPECT_EQ(TabOrder(p.page), "a=1 c=2");
  EXPECT_EQ(p.page.GetLowestTabIndex(), 1);
  EXPECT_EQ(p.page.GetHighestTabIndex(), 2);
  FakeAnnot stranger("x", kReaderAnnotKindWidget, 1);
  p.page.RemoveFromTabOrder(&stranger);
  EXPECT_EQ(TabOrder(p.page), "a=1 c=2");
  p.page.RemoveFromTabOrder(p.at(0));
  p.page.RemoveFromTabOrder(p.at(2));
  EXPECT_EQ(TabOrder(p.page), "");
  EXPECT_EQ(p.page.GetLowestTabIndex(), 0);
  EXPECT_EQ(p.page.GetHighestTabIndex(), 0);
}

}  // namespace annot_order_test
