// A bitmap with a reference count, shared by clip regions and the renderers
// that read their coverage masks. The count is not atomic: a shared bitmap
// stays on one thread.
#ifndef PDF_GRAPHICS_CKL_SHAREDBITMAP_H_
#define PDF_GRAPHICS_CKL_SHAREDBITMAP_H_

#include <utility>

#include "pdf/graphics/ckl_bitmap.h"

class CKL_SharedBitmap : public CKL_Bitmap {
 public:
  // Returns an owned bitmap (no buffer yet) with count 1; release with
  // Release. Null when memory runs out.
  static CKL_SharedBitmap* New() { return new CKL_SharedBitmap; }

  // One more reference; returns this.
  CKL_SharedBitmap* Retain() {
    ++ref_count_;
    return this;
  }
  // One reference less; the bitmap is deleted when none is left.
  void Release() {
    if (--ref_count_ <= 0) delete this;
  }
  KL_INT32 GetRefCount() const { return ref_count_; }

 private:
  CKL_SharedBitmap() = default;
  ~CKL_SharedBitmap() override = default;

  KL_INT32 ref_count_ = 1;
};

// Holds one reference of a shared bitmap and releases it when it goes.
class CKL_SharedBitmapRef {
 public:
  CKL_SharedBitmapRef() = default;
  // Adopts a reference the caller already counted (New, or Retain).
  explicit CKL_SharedBitmapRef(CKL_SharedBitmap* adopted) : bitmap_(adopted) {}
  CKL_SharedBitmapRef(const CKL_SharedBitmapRef& other)
      : bitmap_(other.bitmap_ ? other.bitmap_->Retain() : nullptr) {}
  CKL_SharedBitmapRef(CKL_SharedBitmapRef&& other) noexcept
      : bitmap_(std::exchange(other.bitmap_, nullptr)) {}
  CKL_SharedBitmapRef& operator=(CKL_SharedBitmapRef other) noexcept {
    std::swap(bitmap_, other.bitmap_);
    return *this;
  }
  ~CKL_SharedBitmapRef() { Reset(); }

  // Takes a reference of its own to bitmap (which may be null).
  static CKL_SharedBitmapRef Share(CKL_SharedBitmap* bitmap) {
    return CKL_SharedBitmapRef(bitmap ? bitmap->Retain() : nullptr);
  }
  void Reset() {
    if (bitmap_) std::exchange(bitmap_, nullptr)->Release();
  }
  // Borrowed: valid while this reference is held.
  CKL_SharedBitmap* Get() const { return bitmap_; }
  CKL_SharedBitmap* operator->() const { return bitmap_; }
  explicit operator bool() const { return bitmap_ != nullptr; }

 private:
  CKL_SharedBitmap* bitmap_ = nullptr;
};

#endif  // PDF_GRAPHICS_CKL_SHAREDBITMAP_H_
