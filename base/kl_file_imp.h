// The path form handed to the system by the file functions of this folder.
#ifndef BASE_KL_FILE_IMP_H_
#define BASE_KL_FILE_IMP_H_

#include <climits>

#include "base/ckl_stringview.h"

// A zero-terminated copy of a path in the system's form: byte paths as they
// are, wide paths in UTF-8. Held in place (no allocation for byte paths), up
// to the system's path limit.
class CKL_SystemPath {
 public:
  explicit CKL_SystemPath(CKL_ByteStringView path);
  explicit CKL_SystemPath(CKL_WideStringView path);
  CKL_SystemPath(const CKL_SystemPath&) = delete;
  CKL_SystemPath& operator=(const CKL_SystemPath&) = delete;

  // Borrowed: valid for the object's life. Null when the path is empty,
  // holds a zero unit (which would silently cut it short) or an unpaired
  // surrogate (which has no UTF-8 form), is longer than the system accepts
  // or cannot be converted.
  const char* Get() const { return valid_ ? buffer_ : nullptr; }

 private:
  void Assign(const char* data, int length);

  char buffer_[PATH_MAX];
  bool valid_ = false;
};

#endif  // BASE_KL_FILE_IMP_H_
