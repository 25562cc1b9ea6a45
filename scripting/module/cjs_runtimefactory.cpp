#include "scripting/module/cjs_runtimefactory.h"

#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_threadcontext.h"
#include "scripting/module/cjs_module.h"

namespace runtime_factory_detail {

int32_t g_engine_starts = 0;
int32_t g_engine_ends = 0;

// The engine runs per thread; a thread that already runs it (a harness
// that started it itself) is not started twice.
bool EngineRunsOnThisThread() {
  JSThreadContext* thread = JSThreadContext_Find();
  return thread && thread->runtimes;
}

// A harness that started the engine itself may have set a tighter cap.
void CapScriptHeap() {
  JSCollector* collector = JSCollectorTable_Get();
  if (!collector) return;
  size_t limit = collector->PoolByteLimit();
  if (limit == 0 || limit > kJSReaderScriptHeapLimit)
    collector->SetPoolByteLimit(kJSReaderScriptHeapLimit);
}

}  // namespace runtime_factory_detail

CJS_RuntimeFactory::~CJS_RuntimeFactory() {
  if (engine_started_) {
    JSEngine_Terminate();
    ++runtime_factory_detail::g_engine_ends;
  }
  engine_started_ = false;
}

CJS_ScriptRuntime* CJS_RuntimeFactory::CreateRuntime(IReader_App* app, intptr_t database_off,
                                                     intptr_t reserved) {
  using namespace runtime_factory_detail;
  if (!engine_started_ && !EngineRunsOnThisThread()) {
    if (!JSEngine_Initialize()) return nullptr;
    engine_started_ = true;
    ++g_engine_starts;
  }
  CapScriptHeap();
  CJS_Module* module = CJS_Module::FromApp(app);
  return module ? module->CreateRuntime(database_off != 0, reinterpret_cast<void*>(reserved))
                : nullptr;
}

void CJS_RuntimeFactory::ReleaseRuntime(CJS_ScriptRuntime* runtime) { delete runtime; }

int32_t CJS_RuntimeFactory::EngineStartCount() { return runtime_factory_detail::g_engine_starts; }
int32_t CJS_RuntimeFactory::EngineEndCount() { return runtime_factory_detail::g_engine_ends; }
