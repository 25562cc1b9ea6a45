#include "js/api/cjs_color.h"

#include "js/api/cjs_framework.h"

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

namespace cjs_color {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_ColorImpl, black),  JSAPI_PROPERTY(CJS_ColorImpl, blue),
    JSAPI_PROPERTY(CJS_ColorImpl, cyan),   JSAPI_PROPERTY(CJS_ColorImpl, dkGray),
    JSAPI_PROPERTY(CJS_ColorImpl, gray),   JSAPI_PROPERTY(CJS_ColorImpl, green),
    JSAPI_PROPERTY(CJS_ColorImpl, ltGray), JSAPI_PROPERTY(CJS_ColorImpl, magenta),
    JSAPI_PROPERTY(CJS_ColorImpl, red),    JSAPI_PROPERTY(CJS_ColorImpl, transparent),
    JSAPI_PROPERTY(CJS_ColorImpl, white),  JSAPI_PROPERTY(CJS_ColorImpl, yellow),
};

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_ColorImpl, convert, 2),
    JSAPI_METHOD(CJS_ColorImpl, equal, 2),
};

// A colour argument read into a record that starts transparent; false for
// a value that is no Array.
bool ReadColourArgument(const CJS_TypedValue& value, CPWL_Color& color) {
  CJS_ArrayValue array;
  if (!value.ConvertToArray(array)) return false;
  color = CPWL_Color(PWL_COLORTYPE_TRANSPARENT);
  CJS_Color::ConvertArrayToColor(array, color);
  return true;
}

KL_INT32 ColourTypeOfName(const CKL_ByteString& name) {
  if (name == "G") return PWL_COLORTYPE_GRAY;
  if (name == "RGB") return PWL_COLORTYPE_RGB;
  if (name == "CMYK") return PWL_COLORTYPE_CMYK;
  return PWL_COLORTYPE_TRANSPARENT;
}

bool WithinTolerance(KL_FLOAT a, KL_FLOAT b) {
  // The difference of two floats is exact in double.
  const double difference = static_cast<double>(a) - static_cast<double>(b);
  return difference > -0.0001 && difference < 0.0001;
}

}  // namespace cjs_color

std::span<const CJS_PropertySpec> CJS_Color::GetPropertyTable() { return cjs_color::kProperties; }
std::span<const CJS_MethodSpec> CJS_Color::GetMethodTable() { return cjs_color::kMethods; }

int CJS_Color::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, CJS_ColorImpl::kClassName, object_type,
                           JSApi_ConstructObject<CJS_Color, CJS_ColorImpl>, JSApi_DestructObject,
                           GetConstantTable(), GetPropertyTable(), GetMethodTable());
}

CJS_ColorImpl::CJS_ColorImpl(CJS_ObjectHolder* holder)
    : CJS_EmbedObj(holder),
      transparent_(PWL_COLORTYPE_TRANSPARENT),
      black_(PWL_COLORTYPE_GRAY, 0),
      white_(PWL_COLORTYPE_GRAY, 1),
      red_(PWL_COLORTYPE_RGB, 1, 0, 0),
      green_(PWL_COLORTYPE_RGB, 0, 1, 0),
      blue_(PWL_COLORTYPE_RGB, 0, 0, 1),
      cyan_(PWL_COLORTYPE_CMYK, 1, 0, 0, 0),
      magenta_(PWL_COLORTYPE_CMYK, 0, 1, 0, 0),
      yellow_(PWL_COLORTYPE_CMYK, 0, 0, 1, 0),
      dkGray_(PWL_COLORTYPE_GRAY, 0.25f),
      gray_(PWL_COLORTYPE_GRAY, 0.5f),
      ltGray_(PWL_COLORTYPE_GRAY, 0.75f) {}

bool CJS_ColorImpl::Colour(CJS_PropertyValue& value, CPWL_Color& color) {
  CJS_ArrayValue array;
  if (value.IsGetting()) {
    CJS_Color::ConvertColorToArray(color, array);
    value.PutArray(array);
    return true;
  }
  if (!value.GetArray(array)) return false;
  CJS_Color::ConvertArrayToColor(array, color);
  return true;
}

bool CJS_ColorImpl::convert(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                            CJS_TypedValue& result, CKL_WideString&) {
  if (arguments.GetSize() < 2) return false;
  CPWL_Color color;
  if (!cjs_color::ReadColourArgument(arguments.GetAt(0), color)) return false;
  color.ConvertColorType(cjs_color::ColourTypeOfName(arguments.GetAt(1).ToByteString()));
  CJS_ArrayValue array;
  CJS_Color::ConvertColorToArray(color, array);
  result.SetArray(array);
  return true;
}

bool CJS_ColorImpl::equal(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                          CJS_TypedValue& result, CKL_WideString&) {
  if (arguments.GetSize() < 2) return false;
  CPWL_Color first;
  CPWL_Color second;
  if (!cjs_color::ReadColourArgument(arguments.GetAt(0), first) ||
      !cjs_color::ReadColourArgument(arguments.GetAt(1), second))
    return false;
  first.ConvertColorType(second.type);
  result.SetBool(first.type == second.type && cjs_color::WithinTolerance(first.c1, second.c1) &&
                 cjs_color::WithinTolerance(first.c2, second.c2) &&
                 cjs_color::WithinTolerance(first.c3, second.c3) &&
                 cjs_color::WithinTolerance(first.c4, second.c4));
  return true;
}
