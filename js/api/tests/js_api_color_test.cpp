// Script colour arrays to colour records and back.
#include <gtest/gtest.h>

#include "js/api/cjs_color.h"

namespace js_api_test {
namespace {

CJS_ArrayValue MakeArray(const char16_t* name, std::initializer_list<double> components) {
  CJS_ArrayValue array;
  if (name) array.SetElement(0, CJS_TypedValue::FromWideString(CKL_WideString(name)));
  uint32_t index = 1;
  for (double c : components) array.SetElement(index++, CJS_TypedValue::FromDouble(c));
  return array;
}

TEST(ColorArrays, ArraysToRecords) {
  struct Case {
    const char16_t* name;
    std::initializer_list<double> components;
    CPWL_Color expected;
  } cases[] = {
      {u"T", {0.5}, CPWL_Color(PWL_COLORTYPE_TRANSPARENT)},
      {u"G", {0.25}, CPWL_Color(PWL_COLORTYPE_GRAY, 0.25f)},
      {u"RGB", {1, 0, 0.5}, CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0.5f)},
      {u"RGB", {1}, CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0)},  // missing ones count 0
      {u"CMYK", {0.1, 0.2, 0.3, 0.4}, CPWL_Color(PWL_COLORTYPE_CMYK, 0.1f, 0.2f, 0.3f, 0.4f)},
      {u"HSV", {1, 1, 1}, CPWL_Color(7, 9, 9, 9, 9)},  // unchanged
      {nullptr, {}, CPWL_Color(7, 9, 9, 9, 9)},        // empty: unchanged
  };
  for (const Case& c : cases) {
    CPWL_Color color(7, 9, 9, 9, 9);
    CJS_Color::ConvertArrayToColor(MakeArray(c.name, c.components), color);
    EXPECT_EQ(color.type, c.expected.type);
    EXPECT_FLOAT_EQ(color.c1, c.expected.c1);
    EXPECT_FLOAT_EQ(color.c2, c.expected.c2);
    EXPECT_FLOAT_EQ(color.c3, c.expected.c3);
    EXPECT_FLOAT_EQ(color.c4, c.expected.c4);
  }
}

TEST(ColorArrays, RecordsToArrays) {
  struct Case {
    CPWL_Color color;
    uint32_t length;
    const char16_t* name;
  } cases[] = {
      {CPWL_Color(PWL_COLORTYPE_TRANSPARENT, 1), 1, u"T"},
      {CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f), 2, u"G"},
      {CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0.5f), 4, u"RGB"},
      {CPWL_Color(PWL_COLORTYPE_CMYK, 0, 0, 0, 1), 5, u"CMYK"},
      {CPWL_Color(9), 0, nullptr},
  };
  for (const Case& c : cases) {
    CJS_ArrayValue array;
    CJS_Color::ConvertColorToArray(c.color, array);
    ASSERT_EQ(array.GetLength(), c.length);
    if (!c.name) continue;
    CJS_TypedValue first;
    array.GetElement(0, first);
    EXPECT_EQ(first.ToWideString(), CKL_WideString(c.name));
    CPWL_Color back;
    CJS_Color::ConvertArrayToColor(array, back);
    EXPECT_EQ(back.type, c.color.type);
    if (c.color.type != PWL_COLORTYPE_TRANSPARENT) {
      EXPECT_FLOAT_EQ(back.c1, c.color.c1);
    }
  }
}

}  // namespace
}  // namespace js_api_test
