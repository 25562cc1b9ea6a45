// Fax coding throughput on a text-like A4 page at 200 dpi (1728 x 2200).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_faxmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/kl_fax.h"
#include "pdf/document/cpdf_faxfilter.h"

namespace {

constexpr KL_INT32 kWidth = 1728;
constexpr KL_INT32 kHeight = 2200;
constexpr KL_INT32 kRowBytes = kWidth / 8;

// Lines of "glyphs": small black blocks with gaps, 1 = white.
std::vector<KL_BYTE> TextPage() {
  std::vector<KL_BYTE> page(static_cast<size_t>(kRowBytes) * kHeight, 0xFF);
  uint32_t state = 1;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (KL_INT32 line_top = 100; line_top + 30 < kHeight - 100; line_top += 40) {
    for (KL_INT32 x = 120; x < kWidth - 140;) {
      KL_INT32 w = 4 + next() % 14, h = 12 + next() % 14, top = line_top + (26 - h);
      // A glyph: a block with a hole, 2-pixel strokes.
      for (KL_INT32 y = top; y < top + h; ++y)
        for (KL_INT32 k = x; k < x + w; ++k) {
          bool hole = y >= top + 2 && y < top + h - 2 && k >= x + 2 && k < x + w - 2;
          if (!hole) page[y * kRowBytes + k / 8] &= ~(0x80 >> (k % 8));
        }
      x += w + 2 + next() % 6 + (next() % 7 == 0 ? 14 : 0);
    }
  }
  return page;
}

std::vector<KL_BYTE> EncodeG4(const std::vector<KL_BYTE>& page) {
  CKL_FaxModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  if (!module.Encode(page.data(), kWidth, kHeight, kRowBytes, &out, &size)) return {};
  std::vector<KL_BYTE> data(out, out + size);
  KL_Free(out);
  return data;
}

// Group 3 one-dimensional data: an EOL before each row, then its runs.
std::vector<KL_BYTE> EncodeG3(const std::vector<KL_BYTE>& page) {
  std::vector<KL_BYTE> data(page.size() * 4 + 64, 0);
  const KL_INT32 bits = static_cast<KL_INT32>(data.size() * 8);
  KL_INT32 pos = 0;
  for (KL_INT32 y = 0; y < kHeight; ++y) {
    KL_FaxPutBits(data.data(), bits, pos, 1, 12);
    const KL_BYTE* row = page.data() + static_cast<size_t>(y) * kRowBytes;
    bool white = true;
    for (KL_INT32 x = 0; x < kWidth;) {
      KL_INT32 end = KL_FaxFindBit(row, kWidth, x, !white);
      KL_FaxPutRun(data.data(), bits, pos, end - x, white);
      x = end;
      white = !white;
    }
  }
  data.resize((pos + 7) / 8);
  return data;
}

void BM_FaxG4DecodeImage(benchmark::State& state) {
  std::vector<KL_BYTE> coded = EncodeG4(TextPage());
  std::vector<KL_BYTE> rows(static_cast<size_t>(kRowBytes) * kHeight);
  for (auto _ : state) {
    KL_INT32 pos = 0;
    KL_FaxG4DecodeImage(nullptr, coded.data(), static_cast<KL_UINT32>(coded.size()), pos,
                        rows.data(), kWidth, kHeight, kRowBytes);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kHeight);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_FaxG4DecodeImage);

void ScanlineDecode(benchmark::State& state, const std::vector<KL_BYTE>& coded, KL_INT32 K) {
  CKL_FaxModule module;
  for (auto _ : state) {
    std::unique_ptr<CKL_ScanlineReader> reader =
        module.CreateDecoder(coded.data(), static_cast<KL_UINT32>(coded.size()), kWidth, kHeight, K,
                             0, 0, 0, kWidth, kHeight);
    for (KL_INT32 y = 0; y < kHeight; ++y) benchmark::DoNotOptimize(reader->Line(y));
  }
  state.SetItemsProcessed(state.iterations() * kHeight);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRowBytes) * kHeight);
}

void BM_FaxScanlineG4(benchmark::State& state) { ScanlineDecode(state, EncodeG4(TextPage()), -1); }
BENCHMARK(BM_FaxScanlineG4);

void BM_FaxScanlineG3_1D(benchmark::State& state) {
  ScanlineDecode(state, EncodeG3(TextPage()), 0);
}
BENCHMARK(BM_FaxScanlineG3_1D);

void BM_FaxG4Encode(benchmark::State& state) {
  std::vector<KL_BYTE> page = TextPage();
  CKL_FaxModule module;
  for (auto _ : state) {
    KL_BYTE* out = nullptr;
    KL_UINT32 size = 0;
    module.Encode(page.data(), kWidth, kHeight, kRowBytes, &out, &size);
    benchmark::DoNotOptimize(out);
    KL_Free(out);
  }
  state.SetItemsProcessed(state.iterations() * kHeight);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_FaxG4Encode);

// The stream filter fed in 20 KB pieces (as the block reader reads) a
// megabytes-long run of fill behind a stray one bit: the work must grow
// with the data, not with its square. The argument is the size in MB.
void BM_FaxFilterFillInPieces(benchmark::State& state) {
  std::vector<KL_BYTE> data(static_cast<size_t>(state.range(0)) << 20, 0);
  data[0] = 0x80;
  constexpr size_t kPiece = 20480;
  for (auto _ : state) {
    std::unique_ptr<CPDF_FaxFilter> filter =
        CPDF_FaxFilter::Create(0, false, false, false, kWidth, 0);
    CKL_BinaryBuf out;
    for (size_t at = 0; at < data.size(); at += kPiece)
      filter->FilterIn(data.data() + at, static_cast<KL_UINT32>(std::min(kPiece, data.size() - at)),
                       out);
    filter->FilterFinish(out);
    benchmark::DoNotOptimize(out.GetSize());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_FaxFilterFillInPieces)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
