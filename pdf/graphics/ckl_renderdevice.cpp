#include "pdf/graphics/ckl_renderdevice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"

namespace renderdevice_detail {

inline bool IsEmpty(const KL_RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The part of the clip box a stretch to dest_width x dest_height at
// (left, top) covers; either extent may be negative (a flip), and the far
// edges saturate at the 32-bit range.
KL_RECT StretchClip(KL_INT32 left, KL_INT32 top, KL_INT32 dest_width, KL_INT32 dest_height,
                    const KL_RECT& clip_box) {
  KL_RECT clip{left, top,
               static_cast<KL_INT32>(
                   std::clamp<KL_INT64>(KL_INT64{left} + dest_width, -0x7fffffff, 0x7fffffff)),
               static_cast<KL_INT32>(
                   std::clamp<KL_INT64>(KL_INT64{top} + dest_height, -0x7fffffff, 0x7fffffff))};
  clip.Normalize();
  clip.Intersect(clip_box);
  return clip;
}

// The integer rectangle a filled float rectangle (y up) snaps to: its outer
// rectangle, one pixel at least, losing the column and row of the larger
// overhang when it came out wider than the float extent.
KL_RECT SnapRect(const CKL_FloatRect& f) {
  KL_RECT r = f.GetOuterRect();
  const double w = std::max(1.0, std::ceil(static_cast<double>(f.right) - f.left));
  const double h = std::max(1.0, std::ceil(static_cast<double>(f.top) - f.bottom));
  // An empty side grows to one pixel; saturated at the top of the range it
  // grows the other way.
  const auto grow = [](KL_INT32& low, KL_INT32& high) {
    if (low != high) return;
    if (high < std::numeric_limits<KL_INT32>::max())
      ++high;
    else
      --low;
  };
  grow(r.left, r.right);
  grow(r.top, r.bottom);
  const double width = static_cast<double>(r.right) - r.left;
  const double height = static_cast<double>(r.bottom) - r.top;
  if (width >= 2 && width > w) {
    if (f.left - r.left <= r.right - f.right)
      --r.right;
    else
      ++r.left;
  }
  if (height >= 2 && height > h) {
    // r.bottom is the edge at the larger y (the float top).
    if (r.bottom - f.top >= f.bottom - r.top)
      --r.bottom;
    else
      ++r.top;
  }
  return r;
}

}  // namespace renderdevice_detail

CKL_RenderDevice::CKL_RenderDevice() = default;

CKL_RenderDevice::~CKL_RenderDevice() = default;

void CKL_RenderDevice::SetDeviceDriver(std::unique_ptr<IKL_DeviceDriver> driver) {
  driver_ = std::move(driver);
  InitDeviceInfo();
}

void CKL_RenderDevice::InitDeviceInfo() {
  if (!driver_) return;
  width_ = driver_->GetDeviceCaps(KL_CAPS_PIXEL_WIDTH);
  height_ = driver_->GetDeviceCaps(KL_CAPS_PIXEL_HEIGHT);
  bpp_ = driver_->GetDeviceCaps(KL_CAPS_BITS_PIXEL);
  render_caps_ = driver_->GetDeviceCaps(KL_CAPS_RENDER_CAPS);
  device_class_ = driver_->GetDeviceCaps(KL_CAPS_DEVICE_CLASS);
  UpdateClipBox();
}

KL_INT32 CKL_RenderDevice::GetDeviceCaps(KL_INT32 caps_id) const {
  return driver_ ? driver_->GetDeviceCaps(caps_id) : 0;
}

bool CKL_RenderDevice::StartRendering() { return driver_ && driver_->StartRendering(); }

void CKL_RenderDevice::EndRendering() {
  if (driver_) driver_->EndRendering();
}

bool CKL_RenderDevice::CreateCompatibleBitmap(CKL_Bitmap* bitmap, KL_INT32 width,
                                              KL_INT32 height) const {
  if (!bitmap) return false;
  KL_INT32 format;
  if (render_caps_ & KL_RENDER_CMYK_OUTPUT)
    format = render_caps_ & KL_RENDER_ALPHA_OUTPUT ? KL_DIB_Cmyka : KL_DIB_Cmyk;
  else if (render_caps_ & KL_RENDER_BYTE_MASK)
    format = KL_DIB_8bppMask;
  else if (render_caps_ & KL_RENDER_ALPHA_OUTPUT)
    format = KL_DIB_Argb;
  else
    format = KL_DIB_Rgb;
  return bitmap->Create(width, height, format);
}

void CKL_RenderDevice::SaveState() {
  if (driver_) driver_->SaveState();
}

void CKL_RenderDevice::RestoreState(bool keep_saved) {
  if (!driver_) return;
  driver_->RestoreState(keep_saved);
  UpdateClipBox();
}

bool CKL_RenderDevice::SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                                       KL_INT32 fill_mode) {
  if (!driver_ || !driver_->SetClipPathFill(path, matrix, fill_mode)) return false;
  UpdateClipBox();
  return true;
}

bool CKL_RenderDevice::SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                                         const CKL_GraphStateData* graph_state) {
  if (!driver_ || !driver_->SetClipPathStroke(path, matrix, graph_state)) return false;
  UpdateClipBox();
  return true;
}

bool CKL_RenderDevice::ResetClip() {
  if (!driver_ || !driver_->ResetClip()) return false;
  UpdateClipBox();
  return true;
}

bool CKL_RenderDevice::SetClipRect(const KL_RECT& rect) {
  CKL_PathData path;
  if (!path.AppendRect(static_cast<KL_FLOAT>(rect.left), static_cast<KL_FLOAT>(rect.bottom),
                       static_cast<KL_FLOAT>(rect.right), static_cast<KL_FLOAT>(rect.top))) {
    return false;
  }
  const bool ok = SetClipPathFill(&path, nullptr, KL_FILL_WINDING);
  UpdateClipBox();
  return ok;
}

void CKL_RenderDevice::UpdateClipBox() {
  if (driver_ && driver_->GetClipBox(&clip_box_)) return;
  clip_box_ = KL_RECT{0, 0, width_, height_};
}

bool CKL_RenderDevice::DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                                const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                                KL_UINT32 stroke_color, KL_INT32 fill_mode, KL_INT32 alpha_flag,
                                CKL_IccTransform* icc_transform) {
  if (!driver_ || !path) return false;
  const bool cmyk = KL_IsCmykAlphaFlag(alpha_flag);
  const KL_INT32 fill_type = fill_mode & 3;
  KL_INT32 fill_alpha = cmyk ? alpha_flag & 0xFF : static_cast<KL_INT32>(fill_color >> 24);
  KL_INT32 stroke_alpha =
      cmyk ? (alpha_flag >> 16) & 0xFF : static_cast<KL_INT32>(stroke_color >> 24);
  if (fill_type == 0) fill_alpha = 0;
  if (!graph_state) stroke_alpha = 0;
  const KL_INT32 count = path->GetPointCount();

  // An unstroked two-point path is a cosmetic line.
  if (stroke_alpha == 0 && count == 2) {
    KL_FLOAT x1 = path->GetPointX(0), y1 = path->GetPointY(0);
    KL_FLOAT x2 = path->GetPointX(1), y2 = path->GetPointY(1);
    if (matrix) {
      matrix->TransformPoint(x1, y1);
      matrix->TransformPoint(x2, y2);
    }
    DrawCosmeticLine(x1, y1, x2, y2, fill_color, alpha_flag, icc_transform);
    return true;
  }

  // A filled rectangle snapped to whole pixels. Without a fill there is
  // nothing to paint: the shortcut would paint the unused fill colour.
  if (stroke_alpha == 0 && fill_type != 0 && (count == 4 || count == 5) &&
      !(fill_mode & KL_FILL_NO_PATHSMOOTH)) {
    CKL_FloatRect rect;
    if (path->IsRect(matrix, &rect) && std::isfinite(rect.left) && std::isfinite(rect.right) &&
        std::isfinite(rect.bottom) && std::isfinite(rect.top)) {
      if (FillRect(renderdevice_detail::SnapRect(rect), fill_color, alpha_flag, icc_transform))
        return true;
    }
  }

  // Zero-area fills become hairlines (the fill is still drawn below).
  if (fill_type != 0 && stroke_alpha == 0 && !(fill_mode & KL_FILL_STROKE) &&
      !(fill_mode & KL_FILL_ZEROAREA)) {
    CKL_PathData hairlines;
    bool thin = false;
    if (path->GetZeroAreaPath(hairlines, matrix, thin)) {
      CKL_GraphStateData state;
      state.line_width_ = 0;
      KL_UINT32 color = fill_color;
      KL_INT32 flag = alpha_flag;
      const KL_INT32 alpha = thin ? (fill_alpha & 0xFC) / 4 : fill_alpha;
      if (cmyk)
        flag = (flag & ~0xFF0000) | alpha << 16;
      else
        color = (color & 0xFFFFFF) | static_cast<KL_UINT32>(alpha) << 24;
      driver_->DrawPath(&hairlines, matrix, &state, 0, color, 0, flag, icc_transform);
    }
  }

  if (fill_type != 0 && fill_alpha > 0 && stroke_alpha != 255 && (fill_mode & KL_FILL_STROKE)) {
    return DrawKnockoutPath(path, matrix, graph_state, fill_color, stroke_color, fill_mode,
                            alpha_flag, icc_transform);
  }
  return driver_->DrawPath(path, matrix, graph_state, fill_color, stroke_color, fill_mode,
                           alpha_flag, icc_transform);
}

bool CKL_RenderDevice::DrawKnockoutPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                                        const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                                        KL_UINT32 stroke_color, KL_INT32 fill_mode,
                                        KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) {
  if (!(render_caps_ & KL_RENDER_GET_BITS)) return false;
  CKL_FloatRect box =
      graph_state ? path->GetBoundingBoxStroked(graph_state->line_width_, graph_state->miter_limit_)
                  : path->GetBoundingBox();
  if (matrix) box.Transform(*matrix);
  KL_RECT rect = box.GetOuterRect();
  // Only what the clip shows is written back: a shape far larger than the
  // device needs no bitmap of its own size.
  rect.Intersect(clip_box_);
  if (renderdevice_detail::IsEmpty(rect)) return true;
  const KL_INT32 width = rect.right - rect.left, height = rect.bottom - rect.top;
  CKL_Bitmap group;
  if (!CreateCompatibleBitmap(&group, width, height)) return false;
  if (!driver_->GetDIBits(&group, rect.left, rect.top, nullptr)) return false;
  std::unique_ptr<CKL_Bitmap> backdrop = group.Clone();
  if (!backdrop) return true;
  CKL_BitmapDevice device;
  if (!device.Attach(&group, 0, false, backdrop.get(), true)) return false;
  CKL_Matrix shifted = matrix ? *matrix : CKL_Matrix();
  shifted.Translate(static_cast<KL_FLOAT>(-rect.left), static_cast<KL_FLOAT>(-rect.top));
  if (!device.GetDeviceDriver()->DrawPath(path, &shifted, graph_state, fill_color, stroke_color,
                                          fill_mode, alpha_flag, icc_transform)) {
    return false;
  }
  const KL_RECT whole{0, 0, width, height};
  return driver_->SetDIBits(&group, 0, &whole, rect.left, rect.top, 0, 0, nullptr);
}

bool CKL_RenderDevice::SetPixel(KL_INT32 x, KL_INT32 y, KL_UINT32 color, KL_INT32 alpha_flag,
                                CKL_IccTransform* icc_transform) {
  if (!driver_) return false;
  if (driver_->SetPixel(x, y, color, alpha_flag, icc_transform)) return true;
  if (x == 0x7fffffff || y == 0x7fffffff) return false;
  return FillRect(KL_RECT{x, y, x + 1, y + 1}, color, alpha_flag, icc_transform);
}

bool CKL_RenderDevice::FillRect(const KL_RECT& rect, KL_UINT32 color, KL_INT32 alpha_flag,
                                CKL_IccTransform* icc_transform) {
  if (!driver_) return false;
  if (driver_->FillRect(rect, color, alpha_flag, icc_transform)) return true;
  if (!(render_caps_ & KL_RENDER_GET_BITS)) return false;
  CKL_Bitmap bitmap;
  const KL_INT64 width = KL_INT64{rect.right} - rect.left;
  const KL_INT64 height = KL_INT64{rect.bottom} - rect.top;
  if (width <= 0 || height <= 0 || width > 0x7fffffff || height > 0x7fffffff) return false;
  if (!CreateCompatibleBitmap(&bitmap, static_cast<KL_INT32>(width),
                              static_cast<KL_INT32>(height))) {
    return false;
  }
  if (!driver_->GetDIBits(&bitmap, rect.left, rect.top, icc_transform)) return false;
  if (!bitmap.CompositeRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), color, alpha_flag,
                            icc_transform)) {
    return false;
  }
  const KL_RECT whole{0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
  // The rectangle is drawn only when the write-back succeeds.
  return driver_->SetDIBits(&bitmap, 0, &whole, rect.left, rect.top, 0, 0, nullptr);
}

bool CKL_RenderDevice::DrawCosmeticLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2,
                                        KL_UINT32 color, KL_INT32 alpha_flag,
                                        CKL_IccTransform* icc_transform) {
  if (!driver_) return false;
  const bool cmyk = KL_IsCmykAlphaFlag(alpha_flag);
  const bool opaque = cmyk ? (render_caps_ & KL_RENDER_ALPHA_PATH) && (alpha_flag & 0xFF) == 255
                           : color >= 0xFF000000;
  if (opaque && driver_->DrawCosmeticLine(x1, y1, x2, y2, color, alpha_flag, icc_transform))
    return true;
  CKL_GraphStateData state;
  CKL_PathData path;
  if (!path.SetPointCount(2)) return false;
  path.SetPoint(0, x1, y1, KL_PT_MOVETO);
  path.SetPoint(1, x2, y2, KL_PT_LINETO);
  return driver_->DrawPath(&path, nullptr, &state, 0, color, 0, alpha_flag, icc_transform);
}

bool CKL_RenderDevice::GetDIBits(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top,
                                 CKL_IccTransform* icc_transform) {
  if (!driver_ || !(render_caps_ & KL_RENDER_GET_BITS)) return false;
  return driver_->GetDIBits(bitmap, left, top, icc_transform);
}

CKL_Bitmap* CKL_RenderDevice::GetBackDrop() { return driver_ ? driver_->GetBackDrop() : nullptr; }

bool CKL_RenderDevice::SetDIBits(const CKL_DIBSource* bitmap, KL_INT32 left, KL_INT32 top,
                                 KL_INT32 blend_type, CKL_IccTransform* icc_transform) {
  if (!driver_ || !bitmap) return false;
  KL_RECT dest{
      left, top,
      static_cast<KL_INT32>(std::min<KL_INT64>(KL_INT64{left} + bitmap->GetWidth(), 0x7fffffff)),
      static_cast<KL_INT32>(std::min<KL_INT64>(KL_INT64{top} + bitmap->GetHeight(), 0x7fffffff))};
  dest.Intersect(clip_box_);
  if (renderdevice_detail::IsEmpty(dest)) return true;
  const KL_RECT src{dest.left - left, dest.top - top, dest.right - left, dest.bottom - top};
  if ((blend_type == 0 || (render_caps_ & KL_RENDER_BLEND_MODE)) &&
      (!bitmap->HasAlpha() || (render_caps_ & KL_RENDER_ALPHA_IMAGE))) {
    return driver_->SetDIBits(bitmap, 0, &src, dest.left, dest.top, blend_type, 0, icc_transform);
  }
  if (!(render_caps_ & KL_RENDER_GET_BITS)) return false;
  const KL_INT32 width = dest.right - dest.left, height = dest.bottom - dest.top;
  CKL_Bitmap background;
  if (!background.Create(width, height,
                         render_caps_ & KL_RENDER_CMYK_OUTPUT ? KL_DIB_Cmyk : KL_DIB_Rgb32)) {
    return false;
  }
  if (!driver_->GetDIBits(&background, dest.left, dest.top, nullptr)) return false;
  if (!background.CompositeBitmap(0, 0, width, height, bitmap, src.left, src.top, blend_type,
                                  nullptr, false, icc_transform)) {
    return false;
  }
  const KL_RECT whole{0, 0, width, height};
  return driver_->SetDIBits(&background, 0, &whole, dest.left, dest.top, 0, 0, nullptr);
}

bool CKL_RenderDevice::StretchDIBits(const CKL_DIBSource* bitmap, KL_INT32 left, KL_INT32 top,
                                     KL_INT32 dest_width, KL_INT32 dest_height, KL_INT32 flags,
                                     CKL_IccTransform* icc_transform) {
  if (!driver_) return false;
  const KL_RECT clip =
      renderdevice_detail::StretchClip(left, top, dest_width, dest_height, clip_box_);
  if (renderdevice_detail::IsEmpty(clip)) return true;
  return driver_->StretchDIBits(bitmap, 0, left, top, dest_width, dest_height, &clip, flags, 0,
                                icc_transform);
}

bool CKL_RenderDevice::SetBitMask(const CKL_DIBSource* mask, KL_INT32 left, KL_INT32 top,
                                  KL_UINT32 color, KL_INT32 alpha_flag,
                                  CKL_IccTransform* icc_transform) {
  if (!driver_ || !mask) return false;
  const KL_RECT whole{0, 0, mask->GetWidth(), mask->GetHeight()};
  return driver_->SetDIBits(mask, color, &whole, left, top, 0, alpha_flag, icc_transform);
}

bool CKL_RenderDevice::StretchBitMask(const CKL_DIBSource* mask, KL_INT32 left, KL_INT32 top,
                                      KL_INT32 dest_width, KL_INT32 dest_height, KL_UINT32 color,
                                      KL_INT32 flags, KL_INT32 alpha_flag,
                                      CKL_IccTransform* icc_transform) {
  if (!driver_) return false;
  const KL_RECT clip =
      renderdevice_detail::StretchClip(left, top, dest_width, dest_height, clip_box_);
  return driver_->StretchDIBits(mask, color, left, top, dest_width, dest_height, &clip, flags,
                                alpha_flag, icc_transform);
}

bool CKL_RenderDevice::StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha,
                                   KL_UINT32 color, const CKL_Matrix* matrix, KL_INT32 render_flags,
                                   void** handle, KL_INT32 alpha_flag,
                                   CKL_IccTransform* icc_transform) {
  if (!driver_) return false;
  return driver_->StartDIBits(bitmap, bitmap_alpha, color, matrix, render_flags, handle, alpha_flag,
                              icc_transform);
}

bool CKL_RenderDevice::ContinueDIBits(void* handle, IKL_PauseCheck* pause) {
  return driver_ && driver_->ContinueDIBits(handle, pause);
}

void CKL_RenderDevice::CancelDIBits(void* handle) {
  if (driver_) driver_->CancelDIBits(handle);
}
