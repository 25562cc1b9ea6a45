// The instruction set of the FormCalc interpreter: one table read by the
// interpreter, the code generator and the listing.
#ifndef XFA_FORMCALC_FM_OPCODES_H_
#define XFA_FORMCALC_FM_OPCODES_H_

#include <array>
#include <cstdint>
#include <string>

class CFormcalc_CodeUnit;

enum FM_Opcode : uint16_t {
  FM_OPC_STOP = 0,
  FM_OPC_NOP = 1,
  FM_OPC_END = 2,
  FM_OPC_NOP_END = 3,
  FM_OPC_PUSH_SCOPE = 4,
  FM_OPC_POP_SCOPE = 5,
  FM_OPC_DECLARE = 6,
  FM_OPC_MOVE = 8,
  FM_OPC_LOAD_NUMBER = 9,
  FM_OPC_LOAD_BOOLEAN = 11,
  FM_OPC_LOAD_STRING = 12,
  FM_OPC_LOAD_NULL = 13,
  FM_OPC_LOAD_OBJECT = 14,
  FM_OPC_CALL = 15,
  FM_OPC_CALL_METHOD = 16,
  FM_OPC_JUMP_IF_FALSE = 17,
  FM_OPC_JUMP_IF_TRUE = 18,
  FM_OPC_JUMP = 19,
  FM_OPC_SET_RESULT = 20,
  FM_OPC_LOAD_NAME_BASE = 21,
  FM_OPC_LOAD_NAME = 22,
  FM_OPC_GET_MEMBER = 23,
  FM_OPC_GET_MEMBER_DOTDOT = 24,
  FM_OPC_GET_MEMBER_HASH = 25,
  FM_OPC_GET_ALL = 26,
  FM_OPC_STORE_NAME = 27,
  FM_OPC_SET_MEMBER = 28,
  FM_OPC_SET_MEMBER_DOTDOT = 29,
  FM_OPC_SET_MEMBER_HASH = 30,
  FM_OPC_SET_ALL = 31,
  FM_OPC_SET_ACCESSOR = 32,
  FM_OPC_TAKE_ACCESSOR = 33,
  FM_OPC_ADD = 34,
  FM_OPC_SUB = 35,
  FM_OPC_MUL = 36,
  FM_OPC_DIV = 37,
  FM_OPC_OR = 38,
  FM_OPC_AND = 39,
  FM_OPC_GT = 40,
  FM_OPC_LT = 41,
  FM_OPC_GE = 42,
  FM_OPC_LE = 43,
  FM_OPC_EQ = 44,
  FM_OPC_NE = 45,
  FM_OPC_PLUS = 46,
  FM_OPC_NEGATE = 47,
  FM_OPC_NOT = 48,
  FM_OPC_RESOLVE = 49,
  FM_OPC_RESOLVE_DOTDOT = 50,
  FM_OPC_RESOLVE_HASH = 51,
  FM_OPC_PRINT = 52,
};

constexpr int FM_OPCODE_COUNT = 53;

enum class FM_Operand : uint8_t {
  kNone,
  kSlot,    // byte offset of a frame slot: index * 16
  kName,    // index into the unit's names
  kString,  // index into the unit's strings
  kObject,  // index into the unit's objects
  kDouble,  // two words, low word first
  kOffset,  // signed words from the instruction's first word
  kCount,   // argument count; that many slots follow at the end
};

struct FM_OpcodeInfo {
  const char* name;  // null: not an instruction the interpreter runs
  int length;        // words with the first, without the counted slots
  std::array<FM_Operand, 6> operands;
};

// Indexed by opcode.
extern const std::array<FM_OpcodeInfo, FM_OPCODE_COUNT> kFM_Opcodes;

// Size of a slot operand unit: slot index times this.
constexpr uint32_t FM_SLOT_BYTES = 16;

// The length in words of the instruction at pos, its counted slots
// included; 0 when it is not valid or runs past the end of the words.
int FM_InstructionLength(const CFormcalc_CodeUnit& unit, size_t pos);

// One line per instruction, operands decoded, as UTF-8.
std::string FM_ListCode(const CFormcalc_CodeUnit& unit);

#endif  // XFA_FORMCALC_FM_OPCODES_H_
