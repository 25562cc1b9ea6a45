// The syntax tree of a FormCalc script: expression nodes and statement
// nodes, with the two passes that turn them into code units (Resolve, then
// Generate) and their printed form for messages.
#ifndef XFA_FORMCALC_CFORMCALC_SYNTAX_H_
#define XFA_FORMCALC_CFORMCALC_SYNTAX_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xfa/formcalc/cformcalc_codeunit.h"
#include "xfa/formcalc/cformcalc_object.h"
#include "xfa/formcalc/fm_messages.h"

class CFormcalc_LoopStatement;

// Compile-time scopes and the loops that enclose the statement being
// resolved. Owns the scopes pushed on it.
class CFormcalc_ScopeStack {
 public:
  void PushScope(std::unique_ptr<CFormcalc_Object> scope) { scopes_.push_back(std::move(scope)); }
  void PopScope() { scopes_.pop_back(); }
  CFormcalc_Object* TopScope() const { return scopes_.empty() ? nullptr : scopes_.back().get(); }

  void PushLoop(CFormcalc_LoopStatement* loop) { loops_.push_back(loop); }
  void PopLoop() { loops_.pop_back(); }
  // The innermost loop of the function being resolved, or null.
  CFormcalc_LoopStatement* InnermostLoop() const {
    return loops_.size() > loop_base_ ? loops_.back() : nullptr;
  }
  // A function's body sees no loop outside it.
  size_t EnterFunction() {
    size_t old = loop_base_;
    loop_base_ = loops_.size();
    return old;
  }
  void LeaveFunction(size_t old) { loop_base_ = old; }
  // Block scopes the generated code has pushed at this point of the
  // function (reset per function).
  int block_depth = 0;

 private:
  std::vector<std::unique_ptr<CFormcalc_Object>> scopes_;
  std::vector<CFormcalc_LoopStatement*> loops_;
  size_t loop_base_ = 0;
};

// What both passes need: the error record and the scope stack.
struct CFormcalc_Compile {
  CFormcalc_ErrorSink* sink;
  CFormcalc_ScopeStack* scopes;
  void Error(int line, int index, FM_MessageArgs args = {}) {
    sink->ReportCompileError(line, index, args);
  }
};

// Reference kinds of GenerateReference.
enum FM_ReferenceKind : int {
  FM_REF_NAME = 0,
  FM_REF_MEMBER = 1,
  FM_REF_DOTDOT = 2,
  FM_REF_HASH = 3,
  FM_REF_ALL = 4,
  FM_REF_ACCESSOR = 5,
};

struct FM_Reference {
  uint32_t slot = 0;  // operand form (index * 16)
  bool has_name = false;
  std::u16string name;
  FM_ReferenceKind kind = FM_REF_NAME;
};

class CFormcalc_Expression {
 public:
  CFormcalc_Expression(int line, int kind) : line_(line), kind_(kind) {}
  virtual ~CFormcalc_Expression() = default;

  virtual void Print(std::u16string* out) const = 0;
  virtual void Resolve(CFormcalc_Compile* compile) {}
  virtual void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                             CFormcalc_Compile* compile) = 0;
  // The caller presets ref->slot.
  virtual void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                                 CFormcalc_Compile* compile);
  virtual void GenerateRelativeFlag(CFormcalc_CodeUnit* unit, uint32_t dst,
                                    CFormcalc_Compile* compile);

  int Line() const { return line_; }
  int Kind() const { return kind_; }
  std::u16string Printed() const;
  // Written in parentheses (a call of it is not a call of a name).
  bool parenthesized = false;
  // Height of the subtree, which the parser bounds.
  int depth = 1;

 protected:
  int line_;
  int kind_;
};

using FM_ExpressionPtr = std::unique_ptr<CFormcalc_Expression>;

class CFormcalc_NullLiteral : public CFormcalc_Expression {
 public:
  explicit CFormcalc_NullLiteral(int line) : CFormcalc_Expression(line, 15) {}
  void Print(std::u16string* out) const override { out->append(u"null"); }
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile*) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;
};

class CFormcalc_BooleanLiteral : public CFormcalc_Expression {
 public:
  CFormcalc_BooleanLiteral(int line, double value)
      : CFormcalc_Expression(line, 66), value_(value) {}
  void Print(std::u16string* out) const override;
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile*) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;

 private:
  double value_;
};

class CFormcalc_NumberLiteral : public CFormcalc_Expression {
 public:
  CFormcalc_NumberLiteral(int line, double value) : CFormcalc_Expression(line, 69), value_(value) {}
  void Print(std::u16string* out) const override;
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile*) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;
  double Value() const { return value_; }

 private:
  double value_;
};

class CFormcalc_StringLiteral : public CFormcalc_Expression {
 public:
  CFormcalc_StringLiteral(int line, std::u16string text)
      : CFormcalc_Expression(line, 65), text_(std::move(text)) {}
  void Print(std::u16string* out) const override { out->append(text_); }
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile*) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;

 private:
  std::u16string text_;
};

class CFormcalc_Identifier : public CFormcalc_Expression {
 public:
  CFormcalc_Identifier(int line, std::u16string name)
      : CFormcalc_Expression(line, 60), name_(std::move(name)) {}
  void Print(std::u16string* out) const override { out->append(name_); }
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile*) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;
  const std::u16string& Name() const { return name_; }

 private:
  std::u16string name_;
};

class CFormcalc_UnaryExpression : public CFormcalc_Expression {
 public:
  CFormcalc_UnaryExpression(int line, int kind, FM_ExpressionPtr operand)
      : CFormcalc_Expression(line, kind), operand_(std::move(operand)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override { operand_->Resolve(compile); }
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile* compile) override;
  void GenerateRelativeFlag(CFormcalc_CodeUnit* unit, uint32_t dst,
                            CFormcalc_Compile* compile) override;

 private:
  FM_ExpressionPtr operand_;
};

class CFormcalc_BinaryExpression : public CFormcalc_Expression {
 public:
  CFormcalc_BinaryExpression(int line, int kind, FM_ExpressionPtr left, FM_ExpressionPtr right)
      : CFormcalc_Expression(line, kind), left_(std::move(left)), right_(std::move(right)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile* compile) override;

 protected:
  FM_ExpressionPtr left_;
  FM_ExpressionPtr right_;
};

class CFormcalc_Assignment : public CFormcalc_BinaryExpression {
 public:
  CFormcalc_Assignment(int line, FM_ExpressionPtr target, FM_ExpressionPtr value)
      : CFormcalc_BinaryExpression(line, 37, std::move(target), std::move(value)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile* compile) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;
};

class CFormcalc_CallExpression : public CFormcalc_Expression {
 public:
  CFormcalc_CallExpression(int line, FM_ExpressionPtr callee, std::vector<FM_ExpressionPtr> args)
      : CFormcalc_Expression(line, 64), callee_(std::move(callee)), args_(std::move(args)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile* compile) override;

 private:
  FM_ExpressionPtr callee_;
  std::vector<FM_ExpressionPtr> args_;
};

class CFormcalc_MemberAccess : public CFormcalc_Expression {
 public:
  CFormcalc_MemberAccess(int line, int kind, FM_ExpressionPtr object, std::u16string member)
      : CFormcalc_Expression(line, kind), object_(std::move(object)), member_(std::move(member)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override { object_->Resolve(compile); }
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile* compile) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;

 private:
  FM_ExpressionPtr object_;
  std::u16string member_;
};

class CFormcalc_AllChildren : public CFormcalc_Expression {
 public:
  CFormcalc_AllChildren(int line, FM_ExpressionPtr object)
      : CFormcalc_Expression(line, 58), object_(std::move(object)) {}
  void Print(std::u16string* out) const override { out->append(u".*"); }
  void Resolve(CFormcalc_Compile* compile) override { object_->Resolve(compile); }
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile* compile) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;

 private:
  FM_ExpressionPtr object_;
};

class CFormcalc_IndexAccess : public CFormcalc_Expression {
 public:
  // index is null for "[*]".
  CFormcalc_IndexAccess(int line, FM_ExpressionPtr object, FM_ExpressionPtr index)
      : CFormcalc_Expression(line, 59), object_(std::move(object)), index_(std::move(index)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst, CFormcalc_Compile* compile) override;
  void GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                         CFormcalc_Compile* compile) override;

 private:
  // Emits the resolve into dst; false (error reported) when the object
  // names nothing to resolve.
  bool EmitResolve(CFormcalc_CodeUnit* unit, uint32_t dst, FM_Reference* base,
                   CFormcalc_Compile* compile);

  FM_ExpressionPtr object_;
  FM_ExpressionPtr index_;
};

// ---- Statements -------------------------------------------------------------

class CFormcalc_Statement;
using FM_StatementPtr = std::shared_ptr<CFormcalc_Statement>;

class CFormcalc_Statement {
 public:
  enum Kind : int {
    kFunction = 0,
    kVar = 1,
    kExpression = 2,
    kOther = 3,
    kBreak = 4,
    kContinue = 5,
  };
  CFormcalc_Statement(int line, Kind kind) : line_(line), kind_(kind) {}
  virtual ~CFormcalc_Statement() = default;

  virtual void Print(std::u16string* out) const = 0;
  virtual void Resolve(CFormcalc_Compile* compile) = 0;
  virtual void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) = 0;
  // The node that takes this one's place as the last statement of a body.
  virtual FM_StatementPtr MakeResult(const FM_StatementPtr& self);

  int Line() const { return line_; }
  Kind GetKind() const { return kind_; }
  int state = 0;  // 0 new, 1 resolved, 2 generated

 protected:
  int line_;
  Kind kind_;
};

// A function, and the script itself (the root).
class CFormcalc_FunctionDecl : public CFormcalc_Statement {
 public:
  CFormcalc_FunctionDecl();
  CFormcalc_FunctionDecl(int line, std::u16string name, std::vector<std::u16string> parameters,
                         std::vector<FM_StatementPtr> body, bool root);
  ~CFormcalc_FunctionDecl() override;

  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;
  // Drops the body; function declarations live on in their function
  // objects.
  void ReleaseBody() { body.clear(); }
  // The scope parameters and local variables live in at run time.
  CFormcalc_Object* OwnScope() const { return scope ? scope.get() : context_scope; }

  std::u16string name;
  std::vector<std::u16string> parameters;
  std::vector<FM_StatementPtr> body;
  bool root = false;
  std::unique_ptr<CFormcalc_CodeUnit> code;
  std::unique_ptr<CFormcalc_Object> scope;
  // The root's scope: the context's global scope (borrowed).
  CFormcalc_Object* context_scope = nullptr;
};

class CFormcalc_ExpressionStatement : public CFormcalc_Statement {
 public:
  CFormcalc_ExpressionStatement(int line, FM_ExpressionPtr expression)
      : CFormcalc_Statement(line, kExpression), expression_(std::move(expression)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;
  FM_StatementPtr MakeResult(const FM_StatementPtr& self) override;
  CFormcalc_Expression* Expression() const { return expression_.get(); }

 private:
  FM_ExpressionPtr expression_;
};

class CFormcalc_VarDecl : public CFormcalc_Statement {
 public:
  CFormcalc_VarDecl(int line, std::u16string name,
                    std::shared_ptr<CFormcalc_ExpressionStatement> initialiser)
      : CFormcalc_Statement(line, kVar), name_(std::move(name)), init_(std::move(initialiser)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;
  FM_StatementPtr MakeResult(const FM_StatementPtr& self) override;
  const std::u16string& Name() const { return name_; }
  CFormcalc_ExpressionStatement* Initialiser() const { return init_.get(); }

 private:
  std::u16string name_;
  std::shared_ptr<CFormcalc_ExpressionStatement> init_;
};

class CFormcalc_ResultStatement : public CFormcalc_Statement {
 public:
  CFormcalc_ResultStatement(int line, FM_StatementPtr wrapped)
      : CFormcalc_Statement(line, kOther), wrapped_(std::move(wrapped)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override { wrapped_->Resolve(compile); }
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;
  FM_StatementPtr MakeResult(const FM_StatementPtr& self) override { return self; }

 private:
  FM_StatementPtr wrapped_;
};

class CFormcalc_Block : public CFormcalc_Statement {
 public:
  CFormcalc_Block(int line, std::vector<FM_StatementPtr> statements)
      : CFormcalc_Statement(line, kOther), statements_(std::move(statements)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;
  FM_StatementPtr MakeResult(const FM_StatementPtr& self) override;

 private:
  std::vector<FM_StatementPtr> statements_;
};

class CFormcalc_DoStatement : public CFormcalc_Block {
 public:
  using CFormcalc_Block::CFormcalc_Block;
};

class CFormcalc_IfStatement : public CFormcalc_Statement {
 public:
  CFormcalc_IfStatement(int line, FM_ExpressionPtr condition, FM_StatementPtr then_part,
                        FM_StatementPtr else_part)
      : CFormcalc_Statement(line, kOther),
        condition_(std::move(condition)),
        then_(std::move(then_part)),
        else_(std::move(else_part)) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;
  FM_StatementPtr MakeResult(const FM_StatementPtr& self) override;

 private:
  FM_ExpressionPtr condition_;
  FM_StatementPtr then_;
  FM_StatementPtr else_;
};

class CFormcalc_LoopStatement : public CFormcalc_Statement {
 public:
  using CFormcalc_Statement::CFormcalc_Statement;
  FM_StatementPtr MakeResult(const FM_StatementPtr& self) override;
  std::vector<size_t> pending_breaks;
  std::vector<size_t> pending_continues;
  // Block scopes open where the loop starts (see break and continue).
  int block_depth = 0;

 protected:
  void PatchPending(CFormcalc_CodeUnit* unit, size_t break_target, size_t continue_target);
  FM_StatementPtr body_;
};

class CFormcalc_WhileStatement : public CFormcalc_LoopStatement {
 public:
  CFormcalc_WhileStatement(int line, FM_ExpressionPtr condition, FM_StatementPtr body)
      : CFormcalc_LoopStatement(line, kOther), condition_(std::move(condition)) {
    body_ = std::move(body);
  }
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;

 private:
  FM_ExpressionPtr condition_;
};

class CFormcalc_ForStatement : public CFormcalc_LoopStatement {
 public:
  CFormcalc_ForStatement(int line, FM_StatementPtr initialiser,
                         std::shared_ptr<CFormcalc_ExpressionStatement> limit, int direction,
                         FM_ExpressionPtr step, FM_StatementPtr body)
      : CFormcalc_LoopStatement(line, kOther),
        init_(std::move(initialiser)),
        limit_(std::move(limit)),
        direction_(direction),
        step_(std::move(step)) {
    body_ = std::move(body);
  }
  void Print(std::u16string*) const override {}
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;

 private:
  FM_StatementPtr init_;
  std::shared_ptr<CFormcalc_ExpressionStatement> limit_;
  int direction_;
  FM_ExpressionPtr step_;
};

class CFormcalc_ForeachStatement : public CFormcalc_LoopStatement {
 public:
  CFormcalc_ForeachStatement(int line, std::shared_ptr<CFormcalc_ExpressionStatement> variable,
                             std::vector<FM_ExpressionPtr> list, FM_StatementPtr body)
      : CFormcalc_LoopStatement(line, kOther),
        variable_(std::move(variable)),
        list_(std::move(list)) {
    body_ = std::move(body);
  }
  void Print(std::u16string*) const override {}
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;

 private:
  std::shared_ptr<CFormcalc_ExpressionStatement> variable_;
  std::vector<FM_ExpressionPtr> list_;
};

// break (kBreak) and continue (kContinue).
class CFormcalc_JumpStatement : public CFormcalc_Statement {
 public:
  CFormcalc_JumpStatement(int line, Kind kind) : CFormcalc_Statement(line, kind) {}
  void Print(std::u16string* out) const override;
  void Resolve(CFormcalc_Compile* compile) override;
  void Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) override;
  FM_StatementPtr MakeResult(const FM_StatementPtr& self) override;

 private:
  CFormcalc_LoopStatement* loop_ = nullptr;
  // Block scopes between the statement and its loop.
  int pops_ = 0;
};
using CFormcalc_BreakStatement = CFormcalc_JumpStatement;
using CFormcalc_ContinueStatement = CFormcalc_JumpStatement;

// The object foreach loops ask for the count and the items of their lists.
CFormcalc_Object* FM_ForeachHelper();

#endif  // XFA_FORMCALC_CFORMCALC_SYNTAX_H_
