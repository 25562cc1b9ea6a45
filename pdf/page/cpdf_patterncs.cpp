#include "pdf/page/cpdf_patterncs.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"

CPDF_PatternCS::CPDF_PatternCS() {
  family_ = PDFCS_PATTERN;
  components_ = 1;
}

CPDF_PatternCS::~CPDF_PatternCS() {
  if (owns_base_) Release(base_);
}

KL_BOOL CPDF_PatternCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                              KL_FLOAT& b) const {
  if (base_) return base_->ToRGB(components, r, g, b);
  r = g = b = 0.75f;
  return false;
}

KL_BOOL CPDF_PatternCS::LoadFromArray(CPDF_Document* document, CPDF_Array* array) {
  const CPDF_Object* base = array->GetValue(1);
  if (base) {
    if (base == array) return false;
    if (document) {
      base_ = document->GetColorSpace(base, nullptr, load_depth_ + 1);
    } else {
      base_ = Load(nullptr, base, load_depth_ + 1);
      owns_base_ = true;
    }
    if (!base_) return false;
  }
  components_ = base_ ? base_->CountComponents() + 1 : 1;
  return true;
}
