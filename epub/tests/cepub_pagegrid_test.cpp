// The page grid: rows and columns of the four page modes, zoom kinds, the
// reading position kept across zooms, row flipping in the single-row modes,
// the view history, and books whose pages measure 0 x 0.
#include "epub/layout/cepub_pagegrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "epub/layout/cepub_layoutengine.h"
#include "epub/tests/epub_layout_testing.h"

namespace {

using epub_layout_testing::EnginePtr;
using epub_layout_testing::Params;
using epub_layout_testing::Px;
using epub_layout_testing::Recorder;

class PageGridTest : public ::testing::Test {
 protected:
  void TearDown() override { epub_render::Uninstall(); }

  EnginePtr Make(std::vector<std::pair<float, float>> sizes, int32_t mode, int32_t columns,
                 bool cover, int32_t vw, int32_t vh, int32_t kind = kEpubZoomActualSize) {
    epub_render::Install(std::move(sizes));
    EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, false, 0));
    if (!engine) return engine;
    EPUB_LayoutParams p = Params(mode, kind);
    p.cover = cover;
    engine->SetParams(p);
    engine->SetListener(&recorder_);
    engine->SetViewSize(vw, vh);
    engine->SetPageMode(mode, columns);
    engine->GoToPage(0, false);
    return engine;
  }
  static CEPUB_PageGrid* Grid(const EnginePtr& e) {
    return static_cast<CEPUB_PageGrid*>(e->Mode());
  }

  epub_render::PageSource source_;
  Recorder recorder_;
};

TEST_F(PageGridTest, RowsAndColumnsOfTheFacingModes) {
  struct Case {
    int pages;
    int32_t mode, columns;
    bool cover, reverse;
    int32_t rows;
    std::vector<std::pair<int32_t, int32_t>> cells;  // row, column per page
  } cases[] = {
      {4, kEpubContinuousFacing, 2, true, false, 3, {{0, 1}, {1, 0}, {1, 1}, {2, 0}}},
      {5, kEpubContinuousFacing, 2, false, false, 3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
      {5, kEpubFacing, 3, false, true, 2, {{1, 1}, {1, 0}, {0, 2}, {0, 1}, {0, 0}}},
      {3, kEpubContinuousFacing, 2, true, true, 2, {{1, 1}, {1, 0}, {0, 1}}},
      {3, kEpubContinuous, 2, true, false, 3, {{0, 0}, {1, 0}, {2, 0}}},
      {1, kEpubFacing, 2, false, false, 1, {{0, 0}}},
  };
  for (const Case& c : cases) {
    epub_render::Install(std::vector<std::pair<float, float>>(c.pages, Px(100, 150)));
    EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, false, 0));
    EPUB_LayoutParams p = Params(kEpubSinglePage, kEpubZoomActualSize);
    p.cover = c.cover;
    engine->SetParams(p);
    engine->SetReverseOrder(c.reverse);
    engine->SetViewSize(500, 400);
    engine->SetPageMode(c.mode, c.columns);
    engine->GoToPage(0, false);
    CEPUB_PageGrid* grid = Grid(engine);
    EXPECT_EQ(grid->Rows(), c.rows) << c.pages << " pages, mode " << c.mode;
    for (int32_t i = 0; i < c.pages; ++i) {
      EXPECT_EQ(grid->RowOf(i), c.cells[i].first) << c.pages << " pages, page " << i;
      EXPECT_EQ(grid->ColumnOf(i), c.cells[i].second) << c.pages << " pages, page " << i;
    }
  }
}

TEST_F(PageGridTest, PageModesFollowTheColumnsAndTheBook) {
  EnginePtr one = Make({Px(100, 150)}, kEpubFacing, 2, false, 500, 400);
  EXPECT_EQ(one->GetPageMode(), kEpubSinglePage) << "one page is never facing";
  EXPECT_EQ(one->Params().facing, 0);

  EnginePtr book = Make(std::vector<std::pair<float, float>>(4, Px(100, 150)), kEpubContinuous, 2,
                        false, 500, 400, kEpubZoomFitVisible);
  book->SetPageMode(kEpubFacing, 2);
  EXPECT_EQ(book->GetPageMode(), kEpubFacing);
  EXPECT_EQ(book->GetZoomKind(), kEpubZoomActualSize) << "fit visible has no facing form";
  book->SetPageMode(kEpubContinuousFacing, 1);
  EXPECT_EQ(book->GetPageMode(), kEpubContinuous);
  EXPECT_EQ(book->Params().facing, 0);
  book->SetPageMode(7, 3);
  EXPECT_EQ(book->GetPageMode(), kEpubContinuous) << "an unknown mode stores the columns only";
  EXPECT_EQ(book->GetColumns(), 3);
}

TEST_F(PageGridTest, ContinuousPagesStackWithTheirMarginsAndTheFitKinds) {
  EnginePtr engine =
      Make({Px(300, 400), Px(200, 400), Px(300, 200)}, kEpubContinuous, 2, false, 400, 300);
  // Centred in the 400-pixel view; the narrow page centred in its column.
  EXPECT_EQ(engine->GetPage(0)->GetRect(true).left, 50);
  EXPECT_EQ(engine->GetPage(0)->GetRect(true).top, 8);
  EXPECT_EQ(engine->GetPage(1)->GetRect(true).left, 100);
  EXPECT_EQ(engine->GetPage(1)->GetRect(true).top, 416);
  EXPECT_EQ(engine->GetContentHeight(), 8 + 400 + 8 + 400 + 8 + 200 + 8);
  EXPECT_EQ(engine->GetContentWidth(), 300 + 16);

  engine->SetZoom(kEpubZoomFitWidth, 1, -1, -1, true);
  EXPECT_DOUBLE_EQ(engine->GetZoom(), (400 - 16) / 300.0);
  engine->SetZoom(kEpubZoomFitHeight, 1, -1, -1, true);
  EXPECT_DOUBLE_EQ(engine->GetZoom(), (300 - 16) / 400.0);
  engine->SetZoom(kEpubZoomFitPage, 1, -1, -1, true);
  EXPECT_DOUBLE_EQ(engine->GetZoom(), (300 - 16) / 400.0);
  engine->SetZoom(kEpubZoomFitBox, 3, 100, 192, true);
  EXPECT_DOUBLE_EQ(engine->GetZoom(), 2.0);
  engine->SetZoom(kEpubZoomCustom, 100, -1, -1, true);
  EXPECT_DOUBLE_EQ(engine->GetZoom(), 64.0);
  engine->SetZoom(kEpubZoomFitVisible, 1, -1, -1, true);
  EXPECT_DOUBLE_EQ(engine->GetZoom(), 400 / 301.0) << "no content box: the page width";
}

TEST_F(PageGridTest, PagePointsGoToTheViewsCornerAndSetTheZoomKind) {
  EnginePtr engine = Make(std::vector<std::pair<float, float>>(5, Px(300, 400)), kEpubContinuous, 2,
                          false, 400, 300);
  // The counting engine's page matrix is the identity at zoom 1.0.
  engine->GoToPagePoint(2, 10, 100);
  EXPECT_EQ(engine->GetScrollY(), 8 + 2 * 408 + 100);
  EXPECT_EQ(engine->GetCurrentPage(), 2);
  engine->ZoomToPagePoint(2.0f, 1, 0, 50);
  EXPECT_EQ(engine->GetZoomKind(), kEpubZoomCustom);
  EXPECT_EQ(engine->GetZoom(), 2.0);
  EXPECT_EQ(engine->GetScrollY(), 8 + 800 + 8 + 100);
  engine->ZoomToPagePoint(1.0f, 1, 0, 0);
  EXPECT_EQ(engine->GetZoomKind(), kEpubZoomActualSize);
  engine->ZoomToPagePoint(0.0f, 3, 0, 0);
  EXPECT_EQ(engine->GetZoomKind(), kEpubZoomActualSize) << "zoom 0 keeps kind and factor";
  EXPECT_EQ(engine->GetZoom(), 1.0);
  EXPECT_EQ(engine->GetScrollY(), 8 + 3 * 408);

  // Without a page handle there is no point: the view goes to the page's top.
  epub_render::Get().missing = {4};
  engine->Reload(true);
  engine->GoToPagePoint(4, 10, 100);
  EXPECT_EQ(engine->GetCurrentPage(), 4);
  EXPECT_EQ(engine->GetScrollY(), engine->GetContentHeight() - 300);

  const EPUB_ContentBox box = engine->FindContentBox(0);
  EXPECT_FALSE(box.found) << "the scan is over an empty page";
  EXPECT_EQ(box.box.right, 301);
  EXPECT_EQ(box.box.bottom, 401);
  EXPECT_EQ(box.originX, -2);
}

TEST_F(PageGridTest, AZoomKeepsTheLineAtTheViewsTop) {
  EnginePtr engine = Make(std::vector<std::pair<float, float>>(5, Px(300, 400)), kEpubContinuous, 2,
                          false, 400, 300, kEpubZoomCustom);
  engine->SetScrollY(300, false, false);
  ASSERT_EQ(engine->GetScrollY(), 300);
  engine->GetFrame(false);
  const KL_RECT before = engine->GetPage(0)->GetRect(true);
  EXPECT_EQ(-before.top, 292);
  engine->SetZoom(kEpubZoomCustom, 2.0, -1, -1, true);
  EXPECT_EQ(engine->GetScrollY(), 8 + 2 * 292);
  const KL_RECT after = engine->GetPage(0)->GetRect(true);
  EXPECT_EQ(-after.top / 2, 292) << "the same page line at the top";
}

TEST_F(PageGridTest, SinglePagesFlipAtTheirBandsEnds) {
  EnginePtr engine = Make(std::vector<std::pair<float, float>>(3, Px(300, 400)), kEpubSinglePage, 2,
                          false, 400, 300);
  // Each band is 416 pixels: the page and a margin of 8 above and below.
  EXPECT_EQ(engine->GetScrollY(), 0);
  engine->ScrollBy(0, 200, false);
  EXPECT_EQ(engine->GetScrollY(), 116) << "first the page's bottom at the view's bottom";
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  engine->ScrollBy(0, 40, false);
  EXPECT_EQ(engine->GetScrollY(), 416) << "then the next page's top";
  EXPECT_EQ(engine->GetCurrentPage(), 1);
  EXPECT_EQ(recorder_.changed, std::vector<int32_t>{1});
  EXPECT_EQ(engine->GetPage(1)->GetRect(true).top, 8);
  EXPECT_TRUE(engine->GetPage(0)->GetRect(true).bottom <= 0);

  engine->ScrollBy(0, -40, false);
  EXPECT_EQ(engine->GetScrollY(), 116) << "up from a top: the previous page's bottom";
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  engine->SetScrollY(500, false, true);
  EXPECT_EQ(engine->GetScrollY(), 116) << "keepRow stays in the band";
  EXPECT_EQ(engine->GetPageAtPosition(500), 1);
  EXPECT_EQ(engine->GetPageAtPosition(10), 0);
  EXPECT_EQ(engine->GetPageAtPosition(100000), 2);
}

TEST_F(PageGridTest, TheCurrentPageIsTheFirstVisibleCandidate) {
  EnginePtr engine = Make(std::vector<std::pair<float, float>>(6, Px(200, 300)),
                          kEpubContinuousFacing, 2, false, 500, 400);
  engine->SetScrollY(700, false, false);
  engine->GetFrame(false);
  EXPECT_EQ(engine->GetCurrentPage(), 4);
  EXPECT_EQ(recorder_.found.back(), 4);
  engine->SetScrollY(250, false, false);
  engine->GetFrame(false);
  EXPECT_EQ(engine->GetCurrentPage(), 2) << "the row across the centre, left page first";
}

TEST_F(PageGridTest, TheHistoryDropsEqualAndForwardEntries) {
  EnginePtr engine = Make(std::vector<std::pair<float, float>>(5, Px(300, 400)), kEpubContinuous, 2,
                          false, 400, 300);
  engine->PushHistory();
  engine->PushHistory();
  EXPECT_FALSE(engine->CanGoBack()) << "an equal snapshot is dropped";
  engine->SetScrollY(500, false, false);
  engine->PushHistory();
  engine->SetScrollY(900, false, false);
  engine->PushHistory();
  engine->HistoryBack();
  EXPECT_EQ(engine->GetScrollY(), 500);
  EXPECT_TRUE(engine->CanGoForward());
  engine->HistoryBack();
  EXPECT_EQ(engine->GetScrollY(), 0);
  engine->SetScrollY(100, false, false);
  engine->PushHistory();
  EXPECT_FALSE(engine->CanGoForward()) << "a new entry drops the forward ones";
  engine->HistoryBack();
  EXPECT_EQ(engine->GetScrollY(), 0);
  EXPECT_FALSE(engine->CanGoBack());

  EPUB_ViewSnapshot* a = engine->TakeSnapshot();
  engine->SetRotation(1);
  engine->GoToPage(2, false);
  EPUB_ViewSnapshot* b = engine->TakeSnapshot();
  EXPECT_FALSE(engine->SnapshotsEqual(a, b));
  EXPECT_EQ(engine->GetPage(0)->DisplayWidth(), 400);
  engine->RestoreSnapshot(a);
  EXPECT_EQ(engine->GetRotation(), 0);
  EXPECT_EQ(engine->GetPage(0)->DisplayWidth(), 300) << "a restored rotation measures again";
  EXPECT_EQ(engine->GetScrollY(), 0);
  EXPECT_FALSE(engine->SnapshotsEqual(a, nullptr));
  engine->DeleteSnapshot(a);
  engine->DeleteSnapshot(b);
  engine->ClearHistory();
  EXPECT_FALSE(engine->CanGoForward());
}

// A page that failed to load measures 0 x 0; the fit kinds keep the zoom
// instead of dividing by zero.
TEST_F(PageGridTest, ZeroSizePagesKeepTheZoom) {
  for (int32_t mode : {kEpubSinglePage, kEpubContinuous, kEpubFacing, kEpubContinuousFacing}) {
    epub_render::Install(std::vector<std::pair<float, float>>(4, Px(300, 400)));
    epub_render::Get().missing = {0, 1, 2, 3};
    EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, false, 0));
    engine->SetParams(Params(mode, kEpubZoomFitPage));
    engine->SetViewSize(400, 300);
    engine->SetPageMode(mode, 2);
    engine->GoToPage(1, false);
    for (int32_t kind = kEpubZoomCustom; kind <= kEpubZoomFitVisible; ++kind) {
      engine->SetZoom(kind, 1.0, 0, 0, true);
      EXPECT_TRUE(std::isfinite(engine->GetZoom())) << mode << " " << kind;
      EXPECT_GT(engine->GetZoom(), 0) << mode << " " << kind;
      engine->ScrollBy(0, 50, false);
      engine->ScrollBy(0, -50, false);
    }
    EXPECT_NE(engine->GetFrame(false), nullptr);
    EXPECT_TRUE(epub_render::Get().tiles.empty());
    EXPECT_GE(engine->GetContentHeight(), 0);
  }
}

}  // namespace
