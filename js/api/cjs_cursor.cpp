#include "js/api/cjs_cursor.h"

#include "js/api/cjs_framework.h"

namespace cjs_cursor {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_CursorImpl, delay),
    JSAPI_PROPERTY(CJS_CursorImpl, hidden),
    JSAPI_PROPERTY(CJS_CursorImpl, visible),
};

}  // namespace cjs_cursor

std::span<const CJS_PropertySpec> CJS_Cursor::GetPropertyTable() { return cjs_cursor::kProperties; }
