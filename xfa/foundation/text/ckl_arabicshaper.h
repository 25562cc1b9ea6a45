// Contextual forms of Arabic letters for the two break engines.
#ifndef XFA_FOUNDATION_TEXT_CKL_ARABICSHAPER_H_
#define XFA_FOUNDATION_TEXT_CKL_ARABICSHAPER_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

// What the shaper reads of a character record: any record type with these
// two fields (the break engines' character records) can be shaped.
struct KL_ShapingChar {
  char16_t char_code;
  KL_UINT32 char_props;
};

class CKL_ArabicShaper : public CKL_Object {
 public:
  void Release() { delete this; }
  // The type is one of the Arabic ones (alef and above).
  bool IsArabicChar(char16_t c) const;
  bool IsPresentationForm(char16_t c) const;
  // The form of current between its neighbours (null: none). Records need
  // char_code and char_props. U+FEFF stands for an alef drawn inside the lam
  // before it.
  template <typename Record>
  char16_t GetShapedChar(const Record* current, const Record* previous, const Record* next) const {
    return Shape(Read(current), Read(previous), Read(next));
  }
  char16_t GetShapedCharCode(char16_t current, char16_t previous, char16_t next) const;

 private:
  template <typename Record>
  static KL_ShapingChar Read(const Record* record) {
    if (!record) return {0xFEFF, 0};
    return {record->char_code, record->char_props};
  }
  static char16_t Shape(KL_ShapingChar current, KL_ShapingChar previous, KL_ShapingChar next);
};

// Returns an owned shaper, or null when memory fails; release with
// Release().
CKL_ArabicShaper* KL_CreateArabicShaper();

#endif  // XFA_FOUNDATION_TEXT_CKL_ARABICSHAPER_H_
