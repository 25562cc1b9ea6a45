#include "pdf/page/functions/cpdf_exponentialfunction.h"

#include <cmath>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

CPDF_ExponentialFunction::~CPDF_ExponentialFunction() = default;

bool CPDF_ExponentialFunction::InitType(const CPDF_Object* object, int /*depth*/) {
  // With more inputs the formula would give inputs x outputs values, more
  // than callers make room for; the function kind has one input.
  if (inputs_ != 1) return false;
  const CPDF_Dictionary* dict = object->GetDict();
  const CPDF_Array* c0 = dict->GetArray("C0");
  const CPDF_Array* c1 = dict->GetArray("C1");
  if (outputs_ == 0) outputs_ = c0 ? c0->GetCount() : 1;
  c0_.assign(outputs_, 0.0f);
  c1_.assign(outputs_, 1.0f);
  for (KL_INT32 j = 0; j < outputs_; ++j) {
    if (c0) c0_[j] = c0->GetNumber(j);
    if (c1) c1_[j] = c1->GetNumber(j);
  }
  exponent_ = dict->GetNumber("N");
  return true;
}

bool CPDF_ExponentialFunction::EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const {
  const KL_FLOAT power = std::pow(inputs[0], exponent_);
  for (KL_INT32 j = 0; j < outputs_; ++j) results[j] = c0_[j] + power * (c1_[j] - c0_[j]);
  return true;
}
