#include "xfa/foundation/graphics/ckl_deviceadapter.h"

#include <cmath>
#include <new>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/kl_fontdescriptor.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"
#include "xfa/foundation/graphics/ckl_graphicspath.h"
#include "xfa/foundation/graphics/ckl_graphicspen.h"
#include "xfa/foundation/graphics/ikl_imagesource.h"
#include "xfa/foundation/graphics/kl_hatchmasks.h"

namespace xfa_adapter {

// A temporary path released when it goes out of scope.
struct ScopedPath {
  CKL_GraphicsPath* path = KL_CreateGraphicsPath();
  ~ScopedPath() {
    if (path) path->Release();
  }
};

// The path's box on the device, rounded and normalised.
KL_RECT DeviceBox(const CKL_GraphicsPath* path, const CKL_Matrix* matrix) {
  CKL_PathData mapped(*path->GetPathData());
  mapped.Transform(matrix);
  CKL_FloatRect box = mapped.GetBoundingBox();
  KL_RECT rect{KL_Round(box.left), KL_Round(box.bottom), KL_Round(box.right), KL_Round(box.top)};
  rect.Normalize();
  return rect;
}

KL_UINT32 Blend(KL_UINT32 from, KL_UINT32 to, double t) {
  KL_UINT32 result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    result |= static_cast<KL_UINT32>(std::lround(a + (b - a) * t)) << shift;
  }
  return result;
}

}  // namespace xfa_adapter

CKL_DeviceAdapter::CKL_DeviceAdapter(CKL_RenderDevice* device, bool owns)
    : device_(device), owns_device_(owns) {
  ReadClipBox();
}

CKL_DeviceAdapter::~CKL_DeviceAdapter() {
  if (owns_device_) delete device_;
}

void CKL_DeviceAdapter::ReadClipBox() {
  const KL_RECT& box = device_->GetClipBox();
  clip_rect_ = {static_cast<KL_FLOAT>(box.left), static_cast<KL_FLOAT>(box.top),
                static_cast<KL_FLOAT>(box.right - box.left),
                static_cast<KL_FLOAT>(box.bottom - box.top)};
}

KL_INT32 CKL_DeviceAdapter::GetWidth() const { return device_->GetWidth(); }
KL_INT32 CKL_DeviceAdapter::GetHeight() const { return device_->GetHeight(); }

KL_INT32 CKL_DeviceAdapter::SaveState() {
  device_->SaveState();
  return 0;
}

void CKL_DeviceAdapter::RestoreState() {
  device_->RestoreState(false);
  ReadClipBox();
}

void CKL_DeviceAdapter::SetClipRect(const CKL_RectF& rect) {
  clip_rect_ = rect;
  KL_RECT box{KL_Round(rect.left), KL_Round(rect.top), KL_Round(rect.left + rect.width),
              KL_Round(rect.top + rect.height)};
  device_->SetClipRect(box);
}

bool CKL_DeviceAdapter::DrawBitmap(const CKL_Bitmap* bitmap, const CKL_RectF* src_rect,
                                   const CKL_RectF& dest_rect, const CKL_Matrix* matrix,
                                   const CKL_Matrix* extra_matrix) {
  if (!bitmap) return false;
  const KL_FLOAT width = src_rect ? src_rect->width : static_cast<KL_FLOAT>(bitmap->GetWidth());
  const KL_FLOAT height = src_rect ? src_rect->height : static_cast<KL_FLOAT>(bitmap->GetHeight());
  if (!(width > 0) || !(height > 0)) return false;
  // The engine maps the unit square with y upwards; flipping it into the
  // destination keeps the picture upright.
  CKL_Matrix image(dest_rect.width, matrix ? matrix->b : 0, matrix ? matrix->c : 0,
                   -dest_rect.height, dest_rect.left, dest_rect.top + dest_rect.height);
  if (extra_matrix) image.Concat(*extra_matrix);
  void* handle = nullptr;
  if (!device_->StartDIBits(bitmap, 255, 0, &image, 0, &handle)) return false;
  if (handle) {
    while (device_->ContinueDIBits(handle, nullptr)) {
    }
    device_->CancelDIBits(handle);
  }
  return true;
}

bool CKL_DeviceAdapter::DrawImage(IKL_ImageSource* image, const CKL_RectF* src_rect,
                                  const CKL_RectF& dest_rect, const CKL_Matrix* matrix,
                                  const CKL_Matrix* extra_matrix) {
  if (!image) return false;
  KL_INT32 x = 0, y = 0, width = image->GetWidth(), height = image->GetHeight();
  if (src_rect) {
    x = KL_Round(src_rect->left);
    y = KL_Round(src_rect->top);
    width = KL_Round(src_rect->width);
    height = KL_Round(src_rect->height);
  }
  if (width <= 0 || height <= 0) return false;
  CKL_Bitmap region;
  if (!region.Create(width, height, KL_DIB_Rgb)) return false;
  if (!image->StartDecode(&region, 0, 0, width, height, x, y, width, height, 0)) return false;
  KL_INT32 percent = image->ContinueDecode(nullptr);
  image->EndDecode();
  if (percent != 100) return false;
  CKL_Matrix placed(1, 0, 0, 1, static_cast<KL_FLOAT>(x), static_cast<KL_FLOAT>(y));
  if (matrix) placed.Concat(*matrix);
  const CKL_RectF whole{0, 0, static_cast<KL_FLOAT>(width), static_cast<KL_FLOAT>(height)};
  return DrawBitmap(&region, &whole, dest_rect, &placed, extra_matrix);
}

bool CKL_DeviceAdapter::DrawPath(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                 const CKL_GraphicsPath* path, const CKL_Matrix* matrix) {
  if (!pen || !path) return false;
  CKL_GraphStateData state;
  if (!KL_PenToGraphState(*pen, width, state)) return false;
  return device_->DrawPath(path->GetPathData(), matrix, &state, 0, pen->GetColor(), 0);
}

// Shapes are built into a temporary path and stroked or filled as one.
#define XFA_STROKE_SHAPE(build)                        \
  if (!pen) return false;                              \
  xfa_adapter::ScopedPath shape;                       \
  if (!shape.path || !shape.path->build) return false; \
  return DrawPath(pen, width, shape.path, matrix)
#define XFA_FILL_SHAPE(build)                          \
  if (!brush) return false;                            \
  xfa_adapter::ScopedPath shape;                       \
  if (!shape.path || !shape.path->build) return false; \
  return FillPath(brush, shape.path, matrix)

bool CKL_DeviceAdapter::DrawArc(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
                                KL_FLOAT start_angle, KL_FLOAT sweep_angle,
                                const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddArc(rect, start_angle, sweep_angle));
}
bool CKL_DeviceAdapter::DrawBezier(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                   const CKL_PointF points[4], const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddBezier(points, 4));
}
bool CKL_DeviceAdapter::DrawCurve(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                  const CKL_PointF* points, KL_INT32 count, bool closed,
                                  KL_FLOAT tension, const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddCurve(points, count, closed, tension));
}
bool CKL_DeviceAdapter::DrawEllipse(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                    const CKL_RectF& rect, const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddEllipse(rect));
}
bool CKL_DeviceAdapter::DrawLines(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                  const CKL_PointF* points, KL_INT32 count,
                                  const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddPolygon(points, count));
}
bool CKL_DeviceAdapter::DrawLine(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                 const CKL_PointF& start, const CKL_PointF& end,
                                 const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddLine(start, end));
}
bool CKL_DeviceAdapter::DrawPie(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
                                KL_FLOAT start_angle, KL_FLOAT sweep_angle,
                                const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddPie(rect, start_angle, sweep_angle));
}
bool CKL_DeviceAdapter::DrawChord(const CKL_GraphicsPen* pen, KL_FLOAT width, const CKL_RectF& rect,
                                  KL_FLOAT start_angle, KL_FLOAT sweep_angle,
                                  const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddChord(rect, start_angle, sweep_angle));
}
bool CKL_DeviceAdapter::DrawPolygon(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                    const CKL_PointF* points, KL_INT32 count,
                                    const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddPolygon(points, count));
}
bool CKL_DeviceAdapter::DrawRectangle(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                      const CKL_RectF& rect, const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddRectangle(rect));
}
bool CKL_DeviceAdapter::DrawRoundRectangle(const CKL_GraphicsPen* pen, KL_FLOAT width,
                                           const CKL_RectF& rect, const CKL_PointF& radii,
                                           const CKL_Matrix* matrix) {
  XFA_STROKE_SHAPE(AddRoundRectangle(rect, radii.x, radii.y));
}

bool CKL_DeviceAdapter::FillClosedCurve(const CKL_GraphicsBrush* brush, const CKL_PointF* points,
                                        KL_INT32 count, KL_FLOAT tension,
                                        const CKL_Matrix* matrix) {
  XFA_FILL_SHAPE(AddCurve(points, count, true, tension));
}
bool CKL_DeviceAdapter::FillEllipse(const CKL_GraphicsBrush* brush, const CKL_RectF& rect,
                                    const CKL_Matrix* matrix) {
  XFA_FILL_SHAPE(AddEllipse(rect));
}
bool CKL_DeviceAdapter::FillPie(const CKL_GraphicsBrush* brush, const CKL_RectF& rect,
                                KL_FLOAT start_angle, KL_FLOAT sweep_angle,
                                const CKL_Matrix* matrix) {
  XFA_FILL_SHAPE(AddPie(rect, start_angle, sweep_angle));
}
bool CKL_DeviceAdapter::FillChord(const CKL_GraphicsBrush* brush, const CKL_RectF& rect,
                                  KL_FLOAT start_angle, KL_FLOAT sweep_angle,
                                  const CKL_Matrix* matrix) {
  XFA_FILL_SHAPE(AddChord(rect, start_angle, sweep_angle));
}
bool CKL_DeviceAdapter::FillPolygon(const CKL_GraphicsBrush* brush, const CKL_PointF* points,
                                    KL_INT32 count, const CKL_Matrix* matrix) {
  XFA_FILL_SHAPE(AddPolygon(points, count));
}
bool CKL_DeviceAdapter::FillRectangle(const CKL_GraphicsBrush* brush, const CKL_RectF& rect,
                                      const CKL_Matrix* matrix) {
  XFA_FILL_SHAPE(AddRectangle(rect));
}
bool CKL_DeviceAdapter::FillRoundRectangle(const CKL_GraphicsBrush* brush, const CKL_RectF& rect,
                                           const CKL_PointF& radii, const CKL_Matrix* matrix) {
  XFA_FILL_SHAPE(AddRoundRectangle(rect, radii.x, radii.y));
}

#undef XFA_STROKE_SHAPE
#undef XFA_FILL_SHAPE

bool CKL_DeviceAdapter::FillPath(const CKL_GraphicsBrush* brush, const CKL_GraphicsPath* path,
                                 const CKL_Matrix* matrix) {
  if (!brush || !path) return false;
  switch (brush->GetType()) {
    case KL_BRUSH_SOLID:
      return device_->DrawPath(path->GetPathData(), matrix, nullptr,
                               static_cast<const CKL_SolidBrush*>(brush)->GetColor(), 0,
                               KL_FILL_WINDING);
    case KL_BRUSH_HATCH:
      return FillHatch(brush, path, matrix);
    case KL_BRUSH_TEXTURE:
      return FillTexture(brush, path, matrix);
    case KL_BRUSH_LINEARGRADIENT:
      return FillGradient(brush, path, matrix);
    default:
      return false;
  }
}

bool CKL_DeviceAdapter::FillHatch(const CKL_GraphicsBrush* brush, const CKL_GraphicsPath* path,
                                  const CKL_Matrix* matrix) {
  const auto* hatch = static_cast<const CKL_HatchBrush*>(brush);
  CKL_Bitmap mask;
  if (!KL_CreateHatchMask(hatch->GetHatchStyle(), mask)) return false;
  const KL_RECT box = xfa_adapter::DeviceBox(path, matrix);
  device_->SaveState();
  device_->StartRendering();
  device_->SetClipPathFill(path->GetPathData(), matrix, KL_FILL_WINDING);
  device_->FillRect(box, hatch->GetColor(false));
  for (KL_INT32 y = box.top; y < box.bottom; y += KL_HATCH_MASK_SIZE) {
    for (KL_INT32 x = box.left; x < box.right; x += KL_HATCH_MASK_SIZE)
      device_->SetBitMask(&mask, x, y, hatch->GetColor(true));
  }
  device_->EndRendering();
  device_->RestoreState(false);
  return true;
}

bool CKL_DeviceAdapter::FillTiled(const CKL_Bitmap& tile, KL_INT32 wrap_mode,
                                  const CKL_GraphicsPath* path, const CKL_Matrix* matrix) {
  const KL_RECT box = xfa_adapter::DeviceBox(path, matrix);
  if (box.right <= box.left || box.bottom <= box.top) return false;
  // Modes outside the five known ones tile plainly.
  if (wrap_mode < KL_WRAP_TILE || wrap_mode > KL_WRAP_CLAMP) wrap_mode = KL_WRAP_TILE;
  const bool flip_x = wrap_mode == KL_WRAP_TILEFLIPX || wrap_mode == KL_WRAP_TILEFLIPXY;
  const bool flip_y = wrap_mode == KL_WRAP_TILEFLIPY || wrap_mode == KL_WRAP_TILEFLIPXY;
  // copies[mirror y][mirror x]
  std::unique_ptr<CKL_Bitmap> copies[2][2];
  if (flip_x) copies[0][1] = tile.FlipImage(true, false);
  if (flip_y) copies[1][0] = tile.FlipImage(false, true);
  if (flip_x && flip_y) copies[1][1] = tile.FlipImage(true, true);
  if ((flip_x && !copies[0][1]) || (flip_y && !copies[1][0]) || (flip_x && flip_y && !copies[1][1]))
    return false;
  device_->SaveState();
  device_->StartRendering();
  device_->SetClipPathFill(path->GetPathData(), matrix, KL_FILL_WINDING);
  if (wrap_mode == KL_WRAP_CLAMP) {
    device_->SetDIBits(&tile, box.left, box.top);
  } else {
    const KL_INT32 w = tile.GetWidth(), h = tile.GetHeight();
    KL_INT32 row = 0;
    for (KL_INT32 y = box.top; y < box.bottom; y += h, ++row) {
      KL_INT32 column = 0;
      for (KL_INT32 x = box.left; x < box.right; x += w, ++column) {
        const CKL_Bitmap* copy = copies[flip_y && (row & 1)][flip_x && (column & 1)].get();
        device_->SetDIBits(copy ? copy : &tile, x, y);
      }
    }
  }
  device_->EndRendering();
  device_->RestoreState(false);
  return true;
}

bool CKL_DeviceAdapter::FillTexture(const CKL_GraphicsBrush* brush, const CKL_GraphicsPath* path,
                                    const CKL_Matrix* matrix) {
  const auto* texture = static_cast<const CKL_TextureBrush*>(brush);
  IKL_ImageSource* image = texture->GetImage();
  if (!image) return false;
  const KL_INT32 width = image->GetWidth(), height = image->GetHeight();
  CKL_Bitmap tile;
  if (width <= 0 || height <= 0 || !tile.Create(width, height, KL_DIB_Argb)) return false;
  if (!image->StartDecode(&tile, 0, 0, width, height, 0, 0, width, height, 0)) return false;
  KL_INT32 percent = image->ContinueDecode(nullptr);
  image->EndDecode();
  if (percent <= 99) return false;
  return FillTiled(tile, texture->GetWrapMode(), path, matrix);
}

bool CKL_DeviceAdapter::FillGradient(const CKL_GraphicsBrush* brush, const CKL_GraphicsPath* path,
                                     const CKL_Matrix* matrix) {
  const auto* gradient = static_cast<const CKL_LinearGradientBrush*>(brush);
  CKL_PointF start, end;
  gradient->GetLinearPoints(start, end);
  KL_UINT32 start_color = 0, end_color = 0;
  gradient->GetColors(start_color, end_color);
  const double dx = end.x - start.x, dy = end.y - start.y;
  const KL_INT32 width = KL_Round(std::fabs(dx)), height = KL_Round(std::fabs(dy));
  // Coinciding points have no direction: the shape takes the start colour.
  if (width == 0 && height == 0) {
    return device_->DrawPath(path->GetPathData(), matrix, nullptr, start_color, 0, KL_FILL_WINDING);
  }
  // Points sharing an axis give a one-pixel strip along the other, which
  // the tiling stretches across the shape.
  CKL_Bitmap image;
  if (!image.Create(width ? width : 1, height ? height : 1, KL_DIB_Argb)) return false;
  const double length2 = dx * dx + dy * dy;
  // The image spans the box of the two points, its first and last pixels
  // on the box's edges; each pixel takes the colour of its position
  // projected on the line from start to end.
  const double left = std::fmin(start.x, end.x), top = std::fmin(start.y, end.y);
  const double step_x = width > 1 ? std::fabs(dx) / (width - 1) : 0;
  const double step_y = height > 1 ? std::fabs(dy) / (height - 1) : 0;
  for (KL_INT32 row = 0; row < image.GetHeight(); ++row) {
    auto* pixels = reinterpret_cast<KL_UINT32*>(image.GetBuffer() + row * image.GetPitch());
    for (KL_INT32 column = 0; column < image.GetWidth(); ++column) {
      const double px = (width ? left + column * step_x : start.x) - start.x;
      const double py = (height ? top + row * step_y : start.y) - start.y;
      double t = (px * dx + py * dy) / length2;
      t = t < 0 ? 0 : (t > 1 ? 1 : t);
      pixels[column] = xfa_adapter::Blend(start_color, end_color, t);
    }
  }
  return FillTiled(image, gradient->GetWrapMode(), path, matrix);
}

CKL_DeviceAdapter* KL_CreateDeviceAdapter(CKL_RenderDevice* device) {
  if (!device) return nullptr;
  return new (std::nothrow) CKL_DeviceAdapter(device, false);
}

CKL_DeviceAdapter* KL_CreateBitmapDeviceAdapter(CKL_Bitmap* bitmap) {
  if (!bitmap) return nullptr;
  auto device = std::unique_ptr<CKL_BitmapDevice>(new (std::nothrow) CKL_BitmapDevice);
  if (!device || !device->Attach(bitmap, 0, false, nullptr, false)) return nullptr;
  CKL_DeviceAdapter* adapter = new (std::nothrow) CKL_DeviceAdapter(device.get(), true);
  if (adapter) device.release();
  return adapter;
}

bool CKL_DeviceAdapter::DrawGlyphRun(const CKL_GraphicsBrush* brush, CKL_TextFont* font,
                                     CKL_TextCharPos* records, KL_INT32 count, KL_FLOAT font_size,
                                     const CKL_Matrix* matrix) {
  if (!brush || brush->GetType() != KL_BRUSH_SOLID || !font || !records || count <= 0) return false;
  const KL_UINT32 color = static_cast<const CKL_SolidBrush*>(brush)->GetColor();
  CKL_Font* face = font->GetDeviceFont();
  // tan 15 degrees: the slant of a face asked italic that is not.
  constexpr KL_FLOAT kSlant = 0.267949f;
  if ((font->GetFontStyles() & KL_FONTSTYLE_ITALIC) && face && !face->IsItalic()) {
    for (KL_INT32 i = 0; i < count; ++i) {
      KL_FLOAT* m = records[i].adjust_matrix;
      m[2] += kSlant * m[0];
      m[3] += kSlant * m[1];
    }
  }
  CKL_FontCache* cache = KL_GetGraphicsModule() ? KL_GetGraphicsModule()->GetFontCache() : nullptr;
  bool drawn = true;
  KL_INT32 start = 0;
  while (start < count) {
    CKL_TextFont* run_font = font->GetSubstFont(static_cast<KL_INT32>(records[start].glyph_index));
    KL_INT32 end = start;
    while (end < count &&
           font->GetSubstFont(static_cast<KL_INT32>(records[end].glyph_index)) == run_font) {
      records[end].glyph_index &= 0xFFFFFF;
      ++end;
    }
    if (run_font && run_font->GetDeviceFont()) {
      drawn &= device_->DrawNormalText(end - start, records + start, run_font->GetDeviceFont(),
                                       cache, -font_size, matrix, color, 0);
    }
    start = end;
  }
  return drawn;
}
