// Categories 54 and 58 through GetEntry: default-appearance strings read
// and rewritten (font, colours of each kind, text matrix), a byte-string
// handle used as one, and icon fits with their defaults.
#include <gtest/gtest.h>

#include <string>

#include "app/hft/tests/hft_pdf_test_support.h"

namespace hft_formstyle_test {

using hft_test::Bytes;

std::string Text(HFT_PDFDefaultAppearance da) {
  Bytes out;
  // The handle is a byte string: read it as one.
  HFT_ByteString as_string = reinterpret_cast<HFT_ByteString>(da);
  return std::string(HFT_T(ByteString, GetText)(as_string),
                     static_cast<size_t>(HFT_T(ByteString, GetLength)(as_string)));
}

TEST(HFTDefaultAppearance, FontAndGrayColour) {
  HFT_PDFDefaultAppearance da = HFT_T(PDFDefaultAppearance, New)("/Helv 12 Tf 0.5 g");
  EXPECT_EQ(HFT_T(PDFDefaultAppearance, HasFont)(da), 1);
  Bytes name;
  float size = 0;
  HFT_T(PDFDefaultAppearance, GetFont)(da, &name.h, &size);
  EXPECT_EQ(name.str(), "Helv");
  EXPECT_FLOAT_EQ(size, 12);
  Bytes font;
  HFT_T(PDFDefaultAppearance, GetFontString)(da, &font.h);
  EXPECT_EQ(font.str(), "/Helv 12 Tf");

  HFT_T(PDFDefaultAppearance, SetColor)(da, 0xFF000000u, 1, 0);
  HFT_T(PDFDefaultAppearance, GetFontString)(da, &font.h);
  EXPECT_EQ(font.str(), "/Helv 12 Tf");
  HFT_T(PDFDefaultAppearance, GetFont)(da, &name.h, &size);
  EXPECT_EQ(name.str(), "Helv");
  EXPECT_FLOAT_EQ(size, 12);
  int32_t type = -1;
  float components[4] = {9, 9, 9, 9};
  HFT_T(PDFDefaultAppearance, GetColorComponents)(da, &type, components, 0);
  EXPECT_EQ(type, 1);
  EXPECT_FLOAT_EQ(components[0], 0);
  EXPECT_EQ(HFT_T(PDFDefaultAppearance, HasColor)(da, 1), 0);
  HFT_T(PDFDefaultAppearance, Destroy)(da);
  HFT_T(PDFDefaultAppearance, Destroy)(nullptr);
}

TEST(HFTDefaultAppearance, ColoursOfEachKind) {
  struct Case {
    const char* da;
    KL_BOOL stroking;
    int32_t type;
    uint32_t argb;
    const char* color_string;
  };
  const Case cases[] = {
      {"/F1 10 Tf 1 g", 0, 1, 0xFFFFFFFFu, "1 g"},
      {"/F1 10 Tf 1 0 0 rg", 0, 2, 0xFFFF0000u, "1 0 0 rg"},
      {"0 0 1 RG /F1 10 Tf", 1, 2, 0xFF0000FFu, "0 0 1 RG"},
      {"/F1 10 Tf 0 0 0 1 k", 0, 3, 0xFF000000u, "0 0 0 1 k"},
      {"/F1 10 Tf", 0, 0, 0u, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.da);
    HFT_PDFDefaultAppearance da = HFT_T(PDFDefaultAppearance, New)(c.da);
    EXPECT_EQ(HFT_T(PDFDefaultAppearance, HasColor)(da, c.stroking), c.type != 0 ? 1 : 0);
    uint32_t argb = 1;
    int32_t type = -1;
    HFT_T(PDFDefaultAppearance, GetColor)(da, &argb, &type, c.stroking);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(argb, c.argb);
    Bytes color;
    HFT_T(PDFDefaultAppearance, GetColorString)(da, c.stroking, &color.h);
    EXPECT_EQ(color.str(), c.color_string);
    HFT_T(PDFDefaultAppearance, Destroy)(da);
  }
}

TEST(HFTDefaultAppearance, TextMatrixAndFontRewrites) {
  HFT_PDFDefaultAppearance da = HFT_T(PDFDefaultAppearance, New)("/Helv 0 Tf 0 g");
  EXPECT_EQ(HFT_T(PDFDefaultAppearance, HasTextMatrix)(da), 0);
  const HFT_Matrix identity = HFT_T(PDFDefaultAppearance, GetTextMatrix)(da);
  EXPECT_FLOAT_EQ(identity.a, 1);
  EXPECT_FLOAT_EQ(identity.d, 1);
  EXPECT_FLOAT_EQ(identity.e, 0);
  HFT_T(PDFDefaultAppearance, SetTextMatrix)(da, 2, 0, 0, 2, 5, 6);
  EXPECT_EQ(HFT_T(PDFDefaultAppearance, HasTextMatrix)(da), 1);
  const HFT_Matrix m = HFT_T(PDFDefaultAppearance, GetTextMatrix)(da);
  EXPECT_FLOAT_EQ(m.a, 2);
  EXPECT_FLOAT_EQ(m.e, 5);
  EXPECT_FLOAT_EQ(m.f, 6);
  Bytes tm;
  HFT_T(PDFDefaultAppearance, GetTextMatrixString)(da, &tm.h);
  EXPECT_EQ(tm.str(), "2 0 0 2 5 6 Tm");
  HFT_T(PDFDefaultAppearance, SetFont)(da, "ZaDb", 9);
  const std::string text = Text(da);
  EXPECT_NE(text.find("/ZaDb 9 Tf"), std::string::npos) << text;
  EXPECT_NE(text.find("0 g"), std::string::npos) << text;
  EXPECT_NE(text.find("Tm"), std::string::npos) << text;
  HFT_T(PDFDefaultAppearance, Destroy)(da);

  // Null and empty handles read as an empty DA.
  EXPECT_EQ(HFT_T(PDFDefaultAppearance, HasFont)(nullptr), 0);
  HFT_PDFDefaultAppearance empty = HFT_T(PDFDefaultAppearance, New)(nullptr);
  Bytes name("x");
  float size = 3;
  HFT_T(PDFDefaultAppearance, GetFont)(empty, &name.h, &size);
  EXPECT_EQ(name.str(), "");
  EXPECT_FLOAT_EQ(size, 0);
  HFT_T(PDFDefaultAppearance, Destroy)(empty);
}

TEST(HFTIconFit, DefaultsAndWrites) {
  HFT_PDFDictionary dict =
      HFT_T(PDFObject, GetDict)(HFT_T(PDFObject, ParseFromString)("<< /SW /B >>"));
  HFT_PDFIconFit fit = HFT_T(PDFIconFit, New)(dict);
  float x = 0;
  float y = 0;
  HFT_T(PDFIconFit, GetIconPosition)(fit, &x, &y);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_EQ(HFT_T(PDFIconFit, GetScaleMethod)(fit), 1);
  EXPECT_EQ(HFT_T(PDFIconFit, IsProportionalScale)(fit), 1);
  EXPECT_EQ(HFT_T(PDFIconFit, GetFittingBounds)(fit), 0);
  for (int32_t method : {0, 1, 2, 3}) {
    HFT_T(PDFIconFit, SetScaleMethod)(fit, method);
    EXPECT_EQ(HFT_T(PDFIconFit, GetScaleMethod)(fit), method);
  }
  HFT_T(PDFIconFit, SetProportionalScale)(fit, 0);
  EXPECT_EQ(HFT_T(PDFIconFit, IsProportionalScale)(fit), 0);
  HFT_T(PDFIconFit, SetIconPosition)(fit, 0.25f, 1);
  HFT_T(PDFIconFit, GetIconPosition)(fit, &x, &y);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 1);
  HFT_T(PDFIconFit, SetFittingBounds)(fit, 1);
  EXPECT_EQ(HFT_T(PDFIconFit, GetFittingBounds)(fit), 1);
  Bytes name;
  HFT_T(PDFObject, GetString)(HFT_T(PDFDictionary, GetElement)(dict, "S"), &name.h);
  EXPECT_EQ(name.str(), "A");
  HFT_T(PDFIconFit, Destroy)(fit);
  HFT_T(PDFObject, Release)(reinterpret_cast<HFT_PDFObject>(dict));

  HFT_PDFIconFit bare = HFT_T(PDFIconFit, New)(nullptr);
  HFT_T(PDFIconFit, SetScaleMethod)(bare, 2);
  EXPECT_EQ(HFT_T(PDFIconFit, GetScaleMethod)(bare), 0);
  HFT_T(PDFIconFit, Destroy)(bare);
}

}  // namespace hft_formstyle_test
