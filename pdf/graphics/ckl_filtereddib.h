// A bitmap source that converts another source row by row. Subclasses say
// what the rows become (format, palette) and convert them; the base handles
// the source, the row buffer and down-sampling.
#ifndef PDF_GRAPHICS_CKL_FILTEREDDIB_H_
#define PDF_GRAPHICS_CKL_FILTEREDDIB_H_

#include <memory>
#include <vector>

#include "pdf/graphics/ckl_dibsource.h"

class CKL_FilteredDIB : public CKL_DIBSource {
 public:
  // Deletes the source when it owns it.
  ~CKL_FilteredDIB() override;

  // Takes width and height from src and format and palette from the
  // subclass; the filter owns src when owns_src is set (then src must come
  // from new), else borrows it for its whole life. False when the row
  // buffer cannot be allocated or the destination format is unknown.
  bool LoadSrc(const CKL_DIBSource* src, bool owns_src = false);

  // Borrowed: row `line` converted by TranslateScanline, valid until the
  // next call on the filter; null when the source has no such row.
  const KL_BYTE* GetScanline(KL_INT32 line) const override;
  // The source down-samples, then TranslateDownSamples converts the
  // clip_width pixels into dest_scan.
  void DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 dest_bpp, KL_INT32 dest_width,
                          bool flip, KL_INT32 clip_left, KL_INT32 clip_width) const override;

  // Borrowed: the source, null before LoadSrc.
  const CKL_DIBSource* GetSource() const { return src_; }

  // The format code of the converted rows.
  virtual KL_INT32 GetDestFormat() = 0;
  // Returns an owned palette of the converted rows (from KL_Alloc; the
  // filter frees it), or null for none.
  virtual KL_UINT32* GetDestPalette() = 0;
  // Converts one whole row of the source into dest_scan (a row of the
  // filter's pitch).
  virtual void TranslateScanline(KL_BYTE* dest_scan, const KL_BYTE* src_scan) const = 0;
  // Converts pixels the source already down-sampled; bytes_per_pixel is the
  // destination bits per pixel the caller named.
  virtual void TranslateDownSamples(KL_BYTE* dest_buf, const KL_BYTE* src_buf, KL_INT32 pixels,
                                    KL_INT32 bytes_per_pixel) const = 0;

 protected:
  CKL_FilteredDIB();

 private:
  const CKL_DIBSource* src_ = nullptr;
  bool owns_src_ = false;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> scanline_;
  // Down-sampled source pixels: up to four bytes each, whatever the
  // filter's own row size.
  mutable std::vector<KL_BYTE> down_samples_;
};

#endif  // PDF_GRAPHICS_CKL_FILTEREDDIB_H_
