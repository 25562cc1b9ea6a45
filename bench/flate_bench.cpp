// Flate decoding throughput on a 1024 x 1024 RGB picture (3 MiB decoded):
// whole-buffer decoding with and without the PNG predictor, and row by row
// through the scanline decoder.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_flatemodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/kl_predictor.h"

namespace {

constexpr KL_INT32 kWidth = 1024;
constexpr KL_INT32 kHeight = 1024;
constexpr KL_INT32 kRowBytes = kWidth * 3;

// Smooth gradients with some noise, like a photograph.
std::vector<KL_BYTE> Picture() {
  std::vector<KL_BYTE> rows(static_cast<size_t>(kRowBytes) * kHeight);
  uint32_t state = 7;
  for (KL_INT32 y = 0; y < kHeight; ++y) {
    for (KL_INT32 x = 0; x < kWidth; ++x) {
      state = state * 1103515245u + 12345u;
      const int noise = static_cast<int>((state >> 16) & 7);
      KL_BYTE* pixel = &rows[static_cast<size_t>(y) * kRowBytes + x * 3];
      pixel[0] = static_cast<KL_BYTE>(x / 4 + noise);
      pixel[1] = static_cast<KL_BYTE>(y / 4 + noise);
      pixel[2] = static_cast<KL_BYTE>((x + y) / 8 + noise);
    }
  }
  return rows;
}

// PNG rows (ISO 32000 7.4.4.4), Up and Paeth in turn.
std::vector<KL_BYTE> PngFiltered(const std::vector<KL_BYTE>& rows) {
  std::vector<KL_BYTE> out;
  out.reserve(rows.size() + kHeight);
  for (KL_INT32 y = 0; y < kHeight; ++y) {
    const KL_BYTE* row = &rows[static_cast<size_t>(y) * kRowBytes];
    const KL_BYTE* up = y ? row - kRowBytes : nullptr;
    const bool paeth = y % 2;
    out.push_back(paeth ? 4 : 2);
    for (KL_INT32 i = 0; i < kRowBytes; ++i) {
      const int a = i >= 3 ? row[i - 3] : 0, b = up ? up[i] : 0, c = up && i >= 3 ? up[i - 3] : 0;
      out.push_back(static_cast<KL_BYTE>(row[i] - (paeth ? KL_PaethPredictor(a, b, c) : b)));
    }
  }
  return out;
}

std::vector<KL_BYTE> Deflate(const std::vector<KL_BYTE>& data) {
  CKL_FlateModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  if (!module.Encode(data.data(), static_cast<KL_UINT32>(data.size()), &out, &size)) return {};
  std::vector<KL_BYTE> coded(out, out + size);
  KL_Free(out);
  return coded;
}

void WholeBuffer(benchmark::State& state, bool predictor) {
  const std::vector<KL_BYTE> picture = Picture();
  const std::vector<KL_BYTE> coded = Deflate(predictor ? PngFiltered(picture) : picture);
  CKL_FlateModule module;
  for (auto _ : state) {
    KL_BYTE* out = nullptr;
    KL_UINT32 size = 0;
    module.FlateOrLZWDecode(false, coded.data(), static_cast<KL_UINT32>(coded.size()), 1,
                            predictor ? 12 : 0, 3, 8, kWidth, 0, &out, &size);
    benchmark::DoNotOptimize(out);
    KL_Free(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * picture.size());
}

void BM_FlateWholeBuffer(benchmark::State& state) { WholeBuffer(state, false); }
BENCHMARK(BM_FlateWholeBuffer)->Unit(benchmark::kMillisecond);

void BM_FlateWholeBufferPngPredictor(benchmark::State& state) { WholeBuffer(state, true); }
BENCHMARK(BM_FlateWholeBufferPngPredictor)->Unit(benchmark::kMillisecond);

void BM_FlateScanlinePngPredictor(benchmark::State& state) {
  const std::vector<KL_BYTE> picture = Picture();
  const std::vector<KL_BYTE> coded = Deflate(PngFiltered(picture));
  CKL_FlateModule module;
  for (auto _ : state) {
    std::unique_ptr<CKL_ScanlineReader> reader =
        module.CreateDecoder(coded.data(), static_cast<KL_UINT32>(coded.size()), kWidth, kHeight, 3,
                             8, 12, 3, 8, kWidth);
    for (KL_INT32 y = 0; y < kHeight; ++y) benchmark::DoNotOptimize(reader->Line(y));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * picture.size());
}
BENCHMARK(BM_FlateScanlinePngPredictor)->Unit(benchmark::kMillisecond);

}  // namespace
