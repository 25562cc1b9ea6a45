// The semantic pass of the compiler, the compile scopes and the compile
// entry.
#include "js/engine/js_compiler.h"

#include <cstdarg>

#include "js/engine/js_function.h"
#include "js/engine/js_labels.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_stack.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"

namespace js_compiler {

// Nesting of the passes beyond which a tree is refused; the parser's trees
// stay well within it, so it only guards trees made some other way.
constexpr int kDepthLimit = 4 * kJSParserNestingLimit;
constexpr size_t kStackReserve = 64 * 1024;

JSFunctionObject* MakePlainFunction(FunctionDefinition* definition) {
  JSThreadContext* context = JSThreadContext_Find();
  Dobject* prototype = context ? context->functionPrototype : nullptr;
  return new (nullptr)
      JSFunctionObject(static_cast<uint32_t>(definition->parameters.Count()), prototype);
}

JSFunctionMaker g_function_maker = MakePlainFunction;

// Counts one level of the pass for the lifetime of a frame; false (with the
// error recorded) when the tree is too deep.
struct Depth {
  Depth(JSCompileScope* scope, int32_t line) : scope(scope) {
    ok = ++scope->depth <= kDepthLimit && JSStack_HasRoom(kStackReserve);
    if (!ok) SemanticError(scope, line, kJSMessageNestingTooDeep);
  }
  ~Depth() { --scope->depth; }
  JSCompileScope* scope;
  bool ok;
};

bool IsAssignable(const Expression* e) {
  switch (e->nodeKind) {
    case JSNodeKind::kIdentifierExpression:
    case JSNodeKind::kDotExpression:
    case JSNodeKind::kIndexExpression:
      return true;
    case JSNodeKind::kCommaExpression: {
      const Expression* e2 = static_cast<const CommaExpression*>(e)->e2;
      return e2 && IsAssignable(e2);
    }
    default:
      return false;
  }
}

Expression* Analyse(Expression* e, JSCompileScope* scope) { return e ? e->Semantic(scope) : e; }

TopStatement* Analyse(TopStatement* s, JSCompileScope* scope) { return s ? s->Semantic(scope) : s; }

void AnalyseList(JSPtrArray* list, JSCompileScope* scope) {
  for (size_t i = 0; list && i < list->Count(); ++i)
    (*list)[i] = Analyse(static_cast<Expression*>((*list)[i]), scope);
}

bool IsNamed(const Expression* e, const char16_t* name) {
  if (e->nodeKind != JSNodeKind::kIdentifierExpression) return false;
  const JSString* id = static_cast<const IdentifierExpression*>(e)->name;
  size_t n = 0;
  while (name[n]) ++n;
  if (!id || id->length != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (id->units[i] != name[i]) return false;
  return true;
}

// The statement a labelled continue continues: the loop under its labels.
Statement* LoopUnderLabels(Statement* target) {
  while (target && target->nodeKind == JSNodeKind::kLabelStatement)
    target = static_cast<Statement*>(static_cast<LabelStatement*>(target)->statement);
  if (!target) return nullptr;
  switch (target->nodeKind) {
    case JSNodeKind::kDoStatement:
    case JSNodeKind::kWhileStatement:
    case JSNodeKind::kForStatement:
    case JSNodeKind::kForInStatement:
      return target;
    default:
      return nullptr;
  }
}

const char16_t* DefinitionName(const FunctionDefinition* f) {
  if (f->isAnonymous) return u"anonymous";
  return f->name ? f->name->units : u"";
}

void AnalyseDefinition(FunctionDefinition* f, JSCompileScope* scope);

}  // namespace js_compiler

// ---------------------------------------------------------------------------
// Compile scopes and errors.

JSCompileScope::JSCompileScope(FunctionDefinition* program, const char16_t* source, size_t length)
    : source(source), sourceLength(length), program(program), definition(program) {}

JSCompileScope::JSCompileScope(JSCompileScope* parent, FunctionDefinition* definition)
    : parent(parent),
      program(parent ? parent->program : definition),
      definition(definition),
      depth(parent ? parent->depth : 0) {}

JSCompileScope::~JSCompileScope() {
  using namespace js_compiler;
  if (parent && hasError_ && !parent->hasError_) {
    parent->error_ = error_;
    parent->hasError_ = true;
  }
}

SymbolTable* JSCompileScope::Labels() {
  using namespace js_compiler;
  if (!definition) return nullptr;
  if (!definition->labels) definition->labels = new (nullptr) SymbolTable;
  return static_cast<SymbolTable*>(definition->labels);
}

void JSCompileScope::ReportV(int32_t line, int32_t code, int number, va_list arguments) {
  using namespace js_compiler;
  if (hasError_) return;
  // An error in a child scope is the compilation's first error too.
  for (JSCompileScope* up = parent; up; up = up->parent)
    if (up->hasError_) return;
  hasError_ = true;
  JSOutBuffer text;
  JSString* format = JSMessage_Text(number);
  bool ok = text.AppendWide(definition ? DefinitionName(definition) : u"") &&
            text.FormatWide(u"(%d) : Error: ", line);
  if (ok && format) {
    va_list copy;
    va_copy(copy, arguments);
    ok = text.FormatWideV(format->units, copy);
    va_end(copy);
  }
  if (ok && text.AppendUnit(0)) error_.message = reinterpret_cast<const char16_t*>(text.TakeData());
  error_.line = line;
  error_.column = 0;
  error_.code =
      code ? code : (number >= 0 && number < kJSMessageCount ? kJSMessages[number].code : 0);
  const JSCompileScope* with_source = this;
  while (with_source && !with_source->source) with_source = with_source->parent;
  if (with_source)
    error_.sourceLine =
        JSParser::SourceLineText(with_source->source, with_source->sourceLength, line);
}

void SemanticError(JSCompileScope* scope, int32_t line, int number, ...) {
  using namespace js_compiler;
  va_list arguments;
  va_start(arguments, number);
  scope->ReportV(line, 0, number, arguments);
  va_end(arguments);
}

void SemanticErrorWithCode(JSCompileScope* scope, int32_t line, int32_t code, int number, ...) {
  using namespace js_compiler;
  va_list arguments;
  va_start(arguments, number);
  scope->ReportV(line, code, number, arguments);
  va_end(arguments);
}

void JSCompile_SetFunctionMaker(JSFunctionMaker maker) {
  using namespace js_compiler;
  g_function_maker = maker ? maker : MakePlainFunction;
}

// ---------------------------------------------------------------------------
// Expressions.

bool Expression::CheckLvalue(JSCompileScope* scope) {
  using namespace js_compiler;
  if (IsAssignable(this)) return true;
  const char16_t* text = SourceText();
  SemanticError(scope, line, 62, text ? text : u"?");
  return false;
}

bool Expression::Match(const Expression* other) const {
  using namespace js_compiler;
  if (!other || nodeKind != JSNodeKind::kIdentifierExpression ||
      other->nodeKind != JSNodeKind::kIdentifierExpression)
    return false;
  return SameIdentifier(static_cast<const IdentifierExpression*>(this)->name,
                        static_cast<const IdentifierExpression*>(other)->name);
}

bool Expression::IsBooleanResult() const {
  using namespace js_compiler;
  switch (nodeKind) {
    case JSNodeKind::kBooleanLiteral:
    case JSNodeKind::kNotExpression:
    case JSNodeKind::kLessExpression:
    case JSNodeKind::kLessEqualExpression:
    case JSNodeKind::kGreaterExpression:
    case JSNodeKind::kGreaterEqualExpression:
    case JSNodeKind::kEqualExpression:
    case JSNodeKind::kNotEqualExpression:
    case JSNodeKind::kIdentityExpression:
    case JSNodeKind::kNonIdentityExpression:
      return true;
    default:
      return false;
  }
}

Expression* Expression::Semantic(JSCompileScope* scope) {
  using namespace js_compiler;
  Depth depth(scope, line);
  if (!depth.ok) return this;
  switch (nodeKind) {
    case JSNodeKind::kIdentifierExpression: {
      // A function that names neither "arguments" nor "eval", and holds no
      // function that does, never reads its arguments object: its calls
      // need not make one.
      const JSString* id = static_cast<const IdentifierExpression*>(this)->name;
      if (id &&
          (SameIdentifier(id, JSName(kJSN_arguments)) || SameIdentifier(id, JSName(kJSN_eval)))) {
        for (JSCompileScope* s = scope; s; s = s->parent) {
          if (s->definition) s->definition->namesArguments = true;
        }
      }
      return this;
    }
    case JSNodeKind::kNumberLiteral:
    case JSNodeKind::kThisExpression:
    case JSNodeKind::kNullLiteral:
    case JSNodeKind::kStringLiteral:
    case JSNodeKind::kRegExpLiteral:
    case JSNodeKind::kBooleanLiteral:
      return this;
    case JSNodeKind::kArrayLiteral:
      AnalyseList(static_cast<ArrayLiteral*>(this)->elements, scope);
      return this;
    case JSNodeKind::kObjectLiteral: {
      JSPtrArray* fields = static_cast<ObjectLiteral*>(this)->fields;
      for (size_t i = 0; fields && i < fields->Count(); ++i) {
        auto* field = static_cast<PropertyInit*>((*fields)[i]);
        field->value = Analyse(field->value, scope);
      }
      return this;
    }
    case JSNodeKind::kFunctionLiteral:
      if (FunctionDefinition* f = static_cast<FunctionLiteral*>(this)->definition)
        AnalyseDefinition(f, scope);
      return this;
    case JSNodeKind::kPreIncrementExpression:
    case JSNodeKind::kPreDecrementExpression:
    case JSNodeKind::kPostIncrementExpression:
    case JSNodeKind::kPostDecrementExpression:
    case JSNodeKind::kDeleteExpression: {
      auto* u = static_cast<UnaryExpression*>(this);
      u->e1 = Analyse(u->e1, scope);
      if (u->e1) u->e1->CheckLvalue(scope);
      return this;
    }
    case JSNodeKind::kDotExpression:
      if (SameIdentifier(static_cast<DotExpression*>(this)->name, JSName(kJSN_arguments))) {
        if (JSThreadContext* thread = JSThreadContext_Find()) thread->argumentsPropertyRead = true;
      }
      [[fallthrough]];
    case JSNodeKind::kAssertExpression:
    case JSNodeKind::kNegateExpression:
    case JSNodeKind::kPlusExpression:
    case JSNodeKind::kComplementExpression:
    case JSNodeKind::kNotExpression:
    case JSNodeKind::kTypeofExpression:
    case JSNodeKind::kVoidExpression: {
      auto* u = static_cast<UnaryExpression*>(this);
      u->e1 = Analyse(u->e1, scope);
      return this;
    }
    case JSNodeKind::kNewExpression: {
      auto* n = static_cast<NewExpression*>(this);
      n->e1 = Analyse(n->e1, scope);
      AnalyseList(n->arguments, scope);
      return this;
    }
    case JSNodeKind::kCallExpression: {
      auto* call = static_cast<CallExpression*>(this);
      call->e1 = Analyse(call->e1, scope);
      if (call->e1 && call->e1->nodeKind != JSNodeKind::kCallExpression &&
          call->e1->op != kTokObjectLiteral)
        call->e1->CheckLvalue(scope);
      AnalyseList(call->arguments, scope);
      if (call->e1 && call->arguments && call->arguments->Count() == 1 &&
          IsNamed(call->e1, u"assert")) {
        auto* argument = static_cast<Expression*>((*call->arguments)[0]);
        if (Expression* assertion = new (nullptr) AssertExpression(line, argument))
          return assertion;
      }
      return this;
    }
    case JSNodeKind::kConditionalExpression: {
      auto* c = static_cast<ConditionalExpression*>(this);
      c->e3 = Analyse(c->e3, scope);
      c->e1 = Analyse(c->e1, scope);
      c->e2 = Analyse(c->e2, scope);
      return this;
    }
    default: {
      auto* b = static_cast<BinaryExpression*>(this);
      if (nodeKind == JSNodeKind::kIndexExpression && b->e2 &&
          b->e2->nodeKind == JSNodeKind::kStringLiteral &&
          SameIdentifier(static_cast<StringLiteral*>(b->e2)->string, JSName(kJSN_arguments))) {
        if (JSThreadContext* thread = JSThreadContext_Find()) thread->argumentsPropertyRead = true;
      }
      b->e1 = Analyse(b->e1, scope);
      b->e2 = Analyse(b->e2, scope);
      bool assignment =
          nodeKind >= JSNodeKind::kAssignExpression && nodeKind <= JSNodeKind::kXorAssignExpression;
      if (assignment && b->e1 &&
          !(nodeKind == JSNodeKind::kAssignExpression &&
            b->e1->nodeKind == JSNodeKind::kCallExpression))
        b->e1->CheckLvalue(scope);
      return this;
    }
  }
}

// ---------------------------------------------------------------------------
// Statements.

namespace js_compiler {

void AnalyseLoop(JumpTargetStatement* loop, JSCompileScope* scope) {
  loop->scopeContext = scope->scopeStatement;
  Statement* saved_break = scope->breakTarget;
  Statement* saved_continue = scope->continueTarget;
  scope->breakTarget = scope->continueTarget = loop;
  switch (loop->nodeKind) {
    case JSNodeKind::kDoStatement: {
      auto* d = static_cast<DoStatement*>(loop);
      d->body = Analyse(d->body, scope);
      d->condition = Analyse(d->condition, scope);
      break;
    }
    case JSNodeKind::kWhileStatement: {
      auto* w = static_cast<WhileStatement*>(loop);
      w->condition = Analyse(w->condition, scope);
      w->body = Analyse(w->body, scope);
      break;
    }
    case JSNodeKind::kForStatement: {
      auto* f = static_cast<ForStatement*>(loop);
      f->init = Analyse(f->init, scope);
      f->condition = Analyse(f->condition, scope);
      f->increment = Analyse(f->increment, scope);
      f->body = Analyse(f->body, scope);
      break;
    }
    default: {
      auto* f = static_cast<ForInStatement*>(loop);
      f->object = Analyse(f->object, scope);
      f->body = Analyse(f->body, scope);
      break;
    }
  }
  scope->breakTarget = saved_break;
  scope->continueTarget = saved_continue;
}

void AnalyseDefinition(FunctionDefinition* f, JSCompileScope* scope) {
  if (!f->function) f->function = g_function_maker(f);
  if (scope->definition && scope->definition != f) {
    JSPtrArray& nested = scope->definition->nestedFunctions;
    bool present = false;
    for (size_t i = 0; i < nested.Count() && !present; ++i) present = nested[i] == f;
    if (!present) (void)nested.Append(f);
  }
  bool own_scope = !f->isGlobal && !f->isAnonymous && scope->definition != f;
  JSCompileScope child(scope, f);
  JSCompileScope* s = own_scope ? &child : scope;
  for (size_t i = 0; i < f->body.Count() && !s->HasError(); ++i) {
    auto* statement = static_cast<TopStatement*>(f->body[i]);
    if (!statement || statement->semanticDone) continue;
    statement = statement->Semantic(s);
    if (statement) statement->semanticDone = true;
    f->body[i] = statement;
  }
  if (SymbolTable* labels = static_cast<SymbolTable*>(f->labels)) {
    for (size_t i = 0; i < labels->Count(); ++i) {
      LabelSymbol* symbol = labels->At(i);
      if (!symbol->statement)
        SemanticError(s, symbol->line, 8, symbol->identifier->Data(), DefinitionName(f));
    }
  }
}

// True when the function under analysis is global or eval code.
bool OutsideFunction(const JSCompileScope* scope) {
  return !scope->definition || scope->definition->isGlobal;
}

}  // namespace js_compiler

TopStatement* TopStatement::Semantic(JSCompileScope* scope) {
  using namespace js_compiler;
  Depth depth(scope, line);
  if (!depth.ok) return this;
  switch (nodeKind) {
    case JSNodeKind::kFunctionDefinition:
      AnalyseDefinition(static_cast<FunctionDefinition*>(this), scope);
      return this;
    case JSNodeKind::kExpressionStatement: {
      auto* e = static_cast<ExpressionStatement*>(this);
      e->expression = Analyse(e->expression, scope);
      return this;
    }
    case JSNodeKind::kImpliedReturnStatement: {
      auto* e = static_cast<ImpliedReturnStatement*>(this);
      e->expression = Analyse(e->expression, scope);
      return this;
    }
    case JSNodeKind::kVarStatement: {
      auto* v = static_cast<VarStatement*>(this);
      for (size_t i = 0; i < v->declarations.Count(); ++i) {
        auto* d = static_cast<VarDeclaration*>(v->declarations[i]);
        d->initializer = Analyse(d->initializer, scope);
        if (scope->definition) (void)scope->definition->varNames.Append(d->name);
      }
      return this;
    }
    case JSNodeKind::kBlockStatement: {
      JSPtrArray& list = static_cast<BlockStatement*>(this)->statements;
      for (size_t i = 0; i < list.Count(); ++i)
        list[i] = Analyse(static_cast<TopStatement*>(list[i]), scope);
      return this;
    }
    case JSNodeKind::kLabelStatement: {
      auto* l = static_cast<LabelStatement*>(this);
      l->scopeContext = scope->scopeStatement;
      l->finallyOf = scope->currentFinally;
      if (SymbolTable* labels = scope->Labels()) {
        if (LabelSymbol* symbol = labels->Lookup(l->name))
          symbol->statement = l;
        else
          labels->Insert(new (nullptr) LabelSymbol(line, l->name, l));
      }
      l->statement = Analyse(l->statement, scope);
      return this;
    }
    case JSNodeKind::kDoStatement:
    case JSNodeKind::kWhileStatement:
    case JSNodeKind::kForStatement:
      AnalyseLoop(static_cast<JumpTargetStatement*>(this), scope);
      return this;
    case JSNodeKind::kForInStatement: {
      auto* f = static_cast<ForInStatement*>(this);
      f->init = Analyse(f->init, scope);
      if (!f->init) return nullptr;
      if (f->init->nodeKind == JSNodeKind::kExpressionStatement) {
        Expression* target = static_cast<ExpressionStatement*>(f->init)->expression;
        if (target) target->CheckLvalue(scope);
      } else if (f->init->nodeKind == JSNodeKind::kVarStatement) {
        size_t count = static_cast<VarStatement*>(f->init)->declarations.Count();
        if (count != 1) {
          SemanticError(scope, line, 26, static_cast<int>(count));
          return nullptr;
        }
      } else {
        SemanticError(scope, line, 38);
        return nullptr;
      }
      AnalyseLoop(f, scope);
      return this;
    }
    case JSNodeKind::kSwitchStatement: {
      auto* s = static_cast<SwitchStatement*>(this);
      s->condition = Analyse(s->condition, scope);
      s->scopeContext = scope->scopeStatement;
      Statement* saved_break = scope->breakTarget;
      SwitchStatement* saved_switch = scope->currentSwitch;
      scope->breakTarget = s;
      scope->currentSwitch = s;
      s->body = Analyse(s->body, scope);
      scope->breakTarget = saved_break;
      scope->currentSwitch = saved_switch;
      return this;
    }
    case JSNodeKind::kCaseStatement: {
      auto* c = static_cast<CaseStatement*>(this);
      c->expression = Analyse(c->expression, scope);
      if (!scope->currentSwitch) {
        const char16_t* text = c->expression ? c->expression->SourceText() : u"";
        SemanticError(scope, line, 35, text ? text : u"?");
        return nullptr;
      }
      (void)scope->currentSwitch->cases.Append(c);
      return this;
    }
    case JSNodeKind::kDefaultStatement: {
      SwitchStatement* s = scope->currentSwitch;
      if (s && !s->defaultStatement) {
        s->defaultStatement = static_cast<DefaultStatement*>(this);
        return this;
      }
      SemanticError(scope, line, s ? 36 : 37);
      return nullptr;
    }
    case JSNodeKind::kBreakStatement:
    case JSNodeKind::kContinueStatement: {
      bool is_break = nodeKind == JSNodeKind::kBreakStatement;
      JSString* label = is_break ? static_cast<BreakStatement*>(this)->label
                                 : static_cast<ContinueStatement*>(this)->label;
      Statement* target = nullptr;
      if (label) {
        SymbolTable* labels = scope->Labels();
        LabelSymbol* symbol = labels ? labels->Lookup(label) : nullptr;
        if (!symbol || !symbol->statement) {
          SemanticError(scope, line, 41, label->Data());
          return this;
        }
        target = symbol->statement;
        if (!is_break && !LoopUnderLabels(target)) {
          // A labelled continue must name a loop.
          SemanticErrorWithCode(scope, line, 1020, 40);
          return this;
        }
      } else {
        target = is_break ? scope->breakTarget : scope->continueTarget;
        if (!target) {
          if (is_break)
            SemanticErrorWithCode(scope, line, 1019, 39);
          else
            SemanticErrorWithCode(scope, line, 1020, 40);
          return this;
        }
      }
      if (is_break)
        static_cast<BreakStatement*>(this)->target = target;
      else
        static_cast<ContinueStatement*>(this)->target = target;
      return this;
    }
    case JSNodeKind::kGotoStatement: {
      auto* g = static_cast<GotoStatement*>(this);
      g->finallyOf = scope->currentFinally;
      if (SymbolTable* labels = scope->Labels()) {
        LabelSymbol* symbol = labels->Lookup(g->label);
        if (!symbol) symbol = labels->Insert(new (nullptr) LabelSymbol(line, g->label, nullptr));
        g->symbol = symbol;
      }
      return this;
    }
    case JSNodeKind::kIfStatement: {
      auto* i = static_cast<IfStatement*>(this);
      i->condition = Analyse(i->condition, scope);
      i->thenStatement = Analyse(i->thenStatement, scope);
      i->elseStatement = Analyse(i->elseStatement, scope);
      return this;
    }
    case JSNodeKind::kReturnStatement: {
      auto* r = static_cast<ReturnStatement*>(this);
      if (OutsideFunction(scope)) SemanticError(scope, line, 43);
      r->expression = Analyse(r->expression, scope);
      return this;
    }
    case JSNodeKind::kThrowStatement: {
      auto* t = static_cast<ThrowStatement*>(this);
      if (!t->expression) {
        SemanticError(scope, line, 44);
        return new (nullptr) EmptyStatement(line);
      }
      t->expression = Analyse(t->expression, scope);
      return this;
    }
    case JSNodeKind::kWithStatement:
    case JSNodeKind::kTryStatement: {
      auto* s = static_cast<ScopeStatement*>(this);
      s->enclosing = scope->scopeStatement;
      s->depth = s->enclosing ? s->enclosing->depth + 1 : 1;
      if (scope->definition && s->depth > scope->definition->withDepth)
        scope->definition->withDepth = s->depth;
      scope->scopeStatement = s;
      if (nodeKind == JSNodeKind::kWithStatement) {
        auto* w = static_cast<WithStatement*>(this);
        ++scope->withCount;
        w->object = Analyse(w->object, scope);
        w->body = Analyse(w->body, scope);
        --scope->withCount;
      } else {
        auto* t = static_cast<TryStatement*>(this);
        t->enclosingFinally = scope->currentFinally;
        t->body = Analyse(t->body, scope);
        t->catchBody = Analyse(t->catchBody, scope);
        // A finally block runs after its marker left the scope chain, so
        // the jumps inside it see the enclosing scope statement, as its
        // code generation does. It runs as a nested run, though: its labels
        // belong to the try statement, which gotos from outside the block
        // may not enter.
        scope->scopeStatement = s->enclosing;
        scope->currentFinally = t;
        t->finallyBody = Analyse(t->finallyBody, scope);
        scope->currentFinally = t->enclosingFinally;
      }
      scope->scopeStatement = s->enclosing;
      return this;
    }
    default:
      return this;
  }
}

TopStatement* TopStatement::GetImpliedReturn() {
  using namespace js_compiler;
  switch (nodeKind) {
    case JSNodeKind::kExpressionStatement: {
      auto* e = static_cast<ExpressionStatement*>(this);
      TopStatement* implied = new (nullptr) ImpliedReturnStatement(line, e->expression);
      if (implied) implied->semanticDone = true;
      return implied ? implied : this;
    }
    case JSNodeKind::kBlockStatement: {
      JSPtrArray& list = static_cast<BlockStatement*>(this)->statements;
      for (size_t i = list.Count(); i > 0; --i) {
        if (!list[i - 1]) continue;
        list[i - 1] = static_cast<TopStatement*>(list[i - 1])->GetImpliedReturn();
        break;
      }
      return this;
    }
    case JSNodeKind::kIfStatement: {
      auto* i = static_cast<IfStatement*>(this);
      if (i->thenStatement) i->thenStatement = i->thenStatement->GetImpliedReturn();
      if (i->elseStatement) i->elseStatement = i->elseStatement->GetImpliedReturn();
      return this;
    }
    case JSNodeKind::kDoStatement: {
      auto* d = static_cast<DoStatement*>(this);
      if (d->body) d->body = d->body->GetImpliedReturn();
      return this;
    }
    case JSNodeKind::kWhileStatement: {
      auto* w = static_cast<WhileStatement*>(this);
      if (w->body) w->body = w->body->GetImpliedReturn();
      return this;
    }
    case JSNodeKind::kForStatement: {
      auto* f = static_cast<ForStatement*>(this);
      if (f->body) f->body = f->body->GetImpliedReturn();
      return this;
    }
    case JSNodeKind::kForInStatement: {
      auto* f = static_cast<ForInStatement*>(this);
      if (f->body) f->body = f->body->GetImpliedReturn();
      return this;
    }
    case JSNodeKind::kWithStatement: {
      auto* w = static_cast<WithStatement*>(this);
      if (w->body) w->body = w->body->GetImpliedReturn();
      return this;
    }
    case JSNodeKind::kLabelStatement: {
      auto* l = static_cast<LabelStatement*>(this);
      if (l->statement) l->statement = l->statement->GetImpliedReturn();
      return this;
    }
    default:
      return this;
  }
}

// ---------------------------------------------------------------------------
// Compile entry.

bool JSCompile_Definition(FunctionDefinition* definition, const char16_t* source, size_t length,
                          JSErrorInfo* error) {
  JSCompileScope scope(definition, source, length);
  js_compiler::AnalyseDefinition(definition, &scope);
  if (!scope.HasError()) JSCompile_Generate(definition, &scope);
  if (error) *error = scope.Error();
  if (!scope.HasError() && !definition->code) {
    // The heap ran out while the code was handed over.
    SemanticError(&scope, definition->line, 0);
    if (error) *error = scope.Error();
  }
  return scope.HasError();
}

FunctionDefinition* JSCompile_Program(JSPtrArray* statements, const char16_t* source, size_t length,
                                      JSErrorInfo* error) {
  auto* program = new (nullptr) FunctionDefinition(0, true, nullptr, nullptr, statements);
  if (!program) return nullptr;
  if (JSCompile_Definition(program, source, length, error)) return nullptr;
  return program;
}
