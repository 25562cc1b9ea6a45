// Draws one image object (or a bitmap at hand) on the render status's
// device: fetches the bitmap and mask, applies the fill alpha, the transfer
// function and the colour mode, then lets the device draw it in steps, or
// stretches, transforms and composites it itself. Start, then Continue
// until it returns false, then read the result.
#ifndef PDF_PAGE_RENDER_CPDF_IMAGEDRAWER_H_
#define PDF_PAGE_RENDER_CPDF_IMAGEDRAWER_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/page/cpdf_imageloader.h"

class CKL_Bitmap;
class CKL_BitmapStorer;
class CKL_DIBSource;
class CKL_ImageStretcher;
class CKL_ImageTransformer;
class CPDF_ImageObject;
class CPDF_PageRenderCache;
class CPDF_RenderStatus;

class CPDF_ImageDrawer {
 public:
  // Image flags handed to the device (their meaning is the device's).
  static constexpr KL_INT32 kFlagQuick = 0x04;
  static constexpr KL_INT32 kFlagInterpolate = 0x20;
  static constexpr KL_INT32 kFlagHalftone = 0x40;
  static constexpr KL_INT32 kFlagCompressed = 0x1000;
  // Bitmaps above this many bytes are drawn with kFlagQuick.
  static constexpr KL_INT64 kQuickSize = 60000000;

  CPDF_ImageDrawer();
  // Deletes the transformer, cancels the device's drawing when one is left
  // and deletes what the drawer owns.
  ~CPDF_ImageDrawer();
  CPDF_ImageDrawer(const CPDF_ImageDrawer&) = delete;
  CPDF_ImageDrawer& operator=(const CPDF_ImageDrawer&) = delete;

  // Borrowed: status and object outlive the drawer. matrix maps object
  // space to the device (null: identity). True when Continue must be
  // called; false when finished (see GetResult). An image hidden by its
  // optional content draws nothing and keeps the result.
  bool Start(CPDF_RenderStatus* status, const CPDF_ImageObject* object, const CKL_Matrix* matrix,
             bool std_cs);
  // As Start for a bitmap at hand (borrowed until the drawing ends): a 1-bit
  // or 8-bit stencil is painted in fill_argb; alpha 0-255; image_matrix maps
  // the unit square to the device; flags are the image flags above.
  bool StartBitmap(CPDF_RenderStatus* status, const CKL_DIBSource* bitmap, KL_UINT32 fill_argb,
                   KL_INT32 alpha, const CKL_Matrix* image_matrix, KL_INT32 flags, bool std_cs);
  // Goes on drawing; true while work remains (pause may be null).
  bool Continue(IKL_PauseCheck* pause);
  // False when the drawing failed and the object must be drawn another way
  // (offscreen).
  bool GetResult() const { return result_; }
  KL_INT32 GetFlags() const { return flags_; }

 private:
  // kScaling: a stretched copy of the image is being made (StartPlain).
  enum State { kNone = 0, kTransforming = 2, kDeviceDrawing = 3, kScaling = 4 };

  // Where a stretched copy of a source goes: its device rectangle, its
  // signed size and stretch flags (the copy's key in the page render cache)
  // and the matrix that draws the copy there pixel for pixel.
  struct ScaledDest {
    KL_RECT rect{};
    KL_INT32 width = 0;
    KL_INT32 height = 0;
    KL_INT32 flags = 0;
    CKL_Matrix matrix;
  };

  bool StartPlain();
  // StartPlain without stretched copies.
  bool StartDirect();
  bool DrawMasked();
  void DrawAlphaOnly();
  // The image's device rectangle (the unit square under the image matrix,
  // rounded outward).
  KL_RECT GetImageRect() const;
  bool IsUpright() const;
  // The destination of an upright image: negative sizes mirror.
  void GetStretchDest(KL_INT32& left, KL_INT32& top, KL_INT32& width, KL_INT32& height) const;
  // Renders a bitmap through a nested status and drawer into a new bitmap
  // device of the rectangle's size.
  bool RenderOffscreen(CKL_Bitmap* target, const CKL_DIBSource* source, KL_UINT32 fill_argb,
                       const CKL_Matrix& matrix);
  // The flags StartPlain hands the device for source.
  KL_INT32 PlainFlags(const CKL_DIBSource* source) const;
  // Borrowed: the stream of this drawer's image when its bitmaps come from
  // the page render cache (*cache), else null.
  const CPDF_Stream* CachedStream(CPDF_PageRenderCache** cache) const;
  // Whether source drawn through matrix may come from a stretched copy
  // (see ScaledCopy); fills dest when so.
  bool GetScaledDest(const CKL_DIBSource* source, const CKL_Matrix& matrix, ScaledDest* dest) const;
  // A new stretched copy of source (the image or mask of the cached
  // stream) for dest; null when it cannot be made.
  std::unique_ptr<CKL_Bitmap> MakeScaledCopy(CPDF_PageRenderCache* cache, const CPDF_Stream* stream,
                                             const CKL_DIBSource* source, bool mask,
                                             const ScaledDest& dest);
  // Draws a stretched copy of the image at scaled_dest_; as StartPlain.
  bool DrawScaledCopy(const CKL_DIBSource* copy);
  // Keeps the copy the scaler made and draws it (or the image directly
  // when no copy came out); as StartPlain.
  bool FinishScaling();
  // Borrowed from the page render cache: the cached image (mask false) or
  // mask `source` of this drawer's object, stretched as drawing it through
  // matrix on a bitmap device would stretch it, made now when missing; then
  // *scaled_matrix draws the copy there pixel for pixel with the same
  // result. Null where a copy could give other pixels (turned or enlarged
  // images, alpha, palettes that become colours), for a source not from the
  // cache, a copy too big to keep, or when it cannot be made.
  const CKL_DIBSource* ScaledCopy(const CKL_DIBSource* source, bool mask, const CKL_Matrix& matrix,
                                  CKL_Matrix* scaled_matrix);
  void FinishDeviceDrawing();

  bool result_ = true;
  CPDF_RenderStatus* status_ = nullptr;
  const CPDF_ImageObject* object_ = nullptr;
  State state_ = kNone;
  CKL_Matrix image_matrix_;
  CPDF_ImageLoader loader_;
  // The bitmap drawn: the fetched one, or a filter or converted copy of it.
  const CKL_DIBSource* bitmap_ = nullptr;
  std::unique_ptr<CKL_DIBSource> owned_bitmap_;
  std::unique_ptr<CKL_DIBSource> filter_;
  std::unique_ptr<CKL_Bitmap> converted_;
  KL_INT32 alpha_ = 255;
  KL_UINT32 fill_argb_ = 0;
  KL_INT32 flags_ = 0;
  std::unique_ptr<CKL_ImageTransformer> transformer_;
  // The stretched copy being made (kScaling): the scaler fills the storer.
  ScaledDest scaled_dest_;
  std::unique_ptr<CKL_BitmapStorer> storer_;
  std::unique_ptr<CKL_ImageStretcher> scaler_;
  void* device_handle_ = nullptr;
  bool std_cs_ = false;
};

#endif  // PDF_PAGE_RENDER_CPDF_IMAGEDRAWER_H_
