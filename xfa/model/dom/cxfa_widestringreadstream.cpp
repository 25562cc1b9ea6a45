#include "xfa/model/dom/cxfa_widestringreadstream.h"

#include <algorithm>
#include <cstdint>
#include <new>

KL_INT32 CXFA_WideStringReadStream::Release() {
  const KL_INT32 left = --references_;
  if (left <= 0) delete this;
  return left;
}

CKL_Stream* CXFA_WideStringReadStream::Retain() {
  ++references_;
  return this;
}

KL_INT32 CXFA_WideStringReadStream::Seek(KL_INT32 origin, KL_INT32 offset) {
  const std::int64_t length = text_.GetLength();
  std::int64_t position = position_;
  switch (origin) {
    case KL_SEEK_BEGIN:
      position = offset;
      break;
    case KL_SEEK_CURRENT:
      position += offset;
      break;
    case KL_SEEK_END:
      position = length + offset;
      break;
    default:
      break;
  }
  position_ = static_cast<KL_INT32>(std::clamp<std::int64_t>(position, 0, length));
  return GetPosition();
}

KL_INT32 CXFA_WideStringReadStream::ReadText(char16_t* buffer, KL_INT32 count, bool* eof,
                                             KL_INT32 byte_budget) {
  KL_INT32 wanted = std::max(count, 0);
  if (byte_budget >= 0) wanted = std::min(wanted, byte_budget / 2);
  const KL_INT32 copied = buffer ? std::min(wanted, text_.GetLength() - position_) : 0;
  std::copy_n(static_cast<const char16_t*>(text_) + position_, copied, buffer);
  position_ += copied;
  if (eof) *eof = IsEOF();
  return copied;
}

CKL_Stream* XFA_CreateWideStringReadStream(CKL_WideStringView text) {
  return new (std::nothrow) CXFA_WideStringReadStream(text);
}
