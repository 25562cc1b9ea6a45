#include "pdf/page/functions/cpdf_sampledfunction.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace sampledfunction_detail {

// a * b, false when the product does not fit 64 bits.
bool MulChecked(KL_UINT64 a, KL_UINT64 b, KL_UINT64& product) {
  return !__builtin_mul_overflow(a, b, &product);
}

// Working values of one evaluation: fixed buffers for the usual input
// counts, the heap only beyond.
template <typename T>
class WorkBuffer {
 public:
  explicit WorkBuffer(KL_INT32 count) {
    if (count > CPDF_Function::kFixedInputs) {
      heap_ = std::make_unique<T[]>(count);
      data_ = heap_.get();
    }
  }
  T& operator[](KL_INT32 i) { return data_[i]; }

 private:
  T fixed_[CPDF_Function::kFixedInputs];
  std::unique_ptr<T[]> heap_;
  T* data_ = fixed_;
};

}  // namespace sampledfunction_detail

CPDF_SampledFunction::CPDF_SampledFunction() : CPDF_Function(kSampled) {}

CPDF_SampledFunction::~CPDF_SampledFunction() = default;

bool CPDF_SampledFunction::InitType(const CPDF_Object* object, int /*depth*/) {
  using sampledfunction_detail::MulChecked;
  const CPDF_Stream* stream = object->AsStream();
  if (!stream) return false;
  const CPDF_Dictionary* dict = object->GetDict();
  const KL_INT32 bits = dict->GetInteger("BitsPerSample");
  if (bits < 1 || bits > 32) return false;
  bits_per_sample_ = static_cast<KL_UINT32>(bits);
  max_sample_ = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;

  const CPDF_Array* size = dict->GetArray("Size");
  const CPDF_Array* encode = dict->GetArray("Encode");
  const CPDF_Array* decode = dict->GetArray("Decode");
  if (!size) return false;
  input_info_.resize(inputs_);
  KL_UINT64 total = 1;
  for (KL_INT32 i = 0; i < inputs_; ++i) {
    InputInfo& info = input_info_[i];
    const KL_INT32 count = size->GetInteger(i);
    if (count < 1) return false;
    info.size = static_cast<KL_UINT32>(count);
    if (!MulChecked(total, info.size, total)) return false;
    if (encode) {
      info.encode_min = encode->GetNumber(2 * i);
      info.encode_max = encode->GetNumber(2 * i + 1);
    } else {
      info.encode_min = 0;
      info.encode_max = info.size == 1 ? 1.0f : static_cast<KL_FLOAT>(info.size - 1);
    }
  }
  // A wrapped product would pass the length check and send every call
  // outside the samples.
  KL_UINT64 needed_bits = 0;
  if (!MulChecked(total, bits_per_sample_, needed_bits) ||
      !MulChecked(needed_bits, static_cast<KL_UINT64>(outputs_), needed_bits)) {
    return false;
  }
  samples_ = std::make_unique<CPDF_StreamAccessor>();
  if (!samples_->Load(stream)) return false;
  if (static_cast<KL_UINT64>(samples_->GetSize()) * 8 < needed_bits) return false;

  output_info_.resize(outputs_);
  for (KL_INT32 j = 0; j < outputs_; ++j) {
    if (decode) {
      output_info_[j].decode_min = decode->GetNumber(2 * j);
      output_info_[j].decode_max = decode->GetNumber(2 * j + 1);
    } else {
      output_info_[j].decode_min = range_[2 * j];
      output_info_[j].decode_max = range_[2 * j + 1];
    }
  }
  return true;
}

KL_UINT32 CPDF_SampledFunction::GetSample(KL_UINT64 bit_pos) const {
  const KL_BYTE* data = samples_->GetData();
  const KL_BYTE* p = data + (bit_pos >> 3);
  switch (bits_per_sample_) {
    case 8:
      return p[0];
    case 16:
      return (static_cast<KL_UINT32>(p[0]) << 8) | p[1];
    case 32:
      return (static_cast<KL_UINT32>(p[0]) << 24) | (static_cast<KL_UINT32>(p[1]) << 16) |
             (static_cast<KL_UINT32>(p[2]) << 8) | p[3];
    default:
      break;
  }
  // Most significant bit first, across byte boundaries where a sample
  // crosses one.
  KL_UINT64 value = 0;
  KL_UINT32 remaining = bits_per_sample_;
  KL_UINT32 offset = static_cast<KL_UINT32>(bit_pos & 7);
  while (remaining) {
    const KL_UINT32 take = remaining < 8 - offset ? remaining : 8 - offset;
    const KL_UINT32 byte = *p++;
    value = (value << take) | ((byte >> (8 - offset - take)) & ((1u << take) - 1));
    remaining -= take;
    offset = 0;
  }
  return static_cast<KL_UINT32>(value);
}

bool CPDF_SampledFunction::EvaluateType(const KL_FLOAT* inputs, KL_FLOAT* results) const {
  if (outputs_ > 0 && !samples_->GetData()) return false;
  sampledfunction_detail::WorkBuffer<KL_FLOAT> encoded(inputs_);
  sampledfunction_detail::WorkBuffer<KL_UINT32> index(inputs_);
  sampledfunction_detail::WorkBuffer<KL_UINT64> block(inputs_);
  KL_UINT64 position = 0;
  for (KL_INT32 i = 0; i < inputs_; ++i) {
    const InputInfo& info = input_info_[i];
    block[i] = i == 0 ? 1 : block[i - 1] * input_info_[i - 1].size;
    encoded[i] = Interpolate(inputs[i], domain_[2 * i], domain_[2 * i + 1], info.encode_min,
                             info.encode_max);
    const KL_FLOAT e = encoded[i];
    // NaN fails both comparisons and so lands on 0.
    KL_UINT32 n = 0;
    if (e >= static_cast<KL_FLOAT>(info.size - 1)) {
      n = info.size - 1;
    } else if (e > 0) {
      n = static_cast<KL_UINT32>(e);
    }
    index[i] = n;
    position += n * block[i];
  }
  const KL_UINT64 bits = bits_per_sample_;
  const KL_UINT64 point_bits = bits * static_cast<KL_UINT64>(outputs_);
  const KL_UINT64 bit_pos = position * point_bits;
  const KL_FLOAT max_sample = static_cast<KL_FLOAT>(max_sample_);
  // Only inputs that sit between two grid points take part in the blend:
  // at the last grid point (and so along an input with a single sample) or
  // exactly on a grid point the sample stands as it is.
  sampledfunction_detail::WorkBuffer<KL_FLOAT> fraction(inputs_);
  sampledfunction_detail::WorkBuffer<KL_UINT64> step(inputs_);
  KL_INT32 blended = 0;
  for (KL_INT32 i = 0; i < inputs_; ++i) {
    if (index[i] + 1 >= input_info_[i].size) continue;
    const KL_FLOAT f = encoded[i] - static_cast<KL_FLOAT>(index[i]);
    if (f == 0) continue;
    fraction[blended] = f;
    step[blended] = point_bits * block[i];
    ++blended;
  }
  // Each cell corner weighs the product of its distances along every
  // blended input, so the far corner of a cell is its own sample.
  const KL_UINT64 corners = KL_UINT64{1} << blended;
  for (KL_INT32 j = 0; j < outputs_; ++j) {
    const KL_UINT64 sample_pos = bit_pos + j * bits;
    KL_FLOAT v = 0;
    for (KL_UINT64 corner = 0; corner < corners; ++corner) {
      KL_FLOAT weight = 1;
      KL_UINT64 pos = sample_pos;
      for (KL_INT32 b = 0; b < blended; ++b) {
        if (corner & (KL_UINT64{1} << b)) {
          weight *= fraction[b];
          pos += step[b];
        } else {
          weight *= 1 - fraction[b];
        }
      }
      v += weight * static_cast<KL_FLOAT>(GetSample(pos));
    }
    results[j] =
        Interpolate(v, 0, max_sample, output_info_[j].decode_min, output_info_[j].decode_max);
  }
  return true;
}
