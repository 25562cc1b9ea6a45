// The layout engine's measuring and frame cycle, and how its frames are
// rendered: tiles only for what the previous frame does not show, page
// backgrounds, and a book without the engine library.
#include "epub/layout/cepub_layoutengine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "epub/cepub_engine.h"
#include "epub/layout/cepub_pagegrid.h"
#include "epub/tests/epub_layout_testing.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/render/cpdf_rendersettings.h"

namespace {

using epub_layout_testing::EnginePtr;
using epub_layout_testing::Params;
using epub_layout_testing::Px;
using epub_layout_testing::Recorder;

std::vector<uint8_t> Rows(const CKL_Bitmap* frame, int32_t from, int32_t to) {
  std::vector<uint8_t> bytes;
  for (int32_t y = from; y < to; ++y) {
    const uint8_t* row = frame->GetScanline(y);
    bytes.insert(bytes.end(), row, row + frame->GetWidth() * 3);
  }
  return bytes;
}

uint32_t Pixel(const CKL_Bitmap* frame, int32_t x, int32_t y) {
  const uint8_t* p = frame->GetScanline(y) + x * 3;
  return p[2] << 16 | p[1] << 8 | p[0];
}

class LayoutEngineTest : public ::testing::Test {
 protected:
  void TearDown() override { epub_render::Uninstall(); }

  // A continuous book of pages w x h pixels at actual size in a view.
  EnginePtr Make(int pages, int w, int h, int32_t vw, int32_t vh, int32_t mode = kEpubContinuous,
                 int32_t kind = kEpubZoomActualSize) {
    epub_render::Install(std::vector<std::pair<float, float>>(pages, Px(w, h)));
    EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, false, 0));
    if (!engine) return engine;
    engine->SetParams(Params(mode, kind));
    engine->SetListener(&recorder_);
    engine->SetViewSize(vw, vh);
    engine->SetPageMode(mode, 2);
    engine->GoToPage(0, false);
    return engine;
  }

  epub_render::PageSource source_;
  Recorder recorder_;
};

TEST_F(LayoutEngineTest, PagesAreMeasuredOnceAndSetParamsTurnsThemWithoutTheEngine) {
  epub_render::Install({Px(300, 400), {120.0f, -5.0f}, Px(60, 90)});
  EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, false, 0));
  ASSERT_TRUE(engine);
  EXPECT_EQ(epub_render::Get().size_calls, 3);
  EXPECT_EQ(source_.handle_calls, 3);
  CEPUB_LayoutPage* first = engine->GetPage(0);
  EXPECT_EQ(first->DisplayWidth(), 300);
  EXPECT_EQ(first->DisplayHeight(), 400);
  EXPECT_EQ(engine->GetPage(1)->DisplayWidth(), 160);
  EXPECT_EQ(engine->GetPage(1)->DisplayHeight(), 0) << "a negative height measures 0";
  EXPECT_EQ(engine->GetPage(3), nullptr);
  EXPECT_EQ(engine->GetPage(-1), nullptr);

  EPUB_LayoutParams turned = engine->Params();
  turned.rotation = 1;
  turned.pageMode = kEpubFacing;
  engine->SetParams(turned);
  EXPECT_EQ(epub_render::Get().size_calls, 3) << "no engine call";
  EXPECT_EQ(first->DisplayWidth(), 400);
  EXPECT_EQ(first->DisplayHeight(), 300);
  EXPECT_EQ(engine->GetPage(2)->DisplayWidth(), 90);
  EXPECT_EQ(engine->Params().facing, 1) << "facing follows the page mode";

  engine->SetRotation(2);
  EXPECT_EQ(epub_render::Get().size_calls, 6) << "a rotation measures again";
  EXPECT_EQ(source_.handle_calls, 3) << "handles are asked for once";
  EXPECT_EQ(first->DisplayWidth(), 300);
}

TEST_F(LayoutEngineTest, AUniformBookAsksOnlyForTheFirstPage) {
  epub_render::Install({Px(300, 400), Px(10, 10), Px(10, 10)});
  EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, true, 3));
  ASSERT_TRUE(engine);
  EXPECT_EQ(epub_render::Get().size_calls, 1);
  EXPECT_EQ(engine->GetPage(2)->DisplayWidth(), 300);
  EnginePtr below(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, true, 4));
  EXPECT_EQ(epub_render::Get().size_calls, 4) << "fewer pages than the threshold";
}

TEST_F(LayoutEngineTest, ABookWithoutPagesShowsOnlyTheBackground) {
  EnginePtr engine = Make(0, 300, 400, 200, 100);
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->GetPageCount(), 0);
  EXPECT_EQ(engine->GetPage(0), nullptr);
  CKL_Bitmap* frame = engine->GetFrame(false);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetWidth(), 200);
  for (uint8_t byte : Rows(frame, 0, 100)) ASSERT_EQ(byte, 0xFF);
  EXPECT_TRUE(recorder_.decorated.empty());
  EXPECT_TRUE(recorder_.found.empty());
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  EXPECT_EQ(static_cast<CEPUB_PageGrid*>(engine->Mode())->Rows(), 1);
}

TEST_F(LayoutEngineTest, AnEmptyViewSizeIsIgnoredAndAnUnchangedFrameIsNotRenderedAgain) {
  EnginePtr engine = Make(3, 300, 400, 400, 300);
  ASSERT_TRUE(engine);
  engine->SetViewSize(0, 50);
  engine->SetViewSize(50, 0);
  EXPECT_EQ(engine->ViewWidth(), 400);
  EXPECT_EQ(engine->ViewHeight(), 300);
  CKL_Bitmap* frame = engine->GetFrame(false);
  ASSERT_NE(frame, nullptr);
  const size_t tiles = epub_render::Get().tiles.size();
  const int steps = recorder_.steps;
  EXPECT_EQ(engine->GetFrame(false), frame);
  EXPECT_EQ(engine->GetFrame(true), frame);
  EXPECT_EQ(epub_render::Get().tiles.size(), tiles);
  EXPECT_EQ(recorder_.steps, steps);
  engine->SetScrollY(-1, false, false);
  EXPECT_EQ(engine->GetScrollY(), 0);
  EXPECT_EQ(engine->GetFrame(false), frame) << "a negative scroll changes nothing";
}

TEST_F(LayoutEngineTest, AWholeFrameRendersEveryVisiblePageAndAProgressiveOneTakesOneStep) {
  EnginePtr engine = Make(4, 300, 400, 400, 700);
  ASSERT_TRUE(engine);
  CKL_Bitmap* frame = engine->GetFrame(false);
  ASSERT_NE(frame, nullptr);
  // Pages 0 and 1 meet the 700-pixel view; each renders in one tile.
  ASSERT_EQ(epub_render::Get().tiles.size(), 2u);
  EXPECT_EQ(epub_render::Get().tiles[0].page, 0);
  EXPECT_EQ(epub_render::Get().tiles[1].page, 1);
  EXPECT_EQ(epub_render::Get().stop_calls, 2);
  EXPECT_EQ(epub_render::Get().live_bitmaps, 0);
  EXPECT_EQ(recorder_.found, std::vector<int32_t>{0});
  EXPECT_EQ(recorder_.finished, 1);
  EXPECT_EQ(recorder_.decorated, (std::vector<int32_t>{0, 1}));
  // The page's pixels at its corner: page 0 at (50, 8).
  uint8_t bgr[3];
  epub_render::PixelAt(0, 0, 0, bgr);
  EXPECT_EQ(Pixel(frame, 50, 8), uint32_t(bgr[2] << 16 | bgr[1] << 8 | bgr[0]));
  EXPECT_EQ(Pixel(frame, 49, 8), 0xFFFFFFu);

  engine->Invalidate();
  recorder_.steps = 0;
  ASSERT_NE(engine->GetFrame(true), nullptr);
  EXPECT_EQ(recorder_.steps, 1);
  EXPECT_FALSE(engine->ContinueRender()) << "every page finishes in its first step";
}

TEST_F(LayoutEngineTest, AScrollRendersOnlyTheStripThatEnteredAndReusesTheRest) {
  EnginePtr engine = Make(4, 300, 400, 400, 700);
  ASSERT_TRUE(engine);
  const std::vector<uint8_t> before = Rows(engine->GetFrame(false), 0, 700);
  epub_render::Get().tiles.clear();
  engine->ScrollBy(0, 40, false);
  EXPECT_EQ(engine->GetScrollY(), 40);
  const CKL_Bitmap* frame = engine->GetFrame(false);
  // Page 0 lies wholly in the reused part: no engine call. Page 1 renders
  // the 40 rows at the bottom.
  ASSERT_EQ(epub_render::Get().tiles.size(), 1u);
  const epub_render::Tile& strip = epub_render::Get().tiles[0];
  EXPECT_EQ(strip.page, 1);
  EXPECT_EQ(strip.width, 300);
  EXPECT_EQ(strip.height, 40);
  EXPECT_EQ(strip.pageTop, 376 - 660);
  EXPECT_EQ(engine->GetPage(0)->RenderState(), 2);
  EXPECT_EQ(engine->GetPage(0)->TileCount(), 0u);
  EXPECT_EQ(Rows(frame, 0, 660), std::vector<uint8_t>(before.begin() + 40 * 400 * 3, before.end()));
  const std::vector<uint8_t> reused = Rows(frame, 0, 700);

  engine->Invalidate();
  EXPECT_EQ(Rows(engine->GetFrame(false), 0, 700), reused) << "the same as a whole redraw";
}

TEST_F(LayoutEngineTest, AScrollAndAZoomBeforeTheNextFrameRenderEverything) {
  EnginePtr engine = Make(4, 300, 400, 400, 700);
  ASSERT_TRUE(engine);
  engine->GetFrame(false);
  epub_render::Get().tiles.clear();
  engine->ScrollBy(0, 40, false);
  engine->SetZoom(kEpubZoomCustom, 0.5, -1, -1, true);
  engine->GetFrame(false);
  ASSERT_GE(epub_render::Get().tiles.size(), 3u);
  // Each visible page renders in one tile holding all of its visible part.
  for (const epub_render::Tile& tile : epub_render::Get().tiles) {
    KL_RECT shown = engine->GetPage(tile.page)->GetRect(false);
    shown.Intersect(engine->ViewRect());
    EXPECT_EQ(tile.width, 150);
    EXPECT_EQ(tile.height, shown.bottom - shown.top) << tile.page;
  }
}

// Thumbnails at a zoom whose content spans the integer range: a relayout
// moves the position back to the top without a scroll, so three scrolls add
// up to 2^32 pixels while the view ends near the top. The last frame lies
// beyond the view then; it is dropped, not wrapped back into the view in
// place of the page that is there now.
TEST_F(LayoutEngineTest, AFrameScrolledPastTheIntegerRangeIsRedrawnNotCopiedBack) {
  epub_render::Install({{612, 792}});
  EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubThumbnailMode, false, 0));
  ASSERT_TRUE(engine);
  engine->SetResolution(96, 96);
  engine->SetViewSize(100, 100);
  const double zoom = 1e7;
  engine->SetZoom(kEpubZoomCustom, zoom, 0, 0, false);
  ASSERT_EQ(engine->GetContentHeight(), INT32_MAX);
  ASSERT_NE(engine->GetFrame(false), nullptr);
  int64_t scrolled = 0;
  for (int i = 0; i < 2; ++i) {
    engine->SetScrollY(INT32_MAX, false, false);
    scrolled += engine->GetScrollY();
    engine->SetZoom(kEpubZoomCustom, zoom, 0, 0, false);
    ASSERT_EQ(engine->GetScrollY(), 0);
  }
  const int64_t last = (int64_t{1} << 32) - scrolled;
  ASSERT_GT(last, 0);
  ASSERT_LT(last, 1000);
  engine->SetScrollY(static_cast<int32_t>(last), false, false);
  ASSERT_EQ(engine->GetScrollY(), last);
  epub_render::Get().tiles.clear();
  ASSERT_NE(engine->GetFrame(false), nullptr);
  ASSERT_TRUE(engine->GetPage(0)->IsVisible());
  ASSERT_EQ(epub_render::Get().tiles.size(), 1u) << "the page is drawn again";
  EXPECT_EQ(epub_render::Get().tiles[0].page, 0);
  EXPECT_EQ(epub_render::Get().tiles[0].height, 100);
}

// Two thumbnails of 2^30 pixels: the last frame is drawn at the bottom of
// the second one, the view goes back to the top, and the relayout puts it
// at the second thumbnail's top without a scroll. A scroll up then leaves
// the saved frame starting within a view's height of the integer limit,
// where its far edge is clamped, not wrapped.
TEST_F(LayoutEngineTest, AFrameSavedNearTheIntegerLimitEndsThere) {
  epub_render::Install(std::vector<std::pair<float, float>>(2, {612, 792}));
  EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubThumbnailMode, false, 0));
  ASSERT_TRUE(engine);
  engine->SetResolution(96, 96);
  engine->SetViewSize(100, 100);
  const double zoom = (1 << 30) / (11.0 * 96);
  engine->SetZoom(kEpubZoomCustom, zoom, 0, 0, false);
  ASSERT_EQ(engine->GetContentHeight(), INT32_MAX);
  engine->SetScrollY(INT32_MAX, false, false);
  const int32_t bottom = engine->GetScrollY();
  ASSERT_NE(engine->GetFrame(false), nullptr);
  ASSERT_TRUE(engine->GetPage(1)->IsVisible());
  engine->SetScrollY(0, false, false);
  engine->SetZoom(kEpubZoomCustom, zoom, 0, 0, false);
  const int32_t top = engine->GetScrollY();
  ASSERT_EQ(engine->GetPage(1)->GetCellRect().top, 0);
  engine->SetScrollY(top - 50, false, false);
  ASSERT_GT(int64_t{bottom} + top - engine->GetScrollY() + 100, INT32_MAX);
  epub_render::Get().tiles.clear();
  ASSERT_NE(engine->GetFrame(false), nullptr);
  // The pictures of thumbnails 0 and 1 show, with the caption strip
  // between them; every shown row of them is drawn again.
  int32_t shown = 0;
  for (int32_t page : {0, 1}) {
    KL_RECT r = engine->GetPage(page)->GetRect(false);
    r.Intersect(engine->ViewRect());
    shown += r.bottom - r.top;
  }
  int32_t rows = 0;
  for (const epub_render::Tile& tile : epub_render::Get().tiles) rows += tile.height;
  EXPECT_GT(shown, 50);
  EXPECT_EQ(rows, shown);
}

// A new page mode or a cover page moves the pages without a zoom or a
// scroll: the next frame shows them where they are now, as a whole redraw
// does, not the frame drawn before.
TEST_F(LayoutEngineTest, APageModeOrCoverChangeDrawsThePagesWhereTheyAreNow) {
  struct Case {
    const char* name;
    int32_t mode;
    void (*change)(CEPUB_LayoutEngine*);
  } cases[] = {
      {"continuous to continuous facing", kEpubContinuous,
       [](CEPUB_LayoutEngine* e) { e->SetPageMode(kEpubContinuousFacing, 2); }},
      {"facing to continuous", kEpubContinuousFacing,
       [](CEPUB_LayoutEngine* e) { e->SetPageMode(kEpubContinuous, 2); }},
      {"a cover page", kEpubContinuousFacing, [](CEPUB_LayoutEngine* e) { e->SetCover(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnginePtr engine = Make(4, 300, 400, 800, 700, c.mode);
    ASSERT_TRUE(engine);
    const std::vector<uint8_t> before = Rows(engine->GetFrame(false), 0, 700);
    c.change(engine.get());
    const std::vector<uint8_t> changed = Rows(engine->GetFrame(false), 0, 700);
    EXPECT_TRUE(changed != before);
    engine->Invalidate();
    EXPECT_TRUE(changed == Rows(engine->GetFrame(false), 0, 700)) << "the same as a whole redraw";
  }
}

TEST_F(LayoutEngineTest, TheCheckerboardStartsAtThePagesCorner) {
  EnginePtr engine = Make(2, 300, 400, 400, 300);
  ASSERT_TRUE(engine);
  epub_render::Get().draw = false;
  engine->SetShowGrid(true);
  engine->SetScrollY(15, false, false);  // page 0's top 7 pixels above the view
  const CKL_Bitmap* frame = engine->GetFrame(false);
  ASSERT_EQ(engine->GetPage(0)->GetRect(false).top, -7);
  // Page pixel (x, 7 + y): rows 5-9 of a square are dark on the left.
  EXPECT_EQ(Pixel(frame, 50, 0), 0xCCCCCCu);
  EXPECT_EQ(Pixel(frame, 54, 2), 0xCCCCCCu);
  EXPECT_EQ(Pixel(frame, 55, 2), 0xFCFCFCu);
  EXPECT_EQ(Pixel(frame, 50, 3), 0xFCFCFCu);
  EXPECT_EQ(Pixel(frame, 55, 3), 0xCCCCCCu);
  EXPECT_EQ(Pixel(frame, 60, 13), 0xFCFCFCu);

  engine->SetShowGrid(false);
  engine->SetUseBackColour(true);
  engine->GetRenderSettings()->back_color_ = 0x123456;
  engine->Invalidate();
  EXPECT_EQ(Pixel(engine->GetFrame(false), 60, 13), 0x123456u);
}

TEST_F(LayoutEngineTest, WithoutTheEngineLibraryPagesAreBackgroundsWithDecorations) {
  EnginePtr engine = Make(3, 300, 400, 400, 700);
  ASSERT_TRUE(engine);
  epub_render::Uninstall();
  const CKL_Bitmap* frame = engine->GetFrame(false);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(epub_render::Get().tiles.empty());
  EXPECT_EQ(recorder_.decorated, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(recorder_.finished, 1);
  for (uint8_t byte : Rows(frame, 0, 700)) ASSERT_EQ(byte, 0xFF);

  // Measured without the library, every page is 0 x 0 and the fit kinds
  // keep their factor.
  EnginePtr bare(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, false, 0));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->GetPage(1)->DisplayWidth(), 0);
  bare->SetViewSize(400, 300);
  bare->GoToPage(1, false);
  EXPECT_EQ(bare->GetZoom(), 1.0);
  EXPECT_NE(bare->GetFrame(false), nullptr);
}

TEST_F(LayoutEngineTest, PagesWithoutHandlesOrBitmapsKeepTheirBackground) {
  epub_render::Install({Px(300, 400), Px(300, 400)});
  epub_render::Get().missing = {0};
  EnginePtr engine(CEPUB_LayoutEngine::Create(&source_, kEpubGridMode, false, 0));
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->GetPage(0)->DisplayWidth(), 0);
  EXPECT_EQ(engine->GetPage(1)->DisplayWidth(), 300);
  engine->SetParams(Params(kEpubContinuous, kEpubZoomActualSize));
  engine->SetViewSize(400, 900);
  engine->GoToPage(0, false);
  epub_render::Get().bitmap_fails = 1;
  ASSERT_NE(engine->GetFrame(false), nullptr);
  EXPECT_TRUE(epub_render::Get().tiles.empty());
  EXPECT_EQ(engine->GetPage(1)->RenderState(), 2);
  EXPECT_FALSE(engine->ContinueRender());
}

TEST_F(LayoutEngineTest, ReloadTakesTheNewPageCount) {
  EnginePtr engine = Make(3, 300, 400, 400, 300);
  ASSERT_TRUE(engine);
  epub_render::Get().sizes.push_back(Px(100, 100));
  engine->Reload(true);
  EXPECT_EQ(engine->GetPageCount(), 4);
  EXPECT_EQ(engine->GetPage(3)->DisplayWidth(), 100);
  engine->GoToPage(3, false);
  EXPECT_EQ(engine->GetCurrentPage(), 3);
  epub_render::Get().sizes.resize(1);
  engine->Reload(false);
  EXPECT_EQ(engine->GetPage(1), nullptr);
  engine->GoToPage(3, false);
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  EXPECT_NE(engine->GetFrame(false), nullptr);
}

}  // namespace
