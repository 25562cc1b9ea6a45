// VariantChangeType: each row with its documented result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/com/oleauto_api.h"
#include "platform/com/tests/com_test_objects.h"

namespace {

plat::Variant Text(const char16_t* s) { return plat::Variant::Str(s); }
plat::Variant I8(LONGLONG v) {
  plat::Variant out;
  out->vt = VT_I8;
  out->llVal = v;
  return out;
}
plat::Variant Null() {
  plat::Variant out;
  out->vt = VT_NULL;
  return out;
}
plat::Variant Typed(VARTYPE vt) {
  plat::Variant out;
  out->vt = vt;
  out->llVal = 0;
  return out;
}

// The result as text for comparison: "I4:42", "BSTR:abc", "BOOL:-1" ...
std::string Describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY:
      return "EMPTY";
    case VT_I1:
      return "I1:" + std::to_string(v.cVal);
    case VT_UI1:
      return "UI1:" + std::to_string(v.bVal);
    case VT_I2:
      return "I2:" + std::to_string(v.iVal);
    case VT_UI2:
      return "UI2:" + std::to_string(v.uiVal);
    case VT_I4:
      return "I4:" + std::to_string(v.lVal);
    case VT_UI4:
      return "UI4:" + std::to_string(v.ulVal);
    case VT_I8:
      return "I8:" + std::to_string(v.llVal);
    case VT_UI8:
      return "UI8:" + std::to_string(v.ullVal);
    case VT_R4:
      return "R4:" + std::to_string(v.fltVal);
    case VT_R8:
      return "R8:" + std::to_string(v.dblVal);
    case VT_BOOL:
      return "BOOL:" + std::to_string(v.boolVal);
    case VT_BSTR: {
      std::string s = "BSTR:";
      for (UINT i = 0; i < SysStringLen(v.bstrVal); ++i)
        s.push_back(static_cast<char>(v.bstrVal[i]));
      return s;
    }
    default:
      return "VT" + std::to_string(v.vt);
  }
}

struct Row {
  const char* name;
  plat::Variant src;
  VARTYPE to;
  USHORT flags;
  HRESULT hr;
  const char* expect;  // Describe() of the result when hr is S_OK
};

TEST(VariantChangeType, DocumentedResults) {
  const double third = 1.0 / 3.0;
  Row rows[] = {
      {"int to text", plat::Variant::I4(123), VT_BSTR, 0, S_OK, "BSTR:123"},
      {"negative to text", plat::Variant::I4(-5), VT_BSTR, 0, S_OK, "BSTR:-5"},
      {"text to int", Text(u"42"), VT_I4, 0, S_OK, "I4:42"},
      {"blanks around", Text(u" 42 "), VT_I4, 0, S_OK, "I4:42"},
      {"signed text", Text(u"-17"), VT_I2, 0, S_OK, "I2:-17"},
      {"not a number", Text(u"abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"empty text", Text(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"text out of range", Text(u"3000000000"), VT_I4, 0, DISP_E_OVERFLOW, ""},
      {"text fraction rounds", Text(u"2.5"), VT_I4, 0, S_OK, "I4:2"},
      {"text exponent", Text(u"1.5e3"), VT_R8, 0, S_OK, "R8:1500.000000"},
      {"half to even down", plat::Variant::R8(2.5), VT_I4, 0, S_OK, "I4:2"},
      {"half to even up", plat::Variant::R8(3.5), VT_I4, 0, S_OK, "I4:4"},
      {"negative half", plat::Variant::R8(-2.5), VT_I4, 0, S_OK, "I4:-2"},
      {"real too large", plat::Variant::R8(1e10), VT_I4, 0, DISP_E_OVERFLOW, ""},
      {"nan", plat::Variant::R8(std::nan("")), VT_I4, 0, DISP_E_OVERFLOW, ""},
      {"infinity", plat::Variant::R8(INFINITY), VT_I2, 0, DISP_E_OVERFLOW, ""},
      {"byte overflow", plat::Variant::I4(300), VT_UI1, 0, DISP_E_OVERFLOW, ""},
      {"unsigned of negative", plat::Variant::I4(-1), VT_UI4, 0, DISP_E_OVERFLOW, ""},
      {"wide to narrow", I8(-129), VT_I1, 0, DISP_E_OVERFLOW, ""},
      {"int to I8", plat::Variant::I4(-7), VT_I8, 0, S_OK, "I8:-7"},
      {"bool to int", plat::Variant::Bool(true), VT_I4, 0, S_OK, "I4:-1"},
      {"five is true", plat::Variant::I4(5), VT_BOOL, 0, S_OK, "BOOL:-1"},
      {"zero is false", plat::Variant::I4(0), VT_BOOL, 0, S_OK, "BOOL:0"},
      {"half is true", plat::Variant::R8(0.5), VT_BOOL, 0, S_OK, "BOOL:-1"},
      {"bool to text", plat::Variant::Bool(true), VT_BSTR, 0, S_OK, "BSTR:-1"},
      {"bool to alpha text", plat::Variant::Bool(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK,
       "BSTR:True"},
      {"false to alpha text", plat::Variant::Bool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK,
       "BSTR:False"},
      {"True text", Text(u"True"), VT_BOOL, 0, S_OK, "BOOL:-1"},
      {"false any case", Text(u"fALSE"), VT_BOOL, 0, S_OK, "BOOL:0"},
      {"-1 text to bool", Text(u"-1"), VT_BOOL, 0, S_OK, "BOOL:-1"},
      {"other text to bool", Text(u"yes"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, ""},
      {"empty to int", plat::Variant(), VT_I4, 0, S_OK, "I4:0"},
      {"empty to text", plat::Variant(), VT_BSTR, 0, S_OK, "BSTR:"},
      {"empty to bool", plat::Variant(), VT_BOOL, 0, S_OK, "BOOL:0"},
      {"null to int", Null(), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"null to text", Null(), VT_BSTR, 0, DISP_E_TYPEMISMATCH, ""},
      {"half to text", plat::Variant::R8(0.5), VT_BSTR, 0, S_OK, "BSTR:0.5"},
      {"third to text", plat::Variant::R8(third), VT_BSTR, 0, S_OK, "BSTR:0.333333333333333"},
      {"large to text", plat::Variant::R8(1e20), VT_BSTR, 0, S_OK, "BSTR:1E+20"},
      {"float to text", plat::Variant::R4(0.1f), VT_BSTR, 0, S_OK, "BSTR:0.1"},
      {"double beyond float", plat::Variant::R8(1e300), VT_R4, 0, DISP_E_OVERFLOW, ""},
      {"double to float", plat::Variant::R8(0.25), VT_R4, 0, S_OK, "R4:0.250000"},
      {"error stays error", Typed(VT_ERROR), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"to error", plat::Variant::I4(1), VT_ERROR, 0, DISP_E_TYPEMISMATCH, ""},
      {"to date", plat::Variant::I4(1), VT_DATE, 0, DISP_E_BADVARTYPE, ""},
      {"to currency", plat::Variant::I4(1), VT_CY, 0, DISP_E_BADVARTYPE, ""},
      {"from date", Typed(VT_DATE), VT_I4, 0, DISP_E_BADVARTYPE, ""},
      {"from currency", Typed(VT_CY), VT_BSTR, 0, DISP_E_BADVARTYPE, ""},
      {"to a reference", plat::Variant::I4(1), VT_BYREF | VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
  };
  for (Row& r : rows) {
    plat::Variant dest;
    const HRESULT hr = VariantChangeType(dest.Get(), r.src.Get(), r.flags, r.to);
    EXPECT_EQ(hr, r.hr) << r.name;
    if (SUCCEEDED(r.hr) && SUCCEEDED(hr)) {
      EXPECT_EQ(Describe(*dest), r.expect) << r.name;
    }
    if (FAILED(hr)) {
      EXPECT_EQ(dest.Type(), VT_EMPTY) << r.name;
    }
  }
}

TEST(VariantChangeType, ReadsThroughReferences) {
  LONG value = 31;
  plat::Variant ref = plat::Variant::ByRef(VT_I4, &value);
  plat::Variant out;
  ASSERT_EQ(VariantChangeType(out.Get(), ref.Get(), 0, VT_I4), S_OK);
  EXPECT_EQ(Describe(*out), "I4:31");
  ASSERT_EQ(VariantChangeType(out.Get(), ref.Get(), 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(*out), "BSTR:31");
}

TEST(VariantChangeType, ObjectsConvertThroughTheirValueProperty) {
  com_test::CountingObject object(57);
  {
    plat::Variant v = plat::Variant::Dispatch(&object);
    plat::Variant out;
    ASSERT_EQ(VariantChangeType(out.Get(), v.Get(), 0, VT_I4), S_OK);
    EXPECT_EQ(Describe(*out), "I4:57");
    ASSERT_EQ(VariantChangeType(out.Get(), v.Get(), 0, VT_BSTR), S_OK);
    EXPECT_EQ(Describe(*out), "BSTR:57");
    EXPECT_EQ(VariantChangeType(out.Get(), v.Get(), VARIANT_NOVALUEPROP, VT_I4),
              DISP_E_TYPEMISMATCH);
    // Unknown and dispatch convert into each other.
    plat::Variant unknown = plat::Variant::Unknown(&object);
    ASSERT_EQ(VariantChangeType(out.Get(), unknown.Get(), 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(out->pdispVal, static_cast<IDispatch*>(&object));
    ASSERT_EQ(VariantChangeType(out.Get(), unknown.Get(), 0, VT_I4), S_OK);
    EXPECT_EQ(out->lVal, 57);
    plat::Variant none = plat::Variant::Dispatch(nullptr);
    EXPECT_EQ(VariantChangeType(out.Get(), none.Get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
  }
  EXPECT_EQ(object.Refs(), 0);
  com_test::PlainObject plain;
  {
    plat::Variant unknown = plat::Variant::Unknown(&plain);
    plat::Variant out;
    EXPECT_EQ(VariantChangeType(out.Get(), unknown.Get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(out.Get(), unknown.Get(), 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
  }
  EXPECT_EQ(plain.Refs(), 0);
}

TEST(VariantChangeType, InPlaceAndFailureLeavesDestination) {
  plat::Variant v = Text(u"77");
  ASSERT_EQ(VariantChangeType(v.Get(), v.Get(), 0, VT_I4), S_OK);
  EXPECT_EQ(Describe(*v), "I4:77");
  plat::Variant keep = Text(u"kept");
  plat::Variant bad = Text(u"x");
  EXPECT_EQ(VariantChangeType(keep.Get(), bad.Get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Describe(*keep), "BSTR:kept");
  plat::Variant big = plat::Variant::R8(1e300);
  EXPECT_EQ(VariantChangeType(big.Get(), big.Get(), 0, VT_I4), DISP_E_OVERFLOW);
  EXPECT_EQ(big->vt, VT_R8);
}

TEST(VariantChangeType, LocaleDecimalSeparator) {
  constexpr LCID kGerman = 0x0407;
  plat::Variant text = Text(u"1,5");
  plat::Variant out;
  ASSERT_EQ(VariantChangeTypeEx(out.Get(), text.Get(), kGerman, 0, VT_R8), S_OK);
  EXPECT_EQ(out->dblVal, 1.5);
  plat::Variant number = plat::Variant::R8(1.5);
  ASSERT_EQ(VariantChangeTypeEx(out.Get(), number.Get(), kGerman, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(*out), "BSTR:1,5");
  // The English separator reads the point and refuses the comma.
  constexpr LCID kEnglish = 0x0409;
  EXPECT_EQ(VariantChangeTypeEx(out.Get(), text.Get(), kEnglish, 0, VT_R8), DISP_E_TYPEMISMATCH);
}

}  // namespace
