#include "platform/com/tests/com_test_objects.h"

namespace com_test {
namespace {

constexpr plat::DispatchMember kMembers[] = {
    {u"Value",
     DISPID_VALUE,
     plat::DispatchKind::kPropertyGet,
     VT_I4,
     0,
     {},
     [](void* self, VARIANT*, VARIANT* result) -> HRESULT {
       result->vt = VT_I4;
       result->lVal = static_cast<CountingObject*>(self)->value_;
       return S_OK;
     }},
    {u"Twice",
     2,
     plat::DispatchKind::kMethod,
     VT_I4,
     1,
     {VT_I4},
     [](void*, VARIANT* args, VARIANT* result) -> HRESULT {
       result->vt = VT_I4;
       result->lVal = args[0].lVal * 2;
       return S_OK;
     }},
};

}  // namespace

HRESULT CountingObject::QueryInterface(REFIID riid, void** out) {
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CountingObject::Release() {
  const LONG left = --refs_;
  if (on_release) on_release();
  return static_cast<ULONG>(left);
}

HRESULT CountingObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return plat::DispatchGetIDsOfNames(kMembers, riid, names, count, ids);
}

HRESULT CountingObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO*, UINT* arg_error) {
  return plat::DispatchInvoke(kMembers, this, id, riid, flags, params, result, arg_error);
}

}  // namespace com_test
