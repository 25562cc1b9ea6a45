#include "pdf/codecs/ckl_jbig2arithiaiddecoder.h"

#include <cstring>

CKL_JBig2ArithIaidDecoder::CKL_JBig2ArithIaidDecoder(IKL_JBig2Allocator* allocator,
                                                     KL_UINT8 code_len)
    : allocator_(allocator), SBSYMCODELEN(code_len) {
  if (code_len > kMaxCodeLen) return;
  size_t size = (size_t{1} << code_len) * sizeof(CKL_JBig2ArithCtx);
  contexts_ = static_cast<CKL_JBig2ArithCtx*>(allocator->Alloc(size));
  if (contexts_) memset(contexts_, 0, size);
}

CKL_JBig2ArithIaidDecoder::~CKL_JBig2ArithIaidDecoder() { allocator_->Free(contexts_); }

KL_JBig2Ptr<CKL_JBig2ArithIaidDecoder> CKL_JBig2ArithIaidDecoder::CreateNew(
    IKL_JBig2Allocator* allocator, KL_UINT8 code_len) {
  auto decoder = KL_JBig2MakePtr<CKL_JBig2ArithIaidDecoder>(allocator, code_len);
  if (decoder && !decoder->contexts_) decoder.reset();
  return decoder;
}

KL_INT32 CKL_JBig2ArithIaidDecoder::Decode(CKL_JBig2ArithDecoder* decoder, KL_UINT32* value) {
  KL_UINT32 prev = 1;
  for (KL_UINT8 i = 0; i < SBSYMCODELEN; ++i) {
    prev = (prev << 1) | static_cast<KL_UINT32>(decoder->Decode(&contexts_[prev]));
  }
  *value = prev - (KL_UINT32{1} << SBSYMCODELEN);
  return 0;
}
