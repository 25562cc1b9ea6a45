// The pattern dictionary decoding procedure of ITU-T T.88 6.7: GRAYMAX + 1
// patterns cut out of one collective bitmap.
#ifndef PDF_CODECS_CKL_JBIG2PATTERNDICTPROC_H_
#define PDF_CODECS_CKL_JBIG2PATTERNDICTPROC_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/ckl_jbig2patterndict.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2PatternDictProc {
 public:
  explicit CKL_JBig2PatternDictProc(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Both return an owned dictionary of GRAYMAX + 1 patterns of HDPW x HDPH,
  // or null when the collective bitmap cannot be decoded or memory runs
  // out. gb_contexts holds the contexts of HDTEMPLATE.
  KL_JBig2Ptr<CKL_JBig2PatternDict> DecodeArith(CKL_JBig2ArithDecoder* decoder,
                                                CKL_JBig2ArithCtx* gb_contexts);
  KL_JBig2Ptr<CKL_JBig2PatternDict> DecodeMMR(CKL_JBig2BitStream* stream);

  KL_BOOL HDMMR = 0;
  KL_UINT8 HDPW = 0;
  KL_UINT8 HDPH = 0;
  KL_UINT32 GRAYMAX = 0;  // below 65536
  KL_UINT8 HDTEMPLATE = 0;

 private:
  KL_JBig2Ptr<CKL_JBig2PatternDict> Cut(const CKL_JBig2Image* collective);

  IKL_JBig2Allocator* allocator_;
};

#endif  // PDF_CODECS_CKL_JBIG2PATTERNDICTPROC_H_
