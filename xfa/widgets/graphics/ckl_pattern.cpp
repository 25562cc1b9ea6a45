#include "xfa/widgets/graphics/ckl_pattern.h"

#include "xfa/widgets/graphics/kl_graphicstypes.h"

namespace {
constexpr KL_INT32 kHatchStyles = 53;
}

CKL_Pattern::~CKL_Pattern() { type_ = kNone; }

KL_INT32 CKL_Pattern::Create(KL_INT32 style, KL_UINT32 foreground_argb, KL_UINT32 background_argb,
                             const CKL_Matrix* matrix) {
  if (style < 0 || style >= kHatchStyles) return KL_GRAPHICS_BAD_ARGUMENT;
  if (type_ != kNone) return KL_GRAPHICS_WRONG_STATE;
  type_ = kHatch;
  hatch_style_ = style;
  foreground_argb_ = foreground_argb;
  background_argb_ = background_argb;
  if (matrix) matrix_ = *matrix;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Pattern::CreateFromBitmap(CKL_DIBSource* bitmap, KL_FLOAT tile_width,
                                       KL_FLOAT tile_height, const CKL_Matrix* matrix) {
  if (!bitmap) return KL_GRAPHICS_BAD_ARGUMENT;
  if (type_ != kNone) return KL_GRAPHICS_WRONG_STATE;
  type_ = kBitmapTile;
  bitmap_ = bitmap;
  tile_width_ = tile_width;
  tile_height_ = tile_height;
  if (matrix) matrix_ = *matrix;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Pattern::CreateFromRecording(const CKL_RectF& tile_rect, KL_FLOAT x_step,
                                          KL_FLOAT y_step, KL_INT32 /*reserved*/, KL_BOOL coloured,
                                          CKL_GraphicsRecorder* recorder,
                                          const CKL_Matrix* matrix) {
  if (!recorder) return KL_GRAPHICS_BAD_ARGUMENT;
  if (type_ != kNone) return KL_GRAPHICS_WRONG_STATE;
  type_ = kRecordedTile;
  tile_rect_ = tile_rect;
  x_step_ = x_step;
  y_step_ = y_step;
  coloured_ = coloured;
  recorder_ = recorder;
  if (matrix) matrix_ = *matrix;
  return KL_GRAPHICS_OK;
}
