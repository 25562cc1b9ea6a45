// The lenient UTF-8 decoder, fed one byte at a time (the XML reader drives it
// while it scans text runs).
#ifndef BASE_CKL_UTF8DECODER_H_
#define BASE_CKL_UTF8DECODER_H_

#include "base/ckl_binarybuf.h"
#include "base/kl_types.h"

class CKL_UTF8Decoder {
 public:
  // One step. An ASCII byte is appended at once and drops any sequence in
  // progress; a lead byte (0xC0-0xFD) starts a sequence of 1 to 5
  // continuation bytes and replaces one in progress; a continuation byte
  // (0x80-0xBF) completes a sequence or is ignored when none is expected;
  // 0xFE and 0xFF are ignored. Overlong forms and surrogate code points are
  // not rejected; a sequence cut short disappears without a replacement
  // character.
  void Input(KL_BYTE byte);
  // Appends a code point as UTF-16: one unit up to 0xFFFF, a surrogate pair
  // up to 0x10FFFF; larger values are dropped.
  void AppendChar(KL_UINT32 code_point);
  // Drops a sequence in progress and empties the output.
  void Clear();
  // The output so far, as a new string (empty on allocation failure).
  CKL_WideString GetResult() const { return buffer_.GetWideString(); }

 private:
  KL_INT32 expected_ = 0;
  KL_UINT32 code_point_ = 0;
  CKL_WideTextBuf buffer_;
};

#endif  // BASE_CKL_UTF8DECODER_H_
