#include "pdf/page/functions/cpdf_calculatorfunction.h"

#include <algorithm>

#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_streamaccessor.h"

CPDF_CalculatorFunction::~CPDF_CalculatorFunction() = default;

bool CPDF_CalculatorFunction::InitType(const CPDF_Object* object, int /*depth*/) {
  const CPDF_Stream* stream = object->AsStream();
  if (!stream) return false;
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream)) return false;
  if (!engine_.Parse(accessor.GetData(), accessor.GetSize())) return false;
  // Most programs keep to a stack depth known in advance; their runs then
  // skip the bound checks. Others run checked.
  (void)engine_.ProveStackBounds(static_cast<KL_UINT32>(inputs_));
  return true;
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

bool CPDF_CalculatorFunction::EvaluateTypeMany(const KL_FLOAT* inputs, KL_INT32 points,
                                               KL_FLOAT* results) const {
  const KL_UINT32 start = static_cast<KL_UINT32>(inputs_);
  const KL_UINT32 outputs = static_cast<KL_UINT32>(outputs_);
  if (!engine_.CanRunLanes(start)) return CPDF_Function::EvaluateTypeMany(inputs, points, results);
  for (KL_INT32 done = 0; done < points;) {
    const KL_UINT32 lanes = std::min(CPDF_PSEngine::kLanes, static_cast<KL_UINT32>(points - done));
    if (!engine_.RunLanes(inputs + static_cast<size_t>(done) * start, start, lanes,
                          results + static_cast<size_t>(done) * outputs, outputs)) {
      return false;
    }
    done += static_cast<KL_INT32>(lanes);
  }
  return true;
}
