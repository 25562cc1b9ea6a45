// Scrolling a generated 200-page book by 40-pixel steps in the e-book
// layout engine: frames that reuse the previous one and render only the
// strips that came in, against invalidating every step (full redraws).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "epub/cepub_document.h"
#include "epub/cepub_engine.h"
#include "epub/cepub_pageindex.h"
#include "epub/layout/cepub_layoutengine.h"

namespace epub_scroll_bench {

// The engine's entry points, linked into the benchmark.
void (*Resolve(const char* name))() {
#define SCROLL_BENCH_ENTRY(n) \
  if (std::strcmp(name, #n) == 0) return reinterpret_cast<void (*)()>(&::n);
  LECTRIX_ENTRY_POINTS(SCROLL_BENCH_ENTRY)
#undef SCROLL_BENCH_ENTRY
  return nullptr;
}

struct Book {
  Book() {
    EPUB_InstallEngine(&Resolve);
    pool.reset(new char[size_t{128} << 20]);
    EPUB_GetEngine()->YS_Memory_InitFixed(pool.get(), 128u << 20, nullptr);
    EPUB_SetSharedFontPath(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::string path = "/tmp/epub_scroll_bench_book.txt";
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      for (int i = 0; i < 3190; ++i)
        out << "Line " << i << " of the benchmark book, long enough to wrap at the page's edge "
            << "once it is laid out in the default font.\n";
    }
    ok = document.Load(CKL_WideString::FromUTF8(path.c_str()), false) == 1;
  }
  std::unique_ptr<char[]> pool;
  CEPUB_Document document;
  bool ok = false;
};

Book& TheBook() {
  static Book book;
  return book;
}

void Scroll(benchmark::State& state, bool fullRedraw) {
  Book& book = TheBook();
  if (!book.ok) {
    state.SkipWithError("the book did not load");
    return;
  }
  CEPUB_LayoutEngine* engine =
      CEPUB_LayoutEngine::Create(book.document.GetPageIndex(), kEpubGridMode, false, 0);
  EPUB_LayoutParams params;
  params.pageMode = kEpubContinuous;
  params.zoomKind = kEpubZoomActualSize;
  engine->SetParams(params);
  engine->SetViewSize(800, 1000);
  engine->GoToPage(0, false);
  engine->GetFrame(false);
  const int32_t end = engine->GetContentHeight() - 1000;
  for (auto _ : state) {
    engine->ScrollBy(0, 40, false);
    if (fullRedraw) engine->Invalidate();
    benchmark::DoNotOptimize(engine->GetFrame(false));
    if (engine->GetScrollY() >= end) {
      state.PauseTiming();
      engine->SetScrollY(0, false, false);
      engine->GetFrame(false);
      state.ResumeTiming();
    }
  }
  state.counters["pages"] = engine->GetPageCount();
  engine->Release();
}

void BM_ScrollReusingFrames(benchmark::State& state) { Scroll(state, false); }
void BM_ScrollRedrawingFrames(benchmark::State& state) { Scroll(state, true); }
BENCHMARK(BM_ScrollReusingFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollRedrawingFrames)->Unit(benchmark::kMicrosecond);

}  // namespace epub_scroll_bench

BENCHMARK_MAIN();
