#include "platform/framework/fw_module_state.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_object.h"
#include "platform/framework/internal/fw_thread_state.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"

// The states by image base. A state goes when its module unloads; the
// program's lives for the process.
struct FwModuleRegistry {
  std::mutex mutex;
  std::vector<std::unique_ptr<FwModuleState>> states;

  static FwModuleRegistry& Get() {
    static FwModuleRegistry* registry = new FwModuleRegistry();
    return *registry;
  }

  static const void* ProgramBase() {
    // The program's headers are mapped inside its own image.
    static const void* base = [] {
      Dl_info info{};
      const void* headers = reinterpret_cast<const void*>(getauxval(AT_PHDR));
      return headers && dladdr(headers, &info) ? info.dli_fbase : nullptr;
    }();
    return base;
  }

  FwModuleState* ForBase(const void* base) {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& s : states) {
      if (s->image_base_ == base) return s.get();
    }
    const bool program = !base || base == ProgramBase();
    if (program) {
      for (auto& s : states) {
        if (s->is_program_) return s.get();
      }
    }
    states.push_back(std::unique_ptr<FwModuleState>(new FwModuleState(base, program)));
    return states.back().get();
  }

  static void OnDetach(HMODULE module) {
    FwModuleRegistry& r = Get();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.states, [module](const std::unique_ptr<FwModuleState>& s) {
      return !s->is_program_ && s->instance_ == module;
    });
  }
};

namespace {

const void* ImageBaseOf(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info)) return nullptr;
  return info.dli_fbase;
}

void EnsureDetachHook() {
  static std::once_flag once;
  std::call_once(once, [] { plat::AddModuleDetachHook(&FwModuleRegistry::OnDetach); });
}

}  // namespace

FwModuleState* FwModuleState::ForAddress(const void* address) {
  EnsureDetachHook();
  return FwModuleRegistry::Get().ForBase(ImageBaseOf(address));
}

FwModuleState* FwModuleState::ForProgram() {
  EnsureDetachHook();
  return FwModuleRegistry::Get().ForBase(FwModuleRegistry::ProgramBase());
}

bool FwModuleState::IsLive(const FwModuleState* state) {
  FwModuleRegistry& r = FwModuleRegistry::Get();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto& s : r.states) {
    if (s.get() == state) return true;
  }
  return false;
}

HINSTANCE FwModuleState::GetInstanceHandle() {
  if (!instance_) {
    if (is_program_) {
      instance_ = GetModuleHandleW(nullptr);
    } else {
      // Resolved only after the module's load finished: a lookup while
      // LoadLibraryW is still inside dlopen would enter a second record.
      HMODULE module = nullptr;
      if (GetModuleHandleExW(
              GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
              static_cast<LPCWSTR>(image_base_), &module)) {
        instance_ = module;
      }
    }
  }
  return instance_;
}

HINSTANCE FwModuleState::GetResourceHandle() { return resource_ ? resource_ : GetInstanceHandle(); }

void FwModuleState::RegisterClasses(std::span<const FwRuntimeClass* const> list) {
  classes_.push_back(list);
}

const FwRuntimeClass* FwModuleState::FindClass(const char* name) const {
  for (auto list : classes_) {
    for (const FwRuntimeClass* c : list) {
      if (c && std::strcmp(c->class_name, name) == 0) return c;
    }
  }
  return nullptr;
}

FwModuleScope::FwModuleScope(FwModuleState* state) : state_(state) {
  FwCurrentThreadState().modules.push_back(state);
}

FwModuleScope::~FwModuleScope() {
  auto& stack = FwCurrentThreadState().modules;
  // Scopes nest, so ours is the innermost; a mismatch would mean a scope
  // outlived its block.
  if (!stack.empty()) stack.pop_back();
}

FwModuleState* FwGetModuleState() {
  auto& stack = FwCurrentThreadState().modules;
  return stack.empty() || !stack.back() ? FwModuleState::ForProgram() : stack.back();
}

FwApp* FwGetApp() { return FwGetModuleState()->GetApp(); }
HINSTANCE FwGetInstanceHandle() { return FwGetModuleState()->GetInstanceHandle(); }
HINSTANCE FwGetResourceHandle() { return FwGetModuleState()->GetResourceHandle(); }
void FwSetResourceHandle(HINSTANCE module) { FwGetModuleState()->SetResourceHandle(module); }
const char16_t* FwGetAppName() { return FwGetModuleState()->GetAppName(); }

__attribute__((noinline)) void FwInitModule(HMODULE module) {
  FwModuleState* state = FwModuleState::ForAddress(__builtin_return_address(0));
  state->instance_ = module;
}
