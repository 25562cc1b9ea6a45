#include "pdf/page/functions/cpdf_calculatorfunction.h"

#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_streamaccessor.h"

CPDF_CalculatorFunction::~CPDF_CalculatorFunction() = default;

bool CPDF_CalculatorFunction::InitType(const CPDF_Object* object, int /*depth*/) {
  const CPDF_Stream* stream = object->AsStream();
  if (!stream) return false;
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream)) return false;
  return engine_.Parse(accessor.GetData(), accessor.GetSize());
}

bool CPDF_CalculatorFunction::EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const {
  // Functions are shared by the pages of a document, which may be drawn on
  // several threads at once: each evaluation runs on a stack of its own,
  // over the one parsed program.
  CPDF_PSEngine engine;
  for (KL_INT32 i = 0; i < inputs_; ++i) engine.Push(inputs[i]);
  engine.Execute(engine_.GetMainProgram());
  if (engine.GetStackSize() < static_cast<KL_UINT32>(outputs_)) return false;
  for (KL_INT32 j = outputs_ - 1; j >= 0; --j) results[j] = engine.Pop();
  return true;
}
