// CKL_RefPtr: the one holder of a reference to an intrusively counted
// object. T provides AddRef() and Release(); the holder takes one reference
// and gives it back when it lets go.
#ifndef BASE_CKL_REFPTR_H_
#define BASE_CKL_REFPTR_H_

#include <utility>

template <typename T>
class CKL_RefPtr {
 public:
  CKL_RefPtr() = default;
  // Takes a new reference to object.
  explicit CKL_RefPtr(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  // Takes over the caller's reference (for objects born with a count of 1).
  static CKL_RefPtr Adopt(T* object) {
    CKL_RefPtr holder;
    holder.object_ = object;
    return holder;
  }
  CKL_RefPtr(const CKL_RefPtr& other) : CKL_RefPtr(other.object_) {}
  CKL_RefPtr(CKL_RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  CKL_RefPtr& operator=(CKL_RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~CKL_RefPtr() { Reset(); }

  void Reset() {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }
  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

#endif  // BASE_CKL_REFPTR_H_
