// VARIANT memory rules over every built type: what clearing frees, what
// copying duplicates or references, one level of indirection, and refusal
// of unbuilt types without change.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/com/oleauto_api.h"
#include "platform/com/tests/com_test_objects.h"

namespace {

using com_test::CountingObject;

// One variant of each built plain type; objects are the given counting one.
std::vector<VARIANT> EveryPlainType(IDispatch* object) {
  std::vector<VARIANT> out;
  auto add = [&](VARTYPE vt, auto setter) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    setter(v);
    out.push_back(v);
  };
  add(VT_EMPTY, [](VARIANT&) {});
  add(VT_NULL, [](VARIANT&) {});
  add(VT_I1, [](VARIANT& v) { v.cVal = -3; });
  add(VT_I2, [](VARIANT& v) { v.iVal = -300; });
  add(VT_I4, [](VARIANT& v) { v.lVal = 123456; });
  add(VT_I8, [](VARIANT& v) { v.llVal = -1234567890123LL; });
  add(VT_UI1, [](VARIANT& v) { v.bVal = 200; });
  add(VT_UI2, [](VARIANT& v) { v.uiVal = 60000; });
  add(VT_UI4, [](VARIANT& v) { v.ulVal = 4000000000u; });
  add(VT_UI8, [](VARIANT& v) { v.ullVal = 18000000000000000000ull; });
  add(VT_INT, [](VARIANT& v) { v.intVal = -5; });
  add(VT_UINT, [](VARIANT& v) { v.uintVal = 5; });
  add(VT_R4, [](VARIANT& v) { v.fltVal = 1.5f; });
  add(VT_R8, [](VARIANT& v) { v.dblVal = -2.25; });
  add(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; });
  add(VT_ERROR, [](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; });
  add(VT_BSTR, [](VARIANT& v) { v.bstrVal = SysAllocStringByteLen("odd", 3); });
  add(VT_DISPATCH, [&](VARIANT& v) {
    v.pdispVal = object;
    object->AddRef();
  });
  add(VT_UNKNOWN, [&](VARIANT& v) {
    v.punkVal = object;
    object->AddRef();
  });
  return out;
}

bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  if (a.vt == VT_BSTR)
    return SysStringByteLen(a.bstrVal) == SysStringByteLen(b.bstrVal) &&
           std::memcmp(a.bstrVal, b.bstrVal, SysStringByteLen(a.bstrVal)) == 0 &&
           a.bstrVal != b.bstrVal;
  return a.llVal == b.llVal || a.vt == VT_EMPTY || a.vt == VT_NULL;
}

TEST(VariantMemory, CopyAndClearOverEveryTypeBalanceReferences) {
  CountingObject object;
  {
    std::vector<VARIANT> values = EveryPlainType(&object);
    EXPECT_EQ(object.Refs(), 2);
    for (const VARIANT& v : values) {
      VARIANT copy;
      VariantInit(&copy);
      ASSERT_EQ(VariantCopy(&copy, &v), S_OK) << v.vt;
      EXPECT_TRUE(SameValue(v, copy)) << v.vt;
      // Copying over a variant that holds a value frees that value first.
      ASSERT_EQ(VariantCopy(&copy, &v), S_OK) << v.vt;
      VARIANT ind;
      VariantInit(&ind);
      ASSERT_EQ(VariantCopyInd(&ind, &v), S_OK) << v.vt;
      EXPECT_TRUE(SameValue(v, ind)) << v.vt;
      EXPECT_EQ(VariantClear(&copy), S_OK);
      EXPECT_EQ(VariantClear(&ind), S_OK);
      EXPECT_EQ(copy.vt, VT_EMPTY);
    }
    EXPECT_EQ(object.Refs(), 2);
    for (VARIANT& v : values) EXPECT_EQ(VariantClear(&v), S_OK);
  }
  EXPECT_EQ(object.Refs(), 0);
}

TEST(VariantMemory, ByReferenceCopiesPointerAndIndirectionCopiesValue) {
  CountingObject object;
  object.AddRef();
  BSTR text = SysAllocString(u"shared");
  LONG number = 42;
  IDispatch* dispatch = &object;
  VARIANT inner;
  VariantInit(&inner);
  inner.vt = VT_I2;
  inner.iVal = 9;
  struct Case {
    VARTYPE vt;
    void* target;
  } cases[] = {{VT_I4, &number}, {VT_BSTR, &text}, {VT_DISPATCH, &dispatch}, {VT_VARIANT, &inner}};
  for (const Case& c : cases) {
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | c.vt;
    ref.byref = c.target;
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &ref), S_OK);
    EXPECT_EQ(copy.vt, ref.vt);
    EXPECT_EQ(copy.byref, c.target);
    EXPECT_EQ(object.Refs(), 1);  // nothing referenced through a pointer
    EXPECT_EQ(VariantClear(&copy), S_OK);
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(VariantCopyInd(&value, &ref), S_OK) << c.vt;
    switch (c.vt) {
      case VT_I4:
        EXPECT_EQ(value.vt, VT_I4);
        EXPECT_EQ(value.lVal, 42);
        break;
      case VT_BSTR:
        EXPECT_NE(value.bstrVal, text);
        EXPECT_EQ(std::u16string(value.bstrVal), u"shared");
        break;
      case VT_DISPATCH:
        EXPECT_EQ(value.pdispVal, &object);
        EXPECT_EQ(object.Refs(), 2);
        break;
      case VT_VARIANT:
        EXPECT_EQ(value.vt, VT_I2);
        EXPECT_EQ(value.iVal, 9);
        break;
    }
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(object.Refs(), 1);
  }
  // A reference to a reference.
  VARIANT middle;
  VariantInit(&middle);
  middle.vt = VT_BYREF | VT_I4;
  middle.plVal = &number;
  VARIANT outer;
  VariantInit(&outer);
  outer.vt = VT_BYREF | VT_VARIANT;
  outer.pvarVal = &middle;
  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ(VariantCopyInd(&out, &outer), E_INVALIDARG);
  EXPECT_EQ(out.vt, VT_EMPTY);
  // In place: dest == src.
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_BYREF | VT_BSTR;
  self.pbstrVal = &text;
  ASSERT_EQ(VariantCopyInd(&self, &self), S_OK);
  EXPECT_EQ(self.vt, VT_BSTR);
  EXPECT_NE(self.bstrVal, text);
  VariantClear(&self);
  SysFreeString(text);
  object.Release();
  EXPECT_EQ(object.Refs(), 0);
}

TEST(VariantMemory, ReleaseThatClearsTheSameVariantAgainFindsItEmpty) {
  CountingObject object;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = &object;
  object.AddRef();
  int reentered = 0;
  object.on_release = [&] {
    ++reentered;
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(VariantClear(&v), S_OK);
  };
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(reentered, 1);
  EXPECT_EQ(object.Refs(), 0);
}

TEST(VariantMemory, UnbuiltTypesAreRefusedWithoutChange) {
  const VARTYPE unbuilt[] = {
      VT_CY,  VT_DATE,  VT_DECIMAL,         VT_RECORD,        VT_VARIANT, VT_VOID, VT_ARRAY | VT_I4,
      0x0FFF, VT_BYREF, VT_BYREF | VT_NULL, VT_BYREF | VT_CY, 0x8003};
  for (VARTYPE vt : unbuilt) {
    VARIANT src;
    VariantInit(&src);
    src.vt = vt;
    src.llVal = 0x1234;
    VARIANT dest;
    VariantInit(&dest);
    dest.vt = VT_I4;
    dest.lVal = 77;
    EXPECT_EQ(VariantCopy(&dest, &src), DISP_E_BADVARTYPE) << vt;
    EXPECT_EQ(VariantCopyInd(&dest, &src), DISP_E_BADVARTYPE) << vt;
    EXPECT_EQ(VariantChangeType(&dest, &src, 0, VT_I4), DISP_E_BADVARTYPE) << vt;
    EXPECT_EQ(dest.vt, VT_I4);
    EXPECT_EQ(dest.lVal, 77);
    EXPECT_EQ(VariantClear(&src), DISP_E_BADVARTYPE) << vt;
    EXPECT_EQ(src.vt, vt);
    EXPECT_EQ(src.llVal, 0x1234);
  }
}

TEST(VariantMemory, AccessorsReachTheValueArea) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BYREF | VT_BOOL;
  VARIANT_BOOL flag = VARIANT_FALSE;
  V_BOOLREF(&v) = &flag;
  *V_BOOLREF(&v) = VARIANT_TRUE;
  EXPECT_TRUE(V_ISBYREF(&v));
  EXPECT_EQ(flag, VARIANT_TRUE);
  V_VT(&v) = VT_I4;
  V_I4(&v) = -9;
  EXPECT_EQ(v.lVal, -9);
  EXPECT_EQ(reinterpret_cast<char*>(&V_I4(&v)) - reinterpret_cast<char*>(&v), 8);
}

TEST(VariantMemory, HolderCopiesThroughVariantCopyAndDetaches) {
  CountingObject object;
  {
    plat::Variant a = plat::Variant::Dispatch(&object);
    plat::Variant b = a;
    EXPECT_EQ(object.Refs(), 2);
    plat::Variant s = plat::Variant::Str(u"text");
    plat::Variant t = s;
    EXPECT_NE(s->bstrVal, t->bstrVal);
    VARIANT raw = b.Detach();
    EXPECT_EQ(b.Type(), VT_EMPTY);
    EXPECT_EQ(object.Refs(), 2);
    VariantClear(&raw);
  }
  EXPECT_EQ(object.Refs(), 0);
}

}  // namespace
