#include "pdf/page/pdf_extgstate.h"

#include <cstring>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_generalstate.h"

const PDF_ExtGStateKey PDF_ExtGStateKeys[17] = {
    {"BM", false, true},   {"SMask", false, true}, {"CA", false, true},  {"ca", false, true},
    {"AIS", true, true},   {"SA", true, false},    {"TK", true, false},  {"OP", true, false},
    {"op", true, false},   {"OPM", false, false},  {"BG", false, false}, {"BG2", false, false},
    {"UCR", false, false}, {"UCR2", false, false}, {"TR", false, false}, {"TR2", false, false},
    {"HT", false, false},
};

namespace extgstate_detail {

KL_INT32 KeyRow(const CKL_ByteString& key) {
  for (KL_INT32 i = 0; i < kPDFExtGStateKeyCount; ++i) {
    if (key == PDF_ExtGStateKeys[i].key) return i;
  }
  return -1;
}

bool IsNoneName(const CPDF_Object* value) {
  return value && value->IsName() && value->GetString() == "None";
}

// Whether a value of a known key that the generator does not write leaves
// the state as a fresh graphics state has it.
bool HoldsDefault(KL_INT32 row, const CPDF_Object* raw) {
  const CPDF_Object* value = raw ? raw->Resolve() : nullptr;
  if (!value) return true;
  const CKL_ByteString key = PDF_ExtGStateKeys[row].key;
  if (key == "OP" || key == "op" || key == "SA")
    return value->IsBoolean() && !value->AsBoolean()->GetValue();
  if (key == "TK") return value->IsBoolean() && value->AsBoolean()->GetValue();
  if (key == "OPM") return value->IsNumber() && value->GetNumber() == 0;
  if (key == "TR" || key == "TR2")
    return value->IsName() && (value->GetString() == "Identity" || value->GetString() == "Default");
  if (key == "HT") return value->IsName() && value->GetString() == "Default";
  if (key == "BG2" || key == "UCR2") return value->IsName() && value->GetString() == "Default";
  // A BG or UCR function is a change whatever it computes.
  return false;
}

bool WrittenValueMatches(KL_INT32 row, const CPDF_Object* raw, const CPDF_ExtGStateParams& next) {
  const CPDF_Object* value = raw ? raw->Resolve() : nullptr;
  switch (row) {
    case 0:
      return value && value->GetString() == CKL_ByteStringView(next.blend_mode_);
    case 1: {
      const CPDF_Dictionary* mask = next.soft_mask_;
      if (!value) return !mask;
      if (!mask) return IsNoneName(value);
      return value == mask || value->Equals(mask);
    }
    case 2:
      return value && value->IsNumber() && value->GetNumber() == next.stroke_alpha_;
    case 3:
      return value && value->IsNumber() && value->GetNumber() == next.fill_alpha_;
    case 4:
      return value && value->GetInteger() == next.alpha_source_;
    default:
      return false;
  }
}

}  // namespace extgstate_detail

bool PDF_ExtGStateDiffers(KL_INT32 row, const CPDF_ExtGStateParams* current,
                          const CPDF_ExtGStateParams& next) {
  if (!current) return true;
  switch (row) {
    case 0:
      return strcmp(current->blend_mode_, next.blend_mode_) != 0;
    case 1:
      return current->soft_mask_ != next.soft_mask_;
    case 2:
      return current->stroke_alpha_ != next.stroke_alpha_;
    case 3:
      return current->fill_alpha_ != next.fill_alpha_;
    case 4:
      return current->alpha_source_ != next.alpha_source_;
    default:
      return false;
  }
}

CPDF_Object* PDF_ExtGStateValue(KL_INT32 row, const CPDF_ExtGStateParams& state) {
  switch (row) {
    case 0:
      return CPDF_Name::Create(state.blend_mode_);
    case 1:
      return state.soft_mask_ ? state.soft_mask_->Clone(false) : CPDF_Name::Create("None");
    case 2:
      return CPDF_Number::CreateFloat(state.stroke_alpha_);
    case 3:
      return CPDF_Number::CreateFloat(state.fill_alpha_);
    case 4:
      return CPDF_Boolean::Create(state.alpha_source_ != 0);
    default:
      return nullptr;
  }
}

bool PDF_ExtGStateMatches(const CPDF_Dictionary* dict, const CPDF_ExtGStateParams* current,
                          const CPDF_ExtGStateParams& next) {
  using namespace extgstate_detail;
  if (!dict) return false;
  CKL_ByteString key;
  for (KL_POSITION pos = dict->FirstPosition(); pos;) {
    CPDF_Object* value = dict->NextEntry(pos, key);
    if (key == "Type") continue;
    const KL_INT32 row = KeyRow(key);
    if (row < 0) return false;
    if (PDF_ExtGStateKeys[row].written) {
      if (!WrittenValueMatches(row, value, next)) return false;
    } else if (!HoldsDefault(row, value)) {
      return false;
    }
  }
  for (KL_INT32 row = 0; row < kPDFExtGStateWrittenRows; ++row) {
    if (PDF_ExtGStateDiffers(row, current, next) && !dict->HasKey(PDF_ExtGStateKeys[row].key))
      return false;
  }
  return true;
}
