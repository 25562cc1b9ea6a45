// A compiled piece of FormCalc: the instruction words of the script body or
// of one function, with the pools its operands index.
#ifndef XFA_FORMCALC_CFORMCALC_CODEUNIT_H_
#define XFA_FORMCALC_CFORMCALC_CODEUNIT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "xfa/formcalc/cformcalc_string.h"

class CFormcalc_Object;

class CFormcalc_CodeUnit {
 public:
  // A fresh slot range as an operand (index * 16); slots are never reused
  // within a unit, and slot 0 is never handed out.
  uint32_t AllocSlots(int count);
  // Appends the first word (opcode, line) and the operands.
  void Emit(int line, uint16_t opcode, std::initializer_list<uint32_t> operands);
  // A double operand as its two words, low word first.
  static uint32_t DoubleLow(double value);
  static uint32_t DoubleHigh(double value);
  size_t Position() const { return words.size(); }
  // Writes target - p into the offset operand of the jump at p.
  void PatchJump(size_t p, size_t target);
  // Indexes of new pool entries (each use gets its own copy).
  uint32_t AddName(std::u16string_view name);
  uint32_t AddString(std::u16string_view text);

  // Instruction words: opcode in the low 16 bits of the first word, the
  // source line in the high 16 bits, then the operand words.
  std::vector<uint32_t> words;
  // Frame size in value slots; slot 0 is never used.
  int slot_count = 1;
  // Name, string and object operands are indexes into these.
  std::vector<std::u16string> names;
  std::vector<CFormcalc_String> strings;
  std::vector<CFormcalc_Object*> objects;  // borrowed

 private:
  int next_free_ = 1;
};

#endif  // XFA_FORMCALC_CFORMCALC_CODEUNIT_H_
