// PDF function objects (ISO 32000-1, 7.10): loaded once from a function
// dictionary or stream, then evaluated per colour or per pixel by tint
// transforms, shadings, soft-mask transfer functions and other functions.
// Evaluation works on 32-bit floats.
#ifndef PDF_PAGE_FUNCTIONS_CPDF_FUNCTION_H_
#define PDF_PAGE_FUNCTIONS_CPDF_FUNCTION_H_

#include <memory>
#include <vector>

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_Function {
 public:
  // FunctionType values.
  static constexpr KL_INT32 kSampled = 0;
  static constexpr KL_INT32 kExponential = 2;
  static constexpr KL_INT32 kStitching = 3;
  static constexpr KL_INT32 kCalculator = 4;
  // Stitching functions nest at most this deep; deeper nesting, and so any
  // cycle of stitching functions through references, fails to load.
  static constexpr int kMaxLoadDepth = 16;
  // Call keeps its working values in fixed buffers up to this many inputs.
  static constexpr KL_INT32 kFixedInputs = 16;

  // Returns an owned function, or null when the object (a reference is
  // resolved) is not a function dictionary or stream that loads: a missing
  // or short Domain, an unknown FunctionType, or the failures of each type.
  // depth counts the stitching functions around this one.
  static std::unique_ptr<CPDF_Function> Load(const CPDF_Object* object, int depth = 0);

  CPDF_Function(const CPDF_Function&) = delete;
  CPDF_Function& operator=(const CPDF_Function&) = delete;
  virtual ~CPDF_Function();

  // Evaluates the function. inputs holds input_count values and is clipped
  // to the domain in place; results must have room for CountOutputs()
  // values, and result_count receives CountOutputs(). A result that is not
  // a number becomes 0, then results are clipped to the Range pairs there
  // are. False when input_count differs from CountInputs() or the type's
  // evaluation fails (the results are then not to be used). Safe to call
  // from several threads at once; allocates nothing up to kFixedInputs
  // inputs.
  bool Call(KL_FLOAT* inputs, KL_INT32 input_count, KL_FLOAT* results,
            KL_INT32& result_count) const;

  // Evaluates the function at `points` points, as Call would at each in
  // turn: inputs holds points x CountInputs() values, point after point, and
  // is clipped in place; results receives points x CountOutputs() values.
  // False when any point's evaluation fails (the results are then not to be
  // used; Call on each point tells which). Safe to call from several threads
  // at once.
  bool CallMany(KL_FLOAT* inputs, KL_INT32 points, KL_FLOAT* results) const;

  KL_INT32 CountInputs() const { return inputs_; }
  KL_INT32 CountOutputs() const { return outputs_; }
  // The FunctionType this object was loaded as.
  KL_INT32 GetType() const { return type_; }
  // Domain minimum and maximum of input i (0 <= i < CountInputs()).
  KL_FLOAT GetDomainMin(KL_INT32 i) const { return domain_[2 * i]; }
  KL_FLOAT GetDomainMax(KL_INT32 i) const { return domain_[2 * i + 1]; }

  // y0 + (x - x0) (y1 - y0) / (x1 - x0); y0 when x1 equals x0.
  static KL_FLOAT Interpolate(KL_FLOAT x, KL_FLOAT x0, KL_FLOAT x1, KL_FLOAT y0, KL_FLOAT y1) {
    if (x1 == x0) return y0;
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
  }

 protected:
  explicit CPDF_Function(KL_INT32 type) : type_(type) {}

  // Reads the type's own entries; object is the function's stream or
  // dictionary (resolved). False fails the load.
  virtual bool InitType(const CPDF_Object* object, int depth) = 0;
  // Computes CountOutputs() results from CountInputs() clipped inputs.
  virtual bool EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const = 0;
  // EvaluateType at `points` points laid out as for CallMany; false when any
  // fails. The default evaluates one point after another.
  virtual bool EvaluateTypeMany(const KL_FLOAT* inputs, KL_INT32 points, KL_FLOAT* results) const;

  KL_INT32 inputs_ = 0;
  KL_INT32 outputs_ = 0;
  std::vector<KL_FLOAT> domain_;
  // Empty when the function has no Range.
  std::vector<KL_FLOAT> range_;

 private:
  bool Init(const CPDF_Object* object, int depth);
  // Over `points` points laid out as for CallMany.
  void ClipInputs(KL_FLOAT* inputs, KL_INT32 points) const;
  void ClipResults(KL_FLOAT* results, KL_INT32 points) const;

  KL_INT32 type_;
};

#endif  // PDF_PAGE_FUNCTIONS_CPDF_FUNCTION_H_
