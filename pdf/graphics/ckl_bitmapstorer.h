// Collects the rows a stretcher hands out into a bitmap of their own.
#ifndef PDF_GRAPHICS_CKL_BITMAPSTORER_H_
#define PDF_GRAPHICS_CKL_BITMAPSTORER_H_

#include <memory>

#include "base/kl_types.h"
#include "pdf/graphics/ikl_scanlinecomposer.h"

class CKL_Bitmap;

class CKL_BitmapStorer final : public IKL_ScanlineComposer {
 public:
  CKL_BitmapStorer();
  ~CKL_BitmapStorer();
  CKL_BitmapStorer(const CKL_BitmapStorer&) = delete;
  CKL_BitmapStorer& operator=(const CKL_BitmapStorer&) = delete;

  // Makes the stored bitmap (width x height in format, with the 256-entry
  // palette when one is given); false, holding nothing, when it cannot be
  // made.
  bool SetInfo(KL_INT32 width, KL_INT32 height, KL_INT32 format, const KL_UINT32* palette) override;
  // Copies one row (and one alpha-mask row when the bitmap has a mask).
  void ComposeScanline(KL_INT32 line, const KL_BYTE* scanline,
                       const KL_BYTE* alpha_scanline) override;

  // Borrowed: the stored bitmap, or null.
  CKL_Bitmap* GetBitmap() const { return bitmap_.get(); }
  // Hands the stored bitmap to the caller; the storer holds null afterwards.
  std::unique_ptr<CKL_Bitmap> Detach();
  // Drops the stored bitmap and holds bitmap instead.
  void Replace(std::unique_ptr<CKL_Bitmap> bitmap);

 private:
  std::unique_ptr<CKL_Bitmap> bitmap_;
};

#endif  // PDF_GRAPHICS_CKL_BITMAPSTORER_H_
