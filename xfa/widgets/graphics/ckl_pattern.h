// A fill pattern: a hatch of one of the 53 styles, a bitmap tile, or a tile
// drawn from a graphics recording; with the matrix of its pattern space,
// through which the filled picture is put on the device. The bitmap and the
// recorder are borrowed: they must outlive the pattern.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_PATTERN_H_
#define XFA_WIDGETS_GRAPHICS_CKL_PATTERN_H_

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_DIBSource;
class CKL_GraphicsRecorder;

class CKL_Pattern {
 public:
  enum Type : KL_INT32 { kNone = 0, kRecordedTile = 1, kBitmapTile = 2, kHatch = 3 };

  CKL_Pattern() = default;
  virtual ~CKL_Pattern();
  CKL_Pattern(const CKL_Pattern&) = delete;
  CKL_Pattern& operator=(const CKL_Pattern&) = delete;

  // Each creator answers KL_GRAPHICS_WRONG_STATE for a pattern already
  // created and KL_GRAPHICS_BAD_ARGUMENT for a style outside 0..52 or a
  // null bitmap or recorder. A null matrix keeps the identity.
  KL_INT32 Create(KL_INT32 style, KL_UINT32 foreground_argb, KL_UINT32 background_argb,
                  const CKL_Matrix* matrix);
  KL_INT32 CreateFromBitmap(CKL_DIBSource* bitmap, KL_FLOAT tile_width, KL_FLOAT tile_height,
                            const CKL_Matrix* matrix);
  // reserved is not used.
  KL_INT32 CreateFromRecording(const CKL_RectF& tile_rect, KL_FLOAT x_step, KL_FLOAT y_step,
                               KL_INT32 reserved, KL_BOOL coloured, CKL_GraphicsRecorder* recorder,
                               const CKL_Matrix* matrix);

  KL_INT32 GetType() const { return type_; }
  const CKL_Matrix& GetMatrix() const { return matrix_; }

  KL_INT32 GetHatchStyle() const { return hatch_style_; }
  KL_UINT32 GetForegroundArgb() const { return foreground_argb_; }
  KL_UINT32 GetBackgroundArgb() const { return background_argb_; }

  CKL_DIBSource* GetBitmap() const { return bitmap_; }
  KL_FLOAT GetTileWidth() const { return tile_width_; }
  KL_FLOAT GetTileHeight() const { return tile_height_; }

  const CKL_RectF& GetTileRect() const { return tile_rect_; }
  KL_FLOAT GetXStep() const { return x_step_; }
  KL_FLOAT GetYStep() const { return y_step_; }
  KL_BOOL IsColoured() const { return coloured_; }
  CKL_GraphicsRecorder* GetRecorder() const { return recorder_; }

 private:
  KL_INT32 type_ = kNone;
  CKL_Matrix matrix_;
  KL_INT32 hatch_style_ = 0;
  KL_UINT32 foreground_argb_ = 0;
  KL_UINT32 background_argb_ = 0;
  CKL_DIBSource* bitmap_ = nullptr;
  KL_FLOAT tile_width_ = 0;
  KL_FLOAT tile_height_ = 0;
  CKL_RectF tile_rect_;
  KL_FLOAT x_step_ = 0;
  KL_FLOAT y_step_ = 0;
  KL_BOOL coloured_ = 0;
  CKL_GraphicsRecorder* recorder_ = nullptr;
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_PATTERN_H_
