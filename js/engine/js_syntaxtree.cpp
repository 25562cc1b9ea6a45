#include "js/engine/js_syntaxtree.h"

FunctionDefinition::FunctionDefinition(int32_t line, bool is_global, JSString* name,
                                       JSPtrArray* parameters, JSPtrArray* body)
    : TopStatement(line, kJSStatementFunction, JSNodeKind::kFunctionDefinition),
      isGlobal(is_global),
      name(name) {
  if (parameters) this->parameters.Swap(*parameters);
  if (body) this->body.Swap(*body);
}

FunctionDefinition::FunctionDefinition(JSPtrArray* body)
    : FunctionDefinition(0, true, nullptr, nullptr, body) {}
