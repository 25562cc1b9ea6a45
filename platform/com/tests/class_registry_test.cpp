// The class registry: classes of a loaded module from ProgID to call and
// back, gone after the module unloads; outside components not registered;
// class objects registered at run time; identifier text round trips.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/ole_api.h"
#include "platform/com/oleauto_api.h"
#include "platform/system/win_file.h"
#include "platform/system/win_module.h"

namespace {

constexpr CLSID kGreeter = {0x6A0D0001, 0xAAAA, 0x4BBB, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
constexpr CLSID kCounter = {0x6A0D0002, 0xAAAA, 0x4BBB, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

class ClassRegistry : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
  void TearDown() override { CoUninitialize(); }
};

LONG LiveObjects(IDispatch* greeter) {
  plat::Variant live;
  EXPECT_EQ(plat::InvokeHelper(greeter, 2, DISPATCH_PROPERTYGET, {}, VT_I4, live.Put()), S_OK);
  return live->lVal;
}

TEST_F(ClassRegistry, ModuleClassesFromProgIdToCallAndGoneAfterUnload) {
  HMODULE module = LoadLibraryW(u"testmod_com.dll");
  ASSERT_NE(module, nullptr);
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"PAGORYTEST.greeter", &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, kGreeter));
  {
    plat::ComPtr<IUnknown> unknown;
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, unknown.PutVoid()),
        S_OK);
    plat::ComPtr<IDispatch> greeter = unknown.As<IDispatch>();
    ASSERT_TRUE(greeter);
    DISPID add;
    ASSERT_EQ(plat::GetDispatchId(greeter.Get(), u"add", &add), S_OK);
    plat::Variant sum;
    ASSERT_EQ(plat::InvokeHelper(greeter.Get(), add, DISPATCH_METHOD,
                                 {plat::Variant::I4(40), plat::Variant::I4(2)}, VT_I4, sum.Put()),
              S_OK);
    EXPECT_EQ(sum->lVal, 42);
    EXPECT_EQ(LiveObjects(greeter.Get()), 1);
    plat::ComPtr<IUnknown> counter;
    ASSERT_EQ(CoCreateInstance(kCounter, nullptr, CLSCTX_ALL, IID_IUnknown, counter.PutVoid()),
              S_OK);
    EXPECT_EQ(LiveObjects(greeter.Get()), 2);
    counter.Reset();
    EXPECT_EQ(LiveObjects(greeter.Get()), 1);
    // The object lacks the interface: E_NOINTERFACE, a null out pointer,
    // and the object made for the call released again.
    void* stream = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kCounter, nullptr, CLSCTX_ALL, IID_IStream, &stream), E_NOINTERFACE);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(LiveObjects(greeter.Get()), 1);
    // No aggregation.
    void* aggregated = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kCounter, greeter.Get(), CLSCTX_ALL, IID_IUnknown, &aggregated),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(aggregated, nullptr);
  }
  LPOLESTR prog_id = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(kGreeter, &prog_id), S_OK);
  EXPECT_EQ(std::u16string(prog_id), u"PagoryTest.Greeter");
  CoTaskMemFree(prog_id);
  EXPECT_EQ(ProgIDFromCLSID(kCounter, &prog_id), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(prog_id, nullptr);
  // Text round trips; CLSIDFromString also takes a registered ProgID.
  OLECHAR text[39];
  ASSERT_EQ(StringFromGUID2(kGreeter, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{6A0D0001-AAAA-4BBB-8000-000000000001}");
  CLSID back;
  ASSERT_EQ(CLSIDFromString(text, &back), S_OK);
  EXPECT_TRUE(IsEqualCLSID(back, kGreeter));
  ASSERT_EQ(CLSIDFromString(u"PagoryTest.Greeter", &back), S_OK);
  EXPECT_TRUE(IsEqualCLSID(back, kGreeter));

  ASSERT_TRUE(FreeLibrary(module));
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kGreeter, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(CoCreateInstance(kCounter, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CLSIDFromProgID(u"PagoryTest.Greeter", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ClassRegistry, OutsideComponentsAreNotRegistered) {
  for (const char16_t* prog_id :
       {u"WMPlayer.OCX", u"rmocx.RealPlayer G2 Control", u"PenInputPanel.PenInputPanel",
        u"ShockwaveFlash.ShockwaveFlash"}) {
    CLSID clsid = kGreeter;
    EXPECT_EQ(CLSIDFromProgID(prog_id, &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(prog_id, &clsid), CO_E_CLASSSTRING);
  }
  for (const char16_t* text :
       {u"{D27CDB6E-AE6D-11CF-96B8-444553540000}", u"{24BA3CAF-4BE8-4AEC-A7C8-6F47D5684602}"}) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromString(text, &clsid), S_OK);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, &out),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_ALL, nullptr, IID_IClassFactory, &out),
              REGDB_E_CLASSNOTREG);
  }
}

// A class whose availability check says no is not registered, by id or by
// ProgID, and the check is asked at each lookup, not when it is registered.
std::atomic<int> g_availability_asked{0};
std::atomic<bool> g_engine_available{false};

constexpr CLSID kOnDemand = {0x6A0D0003, 0xAAAA, 0x4BBB, {0x80, 0, 0, 0, 0, 0, 0, 0x03}};
constexpr CLSID kOnDemandOther = {0x6A0D0004, 0xAAAA, 0x4BBB, {0x80, 0, 0, 0, 0, 0, 0, 0x04}};

HRESULT CreateNothing(REFIID, void** out) {
  *out = nullptr;
  return E_OUTOFMEMORY;  // seen only when the lookup found the class
}

constexpr plat::ComClassEntry kOnDemandClasses[] = {
    {kOnDemand, u"PagoryTest.OnDemand", &CreateNothing,
     [] {
       ++g_availability_asked;
       return g_engine_available.load();
     }},
    // A class without a check beside it: its lookups ask nothing.
    {kOnDemandOther, nullptr, &CreateNothing},
};

TEST_F(ClassRegistry, AClassWithAnAvailabilityCheckIsRegisteredOnlyWhileItAnswersYes) {
  plat::RegisterComClasses(GetModuleHandleW(nullptr), kOnDemandClasses);
  EXPECT_EQ(g_availability_asked, 0);
  void* out = reinterpret_cast<void*>(1);
  CLSID clsid = kGreeter;
  EXPECT_EQ(CoCreateInstance(kOnDemand, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(CLSIDFromProgID(u"pagorytest.ondemand", &clsid), CO_E_CLASSSTRING);
  LPOLESTR prog_id = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(kOnDemand, &prog_id), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(g_availability_asked, 3);
  EXPECT_EQ(CoCreateInstance(kOnDemandOther, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
            E_OUTOFMEMORY);
  EXPECT_EQ(g_availability_asked, 3);

  g_engine_available = true;
  EXPECT_EQ(CoCreateInstance(kOnDemand, nullptr, CLSCTX_ALL, IID_IUnknown, &out), E_OUTOFMEMORY);
  ASSERT_EQ(CLSIDFromProgID(u"PagoryTest.OnDemand", &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, kOnDemand));
  ASSERT_EQ(ProgIDFromCLSID(kOnDemand, &prog_id), S_OK);
  EXPECT_EQ(std::u16string(prog_id), u"PagoryTest.OnDemand");
  CoTaskMemFree(prog_id);
  EXPECT_EQ(g_availability_asked, 6);
  g_engine_available = false;
}

TEST(GuidText, ParsingAndFormatting) {
  struct Case {
    const char16_t* text;
    HRESULT clsid_hr;
    HRESULT iid_hr;
  } cases[] = {
      {u"{00020400-0000-0000-c000-000000000046}", S_OK, S_OK},
      {u"{00020400-0000-0000-C000-000000000046}", S_OK, S_OK},
      {u"00020400-0000-0000-C000-000000000046", CO_E_CLASSSTRING, E_INVALIDARG},
      {u"{00020400-0000-0000-C000-00000000004}", CO_E_CLASSSTRING, E_INVALIDARG},
      {u"{00020400-0000-0000-C000-0000000000460}", CO_E_CLASSSTRING, E_INVALIDARG},
      {u"{00020400+0000-0000-C000-000000000046}", CO_E_CLASSSTRING, E_INVALIDARG},
      {u"{0002040G-0000-0000-C000-000000000046}", CO_E_CLASSSTRING, E_INVALIDARG},
      {u"", CO_E_CLASSSTRING, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    GUID g = IID_NULL;
    EXPECT_EQ(CLSIDFromString(c.text, &g), c.clsid_hr);
    EXPECT_EQ(IIDFromString(c.text, &g), c.iid_hr);
    if (c.iid_hr == S_OK) {
      EXPECT_TRUE(IsEqualIID(g, IID_IDispatch));
    }
  }
  OLECHAR small[38];
  EXPECT_EQ(StringFromGUID2(IID_IDispatch, small, 38), 0);
  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromIID(IID_IPicture, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"{7BF80980-BF32-101A-8BBB-00AA00300CAB}");
  CoTaskMemFree(text);
  ASSERT_EQ(StringFromCLSID(IID_IConnectionPoint, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"{B196B286-BAB4-101A-B69C-00AA00341D07}");
  CoTaskMemFree(text);
}

// A class factory registered at run time.
class TestFactory final : public IClassFactory {
 public:
  std::atomic<LONG> refs{1};
  std::atomic<int> made{0};
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG Release() override { return static_cast<ULONG>(--refs); }
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    ++made;
    return QueryInterface(riid, out);  // the factory stands in for its object
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

TEST_F(ClassRegistry, RegisteredClassObjectsAndRevocation) {
  constexpr CLSID kRuntime = {0x6A0D0003, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1}};
  TestFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(
      CoRegisterClassObject(kRuntime, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
      S_OK);
  EXPECT_EQ(factory.refs, 2);
  void* out = nullptr;
  // The context must meet the registered one.
  EXPECT_EQ(CoCreateInstance(kRuntime, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
  ASSERT_EQ(CoCreateInstance(kRuntime, nullptr, CLSCTX_ALL, IID_IUnknown, &out), S_OK);
  EXPECT_EQ(factory.made, 1);
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(factory.refs, 1);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  EXPECT_EQ(CoCreateInstance(kRuntime, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
}

TEST(ClassRegistryThreads, EightThreadsCreateAndRelease) {
  HMODULE module = LoadLibraryW(u"testmod_com.dll");
  ASSERT_NE(module, nullptr);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&failures] {
      if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) ++failures;
      for (int i = 0; i < 10000; ++i) {
        IUnknown* object = nullptr;
        if (CoCreateInstance(kCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)) != S_OK) {
          ++failures;
          continue;
        }
        object->Release();
      }
      CoUninitialize();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  {
    plat::ComPtr<IDispatch> greeter;
    ASSERT_EQ(CoCreateInstance(kGreeter, nullptr, CLSCTX_ALL, IID_IDispatch, greeter.PutVoid()),
              S_OK);
    EXPECT_EQ(LiveObjects(greeter.Get()), 1);
  }
  CoUninitialize();
  FreeLibrary(module);
}

}  // namespace
