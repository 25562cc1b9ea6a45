// The thumbnail grid: cell sizes from the zoom and resolution, the flow
// into rows, the picture fitted and centred in its cell, the scroll limits,
// and pages that measure nothing.
#include "epub/layout/cepub_thumbnailgrid.h"

#include <gtest/gtest.h>

#include <vector>

#include "epub/layout/cepub_layoutengine.h"
#include "epub/tests/epub_layout_testing.h"

namespace {

using epub_layout_testing::EnginePtr;
using epub_layout_testing::Recorder;

struct R {
  int32_t l, t, r, b;
};
bool operator==(const KL_RECT& a, const R& b) {
  return a.left == b.l && a.top == b.t && a.right == b.r && a.bottom == b.b;
}
std::ostream& operator<<(std::ostream& os, const KL_RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

class ThumbnailGridTest : public ::testing::Test {
 protected:
  void TearDown() override { epub_render::Uninstall(); }

  EnginePtr Make(std::vector<std::pair<float, float>> sizes, double zoom, int32_t vw, int32_t vh,
                 int32_t rotation = 0) {
    epub_render::Install(std::move(sizes));
    EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubThumbnailMode, false, 0));
    if (!engine) return engine;
    engine->SetListener(&recorder_);
    engine->SetResolution(96, 96);
    if (rotation) engine->SetRotation(rotation);
    engine->SetViewSize(vw, vh);
    engine->SetZoom(kEpubZoomCustom, zoom, 0, 0, false);
    return engine;
  }
  static CEPUB_ThumbnailGrid* Grid(const EnginePtr& e) {
    return static_cast<CEPUB_ThumbnailGrid*>(e->Mode());
  }

  epub_render::PageSource source_;
  Recorder recorder_;
};

const std::pair<float, float> kLetter{612, 792};

TEST_F(ThumbnailGridTest, CellsComeFromALetterSheetAtTheZoomAndFlowIntoRows) {
  struct Case {
    double zoom;
    int32_t rotation, viewWidth, pages;
    std::vector<R> cells;
  } cases[] = {
      // 82 + 20 by 106 + 31; three fit in 400 - 10.
      {0.1,
       0,
       400,
       4,
       {{10, 20, 112, 157}, {112, 20, 214, 157}, {214, 20, 316, 157}, {10, 157, 112, 294}}},
      {0.125, 0, 400, 2, {{10, 20, 132, 183}, {132, 20, 254, 183}}},
      // A quarter turn swaps the formulas: 132 + 31 by 102 + 20.
      {0.125, 1, 400, 3, {{10, 20, 173, 142}, {173, 20, 336, 142}, {10, 142, 173, 264}}},
      // Narrower than a cell: one cell a row.
      {0.1, 0, 50, 3, {{10, 20, 112, 157}, {10, 157, 112, 294}, {10, 294, 112, 431}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "zoom " << c.zoom << " rotation " << c.rotation << " view " << c.viewWidth);
    EnginePtr e = Make(std::vector(c.pages, kLetter), c.zoom, c.viewWidth, 1000, c.rotation);
    ASSERT_TRUE(e);
    for (int32_t i = 0; i < c.pages; ++i) EXPECT_EQ(Grid(e)->GetCellRect(i), c.cells[i]) << i;
    int32_t right = 0;
    for (const R& cell : c.cells) right = std::max(right, cell.r);
    EXPECT_EQ(e->GetContentWidth(), right);
    EXPECT_EQ(e->GetContentHeight(), c.cells.back().b);
    EXPECT_EQ(Grid(e)->GetCellRect(c.pages), (R{0, 0, 0, 0}));
    EXPECT_EQ(Grid(e)->GetPageRect(-1), (R{0, 0, 0, 0}));
  }
}

TEST_F(ThumbnailGridTest, PicturesAreFittedAndCentredInTheirCells) {
  // Inner area of the first cell at zoom 0.1: (20, 25) 82 x 106.
  struct Case {
    std::pair<float, float> points;
    R picture;
  } cases[] = {
      {kLetter, {20, 25, 102, 131}},     // fills it: leftovers -1 halve to 0
      {{100, 100}, {20, 35, 102, 119}},  // 84 square clamped to 82 wide, 21 left over below
      {{200, 100}, {20, 57, 101, 97}},   // 81 x 40: 0 left over across, 65 below
      // Pages that measure nothing on an axis are 20 x 20 points (73 square).
      {{0, 0}, {24, 41, 97, 114}},
      {{0, 500}, {24, 41, 97, 114}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points.first << " x " << c.points.second);
    EnginePtr e = Make({c.points}, 0.1, 400, 1000);
    ASSERT_TRUE(e);
    EXPECT_EQ(Grid(e)->GetPageRect(0), c.picture);
  }
}

TEST_F(ThumbnailGridTest, ScrollingStopsAtTheContentAndNeverGoesBelowZeroByAStep) {
  // One cell, 112 wide, in a view 400 wide: scroll x goes to 112 - 400.
  EnginePtr narrow = Make({kLetter}, 0.1, 400, 100);
  ASSERT_TRUE(narrow);
  for (int32_t x : {-20, 0, 50}) {
    narrow->SetScrollX(x);
    EXPECT_EQ(narrow->GetScrollX(), -288) << x;
  }
  narrow->ScrollBy(-30, -30, false);
  EXPECT_EQ(narrow->GetScrollX(), 0);
  EXPECT_EQ(narrow->GetScrollY(), 0);
  narrow->ScrollBy(0, 500, false);
  EXPECT_EQ(narrow->GetScrollY(), 157 - 100);
  EXPECT_EQ(Grid(narrow)->GetPageRect(0), (R{20, 25 - 57, 102, 131 - 57}));

  // Ten pages, three a row, 157 + 3 x 137 = 568 high in a view 300 high.
  EnginePtr tall = Make(std::vector(10, kLetter), 0.1, 400, 300);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->GetContentHeight(), 568);
  tall->SetScrollY(1000, false, false);
  EXPECT_EQ(tall->GetScrollY(), 268);
  tall->ScrollBy(0, -1000, false);
  EXPECT_EQ(tall->GetScrollY(), 0);
}

TEST_F(ThumbnailGridTest, TheFirstVisiblePageStaysOnTopUnlessTheContentWouldEndAboveTheView) {
  EnginePtr e = Make(std::vector(10, kLetter), 0.1, 400, 300);
  ASSERT_TRUE(e);
  Grid(e)->SetFirstVisiblePage(3);  // second row, top 157
  e->GoToPage(9, false);            // the page argument moves nothing
  EXPECT_EQ(e->GetScrollY(), 157);
  Grid(e)->SetFirstVisiblePage(9);  // last row, top 431: pulled up to 568 - 301 + 1
  e->SetViewSize(400, 301);
  EXPECT_EQ(e->GetScrollY(), 268);
  Grid(e)->SetFirstVisiblePage(-4);
  e->GoToPage(0, false);
  EXPECT_EQ(e->GetScrollY(), 0);
  EXPECT_EQ(Grid(e)->FirstVisiblePage(), 0);
  // Only a custom zoom acts.
  e->SetZoom(kEpubZoomFitPage, 0.5, 0, 0, false);
  EXPECT_EQ(Grid(e)->GetCellRect(0), (R{10, 20, 112, 157}));
}

}  // namespace
