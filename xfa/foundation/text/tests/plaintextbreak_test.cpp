#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace plaintextbreak_test {

namespace {

struct EngineDeleter {
  void operator()(CKL_PlainTextBreak* engine) const { engine->Release(); }
};
using EnginePtr = std::unique_ptr<CKL_PlainTextBreak, EngineDeleter>;

constexpr KL_INT32 kPoint = 20000;  // break units

// Without a font every character measures 0, so the character spacing
// alone gives each ordinary character its width: tests of the breaking
// rules need no font.
EnginePtr Engine(KL_UINT32 policies, KL_FLOAT line_width, KL_FLOAT char_width = 10) {
  EnginePtr engine(KL_CreatePlainTextBreak(policies));
  engine->SetLineWidth(line_width);
  engine->SetCharSpace(char_width);
  return engine;
}

struct Line {
  std::u16string text;
  KL_INT32 status;
  std::vector<const CKL_PlainBreakPiece*> pieces;
};

// Appends text and then a paragraph end, reading every ready line.
std::vector<std::u16string> Lines(CKL_PlainTextBreak* engine, const std::u16string& text) {
  std::vector<std::u16string> lines;
  auto take = [&]() {
    std::u16string line;
    for (KL_INT32 i = 0; i < engine->CountBreakPieces(); ++i) {
      const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(i);
      for (KL_INT32 k = 0; k < piece->char_count; ++k) line += piece->GetCharCode(k);
    }
    lines.push_back(line);
    engine->ClearBreakPieces();
  };
  for (char16_t ch : text)
    if (engine->AppendChar(ch) > KL_BREAK_STATUS_PIECE) take();
  if (engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH) > KL_BREAK_STATUS_PIECE) take();
  engine->Reset();
  return lines;
}

// The widths of the characters of the one line the text makes.
std::vector<KL_INT32> Widths(CKL_PlainTextBreak* engine, const std::u16string& text,
                             KL_INT32* pieces = nullptr) {
  for (char16_t ch : text) EXPECT_LE(engine->AppendChar(ch), KL_BREAK_STATUS_PIECE);
  EXPECT_EQ(engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH), KL_BREAK_STATUS_PARAGRAPH);
  std::vector<KL_INT32> widths;
  if (pieces) *pieces = engine->CountBreakPieces();
  for (KL_INT32 i = 0; i < engine->CountBreakPieces(); ++i) {
    const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(i);
    for (KL_INT32 k = 0; k < piece->char_count; ++k) widths.push_back(piece->GetCharWidth(k));
  }
  engine->ClearBreakPieces();
  engine->Reset();
  return widths;
}

TEST(PlainTextBreakTest, TabsRunToTheNextStopAtLeastEightPoints) {
  EnginePtr engine = Engine(0, 500);
  engine->SetLayoutStyles(KL_PLAINLAYOUT_EXPANDTAB);
  // Tab width 36: a tab at 30 points would be 6, so it takes one more stop
  // (42); at 20 points it takes 16.
  EXPECT_EQ(Widths(engine.get(), u"abc\tx")[3], 42 * kPoint);
  EXPECT_EQ(Widths(engine.get(), u"ab\tx")[2], 16 * kPoint);
  engine->SetTabWidth(4, true);  // at least 8 points
  EXPECT_EQ(Widths(engine.get(), u"\tx")[0], 8 * kPoint);
  engine->SetTabWidth(20, false);  // fixed tabs
  EXPECT_EQ(Widths(engine.get(), u"abc\tx")[3], 20 * kPoint);
  // Without tab expansion a tab has no width.
  engine->SetLayoutStyles(0);
  EXPECT_EQ(Widths(engine.get(), u"abc\tx")[3], 0);
}

TEST(PlainTextBreakTest, CombCellsAndMarks) {
  EnginePtr engine = Engine(0, 500);
  engine->SetLayoutStyles(KL_PLAINLAYOUT_COMBTEXT);
  engine->SetCombWidth(18);
  engine->SetCharSpace(0);
  const std::vector<KL_INT32> widths = Widths(engine.get(), u"a b\u0301");
  EXPECT_EQ(widths, (std::vector<KL_INT32>{18 * kPoint, 18 * kPoint, 18 * kPoint, -18 * kPoint}));
  // Outside comb mode a mark is drawn over its base and never widens the
  // line: without a font it measures nothing.
  engine->SetLayoutStyles(0);
  engine->SetCharSpace(10);
  for (char16_t ch : std::u16string(u"e\u0301")) engine->AppendChar(ch);
  engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(0);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetCharWidth(1), 0);
  EXPECT_EQ(piece->width, 10 * kPoint);
  engine->ClearBreakPieces();
}

TEST(PlainTextBreakTest, SettingsInBreakUnits) {
  EnginePtr engine = Engine(0, 100);
  // SetParagraphBreakChar takes only CR and LF.
  engine->SetParagraphBreakChar(u' ');
  EXPECT_EQ(Lines(engine.get(), u"a b"), (std::vector<std::u16string>{u"a b"}));
  EXPECT_EQ(Lines(engine.get(), u"a\nb"), (std::vector<std::u16string>{u"a\n", u"b"}));
  engine->SetParagraphBreakChar(u'\r');
  EXPECT_EQ(Lines(engine.get(), u"a\rb\nc"), (std::vector<std::u16string>{u"a\r", u"b\nc"}));
  // Vertical scale compared with the vertical scale: a scale change marks
  // a piece break between the characters (multiple formats shows it).
  engine->SetLayoutStyles(KL_PLAINLAYOUT_MULTIFORMATS);
  engine->AppendChar(u'a');
  engine->SetHorizontalScale(50);
  engine->SetVerticalScale(50);
  engine->AppendChar(u'b');
  engine->SetVerticalScale(100);
  engine->AppendChar(u'c');
  engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  ASSERT_EQ(engine->CountBreakPieces(), 3);
  EXPECT_EQ(engine->GetBreakPiece(1)->vertical_scale, 50);
  EXPECT_EQ(engine->GetBreakPiece(2)->vertical_scale, 100);
  EXPECT_EQ(engine->GetBreakPiece(2)->horizontal_scale, 50);
  engine->ClearBreakPieces();
  engine->Reset();
  // Control characters: line, page and paragraph breaks.
  engine->SetHorizontalScale(100);
  EXPECT_EQ(engine->AppendChar(u'a'), KL_BREAK_STATUS_NONE);
  EXPECT_EQ(engine->AppendChar(0x2028), KL_BREAK_STATUS_LINE);
  engine->ClearBreakPieces();
  EXPECT_EQ(engine->AppendChar(0x000C), KL_BREAK_STATUS_PAGE);
  engine->ClearBreakPieces();
  EXPECT_EQ(engine->AppendChar(0x2029), KL_BREAK_STATUS_PARAGRAPH);
  engine->ClearBreakPieces();
  // Single line: controls and width never break.
  engine->SetLayoutStyles(KL_PLAINLAYOUT_SINGLELINE);
  EXPECT_EQ(Lines(engine.get(), u"aaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbb").size(), 1u);
}

TEST(PlainTextBreakTest, BreakChoices) {
  struct Case {
    const char* what;
    KL_UINT32 policies;
    KL_FLOAT width;
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      // Words break after the space; the space stays on the first line.
      {"words", 0, 55, u"abc defgh", {u"abc ", u"defgh"}},
      // Between digits only as the pair table allows, unless policy bit 2.
      {"digits", 0, 45, u"1|23456", {u"1|", u"2345", u"6"}},
      {"digits apart", KL_PLAINBREAK_NUMBERBREAK, 45, u"1|23456", {u"1|23", u"456"}},
      // A word longer than the line: after the last character that fits.
      {"long word", 0, 35, u"abcdefgh", {u"abc", u"def", u"gh"}},
      {"no opportunity", 0, 35, u"((((((((", {u"(((", u"(((", u"(("}},
      // A character wider than the line stays alone.
      {"lone character", 0, 5, u"ab", {u"a", u"b"}},
      // Spaces hang past the width unless policy bit 1 lets them break; an
      // indirect break is then preferred to one before a space.
      {"hanging spaces", 0, 25, u"ab    c", {u"ab    ", u"c"}},
      {"breaking spaces", KL_PLAINBREAK_SPACEBREAK, 25, u"ab    c", {u"a", u"b ", u"  ", u" c"}},
  };
  for (const Case& c : cases) {
    EnginePtr engine = Engine(c.policies, c.width);
    EXPECT_EQ(Lines(engine.get(), c.text), c.lines) << c.what;
  }
}

TEST(PlainTextBreakTest, PaginationGivesOnePieceWithoutStatuses) {
  EnginePtr engine = Engine(KL_PLAINBREAK_PAGINATION, 45);
  engine->SetLayoutStyles(KL_PLAINLAYOUT_MULTIFORMATS | KL_PLAINLAYOUT_RTLREADING);
  engine->SetAlignment(KL_PLAINALIGN_RIGHT);
  for (char16_t ch : std::u16string(u"ab \u05D0\u05D1 cd")) {
    if (engine->AppendChar(ch) > KL_BREAK_STATUS_PIECE) {
      ASSERT_EQ(engine->CountBreakPieces(), 1);
      const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(0);
      EXPECT_EQ(piece->start, 0);  // no alignment, no bidi
      for (KL_INT32 k = 0; k < piece->char_count; ++k) EXPECT_EQ(piece->GetChar(k)->status, 0);
      engine->ClearBreakPieces();
    }
  }
  EXPECT_EQ(engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH), KL_BREAK_STATUS_PARAGRAPH);
  EXPECT_EQ(engine->CountBreakPieces(), 1);
}

TEST(PlainTextBreakTest, PiecesFollowDirectionAndFormats) {
  // Arabic then Latin with the Arabic context: the context turns left to
  // right and a piece break falls before the first Latin letter.
  EnginePtr engine = Engine(0, 500);
  engine->SetLayoutStyles(KL_PLAINLAYOUT_ARABICCONTEXT);
  for (char16_t ch : std::u16string(u"\u0628\u0628ab")) engine->AppendChar(ch);
  EXPECT_EQ((engine->GetContextCharStyles() >> 8) & 3, 0u);
  engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  ASSERT_EQ(engine->CountBreakPieces(), 2);
  const CKL_PlainBreakPiece* arabic = engine->GetBreakPiece(0);
  const CKL_PlainBreakPiece* latin = engine->GetBreakPiece(1);
  EXPECT_EQ(arabic->char_count, 2);
  EXPECT_EQ(arabic->bidi_level & 1, 1);
  EXPECT_EQ(latin->bidi_level & 1, 0);
  EXPECT_EQ(arabic->GetChar(1)->status, KL_BREAK_STATUS_PIECE);
  engine->ClearBreakPieces();
  engine->Reset();

  // Hebrew and Latin without Arabic and without right to left: one piece,
  // unless multiple formats asks for the pieces.
  engine->SetLayoutStyles(0);
  KL_INT32 pieces = 0;
  Widths(engine.get(), u"ab \u05D0\u05D1 cd", &pieces);
  EXPECT_EQ(pieces, 1);
  engine->SetLayoutStyles(KL_PLAINLAYOUT_RTLREADING);
  for (char16_t ch : std::u16string(u"ab \u05D0\u05D1")) engine->AppendChar(ch);
  engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  ASSERT_GE(engine->CountBreakPieces(), 2);
  // Visual order right to left: the Hebrew piece stands left of "ab".
  const CKL_PlainBreakPiece* first = engine->GetBreakPiece(0);
  const CKL_PlainBreakPiece* last = engine->GetBreakPiece(engine->CountBreakPieces() - 1);
  EXPECT_EQ(first->GetCharCode(0), u'a');
  EXPECT_EQ(last->GetCharCode(last->char_count - 1), 0x05D1);
  EXPECT_GT(first->start, last->start);
  engine->ClearBreakPieces();
}

TEST(PlainTextBreakTest, Alignment) {
  // Right alignment counts trailing spaces as content.
  EnginePtr engine = Engine(0, 100);
  engine->SetAlignment(KL_PLAINALIGN_RIGHT);
  for (char16_t ch : std::u16string(u"ab  ")) engine->AppendChar(ch);
  engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  EXPECT_EQ(engine->GetBreakPiece(0)->start, 60 * kPoint);
  engine->ClearBreakPieces();
  engine->Reset();
  engine->SetAlignment(KL_PLAINALIGN_CENTER);
  for (char16_t ch : std::u16string(u"abcd")) engine->AppendChar(ch);
  engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  EXPECT_EQ(engine->GetBreakPiece(0)->start, 30 * kPoint);
  engine->ClearBreakPieces();
  engine->Reset();

  // Justified: the free space goes to the spaces with direct breaks (not
  // the trailing one); the paragraph's last line is only aligned by bits
  // 0-1.
  engine->SetLineWidth(95);
  engine->SetAlignment(KL_PLAINALIGN_JUSTIFIED);
  std::vector<std::vector<KL_INT32>> lines;
  for (char16_t ch : std::u16string(u"aa bb cc dd")) {
    if (engine->AppendChar(ch) > KL_BREAK_STATUS_PIECE) {
      std::vector<KL_INT32> widths;
      const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(0);
      for (KL_INT32 k = 0; k < piece->char_count; ++k)
        widths.push_back(piece->GetCharWidth(k) / (kPoint / 2));
      EXPECT_EQ(piece->width, 105 * kPoint);
      lines.push_back(widths);
      engine->ClearBreakPieces();
    }
  }
  engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  EXPECT_EQ(engine->GetBreakPiece(0)->width, 20 * kPoint);
  EXPECT_EQ(engine->GetBreakPiece(0)->start, 0);
  ASSERT_EQ(lines.size(), 1u);
  // In half points: 15 points shared by two spaces.
  EXPECT_EQ(lines[0], (std::vector<KL_INT32>{20, 20, 35, 20, 20, 35, 20, 20, 20}));
}

// A run over a text with its widths in points.
struct TestRun {
  TestRun(const std::u16string& s, std::vector<KL_FLOAT> points, KL_UINT32 styles) : text(s) {
    for (KL_FLOAT p : points) widths.push_back(static_cast<KL_INT32>(p * kPoint));
    run.text = text.c_str();
    run.widths = widths.data();
    run.count = static_cast<KL_INT32>(text.size());
    run.font_size = 10;
    run.char_styles = styles;
    run.box = &box;
  }
  std::u16string text;
  std::vector<KL_INT32> widths;
  CKL_RectF box{0, 0, 60, 20};
  CKL_PlainBreakRun run;
};

TEST(PlainTextBreakTest, DisplayPositionsDrawShapedCodes) {
  EnginePtr engine = Engine(0, 100);
  struct Case {
    const char* what;
    std::u16string text;
    KL_UINT32 styles;
    std::u16string drawn;
  };
  const Case cases[] = {
      {"arabic number", u"12.5", KL_CHARSTYLE_ARABICNUMBER, u"\u0661\u0662\u066B\u0665"},
      {"european", u"12.5", 0, u"12.5"},
      {"arabic comma", u"a,b", KL_CHARSTYLE_ARABICCOMMA, u"a\u060Cb"},
      // Shadda then fatha: one ligature glyph, the fatha draws nothing.
      {"shadda", u"\u0628\u0651\u064E", 0, u"\uFE8F\uFC60"},
      {"fatha then shadda", u"\u0628\u064E\u0651", 0, u"\uFE8F\uFC60"},
      // Lam, lam, heh: five glyphs.
      {"lam lam heh", u"\u0644\u0644\u0647", 0, u"\uFEDF\uFEE0\u0651\u0670\uFEEA"},
      // Lam-alef: the alef (width 0 after the ligature) is absorbed.
      {"lam alef", u"\u0644\u0627", 0, u"\uFEFB"},
      // Spaces, tabs and controls advance the pen but draw nothing.
      {"blanks", u"a b\tc\n", 0, u"abc"},
      {"mirrored", u"(a)", KL_CHARSTYLE_ODDBIDILEVEL, u")a("},
  };
  for (const Case& c : cases) {
    std::vector<KL_FLOAT> points(c.text.size(), 5);
    if (c.what == std::string("lam alef")) points[1] = 0;
    TestRun run(c.text, points, c.styles);
    const KL_INT32 count = engine->GetDisplayPos(&run.run, nullptr);
    std::vector<CKL_TextCharPos> positions(static_cast<size_t>(count) + 1);
    CKL_WideString drawn;
    EXPECT_EQ(engine->GetDisplayPos(&run.run, positions.data(), true, &drawn), count) << c.what;
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(drawn), drawn.GetLength()), c.drawn)
        << c.what;
    EXPECT_EQ(count, static_cast<KL_INT32>(c.drawn.size())) << c.what;
  }
  EXPECT_EQ(engine->GetDisplayPos(nullptr, nullptr), 0);
}

TEST(PlainTextBreakTest, RightToLeftOriginsAndMatrices) {
  EnginePtr engine = Engine(0, 100);
  TestRun run(u"abc", {10, 20, 30}, KL_CHARSTYLE_ODDBIDILEVEL);
  CKL_TextCharPos positions[3];
  ASSERT_EQ(engine->GetDisplayPos(&run.run, positions, true), 3);
  EXPECT_FLOAT_EQ(positions[0].origin_x, 50);
  EXPECT_FLOAT_EQ(positions[1].origin_x, 30);
  EXPECT_FLOAT_EQ(positions[2].origin_x, 0);
  EXPECT_EQ(positions[0].font_char_width, 1000);  // 10 points at size 10
  // The render device's upright matrix; scales apply to the columns.
  EXPECT_EQ(positions[0].glyph_adjust, 1);
  EXPECT_FLOAT_EQ(positions[0].adjust_matrix[0], -1);
  EXPECT_FLOAT_EQ(positions[0].adjust_matrix[3], 1);
  run.run.horizontal_scale = 50;
  run.run.vertical_scale = 200;
  run.run.char_rotation = 2;
  ASSERT_EQ(engine->GetDisplayPos(&run.run, positions, true), 3);
  EXPECT_FLOAT_EQ(positions[0].adjust_matrix[0], 0.5f);
  EXPECT_FLOAT_EQ(positions[0].adjust_matrix[3], -2);

  // Character boxes: cells of the widths from the far end, controls half an
  // em.
  TestRun boxes(u"ab\n", {10, 20, 0}, KL_CHARSTYLE_ODDBIDILEVEL);
  boxes.run.paragraph_char = u'\n';
  std::vector<CKL_RectF> rects;
  ASSERT_EQ(engine->GetCharRects(&boxes.run, rects), 3);
  EXPECT_FLOAT_EQ(rects[0].left, 50);
  EXPECT_FLOAT_EQ(rects[1].left, 30);
  EXPECT_FLOAT_EQ(rects[1].width, 20);
  EXPECT_FLOAT_EQ(rects[2].width, 5);
  EXPECT_FLOAT_EQ(rects[2].left, 25);
}

}  // namespace

namespace {

TEST(PlainTextBreakTest, ABlankAfterAnOverflowClosesTheLine) {
  // The line overflows when a space arrives after a word: the line cannot
  // be split before a blank, so the space closes the line now ready.
  EnginePtr engine = Engine(0, 100);
  engine->AppendChar(u'a');
  engine->AppendChar(u'b');
  engine->SetLineWidth(5);
  EXPECT_EQ(engine->AppendChar(u' '), KL_BREAK_STATUS_LINE);
  ASSERT_EQ(engine->CountBreakChars(), 3);
  const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(0);
  EXPECT_EQ(piece->GetCharCode(2), u' ');
  EXPECT_EQ(piece->GetCharWidth(2), 10 * kPoint);
  engine->ClearBreakPieces();
  // A control after a word ends the ready line with its own status.
  engine->SetLineWidth(100);
  engine->AppendChar(u'a');
  engine->SetLineWidth(5);
  EXPECT_EQ(engine->AppendChar(0x2029), KL_BREAK_STATUS_PARAGRAPH);
  EXPECT_EQ(engine->GetBreakPiece(0)->status, KL_BREAK_STATUS_PARAGRAPH);
  engine->ClearBreakPieces();
  EXPECT_EQ(engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH), KL_BREAK_STATUS_NONE);
}

TEST(PlainTextBreakTest, AnUnbrokenLinePastThirtyTwoBitsKeepsItsPositions) {
  // 300 characters of 1,000 points are 6e9 break units on one line, more
  // than a 32-bit position holds (a single-line field with a long value).
  constexpr KL_INT32 kLargest = 0x7FFFFFFF;
  constexpr int kCount = 300;
  for (const char16_t* text : {u"W", u"W\t"}) {
    SCOPED_TRACE(text[1] ? "with tabs" : "letters");
    EnginePtr engine = Engine(0, 500, 1000);
    engine->SetLayoutStyles(KL_PLAINLAYOUT_SINGLELINE | KL_PLAINLAYOUT_EXPANDTAB);
    engine->SetLinePos(5);
    std::u16string line;
    for (int i = 0; i < kCount; ++i) line += text;
    const std::vector<KL_INT32> widths = Widths(engine.get(), line);
    ASSERT_EQ(widths.size(), line.size());
    // The widths fill the line up to the largest position and no further.
    KL_INT64 sum = 5 * kPoint;
    for (KL_INT32 width : widths) {
      EXPECT_GE(width, 0);
      sum += width;
    }
    EXPECT_EQ(widths[0], 1000 * kPoint);
    EXPECT_EQ(sum, kLargest);
    for (const char16_t ch : line) engine->AppendChar(ch);
    engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
    ASSERT_GE(engine->CountBreakPieces(), 1);
    for (KL_INT32 i = 0; i < engine->CountBreakPieces(); ++i) {
      const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(i);
      EXPECT_GE(piece->start, 0);
      EXPECT_GE(piece->width, 0);
    }
  }
}

}  // namespace

}  // namespace plaintextbreak_test
