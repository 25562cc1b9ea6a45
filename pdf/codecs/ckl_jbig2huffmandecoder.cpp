#include "pdf/codecs/ckl_jbig2huffmandecoder.h"

KL_INT32 CKL_JBig2HuffmanDecoder::Decode(const CKL_JBig2HuffmanTable* table, KL_INT32* value) {
  KL_INT32 lines = table->GetLineCount();
  KL_INT32 max_length = 0;
  for (KL_INT32 i = 0; i < lines; ++i) {
    if (table->GetPrefixLength(i) > max_length) max_length = table->GetPrefixLength(i);
  }
  KL_UINT32 code = 0;
  for (KL_INT32 length = 1; length <= max_length; ++length) {
    KL_UINT32 bit;
    if (!stream_->Read1Bit(&bit)) return -1;
    code = (code << 1) | bit;
    for (KL_INT32 i = 0; i < lines; ++i) {
      if (table->GetPrefixLength(i) != length ||
          static_cast<KL_UINT32>(table->GetCode(i)) != code) {
        continue;
      }
      if (table->IsHTOOB() && i == lines - 1) return 1;
      KL_UINT32 offset = stream_->ReadUpToNBits(static_cast<KL_UINT32>(table->GetRangeLength(i)));
      KL_UINT32 low = static_cast<KL_UINT32>(table->GetRangeLow(i));
      *value = static_cast<KL_INT32>(i == table->GetLowerRangeLine() ? low - offset : low + offset);
      return 0;
    }
  }
  // No code is longer than the longest line's: a code that has not matched
  // by then never will, and reading on to the end gives the same answer.
  return -1;
}
