// The drawing surface everything above the graphics engine draws on. It
// owns one driver and adds the fall-backs that let callers ignore what the
// driver cannot do: cosmetic lines as strokes, pixel-snapped rectangles,
// hairlines for zero-area fills, knockout fill-and-stroke through an
// off-screen bitmap, and compositing through read-back bitmaps.
#ifndef PDF_GRAPHICS_CKL_RENDERDEVICE_H_
#define PDF_GRAPHICS_CKL_RENDERDEVICE_H_

#include <memory>

#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/graphics/ikl_devicedriver.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CKL_Font;
class CKL_FontCache;
class CKL_GraphStateData;
class CKL_Matrix;
class CKL_PathData;
class IKL_PauseCheck;
struct CKL_TextCharPos;
struct CKL_IccTransform;

class CKL_RenderDevice {
 public:
  CKL_RenderDevice();
  virtual ~CKL_RenderDevice();
  CKL_RenderDevice(const CKL_RenderDevice&) = delete;
  CKL_RenderDevice& operator=(const CKL_RenderDevice&) = delete;

  // Takes driver (owned; the old one is deleted) and reads its size, caps
  // and clip box.
  void SetDeviceDriver(std::unique_ptr<IKL_DeviceDriver> driver);
  IKL_DeviceDriver* GetDeviceDriver() const { return driver_.get(); }
  void InitDeviceInfo();

  KL_INT32 GetWidth() const { return width_; }
  KL_INT32 GetHeight() const { return height_; }
  KL_INT32 GetBPP() const { return bpp_; }
  KL_INT32 GetRenderCaps() const { return render_caps_; }
  KL_INT32 GetDeviceClass() const { return device_class_; }
  const KL_RECT& GetClipBox() const { return clip_box_; }
  // Borrowed: the bitmap of a bitmap device, else null.
  CKL_Bitmap* GetBitmap() const { return bitmap_; }
  KL_INT32 GetDeviceCaps(KL_INT32 caps_id) const;

  bool StartRendering();
  void EndRendering();
  // Creates bitmap in the format matching the target: 0x620 / 0x420 for
  // CMYK, 0x108 for byte masks, 0x220 with alpha output, else 0x018.
  bool CreateCompatibleBitmap(CKL_Bitmap* bitmap, KL_INT32 width, KL_INT32 height) const;

  void SaveState();
  void RestoreState(bool keep_saved);
  bool SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix, KL_INT32 fill_mode);
  bool SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                         const CKL_GraphStateData* graph_state);
  bool SetClipRect(const KL_RECT& rect);
  // The whole surface again; false when the driver cannot lift its clip.
  bool ResetClip();
  void UpdateClipBox();

  bool DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                const CKL_GraphStateData* graph_state, KL_UINT32 fill_color, KL_UINT32 stroke_color,
                KL_INT32 fill_mode, KL_INT32 alpha_flag = 0,
                CKL_IccTransform* icc_transform = nullptr);
  bool SetPixel(KL_INT32 x, KL_INT32 y, KL_UINT32 color, KL_INT32 alpha_flag = 0,
                CKL_IccTransform* icc_transform = nullptr);
  bool FillRect(const KL_RECT& rect, KL_UINT32 color, KL_INT32 alpha_flag = 0,
                CKL_IccTransform* icc_transform = nullptr);
  bool DrawCosmeticLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_UINT32 color,
                        KL_INT32 alpha_flag = 0, CKL_IccTransform* icc_transform = nullptr);
  bool GetDIBits(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top,
                 CKL_IccTransform* icc_transform = nullptr);
  CKL_Bitmap* GetBackDrop();
  bool SetDIBits(const CKL_DIBSource* bitmap, KL_INT32 left, KL_INT32 top, KL_INT32 blend_type = 0,
                 CKL_IccTransform* icc_transform = nullptr);
  bool StretchDIBits(const CKL_DIBSource* bitmap, KL_INT32 left, KL_INT32 top, KL_INT32 dest_width,
                     KL_INT32 dest_height, KL_INT32 flags = 0,
                     CKL_IccTransform* icc_transform = nullptr);
  bool SetBitMask(const CKL_DIBSource* mask, KL_INT32 left, KL_INT32 top, KL_UINT32 color,
                  KL_INT32 alpha_flag = 0, CKL_IccTransform* icc_transform = nullptr);
  // Draws a run of char_count glyphs of font: as device text when the
  // driver takes it, else composed from glyph bitmaps of cache (null: the
  // module's) in mono, grey or LCD mode, or filled as outlines for glyphs
  // over 50 pixels and on printers without PostScript. text_matrix null is
  // the identity. False when the text must be drawn another way (a
  // translucent colour on a non-display device) or on failure.
  bool DrawNormalText(KL_INT32 char_count, const CKL_TextCharPos* char_pos, CKL_Font* font,
                      CKL_FontCache* cache, KL_FLOAT font_size, const CKL_Matrix* text_matrix,
                      KL_UINT32 color, KL_INT32 text_flags, KL_INT32 alpha_flag = 0,
                      CKL_IccTransform* icc_transform = nullptr);
  // Fills and/or strokes the glyph outlines of the run; appends them
  // (mapped by user_matrix) to clip_path when given.
  bool DrawTextPath(KL_INT32 char_count, const CKL_TextCharPos* char_pos, CKL_Font* font,
                    CKL_FontCache* cache, KL_FLOAT font_size, const CKL_Matrix* text_matrix,
                    const CKL_Matrix* user_matrix, const CKL_GraphStateData* graph_state,
                    KL_UINT32 fill_color, KL_UINT32 stroke_color, CKL_PathData* clip_path,
                    KL_INT32 fill_mode, KL_INT32 alpha_flag = 0,
                    CKL_IccTransform* icc_transform = nullptr);
  bool StretchBitMask(const CKL_DIBSource* mask, KL_INT32 left, KL_INT32 top, KL_INT32 dest_width,
                      KL_INT32 dest_height, KL_UINT32 color, KL_INT32 flags = 0,
                      KL_INT32 alpha_flag = 0, CKL_IccTransform* icc_transform = nullptr);
  bool StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha, KL_UINT32 color,
                   const CKL_Matrix* matrix, KL_INT32 render_flags, void** handle,
                   KL_INT32 alpha_flag = 0, CKL_IccTransform* icc_transform = nullptr);
  bool ContinueDIBits(void* handle, IKL_PauseCheck* pause);
  void CancelDIBits(void* handle);
  // Borrowed: the bitmap a driver draws into; the device never owns it.
  void SetBitmap(CKL_Bitmap* bitmap) { bitmap_ = bitmap; }

 private:
  // DrawPath's knockout group for a translucent stroke over a fill.
  bool DrawKnockoutPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                        const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                        KL_UINT32 stroke_color, KL_INT32 fill_mode, KL_INT32 alpha_flag,
                        CKL_IccTransform* icc_transform);

  CKL_Bitmap* bitmap_ = nullptr;
  KL_INT32 width_ = 0;
  KL_INT32 height_ = 0;
  KL_INT32 bpp_ = 0;
  KL_INT32 render_caps_ = 0;
  KL_INT32 device_class_ = 0;
  KL_RECT clip_box_;
  std::unique_ptr<IKL_DeviceDriver> driver_;
};

#endif  // PDF_GRAPHICS_CKL_RENDERDEVICE_H_
