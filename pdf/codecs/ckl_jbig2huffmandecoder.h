// Decodes values of a JBIG2 Huffman table (ITU-T T.88 B.4) from a bit
// stream.
#ifndef PDF_CODECS_CKL_JBIG2HUFFMANDECODER_H_
#define PDF_CODECS_CKL_JBIG2HUFFMANDECODER_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/ckl_jbig2huffmantable.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2HuffmanDecoder {
 public:
  // Borrowed: the stream must outlive the decoder.
  CKL_JBig2HuffmanDecoder(IKL_JBig2Allocator* allocator, CKL_JBig2BitStream* stream)
      : allocator_(allocator), stream_(stream) {}

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Returns 0 with the value in *value, 1 for the OOB line, -1 when the data
  // ends before a line matches. Offset bits missing at the end of the data
  // count as absent (the offset is made of those that are there). Values
  // beyond 32 bits wrap.
  KL_INT32 Decode(const CKL_JBig2HuffmanTable* table, KL_INT32* value);

 private:
  IKL_JBig2Allocator* allocator_;
  CKL_JBig2BitStream* stream_;
};

#endif  // PDF_CODECS_CKL_JBIG2HUFFMANDECODER_H_
