// One step of every transition animation on a 1920 x 1080 page, next to one
// full SetDIBits of the same page: the cost of a frame against a plain
// repaint. Steps are taken in the middle of each animation.
#include <benchmark/benchmark.h>

#include <memory>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/kl_blend.h"
#include "transitions/creader_transitionanimation.h"
#include "transitions/creader_transitionrenderers.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Page {
  Page() {
    if (!image.Create(kWidth, kHeight, KL_DIB_Rgb) || !screen.Create(kWidth, kHeight, KL_DIB_Rgb))
      return;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth * 3; ++x)
        image.GetBuffer()[y * image.GetPitch() + x] = static_cast<KL_BYTE>(x * 7 + y);
    device.Attach(&screen, 0, false, nullptr, false);
  }
  CKL_Bitmap image;
  CKL_Bitmap screen;
  CKL_BitmapDevice device;
};

void BM_FullSetDIBits(benchmark::State& state) {
  Page page;
  for (auto _ : state) page.device.SetDIBits(&page.image, 0, 0, KL_BLEND_NORMAL);
}
BENCHMARK(BM_FullSetDIBits)->Unit(benchmark::kMicrosecond);

void BM_DrawStep(benchmark::State& state) {
  Page page;
  CReader_TransitionParams params;
  params.direction = static_cast<int32_t>(state.range(1));
  params.scale = 20.0f;
  auto animation = Transitions_MakeAnimation(static_cast<CReader_AnimationKind>(state.range(0)),
                                             &page.device, &page.image, params);
  const int32_t step = animation->GetStepCount() / 2;
  for (auto _ : state) animation->DrawStep(step);
}
// Kinds in order: Split, Blinds, Box, Wipe, Dissolve, Glitter, Fly, Push,
// Cover, Uncover, Fade; Wipe, Glitter and Uncover also on a diagonal.
BENCHMARK(BM_DrawStep)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1}})
    ->Args({3, 5})
    ->Args({5, 5})
    ->Args({9, 5})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
