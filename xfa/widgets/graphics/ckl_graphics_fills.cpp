// The raster route of pattern and gradient fills: the picture is painted
// into a copy of the whole device surface, which is then put back under a
// clip of the path.
#include <cmath>
#include <memory>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/foundation/graphics/kl_hatchmasks.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_graphicsrecorder.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_pattern.h"
#include "xfa/widgets/graphics/ckl_shading.h"

namespace raster_fills {

bool IsIdentity(const CKL_Matrix& m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
}

KL_INT32 PaintHatch(CKL_Bitmap* copy, const CKL_Pattern& pattern, const CKL_PathData* path,
                    const CKL_Matrix& matrix) {
  CKL_Bitmap mask;
  if (!KL_CreateHatchMask(pattern.GetHatchStyle(), mask)) return KL_GRAPHICS_FAILED;
  const CKL_FloatRect bounds = path->GetBoundingBox();
  CKL_RectF box{bounds.left, bounds.bottom, bounds.right - bounds.left, bounds.top - bounds.bottom};
  matrix.TransformRect(box);
  const KL_RECT area{KL_Round(box.left), KL_Round(box.top), KL_Round(box.left + box.width),
                     KL_Round(box.top + box.height)};
  CKL_BitmapDevice painter;
  if (!painter.Attach(copy, 0, false, nullptr, false)) return KL_GRAPHICS_FAILED;
  painter.FillRect(area, pattern.GetBackgroundArgb());
  // The cells start at the box's corner, so the hatch moves with the shape.
  for (KL_INT32 y = area.top; y < area.bottom; y += mask.GetHeight()) {
    for (KL_INT32 x = area.left; x < area.right; x += mask.GetWidth())
      painter.SetBitMask(&mask, x, y, pattern.GetForegroundArgb());
  }
  return KL_GRAPHICS_OK;
}

// Copies the top-left w x h pixels of tile over the copy every (xs, ys)
// from (x0, y0).
void Tile(CKL_Bitmap* copy, const CKL_DIBSource& tile, KL_INT32 x0, KL_INT32 y0, KL_INT32 xs,
          KL_INT32 ys) {
  const KL_INT32 columns = copy->GetWidth() / xs + 1;
  const KL_INT32 rows = copy->GetHeight() / ys + 1;
  for (KL_INT32 i = 0; i <= columns; ++i) {
    for (KL_INT32 j = 0; j <= rows; ++j)
      copy->TransferBitmap(x0 + i * xs, y0 + j * ys, xs, ys, &tile, 0, 0);
  }
}

KL_INT32 PaintBitmapTile(CKL_Bitmap* copy, const CKL_Pattern& pattern) {
  const KL_INT32 w = KL_Round(pattern.GetTileWidth());
  const KL_INT32 h = KL_Round(pattern.GetTileHeight());
  // Below one pixel a tile would never advance.
  if (w < 1 || h < 1) return KL_GRAPHICS_BAD_ARGUMENT;
  const CKL_DIBSource* tile = pattern.GetBitmap();
  std::unique_ptr<CKL_Bitmap> argb;
  if (tile->GetFormat() != KL_DIB_Argb) {
    // Converted whole, so a tile without alpha arrives opaque.
    argb = tile->CloneConvert(KL_DIB_Argb);
    if (!argb) return KL_GRAPHICS_FAILED;
    tile = argb.get();
  }
  Tile(copy, *tile, 0, 0, w, h);
  return KL_GRAPHICS_OK;
}

KL_INT32 Origin(KL_FLOAT start, KL_INT32 step) {
  const KL_INT32 rounded = KL_Round(start);
  const KL_INT32 rest = rounded % step;
  return rounded < 0 ? rest : rest - step;
}

KL_INT32 PaintRecordedTile(CKL_Bitmap* copy, const CKL_Pattern& pattern, const CKL_Color& colour,
                           bool antialias) {
  const KL_INT32 xs = KL_Round(pattern.GetXStep());
  const KL_INT32 ys = KL_Round(pattern.GetYStep());
  if (xs < 1 || ys < 1) return KL_GRAPHICS_BAD_ARGUMENT;
  CKL_GraphicsRecorder* recorder = pattern.GetRecorder();
  CKL_RectF page;
  if (recorder->GetPageRect(page) != KL_GRAPHICS_OK) return KL_GRAPHICS_FAILED;
  CKL_BitmapDevice device;
  if (!device.Create(KL_Round(page.width), KL_Round(page.height), KL_DIB_Argb, 0, nullptr))
    return KL_GRAPHICS_FAILED;
  device.GetBitmap()->Clear(0);
  CKL_Graphics graphics;
  graphics.Create(&device, antialias);
  CKL_Color own(colour.GetArgb());
  if (!pattern.IsColoured()) graphics.SetFillColor(&own);
  const CKL_Matrix shift(1, 0, 0, 1, -page.left, -page.top);
  graphics.ConcatMatrix(&shift);
  graphics.PlayMetafile(recorder);
  const CKL_RectF& rect = pattern.GetTileRect();
  std::unique_ptr<CKL_Bitmap> tile =
      device.GetBitmap()->StretchTo(KL_Round(rect.width), KL_Round(rect.height), 0, nullptr);
  if (!tile) return KL_GRAPHICS_FAILED;
  Tile(copy, *tile, Origin(rect.left, xs), Origin(rect.top, ys), xs, ys);
  return KL_GRAPHICS_OK;
}

KL_INT32 TableIndex(double t) { return static_cast<KL_INT32>(t * 255); }

// The user-space point of a device pixel: the fill matrix's inverse.
struct ToUser {
  double a, b, c, d, e, f;
  void Map(KL_INT32 x, KL_INT32 y, double& ux, double& uy) const {
    ux = a * x + c * y + e;
    uy = b * x + d * y + f;
  }
};

// Each device pixel takes the gradient at its own user-space point, so
// that a fill matrix of any shape (a downscale, a shear) covers the whole
// path and leaves the pixels it does not cover as they were.
void PaintAxial(CKL_Bitmap* copy, const CKL_Shading& shading, const ToUser& to_user) {
  const double x0 = shading.GetBeginPoint().x, y0 = shading.GetBeginPoint().y;
  const double dx = shading.GetEndPoint().x - x0, dy = shading.GetEndPoint().y - y0;
  const double length2 = dx * dx + dy * dy;
  // Two equal points give no direction: nothing is covered.
  if (!(length2 > 0) || !std::isfinite(length2)) return;
  for (KL_INT32 y = 0; y < copy->GetHeight(); ++y) {
    auto* row = reinterpret_cast<KL_UINT32*>(copy->GetBuffer() + y * copy->GetPitch());
    // Along a row the user point moves by the inverse's first column.
    double ux, uy;
    to_user.Map(0, y, ux, uy);
    for (KL_INT32 x = 0; x < copy->GetWidth(); ++x, ux += to_user.a, uy += to_user.b) {
      double t = ((ux - x0) * dx + (uy - y0) * dy) / length2;
      if (!std::isfinite(t)) continue;
      if (t < 0) {
        if (!shading.GetExtendBegin()) continue;
        t = 0;
      } else if (t > 1) {
        if (!shading.GetExtendEnd()) continue;
        t = 1;
      }
      row[x] = shading.GetTableEntry(TableIndex(t));
    }
  }
}

void PaintRadial(CKL_Bitmap* copy, const CKL_Shading& shading, const ToUser& to_user) {
  const double x0 = shading.GetBeginPoint().x, y0 = shading.GetBeginPoint().y;
  const double r0 = shading.GetBeginRadius(), r1 = shading.GetEndRadius();
  const double dx = shading.GetEndPoint().x - x0, dy = shading.GetEndPoint().y - y0;
  const double dr = r1 - r0;
  const double a = dx * dx + dy * dy - dr * dr;
  for (KL_INT32 y = 0; y < copy->GetHeight(); ++y) {
    auto* row = reinterpret_cast<KL_UINT32*>(copy->GetBuffer() + y * copy->GetPitch());
    double ux, uy;
    to_user.Map(0, y, ux, uy);
    for (KL_INT32 x = 0; x < copy->GetWidth(); ++x, ux += to_user.a, uy += to_user.b) {
      const double px = ux - x0, py = uy - y0;
      const double b = -2 * (px * dx + py * dy + r0 * dr);
      const double c = px * px + py * py - r0 * r0;
      double s;
      if (a == 0) {
        // Identical circles leave b at 0 too: no pixel is on the gradient.
        if (b == 0) continue;
        s = -c / b;
      } else {
        const double disc = b * b - 4 * a * c;
        if (disc < 0) continue;
        const double root = std::sqrt(disc);
        double s1 = (-b - root) / (2 * a), s2 = (-b + root) / (2 * a);
        if (s1 > s2) std::swap(s1, s2);
        s = s2 > 1 && !shading.GetExtendEnd() ? s1 : s2;
      }
      if (!std::isfinite(s) || r0 + s * dr < 0) continue;
      if (s < 0) {
        if (!shading.GetExtendBegin()) continue;
        s = 0;
      } else if (s > 1) {
        if (!shading.GetExtendEnd()) continue;
        s = 1;
      }
      row[x] = shading.GetTableEntry(TableIndex(s));
    }
  }
}

}  // namespace raster_fills

KL_INT32 CKL_Graphics::PutBackThrough(const CKL_Path* path, KL_INT32 fill_mode,
                                      const CKL_Matrix& fill_matrix, const CKL_Matrix& put_matrix,
                                      const CKL_DIBSource& copy) {
  device_->SaveState();
  device_->SetClipPathFill(path->GetPathData(), &fill_matrix, fill_mode);
  if (raster_fills::IsIdentity(put_matrix)) {
    device_->SetDIBits(&copy, 0, 0);
  } else {
    CKL_Matrix image(static_cast<KL_FLOAT>(copy.GetWidth()), 0, 0,
                     static_cast<KL_FLOAT>(copy.GetHeight()), 0, 0);
    image.Concat(put_matrix);
    std::unique_ptr<CKL_Bitmap> flipped = copy.FlipImage(false, true);
    KL_INT32 left = 0, top = 0;
    std::unique_ptr<CKL_Bitmap> placed =
        flipped ? flipped->TransformTo(&image, left, top, 0, nullptr) : nullptr;
    if (placed) device_->SetDIBits(placed.get(), left, top);
  }
  device_->RestoreState(false);
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::RasterPatternFill(const CKL_Path* path, KL_INT32 fill_mode,
                                         const CKL_Matrix& matrix) {
  using namespace raster_fills;
  const CKL_Pattern* pattern = fill_color_->GetPattern();
  if (!pattern || !path->GetPathData()) return KL_GRAPHICS_WRONG_STATE;
  std::unique_ptr<CKL_Bitmap> copy = CopySurface(device_);
  if (!copy) return KL_GRAPHICS_FAILED;
  KL_INT32 painted = KL_GRAPHICS_FAILED;
  switch (pattern->GetType()) {
    case CKL_Pattern::kHatch:
      painted = PaintHatch(copy.get(), *pattern, path->GetPathData(), matrix);
      break;
    case CKL_Pattern::kBitmapTile:
      painted = PaintBitmapTile(copy.get(), *pattern);
      break;
    case CKL_Pattern::kRecordedTile:
      painted = PaintRecordedTile(copy.get(), *pattern, *fill_color_, antialias_ != 0);
      break;
    default:
      break;
  }
  if (painted != KL_GRAPHICS_OK) return painted;
  return PutBackThrough(path, fill_mode, matrix, pattern->GetMatrix(), *copy);
}

KL_INT32 CKL_Graphics::RasterShadingFill(const CKL_Path* path, KL_INT32 fill_mode,
                                         const CKL_Matrix& matrix) {
  using namespace raster_fills;
  const CKL_Shading* shading = fill_color_->GetShading();
  if (!shading || !path->GetPathData()) return KL_GRAPHICS_WRONG_STATE;
  // A singular matrix flattens the path to no area: nothing to paint.
  if (matrix.a * matrix.d - matrix.b * matrix.c == 0) return KL_GRAPHICS_OK;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  const ToUser to_user{inverse.a, inverse.b, inverse.c, inverse.d, inverse.e, inverse.f};
  std::unique_ptr<CKL_Bitmap> copy = CopySurface(device_);
  if (!copy) return KL_GRAPHICS_FAILED;
  if (shading->GetType() == CKL_Shading::kAxial) PaintAxial(copy.get(), *shading, to_user);
  if (shading->GetType() == CKL_Shading::kRadial) PaintRadial(copy.get(), *shading, to_user);
  // The picture is already in device pixels: it goes back unmoved.
  return PutBackThrough(path, fill_mode, matrix, CKL_Matrix(), *copy);
}
