// Shared pieces of the layout engine's tests: an engine over the counting
// engine's pages and a listener that records what it hears.
#ifndef EPUB_TESTS_EPUB_LAYOUT_TESTING_H_
#define EPUB_TESTS_EPUB_LAYOUT_TESTING_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "epub/layout/cepub_layoutengine.h"
#include "epub/layout/iepub_layoutlistener.h"
#include "epub/tests/epub_render_engine.h"

namespace epub_layout_testing {

struct EngineDeleter {
  void operator()(CEPUB_LayoutEngine* e) const { e->Release(); }
};
using EnginePtr = std::unique_ptr<CEPUB_LayoutEngine, EngineDeleter>;

// Points of a page that measures w x h pixels at 96 dpi.
inline std::pair<float, float> Px(int w, int h) { return {w * 0.75f, h * 0.75f}; }

struct Recorder : IEPUB_LayoutListener {
  void BeforeDraw(CKL_Bitmap*) override { ++steps; }
  void AfterDraw(CKL_Bitmap*) override {}
  void FrameStarted(CKL_Bitmap*) override { ++frames; }
  void DrawPageDecoration(CKL_Bitmap*, CEPUB_LayoutPage* page) override {
    decorated.push_back(page->GetIndex());
  }
  void PageVisibilityChanged(CEPUB_LayoutPage*, bool) override { ++visibility; }
  void CurrentPageFound(CEPUB_LayoutPage* page) override { found.push_back(page->GetIndex()); }
  void RenderingStarted() override {}
  void RenderingFinished() override { ++finished; }
  void FitVisibleChanged(int32_t) override {}
  void CurrentPageChanged(int32_t page) override { changed.push_back(page); }

  int steps = 0, frames = 0, visibility = 0, finished = 0;
  std::vector<int32_t> decorated, found, changed;
};

// Margins 8 and 8, no extra margins, the rest as created.
inline EPUB_LayoutParams Params(int32_t mode, int32_t kind, double zoom = 1.0) {
  EPUB_LayoutParams p;
  p.pageMode = mode;
  p.zoomKind = kind;
  p.zoom = zoom;
  return p;
}

}  // namespace epub_layout_testing

#endif  // EPUB_TESTS_EPUB_LAYOUT_TESTING_H_
