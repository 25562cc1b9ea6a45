#include "js/api/cjs_data.h"

#include "js/api/cjs_framework.h"

namespace cjs_data {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_DataImpl, creationDate),
};

}  // namespace cjs_data

std::span<const CJS_PropertySpec> CJS_Data::GetPropertyTable() { return cjs_data::kProperties; }
