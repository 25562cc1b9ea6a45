// The syntax tree of the script engine: one class per statement and
// expression construct. The parser builds the nodes through their
// constructors (line first, then the operands in order); the statement kind
// and the operator code (a token kind, js_token.h) are fixed per class. The
// compiler's semantic pass, code generation and source text are added to
// these same classes by the compiler; here the nodes are data only.
//
// Nodes are records on the collected heap (`new (context) Node(...)`, null
// when the heap is exhausted) and are never deleted: a tree lives while it
// is reachable from the stack, a root or another reachable block.
#ifndef JS_ENGINE_JS_SYNTAXTREE_H_
#define JS_ENGINE_JS_SYNTAXTREE_H_

#include <cstdint>

#include "js/engine/js_ptrarray.h"
#include "js/engine/js_record.h"
#include "js/engine/js_token.h"

struct JSString;
class IRBuilder;
class JSCompileScope;
class JSFunctionObject;
class FunctionDefinition;
class ScopeStatement;

// The class of a node, for code that must tell nodes apart without RTTI.
enum class JSNodeKind : uint8_t {
  // Statements.
  kFunctionDefinition,
  kExpressionStatement,
  kImpliedReturnStatement,
  kVarStatement,
  kBlockStatement,
  kEmptyStatement,
  kLabelStatement,
  kBreakStatement,
  kContinueStatement,
  kGotoStatement,
  kCaseStatement,
  kDefaultStatement,
  kDoStatement,
  kWhileStatement,
  kForStatement,
  kForInStatement,
  kIfStatement,
  kReturnStatement,
  kSwitchStatement,
  kWithStatement,
  kThrowStatement,
  kTryStatement,
  // Expressions.
  kNumberLiteral,
  kIdentifierExpression,
  kThisExpression,
  kNullLiteral,
  kStringLiteral,
  kRegExpLiteral,
  kBooleanLiteral,
  kArrayLiteral,
  kObjectLiteral,
  kFunctionLiteral,
  kPreIncrementExpression,
  kPreDecrementExpression,
  kPostIncrementExpression,
  kPostDecrementExpression,
  kDotExpression,
  kCallExpression,
  kNewExpression,
  kAssertExpression,
  kNegateExpression,
  kPlusExpression,
  kComplementExpression,
  kNotExpression,
  kDeleteExpression,
  kTypeofExpression,
  kVoidExpression,
  kCommaExpression,
  kIndexExpression,
  kAssignExpression,
  kAddAssignExpression,
  kSubAssignExpression,
  kMulAssignExpression,
  kDivAssignExpression,
  kModAssignExpression,
  kShlAssignExpression,
  kShrAssignExpression,
  kUshrAssignExpression,
  kAndAssignExpression,
  kOrAssignExpression,
  kXorAssignExpression,
  kAddExpression,
  kSubExpression,
  kMulExpression,
  kDivExpression,
  kModExpression,
  kShlExpression,
  kShrExpression,
  kUshrExpression,
  kAndExpression,
  kOrExpression,
  kXorExpression,
  kLogicalOrExpression,
  kLogicalAndExpression,
  kLessExpression,
  kLessEqualExpression,
  kGreaterExpression,
  kGreaterEqualExpression,
  kEqualExpression,
  kNotEqualExpression,
  kIdentityExpression,
  kNonIdentityExpression,
  kInstanceofExpression,
  kInExpression,
  kConditionalExpression,
};

// Statement kind codes.
constexpr int kJSStatementOrdinary = 0;
constexpr int kJSStatementFunction = 1;
constexpr int kJSStatementExpression = 2;
constexpr int kJSStatementVar = 3;

// ---------------------------------------------------------------------------
// Bases.

class TopStatement : public JSRecord {
 public:
  TopStatement(int32_t line, int statement_kind, JSNodeKind node_kind)
      : line(line), statementKind(statement_kind), nodeKind(node_kind) {}
  const char* ClassName() const override { return "TopStatement"; }

  // Appends the statement's source text (CR LF line ends). False when the
  // heap is exhausted.
  bool ToBuffer(JSOutBuffer* buffer) const;

  // Compilation (js_compiler.cpp). The semantic pass answers the node to
  // keep in this one's place (null after an error); code generation emits
  // the statement; the implied-return form is used for the last statement
  // of a body.
  TopStatement* Semantic(JSCompileScope* scope);
  void ToIR(IRBuilder* builder);
  TopStatement* GetImpliedReturn();

  int32_t line;
  bool semanticDone = false;
  int statementKind;
  JSNodeKind nodeKind;
};

class Statement : public TopStatement {
 public:
  Statement(int32_t line, JSNodeKind node_kind, int statement_kind = kJSStatementOrdinary)
      : TopStatement(line, statement_kind, node_kind) {}
  const char* ClassName() const override { return "Statement"; }
};

class Expression : public JSRecord {
 public:
  Expression(int32_t line, int op, JSNodeKind node_kind)
      : line(line), op(op), nodeKind(node_kind) {}
  const char* ClassName() const override { return "Expression"; }

  // Appends the expression's source text: operands as written, operators
  // with single spaces, no parentheses added. False when the heap is
  // exhausted.
  bool ToBuffer(JSOutBuffer* buffer) const;
  // The source text as a new zero-terminated wide text on the collected
  // heap (message arguments); null when the heap is exhausted.
  const char16_t* SourceText() const;

  // Compilation (js_compiler.cpp): the semantic pass answers the expression
  // to keep in this one's place; CheckLvalue reports message 62 unless the
  // expression can be assigned to; ToIR leaves the value in register r (0:
  // side effects only).
  Expression* Semantic(JSCompileScope* scope);
  bool CheckLvalue(JSCompileScope* scope);
  void ToIR(IRBuilder* builder, uint32_t r);
  bool Match(const Expression* other) const;
  bool IsBooleanResult() const;

  int32_t line;
  int op;  // the construct's token kind
  JSNodeKind nodeKind;
};

// ---------------------------------------------------------------------------
// List entries.

// One declaration of a var statement.
class VarDeclaration : public JSRecord {
 public:
  VarDeclaration(int32_t line, JSString* name, Expression* initializer)
      : line(line), name(name), initializer(initializer) {}
  const char* ClassName() const override { return "VarDeclaration"; }

  int32_t line;
  JSString* name;
  Expression* initializer;  // or null
};

// One property of an object literal.
class PropertyInit : public JSRecord {
 public:
  PropertyInit(JSString* name, Expression* value) : name(name), value(value) {}
  const char* ClassName() const override { return "PropertyInit"; }

  JSString* name;
  Expression* value;
};

// ---------------------------------------------------------------------------
// Function definitions: the global code, eval code and every function.

class FunctionDefinition : public TopStatement {
 public:
  // A program or function. The parameter and body lists are taken over; the
  // given lists are left empty.
  FunctionDefinition(int32_t line, bool is_global, JSString* name, JSPtrArray* parameters,
                     JSPtrArray* body);
  // Eval code: line 0, global; the caller sets isEval.
  explicit FunctionDefinition(JSPtrArray* body);
  const char* ClassName() const override { return "FunctionDefinition"; }

  bool isGlobal = false;
  bool isAnonymous = false;  // made by the Function constructor
  bool isEval = false;
  JSString* name = nullptr;  // or null
  JSPtrArray parameters;     // JSString* names
  JSPtrArray body;           // TopStatement*
  // Filled by the compiler.
  JSPtrArray varNames;
  JSPtrArray nestedFunctions;
  JSRecord* labels = nullptr;
  int32_t withDepth = 0;
  // Set by the semantic pass when the body or a function inside it names
  // "arguments" or "eval": only then can a call's arguments object be read.
  bool namesArguments = false;
  void* code = nullptr;
  uint32_t localCount = 0;
  JSFunctionObject* function = nullptr;
};

// ---------------------------------------------------------------------------
// Statements.

class ExpressionStatement : public Statement {
 public:
  ExpressionStatement(int32_t line, Expression* expression)
      : Statement(line, JSNodeKind::kExpressionStatement, kJSStatementExpression),
        expression(expression) {}
  const char* ClassName() const override { return "ExpressionStatement"; }
  Expression* expression;  // or null
};

class ImpliedReturnStatement : public Statement {
 public:
  ImpliedReturnStatement(int32_t line, Expression* expression)
      : Statement(line, JSNodeKind::kImpliedReturnStatement), expression(expression) {}
  const char* ClassName() const override { return "ImpliedReturnStatement"; }
  Expression* expression;  // or null
};

class VarStatement : public Statement {
 public:
  explicit VarStatement(int32_t line)
      : Statement(line, JSNodeKind::kVarStatement, kJSStatementVar) {}
  const char* ClassName() const override { return "VarStatement"; }
  JSPtrArray declarations;  // VarDeclaration*
};

class BlockStatement : public Statement {
 public:
  explicit BlockStatement(int32_t line) : Statement(line, JSNodeKind::kBlockStatement) {}
  const char* ClassName() const override { return "BlockStatement"; }
  JSPtrArray statements;  // TopStatement*
};

class EmptyStatement : public Statement {
 public:
  explicit EmptyStatement(int32_t line) : Statement(line, JSNodeKind::kEmptyStatement) {}
  const char* ClassName() const override { return "EmptyStatement"; }
};

// Base of with and try: the statements that add scope entries at run time.
class ScopeStatement : public Statement {
 public:
  ScopeStatement(int32_t line, JSNodeKind node_kind, int32_t pop_count)
      : Statement(line, node_kind), popCount(pop_count) {}
  const char* ClassName() const override { return "ScopeStatement"; }
  ScopeStatement* enclosing = nullptr;
  int32_t depth = 0;
  int32_t popCount;
};

class TryStatement;

class LabelStatement : public Statement {
 public:
  LabelStatement(int32_t line, JSString* name, TopStatement* statement)
      : Statement(line, JSNodeKind::kLabelStatement), name(name), statement(statement) {}
  const char* ClassName() const override { return "LabelStatement"; }
  JSString* name;
  TopStatement* statement;  // or null
  int32_t gotoPosition = -1;
  int32_t breakPosition = -1;
  ScopeStatement* scopeContext = nullptr;
  // The innermost try statement whose finally block holds the label, or
  // null: only a goto inside that block may enter it.
  TryStatement* finallyOf = nullptr;
};

class BreakStatement : public Statement {
 public:
  BreakStatement(int32_t line, JSString* label)
      : Statement(line, JSNodeKind::kBreakStatement), label(label) {}
  const char* ClassName() const override { return "BreakStatement"; }
  JSString* label;  // or null
  Statement* target = nullptr;
};

class ContinueStatement : public Statement {
 public:
  ContinueStatement(int32_t line, JSString* label)
      : Statement(line, JSNodeKind::kContinueStatement), label(label) {}
  const char* ClassName() const override { return "ContinueStatement"; }
  JSString* label;  // or null
  Statement* target = nullptr;
};

class GotoStatement : public Statement {
 public:
  GotoStatement(int32_t line, JSString* label)
      : Statement(line, JSNodeKind::kGotoStatement), label(label) {}
  const char* ClassName() const override { return "GotoStatement"; }
  JSString* label;
  JSRecord* symbol = nullptr;         // the label symbol, set by the semantic pass
  TryStatement* finallyOf = nullptr;  // as LabelStatement's
};

class CaseStatement : public Statement {
 public:
  CaseStatement(int32_t line, Expression* expression)
      : Statement(line, JSNodeKind::kCaseStatement), expression(expression) {}
  const char* ClassName() const override { return "CaseStatement"; }
  Expression* expression;
  int32_t position = -1;
  int32_t dispatchPosition = -1;
};

class DefaultStatement : public Statement {
 public:
  explicit DefaultStatement(int32_t line) : Statement(line, JSNodeKind::kDefaultStatement) {}
  const char* ClassName() const override { return "DefaultStatement"; }
  int32_t position = -1;
};

// Fields that loops and switch share.
class JumpTargetStatement : public Statement {
 public:
  JumpTargetStatement(int32_t line, JSNodeKind node_kind) : Statement(line, node_kind) {}
  const char* ClassName() const override { return "JumpTargetStatement"; }
  int32_t breakPosition = -1;
  int32_t continuePosition = -1;
  ScopeStatement* scopeContext = nullptr;
};

class DoStatement : public JumpTargetStatement {
 public:
  DoStatement(int32_t line, TopStatement* body, Expression* condition)
      : JumpTargetStatement(line, JSNodeKind::kDoStatement), body(body), condition(condition) {}
  const char* ClassName() const override { return "DoStatement"; }
  TopStatement* body;
  Expression* condition;
};

class WhileStatement : public JumpTargetStatement {
 public:
  WhileStatement(int32_t line, Expression* condition, TopStatement* body)
      : JumpTargetStatement(line, JSNodeKind::kWhileStatement), condition(condition), body(body) {}
  const char* ClassName() const override { return "WhileStatement"; }
  Expression* condition;
  TopStatement* body;
};

class ForStatement : public JumpTargetStatement {
 public:
  ForStatement(int32_t line, TopStatement* init, Expression* condition, Expression* increment,
               TopStatement* body)
      : JumpTargetStatement(line, JSNodeKind::kForStatement),
        init(init),
        condition(condition),
        increment(increment),
        body(body) {}
  const char* ClassName() const override { return "ForStatement"; }
  TopStatement* init;     // or null
  Expression* condition;  // or null
  Expression* increment;  // or null
  TopStatement* body;
};

class ForInStatement : public JumpTargetStatement {
 public:
  ForInStatement(int32_t line, TopStatement* init, Expression* object, TopStatement* body)
      : JumpTargetStatement(line, JSNodeKind::kForInStatement),
        init(init),
        object(object),
        body(body) {}
  const char* ClassName() const override { return "ForInStatement"; }
  TopStatement* init;  // a VarStatement or an ExpressionStatement
  Expression* object;
  TopStatement* body;
};

class IfStatement : public Statement {
 public:
  IfStatement(int32_t line, Expression* condition, TopStatement* then_statement,
              TopStatement* else_statement)
      : Statement(line, JSNodeKind::kIfStatement),
        condition(condition),
        thenStatement(then_statement),
        elseStatement(else_statement) {}
  const char* ClassName() const override { return "IfStatement"; }
  Expression* condition;
  TopStatement* thenStatement;
  TopStatement* elseStatement;  // or null
};

class ReturnStatement : public Statement {
 public:
  ReturnStatement(int32_t line, Expression* expression)
      : Statement(line, JSNodeKind::kReturnStatement), expression(expression) {}
  const char* ClassName() const override { return "ReturnStatement"; }
  Expression* expression;  // or null
};

class SwitchStatement : public JumpTargetStatement {
 public:
  SwitchStatement(int32_t line, Expression* condition, TopStatement* body)
      : JumpTargetStatement(line, JSNodeKind::kSwitchStatement), condition(condition), body(body) {}
  const char* ClassName() const override { return "SwitchStatement"; }
  Expression* condition;
  TopStatement* body;
  DefaultStatement* defaultStatement = nullptr;
  JSPtrArray cases;  // CaseStatement*, filled by the semantic pass
};

class WithStatement : public ScopeStatement {
 public:
  WithStatement(int32_t line, Expression* object, TopStatement* body)
      : ScopeStatement(line, JSNodeKind::kWithStatement, 1), object(object), body(body) {}
  const char* ClassName() const override { return "WithStatement"; }
  Expression* object;
  TopStatement* body;
};

class ThrowStatement : public Statement {
 public:
  ThrowStatement(int32_t line, Expression* expression)
      : Statement(line, JSNodeKind::kThrowStatement), expression(expression) {}
  const char* ClassName() const override { return "ThrowStatement"; }
  Expression* expression;  // or null
};

class TryStatement : public ScopeStatement {
 public:
  TryStatement(int32_t line, TopStatement* body, JSString* catch_name, TopStatement* catch_body,
               TopStatement* finally_body)
      : ScopeStatement(line, JSNodeKind::kTryStatement, catch_body && finally_body ? 2 : 1),
        body(body),
        catchName(catch_name),
        catchBody(catch_body),
        finallyBody(finally_body) {}
  const char* ClassName() const override { return "TryStatement"; }
  TopStatement* body;
  JSString* catchName;        // or null
  TopStatement* catchBody;    // or null
  TopStatement* finallyBody;  // or null
  // The innermost try statement whose finally block holds this one, or null.
  TryStatement* enclosingFinally = nullptr;
};

// ---------------------------------------------------------------------------
// Leaf expressions.

class NumberLiteral : public Expression {
 public:
  NumberLiteral(int32_t line, double value)
      : Expression(line, kTokNumber, JSNodeKind::kNumberLiteral), value(value) {}
  const char* ClassName() const override { return "NumberLiteral"; }
  double value;
};

class IdentifierExpression : public Expression {
 public:
  IdentifierExpression(int32_t line, JSString* name)
      : Expression(line, kTokIdentifier, JSNodeKind::kIdentifierExpression), name(name) {}
  const char* ClassName() const override { return "IdentifierExpression"; }
  JSString* name;
};

class ThisExpression : public Expression {
 public:
  explicit ThisExpression(int32_t line) : Expression(line, kTokThis, JSNodeKind::kThisExpression) {}
  const char* ClassName() const override { return "ThisExpression"; }
};

class NullLiteral : public Expression {
 public:
  explicit NullLiteral(int32_t line) : Expression(line, kTokNull, JSNodeKind::kNullLiteral) {}
  const char* ClassName() const override { return "NullLiteral"; }
};

class StringLiteral : public Expression {
 public:
  StringLiteral(int32_t line, JSString* string)
      : Expression(line, kTokString, JSNodeKind::kStringLiteral), string(string) {}
  const char* ClassName() const override { return "StringLiteral"; }
  JSString* string;
};

class RegExpLiteral : public Expression {
 public:
  // The literal as written: slash, pattern, slash, flags.
  RegExpLiteral(int32_t line, JSString* text)
      : Expression(line, kTokRegExp, JSNodeKind::kRegExpLiteral), text(text) {}
  const char* ClassName() const override { return "RegExpLiteral"; }
  JSString* text;
};

class BooleanLiteral : public Expression {
 public:
  BooleanLiteral(int32_t line, int value)
      : Expression(line, value ? kTokTrue : kTokFalse, JSNodeKind::kBooleanLiteral),
        value(value != 0) {}
  const char* ClassName() const override { return "BooleanLiteral"; }
  bool value;
};

class ArrayLiteral : public Expression {
 public:
  // elements: Expression*, null for a hole; the list may be null.
  ArrayLiteral(int32_t line, JSPtrArray* elements)
      : Expression(line, kTokArrayLiteral, JSNodeKind::kArrayLiteral), elements(elements) {}
  const char* ClassName() const override { return "ArrayLiteral"; }
  JSPtrArray* elements;
};

class ObjectLiteral : public Expression {
 public:
  // fields: PropertyInit*; the list may be null.
  ObjectLiteral(int32_t line, JSPtrArray* fields)
      : Expression(line, kTokObjectLiteral, JSNodeKind::kObjectLiteral), fields(fields) {}
  const char* ClassName() const override { return "ObjectLiteral"; }
  JSPtrArray* fields;
};

class FunctionLiteral : public Expression {
 public:
  FunctionLiteral(int32_t line, FunctionDefinition* definition)
      : Expression(line, kTokObjectLiteral, JSNodeKind::kFunctionLiteral), definition(definition) {}
  const char* ClassName() const override { return "FunctionLiteral"; }
  FunctionDefinition* definition;
};

// ---------------------------------------------------------------------------
// One-operand expressions.

class UnaryExpression : public Expression {
 public:
  UnaryExpression(int32_t line, int op, JSNodeKind node_kind, Expression* e1)
      : Expression(line, op, node_kind), e1(e1) {}
  const char* ClassName() const override { return "UnaryExpression"; }
  Expression* e1;
};

class PreIncrementExpression : public UnaryExpression {
 public:
  PreIncrementExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokPlusPlus, JSNodeKind::kPreIncrementExpression, e1) {}
  const char* ClassName() const override { return "PreIncrementExpression"; }
};

class PreDecrementExpression : public UnaryExpression {
 public:
  PreDecrementExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokMinusMinus, JSNodeKind::kPreDecrementExpression, e1) {}
  const char* ClassName() const override { return "PreDecrementExpression"; }
};

class PostIncrementExpression : public UnaryExpression {
 public:
  PostIncrementExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokPlusPlus, JSNodeKind::kPostIncrementExpression, e1) {}
  const char* ClassName() const override { return "PostIncrementExpression"; }
};

class PostDecrementExpression : public UnaryExpression {
 public:
  PostDecrementExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokMinusMinus, JSNodeKind::kPostDecrementExpression, e1) {}
  const char* ClassName() const override { return "PostDecrementExpression"; }
};

class AssertExpression : public UnaryExpression {
 public:
  AssertExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokCall, JSNodeKind::kAssertExpression, e1) {}
  const char* ClassName() const override { return "AssertExpression"; }
};

class NegateExpression : public UnaryExpression {
 public:
  NegateExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokUnaryMinus, JSNodeKind::kNegateExpression, e1) {}
  const char* ClassName() const override { return "NegateExpression"; }
};

class PlusExpression : public UnaryExpression {
 public:
  PlusExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokUnaryPlus, JSNodeKind::kPlusExpression, e1) {}
  const char* ClassName() const override { return "PlusExpression"; }
};

class ComplementExpression : public UnaryExpression {
 public:
  ComplementExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokTilde, JSNodeKind::kComplementExpression, e1) {}
  const char* ClassName() const override { return "ComplementExpression"; }
};

class NotExpression : public UnaryExpression {
 public:
  NotExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokNot, JSNodeKind::kNotExpression, e1) {}
  const char* ClassName() const override { return "NotExpression"; }
};

class DeleteExpression : public UnaryExpression {
 public:
  DeleteExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokDelete, JSNodeKind::kDeleteExpression, e1) {}
  const char* ClassName() const override { return "DeleteExpression"; }
};

class TypeofExpression : public UnaryExpression {
 public:
  TypeofExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokTypeof, JSNodeKind::kTypeofExpression, e1) {}
  const char* ClassName() const override { return "TypeofExpression"; }
};

class VoidExpression : public UnaryExpression {
 public:
  VoidExpression(int32_t line, Expression* e1)
      : UnaryExpression(line, kTokVoid, JSNodeKind::kVoidExpression, e1) {}
  const char* ClassName() const override { return "VoidExpression"; }
};

class DotExpression : public UnaryExpression {
 public:
  DotExpression(int32_t line, Expression* e1, JSString* name)
      : UnaryExpression(line, kTokDot, JSNodeKind::kDotExpression, e1), name(name) {}
  const char* ClassName() const override { return "DotExpression"; }
  JSString* name;
};

class CallExpression : public UnaryExpression {
 public:
  // arguments: Expression*; may be null.
  CallExpression(int32_t line, Expression* e1, JSPtrArray* arguments)
      : UnaryExpression(line, kTokCall, JSNodeKind::kCallExpression, e1), arguments(arguments) {}
  const char* ClassName() const override { return "CallExpression"; }
  JSPtrArray* arguments;
};

class NewExpression : public UnaryExpression {
 public:
  // arguments: Expression*; null when the expression has no argument list.
  NewExpression(int32_t line, Expression* e1, JSPtrArray* arguments)
      : UnaryExpression(line, kTokNew, JSNodeKind::kNewExpression, e1), arguments(arguments) {}
  const char* ClassName() const override { return "NewExpression"; }
  JSPtrArray* arguments;
};

// ---------------------------------------------------------------------------
// Two-operand expressions.

class BinaryExpression : public Expression {
 public:
  BinaryExpression(int32_t line, int op, JSNodeKind node_kind, Expression* e1, Expression* e2)
      : Expression(line, op, node_kind), e1(e1), e2(e2) {}
  const char* ClassName() const override { return "BinaryExpression"; }
  Expression* e1;
  Expression* e2;
};

class CompoundAssignExpression : public BinaryExpression {
 public:
  CompoundAssignExpression(int32_t line, int op, JSNodeKind node_kind, Expression* e1,
                           Expression* e2)
      : BinaryExpression(line, op, node_kind, e1, e2) {}
  const char* ClassName() const override { return "CompoundAssignExpression"; }
};

class CommaExpression : public BinaryExpression {
 public:
  CommaExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokComma, JSNodeKind::kCommaExpression, e1, e2) {}
  const char* ClassName() const override { return "CommaExpression"; }
};

class IndexExpression : public BinaryExpression {
 public:
  IndexExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokIndex, JSNodeKind::kIndexExpression, e1, e2) {}
  const char* ClassName() const override { return "IndexExpression"; }
};

class AssignExpression : public BinaryExpression {
 public:
  AssignExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokAssign, JSNodeKind::kAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "AssignExpression"; }
};

class AddAssignExpression : public CompoundAssignExpression {
 public:
  AddAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokPlusAssign, JSNodeKind::kAddAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "AddAssignExpression"; }
};

class SubAssignExpression : public CompoundAssignExpression {
 public:
  SubAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokMinusAssign, JSNodeKind::kSubAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "SubAssignExpression"; }
};

class MulAssignExpression : public CompoundAssignExpression {
 public:
  MulAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokStarAssign, JSNodeKind::kMulAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "MulAssignExpression"; }
};

class DivAssignExpression : public CompoundAssignExpression {
 public:
  DivAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokSlashAssign, JSNodeKind::kDivAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "DivAssignExpression"; }
};

class ModAssignExpression : public CompoundAssignExpression {
 public:
  ModAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokPercentAssign, JSNodeKind::kModAssignExpression, e1,
                                 e2) {}
  const char* ClassName() const override { return "ModAssignExpression"; }
};

class ShlAssignExpression : public CompoundAssignExpression {
 public:
  ShlAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokShlAssign, JSNodeKind::kShlAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "ShlAssignExpression"; }
};

class ShrAssignExpression : public CompoundAssignExpression {
 public:
  ShrAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokShrAssign, JSNodeKind::kShrAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "ShrAssignExpression"; }
};

class UshrAssignExpression : public CompoundAssignExpression {
 public:
  UshrAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokUshrAssign, JSNodeKind::kUshrAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "UshrAssignExpression"; }
};

class AndAssignExpression : public CompoundAssignExpression {
 public:
  AndAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokAndAssign, JSNodeKind::kAndAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "AndAssignExpression"; }
};

class OrAssignExpression : public CompoundAssignExpression {
 public:
  OrAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokOrAssign, JSNodeKind::kOrAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "OrAssignExpression"; }
};

class XorAssignExpression : public CompoundAssignExpression {
 public:
  XorAssignExpression(int32_t line, Expression* e1, Expression* e2)
      : CompoundAssignExpression(line, kTokXorAssign, JSNodeKind::kXorAssignExpression, e1, e2) {}
  const char* ClassName() const override { return "XorAssignExpression"; }
};

class AddExpression : public BinaryExpression {
 public:
  AddExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokPlus, JSNodeKind::kAddExpression, e1, e2) {}
  const char* ClassName() const override { return "AddExpression"; }
};

class SubExpression : public BinaryExpression {
 public:
  SubExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokMinus, JSNodeKind::kSubExpression, e1, e2) {}
  const char* ClassName() const override { return "SubExpression"; }
};

class MulExpression : public BinaryExpression {
 public:
  MulExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokStar, JSNodeKind::kMulExpression, e1, e2) {}
  const char* ClassName() const override { return "MulExpression"; }
};

class DivExpression : public BinaryExpression {
 public:
  DivExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokSlash, JSNodeKind::kDivExpression, e1, e2) {}
  const char* ClassName() const override { return "DivExpression"; }
};

class ModExpression : public BinaryExpression {
 public:
  ModExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokPercent, JSNodeKind::kModExpression, e1, e2) {}
  const char* ClassName() const override { return "ModExpression"; }
};

class ShlExpression : public BinaryExpression {
 public:
  ShlExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokShl, JSNodeKind::kShlExpression, e1, e2) {}
  const char* ClassName() const override { return "ShlExpression"; }
};

class ShrExpression : public BinaryExpression {
 public:
  ShrExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokShr, JSNodeKind::kShrExpression, e1, e2) {}
  const char* ClassName() const override { return "ShrExpression"; }
};

class UshrExpression : public BinaryExpression {
 public:
  UshrExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokUshr, JSNodeKind::kUshrExpression, e1, e2) {}
  const char* ClassName() const override { return "UshrExpression"; }
};

class AndExpression : public BinaryExpression {
 public:
  AndExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokAnd, JSNodeKind::kAndExpression, e1, e2) {}
  const char* ClassName() const override { return "AndExpression"; }
};

class OrExpression : public BinaryExpression {
 public:
  OrExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokOr, JSNodeKind::kOrExpression, e1, e2) {}
  const char* ClassName() const override { return "OrExpression"; }
};

class XorExpression : public BinaryExpression {
 public:
  XorExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokXor, JSNodeKind::kXorExpression, e1, e2) {}
  const char* ClassName() const override { return "XorExpression"; }
};

class LogicalOrExpression : public BinaryExpression {
 public:
  LogicalOrExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokOrOr, JSNodeKind::kLogicalOrExpression, e1, e2) {}
  const char* ClassName() const override { return "LogicalOrExpression"; }
};

class LogicalAndExpression : public BinaryExpression {
 public:
  LogicalAndExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokAndAnd, JSNodeKind::kLogicalAndExpression, e1, e2) {}
  const char* ClassName() const override { return "LogicalAndExpression"; }
};

class LessExpression : public BinaryExpression {
 public:
  LessExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokLess, JSNodeKind::kLessExpression, e1, e2) {}
  const char* ClassName() const override { return "LessExpression"; }
};

class LessEqualExpression : public BinaryExpression {
 public:
  LessEqualExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokLessEqual, JSNodeKind::kLessEqualExpression, e1, e2) {}
  const char* ClassName() const override { return "LessEqualExpression"; }
};

class GreaterExpression : public BinaryExpression {
 public:
  GreaterExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokGreater, JSNodeKind::kGreaterExpression, e1, e2) {}
  const char* ClassName() const override { return "GreaterExpression"; }
};

class GreaterEqualExpression : public BinaryExpression {
 public:
  GreaterEqualExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokGreaterEqual, JSNodeKind::kGreaterEqualExpression, e1, e2) {}
  const char* ClassName() const override { return "GreaterEqualExpression"; }
};

class EqualExpression : public BinaryExpression {
 public:
  EqualExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokEqual, JSNodeKind::kEqualExpression, e1, e2) {}
  const char* ClassName() const override { return "EqualExpression"; }
};

class NotEqualExpression : public BinaryExpression {
 public:
  NotEqualExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokNotEqual, JSNodeKind::kNotEqualExpression, e1, e2) {}
  const char* ClassName() const override { return "NotEqualExpression"; }
};

class IdentityExpression : public BinaryExpression {
 public:
  IdentityExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokIdentical, JSNodeKind::kIdentityExpression, e1, e2) {}
  const char* ClassName() const override { return "IdentityExpression"; }
};

class NonIdentityExpression : public BinaryExpression {
 public:
  NonIdentityExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokNotIdentical, JSNodeKind::kNonIdentityExpression, e1, e2) {}
  const char* ClassName() const override { return "NonIdentityExpression"; }
};

class InstanceofExpression : public BinaryExpression {
 public:
  InstanceofExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokInstanceof, JSNodeKind::kInstanceofExpression, e1, e2) {}
  const char* ClassName() const override { return "InstanceofExpression"; }
};

class InExpression : public BinaryExpression {
 public:
  InExpression(int32_t line, Expression* e1, Expression* e2)
      : BinaryExpression(line, kTokIn, JSNodeKind::kInExpression, e1, e2) {}
  const char* ClassName() const override { return "InExpression"; }
};

class ConditionalExpression : public Expression {
 public:
  ConditionalExpression(int32_t line, Expression* condition, Expression* e1, Expression* e2)
      : Expression(line, kTokQuestion, JSNodeKind::kConditionalExpression),
        e3(condition),
        e1(e1),
        e2(e2) {}
  const char* ClassName() const override { return "ConditionalExpression"; }
  Expression* e3;  // condition
  Expression* e1;  // then
  Expression* e2;  // else
};

#endif  // JS_ENGINE_JS_SYNTAXTREE_H_
