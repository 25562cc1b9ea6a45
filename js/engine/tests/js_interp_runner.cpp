#include "js/engine/tests/js_interp_runner.h"
#include "js/engine/js_object_builtin.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_compiler.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_function.h"
#include "js/engine/js_global.h"
#include "js/engine/js_interpreter.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_test_text.h"

namespace js_interp_runner {

const char kPrintPrelude[] =
    "var __out = '';\n"
    "function print() { var s = ''; for (var i = 0; i < arguments.length; i++) {"
    " var t = String(arguments[i]); if (i) s += ' ';"
    " for (var k = 0; k < t.length; k++) { var c = t.charCodeAt(k);"
    " s += (c >= 32 && c < 127) ? t.charAt(k) :"
    " '\\\\u' + ('000' + c.toString(16).toUpperCase()).slice(-4); } }"
    " __out += s + '\\n'; }\n";

std::string Printable(const char16_t* units, size_t length) {
  return js_test_text::EscapedAscii(units, length, "\\u%04X");
}

std::u16string FromUtf8(const std::string& text) { return js_test_text::LenientUtf16(text); }

// The sink of print while a run is in progress.
thread_local std::string* t_output = nullptr;

JSValue* Print(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue* arguments,
               uint32_t count) {
  std::string line;
  for (uint32_t i = 0; i < count; ++i) {
    JSString* text = arguments[i].ToString();
    if (i) line.push_back(' ');
    if (text) line += Printable(text->units, text->length);
  }
  if (t_output) *t_output += line + "\n";
  *result = g_JSUndefined;
  return nullptr;
}

Engine::Engine() {
  JSEngine_Initialize();
  SetUpBuiltins(JSThreadContext_Find());
}

Engine::~Engine() { JSEngine_Terminate(); }

thread_local uint32_t t_watchdog_milliseconds = 0;

Outcome RunUnits(const std::u16string& text, uint64_t budget, uint32_t milliseconds) {
  Outcome outcome;
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  FunctionDefinition* program = nullptr;
  if (!parser.ParseProgram(&statements, &error))
    program = JSCompile_Program(&statements, text.data(), text.size(), &error);
  if (!program) {
    outcome.failed = true;
    outcome.message = Printable(error.message, std::char_traits<char16_t>::length(error.message));
    outcome.line = error.line;
    return outcome;
  }
  JSCallContext context;
  JSGlobalObject* global = JSGlobal_Create(JSThreadContext_Find(), &context, -1);
  static const NativeFunctionDef kPrint[] = {{kJSN_print, u"print", Print, 1}};
  InstallNativeMethods(global, kPrint, 1, kJSDontEnum);
  JSPtrArray chain;
  (void)chain.Append(global);
  JSCallContext_StartAtGlobal(&context, &chain, global);
  if (budget || milliseconds) JSCallContext_SetBudget(&context, budget, milliseconds);
  std::string output;
  t_output = &output;
  JSValue result = JSValue::Undefined();
  std::thread watchdog;
  if (uint32_t delay = t_watchdog_milliseconds) {
    watchdog = std::thread([&context, delay] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      context.stop.store(true);
    });
  }
  JSValue* exception = RunProgram(&context, program, &result);
  if (watchdog.joinable()) watchdog.join();
  t_output = nullptr;
  outcome.output = output;
  outcome.stopped = context.stop.load();
  if (exception) {
    outcome.failed = true;
    JSErrorInfo info{};
    JSValue thrown = *exception;
    thrown.GetErrorInfo(&info, context.throwLine);
    if (info.message)
      outcome.message = Printable(info.message, std::char_traits<char16_t>::length(info.message));
    outcome.line = info.line;
    if (thrown.IsObject() && thrown.object) {
      JSValue* number = thrown.object->Get(nullptr, JSName(kJSN_number));
      if (number) outcome.number = number->ToInt32();
    }
  } else {
    JSString* text_result = result.ToString();
    if (text_result) outcome.result = Printable(text_result->units, text_result->length);
  }
  return outcome;
}

Outcome RunWithWatchdog(const std::string& text, uint32_t milliseconds) {
  t_watchdog_milliseconds = milliseconds;
  Outcome outcome = RunUnits(FromUtf8(text), 0, 0);
  t_watchdog_milliseconds = 0;
  return outcome;
}

Outcome Run(const std::string& text, uint64_t budget, uint32_t milliseconds) {
  return RunUnits(FromUtf8(text), budget, milliseconds);
}

}  // namespace js_interp_runner
