// Which variant types the layer builds; shared by the variant sources.
#ifndef PLATFORM_COM_INTERNAL_VARIANT_TYPES_H_
#define PLATFORM_COM_INTERNAL_VARIANT_TYPES_H_

#include "platform/com/oleauto_api.h"

namespace plat::com_internal {

// A plain value type the layer builds (no VT_BYREF).
constexpr bool IsBuiltValueType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_ERROR:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

// Any type a variant may hold: a built value type, or VT_BYREF with one of
// them (not VT_EMPTY or VT_NULL) or with VT_VARIANT.
constexpr bool IsBuiltType(VARTYPE vt) {
  if (!(vt & VT_BYREF)) return IsBuiltValueType(vt);
  const VARTYPE base = vt & static_cast<VARTYPE>(~VT_BYREF);
  if (base == VT_VARIANT) return true;
  return base != VT_EMPTY && base != VT_NULL && IsBuiltValueType(base);
}

// A copy of a string with its byte length (embedded zeros and odd lengths
// kept); null stays null. False when out of memory.
bool CopyBstr(BSTR src, BSTR* out);

}  // namespace plat::com_internal

#endif  // PLATFORM_COM_INTERNAL_VARIANT_TYPES_H_
