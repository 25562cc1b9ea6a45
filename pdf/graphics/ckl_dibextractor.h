// A plain in-memory bitmap view of any bitmap source, for code that needs
// rows in memory (the GDI drivers among it).
#ifndef PDF_GRAPHICS_CKL_DIBEXTRACTOR_H_
#define PDF_GRAPHICS_CKL_DIBEXTRACTOR_H_

#include <memory>

#include "pdf/graphics/ckl_bitmap.h"

class CKL_DIBExtractor {
 public:
  // A source with pixels in memory is viewed in place (its buffer borrowed,
  // so the source must outlive the extractor), with its palette and alpha
  // mask copied; any other source is cloned. A failed Create leaves no
  // bitmap.
  explicit CKL_DIBExtractor(const CKL_DIBSource* src);
  ~CKL_DIBExtractor();

  CKL_DIBExtractor(const CKL_DIBExtractor&) = delete;
  CKL_DIBExtractor& operator=(const CKL_DIBExtractor&) = delete;

  // Borrowed: the bitmap, valid while the extractor lives; null when it
  // could not be made.
  CKL_Bitmap* GetBitmap() const { return bitmap_.get(); }

 private:
  std::unique_ptr<CKL_Bitmap> bitmap_;
};

#endif  // PDF_GRAPHICS_CKL_DIBEXTRACTOR_H_
