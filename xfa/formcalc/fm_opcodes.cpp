#include "xfa/formcalc/fm_opcodes.h"

#include <cstdio>
#include <cstring>

#include "xfa/formcalc/cformcalc_codeunit.h"
#include "xfa/formcalc/fm_numtext.h"

namespace fm_opcodes {

using O = FM_Operand;
constexpr FM_OpcodeInfo kInvalid = {nullptr, 1, {}};
constexpr FM_OpcodeInfo Op(const char* name, int length, std::array<FM_Operand, 6> operands = {}) {
  return {name, length, operands};
}
constexpr FM_OpcodeInfo Binary(const char* name) {
  return Op(name, 4, {O::kSlot, O::kSlot, O::kSlot});
}
constexpr FM_OpcodeInfo Member(const char* name) {
  return Op(name, 4, {O::kSlot, O::kName, O::kSlot});
}
constexpr FM_OpcodeInfo Resolve(const char* name) {
  return Op(name, 7, {O::kSlot, O::kName, O::kSlot, O::kSlot, O::kSlot, O::kSlot});
}

}  // namespace fm_opcodes

const std::array<FM_OpcodeInfo, FM_OPCODE_COUNT> kFM_Opcodes = [] {
  using namespace fm_opcodes;
  std::array<FM_OpcodeInfo, FM_OPCODE_COUNT> table{};
  table.fill(kInvalid);
  table[FM_OPC_STOP] = Op("STOP", 1);
  table[FM_OPC_NOP] = Op("NOP", 1);
  table[FM_OPC_END] = Op("END", 1);
  table[FM_OPC_NOP_END] = Op("NOP_END", 1);
  table[FM_OPC_PUSH_SCOPE] = Op("PUSH_SCOPE", 1);
  table[FM_OPC_POP_SCOPE] = Op("POP_SCOPE", 1);
  table[FM_OPC_DECLARE] = Op("DECLARE", 2, {O::kName});
  table[FM_OPC_MOVE] = Op("MOVE", 3, {O::kSlot, O::kSlot});
  table[FM_OPC_LOAD_NUMBER] = Op("LOAD_NUMBER", 4, {O::kSlot, O::kDouble});
  table[FM_OPC_LOAD_BOOLEAN] = Op("LOAD_BOOLEAN", 4, {O::kSlot, O::kDouble});
  table[FM_OPC_LOAD_STRING] = Op("LOAD_STRING", 3, {O::kSlot, O::kString});
  table[FM_OPC_LOAD_NULL] = Op("LOAD_NULL", 2, {O::kSlot});
  table[FM_OPC_LOAD_OBJECT] = Op("LOAD_OBJECT", 3, {O::kSlot, O::kObject});
  table[FM_OPC_CALL] = Op("CALL", 4, {O::kName, O::kCount, O::kSlot});
  table[FM_OPC_CALL_METHOD] = Op("CALL_METHOD", 5, {O::kSlot, O::kName, O::kCount, O::kSlot});
  table[FM_OPC_JUMP_IF_FALSE] = Op("JUMP_IF_FALSE", 3, {O::kOffset, O::kSlot});
  table[FM_OPC_JUMP_IF_TRUE] = Op("JUMP_IF_TRUE", 3, {O::kOffset, O::kSlot});
  table[FM_OPC_JUMP] = Op("JUMP", 2, {O::kOffset});
  table[FM_OPC_SET_RESULT] = Op("SET_RESULT", 2, {O::kSlot});
  table[FM_OPC_LOAD_NAME_BASE] = Op("LOAD_NAME_BASE", 3, {O::kSlot, O::kName});
  table[FM_OPC_LOAD_NAME] = Op("LOAD_NAME", 3, {O::kSlot, O::kName});
  table[FM_OPC_GET_MEMBER] = Member("GET_MEMBER");
  table[FM_OPC_GET_MEMBER_DOTDOT] = Member("GET_MEMBER_DOTDOT");
  table[FM_OPC_GET_MEMBER_HASH] = Member("GET_MEMBER_HASH");
  table[FM_OPC_GET_ALL] = Op("GET_ALL", 3, {O::kSlot, O::kSlot});
  table[FM_OPC_STORE_NAME] = Op("STORE_NAME", 3, {O::kSlot, O::kName});
  table[FM_OPC_SET_MEMBER] = Member("SET_MEMBER");
  table[FM_OPC_SET_MEMBER_DOTDOT] = Member("SET_MEMBER_DOTDOT");
  table[FM_OPC_SET_MEMBER_HASH] = Member("SET_MEMBER_HASH");
  table[FM_OPC_SET_ALL] = Member("SET_ALL");
  table[FM_OPC_SET_ACCESSOR] = Op("SET_ACCESSOR", 4, {O::kSlot, O::kSlot, O::kName});
  table[FM_OPC_TAKE_ACCESSOR] = Op("TAKE_ACCESSOR", 4, {O::kSlot, O::kSlot, O::kName});
  table[FM_OPC_ADD] = Binary("ADD");
  table[FM_OPC_SUB] = Binary("SUB");
  table[FM_OPC_MUL] = Binary("MUL");
  table[FM_OPC_DIV] = Binary("DIV");
  table[FM_OPC_OR] = Binary("OR");
  table[FM_OPC_AND] = Binary("AND");
  table[FM_OPC_GT] = Binary("GT");
  table[FM_OPC_LT] = Binary("LT");
  table[FM_OPC_GE] = Binary("GE");
  table[FM_OPC_LE] = Binary("LE");
  table[FM_OPC_EQ] = Binary("EQ");
  table[FM_OPC_NE] = Binary("NE");
  table[FM_OPC_PLUS] = Op("PLUS", 3, {O::kSlot, O::kSlot});
  table[FM_OPC_NEGATE] = Op("NEGATE", 3, {O::kSlot, O::kSlot});
  table[FM_OPC_NOT] = Op("NOT", 3, {O::kSlot, O::kSlot});
  table[FM_OPC_RESOLVE] = Resolve("RESOLVE");
  table[FM_OPC_RESOLVE_DOTDOT] = Resolve("RESOLVE_DOTDOT");
  table[FM_OPC_RESOLVE_HASH] = Resolve("RESOLVE_HASH");
  table[FM_OPC_PRINT] = Op("PRINT", 2, {O::kSlot});
  return table;
}();

int FM_InstructionLength(const CFormcalc_CodeUnit& unit, size_t pos) {
  if (pos >= unit.words.size()) return 0;
  uint16_t opcode = unit.words[pos] & 0xFFFF;
  if (opcode >= FM_OPCODE_COUNT || !kFM_Opcodes[opcode].name) return 0;
  const FM_OpcodeInfo& info = kFM_Opcodes[opcode];
  int64_t length = info.length;
  for (int i = 0; i < 6; ++i) {
    if (info.operands[i] != FM_Operand::kCount) continue;
    if (pos + 1 + i >= unit.words.size()) return 0;
    uint32_t count = unit.words[pos + 1 + i];
    length += count;
  }
  if (length > static_cast<int64_t>(unit.words.size() - pos)) return 0;
  return static_cast<int>(length);
}

namespace fm_opcodes {

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) {
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  return out;
}

std::string Slot(uint32_t word) {
  if (word % FM_SLOT_BYTES) return "r?" + std::to_string(word);
  return "r" + std::to_string(word / FM_SLOT_BYTES);
}

std::string Pooled(uint32_t index, size_t size, const char* prefix) {
  return index < size ? std::string() : std::string(prefix) + "?" + std::to_string(index);
}

}  // namespace fm_opcodes

std::string FM_ListCode(const CFormcalc_CodeUnit& unit) {
  using fm_opcodes::Utf8;
  std::string out;
  size_t pos = 0;
  while (pos < unit.words.size()) {
    uint32_t first = unit.words[pos];
    uint16_t opcode = first & 0xFFFF;
    char head[32];
    std::snprintf(head, sizeof(head), "%04zu (%u) ", pos, first >> 16);
    out += head;
    int length = FM_InstructionLength(unit, pos);
    if (length == 0) {
      out += "invalid " + std::to_string(opcode) + "\n";
      ++pos;
      continue;
    }
    const FM_OpcodeInfo& info = kFM_Opcodes[opcode];
    out += info.name;
    size_t word = pos + 1;
    const char* separator = " ";
    uint32_t counted = 0;
    for (FM_Operand operand : info.operands) {
      if (operand == FM_Operand::kNone) break;
      out += separator;
      separator = ", ";
      uint32_t value = unit.words[word];
      switch (operand) {
        case FM_Operand::kSlot:
          out += fm_opcodes::Slot(value);
          break;
        case FM_Operand::kName:
          out += value < unit.names.size() ? Utf8(unit.names[value])
                                           : fm_opcodes::Pooled(value, 0, "name");
          break;
        case FM_Operand::kString:
          out += value < unit.strings.size() ? "\"" + Utf8(unit.strings[value].View()) + "\""
                                             : fm_opcodes::Pooled(value, 0, "string");
          break;
        case FM_Operand::kObject:
          out += "object " + std::to_string(value);
          break;
        case FM_Operand::kDouble: {
          uint64_t bits = value | (static_cast<uint64_t>(unit.words[word + 1]) << 32);
          double number;
          std::memcpy(&number, &bits, sizeof(number));
          out += Utf8(FM_FormatNumber(number));
          ++word;
          break;
        }
        case FM_Operand::kOffset: {
          char target[24];
          std::snprintf(target, sizeof(target), "-> %04lld",
                        static_cast<long long>(pos) + static_cast<int32_t>(value));
          out += target;
          break;
        }
        case FM_Operand::kCount:
          out += std::to_string(value);
          counted = value;
          break;
        case FM_Operand::kNone:
          break;
      }
      ++word;
    }
    for (uint32_t i = 0; i < counted; ++i) out += ", " + fm_opcodes::Slot(unit.words[word + i]);
    out += "\n";
    pos += length;
  }
  return out;
}
