// The device drivers that draw through GDI on a device context: the base
// (paths, clips, rectangles, lines and the bitmap writers) and its form for
// screens, window and memory DCs. What GDI cannot draw exactly and opaquely
// goes to the GDI+ extension when it is loaded, or is refused (false) so
// that the render device draws it another way.
#ifndef PDF_DEVICES_CKL_GDIDRIVER_H_
#define PDF_DEVICES_CKL_GDIDRIVER_H_

#include "base/kl_types.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "platform/system/win_fwd.h"

class CKL_Bitmap;

// Writes path (mapped through matrix, null: identity) into the DC's path
// bracket, points rounded half away from zero; a zero-length line gets its
// end moved one pixel right so that it marks a pixel. False, with no path
// left in the DC, when a mapped coordinate is not finite.
bool KL_SetPathToDC(HDC hdc, const CKL_PathData* path, const CKL_Matrix* matrix);
// Returns an owned geometric pen for graph_state under matrix in argb (its
// alpha dropped); delete with DeleteObject. Null when GDI cannot make it
// (a dash array longer than GDI takes, for one).
HPEN KL_CreateGdiPen(const CKL_GraphStateData* graph_state, const CKL_Matrix* matrix,
                     KL_UINT32 argb);
// Returns an owned solid brush of argb without its alpha; delete with
// DeleteObject.
HBRUSH KL_CreateGdiBrush(KL_UINT32 argb);

class CKL_GdiDriver : public IKL_DeviceDriver {
 public:
  // hdc: borrowed, must outlive the driver. device_class 1 display, 2
  // printer.
  CKL_GdiDriver(HDC hdc, KL_INT32 device_class);
  ~CKL_GdiDriver() override;

  KL_INT32 GetDeviceCaps(KL_INT32 caps_id) override;
  void SaveState() override;
  void RestoreState(bool keep_saved) override;
  bool ResetClip() override;
  // A path that cannot be placed clips everything away.
  bool SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                       KL_INT32 fill_mode) override;
  bool SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                         const CKL_GraphStateData* graph_state) override;
  // Colours of alpha 0 count as absent. Translucent colours: see
  // DrawTranslucentPath. A path that cannot be placed draws nothing (true);
  // a pen or brush GDI cannot make answers false with nothing drawn.
  bool DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                const CKL_GraphStateData* graph_state, KL_UINT32 fill_color, KL_UINT32 stroke_color,
                KL_INT32 fill_mode, KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) override;
  // Refuses colours below alpha 255 (the render device composites).
  bool FillRect(const KL_RECT& rect, KL_UINT32 color, KL_INT32 alpha_flag,
                CKL_IccTransform* icc_transform) override;
  bool DrawCosmeticLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_UINT32 color,
                        KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) override;
  bool GetClipBox(KL_RECT* rect) override;
  void* GetPlatformSurface() override { return hdc_; }

  // Returns an owned region holding the DC's clip (delete with
  // DeleteObject), or null when it has none.
  virtual HRGN GetClipRgn();
  virtual bool SelectClipRgn(HRGN region);
  virtual bool DeleteGdiObject(HGDIOBJ object);
  // The segment clipped to the device (Liang-Barsky), drawn with the DC's
  // selected pen; nothing when it lies outside.
  virtual bool DrawLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2);

  HDC GetDC() const { return hdc_; }

 protected:
  // What DrawPath does with a colour strictly between alpha 0 and 255; the
  // base (printers, which cannot read back) refuses.
  virtual bool DrawTranslucentPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                                   const CKL_GraphStateData* graph_state, KL_UINT32 fill_argb,
                                   KL_UINT32 stroke_argb, KL_INT32 fill_mode);
  // The bitmap writers: (a) rect of bitmap at (left, top); (b) the whole
  // bitmap stretched; (c) a 1-bit mask by SRCAND and SRCPAINT.
  bool GdiSetDIBits(CKL_Bitmap* bitmap, const KL_RECT* src_rect, KL_INT32 left, KL_INT32 top,
                    CKL_IccTransform* icc_transform);
  bool GdiStretchDIBits(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top, KL_INT32 width,
                        KL_INT32 height, KL_INT32 flags, CKL_IccTransform* icc_transform);
  bool GdiStretchBitMask(CKL_Bitmap* mask, KL_INT32 left, KL_INT32 top, KL_INT32 width,
                         KL_INT32 height, KL_UINT32 color, KL_INT32 alpha_flag);

  HDC hdc_;
  KL_INT32 width_ = 0;
  KL_INT32 height_ = 0;
  KL_INT32 bpp_ = 0;
  KL_INT32 device_class_;
  KL_INT32 render_caps_;
};

class CKL_GdiDisplayDriver final : public CKL_GdiDriver {
 public:
  explicit CKL_GdiDisplayDriver(HDC hdc);
  // For a DC holding a DIB section whose pixels section_bits also holds
  // (borrowed: both must outlive the driver).
  CKL_GdiDisplayDriver(HDC hdc, HBITMAP section, CKL_Bitmap* section_bits);

  // The section's pixels while the DC still holds the section with no
  // mapping and at most a rectangle for clip; null otherwise.
  CKL_Bitmap* GetCopyTarget() override;

  // Reads the DC's pixels at (left, top) into bitmap; its alpha becomes
  // 255.
  bool GetDIBits(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top,
                 CKL_IccTransform* icc_transform) override;
  bool SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, const KL_RECT* src_rect,
                 KL_INT32 left, KL_INT32 top, KL_INT32 blend_type, KL_INT32 alpha_flag,
                 CKL_IccTransform* icc_transform) override;
  bool StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 dest_left,
                     KL_INT32 dest_top, KL_INT32 dest_width, KL_INT32 dest_height,
                     const KL_RECT* clip_rect, KL_INT32 flags, KL_INT32 alpha_flag,
                     CKL_IccTransform* icc_transform) override;
  bool StartDIBits(const CKL_DIBSource*, KL_INT32, KL_UINT32, const CKL_Matrix*, KL_INT32, void**,
                   KL_INT32, CKL_IccTransform*) override {
    return false;
  }

 protected:
  // Through the GDI+ extension when it is loaded (full cover: no
  // smoothing), else by reading the path's device box back, drawing on a
  // bitmap device over it and writing it back.
  bool DrawTranslucentPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                           const CKL_GraphStateData* graph_state, KL_UINT32 fill_argb,
                           KL_UINT32 stroke_argb, KL_INT32 fill_mode) override;

 private:
  HBITMAP section_ = nullptr;
  CKL_Bitmap* section_bits_ = nullptr;
};

#endif  // PDF_DEVICES_CKL_GDIDRIVER_H_
