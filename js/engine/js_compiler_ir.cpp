// Code generation of the compiler: the instruction sequences of every
// expression and statement, and the translation of function definitions.
#include <cmath>
#include <cstring>

#include "js/engine/js_compiler.h"
#include "js/engine/js_function.h"
#include "js/engine/js_irbuilder.h"
#include "js/engine/js_labels.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_nametable.h"
#include "js/engine/js_stack.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"

namespace js_compiler_ir {

JSInHelperGetter g_in_helper = nullptr;

constexpr size_t kStackReserve = 64 * 1024;

// The lvalue forms: 0 computed key, 1 fixed name, 2 variable, 3 a value.
struct Lvalue {
  int kind = 3;
  uint32_t base = 0;
  uint32_t key = 0;  // register (kind 0) or constant index (kinds 1, 2)
  JSString* name = nullptr;
};

uint32_t NameHash(const JSString* name) {
  return name ? JSEngine_HashName(name->units, name->length) : 0;
}

JSString* Interned(const char16_t* text) {
  NameTable* names = JSThreadContext_Identifiers();
  size_t n = 0;
  while (text[n]) ++n;
  return names ? names->Intern(text, n) : JSString::FromText(text, n);
}

void Value(IRBuilder* b, Expression* e, uint32_t r) {
  if (e) e->ToIR(b, r);
}

// Guards the recursion of code generation like the semantic pass.
bool Deep(IRBuilder* b, int32_t line) {
  if (JSStack_HasRoom(kStackReserve)) return false;
  if (b->compileScope) SemanticError(b->compileScope, line, kJSMessageNestingTooDeep);
  return true;
}

Lvalue ToLvalue(IRBuilder* b, Expression* e) {
  Lvalue lv;
  if (!e) return lv;
  switch (e->nodeKind) {
    case JSNodeKind::kIdentifierExpression:
      lv.kind = 2;
      lv.name = static_cast<IdentifierExpression*>(e)->name;
      lv.key = b->Constant(lv.name);
      lv.base = static_cast<uint32_t>(-1);
      return lv;
    case JSNodeKind::kDotExpression: {
      auto* dot = static_cast<DotExpression*>(e);
      lv.kind = 1;
      lv.base = b->AllocLocals(1);
      Value(b, dot->e1, lv.base);
      lv.name = dot->name;
      lv.key = b->Constant(lv.name);
      return lv;
    }
    case JSNodeKind::kIndexExpression: {
      auto* index = static_cast<IndexExpression*>(e);
      lv.kind = 0;
      lv.base = b->AllocLocals(1);
      Value(b, index->e1, lv.base);
      lv.key = b->AllocLocals(1);
      Value(b, index->e2, lv.key);
      return lv;
    }
    case JSNodeKind::kCommaExpression: {
      // Assignable through its right operand, after the left one's effects.
      auto* comma = static_cast<CommaExpression*>(e);
      Value(b, comma->e1, 0);
      return ToLvalue(b, comma->e2);
    }
    default:
      lv.base = b->AllocLocals(1);
      Value(b, e, lv.base);
      return lv;
  }
}

uint32_t Arguments(IRBuilder* b, JSPtrArray* list, uint32_t* count) {
  uint32_t n = list ? static_cast<uint32_t>(list->Count()) : 0;
  *count = n;
  if (n == 0) return 0;
  uint32_t argv = b->AllocLocals(n);
  for (uint32_t i = 0; i < n; ++i) Value(b, static_cast<Expression*>((*list)[i]), argv + i);
  return argv;
}

unsigned BinaryOpcode(JSNodeKind kind) {
  switch (kind) {
    case JSNodeKind::kAddExpression:
      return IRadd;
    case JSNodeKind::kSubExpression:
    case JSNodeKind::kSubAssignExpression:
      return IRsub;
    case JSNodeKind::kMulExpression:
    case JSNodeKind::kMulAssignExpression:
      return IRmul;
    case JSNodeKind::kDivExpression:
    case JSNodeKind::kDivAssignExpression:
      return IRdiv;
    case JSNodeKind::kModExpression:
    case JSNodeKind::kModAssignExpression:
      return IRmod;
    case JSNodeKind::kShlExpression:
    case JSNodeKind::kShlAssignExpression:
      return IRshl;
    case JSNodeKind::kShrExpression:
    case JSNodeKind::kShrAssignExpression:
      return IRshr;
    case JSNodeKind::kUshrExpression:
    case JSNodeKind::kUshrAssignExpression:
      return IRushr;
    case JSNodeKind::kAndExpression:
    case JSNodeKind::kAndAssignExpression:
      return IRand;
    case JSNodeKind::kOrExpression:
    case JSNodeKind::kOrAssignExpression:
      return IRor;
    case JSNodeKind::kXorExpression:
    case JSNodeKind::kXorAssignExpression:
      return IRxor;
    case JSNodeKind::kLessExpression:
      return IRclt;
    case JSNodeKind::kLessEqualExpression:
      return IRcle;
    case JSNodeKind::kGreaterExpression:
      return IRcgt;
    case JSNodeKind::kGreaterEqualExpression:
      return IRcge;
    case JSNodeKind::kEqualExpression:
      return IRceq;
    case JSNodeKind::kNotEqualExpression:
      return IRcne;
    case JSNodeKind::kIdentityExpression:
      return IRcid;
    case JSNodeKind::kNonIdentityExpression:
      return IRcnid;
    case JSNodeKind::kInstanceofExpression:
      return IRinstance;
    default:
      return IRerror;
  }
}

void Store(IRBuilder* b, int32_t line, const Lvalue& lv, uint32_t v) {
  if (lv.kind == 2)
    b->Emit2(line, IRputscope, v, lv.key);
  else if (lv.kind == 1)
    b->Emit3(line, IRputs, v, lv.base, lv.key);
  else if (lv.kind == 0)
    b->Emit3(line, IRput, v, lv.base, lv.key);
}

// Increment and decrement: the pre forms also serve a postfix result nobody
// reads.
void Step(IRBuilder* b, int32_t line, JSNodeKind kind, Expression* target, uint32_t r) {
  bool increment =
      kind == JSNodeKind::kPreIncrementExpression || kind == JSNodeKind::kPostIncrementExpression;
  bool post = (kind == JSNodeKind::kPostIncrementExpression ||
               kind == JSNodeKind::kPostDecrementExpression) &&
              r != 0;
  Lvalue lv = ToLvalue(b, target);
  if (lv.kind == 2) {
    if (post)
      b->Emit2(line, increment ? IRpostincscope : IRpostdecscope, r, lv.key);
    else
      b->Emit3(line, increment ? IRpreincscope : IRpredecscope, r, lv.key, NameHash(lv.name));
    return;
  }
  unsigned op;
  if (post)
    op = increment ? (lv.kind == 1 ? IRpostincs : IRpostinc)
                   : (lv.kind == 1 ? IRpostdecs : IRpostdec);
  else
    op = increment ? (lv.kind == 1 ? IRpreincs : IRpreinc) : (lv.kind == 1 ? IRpredecs : IRpredec);
  b->Emit3(line, op, r, lv.base, lv.key);
}

}  // namespace js_compiler_ir

void JSCompile_SetInHelper(JSInHelperGetter getter) { js_compiler_ir::g_in_helper = getter; }

void Expression::ToIR(IRBuilder* b, uint32_t r) {
  using namespace js_compiler_ir;
  if (Deep(b, line)) return;
  switch (nodeKind) {
    case JSNodeKind::kNumberLiteral:
      if (r) {
        b->Emit1(line, IRnumber, r);
        b->EmitDouble(static_cast<NumberLiteral*>(this)->value);
      }
      return;
    case JSNodeKind::kStringLiteral:
      if (r) b->Emit2(line, IRstring, r, b->Constant(static_cast<StringLiteral*>(this)->string));
      return;
    case JSNodeKind::kBooleanLiteral:
      if (r) b->Emit2(line, IRboolean, r, static_cast<BooleanLiteral*>(this)->value ? 1 : 0);
      return;
    case JSNodeKind::kThisExpression:
      if (r) b->Emit1(line, IRthis, r);
      return;
    case JSNodeKind::kNullLiteral:
      if (r) b->Emit1(line, IRnull, r);
      return;
    case JSNodeKind::kIdentifierExpression:
      if (r) {
        JSString* name = static_cast<IdentifierExpression*>(this)->name;
        b->Emit3(line, IRgetscope, r, b->Constant(name), NameHash(name));
      }
      return;
    case JSNodeKind::kRegExpLiteral: {
      const JSString* text = static_cast<RegExpLiteral*>(this)->text;
      uint32_t length = text ? text->length : 0;
      uint32_t slash = length;
      while (slash > 1 && text->units[slash - 1] != u'/') --slash;
      // slash is one past the closing "/": the pattern lies between the
      // first unit and it, the flags after it.
      uint32_t close = slash > 1 ? slash - 1 : length;
      JSString* pattern =
          JSString::FromText(length ? text->units + 1 : u"", close > 1 ? close - 1 : 0);
      bool has_flags = close + 1 < length;
      JSString* flags =
          has_flags ? JSString::FromText(text->units + close + 1, length - close - 1) : nullptr;
      JSString* regexp = Interned(u"RegExp");
      uint32_t t = b->AllocLocals(1);
      b->Emit3(line, IRgetscope, t, b->Constant(regexp), NameHash(regexp));
      uint32_t p = b->AllocLocals(has_flags ? 2 : 1);
      b->Emit2(line, IRstring, p, b->Constant(pattern));
      if (has_flags) b->Emit2(line, IRstring, p + 1, b->Constant(flags));
      b->Emit4(line, IRnew, r, t, has_flags ? 2 : 1, p);
      return;
    }
    case JSNodeKind::kArrayLiteral: {
      JSPtrArray* elements = static_cast<ArrayLiteral*>(this)->elements;
      uint32_t n = elements ? static_cast<uint32_t>(elements->Count()) : 0;
      JSString* array = Interned(u"Array");
      uint32_t t = b->AllocLocals(1);
      b->Emit3(line, IRgetscope, t, b->Constant(array), NameHash(array));
      if (n == 0) {
        b->Emit4(line, IRnew, r, t, 0, 0);
      } else if (n == 1) {
        // One argument would be taken as the length: make the array of
        // length 1 and store the element.
        uint32_t p = b->AllocLocals(1);
        b->Emit1(line, IRnumber, p);
        b->EmitDouble(1.0);
        b->Emit4(line, IRnew, r, t, 1, p);
        uint32_t v = b->AllocLocals(1);
        auto* element = static_cast<Expression*>((*elements)[0]);
        if (element)
          element->ToIR(b, v);
        else
          b->Emit1(line, IRundefined, v);
        b->Emit3(line, IRputs, v, r, b->Constant(Interned(u"0")));
      } else {
        uint32_t p = b->AllocLocals(n);
        for (uint32_t i = 0; i < n; ++i) {
          auto* element = static_cast<Expression*>((*elements)[i]);
          if (element)
            element->ToIR(b, p + i);
          else
            b->Emit1(line, IRundefined, p + i);
        }
        b->Emit4(line, IRnew, r, t, n, p);
      }
      return;
    }
    case JSNodeKind::kObjectLiteral: {
      JSPtrArray* fields = static_cast<ObjectLiteral*>(this)->fields;
      JSString* object = Interned(u"Object");
      uint32_t t = b->AllocLocals(1);
      b->Emit3(line, IRgetscope, t, b->Constant(object), NameHash(object));
      b->Emit4(line, IRnew, r, t, 0, 0);
      if (fields && fields->Count()) {
        uint32_t v = b->AllocLocals(1);
        for (size_t i = 0; i < fields->Count(); ++i) {
          auto* field = static_cast<PropertyInit*>((*fields)[i]);
          Value(b, field->value, v);
          b->Emit3(line, IRputs, v, r, b->Constant(field->name));
        }
      }
      return;
    }
    case JSNodeKind::kFunctionLiteral: {
      FunctionDefinition* f = static_cast<FunctionLiteral*>(this)->definition;
      if (f && !f->code) JSCompile_Generate(f, b->compileScope);
      b->Emit2(line, IRobject, r, b->Constant(f ? f->function : nullptr));
      return;
    }
    case JSNodeKind::kDotExpression: {
      auto* dot = static_cast<DotExpression*>(this);
      if (!r) {
        Value(b, dot->e1, 0);
        return;
      }
      uint32_t base = b->AllocLocals(1);
      Value(b, dot->e1, base);
      b->Emit3(line, IRgets, r, base, b->Constant(dot->name));
      return;
    }
    case JSNodeKind::kIndexExpression: {
      auto* index = static_cast<IndexExpression*>(this);
      if (!r) {
        Value(b, index->e1, 0);
        Value(b, index->e2, 0);
        return;
      }
      Lvalue lv = ToLvalue(b, this);
      b->Emit3(line, IRget, r, lv.base, lv.key);
      return;
    }
    case JSNodeKind::kCallExpression: {
      auto* call = static_cast<CallExpression*>(this);
      Lvalue callee = ToLvalue(b, call->e1);
      uint32_t n = 0;
      uint32_t argv = Arguments(b, call->arguments, &n);
      if (call->arguments) call->arguments->Empty();
      if (callee.kind == 3)
        b->Emit4(line, IRcallv, r, callee.base, n, argv);
      else if (callee.kind == 2)
        b->Emit4(line, IRcallscope, r, callee.key, n, argv);
      else
        b->Emit5(line, callee.kind == 1 ? IRcalls : IRcall, r, callee.base, callee.key, n, argv);
      return;
    }
    case JSNodeKind::kNewExpression: {
      auto* n = static_cast<NewExpression*>(this);
      uint32_t t = b->AllocLocals(1);
      Value(b, n->e1, t);
      uint32_t count = 0;
      uint32_t argv = Arguments(b, n->arguments, &count);
      if (n->arguments) n->arguments->Empty();
      b->Emit4(line, IRnew, r, t, count, argv);
      return;
    }
    case JSNodeKind::kAssertExpression: {
      uint32_t a = r ? r : b->AllocLocals(1);
      Value(b, static_cast<UnaryExpression*>(this)->e1, a);
      uint32_t j = b->GetIP();
      b->Emit2(line, IRjt, 0, a);
      b->Emit1(line, IRassert, static_cast<uint32_t>(line));
      b->PatchJump(j, b->GetIP());
      return;
    }
    case JSNodeKind::kNegateExpression:
    case JSNodeKind::kPlusExpression:
    case JSNodeKind::kComplementExpression:
    case JSNodeKind::kNotExpression:
    case JSNodeKind::kTypeofExpression: {
      Value(b, static_cast<UnaryExpression*>(this)->e1, r);
      if (!r) return;
      unsigned op = nodeKind == JSNodeKind::kNegateExpression       ? IRneg
                    : nodeKind == JSNodeKind::kPlusExpression       ? IRpos
                    : nodeKind == JSNodeKind::kComplementExpression ? IRcom
                    : nodeKind == JSNodeKind::kNotExpression        ? IRnot
                                                                    : IRtypeof;
      b->Emit1(line, op, r);
      return;
    }
    case JSNodeKind::kVoidExpression:
      Value(b, static_cast<UnaryExpression*>(this)->e1, r);
      if (r) b->Emit1(line, IRundefined, r);
      return;
    case JSNodeKind::kDeleteExpression: {
      Lvalue lv = ToLvalue(b, static_cast<UnaryExpression*>(this)->e1);
      if (lv.kind == 2)
        b->Emit2(line, IRdelscope, r, lv.key);
      else if (lv.kind == 1)
        b->Emit3(line, IRdels, r, lv.base, lv.key);
      else if (lv.kind == 0)
        b->Emit3(line, IRdel, r, lv.base, lv.key);
      return;
    }
    case JSNodeKind::kPreIncrementExpression:
    case JSNodeKind::kPreDecrementExpression:
    case JSNodeKind::kPostIncrementExpression:
    case JSNodeKind::kPostDecrementExpression:
      Step(b, line, nodeKind, static_cast<UnaryExpression*>(this)->e1, r);
      return;
    case JSNodeKind::kCommaExpression: {
      auto* comma = static_cast<CommaExpression*>(this);
      Value(b, comma->e1, 0);
      Value(b, comma->e2, r);
      return;
    }
    case JSNodeKind::kConditionalExpression: {
      auto* c = static_cast<ConditionalExpression*>(this);
      uint32_t x = r ? r : b->AllocLocals(1);
      Value(b, c->e3, x);
      uint32_t j = b->GetIP();
      b->Emit2(line, IRjf, 0, x);
      Value(b, c->e1, r);
      uint32_t k = b->GetIP();
      b->Emit1(line, IRjmp, 0);
      b->PatchJump(j, b->GetIP());
      Value(b, c->e2, r);
      b->PatchJump(k, b->GetIP());
      return;
    }
    case JSNodeKind::kLogicalOrExpression:
    case JSNodeKind::kLogicalAndExpression: {
      auto* l = static_cast<BinaryExpression*>(this);
      uint32_t x = r ? r : b->AllocLocals(1);
      Value(b, l->e1, x);
      uint32_t j = b->GetIP();
      b->Emit2(line, nodeKind == JSNodeKind::kLogicalOrExpression ? IRjt : IRjf, 0, x);
      Value(b, l->e2, r);
      b->PatchJump(j, b->GetIP());
      return;
    }
    case JSNodeKind::kInExpression: {
      // The in-helper is called with the key and the object.
      auto* in = static_cast<InExpression*>(this);
      uint32_t t = b->AllocLocals(1);
      uint32_t argv = b->AllocLocals(2);
      Value(b, in->e1, argv);
      Value(b, in->e2, argv + 1);
      b->Emit2(line, IRobject, t, b->Constant(g_in_helper ? g_in_helper() : nullptr));
      b->Emit4(line, IRcallv, r, t, 2, argv);
      return;
    }
    case JSNodeKind::kAssignExpression: {
      auto* a = static_cast<AssignExpression*>(this);
      if (a->e1 && a->e1->nodeKind == JSNodeKind::kCallExpression) {
        auto* call = static_cast<CallExpression*>(a->e1);
        uint32_t argc = call->arguments ? static_cast<uint32_t>(call->arguments->Count()) : 0;
        uint32_t n = argc + 1;
        uint32_t p = b->AllocLocals(n);
        Value(b, a->e2, p + n - 1);
        Lvalue callee = ToLvalue(b, call->e1);
        for (uint32_t i = 0; i < argc; ++i)
          Value(b, static_cast<Expression*>((*call->arguments)[i]), p + i);
        if (call->arguments) call->arguments->Empty();
        if (callee.kind == 3)
          b->Emit4(line, IRputcallv, r, callee.base, n, p);
        else if (callee.kind == 2)
          b->Emit4(line, IRputcallscope, r, callee.key, n, p);
        else
          b->Emit5(line, callee.kind == 1 ? IRputcalls : IRputcall, r, callee.base, callee.key, n,
                   p);
        return;
      }
      uint32_t v = r ? r : b->AllocLocals(1);
      Value(b, a->e2, v);
      Store(b, line, ToLvalue(b, a->e1), v);
      return;
    }
    case JSNodeKind::kAddAssignExpression: {
      // Every "+=" adds through the add-assignment instructions, so that
      // strings concatenate also when the result is not used.
      auto* a = static_cast<BinaryExpression*>(this);
      Lvalue lv = ToLvalue(b, a->e1);
      uint32_t v = r ? r : b->AllocLocals(1);
      Value(b, a->e2, v);
      if (lv.kind == 2)
        b->Emit3(line, IRaddassscope, v, lv.key, NameHash(lv.name));
      else if (lv.kind == 1)
        b->Emit3(line, IRaddasss, v, lv.base, lv.key);
      else if (lv.kind == 0)
        b->Emit3(line, IRaddass, v, lv.base, lv.key);
      return;
    }
    default: {
      auto* bin = static_cast<BinaryExpression*>(this);
      if (nodeKind >= JSNodeKind::kSubAssignExpression &&
          nodeKind <= JSNodeKind::kXorAssignExpression) {
        Lvalue lv = ToLvalue(b, bin->e1);
        uint32_t x = b->AllocLocals(1);
        if (lv.kind == 2)
          b->Emit3(line, IRgetscope, x, lv.key, NameHash(lv.name));
        else if (lv.kind == 1)
          b->Emit3(line, IRgets, x, lv.base, lv.key);
        else if (lv.kind == 0)
          b->Emit3(line, IRget, x, lv.base, lv.key);
        uint32_t y = b->AllocLocals(1);
        Value(b, bin->e2, y);
        uint32_t v = r ? r : b->AllocLocals(1);
        b->Emit3(line, BinaryOpcode(nodeKind), v, x, y);
        Store(b, line, lv, v);
        return;
      }
      if (!r) {
        Value(b, bin->e1, 0);
        Value(b, bin->e2, 0);
        return;
      }
      uint32_t x = b->AllocLocals(1);
      Value(b, bin->e1, x);
      uint32_t y = x;
      if (!(bin->e1 && bin->e1->Match(bin->e2))) {
        y = b->AllocLocals(1);
        Value(b, bin->e2, y);
      }
      b->Emit3(line, BinaryOpcode(nodeKind), r, x, y);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Statements.

namespace js_compiler_ir {

ScopeStatement* ScopeContextOf(Statement* target) {
  if (!target) return nullptr;
  if (target->nodeKind == JSNodeKind::kLabelStatement)
    return static_cast<LabelStatement*>(target)->scopeContext;
  return static_cast<JumpTargetStatement*>(target)->scopeContext;
}

// Pops from the current scope context out to `until`; false when `until`
// does not enclose the jump (the jump would enter a with or try).
bool EmitScopePops(IRBuilder* b, ScopeStatement* until) {
  ScopeStatement* s = b->scopeContext;
  while (s != until) {
    if (!s) return false;
    b->EmitPops(static_cast<uint32_t>(s->popCount));
    s = s->enclosing;
  }
  return true;
}

int32_t GetBreak(Statement* target) {
  if (!target) return -1;
  if (target->nodeKind == JSNodeKind::kLabelStatement)
    return static_cast<LabelStatement*>(target)->breakPosition;
  return static_cast<JumpTargetStatement*>(target)->breakPosition;
}

int32_t GetContinue(Statement* target) {
  while (target && target->nodeKind == JSNodeKind::kLabelStatement)
    target = static_cast<Statement*>(static_cast<LabelStatement*>(target)->statement);
  if (!target) return -1;
  switch (target->nodeKind) {
    case JSNodeKind::kDoStatement:
    case JSNodeKind::kWhileStatement:
    case JSNodeKind::kForStatement:
    case JSNodeKind::kForInStatement:
      return static_cast<JumpTargetStatement*>(target)->continuePosition;
    default:
      return -1;
  }
}

int32_t GetTarget(Statement* statement, void*) {
  switch (statement->nodeKind) {
    case JSNodeKind::kBreakStatement:
      return GetBreak(static_cast<BreakStatement*>(statement)->target);
    case JSNodeKind::kContinueStatement:
      return GetContinue(static_cast<ContinueStatement*>(statement)->target);
    case JSNodeKind::kGotoStatement: {
      auto* symbol = static_cast<LabelSymbol*>(static_cast<GotoStatement*>(statement)->symbol);
      return symbol && symbol->statement ? symbol->statement->gotoPosition : -1;
    }
    default:
      return -1;
  }
}

void Child(IRBuilder* b, TopStatement* s) {
  if (s) s->ToIR(b);
}

// A conditional jump on a value, by its boolean form when it is known to be
// a boolean.
void EmitTest(IRBuilder* b, int32_t line, bool jump_if_true, uint32_t offset, uint32_t v,
              const Expression* condition) {
  bool boolean = condition && condition->IsBooleanResult();
  unsigned op = jump_if_true ? (boolean ? IRjtb : IRjt) : (boolean ? IRjfb : IRjf);
  b->Emit2(line, op, offset, v);
}

// Code generation takes the tree apart as it goes: once a statement's code
// is emitted its children and lists are let go, so each node is emitted
// once and the tree can be reclaimed early. A label keeps its statement:
// continue positions are found through it when the jumps are resolved.
void Release(TopStatement* s) {
  switch (s->nodeKind) {
    case JSNodeKind::kExpressionStatement:
      static_cast<ExpressionStatement*>(s)->expression = nullptr;
      break;
    case JSNodeKind::kImpliedReturnStatement:
      static_cast<ImpliedReturnStatement*>(s)->expression = nullptr;
      break;
    case JSNodeKind::kVarStatement:
      static_cast<VarStatement*>(s)->declarations.Empty();
      break;
    case JSNodeKind::kBlockStatement:
      static_cast<BlockStatement*>(s)->statements.Empty();
      break;
    case JSNodeKind::kCaseStatement:
      static_cast<CaseStatement*>(s)->expression = nullptr;
      break;
    case JSNodeKind::kIfStatement: {
      auto* i = static_cast<IfStatement*>(s);
      i->condition = nullptr;
      i->thenStatement = i->elseStatement = nullptr;
      break;
    }
    case JSNodeKind::kWhileStatement: {
      auto* w = static_cast<WhileStatement*>(s);
      w->condition = nullptr;
      w->body = nullptr;
      break;
    }
    case JSNodeKind::kDoStatement: {
      auto* d = static_cast<DoStatement*>(s);
      d->condition = nullptr;
      d->body = nullptr;
      break;
    }
    case JSNodeKind::kForStatement: {
      auto* f = static_cast<ForStatement*>(s);
      f->init = f->body = nullptr;
      f->condition = f->increment = nullptr;
      break;
    }
    case JSNodeKind::kForInStatement: {
      auto* f = static_cast<ForInStatement*>(s);
      f->init = f->body = nullptr;
      f->object = nullptr;
      break;
    }
    case JSNodeKind::kSwitchStatement: {
      auto* w = static_cast<SwitchStatement*>(s);
      w->condition = nullptr;
      w->body = nullptr;
      w->cases.Empty();
      break;
    }
    case JSNodeKind::kWithStatement: {
      auto* w = static_cast<WithStatement*>(s);
      w->object = nullptr;
      w->body = nullptr;
      break;
    }
    case JSNodeKind::kTryStatement: {
      auto* t = static_cast<TryStatement*>(s);
      t->body = t->catchBody = t->finallyBody = nullptr;
      break;
    }
    case JSNodeKind::kReturnStatement:
      static_cast<ReturnStatement*>(s)->expression = nullptr;
      break;
    case JSNodeKind::kThrowStatement:
      static_cast<ThrowStatement*>(s)->expression = nullptr;
      break;
    default:
      break;
  }
}

struct ReleaseAfterEmission {
  ~ReleaseAfterEmission() { Release(statement); }
  TopStatement* statement;
};

void Goto(IRBuilder* b, Statement* jump, ScopeStatement* target_context) {
  if (!EmitScopePops(b, target_context)) {
    // Entering a with or try statement from outside.
    if (b->compileScope) SemanticError(b->compileScope, jump->line, 42);
    return;
  }
  b->AddFixup(b->GetIP(), jump);
  b->Emit1(jump->line, IRjmp, 0);
}

// True when `from` (the innermost finally block of a jump) is `block` or
// lies inside it.
bool InsideFinallyOf(const TryStatement* from, const TryStatement* block) {
  for (; from; from = from->enclosingFinally) {
    if (from == block) return true;
  }
  return false;
}

}  // namespace js_compiler_ir

void TopStatement::ToIR(IRBuilder* b) {
  using namespace js_compiler_ir;
  if (Deep(b, line)) return;
  ReleaseAfterEmission release{this};
  switch (nodeKind) {
    case JSNodeKind::kFunctionDefinition: {
      auto* f = static_cast<FunctionDefinition*>(this);
      if (!f->code) JSCompile_Generate(f, b->compileScope);
      return;
    }
    case JSNodeKind::kExpressionStatement:
      Value(b, static_cast<ExpressionStatement*>(this)->expression, 0);
      return;
    case JSNodeKind::kImpliedReturnStatement:
      if (Expression* e = static_cast<ImpliedReturnStatement*>(this)->expression) {
        uint32_t v = b->AllocLocals(1);
        e->ToIR(b, v);
        b->Emit1(line, IRimpret, v);
      }
      return;
    case JSNodeKind::kVarStatement: {
      auto* var = static_cast<VarStatement*>(this);
      uint32_t v = b->AllocLocals(1);
      for (size_t i = 0; i < var->declarations.Count(); ++i) {
        auto* d = static_cast<VarDeclaration*>(var->declarations[i]);
        if (!d->initializer) continue;
        d->initializer->ToIR(b, v);
        b->Emit2(line, IRputthis, v, b->Constant(d->name));
      }
      return;
    }
    case JSNodeKind::kBlockStatement: {
      JSPtrArray& list = static_cast<BlockStatement*>(this)->statements;
      for (size_t i = 0; i < list.Count(); ++i) Child(b, static_cast<TopStatement*>(list[i]));
      return;
    }
    case JSNodeKind::kLabelStatement: {
      auto* l = static_cast<LabelStatement*>(this);
      l->gotoPosition = static_cast<int32_t>(b->GetIP());
      Child(b, l->statement);
      l->breakPosition = static_cast<int32_t>(b->GetIP());
      return;
    }
    case JSNodeKind::kIfStatement: {
      auto* s = static_cast<IfStatement*>(this);
      uint32_t v = b->AllocLocals(1);
      Value(b, s->condition, v);
      uint32_t j = b->GetIP();
      EmitTest(b, line, false, 0, v, s->condition);
      Child(b, s->thenStatement);
      if (s->elseStatement) {
        uint32_t k = b->GetIP();
        b->Emit1(line, IRjmp, 0);
        b->PatchJump(j, b->GetIP());
        Child(b, s->elseStatement);
        b->PatchJump(k, b->GetIP());
      } else {
        b->PatchJump(j, b->GetIP());
      }
      return;
    }
    case JSNodeKind::kWhileStatement: {
      auto* w = static_cast<WhileStatement*>(this);
      uint32_t top = b->GetIP();
      w->continuePosition = static_cast<int32_t>(top);
      uint32_t v = b->AllocLocals(1);
      Value(b, w->condition, v);
      uint32_t j = b->GetIP();
      EmitTest(b, line, false, 0, v, w->condition);
      Child(b, w->body);
      b->Emit1(line, IRjmp, top - b->GetIP());
      b->PatchJump(j, b->GetIP());
      w->breakPosition = static_cast<int32_t>(b->GetIP());
      return;
    }
    case JSNodeKind::kDoStatement: {
      auto* d = static_cast<DoStatement*>(this);
      uint32_t top = b->GetIP();
      Child(b, d->body);
      uint32_t v = b->AllocLocals(1);
      d->continuePosition = static_cast<int32_t>(b->GetIP());
      Value(b, d->condition, v);
      EmitTest(b, line, true, top - b->GetIP(), v, d->condition);
      d->breakPosition = static_cast<int32_t>(b->GetIP());
      return;
    }
    case JSNodeKind::kForStatement: {
      auto* f = static_cast<ForStatement*>(this);
      Child(b, f->init);
      uint32_t top = b->GetIP();
      bool has_exit = f->condition != nullptr;
      uint32_t j = 0;
      if (Expression* c = f->condition) {
        bool less = c->nodeKind == JSNodeKind::kLessExpression;
        if (less || c->nodeKind == JSNodeKind::kLessEqualExpression) {
          auto* cmp = static_cast<BinaryExpression*>(c);
          uint32_t x = b->AllocLocals(1);
          Value(b, cmp->e1, x);
          if (cmp->e2 && cmp->e2->nodeKind == JSNodeKind::kNumberLiteral &&
              !std::isnan(static_cast<NumberLiteral*>(cmp->e2)->value)) {
            j = b->GetIP();
            b->Emit2(c->line, less ? IRjltc : IRjlec, 0, x);
            b->EmitDouble(static_cast<NumberLiteral*>(cmp->e2)->value);
          } else {
            uint32_t y = b->AllocLocals(1);
            Value(b, cmp->e2, y);
            j = b->GetIP();
            b->Emit3(c->line, less ? IRjlt : IRjle, 0, x, y);
          }
        } else {
          uint32_t v = b->AllocLocals(1);
          c->ToIR(b, v);
          j = b->GetIP();
          EmitTest(b, line, false, 0, v, c);
        }
      }
      Child(b, f->body);
      f->continuePosition = static_cast<int32_t>(b->GetIP());
      Value(b, f->increment, 0);
      b->Emit1(line, IRjmp, top - b->GetIP());
      if (has_exit) b->PatchJump(j, b->GetIP());
      f->breakPosition = static_cast<int32_t>(b->GetIP());
      return;
    }
    case JSNodeKind::kForInStatement: {
      auto* f = static_cast<ForInStatement*>(this);
      uint32_t object = b->AllocLocals(1);
      Value(b, f->object, object);
      uint32_t it = b->AllocLocals(1);
      b->Emit2(line, IRiter, it, object);
      Lvalue lv;
      if (f->init && f->init->nodeKind == JSNodeKind::kVarStatement) {
        auto* var = static_cast<VarStatement*>(f->init);
        if (var->declarations.Count() != 1) {
          if (b->compileScope)
            SemanticError(b->compileScope, line, 26, static_cast<int>(var->declarations.Count()));
          return;
        }
        lv.kind = 2;
        lv.name = static_cast<VarDeclaration*>(var->declarations[0])->name;
        lv.key = b->Constant(lv.name);
      } else if (f->init) {
        lv = ToLvalue(b, static_cast<ExpressionStatement*>(f->init)->expression);
      }
      uint32_t next = b->GetIP();
      f->continuePosition = static_cast<int32_t>(next);
      if (lv.kind == 2)
        b->Emit3(line, IRnextscope, 0, lv.key, it);
      else
        b->Emit4(line, lv.kind == 1 ? IRnexts : IRnext, 0, lv.base, lv.key, it);
      Child(b, f->body);
      b->Emit1(line, IRjmp, next - b->GetIP());
      b->PatchJump(next, b->GetIP());
      f->breakPosition = static_cast<int32_t>(b->GetIP());
      return;
    }
    case JSNodeKind::kSwitchStatement: {
      auto* s = static_cast<SwitchStatement*>(this);
      uint32_t value = b->AllocLocals(1);
      Value(b, s->condition, value);
      if (s->cases.Count()) b->AllocLocals(1);  // allocated and never used
      for (size_t i = 0; i < s->cases.Count(); ++i) {
        auto* c = static_cast<CaseStatement*>(s->cases[i]);
        uint32_t r = b->AllocLocals(1);
        Value(b, c->expression, r);
        b->Emit3(c->line, IRcid, r, value, r);
        c->dispatchPosition = static_cast<int32_t>(b->GetIP());
        b->Emit2(c->line, IRjt, 0, r);
      }
      uint32_t d = b->GetIP();
      b->Emit1(line, IRjmp, 0);
      Child(b, s->body);
      s->breakPosition = static_cast<int32_t>(b->GetIP());
      for (size_t i = 0; i < s->cases.Count(); ++i) {
        auto* c = static_cast<CaseStatement*>(s->cases[i]);
        b->PatchJump(static_cast<uint32_t>(c->dispatchPosition),
                     static_cast<uint32_t>(c->position));
      }
      b->PatchJump(d, static_cast<uint32_t>(s->defaultStatement ? s->defaultStatement->position
                                                                : s->breakPosition));
      return;
    }
    case JSNodeKind::kCaseStatement:
      static_cast<CaseStatement*>(this)->position = static_cast<int32_t>(b->GetIP());
      return;
    case JSNodeKind::kDefaultStatement:
      static_cast<DefaultStatement*>(this)->position = static_cast<int32_t>(b->GetIP());
      return;
    case JSNodeKind::kWithStatement: {
      auto* w = static_cast<WithStatement*>(this);
      ScopeStatement* saved = b->scopeContext;
      b->scopeContext = w;
      uint32_t v = b->AllocLocals(1);
      Value(b, w->object, v);
      b->Emit1(line, IRpush, v);
      Child(b, w->body);
      b->Emit0(line, IRpop);
      b->scopeContext = saved;
      return;
    }
    case JSNodeKind::kTryStatement: {
      auto* t = static_cast<TryStatement*>(this);
      ScopeStatement* saved = b->scopeContext;
      uint32_t name = b->Constant(t->catchName);
      if (t->catchBody && t->finallyBody) {
        uint32_t tf = b->GetIP();
        b->Emit1(line, IRtryfinally, 0);
        uint32_t tc = b->GetIP();
        b->Emit2(line, IRtrycatch, 0, name);
        b->scopeContext = t;
        Child(b, t->body);
        b->Emit0(line, IRpop);
        b->Emit0(line, IRpop);
        uint32_t j1 = b->GetIP();
        b->Emit1(line, IRjmp, 0);
        b->PatchJump(tc, b->GetIP());
        Child(b, t->catchBody);
        b->Emit0(line, IRpop);
        b->Emit0(line, IRpop);
        uint32_t j2 = b->GetIP();
        b->Emit1(line, IRjmp, 0);
        b->scopeContext = saved;
        b->PatchJump(tf, b->GetIP());
        Child(b, t->finallyBody);
        b->Emit0(line, IRfinallyret);
        b->PatchJump(j1, b->GetIP());
        b->PatchJump(j2, b->GetIP());
      } else if (t->finallyBody) {
        uint32_t tf = b->GetIP();
        b->Emit1(line, IRtryfinally, 0);
        b->scopeContext = t;
        Child(b, t->body);
        b->Emit0(line, IRpop);
        uint32_t j = b->GetIP();
        b->Emit1(line, IRjmp, 0);
        b->scopeContext = saved;
        b->PatchJump(tf, b->GetIP());
        Child(b, t->finallyBody);
        b->Emit0(line, IRfinallyret);
        b->PatchJump(j, b->GetIP());
      } else {
        uint32_t tc = b->GetIP();
        b->Emit2(line, IRtrycatch, 0, name);
        b->scopeContext = t;
        Child(b, t->body);
        b->Emit0(line, IRpop);
        uint32_t j = b->GetIP();
        b->Emit1(line, IRjmp, 0);
        b->PatchJump(tc, b->GetIP());
        Child(b, t->catchBody);
        b->Emit0(line, IRpop);
        b->PatchJump(j, b->GetIP());
        b->scopeContext = saved;
      }
      return;
    }
    case JSNodeKind::kBreakStatement: {
      Statement* target = static_cast<BreakStatement*>(this)->target;
      Goto(b, static_cast<Statement*>(this), ScopeContextOf(target));
      return;
    }
    case JSNodeKind::kContinueStatement: {
      Statement* target = static_cast<ContinueStatement*>(this)->target;
      Goto(b, static_cast<Statement*>(this), ScopeContextOf(target));
      return;
    }
    case JSNodeKind::kGotoStatement: {
      auto* g = static_cast<GotoStatement*>(this);
      auto* symbol = static_cast<LabelSymbol*>(g->symbol);
      LabelStatement* label = symbol ? symbol->statement : nullptr;
      if (label && label->finallyOf && !InsideFinallyOf(g->finallyOf, label->finallyOf)) {
        // Entering a finally block from outside it.
        if (b->compileScope) SemanticError(b->compileScope, line, 42);
        return;
      }
      Goto(b, static_cast<Statement*>(this), label ? label->scopeContext : nullptr);
      return;
    }
    case JSNodeKind::kReturnStatement: {
      uint32_t n = 0;
      for (ScopeStatement* s = b->scopeContext; s; s = s->enclosing)
        n += static_cast<uint32_t>(s->popCount);
      Expression* e = static_cast<ReturnStatement*>(this)->expression;
      if (e) {
        uint32_t v = b->AllocLocals(1);
        e->ToIR(b, v);
        if (n > 0) {
          b->Emit1(line, IRimpret, v);
          b->EmitPops(n);
          b->Emit0(line, IRret);
        } else {
          b->Emit1(line, IRretexp, v);
        }
      } else {
        b->EmitPops(n);
        b->Emit0(line, IRret);
      }
      return;
    }
    case JSNodeKind::kThrowStatement: {
      uint32_t v = b->AllocLocals(1);
      Value(b, static_cast<ThrowStatement*>(this)->expression, v);
      b->Emit1(line, IRthrow, v);
      return;
    }
    default:
      return;
  }
}

void JSCompile_Generate(FunctionDefinition* f, JSCompileScope* scope) {
  using namespace js_compiler_ir;
  if (f->code) return;
  // Errors of a nested definition's code carry that definition's name.
  bool nested = scope && scope->definition != f;
  JSCompileScope child(nested ? scope : nullptr, f);
  if (nested) scope = &child;
  IRBuilder builder;
  builder.compileScope = scope;
  size_t count = f->body.Count();
  size_t last = count;
  for (size_t i = count; i > 0; --i) {
    if (f->body[i - 1]) {
      last = i - 1;
      break;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    auto* statement = static_cast<TopStatement*>(f->body[i]);
    if (!statement) continue;
    if (statement->nodeKind == JSNodeKind::kFunctionDefinition &&
        static_cast<FunctionDefinition*>(statement)->code)
      continue;
    if (i == last) statement = statement->GetImpliedReturn();
    statement->ToIR(&builder);
  }
  // The tree of the body is not needed once its code exists.
  f->body.Empty();
  f->labels = nullptr;
  JSCodeBlock* block = builder.Finish(GetTarget, nullptr);
  if (!block) {
    if (scope && !scope->HasError()) SemanticError(scope, f->line, 0);  // the heap ran out
    return;
  }
  f->code = block;
  f->localCount = block->localCount;
}
