// The in-memory bitmap: rows top-down, each GetPitch() bytes, 4-byte aligned
// when the bitmap allocates them itself.
#ifndef PDF_GRAPHICS_CKL_BITMAP_H_
#define PDF_GRAPHICS_CKL_BITMAP_H_

#include "base/kl_types.h"
#include "pdf/graphics/ckl_dibsource.h"

class CKL_Bitmap : public CKL_DIBSource {
 public:
  // An empty bitmap: no buffer, no palette, no alpha mask, all numbers 0.
  CKL_Bitmap();
  // Frees the buffer unless it belongs to the caller.
  ~CKL_Bitmap() override;

  // Makes a bitmap of width x height pixels in format (a KL_DIB_* code).
  // With a buffer, the bitmap works on the caller's rows (borrowed: it must
  // outlive the bitmap, which never frees it) of pitch bytes, or of the
  // 4-byte aligned row size when pitch is 0. Otherwise it allocates
  // pitch x height + 4 bytes (uninitialised). Formats with the alpha flag
  // other than 0x220 also get an opaque alpha mask. False, with no buffer,
  // for a size that is not positive, a row wider than 0x7fffffe0 bits, more
  // than 0x40000000 bytes of pixels, a pitch shorter than a row, or when
  // memory runs out.
  [[nodiscard]] bool Create(KL_INT32 width, KL_INT32 height, KL_INT32 format,
                            KL_BYTE* buffer = nullptr, KL_INT32 pitch = 0);

  KL_BYTE* GetBuffer() const override;
  const KL_BYTE* GetScanline(KL_INT32 line) const override;

  // Gives a format with a separate alpha mask an opaque (255) one when it has
  // none. True when a mask exists afterwards.
  bool BuildAlphaMask();

  // Copies the width x height rectangle of src at (src_left, src_top) to
  // (dest_left, dest_top), both clipped to their bitmaps. Differing formats
  // are converted: 8-bit targets receive gray levels ((R x 30 + G x 59 +
  // B x 11) / 100), 24- and 32-bit targets blue, green, red (the fourth byte
  // is left alone); sources are 1- or 8-bit with or without palette, or 24-
  // or 32-bit RGB. The alpha mask is not transferred. False without a
  // buffer, or for a conversion that needs a palette target, a 1-bit target
  // or CMYK colour.
  bool TransferBitmap(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width, KL_INT32 height,
                      const CKL_DIBSource* src, KL_INT32 src_left, KL_INT32 src_top);

 private:
  void FreeBuffer();

  KL_BYTE* buffer_ = nullptr;
  bool external_buffer_ = false;
};

#endif  // PDF_GRAPHICS_CKL_BITMAP_H_
