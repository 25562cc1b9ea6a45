// Type 0 functions: a table of samples over a grid of inputs, read from the
// decoded stream and interpolated between grid points.
#ifndef PDF_PAGE_FUNCTIONS_CPDF_SAMPLEDFUNCTION_H_
#define PDF_PAGE_FUNCTIONS_CPDF_SAMPLEDFUNCTION_H_

#include <memory>
#include <vector>

#include "pdf/page/functions/cpdf_function.h"

class CPDF_SampledFunction final : public CPDF_Function {
 public:
  struct InputInfo {
    KL_FLOAT encode_min = 0;
    KL_FLOAT encode_max = 0;
    KL_UINT32 size = 0;
  };
  struct OutputInfo {
    KL_FLOAT decode_min = 0;
    KL_FLOAT decode_max = 0;
  };

  CPDF_SampledFunction();
  ~CPDF_SampledFunction() override;

  KL_UINT32 GetBitsPerSample() const { return bits_per_sample_; }
  // 2^BitsPerSample - 1 (all bits set for 32).
  KL_UINT32 GetMaxSample() const { return max_sample_; }
  const std::vector<InputInfo>& GetInputInfo() const { return input_info_; }
  const std::vector<OutputInfo>& GetOutputInfo() const { return output_info_; }

 protected:
  // Fails for an object that is not a stream, a Size entry below 1, a
  // BitsPerSample outside 1..32, sample data shorter than the grid needs
  // and a grid whose size overflows 64-bit arithmetic.
  bool InitType(const CPDF_Object* object, int depth) override;
  // Per output: the sample at the grid point below the encoded inputs, plus
  // one linear correction per input towards the next grid point along that
  // input (not a multilinear blend); an input with one sample contributes
  // nothing. Then the value is mapped from 0..GetMaxSample() to Decode.
  bool EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const override;

 private:
  KL_UINT32 GetSample(KL_UINT64 bit_pos) const;

  std::vector<InputInfo> input_info_;
  std::vector<OutputInfo> output_info_;
  KL_UINT32 bits_per_sample_ = 0;
  KL_UINT32 max_sample_ = 0;
  std::unique_ptr<CPDF_StreamAccessor> samples_;
};

#endif  // PDF_PAGE_FUNCTIONS_CPDF_SAMPLEDFUNCTION_H_
