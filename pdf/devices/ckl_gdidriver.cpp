#include "pdf/devices/ckl_gdidriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibextractor.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/kl_composite.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"

namespace gdidriver_detail {

CKL_GdiplusExt* Gdiplus() {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  CKL_WinPlatform* platform = module ? module->GetPlatform() : nullptr;
  return platform && platform->IsGdiplusLoaded() ? platform->GetGdiplusExt() : nullptr;
}

bool IsNT() {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  return !module || !module->GetPlatform() || module->GetPlatform()->IsNT();
}

COLORREF ToColorRef(KL_UINT32 argb) {
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// A BITMAPINFO with room for 256 colour entries, filled from the engine's
// builder.
struct WideInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

bool BuildInfo(const CKL_DIBSource* bitmap, WideInfo* info) {
  const CKL_ByteString bytes = KL_BuildBitmapInfo(bitmap);
  if (bytes.IsEmpty()) return false;
  std::memset(info, 0, sizeof(*info));
  std::memcpy(info, static_cast<const char*>(bytes),
              std::min<size_t>(sizeof(*info), static_cast<size_t>(bytes.GetLength())));
  return true;
}

const BITMAPINFO* AsInfo(const WideInfo& info) {
  return reinterpret_cast<const BITMAPINFO*>(&info);
}

// Selects an object for the life of the holder.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
  ~Selection() {
    if (old_) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

struct ObjectDeleter {
  void operator()(void* object) const { DeleteObject(object); }
};
using OwnedObject = std::unique_ptr<void, ObjectDeleter>;

bool FinitePath(const CKL_PathData* path, const CKL_Matrix* matrix) {
  for (KL_INT32 i = 0; i < path->GetPointCount(); ++i) {
    KL_FLOAT x = path->GetPointX(i), y = path->GetPointY(i);
    if (matrix) matrix->TransformPoint(x, y);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
  }
  return true;
}

// GDI's pens widen paths in integer device units; outlines of coordinates
// far beyond any device would take the stroker unbounded time. Such strokes
// are left to the render device.
bool WithinStrokeRange(const CKL_PathData* path, const CKL_Matrix* matrix) {
  constexpr KL_FLOAT kLimit = 1e7f;
  for (KL_INT32 i = 0; i < path->GetPointCount(); ++i) {
    KL_FLOAT x = path->GetPointX(i), y = path->GetPointY(i);
    if (matrix) matrix->TransformPoint(x, y);
    if (!(std::fabs(x) <= kLimit) || !(std::fabs(y) <= kLimit)) return false;
  }
  return true;
}

}  // namespace gdidriver_detail

bool KL_SetPathToDC(HDC hdc, const CKL_PathData* path, const CKL_Matrix* matrix) {
  if (!gdidriver_detail::FinitePath(path, matrix)) return false;
  BeginPath(hdc);
  const KL_INT32 count = path->GetPointCount();
  const KL_PATHPOINT* points = path->GetPoints();
  auto mapped = [&](KL_INT32 i) {
    KL_FLOAT x = points[i].x, y = points[i].y;
    if (matrix) matrix->TransformPoint(x, y);
    return POINT{KL_Round(x), KL_Round(y)};
  };
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_INT32 type = points[i].flag & KL_PT_TYPE;
    POINT p = mapped(i);
    if (type == KL_PT_MOVETO) {
      MoveToEx(hdc, p.x, p.y, nullptr);
    } else if (type == KL_PT_LINETO) {
      if (i > 0 && points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) ++p.x;
      LineTo(hdc, p.x, p.y);
    } else if (type == KL_PT_BEZIERTO && i + 2 < count) {
      const POINT curve[3] = {p, mapped(i + 1), mapped(i + 2)};
      PolyBezierTo(hdc, curve, 3);
      i += 2;
    }
    if (points[i].flag & KL_PT_CLOSEFIGURE) CloseFigure(hdc);
  }
  EndPath(hdc);
  return true;
}

HPEN KL_CreateGdiPen(const CKL_GraphStateData* gs, const CKL_Matrix* matrix, KL_UINT32 argb) {
  const double scale = matrix ? std::max(std::fabs(static_cast<double>(matrix->a)),
                                         std::fabs(static_cast<double>(matrix->b)))
                              : 1;
  double width = scale * gs->line_width_;
  if (!(width >= 1)) width = 1;
  if (width > 1e6) width = 1e6;
  DWORD style = PS_GEOMETRIC | (gs->dash_count_ ? PS_USERSTYLE : PS_SOLID);
  switch (gs->line_cap_) {
    case CKL_GraphStateData::LineCapRound:
      style |= PS_ENDCAP_ROUND;
      break;
    case CKL_GraphStateData::LineCapSquare:
      style |= PS_ENDCAP_SQUARE;
      break;
    default:
      style |= PS_ENDCAP_FLAT;
  }
  switch (gs->line_join_) {
    case CKL_GraphStateData::LineJoinRound:
      style |= PS_JOIN_ROUND;
      break;
    case CKL_GraphStateData::LineJoinBevel:
      style |= PS_JOIN_BEVEL;
      break;
    default:
      style |= PS_JOIN_MITER;
  }
  LOGBRUSH brush{BS_SOLID, gdidriver_detail::ToColorRef(argb), 0};
  std::vector<DWORD> dashes;
  const double unit = matrix ? (matrix->GetXUnit() + matrix->GetYUnit()) / 2 : 1;
  for (KL_INT32 i = 0; i < gs->dash_count_; ++i) {
    double length = gs->dash_array_[i] * unit;
    if (!std::isfinite(length) || length < 0) length = 0;
    DWORD value = static_cast<DWORD>(std::min<double>(KL_Round(length), 0x7fffffff));
    dashes.push_back(value ? value : 1);
  }
  return ExtCreatePen(style, static_cast<DWORD>(std::ceil(width)), &brush,
                      static_cast<DWORD>(dashes.size()), dashes.empty() ? nullptr : dashes.data());
}

HBRUSH KL_CreateGdiBrush(KL_UINT32 argb) {
  return CreateSolidBrush(gdidriver_detail::ToColorRef(argb));
}

CKL_GdiDriver::CKL_GdiDriver(HDC hdc, KL_INT32 device_class)
    : hdc_(hdc), device_class_(device_class) {
  SetStretchBltMode(hdc, gdidriver_detail::IsNT() ? HALFTONE : COLORONCOLOR);
  if (GetObjectType(hdc) == OBJ_MEMDC) {
    HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
    HGDIOBJ current = SelectObject(hdc, probe);
    BITMAP record;
    if (current && GetObjectW(current, sizeof(record), &record) == sizeof(record)) {
      width_ = record.bmWidth;
      height_ = std::abs(record.bmHeight);
      bpp_ = record.bmBitsPixel;
    }
    SelectObject(hdc, current);
    DeleteObject(probe);
  } else {
    bpp_ = ::GetDeviceCaps(hdc, BITSPIXEL);
    width_ = ::GetDeviceCaps(hdc, HORZRES);
    height_ = ::GetDeviceCaps(hdc, VERTRES);
  }
  render_caps_ = device_class == KL_DEVICE_DISPLAY ? KL_RENDER_GET_BITS | KL_RENDER_BIT_MASK
                                                   : KL_RENDER_BIT_MASK;
}

CKL_GdiDriver::~CKL_GdiDriver() = default;

KL_INT32 CKL_GdiDriver::GetDeviceCaps(KL_INT32 caps_id) {
  switch (caps_id) {
    case KL_CAPS_DEVICE_CLASS:
      return device_class_;
    case KL_CAPS_PIXEL_WIDTH:
      return width_;
    case KL_CAPS_PIXEL_HEIGHT:
      return height_;
    case KL_CAPS_BITS_PIXEL:
      return bpp_;
    case KL_CAPS_RENDER_CAPS:
      return render_caps_;
    default:
      return 0;
  }
}

void CKL_GdiDriver::SaveState() { SaveDC(hdc_); }

bool CKL_GdiDriver::ResetClip() {
  ::SelectClipRgn(hdc_, nullptr);
  return true;
}

void CKL_GdiDriver::RestoreState(bool keep_saved) {
  RestoreDC(hdc_, -1);
  if (keep_saved) SaveDC(hdc_);
}

bool CKL_GdiDriver::SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                                    KL_INT32 fill_mode) {
  if (!path) return true;
  CKL_FloatRect rect;
  if (path->GetPointCount() == 5 && gdidriver_detail::FinitePath(path, matrix) &&
      path->IsRect(matrix, &rect)) {
    const KL_RECT outer = rect.GetOuterRect();
    IntersectClipRect(hdc_, outer.left, outer.top, outer.right, outer.bottom);
    return true;
  }
  if (!KL_SetPathToDC(hdc_, path, matrix)) {
    // A path that cannot be placed clips everything away.
    IntersectClipRect(hdc_, 0, 0, 0, 0);
    return true;
  }
  SetPolyFillMode(hdc_, (fill_mode & 3) == KL_FILL_WINDING ? WINDING : ALTERNATE);
  SelectClipPath(hdc_, RGN_AND);
  return true;
}

bool CKL_GdiDriver::SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                                      const CKL_GraphStateData* graph_state) {
  using gdidriver_detail::OwnedObject;
  if (!path || !graph_state) return true;
  if (!gdidriver_detail::FinitePath(path, matrix)) {
    IntersectClipRect(hdc_, 0, 0, 0, 0);
    return true;
  }
  if (!gdidriver_detail::WithinStrokeRange(path, matrix)) return false;
  OwnedObject pen(KL_CreateGdiPen(graph_state, matrix, 0xFF000000));
  if (!pen) return false;
  gdidriver_detail::Selection selected(hdc_, pen.get());
  if (!KL_SetPathToDC(hdc_, path, matrix)) {
    IntersectClipRect(hdc_, 0, 0, 0, 0);
    return true;
  }
  // Widening joins by the DC's limit, which the last stroke left behind.
  SetMiterLimit(hdc_, graph_state->GetStrokeMiterLimit(), nullptr);
  WidenPath(hdc_);
  SetPolyFillMode(hdc_, WINDING);
  return SelectClipPath(hdc_, RGN_AND);
}

bool CKL_GdiDriver::DrawTranslucentPath(const CKL_PathData*, const CKL_Matrix*,
                                        const CKL_GraphStateData*, KL_UINT32, KL_UINT32, KL_INT32) {
  return false;
}

bool CKL_GdiDriver::DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                             const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                             KL_UINT32 stroke_color, KL_INT32 fill_mode, KL_INT32 alpha_flag,
                             CKL_IccTransform* icc_transform) {
  using gdidriver_detail::OwnedObject;
  if (!path) return true;
  KL_UINT32 fill_argb = 0, stroke_argb = 0;
  KL_ColorToArgb(fill_argb, fill_color, alpha_flag | (1 << 24), icc_transform);
  KL_ColorToArgb(stroke_argb, stroke_color, alpha_flag, icc_transform);
  // A colour of alpha 0 paints nothing.
  const bool fill = (fill_mode & 3) && (fill_argb >> 24);
  const bool stroke = graph_state && (stroke_argb >> 24);
  if (!fill) fill_argb = 0;
  if (!stroke) stroke_argb = 0;
  if (!fill && !stroke) return true;
  CKL_GdiplusExt* gdiplus = gdidriver_detail::Gdiplus();
  if ((fill && (fill_argb >> 24) < 255) || (stroke && (stroke_argb >> 24) < 255))
    return DrawTranslucentPath(path, matrix, graph_state, fill_argb, stroke_argb, fill_mode);
  if (!gdidriver_detail::FinitePath(path, matrix)) return true;
  if (!stroke && !gdiplus) {
    // Hair-thin fills become one-pixel lines.
    CKL_FloatRect box = path->GetBoundingBox();
    if (matrix) box.Transform(*matrix);
    const KL_RECT inner = box.GetInnerRect();
    // Saturated edges of huge paths: the extents in 64 bits.
    const KL_INT64 left = inner.left, top = inner.top, right = inner.right, bottom = inner.bottom;
    if (right - left <= 0)
      return DrawCosmeticLine(static_cast<KL_FLOAT>(left), static_cast<KL_FLOAT>(top),
                              static_cast<KL_FLOAT>(left), static_cast<KL_FLOAT>(bottom + 1),
                              fill_argb, 0, nullptr);
    if (bottom - top <= 0)
      return DrawCosmeticLine(static_cast<KL_FLOAT>(left), static_cast<KL_FLOAT>(top),
                              static_cast<KL_FLOAT>(right + 1), static_cast<KL_FLOAT>(top),
                              fill_argb, 0, nullptr);
  }
  if (gdiplus && ((device_class_ != KL_DEVICE_PRINTER && !(fill_mode & KL_FILL_FULLCOVER)) ||
                  (graph_state && graph_state->dash_count_))) {
    if (gdiplus->DrawPath(hdc_, path, matrix, stroke ? graph_state : nullptr, fill_argb,
                          stroke_argb, fill ? fill_mode : (fill_mode & ~3)))
      return true;
  }
  OwnedObject pen, brush;
  if (stroke && !gdidriver_detail::WithinStrokeRange(path, matrix)) return false;
  if (stroke) {
    SetMiterLimit(hdc_, graph_state->GetStrokeMiterLimit(), nullptr);
    pen.reset(KL_CreateGdiPen(graph_state, matrix, stroke_argb));
    // Never with whatever pen the DC had: the render device draws it
    // another way.
    if (!pen) return false;
  }
  if (fill) {
    SetPolyFillMode(hdc_, (fill_mode & 3) == KL_FILL_WINDING ? WINDING : ALTERNATE);
    brush.reset(KL_CreateGdiBrush(fill_argb));
    if (!brush) return false;
  }
  gdidriver_detail::Selection pen_selected(hdc_, pen.get());
  gdidriver_detail::Selection brush_selected(hdc_, brush.get());
  if (path->GetPointCount() == 2 && stroke && graph_state->dash_count_) {
    KL_FLOAT x1 = path->GetPointX(0), y1 = path->GetPointY(0);
    KL_FLOAT x2 = path->GetPointX(1), y2 = path->GetPointY(1);
    if (matrix) {
      matrix->TransformPoint(x1, y1);
      matrix->TransformPoint(x2, y2);
    }
    return DrawLine(x1, y1, x2, y2);
  }
  if (!KL_SetPathToDC(hdc_, path, matrix)) return true;
  if (pen && brush) {
    StrokeAndFillPath(hdc_);
  } else if (pen) {
    StrokePath(hdc_);
  } else {
    FillPath(hdc_);
  }
  return true;
}

bool CKL_GdiDriver::FillRect(const KL_RECT& rect, KL_UINT32 color, KL_INT32 alpha_flag,
                             CKL_IccTransform* icc_transform) {
  KL_UINT32 argb = 0;
  KL_ColorToArgb(argb, color, alpha_flag | (1 << 24), icc_transform);
  const KL_UINT32 alpha = argb >> 24;
  if (alpha == 0) return true;
  if (alpha < 255) return false;
  gdidriver_detail::OwnedObject brush(KL_CreateGdiBrush(argb));
  if (!brush) return false;
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  ::FillRect(hdc_, &r, static_cast<HBRUSH>(brush.get()));
  return true;
}

bool CKL_GdiDriver::DrawCosmeticLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2,
                                     KL_UINT32 color, KL_INT32 alpha_flag,
                                     CKL_IccTransform* icc_transform) {
  KL_UINT32 argb = 0;
  KL_ColorToArgb(argb, color, alpha_flag | (1 << 24), icc_transform);
  if ((argb >> 24) == 0) return true;
  gdidriver_detail::OwnedObject pen(CreatePen(PS_SOLID, 1, gdidriver_detail::ToColorRef(argb)));
  if (!pen) return false;
  gdidriver_detail::Selection selected(hdc_, pen.get());
  MoveToEx(hdc_, KL_Round(x1), KL_Round(y1), nullptr);
  LineTo(hdc_, KL_Round(x2), KL_Round(y2));
  return true;
}

bool CKL_GdiDriver::GetClipBox(KL_RECT* rect) {
  RECT box;
  const int result = ::GetClipBox(hdc_, &box);
  if (rect) *rect = KL_RECT{box.left, box.top, box.right, box.bottom};
  return result != ERROR;
}

HRGN CKL_GdiDriver::GetClipRgn() {
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  if (::GetClipRgn(hdc_, region) == 1) return region;
  DeleteObject(region);
  return nullptr;
}

bool CKL_GdiDriver::SelectClipRgn(HRGN region) {
  ::SelectClipRgn(hdc_, region);
  return true;
}

bool CKL_GdiDriver::DeleteGdiObject(HGDIOBJ object) {
  DeleteObject(object);
  return true;
}

bool CKL_GdiDriver::DrawLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return true;
  double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  if (dx == 0) dx = 1e-30;
  if (dy == 0) dy = 1e-30;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - 0.0, width_ - static_cast<double>(x1), y1 - 0.0,
                       height_ - static_cast<double>(y1)};
  for (int i = 0; i < 4; ++i) {
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return true;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return true;
      t1 = std::min(t1, r);
    }
  }
  MoveToEx(hdc_, KL_Round(x1 + t0 * dx), KL_Round(y1 + t0 * dy), nullptr);
  LineTo(hdc_, KL_Round(x1 + t1 * dx), KL_Round(y1 + t1 * dy));
  return true;
}

bool CKL_GdiDriver::GdiSetDIBits(CKL_Bitmap* bitmap, const KL_RECT* src_rect, KL_INT32 left,
                                 KL_INT32 top, CKL_IccTransform* icc_transform) {
  using gdidriver_detail::WideInfo;
  const KL_RECT all{0, 0, bitmap->GetWidth(), bitmap->GetHeight()};
  KL_RECT rect = src_rect ? *src_rect : all;
  rect.Intersect(all);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
  std::unique_ptr<CKL_Bitmap> converted;
  const CKL_Bitmap* source = bitmap;
  if (bitmap->IsCmyk() || icc_transform) {
    converted = bitmap->CloneConvert(KL_DIB_Rgb, nullptr, icc_transform);
    if (!converted) return false;
    source = converted.get();
  }
  WideInfo info;
  if (!gdidriver_detail::BuildInfo(source, &info)) return false;
  const int x_src = rect.left;
  const int64_t dib_pitch = (int64_t{source->GetWidth()} * source->GetBPP() + 31) / 32 * 4;
  if (source->GetPitch() == dib_pitch) {
    // Rows with a DIB's own pitch go as they are, top-down: the source y
    // counts from the top row.
    info.header.biHeight = -source->GetHeight();
    SetDIBitsToDevice(hdc_, left, top, static_cast<DWORD>(rect.right - rect.left),
                      static_cast<DWORD>(rect.bottom - rect.top), x_src, rect.top, 0,
                      static_cast<UINT>(source->GetHeight()), source->GetBuffer(),
                      gdidriver_detail::AsInfo(info), DIB_RGB_COLORS);
    return true;
  }
  // Bottom-up for the device: source y counts from the bottom row. The
  // rectangle's own position, wherever the render device cut the bitmap.
  std::unique_ptr<CKL_Bitmap> flipped = source->FlipImage(false, true);
  if (!flipped) return false;
  info.header.biHeight = source->GetHeight();
  const int y_src = source->GetHeight() - rect.bottom;
  SetDIBitsToDevice(hdc_, left, top, static_cast<DWORD>(rect.right - rect.left),
                    static_cast<DWORD>(rect.bottom - rect.top), x_src, y_src, 0,
                    static_cast<UINT>(source->GetHeight()), flipped->GetBuffer(),
                    gdidriver_detail::AsInfo(info), DIB_RGB_COLORS);
  return true;
}

bool CKL_GdiDriver::GdiStretchDIBits(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top,
                                     KL_INT32 width, KL_INT32 height, KL_INT32 flags,
                                     CKL_IccTransform* icc_transform) {
  using gdidriver_detail::WideInfo;
  std::unique_ptr<CKL_Bitmap> converted;
  const CKL_Bitmap* source = bitmap;
  if (bitmap->IsCmyk() || icc_transform) {
    converted = bitmap->CloneConvert(KL_DIB_Rgb, nullptr, icc_transform);
    if (!converted) return false;
    source = converted.get();
  }
  WideInfo info;
  if (!gdidriver_detail::BuildInfo(source, &info)) return false;
  const double area =
      std::fabs(static_cast<double>(width)) * std::fabs(static_cast<double>(height));
  const bool halftone =
      area < 4.0 * source->GetWidth() * source->GetHeight() || (flags & (0x20 | 0x80));
  SetStretchBltMode(hdc_, halftone ? HALFTONE : COLORONCOLOR);
  ::StretchDIBits(hdc_, left, top, width, height, 0, 0, source->GetWidth(), source->GetHeight(),
                  source->GetBuffer(), gdidriver_detail::AsInfo(info), DIB_RGB_COLORS, SRCCOPY);
  return true;
}

bool CKL_GdiDriver::GdiStretchBitMask(CKL_Bitmap* mask, KL_INT32 left, KL_INT32 top, KL_INT32 width,
                                      KL_INT32 height, KL_UINT32 color, KL_INT32 alpha_flag) {
  KL_UINT32 argb = 0;
  KL_ColorToArgb(argb, color, alpha_flag | (1 << 24), nullptr);
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } info;
  std::memset(&info, 0, sizeof(info));
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = mask->GetWidth();
  info.header.biHeight = -mask->GetHeight();
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  info.header.biCompression = BI_RGB;
  info.colours[0] = RGBQUAD{255, 255, 255, 0};
  info.colours[1] = RGBQUAD{0, 0, 0, 0};
  // HALFTONE averages a shrunk mask, so thin strokes stay as gray; on an
  // enlarged mask it would smooth the stencil's edges, which a mask never
  // asks for: there every device pixel takes its source pixel.
  const bool enlarged = std::abs(width) > mask->GetWidth() || std::abs(height) > mask->GetHeight();
  SetStretchBltMode(hdc_, bpp_ == 1 || enlarged ? COLORONCOLOR : HALFTONE);
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  ::StretchDIBits(hdc_, left, top, width, height, 0, 0, mask->GetWidth(), mask->GetHeight(),
                  mask->GetBuffer(), bmi, DIB_RGB_COLORS, SRCAND);
  if (argb & 0xFFFFFF) {
    info.colours[0] = RGBQUAD{0, 0, 0, 0};
    info.colours[1] = RGBQUAD{static_cast<BYTE>(argb), static_cast<BYTE>(argb >> 8),
                              static_cast<BYTE>(argb >> 16), 0};
    ::StretchDIBits(hdc_, left, top, width, height, 0, 0, mask->GetWidth(), mask->GetHeight(),
                    mask->GetBuffer(), bmi, DIB_RGB_COLORS, SRCPAINT);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The display driver.

CKL_GdiDisplayDriver::CKL_GdiDisplayDriver(HDC hdc) : CKL_GdiDriver(hdc, KL_DEVICE_DISPLAY) {
  if (gdidriver_detail::Gdiplus()) render_caps_ |= KL_RENDER_ALPHA_PATH | KL_RENDER_ALPHA_IMAGE;
}

CKL_GdiDisplayDriver::CKL_GdiDisplayDriver(HDC hdc, HBITMAP section, CKL_Bitmap* section_bits)
    : CKL_GdiDisplayDriver(hdc) {
  section_ = section;
  section_bits_ = section_bits;
}

CKL_Bitmap* CKL_GdiDisplayDriver::GetCopyTarget() {
  if (!section_bits_ || !section_bits_->GetBuffer()) return nullptr;
  // Whoever holds the DC may have selected another bitmap, moved the
  // origins or set a transform: then device pixels are not the section's
  // rows.
  if (GetCurrentObject(hdc_, OBJ_BITMAP) != section_ || GetMapMode(hdc_) != MM_TEXT) return nullptr;
  POINT origin{0, 0};
  if (!GetViewportOrgEx(hdc_, &origin) || origin.x || origin.y) return nullptr;
  if (!GetWindowOrgEx(hdc_, &origin) || origin.x || origin.y) return nullptr;
  if (GetGraphicsMode(hdc_) == GM_ADVANCED) {
    XFORM xform;
    if (!GetWorldTransform(hdc_, &xform) || xform.eM11 != 1 || xform.eM12 != 0 || xform.eM21 != 0 ||
        xform.eM22 != 1 || xform.eDx != 0 || xform.eDy != 0)
      return nullptr;
  }
  HRGN region = GetClipRgn();
  if (!region) return section_bits_;
  RECT box;
  const int kind = GetRgnBox(region, &box);
  DeleteObject(region);
  return kind == SIMPLEREGION ? section_bits_ : nullptr;
}

bool CKL_GdiDisplayDriver::DrawTranslucentPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                                               const CKL_GraphStateData* graph_state,
                                               KL_UINT32 fill_argb, KL_UINT32 stroke_argb,
                                               KL_INT32 fill_mode) {
  if (CKL_GdiplusExt* gdiplus = gdidriver_detail::Gdiplus()) {
    return gdiplus->DrawPath(hdc_, path, matrix, stroke_argb ? graph_state : nullptr, fill_argb,
                             stroke_argb, fill_argb ? fill_mode : (fill_mode & ~3));
  }
  if (!gdidriver_detail::FinitePath(path, matrix)) return true;
  // Read back the path's device box, draw on a bitmap device over it and
  // write it back.
  CKL_FloatRect box =
      graph_state ? path->GetBoundingBoxStroked(graph_state->line_width_, graph_state->miter_limit_)
                  : path->GetBoundingBox();
  if (matrix) box.Transform(*matrix);
  KL_RECT rect = box.GetOuterRect();
  KL_RECT clip;
  GetClipBox(&clip);
  rect.left -= 1;
  rect.top -= 1;
  rect.right += 1;
  rect.bottom += 1;
  rect.Intersect(clip);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
  CKL_Bitmap back;
  if (!back.Create(rect.right - rect.left, rect.bottom - rect.top, KL_DIB_Rgb)) return false;
  if (!GetDIBits(&back, rect.left, rect.top, nullptr)) return false;
  CKL_BitmapDevice device;
  if (!device.Attach(&back, 0, false, nullptr, false)) return false;
  CKL_Matrix shifted = matrix ? *matrix : CKL_Matrix();
  shifted.Translate(static_cast<KL_FLOAT>(-rect.left), static_cast<KL_FLOAT>(-rect.top));
  device.DrawPath(path, &shifted, stroke_argb ? graph_state : nullptr, fill_argb, stroke_argb,
                  fill_argb ? fill_mode : (fill_mode & ~3));
  return GdiSetDIBits(&back, nullptr, rect.left, rect.top, nullptr);
}

bool CKL_GdiDisplayDriver::GetDIBits(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top,
                                     CKL_IccTransform* icc_transform) {
  using gdidriver_detail::OwnedObject;
  if (!bitmap || !bitmap->GetBuffer()) return false;
  const KL_INT32 width = bitmap->GetWidth(), height = bitmap->GetHeight();
  OwnedObject copy(CreateCompatibleBitmap(hdc_, width, height));
  if (!copy) return false;
  HDC memory = CreateCompatibleDC(hdc_);
  if (!memory) return false;
  {
    gdidriver_detail::Selection selected(memory, copy.get());
    BitBlt(memory, 0, 0, width, height, hdc_, left, top, SRCCOPY);
  }
  DeleteDC(memory);
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  if (!module || !module->GetIccTranslator()) icc_transform = nullptr;
  bool ok;
  if (bitmap->GetBPP() <= 8 || bitmap->IsCmyk() || icc_transform) {
    CKL_Bitmap rgb;
    if (!rgb.Create(width, height, KL_DIB_Rgb)) return false;
    gdidriver_detail::WideInfo info;
    if (!gdidriver_detail::BuildInfo(&rgb, &info)) return false;
    ok = ::GetDIBits(hdc_, static_cast<HBITMAP>(copy.get()), 0, static_cast<UINT>(height),
                     rgb.GetBuffer(), reinterpret_cast<BITMAPINFO*>(&info),
                     DIB_RGB_COLORS) == height;
    if (ok) ok = bitmap->TransferBitmap(0, 0, width, height, &rgb, 0, 0, icc_transform);
  } else {
    gdidriver_detail::WideInfo info;
    if (!gdidriver_detail::BuildInfo(bitmap, &info)) return false;
    ok = ::GetDIBits(hdc_, static_cast<HBITMAP>(copy.get()), 0, static_cast<UINT>(height),
                     bitmap->GetBuffer(), reinterpret_cast<BITMAPINFO*>(&info),
                     DIB_RGB_COLORS) == height;
  }
  if (ok && bitmap->HasAlpha()) {
    if (bitmap->GetFormat() == KL_DIB_Argb) {
      for (KL_INT32 y = 0; y < height; ++y) {
        KL_BYTE* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
        for (KL_INT32 x = 0; x < width; ++x) row[x * 4 + 3] = 255;
      }
    } else if (bitmap->GetAlphaMask()) {
      bitmap->GetAlphaMask()->Clear(0xFF000000);
    }
  }
  return ok;
}

bool CKL_GdiDisplayDriver::SetDIBits(const CKL_DIBSource* source, KL_UINT32 color,
                                     const KL_RECT* src_rect, KL_INT32 left, KL_INT32 top,
                                     KL_INT32 /*blend_type*/, KL_INT32 alpha_flag,
                                     CKL_IccTransform* icc_transform) {
  if (!source) return false;
  const KL_RECT all{0, 0, source->GetWidth(), source->GetHeight()};
  const KL_RECT rect = src_rect ? *src_rect : all;
  if ((source->GetFormat() >> 8) == KL_DIB_FLAG_MASK) {
    const KL_INT32 alpha =
        (alpha_flag >> 8) & 0xFF ? alpha_flag & 0xFF : static_cast<KL_INT32>(color >> 24);
    if (source->GetBPP() == 1 && alpha == 255) {
      const KL_RECT clip{left, top, left + rect.right - rect.left, top + rect.bottom - rect.top};
      return StretchDIBits(source, color, left - rect.left, top - rect.top, source->GetWidth(),
                           source->GetHeight(), &clip, 0, alpha_flag, icc_transform);
    }
    CKL_Bitmap back;
    if (!back.Create(source->GetWidth(), source->GetHeight(), KL_DIB_Rgb32)) return false;
    if (!GetDIBits(&back, left, top, nullptr)) return false;
    back.CompositeMask(0, 0, source->GetWidth(), source->GetHeight(), source, color, 0, 0, 0,
                       nullptr, false, alpha_flag, icc_transform);
    return SetDIBits(&back, 0, nullptr, left, top, 0, 0, nullptr);
  }
  if (source->HasAlpha()) {
    const KL_INT32 width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return true;
    CKL_Bitmap back;
    if (!back.Create(width, height, KL_DIB_Rgb)) return false;
    if (!GetDIBits(&back, left, top, nullptr)) return false;
    back.CompositeBitmap(0, 0, width, height, source, rect.left, rect.top, 0, nullptr, false,
                         icc_transform);
    return GdiSetDIBits(&back, nullptr, left, top, nullptr);
  }
  CKL_DIBExtractor view(source);
  if (!view.GetBitmap()) return false;
  return GdiSetDIBits(view.GetBitmap(), &rect, left, top, icc_transform);
}

bool CKL_GdiDisplayDriver::StretchDIBits(const CKL_DIBSource* source, KL_UINT32 color,
                                         KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 dest_width,
                                         KL_INT32 dest_height, const KL_RECT* clip_rect,
                                         KL_INT32 flags, KL_INT32 alpha_flag,
                                         CKL_IccTransform* icc_transform) {
  if (!source) return false;
  KL_RECT dest{dest_left, dest_top, dest_left + dest_width, dest_top + dest_height};
  dest.Normalize();
  KL_RECT clip = clip_rect ? *clip_rect : dest;
  const bool mask = (source->GetFormat() >> 8) == KL_DIB_FLAG_MASK;
  auto stretch_first = [&](KL_INT32 stretch_flags) {
    KL_RECT cut = clip;
    cut.Intersect(dest);
    if (cut.right <= cut.left || cut.bottom <= cut.top) return true;
    const KL_RECT relative{cut.left - dest.left, cut.top - dest.top, cut.right - dest.left,
                           cut.bottom - dest.top};
    std::unique_ptr<CKL_Bitmap> stretched =
        source->StretchTo(dest_width, dest_height, stretch_flags, &relative);
    if (!stretched) return true;
    return SetDIBits(stretched.get(), color, nullptr, cut.left, cut.top, 0, alpha_flag,
                     icc_transform);
  };
  if (flags || std::abs(static_cast<KL_INT64>(dest_width)) > 10000 ||
      std::abs(static_cast<KL_INT64>(dest_height)) > 10000)
    return stretch_first(flags);
  if (mask) {
    KL_RECT cut = clip;
    cut.Intersect(dest);
    if (cut.right <= cut.left || cut.bottom <= cut.top) return true;
    const KL_RECT relative{cut.left - dest.left, cut.top - dest.top, cut.right - dest.left,
                           cut.bottom - dest.top};
    std::unique_ptr<CKL_Bitmap> stretched =
        source->StretchTo(dest_width, dest_height, 0, &relative);
    if (!stretched) return true;
    CKL_Bitmap back;
    if (!back.Create(cut.right - cut.left, cut.bottom - cut.top, KL_DIB_Rgb32)) return false;
    if (!GetDIBits(&back, cut.left, cut.top, nullptr)) return false;
    back.CompositeMask(0, 0, back.GetWidth(), back.GetHeight(), stretched.get(), color, 0, 0, 0,
                       nullptr, false, alpha_flag, icc_transform);
    return SetDIBits(&back, 0, nullptr, cut.left, cut.top, 0, 0, nullptr);
  }
  if (source->HasAlpha()) {
    CKL_GdiplusExt* gdiplus = gdidriver_detail::Gdiplus();
    if (gdiplus && !icc_transform && !source->IsCmyk()) {
      CKL_DIBExtractor view(source);
      if (!view.GetBitmap()) return false;
      return gdiplus->StretchBitmap(hdc_, view.GetBitmap(), dest_left, dest_top, dest_width,
                                    dest_height) != 0;
    }
    return stretch_first(0);
  }
  CKL_DIBExtractor view(source);
  if (!view.GetBitmap()) return false;
  return GdiStretchDIBits(view.GetBitmap(), dest_left, dest_top, dest_width, dest_height, 0,
                          icc_transform);
}
