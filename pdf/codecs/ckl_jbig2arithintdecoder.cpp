#include "pdf/codecs/ckl_jbig2arithintdecoder.h"

#include <cstring>

namespace jbig2_arithint_detail {

constexpr size_t kContextCount = 512;

struct ValueRange {
  KL_INT32 bits;
  KL_UINT32 offset;
};

// Selected by the number of leading 1 prefix bits (0 to 5).
constexpr ValueRange kRanges[6] = {{2, 0}, {4, 4}, {6, 20}, {8, 84}, {12, 340}, {32, 4436}};

}  // namespace jbig2_arithint_detail

CKL_JBig2ArithIntDecoder::CKL_JBig2ArithIntDecoder(IKL_JBig2Allocator* allocator)
    : allocator_(allocator),
      contexts_(static_cast<CKL_JBig2ArithCtx*>(
          allocator->Alloc(jbig2_arithint_detail::kContextCount * sizeof(CKL_JBig2ArithCtx)))) {
  if (contexts_) {
    memset(contexts_, 0, jbig2_arithint_detail::kContextCount * sizeof(CKL_JBig2ArithCtx));
  }
}

CKL_JBig2ArithIntDecoder::~CKL_JBig2ArithIntDecoder() { allocator_->Free(contexts_); }

KL_JBig2Ptr<CKL_JBig2ArithIntDecoder> CKL_JBig2ArithIntDecoder::CreateNew(
    IKL_JBig2Allocator* allocator) {
  auto decoder = KL_JBig2MakePtr<CKL_JBig2ArithIntDecoder>(allocator);
  if (decoder && !decoder->contexts_) decoder.reset();
  return decoder;
}

KL_INT32 CKL_JBig2ArithIntDecoder::Decode(CKL_JBig2ArithDecoder* decoder, KL_INT32* value) {
  using namespace jbig2_arithint_detail;
  KL_UINT32 prev = 1;
  auto next_bit = [&]() {
    KL_UINT32 bit = static_cast<KL_UINT32>(decoder->Decode(&contexts_[prev]));
    prev = prev < 256 ? (prev << 1) | bit : (((prev << 1) | bit) & 511) | 256;
    return bit;
  };
  KL_UINT32 sign = next_bit();
  int prefix = 0;
  while (prefix < 5 && next_bit()) ++prefix;
  KL_UINT32 bits = 0;
  for (KL_INT32 i = 0; i < kRanges[prefix].bits; ++i) bits = (bits << 1) | next_bit();
  KL_UINT32 v = bits + kRanges[prefix].offset;
  if (sign && v == 0) {
    *value = 0;
    return 1;
  }
  *value = static_cast<KL_INT32>(sign ? 0u - v : v);
  return 0;
}
