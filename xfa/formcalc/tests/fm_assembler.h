// A small assembler for interpreter tests, driven by the opcode table.
//
// One instruction per line: an optional "label:", an optional "@line", the
// opcode name, then operands separated by blanks or commas, each read by the
// operand kind the table gives: slots "r3", names as bare words, strings in
// double quotes, object indexes and counts as integers, doubles as numbers
// (also "nan", "inf", "-inf"), offsets as label names. "WORD n" emits a raw
// word. Lines starting with "#" are comments.
#ifndef XFA_FORMCALC_TESTS_FM_ASSEMBLER_H_
#define XFA_FORMCALC_TESTS_FM_ASSEMBLER_H_

#include <string>

#include "xfa/formcalc/cformcalc_codeunit.h"

// Fills unit from the text; false with *error set on a malformed line.
bool FM_Assemble(const std::string& text, CFormcalc_CodeUnit* unit, std::string* error);

// Assembles or fails the running test.
CFormcalc_CodeUnit FM_AssembleOrDie(const std::string& text);

std::u16string U16(const std::string& text);
std::string U8(std::u16string_view text);

#endif  // XFA_FORMCALC_TESTS_FM_ASSEMBLER_H_
