// Default appearance strings, appearance characteristics and icon fit:
// operators found by their operand counts, colours both ways (CMYK with k
// taken out of c, m and y), and the rewrites.
#include "pdf/interactive/cpdf_defaultappearance.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/interactive/cpdf_apcharacteristics.h"
#include "pdf/interactive/cpdf_iconfit.h"

namespace defaultappearance_test {
namespace {

std::string S(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Text(const CPDF_Object* object) {
  CKL_ByteTextBuf buffer;
  PDF_AppendObjectText(buffer, object);
  return std::string(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize());
}

CPDF_ObjectPtr<CPDF_Dictionary> ParseDict(const std::string& text) {
  CPDF_Object* object = PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), text.size()));
  return CPDF_ObjectPtr<CPDF_Dictionary>(object ? object->AsDictionary() : nullptr);
}

TEST(DefaultAppearance, Fonts) {
  struct Case {
    const char* da;
    const char* name;
    float size;
    const char* font_string;
  } cases[] = {
      {"/Helv 12 Tf 0 g", "Helv", 12, "/Helv 12 Tf"},
      {"0 g /Helv 12 Tf", "Helv", 12, "/Helv 12 Tf"},
      {"/Helv Tf 12 /Cour 10 Tf", "Cour", 10, "/Cour 10 Tf"},
      {"Tf /Helv 9 Tf", "Helv", 9, "/Helv 9 Tf"},
      {"/Times#20Roman 8.5 Tf", "Times Roman", 8.5f, "/Times#20Roman 8.5 Tf"},
      {"0 g", "", 0, ""},
      {"", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.da);
    CPDF_DefaultAppearance da(c.da);
    CKL_ByteString name;
    KL_FLOAT size;
    da.GetFont(name, size);
    EXPECT_EQ(S(name), c.name);
    EXPECT_FLOAT_EQ(size, c.size);
    EXPECT_EQ(da.HasFont(), *c.font_string != 0);
    EXPECT_EQ(S(da.GetFontString()), c.font_string);
  }
}

TEST(DefaultAppearance, Colors) {
  struct Case {
    const char* da;
    bool stroke;
    int type;
    KL_DWORD argb;
    const char* color_string;
  } cases[] = {
      {"1 0 0 rg 0 g", false, 1, 0xFF000000, "0 g"},
      {"0 0 1 RG", false, 0, 0, ""},
      {"0 0 1 RG", true, 2, 0xFF0000FF, "0 0 1 RG"},
      {"0 0 0 1 k", false, 3, 0xFF000000, "0 0 0 1 k"},
      {"1 0 0 0 k", false, 3, 0xFF00FFFF, "1 0 0 0 k"},
      {"0.5 g", false, 1, 0xFF808080, "0.5 g"},
      {"/Helv 12 Tf 0.25 0.5 1 rg", false, 2, 0xFF4080FF, "0.25 0.5 1 rg"},
      // An operator with too few words before it is passed over, and its
      // operands are the words before it, whatever they are; grey wins over
      // RGB and RGB over CMYK wherever each stands; a string is one word,
      // whatever it holds.
      {"g 1 g", false, 1, 0xFFFFFFFF, "1 g"},
      {"0 0 rg 0 0 1 rg", false, 2, 0xFF0000FF, "0 0 1 rg"},
      {"0 0 0 1 k 0 0 1 rg", false, 2, 0xFF0000FF, "0 0 1 rg"},
      {"0 0 0 1 k 0 0 1 rg 1 g", false, 1, 0xFFFFFFFF, "1 g"},
      {"(0 g) 1 0 0 rg", false, 2, 0xFFFF0000, "1 0 0 rg"},
      {"0 G 1 g", true, 1, 0xFF000000, "0 G"},
      {"0 G 1 g", false, 1, 0xFFFFFFFF, "1 g"},
      {"1 0 0 RG 0 0 0 1 K", true, 2, 0xFFFF0000, "1 0 0 RG"},
      {"rg k g", false, 1, 0xFF000000, "k g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.da);
    CPDF_DefaultAppearance da(c.da);
    KL_DWORD argb = 1;
    int type = -1;
    da.GetColor(argb, type, c.stroke);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(argb, c.argb);
    EXPECT_EQ(da.HasColor(c.stroke), c.type != 0);
    EXPECT_EQ(S(da.GetColorString(c.stroke)), c.color_string);
  }
}

TEST(DefaultAppearance, Writers) {
  struct Case {
    const char* da;
    int op;  // 0 font, 1 fill colour, 2 stroke colour, 3 matrix
    KL_DWORD argb;
    int type;
    const char* font;
    const char* result;
  } cases[] = {
      {"/Helv 0 Tf 0 g", 0, 0, 0, "Cour", "/Cour 12 Tf 0 g"},
      {"0 g /Helv 0 Tf", 0, 0, 0, "/Helv", "/Helv 12 Tf 0 g"},
      {"/Helv 0 Tf 0 g", 0, 0, 0, "", "/Helv 0 Tf 0 g"},
      {"1 1 1 RG /F 1 Tf 0 g 1 0 0 1 5 5 Tm BT", 0, 0, 0, "Times Roman",
       "/Times#20Roman 12 Tf 1 1 1 RG 0 g 1 0 0 1 5 5 Tm"},
      {"/Helv 12 Tf 0 g", 1, 0xFFFF0000, 2, "", "/Helv 12 Tf 1 0 0 rg"},
      {"/Helv 12 Tf 0 g", 1, 0xFFFF0000, 1, "", "/Helv 12 Tf 0.3 g"},
      {"/Helv 12 Tf 0 g", 1, 0xFF808080, 1, "", "/Helv 12 Tf 0.501961 g"},
      {"/Helv 12 Tf 0 G 0 g", 1, 0xFF0000FF, 2, "", "/Helv 12 Tf 0 G 0 0 1 rg"},
      {"/Helv 12 Tf 0 g", 1, 0xFF808080, 3, "", "/Helv 12 Tf 0 0 0 0.498039 k"},
      {"/Helv 12 Tf 0 g", 2, 0xFFFF0000, 3, "", "/Helv 12 Tf 0 g 0 1 1 0 K"},
      {"/Helv 12 Tf 0 g", 1, 0xFFFF0000, 0, "", "/Helv 12 Tf"},
      {"0 g", 2, 0xFF000000, 1, "", " 0 g 0 G"},
      {"/Helv 12 Tf 0 g 0 G", 3, 0, 0, "", "/Helv 12 Tf 0 G 0 g 1 0 0.5 1 -2 3 Tm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    CPDF_DefaultAppearance da(c.da);
    switch (c.op) {
      case 0:
        da.SetFont(c.font, 12);
        break;
      case 1:
      case 2:
        da.SetColor(c.argb, c.type, c.op == 2);
        break;
      default:
        da.SetTextMatrix(1, 0, 0.5f, 1, -2, 3);
    }
    EXPECT_EQ(S(da.GetString()), c.result);
  }
  // Written fonts read back.
  CPDF_DefaultAppearance da("");
  da.SetFont("Times Roman", 10);
  CKL_ByteString name;
  KL_FLOAT size;
  da.GetFont(name, size);
  EXPECT_EQ(S(name), "Times Roman");
  // Mid grey as CMYK comes back as that grey.
  da.SetColor(0xFF808080, 3, false);
  KL_DWORD argb;
  int type;
  da.GetColor(argb, type, false);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(argb, 0xFF808080u);
}

TEST(DefaultAppearance, TextMatrix) {
  CPDF_DefaultAppearance da("/F 1 Tf 2 0 0 2 10 20 Tm");
  EXPECT_TRUE(da.HasTextMatrix());
  EXPECT_EQ(S(da.GetTextMatrixString()), "2 0 0 2 10 20 Tm");
  CKL_Matrix m = da.GetTextMatrix();
  EXPECT_FLOAT_EQ(m.a, 2);
  EXPECT_FLOAT_EQ(m.f, 20);
  CKL_Matrix identity = CPDF_DefaultAppearance("0 0 Tm").GetTextMatrix();
  EXPECT_FLOAT_EQ(identity.a, 1);
  EXPECT_FLOAT_EQ(identity.d, 1);
}

TEST(ApCharacteristics, ReadColors) {
  auto mk = ParseDict("<< /BC [0.5] /BG [1 0 0 0] /R 90 /TP 3 /CA (OK) >>");
  CPDF_ApCharacteristics ap(mk.get());
  struct Case {
    const char* text;
    int type;
    KL_DWORD argb;
  } cases[] = {{"[0.5]", 1, 0xFF7F7F7F}, {"[1 0 0 0]", 3, 0xFF00FFFF}, {"[0 0 0 1]", 3, 0xFF000000},
               {"[0.5 0.5]", 0, 0},      {"[1 0.5 0]", 2, 0xFFFF7F00}, {"[]", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto dict = ParseDict(std::string("<< /BC ") + c.text + " >>");
    int type = -1;
    EXPECT_EQ(CPDF_ApCharacteristics(dict.get()).GetColor(type, "BC"), c.argb);
    EXPECT_EQ(type, c.type);
  }
  int type = -1;
  EXPECT_EQ(ap.GetColor(type, "XX"), 0u);
  EXPECT_EQ(type, 0);
  KL_FLOAT v[4];
  ap.GetOriginalColor(type, v, "BG");
  EXPECT_EQ(type, 3);
  EXPECT_FLOAT_EQ(v[0], 1);
  EXPECT_FLOAT_EQ(ap.GetOriginalColorComponent(0, "BC"), 0.5f);
  EXPECT_FLOAT_EQ(ap.GetOriginalColorComponent(1, "BC"), 0);
  EXPECT_EQ(ap.GetRotation(), 90);
  EXPECT_EQ(ap.GetTextPosition(), 3);
  EXPECT_TRUE(ap.GetCaption("CA") == CKL_WideString(u"OK"));
  // A null dictionary reads empty and ignores writes.
  CPDF_ApCharacteristics none(nullptr);
  EXPECT_EQ(none.GetRotation(), 0);
  none.SetColor(2, 0xFFFF0000, "BC");
  none.SetRotation(90);
  EXPECT_FALSE(none.HasMKEntry("R"));
}

TEST(ApCharacteristics, WriteColors) {
  struct Case {
    int type;
    KL_DWORD argb;
    const char* stored;
    KL_DWORD read_back;
  } cases[] = {
      {3, 0xFFFF0000, "[ 0 1 1 0]", 0xFFFF0000},
      {3, 0xFF808080, "[ 0 0 0 0.498039]", 0xFF808080},
      {2, 0xFF00FF00, "[ 0 1 0]", 0xFF00FF00},
      {1, 0xFFFFFFFF, "[ 1]", 0xFFFFFFFF},
      {0, 0xFFFF0000, "[]", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto mk = ParseDict("<< /BC [0.2 0.3 0.4] >>");
    CPDF_ApCharacteristics ap(mk.get());
    ap.SetColor(c.type, c.argb, "BC");
    EXPECT_EQ(Text(mk->GetArray("BC")), c.stored);
    int type;
    KL_DWORD argb = ap.GetColor(type, "BC");
    // The truncating reader may lose one unit per channel.
    for (int shift : {0, 8, 16}) {
      int diff = static_cast<int>((argb >> shift) & 0xFF) -
                 static_cast<int>((c.read_back >> shift) & 0xFF);
      EXPECT_LE(std::abs(diff), 1);
    }
  }
}

TEST(ApCharacteristics, Entries) {
  auto mk = ParseDict("<< /TP 2 >>");
  CPDF_ApCharacteristics ap(mk.get());
  ap.SetTextPosition(0);
  EXPECT_FALSE(ap.HasMKEntry("TP"));
  ap.SetCaption(CKL_WideString(u"\u03b1"), "CA");
  EXPECT_TRUE(ap.GetCaption("CA") == CKL_WideString(u"\u03b1"));
  EXPECT_EQ(S(mk->GetString("CA")), std::string("\xFE\xFF\x03\xB1"));
  ap.RemoveMKEntry("CA");
  EXPECT_FALSE(ap.HasMKEntry("CA"));

  // Icon fits go in as copies: the handle keeps its own dictionary, and one
  // stored in another widget stays there.
  CPDF_IconFit fit;
  fit.SetScaleMethod(CPDF_IconFit::kNever);
  ap.SetIconFit(fit.GetDict());
  EXPECT_NE(ap.GetIconFit(), fit.GetDict());
  EXPECT_EQ(Text(ap.GetIconFit()), "<</SW/N>>");
  ap.SetIconFit(ap.GetIconFit());  // the stored one: nothing happens
  EXPECT_EQ(Text(ap.GetIconFit()), "<</SW/N>>");
  auto other = ParseDict("<< >>");
  CPDF_ApCharacteristics(other.get()).SetIconFit(fit.GetDict());
  ASSERT_NE(other->GetDict("IF"), nullptr);
  EXPECT_NE(other->GetDict("IF"), fit.GetDict());
  EXPECT_EQ(Text(other->GetDict("IF")), "<</SW/N>>");
  ap.SetIconFit(nullptr);
  EXPECT_EQ(ap.GetIconFit(), nullptr);
}

TEST(IconFit, ReadAndWrite) {
  struct Case {
    const char* dict;
    int method;
    bool proportional;
    float x, y;
    bool bounds;
  } cases[] = {
      {"<< >>", 0, true, 0.5f, 0.5f, false},
      {"<< /SW /A /S /A >>", 0, false, 0.5f, 0.5f, false},
      {"<< /SW /Q /S /P /FB true >>", 0, true, 0.5f, 0.5f, true},
      {"<< /SW /B /A [0.2] /FB 1 >>", 1, true, 0.2f, 0.5f, false},
      {"<< /SW /S /A [0 1] >>", 2, true, 0, 1, false},
      {"<< /SW /N >>", 3, true, 0.5f, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    auto dict = ParseDict(c.dict);
    CPDF_IconFit fit(dict.get());
    EXPECT_EQ(fit.GetScaleMethod(), c.method);
    EXPECT_EQ(fit.IsProportionalScale(), c.proportional);
    KL_FLOAT x, y;
    fit.GetIconPosition(x, y);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
    EXPECT_EQ(fit.GetFittingBounds(), c.bounds);
  }
  CPDF_IconFit none;
  EXPECT_EQ(none.GetScaleMethod(), 0);
  EXPECT_TRUE(none.IsProportionalScale());
  EXPECT_FALSE(none.GetFittingBounds());
  CPDF_IconFit fit;  // the dictionary it makes is released with it
  fit.SetScaleMethod(7);
  fit.SetProportionalScale(false);
  fit.SetIconPosition(0.25f, 1);
  fit.SetFittingBounds(true);
  EXPECT_EQ(Text(fit.GetDict()), "<</SW/A/S/A/A[ 0.25 1]/FB true>>");
}

}  // namespace
}  // namespace defaultappearance_test
