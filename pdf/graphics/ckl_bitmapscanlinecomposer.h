// Composites the rows a stretcher or transformer produces into a
// destination bitmap: row by row, or, for a 90-degree rotation, each
// incoming row into a destination column.
#ifndef PDF_GRAPHICS_CKL_BITMAPSCANLINECOMPOSER_H_
#define PDF_GRAPHICS_CKL_BITMAPSCANLINECOMPOSER_H_

#include <memory>

#include "base/ckl_rect.h"
#include "base/kl_memory.h"
#include "pdf/graphics/ckl_rowcompositor.h"
#include "pdf/graphics/ikl_scanlinecomposer.h"

class CKL_Bitmap;
class CKL_ClipRegion;

class CKL_BitmapScanlineComposer final : public IKL_ScanlineComposer {
 public:
  CKL_BitmapScanlineComposer();
  ~CKL_BitmapScanlineComposer();
  CKL_BitmapScanlineComposer(const CKL_BitmapScanlineComposer&) = delete;
  CKL_BitmapScanlineComposer& operator=(const CKL_BitmapScanlineComposer&) = delete;

  // Binds the composer before the rows come: dest and clip_rgn (may be
  // null) are borrowed and must outlive it; bitmap_alpha scales everything
  // composed; mask_color paints 8-bit mask rows; clip_box (destination
  // pixels) is where the rows go. vertical: each incoming row is a
  // destination column, flipped right to left and bottom to top by flip_x
  // and flip_y.
  void Compose(CKL_Bitmap* dest, const CKL_ClipRegion* clip_rgn, KL_INT32 bitmap_alpha,
               KL_UINT32 mask_color, const KL_RECT& clip_box, bool vertical, bool flip_x,
               bool flip_y, bool rgb_byte_order = false, KL_INT32 alpha_flag = 0,
               CKL_IccTransform* icc_transform = nullptr);

  bool SetInfo(KL_INT32 width, KL_INT32 height, KL_INT32 format, const KL_UINT32* palette) override;
  void ComposeScanline(KL_INT32 line, const KL_BYTE* scanline,
                       const KL_BYTE* alpha_scanline) override;

 private:
  void ComposeColumn(KL_INT32 line, const KL_BYTE* scanline, const KL_BYTE* alpha_scanline);
  // Composites `width` pixels of one row or gathered column.
  void DoCompose(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 width,
                 const KL_BYTE* clip_scan, const KL_BYTE* src_extra_alpha,
                 KL_BYTE* dest_extra_alpha);

  using Buffer = std::unique_ptr<KL_BYTE, KL_FreeDeleter>;

  CKL_Bitmap* dest_ = nullptr;
  const CKL_ClipRegion* clip_rgn_ = nullptr;
  KL_INT32 src_format_ = 0;
  KL_INT32 dest_left_ = 0;
  KL_INT32 dest_top_ = 0;
  KL_INT32 dest_width_ = 0;
  KL_INT32 dest_height_ = 0;
  KL_INT32 bitmap_alpha_ = 255;
  KL_UINT32 mask_color_ = 0;
  const CKL_Bitmap* clip_mask_ = nullptr;
  CKL_RowCompositor compositor_;
  bool vertical_ = false;
  bool flip_x_ = false;
  bool flip_y_ = false;
  KL_INT32 alpha_flag_ = 0;
  CKL_IccTransform* icc_transform_ = nullptr;
  bool rgb_byte_order_ = false;
  Buffer scanline_;           // a gathered destination column
  Buffer clip_column_;        // its clip coverage
  Buffer scaled_clip_;        // coverage times the bitmap alpha
  Buffer dest_alpha_column_;  // its destination alpha
  KL_INT32 row_width_ = 0;    // pixels of an incoming row (SetInfo)
};

#endif  // PDF_GRAPHICS_CKL_BITMAPSCANLINECOMPOSER_H_
