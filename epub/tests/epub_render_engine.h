// A counting e-book engine for the layout engine's tests: pages of given
// point sizes behind a page source, every size request, matrix and tile
// render recorded, and tiles painted from page coordinates so that a page
// looks the same whichever tile drew it.
#ifndef EPUB_TESTS_EPUB_RENDER_ENGINE_H_
#define EPUB_TESTS_EPUB_RENDER_ENGINE_H_

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "epub/cepub_pageindex.h"

namespace epub_render {

struct Tile {
  int32_t page;
  int32_t width, height;
  int32_t pageLeft, pageTop;  // the page's corner in the tile
};

struct State {
  std::vector<std::pair<float, float>> sizes;  // points per page
  std::set<int32_t> missing;                   // pages without a handle
  int size_calls = 0;
  int bitmap_fails = 0;     // YS_Bitmap_Create answers 1 while above 0
  bool draw = true;         // false: the engine draws nothing, no buffer
  std::vector<Tile> tiles;  // every StartRenderEx
  int stop_calls = 0;
  int live_bitmaps = 0;
};

State& Get();
// Fresh state with pages of the given sizes; installs the engine.
void Install(std::vector<std::pair<float, float>> sizes);
void Uninstall();
// The colour (blue, green, red) the engine paints at a page pixel.
void PixelAt(int32_t page, int32_t x, int32_t y, uint8_t bgr[3]);

// Page handles for the pages of State::sizes (the index + 1), none for
// the missing ones.
class PageSource : public IEPUB_PageSource {
 public:
  bool Open(YDP_HDOC) override { return true; }
  YDP_HDOC GetDocument() const override { return nullptr; }
  int32_t GetSectionCount() const override { return 1; }
  int32_t GetPageCount() const override;
  YDP_HPAGE GetSectionFirstPage(int32_t) override { return nullptr; }
  YDP_HPAGE GetPage(int32_t page) override;
  int32_t ActionToPageIndex(YDP_HACTION) override { return -1; }
  void ReleaseHandles() override {}
  int handle_calls = 0;
};

}  // namespace epub_render

#endif  // EPUB_TESTS_EPUB_RENDER_ENGINE_H_
