// The drawing interface of the XFA text renderer, widgets and page renderer
// over a graphics-engine render device: shapes stroked with pens and filled
// with brushes, bitmaps and progressively decoded images, a float clip.
#ifndef XFA_FOUNDATION_GRAPHICS_CKL_DEVICEADAPTER_H_
#define XFA_FOUNDATION_GRAPHICS_CKL_DEVICEADAPTER_H_

#include <memory>

#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CKL_GraphicsBrush;
class CKL_GraphicsPath;
class CKL_GraphicsPen;
class CKL_Matrix;
class CKL_RenderDevice;
class CKL_TextFont;
struct CKL_TextCharPos;
class IKL_ImageSource;

// Every drawing operation ends with an optional matrix mapping its
// coordinates to the device; each answers false when its input is missing
// or empty or the device refuses.
class CKL_DeviceAdapter {
 public:
  // device is borrowed unless owns is set.
  CKL_DeviceAdapter(CKL_RenderDevice* device, bool owns);
  ~CKL_DeviceAdapter();
  CKL_DeviceAdapter(const CKL_DeviceAdapter&) = delete;
  CKL_DeviceAdapter& operator=(const CKL_DeviceAdapter&) = delete;

  void Release() { delete this; }
  KL_INT32 GetWidth() const;
  KL_INT32 GetHeight() const;
  KL_INT32 SaveState();
  // Pops the device state; the clip rectangle becomes its clip box again.
  void RestoreState();
  // Clipping to paths is not offered: 0, and no clip path.
  KL_INT32 SetClipPath(const CKL_GraphicsPath* path) {
    (void)path;
    return 0;
  }
  const CKL_GraphicsPath* GetClipPath() const { return nullptr; }
  // Keeps rect and clips the device to it rounded to whole pixels.
  void SetClipRect(const CKL_RectF& rect);
  CKL_RectF GetClipRect() const { return clip_rect_; }
  KL_FLOAT GetDpiX() const { return 96.0f; }
  KL_FLOAT GetDpiY() const { return 96.0f; }

  bool DrawImage(IKL_ImageSource* image, const CKL_RectF* src_rect, const CKL_RectF& dest_rect,
                 const CKL_Matrix* matrix = nullptr, const CKL_Matrix* extra_matrix = nullptr);
  bool DrawBitmap(const CKL_Bitmap* bitmap, const CKL_RectF* src_rect, const CKL_RectF& dest_rect,
                  const CKL_Matrix* matrix = nullptr, const CKL_Matrix* extra_matrix = nullptr);

  // Draws the glyphs of records (indexes tagged by font) font by font in
  // the solid brush's colour; other brushes draw nothing. Records of a font
  // asked italic over an upright face are slanted 15 degrees first. The
  // records' tags are cleared.
  bool DrawGlyphRun(const CKL_GraphicsBrush* brush, CKL_TextFont* font, CKL_TextCharPos* records,
                    KL_INT32 count, KL_FLOAT font_size, const CKL_Matrix* matrix = nullptr);

  bool DrawArc(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
               KL_FLOAT start_angle, KL_FLOAT sweep_angle, const CKL_Matrix* matrix = nullptr);
  bool DrawBezier(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_PointF points[4],
                  const CKL_Matrix* matrix = nullptr);
  bool DrawCurve(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_PointF* points,
                 KL_INT32 count, bool closed, KL_FLOAT tension, const CKL_Matrix* matrix = nullptr);
  bool DrawEllipse(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
                   const CKL_Matrix* matrix = nullptr);
  // Strokes the closed figure through the points.
  bool DrawLines(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_PointF* points,
                 KL_INT32 count, const CKL_Matrix* matrix = nullptr);
  bool DrawLine(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_PointF& start,
                const CKL_PointF& end, const CKL_Matrix* matrix = nullptr);
  bool DrawPath(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_GraphicsPath* path,
                const CKL_Matrix* matrix = nullptr);
  bool DrawPie(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
               KL_FLOAT start_angle, KL_FLOAT sweep_angle, const CKL_Matrix* matrix = nullptr);
  bool DrawChord(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
                 KL_FLOAT start_angle, KL_FLOAT sweep_angle, const CKL_Matrix* matrix = nullptr);
  bool DrawPolygon(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_PointF* points,
                   KL_INT32 count, const CKL_Matrix* matrix = nullptr);
  bool DrawRectangle(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
                     const CKL_Matrix* matrix = nullptr);
  bool DrawRoundRectangle(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
                          const CKL_PointF& radii, const CKL_Matrix* matrix = nullptr);

  bool FillClosedCurve(const CKL_GraphicsBrush* brush, const CKL_PointF* points, KL_INT32 count,
                       KL_FLOAT tension, const CKL_Matrix* matrix = nullptr);
  bool FillEllipse(const CKL_GraphicsBrush* brush, const CKL_RectF& rect,
                   const CKL_Matrix* matrix = nullptr);
  bool FillPath(const CKL_GraphicsBrush* brush, const CKL_GraphicsPath* path,
                const CKL_Matrix* matrix = nullptr);
  bool FillPie(const CKL_GraphicsBrush* brush, const CKL_RectF& rect, KL_FLOAT start_angle,
               KL_FLOAT sweep_angle, const CKL_Matrix* matrix = nullptr);
  bool FillChord(const CKL_GraphicsBrush* brush, const CKL_RectF& rect, KL_FLOAT start_angle,
                 KL_FLOAT sweep_angle, const CKL_Matrix* matrix = nullptr);
  bool FillPolygon(const CKL_GraphicsBrush* brush, const CKL_PointF* points, KL_INT32 count,
                   const CKL_Matrix* matrix = nullptr);
  bool FillRectangle(const CKL_GraphicsBrush* brush, const CKL_RectF& rect,
                     const CKL_Matrix* matrix = nullptr);
  bool FillRoundRectangle(const CKL_GraphicsBrush* brush, const CKL_RectF& rect,
                          const CKL_PointF& radii, const CKL_Matrix* matrix = nullptr);

  CKL_RenderDevice* GetRenderDevice() const { return device_; }

 private:
  void ReadClipBox();
  bool FillHatch(const CKL_GraphicsBrush* brush, const CKL_GraphicsPath* path,
                 const CKL_Matrix* matrix);
  // Covers the path with copies of tile as wrap_mode lays them out.
  bool FillTiled(const CKL_Bitmap& tile, KL_INT32 wrap_mode, const CKL_GraphicsPath* path,
                 const CKL_Matrix* matrix);
  bool FillTexture(const CKL_GraphicsBrush* brush, const CKL_GraphicsPath* path,
                   const CKL_Matrix* matrix);
  bool FillGradient(const CKL_GraphicsBrush* brush, const CKL_GraphicsPath* path,
                    const CKL_Matrix* matrix);

  CKL_RenderDevice* device_;
  bool owns_device_;
  CKL_RectF clip_rect_;
};

// An adapter over a caller's device, which it does not own; null without
// a device.
CKL_DeviceAdapter* KL_CreateDeviceAdapter(CKL_RenderDevice* device);
// An adapter over its own bitmap device drawing into bitmap (borrowed);
// null without a bitmap or when the device cannot attach to it.
CKL_DeviceAdapter* KL_CreateBitmapDeviceAdapter(CKL_Bitmap* bitmap);

#endif  // XFA_FOUNDATION_GRAPHICS_CKL_DEVICEADAPTER_H_
