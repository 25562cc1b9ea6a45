// The lenient UTF-8 encoder, fed one UTF-16 unit at a time (the XML writer
// drives it while it escapes text).
#ifndef BASE_CKL_UTF8ENCODER_H_
#define BASE_CKL_UTF8ENCODER_H_

#include "base/ckl_binarybuf.h"
#include "base/kl_types.h"

class CKL_UTF8Encoder {
 public:
  // One step. A high surrogate waits for the next unit: a low surrogate
  // completes the pair (four bytes); anything else drops the high surrogate
  // and is encoded on its own. Other units take one to three bytes, a lone
  // low surrogate three. A high surrogate still waiting at the end is never
  // written.
  void Input(char16_t unit);
  // The bytes written so far, as a new string (empty on allocation failure).
  CKL_ByteString GetResult() const { return buffer_.GetByteString(); }

 private:
  CKL_ByteTextBuf buffer_;
  KL_UINT32 pending_high_ = 0;
};

#endif  // BASE_CKL_UTF8ENCODER_H_
