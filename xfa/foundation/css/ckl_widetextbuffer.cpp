#include "xfa/foundation/css/ckl_widetextbuffer.h"

#include <cstring>

CKL_WideTextBuffer::~CKL_WideTextBuffer() { KL_Free(data_, 0); }

bool CKL_WideTextBuffer::SetCapacity(KL_INT32 capacity) {
  if (capacity <= length_ + 1) capacity = length_ + 1;
  if (capacity == capacity_) return true;
  auto* grown = static_cast<char16_t*>(KL_ReallocArray(data_, capacity, sizeof(char16_t), 0));
  if (!grown) return false;
  data_ = grown;
  capacity_ = capacity;
  return true;
}

void CKL_WideTextBuffer::KeepRange(KL_INT32 start, KL_INT32 count) {
  if (start < 0) start = 0;
  if (start > length_) start = length_;
  if (count < 0 || count > length_ - start) count = length_ - start;
  if (start && count) std::memmove(data_, data_ + start, count * sizeof(char16_t));
  length_ = count;
}

bool CKL_WideTextBuffer::Append(char16_t c) {
  // One unit stays free for the terminator.
  if (length_ + 1 >= capacity_) {
    if (capacity_ > 0x3FFFFFFF) return false;
    if (!SetCapacity(capacity_ < 16 ? 32 : capacity_ * 2)) return false;
  }
  data_[length_++] = c;
  return true;
}

KL_INT32 CKL_WideTextBuffer::TrimAndTerminate() {
  while (length_ > 0 && data_[length_ - 1] <= 0x20) --length_;
  if (data_) data_[length_] = 0;
  return length_;
}
