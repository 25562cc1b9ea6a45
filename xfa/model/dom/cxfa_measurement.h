// The packed form of every measurement attribute: unit code in bits 0-3,
// signed thousandths of the unit in bits 4-31.
#ifndef XFA_MODEL_DOM_CXFA_MEASUREMENT_H_
#define XFA_MODEL_DOM_CXFA_MEASUREMENT_H_

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

enum XFA_Unit : KL_INT32 {
  XFA_UNIT_None = 0,
  XFA_UNIT_Percent = 1,
  XFA_UNIT_Angle = 2,
  XFA_UNIT_Em = 3,
  XFA_UNIT_Pt = 4,
  XFA_UNIT_In = 5,
  XFA_UNIT_Pc = 6,
  XFA_UNIT_Cm = 7,
  XFA_UNIT_Mm = 8,
  XFA_UNIT_Mp = 9,
};

// "mm", "pt", "in", "cm", "pc", "mp", "em" and "%"; anything else is none.
XFA_Unit XFA_GetUnitFromString(CKL_WideStringView unit);

class CXFA_Measurement {
 public:
  CXFA_Measurement() = default;
  explicit CXFA_Measurement(KL_INT32 word) : word_(word) {}
  CXFA_Measurement(KL_INT32 thousandths, XFA_Unit unit) { Set(thousandths, unit); }

  // Empty text gives the word 0; a leading "=" is skipped. The number is
  // scaled by the float just below 1000 and truncated, which is how stored
  // files were written: "10pt" keeps 9999 thousandths.
  void Parse(CKL_WideStringView text);

  // "%f" followed by the unit text. False (with the bare number) for no
  // unit and for angles.
  bool ToString(CKL_WideString& text) const;

  // The value in another unit through points. False (and 0) when either
  // unit has no fixed relation to points and they differ.
  bool ToUnit(XFA_Unit unit, KL_FLOAT& value) const;

  KL_INT32 GetWord() const { return word_; }
  XFA_Unit GetUnit() const { return static_cast<XFA_Unit>(word_ & 0xF); }
  KL_INT32 GetThousandths() const { return word_ >> 4; }
  KL_FLOAT GetValue() const { return static_cast<KL_FLOAT>(GetThousandths()) * 0.001f; }

 private:
  void Set(KL_INT32 thousandths, XFA_Unit unit) {
    // Only the low 28 bits of the thousandths survive, as in stored words.
    word_ = static_cast<KL_INT32>((static_cast<KL_UINT32>(thousandths) << 4) |
                                  (static_cast<KL_UINT32>(unit) & 0xF));
  }

  KL_INT32 word_ = 0;
};

#endif  // XFA_MODEL_DOM_CXFA_MEASUREMENT_H_
