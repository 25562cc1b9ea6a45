// VARIANT memory rules: what a variant owns, how it is copied and cleared.
#include <cstring>

#include "platform/com/internal/variant_types.h"
#include "platform/com/oleauto_api.h"

namespace plat::com_internal {

bool CopyBstr(BSTR src, BSTR* out) {
  if (!src) {
    *out = nullptr;
    return true;
  }
  *out = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src), SysStringByteLen(src));
  return *out != nullptr;
}

}  // namespace plat::com_internal

namespace {

using plat::com_internal::IsBuiltType;

// Copies a plain or by-reference value into an empty dest, taking the
// references a copy owns.
HRESULT CopyValue(VARIANT* dest, const VARIANT* src) {
  VARIANT out = *src;
  if (src->vt == VT_BSTR) {
    if (!plat::com_internal::CopyBstr(src->bstrVal, &out.bstrVal)) return E_OUTOFMEMORY;
  } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
    src->punkVal->AddRef();
  }
  *dest = out;
  return S_OK;
}

}  // namespace

extern "C" {

void VariantInit(VARIANTARG* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!IsBuiltType(v->vt)) return DISP_E_BADVARTYPE;
  const VARTYPE vt = v->vt;
  // Empty first: a Release that comes back to this variant finds nothing
  // left to free.
  v->vt = VT_EMPTY;
  if (vt == VT_BSTR) {
    BSTR s = v->bstrVal;
    v->bstrVal = nullptr;
    SysFreeString(s);
  } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    IUnknown* object = v->punkVal;
    v->punkVal = nullptr;
    if (object) object->Release();
  }
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  if (!IsBuiltType(src->vt) || !IsBuiltType(dest->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy;
  VariantInit(&copy);
  const HRESULT hr = CopyValue(&copy, src);
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsBuiltType(src->vt) || !IsBuiltType(dest->vt)) return DISP_E_BADVARTYPE;
  if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
  if (!src->byref) return E_INVALIDARG;
  const VARTYPE base = src->vt & static_cast<VARTYPE>(~VT_BYREF);
  VARIANT value;
  VariantInit(&value);
  if (base == VT_VARIANT) {
    const VARIANT* inner = src->pvarVal;
    if (inner->vt & VT_BYREF) return E_INVALIDARG;
    if (!IsBuiltType(inner->vt)) return DISP_E_BADVARTYPE;
    value = *inner;
  } else {
    value.vt = base;
    switch (base) {
      case VT_I1:
      case VT_UI1:
        value.bVal = *src->pbVal;
        break;
      case VT_I2:
      case VT_UI2:
      case VT_BOOL:
        value.iVal = *src->piVal;
        break;
      case VT_I4:
      case VT_UI4:
      case VT_INT:
      case VT_UINT:
      case VT_ERROR:
        value.lVal = *src->plVal;
        break;
      case VT_R4:
        value.fltVal = *src->pfltVal;
        break;
      case VT_I8:
      case VT_UI8:
        value.llVal = *src->pllVal;
        break;
      case VT_R8:
        value.dblVal = *src->pdblVal;
        break;
      case VT_BSTR:
        value.bstrVal = *src->pbstrVal;
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        value.punkVal = *src->ppunkVal;
        break;
      default:
        return DISP_E_BADVARTYPE;
    }
  }
  VARIANT copy;
  VariantInit(&copy);
  const HRESULT hr = CopyValue(&copy, &value);
  if (FAILED(hr)) return hr;
  // dest may be src: the value is copied before dest is cleared.
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

}  // extern "C"

namespace plat {

Variant Variant::I2(SHORT value) {
  Variant v;
  v.v_.vt = VT_I2;
  v.v_.iVal = value;
  return v;
}

Variant Variant::I4(LONG value) {
  Variant v;
  v.v_.vt = VT_I4;
  v.v_.lVal = value;
  return v;
}

Variant Variant::R4(FLOAT value) {
  Variant v;
  v.v_.vt = VT_R4;
  v.v_.fltVal = value;
  return v;
}

Variant Variant::R8(DOUBLE value) {
  Variant v;
  v.v_.vt = VT_R8;
  v.v_.dblVal = value;
  return v;
}

Variant Variant::Bool(bool value) {
  Variant v;
  v.v_.vt = VT_BOOL;
  v.v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

Variant Variant::Str(const OLECHAR* text) {
  Variant v;
  v.v_.bstrVal = SysAllocString(text ? text : u"");
  if (v.v_.bstrVal) v.v_.vt = VT_BSTR;
  return v;
}

Variant Variant::Dispatch(IDispatch* object) {
  Variant v;
  v.v_.vt = VT_DISPATCH;
  v.v_.pdispVal = object;
  if (object) object->AddRef();
  return v;
}

Variant Variant::Unknown(IUnknown* object) {
  Variant v;
  v.v_.vt = VT_UNKNOWN;
  v.v_.punkVal = object;
  if (object) object->AddRef();
  return v;
}

Variant Variant::ByRef(VARTYPE vt, void* target) {
  Variant v;
  v.v_.vt = vt | VT_BYREF;
  v.v_.byref = target;
  return v;
}

void Variant::Attach(VARIANT* v) {
  VariantClear(&v_);
  v_ = *v;
  VariantInit(v);
}

VARIANT Variant::Detach() {
  VARIANT out = v_;
  VariantInit(&v_);
  return out;
}

}  // namespace plat
