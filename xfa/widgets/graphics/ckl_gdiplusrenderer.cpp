#include "xfa/widgets/graphics/ckl_gdiplusrenderer.h"

#include <cmath>

#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_region.h"
#include "xfa/foundation/graphics/kl_hatchmasks.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_pattern.h"
#include "xfa/widgets/graphics/ckl_shading.h"
#include "xfa/widgets/graphics/kl_graphicstypes.h"

namespace gdiplus_renderer {

constexpr KL_BYTE kTypeStart = 0;
constexpr KL_BYTE kTypeLine = 1;
constexpr KL_BYTE kTypeBezier = 3;
constexpr KL_BYTE kTypeClose = 0x80;

HDC DeviceDC(const CKL_RenderDevice* device) {
  if (!device || !device->GetDeviceDriver()) return nullptr;
  return static_cast<HDC>(device->GetDeviceDriver()->GetPlatformSurface());
}

CKL_GdiplusExt* Extension() {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  CKL_WinPlatform* platform = module ? module->GetPlatform() : nullptr;
  return platform && platform->IsGdiplusLoaded() ? platform->GetGdiplusExt() : nullptr;
}

bool IsIdentity(const CKL_Matrix* m) {
  return !m || (m->a == 1 && m->b == 0 && m->c == 0 && m->d == 1 && m->e == 0 && m->f == 0);
}

// The converted form as engine path data for the extension.
bool ToPathData(const KL_GdipPathForm& form, CKL_PathData* data) {
  const KL_INT32 count = static_cast<KL_INT32>(form.points.size());
  if (!data->SetPointCount(count)) return false;
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_BYTE type = form.types[static_cast<size_t>(i)];
    KL_INT32 flag = KL_PT_MOVETO;
    if ((type & 7) == kTypeLine) flag = KL_PT_LINETO;
    if ((type & 7) == kTypeBezier) flag = KL_PT_BEZIERTO;
    if (type & kTypeClose) flag |= KL_PT_CLOSEFIGURE;
    data->SetPoint(i, form.points[static_cast<size_t>(i)].x, form.points[static_cast<size_t>(i)].y,
                   flag);
  }
  return true;
}

// Puts the context's world transform back to the identity when a fill or
// copy ends, however it ends.
class WorldReset {
 public:
  explicit WorldReset(CKL_GdipContext* context) : context_(context) {}
  ~WorldReset() { context_->ResetWorldTransform(); }
  WorldReset(const WorldReset&) = delete;
  WorldReset& operator=(const WorldReset&) = delete;

 private:
  CKL_GdipContext* context_;
};

}  // namespace gdiplus_renderer

bool KL_GdipConvertPath(const CKL_PathData* path, KL_GdipPathForm* form) {
  using namespace gdiplus_renderer;
  if (!path || !form || path->GetPointCount() == 0) return false;
  const KL_INT32 count = path->GetPointCount();
  const KL_PATHPOINT* points = path->GetPoints();
  form->points.assign(static_cast<size_t>(count), CKL_PointF{});
  form->types.assign(static_cast<size_t>(count), 0);
  size_t last_close = SIZE_MAX;
  for (KL_INT32 i = 0; i < count; ++i) {
    const size_t k = static_cast<size_t>(i);
    form->points[k] = CKL_PointF{points[i].x, points[i].y};
    const KL_INT32 type = points[i].flag & KL_PT_TYPE;
    KL_BYTE out = kTypeStart;
    if (type == KL_PT_LINETO) out = kTypeLine;
    if (type == KL_PT_BEZIERTO) out = kTypeBezier;
    if (out == kTypeStart) last_close = SIZE_MAX;
    if (points[i].flag & KL_PT_CLOSEFIGURE) {
      // Only the last closing point of a figure keeps its mark.
      if (last_close != SIZE_MAX) form->types[last_close] &= static_cast<KL_BYTE>(~kTypeClose);
      out |= kTypeClose;
      last_close = k;
    }
    form->types[k] = out;
    if (type == KL_PT_LINETO && i > 0 && points[i - 1].flag == KL_PT_MOVETO &&
        (i + 1 == count || (points[i + 1].flag & KL_PT_TYPE) == KL_PT_MOVETO) &&
        points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) {
      form->points[k].x += 0.01f;
    }
  }
  return true;
}

CKL_GdiplusRenderer::CKL_GdiplusRenderer() = default;

CKL_GdiplusRenderer::~CKL_GdiplusRenderer() {
  if (owned_device_ && owner_ && owner_->device_ == owned_device_.get()) owner_->device_ = nullptr;
  owned_device_.reset();
  context_.reset();
}

KL_INT32 CKL_GdiplusRenderer::Attach(CKL_Graphics* owner) {
  if (!owner || !owner->GetRenderDevice()) return KL_GRAPHICS_BAD_ARGUMENT;
  if (context_) return KL_GRAPHICS_WRONG_STATE;
  owner_ = owner;
  context_ = std::make_unique<CKL_GdipContext>(gdiplus_renderer::DeviceDC(owner->device_));
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_GdiplusRenderer::CreateOwnedDevice(CKL_Graphics* owner, KL_INT32 width,
                                                KL_INT32 height, KL_INT32 bit_count) {
  if (!owner || owner->GetRenderDevice()) return KL_GRAPHICS_BAD_ARGUMENT;
  if (context_) return KL_GRAPHICS_WRONG_STATE;
  auto device = std::make_unique<CKL_DIBSectionDevice>(width, height, bit_count);
  if (!device->GetBitmap() || !device->GetDC()) return KL_GRAPHICS_FAILED;
  device->GetBitmap()->Clear(0xFFFFFFFF);
  owner_ = owner;
  owner->device_ = device.get();
  context_ = std::make_unique<CKL_GdipContext>(device->GetDC());
  owned_device_ = std::move(device);
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_GdiplusRenderer::DrawBitmap(const CKL_DIBSource* bitmap, KL_INT32 left, KL_INT32 top) {
  if (!bitmap) return KL_GRAPHICS_BAD_ARGUMENT;
  if (!owner_ || !owner_->device_) return KL_GRAPHICS_WRONG_STATE;
  return owner_->device_->SetDIBits(bitmap, left, top) ? KL_GRAPHICS_OK : KL_GRAPHICS_FAILED;
}

void CKL_GdiplusRenderer::BeginFill(const CKL_Matrix* matrix) {
  if (gdiplus_renderer::IsIdentity(matrix))
    context_->ResetWorldTransform();
  else
    context_->SetWorldTransform(*matrix);
}

KL_INT32 CKL_GdiplusRenderer::FillPathWithPattern(const CKL_Path* path, KL_INT32 /*fill_mode*/,
                                                  const CKL_Matrix* matrix) {
  using namespace gdiplus_renderer;
  if (!owner_ || !context_) return KL_GRAPHICS_WRONG_STATE;
  CKL_Color* color = owner_->GetFillColor();
  CKL_Pattern* pattern = color ? color->GetPattern() : nullptr;
  BeginFill(matrix);
  const WorldReset reset(context_.get());
  KL_GdipPathForm form;
  CKL_PathData data;
  if (!KL_GdipConvertPath(path ? path->GetPathData() : nullptr, &form) || !ToPathData(form, &data))
    return KL_GRAPHICS_FAILED;
  if (!pattern) return -1;
  KL_GdipBrush brush;
  std::unique_ptr<CKL_Bitmap> tile;
  switch (pattern->GetType()) {
    case CKL_Pattern::kRecordedTile:
      return KL_GRAPHICS_NOT_AVAILABLE;
    case CKL_Pattern::kBitmapTile: {
      const KL_INT32 width = KL_Round(pattern->GetTileWidth());
      const KL_INT32 height = KL_Round(pattern->GetTileHeight());
      if (width < 1 || height < 1) return KL_GRAPHICS_BAD_ARGUMENT;
      // The tile is taken in ARGB at the bitmap's own pitch, whatever its
      // format.
      const CKL_DIBSource* source = pattern->GetBitmap();
      std::unique_ptr<CKL_Bitmap> converted;
      if (source->GetFormat() != KL_DIB_Argb) {
        converted = source->CloneConvert(KL_DIB_Argb);
        if (!converted) return KL_GRAPHICS_FAILED;
        source = converted.get();
      }
      tile = std::make_unique<CKL_Bitmap>();
      if (!tile->Create(width, height, KL_DIB_Argb)) return KL_GRAPHICS_FAILED;
      tile->Clear(0);
      tile->TransferBitmap(0, 0, width, height, source, 0, 0);
      brush.kind = KL_GdipBrush::kTexture;
      brush.texture = tile.get();
      break;
    }
    case CKL_Pattern::kHatch:
      brush.kind = KL_GdipBrush::kHatch;
      brush.hatch_cell = KL_GetHatchCell(pattern->GetHatchStyle());
      brush.foreground_argb = pattern->GetForegroundArgb();
      brush.background_argb = pattern->GetBackgroundArgb();
      break;
    default:
      return -1;
  }
  CKL_GdiplusExt* ext = Extension();
  if (!ext) return KL_GRAPHICS_FAILED;
  const CKL_Matrix world = context_->GetWorldTransform();
  context_->Report(ext->FillPathWithBrush(context_->GetDC(), &data, &world, brush));
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_GdiplusRenderer::FillPathWithShading(const CKL_Path* path, KL_INT32 /*fill_mode*/,
                                                  const CKL_Matrix* matrix) {
  using namespace gdiplus_renderer;
  if (!owner_ || !context_) return KL_GRAPHICS_WRONG_STATE;
  CKL_Color* color = owner_->GetFillColor();
  CKL_Shading* shading = color ? color->GetShading() : nullptr;
  BeginFill(matrix);
  const WorldReset reset(context_.get());
  KL_GdipPathForm form;
  CKL_PathData data;
  if (!KL_GdipConvertPath(path ? path->GetPathData() : nullptr, &form) || !ToPathData(form, &data))
    return KL_GRAPHICS_FAILED;
  if (!shading) return KL_GRAPHICS_FAILED;
  KL_GdipBrush brush;
  brush.x0 = shading->GetBeginPoint().x;
  brush.y0 = shading->GetBeginPoint().y;
  brush.x1 = shading->GetEndPoint().x;
  brush.y1 = shading->GetEndPoint().y;
  brush.begin_argb = shading->GetBeginArgb();
  brush.end_argb = shading->GetEndArgb();
  switch (shading->GetType()) {
    case CKL_Shading::kAxial:
      brush.kind = KL_GdipBrush::kLinearGradient;
      break;
    case CKL_Shading::kRadial:
      // The begin radius and the extend flags have no place on this route.
      brush.kind = KL_GdipBrush::kPathGradient;
      brush.r1 = shading->GetEndRadius();
      break;
    default:
      return KL_GRAPHICS_FAILED;
  }
  CKL_GdiplusExt* ext = Extension();
  if (!ext) return KL_GRAPHICS_FAILED;
  const CKL_Matrix world = context_->GetWorldTransform();
  context_->Report(ext->FillPathWithBrush(context_->GetDC(), &data, &world, brush));
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_GdiplusRenderer::TransferFrom(const CKL_Graphics* source, const CKL_Matrix* matrix) {
  return Copy(source, false, 0, 0, nullptr, matrix);
}

KL_INT32 CKL_GdiplusRenderer::TransferRegion(const CKL_Graphics* source, KL_FLOAT src_left,
                                             KL_FLOAT src_top, const CKL_RectF* dst_rect,
                                             const CKL_Matrix* matrix) {
  if (!dst_rect) return KL_GRAPHICS_BAD_ARGUMENT;
  return Copy(source, true, src_left, src_top, dst_rect, matrix);
}

KL_INT32 CKL_GdiplusRenderer::Copy(const CKL_Graphics* source, bool region, KL_FLOAT src_left,
                                   KL_FLOAT src_top, const CKL_RectF* dst_rect,
                                   const CKL_Matrix* matrix) {
  using namespace gdiplus_renderer;
  CKL_RenderDevice* from = source ? source->GetRenderDevice() : nullptr;
  if (!from) return KL_GRAPHICS_BAD_ARGUMENT;
  if (!context_) return KL_GRAPHICS_WRONG_STATE;
  HDC source_dc = DeviceDC(from);
  if (IsIdentity(matrix)) {
    if (region) {
      context_->Report(BitBlt(context_->GetDC(), static_cast<int>(dst_rect->left),
                              static_cast<int>(dst_rect->top), static_cast<int>(dst_rect->width),
                              static_cast<int>(dst_rect->height), source_dc,
                              static_cast<int>(src_left), static_cast<int>(src_top), SRCCOPY));
    } else {
      RECT clip;
      GetClipBox(context_->GetDC(), &clip);
      context_->Report(BitBlt(context_->GetDC(), clip.left, clip.top, clip.right - clip.left,
                              clip.bottom - clip.top, source_dc, clip.left, clip.top, SRCCOPY));
    }
    return KL_GRAPHICS_OK;
  }
  context_->SetWorldTransform(*matrix);
  const WorldReset reset(context_.get());
  const CKL_DIBSource* pixels = from->GetBitmap();
  CKL_Bitmap read_back;
  if (!pixels) {
    const KL_RECT& box = from->GetClipBox();
    if (!read_back.Create(box.right - box.left, box.bottom - box.top, KL_DIB_Argb) ||
        !from->GetDIBits(&read_back, box.left, box.top))
      return KL_GRAPHICS_FAILED;
    pixels = &read_back;
  }
  std::unique_ptr<CKL_Bitmap> cut;
  KL_FLOAT left = 0, top = 0;
  if (region) {
    const KL_RECT clip{static_cast<KL_INT32>(src_left), static_cast<KL_INT32>(src_top),
                       static_cast<KL_INT32>(src_left + dst_rect->width),
                       static_cast<KL_INT32>(src_top + dst_rect->height)};
    cut = pixels->Clone(&clip);
    pixels = cut.get();
    left = dst_rect->left;
    top = dst_rect->top;
  }
  CKL_GdiplusExt* ext = Extension();
  if (pixels && ext) {
    const CKL_Matrix world = context_->GetWorldTransform();
    context_->Report(ext->DrawBitmapTransformed(context_->GetDC(), pixels, left, top, &world));
  }
  return KL_GRAPHICS_OK;
}
