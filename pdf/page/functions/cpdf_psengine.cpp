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
KL_INT32 ToInt(KL_FLOAT value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<KL_INT32>(value);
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

bool CPDF_PSEngine::Execute(const CPDF_PSProgram& program) {
  if (!program.code_.empty()) return Run(program.code_);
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
  KL_FLOAT a, b;
  switch (code) {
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
    case PSOP_DIV:
      b = Pop();
      a = Pop();
      Push(a / b);
      break;
    case PSOP_IDIV:
    case PSOP_MOD: {
      // In 64 bits, so that the smallest integer divided by -1 has its
      // value; a divisor of 0 gives 0 rather than a trap.
      const KL_INT64 divisor = ToInt(Pop());
      const KL_INT64 dividend = ToInt(Pop());
      if (divisor == 0) {
        Push(0);
      } else {
        Push(static_cast<KL_FLOAT>(code == PSOP_IDIV ? dividend / divisor : dividend % divisor));
      }
      break;
    }
    case PSOP_NEG:
      Push(-Pop());
      break;
    case PSOP_ABS:
      Push(std::fabs(Pop()));
      break;
    case PSOP_CEILING:
      Push(std::ceil(Pop()));
      break;
    case PSOP_FLOOR:
      Push(std::floor(Pop()));
      break;
    case PSOP_ROUND:
      a = Pop();
      // Every float this large is already a whole number.
      Push(std::fabs(a) >= 8388608.0f ? a : static_cast<KL_FLOAT>(KL_Round(a)));
      break;
    case PSOP_TRUNCATE:
    case PSOP_CVI:
      Push(static_cast<KL_FLOAT>(ToInt(Pop())));
      break;
    case PSOP_SQRT:
      Push(std::sqrt(Pop()));
      break;
    case PSOP_SIN:
      Push(std::sin(Pop() * psengine_detail::kDegreesToRadians));
      break;
    case PSOP_COS:
      Push(std::cos(Pop() * psengine_detail::kDegreesToRadians));
      break;
    case PSOP_ATAN: {
      b = Pop();
      a = Pop();
      double angle = std::atan2(a, b) * psengine_detail::kRadiansToDegrees;
      if (angle < 0) angle += 360;
      KL_FLOAT result = static_cast<KL_FLOAT>(angle);
      // A tiny negative angle rounds up to 360 in float.
      Push(result >= 360.0f ? 0.0f : result);
      break;
    }
    case PSOP_EXP:
      b = Pop();
      a = Pop();
      Push(std::pow(a, b));
      break;
    case PSOP_LN:
      Push(std::log(Pop()));
      break;
    case PSOP_LOG:
      Push(std::log10(Pop()));
      break;
    case PSOP_CVR:
      break;
    case PSOP_EQ:
      b = Pop();
      a = Pop();
      Push(a == b ? 1.0f : 0.0f);
      break;
    case PSOP_NE:
      b = Pop();
      a = Pop();
      Push(a != b ? 1.0f : 0.0f);
      break;
    case PSOP_GT:
      b = Pop();
      a = Pop();
      Push(a > b ? 1.0f : 0.0f);
      break;
    case PSOP_GE:
      b = Pop();
      a = Pop();
      Push(a >= b ? 1.0f : 0.0f);
      break;
    case PSOP_LT:
      b = Pop();
      a = Pop();
      Push(a < b ? 1.0f : 0.0f);
      break;
    case PSOP_LE:
      b = Pop();
      a = Pop();
      Push(a <= b ? 1.0f : 0.0f);
      break;
    case PSOP_AND:
    case PSOP_OR:
    case PSOP_XOR: {
      const KL_INT32 y = ToInt(Pop());
      const KL_INT32 x = ToInt(Pop());
      const KL_INT32 r = code == PSOP_AND ? (x & y) : code == PSOP_OR ? (x | y) : (x ^ y);
      Push(static_cast<KL_FLOAT>(r));
      break;
    }
    case PSOP_NOT:
      Push(ToInt(Pop()) == 0 ? 1.0f : 0.0f);
      break;
    case PSOP_BITSHIFT: {
      const KL_INT64 shift = ToInt(Pop());
      const KL_INT32 value = ToInt(Pop());
      KL_INT32 r = value;
      if (shift > 0) {
        r = static_cast<KL_INT32>(static_cast<KL_UINT32>(value) << (shift & 31));
      } else if (shift < 0) {
        r = value >> ((-shift) & 31);
      }
      Push(static_cast<KL_FLOAT>(r));
      break;
    }
    case PSOP_TRUE:
      Push(1.0f);
      break;
    case PSOP_FALSE:
      Push(0.0f);
      break;
    case PSOP_IF:
    case PSOP_IFELSE:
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
    case PSOP_COPY: {
      const KL_INT32 n = ToInt(Pop());
      // A negative n, or one reaching below the stack or past its top, does
      // nothing more.
      if (n < 0 || static_cast<KL_UINT32>(n) > count_ ||
          count_ + static_cast<KL_UINT32>(n) > kStackSize) {
        break;
      }
      std::copy(stack_ + count_ - n, stack_ + count_, stack_ + count_);
      count_ += n;
      break;
    }
    case PSOP_INDEX: {
      const KL_INT32 n = ToInt(Pop());
      if (n >= 0 && static_cast<KL_UINT32>(n) < count_) Push(stack_[count_ - 1 - n]);
      break;
    }
    case PSOP_ROLL: {
      const KL_INT64 j = ToInt(Pop());
      const KL_INT64 n = ToInt(Pop());
      if (count_ == 0 || n <= 0 || n > static_cast<KL_INT64>(count_)) break;
      const KL_INT64 shift = ((j % n) + n) % n;
      KL_FLOAT* last = stack_ + count_;
      std::rotate(last - n, last - shift, last);
      break;
    }
    default:
      break;
  }
}
