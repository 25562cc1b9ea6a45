#include "xfa/model/io/cxfa_widetextwritestream.h"

KL_INT32 CXFA_WideTextWriteStream::Release() {
  const KL_INT32 left = --references_;
  if (left <= 0) delete this;
  return left;
}

CKL_Stream* CXFA_WideTextWriteStream::Retain() {
  ++references_;
  return this;
}

KL_INT32 CXFA_WideTextWriteStream::ReadText(char16_t*, KL_INT32, bool* eof, KL_INT32) {
  if (eof) *eof = true;
  return 0;
}

KL_INT32 CXFA_WideTextWriteStream::WriteText(const char16_t* text, KL_INT32 count) {
  if (!text || count <= 0) return 0;
  buffer_ << CKL_WideStringView(text, count);
  return count;
}
