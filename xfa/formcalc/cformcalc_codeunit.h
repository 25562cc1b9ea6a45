// A compiled piece of FormCalc: the instruction words of the script body or
// of one function, with the pools its operands index.
#ifndef XFA_FORMCALC_CFORMCALC_CODEUNIT_H_
#define XFA_FORMCALC_CFORMCALC_CODEUNIT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "xfa/formcalc/cformcalc_string.h"

class CFormcalc_Object;

class CFormcalc_CodeUnit {
 public:
  // Instruction words: opcode in the low 16 bits of the first word, the
  // source line in the high 16 bits, then the operand words.
  std::vector<uint32_t> words;
  // Frame size in value slots; slot 0 is never used.
  int slot_count = 1;
  // Name, string and object operands are indexes into these.
  std::vector<std::u16string> names;
  std::vector<CFormcalc_String> strings;
  std::vector<CFormcalc_Object*> objects;  // borrowed
};

#endif  // XFA_FORMCALC_CFORMCALC_CODEUNIT_H_
