#include "pdf/page/functions/cpdf_stitchingfunction.h"

#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

CPDF_StitchingFunction::~CPDF_StitchingFunction() = default;

bool CPDF_StitchingFunction::InitType(const CPDF_Object* object, int depth) {
  // The kind has one input; more would reach the sub-functions as one value.
  if (inputs_ != 1) return false;
  const CPDF_Dictionary* dict = object->GetDict();
  const CPDF_Array* functions = dict->GetArray("Functions");
  if (!functions || functions->GetCount() < 1) return false;
  const KL_INT32 k = functions->GetCount();
  outputs_ = 0;
  sub_functions_.reserve(k);
  for (KL_INT32 i = 0; i < k; ++i) {
    const CPDF_Object* element = functions->GetValue(i);
    if (!element || element == object) return false;
    std::unique_ptr<CPDF_Function> function = Load(element, depth + 1);
    if (!function) return false;
    outputs_ = std::max(outputs_, function->CountOutputs());
    sub_functions_.push_back(std::move(function));
  }
  const CPDF_Array* bounds = dict->GetArray("Bounds");
  if (!bounds) return false;
  bounds_.assign(k + 1, 0.0f);
  bounds_[0] = domain_[0];
  bounds_[k] = domain_[1];
  for (KL_INT32 i = 1; i < k; ++i) bounds_[i] = bounds->GetNumber(i - 1);
  const CPDF_Array* encode = dict->GetArray("Encode");
  if (!encode) return false;
  encode_.assign(2 * static_cast<size_t>(k), 0.0f);
  for (KL_INT32 i = 0; i < 2 * k; ++i) encode_[i] = encode->GetNumber(i);
  return true;
}

bool CPDF_StitchingFunction::EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const {
  const KL_INT32 k = CountSubFunctions();
  KL_FLOAT x = inputs[0];
  KL_INT32 i = 0;
  while (i < k - 1 && x >= bounds_[i + 1]) ++i;
  x = Interpolate(x, bounds_[i], bounds_[i + 1], encode_[2 * i], encode_[2 * i + 1]);
  const CPDF_Function& function = *sub_functions_[i];
  KL_INT32 count = 0;
  if (!function.Call(&x, 1, results, count)) return false;
  for (KL_INT32 j = count; j < outputs_; ++j) results[j] = 0;
  return true;
}
