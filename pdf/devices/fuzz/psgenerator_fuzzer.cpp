// libFuzzer target: drives the PostScript generator with calls decoded from
// the input: paths of any floats (NaN and infinities included), dash arrays
// of any length, matrices, bitmaps of every format up to 64 x 64, glyph runs
// over a fixed font, save and restore in any order. The test suite replays
// its seeds through PdfDevicesPSFuzzOne and renders their output with
// Ghostscript.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_psgenerator.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_textcharpos.h"

namespace psfuzz_detail {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  float Float() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(Byte()) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class Sink : public IKL_PSOutput {
 public:
  explicit Sink(std::string* out) : out_(out) {}
  void OutputPS(const char* data, KL_INT32 length) override {
    if (out_) out_->append(data, static_cast<size_t>(length));
  }

 private:
  std::string* out_;
};

struct Fixed {
  std::vector<uint8_t> font_bytes;
  std::unique_ptr<CKL_Font> font;
};

Fixed& Fonts() {
  static Fixed* fixed = [] {
    auto* f = new Fixed;
    std::ifstream in("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                     std::ios::binary);
    f->font_bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!f->font_bytes.empty()) {
      f->font = std::make_unique<CKL_Font>();
      if (!f->font->LoadEmbedded(f->font_bytes.data(),
                                 static_cast<KL_UINT32>(f->font_bytes.size())))
        f->font.reset();
    }
    return f;
  }();
  return *fixed;
}

CKL_Matrix ReadMatrix(Reader& r) {
  const float a = r.Float(), b = r.Float(), c = r.Float(), d = r.Float(), e = r.Float(),
              f = r.Float();
  return CKL_Matrix(a, b, c, d, e, f);
}

void ReadPath(Reader& r, CKL_PathData* path) {
  const int count = r.Byte() % 24;
  if (!path->SetPointCount(count)) return;
  static constexpr KL_INT32 kFlags[] = {KL_PT_MOVETO,
                                        KL_PT_LINETO,
                                        KL_PT_BEZIERTO,
                                        KL_PT_LINETO | KL_PT_CLOSEFIGURE,
                                        KL_PT_BEZIERTO | KL_PT_CLOSEFIGURE,
                                        0};
  for (int i = 0; i < count; ++i) {
    const float x = r.Float(), y = r.Float();
    const KL_INT32 flag = kFlags[r.Byte() % 6];
    path->SetPoint(i, x, y, i == 0 ? KL_PT_MOVETO : flag);
  }
}

void ReadGraphState(Reader& r, CKL_GraphStateData* gs) {
  gs->line_width_ = r.Float();
  gs->line_cap_ = r.Byte() % 3;
  gs->line_join_ = r.Byte() % 3;
  gs->miter_limit_ = r.Float();
  const int dashes = r.Byte() % 40;
  if (dashes && gs->SetDashCount(dashes))
    for (int i = 0; i < dashes; ++i) gs->dash_array_[i] = r.Float();
  gs->dash_phase_ = r.Float();
}

}  // namespace psfuzz_detail

int PdfDevicesPSFuzzOne(const uint8_t* data, size_t size, std::string* out) {
  using namespace psfuzz_detail;
  if (!KL_GetGraphicsModule()) {
    // The engine lives for the whole fuzzing run.
    KL_InitGraphicsEngine();
    KL_SetGraphicsCodecModules(CKL_CodecModules::New());
  }
  Reader r(data, size);
  Sink sink(out);
  CKL_PSGenerator generator;
  generator.Init(&sink, 2 + r.Byte() % 2, 600, 450, false);
  static constexpr KL_INT32 kFormats[] = {KL_DIB_1bppRgb,  KL_DIB_8bppRgb,  KL_DIB_Rgb,
                                          KL_DIB_Rgb32,    KL_DIB_1bppMask, KL_DIB_8bppMask,
                                          KL_DIB_8bppRgba, KL_DIB_Rgba,     KL_DIB_Argb,
                                          KL_DIB_1bppCmyk, KL_DIB_8bppCmyk, KL_DIB_Cmyk};
  int depth = 0;
  for (int step = 0; step < 64 && !r.empty(); ++step) {
    const uint8_t op = r.Byte() % 9;
    switch (op) {
      case 0:
      case 1: {
        CKL_PathData path;
        ReadPath(r, &path);
        CKL_GraphStateData gs;
        const bool stroke = r.Byte() & 1;
        if (stroke) ReadGraphState(r, &gs);
        const bool with_matrix = r.Byte() & 1;
        const CKL_Matrix matrix = ReadMatrix(r);
        const uint32_t fill = r.Word(), strokec = r.Word();
        generator.DrawPath(&path, with_matrix ? &matrix : nullptr, stroke ? &gs : nullptr, fill,
                           strokec, r.Byte() % 4, 0, nullptr);
        break;
      }
      case 2: {
        CKL_PathData path;
        ReadPath(r, &path);
        const CKL_Matrix matrix = ReadMatrix(r);
        generator.SetClipPathFill(&path, (r.Byte() & 1) ? &matrix : nullptr, 1 + r.Byte() % 2);
        break;
      }
      case 3: {
        CKL_PathData path;
        ReadPath(r, &path);
        CKL_GraphStateData gs;
        ReadGraphState(r, &gs);
        const CKL_Matrix matrix = ReadMatrix(r);
        generator.SetClipPathStroke(&path, (r.Byte() & 1) ? &matrix : nullptr, &gs);
        break;
      }
      case 4:
        generator.SaveState();
        ++depth;
        break;
      case 5:
        generator.RestoreState(r.Byte() & 1);
        break;
      case 6: {
        const int width = 1 + r.Byte() % 64, height = 1 + r.Byte() % 64;
        CKL_Bitmap bitmap;
        if (!bitmap.Create(width, height, kFormats[r.Byte() % 12])) break;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < bitmap.GetPitch(); ++x)
            bitmap.GetBuffer()[y * bitmap.GetPitch() + x] = r.Byte();
        const CKL_Matrix matrix = ReadMatrix(r);
        generator.DrawDIBits(&bitmap, r.Word(), &matrix, (r.Byte() & 1) ? 0x1000 : 0, 0, nullptr);
        break;
      }
      case 7: {
        Fixed& fixed = Fonts();
        if (!fixed.font) break;
        const int count = 1 + r.Byte() % 32;
        std::vector<CKL_TextCharPos> chars(static_cast<size_t>(count));
        for (auto& c : chars) {
          const KL_UINT32 low = r.Byte();
          c.glyph_index = low | (r.Byte() & 3u) << 8;
          c.origin_x = r.Float();
          c.origin_y = r.Float();
          c.glyph_adjust = r.Byte() & 1;
          if (c.glyph_adjust)
            for (float& v : c.adjust_matrix) v = r.Float();
        }
        const CKL_Matrix matrix = ReadMatrix(r);
        generator.DrawText(count, chars.data(), fixed.font.get(), nullptr, &matrix, r.Float(),
                           r.Word(), 0, nullptr);
        break;
      }
      default:
        generator.EndRendering();
        break;
    }
  }
  generator.EndRendering();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PdfDevicesPSFuzzOne(data, size, nullptr);
}
#endif
