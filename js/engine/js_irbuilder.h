// The emitter of intermediate code for one function definition: registers,
// instruction words, jump patching and fix-ups, and the hand-over of the
// finished code block. Lives on the machine stack of the compiling thread.
#ifndef JS_ENGINE_JS_IRBUILDER_H_
#define JS_ENGINE_JS_IRBUILDER_H_

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_ircode.h"

struct JSString;
class JSCompileScope;
class ScopeStatement;
class Statement;

class IRBuilder {
 public:
  IRBuilder() = default;
  IRBuilder(const IRBuilder&) = delete;
  IRBuilder& operator=(const IRBuilder&) = delete;

  // n fresh registers; the first is returned. Registers are never reused.
  uint32_t AllocLocals(uint32_t n);
  uint32_t Mark() const { return nextLocal_; }
  // Registers are never given back; these keep the protocol of the code
  // generation and do nothing.
  void ReleaseLocals(uint32_t, uint32_t) {}
  void ReleaseToMark(uint32_t) {}

  // A header word with the line (kept modulo 65536) and 0 to 5 operands.
  void Emit0(int32_t line, unsigned op);
  void Emit1(int32_t line, unsigned op, uint32_t x1);
  void Emit2(int32_t line, unsigned op, uint32_t x1, uint32_t x2);
  void Emit3(int32_t line, unsigned op, uint32_t x1, uint32_t x2, uint32_t x3);
  void Emit4(int32_t line, unsigned op, uint32_t x1, uint32_t x2, uint32_t x3, uint32_t x4);
  void Emit5(int32_t line, unsigned op, uint32_t x1, uint32_t x2, uint32_t x3, uint32_t x4,
             uint32_t x5);
  // Two raw words: a double operand after its header, low word first.
  void EmitRaw2(uint32_t w1, uint32_t w2);
  void EmitDouble(double value);
  // n IRpop instructions with line 0.
  void EmitPops(uint32_t n);

  uint32_t GetIP() const { return static_cast<uint32_t>(used_); }
  // Stores target - at into the operand word after the header at `at`.
  void PatchJump(uint32_t at, uint32_t target);
  // Remembers the jump at `at` whose target the statement answers once the
  // whole function is emitted (break, continue, goto).
  void AddFixup(uint32_t at, Statement* statement);
  // Patches every remembered jump to target(statement); a target below 0
  // leaves the jump unpatched and makes the result false.
  using TargetOf = int32_t (*)(Statement* statement, void* data);
  bool ResolveFixups(TargetOf target, void* data);

  // Constant-table indexes of name and object operands (one entry per
  // distinct pointer).
  uint32_t Constant(const void* pointer);

  // Appends IRret and IRend (line 0), resolves the fix-ups and hands the
  // words and the register count over as a new code block. Null when the
  // heap is exhausted or a fix-up could not be resolved.
  JSCodeBlock* Finish(TargetOf target, void* data);

  uint32_t LocalCount() const { return localCount_; }
  const uint32_t* Words() const { return words_; }
  // Bytes the code buffer holds room for.
  size_t Capacity() const { return capacity_; }

  // The innermost with or try statement whose scope entries are live at the
  // current point of emission.
  ScopeStatement* scopeContext = nullptr;
  // Where code generation records its errors.
  JSCompileScope* compileScope = nullptr;

 private:
  // Before k words are appended with fewer than 4k bytes free, the capacity
  // becomes 2 x used + 8k bytes.
  bool Reserve(size_t k);
  void Append(uint32_t word) {
    if (Reserve(1)) words_[used_++] = word;
  }

  uint32_t* words_ = nullptr;  // collected heap; reachable from this frame
  size_t used_ = 0;            // words
  size_t capacity_ = 0;        // bytes
  // Jump positions and their statements. The tree is taken apart while it
  // is emitted, so the statements are kept on the collected heap here.
  std::vector<uint32_t> fixupPositions_;
  JSPtrArray* fixupStatements_ = nullptr;
  uint32_t nextLocal_ = 1;
  uint32_t localCount_ = 1;
  JSPtrArray* constants_ = nullptr;  // collected heap; reachable from this frame
  std::unordered_map<const void*, uint32_t> constantIndex_;
  JSAllocContext context_;
  bool failed_ = false;
};

#endif  // JS_ENGINE_JS_IRBUILDER_H_
