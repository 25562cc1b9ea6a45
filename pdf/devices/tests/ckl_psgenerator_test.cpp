#include "pdf/devices/ckl_psgenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_textcharpos.h"

namespace ckl_psgenerator_test {

namespace {

constexpr KL_UINT32 kBlack = 0xFF000000;
constexpr size_t kPrologSize = 605;

class StringOutput : public IKL_PSOutput {
 public:
  void OutputPS(const char* data, KL_INT32 length) override {
    ASSERT_GE(length, 0);
    text.append(data, static_cast<size_t>(length));
    ++calls;
  }
  std::string text;
  int calls = 0;
};

class PSGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.ok());
    Start(3);
  }
  void Start(KL_INT32 level) {
    generator_ = std::make_unique<CKL_PSGenerator>();
    out_.text.clear();
    generator_->Init(&out_, level, 1000, 800, false);
  }
  // What was written after the prolog.
  std::string Body() const {
    return out_.text.size() >= kPrologSize ? out_.text.substr(kPrologSize) : out_.text;
  }
  devices_test::EngineScope engine_;
  StringOutput out_;
  std::unique_ptr<CKL_PSGenerator> generator_;
};

CKL_PathData Triangle() {
  return devices_test::MakePath(
      {{10, 20, KL_PT_MOVETO}, {30, 20, KL_PT_LINETO}, {20, 40, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
}

TEST_F(PSGeneratorTest, PrologOnceAndAgainAfterEndRendering) {
  generator_->SaveState();
  ASSERT_EQ(out_.text.substr(0, 6), "\nsave\n");
  EXPECT_EQ(out_.text.substr(kPrologSize), "q\n");
  generator_->SaveState();
  EXPECT_EQ(out_.text.size(), kPrologSize + 4);
  generator_->EndRendering();
  EXPECT_EQ(out_.text.substr(kPrologSize + 4), "\nrestore\n");
  const size_t before = out_.text.size();
  generator_->StartRendering();
  EXPECT_EQ(out_.text.size(), before + kPrologSize);
  EXPECT_EQ(out_.text.substr(before, 6), "\nsave\n");
}

TEST_F(PSGeneratorTest, FillMapsCoordinatesStrokeConcatenatesTheMatrix) {
  const CKL_Matrix matrix(2, 0, 0, 2, 5, 1);
  CKL_PathData path = Triangle();
  ASSERT_TRUE(generator_->DrawPath(&path, &matrix, nullptr, kBlack, 0, 2, 0, nullptr));
  EXPECT_EQ(Body(), "25 41 m 65 41 l 45 81 l h 0 0 0 rg\nf\n");
  Start(3);
  CKL_GraphStateData gs;
  ASSERT_TRUE(generator_->DrawPath(&path, &matrix, &gs, 0, 0xFFFF0000, 0, 0, nullptr));
  EXPECT_EQ(Body(),
            "0 J\n[]0 d\n0 j\n1 w\n10 M\nmx Cm [2 0 0 2 5 1]cm 10 20 m 30 20 l 20 40 l h 1 0 0 "
            "rg\ns sm\n");
  Start(3);
  // Fill and stroke: the fill keeps the path for the stroke.
  ASSERT_TRUE(generator_->DrawPath(&path, nullptr, &gs, kBlack, 0xFF0000FF, 1, 0, nullptr));
  EXPECT_NE(Body().find("q F Q 0 0 1 rg\ns\n"), std::string::npos) << Body();
}

TEST_F(PSGeneratorTest, DashIsSentAgainOnlyWhenItChanges) {
  CKL_PathData path = Triangle();
  CKL_GraphStateData gs;
  ASSERT_TRUE(gs.SetDashCount(2));
  gs.dash_array_[0] = 3;
  gs.dash_array_[1] = 2;
  ASSERT_TRUE(generator_->DrawPath(&path, nullptr, &gs, 0, kBlack, 0, 0, nullptr));
  EXPECT_NE(Body().find("[3 2 ]0 d\n"), std::string::npos);
  size_t mark = out_.text.size();
  ASSERT_TRUE(generator_->DrawPath(&path, nullptr, &gs, 0, kBlack, 0, 0, nullptr));
  EXPECT_EQ(out_.text.substr(mark).find(" d\n"), std::string::npos);
  gs.dash_phase_ = 1.5f;
  mark = out_.text.size();
  ASSERT_TRUE(generator_->DrawPath(&path, nullptr, &gs, 0, kBlack, 0, 0, nullptr));
  const std::string last = out_.text.substr(mark);
  EXPECT_NE(last.find("[3 2 ]1.5 d\n"), std::string::npos);
  EXPECT_EQ(last.find(" w\n"), std::string::npos);
}

TEST_F(PSGeneratorTest, GraphStatesPostScriptWouldRefuseAreMadeSafe) {
  CKL_PathData path = Triangle();
  struct Case {
    const char* name;
    float width, miter;
    std::vector<float> dashes;
    const char* want;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"miter limit 0", 1, 0, {}, "0 J\n[]0 d\n0 j\n1 w\n1 M\n"},
      {"negative miter limit", 1, -2, {}, "0 J\n[]0 d\n0 j\n1 w\n1 M\n"},
      {"NaN miter limit", 1, nan, {}, "0 J\n[]0 d\n0 j\n1 w\n10 M\n"},
      {"infinite miter limit", 1, inf, {}, "0 J\n[]0 d\n0 j\n1 w\n1000000 M\n"},
      {"all-zero dashes", 1, 10, {0, 0}, "0 J\n[]0 d\n0 j\n1 w\n10 M\n"},
      {"negative and NaN dashes", 2, 10, {-3, nan, 4}, "0 J\n[0 0 4 ]0 d\n0 j\n2 w\n10 M\n"},
      {"NaN width", nan, 10, {}, "0 J\n[]0 d\n0 j\n0 w\n10 M\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(3);
    CKL_GraphStateData gs;
    gs.line_width_ = c.width;
    gs.miter_limit_ = c.miter;
    if (!c.dashes.empty()) {
      ASSERT_TRUE(gs.SetDashCount(static_cast<KL_INT32>(c.dashes.size())));
      std::copy(c.dashes.begin(), c.dashes.end(), gs.dash_array_);
    }
    ASSERT_TRUE(generator_->DrawPath(&path, nullptr, &gs, 0, kBlack, 0, 0, nullptr));
    EXPECT_EQ(Body().substr(0, std::string(c.want).size()), c.want);
  }
}

TEST_F(PSGeneratorTest, RefusalsWriteNothing) {
  CKL_PathData path = Triangle();
  CKL_GraphStateData gs;
  CKL_Bitmap argb;
  ASSERT_TRUE(argb.Create(4, 4, KL_DIB_Argb));
  CKL_Bitmap mask8;
  ASSERT_TRUE(mask8.Create(4, 4, KL_DIB_8bppMask));
  CKL_Bitmap mask1;
  ASSERT_TRUE(mask1.Create(4, 4, KL_DIB_1bppMask));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CKL_PathData bad = devices_test::MakePath({{1, 1, KL_PT_MOVETO}, {nan, 5, KL_PT_LINETO}});
  const CKL_Matrix nan_matrix(nan, 0, 0, 1, 0, 0);
  struct Case {
    const char* name;
    std::function<bool()> call;
  };
  const Case cases[] = {
      {"fill at alpha 128",
       [&] { return generator_->DrawPath(&path, nullptr, nullptr, 0x80000000, 0, 2, 0, nullptr); }},
      {"stroke at alpha 1",
       [&] { return generator_->DrawPath(&path, nullptr, &gs, 0, 0x01000000, 0, 0, nullptr); }},
      {"fill colour, fill mode 0",
       [&] { return generator_->DrawPath(&path, nullptr, nullptr, kBlack, 0, 0, 0, nullptr); }},
      {"stroke colour, no graph state",
       [&] { return generator_->DrawPath(&path, nullptr, nullptr, 0, kBlack, 0, 0, nullptr); }},
      {"NaN point",
       [&] { return generator_->DrawPath(&bad, nullptr, nullptr, kBlack, 0, 2, 0, nullptr); }},
      {"NaN matrix",
       [&] { return generator_->DrawPath(&path, &nan_matrix, nullptr, kBlack, 0, 2, 0, nullptr); }},
      {"ARGB bitmap", [&] { return generator_->SetDIBits(&argb, 0, 0, 0, 0, nullptr); }},
      {"8-bit mask", [&] { return generator_->SetDIBits(&mask8, kBlack, 0, 0, 0, nullptr); }},
      {"translucent 1-bit mask",
       [&] { return generator_->SetDIBits(&mask1, 0x80000000, 0, 0, 0, nullptr); }},
      {"NaN image matrix",
       [&] { return generator_->DrawDIBits(&mask1, kBlack, &nan_matrix, 0, 0, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(3);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(out_.text.size(), kPrologSize);
  }
  // A fill with alpha 128 before anything else writes only the prolog.
  Start(3);
  EXPECT_FALSE(generator_->DrawPath(&path, nullptr, nullptr, 0x80000000, 0, 2, 0, nullptr));
  EXPECT_EQ(out_.text, std::string(out_.text.substr(0, kPrologSize)));
}

// A source of any declared size that holds no pixels and counts the rows
// asked of it.
class DeclaredOnly final : public CKL_DIBSource {
 public:
  DeclaredOnly(KL_INT32 width, KL_INT32 height, KL_INT32 bpp) {
    width_ = width;
    height_ = height;
    bpp_ = bpp;
    pitch_ = static_cast<KL_INT32>((KL_INT64{width} * bpp + 31) / 32 * 4);
  }
  const KL_BYTE* GetScanline(KL_INT32) const override {
    ++rows_read;
    return nullptr;
  }
  void DownSampleScanline(KL_INT32, KL_BYTE*, KL_INT32, KL_INT32, bool, KL_INT32,
                          KL_INT32) const override {}
  mutable int rows_read = 0;
};

TEST_F(PSGeneratorTest, ImagesPastTheSingleBlockLimitAreSkippedUnread) {
  struct Case {
    const char* name;
    KL_INT32 width, height, bpp;
  };
  const Case cases[] = {
      {"8-bit 65535 x 65535", 65535, 65535, 8},
      {"24-bit 30000 x 30000", 30000, 30000, 24},
      {"1-bit 2^20 x 2^15", 1 << 20, 1 << 15, 1},
  };
  const CKL_Matrix matrix(100, 0, 0, -100, 0, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(3);
    const DeclaredOnly image(c.width, c.height, c.bpp);
    EXPECT_FALSE(generator_->DrawDIBits(&image, 0, &matrix, 0, 0, nullptr));
    EXPECT_EQ(image.rows_read, 0);
    EXPECT_EQ(out_.text.size(), kPrologSize);
  }
}

TEST_F(PSGeneratorTest, RestoreWithoutSaveAndClipBoxes) {
  generator_->RestoreState(false);
  EXPECT_EQ(out_.text.size(), kPrologSize);
  CKL_PathData rect;
  rect.AppendRect(100.5f, 200, 300, 400.2f);
  generator_->SaveState();
  generator_->SetClipPathFill(&rect, nullptr, 2);
  EXPECT_NE(Body().find("W n\n"), std::string::npos);
  KL_RECT box = generator_->GetClipBox();
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 200);
  EXPECT_EQ(box.right, 300);
  EXPECT_EQ(box.bottom, 401);
  generator_->RestoreState(false);
  box = generator_->GetClipBox();
  EXPECT_EQ(box.right, 1000);
  // A clip of a path that cannot be placed clips everything away.
  const float inf = std::numeric_limits<float>::infinity();
  CKL_PathData bad = devices_test::MakePath({{1, 1, KL_PT_MOVETO}, {inf, 5, KL_PT_LINETO}});
  generator_->SetClipPathFill(&bad, nullptr, 1);
  box = generator_->GetClipBox();
  EXPECT_EQ(box.right - box.left, 0);
  EXPECT_EQ(Body().find("inf"), std::string::npos);
}

std::unique_ptr<CKL_Bitmap> RgbImage(int width, int height, bool noisy) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, KL_DIB_Rgb));
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    KL_BYTE* row = bitmap->GetBuffer() + y * bitmap->GetPitch();
    for (int x = 0; x < width * 3; ++x)
      row[x] = noisy ? static_cast<KL_BYTE>(random()) : static_cast<KL_BYTE>(x / 30 * 40);
  }
  return bitmap;
}

TEST_F(PSGeneratorTest, ImageCompressionBySizeAndLevel) {
  struct Case {
    int level;
    int width;  // 24-bit, one row: width x 3 bytes
    bool noisy;
    const char* filter;
  };
  // 341 x 3 = 1023 bytes, 342 x 3 = 1026 bytes (the first size from 1024).
  const Case cases[] = {
      {2, 341, false, nullptr},
      {3, 341, false, nullptr},
      {2, 342, false, "/RunLengthDecode filter "},
      {3, 342, false, "/FlateDecode filter "},
      {3, 342, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.width));
    Start(c.level);
    auto image = RgbImage(c.width, 1, c.noisy);
    ASSERT_TRUE(generator_->SetDIBits(image.get(), 0, 10, 20, 0, nullptr));
    const std::string body = Body();
    EXPECT_EQ(body.find("q\n[" + std::to_string(c.width) + " 0 0 -1 10 21]cm "), 0u)
        << body.substr(0, 80);
    const bool has_filter = body.find("Decode filter false") != std::string::npos &&
                            (body.find("/RunLengthDecode") != std::string::npos ||
                             body.find("/FlateDecode") != std::string::npos);
    if (c.filter) {
      EXPECT_NE(body.find(std::string("currentfile/ASCII85Decode filter ") + c.filter +
                          "false 3 colorimage\n"),
                std::string::npos);
    } else {
      EXPECT_FALSE(has_filter);
      EXPECT_NE(body.find("currentfile/ASCII85Decode filter false 3 colorimage\n"),
                std::string::npos);
    }
    EXPECT_EQ(body.substr(body.size() - 3), "\nQ\n");
  }
}

TEST_F(PSGeneratorTest, MasksAreFaxEncodedAbove128Pixels) {
  for (int width : {8, 9}) {
    SCOPED_TRACE(width);
    Start(3);
    CKL_Bitmap mask;
    ASSERT_TRUE(mask.Create(width, 16, KL_DIB_1bppMask));
    std::memset(mask.GetBuffer(), 0xAA, mask.GetPitch() * 16);
    ASSERT_TRUE(generator_->SetDIBits(&mask, 0xFF00FF00, 0, 0, 0, nullptr));
    const std::string body = Body();
    EXPECT_EQ(body.find("q\n0 1 0 rg\n["), 0u) << body.substr(0, 40);
    EXPECT_NE(body.find(" true[" + std::to_string(width) + " 0 0 -16 0 16]"), std::string::npos);
    EXPECT_EQ(body.find("CCITTFaxDecode") != std::string::npos, width == 9);
    EXPECT_NE(body.find("iM\n"), std::string::npos);
  }
}

TEST_F(PSGeneratorTest, CmykColoursAndImagesAndTheJpegRoute) {
  generator_ = std::make_unique<CKL_PSGenerator>();
  generator_->Init(&out_, 3, 1000, 800, true);
  CKL_PathData path = Triangle();
  // A CMYK colour (colour type in the alpha flag, fill alpha 255).
  ASSERT_TRUE(
      generator_->DrawPath(&path, nullptr, nullptr, 0xFF00FF00, 0, 2, 0xFF00 | 0xFF, nullptr));
  EXPECT_NE(Body().find("1 0 1 0 k\nf\n"), std::string::npos) << Body();
  CKL_Bitmap cmyk;
  ASSERT_TRUE(cmyk.Create(6, 4, KL_DIB_Cmyk));
  cmyk.Clear(0x10203040);
  ASSERT_TRUE(generator_->SetDIBits(&cmyk, 0, 0, 0, 0, nullptr));
  EXPECT_NE(Body().find("false 4 colorimage\n"), std::string::npos);
  auto image = RgbImage(40, 30, false);
  ASSERT_TRUE(generator_->StretchDIBits(image.get(), 0, 0, 0, 80, 60, 0x1000, 0, nullptr));
  EXPECT_NE(Body().find("currentfile/ASCII85Decode filter /DCTDecode filter false 3 colorimage\n"),
            std::string::npos);
}

TEST_F(PSGeneratorTest, MissingCodecsRefuseImagesInsteadOfRawBytes) {
  KL_SetGraphicsCodecModules(nullptr);
  auto image = RgbImage(4, 4, false);
  EXPECT_FALSE(generator_->SetDIBits(image.get(), 0, 0, 0, 0, nullptr));
  EXPECT_EQ(out_.text.size(), kPrologSize);
}

// Fonts for the text tests.
class PSTextTest : public PSGeneratorTest {
 protected:
  void SetUp() override {
    PSGeneratorTest::SetUp();
    std::ifstream in("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                     std::ios::binary);
    font_bytes_.assign(std::istreambuf_iterator<char>(in), {});
    if (font_bytes_.empty()) GTEST_SKIP() << "Liberation Sans not installed";
    font_ = std::make_unique<CKL_Font>();
    ASSERT_TRUE(
        font_->LoadEmbedded(font_bytes_.data(), static_cast<KL_UINT32>(font_bytes_.size())));
  }
  void TearDown() override { font_.reset(); }
  std::vector<uint8_t> font_bytes_;
  std::unique_ptr<CKL_Font> font_;
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(PSTextTest, The257thGlyphStartsFontOne) {
  std::vector<CKL_TextCharPos> chars(257);
  for (int i = 0; i < 257; ++i) {
    chars[i].glyph_index = static_cast<KL_UINT32>(i + 3);
    chars[i].origin_x = static_cast<float>(i);
  }
  const CKL_Matrix matrix(1, 0, 0, -1, 0, 500);
  ASSERT_TRUE(generator_->DrawText(257, chars.data(), font_.get(), nullptr, &matrix, 12, kBlack, 0,
                                   nullptr));
  EXPECT_EQ(generator_->GetFontCount(), 2u);
  const std::string body = Body();
  EXPECT_EQ(Count(body, "exch definefont pop\n"), 2u);
  EXPECT_NE(body.find("/X1 exch definefont pop\n"), std::string::npos);
  EXPECT_NE(body.find("/X1 Ff 12 Fs Sf 256 0 m<00>Tj\n"), std::string::npos);
  EXPECT_NE(body.find("/X0 Ff/CharProcs get begin/255{n "), std::string::npos);
  EXPECT_EQ(body.substr(body.size() - 2), "Q\n");
}

TEST_F(PSTextTest, AdjustMatricesCloserThanOneHundredthShareASlot) {
  CKL_TextCharPos chars[3];
  for (auto& c : chars) {
    c.glyph_index = 40;
    c.glyph_adjust = 1;
  }
  chars[1].adjust_matrix[0] += 0.005f;
  chars[1].adjust_matrix[3] -= 0.005f;
  chars[2].adjust_matrix[0] += 0.0101f;
  ASSERT_TRUE(
      generator_->DrawText(3, chars, font_.get(), nullptr, nullptr, 10, kBlack, 0, nullptr));
  const std::string body = Body();
  EXPECT_EQ(Count(body, "<00>Tj"), 2u);
  EXPECT_EQ(Count(body, "<01>Tj"), 1u);
  EXPECT_FALSE(
      generator_->DrawText(1, chars, font_.get(), nullptr, nullptr, 10, 0x80000000, 0, nullptr));
}

// A size the number text writes as 0 would scale the font by nothing, which
// the printer refuses as an error that ends the whole job: the text is left
// to the caller, which draws its glyphs another way.
TEST_F(PSTextTest, ASizeWrittenAsZeroIsLeftToTheCaller) {
  CKL_TextCharPos c;
  c.glyph_index = 40;
  for (const float size : {0.0f, 1e-7f, -4e-7f}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(
        generator_->DrawText(1, &c, font_.get(), nullptr, nullptr, size, kBlack, 0, nullptr));
    EXPECT_EQ(Body().find(" Fs "), std::string::npos);
  }
  ASSERT_TRUE(
      generator_->DrawText(1, &c, font_.get(), nullptr, nullptr, 1e-5f, kBlack, 0, nullptr));
  EXPECT_NE(Body().find("/X0 Ff 0.00001 Fs Sf "), std::string::npos);
}

TEST_F(PSTextTest, NextPassDefinesItsFontsAgain) {
  CKL_TextCharPos c;
  c.glyph_index = 40;
  ASSERT_TRUE(generator_->DrawText(1, &c, font_.get(), nullptr, nullptr, 10, kBlack, 0, nullptr));
  generator_->EndRendering();
  ASSERT_TRUE(generator_->DrawText(1, &c, font_.get(), nullptr, nullptr, 10, kBlack, 0, nullptr));
  generator_->EndRendering();
  EXPECT_EQ(Count(out_.text, "/X0 exch definefont pop\n"), 2u);
  // Each definition sits inside its own save .. restore.
  const size_t second = out_.text.find("/X0 exch definefont pop\n", out_.text.find("restore"));
  EXPECT_NE(second, std::string::npos);
}

}  // namespace

}  // namespace ckl_psgenerator_test
