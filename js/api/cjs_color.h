// The "color" script object: twelve named colours and the conversion and
// comparison of colour arrays (["T"], ["G", g], ["RGB", r, g, b],
// ["CMYK", c, m, y, k]); the class also owns the conversions between colour
// arrays and widget colour records that every colour member uses.
#ifndef JS_API_CJS_COLOR_H_
#define JS_API_CJS_COLOR_H_

#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"
#include "widgets/cpwl_color.h"

class CJS_Color : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;

  // Writes nothing for an unknown colour type.
  static void ConvertColorToArray(const CPWL_Color& color, CJS_ArrayValue& array);
  // An empty array or an unknown first element leaves `color` unchanged;
  // missing components count 0.
  static void ConvertArrayToColor(const CJS_ArrayValue& array, CPWL_Color& color);

  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_ConstantSpec> GetConstantTable() { return {}; }
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();
  static CJS_ClassDefinition Definition() {
    return {DefineClass, GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
  }
};

class CJS_ColorImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"color";
  explicit CJS_ColorImpl(CJS_ObjectHolder* holder);

  // Each reads as a new Array; a set that is no Array refuses.
  bool black(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, black_);
  }
  bool blue(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, blue_);
  }
  bool cyan(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, cyan_);
  }
  bool dkGray(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, dkGray_);
  }
  bool gray(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, gray_);
  }
  bool green(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, green_);
  }
  bool ltGray(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, ltGray_);
  }
  bool magenta(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, magenta_);
  }
  bool red(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, red_);
  }
  bool transparent(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, transparent_);
  }
  bool white(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, white_);
  }
  bool yellow(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return Colour(value, yellow_);
  }

  // convert(colour array, space name): a new array of the colour in that
  // space; an unknown name selects transparent.
  bool convert(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);
  // equal(a, b): a converted to b's space, all four components within 0.0001.
  bool equal(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
             CKL_WideString& error);

 private:
  static bool Colour(CJS_PropertyValue& value, CPWL_Color& color);

  CPWL_Color transparent_;
  CPWL_Color black_;
  CPWL_Color white_;
  CPWL_Color red_;
  CPWL_Color green_;
  CPWL_Color blue_;
  CPWL_Color cyan_;
  CPWL_Color magenta_;
  CPWL_Color yellow_;
  CPWL_Color dkGray_;
  CPWL_Color gray_;
  CPWL_Color ltGray_;
};

#endif  // JS_API_CJS_COLOR_H_
