#include "pdf/page/content/cpdf_contentinterpreter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/content/tests/content_test_util.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_docpagedata.h"

namespace {

using content_test::ContentFixture;
using content_test::FixedFont;

class ContentInterpreterTest : public page_test::PageDataSuite {};

const CPDF_AllStates& StatesAfter(ContentFixture& fixture, const std::string& content) {
  return *fixture.Parse(content).GetCurrentStates();
}

TEST_F(ContentInterpreterTest, PacksKeywordsAsTheTable) {
  const struct {
    const char* keyword;
    KL_UINT32 code;
  } cases[] = {
      {"\"", 0x22000000},  {"'", 0x27000000},   {"B*", 0x422A0000},   {"BDC", 0x42444300},
      {"SCN", 0x53434E00}, {"Tf", 0x54660000},  {"d0", 0x64300000},   {"scn", 0x73636E00},
      {"y", 0x79000000},   {"Tfx", 0x54667800}, {"Tfxy", 0x54667879}, {"Tfxyz", 0x54667879},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<KL_UINT32>(CPDF_ContentInterpreter::PackKeyword(c.keyword)), c.code)
        << c.keyword;
  }
  // Bytes above 0x7F count as signed.
  EXPECT_EQ(static_cast<KL_UINT32>(CPDF_ContentInterpreter::PackKeyword("\xC0")), 0xC0000000u);
  EXPECT_EQ(static_cast<KL_UINT32>(CPDF_ContentInterpreter::PackKeyword("a\xC0")), 0x60C00000u);
}

TEST_F(ContentInterpreterTest, OperandRing) {
  const struct {
    const char* what;
    std::string content;
    KL_FLOAT width;
  } cases[] = {
      {"twenty numbers keep the most recent",
       "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 w", 20},
      {"an unknown keyword drops its operands", "/N 1 2 xyz 3 w", 3},
      {"a long keyword that starts like an operator matches nothing", "7 w 9 wx", 7},
      {"missing operands read as 0", "w", 0},
      {"an object operand reads as its number", "5 w (x) w", 0},
  };
  for (const auto& c : cases) {
    ContentFixture fixture;
    const CPDF_AllStates& states = StatesAfter(fixture, c.content);
    EXPECT_EQ(states.graph_state_.GetObject()->line_width_, c.width) << c.what;
  }
  // The 16 kept operands keep their order: "cm" reads the last six.
  ContentFixture fixture;
  const CPDF_AllStates& states =
      StatesAfter(fixture, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 cm");
  const CKL_Matrix& m = states.ctm_;
  EXPECT_EQ(std::vector<KL_FLOAT>({m.a, m.b, m.c, m.d, m.e, m.f}),
            std::vector<KL_FLOAT>({15, 16, 17, 18, 19, 20}));
}

TEST_F(ContentInterpreterTest, NameOperands) {
  // A name with "#20" and one of 33 bytes both find their ExtGState.
  const std::string long_name(33, 'L');
  const std::string long_escaped = std::string(31, 'E') + "#20x";  // 35 bytes written
  ContentFixture fixture("<< /ExtGState << /a#20b << /LW 7 >> /" + long_name + " << /LW 9 >> /" +
                         std::string(31, 'E') + "#20x << /LW 11 >> >> >>");
  EXPECT_EQ(StatesAfter(fixture, "/a#20b gs").graph_state_.GetObject()->line_width_, 7);
  EXPECT_FALSE(fixture.Parse("/a#20b gs").IsResourceMissing());
  EXPECT_EQ(StatesAfter(fixture, "/" + long_name + " gs").graph_state_.GetObject()->line_width_, 9);
  EXPECT_EQ(StatesAfter(fixture, "/" + long_escaped + " gs").graph_state_.GetObject()->line_width_,
            11);
  EXPECT_TRUE(fixture.Parse("/nothere gs").IsResourceMissing());
}

TEST_F(ContentInterpreterTest, WrongCountsAbortTheContent) {
  const struct {
    const char* what;
    std::string content;
    bool aborted;
    std::string recording;
  } cases[] = {
      {"RG with two operands", "1 0 0 10 10 re f 1 0 RG 0 0 5 5 re f", true,
       "path fill2 [M0,0 L10,0 L10,10 L0,10 L0,0z] fill(none) stroke(none)\n"},
      {"l with one operand outside the path loop", "1 w 1 l 0 0 m 5 5 l S", true, ""},
      {"the path loop never aborts", "0 0 m 1 l 5 5 l S", false,
       "path fill0 stroke [M0,0 L1,0 L5,5] fill(none) stroke(none)\n"},
      {"m with three operands", "0 0 0 m 5 5 l S", true, ""},
      {"k with three operands", "1 1 1 k 0 0 1 1 re f", true, ""},
      {"G with no operand sets gray 0", "G 0 0 m 5 5 l S", false,
       "path fill0 stroke [M0,0 L5,5] fill(none) stroke(cs1 0)\n"},
  };
  for (const auto& c : cases) {
    ContentFixture fixture;
    EXPECT_EQ(fixture.Parse(c.content).IsAborted(), c.aborted) << c.what;
    EXPECT_EQ(fixture.Recording(), c.recording) << c.what;
  }
}

TEST_F(ContentInterpreterTest, PathsAndPainting) {
  const struct {
    const char* what;
    std::string content;
    std::string recording;
  } cases[] = {
      {"fast path loop", "0 0 m 10 0 l 10 10 l h f",
       "path fill2 [M0,0 L10,0 L10,10 L0,0z] fill(none) stroke(none)\n"},
      {"stale numbers are reused in the loop", "0 0 m 1 2 l 5 l S",
       "path fill0 stroke [M0,0 L1,2 L5,2] fill(none) stroke(none)\n"},
      {"the loop falls back to the main parse", "0 0 m 1 1 l 3 w 2 2 l 4 4 5 5 6 6 c S",
       "path fill0 stroke [M0,0 L1,1 L2,2 C4,4 C5,5 C6,6] fill(none) stroke(none)\n"},
      {"v and y", "0 0 m 1 1 2 2 v 3 3 4 4 y S",
       "path fill0 stroke [M0,0 C0,0 C1,1 C2,2 C3,3 C4,4 C4,4] fill(none) stroke(none)\n"},
      {"two moves keep the second", "0 0 m 5 5 m 6 6 l S",
       "path fill0 stroke [M5,5 L6,6] fill(none) stroke(none)\n"},
      {"a trailing move is dropped", "0 0 m 1 1 l 7 7 m S",
       "path fill0 stroke [M0,0 L1,1] fill(none) stroke(none)\n"},
      {"lines before a move are dropped", "3 3 l 0 0 m 1 1 l S",
       "path fill0 stroke [M0,0 L1,1] fill(none) stroke(none)\n"},
      {"h at the start point marks the last point", "0 0 m 1 0 l 0 0 l h S",
       "path fill0 stroke [M0,0 L1,0 L0,0z] fill(none) stroke(none)\n"},
      {"b* adds a closing point all the same", "0 0 m 1 0 l 0 0 l b*",
       "path fill1 stroke [M0,0 L1,0 L0,0 L0,0z] fill(none) stroke(none)\n"},
      {"s and b close first", "0 0 m 1 0 l s 0 0 m 2 0 l b",
       "path fill0 stroke [M0,0 L1,0 L0,0z] fill(none) stroke(none)\n"
       "path fill2 stroke [M0,0 L2,0 L0,0z] fill(none) stroke(none)\n"},
      {"the painting operators",
       "0 0 1 1 re F 0 0 1 1 re f* 0 0 1 1 re B 0 0 1 1 re B* 0 0 1 1 re n",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(none) stroke(none)\n"
       "path fill1 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(none) stroke(none)\n"
       "path fill2 stroke [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(none) stroke(none)\n"
       "path fill1 stroke [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(none) stroke(none)\n"},
      {"a single point paints nothing", "5 5 m S", ""},
      {"cm maps the object, fewer operands read 0", "2 0 0 2 cm 1 2 cm 0 0 1 1 re f",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] m=0,0,0,0,4,2 fill(none) stroke(none)\n"},
      {"q and Q restore the CTM, a lone Q is ignored", "Q q 2 0 0 2 0 0 cm Q 0 0 1 1 re f",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(none) stroke(none)\n"},
  };
  for (const auto& c : cases) {
    ContentFixture fixture;
    fixture.Parse(c.content);
    EXPECT_EQ(fixture.Recording(), c.recording) << c.what;
  }
}

TEST_F(ContentInterpreterTest, Clipping) {
  const struct {
    const char* what;
    std::string content;
    std::string recording;
  } cases[] = {
      {"W n on a rectangle clips without an object", "0 0 10 10 re W n 1 1 2 2 re f",
       "path fill2 [M1,1 L3,1 L3,3 L1,3 L1,1z] fill(none) stroke(none)"
       " clip2[M0,0 L10,0 L10,10 L0,10 L0,0z]\n"},
      {"one point with a pending clip clips everything", "5 5 m W* f 1 1 2 2 re f",
       "path fill2 [M1,1 L3,1 L3,3 L1,3 L1,1z] fill(none) stroke(none) clip2[M0,0 L0,0 L0,0 "
       "L0,0 L0,0z]\n"},
      {"the clip is mapped by the CTM while the object is not", "2 0 0 2 0 0 cm 0 0 1 1 re W* f",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] m=2,0,0,2,0,0 fill(none) stroke(none)\n"},
      {"Q drops the clip", "q 0 0 1 1 re W n Q 0 0 2 2 re f",
       "path fill2 [M0,0 L2,0 L2,2 L0,2 L0,0z] fill(none) stroke(none)\n"},
  };
  for (const auto& c : cases) {
    ContentFixture fixture;
    fixture.Parse(c.content);
    EXPECT_EQ(fixture.Recording(), c.recording) << c.what;
  }
  ContentFixture fixture;
  CPDF_ContentInterpreter& interpreter = fixture.Parse("2 0 0 2 0 0 cm 0 0 1 1 re W* f");
  const CPDF_ClipPath& clip = interpreter.GetCurrentStates()->clip_path_;
  ASSERT_EQ(clip.GetPathCount(), 1);
  EXPECT_EQ(clip.GetClipType(0), CPDF_ClipPathData::kEvenOdd);
  EXPECT_EQ(content_test::PathText(clip.GetPath(0).GetObject()), "M0,0 L2,0 L2,2 L0,2 L0,0z");
}

TEST_F(ContentInterpreterTest, GraphicsState) {
  ContentFixture fixture("<< /ExtGState << /G1 << /LW 3 /CA 0.5 /BM /Multiply >> /Bad 5 >> >>");
  CPDF_ContentInterpreter& interpreter =
      fixture.Parse("2 J 1 j 4 M [3 1] 2 d 0.5 i /G1 gs q 9 w Q /Bad gs");
  const CPDF_AllStates& states = *interpreter.GetCurrentStates();
  const CPDF_GraphStateParams* graph = states.graph_state_.GetObject();
  EXPECT_EQ(graph->line_cap_, 2);
  EXPECT_EQ(graph->line_join_, 1);
  EXPECT_EQ(graph->miter_limit_, 4);
  EXPECT_EQ(graph->line_width_, 3);
  ASSERT_EQ(graph->dash_count_, 2);
  EXPECT_EQ(graph->dash_array_[0], 3);
  EXPECT_EQ(graph->dash_array_[1], 1);
  EXPECT_EQ(graph->dash_phase_, 2);
  const CPDF_ExtGStateParams* general = states.general_state_.GetObject();
  EXPECT_EQ(general->flatness_, 0.5f);
  EXPECT_EQ(general->stroke_alpha_, 0.5f);
  EXPECT_EQ(general->blend_type_, PDF_BLEND_MULTIPLY);
  EXPECT_TRUE(interpreter.IsResourceMissing());
  EXPECT_EQ(interpreter.GetSavedStateCount(), 0);
}

TEST_F(ContentInterpreterTest, StyleNumbersBeyondTheIntegerRangeSaturate) {
  struct Case {
    const char* content;
    int cap;
    int join;
  } cases[] = {
      {"2147483648 J -2147483904 j", 2147483647, -2147483647 - 1},
      {"99999999999.5 J 2.9 j", 2147483647, 2},
      {"-2.9 J 4000000000 j", -2, 2147483647},
  };
  for (const auto& c : cases) {
    ContentFixture fixture;
    CPDF_ContentInterpreter& interpreter = fixture.Parse(c.content);
    const CPDF_GraphStateParams* graph = interpreter.GetCurrentStates()->graph_state_.GetObject();
    EXPECT_EQ(static_cast<int>(graph->line_cap_), c.cap) << c.content;
    EXPECT_EQ(static_cast<int>(graph->line_join_), c.join) << c.content;
  }
}

TEST_F(ContentInterpreterTest, Colors) {
  const std::string pattern =
      "20 0 obj\n<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
      "/Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] "
      "/N 1 >> >> >>\nendobj\n";
  const struct {
    const char* what;
    std::string resources;
    std::string content;
    std::string recording;
    bool missing;
  } cases[] = {
      {"device operators", "<< >>", "0.5 g 1 0 0 RG 0 0 1 1 re B 0 0 0 1 k 0 1 0 0 K 0 0 1 1 re B",
       "path fill2 stroke [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(cs1 0.5) stroke(cs2 1 0 0)\n"
       "path fill2 stroke [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(cs3 0 0 0 1) stroke(cs3 0 1 0 0)\n",
       false},
      {"sc with five operands uses the last four", "<< >>",
       "/DeviceCMYK cs 9 0.1 0.2 0.3 0.4 sc 0 0 1 1 re f",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(cs3 0.1 0.2 0.3 0.4) stroke(none)\n", false},
      {"cs keeps values of the same space and resets on a new one", "<< >>",
       "/DeviceRGB cs 0.1 0.2 0.3 sc /DeviceRGB cs 0 0 1 1 re f /DeviceGray cs 0 0 1 1 re f",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(cs2 0.1 0.2 0.3) stroke(none)\n"
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(cs1 0) stroke(none)\n",
       false},
      {"DeviceRGB selects DefaultRGB", "<< /ColorSpace << /DefaultRGB /DeviceCMYK >> >>",
       "/DeviceRGB CS 0 0 1 1 re S",
       "path fill0 stroke [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(none) stroke(cs3 0 0 0 0)\n", false},
      {"a named space", "<< /ColorSpace << /CS0 [/Indexed /DeviceRGB 1 <000000FFFFFF>] >> >>",
       "/CS0 cs 1 sc 0 0 1 1 re f",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(cs10 1) stroke(none)\n", false},
      {"an unknown space changes nothing", "<< >>", "0.5 g /Nope cs 0 0 1 1 re f",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(cs1 0.5) stroke(none)\n", true},
      {"scn with numbers and a pattern name", "<< /Pattern << /P0 20 0 R >> >>",
       "/Pattern cs 0.1 0.2 0.3 /P0 scn 0 0 1 1 re f",
       "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(cs11 pattern) stroke(none)\n", false},
      {"scn with an unknown pattern", "<< >>", "/Pattern cs /P9 scn", "", true},
  };
  for (const auto& c : cases) {
    ContentFixture fixture(c.resources, {pattern});
    EXPECT_EQ(fixture.Parse(c.content).IsResourceMissing(), c.missing) << c.what;
    EXPECT_EQ(fixture.Recording(), c.recording) << c.what;
  }
  // The pattern keeps its three underlying components.
  ContentFixture fixture("<< /Pattern << /P0 20 0 R >> >>", {pattern});
  fixture.Parse("/Pattern cs 0.1 0.2 0.3 /P0 scn");
  const CPDF_Color& fill = fixture.Parse("/Pattern cs 0.1 0.2 0.3 /P0 scn")
                               .GetCurrentStates()
                               ->color_state_.GetObject()
                               ->fill_color_;
  ASSERT_TRUE(fill.GetPattern());
  ASSERT_TRUE(fill.GetPatternColor());
  EXPECT_EQ(fill.GetPatternColor()[2], 0.3f);
}

TEST_F(ContentInterpreterTest, TextOnlyMode) {
  CPDF_ContentParseFlags flags;
  flags.text_only = 1;
  ContentFixture fixture;
  fixture.AddFont("F1", std::make_unique<FixedFont>());
  CPDF_ContentInterpreter& interpreter = fixture.Parse(
      "0.5 g 0 0 m 10 10 l 20 20 l S 0 0 10 10 re f 1 0 0 rg BT /F1 10 Tf (A) Tj ET "
      "/DeviceRGB cs 0 1 0 sc [1] 0 d",
      &flags);
  EXPECT_EQ(fixture.Recording(), "text @0,0 [A0] size10 mode0 fill(cs2 1 0 0) stroke(none)\n");
  EXPECT_FALSE(interpreter.IsAborted());
  EXPECT_EQ(interpreter.GetCurrentStates()->graph_state_.GetObject()->dash_count_, 0);
  EXPECT_EQ(interpreter.GetPathPointCount(), 0);
}

TEST_F(ContentInterpreterTest, Text) {
  const struct {
    const char* what;
    std::string content;
    std::string recording;
  } cases[] = {
      {"Tj advances by the glyphs", "BT /F1 10 Tf 100 200 Td (AB) Tj (C) Tj ET",
       "text @100,200 [A0 B5] size10 mode0 fill(none) stroke(none)\n"
       "text @110,200 [C0] size10 mode0 fill(none) stroke(none)\n"},
      {"TJ kerning before, between and after",
       "BT /F1 10 Tf [100 (A) -200 () 50 (B) 300] TJ (C) Tj ET",
       "text @-1,0 [A0 k-150 B6.5] size10 mode0 fill(none) stroke(none)\n"
       "text @7.5,0 [C0] size10 mode0 fill(none) stroke(none)\n"},
      {"a TJ of numbers only moves x", "BT /F1 10 Tf [-1000 500] TJ (A) Tj ET",
       "text @5,0 [A0] size10 mode0 fill(none) stroke(none)\n"},
      {"Tz 50 halves the advance", "BT /F1 10 Tf 50 Tz (AB) Tj (C) Tj ET",
       "text @0,0 [A0 B5] size10 mode0 fill(none) stroke(none)\n"
       "text @5,0 [C0] size10 mode0 fill(none) stroke(none)\n"},
      {"Tz with two operands is ignored", "BT /F1 10 Tf 50 60 Tz (A) Tj (C) Tj ET",
       "text @0,0 [A0] size10 mode0 fill(none) stroke(none)\n"
       "text @5,0 [C0] size10 mode0 fill(none) stroke(none)\n"},
      {"lines, leading and quotes",
       "BT /F1 10 Tf 12 TL 5 50 Td (A) Tj T* (B) Tj 0 -20 TD (C) ' "
       "1 2 (D) \" ET",
       "text @5,50 [A0] size10 mode0 fill(none) stroke(none)\n"
       "text @5,38 [B0] size10 mode0 fill(none) stroke(none)\n"
       "text @5,-2 [C0] size10 mode0 fill(none) stroke(none)\n"
       "text @5,-22 [D0] size10 mode0 fill(none) stroke(none)\n"},
      {"Tm, rise and CTM", "2 0 0 2 0 0 cm BT /F1 10 Tf 3 Ts 1 0 0 1 10 20 Tm (A) Tj ET",
       "text @20,46 [A0] size10 mode0 fill(none) stroke(none)\n"},
      {"an empty string and no font make nothing", "BT () Tj (A) Tj /F1 10 Tf () Tj ET", ""},
      {"Tf with size 0 stores 0", "BT /F1 0 Tf (A) Tj ET",
       "text @0,0 [A0] size0 mode0 fill(none) stroke(none)\n"},
      {"Tr outside 0..7 is ignored", "BT /F1 10 Tf 2 Tr 9 Tr -1 Tr (A) Tj ET",
       "text @0,0 [A0] size10 mode2 fill(none) stroke(none)\n"},
  };
  for (const auto& c : cases) {
    ContentFixture fixture;
    fixture.AddFont("F1", std::make_unique<FixedFont>());
    fixture.Parse(c.content);
    EXPECT_EQ(fixture.Recording(), c.recording) << c.what;
  }
}

TEST_F(ContentInterpreterTest, TextClipAndFonts) {
  {
    // Mode 7 text is in the list and, after ET, in the clip; mode 3 only in
    // the list.
    ContentFixture fixture;
    fixture.AddFont("F1", std::make_unique<FixedFont>());
    CPDF_ContentInterpreter& interpreter =
        fixture.Parse("BT /F1 10 Tf 7 Tr (A) Tj (B) Tj ET 0 0 1 1 re f BT 3 Tr (C) Tj ET");
    EXPECT_EQ(fixture.Recording(),
              "text @0,0 [A0] size10 mode7 fill(none) stroke(none)\n"
              "text @5,0 [B0] size10 mode7 fill(none) stroke(none)\n"
              "path fill2 [M0,0 L1,0 L1,1 L0,1 L0,0z] fill(none) stroke(none) cliptexts=3\n"
              "text @0,0 [C0] size10 mode3 fill(none) stroke(none) cliptexts=3\n");
    EXPECT_EQ(interpreter.GetClipTextCount(), 0);
  }
  {
    // The clip takes at most 1024 text entries: a group that would pass it
    // is dropped.
    ContentFixture fixture;
    fixture.AddFont("F1", std::make_unique<FixedFont>());
    std::string content = "BT /F1 10 Tf 4 Tr ";
    for (int i = 0; i < 1000; ++i) content += "(A) Tj ";
    content += "ET BT ";
    for (int i = 0; i < 30; ++i) content += "(A) Tj ";
    content += "ET BT (A) Tj ET";
    CPDF_ContentInterpreter& interpreter = fixture.Parse(content);
    EXPECT_EQ(interpreter.GetCurrentStates()->clip_path_.GetTextCount(), 1003);
    EXPECT_EQ(fixture.list().CountObjects(), 1031);
  }
  {
    // A Type 3 font shows with mode 0 whatever the render mode.
    ContentFixture fixture;
    fixture.AddFont("T3", std::make_unique<FixedFont>(CPDF_Font::kType3));
    CPDF_ContentInterpreter& interpreter = fixture.Parse("BT /T3 10 Tf 7 Tr (A) Tj ET");
    EXPECT_EQ(interpreter.GetClipTextCount(), 0);
    EXPECT_EQ(interpreter.GetCurrentStates()->clip_path_.GetTextCount(), 0);
    EXPECT_EQ(fixture.list().CountObjects(), 1);
  }
  {
    // Kerning of a vertical font moves y, a number-only TJ still moves x.
    ContentFixture fixture;
    fixture.AddFont("V", std::make_unique<FixedFont>(CPDF_Font::kType1, true));
    const CPDF_AllStates& states =
        *fixture.Parse("BT /V 10 Tf [100 (A)] TJ [200] TJ").GetCurrentStates();
    EXPECT_FLOAT_EQ(states.text_y_, -1);
    EXPECT_FLOAT_EQ(states.text_x_, 5 - 2);
  }
  {
    // An unknown font name uses the stock Helvetica and flags the resource.
    CPDF_Font* stock = CPDF_Font::GetStockFont("Helvetica");
    ASSERT_TRUE(stock);
    ContentFixture fixture;
    CPDF_ContentInterpreter& interpreter = fixture.Parse("BT /Nope 12 Tf ET");
    EXPECT_TRUE(interpreter.IsResourceMissing());
    EXPECT_EQ(interpreter.GetCurrentStates()->text_state_.GetObject()->font_, stock);
    EXPECT_EQ(interpreter.GetCurrentStates()->text_state_.GetObject()->font_size_, 12);
  }
}

TEST_F(ContentInterpreterTest, SlicedParsing) {
  // A parse limited to two objects stops after the operator that made the
  // second; the rest parses on with everything carried over.
  const std::string content = "1 0 0 rg 0 0 1 1 re f 0 0 2 2 re f 0 0 3 3 re f";
  ContentFixture fixture;
  CPDF_ContentInterpreter interpreter;
  interpreter.Initialize(fixture.document(), fixture.resources(), nullptr, &fixture.list(), nullptr,
                         nullptr, nullptr, nullptr, 0);
  const auto* data = reinterpret_cast<const KL_BYTE*>(content.data());
  const KL_UINT32 first = interpreter.Parse(data, static_cast<KL_UINT32>(content.size()), 2);
  EXPECT_EQ(content.substr(0, first), "1 0 0 rg 0 0 1 1 re f 0 0 2 2 re f");
  EXPECT_EQ(fixture.list().CountObjects(), 2);
  interpreter.Parse(data + first, static_cast<KL_UINT32>(content.size() - first), 0);
  EXPECT_EQ(fixture.list().CountObjects(), 3);
  EXPECT_EQ(content_test::Record(fixture.list()).substr(0, 4), "path");
  // Deeper than 80 forms nothing is parsed.
  CPDF_ContentInterpreter deep;
  deep.Initialize(fixture.document(), fixture.resources(), nullptr, &fixture.list(), nullptr,
                  nullptr, nullptr, nullptr, 81);
  EXPECT_EQ(deep.Parse(data, static_cast<KL_UINT32>(content.size()), 0), content.size());
  EXPECT_EQ(fixture.list().CountObjects(), 3);
}

// A loader whose objects never load (as a damaged object that runs to the
// end of the file does not); it counts how often each number is asked for.
class UnloadableObjects final : public IPDF_ObjectLoader {
 public:
  int Loads(KL_UINT32 objnum) { return loads_[objnum]; }

  KL_UINT32 RootObjectNumber() override { return 0; }
  KL_UINT32 InfoObjectNumber() override { return 0; }
  CPDF_Object* LoadObject(CPDF_IndirectObjectTable*, KL_UINT32 objnum,
                          CPDF_ParseOptions*) override {
    ++loads_[objnum];
    return nullptr;
  }
  KL_UINT32 MaxObjectNumber() override { return 10; }
  CPDF_Array* GetFileID() override { return nullptr; }
  CPDF_Dictionary* EncryptionDictionary() override { return nullptr; }
  KL_DWORD PermissionBits() override { return 0xFFFFFFFF; }
  bool HasOwnerAccess() override { return true; }
  bool IsFormXObject(KL_UINT32, bool& is_form) override {
    is_form = false;
    return false;
  }
  void FreeXrefEntry(KL_UINT32) override {}
  void RefreshStreamOffset(CPDF_Stream*) override {}
  bool MoveStreamBodyToFile(CPDF_Stream*) override { return false; }
  KL_BYTE LoadObjectType(CPDF_IndirectObjectTable*, KL_UINT32) override { return 0; }

 private:
  std::map<KL_UINT32, int> loads_;
};

// Each operator that names a resource used to load its object again, so a
// page naming an object that takes the rest of the file to fail cost the
// file's size on every Tf or Do. A failed entry is tried once per category
// and name (and once more after an edit, which may have mended it); an
// absent one costs nothing.
TEST_F(ContentInterpreterTest, ResourceThatDoesNotLoadIsLoadedOncePerEdit) {
  UnloadableObjects loader;
  CPDF_IndirectObjectTable table(&loader);
  const std::string text =
      "1 0 obj\n<< /Font << /F1 5 0 R /F2 5 0 R >> /XObject << /X 5 0 R >> /ExtGState 6 0 R "
      ">>\nendobj\n";
  CPDF_Object* object = table.ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>(text.data()),
                                                    static_cast<KL_UINT32>(text.size()));
  ASSERT_TRUE(object && object->AsDictionary());
  ContentFixture fixture;
  CPDF_ContentInterpreter interpreter;
  interpreter.Initialize(fixture.document(), object->AsDictionary(), nullptr, &fixture.list(),
                         nullptr, nullptr, nullptr, nullptr, 0);
  auto parse = [&](const std::string& content) {
    interpreter.Parse(reinterpret_cast<const KL_BYTE*>(content.data()),
                      static_cast<KL_UINT32>(content.size()), 0);
  };
  // An absent font first: the stand-in font it makes counts as an edit.
  parse("BT /Absent 1 Tf ET");
  EXPECT_EQ(loader.Loads(5), 0);
  parse("BT /F1 12 Tf /F1 10 Tf /F2 9 Tf (a) Tj /F1 8 Tf ET /X Do /X Do /G gs /H gs /G gs");
  // F1, F2 and X each loaded 5 once; the ExtGState category's 6 once.
  EXPECT_EQ(loader.Loads(5), 3);
  EXPECT_EQ(loader.Loads(6), 1);
  parse("BT /F1 7 Tf ET /X Do /G gs");
  EXPECT_EQ(loader.Loads(5), 3);
  EXPECT_EQ(loader.Loads(6), 1);
  PDF_CountEdit();
  parse("BT /F1 7 Tf /F1 6 Tf ET /G gs /G gs");
  EXPECT_EQ(loader.Loads(5), 4);
  EXPECT_EQ(loader.Loads(6), 2);
}

}  // namespace
