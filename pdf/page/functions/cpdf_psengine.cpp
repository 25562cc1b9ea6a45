#include "pdf/page/functions/cpdf_psengine.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/ckl_rect.h"
#include "base/kl_number.h"
#include "pdf/document/cpdf_wordscanner.h"

namespace psengine_detail {

constexpr const char* kOperatorNames[kPSOperatorCount] = {
    "add",   "sub",   "mul",      "div",  "idiv",     "mod",  "neg",   "abs", "ceiling",
    "floor", "round", "truncate", "sqrt", "sin",      "cos",  "atan",  "exp", "ln",
    "log",   "cvi",   "cvr",      "eq",   "ne",       "gt",   "ge",    "lt",  "le",
    "and",   "or",    "xor",      "not",  "bitshift", "true", "false", "if",  "ifelse",
    "pop",   "exch",  "dup",      "copy", "index",    "roll"};

constexpr KL_FLOAT kDegreesToRadians = 0.017453292f;
constexpr double kRadiansToDegrees = 57.29577791868204;

// Truncation toward zero; NaN gives 0 and values beyond the 32-bit range
// saturate, so no conversion is undefined.
inline KL_INT32 ToInt(KL_FLOAT value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<KL_INT32>(value);
}

// How an operator uses the stack: unary and binary operators replace their
// operands by one result; the others are handled one by one. A block
// operator ("if", "ifelse") never reaches the flat code.
enum OperatorKind : KL_BYTE { kUnary, kBinary, kOther, kBlock };

struct StackEffect {
  OperatorKind kind;
  KL_BYTE pops;    // values the operator needs on the stack
  KL_BYTE pushes;  // values it leaves in their place ("copy" and "index": at least)
};

constexpr StackEffect kU{kUnary, 1, 1};
constexpr StackEffect kB{kBinary, 2, 1};

constexpr StackEffect kStackEffects[kPSOperatorCount] = {
    kB,              // add
    kB,              // sub
    kB,              // mul
    kB,              // div
    kB,              // idiv
    kB,              // mod
    kU,              // neg
    kU,              // abs
    kU,              // ceiling
    kU,              // floor
    kU,              // round
    kU,              // truncate
    kU,              // sqrt
    kU,              // sin
    kU,              // cos
    kB,              // atan
    kB,              // exp
    kU,              // ln
    kU,              // log
    kU,              // cvi
    {kOther, 0, 0},  // cvr
    kB,              // eq
    kB,              // ne
    kB,              // gt
    kB,              // ge
    kB,              // lt
    kB,              // le
    kB,              // and
    kB,              // or
    kB,              // xor
    kU,              // not
    kB,              // bitshift
    {kOther, 0, 1},  // true
    {kOther, 0, 1},  // false
    {kBlock, 0, 0},  // if
    {kBlock, 0, 0},  // ifelse
    {kOther, 1, 0},  // pop
    {kOther, 2, 2},  // exch
    {kOther, 1, 2},  // dup
    {kOther, 1, 0},  // copy
    {kOther, 1, 0},  // index
    {kOther, 2, 0},  // roll
};
static_assert(kStackEffects[PSOP_ROLL].pops == 2 && kStackEffects[PSOP_CVR].kind == kOther,
              "one entry per operator, in code order");

inline KL_FLOAT Unary(KL_INT32 code, KL_FLOAT a) {
  switch (code) {
    case PSOP_NEG:
      return -a;
    case PSOP_ABS:
      return std::fabs(a);
    case PSOP_CEILING:
      return std::ceil(a);
    case PSOP_FLOOR:
      return std::floor(a);
    case PSOP_ROUND:
      // Every float this large is already a whole number.
      return std::fabs(a) >= 8388608.0f ? a : static_cast<KL_FLOAT>(KL_Round(a));
    case PSOP_TRUNCATE:
    case PSOP_CVI:
      return static_cast<KL_FLOAT>(ToInt(a));
    case PSOP_SQRT:
      return std::sqrt(a);
    case PSOP_SIN:
      return std::sin(a * kDegreesToRadians);
    case PSOP_COS:
      return std::cos(a * kDegreesToRadians);
    case PSOP_LN:
      return std::log(a);
    case PSOP_LOG:
      return std::log10(a);
    case PSOP_NOT:
      return ToInt(a) == 0 ? 1.0f : 0.0f;
    default:
      return a;
  }
}

// a is the deeper operand, b the top one.
KL_FLOAT Binary(KL_INT32 code, KL_FLOAT a, KL_FLOAT b) {
  switch (code) {
    case PSOP_ADD:
      return a + b;
    case PSOP_SUB:
      return a - b;
    case PSOP_MUL:
      return a * b;
    case PSOP_DIV:
      return a / b;
    case PSOP_IDIV:
    case PSOP_MOD: {
      // In 64 bits, so that the smallest integer divided by -1 has its
      // value; a divisor of 0 gives 0 rather than a trap.
      const KL_INT64 divisor = ToInt(b);
      const KL_INT64 dividend = ToInt(a);
      if (divisor == 0) return 0;
      return static_cast<KL_FLOAT>(code == PSOP_IDIV ? dividend / divisor : dividend % divisor);
    }
    case PSOP_ATAN: {
      double angle = std::atan2(a, b) * kRadiansToDegrees;
      if (angle < 0) angle += 360;
      const KL_FLOAT result = static_cast<KL_FLOAT>(angle);
      // A tiny negative angle rounds up to 360 in float.
      return result >= 360.0f ? 0.0f : result;
    }
    case PSOP_EXP:
      return std::pow(a, b);
    case PSOP_EQ:
      return a == b ? 1.0f : 0.0f;
    case PSOP_NE:
      return a != b ? 1.0f : 0.0f;
    case PSOP_GT:
      return a > b ? 1.0f : 0.0f;
    case PSOP_GE:
      return a >= b ? 1.0f : 0.0f;
    case PSOP_LT:
      return a < b ? 1.0f : 0.0f;
    case PSOP_LE:
      return a <= b ? 1.0f : 0.0f;
    case PSOP_AND:
      return static_cast<KL_FLOAT>(ToInt(a) & ToInt(b));
    case PSOP_OR:
      return static_cast<KL_FLOAT>(ToInt(a) | ToInt(b));
    case PSOP_XOR:
      return static_cast<KL_FLOAT>(ToInt(a) ^ ToInt(b));
    case PSOP_BITSHIFT: {
      const KL_INT64 shift = ToInt(b);
      const KL_INT32 value = ToInt(a);
      if (shift > 0)
        return static_cast<KL_FLOAT>(
            static_cast<KL_INT32>(static_cast<KL_UINT32>(value) << (shift & 31)));
      if (shift < 0) return static_cast<KL_FLOAT>(value >> ((-shift) & 31));
      return static_cast<KL_FLOAT>(value);
    }
    default:
      return 0;
  }
}

// Unary(code, row[l]) over the lanes of one RunLanes step, the operator
// known when compiling.
template <KL_INT32 code>
inline void UnaryRow(KL_FLOAT* row) {
  for (KL_UINT32 l = 0; l < CPDF_PSEngine::kLanes; ++l) row[l] = Unary(code, row[l]);
}

// Exchanges two distinct rows of the lane stack; saying they are distinct
// lets the compiler use vector instructions.
inline void SwapLaneRows(KL_FLOAT* __restrict a, KL_FLOAT* __restrict b) {
  for (KL_UINT32 l = 0; l < CPDF_PSEngine::kLanes; ++l) {
    const KL_FLOAT t = a[l];
    a[l] = b[l];
    b[l] = t;
  }
}

// row[l] = op(row[l], operand[l]) over the lanes of one RunLanes step. The
// rows are distinct rows of the lane stack; saying so lets the compiler use
// vector instructions.
template <typename Op>
inline void LaneRows(KL_FLOAT* __restrict row, const KL_FLOAT* __restrict operand, Op op) {
  for (KL_UINT32 l = 0; l < CPDF_PSEngine::kLanes; ++l) row[l] = op(row[l], operand[l]);
}

// The stack operators past their operands, on count values; each returns the
// new count. A negative n, or one reaching below the stack or past its top,
// does nothing more.
KL_UINT32 Copy(KL_FLOAT* stack, KL_UINT32 count, KL_INT32 n) {
  if (n < 0 || static_cast<KL_UINT32>(n) > count ||
      count + static_cast<KL_UINT32>(n) > CPDF_PSEngine::kStackSize) {
    return count;
  }
  std::copy(stack + count - n, stack + count, stack + count);
  return count + n;
}

KL_UINT32 Index(KL_FLOAT* stack, KL_UINT32 count, KL_INT32 n) {
  // count is below the stack size here: "index" has just popped its operand.
  if (n < 0 || static_cast<KL_UINT32>(n) >= count) return count;
  stack[count] = stack[count - 1 - n];
  return count + 1;
}

template <typename T>
void Roll(T* stack, KL_UINT32 count, KL_INT64 n, KL_INT64 j) {
  if (count == 0 || n <= 0 || n > static_cast<KL_INT64>(count)) return;
  const KL_INT64 shift = ((j % n) + n) % n;
  T* last = stack + count;
  std::rotate(last - n, last - shift, last);
}

KL_INT32 FindOperator(const CKL_ByteStringView& word) {
  for (KL_INT32 code = 0; code < kPSOperatorCount; ++code) {
    if (word == kOperatorNames[code]) return code;
  }
  return -1;
}

}  // namespace psengine_detail

const char* PDF_PSOperatorName(KL_INT32 code) {
  if (code < 0 || code >= kPSOperatorCount) return nullptr;
  return psengine_detail::kOperatorNames[code];
}

bool CPDF_PSEngine::Parse(const KL_BYTE* text, KL_UINT32 size) {
  main_.items_.clear();
  main_.code_.clear();
  main_.fused_code_.clear();
  main_.unchecked_depth_ = -1;
  main_.straight_ = false;
  CPDF_WordScanner scanner(text, size);
  if (scanner.NextWord() != "{") return false;
  bool parsed = false;
  try {
    parsed = ParseBlock(scanner, main_, 1);
    if (parsed) Flatten(main_, false, main_.code_);
  } catch (const std::bad_alloc&) {
    parsed = false;
  }
  if (!parsed) {
    main_.items_.clear();
    main_.code_.clear();
  }
  return parsed;
}

bool CPDF_PSEngine::ParseBlock(CPDF_WordScanner& scanner, CPDF_PSProgram& program, int depth) {
  if (depth > kMaxNesting) return false;
  for (;;) {
    CKL_ByteStringView word = scanner.NextWord();
    if (word.IsEmpty()) return false;
    if (word == "}") return true;
    CPDF_PSProgram::Item item;
    if (word == "{") {
      item.code = PSOP_PROC;
      item.block = std::make_unique<CPDF_PSProgram>();
      if (!ParseBlock(scanner, *item.block, depth + 1)) return false;
    } else {
      item.code = psengine_detail::FindOperator(word);
      if (item.code < 0) {
        item.code = PSOP_CONST;
        item.value = KL_atof(word);
      }
    }
    program.items_.push_back(std::move(item));
  }
}

void CPDF_PSEngine::Flatten(const CPDF_PSProgram& program, bool nested,
                            std::vector<CPDF_PSProgram::Instruction>& code) {
  using Instruction = CPDF_PSProgram::Instruction;
  const std::vector<CPDF_PSProgram::Item>& items = program.items_;
  // Jumps to this block's end, patched once the end is known: a fault in a
  // nested block ends that block only.
  std::vector<size_t> ends;
  for (size_t i = 0; i < items.size(); ++i) {
    const CPDF_PSProgram::Item& item = items[i];
    switch (item.code) {
      case PSOP_PROC:
        // Code only where an "if" or "ifelse" runs it; each block is run by
        // at most the one operator right after it (or after its neighbour).
        break;
      case PSOP_IF:
      case PSOP_IFELSE: {
        const bool is_if = item.code == PSOP_IF;
        const size_t needed = is_if ? 1 : 2;
        bool blocks = i >= needed;
        for (size_t k = 1; blocks && k <= needed; ++k) blocks = items[i - k].code == PSOP_PROC;
        if (!blocks) {
          if (nested) {
            ends.push_back(code.size());
            code.push_back(Instruction{PSOP_JUMP, 0, 0});
          } else {
            code.push_back(Instruction{PSOP_FAIL, 0, 0});
          }
          break;
        }
        const size_t test = code.size();
        code.push_back(Instruction{PSOP_JUMP_IF_ZERO, 0, 0});
        Flatten(*items[i - needed].block, true, code);
        if (!is_if) {
          const size_t skip = code.size();
          code.push_back(Instruction{PSOP_JUMP, 0, 0});
          code[test].target = static_cast<KL_UINT32>(code.size());
          Flatten(*items[i - 1].block, true, code);
          code[skip].target = static_cast<KL_UINT32>(code.size());
        } else {
          code[test].target = static_cast<KL_UINT32>(code.size());
        }
        break;
      }
      default:
        code.push_back(Instruction{item.code, item.value, 0});
        break;
    }
  }
  for (size_t end : ends) code[end].target = static_cast<KL_UINT32>(code.size());
}

bool CPDF_PSEngine::Run(const std::vector<CPDF_PSProgram::Instruction>& code) {
  const CPDF_PSProgram::Instruction* steps = code.data();
  const size_t size = code.size();
  size_t pc = 0;
  while (pc < size) {
    const CPDF_PSProgram::Instruction& step = steps[pc++];
    KL_FLOAT a, b;
    switch (step.code) {
      case PSOP_CONST:
        Push(step.value);
        break;
      case PSOP_JUMP:
        pc = step.target;
        break;
      case PSOP_JUMP_IF_ZERO:
        if (!psengine_detail::ToInt(Pop())) pc = step.target;
        break;
      case PSOP_FAIL:
        return false;
      // The commonest operators, here rather than behind a second switch.
      case PSOP_ADD:
        b = Pop();
        a = Pop();
        Push(a + b);
        break;
      case PSOP_SUB:
        b = Pop();
        a = Pop();
        Push(a - b);
        break;
      case PSOP_MUL:
        b = Pop();
        a = Pop();
        Push(a * b);
        break;
      case PSOP_DUP:
        if (count_) {
          Push(stack_[count_ - 1]);
        } else {
          Push(0);
          Push(0);
        }
        break;
      case PSOP_EXCH:
        if (count_ >= 2) {
          std::swap(stack_[count_ - 1], stack_[count_ - 2]);
        } else {
          DoOperator(PSOP_EXCH);
        }
        break;
      case PSOP_POP:
        Pop();
        break;
      default:
        DoOperator(step.code);
        break;
    }
  }
  return true;
}

bool CPDF_PSEngine::ProveStackBounds(KL_UINT32 start_depth) {
  using psengine_detail::kStackEffects;
  using Instruction = CPDF_PSProgram::Instruction;
  main_.unchecked_depth_ = -1;
  main_.straight_ = false;
  main_.fused_code_.clear();
  const std::vector<Instruction>& code = main_.code_;
  if (code.empty() || start_depth > kStackSize) return false;
  const size_t size = code.size();
  constexpr KL_INT32 kUnreached = -1;
  constexpr KL_INT32 kLimit = static_cast<KL_INT32>(kStackSize);
  bool straight = true;
  KL_INT32 end_depth = 0;
  std::vector<Instruction> fused;
  try {
    // Every jump goes forward, so one pass in order sees all the ways into a
    // step before the step itself.
    std::vector<KL_INT32> depth(size + 1, kUnreached);
    std::vector<bool> jumped_to(size + 1, false);
    auto reach = [&](size_t pc, KL_INT32 d, bool by_jump) {
      if (by_jump) jumped_to[pc] = true;
      // Paths may end at different depths; inside the code they must agree.
      if (pc == size || depth[pc] == kUnreached) {
        depth[pc] = d;
        return true;
      }
      return depth[pc] == d;
    };
    depth[0] = static_cast<KL_INT32>(start_depth);
    for (size_t pc = 0; pc < size; ++pc) {
      const KL_INT32 d = depth[pc];
      if (d == kUnreached) continue;
      const Instruction& step = code[pc];
      KL_INT32 next = d;
      switch (step.code) {
        case PSOP_CONST:
          next = d + 1;
          break;
        case PSOP_JUMP:
          straight = false;
          if (step.target <= pc || step.target > size || !reach(step.target, d, true)) return false;
          continue;
        case PSOP_JUMP_IF_ZERO:
          straight = false;
          if (d < 1 || step.target <= pc || step.target > size || !reach(step.target, d - 1, true))
            return false;
          next = d - 1;
          break;
        case PSOP_FAIL:
          straight = false;
          continue;
        default: {
          if (step.code < 0 || step.code >= kPSOperatorCount) return false;
          const psengine_detail::StackEffect effect = kStackEffects[step.code];
          if (effect.kind == psengine_detail::kBlock || d < effect.pops) return false;
          next = d - effect.pops + effect.pushes;
          if (step.code == PSOP_COPY || step.code == PSOP_INDEX) {
            // How many values they push depends on their operand: known only
            // when it is the constant right before them, on every path.
            if (pc == 0 || jumped_to[pc] || code[pc - 1].code != PSOP_CONST) return false;
            const KL_INT32 n = psengine_detail::ToInt(code[pc - 1].value);
            if (step.code == PSOP_COPY) {
              if (n >= 0 && n <= next && next + n <= kLimit) next += n;
            } else if (n >= 0 && n < next) {
              next += 1;
            }
          }
          break;
        }
      }
      if (next > kLimit || !reach(pc + 1, next, false)) return false;
    }
    end_depth = depth[size];
    try {
      fused = Fuse(code, depth, jumped_to);
    } catch (const std::bad_alloc&) {
      // The plain code runs instead.
      fused.clear();
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  main_.unchecked_depth_ = static_cast<KL_INT32>(start_depth);
  main_.straight_ = straight;
  main_.end_depth_ = static_cast<KL_UINT32>(end_depth);
  main_.fused_code_ = std::move(fused);
  return true;
}

std::vector<CPDF_PSProgram::Instruction> CPDF_PSEngine::Fuse(
    const std::vector<CPDF_PSProgram::Instruction>& code, const std::vector<KL_INT32>& depth,
    const std::vector<bool>& jumped_to) {
  using namespace psengine_detail;
  using Instruction = CPDF_PSProgram::Instruction;
  constexpr KL_UINT32 kNoStep = 0xFFFFFFFFu;
  const size_t size = code.size();
  std::vector<Instruction> fused;
  fused.reserve(size);
  // Where each step that starts a fused step went; jumps lead only there.
  std::vector<KL_UINT32> moved(size + 1, kNoStep);
  for (size_t pc = 0; pc < size; ++pc) {
    moved[pc] = static_cast<KL_UINT32>(fused.size());
    const Instruction& step = code[pc];
    // A step some jump leads to starts a fused step of its own.
    const bool next_free = pc + 1 < size && !jumped_to[pc + 1];
    const bool third_free = next_free && pc + 2 < size && !jumped_to[pc + 2];
    // The depth before this step; -1 for steps no path reaches.
    const KL_INT64 d = depth[pc];
    if (step.code == PSOP_CONST && next_free && d >= 0) {
      const Instruction& next = code[pc + 1];
      const KL_INT32 n = ToInt(step.value);
      if (next.code >= 0 && next.code < kPSOperatorCount &&
          kStackEffects[next.code].kind == kBinary) {
        const KL_INT32 folded = next.code == PSOP_ADD   ? PSOP_ADD_K
                                : next.code == PSOP_SUB ? PSOP_SUB_K
                                : next.code == PSOP_MUL ? PSOP_MUL_K
                                : next.code == PSOP_DIV ? PSOP_DIV_K
                                                        : PSOP_BINARY_K;
        fused.push_back(Instruction{folded, step.value, static_cast<KL_UINT32>(next.code)});
        ++pc;
        continue;
      }
      // The operators pop the constant and work on the d values below it.
      if (next.code == PSOP_INDEX) {
        if (n >= 0 && n < d) fused.push_back(Instruction{PSOP_INDEX_K, 0, KL_UINT32(n)});
        ++pc;
        continue;
      }
      if (next.code == PSOP_COPY) {
        if (n > 0 && n <= d && d + n <= kStackSize)
          fused.push_back(Instruction{PSOP_COPY_K, 0, KL_UINT32(n)});
        ++pc;
        continue;
      }
      if (next.code == PSOP_CONST && third_free && code[pc + 2].code == PSOP_ROLL) {
        const KL_INT64 j = ToInt(next.value);
        const KL_INT64 shift = n > 0 ? ((j % n) + n) % n : 0;
        if (n > 0 && n <= d && shift != 0) {
          fused.push_back(
              Instruction{PSOP_ROLL_K, static_cast<KL_FLOAT>(shift), static_cast<KL_UINT32>(n)});
        }
        pc += 2;
        continue;
      }
    }
    // Never without their constant in proven code; should one be met, the
    // plain code runs.
    if (d >= 0 && (step.code == PSOP_COPY || step.code == PSOP_INDEX)) return {};
    fused.push_back(step);
  }
  moved[size] = static_cast<KL_UINT32>(fused.size());
  for (Instruction& step : fused) {
    if (step.code != PSOP_JUMP && step.code != PSOP_JUMP_IF_ZERO) continue;
    if (step.target > size || moved[step.target] == kNoStep) return {};
    step.target = moved[step.target];
  }
  return fused;
}

bool CPDF_PSEngine::RunLanes(const KL_FLOAT* inputs, KL_UINT32 start_depth, KL_UINT32 lanes,
                             KL_FLOAT* results, KL_UINT32 result_count) const {
  using namespace psengine_detail;
  if (!CanRunLanes(start_depth) || lanes == 0 || lanes > kLanes ||
      main_.end_depth_ < result_count) {
    return false;
  }
  // The values at one depth lie together for all lanes, so each step is one
  // loop over the lanes. Every lane has the same depth at every step: the
  // code has no jumps, and "copy" and "index" take constants. The loops run
  // over all kLanes lanes, a count the compiler can turn into vector
  // instructions; lanes past `lanes` repeat lane 0's inputs and their
  // results are dropped.
  KL_FLOAT stack[kStackSize][kLanes];
  for (KL_UINT32 d = 0; d < start_depth; ++d) {
    for (KL_UINT32 l = 0; l < lanes; ++l) stack[d][l] = inputs[l * start_depth + d];
    std::fill(stack[d] + lanes, stack[d] + kLanes, stack[d][0]);
  }
  KL_UINT32 depth = start_depth;
  auto copy_row = [&](KL_UINT32 from, KL_UINT32 to) {
    std::copy(stack[from], stack[from] + kLanes, stack[to]);
  };
  // The fused form where there is one: constants go straight into the
  // operators that take them, with no row of the constant written and read.
  const std::vector<CPDF_PSProgram::Instruction>& code =
      main_.fused_code_.empty() ? main_.code_ : main_.fused_code_;
  for (const CPDF_PSProgram::Instruction& step : code) {
    switch (step.code) {
      case PSOP_ADD_K: {
        const KL_FLOAT k = step.value;
        for (KL_FLOAT& v : stack[depth - 1]) v = v + k;
        break;
      }
      case PSOP_SUB_K: {
        const KL_FLOAT k = step.value;
        for (KL_FLOAT& v : stack[depth - 1]) v = v - k;
        break;
      }
      case PSOP_MUL_K: {
        const KL_FLOAT k = step.value;
        for (KL_FLOAT& v : stack[depth - 1]) v = v * k;
        break;
      }
      case PSOP_DIV_K: {
        const KL_FLOAT k = step.value;
        for (KL_FLOAT& v : stack[depth - 1]) v = v / k;
        break;
      }
      case PSOP_BINARY_K: {
        const KL_INT32 op = static_cast<KL_INT32>(step.target);
        for (KL_FLOAT& v : stack[depth - 1]) v = Binary(op, v, step.value);
        break;
      }
      case PSOP_ROLL_K: {
        // Row i of the group moves `value` places up, wrapping round.
        const KL_UINT32 n = step.target;
        const KL_UINT32 shift = static_cast<KL_UINT32>(step.value);
        const KL_UINT32 first = depth - n;
        KL_FLOAT moved[kStackSize][kLanes];
        for (KL_UINT32 i = 0; i < n; ++i)
          std::copy(stack[first + i], stack[first + i] + kLanes, moved[i]);
        for (KL_UINT32 i = 0, to = shift; i < n; ++i, to = to + 1 == n ? 0 : to + 1)
          std::copy(moved[i], moved[i] + kLanes, stack[first + to]);
        break;
      }
      case PSOP_INDEX_K:
        copy_row(depth - 1 - step.target, depth);
        ++depth;
        break;
      case PSOP_COPY_K:
        for (KL_UINT32 k = 0; k < step.target; ++k) copy_row(depth - step.target + k, depth + k);
        depth += step.target;
        break;
      case PSOP_CONST:
      case PSOP_TRUE:
      case PSOP_FALSE: {
        const KL_FLOAT value = step.code == PSOP_CONST  ? step.value
                               : step.code == PSOP_TRUE ? 1.0f
                                                        : 0.0f;
        std::fill(stack[depth], stack[depth] + kLanes, value);
        ++depth;
        break;
      }
      case PSOP_ADD:
        LaneRows(stack[depth - 2], stack[depth - 1], [](KL_FLOAT a, KL_FLOAT b) { return a + b; });
        --depth;
        break;
      case PSOP_SUB:
        LaneRows(stack[depth - 2], stack[depth - 1], [](KL_FLOAT a, KL_FLOAT b) { return a - b; });
        --depth;
        break;
      case PSOP_MUL:
        LaneRows(stack[depth - 2], stack[depth - 1], [](KL_FLOAT a, KL_FLOAT b) { return a * b; });
        --depth;
        break;
      case PSOP_DIV:
        LaneRows(stack[depth - 2], stack[depth - 1], [](KL_FLOAT a, KL_FLOAT b) { return a / b; });
        --depth;
        break;
      case PSOP_POP:
        --depth;
        break;
      case PSOP_DUP:
        copy_row(depth - 1, depth);
        ++depth;
        break;
      case PSOP_EXCH:
        SwapLaneRows(stack[depth - 1], stack[depth - 2]);
        break;
      case PSOP_COPY: {
        const KL_INT32 n = ToInt(stack[--depth][0]);
        if (n >= 0 && static_cast<KL_UINT32>(n) <= depth && depth + n <= kStackSize) {
          for (KL_INT32 k = 0; k < n; ++k) copy_row(depth - n + k, depth + k);
          depth += n;
        }
        break;
      }
      case PSOP_INDEX: {
        const KL_INT32 n = ToInt(stack[--depth][0]);
        if (n >= 0 && static_cast<KL_UINT32>(n) < depth) {
          copy_row(depth - 1 - n, depth);
          ++depth;
        }
        break;
      }
      case PSOP_ROLL: {
        depth -= 2;
        const KL_FLOAT* counts = stack[depth];
        const KL_FLOAT* shifts = stack[depth + 1];
        bool same = true;
        for (KL_UINT32 l = 1; l < kLanes && same; ++l)
          same = counts[l] == counts[0] && shifts[l] == shifts[0];
        if (same) {
          // Usually constants: the rows move as a whole.
          KL_UINT32 order[kStackSize];
          for (KL_UINT32 d = 0; d < depth; ++d) order[d] = d;
          Roll(order, depth, ToInt(counts[0]), ToInt(shifts[0]));
          KL_UINT32 first = 0;
          while (first < depth && order[first] == first) ++first;
          KL_FLOAT moved[kStackSize][kLanes];
          for (KL_UINT32 d = first; d < depth; ++d)
            std::copy(stack[order[d]], stack[order[d]] + kLanes, moved[d]);
          for (KL_UINT32 d = first; d < depth; ++d)
            std::copy(moved[d], moved[d] + kLanes, stack[d]);
          break;
        }
        // The operands differ between lanes: each lane rolls alone.
        KL_FLOAT column[kStackSize];
        for (KL_UINT32 l = 0; l < kLanes; ++l) {
          for (KL_UINT32 d = 0; d < depth; ++d) column[d] = stack[d][l];
          Roll(column, depth, ToInt(counts[l]), ToInt(shifts[l]));
          for (KL_UINT32 d = 0; d < depth; ++d) stack[d][l] = column[d];
        }
        break;
      }
      default:
        if (kStackEffects[step.code].kind == kUnary) {
          KL_FLOAT* top = stack[depth - 1];
          switch (step.code) {
            // The common ones with the operator fixed, so that the loop
            // does not dispatch per lane.
            case PSOP_ABS:
              UnaryRow<PSOP_ABS>(top);
              break;
            case PSOP_NEG:
              UnaryRow<PSOP_NEG>(top);
              break;
            case PSOP_SIN:
              UnaryRow<PSOP_SIN>(top);
              break;
            case PSOP_COS:
              UnaryRow<PSOP_COS>(top);
              break;
            case PSOP_SQRT:
              UnaryRow<PSOP_SQRT>(top);
              break;
            case PSOP_FLOOR:
              UnaryRow<PSOP_FLOOR>(top);
              break;
            default:
              for (KL_UINT32 l = 0; l < kLanes; ++l) top[l] = Unary(step.code, top[l]);
              break;
          }
        } else if (kStackEffects[step.code].kind == kBinary) {
          KL_FLOAT* a = stack[depth - 2];
          const KL_FLOAT* b = stack[depth - 1];
          for (KL_UINT32 l = 0; l < kLanes; ++l) a[l] = Binary(step.code, a[l], b[l]);
          --depth;
        }
        break;
    }
  }
  const KL_UINT32 first = depth - result_count;
  if (result_count == 3) {
    // The usual RGB, without a loop over three per lane.
    for (KL_UINT32 l = 0; l < lanes; ++l, results += 3) {
      results[0] = stack[first][l];
      results[1] = stack[first + 1][l];
      results[2] = stack[first + 2][l];
    }
    return true;
  }
  for (KL_UINT32 l = 0; l < lanes; ++l) {
    for (KL_UINT32 k = 0; k < result_count; ++k)
      results[l * result_count + k] = stack[first + k][l];
  }
  return true;
}

bool CPDF_PSEngine::RunUnchecked(const std::vector<CPDF_PSProgram::Instruction>& code) {
  using namespace psengine_detail;
  const CPDF_PSProgram::Instruction* steps = code.data();
  const size_t size = code.size();
  // One past the top value.
  KL_FLOAT* sp = stack_ + count_;
  bool completed = true;
  size_t pc = 0;
  while (pc < size) {
    const CPDF_PSProgram::Instruction& step = steps[pc++];
    switch (step.code) {
      case PSOP_CONST:
        *sp++ = step.value;
        break;
      case PSOP_JUMP:
        pc = step.target;
        break;
      case PSOP_JUMP_IF_ZERO:
        if (!ToInt(*--sp)) pc = step.target;
        break;
      case PSOP_FAIL:
        completed = false;
        pc = size;
        break;
      case PSOP_ADD:
        sp[-2] = sp[-2] + sp[-1];
        --sp;
        break;
      case PSOP_SUB:
        sp[-2] = sp[-2] - sp[-1];
        --sp;
        break;
      case PSOP_MUL:
        sp[-2] = sp[-2] * sp[-1];
        --sp;
        break;
      case PSOP_DUP:
        *sp = sp[-1];
        ++sp;
        break;
      case PSOP_EXCH:
        std::swap(sp[-1], sp[-2]);
        break;
      case PSOP_POP:
        --sp;
        break;
      case PSOP_TRUE:
        *sp++ = 1.0f;
        break;
      case PSOP_FALSE:
        *sp++ = 0.0f;
        break;
      case PSOP_COPY: {
        const KL_INT32 n = ToInt(*--sp);
        sp = stack_ + Copy(stack_, static_cast<KL_UINT32>(sp - stack_), n);
        break;
      }
      case PSOP_INDEX: {
        const KL_INT32 n = ToInt(*--sp);
        sp = stack_ + Index(stack_, static_cast<KL_UINT32>(sp - stack_), n);
        break;
      }
      case PSOP_ROLL: {
        const KL_INT32 j = ToInt(sp[-1]);
        const KL_INT32 n = ToInt(sp[-2]);
        sp -= 2;
        Roll(stack_, static_cast<KL_UINT32>(sp - stack_), n, j);
        break;
      }
      case PSOP_ADD_K:
        sp[-1] = sp[-1] + step.value;
        break;
      case PSOP_SUB_K:
        sp[-1] = sp[-1] - step.value;
        break;
      case PSOP_MUL_K:
        sp[-1] = sp[-1] * step.value;
        break;
      case PSOP_DIV_K:
        sp[-1] = sp[-1] / step.value;
        break;
      case PSOP_BINARY_K:
        sp[-1] = Binary(static_cast<KL_INT32>(step.target), sp[-1], step.value);
        break;
      case PSOP_ROLL_K: {
        // Value i of the group moves `value` places up, wrapping round.
        const KL_UINT32 n = step.target;
        const KL_UINT32 shift = static_cast<KL_UINT32>(step.value);
        KL_FLOAT group[kStackSize];
        std::copy(sp - n, sp, group);
        KL_FLOAT* first = sp - n;
        for (KL_UINT32 i = 0, to = shift; i < n; ++i, to = to + 1 == n ? 0 : to + 1)
          first[to] = group[i];
        break;
      }
      case PSOP_INDEX_K:
        *sp = sp[-1 - static_cast<ptrdiff_t>(step.target)];
        ++sp;
        break;
      case PSOP_COPY_K:
        std::copy(sp - step.target, sp, sp);
        sp += step.target;
        break;
      default:
        // The code was proven to hold only operators below this point.
        if (kStackEffects[step.code].kind == kUnary) {
          sp[-1] = Unary(step.code, sp[-1]);
        } else if (kStackEffects[step.code].kind == kBinary) {
          sp[-2] = Binary(step.code, sp[-2], sp[-1]);
          --sp;
        }
        break;
    }
  }
  count_ = static_cast<KL_UINT32>(sp - stack_);
  return completed;
}

bool CPDF_PSEngine::Execute(const CPDF_PSProgram& program) {
  if (!program.code_.empty()) {
    if (static_cast<KL_INT32>(count_) == program.unchecked_depth_)
      return RunUnchecked(program.fused_code_.empty() ? program.code_ : program.fused_code_);
    return Run(program.code_);
  }
  const std::vector<CPDF_PSProgram::Item>& items = program.items_;
  for (size_t i = 0; i < items.size(); ++i) {
    const CPDF_PSProgram::Item& item = items[i];
    switch (item.code) {
      case PSOP_PROC:
        break;
      case PSOP_CONST:
        Push(item.value);
        break;
      case PSOP_IF: {
        if (i < 1 || items[i - 1].code != PSOP_PROC) return false;
        if (psengine_detail::ToInt(Pop())) Execute(*items[i - 1].block);
        break;
      }
      case PSOP_IFELSE: {
        if (i < 2 || items[i - 1].code != PSOP_PROC || items[i - 2].code != PSOP_PROC) {
          return false;
        }
        if (psengine_detail::ToInt(Pop())) {
          Execute(*items[i - 2].block);
        } else {
          Execute(*items[i - 1].block);
        }
        break;
      }
      default:
        DoOperator(item.code);
        break;
    }
  }
  return true;
}

void CPDF_PSEngine::DoOperator(KL_INT32 code) {
  using psengine_detail::ToInt;
  if (code < 0 || code >= kPSOperatorCount) return;
  const psengine_detail::OperatorKind kind = psengine_detail::kStackEffects[code].kind;
  if (kind == psengine_detail::kUnary) {
    Push(psengine_detail::Unary(code, Pop()));
    return;
  }
  if (kind == psengine_detail::kBinary) {
    const KL_FLOAT b = Pop();
    const KL_FLOAT a = Pop();
    Push(psengine_detail::Binary(code, a, b));
    return;
  }
  KL_FLOAT a, b;
  switch (code) {
    case PSOP_TRUE:
      Push(1.0f);
      break;
    case PSOP_FALSE:
      Push(0.0f);
      break;
    case PSOP_POP:
      Pop();
      break;
    case PSOP_EXCH:
      b = Pop();
      a = Pop();
      Push(b);
      Push(a);
      break;
    case PSOP_DUP:
      a = Pop();
      Push(a);
      Push(a);
      break;
    // The operand is popped before the count is read: in one expression the
    // compiler may read the count first, and "index" on a full stack would
    // then write past its end.
    case PSOP_COPY: {
      const KL_INT32 n = ToInt(Pop());
      count_ = psengine_detail::Copy(stack_, count_, n);
      break;
    }
    case PSOP_INDEX: {
      const KL_INT32 n = ToInt(Pop());
      count_ = psengine_detail::Index(stack_, count_, n);
      break;
    }
    case PSOP_ROLL: {
      const KL_INT32 j = ToInt(Pop());
      const KL_INT32 n = ToInt(Pop());
      psengine_detail::Roll(stack_, count_, n, j);
      break;
    }
    default:
      // cvr, and "if" and "ifelse" outside the flat code.
      break;
  }
}
