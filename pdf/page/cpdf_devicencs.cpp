#include "pdf/page/cpdf_devicencs.h"

#include <algorithm>
#include <memory>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_colorspace_imp.h"
#include "pdf/page/functions/cpdf_function.h"

CPDF_DeviceNCS::CPDF_DeviceNCS() { family_ = PDFCS_DEVICEN; }

CPDF_DeviceNCS::~CPDF_DeviceNCS() { Release(alternate_); }

KL_BOOL CPDF_DeviceNCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                              KL_FLOAT& b) const {
  if (!function_ || !alternate_) return false;
  // Call clips its inputs in place; the caller's colour stays as it is.
  colorspace_imp::ScratchFloats inputs(components_);
  colorspace_imp::ScratchFloats results(
      std::max(function_->CountOutputs(), alternate_->CountComponents()));
  if (!inputs.Valid() || !results.Valid()) return false;
  std::copy(components, components + components_, inputs.get());
  KL_INT32 count = 0;
  if (!function_->Call(inputs.get(), components_, results.get(), count) || count == 0) {
    return false;
  }
  return alternate_->ToRGB(results.get(), r, g, b);
}

KL_INT32 CPDF_DeviceNCS::AdjustConversionDepth(KL_BOOL raise) {
  if (alternate_) return alternate_->AdjustConversionDepth(raise);
  return CPDF_ColorSpace::AdjustConversionDepth(raise);
}

KL_BOOL CPDF_DeviceNCS::LoadFromArray(CPDF_Document* document, CPDF_Array* array) {
  const CPDF_Array* names = array->GetArray(1);
  if (!names) return false;
  components_ = names->GetCount();
  const CPDF_Object* alternate = array->GetValue(2);
  if (!alternate || alternate == array) return false;
  alternate_ = Load(document, alternate, load_depth_ + 1);
  if (!alternate_) return false;
  function_ = CPDF_Function::Load(array->GetValue(3));
  return function_ != nullptr;
}
