// Pattern paint of the render status: fills and strokes in the Pattern
// colour space go to the shading dispatcher or are tiled here, from one
// cell bitmap stamped over the clip box or, when a cell does not fit the
// clip box, by rendering the pattern content once per cell.
#include <cmath>
#include <memory>
#include <new>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/kl_dibcolor.h"
#include "pdf/page/cpdf_color.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/render/cpdf_pattern.h"
#include "pdf/page/render/cpdf_renderstatus.h"
#include "pdf/page/render/pdf_tilingpattern.h"

namespace render_pattern {

// The inclusive cell range of a tiling.
struct CellRange {
  double min_col = 0, max_col = -1, min_row = 0, max_row = -1;
  double Count() const {
    if (max_col < min_col || max_row < min_row) return 0;
    return (max_col - min_col + 1) * (max_row - min_row + 1);
  }
};

bool IsEmpty(const KL_RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// What rendering one pattern cell costs of the draw's object budget: a
// cell is a bitmap and a nested status at least, and patterns whose cells
// fill with further patterns multiply their cells with every level.
constexpr int kCellCost = 1024;

// How far from a whole pixel count a cell's device size may be for the cell
// to be stamped as an aligned one.
constexpr double kWholePixelSlack = 0.01;

bool ChargeCell(CPDF_RenderBudget* budget) {
  for (int i = 0; i < kCellCost; ++i) {
    if (!budget->Charge()) return false;
  }
  return true;
}

// Integer division truncating toward zero, one less when the numerator is
// below (or, with or_equal, at) zero: the cell that holds a coordinate.
KL_INT64 CellOf(KL_INT64 offset, KL_INT64 size, bool or_equal) {
  KL_INT64 cell = offset / size;
  if (offset < 0 || (or_equal && offset == 0)) --cell;
  return cell;
}

void GrayScale(CKL_Bitmap* bitmap, const CPDF_RenderSettings& options) {
  KL_INT32 a = 0;
  KL_DWORD fore = 0, back = 0;
  KL_ArgbToColorRef(options.fore_color_, a, fore);
  KL_ArgbToColorRef(options.back_color_, a, back);
  bitmap->ConvertColorScale(fore, back);
}

}  // namespace render_pattern

std::unique_ptr<CKL_Bitmap> PDF_RenderPatternCell(const CPDF_RenderStatus* caller,
                                                  CPDF_TilingPattern* pattern,
                                                  const CKL_Matrix& matrix, KL_INT32 width,
                                                  KL_INT32 height) {
  if (!caller || !pattern || !pattern->GetForm()) return nullptr;
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  if (!bitmap ||
      !bitmap->Create(width, height, pattern->IsColored() ? KL_DIB_Argb : KL_DIB_8bppMask))
    return nullptr;
  CKL_BitmapDevice device;
  if (!device.Attach(bitmap.get(), 0, false, nullptr, false)) return nullptr;
  bitmap->Clear(0);
  CKL_FloatRect cell_box = pattern->GetBBox();
  cell_box.Transform(pattern->GetMatrix());
  cell_box.Transform(matrix);
  CKL_Matrix adjust;
  adjust.MatchRect(CKL_FloatRect(0, static_cast<KL_FLOAT>(width), 0, static_cast<KL_FLOAT>(height)),
                   cell_box);
  CKL_Matrix render_matrix = matrix;
  render_matrix.Concat(adjust);
  CPDF_RenderSettings options;
  if (!pattern->IsColored()) options.color_mode_ = CPDF_RenderSettings::kAlpha;
  options.flags_ = CPDF_RenderSettings::kForceHalftone;
  // One level below the caller, on its chain: a pattern whose cell paints
  // with itself finds itself there and draws nothing, and nesting ends at
  // the level bound.
  CPDF_RenderStatus status;
  status.SetCreator(caller, pattern);
  status.SetCellAlpha(!pattern->IsColored());
  status.Initialize(caller->GetLevel() + 1, caller->GetContext(), &device, nullptr, nullptr,
                    nullptr, nullptr, &options, 0);
  status.RenderObjectList(pattern->GetForm(), &render_matrix);
  return bitmap;
}

void CPDF_RenderStatus::ProcessPathPattern(CPDF_PathObject* object, const CKL_Matrix* matrix,
                                           KL_INT32& fill_type, bool& stroke) {
  DrawPathPatterns(object, matrix, fill_type, stroke);
}

void CPDF_RenderStatus::DrawPathPatterns(CPDF_PathObject* object, const CKL_Matrix* matrix,
                                         KL_INT32& fill_type, bool& stroke) {
  const CPDF_ColorParams* colors = object->color_state_.GetObject();
  if (!colors) return;
  if (fill_type && colors->fill_color_.IsPattern()) {
    DrawPatternColor(object, matrix, &colors->fill_color_, false);
    fill_type = 0;
  }
  if (stroke && colors->stroke_color_.IsPattern()) {
    DrawPatternColor(object, matrix, &colors->stroke_color_, true);
    stroke = false;
  }
}

void CPDF_RenderStatus::DrawPatternColor(CPDF_PathObject* object, const CKL_Matrix* matrix,
                                         const CPDF_Color* color, bool stroke) {
  CPDF_Pattern* pattern = color->GetPattern();
  if (!pattern) return;
  if (pattern->GetPatternType() == CPDF_Pattern::kTiling) {
    DrawTilingPattern(static_cast<CPDF_TilingPattern*>(pattern), object, matrix, stroke);
  } else {
    FillWithShadingPattern(static_cast<CPDF_ShadingPattern*>(pattern), object, matrix, stroke);
  }
}

void CPDF_RenderStatus::DrawTilingPattern(CPDF_TilingPattern* pattern, CPDF_PathObject* object,
                                          const CKL_Matrix* matrix, bool stroke) {
  using render_pattern::CellRange;
  // A pattern whose content paints with itself, at any depth, would only
  // draw itself again.
  if (IsDrawingSource(pattern) || level_ >= kMaxLevel) return;
  if (!pattern->Load()) return;
  device_->SaveState();
  if (!SelectClipPath(object, matrix, stroke)) {
    device_->RestoreState(false);
    return;
  }
  const KL_RECT clip = device_->GetClipBox();
  const KL_FLOAT x_step = pattern->GetXStep();
  const KL_FLOAT y_step = pattern->GetYStep();
  // Steps of 0 give no finite range of cells.
  if (render_pattern::IsEmpty(clip) || !(x_step > 0) || !(y_step > 0)) {
    device_->RestoreState(false);
    return;
  }
  CKL_Matrix m = pattern->GetMatrix();
  if (matrix) m.Concat(*matrix);
  const CKL_FloatRect& bbox = pattern->GetBBox();
  CKL_FloatRect cell_box = bbox;
  cell_box.Transform(m);
  const double exact_width = static_cast<double>(cell_box.right) - cell_box.left;
  const double exact_height = static_cast<double>(cell_box.top) - cell_box.bottom;
  const double cell_width_f = std::max(1.0, std::ceil(exact_width));
  const double cell_height_f = std::max(1.0, std::ceil(exact_height));
  // Aligned cells are stamped a whole cell width apart, so only cells of
  // whole device pixels are aligned: a cell of 6.25 pixels stamped every 7
  // would stretch the tiling by a tenth.
  const bool whole_pixels =
      std::fabs(cell_width_f - exact_width) < render_pattern::kWholePixelSlack &&
      std::fabs(cell_height_f - exact_height) < render_pattern::kWholePixelSlack;
  const bool aligned = bbox.left == 0 && bbox.bottom == 0 && bbox.right == x_step &&
                       bbox.top == y_step && (m.IsScaled() || m.Is90Rotated()) && whole_pixels;
  CKL_Matrix inverse;
  inverse.SetReverse(m);
  CKL_FloatRect clip_in_pattern(clip);
  clip_in_pattern.Transform(inverse);
  CellRange range;
  range.min_col = std::ceil((static_cast<double>(clip_in_pattern.left) - bbox.right) / x_step);
  range.max_col = std::floor((static_cast<double>(clip_in_pattern.right) - bbox.left) / x_step);
  range.min_row = std::ceil((static_cast<double>(clip_in_pattern.bottom) - bbox.top) / y_step);
  range.max_row = std::floor((static_cast<double>(clip_in_pattern.top) - bbox.bottom) / y_step);
  const double clip_width = clip.right - clip.left;
  const double clip_height = clip.bottom - clip.top;
  const bool fits = clip_width >= cell_width_f && clip_height >= cell_height_f &&
                    clip_width * clip_height >= cell_width_f * cell_height_f;
  // Cell indices become 64-bit integers; ranges beyond any drawable count
  // (or not finite) draw nothing.
  const double kMaxIndex = 1e15;
  if (!(std::fabs(range.min_col) < kMaxIndex) || !(std::fabs(range.max_col) < kMaxIndex) ||
      !(std::fabs(range.min_row) < kMaxIndex) || !(std::fabs(range.max_row) < kMaxIndex) ||
      !std::isfinite(cell_width_f) || !std::isfinite(cell_height_f)) {
    device_->RestoreState(false);
    return;
  }
  if (fits) {
    DrawTilingCells(pattern, object, matrix, m, stroke, aligned,
                    static_cast<KL_INT32>(cell_width_f), static_cast<KL_INT32>(cell_height_f),
                    range.min_col, range.max_col, range.min_row, range.max_row);
  } else {
    DrawTilingDirect(pattern, object, matrix, m, stroke, range.min_col, range.max_col,
                     range.min_row, range.max_row);
  }
  device_->RestoreState(false);
}

void CPDF_RenderStatus::DrawTilingCells(CPDF_TilingPattern* pattern, CPDF_PathObject* object,
                                        const CKL_Matrix* matrix, const CKL_Matrix& m, bool stroke,
                                        bool aligned, KL_INT32 width, KL_INT32 height,
                                        double min_col, double max_col, double min_row,
                                        double max_row) {
  const KL_RECT clip = device_->GetClipBox();
  const KL_INT64 x0 = KL_Round(m.e);
  const KL_INT64 y0 = KL_Round(m.f);
  if (aligned) {
    min_col = static_cast<double>(render_pattern::CellOf(clip.left - x0, width, false));
    max_col = static_cast<double>(render_pattern::CellOf(clip.right - x0, width, true));
    min_row = static_cast<double>(render_pattern::CellOf(clip.top - y0, height, false));
    max_row = static_cast<double>(render_pattern::CellOf(clip.bottom - y0, height, true));
  }
  const double clip_pixels = static_cast<double>(clip.right - clip.left) * (clip.bottom - clip.top);
  render_pattern::CellRange range{min_col, max_col, min_row, max_row};
  // Very small steps: what would be stamped is bounded by the screen.
  if (range.Count() * width * height > kMaxTilingCover * clip_pixels) return;
  if (range.Count() == 0) return;
  CKL_FloatRect cell_box = pattern->GetBBox();
  cell_box.Transform(m);
  const KL_FLOAT left_offset = cell_box.left - m.e;
  const KL_FLOAT top_offset = cell_box.bottom - m.f;
  if (!render_pattern::ChargeCell(budget_)) {
    stopped_ = true;
    return;
  }
  std::unique_ptr<CKL_Bitmap> cell;
  if (static_cast<KL_INT64>(width) * height >= 16) {
    cell = PDF_RenderPatternCell(this, pattern, matrix ? *matrix : CKL_Matrix(), width, height);
  } else {
    std::unique_ptr<CKL_Bitmap> small =
        PDF_RenderPatternCell(this, pattern, matrix ? *matrix : CKL_Matrix(), 8, 8);
    if (small) cell = small->StretchTo(width, height, 0);
  }
  if (!cell) return;
  if (options_.color_mode_ == CPDF_RenderSettings::kGray)
    render_pattern::GrayScale(cell.get(), options_);
  // An uncoloured pattern paints in the colour of the paint it stands for:
  // the stroke colour when it strokes, as the cells drawn one by one do.
  const KL_UINT32 paint_argb = stroke ? GetStrokeArgb(object) : GetFillArgb(object);
  const bool colored = pattern->IsColored();
  CKL_Bitmap screen;
  const KL_INT32 screen_width = clip.right - clip.left;
  const KL_INT32 screen_height = clip.bottom - clip.top;
  if (!screen.Create(screen_width, screen_height, KL_DIB_Argb)) return;
  screen.Clear(0);
  KL_UINT32* pixels = reinterpret_cast<KL_UINT32*>(screen.GetBuffer());
  const KL_INT32 pitch = screen.GetPitch() / 4;
  const KL_INT64 last_col = static_cast<KL_INT64>(range.max_col);
  const KL_INT64 last_row = static_cast<KL_INT64>(range.max_row);
  for (KL_INT64 col = static_cast<KL_INT64>(range.min_col); col <= last_col; ++col) {
    for (KL_INT64 row = static_cast<KL_INT64>(range.min_row); row <= last_row; ++row) {
      KL_INT64 x;
      KL_INT64 y;
      if (aligned) {
        x = x0 + col * width - clip.left;
        y = y0 + row * height - clip.top;
      } else {
        KL_FLOAT px = static_cast<KL_FLOAT>(col * static_cast<double>(pattern->GetXStep()));
        KL_FLOAT py = static_cast<KL_FLOAT>(row * static_cast<double>(pattern->GetYStep()));
        m.TransformPoint(px, py);
        x = static_cast<KL_INT64>(KL_Round(px + left_offset)) - clip.left;
        y = static_cast<KL_INT64>(KL_Round(py + top_offset)) - clip.top;
      }
      if (x >= screen_width || y >= screen_height || x + width <= 0 || y + height <= 0) continue;
      if (width == 1 && height == 1) {
        if (x < 0 || y < 0) continue;
        const KL_BYTE* source = cell->GetScanline(0);
        KL_UINT32 value;
        if (colored) {
          value = static_cast<KL_UINT32>(source[0]) | static_cast<KL_UINT32>(source[1]) << 8 |
                  static_cast<KL_UINT32>(source[2]) << 16 | static_cast<KL_UINT32>(source[3]) << 24;
        } else {
          // Coverage times the paint's alpha, as the mask of a larger cell
          // is composited.
          const KL_UINT32 coverage = source[0] * (paint_argb >> 24) / 255;
          value = coverage << 24 | (paint_argb & 0xFFFFFF);
        }
        pixels[y * pitch + x] = value;
        continue;
      }
      if (colored) {
        screen.CompositeBitmap(static_cast<KL_INT32>(x), static_cast<KL_INT32>(y), width, height,
                               cell.get(), 0, 0);
      } else {
        screen.CompositeMask(static_cast<KL_INT32>(x), static_cast<KL_INT32>(y), width, height,
                             cell.get(), paint_argb, 0, 0);
      }
    }
  }
  CompositeDIBitmap(&screen, clip.left, clip.top, 0, 255, 0, 0);
}

void CPDF_RenderStatus::DrawTilingDirect(CPDF_TilingPattern* pattern, CPDF_PathObject* object,
                                         const CKL_Matrix* matrix, const CKL_Matrix& m, bool stroke,
                                         double min_col, double max_col, double min_row,
                                         double max_row) {
  const render_pattern::CellRange range{min_col, max_col, min_row, max_row};
  if (range.Count() == 0 || range.Count() > kMaxDirectCells) return;
  std::unique_ptr<CPDF_ObjectStates> states;
  if (!pattern->IsColored()) {
    states = CloneObjStates(object, stroke);
    if (!states) return;
  }
  CPDF_FormXObject* form = pattern->GetForm();
  const KL_INT64 last_col = static_cast<KL_INT64>(range.max_col);
  const KL_INT64 last_row = static_cast<KL_INT64>(range.max_row);
  for (KL_INT64 col = static_cast<KL_INT64>(range.min_col); col <= last_col; ++col) {
    for (KL_INT64 row = static_cast<KL_INT64>(range.min_row); row <= last_row; ++row) {
      if (stopped_) return;
      if (!render_pattern::ChargeCell(budget_)) {
        stopped_ = true;
        return;
      }
      KL_FLOAT ox = static_cast<KL_FLOAT>(col * static_cast<double>(pattern->GetXStep()));
      KL_FLOAT oy = static_cast<KL_FLOAT>(row * static_cast<double>(pattern->GetYStep()));
      m.TransformPoint(ox, oy);
      CKL_Matrix cell_matrix = matrix ? *matrix : CKL_Matrix();
      cell_matrix.Translate(ox - m.e, oy - m.f);
      device_->SaveState();
      CPDF_RenderStatus status;
      status.SetCreator(this, pattern);
      status.Initialize(level_ + 1, context_, device_, &device_matrix_, nullptr, this, states.get(),
                        &options_, form->transparency_, nullptr, 0, true);
      status.RenderObjectList(form, &cell_matrix);
      stopped_ = stopped_ || status.IsStopped();
      device_->RestoreState(false);
    }
  }
}
