// A module whose entry registers two classes, and counts its live objects.
#include <atomic>

#include "platform/com/ole_api.h"
#include "platform/com/oleauto_api.h"

namespace {

std::atomic<int> g_live{0};

// "Greeter": IDispatch with one method, "Add" (two 32-bit integers).
class Greeter final : public plat::ComObject<IDispatch> {
 public:
  Greeter() { ++g_live; }
  HRESULT GetTypeInfoCount(UINT* count) override { return plat::DispatchGetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return plat::DispatchGetTypeInfo(index, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return plat::DispatchGetIDsOfNames(kMembers, riid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT* arg_error) override {
    return plat::DispatchInvoke(kMembers, this, id, riid, flags, params, result, arg_error);
  }

 private:
  ~Greeter() { --g_live; }
  static constexpr plat::DispatchMember kMembers[] = {
      {u"Add",
       1,
       plat::DispatchKind::kMethod,
       VT_I4,
       2,
       {VT_I4, VT_I4},
       [](void*, VARIANT* args, VARIANT* result) -> HRESULT {
         result->vt = VT_I4;
         result->lVal = args[0].lVal + args[1].lVal;
         return S_OK;
       }},
      {u"LiveObjects",
       2,
       plat::DispatchKind::kPropertyGet,
       VT_I4,
       0,
       {},
       [](void*, VARIANT*, VARIANT* result) -> HRESULT {
         result->vt = VT_I4;
         result->lVal = g_live;
         return S_OK;
       }},
  };
};

// "Counter": a plain object.
class Counter final : public plat::ComObject<IUnknown> {
 public:
  Counter() { ++g_live; }

 private:
  ~Counter() { --g_live; }
};

template <typename T>
HRESULT Make(REFIID riid, void** out) {
  auto* object = new T;
  const HRESULT hr = object->QueryInterface(riid, out);
  object->Release();
  return hr;
}

constexpr plat::ComClassEntry kClasses[] = {
    {{0x6A0D0001, 0xAAAA, 0x4BBB, {0x80, 0, 0, 0, 0, 0, 0, 0x01}},
     u"PagoryTest.Greeter",
     Make<Greeter>},
    {{0x6A0D0002, 0xAAAA, 0x4BBB, {0x80, 0, 0, 0, 0, 0, 0, 0x02}}, nullptr, Make<Counter>},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL plat_module_main(HMODULE module,
                                                                        DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) plat::RegisterComClasses(module, kClasses);
  return TRUE;
}
