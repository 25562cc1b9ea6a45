// The basic member of the codec module set: the RunLengthDecode and
// ASCII85Decode encoders of the PDF writer.
#ifndef PDF_CODECS_CKL_BASICMODULE_H_
#define PDF_CODECS_CKL_BASICMODULE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_BasicModule : public CKL_Object {
 public:
  virtual ~CKL_BasicModule();

  // Codes src_size bytes as RunLengthDecode data (ISO 32000 7.4.5), ending
  // with the end-of-data byte 128. On success *dest is an owned buffer of
  // *dest_size bytes; release with KL_Free. False (and *dest null) only when
  // the output cannot be allocated.
  virtual KL_BOOL RunLengthEncode(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                                  KL_UINT32* dest_size);

  // Codes src_size bytes as ASCII85Decode data (ISO 32000 7.4.3) with CR LF
  // line breaks, ending with "~>". Ownership and failure as RunLengthEncode.
  virtual KL_BOOL A85Encode(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                            KL_UINT32* dest_size);
};

#endif  // PDF_CODECS_CKL_BASICMODULE_H_
