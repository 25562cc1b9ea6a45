// JBIG2 decoding of a text-heavy page, as a scanned book page stored as a
// PDF JBIG2Decode image: an A4 page at 300 dpi (2480 x 3508) holding a few
// thousand instances of a few dozen glyphs, the glyphs in a generic-coded
// symbol dictionary in the JBIG2Globals data and the page an arithmetic
// text region that places them (ITU-T T.88 6.4, 6.5).
//
// The stream is generated once at start with the test-side encoder; the
// first decoding is compared with the page the generator drew, so a timing
// is never of a decoder that gave up early.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_jbig2module.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace jbig2_bench {
namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::CodeLength;
using jbig2_test::IdCoder;
using jbig2_test::IntCoder;
using jbig2_test::MQContexts;
using jbig2_test::MQEncoder;

constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;
constexpr int kGlyphCount = 48;

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  int Below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int>(state_ % static_cast<uint32_t>(n));
  }

 private:
  uint32_t state_;
};

void PutU32(Bytes* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

void Append(Bytes* out, const Bytes& more) { out->insert(out->end(), more.begin(), more.end()); }

// A segment with a short header: at most four referred-to segments, all
// numbers below 256.
void PutSegment(Bytes* out, uint32_t number, uint8_t type, const std::vector<uint8_t>& referred,
                uint8_t page, const Bytes& data) {
  PutU32(out, number);
  out->push_back(type);
  out->push_back(static_cast<uint8_t>(referred.size() << 5));
  Append(out, referred);
  out->push_back(page);
  PutU32(out, static_cast<uint32_t>(data.size()));
  Append(out, data);
}

// Letter-like glyphs: stems, bars and bowls of a 3-pixel pen in a box of
// x-height, ascender or cap height, in height order as the dictionary codes
// them.
std::vector<Bitmap> MakeGlyphs() {
  constexpr int kHeights[] = {21, 29, 30};
  std::vector<Bitmap> glyphs;
  Random random(11);
  for (int i = 0; i < kGlyphCount; ++i) {
    const int height = kHeights[i * 3 / kGlyphCount];
    Bitmap glyph(12 + random.Below(16), height);
    const int w = glyph.width, h = glyph.height;
    auto dot = [&](int x, int y) {
      for (int dy = 0; dy < 3; ++dy) {
        for (int dx = 0; dx < 3; ++dx) {
          // A bowl's pen may reach past the box; those pixels are dropped.
          const int px = x + dx, py = y + dy;
          if (px >= 0 && py >= 0 && px < w && py < h) glyph.Set(px, py, 1);
        }
      }
    };
    const int strokes = 2 + random.Below(3);
    for (int s = 0; s < strokes; ++s) {
      switch (random.Below(3)) {
        case 0: {
          const int x = random.Below(w - 2), top = random.Below(h / 3);
          for (int y = top; y < h - 2; ++y) dot(x, y);
          break;
        }
        case 1: {
          const int y = random.Below(h - 2);
          for (int x = 0; x < w - 2; ++x) dot(x, y);
          break;
        }
        default: {
          // A bowl over the lower part of the box.
          const int cx = w / 2, cy = h - h / 3, rx = w / 2 - 2, ry = h / 3 - 1;
          for (int a = 0; a < 360; a += 4) {
            const double t = a * 3.14159265358979 / 180;
            dot(cx + static_cast<int>(rx * std::cos(t)) - 1,
                cy + static_cast<int>(ry * std::sin(t)) - 1);
          }
          break;
        }
      }
    }
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

// The symbol dictionary segment data: every glyph new, generic-coded, all
// exported.
Bytes SymbolDictData(const std::vector<Bitmap>& glyphs) {
  const jbig2_test::GenericParams generic_params = jbig2_test::NominalGeneric(0);
  Bytes out = {0x00, 0x00};  // SDHUFF 0, SDREFAGG 0, SDTEMPLATE 0
  for (int8_t at : generic_params.at) out.push_back(static_cast<uint8_t>(at));
  PutU32(&out, static_cast<uint32_t>(glyphs.size()));
  PutU32(&out, static_cast<uint32_t>(glyphs.size()));
  MQEncoder encoder;
  MQContexts generic(jbig2_test::GenericContextCount(0));
  IntCoder IADH, IADW, IAEX;
  int prev_height = 0;
  for (size_t i = 0; i < glyphs.size();) {
    const int height = glyphs[i].height;
    IADH.Encode(&encoder, height - prev_height);
    prev_height = height;
    int prev_width = 0;
    for (; i < glyphs.size() && glyphs[i].height == height; ++i) {
      IADW.Encode(&encoder, glyphs[i].width - prev_width);
      prev_width = glyphs[i].width;
      jbig2_test::EncodeGenericInto(&encoder, &generic, glyphs[i], generic_params);
    }
    IADW.EncodeOOB(&encoder);
  }
  // Export runs: none left out, then all.
  IAEX.Encode(&encoder, 0);
  IAEX.Encode(&encoder, static_cast<int64_t>(glyphs.size()));
  Append(&out, encoder.Finish());
  return out;
}

struct Placement {
  uint32_t id;
  int x;
  int baseline;
};

// Lines of words across the page with book margins; every line is one
// strip, glyphs stand on the baseline.
std::vector<Placement> LayOutPage(const std::vector<Bitmap>& glyphs) {
  constexpr int kMargin = 240, kTop = 260, kLinePitch = 50, kLetterGap = 3, kWordGap = 14;
  std::vector<Placement> placements;
  Random random(5);
  for (int baseline = kTop + 30; baseline < kPageHeight - kTop; baseline += kLinePitch) {
    int x = kMargin;
    for (;;) {
      const int letters = 1 + random.Below(9);
      std::vector<uint32_t> word;
      int width = 0;
      for (int i = 0; i < letters; ++i) {
        word.push_back(static_cast<uint32_t>(random.Below(kGlyphCount)));
        width += glyphs[word.back()].width + kLetterGap;
      }
      if (x + width > kPageWidth - kMargin) break;
      for (uint32_t id : word) {
        placements.push_back({id, x, baseline});
        x += glyphs[id].width + kLetterGap;
      }
      x += kWordGap;
    }
  }
  return placements;
}

// Immediate text region data over the whole page: REFCORNER BOTTOMLEFT,
// one-row strips, OR combination.
Bytes TextRegionData(const std::vector<Bitmap>& glyphs, const std::vector<Placement>& placements) {
  Bytes out;
  PutU32(&out, kPageWidth);
  PutU32(&out, kPageHeight);
  PutU32(&out, 0);
  PutU32(&out, 0);
  out.push_back(0);
  out.push_back(0x00);  // SBHUFF 0, SBREFINE 0, SBSTRIPS 1, REFCORNER 0
  out.push_back(0x00);
  PutU32(&out, static_cast<uint32_t>(placements.size()));

  MQEncoder encoder;
  IntCoder IADT, IAFS, IADS;
  IdCoder IAID(CodeLength(glyphs.size()));
  int64_t strip_t = 0, first_s = 0;
  IADT.Encode(&encoder, 0);
  for (size_t i = 0; i < placements.size();) {
    const int t = placements[i].baseline;
    IADT.Encode(&encoder, t - strip_t);
    strip_t = t;
    int64_t cur_s = 0;
    for (bool first = true; i < placements.size() && placements[i].baseline == t;
         first = false, ++i) {
      const Placement& p = placements[i];
      if (first) {
        IAFS.Encode(&encoder, p.x - first_s);
        first_s = p.x;
      } else {
        IADS.Encode(&encoder, p.x - cur_s);
      }
      IAID.Encode(&encoder, p.id);
      cur_s = p.x + glyphs[p.id].width - 1;
    }
    IADS.EncodeOOB(&encoder);
  }
  Append(&out, encoder.Finish());
  return out;
}

struct Page {
  Bytes globals;
  Bytes data;
  size_t instances = 0;
  int pitch = 0;
  // The page as drawn, rows of pitch bytes, 1 = black.
  Bytes expected;
};

Page MakePage() {
  const std::vector<Bitmap> glyphs = MakeGlyphs();
  const std::vector<Placement> placements = LayOutPage(glyphs);
  Page page;
  page.instances = placements.size();
  PutSegment(&page.globals, 0, 0, {}, 0, SymbolDictData(glyphs));

  Bytes info;
  PutU32(&info, kPageWidth);
  PutU32(&info, kPageHeight);
  PutU32(&info, 11811);  // 300 dpi in pixels per metre
  PutU32(&info, 11811);
  info.push_back(0);
  info.push_back(0);
  info.push_back(0);
  PutSegment(&page.data, 1, 48, {}, 1, info);
  PutSegment(&page.data, 2, 6, {0}, 1, TextRegionData(glyphs, placements));
  PutSegment(&page.data, 3, 49, {}, 1, {});

  page.pitch = (kPageWidth + 31) / 32 * 4;
  page.expected.assign(static_cast<size_t>(page.pitch) * kPageHeight, 0);
  for (const Placement& p : placements) {
    const Bitmap& glyph = glyphs[p.id];
    const int top = p.baseline - glyph.height + 1;
    for (int y = 0; y < glyph.height; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        if (!glyph.Get(x, y)) continue;
        const int px = p.x + x;
        page.expected[static_cast<size_t>(top + y) * page.pitch + px / 8] |=
            static_cast<uint8_t>(0x80 >> (px % 8));
      }
    }
  }
  return page;
}

const Page& TextPage() {
  static const Page page = MakePage();
  return page;
}

bool Decode(CKL_JBig2Module* module, const Page& page, Bytes* pixels) {
  return module->Decode(kPageWidth, kPageHeight, page.data.data(),
                        static_cast<KL_UINT32>(page.data.size()), page.globals.data(),
                        static_cast<KL_UINT32>(page.globals.size()), pixels->data(), page.pitch,
                        nullptr);
}

// The decoder answers 0 for black; every pixel of the page must match.
bool MatchesDrawnPage(const Page& page, const Bytes& pixels) {
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      const size_t at = static_cast<size_t>(y) * page.pitch + x / 8;
      const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
      if (((pixels[at] ^ page.expected[at]) & mask) == 0) return false;
    }
  }
  return true;
}

void BM_JBig2DecodeTextPage(benchmark::State& state) {
  const Page& page = TextPage();
  CKL_JBig2Module module;
  Bytes pixels(page.expected.size());
  if (!Decode(&module, page, &pixels) || !MatchesDrawnPage(page, pixels)) {
    state.SkipWithError("the generated page does not decode to the page drawn");
    return;
  }
  for (auto _ : state) {
    const bool ok = Decode(&module, page, &pixels);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page.instances));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(page.globals.size() + page.data.size()));
  state.SetLabel(std::to_string(page.instances) + " glyphs, " +
                 std::to_string(page.globals.size()) + " + " + std::to_string(page.data.size()) +
                 " bytes");
}
BENCHMARK(BM_JBig2DecodeTextPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jbig2_bench
