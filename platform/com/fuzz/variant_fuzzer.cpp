// libFuzzer target over text conversions: UTF-16 text through
// VariantChangeType to every numeric type and VT_BOOL, and back to text.
// Plain decimal text ("-12.5") must convert as a reference over strtod and
// the C library's round-to-nearest-even does; a difference answers 1.
// Seeds: platform/com/tests/data/variant_seeds.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/oleauto_api.h"

namespace {

// The text as ASCII when it is plain decimal: a sign, digits, at most one
// point between digits.
bool PlainDecimal(const std::vector<char16_t>& text, std::string* out) {
  size_t i = 0;
  if (!text.empty() && (text[0] == u'-' || text[0] == u'+'))
    out->push_back(static_cast<char>(text[i++]));
  size_t digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] >= u'0' && text[i] <= u'9') {
      ++digits;
    } else if (text[i] == u'.' && digits > 0 && points == 0 && i + 1 < text.size()) {
      ++points;
    } else {
      return false;
    }
    out->push_back(static_cast<char>(text[i]));
  }
  return digits > 0 && digits <= 30;
}

struct Range {
  VARTYPE vt;
  double min, max;
};
constexpr Range kRanges[] = {
    {VT_I1, -128, 127},
    {VT_I2, -32768, 32767},
    {VT_I4, -2147483648.0, 2147483647.0},
    {VT_INT, -2147483648.0, 2147483647.0},
    {VT_UI1, 0, 255},
    {VT_UI2, 0, 65535},
    {VT_UI4, 0, 4294967295.0},
    {VT_UINT, 0, 4294967295.0},
    {VT_I8, -9007199254740992.0, 9007199254740992.0},
    {VT_UI8, 0, 9007199254740992.0},
};

double IntegerOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1:
      return v.cVal;
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_INT:
      return v.intVal;
    case VT_UI1:
      return v.bVal;
    case VT_UI2:
      return v.uiVal;
    case VT_UI4:
      return v.ulVal;
    case VT_UINT:
      return v.uintVal;
    case VT_I8:
      return static_cast<double>(v.llVal);
    case VT_UI8:
      return static_cast<double>(v.ullVal);
    default:
      return NAN;
  }
}

// 0 when plain decimal text converts as the reference says, else 1.
int CheckAgainstReference(const std::vector<char16_t>& text, VARIANT* src) {
  std::string ascii;
  if (!PlainDecimal(text, &ascii)) return 0;
  const double value = std::strtod(ascii.c_str(), nullptr);
  // Beyond 2^53 the reference's double is not exact; the exact reading wins.
  if (std::fabs(value) >= 9007199254740992.0) return 0;
  const double rounded = std::nearbyint(value);
  for (const Range& r : kRanges) {
    plat::Variant out;
    const HRESULT hr = VariantChangeTypeEx(out.Get(), src, 0x0409, 0, r.vt);
    const bool fits = rounded >= r.min && rounded <= r.max;
    if (fits ? (hr != S_OK || IntegerOf(*out) != rounded) : hr != DISP_E_OVERFLOW) return 1;
  }
  plat::Variant real;
  if (VariantChangeTypeEx(real.Get(), src, 0x0409, 0, VT_R8) != S_OK || real->dblVal != value)
    return 1;
  plat::Variant single;
  const HRESULT hr = VariantChangeTypeEx(single.Get(), src, 0x0409, 0, VT_R4);
  if (hr != S_OK || single->fltVal != static_cast<float>(value)) return 1;
  plat::Variant boolean;
  if (VariantChangeTypeEx(boolean.Get(), src, 0x0409, 0, VT_BOOL) != S_OK ||
      (boolean->boolVal != 0) != (value != 0))
    return 1;
  return 0;
}

}  // namespace

int PlatComVariantFuzzOne(const uint8_t* data, size_t size) {
  static constexpr VARTYPE kTargets[] = {VT_I1,  VT_I2,  VT_I4,   VT_I8, VT_UI1, VT_UI2, VT_UI4,
                                         VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8,  VT_BOOL};
  if (size < 1) return 0;
  // The first byte picks the locale and the flags; the rest is UTF-16.
  const LCID lcid = (data[0] & 1) ? 0x0407 : 0x0409;
  const USHORT flags = (data[0] & 2) ? VARIANT_ALPHABOOL : 0;
  std::vector<char16_t> text((size - 1) / 2);
  if (!text.empty()) std::memcpy(text.data(), data + 1, text.size() * 2);
  plat::Variant src;
  src->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!src->bstrVal) return 0;
  src->vt = VT_BSTR;
  for (VARTYPE vt : kTargets) {
    plat::Variant number;
    if (FAILED(VariantChangeTypeEx(number.Get(), src.Get(), lcid, flags, vt))) continue;
    plat::Variant back;
    VariantChangeTypeEx(back.Get(), number.Get(), lcid, flags, VT_BSTR);
    // In place, too.
    VariantChangeTypeEx(number.Get(), number.Get(), lcid, flags, VT_R8);
  }
  return CheckAgainstReference(text, src.Get());
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (PlatComVariantFuzzOne(data, size) != 0) std::abort();
  return 0;
}
#endif
