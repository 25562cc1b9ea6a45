// Apartments: answers of the initialisation calls per thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/ole_api.h"

namespace {

// Runs `body` on a fresh thread, so the test thread's state never leaks in.
template <typename F>
void OnFreshThread(F body) {
  std::thread t(body);
  t.join();
}

TEST(Apartments, AnswersPerThread) {
  OnFreshThread([] {
    struct Step {
      const char* name;
      HRESULT (*call)();
      HRESULT expect;
    } steps[] = {
        {"first STA", [] { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }, S_OK},
        {"nested STA", [] { return CoInitialize(nullptr); }, S_FALSE},
        {"MTA on STA", [] { return CoInitializeEx(nullptr, COINIT_MULTITHREADED); },
         RPC_E_CHANGED_MODE},
        {"other flag bits",
         [] { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE); },
         S_FALSE},
        {"OLE on STA", [] { return OleInitialize(nullptr); }, S_OK},
        {"nested OLE", [] { return OleInitialize(nullptr); }, S_FALSE},
        {"OLE with an argument", [] { return OleInitialize(reinterpret_cast<LPVOID>(1)); },
         E_INVALIDARG},
    };
    for (const Step& s : steps) EXPECT_EQ(s.call(), s.expect) << s.name;
    EXPECT_TRUE(plat::IsOleInitialized());
    OleUninitialize();
    EXPECT_TRUE(plat::IsOleInitialized());
    OleUninitialize();
    EXPECT_FALSE(plat::IsOleInitialized());
    OleUninitialize();                              // unbalanced: ignored
    for (int i = 0; i < 10; ++i) CoUninitialize();  // three left, then ignored
    // Everything undone: a new model may start.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(OleInitialize(nullptr), RPC_E_CHANGED_MODE);
    EXPECT_FALSE(plat::IsOleInitialized());
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    // A thread that ends still initialised leaves nothing behind.
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
  });
}

TEST(Apartments, FreshThreadIsUninitialisedAndCannotCreate) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  OnFreshThread([] {
    EXPECT_FALSE(plat::IsOleInitialized());
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_NULL, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoCreateInstance(CLSID_NULL, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
              REGDB_E_CLASSNOTREG);
    CoUninitialize();
  });
  CoUninitialize();
}

}  // namespace
