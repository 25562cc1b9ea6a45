// Bitmap cloning and clearing next to pixman's blit and fill on the same
// buffers: a 3000 x 2000 rectangle cut out of a 4000 x 3000 ARGB bitmap, and
// the whole bitmap cleared. Compare each pair's times for the ratio.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace {

constexpr KL_INT32 kWidth = 4000;
constexpr KL_INT32 kHeight = 3000;
const KL_RECT kClip{500, 400, 3500, 2400};

std::unique_ptr<CKL_Bitmap> Source() {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(kWidth, kHeight, KL_DIB_Argb)) return nullptr;
  uint32_t state = 1;
  for (size_t i = 0; i < static_cast<size_t>(bitmap->GetPitch()) * kHeight; ++i) {
    state = state * 1103515245 + 12345;
    bitmap->GetBuffer()[i] = static_cast<KL_BYTE>(state >> 16);
  }
  return bitmap;
}

void BM_CloneRect(benchmark::State& state) {
  auto source = Source();
  for (auto _ : state) {
    std::unique_ptr<CKL_Bitmap> clone = source->Clone(&kClip);
    benchmark::DoNotOptimize(clone->GetBuffer());
  }
}
BENCHMARK(BM_CloneRect)->Unit(benchmark::kMillisecond);

// The same copy into a fresh buffer, as Clone makes one.
void BM_PixmanBlt(benchmark::State& state) {
  auto source = Source();
  const int width = kClip.right - kClip.left, height = kClip.bottom - kClip.top;
  for (auto _ : state) {
    std::unique_ptr<uint32_t[]> dest(new uint32_t[static_cast<size_t>(width) * height + 1]);
    pixman_blt(reinterpret_cast<uint32_t*>(source->GetBuffer()), dest.get(), source->GetPitch() / 4,
               width, 32, 32, kClip.left, kClip.top, 0, 0, width, height);
    benchmark::DoNotOptimize(dest.get());
  }
}
BENCHMARK(BM_PixmanBlt)->Unit(benchmark::kMillisecond);

void BM_Clear(benchmark::State& state) {
  auto bitmap = Source();
  for (auto _ : state) {
    bitmap->Clear(0xFF102030);
    benchmark::DoNotOptimize(bitmap->GetBuffer());
  }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

void BM_PixmanFill(benchmark::State& state) {
  auto bitmap = Source();
  for (auto _ : state) {
    pixman_fill(reinterpret_cast<uint32_t*>(bitmap->GetBuffer()), bitmap->GetPitch() / 4, 32, 0, 0,
                kWidth, kHeight, 0xFF102030);
    benchmark::DoNotOptimize(bitmap->GetBuffer());
  }
}
BENCHMARK(BM_PixmanFill)->Unit(benchmark::kMillisecond);

}  // namespace
