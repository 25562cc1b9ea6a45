#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/ckl_textfontmanager.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"
#include "xfa/foundation/text/ckl_textout.h"

namespace {

constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct TextOutDeleter {
  void operator()(CKL_TextOut* text_out) const { text_out->Release(); }
};
using TextOutPtr = std::unique_ptr<CKL_TextOut, TextOutDeleter>;

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A white ARGB page; ink is any pixel darker than mid grey.
struct Page {
  Page(KL_INT32 w, KL_INT32 h) : width(w), height(h) {
    EXPECT_TRUE(bitmap.Create(w, h, KL_DIB_Argb));
    bitmap.Clear(0xFFFFFFFF);
  }
  // threshold: the green level below which a pixel counts.
  bool Ink(KL_INT32 x, KL_INT32 y, KL_UINT32 threshold = 128) const {
    const KL_UINT32 p =
        reinterpret_cast<const KL_UINT32*>(bitmap.GetBuffer() + y * bitmap.GetPitch())[x];
    return ((p >> 8) & 0xFF) < threshold;
  }
  // The box {left, top, right, bottom} of the ink, or left > right when
  // there is none.
  KL_RECT InkBox() const {
    KL_RECT box{width, height, -1, -1};
    for (KL_INT32 y = 0; y < height; ++y)
      for (KL_INT32 x = 0; x < width; ++x)
        if (Ink(x, y)) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x);
          box.bottom = std::max(box.bottom, y);
        }
    return box;
  }
  KL_INT32 width, height;
  CKL_Bitmap bitmap;
};

class TextOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KL_EnsureGraphicsEngineForTests();
    font_ = KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
    if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed";
    text_out_.reset(KL_CreateTextOut());
    text_out_->SetFont(font_);
  }
  void TearDown() override {
    text_out_.reset();
    if (font_) font_->Release();
  }
  // The lines of the last drawing as text.
  std::vector<std::u16string> DrawnLines() const {
    std::vector<std::u16string> lines;
    const CKL_WideString& text = text_out_->GetLaidOutText();
    for (const CKL_TextOutLine& line : text_out_->GetLines()) {
      std::u16string s;
      for (const CKL_TextOutPiece& piece : line.pieces)
        for (KL_INT32 k = 0; k < piece.char_count; ++k) s += text[piece.start_char + k];
      lines.push_back(s);
    }
    return lines;
  }
  KL_FLOAT Advance(char16_t ch, KL_FLOAT size) {
    KL_INT32 width = 0;
    font_->GetCharWidth(ch, width);
    return width * size / 1000;
  }

  CKL_TextFont* font_ = nullptr;
  TextOutPtr text_out_;
};

TEST_F(TextOutTest, MeasuresLines) {
  // Three letters with the defaults: one line of max(12, 12).
  CKL_SizeF size;
  text_out_->CalcLocalSize(u"abc", 3, size);
  EXPECT_FLOAT_EQ(size.height, 12);
  EXPECT_NEAR(size.width, Advance(u'a', 12) + Advance(u'b', 12) + Advance(u'c', 12), 1e-3);
  CKL_SizeF empty{5, 5};
  text_out_->CalcLocalSize(u"", 0, empty);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
  // Line space above the size sets the line height; device space goes
  // through the matrix.
  text_out_->SetLineSpace(20);
  text_out_->SetStyles(KL_TEXTOUT_LINEWRAP);
  CKL_RectF rect{0, 0, 40, 500};
  text_out_->CalcLocalSize(u"aaa bbb ccc", -1, rect);
  EXPECT_FLOAT_EQ(rect.height, 60);
  CKL_Matrix matrix;
  matrix.Scale(2, 2);
  text_out_->SetMatrix(matrix);
  CKL_RectF device{0, 0, 80, 1000};
  text_out_->CalcTextSize(u"aaa bbb ccc", -1, device);
  EXPECT_FLOAT_EQ(device.height, 120);
  // Measuring leaves the drawn lines alone.
  EXPECT_TRUE(text_out_->GetLines().empty());
}

TEST_F(TextOutTest, LinesEqualGreedyBreaking) {
  std::FILE* probe = std::fopen(kDejaVuSans, "rb");
  if (!probe) GTEST_SKIP();
  std::fclose(probe);
  // 200 paragraphs of ASCII words and single spaces, sizes 8-20, widths
  // 40-400 points.
  std::mt19937 random(1234);
  struct Case {
    KL_FLOAT size, width;
    std::string text;
  };
  std::vector<Case> cases;
  std::string input;
  for (int n = 0; n < 200; ++n) {
    Case c;
    c.size = static_cast<KL_FLOAT>(8 + random() % 13);
    c.width = static_cast<KL_FLOAT>(40 + random() % 361);
    const int words = 1 + random() % 40;
    for (int w = 0; w < words; ++w) {
      if (w) c.text += ' ';
      const int letters = 1 + random() % (w % 7 == 6 ? 25 : 9);
      for (int l = 0; l < letters; ++l) {
        const int pick = random() % 60;
        c.text += pick < 26   ? static_cast<char>('a' + pick)
                  : pick < 52 ? static_cast<char>('A' + pick - 26)
                              : "WMmwilWi"[pick - 52];
      }
    }
    input += std::to_string(static_cast<int>(c.size)) + "\t" +
             std::to_string(static_cast<int>(c.width)) + "\t" + c.text + "\n";
    cases.push_back(c);
  }
  const std::string in_path = testing::TempDir() + "greedy_in.txt";
  const std::string out_path = testing::TempDir() + "greedy_out.txt";
  std::ofstream(in_path) << input;
  const std::string command = std::string(PAGORY_PYTHON " ") + XFA_FOUNDATION_DIR +
                              "/text/tests/greedy_lines.py " + kDejaVuSans + " < " + in_path +
                              " > " + out_path + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "python3-freetype is not available";
  std::ifstream out(out_path);
  std::string reference;
  for (const Case& c : cases) {
    ASSERT_TRUE(std::getline(out, reference));
    const size_t tab = reference.rfind('\t');
    std::vector<std::u16string> expected;
    std::stringstream lines(reference.substr(0, tab));
    for (std::string line; std::getline(lines, line, '|');) expected.push_back(Widen(line));
    const long widest = std::stol(reference.substr(tab + 1));

    text_out_->SetFontSize(c.size);
    text_out_->SetStyles(KL_TEXTOUT_LINEWRAP);
    const std::u16string text = Widen(c.text);
    text_out_->DrawLocalText(text.c_str(), static_cast<KL_INT32>(text.size()),
                             CKL_RectF{0, 0, c.width, 100000});
    EXPECT_EQ(DrawnLines(), expected) << c.size << " " << c.width << " " << c.text;

    CKL_RectF measured{0, 0, c.width, 100000};
    text_out_->CalcLocalSize(text.c_str(), static_cast<KL_INT32>(text.size()), measured);
    EXPECT_NEAR(measured.width, std::min<double>(c.width, widest / 20000.0), 1e-4) << c.text;
    EXPECT_FLOAT_EQ(measured.height, expected.size() * std::max<KL_FLOAT>(12, c.size)) << c.text;
  }
}

TEST_F(TextOutTest, CutsLinesAndEndsThemWithTheEllipsis) {
  text_out_->SetEllipsisString(u"...");
  struct Case {
    const char* what;
    KL_UINT32 styles;
    CKL_RectF rect;
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const KL_FLOAT word = Advance(u'a', 12) * 4;  // "aaaa"
  const Case cases[] = {
      // Three lines in a box two lines high.
      {"three in two",
       KL_TEXTOUT_LINEWRAP | KL_TEXTOUT_ELLIPSIS,
       {0, 0, word + 8, 24},
       u"aaaa bbbb cccc",
       {u"aaaa ", u"bb..."}},
      {"three in two, no ellipsis",
       KL_TEXTOUT_LINEWRAP,
       {0, 0, word + 8, 24},
       u"aaaa bbbb cccc",
       {u"aaaa ", u"bbbb "}},
      // Single line: cut, never wrapped.
      {"single line", KL_TEXTOUT_SINGLELINE, {0, 0, word + 1, 100}, u"aaaaaaaa", {u"aaaa"}},
      {"single line ellipsis",
       KL_TEXTOUT_SINGLELINE | KL_TEXTOUT_ELLIPSIS,
       {0, 0, word + 1, 100},
       u"aaaaaaaa",
       {u"a..."}},
      // A line shorter than the ellipsis takes its first characters.
      {"short line",
       KL_TEXTOUT_LINEWRAP | KL_TEXTOUT_ELLIPSIS,
       {0, 0, word + 8, 12},
       u"a aaaa",
       {u".."}},
      // Paragraphs: every line ends at the paragraph character.
      {"paragraphs",
       KL_TEXTOUT_LINEWRAP,
       {0, 0, 200, 100},
       u"ab\ncd\nef",
       {u"ab\n", u"cd\n", u"ef"}},
  };
  for (const Case& c : cases) {
    text_out_->SetStyles(c.styles);
    text_out_->DrawLocalText(c.text.c_str(), static_cast<KL_INT32>(c.text.size()), c.rect);
    EXPECT_EQ(DrawnLines(), c.lines) << c.what;
    if (c.styles & KL_TEXTOUT_ELLIPSIS) {
      ASSERT_FALSE(text_out_->GetLines().empty()) << c.what;
      EXPECT_TRUE(text_out_->GetLines().back().truncated) << c.what;
    }
  }
  // A box lower than the font size draws nothing.
  text_out_->DrawLocalText(u"abc", 3, CKL_RectF{0, 0, 100, 11});
  EXPECT_TRUE(text_out_->GetLines().empty());
}

// Ink outside every piece box (grown by a pixel) of the last drawing.
int StrayInk(const Page& page, const std::vector<CKL_TextOutLine>& lines) {
  int stray = 0;
  for (KL_INT32 y = 0; y < page.height; ++y)
    for (KL_INT32 x = 0; x < page.width; ++x) {
      if (!page.Ink(x, y)) continue;
      bool inside = false;
      for (const CKL_TextOutLine& line : lines)
        for (const CKL_TextOutPiece& piece : line.pieces) {
          const CKL_RectF& b = piece.box;
          if (x >= b.left - 1 && x <= b.left + b.width + 1 && y >= b.top - 1 &&
              y <= b.top + b.height + 1)
            inside = true;
        }
      stray += !inside;
    }
  return stray;
}

TEST_F(TextOutTest, DrawsInkInsideThePieces) {
  Page page(200, 120);
  ASSERT_TRUE(text_out_->SetBitmap(&page.bitmap));
  text_out_->SetFontSize(16);
  text_out_->SetLineSpace(18);
  text_out_->SetStyles(KL_TEXTOUT_LINEWRAP);
  // Letters without descenders stay inside their line boxes.
  const std::u16string text = u"Hello world be the lines Atlas Tim HEAD SENSE tick tock";
  text_out_->DrawText(text.c_str(), -1, CKL_RectF{10, 10, 120, 100});
  ASSERT_GE(text_out_->GetLines().size(), 3u);
  EXPECT_LT(page.InkBox().left, page.InkBox().right);
  EXPECT_EQ(StrayInk(page, text_out_->GetLines()), 0);
  // Every piece has ink.
  for (const CKL_TextOutLine& line : text_out_->GetLines())
    for (const CKL_TextOutPiece& piece : line.pieces) {
      bool ink = false;
      for (KL_INT32 y = static_cast<KL_INT32>(piece.box.top);
           y < static_cast<KL_INT32>(piece.box.top + piece.box.height); ++y)
        for (KL_INT32 x = static_cast<KL_INT32>(piece.box.left);
             x < static_cast<KL_INT32>(piece.box.left + piece.box.width); ++x)
          ink |= page.Ink(x, y);
      EXPECT_TRUE(ink);
    }
}

TEST_F(TextOutTest, CentresTheBlockForAlignmentFive) {
  Page page(200, 100);
  ASSERT_TRUE(text_out_->SetBitmap(&page.bitmap));
  text_out_->SetFontSize(20);
  text_out_->SetAlignment(5);
  text_out_->DrawText(u"HIH", -1, CKL_RectF{20, 10, 160, 80});
  ASSERT_EQ(text_out_->GetLines().size(), 1u);
  const CKL_RectF& box = text_out_->GetLines()[0].pieces[0].box;
  EXPECT_NEAR(box.left + box.width / 2, 100, 0.01);
  EXPECT_NEAR(box.top + box.height / 2, 50, 0.01);
  const KL_RECT ink = page.InkBox();
  EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 100, 1.0);
  EXPECT_GE(ink.top, box.top - 1);
  EXPECT_LE(ink.bottom, box.top + box.height + 1);
}

// The columns of row y that hold any ink (an anti-aliased 1-pixel line
// covers two rows by halves), as [first, last]; {-1, -1} for none.
std::pair<int, int> InkRun(const Page& page, KL_INT32 y) {
  int first = -1, last = -1;
  for (KL_INT32 x = 0; x < page.width; ++x)
    if (page.Ink(x, y, 230)) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

TEST_F(TextOutTest, DecorationsAndMnemonics) {
  struct Case {
    const char* what;
    KL_UINT32 styles;
    std::u16string text;
    std::u16string laid_out;
    KL_INT32 marked;  // laid-out index underlined alone, or -1
  };
  const Case cases[] = {
      {"mnemonic", KL_TEXTOUT_MNEMONICS, u"&File", u"File", 0},
      {"escaped ampersand", KL_TEXTOUT_MNEMONICS, u"a&&b", u"a&b", 1},
      {"underline", KL_TEXTOUT_UNDERLINE, u"File", u"File", -1},
  };
  for (const Case& c : cases) {
    Page page(120, 60);
    ASSERT_TRUE(text_out_->SetBitmap(&page.bitmap));
    text_out_->SetFontSize(20);
    text_out_->SetStyles(c.styles);
    text_out_->DrawText(c.text.c_str(), -1, CKL_RectF{10, 10, 100, 40});
    const CKL_WideString& laid = text_out_->GetLaidOutText();
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(laid), laid.GetLength()), c.laid_out)
        << c.what;
    ASSERT_EQ(text_out_->GetLines().size(), 1u);
    const CKL_RectF& box = text_out_->GetLines()[0].pieces[0].box;
    // The decoration runs along the bottom edge of the line box.
    const KL_INT32 row = static_cast<KL_INT32>(std::floor(box.top + box.height));
    std::pair<int, int> run = InkRun(page, row);
    if (run.first < 0) run = InkRun(page, row - 1);
    ASSERT_GE(run.first, 0) << c.what;
    if (c.marked < 0) {
      EXPECT_NEAR(run.first, box.left, 1) << c.what;
      EXPECT_NEAR(run.second, box.left + box.width, 1.5) << c.what;
    } else {
      KL_FLOAT x = box.left;
      for (KL_INT32 i = 0; i < c.marked; ++i) x += Advance(c.laid_out[i], 20);
      EXPECT_NEAR(run.first, x, 1) << c.what;
      EXPECT_NEAR(run.second, x + Advance(c.laid_out[c.marked], 20), 1.5) << c.what;
    }
  }
  // Strikeout at six tenths of the line box.
  Page page(120, 60);
  ASSERT_TRUE(text_out_->SetBitmap(&page.bitmap));
  text_out_->SetStyles(KL_TEXTOUT_STRIKEOUT);
  text_out_->DrawText(u"____", -1, CKL_RectF{10, 10, 100, 40});
  const CKL_RectF& box = text_out_->GetLines()[0].pieces[0].box;
  const KL_INT32 row = static_cast<KL_INT32>(std::floor(box.top + 0.6f * box.height));
  std::pair<int, int> run = InkRun(page, row);
  if (run.first < 0) run = InkRun(page, row - 1);
  EXPECT_NEAR(run.first, box.left, 1);
  EXPECT_NEAR(run.second, box.left + box.width, 1.5);
}

}  // namespace

namespace {

// Draws each glyph record alone and gives its ink box.
std::vector<KL_RECT> GlyphInkBoxes(CKL_TextFont* font, KL_FLOAT size,
                                   const std::vector<CKL_TextCharPos>& records, KL_INT32 width,
                                   KL_INT32 height, std::vector<std::vector<bool>>* masks) {
  std::vector<KL_RECT> boxes;
  auto* brush = static_cast<CKL_SolidBrush*>(KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
  brush->SetColor(0xFF000000);
  for (CKL_TextCharPos record : records) {
    Page page(width, height);
    CKL_DeviceAdapter* adapter = KL_CreateBitmapDeviceAdapter(&page.bitmap);
    adapter->DrawGlyphRun(brush, font, &record, 1, size);
    adapter->Release();
    boxes.push_back(page.InkBox());
    if (masks) {
      std::vector<bool> mask(static_cast<size_t>(width * height));
      for (KL_INT32 y = 0; y < height; ++y)
        for (KL_INT32 x = 0; x < width; ++x) mask[y * width + x] = page.Ink(x, y);
      masks->push_back(mask);
    }
  }
  brush->Release();
  return boxes;
}

struct ManagerDeleter {
  void operator()(CKL_TextFontManager* manager) const { manager->Release(); }
};

TEST(TextOutVerticalTest, MixedLineRunsTopToBottom) {
  KL_EnsureGraphicsEngineForTests();
  std::unique_ptr<CKL_TextFontManager, ManagerDeleter> manager(
      KL_CreateTextFontManager(KL_GetDefaultFontEnumerator(), nullptr, nullptr));
  CKL_TextFont* font = manager->LoadFont(u"DejaVu Sans", 0, 1252);
  if (!font) GTEST_SKIP() << "no installed fonts";
  if (font->GetGlyphIndex(0x4E2D) == KL_TEXTFONT_NOGLYPH) {
    font->Release();
    GTEST_SKIP() << "no CJK face is installed";
  }
  TextOutPtr text_out(KL_CreateTextOut());
  text_out->SetFont(font);
  text_out->SetFontSize(20);
  text_out->SetStyles(KL_TEXTOUT_VERTICAL);
  const std::u16string text = u"\u4E2DaW\u6587bg\u5B57";
  text_out->DrawLocalText(text.c_str(), -1, CKL_RectF{10, 10, 40, 260});
  ASSERT_EQ(text_out->GetLines().size(), 1u);
  const CKL_TextOutPiece& piece = text_out->GetLines()[0].pieces[0];
  EXPECT_EQ(piece.char_count, 7);
  // One column at the right edge, as tall as the characters.
  EXPECT_FLOAT_EQ(piece.box.left, 50);
  EXPECT_FLOAT_EQ(piece.box.top, 10);

  CKL_PlainBreakRun run;
  const CKL_WideString& laid = text_out->GetLaidOutText();
  std::vector<KL_INT32> widths;
  for (const char16_t ch : text) {
    // Ideographs one em, Latin letters (turned) their width.
    KL_INT32 w = 1000;
    if (ch < 0x100) font->GetCharWidth(ch, w);
    widths.push_back(w * 20 * 20);
  }
  run.text = laid;
  run.widths = widths.data();
  run.count = 7;
  run.font = font;
  run.font_size = 20;
  run.layout_styles = KL_PLAINLAYOUT_TOPTOBOTTOM | KL_PLAINLAYOUT_VERTICALCHARS;
  run.box = &piece.box;
  CKL_PlainTextBreak* engine = text_out->GetBreakEngine();
  std::vector<CKL_TextCharPos> records(static_cast<size_t>(engine->GetDisplayPos(&run, nullptr)));
  ASSERT_EQ(records.size(), 7u);
  engine->GetDisplayPos(&run, records.data());
  std::vector<std::vector<bool>> masks;
  const std::vector<KL_RECT> boxes = GlyphInkBoxes(font, 20, records, 80, 280, &masks);
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_LE(boxes[i].left, boxes[i].right);
    // Inside the column.
    EXPECT_GE(boxes[i].left, 29);
    EXPECT_LE(boxes[i].right, 51);
    if (i == 0) continue;
    // Downwards, no gap above one em, no ink shared with the one before.
    EXPECT_GT(boxes[i].top, boxes[i - 1].top);
    EXPECT_LE(boxes[i].top - boxes[i - 1].bottom, 20);
    for (size_t p = 0; p < masks[i].size(); ++p) EXPECT_FALSE(masks[i][p] && masks[i - 1][p]);
  }
  // Latin letters are turned: wider than tall ('W' lies on its side).
  EXPECT_GT(boxes[2].bottom - boxes[2].top, boxes[2].right - boxes[2].left);
  font->Release();
}

TEST(TextOutRotationTest, GlyphsTurnByQuarters) {
  KL_EnsureGraphicsEngineForTests();
  CKL_TextFont* font =
      KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  CKL_PlainTextBreak* engine = KL_CreatePlainTextBreak(0);
  const KL_FLOAT size = 40;
  const KL_FLOAT em = static_cast<KL_FLOAT>(std::max(font->GetAscent() - font->GetDescent(), 1000));
  const KL_FLOAT line = std::max(em * size / 1000, size);
  const KL_FLOAT ascent = line * font->GetAscent() / em;
  const KL_FLOAT descent = line * font->GetDescent() / em;
  CKL_Rect glyph;  // 'L': its stem at the left, its foot at the bottom
  ASSERT_TRUE(font->GetCharBBox(u'L', glyph));
  KL_INT32 advance_units = 0;
  font->GetCharWidth(u'L', advance_units);
  const KL_FLOAT advance = advance_units * size / 1000;
  const KL_FLOAT s = size / 1000;
  const CKL_RectF box{60, 60, 80, 80};
  for (bool down : {false, true}) {
    for (KL_INT32 r = 0; r < 4; ++r) {
      SCOPED_TRACE(testing::Message() << (down ? "top to bottom " : "horizontal ") << r);
      const char16_t ch = u'L';
      const KL_INT32 width = static_cast<KL_INT32>(advance * 20000);
      CKL_PlainBreakRun run;
      run.text = &ch;
      run.widths = &width;
      run.count = 1;
      run.font = font;
      run.font_size = size;
      run.layout_styles = down ? KL_PLAINLAYOUT_TOPTOBOTTOM : 0;
      run.char_rotation = (r - KL_PlainLineRotation(run.layout_styles) + 4) % 4;
      run.box = &box;
      CKL_TextCharPos record;
      ASSERT_EQ(engine->GetDisplayPos(&run, &record), 1);
      // The pen and the origin changes of each rotation, worked out here.
      KL_FLOAT ox, oy;
      if (!down) {
        ox = box.left;
        oy = box.top + (box.height - size) / 2 + ascent;
      } else {
        ox = box.left + (box.width - size) / 2;
        oy = box.top;
      }
      switch (r) {
        case 0:
          if (down) oy += ascent;
          break;
        case 1:
          ox -= descent;
          if (!down) oy -= descent + ascent;
          break;
        case 2:
          ox += advance;
          oy += down ? ascent : -ascent;
          break;
        default:
          ox += ascent;
          break;
      }
      EXPECT_NEAR(record.origin_x, ox, 1e-3);
      EXPECT_NEAR(record.origin_y, oy, 1e-3);
      // The glyph box {left, bottom, right, top} in em units, y up, turned
      // clockwise r quarters about the origin on a y-down page.
      const KL_FLOAT l = glyph.left * s, b = glyph.top * s;
      const KL_FLOAT rt = (glyph.left + glyph.width) * s, t = (glyph.top + glyph.height) * s;
      KL_FLOAT x0, x1, y0, y1;
      switch (r) {
        case 0:
          x0 = ox + l, x1 = ox + rt, y0 = oy - t, y1 = oy - b;
          break;
        case 1:
          x0 = ox + b, x1 = ox + t, y0 = oy + l, y1 = oy + rt;
          break;
        case 2:
          x0 = ox - rt, x1 = ox - l, y0 = oy + b, y1 = oy + t;
          break;
        default:
          x0 = ox - t, x1 = ox - b, y0 = oy - rt, y1 = oy - l;
          break;
      }
      const KL_RECT ink = GlyphInkBoxes(font, size, {record}, 200, 200, nullptr)[0];
      EXPECT_NEAR(ink.left, x0, 1.0);
      EXPECT_NEAR(ink.right + 1, x1, 1.0);
      EXPECT_NEAR(ink.top, y0, 1.0);
      EXPECT_NEAR(ink.bottom + 1, y1, 1.0);
    }
  }
  engine->Release();
  font->Release();
}

}  // namespace

namespace {

TEST_F(TextOutTest, UnmeasurableCharactersTakeTheDefaultWidth) {
  // A file font looks for no substitutes, so it cannot measure U+4E00.
  CKL_PlainTextBreak* engine = KL_CreatePlainTextBreak(0);
  engine->SetFont(font_);
  engine->SetFontSize(10);
  KL_INT32 question = 0;
  ASSERT_TRUE(font_->GetCharWidth(u'?', question));
  for (char16_t fallback : {char16_t{0xFEFF}, char16_t{u'?'}}) {
    engine->SetDefaultChar(fallback);
    engine->AppendChar(0x4E00);
    engine->AppendChar(u'?');
    engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
    const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetCharWidth(0), fallback == 0xFEFF ? 0 : question * 200);
    EXPECT_EQ(piece->GetCharWidth(1), question * 200);
    engine->ClearBreakPieces();
    engine->Reset();
  }
  // A paragraph end returns the Arabic context to neutral.
  engine->SetLayoutStyles(KL_PLAINLAYOUT_ARABICCONTEXT);
  engine->AppendChar(0x0628);
  EXPECT_EQ((engine->GetContextCharStyles() >> 8) & 3, 2u);
  EXPECT_EQ(engine->AppendChar(0x2029), KL_BREAK_STATUS_PARAGRAPH);
  EXPECT_EQ((engine->GetContextCharStyles() >> 8) & 3, 1u);
  engine->Release();
}

}  // namespace
