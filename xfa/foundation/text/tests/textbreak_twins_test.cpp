// The rich-text and plain-text break engines lay the same paragraph out the
// same way where their rules coincide. The texts keep clear of the rules
// where the two differ:
// - policy bits are numbered differently (both run with policies 0 here);
// - word spacing, tab stops, tolerance and identities exist only in the rich
//   engine, combs and the Arabic context only in the plain one (all unused);
// - the plain engine turns "," and "." between Arabic-Indic digits into
//   Arabic separators under its Arabic context (no punctuation here);
// - the plain engine draws shadda ligatures and lam-lam-heh as extra glyphs
//   and always puts combining marks over their base (no marks, no lam here);
// - tabs differ in width (at least 8 points in the plain engine; no tabs).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"
#include "xfa/foundation/text/ckl_textbreak.h"

namespace textbreak_twins_test {

namespace {

constexpr KL_FLOAT kSize = 12;

struct Glyph {
  KL_UINT32 index;
  KL_FLOAT x;
  KL_FLOAT y;
};

struct Piece {
  std::u16string text;
  KL_INT32 start;
  KL_INT32 width;
  KL_INT32 level;
  std::vector<Glyph> glyphs;
};

using Lines = std::vector<std::vector<Piece>>;

template <typename PieceType>
Piece Describe(const PieceType& piece, std::vector<char16_t>& text, std::vector<KL_INT32>& widths) {
  Piece out{{}, piece.start, piece.width, piece.bidi_level, {}};
  text.clear();
  widths.clear();
  for (KL_INT32 k = 0; k < piece.char_count; ++k) {
    text.push_back(piece.GetCharCode(k));
    widths.push_back(piece.GetCharWidth(k));
  }
  out.text.assign(text.begin(), text.end());
  return out;
}

void AddGlyphs(Piece& piece, const CKL_TextCharPos* positions, KL_INT32 count) {
  for (KL_INT32 i = 0; i < count; ++i)
    piece.glyphs.push_back(
        {positions[i].glyph_index, positions[i].origin_x, positions[i].origin_y});
}

Lines RichLines(CKL_TextFont* font, KL_FLOAT width, const std::u16string& text) {
  CKL_TextBreak* engine = KL_CreateTextBreak(0);
  engine->SetLineBounds(0, width);
  engine->SetFont(font);
  engine->SetFontSize(kSize);
  Lines lines;
  std::vector<char16_t> chars;
  std::vector<KL_INT32> widths;
  auto take = [&]() {
    std::vector<Piece> line;
    for (KL_INT32 i = 0; i < engine->CountPieces(); ++i) {
      const CKL_BreakPiece* piece = engine->GetPiece(i);
      Piece out = Describe(*piece, chars, widths);
      const CKL_RectF box{piece->start / 20000.0f, 0, piece->width / 20000.0f, kSize};
      CKL_BreakRun run;
      run.text = chars.data();
      run.widths = widths.data();
      run.count = piece->char_count;
      run.font = font;
      run.font_size = kSize;
      run.bidi_level = piece->bidi_level;
      run.box = &box;
      std::vector<CKL_TextCharPos> positions(chars.size() + 1);
      AddGlyphs(out, positions.data(), engine->GetGlyphPositions(&run, positions.data()));
      line.push_back(out);
    }
    lines.push_back(line);
    engine->ClearPieces();
  };
  for (char16_t ch : text)
    if (engine->AppendChar(ch) > KL_BREAK_STATUS_PIECE) take();
  if (engine->MarkBreak(KL_BREAK_STATUS_PARAGRAPH) > KL_BREAK_STATUS_PIECE) take();
  engine->Release();
  return lines;
}

Lines PlainLines(CKL_TextFont* font, KL_FLOAT width, const std::u16string& text) {
  CKL_PlainTextBreak* engine = KL_CreatePlainTextBreak(0);
  engine->SetLineWidth(width);
  engine->SetFont(font);
  engine->SetFontSize(kSize);
  Lines lines;
  std::vector<char16_t> chars;
  std::vector<KL_INT32> widths;
  auto take = [&]() {
    std::vector<Piece> line;
    for (KL_INT32 i = 0; i < engine->CountBreakPieces(); ++i) {
      const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(i);
      Piece out = Describe(*piece, chars, widths);
      const CKL_RectF box{piece->start / 20000.0f, 0, piece->width / 20000.0f, kSize};
      CKL_PlainBreakRun run;
      run.text = chars.data();
      run.widths = widths.data();
      run.count = piece->char_count;
      run.font = font;
      run.font_size = kSize;
      run.char_styles = piece->bidi_level & 1 ? KL_CHARSTYLE_ODDBIDILEVEL : 0;
      run.box = &box;
      std::vector<CKL_TextCharPos> positions(chars.size() + 1);
      AddGlyphs(out, positions.data(), engine->GetDisplayPos(&run, positions.data()));
      line.push_back(out);
    }
    lines.push_back(line);
    engine->ClearBreakPieces();
  };
  for (char16_t ch : text)
    if (engine->AppendChar(ch) > KL_BREAK_STATUS_PIECE) take();
  if (engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH) > KL_BREAK_STATUS_PIECE) take();
  engine->Release();
  return lines;
}

TEST(TextBreakTwinsTest, RichAndPlainEnginesAgree) {
  KL_EnsureGraphicsEngineForTests();
  CKL_TextFont* font =
      KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::u16string scripts[] = {
      u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ",
      u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8\u05D9\u05DB\u05DC\u05DE\u05E0",
      u"\u0628\u062A\u062B\u062C\u062D\u0633\u0645\u0646\u0627\u0631\u0648\u064A\u0639\u0642\u062F",
      u"0123456789",
  };
  std::mt19937 random(110);
  int pieces = 0, bidi_lines = 0, glyphs = 0;
  for (int n = 0; n < 300; ++n) {
    std::u16string text;
    const int words = 1 + static_cast<int>(random() % 40);
    for (int w = 0; w < words; ++w) {
      if (w) text += u' ';
      const std::u16string& letters = scripts[random() % 4];
      const int length = 1 + static_cast<int>(random() % 12);
      for (int k = 0; k < length; ++k) text += letters[random() % letters.size()];
    }
    const KL_FLOAT width = 20 + static_cast<KL_FLOAT>(random() % 300);
    const Lines rich = RichLines(font, width, text);
    const Lines plain = PlainLines(font, width, text);
    SCOPED_TRACE(n);
    ASSERT_EQ(rich.size(), plain.size());
    for (size_t l = 0; l < rich.size(); ++l) {
      ASSERT_EQ(rich[l].size(), plain[l].size()) << "line " << l;
      for (size_t p = 0; p < rich[l].size(); ++p) {
        const Piece& a = rich[l][p];
        const Piece& b = plain[l][p];
        EXPECT_TRUE(a.text == b.text) << "line " << l << " piece " << p;
        EXPECT_EQ(a.start, b.start);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.level, b.level);
        if (a.level) ++bidi_lines;
        ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
        for (size_t g = 0; g < a.glyphs.size(); ++g) {
          EXPECT_EQ(a.glyphs[g].index, b.glyphs[g].index);
          EXPECT_NEAR(a.glyphs[g].x, b.glyphs[g].x, 1e-3);
          EXPECT_NEAR(a.glyphs[g].y, b.glyphs[g].y, 1e-3);
        }
        glyphs += static_cast<int>(a.glyphs.size());
        ++pieces;
      }
    }
  }
  // The generated texts reach the rules that matter.
  EXPECT_GT(pieces, 1000);
  EXPECT_GT(bidi_lines, 100);
  EXPECT_GT(glyphs, 10000);
  font->Release();
}

}  // namespace

}  // namespace textbreak_twins_test
