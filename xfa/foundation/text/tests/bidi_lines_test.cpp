// Shaped and ordered Arabic lines of the plain-text break engine against the
// fribidi command-line tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"

namespace bidi_lines_test {

namespace {

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string Utf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += c;
      i += 1;
    } else if (c < 0xE0) {
      out += static_cast<char16_t>((c & 0x1F) << 6 | (text[i + 1] & 0x3F));
      i += 2;
    } else {
      out += static_cast<char16_t>((c & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 |
                                   (text[i + 2] & 0x3F));
      i += 3;
    }
  }
  return out;
}

// The expected differences: blanks are not drawn; the alef of a lam-alef
// ligature is drawn as nothing, where fribidi leaves U+FEFF; digits may take
// their Arabic-Indic forms in Arabic context (and lam, lam, heh and the
// shadda ligatures are not generated).
std::u16string Normalise(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u' ' || c == 0xFEFF) continue;
    if (c >= 0x0660 && c <= 0x0669) c = static_cast<char16_t>(c - 0x0630);
    out += c;
  }
  return out;
}

// The drawn codes of one line in visual order.
std::u16string DrawnLine(CKL_PlainTextBreak* engine, const std::u16string& line) {
  for (char16_t ch : line) engine->AppendChar(ch);
  EXPECT_EQ(engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH), KL_BREAK_STATUS_PARAGRAPH);
  std::vector<const CKL_PlainBreakPiece*> pieces;
  for (KL_INT32 i = 0; i < engine->CountBreakPieces(); ++i)
    pieces.push_back(engine->GetBreakPiece(i));
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const CKL_PlainBreakPiece* a, const CKL_PlainBreakPiece* b) {
                     return a->start < b->start;
                   });
  std::u16string visual;
  for (const CKL_PlainBreakPiece* piece : pieces) {
    std::u16string text;
    std::vector<KL_INT32> widths;
    for (KL_INT32 k = 0; k < piece->char_count; ++k) {
      text += piece->GetCharCode(k);
      widths.push_back(piece->GetCharWidth(k));
    }
    const bool rtl = piece->bidi_level & 1;
    const CKL_RectF box{0, 0, 1000, 20};
    CKL_PlainBreakRun run;
    run.text = text.c_str();
    run.widths = widths.data();
    run.count = piece->char_count;
    run.char_styles = piece->char_styles | (rtl ? KL_CHARSTYLE_ODDBIDILEVEL : 0);
    run.box = &box;
    std::vector<CKL_TextCharPos> records(static_cast<size_t>(piece->char_count) * 3 + 1);
    CKL_WideString drawn;
    engine->GetDisplayPos(&run, records.data(), true, &drawn);
    std::u16string codes(static_cast<const char16_t*>(drawn), drawn.GetLength());
    if (rtl) std::reverse(codes.begin(), codes.end());
    visual += codes;
  }
  engine->ClearBreakPieces();
  engine->Reset();
  return visual;
}

TEST(BidiLinesTest, ShapedVisualOrderEqualsFribidi) {
  KL_EnsureGraphicsEngineForTests();
  // Its Arabic glyphs give the letters their widths.
  CKL_TextFont* font =
      KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  std::mt19937 random(77);
  const std::u16string arabic =
      u"\u0628\u062A\u0633\u0644\u0645\u0646\u0627\u0631\u0648\u064A\u0647\u0639\u0642\u062F";
  std::vector<std::u16string> lines;
  std::string input;
  for (int n = 0; n < 200; ++n) {
    std::u16string line;
    const int tokens = 1 + random() % 9;
    for (int t = 0; t < tokens; ++t) {
      if (t) line += u' ';
      const int kind = random() % 4;
      const int length = 1 + random() % 6;
      std::u16string token;
      for (int k = 0; k < length; ++k) {
        switch (kind) {
          case 0:
          case 1:
            token += arabic[random() % arabic.size()];
            break;
          case 2:
            token += static_cast<char16_t>((random() % 2 ? u'0' : 0x0660) + random() % 10);
            break;
          default:
            token += static_cast<char16_t>(u'a' + random() % 26);
        }
      }
      // Lam, lam, heh draws an extra shadda and alef by design; leave it
      // out of the comparison.
      if (token.find(u"\u0644\u0644\u0647") != std::u16string::npos) token = u"\u0628";
      line += token;
    }
    lines.push_back(line);
    input += Utf8(line) + "\n";
  }
  const std::string in_path = testing::TempDir() + "bidi_in.txt";
  const std::string out_path = testing::TempDir() + "bidi_out.txt";
  std::ofstream(in_path) << input;
  const std::string command =
      "fribidi --charset UTF-8 --nopad --nobreak < " + in_path + " > " + out_path + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "fribidi is not installed";

  std::unique_ptr<CKL_PlainTextBreak, void (*)(CKL_PlainTextBreak*)> engine(
      KL_CreatePlainTextBreak(0), [](CKL_PlainTextBreak* e) { e->Release(); });
  engine->SetLineWidth(10000);
  engine->SetFont(font);
  engine->SetLayoutStyles(KL_PLAINLAYOUT_ARABICCONTEXT | KL_PLAINLAYOUT_ARABICSHAPES);
  std::ifstream out(out_path);
  std::string reference;
  for (const std::u16string& line : lines) {
    ASSERT_TRUE(std::getline(out, reference));
    EXPECT_EQ(Utf8(Normalise(DrawnLine(engine.get(), line))), Utf8(Normalise(Utf16(reference))))
        << Utf8(line);
  }
  engine.reset();
  font->Release();
}

}  // namespace

}  // namespace bidi_lines_test
