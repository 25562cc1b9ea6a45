// The PostScript calculator of type 4 functions: a program in braces over a
// subset of PostScript operators, parsed once into operator codes, constants
// and nested blocks, then run on a fixed stack of 100 floats. The main
// program is also flattened into one instruction array with jumps in place
// of blocks, so that a run neither recurses nor walks the block tree. All values are
// floats; truth values are 1 and 0. When the stack depth of every step of the
// flat code is known beforehand for a given number of starting values (see
// ProveStackBounds), runs from that depth skip the per-step bound checks.
#ifndef PDF_PAGE_FUNCTIONS_CPDF_PSENGINE_H_
#define PDF_PAGE_FUNCTIONS_CPDF_PSENGINE_H_

#include <memory>
#include <vector>

#include "base/kl_types.h"

class CPDF_WordScanner;

// Operator codes, in the order of the operator name table.
enum PDF_PSOP : KL_INT32 {
  PSOP_ADD,
  PSOP_SUB,
  PSOP_MUL,
  PSOP_DIV,
  PSOP_IDIV,
  PSOP_MOD,
  PSOP_NEG,
  PSOP_ABS,
  PSOP_CEILING,
  PSOP_FLOOR,
  PSOP_ROUND,
  PSOP_TRUNCATE,
  PSOP_SQRT,
  PSOP_SIN,
  PSOP_COS,
  PSOP_ATAN,
  PSOP_EXP,
  PSOP_LN,
  PSOP_LOG,
  PSOP_CVI,
  PSOP_CVR,
  PSOP_EQ,
  PSOP_NE,
  PSOP_GT,
  PSOP_GE,
  PSOP_LT,
  PSOP_LE,
  PSOP_AND,
  PSOP_OR,
  PSOP_XOR,
  PSOP_NOT,
  PSOP_BITSHIFT,
  PSOP_TRUE,
  PSOP_FALSE,
  PSOP_IF,
  PSOP_IFELSE,
  PSOP_POP,
  PSOP_EXCH,
  PSOP_DUP,
  PSOP_COPY,
  PSOP_INDEX,
  PSOP_ROLL,
  // Item markers: a nested block, a constant.
  PSOP_PROC,
  PSOP_CONST,
  // Flat code only: jump; pop and jump when the value is 0 as an integer;
  // end the run with false.
  PSOP_JUMP,
  PSOP_JUMP_IF_ZERO,
  PSOP_FAIL,
  // Proven code only (see ProveStackBounds): a constant folded into the
  // operator after it. "add", "sub", "mul" and "div" of the top value and
  // `value`, and any other binary operator (code `target`) likewise; "roll"
  // of the top `target` values by `value` places (both reduced to a real
  // rotation); "index" of the value `target` places below the top; "copy"
  // of the top `target` values.
  PSOP_ADD_K,
  PSOP_SUB_K,
  PSOP_MUL_K,
  PSOP_DIV_K,
  PSOP_BINARY_K,
  PSOP_ROLL_K,
  PSOP_INDEX_K,
  PSOP_COPY_K,
};

// The number of operators (codes 0 to 41).
constexpr KL_INT32 kPSOperatorCount = PSOP_PROC;

// The operator's name, or null for a code outside 0..41.
const char* PDF_PSOperatorName(KL_INT32 code);

// A parsed program or block: a list of items, each an operator code, a
// nested block (owned) or a constant.
class CPDF_PSProgram {
 public:
  struct Item {
    KL_INT32 code = 0;                      // a PDF_PSOP
    KL_FLOAT value = 0;                     // for PSOP_CONST
    std::unique_ptr<CPDF_PSProgram> block;  // for PSOP_PROC
  };

  CPDF_PSProgram() = default;
  CPDF_PSProgram(const CPDF_PSProgram&) = delete;
  CPDF_PSProgram& operator=(const CPDF_PSProgram&) = delete;

  // One step of the flat code: an operator, a constant or a jump to index
  // `target`.
  struct Instruction {
    KL_INT32 code = 0;
    KL_FLOAT value = 0;
    KL_UINT32 target = 0;
  };

  const std::vector<Item>& GetItems() const { return items_; }
  bool IsEmpty() const { return items_.empty(); }

 private:
  friend class CPDF_PSEngine;
  std::vector<Item> items_;
  // Built for the main program only; empty for nested blocks.
  std::vector<Instruction> code_;
  // With unchecked_depth_ set: code_ with constants folded into the
  // operators that take them, for the unchecked run; empty otherwise.
  std::vector<Instruction> fused_code_;
  // The starting stack depth from which code_ is known never to pop from an
  // empty stack nor push onto a full one; -1 when no depth is.
  KL_INT32 unchecked_depth_ = -1;
  // With unchecked_depth_ set: whether code_ has no jumps, and the depth it
  // ends at.
  bool straight_ = false;
  KL_UINT32 end_depth_ = 0;
};

class CPDF_PSEngine {
 public:
  // The operand stack's size.
  static constexpr KL_UINT32 kStackSize = 100;
  // Blocks nest at most this deep; a deeper program does not parse, so that
  // neither parsing nor running recurses without bound.
  static constexpr int kMaxNesting = 100;

  CPDF_PSEngine() = default;
  CPDF_PSEngine(const CPDF_PSEngine&) = delete;
  CPDF_PSEngine& operator=(const CPDF_PSEngine&) = delete;

  // Builds the main program from the text, which must start with "{" and
  // close every block it opens; words after the closing brace are not
  // looked at. Words that name no operator are read as numbers (KL_atof).
  // False, with the main program left empty, for anything else, for nesting
  // deeper than kMaxNesting, and when memory runs out.
  [[nodiscard]] bool Parse(const KL_BYTE* text, KL_UINT32 size);

  // Works out, without running it, whether the main program started on
  // exactly start_depth values keeps within the stack on every path,
  // whatever the values. Each step's depth must be the same on every path to
  // it, and "copy" and "index" must take a constant written just before
  // them. When true, runs (on any engine) that start on start_depth values
  // skip the bound checks, with the same results; when false, runs stay
  // checked. The answer holds until the next Parse.
  bool ProveStackBounds(KL_UINT32 start_depth);

  // The most stacks RunLanes runs side by side.
  static constexpr KL_UINT32 kLanes = 32;
  // True when ProveStackBounds accepted start_depth and the main program has
  // no "if" or "ifelse", so that RunLanes can run it.
  bool CanRunLanes(KL_UINT32 start_depth) const {
    return main_.straight_ && main_.unchecked_depth_ == static_cast<KL_INT32>(start_depth);
  }
  // Runs the main program on `lanes` (1 to kLanes) stacks of its own side by
  // side, each starting on start_depth values: lane l's are
  // inputs[l * start_depth ...], bottom first. Then the top result_count
  // values of lane l go to results[l * result_count ...], the deepest first.
  // Each lane gets the values a run of its own would leave. False, with
  // nothing written, unless CanRunLanes(start_depth) and the program leaves
  // at least result_count values. Leaves this engine's stack alone; never
  // allocates.
  bool RunLanes(const KL_FLOAT* inputs, KL_UINT32 start_depth, KL_UINT32 lanes, KL_FLOAT* results,
                KL_UINT32 result_count) const;

  // Empties the stack.
  void Reset() { count_ = 0; }
  // Pushes a value; onto a full stack the value is dropped.
  void Push(KL_FLOAT value) {
    if (count_ < kStackSize) stack_[count_++] = value;
  }
  // Pops a value; 0 from an empty stack.
  KL_FLOAT Pop() { return count_ ? stack_[--count_] : 0.0f; }
  KL_UINT32 GetStackSize() const { return count_; }

  // Runs the main program (Execute(GetMainProgram())).
  bool Execute() { return Execute(main_); }
  // Runs a program item by item (the main program through its flat code,
  // with the same results). A block is skipped unless a following "if"
  // or "ifelse" runs it. An "if" not preceded by a block, or an "ifelse" not
  // preceded by two, ends this program at once with false and the stack as
  // it is; nested results are not checked. True at the end of the list.
  // Never allocates.
  bool Execute(const CPDF_PSProgram& program);
  // Applies one operator (codes 0 to 41; "if" and "ifelse" do nothing here).
  void DoOperator(KL_INT32 code);

  // Borrowed: valid until the next Parse or the engine's destruction.
  const CPDF_PSProgram& GetMainProgram() const { return main_; }

 private:
  bool ParseBlock(CPDF_WordScanner& scanner, CPDF_PSProgram& program, int depth);
  // Appends the flat code of `program`; `nested` for a block run by "if" or
  // "ifelse", whose faults end only the block.
  static void Flatten(const CPDF_PSProgram& program, bool nested,
                      std::vector<CPDF_PSProgram::Instruction>& code);
  bool Run(const std::vector<CPDF_PSProgram::Instruction>& code);
  // Run for code proven to stay within the stack from the current depth.
  bool RunUnchecked(const std::vector<CPDF_PSProgram::Instruction>& code);
  // The fused form of proven code, given the depth before each step (-1
  // where no path leads) and the steps jumps lead to; the same results on
  // every run. Empty when the code is not as a proof leaves it.
  static std::vector<CPDF_PSProgram::Instruction> Fuse(
      const std::vector<CPDF_PSProgram::Instruction>& code, const std::vector<KL_INT32>& depth,
      const std::vector<bool>& jumped_to);

  KL_FLOAT stack_[kStackSize];
  KL_UINT32 count_ = 0;
  CPDF_PSProgram main_;
};

#endif  // PDF_PAGE_FUNCTIONS_CPDF_PSENGINE_H_
