// The application's script runtime provider: makes every runtime of the
// reader through the JavaScript module, and starts the script engine on the
// UI thread at the first runtime and ends it with itself.
#ifndef SCRIPTING_MODULE_CJS_RUNTIMEFACTORY_H_
#define SCRIPTING_MODULE_CJS_RUNTIMEFACTORY_H_

#include <cstddef>
#include <cstdint>

#include "app/objects/application/creader_scriptruntimeprovider.h"

// The cap on the script heap of the reader's thread, shared by every
// runtime on it: past it a run ends with "out of memory" instead of taking
// the desktop's memory. No form script comes near it: the platform the
// scripts were written for gave a whole process 2 GiB of address space.
constexpr size_t kJSReaderScriptHeapLimit = size_t{1} << 30;

class CJS_RuntimeFactory : public CReader_ScriptRuntimeProvider {
 public:
  CJS_RuntimeFactory() = default;
  CJS_RuntimeFactory(const CJS_RuntimeFactory&) = delete;
  CJS_RuntimeFactory& operator=(const CJS_RuntimeFactory&) = delete;
  // Ends the engine when this factory started it.
  virtual ~CJS_RuntimeFactory();

  // Returns an owned runtime made by the "JavaScript" module of `app` (a
  // non-zero `database_off` leaves the database classes out); release it
  // with ReleaseRuntime. Null without the module or when none can be made.
  // The thread's script heap is capped at kJSReaderScriptHeapLimit unless
  // a tighter cap is set already.
  CJS_ScriptRuntime* CreateRuntime(IReader_App* app, intptr_t database_off,
                                   intptr_t reserved) override;
  // Deletes the runtime; null is ignored.
  void ReleaseRuntime(CJS_ScriptRuntime* runtime) override;
  void Release() override { delete this; }

  bool IsEngineStarted() const { return engine_started_; }

  // How often factories started and ended the engine in this process.
  static int32_t EngineStartCount();
  static int32_t EngineEndCount();

 private:
  bool engine_started_ = false;
};

#endif  // SCRIPTING_MODULE_CJS_RUNTIMEFACTORY_H_
