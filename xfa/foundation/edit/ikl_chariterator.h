// A bidirectional cursor over UTF-16 text, one code unit at a time: the edit
// engine's buffer iterator and the plain-string iterator both offer it, and
// the word iterator walks either.
#ifndef XFA_FOUNDATION_EDIT_IKL_CHARITERATOR_H_
#define XFA_FOUNDATION_EDIT_IKL_CHARITERATOR_H_

#include "base/kl_types.h"

class IKL_CharIterator {
 public:
  // Destroys the iterator.
  virtual void Release() = 0;
  // Steps one unit; false (nothing moves) at the end in that direction.
  virtual bool Next(bool backward) = 0;
  virtual char16_t GetChar() = 0;
  virtual void SetAt(KL_INT32 index) = 0;
  virtual KL_INT32 GetAt() = 0;
  // At the first unit (tail false) or at the last one walked (tail true).
  virtual bool IsAtEnd(bool tail) = 0;
  // Returns an owned copy at the same place, or null when memory fails;
  // release with Release().
  virtual IKL_CharIterator* Clone() = 0;

 protected:
  virtual ~IKL_CharIterator() = default;
};

struct KL_CharIteratorDeleter {
  void operator()(IKL_CharIterator* iterator) const { iterator->Release(); }
};

#endif  // XFA_FOUNDATION_EDIT_IKL_CHARITERATOR_H_
