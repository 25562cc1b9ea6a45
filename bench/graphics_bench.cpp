// Bitmap cloning and clearing next to pixman's blit and fill on the same
// buffers: a 3000 x 2000 rectangle cut out of a 4000 x 3000 ARGB bitmap, and
// the whole bitmap cleared. Compare each pair's times for the ratio.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_imagestretcher.h"
#include "pdf/graphics/ckl_rowcompositor.h"
#include "pdf/graphics/ikl_scanlinecomposer.h"
#include "pdf/graphics/kl_blend.h"
#include "pdf/graphics/kl_convertbuffer.h"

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

// Compositing the rows of a 2000 x 2000 ARGB bitmap onto a 24-bit and onto
// an ARGB destination, Normal and Multiply, with and without a clip row,
// next to pixman_image_composite32 (OVER and MULTIPLY, an a8 mask for the
// clip) on the same buffers.
namespace {

constexpr KL_INT32 kSide = 2000;

struct CompositeData {
  std::unique_ptr<CKL_Bitmap> src, rgb, argb, clip;
  CompositeData() {
    src = Source(kSide, kSide, KL_DIB_Argb, 3);
    rgb = Source(kSide, kSide, KL_DIB_Rgb, 5);
    argb = Source(kSide, kSide, KL_DIB_Argb, 7);
    clip = Source(kSide, kSide, KL_DIB_8bppMask, 9);
  }
  static std::unique_ptr<CKL_Bitmap> Source(KL_INT32 w, KL_INT32 h, KL_INT32 format,
                                            uint32_t seed) {
    auto bitmap = std::make_unique<CKL_Bitmap>();
    if (!bitmap->Create(w, h, format)) return nullptr;
    for (size_t i = 0; i < static_cast<size_t>(bitmap->GetPitch()) * h; ++i) {
      seed = seed * 1103515245 + 12345;
      bitmap->GetBuffer()[i] = static_cast<KL_BYTE>(seed >> 16);
    }
    return bitmap;
  }
};

CompositeData& Data() {
  static CompositeData data;
  return data;
}

// state.range(0): 0 = 24-bit destination, 1 = ARGB; range(1): blend mode;
// range(2): 1 = with a clip row.
void BM_CompositeRows(benchmark::State& state) {
  CompositeData& data = Data();
  CKL_Bitmap* dest = state.range(0) ? data.argb.get() : data.rgb.get();
  const bool clip = state.range(2) != 0;
  CKL_RowCompositor compositor;
  if (!compositor.Init(dest->GetFormat(), KL_DIB_Argb, nullptr, 0,
                       static_cast<KL_INT32>(state.range(1)), clip)) {
    state.SkipWithError("Init failed");
    return;
  }
  for (auto _ : state) {
    for (KL_INT32 y = 0; y < kSide; ++y) {
      compositor.CompositeRgbRow(dest->GetBuffer() + static_cast<size_t>(y) * dest->GetPitch(),
                                 data.src->GetScanline(y), kSide,
                                 clip ? data.clip->GetScanline(y) : nullptr);
    }
    benchmark::DoNotOptimize(dest->GetBuffer());
  }
}

void BM_PixmanComposite(benchmark::State& state) {
  CompositeData& data = Data();
  CKL_Bitmap* dest = state.range(0) ? data.argb.get() : data.rgb.get();
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                 reinterpret_cast<uint32_t*>(data.src->GetBuffer()),
                                                 data.src->GetPitch());
  pixman_image_t* dst =
      pixman_image_create_bits(state.range(0) ? PIXMAN_a8r8g8b8 : PIXMAN_r8g8b8, kSide, kSide,
                               reinterpret_cast<uint32_t*>(dest->GetBuffer()), dest->GetPitch());
  pixman_image_t* mask =
      state.range(2) ? pixman_image_create_bits(PIXMAN_a8, kSide, kSide,
                                                reinterpret_cast<uint32_t*>(data.clip->GetBuffer()),
                                                data.clip->GetPitch())
                     : nullptr;
  const pixman_op_t op = state.range(1) ? PIXMAN_OP_MULTIPLY : PIXMAN_OP_OVER;
  for (auto _ : state) {
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kSide, kSide);
    benchmark::DoNotOptimize(dest->GetBuffer());
  }
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(dst);
  pixman_image_unref(src);
}

void CompositeArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"argb_dest", "blend", "clip"});
  for (int dest : {0, 1})
    for (int blend : {KL_BLEND_NORMAL, KL_BLEND_MULTIPLY})
      for (int clip : {0, 1}) b->Args({dest, blend, clip});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CompositeRows)->Apply(CompositeArgs);
BENCHMARK(BM_PixmanComposite)->Apply(CompositeArgs);

}  // namespace

// Stretching a 4000 x 3000 RGB image to a third of its size next to
// ImageMagick's convert on one thread (Box filter), and its 2000 x 1500
// top-left quarter to twice its size (Triangle filter): Debian's
// ImageMagick policy caps the pixel cache at 256 MiB, so an 8000 x 6000
// result goes to disk and times the disk instead. The plain copies by
// convert measure its decoding and writing, to subtract. And
// KL_ConvertBuffer of the image from 24 to 32 bits next to pixman's SRC
// composite from r8g8b8 to x8r8g8b8.
namespace {

constexpr KL_INT32 kPhotoWidth = 4000;
constexpr KL_INT32 kPhotoHeight = 3000;

class NullReceiver final : public IKL_ScanlineComposer {
 public:
  bool SetInfo(KL_INT32, KL_INT32, KL_INT32, const KL_UINT32*) override { return true; }
  void ComposeScanline(KL_INT32, const KL_BYTE* scanline, const KL_BYTE*) override {
    benchmark::DoNotOptimize(scanline);
  }
};

CKL_Bitmap* Photo() {
  static std::unique_ptr<CKL_Bitmap> photo = [] {
    auto bitmap = std::make_unique<CKL_Bitmap>();
    if (!bitmap->Create(kPhotoWidth, kPhotoHeight, KL_DIB_Rgb)) return bitmap;
    for (KL_INT32 y = 0; y < kPhotoHeight; ++y) {
      KL_BYTE* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
      for (KL_INT32 x = 0; x < kPhotoWidth; ++x) {
        row[x * 3] = static_cast<KL_BYTE>(x * 255 / kPhotoWidth);
        row[x * 3 + 1] = static_cast<KL_BYTE>(y * 255 / kPhotoHeight);
        row[x * 3 + 2] = static_cast<KL_BYTE>((x ^ y) & 0xFF);
      }
    }
    return bitmap;
  }();
  return photo.get();
}

// The photo as a PPM file in the temporary folder, written once.
const std::string& PhotoFile() {
  static const std::string path = [] {
    const std::string file = "/tmp/pagory_bench_photo_" + std::to_string(::getpid()) + ".ppm";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return file;
    std::fprintf(out, "P6\n%d %d\n255\n", kPhotoWidth, kPhotoHeight);
    CKL_Bitmap* photo = Photo();
    std::vector<KL_BYTE> row(kPhotoWidth * 3);
    for (KL_INT32 y = 0; y < kPhotoHeight; ++y) {
      const KL_BYTE* p = photo->GetScanline(y);
      for (KL_INT32 x = 0; x < kPhotoWidth; ++x) {
        row[x * 3] = p[x * 3 + 2];
        row[x * 3 + 1] = p[x * 3 + 1];
        row[x * 3 + 2] = p[x * 3];
      }
      std::fwrite(row.data(), 1, row.size(), out);
    }
    std::fclose(out);
    return file;
  }();
  return path;
}

// The top-left quarter of the photo.
CKL_Bitmap* Quarter() {
  static std::unique_ptr<CKL_Bitmap> quarter = [] {
    const KL_RECT rect{0, 0, kPhotoWidth / 2, kPhotoHeight / 2};
    return Photo()->Clone(&rect);
  }();
  return quarter.get();
}

// state.range(0): 0 = the photo to a third (box weights), 1 = its quarter
// to twice (linear weights).
void BM_Stretch(benchmark::State& state) {
  const bool enlarge = state.range(0) != 0;
  CKL_Bitmap* photo = enlarge ? Quarter() : Photo();
  const KL_INT32 w = enlarge ? kPhotoWidth : kPhotoWidth / 3;
  const KL_INT32 h = enlarge ? kPhotoHeight : kPhotoHeight / 3;
  for (auto _ : state) {
    NullReceiver receiver;
    CKL_ImageStretcher stretcher;
    if (stretcher.Start(&receiver, photo, w, h, KL_RECT{0, 0, w, h}, KL_STRETCH_LINEAR)) {
      while (stretcher.Continue(nullptr)) {
      }
    }
  }
}
BENCHMARK(BM_Stretch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// state.range(0): 0 = the photo to a third with Box, 1 = its quarter to
// twice with Triangle, 2 and 3 = plain copies of the photo and of its
// quarter (the decoding and writing to subtract).
void BM_MagickResize(benchmark::State& state) {
  const std::string& in = PhotoFile();
  const std::string out = "/tmp/pagory_bench_out_" + std::to_string(::getpid()) + ".ppm";
  const char* resize[] = {"-filter Box -resize 1333x1000!",
                          "-crop 2000x1500+0+0 +repage -filter Triangle -resize 4000x3000!", "",
                          "-crop 2000x1500+0+0 +repage"};
  const std::string command =
      "convert -limit thread 1 " + in + " " + resize[state.range(0)] + " " + out + " 2>/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("convert failed");
      break;
    }
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_MagickResize)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_ConvertTo32(benchmark::State& state) {
  CKL_Bitmap* photo = Photo();
  CKL_Bitmap dest;
  if (!dest.Create(kPhotoWidth, kPhotoHeight, KL_DIB_Rgb32)) return;
  for (auto _ : state) {
    KL_ConvertBuffer(KL_DIB_Rgb32, dest.GetBuffer(), dest.GetPitch(), kPhotoWidth, kPhotoHeight,
                     photo, 0, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(dest.GetBuffer());
  }
}
BENCHMARK(BM_ConvertTo32)->Unit(benchmark::kMillisecond);

void BM_PixmanSrc24To32(benchmark::State& state) {
  CKL_Bitmap* photo = Photo();
  CKL_Bitmap dest;
  if (!dest.Create(kPhotoWidth, kPhotoHeight, KL_DIB_Rgb32)) return;
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_r8g8b8, kPhotoWidth, kPhotoHeight,
                               reinterpret_cast<uint32_t*>(photo->GetBuffer()), photo->GetPitch());
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kPhotoWidth, kPhotoHeight,
                               reinterpret_cast<uint32_t*>(dest.GetBuffer()), dest.GetPitch());
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kPhotoWidth,
                             kPhotoHeight);
    benchmark::DoNotOptimize(dest.GetBuffer());
  }
  pixman_image_unref(dst);
  pixman_image_unref(src);
}
BENCHMARK(BM_PixmanSrc24To32)->Unit(benchmark::kMillisecond);

}  // namespace

// TransformTo of a 3000 x 2000 RGB image rotated by 30 degrees with bilinear
// sampling, next to pixman drawing the same rotation (bilinear filter, SRC
// into an ARGB image of the result's size, transparent outside).
namespace {

constexpr KL_INT32 kRotWidth = 3000;
constexpr KL_INT32 kRotHeight = 2000;

CKL_Bitmap* RotationSource() {
  static std::unique_ptr<CKL_Bitmap> source = [] {
    const KL_RECT part{0, 0, kRotWidth, kRotHeight};
    return Photo()->Clone(&part);
  }();
  return source.get();
}

CKL_Matrix RotationMatrix() {
  const double angle = 30 * 3.14159265358979 / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  return CKL_Matrix(static_cast<KL_FLOAT>(kRotWidth * c), static_cast<KL_FLOAT>(kRotWidth * s),
                    static_cast<KL_FLOAT>(-kRotHeight * s), static_cast<KL_FLOAT>(kRotHeight * c),
                    static_cast<KL_FLOAT>(kRotHeight * s), 0);
}

void BM_TransformRotate30(benchmark::State& state) {
  const CKL_Matrix matrix = RotationMatrix();
  for (auto _ : state) {
    KL_INT32 left = 0, top = 0;
    std::unique_ptr<CKL_Bitmap> result =
        RotationSource()->TransformTo(&matrix, left, top, KL_STRETCH_LINEAR);
    benchmark::DoNotOptimize(result.get());
  }
}
BENCHMARK(BM_TransformRotate30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PixmanRotate30(benchmark::State& state) {
  const CKL_Matrix matrix = RotationMatrix();
  const KL_RECT box = matrix.GetUnitRect().GetClosestRect();
  const int width = box.right - box.left, height = box.bottom - box.top;
  CKL_Bitmap* source = RotationSource();
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_r8g8b8, kRotWidth, kRotHeight,
                                                 reinterpret_cast<uint32_t*>(source->GetBuffer()),
                                                 source->GetPitch());
  // Result pixel to source pixel: the inverse of the rotation about the
  // placed origin.
  const double angle = 30 * 3.14159265358979 / 180;
  pixman_f_transform_t forward;
  pixman_f_transform_init_rotate(&forward, std::cos(angle), std::sin(angle));
  pixman_f_transform_translate(&forward, nullptr, matrix.e - box.left, matrix.f - box.top);
  pixman_f_transform_t inverse;
  pixman_f_transform_invert(&inverse, &forward);
  pixman_transform_t fixed;
  pixman_transform_from_pixman_f_transform(&fixed, &inverse);
  pixman_image_set_transform(src, &fixed);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    CKL_Bitmap dest;
    if (!dest.Create(width, height, KL_DIB_Argb)) return;
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                 reinterpret_cast<uint32_t*>(dest.GetBuffer()), dest.GetPitch());
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(dst);
    benchmark::DoNotOptimize(dest.GetBuffer());
  }
  pixman_image_unref(src);
}
BENCHMARK(BM_PixmanRotate30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
