// Page coordinates of the book view and the view service: the page matrix
// in every rotation, the service's answers before the module, without a
// book and with one, the visible part of a page and centring a page point.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/objects/application/creader_app.h"
#include "epub/cepub_document.h"
#include "epub/cepub_engine.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_module.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/tests/epub_fake_engine.h"
#include "epub/tests/epub_module_fixture.h"
#include "epub/view/cepub_view.h"
#include "epub/view/cepub_viewservice.h"
#include "epub/view/epub_pagematrix.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"

namespace epub_viewservice_test {
namespace {

TEST(EpubPageMatrix, EveryRotationPlacesTheBoxOnTheRectangleAndMapsBack) {
  const KL_RECT rect{10, 20, 110, 170};  // 100 x 150
  const YS_FloatRect box{5, 7, 205, 307};
  const float bw = 200, bh = 300;
  // Where the box's top-left corner (x0, y1) lands, turned clockwise.
  const struct {
    int32_t rotation;
    float x, y;
  } corners[] = {{0, 10, 20}, {1, 110, 20}, {2, 110, 170}, {3, 10, 170}};
  for (const auto& c : corners) {
    SCOPED_TRACE(c.rotation);
    const CKL_Matrix m = EPUB_PageMatrix(rect, box, c.rotation);
    float x = box.x0, y = box.y1;
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, c.x, 1e-3);
    EXPECT_NEAR(y, c.y, 1e-3);
    // The box fills the rectangle: its four corners map onto the corners.
    float l = box.x0, r = box.x1, t = box.y1, b = box.y0;
    m.TransformRect(l, r, t, b);
    EXPECT_NEAR(l, 10, 1e-3);
    EXPECT_NEAR(r, 110, 1e-3);
    EXPECT_NEAR(b, 20, 1e-3);
    EXPECT_NEAR(t, 170, 1e-3);
    CKL_Matrix back;
    back.SetReverse(m);
    float px = box.x0 + bw * 0.25f, py = box.y0 + bh * 0.75f;
    float qx = px, qy = py;
    m.TransformPoint(qx, qy);
    back.TransformPoint(qx, qy);
    EXPECT_NEAR(qx, px, 1e-3);
    EXPECT_NEAR(qy, py, 1e-3);
  }
  // At r = 1 the page's top-left corner (0, bh) of a box at the origin is
  // the rectangle's top-right corner.
  const CKL_Matrix m = EPUB_PageMatrix(rect, {0, 0, bw, bh}, 1);
  float x = 0, y = bh;
  m.TransformPoint(x, y);
  EXPECT_NEAR(x, 110, 1e-3);
  EXPECT_NEAR(y, 20, 1e-3);
  // A box without area maps nothing.
  const CKL_Matrix none = EPUB_PageMatrix(rect, {3, 3, 3, 9}, 0);
  EXPECT_EQ(none.a, 1);
  EXPECT_EQ(none.e, 0);
}

using EpubViewService = epub_module_fixture::EpubBooks;

TEST_F(EpubViewService, AnswersWithoutTheModuleWithoutABookAndWithOne) {
  CEPUB_ViewService none(&app_);
  EXPECT_EQ(none.GetCurrentPage(), 0) << "no book list yet";
  EXPECT_EQ(none.GetFirstVisiblePage(), 0);
  EXPECT_EQ(none.GetPageCount(), 0);
  EXPECT_EQ(none.GetDocument(), nullptr);
  EXPECT_EQ(none.GetVisiblePageArea(0).right, 0);
  none.CenterPagePoint(0, 1, 1);

  MakeModule();
  IEPUB_ViewService* service = module_->GetService()->GetViewService();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service, module_->GetService()->GetViewService()) << "made once";
  EXPECT_EQ(service->GetCurrentPage(), -1);
  EXPECT_EQ(service->GetFirstVisiblePage(), -1);
  EXPECT_EQ(service->GetPageCount(), 0);

  EPUB_BookRecord* book = OpenBook("service.epub", 400, 300);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(service->GetCurrentPage(), -1) << "open but not current";
  module_->GetBooks()->SetCurrent(book->document.get());
  EXPECT_EQ(service->GetPageCount(), 7);
  EXPECT_EQ(service->GetCurrentPage(), 0);
  EXPECT_EQ(service->GetFirstVisiblePage(), 0);
  EXPECT_EQ(service->GetDocument(), book->document->GetEngineDocument());
  EXPECT_EQ(service->GetCurrentPageHandle(), book->document->GetPage(0));

  // The page as the view shows it: the visible part in page points lies
  // inside the page box; a page far below the window shows nothing.
  CKL_FloatRect area = service->GetVisiblePageArea(0);
  EXPECT_GE(area.left, -0.01f);
  EXPECT_LE(area.right, epub_fake::Get().page_width + 0.01f);
  EXPECT_GT(area.top, area.bottom);
  const CKL_FloatRect hidden = service->GetVisiblePageArea(6);
  EXPECT_EQ(hidden.right - hidden.left, 0);
  EXPECT_EQ(hidden.top - hidden.bottom, 0);
}

TEST_F(EpubViewService, CenteringAPagePointTurnsThePageAndScrollsOnlyWhatDoesNotFit) {
  MakeModule();
  // Small pages in one column: the whole content fits the window.
  EPUB_BookRecord* book = OpenBook("centre.epub", 700, 700);
  ASSERT_NE(book, nullptr);
  module_->GetBooks()->SetCurrent(book->document.get());
  CEPUB_View* view = book->view.get();
  CEPUB_LayoutEngine* engine = view->GetEngine();
  engine->SetPageMode(1, 2);
  view->SetZoom(1, 0.1);
  ASSERT_LE(engine->GetContentHeight(), 700);
  IEPUB_ViewService* service = module_->GetService()->GetViewService();
  const int32_t x = engine->GetScrollX(), y = engine->GetScrollY();
  service->CenterPagePoint(3, 10, 10);
  EXPECT_EQ(engine->GetCurrentPage(), 3);
  EXPECT_EQ(engine->GetScrollX(), x);
  EXPECT_EQ(engine->GetScrollY(), y);
  service->CenterPagePoint(99, 10, 10);
  EXPECT_EQ(engine->GetCurrentPage(), 6) << "beyond the last: the last";

  // Zoomed in the point comes to the middle of the window.
  view->SetZoom(1, 4.0);
  view->UpdateScrollBars();
  service->CenterPagePoint(6, 100, 100);
  int32_t px = 0, py = 0;
  ASSERT_TRUE(view->PageToDevice(6, 100, 100, &px, &py));
  RECT client{};
  ::GetClientRect(view->GetSafeHwnd(), &client);
  EXPECT_NEAR(px, client.right / 2, 1);
  EXPECT_NEAR(py, client.bottom / 2, 1);
}

}  // namespace
}  // namespace epub_viewservice_test
