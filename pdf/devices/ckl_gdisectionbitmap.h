// A 24-bit top-down engine bitmap whose pixels are a DIB section selected
// into a memory DC of its own: GDI drawing on the DC and engine operations
// on the bitmap work on the same memory, without copies.
#ifndef PDF_DEVICES_CKL_GDISECTIONBITMAP_H_
#define PDF_DEVICES_CKL_GDISECTIONBITMAP_H_

#include "base/kl_types.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/system/win_fwd.h"

class CKL_GdiSectionBitmap : public CKL_Bitmap {
 public:
  // Makes a width x height section for hdc (null: the screen) and a memory
  // DC compatible with hdc holding it. When either cannot be made the
  // object stays an empty bitmap (no buffer, width and height 0) without a
  // DC, and engine operations on it draw nothing.
  CKL_GdiSectionBitmap(HDC hdc, KL_INT32 width, KL_INT32 height);
  // Puts the DC's previous bitmap back and deletes the DC and the section.
  ~CKL_GdiSectionBitmap() override;
  CKL_GdiSectionBitmap(const CKL_GdiSectionBitmap&) = delete;
  CKL_GdiSectionBitmap& operator=(const CKL_GdiSectionBitmap&) = delete;

  // Borrowed: the memory DC with the section selected, valid while the
  // bitmap lives; null when creation failed.
  HDC GetDC() const { return dc_; }
  // Borrowed: the section, valid while the bitmap lives; null when creation
  // failed.
  HBITMAP GetSection() const { return section_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP section_ = nullptr;
  HGDIOBJ old_object_ = nullptr;
};

#endif  // PDF_DEVICES_CKL_GDISECTIONBITMAP_H_
