// DCT decoding throughput of the JPEG scanline decoder on a 2400 x 1600
// photo-like picture, baseline and progressive, at full size and at 1/4.
// The counter "vs_djpeg" is our user-mode processor time per decode divided
// by djpeg's for the same file and scale, measured in the same run (djpeg's
// process start subtracted, its PPM output going to /dev/null). User time
// keeps the ratio meaningful on a busy machine, where wall-clock times
// wander, and leaves out the page faults a fresh djpeg process pays for its
// buffers, which a long-lived reader does not.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"

namespace {

constexpr int kWidth = 2400;
constexpr int kHeight = 1600;

struct Fixture {
  std::string path;
  std::vector<KL_BYTE> data;
};

std::string WorkDir() {
  static bench_util::WorkFolder folder("jpeg_bench");
  return folder.path();
}

// Smooth shading with edges and fine texture, so that the coded data has
// the mix of small and large coefficients photographs have.
bool WritePicture(const std::string& path, int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  std::vector<char> row(static_cast<size_t>(width) * 3);
  uint32_t state = 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const double shade = 0.5 + 0.5 * std::sin(x * 0.004 + std::cos(y * 0.003) * 3);
      const int texture = static_cast<int>(state >> 28) - 8;
      const bool edge = ((x / 150) + (y / 110)) % 4 == 0;
      row[x * 3] = static_cast<char>(std::clamp(static_cast<int>(shade * 220) + texture, 0, 255));
      row[x * 3 + 1] = static_cast<char>(std::clamp(edge ? 40 + texture : 120 + y % 90, 0, 255));
      row[x * 3 + 2] = static_cast<char>(std::clamp(static_cast<int>(255 - shade * 180), 0, 255));
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(out);
}

// The file for a kind (0 baseline, 1 progressive), made once by cjpeg.
const Fixture* GetFixture(int kind) {
  static std::map<int, std::unique_ptr<Fixture>> fixtures;
  auto& slot = fixtures[kind];
  if (slot) return slot->data.empty() ? nullptr : slot.get();
  slot = std::make_unique<Fixture>();
  const std::string ppm = WorkDir() + "/picture.ppm";
  const std::string jpg = WorkDir() + (kind ? "/progressive.jpg" : "/baseline.jpg");
  if (!std::filesystem::exists(ppm) && !WritePicture(ppm, kWidth, kHeight)) return nullptr;
  const std::string command = std::string("cjpeg -quality 85 ") + (kind ? "-progressive " : "") +
                              "-outfile " + jpg + " " + ppm + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return nullptr;
  std::ifstream in(jpg, std::ios::binary);
  slot->path = jpg;
  slot->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return slot->data.empty() ? nullptr : slot.get();
}

using bench_util::BestRunSeconds;
using bench_util::ThreadUserSeconds;

// djpeg's decoding time for the file at 1 / scale, without the cost of
// starting the process (measured on a tiny file).
double DjpegSeconds(const std::string& path, int scale) {
  static std::map<std::string, double> cache;
  const std::string key = path + "@" + std::to_string(scale);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const std::string tiny_ppm = WorkDir() + "/tiny.ppm", tiny = WorkDir() + "/tiny.jpg";
  if (!std::filesystem::exists(tiny) &&
      (!WritePicture(tiny_ppm, 16, 16) ||
       std::system(("cjpeg -outfile " + tiny + " " + tiny_ppm).c_str()) != 0)) {
    return cache[key] = -1;
  }
  const std::string options = " -scale 1/" + std::to_string(scale) + " -outfile /dev/null ";
  BestRunSeconds("djpeg" + options + path, 1);  // warm the file cache
  const double startup = BestRunSeconds("djpeg" + options + tiny, 7);
  const double total = BestRunSeconds("djpeg" + options + path, 7);
  if (startup < 0 || total < 0) return cache[key] = -1;
  return cache[key] = std::max(total - startup, 1e-6);
}

void BM_JpegDecode(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int scale = static_cast<int>(state.range(1));
  const Fixture* fixture = GetFixture(kind);
  if (!fixture) {
    state.SkipWithError("cjpeg not installed or failed");
    return;
  }
  CKL_JpegModule module;
  const double start = ThreadUserSeconds();
  for (auto _ : state) {
    std::unique_ptr<CKL_ScanlineReader> decoder = module.CreateDecoder(
        fixture->data.data(), static_cast<KL_UINT32>(fixture->data.size()), kWidth, kHeight, 3, 1);
    if (!decoder) {
      state.SkipWithError("decoder not created");
      return;
    }
    decoder->SetOutputSize(kWidth / scale, kHeight / scale);
    decoder->DropCache();
    for (int y = 0; y < decoder->Height(); ++y) benchmark::DoNotOptimize(decoder->Line(y));
  }
  const double ours = (ThreadUserSeconds() - start) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fixture->data.size()));
  state.counters["Mpixel/s"] = static_cast<double>(kWidth) * kHeight / ours / 1e6;  // per CPU s
  const double djpeg = DjpegSeconds(fixture->path, scale);
  if (djpeg > 0) {
    state.counters["djpeg_ms"] = djpeg * 1e3;
    state.counters["vs_djpeg"] = ours / djpeg;
  }
}

BENCHMARK(BM_JpegDecode)
    ->ArgNames({"progressive", "scale"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace
