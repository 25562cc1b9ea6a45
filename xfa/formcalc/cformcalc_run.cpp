// One script run: prepare, compile, execute, hand back, tear down.
#include <memory>
#include <new>
#include <string>

#include "platform/system/clock.h"
#include "xfa/formcalc/cformcalc_parser.h"
#include "xfa/formcalc/cformcalc_syntax.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_interpreter.h"

namespace fm_run {

// Backward jumps and calls between two looks at the clock.
constexpr int64_t kClockCheckInterval = 4096;

class Run {
 public:
  Run(CFormcalc_Context* context, void* host_data, std::u16string_view source)
      : context_(context), host_data_(host_data), source_(source) {}
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  int Go(CFormcalc_Value* result, CFormcalc_String* error, CFormcalc_Object* receiver);

 private:
  void Prepare();
  bool Compile();
  // True, with the run's "stopped" error reported, once its deadline has
  // passed.
  bool OutOfTime();
  void Execute(CFormcalc_Value* result, CFormcalc_Object* receiver);

  CFormcalc_Context* context_;
  void* host_data_;
  std::u16string source_;  // zero-terminated for the lexer
  CFormcalc_ErrorSink sink_;
  CFormcalc_Parser parser_;
  CFormcalc_ScopeStack scopes_;
  std::shared_ptr<CFormcalc_FunctionDecl> root_;
  std::unique_ptr<CFormcalc_ExecContext> exec_;
  std::unique_ptr<CFormcalc_CurrentRun> current_;
  bool pushed_this_ = false;
  bool counted_ = false;
};

Run::~Run() {
  root_.reset();
  exec_.reset();
  current_.reset();
  if (pushed_this_) context_->PopRunThis();
  if (counted_ && --context_->active_runs == 0) {
    context_->stop_requested = false;
    // Every script of a document declares its top-level functions again in
    // the one global scope: the replaced ones go once no run is left whose
    // frames could still hold them.
    context_->ReleaseReplacedGlobals();
  }
}

void Run::Prepare() {
  ++context_->active_runs;
  counted_ = true;
  exec_ = std::make_unique<CFormcalc_ExecContext>(context_, host_data_);
  exec_->SetSink(&sink_);
  current_ = std::make_unique<CFormcalc_CurrentRun>(exec_.get());
  exec_->Register();
  if (context_->instruction_budget >= 0) {
    exec_->budget = context_->instruction_budget;
  } else if (context_->budget_ms > 0) {
    exec_->deadline_ms = plat::CurrentClock().MonotonicMs() + context_->budget_ms;
    exec_->budget = kClockCheckInterval;
  }

  CFormcalc_Object* global = context_->GetGlobalScope(host_data_);
  exec_->global_scope = global;
  exec_->PushScope(global);
  if (context_->global_class >= 0) {
    if (auto object = FM_MakeClassObject(exec_.get(), context_->global_class)) {
      exec_->global_class_object = object.get();
      exec_->PushScope(object.get());
      exec_->AdoptObject(std::move(object));
    }
  }
  std::unique_ptr<CFormcalc_Object> this_object =
      FM_MakeClassObject(exec_.get(), context_->context_class);
  // Without a usable context class the this object still holds variables.
  if (!this_object) this_object = std::make_unique<CFormcalc_ClassObject>(context_, -1);
  CFormcalc_Object* made = this_object.get();
  if (context_->class_stack.size() < context_->RunDepth() + 1) {
    context_->class_stack.push_back(context_->context_class);
  }
  context_->PushRunThis(std::move(this_object));
  pushed_this_ = true;
  exec_->this_object = made;
  exec_->AddRunObject(made);
  exec_->PushScope(made);
}

bool Run::OutOfTime() {
  if (exec_->deadline_ms == 0 || plat::CurrentClock().MonotonicMs() < exec_->deadline_ms)
    return false;
  sink_.ReportEngineError(0, FM_ERROR_STOPPED, u"the script was stopped");
  return true;
}

// Compiling counts against the run's time budget: the deadline set in
// Prepare covers it, and each pass gives up once it has passed.
bool Run::Compile() {
  parser_.Setup(nullptr, source_.c_str(), &sink_);
  parser_.SetDeadline(exec_->deadline_ms);
  parser_.Advance();
  if (parser_.HasError()) return false;
  std::vector<FM_StatementPtr> body = parser_.ParseProgram();
  if (parser_.HasError() || OutOfTime()) return false;
  root_ = std::make_shared<CFormcalc_FunctionDecl>(1, u"", std::vector<std::u16string>(),
                                                   std::move(body), true);
  root_->context_scope = exec_->global_scope;
  scopes_.PushScope(std::make_unique<CFormcalc_Object>());
  CFormcalc_Compile compile{&sink_, &scopes_};
  root_->Resolve(&compile);
  if (!sink_.Text().empty() || OutOfTime()) {
    root_->ReleaseBody();
    return false;
  }
  root_->Generate(nullptr, &compile);
  root_->ReleaseBody();
  return sink_.Text().empty() && root_->code;
}

void Run::Execute(CFormcalc_Value* result, CFormcalc_Object* receiver) {
  const CFormcalc_CodeUnit& code = *root_->code;
  auto frame = std::make_unique<CFormcalc_Value[]>(code.slot_count > 0 ? code.slot_count : 1);
  FM_Execute(exec_.get(), exec_->this_object, result, code, frame.get());

  // The caller gets a plain value.
  if (result->Type() == FM_VT_ARRAY) {
    CFormcalc_Value first;
    if (const CFormcalc_Value* item = result->ArrayItem(0)) {
      first.Assign(*item);
    } else {
      first.SetNull();
    }
    result->MoveFrom(first);
  }
  if (result->Type() == FM_VT_REFERENCE) {
    CFormcalc_Value target;
    if (const CFormcalc_Value* end = result->Dereferenced()) {
      target.Assign(*end);
    } else {
      target.SetNull();
    }
    result->MoveFrom(target);
  }
  if (result->Type() == FM_VT_OBJECT) {
    CFormcalc_Value value;
    if (result->Object()) {
      result->Object()->GetValue(&value);
    } else {
      value.SetNull();
    }
    result->MoveFrom(value);
  }
  if (result->Type() == FM_VT_OBJECT || result->Type() == FM_VT_ARRAY ||
      result->Type() == FM_VT_REFERENCE) {
    result->SetNull();
  }

  if (receiver) {
    exec_->this_object->Table().ExportVariables(
        [&](std::u16string_view name, const CFormcalc_Value& value) {
          receiver->SetProperty(nullptr, name, value, 0);
        });
  }
}

int Run::Go(CFormcalc_Value* result, CFormcalc_String* error, CFormcalc_Object* receiver) {
  Prepare();
  if (!Compile()) {
    error->Assign(sink_.Text());
    return -1;
  }
  Execute(result, receiver);
  if (sink_.HasError()) {
    error->Assign(sink_.Text());
    return -1;
  }
  return 0;
}

}  // namespace fm_run

void FM_InitEngine(IXFA_LocaleProvider* provider) {
  FM_ResetThreadStates(true);
  if (CFormcalc_EngineState* state = FM_GetThreadState()) {
    state->locale_provider = provider;
    state->script_locale = nullptr;
  }
}

void FM_SetLocaleProvider(IXFA_LocaleProvider* provider) {
  if (CFormcalc_EngineState* state = FM_GetThreadState()) state->locale_provider = provider;
}

void FM_SetScriptLocale(IXFA_Locale* locale) {
  if (CFormcalc_EngineState* state = FM_GetThreadState()) state->script_locale = locale;
}

void FM_TerminateEngine() {
  if (CFormcalc_EngineState* state = FM_GetThreadState()) {
    auto contexts = std::move(state->contexts);
    state->contexts.clear();
    contexts.clear();
    state->locale_provider = nullptr;
  }
  FM_ResetThreadStates(false);
}

void FM_SetContextClass(CFormcalc_RuntimeKey* key, int class_index) {
  if (CFormcalc_Context* context = FM_GetContext(key)) context->SetContextClass(class_index);
}

int FM_RunScript(CFormcalc_RuntimeKey* key, void* host_data, std::u16string_view source,
                 CFormcalc_Value* result, CFormcalc_String* error, CFormcalc_Object* receiver) {
  CFormcalc_Context* context = FM_GetContext(key);
  if (!context || !result || !error) return -1;
  // Nothing leaves the engine: an error object ends the run like a
  // run-time error, after the run is torn down.
  try {
    fm_run::Run run(context, host_data, source);
    return run.Go(result, error, receiver);
  } catch (const CFormcalc_Error& raised) {
    result->SetUnset();
    error->Assign(raised.Text());
  } catch (const std::bad_alloc&) {
    result->SetUnset();
    error->Assign(u"out of memory");
  }
  return -1;
}

void FM_SetInstructionBudget(CFormcalc_RuntimeKey* key, int64_t count) {
  if (CFormcalc_Context* context = FM_GetContext(key)) context->instruction_budget = count;
}

void FM_SetRunBudget(CFormcalc_RuntimeKey* key, uint32_t milliseconds) {
  if (CFormcalc_Context* context = FM_GetContext(key)) context->budget_ms = milliseconds;
}

CFormcalc_Value* FM_NewValue() { return new CFormcalc_Value; }

CFormcalc_Value* FM_NewNull() {
  auto* value = new CFormcalc_Value;
  value->SetNull();
  return value;
}

CFormcalc_Value* FM_NewNumber(double number) {
  auto* value = new CFormcalc_Value;
  value->SetNumber(number);
  return value;
}

CFormcalc_Value* FM_NewBoolean(int boolean) {
  auto* value = new CFormcalc_Value;
  value->SetBoolean(boolean);
  return value;
}

CFormcalc_Value* FM_NewString(std::u16string_view text) {
  auto* value = new CFormcalc_Value;
  value->SetString(text);
  return value;
}

CFormcalc_Value* FM_NewObject(CFormcalc_Object* object) {
  auto* value = new CFormcalc_Value;
  value->SetObject(object);
  return value;
}

CFormcalc_ValueList* FM_NewArray() { return new CFormcalc_ValueList; }

int FM_CurrentScopeDepth() {
  CFormcalc_ExecContext* run = FM_GetCurrentRun();
  return run ? static_cast<int>(run->ScopeCount()) : -1;
}
