// Helpers shared by the colour-space kinds (private to pdf/page).
#ifndef PDF_PAGE_CPDF_COLORSPACE_IMP_H_
#define PDF_PAGE_CPDF_COLORSPACE_IMP_H_

#include <algorithm>
#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace colorspace_imp {

// 0..1; anything not at least 0, NaN included, becomes 0.
inline KL_FLOAT Clamp01(KL_FLOAT v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }

// Truncation toward zero; NaN gives 0 and values beyond the 32-bit range
// saturate.
inline KL_INT32 TruncateToInt(KL_FLOAT v) {
  if (v != v) return 0;
  if (v >= 2147483648.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<KL_INT32>(v);
}

// The WhitePoint and BlackPoint of a CIE-based space's dictionary; a
// missing array gives zeros.
inline void ReadWhiteAndBlackPoints(const CPDF_Dictionary* dict, KL_FLOAT white_point[3],
                                    KL_FLOAT black_point[3]) {
  const CPDF_Array* white = dict->GetArray("WhitePoint");
  const CPDF_Array* black = dict->GetArray("BlackPoint");
  for (int i = 0; i < 3; ++i) {
    white_point[i] = white ? white->GetNumber(i) : 0;
    black_point[i] = black ? black->GetNumber(i) : 0;
  }
}

// Zeroed scratch floats: 16 on the stack, more on the heap. Valid() is false
// when the heap refused.
class ScratchFloats {
 public:
  explicit ScratchFloats(KL_INT32 count) {
    if (count > kStack) {
      heap_.reset(KL_AllocN<KL_FLOAT>(count));
      data_ = heap_.get();
    }
    if (data_) std::fill(data_, data_ + std::max(count, 0), 0.0f);
  }
  bool Valid() const { return data_ != nullptr; }
  KL_FLOAT* get() { return data_; }

 private:
  static constexpr KL_INT32 kStack = 16;
  KL_FLOAT stack_[kStack];
  std::unique_ptr<KL_FLOAT, KL_FreeDeleter> heap_;
  KL_FLOAT* data_ = stack_;
};

}  // namespace colorspace_imp

#endif  // PDF_PAGE_CPDF_COLORSPACE_IMP_H_
