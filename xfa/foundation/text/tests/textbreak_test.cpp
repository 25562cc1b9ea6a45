#include "xfa/foundation/text/ckl_textbreak.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace textbreak_test {

namespace {

struct EngineDeleter {
  void operator()(CKL_TextBreak* engine) const { engine->Release(); }
};
using EnginePtr = std::unique_ptr<CKL_TextBreak, EngineDeleter>;

constexpr KL_INT32 kPoint = 20000;  // break units

// Without a font every ordinary character measures 0, so the character
// spacing alone gives it its width: the breaking rules need no font.
EnginePtr Engine(KL_UINT32 policies, KL_FLOAT line_end, KL_FLOAT char_width = 10) {
  EnginePtr engine(KL_CreateTextBreak(policies));
  engine->SetLineBounds(0, line_end);
  engine->SetCharSpacing(char_width);
  return engine;
}

// A reference-counted user-data object that only counts.
class Counter final : public IKL_BreakUserData {
 public:
  void Retain() override { ++refs; }
  void Release() override { --refs; }
  int refs = 0;
};

struct Piece {
  std::u16string text;
  KL_INT32 start;
  KL_INT32 width;
  KL_INT32 status;
};

// Appends text and then a paragraph end; gives every ready line's pieces.
std::vector<std::vector<Piece>> Layout(CKL_TextBreak* engine, const std::u16string& text) {
  std::vector<std::vector<Piece>> lines;
  auto take = [&]() {
    std::vector<Piece> line;
    for (KL_INT32 i = 0; i < engine->CountPieces(); ++i) {
      const CKL_BreakPiece* piece = engine->GetPiece(i);
      line.push_back({std::u16string(static_cast<const char16_t*>(piece->GetString()),
                                     piece->GetString().GetLength()),
                      piece->start, piece->width, piece->status});
    }
    lines.push_back(line);
    engine->ClearPieces();
  };
  for (char16_t ch : text)
    if (engine->AppendChar(ch) > KL_BREAK_STATUS_PIECE) take();
  if (engine->MarkBreak(KL_BREAK_STATUS_PARAGRAPH) > KL_BREAK_STATUS_PIECE) take();
  engine->Reset();
  return lines;
}

std::vector<std::u16string> Lines(CKL_TextBreak* engine, const std::u16string& text) {
  std::vector<std::u16string> result;
  for (const std::vector<Piece>& line : Layout(engine, text)) {
    std::u16string joined;
    for (const Piece& piece : line) joined += piece.text;
    result.push_back(joined);
  }
  return result;
}

// The character widths of the one line the text makes.
std::vector<KL_INT32> Widths(CKL_TextBreak* engine, const std::u16string& text) {
  for (char16_t ch : text) EXPECT_LE(engine->AppendChar(ch), KL_BREAK_STATUS_PIECE);
  EXPECT_EQ(engine->MarkBreak(KL_BREAK_STATUS_PARAGRAPH), KL_BREAK_STATUS_PARAGRAPH);
  std::vector<KL_INT32> widths;
  for (KL_INT32 i = 0; i < engine->CountPieces(); ++i) {
    const CKL_BreakPiece* piece = engine->GetPiece(i);
    for (KL_INT32 k = 0; k < piece->char_count; ++k) widths.push_back(piece->GetCharWidth(k));
  }
  engine->ClearPieces();
  engine->Reset();
  return widths;
}

TEST(TextBreakTest, BreakChoices) {
  struct Case {
    const char* what;
    KL_UINT32 policies;
    KL_FLOAT line_end;
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      // The break falls after the space, checked when the b arrives.
      {"aaa bbb", 0, 65, u"aaa bbb", {u"aaa ", u"bbb"}},
      {"aaa bbb at the space", 0, 35, u"aaa bbb", {u"aaa ", u"bbb"}},
      // Two spaces do not part without policy bit 0; both hang.
      {"two spaces", 0, 35, u"aa  bb", {u"aa  ", u"bb"}},
      {"two spaces apart", KL_TEXTBREAK_SPACEBREAK, 35, u"aa  bb", {u"aa ", u" bb"}},
      // No opportunity: after the last character that fits.
      {"long word", 0, 35, u"abcdefg", {u"abc", u"def", u"g"}},
      {"one wide char", 0, 5, u"ab", {u"a", u"b"}},
      {"digits together", 0, 45, u"1 23456", {u"1 ", u"2345", u"6"}},
      {"digits apart", KL_TEXTBREAK_NUMBERBREAK, 45, u"1 23456", {u"1 23", u"456"}},
      {"controls", 0, 500, u"ab\ncd\u2028e", {u"ab\n", u"cd\u2028", u"e"}},
  };
  for (const Case& c : cases) {
    EnginePtr engine = Engine(c.policies, c.line_end);
    EXPECT_EQ(Lines(engine.get(), c.text), c.lines) << c.what;
  }
  // Single line: nothing breaks, neither width nor controls.
  EnginePtr engine = Engine(0, 20);
  engine->SetLayoutStyles(KL_TEXTLAYOUT_SINGLELINE);
  EXPECT_EQ(Lines(engine.get(), u"abc def\ng"), std::vector<std::u16string>{u"abc def\ng"});
  // Raw codes break anywhere.
  engine->SetLayoutStyles(KL_TEXTLAYOUT_RAWCODES);
  EXPECT_EQ(Lines(engine.get(), u"a bcd"), (std::vector<std::u16string>{u"a ", u"bc", u"d"}));
}

TEST(TextBreakTest, TabsAndTabStops) {
  EnginePtr engine = Engine(0, 500);
  // Without style bit 4 a tab has no width.
  EXPECT_EQ(Widths(engine.get(), u"abc\tx")[3], 0);
  engine->SetLayoutStyles(KL_TEXTLAYOUT_EXPANDTAB);
  EXPECT_EQ(Widths(engine.get(), u"abc\tx")[3], 6 * kPoint);  // at 30: to 36
  engine->SetCharSpacing(12);
  EXPECT_EQ(Widths(engine.get(), u"abc\tx")[3], 36 * kPoint);  // at 36: to 72
  engine->SetCharSpacing(10);
  engine->AddTabStop(100);
  engine->AddTabStop(50);
  engine->AddTabStop(50);  // not twice
  EXPECT_EQ(
      Widths(engine.get(), u"a\tb\tc"),
      (std::vector<KL_INT32>{10 * kPoint, 40 * kPoint, 10 * kPoint, 40 * kPoint, 10 * kPoint}));
  // SetTabStops keeps the given order: the first greater stop in it wins.
  engine->SetTabStops({100, 50});
  EXPECT_EQ(Widths(engine.get(), u"a\tb\tc")[1], 90 * kPoint);
  // Stops are clamped to the line end minus ten times the font size (12).
  engine->SetLineBounds(0, 200);
  engine->SetTabStops({190});
  EXPECT_EQ(Widths(engine.get(), u"a\tb")[1], 70 * kPoint);
  engine->ClearTabStops();
  EXPECT_EQ(Widths(engine.get(), u"a\tb")[1], 26 * kPoint);
}

TEST(TextBreakTest, TabStopsBeyondTheEndStopBreakingByWidth) {
  for (KL_UINT32 policies : {0u, KL_TEXTBREAK_TABSTOPEND}) {
    EnginePtr engine = Engine(policies, 200);
    engine->SetTabStops({20, 250});  // the last clamps to 80
    const std::u16string text(30, u'a');
    const size_t lines = Lines(engine.get(), text).size();
    EXPECT_EQ(lines, policies ? 1u : 2u) << policies;
    engine->ClearTabStops();
    EXPECT_EQ(Lines(engine.get(), text).size(), 2u);
  }
}

TEST(TextBreakTest, SettingsAndIdentities) {
  EnginePtr engine = Engine(0, 100);
  // Only U+000D and U+000A end paragraphs besides U+2029.
  engine->SetParagraphChar(u' ');
  EXPECT_EQ(Lines(engine.get(), u"a b\nc").size(), 2u);
  engine->SetParagraphChar(u'\r');
  EXPECT_EQ(Lines(engine.get(), u"a\nb\rc").size(), 2u);

  // Size, scale and user data changes cut pieces exactly there, with simple
  // pieces and with bidi.
  Counter first, second;
  for (KL_UINT32 styles : {KL_TEXTLAYOUT_SIMPLEPIECES, 0u}) {
    for (KL_UINT32 rtl : {0u, 1u}) {
      engine->SetLayoutStyles(styles);
      engine->SetRightToLeft(rtl);
      engine->SetUserData(&first);
      for (char16_t ch : std::u16string(u"ab")) engine->AppendChar(ch);
      engine->SetFontSize(20);
      engine->AppendChar(u'c');
      engine->SetHorizontalScale(50);
      engine->SetHorizontalScale(50);  // no change
      for (char16_t ch : std::u16string(u"de")) engine->AppendChar(ch);
      engine->SetUserData(&second);
      engine->AppendChar(u'\u05D0');
      engine->SetFontSize(12);
      engine->SetHorizontalScale(100);
      engine->SetUserData(nullptr);
      ASSERT_EQ(engine->MarkBreak(KL_BREAK_STATUS_PARAGRAPH), KL_BREAK_STATUS_PARAGRAPH);
      const char* what = styles ? "simple" : (rtl ? "bidi rtl" : "bidi");
      ASSERT_EQ(engine->CountPieces(), 4) << what;
      std::vector<std::u16string> texts;
      for (KL_INT32 i = 0; i < 4; ++i) {
        const CKL_BreakPiece* piece = engine->GetPiece(i);
        texts.emplace_back(static_cast<const char16_t*>(piece->GetString()),
                           piece->GetString().GetLength());
      }
      EXPECT_EQ(texts, (std::vector<std::u16string>{u"ab", u"c", u"de", u"\u05D0"})) << what;
      EXPECT_EQ(engine->GetPiece(1)->font_size, 400) << what;
      EXPECT_EQ(engine->GetPiece(2)->horizontal_scale, 50) << what;
      EXPECT_EQ(engine->GetPiece(0)->user_data, &first) << what;
      EXPECT_EQ(engine->GetPiece(3)->user_data, &second) << what;
      EXPECT_EQ(engine->GetPiece(3)->status, KL_BREAK_STATUS_PARAGRAPH) << what;
      // Right to left puts the Hebrew piece first; left to right in order.
      EXPECT_EQ(engine->GetPiece(3)->start, rtl && !styles ? 0 : 50 * kPoint) << what;
      // Five characters and three pieces hold first, one character and one
      // piece second.
      EXPECT_EQ(first.refs, 8) << what;
      EXPECT_EQ(second.refs, 2) << what;
      engine->ClearPieces();
      EXPECT_EQ(first.refs, 0) << what;
      EXPECT_EQ(second.refs, 0) << what;
    }
  }
  // Characters still on the lines are released with the engine.
  engine->SetUserData(&first);
  engine->AppendChar(u'x');
  engine.reset();
  EXPECT_EQ(first.refs, 0);
}

TEST(TextBreakTest, AWrappedLineStaysOnePiecePerSetting) {
  // Characters carried over by a break keep going with the ones that follow
  // under the same settings; the last piece reports how its line ended.
  for (KL_UINT32 styles : {0u, KL_TEXTLAYOUT_SIMPLEPIECES}) {
    EnginePtr engine = Engine(0, 65);
    engine->SetLayoutStyles(styles);
    const std::vector<std::vector<Piece>> lines = Layout(engine.get(), u"aaa bbbbb ccc");
    ASSERT_EQ(lines.size(), 3u) << styles;
    for (size_t l = 0; l < lines.size(); ++l) {
      ASSERT_EQ(lines[l].size(), 1u) << styles << " line " << l;
      EXPECT_EQ(lines[l][0].status,
                l + 1 < lines.size() ? KL_BREAK_STATUS_LINE : KL_BREAK_STATUS_PARAGRAPH)
          << styles << " line " << l;
    }
    EXPECT_TRUE(lines[1][0].text == u"bbbbb ") << styles;
  }
}

TEST(TextBreakTest, Alignment) {
  struct Case {
    const char* what;
    KL_INT32 alignment;
    KL_INT32 status;
    std::u16string text;
    std::vector<KL_INT32> starts;
    std::vector<KL_INT32> widths;  // of the characters, points
  };
  const Case cases[] = {
      // Right alignment counts trailing spaces as content.
      {"right", KL_TEXTALIGN_RIGHT, 2, u"ab ", {70}, {10, 10, 10}},
      {"centre", KL_TEXTALIGN_CENTER, 2, u"ab", {40}, {10, 10}},
      // Justified: trailing spaces do not count; the direct breaks (after
      // each space) take the free space.
      {"justified", KL_TEXTALIGN_JUSTIFIED, 2, u"a b c ", {0}, {10, 35, 10, 35, 10, 10}},
      // The last line of a paragraph is not stretched.
      {"justified paragraph end", KL_TEXTALIGN_JUSTIFIED, 3, u"a b", {0}, {10, 10, 10}},
      {"justified right end",
       KL_TEXTALIGN_JUSTIFIED | KL_TEXTALIGN_RIGHT,
       3,
       u"a b",
       {70},
       {10, 10, 10}},
      {"distributed paragraph end", KL_TEXTALIGN_DISTRIBUTED, 3, u"a b", {0}, {10, 80, 10}},
  };
  for (const Case& c : cases) {
    EnginePtr engine = Engine(0, 100);
    engine->SetAlignment(c.alignment);
    for (char16_t ch : c.text) engine->AppendChar(ch);
    ASSERT_EQ(engine->MarkBreak(c.status), c.status) << c.what;
    std::vector<KL_INT32> starts, widths;
    for (KL_INT32 i = 0; i < engine->CountPieces(); ++i) {
      const CKL_BreakPiece* piece = engine->GetPiece(i);
      starts.push_back(piece->start / kPoint);
      for (KL_INT32 k = 0; k < piece->char_count; ++k)
        widths.push_back(piece->GetCharWidth(k) / kPoint);
    }
    EXPECT_EQ(starts, c.starts) << c.what;
    EXPECT_EQ(widths, c.widths) << c.what;
  }
}

TEST(TextBreakTest, ASecondMarkBreakOnlyRaisesTheReadyStatus) {
  EnginePtr engine = Engine(0, 100);
  for (char16_t ch : std::u16string(u"ab")) engine->AppendChar(ch);
  ASSERT_EQ(engine->MarkBreak(KL_BREAK_STATUS_LINE), KL_BREAK_STATUS_LINE);
  ASSERT_EQ(engine->CountPieces(), 1);
  EXPECT_EQ(engine->MarkBreak(KL_BREAK_STATUS_PIECE), KL_BREAK_STATUS_LINE);
  EXPECT_EQ(engine->MarkBreak(KL_BREAK_STATUS_PARAGRAPH), KL_BREAK_STATUS_PARAGRAPH);
  EXPECT_EQ(engine->CountPieces(), 1);
  EXPECT_EQ(engine->GetPiece(0)->status, KL_BREAK_STATUS_PARAGRAPH);
  EXPECT_EQ(engine->GetPiece(1), nullptr);
  CKL_RectF rect;
  engine->GetLineRect(rect);
  EXPECT_FLOAT_EQ(rect.width, 20);
  EXPECT_FLOAT_EQ(rect.height, 12);  // no font: the font size
  engine->ClearPieces();
  EXPECT_EQ(engine->CountPieces(), 0);
  EXPECT_EQ(engine->MarkBreak(KL_BREAK_STATUS_LINE), KL_BREAK_STATUS_NONE);  // nothing to end
}

class TextBreakFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KL_EnsureGraphicsEngineForTests();
    font_ = KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
    if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed";
    engine_ = Engine(0, 500, 0);
    engine_->SetFont(font_);
    engine_->SetFontSize(10);
  }
  void TearDown() override {
    engine_.reset();
    if (font_) font_->Release();
  }
  // The font's width of a character at size 10, break units.
  KL_INT32 FontWidth(char16_t ch) {
    KL_INT32 width = 0;
    EXPECT_TRUE(font_->GetCharWidth(ch, width)) << std::hex << static_cast<int>(ch);
    return width * 200;
  }
  CKL_TextFont* font_ = nullptr;
  EnginePtr engine_;
};

TEST_F(TextBreakFontTest, MeasuringRules) {
  const KL_INT32 a = FontWidth(u'a'), space = FontWidth(u' ');
  // A mark after a letter is drawn over it; after a space it takes room.
  // (Turned a quarter, every character measures one em: the font gives
  // its marks no advance.)
  engine_->SetCharRotation(1);
  EXPECT_EQ(Widths(engine_.get(), u"a\u0301"), (std::vector<KL_INT32>{10 * kPoint, -10 * kPoint}));
  EXPECT_EQ(Widths(engine_.get(), u" \u0301"), (std::vector<KL_INT32>{10 * kPoint, 10 * kPoint}));
  for (char16_t ch : std::u16string(u"a\u0301\u0301 ")) engine_->AppendChar(ch);
  ASSERT_EQ(engine_->MarkBreak(KL_BREAK_STATUS_LINE), KL_BREAK_STATUS_LINE);
  CKL_RectF rect;
  engine_->GetLineRect(rect);
  EXPECT_FLOAT_EQ(rect.width, 20);  // the marks over the a add nothing
  engine_->ClearPieces();
  engine_->Reset();
  engine_->SetCharRotation(0);
  // Word spacing widens spaces only.
  engine_->SetWordSpacing(false, 2);
  EXPECT_EQ(Widths(engine_.get(), u"a "), (std::vector<KL_INT32>{a, space + 2 * kPoint}));
  engine_->SetWordSpacing(true, 2);
  // Digits with style bit 5 measure as Arabic-Indic ones.
  engine_->SetLayoutStyles(KL_TEXTLAYOUT_ARABICDIGITS);
  EXPECT_EQ(Widths(engine_.get(), u"0"), std::vector<KL_INT32>{FontWidth(0x0660)});
  // Vertical writing (bits 1 and 2): an upright ideograph is one em, a
  // Latin letter keeps its glyph width.
  engine_->SetLayoutStyles(KL_TEXTLAYOUT_TOPTOBOTTOM | KL_TEXTLAYOUT_VERTICALCHARS);
  EXPECT_EQ(Widths(engine_.get(), u"\u4E00a"), (std::vector<KL_INT32>{10 * kPoint, a}));
  // Lam then alef: the alef is drawn inside the ligature and has no width.
  engine_->SetLayoutStyles(0);
  const std::vector<KL_INT32> lam_alef = Widths(engine_.get(), u"\u0644\u0627");
  EXPECT_EQ(lam_alef[0], FontWidth(0xFEFB));
  EXPECT_EQ(lam_alef[1], 0);
}

TEST_F(TextBreakFontTest, GlyphPositions) {
  // A lam-alef and a beh: the zero-width alef gives no entry and the beh
  // is shaped as if nothing joining preceded it.
  const std::u16string text = u"\u0644\u0627\u0628 a\t";
  const std::vector<KL_INT32> widths = {5 * kPoint, 0,          5 * kPoint,
                                        5 * kPoint, 5 * kPoint, 5 * kPoint};
  const CKL_RectF box{0, 0, 25, 10};
  CKL_BreakRun run;
  run.text = text.data();
  run.widths = widths.data();
  run.count = static_cast<KL_INT32>(text.size());
  run.font = font_;
  run.font_size = 10;
  run.box = &box;
  EXPECT_EQ(engine_->GetGlyphPositions(&run, nullptr), 3);
  CKL_TextCharPos positions[3];
  CKL_WideString drawn;
  ASSERT_EQ(engine_->GetGlyphPositions(&run, positions, false, &drawn), 3);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(drawn), drawn.GetLength()),
            u"\uFEFB\uFE8Fa");
  EXPECT_EQ(positions[0].glyph_index, static_cast<KL_UINT32>(font_->GetGlyphIndex(0xFEFB)));
  // Upright matrix; the origin sits on the baseline.
  const KL_FLOAT ascent = font_->GetAscent() * 10 / 1000.0f;
  EXPECT_FLOAT_EQ(positions[2].origin_x, 15);
  EXPECT_FLOAT_EQ(positions[2].origin_y, ascent);
  EXPECT_FLOAT_EQ(positions[2].adjust_matrix[0], -1);
  EXPECT_FLOAT_EQ(positions[2].adjust_matrix[3], 1);
  EXPECT_EQ(positions[2].font_char_width, 500);

  // Right to left: widths 10, 20, 30 in a 60-point box.
  const std::u16string abc = u"abc";
  const std::vector<KL_INT32> rtl_widths = {10 * kPoint, 20 * kPoint, 30 * kPoint};
  const CKL_RectF wide{0, 0, 60, 10};
  run.text = abc.data();
  run.widths = rtl_widths.data();
  run.count = 3;
  run.box = &wide;
  run.bidi_level = 1;
  ASSERT_EQ(engine_->GetGlyphPositions(&run, positions, true), 3);
  EXPECT_FLOAT_EQ(positions[0].origin_x, 50);
  EXPECT_FLOAT_EQ(positions[1].origin_x, 30);
  EXPECT_FLOAT_EQ(positions[2].origin_x, 0);
  EXPECT_EQ(positions[0].glyph_index, u'a');
  // Scales apply to the matrix columns.
  run.horizontal_scale = 50;
  run.vertical_scale = 200;
  ASSERT_EQ(engine_->GetGlyphPositions(&run, positions, true), 3);
  EXPECT_FLOAT_EQ(positions[0].adjust_matrix[0], -0.5f);
  EXPECT_FLOAT_EQ(positions[0].adjust_matrix[3], 2);

  // Character boxes from the far end; a paragraph end is half an em.
  const std::u16string with_end = u"ab\n";
  const std::vector<KL_INT32> end_widths = {10 * kPoint, 20 * kPoint, 0};
  run.text = with_end.data();
  run.widths = end_widths.data();
  run.paragraph_char = u'\n';
  std::vector<CKL_RectF> rects;
  ASSERT_EQ(engine_->GetCharRects(&run, rects), 3);
  EXPECT_FLOAT_EQ(rects[0].left, 50);
  EXPECT_FLOAT_EQ(rects[1].left, 30);
  EXPECT_FLOAT_EQ(rects[2].left, 25);
  EXPECT_FLOAT_EQ(rects[2].width, 5);
  EXPECT_EQ(engine_->GetGlyphPositions(nullptr, nullptr), 0);
}

}  // namespace

}  // namespace textbreak_test
