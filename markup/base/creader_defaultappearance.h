// CReader_DefaultAppearance: reader and writer of a default appearance ("DA")
// string such as "/Helv 12 Tf 0 g". It keeps its own copy of the string and
// reads it as words (a hex or literal string is one word); an operator is
// found with the words before it as its operands, and its "operator text"
// is those operand words and the operator word as they stand. Numbers are
// written in the base library's float form, whatever the locale.
#ifndef MARKUP_BASE_CREADER_DEFAULTAPPEARANCE_H_
#define MARKUP_BASE_CREADER_DEFAULTAPPEARANCE_H_

#include <cstdint>

#include "base/ckl_bytestring.h"

// Colour kinds of GetColor and SetColor.
enum : int32_t {
  kDAColorGray = 1,
  kDAColorRGB = 2,
  kDAColorCMYK = 3,
};

class CReader_DefaultAppearance {
 public:
  CReader_DefaultAppearance() = default;
  explicit CReader_DefaultAppearance(const CKL_ByteString& text) : text_(text) {}

  CKL_ByteString GetString() const { return text_; }
  void SetString(const CKL_ByteString& text) { text_ = text; }

  // Whether the operator occurs with that many words before it.
  bool HasOperator(const char* name, int32_t operands) const;
  // The index-th operand word (from 0); empty when the index is outside
  // 0..operands - 1 or the operator is absent.
  CKL_ByteString GetOperand(const char* name, int32_t operands, int32_t index) const;
  // The operator text as it stands (first operand to the end of the
  // operator word); empty when the operator is absent.
  CKL_ByteString GetOperatorText(const char* name, int32_t operands) const;

  // The "Tf" name without its slash and its size; empty and 0 without one.
  void GetFont(CKL_ByteString& name, float& size) const;
  // An empty name changes nothing; the new "/Name size Tf" replaces the
  // old one from its name on, or is appended.
  void SetFont(const CKL_ByteString& name, float size);

  // A gray, RGB or CMYK colour operator of the side (stroking with stroke).
  bool HasColor(bool stroke) const;
  // The side's first colour operator (gray, RGB, CMYK) with its operands,
  // joined by single blanks; empty without one.
  CKL_ByteString GetColorText(bool stroke) const;
  // The first found in the order gray, RGB, CMYK: its kind and 0x00BBGGRR.
  // Both stay as they were without one.
  void GetColor(uint32_t& color, int32_t& kind, bool stroke) const;
  // Writes " operands operator" of the kind in place of the side's colour
  // operator text that GetColor finds (as it stands in the string), or
  // appends it: gray 0.3 R + 0.59 G + 0.11 B ("g"/"G"), RGB ("rg"/"RG"),
  // CMYK 1 - R, 1 - G, 1 - B with k their smallest ("k"/"K"). Any other
  // kind writes RGB.
  void SetColor(uint32_t color, int32_t kind, bool stroke);

  // "Tz": value stays with an empty string, else 100 or the operand.
  void GetHorzScale(float& value) const;
  void SetHorzScale(float value);
  // "Tc": as GetHorzScale with 0 for 100.
  void GetCharSpace(float& value) const;
  // Also turns every two consecutive blanks of the string into one.
  void SetCharSpace(float value);
  // "Tl": as GetCharSpace.
  void GetLineLeading(float& value) const;
  void SetLineLeading(float value);

 private:
  // Offsets of the operator text; false when the operator is absent.
  bool FindOperatorText(const char* name, int32_t operands, int32_t& start, int32_t& end) const;
  void GetNumber(const char* name, float default_value, float& value) const;
  void SetNumber(const char* name, float value);
  void ReplaceOrAppend(const char* name, int32_t operands, const CKL_ByteString& text);

  CKL_ByteString text_;
};

#endif  // MARKUP_BASE_CREADER_DEFAULTAPPEARANCE_H_
