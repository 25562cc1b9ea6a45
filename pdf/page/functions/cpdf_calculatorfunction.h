// Type 4 functions: a PostScript calculator program over the inputs.
#ifndef PDF_PAGE_FUNCTIONS_CPDF_CALCULATORFUNCTION_H_
#define PDF_PAGE_FUNCTIONS_CPDF_CALCULATORFUNCTION_H_

#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/functions/cpdf_psengine.h"

class CPDF_CalculatorFunction final : public CPDF_Function {
 public:
  CPDF_CalculatorFunction() : CPDF_Function(kCalculator) {}
  ~CPDF_CalculatorFunction() override;

  // Borrowed: the engine holding the parsed program.
  const CPDF_PSEngine& GetEngine() const { return engine_; }

 protected:
  // Fails for an object that is not a stream and a program that does not
  // parse.
  bool InitType(const CPDF_Object* object, int depth) override;
  // Pushes the inputs in order, runs the program and takes the top
  // CountOutputs() values, the deepest of them as the first result. Fails
  // when fewer values remain.
  bool EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const override;
  // Runs the points side by side where the program allows it.
  bool EvaluateTypeMany(const KL_FLOAT* inputs, KL_INT32 points, KL_FLOAT* results) const override;

 private:
  CPDF_PSEngine engine_;
};

#endif  // PDF_PAGE_FUNCTIONS_CPDF_CALCULATORFUNCTION_H_
