// The accessibility tree in process: a 12-page document (the views fixture
// four times over) in one view over a fake page window whose window is a
// real window of the headless session, so screen conversions, the focus and
// the standard window objects are the platform's.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/access/creader_accessible.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "base/tests/containers_test_allocator.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"

namespace access_test {

using view_test::FakeAnnot;

// Frees what a request handed out, whatever it is.
struct Var {
  Var() { VariantInit(&v); }
  ~Var() { VariantClear(&v); }
  VARIANT v;
};

VARIANT Id(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::u16string Take(BSTR text) {
  std::u16string out = text ? std::u16string(text, SysStringLen(text)) : u"<null>";
  SysFreeString(text);
  return out;
}

class Owner : public view_test::Owner {
 public:
  CKL_WideString GetPath(int32_t) override { return path; }
  CKL_WideString path;
};

// Lays pages out where a test puts them; a page asked for but not laid out
// gets a page view without a region, as the application's window makes one
// on demand.
class Window : public view_test::FakePageWindow {
 public:
  Window(CReader_Document* document, HWND hwnd)
      : FakePageWindow(document), document_(document), hwnd_(hwnd) {}
  HWND GetWindowHandle() override { return hwnd_; }
  int32_t GetAccessibilityMode() override { return mode; }
  void* GetRegionData(CReader_PageRegion* region) override {
    ++region_reads;
    return FakePageWindow::GetRegionData(region);
  }
  CReader_PageView* GetRegionPageView(int32_t index) override {
    if (CReader_PageView* laid_out = FakePageWindow::GetRegionPageView(index)) return laid_out;
    if (index < 0 || index >= document_->GetPageCount()) return nullptr;
    auto& made = unplaced_[index];
    if (!made) made = std::make_unique<CReader_PageView>(document_->GetPage(index), this, nullptr);
    return made.get();
  }
  int32_t mode = 0;
  int region_reads = 0;

 private:
  CReader_Document* document_;
  HWND hwnd_;
  std::map<int32_t, std::unique_ptr<CReader_PageView>> unplaced_;
};

// Gives an accessible object for the annotations a test lists.
class Router : public view_test::FakeRouter {
 public:
  void* GetAccessible(CReader_PageView*, CReader_Annot* annot) override {
    auto it = objects.find(annot);
    return it == objects.end() ? nullptr : static_cast<IAccessible*>(it->second);
  }
  std::map<CReader_Annot*, IAccessible*> objects;
};

constexpr RECT kFrame{100, 50, 900, 650};  // screen, frame included

struct Tree {
  Tree() {
    path = temp.Path("twelve.pdf");
    const std::string fixture = pdftest::Quote(view_test::ViewsFixture());
    int status = -1;
    pdftest::Shell("qpdf --empty --pages " + fixture + " " + fixture + " " + fixture + " -- " +
                       pdftest::Quote(path),
                   &status);
    parser = pdftest::Open(path);
    if (!parser) return;
    owner.path = CKL_WideString::FromUTF8(path.c_str());
    document.Initialize(parser->GetDocument());
    host.window = &window;
    view.SetViewHost(&host);
    document.AddView(&view);
    window.doc_view = &view;
    object = Reader_CreateDocumentAccessible(&window);
  }
  ~Tree() {
    object->Disconnect();
    object->Release();
    document.RemoveView(&view);
    DestroyWindow(hwnd);
  }
  // A client point of the page window on the screen.
  POINT Screen(int x, int y) const {
    POINT point{x, y};
    ClientToScreen(hwnd, &point);
    return point;
  }
  IAccessible* PageObject(int32_t index) {
    CReader_PageView* pv = window.GetRegionPageView(index);
    return pv ? static_cast<IAccessible*>(pv->GetAccessible()) : nullptr;
  }

  plat::test::UiSession ui;
  HWND hwnd = ui.CreateTopLevel(u"Pages", DefWindowProcW, kFrame);
  pdftest::TempDir temp;
  std::string path;
  std::unique_ptr<CPDF_Parser> parser;
  Owner owner;
  CReader_Document document{&owner};
  view_test::FakeViewHost host;
  CReader_DocView view;
  Window window{&document, hwnd};
  CReader_DocumentAccessible* object = nullptr;
};

TEST(Accessibility, DocumentAndPagesDescribeThemselves) {
  Tree s;
  ASSERT_TRUE(s.parser);
  ASSERT_EQ(s.document.GetPageCount(), 12);
  BSTR text = nullptr;
  ASSERT_EQ(s.object->get_accDescription(Id(0), &text), S_OK);
  const CKL_WideString expected = CKL_WideString::FromUTF8((s.path + ",12 Pages").c_str());
  EXPECT_EQ(Take(text), std::u16string(static_cast<const char16_t*>(expected)));
  IAccessible* third = s.PageObject(2);
  ASSERT_NE(third, nullptr);
  ASSERT_EQ(third->get_accDescription(Id(0), &text), S_OK);
  EXPECT_EQ(Take(text), u"Page 3");

  Var role, state;
  EXPECT_EQ(s.object->get_accRole(Id(0), &role.v), S_OK);
  EXPECT_EQ(role.v.lVal, ROLE_SYSTEM_DOCUMENT);
  EXPECT_EQ(s.object->get_accState(Id(0), &state.v), S_OK);
  EXPECT_EQ(state.v.lVal, STATE_SYSTEM_READONLY);
  EXPECT_EQ(third->get_accRole(Id(0), &role.v), S_OK);
  EXPECT_EQ(role.v.lVal, ROLE_SYSTEM_CLIENT);
}

TEST(Accessibility, ChildrenFollowTheModeFlag) {
  Tree s;
  ASSERT_TRUE(s.parser);
  for (int i = 0; i < 3; ++i) s.window.Place(4 + i, 10, 10 + 320 * i, 1.0, &s.view);
  LONG count = -1;
  ASSERT_EQ(s.object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 12);
  IDispatch* child = nullptr;
  ASSERT_EQ(s.object->get_accChild(Id(0), &child), S_OK);
  EXPECT_EQ(child, static_cast<IDispatch*>(s.object));
  child->Release();
  // Flag clear: child k is page k - 1, laid out or not.
  ASSERT_EQ(s.object->get_accChild(Id(9), &child), S_OK);
  EXPECT_EQ(child, static_cast<IDispatch*>(s.PageObject(8)));
  child->Release();
  EXPECT_EQ(s.object->get_accChild(Id(13), &child), E_INVALIDARG);
  EXPECT_EQ(s.object->get_accChild(Id(-1), &child), E_INVALIDARG);
  VARIANT text_id = Id(1);
  text_id.vt = VT_I2;
  EXPECT_EQ(s.object->get_accChild(text_id, &child), E_INVALIDARG);

  // Flag set: only the three pages shown, in page order.
  s.window.mode = 1;
  ASSERT_EQ(s.object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(s.object->get_accChild(Id(2), &child), S_OK);
  EXPECT_EQ(child, static_cast<IDispatch*>(s.PageObject(5)));
  child->Release();
  child = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(s.object->get_accChild(Id(5), &child), E_INVALIDARG);
  EXPECT_EQ(child, nullptr);
}

// A client walks the shown pages one request at a time: the walk reads each
// page's layout a few times, not once per page per request, and still sees
// a page that left the layout or a turned order.
TEST(Accessibility, AWalkOverTheShownPagesReadsEachPageAFewTimes) {
  Tree s;
  ASSERT_TRUE(s.parser);
  s.window.mode = 1;
  for (int i = 0; i < 12; ++i) s.window.Place(i, 10, 10 + 320 * i, 1.0, &s.view);
  s.window.region_reads = 0;
  LONG count = -1;
  ASSERT_EQ(s.object->get_accChildCount(&count), S_OK);
  ASSERT_EQ(count, 12);
  for (LONG id = 1; id <= count; ++id) {
    IDispatch* child = nullptr;
    ASSERT_EQ(s.object->get_accChild(Id(id), &child), S_OK);
    EXPECT_EQ(child, static_cast<IDispatch*>(s.PageObject(id - 1)));
    child->Release();
  }
  EXPECT_LE(s.window.region_reads, 3 * count);  // each lookup re-sorted: 12 + 12 * 12

  IDispatch* child = nullptr;
  s.window.Drop(3);  // page 4 leaves the layout mid-walk
  ASSERT_EQ(s.object->get_accChild(Id(4), &child), S_OK);
  EXPECT_EQ(child, static_cast<IDispatch*>(s.PageObject(4)));
  child->Release();
  s.window.reverse = 1;
  ASSERT_EQ(s.object->get_accChild(Id(1), &child), S_OK);
  EXPECT_EQ(child, static_cast<IDispatch*>(s.PageObject(11)));
  child->Release();
}

TEST(Accessibility, PageNotLaidOutIsInvisibleAtTheClientOrigin) {
  Tree s;
  ASSERT_TRUE(s.parser);
  s.window.Place(0, 10, 20, 1.0, &s.view);
  IDispatch* child = nullptr;
  ASSERT_EQ(s.object->get_accChild(Id(7), &child), S_OK);  // makes page 6's view
  auto* hidden = static_cast<IAccessible*>(child);
  Var state;
  ASSERT_EQ(hidden->get_accState(Id(0), &state.v), S_OK);
  EXPECT_EQ(state.v.lVal, STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE);
  LONG l = -1, t = -1, w = -1, h = -1;
  ASSERT_EQ(hidden->accLocation(&l, &t, &w, &h, Id(0)), S_OK);
  EXPECT_EQ(std::vector<LONG>({l, t, w, h}),
            std::vector<LONG>({s.Screen(0, 0).x, s.Screen(0, 0).y, 0, 0}));
  child->Release();

  // The laid-out page: its visible part in screen coordinates.
  IAccessible* shown = s.PageObject(0);
  ASSERT_EQ(shown->get_accState(Id(0), &state.v), S_OK);
  EXPECT_EQ(state.v.lVal, STATE_SYSTEM_READONLY);
  ASSERT_EQ(shown->accLocation(&l, &t, &w, &h, Id(0)), S_OK);
  EXPECT_EQ(std::vector<LONG>({l, t, w, h}),
            std::vector<LONG>({s.Screen(10, 20).x, s.Screen(10, 20).y, 300, 200}));
  ASSERT_EQ(s.object->accLocation(&l, &t, &w, &h, Id(0)), S_OK);
  EXPECT_EQ(std::vector<LONG>({l, t, w, h}),
            std::vector<LONG>({s.Screen(0, 0).x, s.Screen(0, 0).y, 800, 600}));
}

TEST(Accessibility, HitTestsAnswerSelfAChildOrNothing) {
  FakeAnnot annot("a", "Square", kReaderAnnotKindOther);  // outlives the document
  Tree s;
  ASSERT_TRUE(s.parser);
  app_test::AppFixture f;
  Router router;
  f.app.SetAnnotEventRouter(&router);
  s.window.Place(0, 10, 10, 1.0, &s.view);   // 300 x 200
  s.window.Place(1, 10, 230, 1.0, &s.view);  // turned: 200 x 300
  s.document.GetPage(0)->InsertAnnotObject(&annot, -1);
  router.boxes[&annot] = RECT{50, 50, 80, 80};
  IAccessible* annot_object = Reader_CreateDocumentAccessible(&s.window);
  router.objects[&annot] = annot_object;
  IAccessible* page0 = s.PageObject(0);

  const struct {
    const char* what;
    IAccessible* object;
    POINT client;
    HRESULT result;
    VARTYPE vt;
    IUnknown* dispatch;
  } cases[] = {
      {"document, outside the client area", s.object, {-5, 10}, S_FALSE, VT_EMPTY, nullptr},
      {"document, between the pages", s.object, {100, 220}, S_OK, VT_I4, nullptr},
      {"document, on page 2", s.object, {100, 300}, S_OK, VT_DISPATCH, s.PageObject(1)},
      {"page, outside its rectangle", page0, {100, 220}, S_FALSE, VT_EMPTY, nullptr},
      {"page, beside the annotation", page0, {20, 20}, S_OK, VT_I4, nullptr},
      {"page, on the annotation", page0, {60, 60}, S_OK, VT_DISPATCH, annot_object},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Var result;
    const POINT screen = s.Screen(c.client.x, c.client.y);
    EXPECT_EQ(c.object->accHitTest(screen.x, screen.y, &result.v), c.result);
    EXPECT_EQ(result.v.vt, c.vt);
    if (c.vt == VT_I4) {
      EXPECT_EQ(result.v.lVal, CHILDID_SELF);
    }
    if (c.vt == VT_DISPATCH) {
      EXPECT_EQ(static_cast<IUnknown*>(result.v.pdispVal), c.dispatch);
    }
  }
  static_cast<CReader_AccessibleBase*>(annot_object)->Disconnect();
  annot_object->Release();
}

TEST(Accessibility, PagesNavigateToTheirNeighboursAndAnnotations) {
  // Three annotations, the middle one without an object: it is no child.
  // They outlive the document, whose teardown still walks them.
  FakeAnnot first("first", "Square", kReaderAnnotKindOther);
  FakeAnnot none("none", "Square", kReaderAnnotKindOther);
  FakeAnnot last("last", "Square", kReaderAnnotKindOther);
  Tree s;
  ASSERT_TRUE(s.parser);
  app_test::AppFixture f;
  Router router;
  f.app.SetAnnotEventRouter(&router);
  // The page window lists its page views with their pages.
  for (int i = 0; i < 12; ++i)
    s.document.GetPage(i)->AddPageView(s.window.Place(i, 10, 10 + 320 * i, 1.0, &s.view));
  CReader_Page* page = s.document.GetPage(3);
  for (FakeAnnot* a : {&first, &none, &last}) page->InsertAnnotObject(a, -1);
  IAccessible* first_object = Reader_CreateDocumentAccessible(&s.window);
  IAccessible* last_object = Reader_CreateDocumentAccessible(&s.window);
  router.objects[&first] = first_object;
  router.objects[&last] = last_object;
  IAccessible* page3 = s.PageObject(3);

  LONG count = -1;
  ASSERT_EQ(page3->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  IDispatch* child = nullptr;
  ASSERT_EQ(page3->get_accChild(Id(2), &child), S_OK);
  EXPECT_EQ(child, static_cast<IDispatch*>(last_object));
  child->Release();
  EXPECT_EQ(page3->get_accChild(Id(3), &child), E_INVALIDARG);
  // The identifier is read whatever the variant's type says.
  VARIANT typed_wrong = Id(1);
  typed_wrong.vt = VT_I2;
  ASSERT_EQ(page3->get_accChild(typed_wrong, &child), S_OK);
  EXPECT_EQ(child, static_cast<IDispatch*>(first_object));
  child->Release();

  const struct {
    const char* what;
    IAccessible* from;
    LONG direction;
    LONG start;
    HRESULT result;
    IUnknown* found;  // null: VT_EMPTY
  } cases[] = {
      {"next", page3, NAVDIR_NEXT, 0, S_OK, s.PageObject(4)},
      {"previous", page3, NAVDIR_PREVIOUS, 0, S_OK, s.PageObject(2)},
      {"next from the last page", s.PageObject(11), NAVDIR_NEXT, 0, S_OK, nullptr},
      {"previous from the first page", s.PageObject(0), NAVDIR_PREVIOUS, 0, S_OK, nullptr},
      {"first child", page3, NAVDIR_FIRSTCHILD, 0, S_OK, first_object},
      {"last child", page3, NAVDIR_LASTCHILD, 0, S_OK, last_object},
      {"from a child", page3, NAVDIR_NEXT, 1, S_OK, nullptr},
      {"down", page3, NAVDIR_DOWN, 0, S_OK, nullptr},
      {"no such direction", page3, 9, 0, E_INVALIDARG, nullptr},
      {"direction 0", page3, 0, 0, E_INVALIDARG, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Var end;
    EXPECT_EQ(c.from->accNavigate(c.direction, Id(c.start), &end.v), c.result);
    if (!c.found) {
      EXPECT_EQ(end.v.vt, VT_EMPTY);
    } else {
      EXPECT_EQ(end.v.vt, VT_DISPATCH);
      EXPECT_EQ(static_cast<IUnknown*>(end.v.pdispVal), c.found);
    }
  }
  for (int i = 0; i < 12; ++i) s.document.GetPage(i)->RemovePageView(s.window.GetRegionPageView(i));
  for (IAccessible* object : {first_object, last_object}) {
    static_cast<CReader_AccessibleBase*>(object)->Disconnect();
    object->Release();
  }
}

TEST(Accessibility, FocusOfAPageDescribesTheFocusedWindowOrItsAnnotation) {
  Tree s;
  ASSERT_TRUE(s.parser);
  s.window.Place(0, 10, 10, 1.0, &s.view);
  IAccessible* page0 = s.PageObject(0);
  HWND other = s.ui.CreateTopLevel(u"Other", DefWindowProcW, {0, 700, 200, 800});
  SetFocus(other);
  ASSERT_EQ(GetFocus(), other);
  Var focus;
  EXPECT_EQ(page0->get_accFocus(&focus.v), S_OK);
  ASSERT_EQ(focus.v.vt, VT_DISPATCH);
  IAccessible* expected = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(other, static_cast<DWORD>(OBJID_WINDOW), IID_IAccessible,
                                       reinterpret_cast<void**>(&expected)),
            S_OK);
  Var role, expected_role;
  auto* got = static_cast<IAccessible*>(static_cast<IDispatch*>(focus.v.pdispVal));
  IAccessible* got_accessible = nullptr;
  ASSERT_EQ(got->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&got_accessible)), S_OK);
  got_accessible->get_accRole(Id(0), &role.v);
  expected->get_accRole(Id(0), &expected_role.v);
  EXPECT_EQ(role.v.lVal, expected_role.v.lVal);
  got_accessible->Release();
  expected->Release();

  // The page window has the focus, no annotation has: the page itself.
  SetFocus(s.hwnd);
  Var self;
  EXPECT_EQ(page0->get_accFocus(&self.v), S_OK);
  EXPECT_EQ(self.v.vt, VT_I4);
  EXPECT_EQ(self.v.lVal, CHILDID_SELF);
  DestroyWindow(other);
}

TEST(Accessibility, ClientReferencesOutliveThePageView) {
  Tree s;
  ASSERT_TRUE(s.parser);
  auto page_view = std::make_unique<CReader_PageView>(s.document.GetPage(0), &s.window, nullptr);
  auto* object = static_cast<IAccessible*>(page_view->GetAccessible());
  ASSERT_NE(object, nullptr);

  // Interfaces: the three the object is, nothing else.
  for (const IID* iid : {&IID_IAccessible, &IID_IDispatch, &IID_IUnknown}) {
    void* out = nullptr;
    ASSERT_EQ(object->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(object));
    object->Release();
  }
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_IEnumVARIANT, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  BSTR help = nullptr;
  LONG topic = 0;
  EXPECT_EQ(object->get_accHelp(Id(0), &help), E_NOTIMPL);
  EXPECT_EQ(object->get_accHelpTopic(&help, Id(0), &topic), E_NOTIMPL);
  EXPECT_EQ(object->get_accName(Id(0), &help), E_NOTIMPL);
  EXPECT_EQ(object->get_accChildCount(nullptr), E_INVALIDARG);

  // A client keeps a reference; the page view goes.
  EXPECT_EQ(object->AddRef(), 2u);
  page_view.reset();
  LONG count = 0;
  Var state;
  EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(object->get_accState(Id(0), &state.v), CO_E_OBJNOTCONNECTED);
  // Not connected comes before the null output.
  EXPECT_EQ(object->get_accChildCount(nullptr), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(object->get_accHelp(Id(0), &help), E_NOTIMPL);
  EXPECT_EQ(object->Release(), 0u);  // freed here; the sanitizer build checks it
}

TEST(Accessibility, DescriptionsWithoutADocumentAreEmpty) {
  Tree s;
  ASSERT_TRUE(s.parser);
  view_test::FakePageWindow lone(&s.document);  // no document view
  IAccessible* object = Reader_CreateDocumentAccessible(&lone);
  BSTR text = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(object->get_accDescription(Id(0), &text), S_FALSE);
  EXPECT_EQ(text, nullptr);
  LONG count = -1;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  static_cast<CReader_AccessibleBase*>(object)->Disconnect();
  object->Release();
}

TEST(Accessibility, FactoriesAnswerOneReferenceAndOneReleaseFreesTheObject) {
  Tree s;
  ASSERT_TRUE(s.parser);
  CReader_PageView* pv = s.window.GetRegionPageView(0);
  ASSERT_NE(pv, nullptr);
  ScopedTestAllocator allocator;
  const int before = allocator.live();
  CReader_DocumentAccessible* document = Reader_CreateDocumentAccessible(&s.window);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(allocator.live(), before + 1);
  EXPECT_EQ(document->AddRef(), 2u);
  EXPECT_EQ(document->Release(), 1u);
  EXPECT_EQ(document->Release(), 0u);
  CReader_PageAccessible* page = Reader_CreatePageAccessible(pv);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->AddRef(), 2u);
  EXPECT_EQ(page->Release(), 1u);
  page->Disconnect();
  EXPECT_EQ(page->Release(), 0u);
  EXPECT_EQ(allocator.live(), before);
}

TEST(Accessibility, AFailedAllocationAnswersNullAndThePageViewKeepsNoObject) {
  Tree s;
  ASSERT_TRUE(s.parser);
  CReader_Page* page = s.document.GetPage(0);
  ASSERT_NE(page, nullptr);
  ScopedTestAllocator allocator;
  allocator.FailAll(true);
  EXPECT_EQ(Reader_CreateDocumentAccessible(&s.window), nullptr);
  EXPECT_EQ(Reader_CreatePageAccessible(nullptr), nullptr);
  {
    CReader_PageView pv(page, &s.window, nullptr);
    EXPECT_EQ(pv.GetAccessible(), nullptr);
  }  // and its destructor releases nothing
  allocator.FailAll(false);
}

}  // namespace access_test
