// Colour arrays of scripts (["T"], ["G", g], ["RGB", r, g, b],
// ["CMYK", c, m, y, k]) to and from widget colour records.
#ifndef JS_API_CJS_COLOR_H_
#define JS_API_CJS_COLOR_H_

#include "js/api/cjs_arrayvalue.h"
#include "widgets/cpwl_color.h"

class CJS_Color {
 public:
  // Writes nothing for an unknown colour type.
  static void ConvertColorToArray(const CPWL_Color& color, CJS_ArrayValue& array);
  // An empty array or an unknown first element leaves `color` unchanged;
  // missing components count 0.
  static void ConvertArrayToColor(const CJS_ArrayValue& array, CPWL_Color& color);
};

#endif  // JS_API_CJS_COLOR_H_
