// The arithmetic of the measuring tools: angles, the truncated polygon
// area, the scale conversions and their texts, Shift snapping, the
// crossing and degenerate-vertex refusals of the Area tool, and the
// "Measure" dictionary written into an annotation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/objects/tests/app_test_fakes.h"
#include "markup/drawing/measure/reader_measuredict.h"
#include "markup/drawing/measure/reader_measuremath.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace measuremath_test {
namespace {

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

CKL_ArrayTemplate<CKL_PointF> Points(std::initializer_list<CKL_PointF> list) {
  CKL_ArrayTemplate<CKL_PointF> points;
  for (const CKL_PointF& p : list) EXPECT_TRUE(points.Add(p));
  return points;
}

TEST(MeasureMath, Angles) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2, x3, y3;
    double degrees;
  } cases[] = {
      // The Distance tool's ray to (start.x + 1, start.y).
      {"leftward-line", 101, 50, 100, 50, 40, 50, 180},
      {"rightward-line", 101, 50, 100, 50, 160, 50, 0},
      {"right-angle", 10, 0, 0, 0, 0, 10, 90},
      {"diagonal", 1, 0, 0, 0, 5, 5, 45},
      {"empty-ray", 0, 0, 0, 0, 5, 5, 0},
      {"below-half-degree", 1000, 0, 0, 0, 1000, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long double angle = Reader_MeasureAngle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    EXPECT_FALSE(std::isnan(static_cast<double>(angle)));
    EXPECT_NEAR(static_cast<double>(angle), c.degrees, 0.01);
  }
  EXPECT_EQ(Utf8(Reader_MeasureAngleText(nullptr, Reader_MeasureAngle(101, 50, 100, 50, 40, 50))),
            "180.00");
  EXPECT_EQ(Utf8(Reader_MeasureAngleText(nullptr, Reader_MeasureAngle(101, 50, 100, 50, 160, 50))),
            "0");
}

TEST(MeasureMath, PageAnglesAnyDistanceFromTheOrigin) {
  // The area tool's angle at its last vertex, of page points: truncated
  // as the window points are, also on a page whose box starts at 3.2e9,
  // past what a 32-bit integer holds.
  struct Case {
    const char* name;
    float origin;
  } cases[] = {{"page", 0}, {"far-page", 3.2e9f}, {"far-negative-page", -3.2e9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float o = c.origin;
    EXPECT_NEAR(static_cast<double>(Reader_MeasurePageAngle({o + 1024, o}, {o, o}, {o, o + 1024})),
                90, 0.01);
    EXPECT_NEAR(
        static_cast<double>(Reader_MeasurePageAngle({o + 1024, o}, {o, o}, {o + 1024, o + 1024})),
        45, 0.01);
  }
  EXPECT_NEAR(static_cast<double>(Reader_MeasurePageAngle({10.9f, 0}, {0.5f, 0}, {0.7f, 10})), 90,
              0.01);
  const float inf = std::numeric_limits<float>::infinity();
  for (const CKL_PointF far : {CKL_PointF{3e38f, -3e38f}, CKL_PointF{inf, 0},
                               CKL_PointF{std::numeric_limits<float>::quiet_NaN(), 5}}) {
    const long double angle = Reader_MeasurePageAngle({0, 0}, far, {5, 5});
    EXPECT_TRUE(std::isfinite(static_cast<double>(angle)));
  }
}

TEST(MeasureMath, PolygonAreaTruncatesCoordinates) {
  EXPECT_DOUBLE_EQ(static_cast<double>(Reader_PolygonArea(
                       Points({{0.5f, 0}, {10.9f, 0}, {10.9f, 10}, {0.5f, 10}}))),
                   100);
  // Either winding gives the same area; a square of 72 page units.
  EXPECT_DOUBLE_EQ(
      static_cast<double>(Reader_PolygonArea(Points({{0, 0}, {0, 72}, {72, 72}, {72, 0}}))), 5184);
  EXPECT_DOUBLE_EQ(static_cast<double>(Reader_PolygonArea(Points({}))), 0);
  // Halves survive: a right triangle of legs 3 and 3.
  EXPECT_DOUBLE_EQ(static_cast<double>(Reader_PolygonArea(Points({{0, 0}, {3, 0}, {0, 3}}))), 4.5);
}

TEST(MeasureMath, PolygonAreaOfAPageFarFromTheOrigin) {
  // A page whose box starts at 3.2e9: the products of the coordinates
  // pass 64 bits, the area of a square of 65536 units does not.
  const float o = 3.2e9f, s = 65536;
  EXPECT_DOUBLE_EQ(static_cast<double>(Reader_PolygonArea(
                       Points({{o, o}, {o + s, o}, {o + s, o + s}, {o, o + s}}))),
                   65536.0 * 65536.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(Reader_PolygonArea(
                       Points({{-o, -o}, {-o, -o + s}, {-o + s, -o + s}, {-o + s, -o}}))),
                   65536.0 * 65536.0);
  // Coordinates no integer holds give a number, not an overflow.
  const float inf = std::numeric_limits<float>::infinity();
  for (const CKL_PointF far : {CKL_PointF{3e38f, -3e38f}, CKL_PointF{inf, 0},
                               CKL_PointF{std::numeric_limits<float>::quiet_NaN(), 5}}) {
    const long double area = Reader_PolygonArea(Points({{0, 0}, far, {5, 5}}));
    EXPECT_TRUE(std::isfinite(static_cast<double>(area)));
    EXPECT_GE(static_cast<double>(area), 0);
  }
}

TEST(MeasureMath, ConversionsAndTexts) {
  struct Case {
    const char* name;
    CReader_MeasureScale scale;
    double length;
    const char* unit;
    const char* text;
  } cases[] = {
      {"inch-to-ft", {1, 1, 1}, 144, "ft", "2.00 ft"},
      {"picas", {1, 1, Reader_MeasurePageUnitFactor(4)}, 72, "p", "5.90 p"},
      {"cm-to-m", {1, 1, Reader_MeasurePageUnitFactor(3)}, 72, "m", "2.54 m"},
      {"ratio-a-zero", {0, 1, 1}, 144, "ft", "0.00 ft"},
      {"custom-unit", {1, 2, 1}, 72, "", "2.00 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double value = Reader_MeasureConvertLength(c.length, c.scale);
    EXPECT_EQ(Utf8(Reader_MeasureLengthText(nullptr, value, CKL_WideString::FromUTF8(c.unit))),
              c.text);
  }
  const CReader_MeasureScale cm{1, 1, 2.54f};
  EXPECT_EQ(Utf8(Reader_MeasureAreaText(nullptr, Reader_MeasureConvertArea(5184, cm), u"sq", u"m")),
            "6.45 sq m");
  EXPECT_DOUBLE_EQ(Reader_MeasureConvertArea(5184, CReader_MeasureScale{0, 1, 1}), 0);

  struct FactorCase {
    int index;
    float factor;
  } factors[] = {{0, 72}, {1, 1}, {2, 25.4f}, {3, 2.54f}, {4, 5.9f}, {-1, 1}, {9, 1}};
  for (const FactorCase& c : factors)
    EXPECT_FLOAT_EQ(Reader_MeasurePageUnitFactor(c.index), c.factor) << c.index;
}

TEST(MeasureMath, LeadingNumber) {
  struct Case {
    const char16_t* text;
    float value;
  } cases[] = {{u"1", 1},   {u"1.5", 1.5f},  {u"12abc", 12}, {u".", 0},  {u"", 0},
               {u"abc", 0}, {u".25", 0.25f}, {u"-2", -2},    {u"1,5", 1}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Reader_MeasureLeadingNumber(c.text), c.value) << Utf8(c.text);
}

TEST(MeasureMath, DecimalCommaLanguagesLocalizeTheTexts) {
  app_test::LanguageDir languages;
  struct Case {
    int language;
    const char* length;
    const char* area;
  } cases[] = {{49014, "2,00 ft", "6,45 sq m"},
               {0, "2.00 ft", "6.45 sq m"},
               {49016, "2,00 ft", "6,45 sq m"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    languages.Activate(c.language);
    app_test::AppFixture fixture;
    EXPECT_EQ(Utf8(Reader_MeasureLengthText(&fixture.app, 2, u"ft")), c.length);
    EXPECT_EQ(Utf8(Reader_MeasureAreaText(&fixture.app, 6.4516, u"sq", u"m")), c.area);
  }
}

TEST(MeasureMath, SnapTo45Degrees) {
  const POINT base{100, 100};
  struct Case {
    const char* name;
    POINT in, out;
  } cases[] = {
      {"nine-right-five-up", {109, 95}, {107, 93}},
      {"nearly-horizontal", {110, 101}, {110, 100}},
      {"nearly-vertical-down", {101, 120}, {100, 120}},
      {"leftward", {90, 99}, {90, 100}},
      {"within-one-pixel", {101, 100}, {101, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const POINT out = Reader_MeasureSnapTo45(base, c.in);
    EXPECT_EQ(out.x, c.out.x);
    EXPECT_EQ(out.y, c.out.y);
  }
}

TEST(MeasureMath, CrossingSegments) {
  // A figure (0,0) (100,0) (100,100), then the rubber band at (0,100).
  const POINT figure[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  struct Case {
    const char* name;
    int count;
    POINT p;
    bool closing;
    bool crosses;
  } cases[] = {
      {"through-first-edge", 4, {50, -50}, false, true},
      {"stays-inside", 4, {50, 50}, false, false},
      {"too-few-points", 3, {50, -50}, false, false},
      {"not-longer-than-a-pixel", 4, {1, 100}, false, false},
      {"closing-skips-first-edge", 4, {50, -50}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reader_MeasureWindowSegmentCrosses(figure, c.count, c.p, c.closing), c.crosses);
  }
  EXPECT_FALSE(Reader_MeasureWindowSegmentCrosses(nullptr, 4, POINT{1, 1}, false));
}

TEST(MeasureMath, DegenerateThirdVertex) {
  struct Case {
    const char* name;
    CKL_PointF p;
    bool refused;
  } cases[] = {
      {"in-line-vertically", {10, 80}, true},
      {"off-the-line", {20, 80}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two vertices and the rubber-band point, which sits on the press.
    const auto points = Points({{10, 10}, {10, 50}, c.p});
    EXPECT_EQ(Reader_IsDegenerateThirdVertexOf(points, c.p), c.refused);
  }
  // Along the other axis, and only with exactly three list points.
  EXPECT_TRUE(
      Reader_IsDegenerateThirdVertexOf(Points({{10, 10}, {50, 10}, {80, 10}}), CKL_PointF{80, 10}));
  EXPECT_FALSE(Reader_IsDegenerateThirdVertexOf(Points({{10, 10}, {10, 80}}), CKL_PointF{10, 80}));
}

TEST(MeasureMath, NearFirstVertex) {
  const CKL_PointF first{100, 100};
  struct Case {
    CKL_PointF p;
    bool near;
  } cases[] = {{{106, 94}, true}, {{106.9f, 100}, true}, {{107, 100}, false}, {{100, 93}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Reader_MeasureNearFirstVertex(first, c.p), c.near) << c.p.x << "," << c.p.y;
}

std::string KeysOf(const CPDF_Dictionary* dict) {
  std::string keys;
  KL_POSITION position = dict->FirstPosition();
  while (position) {
    CKL_ByteString key;
    dict->NextEntry(position, key);
    keys += std::string(static_cast<const char*>(key)) + " ";
  }
  return keys;
}

struct DictDeleter {
  void operator()(CPDF_Dictionary* dict) const { dict->Release(); }
};

TEST(MeasureDict, WritesRatioUnitsAndConversion) {
  std::unique_ptr<CPDF_Dictionary, DictDeleter> annot(CPDF_Dictionary::Create());
  ASSERT_TRUE(annot);
  const CReader_MeasureRatioTexts texts{u"1", u"inch", u"1", u"ft"};
  ASSERT_TRUE(Reader_WriteMeasureDict(annot.get(), texts, CReader_MeasureScale{1, 1, 1}));
  CPDF_Dictionary* measure = annot->GetDict("Measure");
  ASSERT_NE(measure, nullptr);
  EXPECT_EQ(KeysOf(measure), "A D R X Type SubType ");
  EXPECT_EQ(std::string(static_cast<const char*>(measure->GetString("Type"))), "Measure");
  EXPECT_EQ(std::string(static_cast<const char*>(measure->GetString("SubType"))), "RL");
  EXPECT_EQ(std::string(static_cast<const char*>(measure->GetString("R"))), "1 inch = 1 ft");
  for (const char* key : {"A", "D", "X"}) {
    SCOPED_TRACE(key);
    CPDF_Array* array = measure->GetArray(key);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->GetCount(), 1);
    CPDF_Dictionary* format = array->GetDict(0);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(KeysOf(format), "C U RD RT SS ");
    EXPECT_EQ(std::string(static_cast<const char*>(format->GetString("U"))), "ft");
    EXPECT_EQ(std::string(static_cast<const char*>(format->GetString("RD"))), ".");
    EXPECT_NEAR(format->GetNumber("C"), std::string(key) == "X" ? 1.0 / 72 : 1.0, 1e-6);
  }
}

TEST(MeasureDict, ReusesAnExistingDictionaryInEntryOrder) {
  std::unique_ptr<CPDF_Dictionary, DictDeleter> annot(CPDF_Dictionary::Create());
  ASSERT_TRUE(annot);
  CPDF_Dictionary* old = CPDF_Dictionary::Create();
  ASSERT_NE(old, nullptr);
  old->PutName("SubType", "RL");
  old->PutName("Type", "Measure");
  old->PutString("R", "old");
  old->PutInteger("O", 7);
  annot->Put("Measure", old);
  const CReader_MeasureRatioTexts texts{u"2", u"cm", u"1", u"m"};
  ASSERT_TRUE(Reader_WriteMeasureDict(annot.get(), texts, CReader_MeasureScale{2, 1, 2.54f}));
  CPDF_Dictionary* measure = annot->GetDict("Measure");
  EXPECT_EQ(measure, old);
  EXPECT_EQ(measure->GetInteger("O"), 7);
  EXPECT_EQ(KeysOf(measure), "A D R X Type SubType O ");
  EXPECT_EQ(std::string(static_cast<const char*>(measure->GetString("R"))), "2 cm = 1 m");
  EXPECT_NEAR(measure->GetArray("X")->GetDict(0)->GetNumber("C"), 2.54 / 2 / 72, 1e-6);
}

TEST(MeasureDict, ZeroRatioStoresAFiniteFactorAndWideUnitsStayText) {
  std::unique_ptr<CPDF_Dictionary, DictDeleter> annot(CPDF_Dictionary::Create());
  ASSERT_TRUE(annot);
  const CReader_MeasureRatioTexts texts{u"0", u"inch", u"1", u"\u043c"};
  ASSERT_TRUE(Reader_WriteMeasureDict(annot.get(), texts, CReader_MeasureScale{0, 1, 1}));
  CPDF_Dictionary* measure = annot->GetDict("Measure");
  ASSERT_NE(measure, nullptr);
  EXPECT_EQ(measure->GetArray("X")->GetDict(0)->GetNumber("C"), 0.0f);
  EXPECT_EQ(Utf8(measure->GetArray("D")->GetDict(0)->GetWideText("U")), "\xD0\xBC");
  EXPECT_EQ(Utf8(measure->GetWideText("R")), "0 inch = 1 \xD0\xBC");
  EXPECT_FALSE(Reader_WriteMeasureDict(nullptr, texts, CReader_MeasureScale{}));
}

}  // namespace
}  // namespace measuremath_test
