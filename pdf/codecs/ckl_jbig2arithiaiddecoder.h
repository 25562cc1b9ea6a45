// The arithmetic symbol ID decoder IAID of ITU-T T.88 Annex A.3.
#ifndef PDF_CODECS_CKL_JBIG2ARITHIAIDDECODER_H_
#define PDF_CODECS_CKL_JBIG2ARITHIAIDDECODER_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2ArithIaidDecoder {
 public:
  // SBSYMCODELEN above kMaxCodeLen is refused by CreateNew.
  static constexpr KL_UINT8 kMaxCodeLen = 28;

  CKL_JBig2ArithIaidDecoder(IKL_JBig2Allocator* allocator, KL_UINT8 code_len);
  ~CKL_JBig2ArithIaidDecoder();
  CKL_JBig2ArithIaidDecoder(const CKL_JBig2ArithIaidDecoder&) = delete;
  CKL_JBig2ArithIaidDecoder& operator=(const CKL_JBig2ArithIaidDecoder&) = delete;

  // Returns an owned decoder with 2^code_len zeroed contexts, or null when
  // memory runs out or code_len is above kMaxCodeLen; release with
  // KL_JBig2Delete.
  static KL_JBig2Ptr<CKL_JBig2ArithIaidDecoder> CreateNew(IKL_JBig2Allocator* allocator,
                                                          KL_UINT8 code_len);

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Decodes one symbol ID (0 .. 2^SBSYMCODELEN - 1) into *value; returns 0.
  KL_INT32 Decode(CKL_JBig2ArithDecoder* decoder, KL_UINT32* value);

 private:
  IKL_JBig2Allocator* allocator_;
  CKL_JBig2ArithCtx* contexts_ = nullptr;
  KL_UINT8 SBSYMCODELEN;
};

#endif  // PDF_CODECS_CKL_JBIG2ARITHIAIDDECODER_H_
