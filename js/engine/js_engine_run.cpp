// The run protocol of the embedding interface: a program set up for a
// runtime key and host context (global and this objects by the runtime's
// kind), compiled, run with the run's limits, and taken down again.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_compiler.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_global.h"
#include "js/engine/js_hostobject.h"
#include "js/engine/js_interpreter.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/js_trace.h"

namespace js_engine_run {

JSEngineRuntime* RuntimeOf(JSRuntimeKey* key) {
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  if (!runtime) JSAssert("js_engine_run.cpp", 1104);
  return runtime;
}

// Runs in progress by host context, for all threads: a watchdog thread
// stops a run through this list.
std::mutex g_runs_lock;
std::vector<std::pair<void*, JSCallContext*>>& Runs() {
  static std::vector<std::pair<void*, JSCallContext*>> runs;
  return runs;
}

void CopyOut(const JSErrorInfo& from, JSErrorInfo* to) {
  if (!to) return;
  to->message = from.message;
  to->sourceLine = from.sourceLine;
  to->line = from.line;
}

// One program: its call context filed under the host context for the time
// of the run, the scope chain of the run, and the thread's current program
// around the set-up.
class Program {
 public:
  Program(JSRuntimeKey* key, void* host_context) : key_(key), host_(host_context) {
    thread_ = JSThreadContext_Find();
    if (!thread_ || !thread_->runtimes) JSAssert("js_engine_run.cpp", 1101);
    runtime_ = RuntimeOf(key);
    context_.hostContext = host_context;
    context_.runtime = runtime_;
    // The key of the run in the runtime's run-context map.
    hostText_ = JSEngine_AddressText(host_context);
    if (hostText_) {
      previousRun_ = runtime_->runContexts.Lookup(hostText_);
      JSAllocContext allocation;
      filed_ = runtime_->runContexts.Insert(hostText_, &context_, &allocation);
    }
    std::lock_guard<std::mutex> lock(g_runs_lock);
    Runs().emplace_back(host_context, &context_);
  }

  ~Program() {
    {
      std::lock_guard<std::mutex> lock(g_runs_lock);
      auto& runs = Runs();
      runs.erase(std::find(runs.begin(), runs.end(), std::make_pair(host_, &context_)));
    }
    PopThisObject();
    // A nested run for the same host context gives the entry back to the
    // run that is still in progress.
    if (filed_) runtime_->runContexts.Insert(hostText_, previousRun_, nullptr);
  }

  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Makes the built-ins on the thread's first program, the runtime's global
  // object on its first run, and for a fresh-global runtime the extra scope
  // and this objects of this run. False when the heap ran out.
  bool SetUp() {
    if (!SetUpBuiltins(thread_)) return false;
    void* saved = thread_->currentProgram;
    thread_->currentProgram = this;
    bool made = key_->KeepsGlobalObject() ? SetUpKeptGlobal() : SetUpFreshThis();
    thread_->currentProgram = saved;
    return made;
  }

  // Parses and compiles the text; null with the error record filled.
  FunctionDefinition* Compile(const char16_t* text, size_t units, JSErrorInfo* error) {
    JSParser parser("Anonymous", text, units);
    JSPtrArray statements;
    JSErrorInfo info{};
    FunctionDefinition* program = nullptr;
    if (!parser.ParseProgram(&statements, &info))
      program = JSCompile_Program(&statements, text, units, &info);
    if (!program) CopyOut(info, error);
    return program;
  }

  // Runs the compiled program; the result lands in *result. 1 or -1 with
  // the error record filled.
  int32_t Run(FunctionDefinition* program, JSValue* result, JSErrorInfo* error,
              Dobject* variables) {
    if (variables) {
      context_.variableObject = variables;
      if (!chain_.Append(variables)) return NoMemory(error);
    }
    // Every call keeps the whole chain of the run under its own entries;
    // assignments to undeclared names land in the global object.
    context_.rootCount = static_cast<uint32_t>(chain_.Count());
    context_.rootDepth = 1;
    if (runtime_->runInstructions || runtime_->runMilliseconds)
      JSCallContext_SetBudget(&context_, runtime_->runInstructions, runtime_->runMilliseconds);
    void* saved = thread_->currentProgram;
    thread_->currentProgram = this;
    JSValue completion = JSValue::Undefined();
    JSValue* exception = RunProgram(&context_, program, &completion);
    thread_->currentProgram = saved;
    *result = completion;
    if (context_.outOfMemory) {
      // Reported where the run stopped, as an error or a stop is: the line
      // of the error that ended it, else of the instruction it stopped at.
      int32_t line = 0;
      if (exception) {
        JSErrorInfo info{};
        JSEngine_ExceptionToRecord(*exception, context_.throwLine, &info);
        line = info.line;
      }
      if (!line) line = context_.stopLine ? context_.stopLine : context_.throwLine;
      return NoMemory(error, line);
    }
    if (exception) {
      JSErrorInfo info{};
      JSEngine_ExceptionToRecord(*exception, context_.throwLine, &info);
      CopyOut(info, error);
      return -1;
    }
    if (context_.stop.load()) {
      // The interpreter ends a stopped run quietly; the host still learns
      // that the script did not finish, and where it was.
      JSErrorInfo info{};
      JSValue* stopped = JSCreateRangeError(nullptr, kJSMessageRunStopped);
      const int32_t line = context_.stopLine ? context_.stopLine : context_.throwLine;
      if (stopped) JSEngine_ExceptionToRecord(*stopped, line, &info);
      if (!info.message) info.message = u"script run stopped by the host";
      CopyOut(info, error);
      return -1;
    }
    return 1;
  }

  // line: where the run was, 0 when not known (a failure before it ran).
  int32_t NoMemory(JSErrorInfo* error, int32_t line = 0) {
    JSErrorInfo info{};
    JSString* text = JSMessage_Text(kJSMessageOutOfMemory);
    info.message = text ? text->units : u"out of memory";
    info.line = line;
    CopyOut(info, error);
    return -1;
  }

 private:
  bool SetUpKeptGlobal() {
    if (!runtime_->globalObject) {
      if (!JSEngineRuntime_MakeClassObjects(runtime_, host_)) return false;
      runtime_->globalObject = JSGlobal_Create(thread_, &context_, runtime_->thisObjectClass);
      if (!runtime_->globalObject) return false;
    }
    Dobject* global = runtime_->globalObject;
    context_.thisObject = global;
    return UseChain(global);
  }

  bool SetUpFreshThis() {
    if (!runtime_->globalObject) {
      if (!JSEngineRuntime_MakeClassObjects(runtime_, host_)) return false;
      runtime_->globalObject = JSGlobal_Create(thread_, &context_, -1);
      if (!runtime_->globalObject) return false;
    }
    JSEngine_RetireObject(runtime_->extraScopeObject);
    runtime_->extraScopeObject = nullptr;
    if (runtime_->extraScopeClass >= 0) {
      runtime_->extraScopeObject = JSHostObject_New(runtime_, runtime_->extraScopeClass, host_,
                                                    nullptr, thread_->objectPrototype);
      if (!runtime_->extraScopeObject) return false;
    }
    Dobject* this_object = JSHostObject_New(runtime_, runtime_->thisObjectClass, host_, nullptr,
                                            thread_->objectPrototype);
    if (!this_object) return false;
    runtime_->thisObject = this_object;
    context_.thisObject = this_object;
    if (!runtime_->thisObjectStack.Append(this_object)) return false;
    if (!runtime_->runObjects.Append(this_object)) return false;
    if (!UseChain(runtime_->globalObject)) return false;
    if (runtime_->extraScopeObject && !chain_.Append(runtime_->extraScopeObject)) return false;
    return chain_.Append(this_object);
  }

  bool UseChain(Dobject* global) {
    if (!chain_.Append(global)) return false;
    context_.scopeChain = &chain_;
    context_.variableObject = global;
    context_.globalObject = global;
    return true;
  }

  void PopThisObject() {
    if (runtime_->thisObjectStack.IsEmpty()) return;
    bool more_than_one = runtime_->thisObjectStack.First() != runtime_->thisObjectStack.Last();
    auto* popped = static_cast<Dobject*>(runtime_->thisObjectStack.Pop());
    bool had_class = !runtime_->thisClassStack.IsEmpty();
    int popped_class =
        had_class ? static_cast<int>(reinterpret_cast<intptr_t>(runtime_->thisClassStack.Pop()))
                  : -1;
    if (more_than_one) {
      runtime_->thisObject = static_cast<Dobject*>(runtime_->thisObjectStack.Last()->element);
      JSPtrListNode* last_class = runtime_->thisClassStack.Last();
      runtime_->thisObjectClass =
          last_class ? static_cast<int>(reinterpret_cast<intptr_t>(last_class->element)) : -1;
    } else {
      runtime_->thisObject = popped;
      runtime_->thisObjectClass = popped_class;
    }
  }

  JSRuntimeKey* key_;
  void* host_;
  JSThreadContext* thread_ = nullptr;
  JSEngineRuntime* runtime_ = nullptr;
  JSCallContext context_;
  JSPtrArray chain_;
  JSString* hostText_ = nullptr;
  void* previousRun_ = nullptr;
  bool filed_ = false;
};

int32_t CompileOrRun(JSRuntimeKey* key, void* host_context, const char16_t* text,
                     uint32_t length_bytes, JSValue** result_out, JSErrorInfo* error,
                     Dobject* variables, bool run) {
  JSEngine_SetStackBottom(__builtin_frame_address(0));
  Program program(key, host_context);
  if (!program.SetUp()) return program.NoMemory(error);
  size_t units = length_bytes / 2;
  FunctionDefinition* compiled = program.Compile(text, units, error);
  if (!compiled) return -1;
  if (!run) return 1;
  JSEngine_FullCollect();
  JSValue* result = JSValue_New(JSValue::Abstract());
  if (!result) return program.NoMemory(error);
  if (result_out) *result_out = result;
  (void)RuntimeOf(key)->keptResults.Append(result);
  return program.Run(compiled, result, error, variables);
}

}  // namespace js_engine_run

int32_t JSEngine_CollectGarbage() {
  JSEngine_SetStackBottom(__builtin_frame_address(0));
  JSEngine_FullCollect();
  return 1;
}

int32_t JSEngine_CompileScript(JSRuntimeKey* key, void* host_context, const char16_t* text,
                               uint32_t length_bytes, JSErrorInfo* error) {
  return js_engine_run::CompileOrRun(key, host_context, text, length_bytes, nullptr, error, nullptr,
                                     false);
}

int32_t JSEngine_ExecuteScript(JSRuntimeKey* key, void* host_context, const char16_t* text,
                               uint32_t length_bytes, JSValue** result, JSErrorInfo* error,
                               Dobject* variables) {
  return js_engine_run::CompileOrRun(key, host_context, text, length_bytes, result, error,
                                     variables, true);
}

void JSEngine_SetThisObjectClass(JSRuntimeKey* key, int class_index) {
  JSEngineRuntime* runtime = js_engine_run::RuntimeOf(key);
  runtime->thisObjectClass = class_index;
  if (!key->KeepsGlobalObject())
    (void)runtime->thisClassStack.Append(reinterpret_cast<void*>(intptr_t{class_index}));
}

Dobject* JSEngine_GetThisObject(JSRuntimeKey* key) {
  JSEngineRuntime* runtime = js_engine_run::RuntimeOf(key);
  return key->KeepsGlobalObject() ? nullptr : runtime->thisObject;
}

void JSEngine_SetRuntimeMode(JSRuntimeKey* key, int class_index) {
  JSEngineRuntime* runtime = js_engine_run::RuntimeOf(key);
  if (runtime->extraScopeClass == class_index) return;
  runtime->extraScopeClass = class_index;
  JSEngine_RetireObject(runtime->extraScopeObject);
  runtime->extraScopeObject = nullptr;
  JSEngine_CollectGarbage();
}

Dobject* JSEngine_GetRuntimeCache(JSRuntimeKey* key) {
  return js_engine_run::RuntimeOf(key)->extraScopeObject;
}

void JSEngine_SetRuntimeCache(JSRuntimeKey* key, Dobject* object) {
  js_engine_run::RuntimeOf(key)->extraScopeObject = object;
}

void JSEngine_StopRun(void* host_context) {
  std::lock_guard<std::mutex> lock(js_engine_run::g_runs_lock);
  for (auto& [host, context] : js_engine_run::Runs())
    if (host == host_context) context->stop.store(true);
}

void JSEngine_SetRunBudget(JSRuntimeKey* key, uint32_t milliseconds) {
  js_engine_run::RuntimeOf(key)->runMilliseconds = milliseconds;
}
