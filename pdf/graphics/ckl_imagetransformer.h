// Maps a bitmap source through any matrix (the unit square onto device
// pixels): stretch first, then exchange the axes (quarter turns), keep the
// stretch (plain scaling), or resample it through the inverse matrix.
#ifndef PDF_GRAPHICS_CKL_IMAGETRANSFORMER_H_
#define PDF_GRAPHICS_CKL_IMAGETRANSFORMER_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_bitmapstorer.h"
#include "pdf/graphics/ckl_imagestretcher.h"

class CKL_Bitmap;
class CKL_DIBSource;
class IKL_PauseCheck;

// The rectangle of a width x height area seen with the axes exchanged: the
// output's horizontal range is the input's vertical one (mirrored to
// height - bottom .. height - top with mirror_y), its vertical range the
// input's horizontal one (mirrored with mirror_x); normalised.
KL_RECT KL_GetFlippedRect(const KL_RECT& rect, KL_INT32 width, KL_INT32 height, bool mirror_x,
                          bool mirror_y);
// The format a general transformation of src produces: 0x108 for masks,
// 0x620 for CMYK, 0x220 for formats up to 32 bits without flags and for
// 0x220, else 0x218.
KL_INT32 KL_GetTransformedFormat(const CKL_DIBSource* src);

class CKL_ImageTransformer {
 public:
  CKL_ImageTransformer();
  ~CKL_ImageTransformer();
  CKL_ImageTransformer(const CKL_ImageTransformer&) = delete;
  CKL_ImageTransformer& operator=(const CKL_ImageTransformer&) = delete;

  // src and matrix are borrowed and must stay valid until the work is
  // done. flags: KL_STRETCH_* (cubic: bicubic resampling; quick: nearest;
  // else bilinear). clip (may be null) cuts the device result. False when
  // nothing is to be done: an empty result, a coefficient that is not
  // finite, or sizes beyond the bitmap limits.
  bool Start(const CKL_DIBSource* src, const CKL_Matrix* matrix, KL_INT32 flags,
             const KL_RECT* clip);
  // Goes on with the work; true while unfinished (paused). The result is
  // then the storer's bitmap at (GetResultLeft(), GetResultTop()).
  bool Continue(IKL_PauseCheck* pause);

  KL_INT32 GetResultLeft() const { return result_left_; }
  KL_INT32 GetResultTop() const { return result_top_; }
  CKL_BitmapStorer& GetStorer() { return storer_; }

 private:
  // Resamples the stretched bitmap into the result (the general method).
  void Resample();

  const CKL_Matrix* matrix_ = nullptr;
  KL_RECT stretch_clip_;
  KL_INT32 result_left_ = 0;
  KL_INT32 result_top_ = 0;
  KL_INT32 result_width_ = 0;
  KL_INT32 result_height_ = 0;
  CKL_Matrix dest_to_stretch_;
  CKL_ImageStretcher stretcher_;
  CKL_BitmapStorer storer_;
  KL_INT32 flags_ = 0;
  KL_INT32 method_ = 0;
  const CKL_DIBSource* source_ = nullptr;
  bool stretching_ = false;  // the stretcher has work left
  // Result pixel to stretched pixel in 1/256 pixel: a, b, c, d, e, f.
  KL_INT64 fixed_[6] = {0, 0, 0, 0, 0, 0};
};

#endif  // PDF_GRAPHICS_CKL_IMAGETRANSFORMER_H_
