// Type 3 functions: one input, its domain cut by Bounds into k sub-domains,
// each mapped through Encode onto a sub-function of its own.
#ifndef PDF_PAGE_FUNCTIONS_CPDF_STITCHINGFUNCTION_H_
#define PDF_PAGE_FUNCTIONS_CPDF_STITCHINGFUNCTION_H_

#include <memory>
#include <vector>

#include "pdf/page/functions/cpdf_function.h"

class CPDF_StitchingFunction final : public CPDF_Function {
 public:
  CPDF_StitchingFunction() : CPDF_Function(kStitching) {}
  ~CPDF_StitchingFunction() override;

  KL_INT32 CountSubFunctions() const { return static_cast<KL_INT32>(sub_functions_.size()); }
  // Borrowed: valid as long as this function.
  const CPDF_Function* GetSubFunction(KL_INT32 i) const { return sub_functions_[i].get(); }
  // k + 1 values: domain minimum, the Bounds, domain maximum.
  const std::vector<KL_FLOAT>& GetBounds() const { return bounds_; }
  const std::vector<KL_FLOAT>& GetEncode() const { return encode_; }

 protected:
  // Fails without a Functions array of at least one element, Bounds or
  // Encode arrays, for a Domain of more than one input, for an element that
  // is this function itself or does not load, and beyond kMaxLoadDepth
  // nested stitching functions. The output count becomes the largest of
  // the sub-functions'.
  bool InitType(const CPDF_Object* object, int depth) override;
  // A value equal to a bound belongs to the next sub-domain. Outputs the
  // chosen sub-function does not have are 0.
  bool EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const override;

 private:
  std::vector<std::unique_ptr<CPDF_Function>> sub_functions_;
  std::vector<KL_FLOAT> bounds_;
  std::vector<KL_FLOAT> encode_;
};

#endif  // PDF_PAGE_FUNCTIONS_CPDF_STITCHINGFUNCTION_H_
