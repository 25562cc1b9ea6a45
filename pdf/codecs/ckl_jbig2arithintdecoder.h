// The arithmetic integer decoder IAx of ITU-T T.88 Annex A.2 (IADH, IADW,
// IAEX, IAAI, IADT, IAFS, IADS, IAIT, IARI, IARDW, IARDH, IARDX, IARDY are
// each one of these).
#ifndef PDF_CODECS_CKL_JBIG2ARITHINTDECODER_H_
#define PDF_CODECS_CKL_JBIG2ARITHINTDECODER_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2ArithIntDecoder {
 public:
  explicit CKL_JBig2ArithIntDecoder(IKL_JBig2Allocator* allocator);
  ~CKL_JBig2ArithIntDecoder();
  CKL_JBig2ArithIntDecoder(const CKL_JBig2ArithIntDecoder&) = delete;
  CKL_JBig2ArithIntDecoder& operator=(const CKL_JBig2ArithIntDecoder&) = delete;

  // Returns an owned decoder with zeroed contexts, or null when memory runs
  // out; release with KL_JBig2Delete.
  static KL_JBig2Ptr<CKL_JBig2ArithIntDecoder> CreateNew(IKL_JBig2Allocator* allocator);

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Decodes one integer into *value. Returns 1 for OOB (*value is then 0),
  // otherwise 0. Values too large for 32 bits wrap.
  KL_INT32 Decode(CKL_JBig2ArithDecoder* decoder, KL_INT32* value);

 private:
  IKL_JBig2Allocator* allocator_;
  CKL_JBig2ArithCtx* contexts_;  // 512, null when the allocation failed
};

#endif  // PDF_CODECS_CKL_JBIG2ARITHINTDECODER_H_
