// The page view over a fake page window whose matrices come from the real
// pages of the views fixture (rotations 0, 90, 180, 270; crop boxes offset
// from the media boxes): conversions, the annotation under a point,
// destinations and invalidation.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_dictionary.h"

namespace page_view_test {

using view_test::FakeAnnot;
using view_test::NameOf;
using view_test::ViewSetup;

// Every crop box of the fixture.
constexpr float kLeft = 20, kBottom = 30, kRight = 320, kTop = 230;

// The view setup with an application whose annotation router is the fake.
struct RoutedViewSetup : ViewSetup {
  RoutedViewSetup() { f.app.SetAnnotEventRouter(&router); }

  app_test::AppFixture f;
  view_test::FakeRouter router;
};

TEST(PageView, PageCornersMapToRegionCornersAndBack) {
  // The page-space corner shown at the region's top-left for each /Rotate.
  const struct {
    int32_t page;
    float x, y;
  } top_left[] = {{0, kLeft, kTop}, {1, kLeft, kBottom}, {2, kRight, kBottom}, {3, kRight, kTop}};
  for (const auto& c : top_left) {
    for (double zoom : {0.5, 1.0, 2.0}) {
      SCOPED_TRACE("page " + std::to_string(c.page) + " zoom " + std::to_string(zoom));
      ViewSetup s;
      ASSERT_TRUE(s.parser);
      CReader_PageView* pv = s.window.Place(c.page, 30, 40, zoom);
      KL_RECT r;
      pv->GetPageRect(&r);
      int32_t x = -1, y = -1;
      pv->PageToDevice(c.x, c.y, &x, &y);
      EXPECT_EQ(x, r.left);
      EXPECT_EQ(y, r.top);
      // The opposite corner goes to the bottom-right.
      pv->PageToDevice(kLeft + kRight - c.x, kBottom + kTop - c.y, &x, &y);
      EXPECT_EQ(x, r.right);
      EXPECT_EQ(y, r.bottom);
      float px = 0, py = 0;
      pv->DeviceToPage(r.left, r.top, &px, &py);
      EXPECT_NEAR(px, c.x, 0.01);
      EXPECT_NEAR(py, c.y, 0.01);
      pv->DeviceToPage(r.right, r.bottom, &px, &py);
      EXPECT_NEAR(px, kLeft + kRight - c.x, 0.01);
      EXPECT_NEAR(py, kBottom + kTop - c.y, 0.01);
      // The whole crop box covers the region, both ways.
      KL_RECT device{};
      pv->PageRectToDevice(CKL_FloatRect(kLeft, kRight, kBottom, kTop), &device);
      EXPECT_EQ(device.left, r.left);
      EXPECT_EQ(device.top, r.top);
      EXPECT_EQ(device.right, r.right);
      EXPECT_EQ(device.bottom, r.bottom);
      CKL_FloatRect page;
      EXPECT_EQ(pv->DeviceRectToPage(r.left, r.top, r.right, r.bottom, &page), 0);
      EXPECT_NEAR(page.left, kLeft, 0.01);
      EXPECT_NEAR(page.right, kRight, 0.01);
      EXPECT_NEAR(page.bottom, kBottom, 0.01);
      EXPECT_NEAR(page.top, kTop, 0.01);
    }
  }
}

TEST(PageView, LayoutRotationTurnsThePageClockwise) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  s.window.rotation = 1;
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0);
  KL_RECT r;
  pv->GetPageRect(&r);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 300);
  int32_t x = -1, y = -1;
  pv->PageToDevice(kLeft, kBottom, &x, &y);
  EXPECT_EQ(x, r.left);
  EXPECT_EQ(y, r.top);
}

TEST(PageView, PageToDeviceAddsHalfAndTruncatesTowardZero) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  // Page 0 at zoom 1 with the crop box's top-left at (-100, 0): device x is
  // page x - 120, device y is 230 - page y.
  CReader_PageView* pv = s.window.Place(0, -100, 0, 1.0);
  const struct {
    float x, y;
    int32_t dx, dy;
  } cases[] = {
      {130.5f, 219.5f, 11, 11},                           // exactly between two pixels: rounds up
      {130.4f, 219.6f, 10, 10}, {114.5f, 230.0f, -5, 0},  // -5.5 + 0.5 = -5
      {114.3f, 230.0f, -5, 0},                            // -5.7 + 0.5 = -5.2, toward zero
      {119.6f, 229.6f, 0, 0},                             // -0.4 + 0.5 = 0.1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    int32_t x = 99, y = 99;
    pv->PageToDevice(c.x, c.y, &x, &y);
    EXPECT_EQ(x, c.dx);
    EXPECT_EQ(y, c.dy);
  }
  KL_RECT r{};
  pv->PageRectToDevice(CKL_FloatRect(130.5f, 140.4f, 200.0f, 219.5f), &r);
  EXPECT_EQ(r.left, 11);
  EXPECT_EQ(r.right, 20);
  EXPECT_EQ(r.top, 11);
  EXPECT_EQ(r.bottom, 30);
}

TEST(PageView, HeldMatrixAnswersOnlyForItsRegionAndWhileHeld) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  CReader_PageView* pv = s.window.Place(0, -100, 0, 1.0);
  CReader_PageView* other = s.window.Place(1, 0, 0, 1.0);
  // Without a hold, page x 130.5 is device x 11 (x - 120, rounded up).
  const auto device_x = [](CReader_PageView* view) {
    int32_t x = 99, y = 99;
    view->PageToDevice(130.5f, 219.5f, &x, &y);
    return x;
  };
  ASSERT_EQ(device_x(pv), 11);
  const int32_t other_x = device_x(other);
  const CKL_Matrix doubled(2, 0, 0, -2, 0, 500);
  const CKL_Matrix shifted(1, 0, 0, -1, 1000, 500);
  {
    const CReader_PageView::MatrixHold hold(pv, s.window.GetRegion(0), doubled);
    EXPECT_EQ(device_x(pv), 261);
    CKL_Matrix matrix;
    ASSERT_EQ(pv->GetPageMatrix(matrix), 1);
    EXPECT_EQ(matrix.a, 2);
    // Another page view is not held; a hold for another region is ignored.
    EXPECT_EQ(device_x(other), other_x);
    {
      const CReader_PageView::MatrixHold wrong(other, s.window.GetRegion(0), shifted);
      EXPECT_EQ(device_x(other), other_x);
      const CReader_PageView::MatrixHold inner(pv, s.window.GetRegion(0), shifted);
      EXPECT_EQ(device_x(pv), 1131);
    }
    EXPECT_EQ(device_x(pv), 261);
  }
  EXPECT_EQ(device_x(pv), 11);
  EXPECT_EQ(device_x(other), other_x);
  // A page no longer laid out has no matrix, held or not.
  const CReader_PageView::MatrixHold hold(pv, s.window.GetRegion(0), doubled);
  s.window.Drop(0);
  CKL_Matrix matrix(7, 7, 7, 7, 7, 7);
  EXPECT_EQ(pv->GetPageMatrix(matrix), 0);
  EXPECT_EQ(matrix.a, 7);
}

TEST(PageView, PageNoLongerLaidOutAnswersNothing) {
  RoutedViewSetup s;
  ASSERT_TRUE(s.parser);
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0, &s.view);
  FakeAnnot annot("a", "Square", kReaderAnnotKindOther);
  CReader_Page* page = s.document.GetPage(0);
  page->InsertAnnotObject(&annot, -1);
  s.router.boxes[&annot] = RECT{0, 0, 100, 100};
  ASSERT_EQ(pv->GetAnnotAtPoint(5, 5, nullptr), &annot);
  s.window.Drop(0);

  CKL_Matrix matrix(7, 7, 7, 7, 7, 7);
  EXPECT_EQ(pv->GetPageMatrix(matrix), 0);
  EXPECT_EQ(matrix.a, 7);
  int32_t x = 99, y = 98;
  pv->PageToDevice(100, 100, &x, &y);
  EXPECT_EQ(x, 99);
  EXPECT_EQ(y, 98);
  float fx = 9, fy = 8;
  pv->DeviceToPage(10, 10, &fx, &fy);
  EXPECT_EQ(fx, 9);
  EXPECT_EQ(fy, 8);
  KL_RECT r{1, 2, 3, 4};
  pv->PageRectToDevice(CKL_FloatRect(0, 10, 0, 10), &r);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.bottom, 4);
  CKL_FloatRect fr(5, 6, 7, 8);
  EXPECT_EQ(pv->DeviceRectToPage(0, 0, 10, 10, &fr), 0);
  EXPECT_EQ(fr.left, 5);
  EXPECT_EQ(fr.top, 8);

  pv->GetPageRect(&r);
  EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
  fr = CKL_FloatRect(5, 6, 7, 8);
  pv->GetVisiblePageRect(&fr);
  EXPECT_TRUE(fr.left == 0 && fr.right == 0 && fr.bottom == 0 && fr.top == 0);
  pv->GetPageBounds(&r);
  EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
  EXPECT_EQ(pv->GetPageWidth(), 0);
  EXPECT_EQ(pv->GetRegionData(), nullptr);
  EXPECT_NE(pv->GetCorePage(), nullptr);  // the page's, laid out or not
  CReader_ViewDest dest;
  EXPECT_EQ(pv->GetDestination(&dest), 0);
  EXPECT_EQ(pv->GetAnnotAtPoint(5, 5, nullptr), nullptr);
  pv->InvalidatePageRects({CKL_FloatRect(0, 10, 0, 10)});
  pv->InvalidateAnnotRect(&annot);
  EXPECT_TRUE(s.window.log.empty());
}

TEST(PageView, VisiblePageRectIsThePartInsideTheClientArea) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  s.window.client = KL_RECT{0, 0, 100, 150};
  // Page 0 at zoom 1 from (-50, -20): the client shows page x 70 .. 170 and
  // page y 60 .. 210.
  CReader_PageView* pv = s.window.Place(0, -50, -20, 1.0);
  CKL_FloatRect visible;
  pv->GetVisiblePageRect(&visible);
  EXPECT_NEAR(visible.left, 70, 0.01);
  EXPECT_NEAR(visible.right, 170, 0.01);
  EXPECT_NEAR(visible.bottom, 60, 0.01);
  EXPECT_NEAR(visible.top, 210, 0.01);
}

// The annotation drawn last (the page's list read from its end) is the one
// clicked where boxes meet, form fields included: a square drawn under a
// field took the field's clicks, as the focus order puts fields first.
TEST(PageView, AnnotAtPointTakesTheTopmostInDrawingOrderWithinItsBox) {
  RoutedViewSetup s;
  ASSERT_TRUE(s.parser);
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0);
  CReader_Page* page = s.document.GetPage(0);
  FakeAnnot square("square", "Square", kReaderAnnotKindOther);
  FakeAnnot field("field", "Widget", kReaderAnnotKindWidget);
  FakeAnnot note("note", "Text", kReaderAnnotKindOther);
  FakeAnnot refusing("refusing", "Circle", kReaderAnnotKindOther);
  for (FakeAnnot* a : {&square, &field, &note, &refusing}) page->InsertAnnotObject(a, -1);
  s.router.boxes[&square] = RECT{0, 0, 40, 40};
  s.router.boxes[&field] = RECT{10, 10, 20, 20};
  s.router.boxes[&note] = RECT{15, 15, 30, 30};
  s.router.boxes[&refusing] = RECT{50, 50, 60, 60};
  s.router.refusing[&refusing] = 1;
  const struct {
    int32_t x, y;
    const char* subtype;
    const char* found;
  } cases[] = {
      {12, 12, nullptr, "field"},   // the field drawn over the square
      {10, 10, nullptr, "field"},   // left and top edges belong to the box
      {20, 12, nullptr, "square"},  // right edge of the field excluded
      {16, 16, nullptr, "note"},    // drawn last of the three
      {35, 35, nullptr, "square"}, {16, 16, "Widget", "field"},  // subtype filter
      {16, 16, "", "note"},                                      // an empty filter takes any
      {16, 16, "Circle", "null"},  {55, 55, nullptr, "null"},    // the router's HitTest refuses it
      {45, 45, nullptr, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(NameOf(pv->GetAnnotAtPoint(c.x, c.y, c.subtype)), c.found);
  }
  s.f.app.SetAnnotEventRouter(nullptr);
  EXPECT_EQ(pv->GetAnnotAtPoint(16, 16, nullptr), nullptr);
}

// A router whose view boxes are page rectangles turned into device space by
// the page view, as the handlers' boxes are.
class PageBoxRouter : public view_test::FakeRouter {
 public:
  RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override {
    KL_RECT box{0, 0, 0, 0};
    page_view->PageRectToDevice(page_boxes[annot], &box);
    return RECT{box.left, box.top, box.right, box.bottom};
  }

  std::map<CReader_Annot*, CKL_FloatRect> page_boxes;
};

// The page matrix is worked out once for a point, not once for every
// annotation's box: on a page of thousands of comments each click and
// mouse move paid for the layout's matrix thousands of times. The boxes,
// and so the answers, stay those of the unheld matrix.
TEST(PageView, AnnotAtPointWorksOutThePageMatrixOncePerPoint) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  app_test::AppFixture f;
  PageBoxRouter router;
  f.app.SetAnnotEventRouter(&router);
  CReader_PageView* pv = s.window.Place(0, -100, 0, 1.0);
  CReader_Page* page = s.document.GetPage(0);
  std::vector<std::unique_ptr<FakeAnnot>> annots;
  for (int i = 0; i < 50; ++i) {
    annots.push_back(
        std::make_unique<FakeAnnot>("n" + std::to_string(i), "Text", kReaderAnnotKindOther));
    page->InsertAnnotObject(annots.back().get(), -1);
    const float left = kLeft + 5.0f * static_cast<float>(i);
    router.page_boxes[annots.back().get()] = CKL_FloatRect(left, left + 20, kTop - 20, kTop);
  }
  // Page x runs from the crop box's left, 100 pixels off to the left.
  int32_t x = 0, y = 0;
  pv->PageToDevice(kLeft + 5 * 49 + 1, kTop - 1, &x, &y);
  const struct {
    int32_t x;
    const char* found;
  } cases[] = {{x, "n49"}, {x - 5, "n48"}, {x + 20, "null"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const int32_t asks = s.window.geometry_asks;
    EXPECT_EQ(NameOf(pv->GetAnnotAtPoint(c.x, y, nullptr)), c.found);
    EXPECT_LE(s.window.geometry_asks - asks, 1);
  }
  // The view's own answer is the unheld one afterwards.
  const int32_t asks = s.window.geometry_asks;
  pv->PageToDevice(kLeft, kTop, &x, &y);
  EXPECT_EQ(s.window.geometry_asks - asks, 1);
  f.app.SetAnnotEventRouter(nullptr);
}

TEST(PageView, GuidesKeepEqualPositionsInInsertionOrder) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0);
  EXPECT_EQ(pv->AddHorizontalGuide(100), 0);
  EXPECT_EQ(pv->AddHorizontalGuide(50), 0);
  EXPECT_EQ(pv->AddHorizontalGuide(100), 2);
  EXPECT_EQ(pv->AddVerticalGuide(7), 0);
  EXPECT_EQ(pv->FindHorizontalGuideNear(100.5f, 3, 3), -1);  // a = b: exact only
  EXPECT_NE(pv->FindHorizontalGuideNear(100, 3, 3), -1);
  EXPECT_EQ(pv->FindHorizontalGuideNear(51, 0, 4), 0);
  EXPECT_EQ(pv->FindVerticalGuide(7), 0);
  EXPECT_EQ(pv->FindVerticalGuide(100), -1);
  pv->RemoveHorizontalGuide(5);
  EXPECT_EQ(pv->HorizontalGuides().GetCount(), 3);
  pv->ClearGuides();
  EXPECT_EQ(pv->HorizontalGuides().GetCount() + pv->VerticalGuides().GetCount(), 0);
}

TEST(PageView, DestinationKindFollowsTheZoomMode) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  s.window.client = KL_RECT{0, 0, 100, 150};
  s.window.zoom = 1.5;
  // Visible part: page x 70 .. 170, page y 60 .. 210.
  CReader_PageView* pv = s.window.Place(0, -50, -20, 1.0);
  const struct {
    int32_t mode;
    int32_t kind;
    std::vector<float> params;
  } cases[] = {
      {3, 2, {}},
      {4, 3, {210}},
      {5, 4, {70}},
      {6, 5, {70, 60, 170, 210}},
      {7, 7, {210}},
      {8, 1, {70, 210, 1.5f}},
      {1, 1, {70, 210, 1.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    s.window.zoom_mode = c.mode;
    CReader_ViewDest dest;
    ASSERT_EQ(pv->GetDestination(&dest), static_cast<int32_t>(c.params.size()));
    EXPECT_EQ(dest.kind, c.kind);
    for (size_t i = 0; i < c.params.size(); ++i) EXPECT_NEAR(dest.params[i], c.params[i], 0.01);
  }
}

TEST(PageView, GoToDestinationBuildsTheArrayForTheView) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  CReader_PageView* pv = s.window.Place(1, 0, 0, 1.0);
  const std::string ref =
      std::to_string(s.document.GetPDFDocument()->PageDictAt(1)->GetObjNum()) + " 0 R";
  const float p4[] = {1, 2, 3, 4};
  const struct {
    int32_t kind;
    int32_t count;
    const char* tail;
  } cases[] = {
      {1, 3, " /XYZ 1 2 3]"},
      {2, 0, " /Fit]"},
      {3, 1, " /FitH 1]"},
      {4, 1, " /FitV 1]"},
      {5, 4, " /FitR 1 2 3 4]"},
      {6, 2, " 1 2]"},
      {7, 1, " /FitBH 1]"},
      {8, 1, " 1]"},
      {9, 0, "]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    s.window.log.clear();
    EXPECT_EQ(pv->GoToDestination(c.kind, p4, c.count), 1);
    ASSERT_EQ(s.window.log.size(), 1u);
    EXPECT_EQ(s.window.log[0], "go to 1 [" + ref + c.tail);
  }
  // A NaN parameter is a null ("keep the current value").
  const float with_nan[] = {std::numeric_limits<float>::quiet_NaN(), 2, 3};
  s.window.log.clear();
  pv->GoToDestination(1, with_nan, 3);
  EXPECT_EQ(s.window.log, (std::vector<std::string>{"go to 1 [" + ref + " /XYZ null 2 3]"}));
  s.window.log.clear();
  pv->NavigateTo(2, nullptr, 0);
  EXPECT_EQ(pv->GoToPage(), 1);
  EXPECT_EQ(s.window.log, (std::vector<std::string>{"go to 1 [" + ref + " /Fit]", "go to 1 null"}));

  // A page the core document does not have is named by the integer 0.
  CReader_Page beyond(&s.document, 99);
  CReader_PageView stray(&beyond, &s.window, nullptr);
  s.window.log.clear();
  stray.GoToDestination(2, nullptr, 0);
  EXPECT_EQ(s.window.log, (std::vector<std::string>{"go to 99 [0 /Fit]"}));
}

// A box inside one of the last few sent in the same call adds nothing to
// the area to paint and is not sent again; every other one is, in order
// (one that only overlaps, one past the remembered few); a page box turned
// round is the box its corners span.
TEST(PageView, InvalidationSendsNoBoxAnEarlierOneOfTheCallHolds) {
  RoutedViewSetup s;
  ASSERT_TRUE(s.parser);
  // Page 0 at zoom 1 from (0, 0): device x = page x - 20, y = 230 - page y.
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0);
  std::vector<CKL_FloatRect> rects = {
      CKL_FloatRect(30, 40, 200, 220),  // 10,10,20,30
      CKL_FloatRect(30, 40, 200, 220),  // the same: held
      CKL_FloatRect(32, 38, 205, 215),  // inside: held
      CKL_FloatRect(35, 45, 190, 225),  // overlapping only
      CKL_FloatRect(38, 32, 205, 215),  // turned round: sent
  };
  for (int i = 0; i < 8; ++i) rects.push_back(CKL_FloatRect(100 + 10 * i, 105 + 10 * i, 100, 105));
  rects.push_back(CKL_FloatRect(31, 39, 201, 219));  // the first is no longer remembered
  pv->InvalidatePageRects(rects);
  std::vector<std::string> want = {"invalidate 10,10,20,30 erase", "invalidate 15,5,25,40 erase"};
  for (int i = 0; i < 8; ++i)
    want.push_back("invalidate " + std::to_string(80 + 10 * i) + ",125," +
                   std::to_string(85 + 10 * i) + ",130 erase");
  want.push_back("invalidate 11,11,19,29 erase");
  EXPECT_EQ(s.window.log, want);
  // Another call remembers nothing of this one.
  s.window.log.clear();
  pv->InvalidatePageRects({CKL_FloatRect(30, 40, 200, 220)});
  EXPECT_EQ(s.window.log, (std::vector<std::string>{"invalidate 10,10,20,30 erase"}));
}

TEST(PageView, InvalidationAndHighlightsGoToTheWindowInDeviceSpace) {
  RoutedViewSetup s;
  ASSERT_TRUE(s.parser);
  // Page 0 at zoom 1 from (0, 0): device x = page x - 20, y = 230 - page y.
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0);
  pv->InvalidatePageRects({CKL_FloatRect(30, 40, 200, 220)});
  FakeAnnot square("square", "Square", kReaderAnnotKindOther);
  FakeAnnot link("link", "Link", kReaderAnnotKindLink);
  CReader_Page* page = s.document.GetPage(0);
  page->InsertAnnotObject(&square, -1);
  page->InsertAnnotObject(&link, -1);
  s.router.boxes[&square] = RECT{1, 2, 3, 4};
  s.router.boxes[&link] = RECT{5, 6, 7, 8};
  pv->InvalidateAnnotsOfType("Link");
  pv->InvalidateAnnotsOfType(nullptr);
  EXPECT_EQ(s.window.log,
            (std::vector<std::string>{"invalidate 10,10,20,30 erase", "invalidate 5,6,7,8 erase",
                                      "invalidate 5,6,7,8 erase", "invalidate 1,2,3,4 erase"}));

  s.window.log.clear();
  pv->HighlightRects(nullptr, {CKL_FloatRect(30, 40, 200, 220)}, 1, 0);
  CReader_PageRegion* region = s.window.Region(0);
  ASSERT_EQ(region->highlights.size(), 1u);
  EXPECT_EQ(region->highlights[0].left, 10);
  EXPECT_EQ(region->highlights[0].bottom, 30);
  pv->HighlightRects(nullptr, {CKL_FloatRect(30, 40, 200, 220)}, 0, 0);
  EXPECT_TRUE(region->highlights.empty());
  EXPECT_EQ(s.window.log,
            (std::vector<std::string>{"invalidate 10,10,20,30", "invalidate 10,10,20,30 erase"}));
}

// While batches live the boxes wait; when the outermost ends each window
// gets its boxes in the order they came. A page view no longer laid out by
// then, or destroyed, sends nothing; after the batch boxes go at once again.
TEST(PageView, ABatchSendsEachWindowItsBoxesWhenTheOutermostEnds) {
  RoutedViewSetup s;
  ASSERT_TRUE(s.parser);
  // Page 0 at zoom 1 from (0, 0): device x = page x - 20, y = 230 - page y.
  CReader_PageView* first = s.window.Place(0, 0, 0, 1.0);
  CReader_PageView* dropped = s.window.Place(2, 0, 600, 1.0);
  view_test::FakePageWindow other(&s.document);
  CReader_PageView* elsewhere = other.Place(0, 100, 0, 1.0);
  FakeAnnot square("square", "Square", kReaderAnnotKindOther);
  s.document.GetPage(0)->InsertAnnotObject(&square, -1);
  s.router.boxes[&square] = RECT{1, 2, 3, 4};
  {
    const CReader_PageView::BatchedInvalidation outer;
    first->InvalidatePageRects({CKL_FloatRect(30, 40, 200, 220)});
    {
      const CReader_PageView::BatchedInvalidation inner;
      elsewhere->InvalidatePageRects({CKL_FloatRect(30, 40, 200, 220)});
      dropped->InvalidatePageRects({CKL_FloatRect(30, 40, 200, 220)});
    }
    EXPECT_TRUE(s.window.log.empty());
    EXPECT_TRUE(other.log.empty());
    s.window.Drop(2);
    {
      CReader_PageView stray(s.document.GetPage(0), &s.window, s.window.Region(0));
      stray.InvalidatePageRects({CKL_FloatRect(100, 110, 100, 110)});
    }
    first->InvalidateAnnotRect(&square);
    first->InvalidatePageRects({CKL_FloatRect(40, 50, 200, 220)});
  }
  EXPECT_EQ(s.window.log,
            (std::vector<std::string>{"invalidate 10,10,20,30 erase", "invalidate 1,2,3,4 erase",
                                      "invalidate 20,10,30,30 erase"}));
  EXPECT_EQ(other.log, (std::vector<std::string>{"invalidate 110,10,120,30 erase"}));
  s.window.log.clear();
  first->InvalidateAnnotRect(&square);
  EXPECT_EQ(s.window.log, (std::vector<std::string>{"invalidate 1,2,3,4 erase"}));
}

// Page boxes a batch keeps are placed in the window when it ends, under one
// page matrix for each page view and where the page then stands; in each
// call a box that one just before it holds is still left out.
TEST(PageView, ABatchPlacesPageBoxesUnderOneMatrixWhereThePageStandsAtItsEnd) {
  RoutedViewSetup s;
  ASSERT_TRUE(s.parser);
  // Page 0 at zoom 1: device x = page x - 20 + left, y = 230 - page y.
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0);
  const int32_t asks = s.window.geometry_asks;
  {
    const CReader_PageView::BatchedInvalidation batch;
    for (int i = 0; i < 100; ++i) pv->InvalidatePageRects({CKL_FloatRect(30, 40, 200, 220)});
    pv->InvalidatePageRects({CKL_FloatRect(30, 60, 200, 220), CKL_FloatRect(35, 40, 205, 215)});
    EXPECT_EQ(s.window.geometry_asks, asks);
    s.window.Place(0, 100, 0, 1.0);
  }
  EXPECT_EQ(s.window.geometry_asks, asks + 1);
  std::vector<std::string> want(100, "invalidate 110,10,120,30 erase");
  want.push_back("invalidate 110,10,140,30 erase");
  EXPECT_EQ(s.window.log, want);
}

TEST(PageView, ObjectAtPointAsksTheCurrentToolUnlessTheWindowIsBusy) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  app_test::AppFixture f;
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0);
  EXPECT_EQ(pv->GetObjectAtPoint(1, 1), nullptr);  // no current tool
  int marker = 0;
  app_test::RecordingTool tool("Probe");
  app_test::RecordingInputHandler handler("Probe", &marker);
  Reader_SetCurrentToolPointer(&tool);
  EXPECT_EQ(pv->GetObjectAtPoint(1, 1), nullptr);  // a tool without input handler
  tool.input_handler = &handler;
  EXPECT_EQ(pv->GetObjectAtPoint(1, 1), &marker);
  s.window.busy = 1;
  EXPECT_EQ(pv->GetObjectAtPoint(1, 1), nullptr);
}

TEST(PageView, DestructionClearsTheDocumentsMouseReferences) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  app_test::AppFixture f;
  int marker = 0;
  app_test::RecordingTool tool("Probe");
  app_test::RecordingInputHandler handler("Probe", &marker);
  tool.input_handler = &handler;
  Reader_SetCurrentToolPointer(&tool);
  auto hovered = std::make_unique<CReader_PageView>(s.document.GetPage(0), &s.window, nullptr);
  auto other = std::make_unique<CReader_PageView>(s.document.GetPage(1), &s.window, nullptr);
  FakeAnnot annot("a", "Square", kReaderAnnotKindOther);
  s.document.SetHotItem(hovered.get());
  s.document.SetHoverAnnot(hovered.get(), &annot);
  app_test::Trace().clear();
  other.reset();  // neither reference is its own
  EXPECT_TRUE(app_test::Trace().empty());
  EXPECT_EQ(s.document.GetHotItem(), hovered.get());
  hovered.reset();
  EXPECT_EQ(s.document.GetHotItem(), nullptr);
  EXPECT_EQ(s.document.GetHoverPageView(), nullptr);
  EXPECT_EQ(app_test::Trace(), (std::vector<std::string>{"Probe:leave"}));
}

}  // namespace page_view_test

namespace page_view_test {

// A text model that finds text only in a 10-point square at (100, 200).
class SquareTextModel : public CReader_PageTextModel {
 public:
  int32_t GetTextRectAtPoint(float x, float y, CKL_FloatRect* out) override {
    if (x < 100 || x >= 110 || y < 200 || y >= 210) return 0;
    *out = CKL_FloatRect(100, 110, 200, 210);
    return 1;
  }
};

TEST(PageView, TextRectAtPointAsksThePagesTextModelInPageSpace) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  // Page 0 at zoom 1 from (0, 0): page (105, 205) is client (85, 25).
  CReader_PageView* pv = s.window.Place(0, 0, 0, 1.0);
  CKL_FloatRect rect;
  EXPECT_EQ(pv->GetTextRectAtPoint(85, 25, &rect), 0);  // no text model
  Reader_SetPageTextModelFactory(
      [](CPDF_Page*) -> CReader_PageTextModel* { return new SquareTextModel; });
  CReader_Page* page = s.document.GetPage(1);
  CReader_PageView* second = s.window.Place(1, 0, 0, 1.0);
  ASSERT_EQ(second->GetPage(), page);
  // Page 1 (/Rotate 90) at (0, 0): page (105, 205) is client (175, 85).
  EXPECT_EQ(second->GetTextRectAtPoint(175, 85, &rect), 1);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 210);
  EXPECT_EQ(second->GetTextRectAtPoint(10, 10, &rect), 0);
  s.window.Drop(1);
  EXPECT_EQ(second->GetTextRectAtPoint(175, 85, &rect), 0);
  Reader_SetPageTextModelFactory(nullptr);
}

}  // namespace page_view_test
