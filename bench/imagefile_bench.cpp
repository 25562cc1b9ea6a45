// Decoding of large generated PNG and TIFF files by the image-file modules,
// next to ImageMagick's `convert FILE rgba:-` on the same file; and the
// progressive image-file decoder shrinking a 4000 x 3000 JPEG and PNG into a
// 1000 x 750 ARGB bitmap, next to `convert FILE -resize 1000x750 rgba:-`;
// and the frames of a GIF with a long comment counted.
//
// The counter "vs_convert" is our user-mode processor time per decode
// divided by convert's for the same file, measured in the same run
// (convert's process start and set-up taken off by timing it on a tiny
// file of the same format; its output goes to /dev/null).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/ckl_memorystream.h"
#include "base/kl_stream.h"
#include "bench/bench_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/codecs/ckl_tiffmodule.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;

const std::string& WorkDir() {
  static bench_util::WorkFolder folder("imagefile_bench");
  static const std::string path = folder.path();
  return path;
}

struct Fixture {
  std::string path;
  std::vector<uint8_t> data;
};

// A picture with gradients, edges and noise, written by convert as
// `name` with the given options.
const Fixture* GetFixture(const std::string& name, const std::string& options, int width = kWidth,
                          int height = kHeight) {
  static std::map<std::string, std::unique_ptr<Fixture>> fixtures;
  auto& slot = fixtures[name];
  if (slot) return slot.get();
  const std::string path = WorkDir() + "/" + name;
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string command = "convert -size " + size + " gradient:navy-orange \\( -size " + size +
                              " xc: +noise Random -blur 0x1 \\) -compose overlay -composite " +
                              options + " " + path + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return nullptr;
  slot = std::make_unique<Fixture>();
  slot->path = path;
  std::ifstream in(path, std::ios::binary);
  slot->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return slot->data.empty() ? nullptr : slot.get();
}

using bench_util::BestRunSeconds;
using bench_util::ThreadUserSeconds;

// convert's time for the file with the operation (empty: decoding only),
// without its start-up (timed decoding a tiny file of the same format and
// options).
double ConvertSeconds(const Fixture& fixture, const std::string& options,
                      const std::string& operation = "") {
  static std::map<std::string, double> cache;
  if (auto it = cache.find(fixture.path); it != cache.end()) return it->second;
  const std::string extension = std::filesystem::path(fixture.path).extension().string();
  const std::string tiny = WorkDir() + "/tiny" + extension;
  if (std::system(
          ("convert -size 8x8 gradient:navy-orange " + options + " " + tiny + " >/dev/null 2>&1")
              .c_str()) != 0) {
    return cache[fixture.path] = -1;
  }
  const std::string run = "convert ";
  const std::string to = " rgba:- >/dev/null 2>&1";
  BestRunSeconds(run + fixture.path + operation + to, 1);
  const double startup = BestRunSeconds(run + tiny + to, 5);
  const double total = BestRunSeconds(run + fixture.path + operation + to, 5);
  if (startup < 0 || total < 0) return cache[fixture.path] = -1;
  return cache[fixture.path] = std::max(total - startup, 1e-6);
}

void Report(benchmark::State& state, const Fixture& fixture, const std::string& options,
            double ours) {
  state.counters["Mpixel/s"] = static_cast<double>(kWidth) * kHeight / ours / 1e6;
  const double peer = ConvertSeconds(fixture, options);
  if (peer > 0) {
    state.counters["convert_ms"] = peer * 1e3;
    state.counters["vs_convert"] = ours / peer;
  }
}

const std::string kPngOptions = "-define png:color-type=2";
const std::string kTiffOptions = "-depth 8 -compress lzw";

void BM_PngDecode(benchmark::State& state) {
  const Fixture* fixture = GetFixture("large.png", kPngOptions);
  if (!fixture) {
    state.SkipWithError("convert not installed or failed");
    return;
  }
  CKL_PngModule module;
  const double start = ThreadUserSeconds();
  for (auto _ : state) {
    std::unique_ptr<IKL_PngReader> reader = module.CreateReaderFromMemory(
        fixture->data.data(), static_cast<KL_UINT32>(fixture->data.size()), nullptr);
    if (!reader) {
      state.SkipWithError(module.GetLastError());
      return;
    }
    reader->SetScreenGamma(2.2);
    reader->SetBGR();
    if (!reader->ApplyTransformations()) return;
    benchmark::DoNotOptimize(reader->ReadImage());
  }
  Report(state, *fixture, kPngOptions,
         (ThreadUserSeconds() - start) / static_cast<double>(state.iterations()));
}

void BM_TiffDecode(benchmark::State& state) {
  const Fixture* fixture = GetFixture("large.tif", kTiffOptions);
  if (!fixture) {
    state.SkipWithError("convert not installed or failed");
    return;
  }
  CKL_TiffModule module;
  CKL_Bitmap bitmap;
  if (!bitmap.Create(kWidth, kHeight, KL_DIB_Argb)) return;
  std::vector<uint8_t> data = fixture->data;
  const double start = ThreadUserSeconds();
  for (auto _ : state) {
    IKL_MemoryStream* stream = KL_CreateMemoryStream(data.data(), data.size(), false);
    KL_TiffContext* context = module.CreateDecoder(stream);
    KL_INT32 width, height, samples, bits;
    if (!context || !module.LoadFrameInfo(context, 0, &width, &height, &samples, &bits, nullptr) ||
        !module.Decode(context, &bitmap)) {
      state.SkipWithError("TIFF decoding failed");
    }
    module.DestroyDecoder(context);
    stream->Release();
  }
  Report(state, *fixture, kTiffOptions,
         (ThreadUserSeconds() - start) / static_cast<double>(state.iterations()));
}

// The progressive decoder reading the whole file and shrinking it 4:1 into
// an ARGB target, as a viewer shows a large picture.
void ScaledDecode(benchmark::State& state, const std::string& name, const std::string& options) {
  constexpr int kLargeWidth = 4000, kLargeHeight = 3000;
  constexpr int kTargetWidth = 1000, kTargetHeight = 750;
  const Fixture* fixture = GetFixture(name, options, kLargeWidth, kLargeHeight);
  if (!fixture) {
    state.SkipWithError("convert not installed or failed");
    return;
  }
  CKL_CodecModules* modules = CKL_CodecModules::New();
  CKL_Bitmap target;
  if (!target.Create(kTargetWidth, kTargetHeight, KL_DIB_Argb)) return;
  std::vector<uint8_t> data = fixture->data;
  const double start = ThreadUserSeconds();
  for (auto _ : state) {
    CKL_MemoryStream* stream = CKL_MemoryStream::Create(data.data(), data.size(), false);
    CKL_ImageFileDecoder* decoder = modules->NewImageFileDecoder();
    KL_INT32 status = decoder->ReadImageInfo(stream, 0, nullptr);
    if (status == 0) status = decoder->CountFrames(nullptr, nullptr);
    if (status == 2) {
      status = decoder->BeginDecode(&target, 0, 0, kTargetWidth, kTargetHeight, 0, true);
    }
    while (status == 3) status = decoder->ResumeDecode(nullptr);
    if (status != 4) state.SkipWithError("decoding failed");
    delete decoder;
    stream->Release();
  }
  CKL_CodecModules::Delete(modules);
  const double ours = (ThreadUserSeconds() - start) / static_cast<double>(state.iterations());
  state.counters["Mpixel/s"] = static_cast<double>(kLargeWidth) * kLargeHeight / ours / 1e6;
  const double peer = ConvertSeconds(*fixture, options, " -resize 1000x750");
  if (peer > 0) {
    state.counters["convert_ms"] = peer * 1e3;
    state.counters["vs_convert"] = ours / peer;
  }
}

void BM_ScaledDecodeJpeg(benchmark::State& state) {
  ScaledDecode(state, "large.jpg", "-quality 90");
}
void BM_ScaledDecodePng(benchmark::State& state) {
  ScaledDecode(state, "large4k.png", kPngOptions);
}

BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledDecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledDecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffDecode)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Counting the frames of a 2 x 2 GIF whose comment holds `megabytes` MB in
// sub-blocks of 255 bytes: the block scan passes over each byte once.
void BM_GifCountFramesLongComment(benchmark::State& state) {
  const size_t comment = static_cast<size_t>(state.range(0)) << 20;
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 2,   0,   2,    0,   0x80,
                              0,   0,   0,   0,   0,   255, 255, 255, 0x21, 0xFE};
  for (size_t left = comment; left > 0;) {
    const size_t n = std::min<size_t>(255, left);
    gif.push_back(static_cast<uint8_t>(n));
    gif.insert(gif.end(), n, 'c');
    left -= n;
  }
  // The terminator, one 2 x 2 frame of colour 0 and the trailer.
  const uint8_t rest[] = {0, 0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
  gif.insert(gif.end(), std::begin(rest), std::end(rest));
  CKL_CodecModules* modules = CKL_CodecModules::New();
  KL_INT32 frames = 0;
  for (auto _ : state) {
    CKL_MemoryStream* stream = CKL_MemoryStream::Create(gif.data(), gif.size(), false);
    CKL_ImageFileDecoder* decoder = modules->NewImageFileDecoder();
    KL_INT32 status = decoder->ReadImageInfo(stream, 0, nullptr);
    if (status == 0) status = decoder->CountFrames(&frames, nullptr);
    if (status != 2) state.SkipWithError("counting failed");
    delete decoder;
    stream->Release();
  }
  CKL_CodecModules::Delete(modules);
  state.counters["frames"] = frames;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(gif.size()));
}
BENCHMARK(BM_GifCountFramesLongComment)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
