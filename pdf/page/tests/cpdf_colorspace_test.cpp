#include "pdf/page/cpdf_colorspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/ckl_rect.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/page/cpdf_color.h"
#include "pdf/page/cpdf_iccbasedcs.h"
#include "pdf/page/cpdf_iccprofile.h"
#include "pdf/page/cpdf_labcs.h"
#include "pdf/page/cpdf_separationcs.h"
#include "pdf/page/tests/function_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

using function_test::DictObject;
using function_test::StreamObject;
using page_test::TestDocument;
using Floats = std::vector<KL_FLOAT>;

std::string Obj(int objnum, const std::string& body) {
  return std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
}

// A stand-in for the 3144-byte sRGB profile: recognised by its size and
// the description at offset 400 alone.
std::string FakeSRGBProfile() {
  std::string profile(CPDF_ICCProfile::kSRGBProfileSize, '\0');
  profile.replace(400, 17, "sRGB IEC61966-2.1");
  return profile;
}

// Bytes that are no ICC profile, so that no transform is made.
const std::string kJunkProfile = "not an ICC profile";

class ColorSpaceTest : public page_test::PageDataSuite {
 protected:
  // Loads object 1 of the pieces through the document's cache.
  CPDF_ColorSpace* LoadFirst(TestDocument& doc, const std::vector<std::string>& pieces) {
    return doc->GetColorSpace(doc.Add(pieces), nullptr);
  }
};

Floats RGBOf(const CPDF_ColorSpace& cs, const Floats& components, bool* ok = nullptr) {
  KL_FLOAT r = -9, g = -9, b = -9;
  const bool converted = cs.ToRGB(components.data(), r, g, b);
  if (ok) *ok = converted;
  return {r, g, b};
}

::testing::AssertionResult Near(const Floats& actual, const Floats& expected, KL_FLOAT tolerance) {
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) {
    same = std::fabs(actual[i] - expected[i]) <= tolerance;
  }
  if (same) return ::testing::AssertionSuccess();
  std::string text = "got";
  for (KL_FLOAT f : actual) text += " " + std::to_string(f);
  text += ", expected";
  for (KL_FLOAT f : expected) text += " " + std::to_string(f);
  return ::testing::AssertionFailure() << text;
}

Floats XYZ(KL_FLOAT x, KL_FLOAT y, KL_FLOAT z) {
  KL_FLOAT r, g, b;
  PDF_XYZToSRGB(x, y, z, r, g, b);
  return {r, g, b};
}

Floats LabRGB(KL_FLOAT l, KL_FLOAT a, KL_FLOAT b) {
  CPDF_LabCS lab;
  const KL_FLOAT values[3] = {l, a, b};
  KL_FLOAT r, g, bb;
  lab.ToRGB(values, r, g, bb);
  return {r, g, bb};
}

const std::string kRedGreen = "<FF000000FF00>";
const std::string kExpRed = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>";

TEST_F(ColorSpaceTest, Loads) {
  const struct {
    const char* what;
    std::vector<std::string> objects;  // object 1 is the definition
    KL_INT32 family;                   // 0: no space
    KL_INT32 components;
    bool stock;
  } cases[] = {
      {"a name", {Obj(1, "/DeviceGray")}, PDFCS_DEVICEGRAY, 1, true},
      {"short name", {Obj(1, "/RGB")}, PDFCS_DEVICERGB, 3, true},
      {"CMYK", {Obj(1, "/CMYK")}, PDFCS_DEVICECMYK, 4, true},
      {"one-element array", {Obj(1, "[/DeviceGray]")}, PDFCS_DEVICEGRAY, 1, true},
      {"Pattern name", {Obj(1, "/Pattern")}, PDFCS_PATTERN, 1, true},
      {"one-element Pattern", {Obj(1, "[/Pattern]")}, PDFCS_PATTERN, 1, true},
      {"unknown name", {Obj(1, "/Foo")}, 0, 0, false},
      {"unknown family", {Obj(1, "[/Foo 1]")}, 0, 0, false},
      {"empty array", {Obj(1, "[]")}, 0, 0, false},
      {"a number", {Obj(1, "5")}, 0, 0, false},
      {"DeviceRGB with more elements is DeviceN", {Obj(1, "[/DeviceRGB 1]")}, 0, 0, false},
      {"CalGray",
       {Obj(1, "[/CalGray << /WhitePoint [0.95 1 1.09] /Gamma 2.2 >>]")},
       PDFCS_CALGRAY,
       1,
       false},
      {"CalGray without dictionary", {Obj(1, "[/CalGray 5]")}, 0, 0, false},
      {"CalRGB", {Obj(1, "[/CalRGB << >>]")}, PDFCS_CALRGB, 3, false},
      {"CalRGB without dictionary", {Obj(1, "[/CalRGB /X]")}, 0, 0, false},
      {"Lab", {Obj(1, "[/Lab << /WhitePoint [0.95 1 1.09] >>]")}, PDFCS_LAB, 3, false},
      {"Lab without dictionary", {Obj(1, "[/Lab 2]")}, 0, 0, false},
      {"Indexed", {Obj(1, "[/Indexed /DeviceRGB 1 " + kRedGreen + "]")}, PDFCS_INDEXED, 1, false},
      {"Indexed as I", {Obj(1, "[/I /DeviceRGB 1 " + kRedGreen + "]")}, PDFCS_INDEXED, 1, false},
      {"Indexed short", {Obj(1, "[/Indexed /DeviceRGB 1]")}, 0, 0, false},
      {"Indexed over itself", {Obj(1, "[/Indexed 1 0 R 1 <00>]")}, 0, 0, false},
      {"Indexed over nothing", {Obj(1, "[/Indexed /Foo 1 <00>]")}, 0, 0, false},
      {"Pattern with base", {Obj(1, "[/Pattern /DeviceRGB]")}, PDFCS_PATTERN, 4, false},
      {"Pattern over itself", {Obj(1, "[/Pattern 1 0 R]")}, 0, 0, false},
      {"Separation",
       {Obj(1, "[/Separation /Spot /DeviceRGB " + kExpRed + "]")},
       PDFCS_SEPARATION,
       1,
       false},
      {"Separation without alternate and function",
       {Obj(1, "[/Separation /Spot]")},
       PDFCS_SEPARATION,
       1,
       false},
      {"DeviceN",
       {Obj(1, "[/DeviceN [/A /B] /DeviceRGB 2 0 R]"),
        StreamObject(2, "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 0 }")},
       PDFCS_DEVICEN,
       2,
       false},
      {"DeviceN without function", {Obj(1, "[/DeviceN [/A /B] /DeviceRGB]")}, 0, 0, false},
      {"DeviceN names not an array",
       {Obj(1, "[/DeviceN /A /DeviceRGB " + kExpRed + "]")},
       0,
       0,
       false},
      {"ICCBased, N 0",
       {Obj(1, "[/ICCBased 2 0 R]"), StreamObject(2, "/N 0", kJunkProfile)},
       0,
       0,
       false},
      {"ICCBased, N too large",
       {Obj(1, "[/ICCBased 2 0 R]"), StreamObject(2, "/N 65537", kJunkProfile)},
       0,
       0,
       false},
      {"ICCBased, no stream", {Obj(1, "[/ICCBased << /N 3 >>]")}, 0, 0, false},
      {"ICCBased",
       {Obj(1, "[/ICCBased 2 0 R]"), StreamObject(2, "/N 3", kJunkProfile)},
       PDFCS_ICCBASED,
       3,
       false},
  };
  for (const auto& c : cases) {
    TestDocument doc;
    CPDF_ColorSpace* space = LoadFirst(doc, c.objects);
    if (!c.family) {
      EXPECT_EQ(space, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(space, nullptr) << c.what;
    EXPECT_EQ(space->GetFamily(), c.family) << c.what;
    EXPECT_EQ(space->CountComponents(), c.components) << c.what;
    EXPECT_EQ(space == CPDF_ColorSpace::SharedDeviceSpace(c.family), c.stock) << c.what;
    EXPECT_EQ(space->GetArray() != nullptr, !c.stock) << c.what;
  }
}

TEST_F(ColorSpaceTest, LoadByNameAndRelease) {
  EXPECT_EQ(CPDF_ColorSpace::LoadByName("G"), CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY));
  EXPECT_EQ(CPDF_ColorSpace::LoadByName("DeviceCMYK"),
            CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICECMYK));
  EXPECT_EQ(CPDF_ColorSpace::LoadByName("Indexed"), nullptr);
  EXPECT_EQ(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_LAB), nullptr);
  // Stock spaces survive Release; null is ignored.
  CPDF_ColorSpace::Release(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB));
  CPDF_ColorSpace::Release(nullptr);
  EXPECT_EQ(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB)->GetFamily(), PDFCS_DEVICERGB);
  // A space loaded without document is the caller's.
  TestDocument doc;
  CPDF_ColorSpace* lab = CPDF_ColorSpace::Load(nullptr, doc.Add({Obj(1, "[/Lab << >>]")}));
  ASSERT_NE(lab, nullptr);
  CPDF_ColorSpace::Release(lab);
}

TEST_F(ColorSpaceTest, CyclesEndWithinTheNestingLimit) {
  const struct {
    const char* what;
    std::vector<std::string> objects;
    bool loads;
  } cases[] = {
      {"Indexed through another",
       {Obj(1, "[/Indexed 2 0 R 1 <00>]"), Obj(2, "[/Indexed 1 0 R 1 <00>]")},
       false},
      {"Pattern through another", {Obj(1, "[/Pattern 2 0 R]"), Obj(2, "[/Pattern 1 0 R]")}, false},
      {"one-element arrays", {Obj(1, "[2 0 R]"), Obj(2, "[1 0 R]")}, false},
      {"ICCBased alternates",
       {Obj(1, "[/ICCBased 2 0 R]"), StreamObject(2, "/N 1 /Alternate 3 0 R", kJunkProfile),
        Obj(3, "[/ICCBased 4 0 R]"), StreamObject(4, "/N 1 /Alternate 1 0 R", kJunkProfile)},
       true},
      // Separation loads without its alternate; the cycle only costs the
      // alternate.
      {"Separation alternates",
       {Obj(1, "[/Separation /A 2 0 R]"), Obj(2, "[/Separation /B 1 0 R]")},
       true},
      {"DeviceN alternates",
       {Obj(1, "[/DeviceN [/A] 2 0 R " + kExpRed + "]"),
        Obj(2, "[/DeviceN [/B] 1 0 R " + kExpRed + "]")},
       false},
      {"Indexed chain of 8",
       {Obj(1, "[/Indexed 2 0 R 0 <00>]"), Obj(2, "[/Indexed 3 0 R 0 <00>]"),
        Obj(3, "[/Indexed 4 0 R 0 <00>]"), Obj(4, "[/Indexed 5 0 R 0 <00>]"),
        Obj(5, "[/Indexed 6 0 R 0 <00>]"), Obj(6, "[/Indexed 7 0 R 0 <00>]"),
        Obj(7, "[/Indexed 8 0 R 0 <00>]"), Obj(8, "[/Indexed /G 0 <00>]")},
       true},
      {"Indexed chain of 10",
       {Obj(1, "[/Indexed 2 0 R 0 <00>]"), Obj(2, "[/Indexed 3 0 R 0 <00>]"),
        Obj(3, "[/Indexed 4 0 R 0 <00>]"), Obj(4, "[/Indexed 5 0 R 0 <00>]"),
        Obj(5, "[/Indexed 6 0 R 0 <00>]"), Obj(6, "[/Indexed 7 0 R 0 <00>]"),
        Obj(7, "[/Indexed 8 0 R 0 <00>]"), Obj(8, "[/Indexed 9 0 R 0 <00>]"),
        Obj(9, "[/Indexed 10 0 R 0 <00>]"), Obj(10, "[/Indexed /G 0 <00>]")},
       false},
  };
  for (const auto& c : cases) {
    TestDocument doc;
    const auto first = doc.Add(c.objects);
    // Only the load is counted, not the parse of the test's objects.
    ScopedTestAllocator allocator;
    CPDF_ColorSpace* space = doc->GetColorSpace(first, nullptr);
    EXPECT_EQ(space != nullptr, c.loads) << c.what;
    // The nesting limit bounds the work: a few dozen blocks a level, where a
    // cycle past the limit or loads repeated at every level make thousands.
    EXPECT_LT(allocator.requests(), 256) << c.what;
  }
}

TEST_F(ColorSpaceTest, ToRGB) {
  const Floats untouched = {-9, -9, -9};
  const struct {
    const char* what;
    std::vector<std::string> objects;
    Floats components;
    Floats expected;
    bool converts;
  } cases[] = {
      {"CalGray", {Obj(1, "[/CalGray << /Gamma 2 >>]")}, {0.3f}, {0.3f, 0.3f, 0.3f}, true},
      {"CalGray unclamped", {Obj(1, "[/CalGray << >>]")}, {1.5f}, {1.5f, 1.5f, 1.5f}, true},
      {"CalRGB plain",
       {Obj(1, "[/CalRGB << >>]")},
       {0.2f, 0.3f, 0.1f},
       XYZ(0.2f, 0.3f, 0.1f),
       true},
      // Gammas first, then the matrix read as XA YA ZA XB YB ZB XC YC ZC.
      {"CalRGB with gamma and matrix",
       {Obj(1,
            "[/CalRGB << /Gamma [2 1 0.5] /Matrix [0.4 0.2 0.02 0.35 0.7 0.1 0.2 0.1 0.95] >>]")},
       {0.5f, 0.4f, 0.64f},
       XYZ(0.4f * 0.25f + 0.35f * 0.4f + 0.2f * 0.8f, 0.2f * 0.25f + 0.7f * 0.4f + 0.1f * 0.8f,
           0.02f * 0.25f + 0.1f * 0.4f + 0.95f * 0.8f),
       true},
      {"Lab 50",
       {Obj(1, "[/Lab << >>]")},
       {50, 0, 0},
       {120 / 255.f, 118 / 255.f, 119 / 255.f},
       true},
      {"Lab 100", {Obj(1, "[/Lab << >>]")}, {100, 0, 0}, {1, 1, 1}, true},
      {"Lab 0", {Obj(1, "[/Lab << >>]")}, {0, 0, 0}, {0, 0, 0}, true},
      {"Indexed 0", {Obj(1, "[/Indexed /DeviceRGB 1 " + kRedGreen + "]")}, {0}, {1, 0, 0}, true},
      {"Indexed truncates",
       {Obj(1, "[/Indexed /DeviceRGB 1 " + kRedGreen + "]")},
       {1.9f},
       {0, 1, 0},
       true},
      {"Indexed hival + 1",
       {Obj(1, "[/Indexed /DeviceRGB 1 " + kRedGreen + "]")},
       {2},
       untouched,
       false},
      {"Indexed negative",
       {Obj(1, "[/Indexed /DeviceRGB 1 " + kRedGreen + "]")},
       {-1},
       untouched,
       false},
      {"Indexed lookup short",
       {Obj(1, "[/Indexed /DeviceRGB 2 " + kRedGreen + "]")},
       {2},
       {0, 0, 0},
       false},
      {"Indexed lookup from a stream",
       {Obj(1, "[/Indexed /DeviceGray 2 2 0 R]"),
        StreamObject(2, "", std::string("\x00\x80\xff", 3))},
       {1},
       {128 / 255.f, 128 / 255.f, 128 / 255.f},
       true},
      // The base's components spread over its ranges: L 0..100, a and b
      // -100..100.
      {"Indexed over Lab",
       {Obj(1, "[/Indexed [/Lab << >>] 0 <7F8080>]")},
       {0},
       LabRGB(127 * 100 / 255.0f, -100 + 128 * 200 / 255.0f, -100 + 128 * 200 / 255.0f),
       true},
      {"Separation None",
       {Obj(1, "[/Separation /None /DeviceRGB " + kExpRed + "]")},
       {0.5f},
       untouched,
       false},
      {"Separation with function",
       {Obj(1, "[/Separation /Spot /DeviceRGB " + kExpRed + "]")},
       {0.5f},
       {1, 0.5f, 0.5f},
       true},
      {"Separation spreads the tint without function",
       {Obj(1, "[/Separation /Spot /DeviceRGB]")},
       {0.4f},
       {0.4f, 0.4f, 0.4f},
       true},
      {"Separation without anything", {Obj(1, "[/Separation /Spot]")}, {0.4f}, untouched, false},
      {"Separation without alternate gives black",
       {Obj(1, "[/Separation /Spot /Foo " + kExpRed + "]")},
       {0.4f},
       {0, 0, 0},
       false},
      {"Separation, fewer results than the alternate reads",
       {Obj(1, "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /N 1 >>]")},
       {0.6f},
       {0.6f, 0, 0},
       true},
      {"Separation, function failing",
       {Obj(1, "[/Separation /Spot /DeviceRGB 2 0 R]"),
        StreamObject(2, "/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]", "{ pop }")},
       {0.6f},
       untouched,
       false},
      {"DeviceN",
       {Obj(1, "[/DeviceN [/A /B] /DeviceRGB 2 0 R]"),
        StreamObject(2, "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 0 }")},
       {0.25f, 0.75f},
       {0.25f, 0.75f, 0},
       true},
      {"DeviceN with a function of another input count",
       {Obj(1, "[/DeviceN [/A /B] /DeviceRGB " + kExpRed + "]")},
       {0.25f, 0.75f},
       untouched,
       false},
      {"Pattern without base", {Obj(1, "/Pattern")}, {0.1f}, {0.75f, 0.75f, 0.75f}, false},
      {"Pattern with base",
       {Obj(1, "[/Pattern /DeviceRGB]")},
       {0.1f, 0.2f, 0.3f},
       {0.1f, 0.2f, 0.3f},
       true},
      {"ICCBased over the sRGB profile copies",
       {Obj(1, "[/ICCBased 2 0 R]"), StreamObject(2, "/N 3", FakeSRGBProfile())},
       {0.2f, 0.4f, 0.6f},
       {0.2f, 0.4f, 0.6f},
       true},
      {"ICCBased without transform uses the stock space by N",
       {Obj(1, "[/ICCBased 2 0 R]"), StreamObject(2, "/N 1", kJunkProfile)},
       {0.3f},
       {0.3f, 0.3f, 0.3f},
       true},
      // A four-component alternate would read past the one component.
      {"ICCBased alternate of another count",
       {Obj(1, "[/ICCBased 2 0 R]"), StreamObject(2, "/N 1 /Alternate /DeviceCMYK", kJunkProfile)},
       {0.3f},
       {0.3f, 0.3f, 0.3f},
       true},
      {"ICCBased alternate",
       {Obj(1, "[/ICCBased 2 0 R]"),
        StreamObject(2, "/N 3 /Alternate [/CalRGB << >>]", kJunkProfile)},
       {0.2f, 0.3f, 0.1f},
       XYZ(0.2f, 0.3f, 0.1f),
       true},
  };
  for (const auto& c : cases) {
    TestDocument doc;
    CPDF_ColorSpace* space = LoadFirst(doc, c.objects);
    ASSERT_NE(space, nullptr) << c.what;
    bool ok = false;
    const Floats rgb = RGBOf(*space, c.components, &ok);
    EXPECT_EQ(ok, c.converts) << c.what;
    EXPECT_TRUE(Near(rgb, c.expected, 0.5f / 255)) << c.what;
  }
}

TEST_F(ColorSpaceTest, FromRGBAndCMYK) {
  TestDocument doc;
  doc.Add({Obj(1, "[/CalGray << >>]"), Obj(2, "[/CalRGB << >>]"), Obj(3, "[/Lab << >>]"),
           Obj(4, "[/Indexed /DeviceRGB 1 " + kRedGreen + "]"), Obj(5, "[/ICCBased 6 0 R]"),
           StreamObject(6, "/N 4", kJunkProfile),
           Obj(7, "[/Separation /S /DeviceRGB " + kExpRed + "]")});
  auto space = [&doc](KL_UINT32 objnum) { return doc->GetColorSpace(doc.Object(objnum), nullptr); };
  CPDF_ColorSpace* gray = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY);
  CPDF_ColorSpace* rgb = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB);
  CPDF_ColorSpace* cmyk = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICECMYK);
  KL_FLOAT tr, tg, tb;
  KL_CmykToRgbFloat(0.1f, 0.2f, 0.3f, 0.4f, tr, tg, tb);
  const struct {
    const char* what;
    CPDF_ColorSpace* space;
    bool from_rgb;     // FromRGB(0.5, 0.5, 0.5) succeeds
    Floats rgb_value;  // and gives
    bool from_grey_only;
    bool to_cmyk;    // ToCMYK of (0.1, 0.2, 0.3, 0.4) copies
    bool from_cmyk;  // FromCMYK(0.1, 0.2, 0.3, 0.4)
    Floats cmyk_value;
  } cases[] = {
      {"DeviceGray", gray, true, {0.5f}, true, false, false, {}},
      {"DeviceRGB", rgb, true, {0.5f, 0.5f, 0.5f}, false, false, true, {tr, tg, tb}},
      {"DeviceCMYK",
       cmyk,
       true,
       {0.5f, 0.5f, 0.5f, 0.5f},
       false,
       true,
       true,
       {0.1f, 0.2f, 0.3f, 0.4f}},
      {"CalGray", space(1), true, {0.5f}, true, false, false, {}},
      {"CalRGB", space(2), true, {0.5f, 0.5f, 0.5f}, false, false, false, {}},
      {"Lab", space(3), false, {}, false, false, false, {}},
      {"Indexed", space(4), false, {}, false, false, false, {}},
      {"ICCBased with 4 components", space(5), false, {}, false, true, false, {}},
      {"Separation", space(7), false, {}, false, false, false, {}},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.space, nullptr) << c.what;
    KL_FLOAT values[4] = {-1, -1, -1, -1};
    EXPECT_EQ(static_cast<bool>(c.space->FromRGB(values, 0.5f, 0.5f, 0.5f)), c.from_rgb) << c.what;
    if (c.from_rgb) {
      EXPECT_TRUE(Near(Floats(values, values + c.rgb_value.size()), c.rgb_value, 1e-6f)) << c.what;
    }
    EXPECT_EQ(static_cast<bool>(c.space->FromRGB(values, 0.5f, 0.4f, 0.5f)),
              c.from_rgb && !c.from_grey_only)
        << c.what;
    const KL_FLOAT source[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    KL_FLOAT cyan = -1, magenta = -1, yellow = -1, black = -1;
    EXPECT_EQ(static_cast<bool>(c.space->ToCMYK(source, cyan, magenta, yellow, black)), c.to_cmyk)
        << c.what;
    if (c.to_cmyk) {
      EXPECT_EQ(Floats({cyan, magenta, yellow, black}), Floats(source, source + 4));
    }
    KL_FLOAT out[4] = {-1, -1, -1, -1};
    EXPECT_EQ(static_cast<bool>(c.space->FromCMYK(out, 0.1f, 0.2f, 0.3f, 0.4f)), c.from_cmyk)
        << c.what;
    if (c.from_cmyk) {
      EXPECT_TRUE(Near(Floats(out, out + c.cmyk_value.size()), c.cmyk_value, 1e-6f)) << c.what;
    }
  }

  // GetCMYK falls back on ToRGB and the naive formula; SetCMYK on the
  // table and FromRGB.
  KL_FLOAT c = 0, m = 0, y = 0, k = 0;
  const KL_FLOAT gray_value = 0.3f;
  ASSERT_TRUE(space(1)->GetCMYK(&gray_value, c, m, y, k));
  EXPECT_TRUE(Near({c, m, y, k}, {0.7f, 0.7f, 0.7f, 0.7f}, 1e-6f));
  KL_FLOAT calrgb[3];
  ASSERT_TRUE(space(2)->SetCMYK(calrgb, 0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_TRUE(Near(Floats(calrgb, calrgb + 3), {tr, tg, tb}, 1e-6f));
  const KL_FLOAT none_tint = 0.5f;
  TestDocument none_doc;
  CPDF_ColorSpace* none =
      none_doc->GetColorSpace(none_doc.Add({Obj(1, "[/Separation /None /DeviceRGB]")}), nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->GetCMYK(&none_tint, c, m, y, k));
  EXPECT_FALSE(space(3)->SetCMYK(calrgb, 0, 0, 0, 0));
}

TEST_F(ColorSpaceTest, BuffersAndDefaults) {
  TestDocument doc;
  CPDF_ColorSpace* lab =
      doc->GetColorSpace(doc.Add({Obj(1, "[/Lab << /Range [10 50 -20 -5] >>]")}), nullptr);
  ASSERT_NE(lab, nullptr);
  const struct {
    const char* what;
    CPDF_ColorSpace* space;
    KL_INT32 size;
    Floats defaults;
  } cases[] = {
      {"DeviceGray", CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY), 4, {0}},
      {"DeviceCMYK", CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICECMYK), 16, {0, 0, 0, 0}},
      // a* and b* start at 0 held inside their Range.
      {"Lab", lab, 12, {0, 10, -5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.space->GetBufSize(), c.size) << c.what;
    std::unique_ptr<KL_FLOAT, KL_FreeDeleter> buffer(c.space->CreateBuf());
    ASSERT_NE(buffer, nullptr);
    c.space->GetDefaultColor(buffer.get());
    EXPECT_EQ(Floats(buffer.get(), buffer.get() + c.defaults.size()), c.defaults) << c.what;
  }
  CPDF_ColorSpace* pattern = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_PATTERN);
  EXPECT_EQ(pattern->GetBufSize(), static_cast<KL_INT32>(sizeof(PDF_PatternValue)));

  EXPECT_TRUE(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB)->IsSRGB());
  EXPECT_FALSE(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY)->IsSRGB());
  TestDocument icc;
  icc.Add({Obj(1, "[/ICCBased 2 0 R]"), StreamObject(2, "/N 3", FakeSRGBProfile()),
           Obj(3, "[/ICCBased 4 0 R]"), StreamObject(4, "/N 3", kJunkProfile),
           Obj(5, "[/ICCBased 6 0 R]"), StreamObject(6, "/N 1", FakeSRGBProfile())});
  EXPECT_TRUE(icc->GetColorSpace(icc.Object(1), nullptr)->IsSRGB());
  EXPECT_FALSE(icc->GetColorSpace(icc.Object(3), nullptr)->IsSRGB());
  // The sRGB profile describes three components; with one it is not taken
  // as sRGB, so nothing reads three values from a one-value colour.
  EXPECT_FALSE(icc->GetColorSpace(icc.Object(5), nullptr)->IsSRGB());
}

// What ConvertImageRow gives for one pixel, as the families define it.
std::vector<KL_BYTE> ExpectedPixel(const CPDF_ColorSpace& space, const KL_BYTE* pixel,
                                   bool transform) {
  const KL_INT32 n = space.CountComponents();
  KL_FLOAT values[16];
  KL_FLOAT r = 0, g = 0, b = 0;
  switch (space.GetFamily()) {
    case PDFCS_CALGRAY:
      return {pixel[0], pixel[0], pixel[0]};
    case PDFCS_CALRGB:
      if (!transform) return {pixel[2], pixel[1], pixel[0]};
      values[0] = pixel[2] / 255.0f;
      values[1] = pixel[1] / 255.0f;
      values[2] = pixel[0] / 255.0f;
      space.ToRGB(values, r, g, b);
      return {static_cast<KL_BYTE>(KL_Round(b * 255)), static_cast<KL_BYTE>(KL_Round(g * 255)),
              static_cast<KL_BYTE>(KL_Round(r * 255))};
    case PDFCS_LAB:
      values[0] = pixel[0] * 100 / 255.0f;
      values[1] = static_cast<KL_FLOAT>(pixel[1] - 128);
      values[2] = static_cast<KL_FLOAT>(pixel[2] - 128);
      break;
    case PDFCS_INDEXED:
      values[0] = pixel[0];
      break;
    default:
      for (KL_INT32 i = 0; i < n; ++i) values[i] = pixel[i] / 255.0f;
      break;
  }
  space.ToRGB(values, r, g, b);
  return {static_cast<KL_BYTE>(b * 255), static_cast<KL_BYTE>(g * 255),
          static_cast<KL_BYTE>(r * 255)};
}

TEST_F(ColorSpaceTest, ConvertImageRowMatchesPixels) {
  TestDocument doc;
  doc.Add({Obj(1, "[/CalGray << >>]"), Obj(2, "[/CalRGB << /Gamma [1.8 1.8 1.8] >>]"),
           Obj(3, "[/Lab << >>]"), Obj(4, "[/Indexed /DeviceRGB 2 <FF000000FF000000FF>]"),
           Obj(5, "[/Separation /S /DeviceRGB " + kExpRed + "]"),
           Obj(6, "[/DeviceN [/A /B] /DeviceRGB 7 0 R]"),
           StreamObject(7, "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                        "{ 2 copy add 2 div }"),
           Obj(8, "[/Separation /None /DeviceRGB]")});
  const KL_BYTE samples[] = {0,   255, 128, 7,  200, 3,  99, 1,   2,   250, 17, 64,
                             130, 140, 150, 66, 0,   31, 2,  254, 100, 5,   9,  180};
  const KL_INT32 pixels = 6;
  for (KL_UINT32 objnum : {1u, 2u, 3u, 4u, 5u, 6u, 8u}) {
    CPDF_ColorSpace* space = doc->GetColorSpace(doc.Object(objnum), nullptr);
    ASSERT_NE(space, nullptr) << objnum;
    const KL_INT32 n = space->CountComponents();
    for (bool transform : {false, true}) {
      std::vector<KL_BYTE> row(pixels * 3, 0xEE);
      space->ConvertImageRow(row.data(), samples, pixels, pixels, 1, transform);
      for (KL_INT32 i = 0; i < pixels; ++i) {
        std::vector<KL_BYTE> expected = ExpectedPixel(*space, samples + i * n, transform);
        EXPECT_EQ(std::vector<KL_BYTE>(row.begin() + i * 3, row.begin() + i * 3 + 3), expected)
            << "family " << space->GetFamily() << " pixel " << i << " transform " << transform;
      }
    }
  }
}

TEST_F(ColorSpaceTest, HelperFunctions) {
  // XYZ to sRGB: white, black, clamping, and the fine table near black.
  const struct {
    KL_FLOAT x, y, z;
    Floats rgb;
  } xyz_cases[] = {
      {0, 0, 0, {0, 0, 0}},
      {-1, -1, -1, {0, 0, 0}},
      {5, 5, 5, {1, 1, 1}},
      {0.9505f, 1.0f, 1.089f, {1, 1, 1}},
  };
  for (const auto& c : xyz_cases) {
    EXPECT_TRUE(Near(XYZ(c.x, c.y, c.z), c.rgb, 1.0f / 255)) << c.x;
  }
  // 0.002 linear sits in the fine steps: 255 x 12.92 x 2/1023-ish.
  KL_FLOAT r, g, b;
  PDF_XYZToSRGB(0.002f / 3.241f, 0, 0, r, g, b);
  EXPECT_NEAR(r, std::round(255 * 12.92 * (2 / 1023.0)) / 255, 1.0f / 255);

  KL_FLOAT c, m, y, k;
  PDF_RGBToCMYKNaive(0.2f, 0.5f, 0.9f, c, m, y, k);
  EXPECT_TRUE(Near({c, m, y, k}, {0.8f, 0.5f, 0.1f, 0.1f}, 1e-6f));

  KL_BYTE pixels[6] = {1, 2, 3, 4, 5, 6};
  PDF_SwapRGBOrder(pixels, pixels, 2);
  EXPECT_EQ(std::vector<KL_BYTE>(pixels, pixels + 6), std::vector<KL_BYTE>({3, 2, 1, 6, 5, 4}));
}

TEST_F(ColorSpaceTest, Color) {
  CPDF_ColorSpace* rgb = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB);
  CPDF_ColorSpace* gray = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY);
  CPDF_Color color;
  KL_INT32 r = -1, g = -1, b = -1;
  EXPECT_TRUE(color.IsNull());
  EXPECT_FALSE(color.GetRGB(r, g, b));
  color.SetColorSpace(rgb);
  ASSERT_FALSE(color.IsNull());
  EXPECT_EQ(Floats(color.GetBuffer(), color.GetBuffer() + 3), Floats({0, 0, 0}));
  const KL_FLOAT values[3] = {0.5f, 1, 0.2f};
  color.SetValue(values);
  ASSERT_TRUE(color.GetRGB(r, g, b));
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({127, 255, 51}));

  CPDF_Color copy;
  copy.Copy(color);
  EXPECT_TRUE(copy.IsEqual(color));
  copy.SetColorSpace(rgb);  // the same space keeps its values
  EXPECT_TRUE(copy.IsEqual(color));
  copy.SetColorSpace(gray);
  EXPECT_FALSE(copy.IsEqual(color));
  EXPECT_EQ(copy.GetBuffer()[0], 0);

  // Patterns: more than 16 components are ignored; otherwise the colour
  // becomes a Pattern colour.
  KL_FLOAT many[17] = {};
  color.SetPatternValue(nullptr, many, 17);
  EXPECT_EQ(color.GetColorSpace(), rgb);
  EXPECT_FALSE(color.IsPattern());
  color.SetPatternValue(nullptr, values, 3);
  EXPECT_TRUE(color.IsPattern());
  EXPECT_EQ(color.GetColorSpace(), CPDF_ColorSpace::SharedDeviceSpace(PDFCS_PATTERN));
  ASSERT_NE(color.GetPatternColor(), nullptr);
  EXPECT_EQ(Floats(color.GetPatternColor(), color.GetPatternColor() + 3),
            Floats(values, values + 3));
  EXPECT_EQ(color.GetPatternCS(), nullptr);
  EXPECT_FALSE(color.GetRGB(r, g, b));  // the stock Pattern space has no base
  color.SetPatternValue(nullptr, nullptr, 0);
  EXPECT_EQ(color.GetPatternColor(), nullptr);
  color.SetValue(values);  // ignored for Pattern
  EXPECT_EQ(color.GetPattern(), nullptr);

  TestDocument doc;
  CPDF_ColorSpace* pattern_rgb =
      doc->GetColorSpace(doc.Add({Obj(1, "[/Pattern /DeviceRGB]")}), nullptr);
  CPDF_Color uncoloured;
  uncoloured.SetColorSpace(pattern_rgb);
  uncoloured.SetPatternValue(nullptr, values, 3);
  EXPECT_EQ(uncoloured.GetColorSpace(), pattern_rgb);
  EXPECT_EQ(uncoloured.GetPatternCS(), rgb);
  ASSERT_TRUE(uncoloured.GetRGB(r, g, b));
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({127, 255, 51}));

  // Lab (50, 0, 0) as the Part gives it.
  CPDF_Color lab;
  lab.SetColorSpace(doc->GetColorSpace(doc.Add({Obj(2, "[/Lab << >>]")}), nullptr));
  const KL_FLOAT lab_values[3] = {50, 0, 0};
  lab.SetValue(lab_values);
  ASSERT_TRUE(lab.GetRGB(r, g, b));
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({120, 118, 119}));
}

// A fill or stroke colour's index out of the table takes the nearest
// entry, as image samples do (the space's own ToRGB refuses it), also as
// an uncoloured pattern's underlying colour.
TEST_F(ColorSpaceTest, AnIndexedColourOutOfTheTableTakesTheNearestEntry) {
  TestDocument doc;
  doc.Add({Obj(1, "[/Indexed /DeviceRGB 1 " + kRedGreen + "]"),
           Obj(2, "[/Pattern [/Indexed /DeviceRGB 1 " + kRedGreen + "]]"),
           Obj(3, "[/Indexed /DeviceRGB -1 <>]")});
  CPDF_ColorSpace* indexed = doc->GetColorSpace(doc.Object(1), nullptr);
  CPDF_ColorSpace* pattern = doc->GetColorSpace(doc.Object(2), nullptr);
  ASSERT_NE(indexed, nullptr);
  ASSERT_NE(pattern, nullptr);
  const std::vector<int> red{255, 0, 0}, green{0, 255, 0};
  const struct {
    KL_FLOAT index;
    std::vector<int> rgb;
  } cases[] = {{0, red},
               {0.9f, red},
               {1, green},
               {2, green},
               {1e9f, green},
               {std::numeric_limits<KL_FLOAT>::infinity(), green},
               {-1, red},
               {-std::numeric_limits<KL_FLOAT>::infinity(), red},
               {std::numeric_limits<KL_FLOAT>::quiet_NaN(), red}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    CPDF_Color fill;
    fill.SetColorSpace(indexed);
    fill.SetValue(&c.index);
    KL_INT32 r = -1, g = -1, b = -1;
    ASSERT_TRUE(fill.GetRGB(r, g, b));
    EXPECT_EQ(std::vector<int>({r, g, b}), c.rgb);
    CPDF_Color uncoloured;
    uncoloured.SetColorSpace(pattern);
    uncoloured.SetPatternValue(nullptr, &c.index, 1);
    r = g = b = -1;
    ASSERT_TRUE(uncoloured.GetRGB(r, g, b));
    EXPECT_EQ(std::vector<int>({r, g, b}), c.rgb);
  }
  // A space without entries has nothing to take.
  if (CPDF_ColorSpace* empty = doc->GetColorSpace(doc.Object(3), nullptr)) {
    CPDF_Color fill;
    fill.SetColorSpace(empty);
    const KL_FLOAT zero = 0;
    fill.SetValue(&zero);
    KL_INT32 r = 0, g = 0, b = 0;
    EXPECT_FALSE(fill.GetRGB(r, g, b));
  }
}

TEST_F(ColorSpaceTest, ConversionDepthReachesTheBase) {
  TestDocument doc;
  CPDF_ColorSpace* indexed =
      doc->GetColorSpace(doc.Add({Obj(1, "[/Indexed /DeviceCMYK 0 <00000000>]")}), nullptr);
  ASSERT_NE(indexed, nullptr);
  CPDF_ColorSpace* cmyk = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICECMYK);
  EXPECT_EQ(indexed->AdjustConversionDepth(true), 1);
  EXPECT_EQ(cmyk->AdjustConversionDepth(false), 0);
  EXPECT_EQ(indexed->AdjustConversionDepth(false), 0);
}

}  // namespace
