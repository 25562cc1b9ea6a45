// One pass of LZWDecode decoding (ISO 32000 7.4.4): variable-width codes of
// 9 to 12 bits, most significant bit first, with Clear (256) and
// end-of-data (257) codes and the EarlyChange choice of when codes widen.
#ifndef PDF_CODECS_CKL_LZWDECODER_H_
#define PDF_CODECS_CKL_LZWDECODER_H_

#include "base/kl_types.h"
#include "pdf/codecs/kl_lzw_imp.h"

class CKL_LZWDecoder {
 public:
  // Decode results.
  static constexpr KL_INT32 kOk = 0;
  // A code that is neither a literal nor Clear came with no string before it.
  static constexpr KL_INT32 kBadCode = 2;
  // The output would pass the capacity; what fitted has been written.
  static constexpr KL_INT32 kFull = -5;

  // Decodes src (*src_size bytes) into dest (capacity *dest_size bytes; dest
  // may be null to only count the output). Stops at the end-of-data code,
  // when fewer bits than a code remain, or at an entry that would refer to a
  // code the data never defined. *dest_size becomes the bytes produced and
  // *src_size the bytes read (a started byte counts). early_change widens the
  // codes one code earlier (the PDF default). Returns kOk, kBadCode or kFull.
  KL_INT32 Decode(KL_BYTE* dest, KL_UINT32* dest_size, const KL_BYTE* src, KL_UINT32* src_size,
                  bool early_change);

 private:
  CKL_LZWTable table_;
};

#endif  // PDF_CODECS_CKL_LZWDECODER_H_
