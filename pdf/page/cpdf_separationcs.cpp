#include "pdf/page/cpdf_separationcs.h"

#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_colorspace_imp.h"
#include "pdf/page/functions/cpdf_function.h"

CPDF_SeparationCS::CPDF_SeparationCS() {
  family_ = PDFCS_SEPARATION;
  components_ = 1;
}

CPDF_SeparationCS::~CPDF_SeparationCS() { Release(alternate_); }

KL_BOOL CPDF_SeparationCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                                 KL_FLOAT& b) const {
  if (none_) return false;
  const KL_INT32 alternate_count = alternate_ ? alternate_->CountComponents() : 0;
  if (!function_) {
    if (!alternate_) return false;
    colorspace_imp::ScratchFloats values(alternate_count);
    if (!values.Valid()) return false;
    std::fill(values.get(), values.get() + alternate_count, components[0]);
    return alternate_->ToRGB(values.get(), r, g, b);
  }
  // As long as both the results and the alternate's colour, so that the
  // alternate never reads past the results or values nobody set.
  colorspace_imp::ScratchFloats results(std::max(function_->CountOutputs(), alternate_count));
  if (!results.Valid()) return false;
  KL_FLOAT tint = components[0];
  KL_INT32 count = 0;
  if (!function_->Call(&tint, 1, results.get(), count) || count == 0) return false;
  if (!alternate_) {
    r = g = b = 0;
    return false;
  }
  return alternate_->ToRGB(results.get(), r, g, b);
}

KL_INT32 CPDF_SeparationCS::AdjustConversionDepth(KL_BOOL raise) {
  if (alternate_) return alternate_->AdjustConversionDepth(raise);
  return CPDF_ColorSpace::AdjustConversionDepth(raise);
}

KL_BOOL CPDF_SeparationCS::LoadFromArray(CPDF_Document* document, CPDF_Array* array) {
  if (array->GetString(1) == "None") {
    none_ = true;
    return true;
  }
  const CPDF_Object* alternate = array->GetValue(2);
  if (alternate && alternate != array) alternate_ = Load(document, alternate, load_depth_ + 1);
  const CPDF_Object* function = array->GetValue(3);
  if (function && !function->IsName()) function_ = CPDF_Function::Load(function);
  return true;
}
