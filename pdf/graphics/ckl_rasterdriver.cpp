#include "pdf/graphics/ckl_rasterdriver.h"

#include <agg_scanline_u.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_bitmapscanlinecomposer.h"
#include "pdf/graphics/ckl_clipregion.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_imagerenderer.h"
#include "pdf/graphics/ckl_imagestretcher.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_sharedbitmap.h"
#include "pdf/graphics/ckl_spanrenderer.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/internal/kl_rasterpath.h"
#include "pdf/graphics/kl_cmyk.h"

namespace rasterdriver_detail {

inline bool Empty(const KL_RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Coordinates past this stay off the fast line path: the rasteriser's fixed
// point holds them exactly and whole rows of pixels stay whole.
constexpr KL_FLOAT kExactLineLimit = 1 << 20;

// A cosmetic line whose pixels are whole ones along its length: axis-aligned,
// its fixed coordinate on a pixel centre, a rows-long run between its ends.
struct AxisLine {
  bool vertical = false;
  KL_INT32 across = 0;  // the column (or row) it covers
  KL_FLOAT from = 0;    // its ends along the run, from < to
  KL_FLOAT to = 0;
  KL_INT32 first = 0;  // the whole pixels between them, [first, last)
  KL_INT32 last = 0;
};

bool FindAxisLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, AxisLine* line) {
  for (KL_FLOAT v : {x1, y1, x2, y2}) {
    if (!(std::fabs(v) < kExactLineLimit)) return false;
  }
  KL_FLOAT fixed = 0, a = 0, b = 0;
  if (x1 == x2 && y1 != y2) {
    line->vertical = true;
    fixed = x1;
    a = y1;
    b = y2;
  } else if (y1 == y2 && x1 != x2) {
    fixed = y1;
    a = x1;
    b = x2;
  } else {
    return false;
  }
  const KL_FLOAT cell = fixed - 0.5f;
  if (cell != std::floor(cell)) return false;
  line->across = static_cast<KL_INT32>(cell);
  line->from = std::min(a, b);
  line->to = std::max(a, b);
  line->first = static_cast<KL_INT32>(std::ceil(line->from));
  line->last = static_cast<KL_INT32>(std::floor(line->to));
  // Short lines gain nothing from the split.
  return line->last - line->first >= 4;
}

// A path whose rasterisation reached past this many pixels across and down,
// or that held more vertices than this, lets the kept tools go: their cell
// and vertex blocks stay as large as the largest path drawn with them.
constexpr KL_INT64 kKeptToolsPixels = 1 << 16;
constexpr unsigned kKeptToolsVertices = 1 << 14;

}  // namespace rasterdriver_detail

// What one path is drawn with. A page of many small paths (a map, a plan, a
// page crowded with annotations) made and freed a rasteriser's cell blocks,
// a path's vertex blocks and a scan line's cover array for each of them; the
// driver keeps one set instead. Each use starts it afresh: the clip box
// resets the rasteriser, the filling rule is set for each pass, and the
// storage is emptied.
struct KL_RasterTools {
  KL_Rasterizer rasterizer;
  agg::path_storage storage;
  agg::scanline_u8 scanline;
};

CKL_RasterDriver::CKL_RasterDriver(CKL_Bitmap* bitmap, KL_INT32 dither_bits, bool rgb_byte_order,
                                   CKL_Bitmap* backdrop, bool group_knockout)
    : bitmap_(bitmap),
      dither_bits_(dither_bits),
      rgb_byte_order_(rgb_byte_order),
      backdrop_(backdrop),
      group_knockout_(group_knockout) {}

CKL_RasterDriver::~CKL_RasterDriver() = default;

KL_BYTE* CKL_RasterDriver::GetBuffer() const { return bitmap_ ? bitmap_->GetBuffer() : nullptr; }

KL_INT32 CKL_RasterDriver::GetDeviceCaps(KL_INT32 caps_id) {
  switch (caps_id) {
    case KL_CAPS_DEVICE_CLASS:
      return KL_DEVICE_DISPLAY;
    case KL_CAPS_PIXEL_WIDTH:
      return bitmap_->GetWidth();
    case KL_CAPS_PIXEL_HEIGHT:
      return bitmap_->GetHeight();
    case KL_CAPS_BITS_PIXEL:
      return bitmap_->GetBPP();
    case KL_CAPS_DITHER_BITS:
      return dither_bits_;
    case KL_CAPS_RENDER_CAPS: {
      KL_INT32 caps = KL_RENDER_GET_BITS | KL_RENDER_ALPHA_PATH | KL_RENDER_ALPHA_IMAGE |
                      KL_RENDER_BLEND_MODE | KL_RENDER_SOFT_CLIP;
      const KL_INT32 flags = bitmap_->GetFormat() >> 8;
      if (flags & KL_DIB_FLAG_ALPHA)
        caps |= KL_RENDER_ALPHA_OUTPUT;
      else if (flags == KL_DIB_FLAG_MASK)
        caps |= bitmap_->GetBPP() == 1 ? KL_RENDER_BIT_MASK : KL_RENDER_BYTE_MASK;
      if (flags & KL_DIB_FLAG_CMYK) caps |= KL_RENDER_CMYK_OUTPUT;
      return caps;
    }
    default:
      return 0;
  }
}

void CKL_RasterDriver::SaveState() {
  saved_clips_.push_back(clip_ ? std::make_unique<CKL_ClipRegion>(*clip_) : nullptr);
}

bool CKL_RasterDriver::ResetClip() {
  clip_.reset();
  return true;
}

void CKL_RasterDriver::RestoreState(bool keep_saved) {
  if (saved_clips_.empty()) {
    clip_.reset();
    return;
  }
  if (keep_saved) {
    const std::unique_ptr<CKL_ClipRegion>& top = saved_clips_.back();
    clip_ = top ? std::make_unique<CKL_ClipRegion>(*top) : nullptr;
    return;
  }
  clip_ = std::move(saved_clips_.back());
  saved_clips_.pop_back();
}

void CKL_RasterDriver::EnsureClip() {
  if (!clip_) clip_ = std::make_unique<CKL_ClipRegion>(bitmap_->GetWidth(), bitmap_->GetHeight());
}

void CKL_RasterDriver::PrepareRasterizer(KL_Rasterizer& rasterizer) const {
  rasterizer.ras.clip_box(0, 0, bitmap_->GetWidth(), bitmap_->GetHeight());
  // A path that starts with a line starts it where the clipper stands: at
  // the origin in a new rasteriser, so in a kept one too.
  rasterizer.ras.move_to_d(0, 0);
}

KL_RasterTools* CKL_RasterDriver::KeptTools() {
  if (!tools_) tools_.reset(new (std::nothrow) KL_RasterTools);
  return tools_.get();
}

namespace rasterdriver_detail {

// Whether the path just rasterised with the tools left them holding much
// memory.
bool HoldsMuch(const KL_RasterTools& tools) {
  const KL_AggRasterizer& ras = tools.rasterizer.ras;
  const KL_INT64 across = static_cast<KL_INT64>(ras.max_x()) - ras.min_x();
  const KL_INT64 down = static_cast<KL_INT64>(ras.max_y()) - ras.min_y();
  return across > kKeptToolsPixels || down > kKeptToolsPixels ||
         (across > 0 && down > 0 && across * down > kKeptToolsPixels) ||
         tools.storage.total_vertices() > kKeptToolsVertices;
}

}  // namespace rasterdriver_detail

bool CKL_RasterDriver::SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                                       KL_INT32 fill_mode) {
  EnsureClip();
  if (!path) return true;
  const KL_INT32 count = path->GetPointCount();
  CKL_FloatRect rect;
  if ((count == 4 || count == 5) && path->IsRect(matrix, &rect)) {
    rect.Intersect(CKL_FloatRect(0, static_cast<KL_FLOAT>(bitmap_->GetWidth()), 0,
                                 static_cast<KL_FLOAT>(bitmap_->GetHeight())));
    // Rounded outward: floor of the left and top edge, ceiling of the right
    // and bottom one.
    clip_->IntersectRect(rect.GetOuterRect());
    return true;
  }
  KL_Rasterizer rasterizer;
  PrepareRasterizer(rasterizer);
  agg::path_storage storage;
  if (!KL_BuildRasterPath(storage, path, matrix)) {
    clip_->IntersectRect(KL_RECT{0, 0, 0, 0});  // a path that cannot be placed shows nothing
    return true;
  }
  rasterizer.ras.add_path(storage);
  rasterizer.ras.filling_rule(fill_mode == KL_FILL_WINDING ? agg::fill_non_zero
                                                           : agg::fill_even_odd);
  SetClipMask(rasterizer);
  return true;
}

bool CKL_RasterDriver::SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                                         const CKL_GraphStateData* graph_state) {
  EnsureClip();
  KL_Rasterizer rasterizer;
  PrepareRasterizer(rasterizer);
  agg::path_storage storage;
  const CKL_Matrix identity;
  if (!KL_BuildRasterPath(storage, path, nullptr) ||
      !KL_RasterizeStroke(rasterizer.ras, storage, matrix ? matrix : &identity, graph_state, 1)) {
    // A stroke without area (or one that cannot be placed) clips away
    // everything.
    clip_->IntersectRect(KL_RECT{0, 0, 0, 0});
    return true;
  }
  SetClipMask(rasterizer);
  return true;
}

void CKL_RasterDriver::SetClipMask(KL_Rasterizer& rasterizer) {
  KL_AggRasterizer& ras = rasterizer.ras;
  if (!ras.rewind_scanlines()) {
    clip_->IntersectRect(KL_RECT{0, 0, 0, 0});
    return;
  }
  KL_RECT box{ras.min_x(), ras.min_y(), ras.max_x() + 1, ras.max_y() + 1};
  box.Intersect(clip_->GetBox());
  if (rasterdriver_detail::Empty(box)) {
    clip_->IntersectRect(KL_RECT{0, 0, 0, 0});
    return;
  }
  CKL_SharedBitmapRef mask(CKL_SharedBitmap::New());
  if (!mask || !mask->Create(box.right - box.left, box.bottom - box.top, KL_DIB_8bppMask)) {
    clip_->IntersectRect(KL_RECT{0, 0, 0, 0});
    return;
  }
  std::memset(mask->GetBuffer(), 0, static_cast<size_t>(mask->GetPitch()) * mask->GetHeight());
  agg::scanline_u8 sl;
  sl.reset(ras.min_x(), ras.max_x());
  while (ras.sweep_scanline(sl)) {
    const int y = sl.y() - box.top;
    if (y < 0 || y >= mask->GetHeight()) continue;
    KL_BYTE* row = mask->GetBuffer() + static_cast<size_t>(y) * mask->GetPitch();
    unsigned spans = sl.num_spans();
    for (auto span = sl.begin(); spans; --spans, ++span) {
      for (int i = 0; i < span->len; ++i) {
        const int x = span->x + i - box.left;
        if (x >= 0 && x < mask->GetWidth()) row[x] = span->covers[i];
      }
    }
  }
  clip_->IntersectMaskF(box.left, box.top, mask.Get());
}

bool CKL_RasterDriver::DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                                const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                                KL_UINT32 stroke_color, KL_INT32 fill_mode, KL_INT32 alpha_flag,
                                CKL_IccTransform* icc_transform) {
  if (!GetBuffer() || !path) return true;
  std::optional<KL_RasterTools> own;
  KL_RasterTools* tools = KeptTools();
  if (!tools) tools = &own.emplace();
  bool heavy = false;
  const bool drawn = DrawPathWith(*tools, path, matrix, graph_state, fill_color, stroke_color,
                                  fill_mode, alpha_flag, icc_transform, &heavy);
  // The last pass's use is read here; the fill's, before the stroke.
  if (heavy || (tools == tools_.get() && rasterdriver_detail::HoldsMuch(*tools))) tools_.reset();
  return drawn;
}

bool CKL_RasterDriver::DrawPathWith(KL_RasterTools& tools, const CKL_PathData* path,
                                    const CKL_Matrix* matrix, const CKL_GraphStateData* graph_state,
                                    KL_UINT32 fill_color, KL_UINT32 stroke_color,
                                    KL_INT32 fill_mode, KL_INT32 alpha_flag,
                                    CKL_IccTransform* icc_transform, bool* heavy) {
  using rasterdriver_detail::HoldsMuch;
  const bool full_cover = fill_mode & KL_FILL_FULLCOVER;
  KL_Rasterizer& rasterizer = tools.rasterizer;
  agg::path_storage& storage = tools.storage;
  if ((fill_mode & 3) && fill_color) {
    PrepareRasterizer(rasterizer);
    storage.remove_all();
    // A path holding a coordinate that is not finite fills nothing.
    if (KL_BuildRasterPath(storage, path, matrix)) {
      rasterizer.ras.add_path(storage);
      rasterizer.ras.filling_rule((fill_mode & 3) == KL_FILL_WINDING ? agg::fill_non_zero
                                                                     : agg::fill_even_odd);
      const bool rendered =
          RenderRasterizer(rasterizer, fill_color, full_cover, false, alpha_flag, icc_transform);
      *heavy = HoldsMuch(tools);
      if (!rendered) return false;
    }
  }
  const bool cmyk = KL_IsCmykAlphaFlag(alpha_flag);
  const KL_INT32 stroke_alpha =
      cmyk ? (alpha_flag >> 16) & 0xFF : static_cast<KL_INT32>(stroke_color >> 24);
  if (!graph_state || (stroke_alpha == 0 && !group_knockout_)) return true;

  // A uniform scale goes into the stroke's width and dashes, the rest maps
  // the outline.
  CKL_Matrix rest;
  double scale = 1;
  if (matrix) {
    scale = std::max(std::fabs(static_cast<double>(matrix->a)),
                     std::fabs(static_cast<double>(matrix->b)));
    // With no scale the stroke has no area.
    if (!(scale > 0) || !std::isfinite(scale)) return true;
    rest = CKL_Matrix(static_cast<KL_FLOAT>(matrix->a / scale),
                      static_cast<KL_FLOAT>(matrix->b / scale),
                      static_cast<KL_FLOAT>(matrix->c / scale),
                      static_cast<KL_FLOAT>(matrix->d / scale), matrix->e, matrix->f);
  }
  const CKL_Matrix scaling(static_cast<KL_FLOAT>(scale), 0, 0, static_cast<KL_FLOAT>(scale), 0, 0);
  storage.remove_all();
  if (!KL_BuildRasterPath(storage, path, &scaling)) return true;
  PrepareRasterizer(rasterizer);
  if (!KL_RasterizeStroke(rasterizer.ras, storage, &rest, graph_state, scale)) return true;
  rasterizer.ras.filling_rule(agg::fill_non_zero);
  const KL_INT32 flag = cmyk ? (alpha_flag & 0xFF00) | stroke_alpha : alpha_flag;
  return RenderRasterizer(rasterizer, stroke_color, full_cover, group_knockout_, flag,
                          icc_transform);
}

bool CKL_RasterDriver::RenderRasterizer(KL_Rasterizer& rasterizer, KL_UINT32 color, bool full_cover,
                                        bool group_knockout, KL_INT32 alpha_flag,
                                        CKL_IccTransform* icc_transform) {
  CKL_SpanRenderer renderer;
  if (!renderer.Init(bitmap_, group_knockout ? backdrop_ : nullptr, clip_.get(), color, full_cover,
                     rgb_byte_order_, alpha_flag, icc_transform)) {
    return false;
  }
  KL_AggRasterizer& ras = rasterizer.ras;
  if (!ras.rewind_scanlines()) return true;
  std::optional<agg::scanline_u8> own;
  agg::scanline_u8& sl = tools_ ? tools_->scanline : own.emplace();
  sl.reset(ras.min_x(), ras.max_x());
  while (ras.sweep_scanline(sl)) {
    const int y = sl.y();
    unsigned spans = sl.num_spans();
    for (auto span = sl.begin(); spans; --spans, ++span)
      renderer.RenderSpan(y, span->x, span->len, span->covers);
  }
  return true;
}

bool CKL_RasterDriver::SetPixel(KL_INT32 x, KL_INT32 y, KL_UINT32 color, KL_INT32 alpha_flag,
                                CKL_IccTransform* icc_transform) {
  if (!GetBuffer()) return true;
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  if (!module || !module->GetIccTranslator()) icc_transform = nullptr;
  if (clip_) {
    const KL_RECT& box = clip_->GetBox();
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return true;
    if (clip_->GetType() == CKL_ClipRegion::MaskF && clip_->GetMask()) {
      const KL_INT32 m = clip_->GetMask()->GetScanline(y - box.top)[x - box.left];
      if (KL_IsCmykAlphaFlag(alpha_flag)) {
        alpha_flag = (alpha_flag & ~0xFF) | (alpha_flag & 0xFF) * m / 255;
      } else {
        const KL_UINT32 a = (color >> 24) * static_cast<KL_UINT32>(m) / 255;
        color = (color & 0xFFFFFF) | a << 24;
      }
    }
  }
  if (rgb_byte_order_)
    KL_RgbByteOrderSetPixel(bitmap_, x, y, color);
  else
    KL_DibSetPixel(bitmap_, x, y, color, alpha_flag, icc_transform);
  return true;
}

bool CKL_RasterDriver::FillRect(const KL_RECT& rect, KL_UINT32 color, KL_INT32 alpha_flag,
                                CKL_IccTransform* icc_transform) {
  if (!GetBuffer()) return true;
  KL_RECT box{0, 0, bitmap_->GetWidth(), bitmap_->GetHeight()};
  if (clip_) box = clip_->GetBox();
  KL_RECT r = rect;
  r.Intersect(box);
  if (rasterdriver_detail::Empty(r)) return true;
  const KL_INT32 width = r.right - r.left, height = r.bottom - r.top;
  if (clip_ && clip_->GetType() == CKL_ClipRegion::MaskF && clip_->GetMask()) {
    bitmap_->CompositeMask(r.left, r.top, width, height, clip_->GetMask(), color, r.left - box.left,
                           r.top - box.top, 0, nullptr, rgb_byte_order_, alpha_flag, icc_transform);
    return true;
  }
  if (rgb_byte_order_)
    KL_RgbByteOrderCompositeRect(bitmap_, r.left, r.top, width, height, color);
  else
    bitmap_->CompositeRect(r.left, r.top, width, height, color, alpha_flag, icc_transform);
  return true;
}

bool CKL_RasterDriver::DrawCosmeticLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2,
                                        KL_UINT32 color, KL_INT32 alpha_flag,
                                        CKL_IccTransform* icc_transform) {
  // A long axis-aligned line through pixel centres covers each pixel between
  // its ends wholly: those are filled as a rectangle, and only the two end
  // pieces, the pixels the ends cut, go through the rasteriser, which would
  // otherwise sweep every row of a page-high line.
  using rasterdriver_detail::AxisLine;
  AxisLine line;
  const KL_INT32 format = bitmap_ ? bitmap_->GetFormat() : 0;
  if (!GetBuffer() || KL_IsCmykAlphaFlag(alpha_flag) || color < 0xFF000000 || icc_transform ||
      group_knockout_ || dither_bits_ != 0 ||
      (format != KL_DIB_Rgb && format != KL_DIB_Rgb32 && format != KL_DIB_Argb) ||
      (clip_ && clip_->GetType() != CKL_ClipRegion::RectI) ||
      !rasterdriver_detail::FindAxisLine(x1, y1, x2, y2, &line)) {
    return false;
  }
  CKL_GraphStateData state;
  // A failure part way is redrawn whole by the caller's stroke: the line
  // is opaque, so drawing it again gives the same bytes.
  auto piece = [&](KL_FLOAT from, KL_FLOAT to) {
    if (!(from < to)) return true;
    const KL_FLOAT centre = static_cast<KL_FLOAT>(line.across) + 0.5f;
    CKL_PathData path;
    if (!path.SetPointCount(2)) return false;
    if (line.vertical) {
      path.SetPoint(0, centre, from, KL_PT_MOVETO);
      path.SetPoint(1, centre, to, KL_PT_LINETO);
    } else {
      path.SetPoint(0, from, centre, KL_PT_MOVETO);
      path.SetPoint(1, to, centre, KL_PT_LINETO);
    }
    return DrawPath(&path, nullptr, &state, 0, color, 0, alpha_flag, nullptr);
  };
  if (!piece(line.from, static_cast<KL_FLOAT>(line.first))) return false;
  const KL_RECT whole = line.vertical
                            ? KL_RECT{line.across, line.first, line.across + 1, line.last}
                            : KL_RECT{line.first, line.across, line.last, line.across + 1};
  return FillRect(whole, color, alpha_flag, nullptr) &&
         piece(static_cast<KL_FLOAT>(line.last), line.to);
}

bool CKL_RasterDriver::GetClipBox(KL_RECT* rect) {
  if (!rect) return false;
  *rect = clip_ ? clip_->GetBox() : KL_RECT{0, 0, bitmap_->GetWidth(), bitmap_->GetHeight()};
  return true;
}

CKL_Bitmap* CKL_RasterDriver::GetCopyTarget() {
  if (!GetBuffer() || rgb_byte_order_) return nullptr;
  if (clip_ && clip_->GetType() != CKL_ClipRegion::RectI) return nullptr;
  return bitmap_;
}

bool CKL_RasterDriver::GetDIBits(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top,
                                 CKL_IccTransform* icc_transform) {
  if (!GetBuffer() || !bitmap) return true;
  if (rgb_byte_order_) {
    KL_RgbByteOrderTransferBitmap(bitmap, 0, 0, bitmap->GetWidth(), bitmap->GetHeight(), bitmap_,
                                  left, top);
  } else {
    bitmap->TransferBitmap(0, 0, bitmap->GetWidth(), bitmap->GetHeight(), bitmap_, left, top,
                           icc_transform);
  }
  return true;
}

bool CKL_RasterDriver::SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color,
                                 const KL_RECT* src_rect, KL_INT32 left, KL_INT32 top,
                                 KL_INT32 blend_type, KL_INT32 alpha_flag,
                                 CKL_IccTransform* icc_transform) {
  if (!GetBuffer() || !bitmap || !src_rect) return true;
  const KL_INT32 width = src_rect->right - src_rect->left;
  const KL_INT32 height = src_rect->bottom - src_rect->top;
  if ((bitmap->GetFormat() >> 8) == KL_DIB_FLAG_MASK) {
    bitmap_->CompositeMask(left, top, width, height, bitmap, color, src_rect->left, src_rect->top,
                           blend_type, clip_.get(), rgb_byte_order_, alpha_flag, icc_transform);
  } else {
    bitmap_->CompositeBitmap(left, top, width, height, bitmap, src_rect->left, src_rect->top,
                             blend_type, clip_.get(), rgb_byte_order_, icc_transform);
  }
  return true;
}

bool CKL_RasterDriver::StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color,
                                     KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 dest_width,
                                     KL_INT32 dest_height, const KL_RECT* clip_rect, KL_INT32 flags,
                                     KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) {
  if (!GetBuffer() || !bitmap) return true;
  if (dest_width == bitmap->GetWidth() && dest_height == bitmap->GetHeight()) {
    const KL_RECT whole{0, 0, dest_width, dest_height};
    return SetDIBits(bitmap, color, &whole, dest_left, dest_top, 0, alpha_flag, icc_transform);
  }
  KL_RECT dest{dest_left, dest_top,
               static_cast<KL_INT32>(
                   std::clamp<KL_INT64>(KL_INT64{dest_left} + dest_width, -0x7fffffff, 0x7fffffff)),
               static_cast<KL_INT32>(std::clamp<KL_INT64>(KL_INT64{dest_top} + dest_height,
                                                          -0x7fffffff, 0x7fffffff))};
  dest.Normalize();
  KL_RECT clip = dest;
  if (clip_rect) clip.Intersect(*clip_rect);
  if (rasterdriver_detail::Empty(clip)) return true;
  CKL_BitmapScanlineComposer composer;
  composer.Compose(bitmap_, clip_.get(), 255, color, clip, false, false, false, rgb_byte_order_,
                   alpha_flag, icc_transform);
  const KL_RECT relative{clip.left - dest.left, clip.top - dest.top, clip.right - dest.left,
                         clip.bottom - dest.top};
  CKL_ImageStretcher stretcher;
  if (stretcher.Start(&composer, bitmap, dest_width, dest_height, relative, flags))
    stretcher.Continue(nullptr);
  return true;
}

bool CKL_RasterDriver::StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha,
                                   KL_UINT32 color, const CKL_Matrix* matrix, KL_INT32 render_flags,
                                   void** handle, KL_INT32 alpha_flag,
                                   CKL_IccTransform* icc_transform) {
  if (handle) *handle = nullptr;
  if (!GetBuffer() || !bitmap || !matrix) return true;
  auto renderer = std::make_unique<CKL_ImageRenderer>();
  renderer->Start(bitmap_, clip_.get(), bitmap, bitmap_alpha, color, *matrix, render_flags,
                  rgb_byte_order_, alpha_flag, icc_transform);
  if (handle) *handle = renderer.release();
  return true;
}

bool CKL_RasterDriver::ContinueDIBits(void* handle, IKL_PauseCheck* pause) {
  return handle && static_cast<CKL_ImageRenderer*>(handle)->Continue(pause);
}

void CKL_RasterDriver::CancelDIBits(void* handle) {
  delete static_cast<CKL_ImageRenderer*>(handle);
}

CKL_BitmapDevice::CKL_BitmapDevice() = default;

CKL_BitmapDevice::~CKL_BitmapDevice() {
  // The driver goes first: it refers to the bitmap.
  SetDeviceDriver(nullptr);
}

bool CKL_BitmapDevice::Attach(CKL_Bitmap* bitmap, KL_INT32 dither_bits, bool rgb_byte_order,
                              CKL_Bitmap* backdrop, bool group_knockout) {
  if (!bitmap) return false;
  SetBitmap(bitmap);
  SetDeviceDriver(std::make_unique<CKL_RasterDriver>(bitmap, dither_bits, rgb_byte_order, backdrop,
                                                     group_knockout));
  return true;
}

bool CKL_BitmapDevice::Create(KL_INT32 width, KL_INT32 height, KL_INT32 format,
                              KL_INT32 dither_bits, CKL_Bitmap* backdrop) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(width, height, format)) return false;
  owned_bitmap_ = std::move(bitmap);
  SetBitmap(owned_bitmap_.get());
  SetDeviceDriver(
      std::make_unique<CKL_RasterDriver>(owned_bitmap_.get(), dither_bits, false, backdrop, false));
  return true;
}
