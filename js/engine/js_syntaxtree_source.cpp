// Source text of syntax-tree nodes: message arguments ("cannot assign to
// %s") and the text of function definitions.
#include <charconv>

#include "js/engine/js_outbuffer.h"
#include "js/engine/js_stack.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"

namespace js_syntaxtree_source {

// Room a source-text frame and its callees need; a tree too deep for the
// stack writes no further text.
constexpr size_t kStackReserve = 32 * 1024;

bool Name(JSOutBuffer* b, const JSString* name) {
  return !name || b->AppendBytes(name->units, name->length * sizeof(char16_t));
}

bool Text(JSOutBuffer* b, const char* text) { return b->AppendTextWidened(text); }

bool Token(JSOutBuffer* b, int kind) { return b->AppendWide(TokenKindName(kind)); }

bool Child(JSOutBuffer* b, const Expression* e) { return !e || e->ToBuffer(b); }

bool Child(JSOutBuffer* b, const TopStatement* s) { return !s || s->ToBuffer(b); }

bool Number(JSOutBuffer* b, double value) {
  // "%g": six significant digits, the shorter of fixed and exponent form.
  char text[64];
  auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 6);
  *result.ptr = 0;
  return Text(b, text);
}

bool StringLiteralText(JSOutBuffer* b, const JSString* s) {
  if (!b->AppendUnit(u'"')) return false;
  for (uint32_t i = 0; s && i < s->length; ++i) {
    char16_t c = s->units[i];
    bool ok;
    if (c == u'"') {
      ok = b->AppendUnit(u'\\') && b->AppendUnit(c);
    } else if (c >= 256) {
      ok = b->FormatWide(u"\\u%04x", static_cast<unsigned>(c));
    } else if (c >= 0x20 && c <= 0x7E) {
      ok = b->AppendUnit(c);  // backslashes are written as they are
    } else {
      ok = b->FormatWide(u"\\x%02x", static_cast<unsigned>(c));
    }
    if (!ok) return false;
  }
  return b->AppendUnit(u'"');
}

bool List(JSOutBuffer* b, const JSPtrArray* list, const char* separator) {
  for (size_t i = 0; list && i < list->Count(); ++i) {
    if (i && !Text(b, separator)) return false;
    if (!Child(b, static_cast<const Expression*>((*list)[i]))) return false;
  }
  return true;
}

bool Statements(JSOutBuffer* b, const JSPtrArray& list) {
  for (size_t i = 0; i < list.Count(); ++i)
    if (!Child(b, static_cast<const TopStatement*>(list[i]))) return false;
  return true;
}

bool Declarations(JSOutBuffer* b, const VarStatement* v) {
  if (!Text(b, "var ")) return false;
  for (size_t i = 0; i < v->declarations.Count(); ++i) {
    auto* d = static_cast<const VarDeclaration*>(v->declarations[i]);
    if (i && !Text(b, ",")) return false;
    if (!Name(b, d->name)) return false;
    if (d->initializer && !(Text(b, " = ") && Child(b, d->initializer))) return false;
  }
  return true;
}

// A for initializer without its own ";" and line end.
bool Initializer(JSOutBuffer* b, const TopStatement* init) {
  if (!init) return true;
  if (init->nodeKind == JSNodeKind::kVarStatement)
    return Declarations(b, static_cast<const VarStatement*>(init));
  if (init->nodeKind == JSNodeKind::kExpressionStatement)
    return Child(b, static_cast<const ExpressionStatement*>(init)->expression);
  return true;
}

bool Jump(JSOutBuffer* b, const char* keyword, const JSString* label) {
  return Text(b, keyword) && (!label || (Text(b, " ") && Name(b, label))) && Text(b, ";") &&
         b->AppendLineEnd();
}

bool Function(JSOutBuffer* b, const FunctionDefinition* f) {
  if (f->isGlobal) return Statements(b, f->body);
  if (!Text(b, "function ")) return false;
  if (f->isAnonymous ? !Text(b, "anonymous") : !Name(b, f->name)) return false;
  if (!Text(b, "(")) return false;
  for (size_t i = 0; i < f->parameters.Count(); ++i) {
    if (i && !Text(b, ",")) return false;
    if (!Name(b, static_cast<const JSString*>(f->parameters[i]))) return false;
  }
  return Text(b, ")") && b->AppendLineEnd() && Text(b, "{ ") && b->AppendLineEnd() &&
         Statements(b, f->body) && Text(b, "}") && b->AppendLineEnd();
}

}  // namespace js_syntaxtree_source

bool Expression::ToBuffer(JSOutBuffer* b) const {
  using namespace js_syntaxtree_source;
  if (!JSStack_HasRoom(kStackReserve)) return false;
  switch (nodeKind) {
    case JSNodeKind::kNumberLiteral:
      return Number(b, static_cast<const NumberLiteral*>(this)->value);
    case JSNodeKind::kIdentifierExpression:
      return Name(b, static_cast<const IdentifierExpression*>(this)->name);
    case JSNodeKind::kThisExpression:
      return Text(b, "this");
    case JSNodeKind::kNullLiteral:
      return Text(b, "null");
    case JSNodeKind::kBooleanLiteral:
      return Text(b, static_cast<const BooleanLiteral*>(this)->value ? "true" : "false");
    case JSNodeKind::kStringLiteral:
      return StringLiteralText(b, static_cast<const StringLiteral*>(this)->string);
    case JSNodeKind::kRegExpLiteral:
      return Name(b, static_cast<const RegExpLiteral*>(this)->text);
    case JSNodeKind::kArrayLiteral:
      return Text(b, "[") && List(b, static_cast<const ArrayLiteral*>(this)->elements, ",") &&
             Text(b, "]");
    case JSNodeKind::kObjectLiteral: {
      const JSPtrArray* fields = static_cast<const ObjectLiteral*>(this)->fields;
      if (!Text(b, "{")) return false;
      for (size_t i = 0; fields && i < fields->Count(); ++i) {
        auto* field = static_cast<const PropertyInit*>((*fields)[i]);
        if ((i && !Text(b, ",")) || !Name(b, field->name) || !Text(b, ":") ||
            !Child(b, field->value))
          return false;
      }
      return Text(b, "}");
    }
    case JSNodeKind::kFunctionLiteral: {
      const FunctionDefinition* f = static_cast<const FunctionLiteral*>(this)->definition;
      return !f || f->ToBuffer(b);
    }
    case JSNodeKind::kDotExpression: {
      auto* dot = static_cast<const DotExpression*>(this);
      return Child(b, dot->e1) && Text(b, ".") && Name(b, dot->name);
    }
    case JSNodeKind::kIndexExpression: {
      auto* index = static_cast<const IndexExpression*>(this);
      return Child(b, index->e1) && Text(b, "[") && Child(b, index->e2) && Text(b, "]");
    }
    case JSNodeKind::kCallExpression: {
      auto* call = static_cast<const CallExpression*>(this);
      return Child(b, call->e1) && Text(b, "(") && List(b, call->arguments, ", ") && Text(b, ")");
    }
    case JSNodeKind::kNewExpression: {
      auto* call = static_cast<const NewExpression*>(this);
      return Token(b, kTokNew) && Text(b, " ") && Child(b, call->e1) && Text(b, "(") &&
             List(b, call->arguments, ", ") && Text(b, ")");
    }
    case JSNodeKind::kAssertExpression:
      return Text(b, "assert(") && Child(b, static_cast<const UnaryExpression*>(this)->e1) &&
             Text(b, ")");
    case JSNodeKind::kPreIncrementExpression:
    case JSNodeKind::kPreDecrementExpression:
      return Token(b, op) && Child(b, static_cast<const UnaryExpression*>(this)->e1);
    case JSNodeKind::kPostIncrementExpression:
    case JSNodeKind::kPostDecrementExpression:
      return Child(b, static_cast<const UnaryExpression*>(this)->e1) && Token(b, op);
    case JSNodeKind::kNegateExpression:
    case JSNodeKind::kPlusExpression:
    case JSNodeKind::kComplementExpression:
    case JSNodeKind::kNotExpression:
    case JSNodeKind::kDeleteExpression:
    case JSNodeKind::kTypeofExpression:
    case JSNodeKind::kVoidExpression:
      return Token(b, op) && Text(b, " ") &&
             Child(b, static_cast<const UnaryExpression*>(this)->e1);
    case JSNodeKind::kConditionalExpression: {
      auto* c = static_cast<const ConditionalExpression*>(this);
      return Child(b, c->e3) && Text(b, " ? ") && Child(b, c->e1) && Text(b, " : ") &&
             Child(b, c->e2);
    }
    default: {
      auto* binary = static_cast<const BinaryExpression*>(this);
      return Child(b, binary->e1) && Text(b, " ") && Token(b, op) && Text(b, " ") &&
             Child(b, binary->e2);
    }
  }
}

const char16_t* Expression::SourceText() const {
  JSOutBuffer buffer;
  if (!ToBuffer(&buffer) || !buffer.AppendUnit(0)) return nullptr;
  return reinterpret_cast<const char16_t*>(buffer.TakeData());
}

bool TopStatement::ToBuffer(JSOutBuffer* b) const {
  using namespace js_syntaxtree_source;
  if (!JSStack_HasRoom(kStackReserve)) return false;
  switch (nodeKind) {
    case JSNodeKind::kFunctionDefinition:
      return Function(b, static_cast<const FunctionDefinition*>(this));
    case JSNodeKind::kEmptyStatement:
      return Text(b, ";") && b->AppendLineEnd();
    case JSNodeKind::kExpressionStatement:
      return Child(b, static_cast<const ExpressionStatement*>(this)->expression) && Text(b, ";") &&
             b->AppendLineEnd();
    case JSNodeKind::kImpliedReturnStatement:
      return Child(b, static_cast<const ImpliedReturnStatement*>(this)->expression) &&
             Text(b, ";") && b->AppendLineEnd();
    case JSNodeKind::kVarStatement: {
      auto* v = static_cast<const VarStatement*>(this);
      if (v->declarations.Count() == 0) return true;
      return Declarations(b, v) && Text(b, ";") && b->AppendLineEnd();
    }
    case JSNodeKind::kBlockStatement:
      return Text(b, "{") && b->AppendLineEnd() &&
             Statements(b, static_cast<const BlockStatement*>(this)->statements) && Text(b, "}") &&
             b->AppendLineEnd();
    case JSNodeKind::kLabelStatement: {
      auto* l = static_cast<const LabelStatement*>(this);
      if (!Name(b, l->name) || !Text(b, ": ")) return false;
      return l->statement ? l->statement->ToBuffer(b) : b->AppendLineEnd();
    }
    case JSNodeKind::kReturnStatement:
      return Text(b, "return ") &&
             Child(b, static_cast<const ReturnStatement*>(this)->expression) && Text(b, ";") &&
             b->AppendLineEnd();
    case JSNodeKind::kThrowStatement:
      return Text(b, "throw ") && Child(b, static_cast<const ThrowStatement*>(this)->expression) &&
             Text(b, ";") && b->AppendLineEnd();
    case JSNodeKind::kTryStatement: {
      auto* t = static_cast<const TryStatement*>(this);
      if (!Text(b, "try") || !b->AppendLineEnd() || !Child(b, t->body)) return false;
      if (t->catchName &&
          !(Text(b, "catch (") && Name(b, t->catchName) && Text(b, ")") && b->AppendLineEnd()))
        return false;
      if (!Child(b, t->catchBody)) return false;
      return !t->finallyBody ||
             (Text(b, "finally") && b->AppendLineEnd() && Child(b, t->finallyBody));
    }
    // The statements below have no fixed text form; they write script text
    // that reads back as the same statement.
    case JSNodeKind::kIfStatement: {
      auto* i = static_cast<const IfStatement*>(this);
      if (!Text(b, "if (") || !Child(b, i->condition) || !Text(b, ")") || !b->AppendLineEnd() ||
          !Child(b, i->thenStatement))
        return false;
      return !i->elseStatement ||
             (Text(b, "else") && b->AppendLineEnd() && Child(b, i->elseStatement));
    }
    case JSNodeKind::kSwitchStatement: {
      auto* s = static_cast<const SwitchStatement*>(this);
      return Text(b, "switch (") && Child(b, s->condition) && Text(b, ")") && b->AppendLineEnd() &&
             Child(b, s->body);
    }
    case JSNodeKind::kCaseStatement:
      return Text(b, "case ") && Child(b, static_cast<const CaseStatement*>(this)->expression) &&
             Text(b, ":") && b->AppendLineEnd();
    case JSNodeKind::kDefaultStatement:
      return Text(b, "default:") && b->AppendLineEnd();
    case JSNodeKind::kDoStatement: {
      auto* d = static_cast<const DoStatement*>(this);
      return Text(b, "do") && b->AppendLineEnd() && Child(b, d->body) && Text(b, "while (") &&
             Child(b, d->condition) && Text(b, ");") && b->AppendLineEnd();
    }
    case JSNodeKind::kWhileStatement: {
      auto* w = static_cast<const WhileStatement*>(this);
      return Text(b, "while (") && Child(b, w->condition) && Text(b, ")") && b->AppendLineEnd() &&
             Child(b, w->body);
    }
    case JSNodeKind::kForStatement: {
      auto* f = static_cast<const ForStatement*>(this);
      return Text(b, "for (") && Initializer(b, f->init) && Text(b, "; ") &&
             Child(b, f->condition) && Text(b, "; ") && Child(b, f->increment) && Text(b, ")") &&
             b->AppendLineEnd() && Child(b, f->body);
    }
    case JSNodeKind::kForInStatement: {
      auto* f = static_cast<const ForInStatement*>(this);
      return Text(b, "for (") && Initializer(b, f->init) && Text(b, " in ") &&
             Child(b, f->object) && Text(b, ")") && b->AppendLineEnd() && Child(b, f->body);
    }
    case JSNodeKind::kWithStatement: {
      auto* w = static_cast<const WithStatement*>(this);
      return Text(b, "with (") && Child(b, w->object) && Text(b, ")") && b->AppendLineEnd() &&
             Child(b, w->body);
    }
    case JSNodeKind::kBreakStatement:
      return Jump(b, "break", static_cast<const BreakStatement*>(this)->label);
    case JSNodeKind::kContinueStatement:
      return Jump(b, "continue", static_cast<const ContinueStatement*>(this)->label);
    case JSNodeKind::kGotoStatement:
      return Jump(b, "goto", static_cast<const GotoStatement*>(this)->label);
    default:
      return true;
  }
}
