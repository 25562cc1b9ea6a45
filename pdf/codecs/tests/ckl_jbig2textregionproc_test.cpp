// Text regions, coded by the test encoder, through whole files: this
// decoder and jbig2dec must both give the region the instances describe.
#include "pdf/codecs/ckl_jbig2textregionproc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/codecs/tests/jbig2_test_check.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::MakeSegment;
using jbig2_test::NewSymbol;
using jbig2_test::Segment;
using jbig2_test::TextInstance;
using jbig2_test::TextParams;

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
      {jbig2_test::PageInfoSegment(120, 80), MakeSegment(1, 0, DictionaryOf(glyphs)),
       MakeSegment(2, 6, jbig2_test::TextRegionData(4, 3, 0, params, glyphs, instances), {1})});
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
        {jbig2_test::PageInfoSegment(100, 40), MakeSegment(1, 0, DictionaryOf(first)),
         MakeSegment(2, 0, DictionaryOf(second)),
         MakeSegment(3, 6, jbig2_test::TextRegionData(0, 0, 0, params, all, instances), {1, 2})});
    jbig2_test::ExpectFileDecodesTo(file, jbig2_test::RenderTextRegion(params, all, instances));
  }
}

struct HuffmanCase {
  const char* name;
  int fs, ds, dt, rd;
  int strips;
  bool refine;
  int rtemplate;
  bool user_ds;
};

class JBig2TextRegionHuffmanTest : public testing::TestWithParam<HuffmanCase> {};

// Huffman-coded text regions over a Huffman-coded dictionary: every
// standard table selection, symbol ID codes of mixed lengths, strips,
// embedded refinements, and a user table from a tables segment.
TEST_P(JBig2TextRegionHuffmanTest, PlacesInstancesAsCoded) {
  const HuffmanCase& c = GetParam();
  const std::vector<Bitmap> glyphs = SortedByHeight(Glyphs(9, 11));
  TextParams params;
  params.width = 120;
  params.height = 70;
  params.strips = c.strips;
  params.refine = c.refine;
  params.rtemplate = c.rtemplate;
  std::vector<TextInstance> instances = Lines(glyphs, params, 23);
  if (c.refine) {
    for (size_t i = 1; i < instances.size(); i += 3) {
      TextInstance& instance = instances[i];
      instance.refine = true;
      instance.rdw = static_cast<int>(i % 3) - 1;
      instance.rdh = 1;
      instance.rdy = -1;
      const Bitmap& glyph = glyphs[instance.id];
      Bitmap refined(glyph.width + instance.rdw, glyph.height + instance.rdh);
      const int dx = (instance.rdw >> 1) + instance.rdx, dy = (instance.rdh >> 1) + instance.rdy;
      for (int y = 0; y < refined.height; ++y) {
        for (int x = 0; x < refined.width; ++x) refined.Set(x, y, glyph.Get(x - dx, y - dy));
      }
      instance.refined = jbig2_test::Perturb(refined, static_cast<uint32_t>(i), 7);
    }
  }
  jbig2_test::UserTable table;
  table.htoob = true;
  table.low = -2;
  table.high = 6;
  table.lines = {{3, 1}, {1, 1}, {2, 2}};  // -2..-1, 0..1, 2..5
  table.lower_prefix = 4;
  table.upper_prefix = 5;
  table.oob_prefix = 5;
  jbig2_test::TextHuffman huffman;
  huffman.fs = c.fs;
  huffman.ds = c.user_ds ? 3 : c.ds;
  huffman.dt = c.dt;
  huffman.rd = c.rd;
  huffman.user_ds = &table;
  huffman.code_lengths = {2, 3, 3, 3, 3, 4, 4, 4, 4};  // a complete prefix code
  std::vector<Segment> segments = {
      jbig2_test::PageInfoSegment(120, 70),
      MakeSegment(
          1, 0,
          jbig2_test::SymbolDictDataHuffman(glyphs, std::vector<bool>(9, true), 0, 0, false))};
  std::vector<uint32_t> refer = {1};
  if (c.user_ds) {
    segments.push_back(MakeSegment(2, 53, jbig2_test::TableSegmentData(table)));
    // jbig2dec reads a byte past a table that ends on a byte boundary; a
    // padding byte keeps it comparable (this decoder's table tests use
    // exact lengths).
    segments.back().data.push_back(0);
    refer.push_back(2);
  }
  segments.push_back(MakeSegment(
      3, 6, jbig2_test::TextRegionDataHuffman(0, 0, 0, params, huffman, glyphs, instances), refer));
  // jbig2dec fails on Huffman-coded text regions with refinement (it
  // misreads the symbol ID table after the refinement adaptive pixels).
  jbig2_test::ExpectFileDecodesTo(jbig2_test::MakeFile(segments),
                                  jbig2_test::RenderTextRegion(params, glyphs, instances),
                                  c.refine ? "Huffman text regions with refinement" : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, JBig2TextRegionHuffmanTest,
    testing::Values(HuffmanCase{"b6_b8_b11", 0, 0, 0, 0, 1, false, 0, false},
                    HuffmanCase{"b7_b9_b12_strips", 1, 1, 1, 0, 4, false, 0, false},
                    HuffmanCase{"b6_b10_b13", 0, 2, 2, 0, 2, false, 0, false},
                    HuffmanCase{"refine_b14_t0", 0, 0, 0, 0, 1, true, 0, false},
                    HuffmanCase{"refine_b15_t1", 1, 2, 1, 1, 1, true, 1, false},
                    HuffmanCase{"user_ds_table", 0, 0, 0, 0, 1, false, 0, true}),
    [](const testing::TestParamInfo<HuffmanCase>& info) { return std::string(info.param.name); });

}  // namespace
