// EndPage of A4 pages at 300 dpi (2380 x 3408 printable pixels) into a
// sink that only counts bytes: a text-like page (small dark marks on
// white) and a photo-like one (gradients with noise), each next to zlib's
// compress2 of the same RGB raster at the same level (6) in the same run.
// The byte counts are reported as counters.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/print/internal/print_tables.h"
#include "platform/print/print_api.h"
#include "platform/print/printer_backend.h"

namespace {

// One A4 printer whose jobs go nowhere but are counted.
class CountingPrinter : public plat::PrinterBackend {
 public:
  bool ListPrinters(std::vector<plat::PrinterFacts>* out) override {
    plat::PrinterFacts f;
    f.name = "Bench";
    *out = {f};
    return true;
  }
  bool Capabilities(const std::string&, plat::PrinterCaps* out) override {
    plat::PrinterMedia a4{"iso_a4_210x297mm", 21000, 29700, 423, 423, 423, 423};
    out->media = {a4};
    out->default_media = a4.pwg;
    out->resolutions = {300};
    out->color = true;
    return true;
  }
  bool Defaults(const std::string&, bool user, plat::PrinterOptions* out) override {
    out->clear();
    return !user;
  }
  int StartJob(const std::string&, const std::string&, const plat::PrinterOptions&,
               const std::string&) override {
    return 1;
  }
  bool WriteJob(int, const void*, size_t size) override {
    bytes += size;
    return true;
  }
  bool FinishJob(int) override { return true; }
  uint64_t bytes = 0;
};

constexpr int kWidth = 2380, kHeight = 3408;

std::vector<uint32_t> Page(bool photo) {
  std::vector<uint32_t> px(static_cast<size_t>(kWidth) * kHeight, 0xFFFFFF);
  uint32_t state = 7;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      state = state * 1103515245u + 12345u;
      uint32_t& p = px[static_cast<size_t>(y) * kWidth + x];
      if (photo) {
        const uint32_t n = (state >> 16) & 7;
        p = ((x / 10 + n) & 0xFF) << 16 | ((y / 14 + n) & 0xFF) << 8 | (((x + y) / 24 + n) & 0xFF);
      } else if ((y % 40) < 24 && (x % 14) < 9 && ((state >> 20) & 3)) {
        p = 0x101010;  // glyph-like marks in lines
      }
    }
  return px;
}

void Draw(HDC dc, const std::vector<uint32_t>& px) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = kWidth;
  bi.bmiHeader.biHeight = -kHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, px.data(), &bi, DIB_RGB_COLORS);
}

void EndPageInto(benchmark::State& state, bool photo) {
  auto printer = std::make_shared<CountingPrinter>();
  plat::InitPrinting();
  plat::SetPrinterBackend(printer);
  HDC dc = CreateDCW(u"winspool", u"Bench", nullptr, nullptr);
  DOCINFOW di{sizeof(DOCINFOW), u"Bench", nullptr, nullptr, 0};
  StartDocW(dc, &di);
  const auto px = Page(photo);
  uint64_t pages = 0;
  const uint64_t before = printer->bytes;
  for (auto _ : state) {
    state.PauseTiming();
    StartPage(dc);
    Draw(dc, px);
    state.ResumeTiming();
    EndPage(dc);
    ++pages;
  }
  state.counters["bytes_per_page"] = static_cast<double>(printer->bytes - before) / pages;
  EndDoc(dc);
  DeleteDC(dc);
  plat::SetPrinterBackend(nullptr);
}

void Compress2(benchmark::State& state, bool photo) {
  const auto px = Page(photo);
  std::vector<uint8_t> rgb(px.size() * 3);
  for (size_t k = 0; k < px.size(); ++k) {
    rgb[3 * k] = static_cast<uint8_t>(px[k] >> 16);
    rgb[3 * k + 1] = static_cast<uint8_t>(px[k] >> 8);
    rgb[3 * k + 2] = static_cast<uint8_t>(px[k]);
  }
  std::vector<uint8_t> out(compressBound(rgb.size()));
  uLongf size = 0;
  for (auto _ : state) {
    size = out.size();
    compress2(out.data(), &size, rgb.data(), rgb.size(), 6);
  }
  state.counters["bytes_per_page"] = static_cast<double>(size);
}

BENCHMARK_CAPTURE(EndPageInto, text, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compress2, text, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndPageInto, photo, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compress2, photo, true)->Unit(benchmark::kMillisecond);

}  // namespace
