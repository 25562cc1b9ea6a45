// Categories 107 to 112 through GetEntry: the stock and loaded colour
// spaces converting their values, colours, tiling and shading patterns,
// and a free-form mesh read vertex by vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/hft/tests/hft_page_support.h"
#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_colors_test {

using hft_test::OpenPage;

std::string Stream(int objnum, const std::string& dict, const std::string& data) {
  return std::to_string(objnum) + " 0 obj\n<< " + dict + " /Length " + std::to_string(data.size()) +
         " >>\nstream\n" + data + "\nendstream\nendobj\n";
}
std::string Obj(int objnum, const std::string& body) {
  return std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
}
// A stand-in for the 3,144-byte sRGB profile, known by its size and the
// description at offset 400.
std::string SRGBProfileStandIn() {
  std::string profile(3144, '\0');
  profile.replace(400, 17, "sRGB IEC61966-2.1");
  return profile;
}

const char kGreyRamp[] = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";

class HFTColors : public page_test::PageDataSuite {
 protected:
  void SetUp() override {
    const std::string ramp = kGreyRamp;
    // Three vertices of flag, x, y (8 bits each) and 8-bit RGB.
    const std::string mesh(
        "\x00\x0a\x14\xff\x00\x00"
        "\x00\x64\x14\x00\xff\x00"
        "\x00\x37\x5a\x00\x00\xff",
        18);
    open_ = std::make_unique<OpenPage>(page_test::OnePagePdf(
        100, 100, "<< >>", "",
        {Obj(5, "[/Indexed /DeviceRGB 1 <FF000000FF00>]"),
         Obj(6,
             "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 "
             "[0 0 1] /N 1 >>]"),
         Obj(7, "[/Lab << /WhitePoint [0.9505 1 1.089] >>]"),
         Obj(8, "[/DeviceN [/A /B] /DeviceRGB 13 0 R]"),
         Stream(9,
                "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep -20 "
                "/YStep 30 /Matrix [1 0 0 1 5 5] /Resources << >>",
                "0 0 5 5 re f"),
         Obj(10, "<< /PatternType 2 /Shading 11 0 R /Matrix [2 0 0 2 0 0] >>"),
         Obj(11, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function [" + ramp +
                     ramp + ramp + ramp + ramp + ramp + "] >>"),
         Stream(12,
                "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                "/BitsPerFlag 8 /Decode [0 255 0 255 0 1 0 1 0 1]",
                mesh),
         // (a, b) to (b, 0, 0).
         Stream(13, "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ exch pop 0 0 }"),
         Obj(14, "[/ICCBased 15 0 R]"), Stream(15, "/N 3", SRGBProfileStandIn())}));
    ASSERT_NE(open_->doc(), nullptr);
  }
  HFT_PDFObject Object(uint32_t objnum) {
    return HFT_T(PDFDocument, GetIndirectObject)(open_->doc(), objnum);
  }
  HFT_PDFColorSpace Space(uint32_t objnum) {
    return HFT_T(ColorSpace, Load)(open_->doc(), Object(objnum));
  }

  std::unique_ptr<OpenPage> open_;
};

TEST_F(HFTColors, StockSpacesAreSharedAndNeverDestroyed) {
  const int32_t families[] = {1, 2, 3, 11};
  const int32_t components[] = {1, 3, 4, 1};
  for (int i = 0; i < 4; ++i) {
    HFT_PDFColorSpace space = HFT_T(ColorSpace, GetStock)(families[i]);
    ASSERT_NE(space, nullptr) << families[i];
    EXPECT_EQ(HFT_T(ColorSpace, GetFamily)(space), families[i]);
    EXPECT_EQ(HFT_T(ColorSpace, CountComponents)(space), components[i]);
    HFT_T(ColorSpace, Release)(space);
    EXPECT_EQ(HFT_T(ColorSpace, GetStock)(families[i]), space);
    EXPECT_EQ(HFT_T(ColorSpace, GetFamily)(space), families[i]);
  }
  EXPECT_EQ(HFT_T(ColorSpace, GetStock)(4), nullptr);
  EXPECT_EQ(HFT_T(ColorSpace, GetStock)(0), nullptr);
  HFT_PDFColorSpace rgb = HFT_T(ColorSpace, GetStock)(2);
  EXPECT_EQ(HFT_T(ColorSpace, GetBufSize)(rgb), 12);
  // A pattern value holds the pattern and its space (pointer-sized here)
  // and 16 values: the size the host reads and writes through a buffer.
  EXPECT_EQ(HFT_T(ColorSpace, GetBufSize)(HFT_T(ColorSpace, GetStock)(11)),
            static_cast<int32_t>(2 * sizeof(void*) + 16 * sizeof(float)));
  EXPECT_EQ(HFT_T(ColorSpace, GetMaxIndex)(rgb), 0);
  EXPECT_EQ(HFT_T(ColorSpace, GetBaseSpace)(rgb), nullptr);
  EXPECT_EQ(HFT_T(ColorSpace, GetArray)(rgb), nullptr);
  EXPECT_TRUE(HFT_T(ColorSpace, IsSRGB)(rgb));
  EXPECT_FALSE(HFT_T(ColorSpace, IsSRGB)(HFT_T(ColorSpace, GetStock)(1)));

  // A buffer of the host's memory, zero-filled, given back with 10/11.
  float* buffer = HFT_T(ColorSpace, CreateBuf)(rgb);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[0] + buffer[1] + buffer[2], 0);
  EXPECT_TRUE(HFT_T(ColorSpace, SetRGB)(rgb, buffer, 0.25f, 0.5f, 1));
  float r = 0, g = 0, b = 0;
  EXPECT_TRUE(HFT_T(ColorSpace, GetRGB)(rgb, buffer, &r, &g, &b));
  EXPECT_FLOAT_EQ(r, 0.25f);
  EXPECT_FLOAT_EQ(b, 1);
  float c = 0, m = 0, y = 0, k = 0;
  EXPECT_TRUE(HFT_T(ColorSpace, GetCMYK)(rgb, buffer, &c, &m, &y, &k));
  EXPECT_TRUE(HFT_T(ColorSpace, SetCMYK)(rgb, buffer, 0, 0, 0, 1));
  EXPECT_TRUE(HFT_T(ColorSpace, GetRGB)(rgb, buffer, &r, &g, &b));
  EXPECT_LT(r + g + b, 1);
  HFT_T(PDFEncoding, FreeBuffer)(buffer);
}

TEST_F(HFTColors, LoadedSpacesConvertTheirValuesToRGB) {
  struct Case {
    uint32_t objnum;
    int32_t family;
    int32_t components;
    float values[2];
    float r, g, b;
  } cases[] = {
      {5, 10, 1, {1}, 0, 1, 0},         {5, 10, 1, {0}, 1, 0, 0},
      {6, 8, 1, {1}, 0, 0, 1},          {6, 8, 1, {0.5f}, 0.5f, 0.5f, 1},
      {7, 6, 3, {100}, 1, 1, 1},        {8, 9, 2, {0.2f, 0.7f}, 0.7f, 0, 0},
      {14, 7, 3, {0.25f}, 0.25f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objnum);
    HFT_PDFColorSpace space = Space(c.objnum);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(HFT_T(ColorSpace, GetFamily)(space), c.family);
    EXPECT_EQ(HFT_T(ColorSpace, CountComponents)(space), c.components);
    EXPECT_NE(HFT_T(ColorSpace, GetArray)(space), nullptr);
    float buffer[4] = {c.values[0], c.values[1], 0, 0};
    if (c.family == 6) buffer[1] = buffer[2] = 0;
    float r = -1, g = -1, b = -1;
    ASSERT_TRUE(HFT_T(ColorSpace, GetRGB)(space, buffer, &r, &g, &b));
    EXPECT_NEAR(r, c.r, 0.02);
    EXPECT_NEAR(g, c.g, 0.02);
    EXPECT_NEAR(b, c.b, 0.02);
    HFT_T(ColorSpace, Release)(space);
  }
  // The Indexed space's base and highest index; the ICC stand-in counts
  // as sRGB.
  HFT_PDFColorSpace indexed = Space(5);
  EXPECT_EQ(HFT_T(ColorSpace, GetMaxIndex)(indexed), 1);
  EXPECT_EQ(HFT_T(ColorSpace, GetBaseSpace)(indexed), HFT_T(ColorSpace, GetStock)(2));
  const uint8_t row[2] = {1, 0};
  uint8_t pixels[6] = {};
  HFT_T(ColorSpace, TranslateImageLine)(indexed, pixels, row, 2, 2, 1);
  // Rows are blue, green, red bytes.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pixels), 6),
            std::string("\x00\xff\x00\x00\x00\xff", 6));
  HFT_T(ColorSpace, Release)(indexed);
  HFT_PDFColorSpace icc = Space(14);
  EXPECT_TRUE(HFT_T(ColorSpace, IsSRGB)(icc));
  HFT_T(ColorSpace, Release)(icc);
  float value = -1, lo = -1, hi = -1;
  HFT_PDFColorSpace lab = Space(7);
  HFT_T(ColorSpace, GetDefaultValue)(lab, 0, &value, &lo, &hi);
  EXPECT_FLOAT_EQ(hi, 100);
  HFT_T(ColorSpace, Release)(lab);
  HFT_T(ColorSpace, Release)(nullptr);
}

TEST_F(HFTColors, ColoursHoldASpaceAndItsValues) {
  HFT_PDFColor color = HFT_T(Color, New)();
  EXPECT_TRUE(HFT_T(Color, IsNull)(color));
  int32_t r = -1, g = -1, b = -1;
  EXPECT_FALSE(HFT_T(Color, GetRGB)(color, &r, &g, &b));
  HFT_PDFColorSpace rgb = HFT_T(ColorSpace, GetStock)(2);
  HFT_T(Color, SetColorSpace)(color, rgb);
  EXPECT_FALSE(HFT_T(Color, IsNull)(color));
  EXPECT_EQ(HFT_T(Color, GetColorSpace)(color), rgb);
  const float values[3] = {1, 0.5f, 0.999f};
  HFT_T(Color, SetValue)(color, values);
  ASSERT_TRUE(HFT_T(Color, GetRGB)(color, &r, &g, &b));
  // Each channel times 255, truncated.
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 127);
  EXPECT_EQ(b, 254);
  EXPECT_FLOAT_EQ(HFT_T(Color, GetBuffer)(color)[1], 0.5f);

  HFT_PDFColor copy = HFT_T(Color, New)();
  HFT_T(Color, Copy)(copy, color);
  EXPECT_TRUE(HFT_T(Color, IsEqual)(copy, color));
  HFT_T(Color, SetColorSpace)(copy, HFT_T(ColorSpace, GetStock)(1));
  EXPECT_FALSE(HFT_T(Color, IsEqual)(copy, color));
  EXPECT_FALSE(HFT_T(Color, IsPattern)(color));
  EXPECT_EQ(HFT_T(Color, GetPattern)(color), nullptr);
  EXPECT_EQ(HFT_T(Color, GetPatternValues)(color), nullptr);

  // A pattern colour; more than 16 underlying values change nothing.
  HFT_PDFPattern pattern =
      HFT_T(TilingPattern, New)(open_->doc(), reinterpret_cast<HFT_PDFStream>(Object(9)));
  float many[17] = {};
  HFT_T(Color, SetPatternValue)(copy, pattern, many, 17);
  EXPECT_FALSE(HFT_T(Color, IsPattern)(copy));
  const float under[3] = {0.1f, 0.2f, 0.3f};
  HFT_T(Color, SetPatternValue)(copy, pattern, under, 3);
  EXPECT_TRUE(HFT_T(Color, IsPattern)(copy));
  EXPECT_EQ(HFT_T(Color, GetColorSpace)(copy), HFT_T(ColorSpace, GetStock)(11));
  EXPECT_EQ(HFT_T(Color, GetPattern)(copy), pattern);
  ASSERT_NE(HFT_T(Color, GetPatternValues)(copy), nullptr);
  EXPECT_FLOAT_EQ(HFT_T(Color, GetPatternValues)(copy)[2], 0.3f);
  HFT_T(Color, Destroy)(copy);
  HFT_T(Color, Destroy)(color);
  HFT_T(TilingPattern, Destroy)(pattern);
}

TEST_F(HFTColors, PatternsLoadOnce) {
  HFT_PDFPattern tiling =
      HFT_T(TilingPattern, New)(open_->doc(), reinterpret_cast<HFT_PDFStream>(Object(9)));
  ASSERT_NE(tiling, nullptr);
  EXPECT_EQ(HFT_T(Pattern, GetType)(tiling), 1);
  EXPECT_EQ(HFT_T(TilingPattern, GetObject)(tiling), reinterpret_cast<HFT_PDFStream>(Object(9)));
  EXPECT_FLOAT_EQ(HFT_T(TilingPattern, GetMatrix)(tiling).e, 5);
  EXPECT_EQ(HFT_T(TilingPattern, GetDocument)(tiling), open_->doc());
  EXPECT_EQ(HFT_T(TilingPattern, GetForm)(tiling), nullptr);
  ASSERT_TRUE(HFT_T(TilingPattern, Load)(tiling));
  HFT_PDFFormXObject form = HFT_T(TilingPattern, GetForm)(tiling);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(HFT_T(FormXObject, CountObjects)(form), 1);
  EXPECT_TRUE(HFT_T(TilingPattern, Load)(tiling));
  EXPECT_EQ(HFT_T(TilingPattern, GetForm)(tiling), form);
  EXPECT_TRUE(HFT_T(TilingPattern, IsColored)(tiling));
  EXPECT_FLOAT_EQ(HFT_T(TilingPattern, GetXStep)(tiling), 20);
  EXPECT_FLOAT_EQ(HFT_T(TilingPattern, GetYStep)(tiling), 30);
  const HFT_FloatRect box = HFT_T(TilingPattern, GetBBox)(tiling);
  EXPECT_FLOAT_EQ(box.right, 10);
  EXPECT_FLOAT_EQ(box.top, 10);
  HFT_T(TilingPattern, Destroy)(tiling);

  HFT_PDFPattern shading = HFT_T(ShadingPattern, New)(open_->doc(), Object(10), 0);
  ASSERT_NE(shading, nullptr);
  EXPECT_EQ(HFT_T(ShadingPattern, GetType)(shading), 2);
  EXPECT_FLOAT_EQ(HFT_T(ShadingPattern, GetMatrix)(shading).a, 2);
  EXPECT_EQ(HFT_T(ShadingPattern, GetColorSpace)(shading), nullptr);
  EXPECT_TRUE(HFT_T(ShadingPattern, IsValid)(shading));
  ASSERT_TRUE(HFT_T(ShadingPattern, Load)(shading));
  // Six functions given, four kept; none beyond them.
  EXPECT_EQ(HFT_T(ShadingPattern, CountFunctions)(shading), 4);
  EXPECT_NE(HFT_T(ShadingPattern, GetFunction)(shading, 3), nullptr);
  EXPECT_EQ(HFT_T(ShadingPattern, GetFunction)(shading, 4), nullptr);
  EXPECT_EQ(HFT_T(ShadingPattern, GetFunction)(shading, -1), nullptr);
  EXPECT_EQ(HFT_T(ShadingPattern, GetColorSpace)(shading), HFT_T(ColorSpace, GetStock)(2));
  HFT_T(ShadingPattern, SetColorSpace)(shading, HFT_T(ColorSpace, GetStock)(1));
  EXPECT_EQ(HFT_T(ShadingPattern, GetColorSpace)(shading), HFT_T(ColorSpace, GetStock)(1));
  HFT_T(ShadingPattern, Destroy)(shading);

  // As painted by sh: the object is the shading, the matrix the identity.
  HFT_PDFPattern sh = HFT_T(ShadingPattern, New)(open_->doc(), Object(11), 1);
  EXPECT_EQ(HFT_T(ShadingPattern, GetObject)(sh), nullptr);
  EXPECT_FLOAT_EQ(HFT_T(Pattern, GetMatrix)(sh).a, 1);
  EXPECT_TRUE(HFT_T(ShadingPattern, Load)(sh));
  HFT_T(Pattern, Destroy)(sh);
  HFT_T(Pattern, Destroy)(nullptr);
}

TEST_F(HFTColors, MeshStreamsGiveTheirVertices) {
  HFT_PDFStream stream = reinterpret_cast<HFT_PDFStream>(Object(12));
  HFT_MeshStream reader =
      HFT_T(MeshStream, New)(stream, nullptr, 0, HFT_T(ColorSpace, GetStock)(2));
  ASSERT_NE(reader, nullptr);
  const HFT_Matrix shift = {1, 0, 0, 1, 100, 0};
  struct Expected {
    float x, y, r, g, b;
  } expected[] = {{110, 20, 1, 0, 0}, {200, 20, 0, 1, 0}, {155, 90, 0, 0, 1}};
  for (const Expected& e : expected) {
    HFT_MeshVertex vertex = {};
    EXPECT_EQ(HFT_T(MeshStream, GetVertex)(reader, &vertex, shift), 0);
    EXPECT_FLOAT_EQ(vertex.x, e.x);
    EXPECT_FLOAT_EQ(vertex.y, e.y);
    EXPECT_NEAR(vertex.r, e.r, 1e-5);
    EXPECT_NEAR(vertex.g, e.g, 1e-5);
    EXPECT_NEAR(vertex.b, e.b, 1e-5);
  }
  HFT_MeshVertex after = {1, 1, 1, 1, 1};
  EXPECT_EQ(HFT_T(MeshStream, GetVertex)(reader, &after, shift), 0);
  EXPECT_FLOAT_EQ(after.x, 0);
  HFT_T(MeshStream, Destroy)(reader);

  // The same data read field by field, and as a row.
  reader = HFT_T(MeshStream, New)(stream, nullptr, 0, HFT_T(ColorSpace, GetStock)(2));
  EXPECT_EQ(HFT_T(MeshStream, GetFlag)(reader), 0);
  float x = 0, y = 0, r = 0, g = 0, b = 0;
  HFT_T(MeshStream, GetCoords)(reader, &x, &y);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 20);
  EXPECT_TRUE(HFT_T(MeshStream, GetColor)(reader, &r, &g, &b));
  EXPECT_NEAR(r, 1, 1e-5);
  HFT_T(MeshStream, Destroy)(reader);

  // An unusable stream still gives a reader, which reads nothing.
  HFT_MeshStream unusable = HFT_T(MeshStream, New)(reinterpret_cast<HFT_PDFStream>(Object(9)),
                                                   nullptr, 0, HFT_T(ColorSpace, GetStock)(2));
  ASSERT_NE(unusable, nullptr);
  EXPECT_EQ(HFT_T(MeshStream, GetFlag)(unusable), 0);
  EXPECT_FALSE(HFT_T(MeshStream, GetColor)(unusable, &r, &g, &b));
  HFT_MeshVertex row[2] = {};
  EXPECT_FALSE(HFT_T(MeshStream, GetVertexRow)(unusable, row, 2, shift));
  HFT_T(MeshStream, Destroy)(unusable);
  HFT_MeshStream none = HFT_T(MeshStream, New)(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(HFT_T(MeshStream, GetFlag)(none), 0);
  HFT_T(MeshStream, Destroy)(none);
}

}  // namespace hft_colors_test
