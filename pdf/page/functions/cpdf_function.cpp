#include "pdf/page/functions/cpdf_function.h"

#include <algorithm>
#include <new>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/functions/cpdf_calculatorfunction.h"
#include "pdf/page/functions/cpdf_exponentialfunction.h"
#include "pdf/page/functions/cpdf_sampledfunction.h"
#include "pdf/page/functions/cpdf_stitchingfunction.h"

CPDF_Function::~CPDF_Function() = default;

std::unique_ptr<CPDF_Function> CPDF_Function::Load(const CPDF_Object* object, int depth) {
  if (!object || depth > kMaxLoadDepth) return nullptr;
  object = object->Resolve();
  if (!object || (!object->IsStream() && !object->IsDictionary())) return nullptr;
  const CPDF_Dictionary* dict = object->GetDict();
  if (!dict) return nullptr;
  try {
    std::unique_ptr<CPDF_Function> function;
    switch (dict->GetInteger("FunctionType")) {
      case kSampled:
        function = std::make_unique<CPDF_SampledFunction>();
        break;
      case kExponential:
        function = std::make_unique<CPDF_ExponentialFunction>();
        break;
      case kStitching:
        function = std::make_unique<CPDF_StitchingFunction>();
        break;
      case kCalculator:
        function = std::make_unique<CPDF_CalculatorFunction>();
        break;
      default:
        return nullptr;
    }
    if (!function->Init(object, depth)) return nullptr;
    return function;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool CPDF_Function::Init(const CPDF_Object* object, int depth) {
  const CPDF_Dictionary* dict = object->GetDict();
  const CPDF_Array* domain = dict->GetArray("Domain");
  if (!domain || domain->GetCount() < 2) return false;
  inputs_ = domain->GetCount() / 2;
  domain_.resize(2 * static_cast<size_t>(inputs_));
  for (KL_INT32 i = 0; i < 2 * inputs_; ++i) domain_[i] = domain->GetNumber(i);
  if (const CPDF_Array* range = dict->GetArray("Range")) {
    outputs_ = range->GetCount() / 2;
    range_.resize(2 * static_cast<size_t>(outputs_));
    for (KL_INT32 i = 0; i < 2 * outputs_; ++i) range_[i] = range->GetNumber(i);
  }
  return InitType(object, depth);
}

bool CPDF_Function::Call(KL_FLOAT* inputs, KL_INT32 input_count, KL_FLOAT* results,
                         KL_INT32& result_count) const {
  if (input_count != inputs_) return false;
  result_count = outputs_;
  ClipInputs(inputs, 1);
  if (!EvaluateType(inputs, results)) return false;
  ClipResults(results, 1);
  return true;
}

bool CPDF_Function::CallMany(KL_FLOAT* inputs, KL_INT32 points, KL_FLOAT* results) const {
  ClipInputs(inputs, points);
  if (!EvaluateTypeMany(inputs, points, results)) return false;
  ClipResults(results, points);
  return true;
}

bool CPDF_Function::EvaluateTypeMany(const KL_FLOAT* inputs, KL_INT32 points,
                                     KL_FLOAT* results) const {
  for (KL_INT32 p = 0; p < points; ++p) {
    if (!EvaluateType(inputs + static_cast<size_t>(p) * inputs_,
                      results + static_cast<size_t>(p) * outputs_)) {
      return false;
    }
  }
  return true;
}

namespace function_clip {

// v placed within [lo, hi] as the clips have it: below lo gives lo, else
// above hi gives hi (a NaN compares false both ways and stays). Written as
// selects so that the loops over many points need no branches.
inline KL_FLOAT Place(KL_FLOAT v, KL_FLOAT lo, KL_FLOAT hi) {
  const KL_FLOAT upper = v > hi ? hi : v;
  return v < lo ? lo : upper;
}

inline KL_FLOAT NoNaN(KL_FLOAT v) { return v != v ? 0.0f : v; }

}  // namespace function_clip

void CPDF_Function::ClipInputs(KL_FLOAT* inputs, KL_INT32 points) const {
  using function_clip::Place;
  const KL_FLOAT* domain = domain_.data();
  if (inputs_ == 1) {
    const KL_FLOAT lo = domain[0], hi = domain[1];
    for (KL_INT32 p = 0; p < points; ++p) inputs[p] = Place(inputs[p], lo, hi);
    return;
  }
  if (inputs_ == 2) {
    const KL_FLOAT lo0 = domain[0], hi0 = domain[1], lo1 = domain[2], hi1 = domain[3];
    for (KL_INT32 p = 0; p < points; ++p, inputs += 2) {
      inputs[0] = Place(inputs[0], lo0, hi0);
      inputs[1] = Place(inputs[1], lo1, hi1);
    }
    return;
  }
  for (KL_INT32 p = 0; p < points; ++p, inputs += inputs_) {
    for (KL_INT32 i = 0; i < inputs_; ++i)
      inputs[i] = Place(inputs[i], domain[2 * i], domain[2 * i + 1]);
  }
}

void CPDF_Function::ClipResults(KL_FLOAT* results, KL_INT32 points) const {
  using function_clip::NoNaN;
  using function_clip::Place;
  const KL_INT32 range_pairs = std::min(outputs_, static_cast<KL_INT32>(range_.size() / 2));
  // NaN from sqrt, ln, pow and the like would travel into colour values
  // and from there into float-to-integer conversions: it becomes 0, which
  // the range then places like any other value.
  constexpr KL_INT32 kFew = 8;
  if (range_pairs == outputs_ && outputs_ <= kFew) {
    // The bounds are copied out of the vector so that writing the results
    // cannot be taken to change them.
    KL_FLOAT lo[kFew], hi[kFew];
    for (KL_INT32 j = 0; j < range_pairs; ++j) {
      lo[j] = range_[2 * j];
      hi[j] = range_[2 * j + 1];
    }
    if (outputs_ == 3) {
      // Four points (twelve values) at a time against bounds repeated to
      // match, a fixed-length loop the compiler turns into vector
      // instructions; then the points left one by one.
      KL_FLOAT lo4[12], hi4[12];
      for (int t = 0; t < 12; ++t) {
        lo4[t] = lo[t % 3];
        hi4[t] = hi[t % 3];
      }
      KL_INT32 p = 0;
      for (; p + 4 <= points; p += 4, results += 12) {
        for (int t = 0; t < 12; ++t) results[t] = Place(NoNaN(results[t]), lo4[t], hi4[t]);
      }
      for (; p < points; ++p, results += 3) {
        results[0] = Place(NoNaN(results[0]), lo[0], hi[0]);
        results[1] = Place(NoNaN(results[1]), lo[1], hi[1]);
        results[2] = Place(NoNaN(results[2]), lo[2], hi[2]);
      }
      return;
    }
    for (KL_INT32 p = 0; p < points; ++p, results += outputs_) {
      for (KL_INT32 j = 0; j < outputs_; ++j) results[j] = Place(NoNaN(results[j]), lo[j], hi[j]);
    }
    return;
  }
  const KL_FLOAT* range = range_.data();
  for (KL_INT32 p = 0; p < points; ++p, results += outputs_) {
    for (KL_INT32 j = 0; j < outputs_; ++j) results[j] = NoNaN(results[j]);
    for (KL_INT32 j = 0; j < range_pairs; ++j)
      results[j] = Place(results[j], range[2 * j], range[2 * j + 1]);
  }
}
