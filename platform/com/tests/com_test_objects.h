// Test objects shared by the suite's files.
#ifndef PLATFORM_COM_TESTS_COM_TEST_OBJECTS_H_
#define PLATFORM_COM_TESTS_COM_TEST_OBJECTS_H_

#include <atomic>
#include <functional>

#include "platform/com/oleauto_api.h"

namespace com_test {

// An object on the test's stack that counts its references (it is never
// deleted by Release) and answers a value property (DISPID_VALUE, VT_I4)
// and "Twice" (a method doubling a 32-bit integer).
class CountingObject final : public IDispatch {
 public:
  explicit CountingObject(LONG value = 7) : value_(value) {}

  LONG Refs() const { return refs_; }
  // Run inside each Release, after the count drops.
  std::function<void()> on_release;
  LONG value_;

  HRESULT QueryInterface(REFIID riid, void** out) override;
  ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override { return plat::DispatchGetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return plat::DispatchGetTypeInfo(index, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT* arg_error) override;

 private:
  std::atomic<LONG> refs_{0};
};

// An IUnknown without IDispatch, counting likewise.
class PlainObject final : public IUnknown {
 public:
  LONG Refs() const { return refs_; }
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG Release() override { return static_cast<ULONG>(--refs_); }

 private:
  std::atomic<LONG> refs_{0};
};

}  // namespace com_test

#endif  // PLATFORM_COM_TESTS_COM_TEST_OBJECTS_H_
