#include "xfa/model/dom/cxfa_measurement.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Narrow(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

CXFA_Measurement Parsed(const std::string& text) {
  const std::u16string wide = Wide(text);
  CXFA_Measurement m;
  m.Parse(CKL_WideStringView(std::u16string_view(wide)));
  return m;
}

TEST(MeasurementTest, ParseKeepsTheTruncatedThousandths) {
  struct Case {
    const char* text;
    KL_INT32 thousandths;
    XFA_Unit unit;
  };
  const Case cases[] = {
      {"10pt", 9999, XFA_UNIT_Pt},
      {"0.25mm", 249, XFA_UNIT_Mm},
      {"=5", 4999, XFA_UNIT_None},
      {"50%", 49999, XFA_UNIT_Percent},
      {"", 0, XFA_UNIT_None},
      {"pt", 0, XFA_UNIT_Pt},
      {"-2in", -1999, XFA_UNIT_In},
      {"3em", 2999, XFA_UNIT_Em},
      {"1cm", 999, XFA_UNIT_Cm},
      {"1pc", 999, XFA_UNIT_Pc},
      {"1mp", 999, XFA_UNIT_Mp},
      {"1px", 999, XFA_UNIT_None},
      {"1 pt", 999, XFA_UNIT_None},
      {"1PT", 999, XFA_UNIT_None},
      // The number reader takes no exponent: "e3pt" is no unit.
      {"1e3pt", 999, XFA_UNIT_None},
      {"=", 0, XFA_UNIT_None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CXFA_Measurement m = Parsed(c.text);
    EXPECT_EQ(c.thousandths, m.GetThousandths());
    EXPECT_EQ(c.unit, m.GetUnit());
  }
  EXPECT_EQ(0, Parsed("").GetWord());
}

TEST(MeasurementTest, LargeMagnitudesLoseTheirTopBits) {
  // 28 bits of thousandths: 134217.728 wraps to a negative value.
  EXPECT_GT(Parsed("134217pt").GetThousandths(), 134216000);
  EXPECT_LT(Parsed("134218pt").GetThousandths(), 0);
  EXPECT_EQ(XFA_UNIT_Pt, Parsed("134218pt").GetUnit());
}

TEST(MeasurementTest, UnitFromString) {
  const struct {
    const char16_t* text;
    XFA_Unit unit;
  } cases[] = {{u"mm", XFA_UNIT_Mm},  {u"pt", XFA_UNIT_Pt},     {u"in", XFA_UNIT_In},
               {u"cm", XFA_UNIT_Cm},  {u"pc", XFA_UNIT_Pc},     {u"mp", XFA_UNIT_Mp},
               {u"em", XFA_UNIT_Em},  {u"%", XFA_UNIT_Percent}, {u"", XFA_UNIT_None},
               {u"p", XFA_UNIT_None}, {u"ptx", XFA_UNIT_None},  {u"%%", XFA_UNIT_None}};
  for (const auto& c : cases) EXPECT_EQ(c.unit, XFA_GetUnitFromString(c.text));
}

TEST(MeasurementTest, ToStringAndToUnit) {
  CKL_WideString text;
  EXPECT_TRUE(Parsed("10pt").ToString(text));
  EXPECT_EQ("9.999000pt", Narrow(text));
  EXPECT_TRUE(Parsed("50%").ToString(text));
  EXPECT_EQ("49.999000%", Narrow(text));
  EXPECT_FALSE(Parsed("5").ToString(text));
  EXPECT_EQ("4.999000", Narrow(text));
  EXPECT_FALSE(CXFA_Measurement(90000, XFA_UNIT_Angle).ToString(text));
  EXPECT_EQ("90.000000", Narrow(text));

  KL_FLOAT value = -1;
  EXPECT_TRUE(CXFA_Measurement(1000, XFA_UNIT_In).ToUnit(XFA_UNIT_Pt, value));
  EXPECT_FLOAT_EQ(72.0f, value);
  EXPECT_TRUE(CXFA_Measurement(72000, XFA_UNIT_Pt).ToUnit(XFA_UNIT_In, value));
  EXPECT_NEAR(1.0f, value, 1e-6);
  EXPECT_FALSE(CXFA_Measurement(10000, XFA_UNIT_Percent).ToUnit(XFA_UNIT_Pt, value));
  EXPECT_EQ(0.0f, value);
  EXPECT_FALSE(CXFA_Measurement(1000, XFA_UNIT_Pt).ToUnit(XFA_UNIT_Em, value));
  EXPECT_TRUE(CXFA_Measurement(1500, XFA_UNIT_Em).ToUnit(XFA_UNIT_Em, value));
  EXPECT_FLOAT_EQ(1.5f, value);
}

// Random texts against the single-precision model in measurement_model.py.
TEST(MeasurementTest, AgreesWithTheModel) {
  std::ifstream in(PAGORY_TEST_DATA "/measurements.txt");
  ASSERT_TRUE(in) << "measurements.txt missing";
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    ASSERT_EQ(14u, fields.size()) << line;
    SCOPED_TRACE(fields[0]);
    const CXFA_Measurement m = Parsed(fields[0]);
    EXPECT_EQ(std::stol(fields[1]), m.GetWord());
    CKL_WideString text;
    EXPECT_EQ(fields[3] == "1", m.ToString(text));
    EXPECT_EQ(fields[2], Narrow(text));
    for (int unit = 0; unit < 10; ++unit) {
      KL_FLOAT value = 0;
      const bool ok = m.ToUnit(static_cast<XFA_Unit>(unit), value);
      const std::string& expected = fields[4 + unit];
      EXPECT_EQ(std::stoul(expected.substr(0, 8), nullptr, 16), std::bit_cast<std::uint32_t>(value))
          << "unit " << unit;
      EXPECT_EQ(expected.substr(9) == "1", ok) << "unit " << unit;
    }
    ++lines;
  }
  EXPECT_EQ(1000, lines);
}

}  // namespace
