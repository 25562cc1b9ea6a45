// VariantChangeType: automation's conversions between the built types.
// Integers are range-checked, floating values round half to even, text is
// read and written with the locale's decimal separator, objects convert
// through their value property.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "base/kl_widechar.h"
#include "platform/com/internal/variant_types.h"
#include "platform/com/oleauto_api.h"
#include "platform/system/win_kernel.h"

namespace {

using Int128 = __int128;

// A source value read through any by-reference pointer, before conversion.
struct Value {
  enum Kind { kEmpty, kNull, kInt, kReal, kBool, kError, kText, kObject } kind = kEmpty;
  VARTYPE vt = VT_EMPTY;  // the plain type it came from
  Int128 i = 0;
  double r = 0;
  bool b = false;
  SCODE error = 0;
  BSTR text = nullptr;         // borrowed
  IUnknown* object = nullptr;  // borrowed
};

// Reads src into a plain value; false for an unbuilt type.
bool ReadValue(const VARIANT* src, Value* out) {
  if (!plat::com_internal::IsBuiltType(src->vt)) return false;
  VARIANT plain;
  const VARIANT* v = src;
  if (src->vt & VT_BYREF) {
    if (!src->byref) return false;
    const VARTYPE base = src->vt & static_cast<VARTYPE>(~VT_BYREF);
    if (base == VT_VARIANT) {
      v = src->pvarVal;
      if ((v->vt & VT_BYREF) || !plat::com_internal::IsBuiltType(v->vt)) return false;
    } else {
      VariantInit(&plain);
      plain.vt = base;
      switch (base) {
        case VT_I1:
          plain.cVal = *src->pcVal;
          break;
        case VT_UI1:
          plain.bVal = *src->pbVal;
          break;
        case VT_I2:
          plain.iVal = *src->piVal;
          break;
        case VT_UI2:
          plain.uiVal = *src->puiVal;
          break;
        case VT_BOOL:
          plain.boolVal = *src->pboolVal;
          break;
        case VT_I4:
          plain.lVal = *src->plVal;
          break;
        case VT_UI4:
          plain.ulVal = *src->pulVal;
          break;
        case VT_INT:
          plain.intVal = *src->pintVal;
          break;
        case VT_UINT:
          plain.uintVal = *src->puintVal;
          break;
        case VT_ERROR:
          plain.scode = *src->pscode;
          break;
        case VT_I8:
          plain.llVal = *src->pllVal;
          break;
        case VT_UI8:
          plain.ullVal = *src->pullVal;
          break;
        case VT_R4:
          plain.fltVal = *src->pfltVal;
          break;
        case VT_R8:
          plain.dblVal = *src->pdblVal;
          break;
        case VT_BSTR:
          plain.bstrVal = *src->pbstrVal;
          break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
          plain.punkVal = *src->ppunkVal;
          break;
        default:
          return false;
      }
      v = &plain;
    }
  }
  out->vt = v->vt;
  switch (v->vt) {
    case VT_EMPTY:
      out->kind = Value::kEmpty;
      break;
    case VT_NULL:
      out->kind = Value::kNull;
      break;
    case VT_I1:
      out->kind = Value::kInt, out->i = v->cVal;
      break;
    case VT_UI1:
      out->kind = Value::kInt, out->i = v->bVal;
      break;
    case VT_I2:
      out->kind = Value::kInt, out->i = v->iVal;
      break;
    case VT_UI2:
      out->kind = Value::kInt, out->i = v->uiVal;
      break;
    case VT_I4:
      out->kind = Value::kInt, out->i = v->lVal;
      break;
    case VT_UI4:
      out->kind = Value::kInt, out->i = v->ulVal;
      break;
    case VT_INT:
      out->kind = Value::kInt, out->i = v->intVal;
      break;
    case VT_UINT:
      out->kind = Value::kInt, out->i = v->uintVal;
      break;
    case VT_I8:
      out->kind = Value::kInt, out->i = v->llVal;
      break;
    case VT_UI8:
      out->kind = Value::kInt, out->i = v->ullVal;
      break;
    case VT_R4:
      out->kind = Value::kReal, out->r = v->fltVal;
      break;
    case VT_R8:
      out->kind = Value::kReal, out->r = v->dblVal;
      break;
    case VT_BOOL:
      out->kind = Value::kBool, out->b = v->boolVal != 0;
      break;
    case VT_ERROR:
      out->kind = Value::kError, out->error = v->scode;
      break;
    case VT_BSTR:
      out->kind = Value::kText, out->text = v->bstrVal;
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      out->kind = Value::kObject, out->object = v->punkVal;
      break;
    default:
      return false;
  }
  return true;
}

struct IntRange {
  Int128 min, max;
};

bool IntegerRange(VARTYPE vt, IntRange* r) {
  switch (vt) {
    case VT_I1:
      *r = {-128, 127};
      return true;
    case VT_UI1:
      *r = {0, 255};
      return true;
    case VT_I2:
      *r = {-32768, 32767};
      return true;
    case VT_UI2:
      *r = {0, 65535};
      return true;
    case VT_I4:
    case VT_INT:
      *r = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
      return true;
    case VT_UI4:
    case VT_UINT:
      *r = {0, std::numeric_limits<uint32_t>::max()};
      return true;
    case VT_I8:
      *r = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
      return true;
    case VT_UI8:
      *r = {0, std::numeric_limits<uint64_t>::max()};
      return true;
    default:
      return false;
  }
}

// Half to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double RoundHalfEven(double x) {
  const double f = std::floor(x);
  const double diff = x - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// A floating value as an integer of the range, or DISP_E_OVERFLOW.
HRESULT RealToInt(double x, const IntRange& range, Int128* out) {
  if (!std::isfinite(x)) return DISP_E_OVERFLOW;
  const double r = RoundHalfEven(x);
  // Beyond 2^100 no target range can hold it; below, Int128 is exact.
  if (std::fabs(r) > 1e30) return DISP_E_OVERFLOW;
  const Int128 v = static_cast<Int128>(r);
  if (v < range.min || v > range.max) return DISP_E_OVERFLOW;
  *out = v;
  return S_OK;
}

void StoreInt(VARIANT* out, VARTYPE vt, Int128 v) {
  out->vt = vt;
  switch (vt) {
    case VT_I1:
      out->cVal = static_cast<CHAR>(v);
      break;
    case VT_UI1:
      out->bVal = static_cast<BYTE>(v);
      break;
    case VT_I2:
      out->iVal = static_cast<SHORT>(v);
      break;
    case VT_UI2:
      out->uiVal = static_cast<USHORT>(v);
      break;
    case VT_I4:
      out->lVal = static_cast<LONG>(v);
      break;
    case VT_UI4:
      out->ulVal = static_cast<ULONG>(v);
      break;
    case VT_INT:
      out->intVal = static_cast<INT>(v);
      break;
    case VT_UINT:
      out->uintVal = static_cast<UINT>(v);
      break;
    case VT_I8:
      out->llVal = static_cast<LONGLONG>(v);
      break;
    case VT_UI8:
      out->ullVal = static_cast<ULONGLONG>(v);
      break;
    default:
      break;
  }
}

// The locale's decimal separator (one unit; "." when the locale has none).
char16_t DecimalSeparator(LCID lcid) {
  WCHAR buffer[8] = {};
  if (GetLocaleInfoW(lcid, LOCALE_SDECIMAL, buffer, 8) > 1 && buffer[0]) return buffer[0];
  return u'.';
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Text read as a number: blanks around, a sign, digits, the decimal
// separator and an exponent. `exact` holds the value of a plain integer
// (no separator or exponent, under 30 digits), `real` the value in every
// case. False for anything else.
struct ParsedNumber {
  bool integer = false;
  Int128 exact = 0;
  double real = 0;
};

bool ParseNumber(std::u16string_view text, char16_t separator, ParsedNumber* out) {
  size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  while (n > i && IsBlank(text[n - 1])) --n;
  std::string ascii;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    if (negative) ascii.push_back('-');
    ++i;
  }
  size_t digits = 0, int_digits = 0;
  bool fraction = false, exponent = false;
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits, ++int_digits)
    ascii.push_back(static_cast<char>(text[i]));
  if (i < n && text[i] == separator) {
    fraction = true;
    ascii.push_back('.');
    for (++i; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits)
      ascii.push_back(static_cast<char>(text[i]));
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    exponent = true;
    ascii.push_back('e');
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
      ascii.push_back(static_cast<char>(text[i++]));
    size_t exp_digits = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++exp_digits)
      ascii.push_back(static_cast<char>(text[i]));
    if (exp_digits == 0) return false;
  }
  if (i != n) return false;
  const char* begin = ascii.data();
  const char* end = ascii.data() + ascii.size();
  double real = 0;
  const auto parsed = std::from_chars(begin, end, real);
  if (parsed.ptr != end && parsed.ec != std::errc::result_out_of_range) return false;
  if (parsed.ec == std::errc::result_out_of_range) {
    // Beyond the double range: an infinity when the value is large, zero
    // when it is tiny. Its decimal magnitude tells which.
    long magnitude = 0;
    bool seen = false, after_point = false;
    const char* p = begin;
    for (; p < end && *p != 'e'; ++p) {
      if (*p == '.') {
        after_point = true;
      } else if (*p >= '0' && *p <= '9') {
        if (*p != '0') seen = true;
        if (!after_point && seen) ++magnitude;
        if (after_point && !seen) --magnitude;
      }
    }
    if (p < end) magnitude += std::clamp(std::strtol(p + 1, nullptr, 10), -1000000L, 1000000L);
    real = magnitude > 0 ? (negative ? -HUGE_VAL : HUGE_VAL) : 0.0;
  }
  out->real = real;
  out->integer = !fraction && !exponent && int_digits < 30;
  if (out->integer) {
    Int128 v = 0;
    for (char c : ascii)
      if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    out->exact = negative ? -v : v;
  }
  return true;
}

bool EqualsNoCase(std::u16string_view a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (KL_WideCharLower(a[i]) != KL_WideCharLower(b[i])) return false;
  return i == a.size() && !b[i];
}

std::u16string_view TextOf(BSTR s) { return {s ? s : u"", SysStringLen(s)}; }

BSTR AsciiToBstr(const std::string& text, char16_t separator) {
  std::u16string wide;
  for (char c : text) wide.push_back(c == '.' ? separator : static_cast<char16_t>(c));
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string IntToText(Int128 v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string out;
  while (v != 0) {
    const int digit = static_cast<int>(v % 10);
    out.insert(out.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
    v /= 10;
  }
  if (negative) out.insert(out.begin(), '-');
  return out;
}

// The general format of `precision` significant digits: trailing zeros
// dropped, exponent form ("1E+20") where the general format needs it.
std::string RealToText(double x, int precision) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", precision, x);
  std::string s = buffer;
  // %G keeps no trailing zeros already; "-0" reads as "0".
  if (s == "-0") s = "0";
  return s;
}

class Converter {
 public:
  Converter(LCID lcid, USHORT flags) : lcid_(lcid), flags_(flags) {}

  HRESULT Convert(const Value& v, VARTYPE vt, VARIANT* out, int depth);

 private:
  HRESULT FromObject(const Value& v, VARTYPE vt, VARIANT* out, int depth);

  LCID lcid_;
  USHORT flags_;
};

HRESULT Converter::FromObject(const Value& v, VARTYPE vt, VARIANT* out, int depth) {
  if (!v.object) {
    if (vt == v.vt) {
      out->vt = vt;
      out->punkVal = nullptr;
      return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
  }
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    void* p = nullptr;
    const HRESULT hr =
        v.object->QueryInterface(vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &p);
    if (FAILED(hr) || !p) return vt == VT_DISPATCH ? DISP_E_TYPEMISMATCH : hr;
    out->vt = vt;
    out->punkVal = static_cast<IUnknown*>(p);
    return S_OK;
  }
  if (flags_ & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
  // The value property; a value that is itself an object is followed a few
  // levels at most, so a property answering its own object cannot loop.
  if (depth > 4) return DISP_E_TYPEMISMATCH;
  plat::ComPtr<IDispatch> dispatch;
  if (v.vt == VT_DISPATCH) {
    dispatch = plat::ComPtr<IDispatch>(static_cast<IDispatch*>(v.object));
  } else if (FAILED(v.object->QueryInterface(IID_IDispatch, dispatch.PutVoid())) || !dispatch) {
    return DISP_E_TYPEMISMATCH;
  }
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  plat::Variant value;
  EXCEPINFO exception = {};
  const HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, lcid_, DISPATCH_PROPERTYGET, &none,
                                      value.Put(), &exception, nullptr);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  Value inner;
  if (!ReadValue(value.Get(), &inner)) return DISP_E_TYPEMISMATCH;
  return Convert(inner, vt, out, depth + 1);
}

HRESULT Converter::Convert(const Value& v, VARTYPE vt, VARIANT* out, int depth) {
  if (v.kind == Value::kObject) return FromObject(v, vt, out, depth);
  if (vt == VT_EMPTY) {
    out->vt = VT_EMPTY;
    return S_OK;
  }
  if (v.kind == Value::kNull) {
    if (vt != VT_NULL) return DISP_E_TYPEMISMATCH;
    out->vt = VT_NULL;
    return S_OK;
  }
  if (v.kind == Value::kError || vt == VT_ERROR) {
    if (v.kind != Value::kError || vt != VT_ERROR) return DISP_E_TYPEMISMATCH;
    out->vt = VT_ERROR;
    out->scode = v.error;
    return S_OK;
  }
  if (vt == VT_NULL) return DISP_E_TYPEMISMATCH;
  const char16_t separator = DecimalSeparator(lcid_);
  IntRange range;
  if (IntegerRange(vt, &range)) {
    Int128 i = 0;
    switch (v.kind) {
      case Value::kEmpty:
        i = 0;
        break;
      case Value::kInt:
        i = v.i;
        break;
      case Value::kBool:
        i = v.b ? -1 : 0;
        break;
      case Value::kReal: {
        const HRESULT hr = RealToInt(v.r, range, &i);
        if (FAILED(hr)) return hr;
        break;
      }
      case Value::kText: {
        ParsedNumber number;
        if (!ParseNumber(TextOf(v.text), separator, &number)) return DISP_E_TYPEMISMATCH;
        if (number.integer) {
          i = number.exact;
        } else {
          const HRESULT hr = RealToInt(number.real, range, &i);
          if (FAILED(hr)) return hr;
        }
        break;
      }
      default:
        return DISP_E_TYPEMISMATCH;
    }
    if (i < range.min || i > range.max) return DISP_E_OVERFLOW;
    StoreInt(out, vt, i);
    return S_OK;
  }
  if (vt == VT_R4 || vt == VT_R8) {
    double r = 0;
    switch (v.kind) {
      case Value::kEmpty:
        r = 0;
        break;
      case Value::kInt:
        r = static_cast<double>(v.i);
        break;
      case Value::kBool:
        r = v.b ? -1 : 0;
        break;
      case Value::kReal:
        r = v.r;
        break;
      case Value::kText: {
        ParsedNumber number;
        if (!ParseNumber(TextOf(v.text), separator, &number)) return DISP_E_TYPEMISMATCH;
        if (std::isinf(number.real)) return DISP_E_OVERFLOW;
        r = number.real;
        break;
      }
      default:
        return DISP_E_TYPEMISMATCH;
    }
    if (vt == VT_R4) {
      if (std::isfinite(r) && std::fabs(r) > std::numeric_limits<float>::max())
        return DISP_E_OVERFLOW;
      out->vt = VT_R4;
      out->fltVal = static_cast<float>(r);
    } else {
      out->vt = VT_R8;
      out->dblVal = r;
    }
    return S_OK;
  }
  if (vt == VT_BOOL) {
    bool b = false;
    switch (v.kind) {
      case Value::kEmpty:
        b = false;
        break;
      case Value::kInt:
        b = v.i != 0;
        break;
      case Value::kBool:
        b = v.b;
        break;
      case Value::kReal:
        b = v.r != 0;
        break;
      case Value::kText: {
        const std::u16string_view text = TextOf(v.text);
        if (EqualsNoCase(text, u"True")) {
          b = true;
        } else if (EqualsNoCase(text, u"False")) {
          b = false;
        } else {
          ParsedNumber number;
          if (!ParseNumber(text, separator, &number)) return DISP_E_TYPEMISMATCH;
          b = number.integer ? number.exact != 0 : number.real != 0;
        }
        break;
      }
      default:
        return DISP_E_TYPEMISMATCH;
    }
    out->vt = VT_BOOL;
    out->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (vt == VT_BSTR) {
    BSTR s = nullptr;
    switch (v.kind) {
      case Value::kEmpty:
        s = SysAllocStringLen(nullptr, 0);
        break;
      case Value::kInt:
        s = AsciiToBstr(IntToText(v.i), separator);
        break;
      case Value::kBool:
        s = (flags_ & VARIANT_ALPHABOOL) ? SysAllocString(v.b ? u"True" : u"False")
                                         : SysAllocString(v.b ? u"-1" : u"0");
        break;
      case Value::kReal:
        s = AsciiToBstr(RealToText(v.r, v.vt == VT_R4 ? 7 : 15), separator);
        break;
      case Value::kText:
        if (!plat::com_internal::CopyBstr(v.text, &s)) return E_OUTOFMEMORY;
        if (!s) s = SysAllocStringLen(nullptr, 0);
        break;
      default:
        return DISP_E_TYPEMISMATCH;
    }
    if (!s) return E_OUTOFMEMORY;
    out->vt = VT_BSTR;
    out->bstrVal = s;
    return S_OK;
  }
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    // Only an empty value gives an (absent) object.
    if (v.kind != Value::kEmpty) return DISP_E_TYPEMISMATCH;
    out->vt = vt;
    out->punkVal = nullptr;
    return S_OK;
  }
  return DISP_E_BADVARTYPE;
}

}  // namespace

extern "C" {

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags,
                            VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!plat::com_internal::IsBuiltType(src->vt) || !plat::com_internal::IsBuiltType(dest->vt))
    return DISP_E_BADVARTYPE;
  if (vt & VT_BYREF) return DISP_E_TYPEMISMATCH;
  if (!plat::com_internal::IsBuiltValueType(vt)) return DISP_E_BADVARTYPE;
  Value value;
  if (!ReadValue(src, &value)) return DISP_E_BADVARTYPE;
  VARIANT result;
  VariantInit(&result);
  HRESULT hr;
  if (value.vt == vt && !(src->vt & VT_BYREF)) {
    hr = VariantCopy(&result, src);
  } else {
    hr = Converter(lcid, flags).Convert(value, vt, &result, 0);
  }
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  // The result is complete before dest (which may be src) is cleared.
  VariantClear(dest);
  *dest = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}

}  // extern "C"
