// Type 2 functions: C0 + x^N (C1 - C0) per output, for one input.
#ifndef PDF_PAGE_FUNCTIONS_CPDF_EXPONENTIALFUNCTION_H_
#define PDF_PAGE_FUNCTIONS_CPDF_EXPONENTIALFUNCTION_H_

#include <vector>

#include "pdf/page/functions/cpdf_function.h"

class CPDF_ExponentialFunction final : public CPDF_Function {
 public:
  CPDF_ExponentialFunction() : CPDF_Function(kExponential) {}
  ~CPDF_ExponentialFunction() override;

  KL_FLOAT GetExponent() const { return exponent_; }
  const std::vector<KL_FLOAT>& GetC0() const { return c0_; }
  const std::vector<KL_FLOAT>& GetC1() const { return c1_; }

 protected:
  // Without Range the output count is C0's length, else 1. C0 defaults to
  // 0s, C1 to 1s. Fails for a Domain of more than one input.
  bool InitType(const CPDF_Object* object, int depth) override;
  bool EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const override;

 private:
  KL_FLOAT exponent_ = 0;
  std::vector<KL_FLOAT> c0_;
  std::vector<KL_FLOAT> c1_;
};

#endif  // PDF_PAGE_FUNCTIONS_CPDF_EXPONENTIALFUNCTION_H_
