// The software driver behind every drawing into a bitmap in memory: paths
// through AGG's anti-aliased rasteriser and the span renderer, a clip of a
// rectangle or a coverage mask, bitmaps through the compositing operations
// and images through the stretcher and the image renderer. And the bitmap
// device that owns such a driver.
#ifndef PDF_GRAPHICS_CKL_RASTERDRIVER_H_
#define PDF_GRAPHICS_CKL_RASTERDRIVER_H_

#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ikl_devicedriver.h"

class CKL_Bitmap;
class CKL_ClipRegion;
struct KL_Rasterizer;
struct KL_RasterTools;

class CKL_RasterDriver final : public IKL_DeviceDriver {
 public:
  // bitmap and backdrop (may be null) are borrowed and must outlive the
  // driver. rgb_byte_order: the bitmap's colour bytes are R, G, B.
  // group_knockout: strokes compose against the backdrop.
  CKL_RasterDriver(CKL_Bitmap* bitmap, KL_INT32 dither_bits, bool rgb_byte_order,
                   CKL_Bitmap* backdrop, bool group_knockout);
  ~CKL_RasterDriver() override;

  KL_INT32 GetDeviceCaps(KL_INT32 caps_id) override;
  void SaveState() override;
  void RestoreState(bool keep_saved) override;
  bool ResetClip() override;
  bool SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                       KL_INT32 fill_mode) override;
  bool SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                         const CKL_GraphStateData* graph_state) override;
  bool DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                const CKL_GraphStateData* graph_state, KL_UINT32 fill_color, KL_UINT32 stroke_color,
                KL_INT32 fill_mode, KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) override;
  bool SetPixel(KL_INT32 x, KL_INT32 y, KL_UINT32 color, KL_INT32 alpha_flag,
                CKL_IccTransform* icc_transform) override;
  bool FillRect(const KL_RECT& rect, KL_UINT32 color, KL_INT32 alpha_flag,
                CKL_IccTransform* icc_transform) override;
  // Long axis-aligned lines through pixel centres, opaque, on a 24- or
  // 32-bit bitmap without a mask clip; false for every other line, which
  // the device then strokes as a path.
  bool DrawCosmeticLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_UINT32 color,
                        KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) override;
  bool GetClipBox(KL_RECT* rect) override;
  bool GetDIBits(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top,
                 CKL_IccTransform* icc_transform) override;
  CKL_Bitmap* GetBackDrop() override { return backdrop_; }
  CKL_Bitmap* GetCopyTarget() override;
  bool SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, const KL_RECT* src_rect,
                 KL_INT32 left, KL_INT32 top, KL_INT32 blend_type, KL_INT32 alpha_flag,
                 CKL_IccTransform* icc_transform) override;
  bool StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 dest_left,
                     KL_INT32 dest_top, KL_INT32 dest_width, KL_INT32 dest_height,
                     const KL_RECT* clip_rect, KL_INT32 flags, KL_INT32 alpha_flag,
                     CKL_IccTransform* icc_transform) override;
  bool StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha, KL_UINT32 color,
                   const CKL_Matrix* matrix, KL_INT32 render_flags, void** handle,
                   KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) override;
  bool ContinueDIBits(void* handle, IKL_PauseCheck* pause) override;
  void CancelDIBits(void* handle) override;

  // Writes the rasteriser's scan lines in color through the span renderer.
  // False when the span renderer cannot be prepared.
  bool RenderRasterizer(KL_Rasterizer& rasterizer, KL_UINT32 color, bool full_cover,
                        bool group_knockout, KL_INT32 alpha_flag, CKL_IccTransform* icc_transform);
  KL_BYTE* GetBuffer() const;
  // Borrowed: the current clip, or null for the whole bitmap.
  const CKL_ClipRegion* GetClipRegion() const { return clip_.get(); }

 private:
  // Makes the rasteriser's coverage a mask and intersects the clip with it.
  void SetClipMask(KL_Rasterizer& rasterizer);
  void EnsureClip();
  void PrepareRasterizer(KL_Rasterizer& rasterizer) const;
  // DrawPath with the given tools; heavy is set when a pass left them
  // holding much memory.
  bool DrawPathWith(KL_RasterTools& tools, const CKL_PathData* path, const CKL_Matrix* matrix,
                    const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                    KL_UINT32 stroke_color, KL_INT32 fill_mode, KL_INT32 alpha_flag,
                    CKL_IccTransform* icc_transform, bool* heavy);
  // Borrowed: the kept tools, valid until a path lets them go; null when
  // they cannot be made (memory), and the caller draws with tools of its
  // own.
  KL_RasterTools* KeptTools();

  CKL_Bitmap* bitmap_;
  std::unique_ptr<CKL_ClipRegion> clip_;
  std::vector<std::unique_ptr<CKL_ClipRegion>> saved_clips_;
  KL_INT32 dither_bits_;
  bool rgb_byte_order_;
  CKL_Bitmap* backdrop_;
  bool group_knockout_;
  // The rasteriser, path storage and scan line paths are drawn with, kept
  // between paths (see KeptTools).
  std::unique_ptr<KL_RasterTools> tools_;
};

class CKL_BitmapDevice final : public CKL_RenderDevice {
 public:
  CKL_BitmapDevice();
  ~CKL_BitmapDevice() override;

  // Draws into bitmap (borrowed; it must outlive the device). False for a
  // null bitmap.
  bool Attach(CKL_Bitmap* bitmap, KL_INT32 dither_bits, bool rgb_byte_order, CKL_Bitmap* backdrop,
              bool group_knockout);
  // Draws into a bitmap of its own. False when it cannot be created.
  bool Create(KL_INT32 width, KL_INT32 height, KL_INT32 format, KL_INT32 dither_bits,
              CKL_Bitmap* backdrop);

 private:
  std::unique_ptr<CKL_Bitmap> owned_bitmap_;
};

// Writes color at (x, y) of bitmap with its alpha into the alpha mask,
// converting between ARGB and CMYK (icc_transform may be null). False for
// an ARGB colour on a CMYK bitmap without transform.
bool KL_DibSetPixel(CKL_Bitmap* bitmap, KL_INT32 x, KL_INT32 y, KL_UINT32 color,
                    KL_INT32 alpha_flag, CKL_IccTransform* icc_transform);

// Writers for bitmaps whose colour bytes are R, G, B (and A).
void KL_RgbByteOrderSetPixel(CKL_Bitmap* bitmap, KL_INT32 x, KL_INT32 y, KL_UINT32 argb);
void KL_RgbByteOrderCompositeRect(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top, KL_INT32 width,
                                  KL_INT32 height, KL_UINT32 argb);
void KL_RgbByteOrderTransferBitmap(CKL_Bitmap* dest, KL_INT32 dest_left, KL_INT32 dest_top,
                                   KL_INT32 width, KL_INT32 height, const CKL_DIBSource* src,
                                   KL_INT32 src_left, KL_INT32 src_top);

#endif  // PDF_GRAPHICS_CKL_RASTERDRIVER_H_
