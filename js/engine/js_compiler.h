// The compiler back end: the semantic pass over a parsed syntax tree and the
// generation of intermediate code for each function definition.
//
// A compile scope is the semantic context of one function definition under
// analysis; it lives on the machine stack for one compilation. Only the
// first error of a compilation is kept.
#ifndef JS_ENGINE_JS_COMPILER_H_
#define JS_ENGINE_JS_COMPILER_H_

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "js/engine/js_value.h"

class Dobject;
class FunctionDefinition;
class JSFunctionObject;
class JSPtrArray;
class ScopeStatement;
class Statement;
class SwitchStatement;
class SymbolTable;
class TryStatement;

class JSCompileScope {
 public:
  // The scope of a whole compilation: the program (or eval or Function
  // constructor code) and its source text, which error records quote.
  JSCompileScope(FunctionDefinition* program, const char16_t* source, size_t length);
  // The scope of a nested definition, linked to the enclosing one (or to
  // none).
  JSCompileScope(JSCompileScope* parent, FunctionDefinition* definition);
  // A child scope hands its first error to the parent when the parent has
  // none.
  ~JSCompileScope();
  JSCompileScope(const JSCompileScope&) = delete;
  JSCompileScope& operator=(const JSCompileScope&) = delete;

  // The label table of the definition under analysis, made on first use;
  // null when the heap is exhausted.
  SymbolTable* Labels();

  bool HasError() const { return hasError_; }
  const JSErrorInfo& Error() const { return error_; }
  // Records the first error: "<name>(<line>) : Error: <message>", with the
  // code (preset, or the message table's) and the text of the source line.
  void ReportV(int32_t line, int32_t code, int number, va_list arguments);

  JSCompileScope* parent = nullptr;
  const char16_t* source = nullptr;
  size_t sourceLength = 0;
  FunctionDefinition* program = nullptr;
  FunctionDefinition* definition = nullptr;
  // The semantic context of the statements.
  Statement* breakTarget = nullptr;
  Statement* continueTarget = nullptr;
  SwitchStatement* currentSwitch = nullptr;
  ScopeStatement* scopeStatement = nullptr;
  // The try statement whose finally block is under analysis, innermost.
  TryStatement* currentFinally = nullptr;
  int withCount = 0;
  int depth = 0;  // nesting of the passes, bounded like the parser's

 private:
  JSErrorInfo error_{};
  bool hasError_ = false;
};

// Reports message `number` with the node's line through the scope. The
// arguments are the message's ("%s" wide texts).
void SemanticError(JSCompileScope* scope, int32_t line, int number, ...);
void SemanticErrorWithCode(JSCompileScope* scope, int32_t line, int32_t code, int number, ...);

// The function object of a definition, made by its semantic pass. The run
// side of the engine installs the maker of declared functions; until then a
// plain function object of class "Function" is made.
using JSFunctionMaker = JSFunctionObject* (*)(FunctionDefinition* definition);
void JSCompile_SetFunctionMaker(JSFunctionMaker maker);
// The native function that the "in" operator calls with (key, object); the
// run side installs it. Without one the operator's code refers to null.
using JSInHelperGetter = Dobject* (*)();
void JSCompile_SetInHelper(JSInHelperGetter getter);

// Checks and translates a parsed definition (a program, eval or
// Function-constructor code) with all the definitions nested in it. The
// source text is the one the definition was parsed from. True on error:
// *error then holds the first error and the definition has no code.
bool JSCompile_Definition(FunctionDefinition* definition, const char16_t* source, size_t length,
                          JSErrorInfo* error);

// Generates the code of a definition after its semantic pass (nested
// definitions generate their own when they are reached). Errors go to the
// scope.
void JSCompile_Generate(FunctionDefinition* definition, JSCompileScope* scope);

// A program's definition made from the statements of a parse (taken over)
// and compiled; null on error (*error filled).
FunctionDefinition* JSCompile_Program(JSPtrArray* statements, const char16_t* source, size_t length,
                                      JSErrorInfo* error);

#endif  // JS_ENGINE_JS_COMPILER_H_
