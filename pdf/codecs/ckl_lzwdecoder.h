// One pass of LZWDecode decoding (ISO 32000 7.4.4): variable-width codes of
// 9 to 12 bits, most significant bit first, with Clear (256) and
// end-of-data (257) codes and the EarlyChange choice of when codes widen.
#ifndef PDF_CODECS_CKL_LZWDECODER_H_
#define PDF_CODECS_CKL_LZWDECODER_H_

#include "base/kl_types.h"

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
  static constexpr KL_UINT32 kTableSize = 4094;
  static constexpr KL_UINT32 kStackSize = 4000;

  struct Entry {
    KL_UINT16 prefix;  // the code of the string this entry extends
    KL_BYTE suffix;    // the byte it appends
  };

  void AddEntry(KL_UINT32 prefix, KL_BYTE suffix);
  // Pushes the bytes of code's string, last byte first, onto the stack.
  void ExpandOntoStack(KL_UINT32 code);

  KL_UINT32 early_change_ = 0;
  KL_UINT32 code_width_ = 9;
  KL_UINT32 entries_ = 0;
  KL_UINT32 stack_depth_ = 0;
  Entry table_[kTableSize];
  KL_BYTE stack_[kStackSize];
};

#endif  // PDF_CODECS_CKL_LZWDECODER_H_
