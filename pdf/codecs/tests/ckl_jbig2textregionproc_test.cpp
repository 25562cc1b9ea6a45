// Text regions, coded by the test encoder, through whole files: this
// decoder and jbig2dec must both give the region the instances describe.
#include "pdf/codecs/ckl_jbig2textregionproc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::NewSymbol;
using jbig2_test::Segment;
using jbig2_test::TextInstance;
using jbig2_test::TextParams;

Segment Make(uint32_t number, uint8_t type, Bytes data, std::vector<uint32_t> referred = {}) {
  Segment segment;
  segment.number = number;
  segment.type = type;
  segment.data = std::move(data);
  segment.referred = std::move(referred);
  return segment;
}

std::vector<Bitmap> Glyphs(int count, uint32_t seed) {
  std::vector<Bitmap> glyphs;
  for (int i = 0; i < count; ++i) {
    glyphs.push_back(jbig2_test::MakeTextLikeBitmap(5 + (i * 3) % 9, 7 + (i * 5) % 6, seed + i));
  }
  return glyphs;
}

// A dictionary exporting all its new symbols, coded directly.
Bytes DictionaryOf(const std::vector<Bitmap>& glyphs) {
  std::vector<NewSymbol> symbols;
  for (const Bitmap& glyph : glyphs) {
    NewSymbol symbol;
    symbol.bitmap = glyph;
    symbols.push_back(symbol);
  }
  // Height classes are runs of equal heights: order by height.
  std::stable_sort(symbols.begin(), symbols.end(), [](const NewSymbol& a, const NewSymbol& b) {
    return a.bitmap.height < b.bitmap.height;
  });
  return jbig2_test::SymbolDictData({}, {}, symbols, std::vector<bool>(glyphs.size(), true));
}

std::vector<Bitmap> SortedByHeight(std::vector<Bitmap> glyphs) {
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const Bitmap& a, const Bitmap& b) { return a.height < b.height; });
  return glyphs;
}

// Lines of text: instances strip by strip, left to right.
std::vector<TextInstance> Lines(const std::vector<Bitmap>& glyphs, const TextParams& params,
                                uint32_t seed) {
  std::vector<TextInstance> instances;
  uint32_t state = seed;
  const int lines = 3;
  for (int line = 0; line < lines; ++line) {
    int64_t s = 2 + line;
    const int64_t t = 12 + line * 16 + (line % 2);
    for (int k = 0; k < 6; ++k) {
      state = state * 1103515245 + 12345;
      TextInstance instance;
      instance.id = (state >> 16) % glyphs.size();
      instance.s = s;
      instance.t = t + ((state >> 8) % params.strips);
      instances.push_back(instance);
      const Bitmap& glyph = glyphs[instance.id];
      s += (params.transposed ? glyph.height : glyph.width) + 1 + ((state >> 4) % 3) - 1;
    }
  }
  // Strip order: by strip, stable within.
  std::stable_sort(instances.begin(), instances.end(), [&](const auto& a, const auto& b) {
    return a.t / params.strips < b.t / params.strips;
  });
  return instances;
}

struct LayoutCase {
  const char* name;
  int refcorner;
  bool transposed;
  int strips;
  int combop;
  int defpixel;
  int dsoffset;
};

class JBig2TextRegionFileTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(JBig2TextRegionFileTest, PlacesInstancesAsCoded) {
  const LayoutCase& c = GetParam();
  const std::vector<Bitmap> glyphs = SortedByHeight(Glyphs(7, 3));
  TextParams params;
  params.width = 110;
  params.height = 70;
  params.refcorner = c.refcorner;
  params.transposed = c.transposed;
  params.strips = c.strips;
  params.combop = c.combop;
  params.defpixel = c.defpixel;
  params.dsoffset = c.dsoffset;
  const std::vector<TextInstance> instances = Lines(glyphs, params, 17);
  Bytes file = jbig2_test::MakeFile(
      {jbig2_test::PageInfoSegment(120, 80), Make(1, 0, DictionaryOf(glyphs)),
       Make(2, 6, jbig2_test::TextRegionData(4, 3, 0, params, glyphs, instances), {1})});
  Bitmap page(120, 80);
  const Bitmap region = jbig2_test::RenderTextRegion(params, glyphs, instances);
  for (int y = 0; y < region.height; ++y) {
    for (int x = 0; x < region.width; ++x) page.Set(4 + x, 3 + y, region.Get(x, y));
  }
  jbig2_test::ExpectFileDecodesTo(file, page);
}

INSTANTIATE_TEST_SUITE_P(Layouts, JBig2TextRegionFileTest,
                         testing::Values(LayoutCase{"topleft", 1, false, 1, 0, 0, 0},
                                         LayoutCase{"bottomleft", 0, false, 1, 0, 0, 0},
                                         LayoutCase{"bottomright", 2, false, 2, 0, 0, 0},
                                         LayoutCase{"topright", 3, false, 4, 0, 0, 0},
                                         LayoutCase{"transposed_topleft", 1, true, 1, 0, 0, 0},
                                         LayoutCase{"transposed_bottomleft", 0, true, 8, 0, 0, 0},
                                         LayoutCase{"transposed_bottomright", 2, true, 2, 0, 0, 0},
                                         LayoutCase{"transposed_topright", 3, true, 1, 0, 0, 0},
                                         LayoutCase{"xor_on_black", 1, false, 1, 2, 1, 0},
                                         LayoutCase{"and_on_black", 1, false, 1, 1, 1, 0},
                                         LayoutCase{"xnor", 1, false, 1, 3, 0, 0},
                                         LayoutCase{"dsoffset_negative", 1, false, 1, 0, 0, -3},
                                         LayoutCase{"dsoffset_positive", 1, false, 2, 0, 0, 15}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(JBig2TextRegionFileTest, RefinedInstancesAndTwoDictionaries) {
  const std::vector<Bitmap> first = SortedByHeight(Glyphs(3, 40));
  const std::vector<Bitmap> second = SortedByHeight(Glyphs(5, 50));
  std::vector<Bitmap> all = first;
  all.insert(all.end(), second.begin(), second.end());
  for (int rtemplate = 0; rtemplate < 2; ++rtemplate) {
    TextParams params;
    params.width = 100;
    params.height = 40;
    params.refine = true;
    params.rtemplate = rtemplate;
    std::vector<TextInstance> instances = Lines(all, params, 5);
    instances.resize(12);
    for (size_t i = 0; i < instances.size(); i += 2) {
      TextInstance& instance = instances[i];
      const Bitmap& glyph = all[instance.id];
      instance.refine = true;
      instance.rdw = static_cast<int>(i % 3) - 1;
      instance.rdh = static_cast<int>(i % 5) - 2;
      instance.rdx = static_cast<int>(i % 2);
      instance.rdy = -static_cast<int>(i % 3);
      Bitmap refined(glyph.width + instance.rdw, glyph.height + instance.rdh);
      const int dx = (instance.rdw >> 1) + instance.rdx, dy = (instance.rdh >> 1) + instance.rdy;
      for (int y = 0; y < refined.height; ++y) {
        for (int x = 0; x < refined.width; ++x) refined.Set(x, y, glyph.Get(x - dx, y - dy));
      }
      instance.refined = jbig2_test::Perturb(refined, static_cast<uint32_t>(i), 9);
    }
    Bytes file = jbig2_test::MakeFile(
        {jbig2_test::PageInfoSegment(100, 40), Make(1, 0, DictionaryOf(first)),
         Make(2, 0, DictionaryOf(second)),
         Make(3, 6, jbig2_test::TextRegionData(0, 0, 0, params, all, instances), {1, 2})});
    jbig2_test::ExpectFileDecodesTo(file, jbig2_test::RenderTextRegion(params, all, instances));
  }
}

}  // namespace
