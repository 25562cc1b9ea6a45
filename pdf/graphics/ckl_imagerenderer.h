// Draws a bitmap source through an image matrix onto a device bitmap, a
// step at a time: stretched rows go straight onto the device when the
// matrix only scales or turns by quarters, otherwise the transformer's
// result is composited.
#ifndef PDF_GRAPHICS_CKL_IMAGERENDERER_H_
#define PDF_GRAPHICS_CKL_IMAGERENDERER_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_bitmapscanlinecomposer.h"
#include "pdf/graphics/ckl_imagestretcher.h"

class CKL_Bitmap;
class CKL_ClipRegion;
class CKL_DIBSource;
class CKL_ImageTransformer;
class IKL_PauseCheck;
struct CKL_IccTransform;

class CKL_ImageRenderer {
 public:
  CKL_ImageRenderer();
  ~CKL_ImageRenderer();
  CKL_ImageRenderer(const CKL_ImageRenderer&) = delete;
  CKL_ImageRenderer& operator=(const CKL_ImageRenderer&) = delete;

  // device, clip_rgn (may be null), src and icc_transform (may be null) are
  // borrowed until the work is done; the matrix is copied. bitmap_alpha
  // (0-255) scales the image; mask_color paints a mask source; alpha_flag
  // as for CKL_Bitmap::CompositeMask. True when work remains for Continue;
  // false when there is nothing to draw or it is already drawn.
  bool Start(CKL_Bitmap* device, const CKL_ClipRegion* clip_rgn, const CKL_DIBSource* src,
             KL_INT32 bitmap_alpha, KL_UINT32 mask_color, const CKL_Matrix& matrix, KL_INT32 flags,
             bool rgb_byte_order = false, KL_INT32 alpha_flag = 0,
             CKL_IccTransform* icc_transform = nullptr);
  // Goes on drawing; true while unfinished (paused).
  bool Continue(IKL_PauseCheck* pause);

 private:
  CKL_Bitmap* device_ = nullptr;
  const CKL_ClipRegion* clip_rgn_ = nullptr;
  KL_INT32 bitmap_alpha_ = 255;
  KL_UINT32 mask_color_ = 0;
  CKL_Matrix matrix_;
  std::unique_ptr<CKL_ImageTransformer> transformer_;
  CKL_ImageStretcher stretcher_;
  CKL_BitmapScanlineComposer composer_;
  KL_INT32 status_ = 0;  // 1 stretching onto the device, 2 transforming
  KL_RECT clip_box_;
  KL_INT32 flags_ = 0;
  KL_INT32 alpha_flag_ = 0;
  CKL_IccTransform* icc_transform_ = nullptr;
  bool rgb_byte_order_ = false;
};

#endif  // PDF_GRAPHICS_CKL_IMAGERENDERER_H_
