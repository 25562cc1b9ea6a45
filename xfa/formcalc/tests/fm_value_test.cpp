// Values: conversions, null tests, comparison, the operators and the text
// forms of numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "xfa/formcalc/cformcalc_value.h"
#include "xfa/formcalc/fm_numtext.h"
#include "xfa/formcalc/fm_operators.h"
#include "xfa/formcalc/tests/fm_assembler.h"

namespace {

// A value described in one token: "unset", "null", "true", "false", a
// number, or a text in single quotes.
std::unique_ptr<CFormcalc_Value> Make(const std::string& token) {
  auto value = std::make_unique<CFormcalc_Value>();
  if (token == "unset") {
  } else if (token == "null") {
    value->SetNull();
  } else if (token == "true" || token == "false") {
    value->SetBoolean(token == "true");
  } else if (token == "nan") {
    value->SetNumber(std::numeric_limits<double>::quiet_NaN());
  } else if (token[0] == '\'') {
    value->SetString(U16(token.substr(1, token.size() - 2)));
  } else {
    value->SetNumber(std::stod(token));
  }
  return value;
}

std::string Text(const CFormcalc_Value& value) { return U8(value.ToStringValue().View()); }

std::string Describe(const CFormcalc_Value& value) {
  switch (value.Type()) {
    case FM_VT_NULL:
      return "null";
    case FM_VT_NUMBER:
      return "number " + Text(value);
    case FM_VT_BOOLEAN:
      return value.Boolean() ? "boolean true" : "boolean false";
    default:
      return "type " + std::to_string(value.Type());
  }
}

TEST(FormcalcValueTest, Conversions) {
  struct Case {
    const char* value;
    double number;
    int boolean;
    const char* text;
  };
  const Case cases[] = {
      {"unset", 9221120237041090560.0, 0, "undefine"},
      {"null", 0, 0, ""},
      {"true", 1, 1, "true"},
      {"false", 0, 0, "false"},
      {"'1'", 1, 1, "1"},
      {"'abc'", 0, 0, "abc"},
      {"'0'", 0, 0, "0"},
      {"'2x'", 2, 1, "2x"},
      {"'3abc'", 3, 1, "3abc"},
      {"'  -1.5e2z'", -150, 1, "  -1.5e2z"},
      {"'0x1A'", 0, 0, "0x1A"},
      {"'inf'", 0, 0, "inf"},
      {"0.5", 0.5, 1, "0.5"},
      {"-2.25", -2.25, 1, "-2.25"},
      {"1e20", 1e20, 1, "100000000000000000000"},
      {"4e-13", 4e-13, 1, "0"},
      {"nan", NAN, 0, "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto value = Make(c.value);
    if (std::isnan(c.number)) {
      EXPECT_TRUE(std::isnan(value->ToNumber()));
    } else {
      EXPECT_EQ(value->ToNumber(), c.number);
    }
    EXPECT_EQ(value->ToBoolean(), c.boolean);
    EXPECT_EQ(Text(*value), c.text);
  }
}

TEST(FormcalcValueTest, NumberTextForms) {
  EXPECT_EQ(U8(FM_FormatNumber(1.0 / 3)), "0.333333333333");
  EXPECT_EQ(U8(FM_FormatNumber(1)), "1");
  EXPECT_EQ(U8(FM_FormatNumber(-0.0)), "-0");
  EXPECT_EQ(U8(FM_FormatNumber(INFINITY)), "inf");
  EXPECT_EQ(U8(FM_FormatNumber(-INFINITY)), "-inf");
  std::string hundred = U8(FM_FormatNumber(1e100));
  EXPECT_EQ(hundred.size(), 100u);
  EXPECT_EQ(hundred.substr(0, 10), "1000000000");
  // 99 characters before the point: the point and decimals do not fit.
  std::string long_text = U8(FM_FormatNumber(1.5e98));
  EXPECT_EQ(long_text.size(), 99u);
  EXPECT_EQ(long_text.substr(0, 2), "15");

  EXPECT_EQ(U8(FM_FormatDecimal(1.5, 3)), "1.500");
  EXPECT_EQ(U8(FM_FormatDecimal(2.5, 0)), "2");
  EXPECT_EQ(U8(FM_FormatDecimal(2.5, 2)), "2.50");
  EXPECT_EQ(U8(FM_FormatDecimal(0.1234567, 10)), "0.1234570000");
  EXPECT_EQ(U8(FM_FormatDecimal(0.126, 2)), "0.12");
  EXPECT_EQ(U8(FM_FormatDecimal(1, 40)), "1.000000000000");

  CFormcalc_Value decimal;
  decimal.SetDecimal(1.5, 3);
  EXPECT_EQ(Text(decimal), "1.500");
  EXPECT_TRUE(decimal.ToBoolean());
}

TEST(FormcalcValueTest, ParseNumberReadsOnlyTheLeadingNumber) {
  struct Case {
    const char* text;
    double number;
  };
  const Case cases[] = {
      {"", 0},
      {"  12", 12},
      {"+7", 7},
      {"-.5", -0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1e", 1},
      {"1e+", 1},
      {"2E-2x", 0.02},
      {"0x1A", 0},
      {"nan", 0},
      {"inf", 0},
      {"-", 0},
      {".", 0},
      {"\t\n3", 3},
      {"1e999", INFINITY},
      {"-1e999", -INFINITY},
      {"1e-999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FM_ParseNumber(U16(c.text)), c.number);
  }
}

TEST(FormcalcValueTest, ToInt32Saturates) {
  EXPECT_EQ(FM_ToInt32(NAN), 0);
  EXPECT_EQ(FM_ToInt32(1e20), INT32_MAX);
  EXPECT_EQ(FM_ToInt32(-1e20), INT32_MIN);
  EXPECT_EQ(FM_ToInt32(-1.9), -1);
  EXPECT_EQ(FM_ToInt32(2147483647.5), INT32_MAX);
}

TEST(FormcalcValueTest, NullTests) {
  CFormcalc_Value empty_array;
  empty_array.SetArray(new CFormcalc_ValueList);
  EXPECT_FALSE(empty_array.IsNull());
  EXPECT_FALSE(empty_array.IsNullDeep());

  CFormcalc_Value nulls;
  for (int i = 0; i < 2; ++i) nulls.ArrayAppend(Make("null").release());
  EXPECT_FALSE(nulls.IsNull());
  EXPECT_TRUE(nulls.IsNullDeep());
  nulls.ArrayAppend(Make("1").release());
  EXPECT_FALSE(nulls.IsNullDeep());

  EXPECT_FALSE(Make("unset")->IsNull());
  EXPECT_FALSE(Make("''")->IsNull());
  EXPECT_TRUE(Make("null")->IsNull());

  CFormcalc_Value no_object;
  no_object.SetObject(nullptr);
  EXPECT_TRUE(no_object.IsNull());
  EXPECT_EQ(no_object.ToNumber(), 0);

  CFormcalc_Value dangling;
  dangling.SetReference(nullptr);
  EXPECT_TRUE(dangling.IsNull());
  EXPECT_EQ(Text(dangling), "");
}

TEST(FormcalcValueTest, Compare) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  const Case cases[] = {
      {"1.9", "1.2", 0},   {"2", "1", 1},         {"1", "2", -1},    {"null", "''", 1},
      {"null", "null", 0}, {"'abc'", "'abc'", 0}, {"'1.0'", "1", 1}, {"'a'", "'b'", -1},
      {"true", "1", 0},    {"unset", "unset", 1}, {"nan", "5", 0},   {"1e20", "0", INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(Make(c.a)->Compare(*Make(c.b)), c.result);
  }
}

TEST(FormcalcValueTest, BinaryOperators) {
  struct Case {
    FM_BinaryOperator op;
    const char* left;
    const char* right;
    const char* result;
  };
  const Case cases[] = {
      {FM_OP_ADD, "unset", "1", "number 9221120237041090560"},
      {FM_OP_ADD, "'1'", "'2'", "number 3"},
      {FM_OP_MUL, "'abc'", "2", "number 0"},
      {FM_OP_ADD, "'3abc'", "0", "number 3"},
      {FM_OP_ADD, "null", "null", "null"},
      {FM_OP_AND, "null", "null", "null"},
      {FM_OP_ADD, "null", "1", "number 1"},
      {FM_OP_DIV, "10", "0", "number inf"},
      {FM_OP_DIV, "0", "0", "number -nan"},
      {FM_OP_SUB, "5", "true", "number 4"},
      {FM_OP_OR, "'abc'", "'2x'", "boolean true"},
      {FM_OP_AND, "1", "0", "boolean false"},
      {FM_OP_LT, "1", "2", "boolean true"},
      {FM_OP_GE, "1", "2", "boolean false"},
      {FM_OP_LT, "nan", "1", "boolean true"},
      {FM_OP_LE, "1", "nan", "boolean true"},
      {FM_OP_GT, "nan", "1", "boolean false"},
      {FM_OP_GE, "nan", "nan", "boolean false"},
      {FM_OP_EQ, "null", "null", "number 1"},
      {FM_OP_NE, "null", "1", "number 1"},
      {FM_OP_EQ, "'abc'", "'abc'", "number 1"},
      {FM_OP_EQ, "'10'", "10", "number 1"},
      {FM_OP_EQ, "'1.0'", "1", "number 0"},
      {FM_OP_EQ, "nan", "3", "number 1"},
      {FM_OP_NE, "nan", "3", "number 0"},
      {FM_OP_EQ, "1.9", "1.2", "number 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " op " + std::to_string(c.op) + " " + c.right);
    CFormcalc_Value result;
    ASSERT_TRUE(FM_BinaryOperation(c.op, *Make(c.left), *Make(c.right), &result, nullptr));
    EXPECT_EQ(Describe(result), c.result);
  }
}

TEST(FormcalcValueTest, ArrayOperandsAreRefused) {
  CFormcalc_Value array;
  array.ArrayAppend(Make("1").release());
  CFormcalc_Value result;
  result.SetNumber(7);
  for (FM_BinaryOperator op : {FM_OP_ADD, FM_OP_EQ, FM_OP_AND}) {
    EXPECT_FALSE(FM_BinaryOperation(op, array, *Make("1"), &result, nullptr));
    EXPECT_FALSE(FM_BinaryOperation(op, *Make("1"), array, &result, nullptr));
  }
  EXPECT_EQ(result.Number(), 7);
}

TEST(FormcalcValueTest, EqualityFollowsReferences) {
  CFormcalc_Value x, y;
  x.SetNumber(5);
  y.SetNumber(5);
  CFormcalc_Value ref_x1, ref_x2, ref_y, ref_ref_x, no_target;
  ref_x1.SetReference(&x);
  ref_x2.SetReference(&x);
  ref_y.SetReference(&y);
  ref_ref_x.SetReference(&ref_x1);
  no_target.SetReference(nullptr);
  auto equals = [](const CFormcalc_Value& a, const CFormcalc_Value& b) {
    CFormcalc_Value result;
    FM_BinaryOperation(FM_OP_EQ, a, b, &result, nullptr);
    return result.Number();
  };
  EXPECT_EQ(equals(ref_x1, ref_x2), 1);
  EXPECT_EQ(equals(ref_ref_x, ref_x2), 1);
  EXPECT_EQ(equals(ref_x1, ref_y), 0);
  EXPECT_EQ(equals(ref_x1, no_target), 0);
  EXPECT_EQ(equals(no_target, no_target), 1);
  // One reference and one plain value compare the values.
  EXPECT_EQ(equals(ref_y, x), 1);
  CFormcalc_Value result;
  FM_BinaryOperation(FM_OP_NE, ref_x1, ref_x2, &result, nullptr);
  EXPECT_EQ(result.Number(), 0);
}

TEST(FormcalcValueTest, UnaryOperators) {
  CFormcalc_Value result;
  FM_UnaryOperation(FM_OP_NEGATE, *Make("'3abc'"), &result);
  EXPECT_EQ(result.Number(), -3);
  FM_UnaryOperation(FM_OP_PLUS, *Make("true"), &result);
  EXPECT_EQ(result.Number(), 1);
  FM_UnaryOperation(FM_OP_NOT, *Make("nan"), &result);
  EXPECT_EQ(result.Number(), 1);
  FM_UnaryOperation(FM_OP_NOT, *Make("'2'"), &result);
  EXPECT_EQ(result.Number(), 0);
  FM_UnaryOperation(FM_OP_NOT, *Make("null"), &result);
  EXPECT_EQ(result.Number(), 1);
}

TEST(FormcalcValueTest, CopyAndStoreRules) {
  CFormcalc_Value array;
  array.ArrayAppend(Make("'first'").release());
  array.ArrayAppend(Make("2").release());

  CFormcalc_Value copy;
  copy.Assign(array);
  ASSERT_EQ(copy.ArrayCount(), 2);
  EXPECT_NE(copy.ArrayItem(0), array.ArrayItem(0));
  EXPECT_EQ(Text(*copy.ArrayItem(0)), "first");

  // Storing an array keeps its first item; an empty array stays an array.
  CFormcalc_Value stored;
  stored.Set(&array);
  EXPECT_EQ(Describe(stored), "type 4");
  EXPECT_EQ(Text(stored), "first");
  CFormcalc_Value empty;
  empty.SetArray(nullptr);
  stored.Set(&empty);
  EXPECT_EQ(stored.Type(), FM_VT_ARRAY);
  EXPECT_EQ(stored.ArrayCount(), 0);

  // A reference destination writes through to a non-null target, and is
  // itself overwritten when the target is null.
  CFormcalc_Value target;
  target.SetNumber(1);
  CFormcalc_Value ref;
  ref.SetReference(&target);
  ref.Set(Make("9").get());
  EXPECT_EQ(target.Number(), 9);
  EXPECT_EQ(ref.Type(), FM_VT_REFERENCE);
  target.SetNull();
  ref.Set(Make("4").get());
  EXPECT_EQ(target.Type(), FM_VT_NULL);
  EXPECT_EQ(Describe(ref), "number 4");

  // A reference source makes the destination a reference to its target.
  CFormcalc_Value plain;
  CFormcalc_Value source;
  source.SetReference(&target);
  plain.Set(&source);
  EXPECT_EQ(plain.Target(), &target);

  // Self-assignment and copying an item of itself are safe.
  array.Assign(array);
  array.Assign(*array.ArrayItem(1));
  EXPECT_EQ(Describe(array), "number 2");
}

TEST(FormcalcValueTest, ValueListGrowsExactly) {
  CFormcalc_ValueList list;
  CFormcalc_Value a, b;
  EXPECT_EQ(list.Add(&a), 1);
  EXPECT_EQ(list.GetCapacity(), 1);
  EXPECT_EQ(list.Add(&b), 2);
  EXPECT_EQ(list.GetCapacity(), 2);
  EXPECT_EQ(list.Reserve(3), 0);
  EXPECT_EQ(list.GetCapacity(), 5);
  EXPECT_EQ(list.GetAt(4), nullptr);
  EXPECT_EQ(list.GetAt(5), nullptr);
  EXPECT_EQ(list.Pop(), &b);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(FormcalcValueTest, StringOperations) {
  CFormcalc_String absent;
  CFormcalc_String empty(u"");
  EXPECT_EQ(absent.Compare(empty), 0);
  EXPECT_EQ(absent.Compare(CFormcalc_String(u"a")), -1);
  CFormcalc_String text(u"HeLLo");
  text.MakeLower();
  EXPECT_EQ(U8(text.View()), "hello");
  EXPECT_TRUE(text.Mid(5, 1).IsAbsent());
  EXPECT_EQ(U8(text.Mid(3, 10).View()), "lo");
  EXPECT_EQ(text.GetAt(9), 0);
  text.AppendChar(0);
  text.Append(u"hidden");
  EXPECT_EQ(U8(text.View()), "hello");
}

}  // namespace
