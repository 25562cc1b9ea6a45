#include "xfa/formcalc/cformcalc_codeunit.h"

#include <algorithm>
#include <cstring>

#include "xfa/formcalc/fm_opcodes.h"

uint32_t CFormcalc_CodeUnit::AllocSlots(int count) {
  int slot = next_free_;
  next_free_ += count;
  slot_count = std::max(slot_count, next_free_);
  return static_cast<uint32_t>(slot) * FM_SLOT_BYTES;
}

void CFormcalc_CodeUnit::Emit(int line, uint16_t opcode, std::initializer_list<uint32_t> operands) {
  words.push_back(static_cast<uint32_t>(opcode) | (static_cast<uint32_t>(line & 0xFFFF) << 16));
  words.insert(words.end(), operands.begin(), operands.end());
}

uint32_t CFormcalc_CodeUnit::DoubleLow(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return static_cast<uint32_t>(bits);
}

uint32_t CFormcalc_CodeUnit::DoubleHigh(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return static_cast<uint32_t>(bits >> 32);
}

void CFormcalc_CodeUnit::PatchJump(size_t p, size_t target) {
  if (p + 1 < words.size()) {
    words[p + 1] = static_cast<uint32_t>(static_cast<int32_t>(target) - static_cast<int32_t>(p));
  }
}

uint32_t CFormcalc_CodeUnit::AddName(std::u16string_view name) {
  names.emplace_back(name);
  return static_cast<uint32_t>(names.size() - 1);
}

uint32_t CFormcalc_CodeUnit::AddString(std::u16string_view text) {
  strings.emplace_back(text);
  return static_cast<uint32_t>(strings.size() - 1);
}
