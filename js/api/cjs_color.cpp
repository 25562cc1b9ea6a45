#include "js/api/cjs_color.h"

void CJS_Color::ConvertColorToArray(const CPWL_Color& color, CJS_ArrayValue& array) {
  const char16_t* name = nullptr;
  int components = 0;
  switch (color.type) {
    case PWL_COLORTYPE_TRANSPARENT:
      name = u"T";
      break;
    case PWL_COLORTYPE_GRAY:
      name = u"G";
      components = 1;
      break;
    case PWL_COLORTYPE_RGB:
      name = u"RGB";
      components = 3;
      break;
    case PWL_COLORTYPE_CMYK:
      name = u"CMYK";
      components = 4;
      break;
    default:
      return;
  }
  array.SetElement(0, CJS_TypedValue::FromWideString(CKL_WideString(name)));
  const KL_FLOAT values[] = {color.c1, color.c2, color.c3, color.c4};
  for (int i = 0; i < components; ++i)
    array.SetElement(i + 1, CJS_TypedValue::FromDouble(values[i]));
}

void CJS_Color::ConvertArrayToColor(const CJS_ArrayValue& array, CPWL_Color& color) {
  const uint32_t length = array.GetLength();
  if (length == 0) return;
  CJS_TypedValue element;
  array.GetElement(0, element);
  const CKL_WideString name = element.ToWideString();
  auto component = [&array, length](uint32_t index) -> KL_FLOAT {
    if (index >= length) return 0;
    CJS_TypedValue value;
    array.GetElement(index, value);
    return static_cast<KL_FLOAT>(value.ToDouble());
  };
  if (name == u"T") {
    color = CPWL_Color(PWL_COLORTYPE_TRANSPARENT);
  } else if (name == u"G") {
    color = CPWL_Color(PWL_COLORTYPE_GRAY, component(1));
  } else if (name == u"RGB") {
    color = CPWL_Color(PWL_COLORTYPE_RGB, component(1), component(2), component(3));
  } else if (name == u"CMYK") {
    color = CPWL_Color(PWL_COLORTYPE_CMYK, component(1), component(2), component(3), component(4));
  }
}
