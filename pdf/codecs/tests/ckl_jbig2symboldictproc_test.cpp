// Symbol dictionaries, coded by the test encoder, checked through text
// regions that show every exported symbol, in whole files decoded by this
// decoder and by jbig2dec.
#include "pdf/codecs/ckl_jbig2symboldictproc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/tests/jbig2_test_allocator.h"
#include "pdf/codecs/tests/jbig2_test_check.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::MakeSegment;
using jbig2_test::NewSymbol;
using jbig2_test::Segment;
using jbig2_test::SymbolDictParams;
using jbig2_test::TextInstance;
using jbig2_test::TextParams;

NewSymbol Direct(const Bitmap& bitmap) {
  NewSymbol symbol;
  symbol.bitmap = bitmap;
  return symbol;
}

// A text region showing symbols 0 .. count-1 side by side in a row.
struct Showcase {
  TextParams params;
  std::vector<TextInstance> instances;
};

Showcase ShowAll(const std::vector<Bitmap>& symbols) {
  Showcase show;
  int64_t s = 1;
  int height = 1;
  for (size_t i = 0; i < symbols.size(); ++i) {
    TextInstance instance;
    instance.id = static_cast<uint32_t>(i);
    instance.s = s;
    instance.t = 1;
    show.instances.push_back(instance);
    s += symbols[i].width + 2;
    height = std::max(height, symbols[i].height + 2);
  }
  show.params.width = static_cast<int>(s) + 1;
  show.params.height = height;
  return show;
}

void ExpectExported(const std::vector<Segment>& dictionaries, std::vector<uint32_t> refer,
                    const std::vector<Bitmap>& exported, const char* jbig2dec_gap = nullptr) {
  const Showcase show = ShowAll(exported);
  std::vector<Segment> segments = {
      jbig2_test::PageInfoSegment(show.params.width, show.params.height)};
  segments.insert(segments.end(), dictionaries.begin(), dictionaries.end());
  uint32_t number = 0;
  for (const Segment& segment : segments) number = std::max(number, segment.number + 1);
  segments.push_back(MakeSegment(
      number, 6, jbig2_test::TextRegionData(0, 0, 0, show.params, exported, show.instances),
      std::move(refer)));
  jbig2_test::ExpectFileDecodesTo(
      jbig2_test::MakeFile(segments),
      jbig2_test::RenderTextRegion(show.params, exported, show.instances), jbig2dec_gap);
}

TEST(JBig2SymbolDictTest, DirectSymbolsOfEveryTemplateWithSomeExported) {
  for (int sdtemplate = 0; sdtemplate < 4; ++sdtemplate) {
    std::vector<Bitmap> glyphs;
    for (int i = 0; i < 6; ++i) {
      glyphs.push_back(jbig2_test::MakeTextLikeBitmap(4 + i * 2, 6 + i / 2 * 3, 70 + i));
    }
    SymbolDictParams params;
    params.sdtemplate = sdtemplate;
    const jbig2_test::GenericParams nominal = jbig2_test::NominalGeneric(sdtemplate);
    for (int i = 0; i < 8; ++i) params.at[i] = nominal.at[i];
    if (sdtemplate == 2) params.at[0] = -2;  // moved adaptive pixel
    std::vector<NewSymbol> symbols;
    for (const Bitmap& glyph : glyphs) symbols.push_back(Direct(glyph));
    const std::vector<bool> flags = {true, false, true, true, false, true};
    std::vector<Bitmap> exported;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      if (flags[i]) exported.push_back(glyphs[i]);
    }
    ExpectExported({MakeSegment(1, 0, jbig2_test::SymbolDictData(params, {}, symbols, flags))}, {1},
                   exported);
  }
}

// A second dictionary builds on the first: it re-exports some input
// symbols and adds refinements and aggregates of known symbols.
TEST(JBig2SymbolDictTest, RefinementAndAggregateSymbols) {
  for (int rtemplate = 0; rtemplate < 2; ++rtemplate) {
    SCOPED_TRACE(rtemplate);
    std::vector<Bitmap> inputs;
    for (int i = 0; i < 3; ++i) inputs.push_back(jbig2_test::MakeTextLikeBitmap(7, 9, 90 + i));
    std::vector<NewSymbol> first;
    for (const Bitmap& input : inputs) first.push_back(Direct(input));
    const Bytes first_dict = jbig2_test::SymbolDictData({}, {}, first, {true, true, true});

    SymbolDictParams params;
    params.refagg = true;
    params.rtemplate = rtemplate;
    std::vector<NewSymbol> symbols;
    NewSymbol refined;
    refined.refine_id = 1;
    refined.rdx = 1;
    refined.rdy = 0;
    {
      Bitmap shifted(8, 9);
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 8; ++x) shifted.Set(x, y, inputs[1].Get(x - 1, y));
      }
      refined.bitmap = jbig2_test::Perturb(shifted, 3, 12);
    }
    symbols.push_back(refined);
    // An aggregate of two known symbols (an input and the refined one).
    NewSymbol aggregate;
    TextParams aggregate_params;
    aggregate_params.width = 18;
    aggregate_params.height = 9;
    aggregate_params.refine = true;
    aggregate_params.rtemplate = rtemplate;
    std::vector<Bitmap> known = inputs;
    known.push_back(refined.bitmap);
    TextInstance a;
    a.id = 0;
    a.s = 0;
    a.t = 0;
    TextInstance b;
    b.id = 3;
    b.s = 9;
    b.t = 0;
    b.refine = true;
    b.refined = jbig2_test::Perturb(refined.bitmap, 8, 10);
    aggregate.aggregate = {a, b};
    aggregate.bitmap = jbig2_test::RenderTextRegion(aggregate_params, known, aggregate.aggregate);
    symbols.push_back(aggregate);
    // Refining the aggregate itself (a new symbol decoded earlier).
    NewSymbol again;
    again.refine_id = 4;
    again.bitmap = jbig2_test::Perturb(aggregate.bitmap, 21, 15);
    symbols.push_back(again);

    const std::vector<bool> flags = {true, false, true, true, true, true};
    const Bytes second_dict = jbig2_test::SymbolDictData(params, inputs, symbols, flags);
    // jbig2dec refines the instances of an aggregate without the
    // dictionary's refinement adaptive pixels (SBRAT = SDRAT), so with
    // template 0 it rejects them.
    ExpectExported({MakeSegment(1, 0, first_dict), MakeSegment(2, 0, second_dict, {1})}, {2},
                   {inputs[0], inputs[2], refined.bitmap, aggregate.bitmap, again.bitmap},
                   rtemplate == 0 ? "aggregate refinement adaptive pixels" : nullptr);
  }
}

// With the context-retained flag the first dictionary keeps its contexts;
// the second, asking for them, must start from them.
TEST(JBig2SymbolDictTest, RetainedContextsCarryOver) {
  std::vector<Bitmap> first_glyphs, second_glyphs;
  for (int i = 0; i < 4; ++i) {
    first_glyphs.push_back(jbig2_test::MakeTextLikeBitmap(9, 11, 200 + i));
    second_glyphs.push_back(jbig2_test::MakeTextLikeBitmap(9, 11, 300 + i));
  }
  jbig2_test::MQContexts gb(65536), gr(8192);
  SymbolDictParams first_params;
  first_params.context_retained = true;
  std::vector<NewSymbol> first, second;
  for (const Bitmap& glyph : first_glyphs) first.push_back(Direct(glyph));
  for (const Bitmap& glyph : second_glyphs) second.push_back(Direct(glyph));
  const Bytes first_dict =
      jbig2_test::SymbolDictDataWith(first_params, {}, first, std::vector<bool>(4, true), &gb, &gr);
  SymbolDictParams second_params;
  second_params.context_used = true;
  const Bytes second_dict = jbig2_test::SymbolDictDataWith(second_params, first_glyphs, second,
                                                           std::vector<bool>(8, true), &gb, &gr);
  std::vector<Bitmap> all = first_glyphs;
  all.insert(all.end(), second_glyphs.begin(), second_glyphs.end());
  ExpectExported({MakeSegment(1, 0, first_dict), MakeSegment(2, 0, second_dict, {1})}, {2}, all,
                 "retained coding contexts (not implemented there)");
}

TEST(JBig2SymbolDictTest, HuffmanCollectiveBitmaps) {
  struct Case {
    int dh, dw;
    bool mmr;
  };
  const Case cases[] = {{0, 0, false}, {1, 1, false}, {0, 1, true}, {1, 0, true}};
  std::vector<Bitmap> glyphs;
  for (int i = 0; i < 7; ++i) {
    glyphs.push_back(jbig2_test::MakeTextLikeBitmap(3 + i * 3, 5 + (i / 3) * 4, 400 + i));
  }
  const std::vector<bool> flags = {true, true, false, true, true, true, false};
  std::vector<Bitmap> exported;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (flags[i]) exported.push_back(glyphs[i]);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mmr);
    ExpectExported(
        {MakeSegment(1, 0, jbig2_test::SymbolDictDataHuffman(glyphs, flags, c.dh, c.dw, c.mmr))},
        {1}, exported);
  }
}

// Failures of the procedure itself, on small hand-made records.
// Huffman-coded refinement and aggregate symbols (SDHUFF 1, SDREFAGG 1)
// over a Huffman dictionary's symbols, used by a Huffman text region that
// refines one instance again. jbig2dec reads such dictionaries differently
// from this decoder and from the test encoder (which codes them as the
// decoder's procedure reads them) even for a single refined symbol, so it
// is not compared here.
TEST(JBig2SymbolDictTest, HuffmanRefinementAndAggregateSymbols) {
  const std::vector<Bitmap> inputs = {jbig2_test::MakeTextLikeBitmap(9, 12, 1),
                                      jbig2_test::MakeTextLikeBitmap(11, 12, 2),
                                      jbig2_test::MakeTextLikeBitmap(7, 12, 3)};
  TextParams aggregate;
  aggregate.width = 22;
  aggregate.height = 12;
  aggregate.refine = true;
  aggregate.refcorner = 1;
  std::vector<TextInstance> parts(2);
  parts[0].id = 0;
  parts[1].id = 1;
  parts[1].s = 11;
  const NewSymbol joined{jbig2_test::RenderTextRegion(aggregate, inputs, parts), -1, 0, 0, parts};
  const NewSymbol refined{jbig2_test::Perturb(inputs[2], 3, 8), 2, 0, 0, {}};
  const std::vector<Bitmap> symbols = {joined.bitmap, refined.bitmap};

  TextParams text;
  text.width = 60;
  text.height = 30;
  text.refine = true;
  text.refcorner = 1;
  std::vector<TextInstance> instances(3);
  instances[0].s = 2;
  instances[0].t = 3;
  instances[1].id = 1;
  instances[1].s = 30;
  instances[1].t = 3;
  instances[2].s = 5;
  instances[2].t = 17;
  instances[2].refine = true;
  instances[2].refined = jbig2_test::Perturb(symbols[0], 9, 6);
  jbig2_test::TextHuffman huffman;
  huffman.code_lengths = {1, 1};
  const Bytes file = jbig2_test::MakeFile(
      {jbig2_test::PageInfoSegment(60, 30),
       MakeSegment(1, 0,
                   jbig2_test::SymbolDictDataHuffman(inputs, {true, true, true}, 0, 0, false)),
       MakeSegment(
           2, 0,
           jbig2_test::SymbolDictDataHuffmanRefAgg(SymbolDictParams(), inputs, {joined, refined},
                                                   {false, false, false, true, true}, 0),
           {1}),
       MakeSegment(3, 6,
                   jbig2_test::TextRegionDataHuffman(0, 0, 0, text, huffman, symbols, instances),
                   {2})});
  jbig2_test::ExpectFileDecodesTo(file, jbig2_test::RenderTextRegion(text, symbols, instances),
                                  "Huffman refinement and aggregate symbols");
}

TEST(JBig2SymbolDictProcTest, ExportRunsMustStayInRange) {
  struct Case {
    std::vector<int64_t> runs;
    bool ok;
    int exported;
  };
  const Case cases[] = {
      {{0, 3}, true, 3},  {{3}, true, 0},      {{1, 1, 1}, true, 1},
      {{2, 2}, false, 0}, {{-1, 4}, false, 0}, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
  };
  std::vector<Bitmap> inputs = {Bitmap(3, 3), Bitmap(4, 4), Bitmap(5, 5)};
  for (const Case& c : cases) {
    jbig2_test::MQEncoder encoder;
    jbig2_test::IntCoder IAEX;
    for (int64_t run : c.runs) IAEX.Encode(&encoder, run);
    jbig2_test::ArithDecoding run(encoder.Finish());
    std::vector<KL_JBig2Ptr<CKL_JBig2Image>> images;
    std::vector<CKL_JBig2Image*> pointers;
    for (int i = 0; i < 3; ++i) {
      images.push_back(CKL_JBig2Image::CreateNew(&run.allocator, 3 + i, 3 + i));
      images.back()->Fill(0);
      pointers.push_back(images.back().get());
    }
    CKL_JBig2SymbolDictProc proc(&run.allocator);
    proc.SDNUMINSYMS = 3;
    proc.SDINSYMS = pointers.data();
    proc.SDNUMNEWSYMS = 0;
    proc.SDNUMEXSYMS = 3;
    std::vector<CKL_JBig2ArithCtx> gb(65536);
    // IAEX is the sixth integer decoder; the others take no decision here.
    auto dict = proc.DecodeArith(&run.decoder, gb.data(), nullptr);
    EXPECT_EQ(dict != nullptr, c.ok) << c.runs.size();
    if (dict) {
      EXPECT_EQ(dict->GetCount(), c.exported);
    } else {
      ASSERT_FALSE(run.allocator.errors.empty());
      EXPECT_EQ(run.allocator.errors.back(),
                "symbol dictionary decoding procedure (arith): Invalid EXRUNLENGTH value.");
    }
  }
}

TEST(JBig2SymbolDictProcTest, HeightAndCountLimits) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, int64_t>> values;  // 'H' IADH, 'W' IADW, 'O' IADW OOB
    const char* error;
  };
  const Case cases[] = {
      {"height 65536",
       {{'H', 65536}},
       "symbol dictionary decoding procedure (arith): invalid HCHEIGHT value."},
      {"negative height",
       {{'H', -1}},
       "symbol dictionary decoding procedure (arith): invalid HCHEIGHT value."},
      {"width 65536",
       {{'H', 0}, {'W', 65536}},
       "symbol dictionary decoding procedure (arith): invalid SYMWIDTH value."},
      {"more symbols than declared",
       {{'H', 0}, {'W', 1}, {'W', 1}},
       "symbol dictionary decoding procedure (arith): NSYMSDECODED >= SDNUMNEWSYMS."},
  };
  for (const Case& c : cases) {
    jbig2_test::MQEncoder encoder;
    jbig2_test::IntCoder IADH, IADW;
    for (const auto& [kind, value] : c.values) {
      if (kind == 'H') IADH.Encode(&encoder, value);
      if (kind == 'W') IADW.Encode(&encoder, value);
    }
    jbig2_test::ArithDecoding run(encoder.Finish());
    CKL_JBig2SymbolDictProc proc(&run.allocator);
    proc.SDNUMNEWSYMS = 1;
    proc.SDNUMEXSYMS = 1;
    std::vector<CKL_JBig2ArithCtx> gb(65536);
    EXPECT_FALSE(proc.DecodeArith(&run.decoder, gb.data(), nullptr)) << c.name;
    ASSERT_FALSE(run.allocator.errors.empty()) << c.name;
    EXPECT_EQ(run.allocator.errors.back(), c.error) << c.name;
    EXPECT_EQ(run.allocator.live(), 0) << c.name;
  }
}

TEST(JBig2SymbolDictProcTest, DataRunningOutEndsTheDictionary) {
  // A few bytes declaring 65535 symbols, the first as large as allowed:
  // once filler is all that is left the dictionary fails, instead of
  // decoding filler through 78 million pixels and on to the next symbols.
  jbig2_test::MQEncoder encoder;
  jbig2_test::IntCoder IADH, IADW;
  IADH.Encode(&encoder, 1200);
  IADW.Encode(&encoder, 65535);
  jbig2_test::ArithDecoding run(encoder.Finish());
  CKL_JBig2SymbolDictProc proc(&run.allocator);
  proc.SDNUMNEWSYMS = 65535;
  proc.SDNUMEXSYMS = 1;
  std::vector<CKL_JBig2ArithCtx> gb(65536);
  EXPECT_FALSE(proc.DecodeArith(&run.decoder, gb.data(), nullptr));
  EXPECT_TRUE(run.decoder.IsExhausted());
  ASSERT_FALSE(run.allocator.errors.empty());
  EXPECT_EQ(run.allocator.errors.back(),
            "symbol dictionary decoding procedure (arith): data ran out.");
  EXPECT_EQ(run.allocator.live(), 0);
}

}  // namespace
