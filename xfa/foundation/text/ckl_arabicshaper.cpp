#include "xfa/foundation/text/ckl_arabicshaper.h"

#include "xfa/foundation/text/kl_charprops.h"

namespace arabic_shaper_detail {

constexpr char16_t kLam = 0x0644;

// The joining type the shaping rules see: only letters of U+0622..U+06D5 of
// the alef, right-joining and dual-joining types join; a missing neighbour
// (U+FEFF with no properties) does not.
KL_UINT32 JoiningType(const KL_ShapingChar& c) {
  const KL_UINT32 type = c.char_props & KL_CHARTYPE_MASK;
  if (c.char_code < 0x0622 || c.char_code > 0x06D5 || type > 0x4FFF) return 0;
  return type;
}

bool Joins(KL_UINT32 type) { return type >= KL_CHARTYPE_ARABIC_ALEF; }

enum Form { kIsolated, kFinal, kInitial, kMedial };

char16_t FormOf(char16_t c, Form form) {
  const char16_t* forms = KL_GetArabicForms(c);
  return forms ? forms[form] : c;
}

}  // namespace arabic_shaper_detail

CKL_ArabicShaper* KL_CreateArabicShaper() { return new CKL_ArabicShaper; }

bool CKL_ArabicShaper::IsArabicChar(char16_t c) const {
  return (KL_GetCharProps(c) & KL_CHARTYPE_MASK) >= KL_CHARTYPE_ARABIC_ALEF;
}

bool CKL_ArabicShaper::IsPresentationForm(char16_t c) const {
  return (KL_GetCharProps(c) & KL_CHARTYPE_MASK) == KL_CHARTYPE_ARABIC_FORM;
}

char16_t CKL_ArabicShaper::GetShapedCharCode(char16_t current, char16_t previous,
                                             char16_t next) const {
  const KL_ShapingChar records[3] = {{current, KL_GetCharProps(current)},
                                     {previous, KL_GetCharProps(previous)},
                                     {next, KL_GetCharProps(next)}};
  return GetShapedChar(&records[0], &records[1], &records[2]);
}

char16_t CKL_ArabicShaper::Shape(KL_ShapingChar current, KL_ShapingChar previous,
                                 KL_ShapingChar next) {
  using namespace arabic_shaper_detail;
  const KL_UINT32 type = JoiningType(current);
  const KL_UINT32 previous_type = JoiningType(previous);
  const KL_UINT32 next_type = JoiningType(next);
  if (type != KL_CHARTYPE_ARABIC_ALEF && type != KL_CHARTYPE_ARABIC_RIGHT &&
      type != KL_CHARTYPE_ARABIC_DUAL) {
    return current.char_code;
  }
  if (previous.char_code == kLam && type == KL_CHARTYPE_ARABIC_ALEF) return 0xFEFF;
  const bool lam_alef = current.char_code == kLam && next_type == KL_CHARTYPE_ARABIC_ALEF;
  if (Joins(previous_type)) {
    if (lam_alef) {
      const char16_t ligature = KL_GetLamAlefLigature(next.char_code);
      return previous_type == KL_CHARTYPE_ARABIC_DUAL ? static_cast<char16_t>(ligature + 1)
                                                      : ligature;
    }
    if (previous_type == KL_CHARTYPE_ARABIC_DUAL) {
      return FormOf(current.char_code, Joins(next_type) ? kMedial : kFinal);
    }
  }
  if (lam_alef) return KL_GetLamAlefLigature(next.char_code);
  return FormOf(current.char_code, Joins(next_type) ? kInitial : kIsolated);
}
