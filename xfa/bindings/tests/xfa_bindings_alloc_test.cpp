// Registration and method calls under an allocator that fails at the Nth
// allocation, for every N that one registration or one call makes: a
// registration either defines every member or answers -1 having defined
// nothing, and a method either reaches its native with every argument or
// answers 0 without calling it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "xfa/bindings/gen/xfa_bindings_field.h"

namespace xfa_bindings_alloc_test {

// 0 leaves every allocation alone; N makes the Nth one from now throw.
thread_local long g_countdown = 0;
thread_local bool g_failed = false;

void* Allocate(std::size_t size) {
  if (g_countdown > 0 && --g_countdown == 0) {
    g_failed = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

// Fails the Nth allocation inside its scope.
class FailAt {
 public:
  explicit FailAt(long n) {
    g_failed = false;
    g_countdown = n;
  }
  ~FailAt() { g_countdown = 0; }
  FailAt(const FailAt&) = delete;
  FailAt& operator=(const FailAt&) = delete;
};

}  // namespace xfa_bindings_alloc_test

void* operator new(std::size_t size) { return xfa_bindings_alloc_test::Allocate(size); }
void* operator new[](std::size_t size) { return xfa_bindings_alloc_test::Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// The nothrow forms share the same heap, so every delete above frees what
// these made.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return xfa_bindings_alloc_test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return xfa_bindings_alloc_test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace xfa_bindings_alloc_test {

// Counts definitions and allocates nothing itself, so every allocation the
// counter sees is the bindings' own.
class CountingRuntime final : public CXFA_ScriptRuntime {
 public:
  void SetOwner(CXFA_ScriptProvider*) override {}
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_FormCalc; }
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  void DestroyContext() override {}
  int32_t DefineClass(const KL_WCHAR*, int32_t, XFA_ScriptConstructCallback,
                      XFA_ScriptDestroyCallback, void*) override {
    ++definitions;
    return 3;
  }
  int32_t DefineProperty(int32_t, const KL_WCHAR*, XFA_ScriptPropertyCallback,
                         XFA_ScriptPropertyCallback) override {
    ++definitions;
    return 1;
  }
  int32_t SetDynamicHandlers(int32_t, XFA_ScriptHasPropertyCallback, XFA_ScriptDynamicCallback,
                             XFA_ScriptDynamicCallback, XFA_ScriptDynamicCallCallback) override {
    ++definitions;
    return 1;
  }
  int32_t DefineMethod(int32_t, const KL_WCHAR*, XFA_ScriptMethodCallback, int32_t) override {
    ++definitions;
    return 1;
  }
  void* FindClass(const char*) override { return nullptr; }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return nullptr; }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void*) override {}
  CXFA_ScriptValue* NewValue() override { return nullptr; }
  void SetPrivate(CXFA_ScriptEngineObject*, void* data) override { private_data = data; }
  void* GetPrivate(CXFA_ScriptEngineObject*) override { return private_data; }
  void ReportError(CXFA_ScriptValue*, const KL_WCHAR*, const KL_WCHAR*) override { ++reports; }

  int definitions = 0;
  int reports = 0;
  void* private_data = nullptr;
};

class BareRunner final : public CXFA_ScriptRunner {
 public:
  explicit BareRunner(CXFA_ScriptRuntime* runtime) : runtime_(runtime) {}
  void Release() override {}
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  CXFA_ScriptRuntime* GetRuntime() override { return runtime_; }
  void SetEventParam(CXFA_EventParam*) override {}
  bool Run(const CKL_WideString&, CKL_WideString&, CXFA_ScriptValue*, void*) override {
    return false;
  }

 private:
  CXFA_ScriptRuntime* runtime_;
};

TEST(BindingAllocationTest, ARegistrationDefinesEveryMemberOrNothing) {
  // The field: the class, 34 properties, 12 methods, the handlers, then
  // Container's 15 properties and 14 methods.
  constexpr int kFieldDefinitions = 1 + 34 + 12 + 1 + 15 + 14;
  bool completed = false;
  int injected = 0;
  for (long n = 1; n < 10000 && !completed; ++n) {
    XFA_SOMForgetInheritedMembers();
    CountingRuntime runtime;
    int32_t id = 0;
    bool failed = false;
    {
      FailAt fail(n);
      id = XFA_SOMField::Register(&runtime, 0, nullptr);
      failed = g_failed;
    }
    if (id < 0) {
      EXPECT_TRUE(failed) << n;
      EXPECT_EQ(0, runtime.definitions) << n;
    } else {
      EXPECT_EQ(3, id) << n;
      EXPECT_EQ(kFieldDefinitions, runtime.definitions) << n;
    }
    completed = !failed;
    injected += failed;
  }
  EXPECT_TRUE(completed);
  // Flattening the chain and the lists allocate.
  EXPECT_GE(injected, 2);
}

int32_t g_seen_arguments = -1;

int32_t CountArguments(CXFA_SOMObject&, CXFA_ScriptRunner*, CXFA_ScriptArgList& args,
                       CXFA_ScriptArg&, CKL_WideString&) {
  g_seen_arguments = args.Count();
  return 1;
}

constexpr XFA_SOMMethodRecord kCounting{
    u"XFA_SOMField", u"som_addItem", XFA_SOMMethodKind::kSpecial,
    &CountArguments, nullptr,        u"addItem"};

TEST(BindingAllocationTest, AMethodSeesEveryArgumentOrIsNotCalled) {
  CountingRuntime runtime;
  BareRunner runner(&runtime);
  CXFA_SOMObjectHolder holder(3);
  holder.SetObject(new CXFA_SOMObject(&holder));
  runtime.private_data = &holder;
  auto* self = reinterpret_cast<CXFA_ScriptEngineObject*>(&holder);
  auto* slot = reinterpret_cast<CXFA_ScriptValue*>(&runtime);
  CXFA_ScriptValue* argv[3] = {nullptr, nullptr, nullptr};
  bool completed = false;
  int injected = 0;
  for (long n = 1; n < 10000 && !completed; ++n) {
    g_seen_arguments = -1;
    int answer = 0;
    bool failed = false;
    {
      FailAt fail(n);
      answer = XFA_SOMMethodThunk<&kCounting>(&runner, self, nullptr, 3, argv, slot);
      failed = g_failed;
    }
    if (answer == 1) {
      EXPECT_EQ(3, g_seen_arguments) << n;
    } else {
      EXPECT_TRUE(failed) << n;
      EXPECT_EQ(-1, g_seen_arguments) << "the native ran with a shorter list at " << n;
    }
    completed = !failed;
    injected += failed;
  }
  EXPECT_TRUE(completed);
  // The argument list and each argument allocate.
  EXPECT_GE(injected, 2);
}

}  // namespace xfa_bindings_alloc_test
