#include "js/engine/tests/js_parse_dump.h"

#include <cstdio>

#include "js/engine/js_string.h"
#include "js/engine/tests/js_test_text.h"

namespace js_parse_dump {

std::u16string Widen(const std::string& utf8) { return js_test_text::LenientUtf16(utf8); }

std::string Narrow(const char16_t* text, size_t length) {
  return js_test_text::EscapedAscii(text, length, "\\u%04x");
}

std::string Narrow(const char16_t* text) {
  if (!text) return "<null>";
  size_t n = 0;
  while (text[n]) ++n;
  return Narrow(text, n);
}

std::string Narrow(const JSString* text) {
  return text ? Narrow(text->units, text->length) : "<null>";
}

std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.17g", value);
  return buffer;
}

std::string DumpOrNone(const Expression* node) { return node ? Dump(node) : "-"; }
std::string DumpOrNone(const TopStatement* node) { return node ? Dump(node) : "-"; }

std::string DumpExpressions(const JSPtrArray* list) {
  if (!list) return "-";
  std::string out = "[";
  for (size_t i = 0; i < list->Count(); ++i) {
    if (i) out += " ";
    out += DumpOrNone(static_cast<const Expression*>((*list)[i]));
  }
  return out + "]";
}

std::string DumpList(const JSPtrArray& statements) {
  std::string out;
  for (size_t i = 0; i < statements.Count(); ++i) {
    if (i) out += " ";
    out += DumpOrNone(static_cast<const TopStatement*>(statements[i]));
  }
  return out;
}

std::string Dump(const Expression* node) {
  switch (node->nodeKind) {
    case JSNodeKind::kNumberLiteral:
      return Number(static_cast<const NumberLiteral*>(node)->value);
    case JSNodeKind::kIdentifierExpression:
      return Narrow(static_cast<const IdentifierExpression*>(node)->name);
    case JSNodeKind::kThisExpression:
      return "this";
    case JSNodeKind::kNullLiteral:
      return "null";
    case JSNodeKind::kStringLiteral:
      return "\"" + Narrow(static_cast<const StringLiteral*>(node)->string) + "\"";
    case JSNodeKind::kRegExpLiteral:
      return "(RegExp " + Narrow(static_cast<const RegExpLiteral*>(node)->text) + ")";
    case JSNodeKind::kBooleanLiteral:
      return static_cast<const BooleanLiteral*>(node)->value ? "true" : "false";
    case JSNodeKind::kArrayLiteral:
      return "(Array " + DumpExpressions(static_cast<const ArrayLiteral*>(node)->elements) + ")";
    case JSNodeKind::kObjectLiteral: {
      const JSPtrArray* fields = static_cast<const ObjectLiteral*>(node)->fields;
      std::string out = "(Object";
      for (size_t i = 0; fields && i < fields->Count(); ++i) {
        auto* field = static_cast<const PropertyInit*>((*fields)[i]);
        out += " (" + Narrow(field->name) + " " + DumpOrNone(field->value) + ")";
      }
      return out + ")";
    }
    case JSNodeKind::kFunctionLiteral: {
      const FunctionDefinition* definition = static_cast<const FunctionLiteral*>(node)->definition;
      return "(FunctionLiteral " + DumpOrNone(definition) + ")";
    }
    case JSNodeKind::kDotExpression: {
      auto* dot = static_cast<const DotExpression*>(node);
      return "(. " + DumpOrNone(dot->e1) + " " + Narrow(dot->name) + ")";
    }
    case JSNodeKind::kCallExpression: {
      auto* call = static_cast<const CallExpression*>(node);
      return "(Call " + DumpOrNone(call->e1) + " " + DumpExpressions(call->arguments) + ")";
    }
    case JSNodeKind::kNewExpression: {
      auto* call = static_cast<const NewExpression*>(node);
      return "(New " + DumpOrNone(call->e1) + " " + DumpExpressions(call->arguments) + ")";
    }
    case JSNodeKind::kConditionalExpression: {
      auto* c = static_cast<const ConditionalExpression*>(node);
      return "(? " + DumpOrNone(c->e3) + " " + DumpOrNone(c->e1) + " " + DumpOrNone(c->e2) + ")";
    }
    case JSNodeKind::kPreIncrementExpression:
      return "(++x " + DumpOrNone(static_cast<const UnaryExpression*>(node)->e1) + ")";
    case JSNodeKind::kPreDecrementExpression:
      return "(--x " + DumpOrNone(static_cast<const UnaryExpression*>(node)->e1) + ")";
    case JSNodeKind::kPostIncrementExpression:
      return "(x++ " + DumpOrNone(static_cast<const UnaryExpression*>(node)->e1) + ")";
    case JSNodeKind::kPostDecrementExpression:
      return "(x-- " + DumpOrNone(static_cast<const UnaryExpression*>(node)->e1) + ")";
    case JSNodeKind::kNegateExpression:
      return "(neg " + DumpOrNone(static_cast<const UnaryExpression*>(node)->e1) + ")";
    case JSNodeKind::kPlusExpression:
      return "(pos " + DumpOrNone(static_cast<const UnaryExpression*>(node)->e1) + ")";
    case JSNodeKind::kAssertExpression:
    case JSNodeKind::kComplementExpression:
    case JSNodeKind::kNotExpression:
    case JSNodeKind::kDeleteExpression:
    case JSNodeKind::kTypeofExpression:
    case JSNodeKind::kVoidExpression:
      return "(" + Narrow(TokenKindName(node->op)) + " " +
             DumpOrNone(static_cast<const UnaryExpression*>(node)->e1) + ")";
    case JSNodeKind::kIndexExpression: {
      auto* b = static_cast<const BinaryExpression*>(node);
      return "([] " + DumpOrNone(b->e1) + " " + DumpOrNone(b->e2) + ")";
    }
    default: {
      auto* b = static_cast<const BinaryExpression*>(node);
      return "(" + Narrow(TokenKindName(node->op)) + " " + DumpOrNone(b->e1) + " " +
             DumpOrNone(b->e2) + ")";
    }
  }
}

std::string Dump(const TopStatement* node) {
  switch (node->nodeKind) {
    case JSNodeKind::kFunctionDefinition: {
      auto* f = static_cast<const FunctionDefinition*>(node);
      std::string out = "(function " + (f->name ? Narrow(f->name) : std::string("-")) + " (";
      for (size_t i = 0; i < f->parameters.Count(); ++i) {
        if (i) out += " ";
        out += Narrow(static_cast<const JSString*>(f->parameters[i]));
      }
      out += ")";
      if (f->body.Count()) out += " " + DumpList(f->body);
      return out + ")";
    }
    case JSNodeKind::kExpressionStatement:
      return "(expr " + DumpOrNone(static_cast<const ExpressionStatement*>(node)->expression) + ")";
    case JSNodeKind::kVarStatement: {
      auto* v = static_cast<const VarStatement*>(node);
      std::string out = "(var";
      for (size_t i = 0; i < v->declarations.Count(); ++i) {
        auto* d = static_cast<const VarDeclaration*>(v->declarations[i]);
        out += " (" + Narrow(d->name) + (d->initializer ? " " + Dump(d->initializer) : "") + ")";
      }
      return out + ")";
    }
    case JSNodeKind::kBlockStatement: {
      auto* b = static_cast<const BlockStatement*>(node);
      std::string body = DumpList(b->statements);
      return "(block" + (body.empty() ? "" : " " + body) + ")";
    }
    case JSNodeKind::kEmptyStatement:
      return "(empty)";
    case JSNodeKind::kLabelStatement: {
      auto* l = static_cast<const LabelStatement*>(node);
      return "(label " + Narrow(l->name) + " " + DumpOrNone(l->statement) + ")";
    }
    case JSNodeKind::kBreakStatement: {
      auto* b = static_cast<const BreakStatement*>(node);
      return b->label ? "(break " + Narrow(b->label) + ")" : "(break)";
    }
    case JSNodeKind::kContinueStatement: {
      auto* b = static_cast<const ContinueStatement*>(node);
      return b->label ? "(continue " + Narrow(b->label) + ")" : "(continue)";
    }
    case JSNodeKind::kGotoStatement:
      return "(goto " + Narrow(static_cast<const GotoStatement*>(node)->label) + ")";
    case JSNodeKind::kCaseStatement:
      return "(case " + DumpOrNone(static_cast<const CaseStatement*>(node)->expression) + ")";
    case JSNodeKind::kDefaultStatement:
      return "(default)";
    case JSNodeKind::kDoStatement: {
      auto* d = static_cast<const DoStatement*>(node);
      return "(do " + DumpOrNone(d->body) + " " + DumpOrNone(d->condition) + ")";
    }
    case JSNodeKind::kWhileStatement: {
      auto* w = static_cast<const WhileStatement*>(node);
      return "(while " + DumpOrNone(w->condition) + " " + DumpOrNone(w->body) + ")";
    }
    case JSNodeKind::kForStatement: {
      auto* f = static_cast<const ForStatement*>(node);
      return "(for " + DumpOrNone(f->init) + " " + DumpOrNone(f->condition) + " " +
             DumpOrNone(f->increment) + " " + DumpOrNone(f->body) + ")";
    }
    case JSNodeKind::kForInStatement: {
      auto* f = static_cast<const ForInStatement*>(node);
      return "(forin " + DumpOrNone(f->init) + " " + DumpOrNone(f->object) + " " +
             DumpOrNone(f->body) + ")";
    }
    case JSNodeKind::kIfStatement: {
      auto* i = static_cast<const IfStatement*>(node);
      return "(if " + DumpOrNone(i->condition) + " " + DumpOrNone(i->thenStatement) +
             (i->elseStatement ? " " + Dump(i->elseStatement) : "") + ")";
    }
    case JSNodeKind::kReturnStatement:
      return "(return " + DumpOrNone(static_cast<const ReturnStatement*>(node)->expression) + ")";
    case JSNodeKind::kSwitchStatement: {
      auto* s = static_cast<const SwitchStatement*>(node);
      return "(switch " + DumpOrNone(s->condition) + " " + DumpOrNone(s->body) + ")";
    }
    case JSNodeKind::kWithStatement: {
      auto* w = static_cast<const WithStatement*>(node);
      return "(with " + DumpOrNone(w->object) + " " + DumpOrNone(w->body) + ")";
    }
    case JSNodeKind::kThrowStatement:
      return "(throw " + DumpOrNone(static_cast<const ThrowStatement*>(node)->expression) + ")";
    case JSNodeKind::kTryStatement: {
      auto* t = static_cast<const TryStatement*>(node);
      return "(try " + DumpOrNone(t->body) + " " +
             (t->catchName ? Narrow(t->catchName) : std::string("-")) + " " +
             DumpOrNone(t->catchBody) + " " + DumpOrNone(t->finallyBody) + ")";
    }
    default:
      return "(?)";
  }
}

ParseResult ParseUnits(const std::u16string& text, bool dump) {
  ParseResult result;
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  result.failed = parser.ParseProgram(&statements, &error);
  if (result.failed) {
    result.message = Narrow(error.message);
    result.sourceLine = Narrow(error.sourceLine);
    result.line = error.line;
    result.column = error.column;
    result.code = error.code;
  } else if (dump) {
    result.tree = DumpList(statements);
  }
  return result;
}

ParseResult Parse(const std::string& text, bool dump) { return ParseUnits(Widen(text), dump); }

}  // namespace js_parse_dump
