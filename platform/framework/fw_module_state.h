// Module states: one per module that uses the framework (the program, a
// plug-in, a test module). A state holds the module's instance and
// resource handles, its application object, its application name and its
// run-time class lists.
//
// A state is found from an address inside the module's image, so a
// plug-in's static application object binds to the plug-in while it is
// being constructed inside LoadLibraryW; the module handle itself is
// resolved on first use (or handed over by FwInitModule from the module's
// plat_module_main). Each thread keeps a stack of current states: the
// program's state at the bottom, FwModuleScope pushes one for a block.
#ifndef PLATFORM_FRAMEWORK_FW_MODULE_STATE_H_
#define PLATFORM_FRAMEWORK_FW_MODULE_STATE_H_

#include <span>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

struct FwRuntimeClass;
class FwApp;

class FwModuleState {
 public:
  FwModuleState(const FwModuleState&) = delete;
  FwModuleState& operator=(const FwModuleState&) = delete;

  // The module's handle (resolved on first use).
  HINSTANCE GetInstanceHandle();
  // The module whose resources the module loads: the instance unless set.
  HINSTANCE GetResourceHandle();
  void SetResourceHandle(HINSTANCE module) { resource_ = module; }
  FwApp* GetApp() const { return app_; }
  void SetApp(FwApp* app) { app_ = app; }
  const CKL_WideString& GetAppName() const { return app_name_; }
  void SetAppName(const char16_t* name) { app_name_ = name; }

  // Adds a list of the module's classes for creation by name. Borrowed:
  // the list and its records are static.
  void RegisterClasses(std::span<const FwRuntimeClass* const> list);
  // The class of that name among this module's lists, or null.
  const FwRuntimeClass* FindClass(const char* name) const;

  // Borrowed: the state lives until its module unloads (the program's for
  // the process).
  static FwModuleState* ForAddress(const void* address);
  static FwModuleState* ForProgram();
  // Whether the state still exists (its module has not unloaded).
  static bool IsLive(const FwModuleState* state);

 private:
  friend struct FwModuleRegistry;
  friend void FwInitModule(HMODULE module);
  explicit FwModuleState(const void* image_base, bool is_program)
      : image_base_(image_base), is_program_(is_program) {}

  const void* image_base_;
  bool is_program_;
  HINSTANCE instance_ = nullptr;
  HINSTANCE resource_ = nullptr;
  FwApp* app_ = nullptr;
  CKL_WideString app_name_;
  std::vector<std::span<const FwRuntimeClass* const>> classes_;
};

// Makes a state current on this thread for a block, restoring the previous
// one on every exit path.
class FwModuleScope {
 public:
  explicit FwModuleScope(FwModuleState* state);
  ~FwModuleScope();
  FwModuleScope(const FwModuleScope&) = delete;
  FwModuleScope& operator=(const FwModuleScope&) = delete;

 private:
  FwModuleState* state_;
};

// The calling thread's current state (the program's outside any scope).
// Never fails; borrowed as ForAddress's.
FwModuleState* FwGetModuleState();
// The current module's application; null before one is constructed.
FwApp* FwGetApp();
HINSTANCE FwGetInstanceHandle();
HINSTANCE FwGetResourceHandle();
void FwSetResourceHandle(HINSTANCE module);
const char16_t* FwGetAppName();

// Called by a module's plat_module_main with its handle: binds the handle
// to the state of the calling module's image.
void FwInitModule(HMODULE module);

#endif  // PLATFORM_FRAMEWORK_FW_MODULE_STATE_H_
