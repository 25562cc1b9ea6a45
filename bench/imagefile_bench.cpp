// Decoding of large generated PNG and TIFF files by the image-file modules,
// next to ImageMagick's `convert FILE rgba:-` on the same file.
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

#include "base/kl_stream.h"
#include "bench/bench_util.h"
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
const Fixture* GetFixture(const std::string& name, const std::string& options) {
  static std::map<std::string, std::unique_ptr<Fixture>> fixtures;
  auto& slot = fixtures[name];
  if (slot) return slot.get();
  const std::string path = WorkDir() + "/" + name;
  const std::string command = "convert -size " + std::to_string(kWidth) + "x" +
                              std::to_string(kHeight) + " gradient:navy-orange \\( -size " +
                              std::to_string(kWidth) + "x" + std::to_string(kHeight) +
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

// convert's decoding time for the file, without its start-up (timed on a
// tiny file of the same format and options).
double ConvertSeconds(const Fixture& fixture, const std::string& options) {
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
  BestRunSeconds(run + fixture.path + to, 1);
  const double startup = BestRunSeconds(run + tiny + to, 5);
  const double total = BestRunSeconds(run + fixture.path + to, 5);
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

BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffDecode)->Unit(benchmark::kMillisecond);

}  // namespace
