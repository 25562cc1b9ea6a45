#include "js/api/cjs_fdf.h"

#include "js/api/cjs_framework.h"

namespace cjs_fdf {

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_FDFImpl, addContact, 1), JSAPI_METHOD(CJS_FDFImpl, addRequest, 3),
    JSAPI_METHOD(CJS_FDFImpl, close, 0),      JSAPI_METHOD(CJS_FDFImpl, mail, 6),
    JSAPI_METHOD(CJS_FDFImpl, save, 1),
};

}  // namespace cjs_fdf

std::span<const CJS_MethodSpec> CJS_FDF::GetMethodTable() { return cjs_fdf::kMethods; }
