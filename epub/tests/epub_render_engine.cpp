#include "epub/tests/epub_render_engine.h"

#include <cstring>
#include <memory>
#include <string>

#include "epub/cepub_engine.h"
#include "epub/tests/epub_fake_engine.h"

namespace epub_render {
namespace {

State g_state;

struct Bitmap {
  int32_t width, height, pitch;
  std::vector<uint8_t> pixels;
};

struct Renderer {
  Bitmap* bitmap;
  int32_t page;
  YS_Matrix matrix;
  int steps;
};

int32_t PageOf(YDP_HPAGE page) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(page)) - 1;
}

int32_t GetSize(YDP_HPAGE page, float* w, float* h) {
  ++g_state.size_calls;
  const int32_t i = PageOf(page);
  if (i < 0 || i >= static_cast<int32_t>(g_state.sizes.size())) return 1;
  *w = g_state.sizes[i].first;
  *h = g_state.sizes[i].second;
  return 0;
}

// The page's rectangle as the placement: a translation to its corner.
int32_t GetMatrix(YDP_HPAGE, const YS_Rect* r, int32_t, YS_Matrix* m) {
  *m = {1, 0, 0, 1, static_cast<float>(r->left), static_cast<float>(r->top)};
  return 0;
}

int32_t BitmapCreate(int32_t w, int32_t h, int32_t, void*, int32_t, YS_HBITMAP* out) {
  if (g_state.bitmap_fails > 0) {
    --g_state.bitmap_fails;
    return 1;
  }
  auto* b = new Bitmap{w, h, (w * 3 + 3) & ~3, {}};
  b->pixels.assign(static_cast<size_t>(b->pitch) * h, 0);
  ++g_state.live_bitmaps;
  *out = reinterpret_cast<YS_HBITMAP>(b);
  return 0;
}

int32_t BitmapDestroy(YS_HBITMAP b) {
  delete reinterpret_cast<Bitmap*>(b);
  --g_state.live_bitmaps;
  return 0;
}

void* BitmapBuffer(YS_HBITMAP b) {
  return g_state.draw ? reinterpret_cast<Bitmap*>(b)->pixels.data() : nullptr;
}

int32_t StartRenderEx(YS_HBITMAP b, YDP_HPAGE page, const YS_Matrix* m, int32_t, int32_t, void*,
                      YDP_HRENDERER* out) {
  Bitmap* bitmap = reinterpret_cast<Bitmap*>(b);
  g_state.tiles.push_back({PageOf(page), bitmap->width, bitmap->height, static_cast<int32_t>(m->e),
                           static_cast<int32_t>(m->f)});
  *out = reinterpret_cast<YDP_HRENDERER>(new Renderer{bitmap, PageOf(page), *m, 0});
  return 8;
}

// Two steps: the first paints the upper half of the rows, the second the
// rest.
int32_t ContinueRender(YDP_HRENDERER r, void*) {
  Renderer* renderer = reinterpret_cast<Renderer*>(r);
  Bitmap* b = renderer->bitmap;
  const int32_t half = b->height / 2;
  const int32_t from = renderer->steps == 0 ? 0 : half;
  const int32_t to = renderer->steps == 0 ? half : b->height;
  if (g_state.draw) {
    for (int32_t y = from; y < to; ++y) {
      for (int32_t x = 0; x < b->width; ++x)
        PixelAt(renderer->page, x - static_cast<int32_t>(renderer->matrix.e),
                y - static_cast<int32_t>(renderer->matrix.f), &b->pixels[y * b->pitch + x * 3]);
    }
  }
  return ++renderer->steps < 2 ? 8 : 0;
}

int32_t StopRender(YDP_HRENDERER r) {
  ++g_state.stop_calls;
  delete reinterpret_cast<Renderer*>(r);
  return 0;
}

void (*Resolve(const char* name))() {
  const struct {
    const char* name;
    void (*fn)();
  } overrides[] = {
      {"YDP_Page_GetSize", reinterpret_cast<void (*)()>(&GetSize)},
      {"YDP_Page_GetMatrix", reinterpret_cast<void (*)()>(&GetMatrix)},
      {"YS_Bitmap_Create", reinterpret_cast<void (*)()>(&BitmapCreate)},
      {"YS_Bitmap_Destroy", reinterpret_cast<void (*)()>(&BitmapDestroy)},
      {"YS_Bitmap_GetBuffer", reinterpret_cast<void (*)()>(&BitmapBuffer)},
      {"YDP_Page_StartRenderEx", reinterpret_cast<void (*)()>(&StartRenderEx)},
      {"YDP_Page_ContinueRender", reinterpret_cast<void (*)()>(&ContinueRender)},
      {"YDP_Page_StopRender", reinterpret_cast<void (*)()>(&StopRender)},
  };
  for (const auto& o : overrides)
    if (std::strcmp(o.name, name) == 0) return o.fn;
  return epub_fake::Resolve(name);
}

}  // namespace

State& Get() { return g_state; }

void Install(std::vector<std::pair<float, float>> sizes) {
  g_state = State();
  g_state.sizes = std::move(sizes);
  EPUB_InstallEngine(&Resolve);
}

void Uninstall() { EPUB_InstallEngine(nullptr); }

void PixelAt(int32_t page, int32_t x, int32_t y, uint8_t bgr[3]) {
  bgr[0] = static_cast<uint8_t>(x * 7 + page * 31);
  bgr[1] = static_cast<uint8_t>(y * 5 + 17);
  bgr[2] = static_cast<uint8_t>((x ^ y) + page);
}

int32_t PageSource::GetPageCount() const { return static_cast<int32_t>(g_state.sizes.size()); }

YDP_HPAGE PageSource::GetPage(int32_t page) {
  ++handle_calls;
  if (page < 0 || page >= GetPageCount() || g_state.missing.count(page)) return nullptr;
  return reinterpret_cast<YDP_HPAGE>(static_cast<uintptr_t>(page + 1));
}

}  // namespace epub_render
