#include "js/engine/js_irbuilder.h"

#include <cstring>

#include "js/engine/js_trace.h"

bool IRBuilder::Reserve(size_t k) {
  if (failed_) return false;
  if (capacity_ - used_ * sizeof(uint32_t) >= 4 * k) return true;
  size_t capacity = 2 * used_ * sizeof(uint32_t) + 8 * k;
  void* grown = JSEngine_Realloc(words_, capacity);
  if (!grown) {
    failed_ = true;
    return false;
  }
  words_ = static_cast<uint32_t*>(grown);
  capacity_ = capacity;
  return true;
}

uint32_t IRBuilder::AllocLocals(uint32_t n) {
  uint32_t first = nextLocal_;
  if (first == 0) JSAssert("ir", 4);  // the counter wrapped: register 0 is the sink
  nextLocal_ += n;
  if (nextLocal_ > localCount_) localCount_ = nextLocal_;
  return first;
}

void IRBuilder::Emit0(int32_t line, unsigned op) { Append(JSIR_Header(op, line)); }

void IRBuilder::Emit1(int32_t line, unsigned op, uint32_t x1) {
  Append(JSIR_Header(op, line));
  Append(x1);
}

void IRBuilder::Emit2(int32_t line, unsigned op, uint32_t x1, uint32_t x2) {
  Emit1(line, op, x1);
  Append(x2);
}

void IRBuilder::Emit3(int32_t line, unsigned op, uint32_t x1, uint32_t x2, uint32_t x3) {
  Emit2(line, op, x1, x2);
  Append(x3);
}

void IRBuilder::Emit4(int32_t line, unsigned op, uint32_t x1, uint32_t x2, uint32_t x3,
                      uint32_t x4) {
  Emit3(line, op, x1, x2, x3);
  Append(x4);
}

void IRBuilder::Emit5(int32_t line, unsigned op, uint32_t x1, uint32_t x2, uint32_t x3, uint32_t x4,
                      uint32_t x5) {
  Emit4(line, op, x1, x2, x3, x4);
  Append(x5);
}

void IRBuilder::EmitRaw2(uint32_t w1, uint32_t w2) {
  if (!Reserve(2)) return;
  Append(w1);
  Append(w2);
}

void IRBuilder::EmitDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  EmitRaw2(static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
}

void IRBuilder::EmitPops(uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) Emit0(0, IRpop);
}

void IRBuilder::PatchJump(uint32_t at, uint32_t target) {
  if (failed_) return;
  if (at + 1 >= used_) JSAssert("ir", 5);
  words_[at + 1] = target - at;
}

void IRBuilder::AddFixup(uint32_t at, Statement* statement) {
  if (!fixupStatements_) fixupStatements_ = new (&context_) JSPtrArray;
  if (!fixupStatements_ || !fixupStatements_->Append(statement)) {
    failed_ = true;
    return;
  }
  fixupPositions_.push_back(at);
}

bool IRBuilder::ResolveFixups(TargetOf target, void* data) {
  bool ok = true;
  for (size_t i = 0; i < fixupPositions_.size(); ++i) {
    auto* statement = static_cast<Statement*>((*fixupStatements_)[i]);
    int32_t position = target ? target(statement, data) : -1;
    if (position < 0) {
      ok = false;
      continue;
    }
    PatchJump(fixupPositions_[i], static_cast<uint32_t>(position));
  }
  fixupPositions_.clear();
  if (fixupStatements_) fixupStatements_->Empty();
  return ok;
}

uint32_t IRBuilder::Constant(const void* pointer) {
  auto found = constantIndex_.find(pointer);
  if (found != constantIndex_.end()) return found->second;
  if (!constants_) constants_ = new (&context_) JSPtrArray;
  uint32_t index = constants_ ? static_cast<uint32_t>(constants_->Count()) : 0;
  if (!constants_ || !constants_->Append(const_cast<void*>(pointer))) {
    failed_ = true;
    return 0;
  }
  constantIndex_.emplace(pointer, index);
  return index;
}

JSCodeBlock* IRBuilder::Finish(TargetOf target, void* data) {
  Emit0(0, IRret);
  Emit0(0, IRend);
  bool resolved = ResolveFixups(target, data);
  if (failed_ || !resolved) return nullptr;
  JSCodeBlock* block = new (&context_) JSCodeBlock;
  if (!block) return nullptr;
  // The buffer itself becomes the block's code.
  block->words = words_;
  block->wordCount = used_;
  block->localCount = localCount_;
  if (constants_) block->constants.Swap(*constants_);
  words_ = nullptr;
  used_ = capacity_ = 0;
  return block;
}
