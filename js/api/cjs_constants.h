// The nine constant objects (border, display, font, highlight, position,
// scaleHow, scaleWhen, style, zoomtype): one static instance each, without
// callbacks, with read-only constants only.
#ifndef JS_API_CJS_CONSTANTS_H_
#define JS_API_CJS_CONSTANTS_H_

#include <span>

#include "js/api/cjs_classsteps.h"

struct CJS_ConstantObjectTable {
  const char16_t* name;
  std::span<const CJS_ConstantSpec> rows;
};

template <const CJS_ConstantObjectTable& Table>
class CJS_ConstantObject {
 public:
  static int DefineClass(JSRuntimeKey* key, int object_type) {
    return JSApi_DefineClass(key, Table.name, object_type, nullptr, nullptr, Table.rows, {}, {});
  }
  static std::span<const CJS_ConstantSpec> GetConstantTable() { return Table.rows; }
  static std::span<const CJS_PropertySpec> GetPropertyTable() { return {}; }
  static std::span<const CJS_MethodSpec> GetMethodTable() { return {}; }
  static CJS_ClassDefinition Definition() {
    return {DefineClass, GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
  }
};

extern const CJS_ConstantObjectTable kJSBorderTable;
extern const CJS_ConstantObjectTable kJSDisplayTable;
extern const CJS_ConstantObjectTable kJSFontTable;
extern const CJS_ConstantObjectTable kJSHighlightTable;
extern const CJS_ConstantObjectTable kJSPositionTable;
extern const CJS_ConstantObjectTable kJSScaleHowTable;
extern const CJS_ConstantObjectTable kJSScaleWhenTable;
extern const CJS_ConstantObjectTable kJSStyleTable;
extern const CJS_ConstantObjectTable kJSZoomTypeTable;

using CJS_Border = CJS_ConstantObject<kJSBorderTable>;
using CJS_Display = CJS_ConstantObject<kJSDisplayTable>;
using CJS_Font = CJS_ConstantObject<kJSFontTable>;
using CJS_Highlight = CJS_ConstantObject<kJSHighlightTable>;
using CJS_Position = CJS_ConstantObject<kJSPositionTable>;
using CJS_ScaleHow = CJS_ConstantObject<kJSScaleHowTable>;
using CJS_ScaleWhen = CJS_ConstantObject<kJSScaleWhenTable>;
using CJS_Style = CJS_ConstantObject<kJSStyleTable>;
using CJS_ZoomType = CJS_ConstantObject<kJSZoomTypeTable>;

#endif  // JS_API_CJS_CONSTANTS_H_
