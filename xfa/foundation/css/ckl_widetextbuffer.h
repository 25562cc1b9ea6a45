// A growable UTF-16 buffer: the token buffer of the CSS scanner.
#ifndef XFA_FOUNDATION_CSS_CKL_WIDETEXTBUFFER_H_
#define XFA_FOUNDATION_CSS_CKL_WIDETEXTBUFFER_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_WideTextBuffer : public CKL_Object {
 public:
  CKL_WideTextBuffer() = default;
  ~CKL_WideTextBuffer();
  CKL_WideTextBuffer(const CKL_WideTextBuffer&) = delete;
  CKL_WideTextBuffer& operator=(const CKL_WideTextBuffer&) = delete;

  // Makes room for capacity units (never shrinks below the content). False
  // when memory fails; the buffer is then unchanged.
  bool SetCapacity(KL_INT32 capacity);
  // Keeps the count units from start and drops the rest (clipped to the
  // content).
  void KeepRange(KL_INT32 start, KL_INT32 count);
  // Appends one unit, doubling the capacity when full; false when memory
  // fails (the unit is dropped).
  bool Append(char16_t c);
  // Drops trailing units up to 0x20, writes a terminating zero after the
  // content and returns the content's length.
  KL_INT32 TrimAndTerminate();
  void Clear() { length_ = 0; }

  KL_INT32 GetLength() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  char16_t GetLast() const { return length_ ? data_[length_ - 1] : 0; }
  // Borrowed: valid until the buffer next grows.
  const char16_t* GetData() const { return data_ ? data_ : u""; }

 private:
  char16_t* data_ = nullptr;
  KL_INT32 capacity_ = 0;
  KL_INT32 length_ = 0;
};

#endif  // XFA_FOUNDATION_CSS_CKL_WIDETEXTBUFFER_H_
