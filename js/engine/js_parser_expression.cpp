// The expression half of JSParser.
#include "js/engine/js_parser.h"

#include "js/engine/js_nametable.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"

namespace js_parser_expression {

// Binary operator levels from "||" (1) to the multiplicative operators (10);
// 0 for a token that is no binary operator.
int Precedence(int kind, bool no_in) {
  switch (kind) {
    case kTokOrOr:
      return 1;
    case kTokAndAnd:
      return 2;
    case kTokOr:
      return 3;
    case kTokXor:
      return 4;
    case kTokAnd:
      return 5;
    case kTokEqual:
    case kTokNotEqual:
    case kTokIdentical:
    case kTokNotIdentical:
      return 6;
    case kTokIn:
      return no_in ? 0 : 7;
    case kTokLess:
    case kTokGreater:
    case kTokLessEqual:
    case kTokGreaterEqual:
    case kTokInstanceof:
      return 7;
    case kTokShl:
    case kTokShr:
    case kTokUshr:
      return 8;
    case kTokPlus:
    case kTokMinus:
      return 9;
    case kTokStar:
    case kTokSlash:
    case kTokPercent:
      return 10;
    default:
      return 0;
  }
}

bool IsAssignment(int kind) {
  switch (kind) {
    case kTokAssign:
    case kTokPlusAssign:
    case kTokMinusAssign:
    case kTokStarAssign:
    case kTokSlashAssign:
    case kTokPercentAssign:
    case kTokShlAssign:
    case kTokShrAssign:
    case kTokUshrAssign:
    case kTokAndAssign:
    case kTokOrAssign:
    case kTokXorAssign:
      return true;
    default:
      return false;
  }
}

}  // namespace js_parser_expression

Expression* JSParser::ParseParenthesized() {
  Expect(kTokLParen);
  Expression* expression = ParseExpression(false);
  Expect(kTokRParen);
  return expression;
}

Expression* JSParser::ParseExpression(bool no_in) {
  bool saved_no_in = noIn_;
  bool saved_for_header = forHeader_;
  noIn_ = no_in;
  forHeader_ = false;
  int32_t line = token_.line;
  Expression* expression = ParseAssignment();
  int chain = 0;
  while (token_.kind == kTokComma) {
    // A comma chain is a left-leaning tree as deep as it is long.
    ++chain;
    if (!EnterNest()) break;
    NextToken();
    Expression* right = ParseAssignment();
    expression = Make<CommaExpression>(line, expression, right);
  }
  depth_ -= chain;
  noIn_ = saved_no_in;
  forHeader_ = saved_for_header;
  return expression;
}

Expression* JSParser::ParseAssignment() {
  Nest nest(this);
  if (!nest.ok) return nullptr;
  int32_t line = token_.line;
  Expression* left = ParseConditional();
  int kind = token_.kind;
  if (!js_parser_expression::IsAssignment(kind)) return left;
  NextToken();
  Expression* right = ParseAssignment();
  switch (kind) {
    case kTokAssign:
      return Make<AssignExpression>(line, left, right);
    case kTokPlusAssign:
      return Make<AddAssignExpression>(line, left, right);
    case kTokMinusAssign:
      return Make<SubAssignExpression>(line, left, right);
    case kTokStarAssign:
      return Make<MulAssignExpression>(line, left, right);
    case kTokSlashAssign:
      return Make<DivAssignExpression>(line, left, right);
    case kTokPercentAssign:
      return Make<ModAssignExpression>(line, left, right);
    case kTokShlAssign:
      return Make<ShlAssignExpression>(line, left, right);
    case kTokShrAssign:
      return Make<ShrAssignExpression>(line, left, right);
    case kTokUshrAssign:
      return Make<UshrAssignExpression>(line, left, right);
    case kTokAndAssign:
      return Make<AndAssignExpression>(line, left, right);
    case kTokOrAssign:
      return Make<OrAssignExpression>(line, left, right);
    default:
      return Make<XorAssignExpression>(line, left, right);
  }
}

Expression* JSParser::ParseConditional() {
  int32_t line = token_.line;
  Expression* condition = ParseBinary(1);
  if (token_.kind != kTokQuestion) return condition;
  NextToken();
  Expression* then_expression = ParseAssignment();
  Expect(kTokColon);
  Expression* else_expression = ParseAssignment();
  return Make<ConditionalExpression>(line, condition, then_expression, else_expression);
}

Expression* JSParser::ParseBinary(int min_precedence) {
  int32_t line = token_.line;
  Expression* left = ParseUnary();
  int chain = 0;
  for (;;) {
    // A "/" after an operand was first scanned as a regular expression.
    if (token_.kind == kTokRegExp) RescanAsDivide();
    int kind = token_.kind;
    int precedence = js_parser_expression::Precedence(kind, noIn_);
    if (precedence == 0 || precedence < min_precedence) break;
    // Each node of a left-associative chain deepens the tree by one.
    ++chain;
    if (!EnterNest()) break;
    NextToken();
    Expression* right = ParseBinary(precedence + 1);
    switch (kind) {
      case kTokOrOr:
        left = Make<LogicalOrExpression>(line, left, right);
        break;
      case kTokAndAnd:
        left = Make<LogicalAndExpression>(line, left, right);
        break;
      case kTokOr:
        left = Make<OrExpression>(line, left, right);
        break;
      case kTokXor:
        left = Make<XorExpression>(line, left, right);
        break;
      case kTokAnd:
        left = Make<AndExpression>(line, left, right);
        break;
      case kTokEqual:
        left = Make<EqualExpression>(line, left, right);
        break;
      case kTokNotEqual:
        left = Make<NotEqualExpression>(line, left, right);
        break;
      case kTokIdentical:
        left = Make<IdentityExpression>(line, left, right);
        break;
      case kTokNotIdentical:
        left = Make<NonIdentityExpression>(line, left, right);
        break;
      case kTokIn:
        left = Make<InExpression>(line, left, right);
        break;
      case kTokLess:
        left = Make<LessExpression>(line, left, right);
        break;
      case kTokGreater:
        left = Make<GreaterExpression>(line, left, right);
        break;
      case kTokLessEqual:
        left = Make<LessEqualExpression>(line, left, right);
        break;
      case kTokGreaterEqual:
        left = Make<GreaterEqualExpression>(line, left, right);
        break;
      case kTokInstanceof:
        left = Make<InstanceofExpression>(line, left, right);
        break;
      case kTokShl:
        left = Make<ShlExpression>(line, left, right);
        break;
      case kTokShr:
        left = Make<ShrExpression>(line, left, right);
        break;
      case kTokUshr:
        left = Make<UshrExpression>(line, left, right);
        break;
      case kTokPlus:
        left = Make<AddExpression>(line, left, right);
        break;
      case kTokMinus:
        left = Make<SubExpression>(line, left, right);
        break;
      case kTokStar:
        left = Make<MulExpression>(line, left, right);
        break;
      case kTokSlash:
        left = Make<DivExpression>(line, left, right);
        break;
      default:
        left = Make<ModExpression>(line, left, right);
        break;
    }
  }
  depth_ -= chain;
  return left;
}

Expression* JSParser::ParseUnary() {
  int32_t line = token_.line;
  int kind = token_.kind;
  switch (kind) {
    case kTokPlus:
    case kTokMinus:
    case kTokNot:
    case kTokTilde:
    case kTokPlusPlus:
    case kTokMinusMinus:
    case kTokTypeof:
    case kTokVoid:
    case kTokDelete: {
      Nest nest(this);
      if (!nest.ok) return nullptr;
      NextToken();
      Expression* operand = kind == kTokDelete ? ParseMember(false) : ParseUnary();
      switch (kind) {
        case kTokPlus:
          return Make<PlusExpression>(line, operand);
        case kTokMinus:
          return Make<NegateExpression>(line, operand);
        case kTokNot:
          return Make<NotExpression>(line, operand);
        case kTokTilde:
          return Make<ComplementExpression>(line, operand);
        case kTokPlusPlus:
          return Make<PreIncrementExpression>(line, operand);
        case kTokMinusMinus:
          return Make<PreDecrementExpression>(line, operand);
        case kTokTypeof:
          return Make<TypeofExpression>(line, operand);
        case kTokVoid:
          return Make<VoidExpression>(line, operand);
        default:
          return Make<DeleteExpression>(line, operand);
      }
    }
    default:
      return ParseMember(false);
  }
}

Expression* JSParser::ParseMember(bool in_new) {
  int32_t line = token_.line;
  Expression* expression = ParsePrimary();
  int chain = 0;
  for (;;) {
    int kind = token_.kind;
    if (kind == kTokLParen && in_new) break;
    if (kind != kTokLParen && kind != kTokLBracket && kind != kTokDot && kind != kTokPlusPlus &&
        kind != kTokMinusMinus)
      break;
    if ((kind == kTokPlusPlus || kind == kTokMinusMinus) && token_.lineTerminator && !forHeader_) {
      // The operator after a line break starts the next statement.
      InsertSemicolon(token_.lineTerminator);
      break;
    }
    // Every postfix node deepens the tree by one.
    ++chain;
    if (!EnterNest()) break;
    if (kind == kTokLParen) {
      JSPtrArray* arguments = ParseArguments();
      expression = Make<CallExpression>(line, expression, arguments);
    } else if (kind == kTokLBracket) {
      NextToken();
      Expression* index = ParseExpression(false);
      Expect(kTokRBracket);
      expression = Make<IndexExpression>(line, expression, index);
    } else if (kind == kTokDot) {
      NextToken();
      if (token_.kind != kTokIdentifier) {
        ReportError(0, 24, u".", TokenText(&token_));
        break;
      }
      expression = Make<DotExpression>(line, expression, token_.value.string);
      NextToken();
    } else {
      NextToken();
      if (kind == kTokPlusPlus)
        expression = Make<PostIncrementExpression>(line, expression);
      else
        expression = Make<PostDecrementExpression>(line, expression);
    }
  }
  depth_ -= chain;
  return expression;
}

JSPtrArray* JSParser::ParseArguments() {
  JSPtrArray* arguments = Make<JSPtrArray>();
  NextToken();
  while (token_.kind != kTokRParen && token_.kind != kTokEOF) {
    if (token_.kind == kTokComma) {
      // A "," in the place of an argument passes null.
      Expression* null_argument = Make<NullLiteral>(token_.line);
      if (arguments && !arguments->Append(null_argument)) OutOfMemory();
      NextToken();
      continue;
    }
    Expression* argument = ParseAssignment();
    if (arguments && !arguments->Append(argument)) OutOfMemory();
    if (token_.kind != kTokRParen && token_.kind != kTokEOF) Expect(kTokComma);
  }
  NextToken();
  return arguments;
}

Expression* JSParser::ParseArrayLiteral(int32_t line) {
  JSPtrArray* elements = Make<JSPtrArray>();
  NextToken();
  bool expect_element = true;
  while (token_.kind != kTokRBracket && token_.kind != kTokEOF) {
    if (token_.kind == kTokComma) {
      if (expect_element && elements && !elements->Append(nullptr)) OutOfMemory();
      NextToken();
      expect_element = true;
      // A "," right before "]" adds a hole as well.
      if (token_.kind == kTokRBracket && elements && !elements->Append(nullptr)) OutOfMemory();
      continue;
    }
    if (!expect_element) break;
    Expression* element = ParseAssignment();
    if (elements && !elements->Append(element)) OutOfMemory();
    expect_element = false;
  }
  Expect(kTokRBracket);
  return Make<ArrayLiteral>(line, elements);
}

Expression* JSParser::ParseObjectLiteral(int32_t line) {
  JSPtrArray* fields = Make<JSPtrArray>();
  NextToken();
  while (token_.kind != kTokRBrace && token_.kind != kTokEOF) {
    JSString* name = nullptr;
    if (token_.kind == kTokIdentifier) {
      name = token_.value.string;
    } else if (token_.kind == kTokString) {
      // A string name is the identifier of the same text.
      const JSString* text = token_.value.string;
      if (text && intern_ && identifiers_)
        name = identifiers_->Intern(text->units, text->length);
      else
        name = token_.value.string;
      if (!name) OutOfMemory();
    } else {
      ReportError(0, 21);
      break;
    }
    NextToken();
    if (token_.kind == kTokColon) NextToken();
    Expression* value = ParseAssignment();
    PropertyInit* field = Make<PropertyInit>(name, value);
    if (field && fields && !fields->Append(field)) OutOfMemory();
    if (token_.kind != kTokComma) break;
    NextToken();
  }
  Expect(kTokRBrace);
  return Make<ObjectLiteral>(line, fields);
}

Expression* JSParser::ParsePrimary() {
  int32_t line = token_.line;
  switch (token_.kind) {
    case kTokLParen: {
      NextToken();
      Expression* expression = ParseExpression(false);
      Expect(kTokRParen);
      return expression;
    }
    case kTokLBracket:
      return ParseArrayLiteral(line);
    case kTokLBrace:
      return ParseObjectLiteral(line);
    case kTokIdentifier: {
      JSString* name = token_.value.string;
      NextToken();
      return Make<IdentifierExpression>(line, name);
    }
    case kTokString: {
      JSString* string = token_.value.string;
      NextToken();
      return Make<StringLiteral>(line, string);
    }
    case kTokRegExp: {
      JSString* text = token_.value.string;
      NextToken();
      return Make<RegExpLiteral>(line, text);
    }
    case kTokNumber: {
      double value = token_.value.number;
      NextToken();
      return Make<NumberLiteral>(line, value);
    }
    case kTokTrue:
    case kTokFalse: {
      int value = token_.kind == kTokTrue ? 1 : 0;
      NextToken();
      return Make<BooleanLiteral>(line, value);
    }
    case kTokNull:
      NextToken();
      return Make<NullLiteral>(line);
    case kTokThis:
      NextToken();
      return Make<ThisExpression>(line);
    case kTokFunction: {
      NextToken();
      JSString* name = nullptr;
      if (token_.kind == kTokIdentifier) {
        name = token_.value.string;
        NextToken();
      }
      FunctionDefinition* definition = ParseFunctionRest(line, name);
      return Make<FunctionLiteral>(line, definition);
    }
    case kTokNew: {
      Nest nest(this);
      if (!nest.ok) return nullptr;
      NextToken();
      Expression* constructor = ParseMember(true);
      JSPtrArray* arguments = nullptr;
      if (token_.kind == kTokLParen) arguments = ParseArguments();
      return Make<NewExpression>(line, constructor, arguments);
    }
    default:
      ReportError(0, 31, TokenText(&token_));
      NextToken();
      return nullptr;
  }
}
