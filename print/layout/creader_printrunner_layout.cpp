// Sheet layout: which entries print, their sizes, rotations and scales, the
// sheet each goes on and where on it (device pixels).
#include <algorithm>
#include <cmath>

#include "app/objects/ui/creader_printsource.h"
#include "base/ckl_matrix.h"
#include "pdf/page/cpdf_page.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printoptions.h"
#include "print/render/creader_printrunner.h"

namespace printlayout_impl {

// A scale that is not a finite non-negative number draws nothing.
double SaneScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 0; }

}  // namespace printlayout_impl

int32_t CReader_PrintRunner::Columns() const {
  // A grid without columns or rows would divide by zero below; such counts
  // come from plug-ins and settings and are taken as one.
  return options_->arrange ? std::max(options_->horzFacingCount, 1) : 1;
}

int32_t CReader_PrintRunner::Rows() const {
  return options_->arrange ? std::max(options_->vertFacingCount, 1) : 1;
}

int32_t CReader_PrintRunner::Cells() const {
  const int64_t cells = static_cast<int64_t>(Columns()) * Rows();
  return static_cast<int32_t>(std::min<int64_t>(cells, 1 << 20));
}

int32_t CReader_PrintRunner::PixelsX(double points) const {
  return Reader_PrintToPixels(points * options_->dpiX / 72.0);
}

int32_t CReader_PrintRunner::PixelsY(double points) const {
  return Reader_PrintToPixels(points * options_->dpiY / 72.0);
}

void CReader_PrintRunner::GapTotal(int32_t* x, int32_t* y) const {
  *x = Reader_PrintToPixels(options_->dpiX * static_cast<double>(options_->cellGap)) *
       (Columns() - 1);
  *y = Reader_PrintToPixels(static_cast<double>(options_->cellGap) * options_->dpiY) * (Rows() - 1);
}

int32_t CReader_PrintRunner::PrepareEntries() {
  auto& entries = options_->pageEntries;
  const int32_t kind = options_->rangeKind;
  if ((kind == 0 || kind == 3 || kind == 4) && (options_->subset == 1 || options_->subset == 2)) {
    const int32_t dropped_parity = options_->subset == 1 ? 1 : 0;
    for (size_t i = entries.size(); i-- > 0;) {
      const auto& entry = entries[i];
      if (!entry.IsBlank() && entry.pageIndex % 2 == dropped_parity)
        entries.erase(entries.begin() + static_cast<ptrdiff_t>(i));
    }
  }
  if (options_->reversePages && layout_dirty_) {
    ReverseSheets();
    layout_dirty_ = 0;
  }
  const int32_t first = options_->previewFirstEntry;
  const int32_t cells = Cells();
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    entries[i].onPreviewSheet = index >= first && index - first < cells ? 1 : 0;
    entries[i].selected = 1;
  }
  return 1;
}

void CReader_PrintRunner::ReverseSheets() {
  auto& entries = options_->pageEntries;
  const size_t cells = static_cast<size_t>(Cells());
  if (entries.empty()) return;
  while (entries.size() % cells) entries.emplace_back(-1);
  const size_t sheets = entries.size() / cells;
  for (size_t k = 0; k < sheets / 2; ++k)
    std::swap_ranges(entries.begin() + static_cast<ptrdiff_t>(k * cells),
                     entries.begin() + static_cast<ptrdiff_t>((k + 1) * cells),
                     entries.begin() + static_cast<ptrdiff_t>((sheets - 1 - k) * cells));
}

void CReader_PrintRunner::AssignSizesAndSheets() {
  auto& entries = options_->pageEntries;
  if (entries.empty()) return;
  auto size_entry = [this](CReader_PrintPageEntry& entry, int32_t r) {
    const double h = document_->GetPageHeight(entry.pageIndex);
    const double w = document_->GetPageWidth(entry.pageIndex);
    entry.height = r % 2 ? w : h;
    entry.width = r % 2 ? h : w;
    entry.rotation = r;
  };
  if (options_->rangeKind == 1) {
    const int32_t view = source_ ? source_->GetLayoutValueA() : 0;
    size_entry(entries.front(), ((view + options_->extraRotation) % 4 + 4) % 4);
    entries.front().sheet = 0;
    return;
  }
  const int32_t cells = Cells();
  const int32_t last_sheet =
      static_cast<int32_t>((entries.size() + static_cast<size_t>(cells) - 1) / cells) - 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    CReader_PrintPageEntry& entry = entries[i];
    if (entry.IsBlank()) continue;
    size_entry(entry, ((options_->extraRotation % 4) + 4) % 4);
    entry.sheet = std::min(static_cast<int32_t>(i) / cells, last_sheet);
  }
}

void CReader_PrintRunner::AutoRotate() {
  if (!options_->autoRotate || options_->extraRotation != 0 || options_->scalingKind == 5) return;
  const int32_t pw = options_->physicalWidth, ph = options_->physicalHeight;
  const bool portrait = options_->arrange ? pw / Columns() < ph / Rows() : pw < ph;
  for (auto& entry : options_->pageEntries) {
    if (entry.IsBlank()) continue;
    if (options_->rangeKind == 1) {
      const int32_t d = (entry.rotation + document_->GetPageRotation(entry.pageIndex) / 90) % 4;
      const double x_extent = std::fabs(selection_.right - selection_.left);
      const double y_extent = std::fabs(selection_.top - selection_.bottom);
      const double shown_h = d % 2 ? x_extent : y_extent;
      const double shown_w = d % 2 ? y_extent : x_extent;
      if (portrait ? shown_h >= shown_w : shown_w >= shown_h) continue;
      entry.rotation = (entry.rotation + 3) % 4;
      const double old_height = entry.height;
      entry.height = entry.width;
      entry.width = std::trunc(old_height);
      continue;
    }
    const bool turn = portrait ? entry.width > entry.height : entry.width < entry.height;
    if (!turn) continue;
    entry.height = document_->GetPageWidth(entry.pageIndex);
    entry.width = document_->GetPageHeight(entry.pageIndex);
    entry.rotation = 3;
  }
}

double CReader_PrintRunner::PageFit(const CReader_PrintPageEntry& entry) const {
  const int32_t w = PixelsX(entry.width), h = PixelsY(entry.height);
  // A page without extent has nothing to fit.
  if (w <= 0 || h <= 0) return 0;
  int32_t gap_x = 0, gap_y = 0;
  GapTotal(&gap_x, &gap_y);
  const double sx =
      (static_cast<double>(options_->physicalWidth) - gap_x - 2.0 * options_->physicalOffsetX) /
      Columns() / w;
  const double sy =
      (static_cast<double>(options_->physicalHeight) - gap_y - 2.0 * options_->physicalOffsetY) /
      Rows() / h;
  double scale = sx < 0 || sy < 0 ? 0 : std::min(sx, sy);
  if (options_->scalingKind == 2) scale = std::min(scale, 1.0);
  return printlayout_impl::SaneScale(scale);
}

double CReader_PrintRunner::ViewFit() {
  const CReader_PrintSpan span = SelectionRect();
  const double width = span.x1 - span.x0, height = span.y1 - span.y0;
  if (!(width > 0) || height == 0) return 0;
  double scale =
      std::min(std::fabs(options_->physicalHeight / height), options_->physicalWidth / width);
  if (options_->scalingKind == 2) scale = std::min(scale, 1.0);
  return printlayout_impl::SaneScale(scale);
}

void CReader_PrintRunner::ComputeScales() {
  for (size_t i = 0; i < options_->pageEntries.size(); ++i) {
    CReader_PrintPageEntry& entry = options_->pageEntries[i];
    if (entry.IsBlank() || !entry.selected) continue;
    switch (options_->scalingKind) {
      case 0:
        entry.scale = 1.0;
        break;
      case 1:
      case 2:
        entry.scale = options_->rangeKind == 1 ? ViewFit() : PageFit(entry);
        break;
      case 6:
        entry.scale = PageFit(entry);
        break;
      case 5:
        entry.scale = entry.tileScaled ? options_->layoutScale : 1.0;
        break;
      default:
        entry.scale = options_->layoutScale;
        break;
    }
    if (PixelsX(entry.width) <= 0 || PixelsY(entry.height) <= 0) entry.scale = 0;
    entry.scale = printlayout_impl::SaneScale(entry.scale);
  }
}

void CReader_PrintRunner::ComputeScale(int32_t entry_index) {
  if (entry_index < 0 || entry_index >= static_cast<int32_t>(options_->pageEntries.size())) return;
  CReader_PrintPageEntry& entry = options_->pageEntries[static_cast<size_t>(entry_index)];
  if (dc_holder_) ReadDeviceValues(dc_holder_->GetSafeHdc());
  switch (options_->scalingKind) {
    case 0:
      entry.scale = 1.0;
      break;
    case 1:
    case 2:
      entry.scale = options_->rangeKind == 1 ? ViewFit() : PageFit(entry);
      break;
    default:
      break;
  }
}

int32_t CReader_PrintRunner::SheetCount() {
  auto& entries = options_->pageEntries;
  if (options_->scalingKind == 5) {
    int64_t sum = 0;
    for (auto& entry : entries) {
      if (entry.IsBlank()) continue;
      entry.firstTileSheet = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
      sum += static_cast<int64_t>(std::max(entry.tilesAcross, 0)) * std::max(entry.tilesDown, 0);
    }
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
  }
  if (options_->rangeKind == 1 || options_->rangeKind == 2) return 1;
  const size_t cells = static_cast<size_t>(Cells());
  return static_cast<int32_t>((entries.size() + cells - 1) / cells);
}

int32_t CReader_PrintRunner::SheetOf(const CReader_PrintPageEntry& entry) const {
  return entry.sheet;
}

void CReader_PrintRunner::CellSize(int32_t sheet, int32_t* width, int32_t* height) {
  double w = 0, h = 0;
  for (const auto& entry : options_->pageEntries) {
    if (entry.IsBlank() || SheetOf(entry) != sheet) continue;
    w = std::max(w, entry.width * entry.scale);
    h = std::max(h, entry.height * entry.scale);
    if (!options_->arrange) break;
  }
  *width = PixelsX(std::floor(w + 0.5));
  *height = PixelsY(std::floor(h + 0.5));
}

void CReader_PrintRunner::BlockSize(int32_t sheet, int32_t* width, int32_t* height) {
  int32_t cw = 0, ch = 0;
  CellSize(sheet, &cw, &ch);
  *width = Reader_PrintToPixels(static_cast<double>(Columns()) * cw);
  *height = Reader_PrintToPixels(static_cast<double>(Rows()) * ch);
}

void CReader_PrintRunner::CentringOffset(int32_t sheet, int32_t* x, int32_t* y) {
  *x = 0;
  *y = 0;
  if (!options_->autoCenter) return;
  int32_t block_w = 0, block_h = 0;
  if (options_->rangeKind == 1) {
    const CReader_PrintSpan span = SelectionRect();
    const double s = options_->pageEntries.empty() ? 0 : options_->pageEntries.front().scale;
    block_w = Reader_PrintToPixels((span.x1 - span.x0) * s);
    block_h = Reader_PrintToPixels((span.y1 - span.y0) * s);
  } else {
    BlockSize(sheet, &block_w, &block_h);
  }
  int32_t gap_x = 0, gap_y = 0;
  GapTotal(&gap_x, &gap_y);
  const int64_t free_x = static_cast<int64_t>(options_->physicalWidth) -
                         2LL * options_->physicalOffsetX - gap_x - block_w;
  const int64_t free_y = static_cast<int64_t>(options_->physicalHeight) -
                         2LL * options_->physicalOffsetY - gap_y - block_h;
  *x = Reader_PrintToPixels(static_cast<double>(free_x / 2));
  *y = Reader_PrintToPixels(static_cast<double>(free_y / 2));
}

int32_t CReader_PrintRunner::GridColumn(int32_t entry_index) const {
  const int32_t columns = Columns(), rows = Rows();
  const int32_t p = entry_index % Cells();
  switch (options_->pageOrder) {
    case 0:
      return p % columns;
    case 1:
      return columns - 1 - p % columns;
    case 2:
      return p / rows;
    case 3:
      return columns - 1 - p / rows;
    default:
      return 0;
  }
}

int32_t CReader_PrintRunner::GridRow(int32_t entry_index) const {
  const int32_t columns = Columns(), rows = Rows();
  const int32_t p = entry_index % Cells();
  switch (options_->pageOrder) {
    case 0:
    case 1:
      return p / columns;
    case 2:
    case 3:
      return p % rows;
    default:
      return 0;
  }
}

void CReader_PrintRunner::TileStart(int32_t entry_index, double* x, double* y) {
  const CReader_PrintPageEntry& entry = options_->pageEntries[static_cast<size_t>(entry_index)];
  const bool marks = options_->tileLabels || options_->tileCutMarks;
  const double margin_x = marks ? std::trunc(options_->dpiX * 0.2) : 0;
  const double margin_y = marks ? std::trunc(options_->dpiY * 0.2) : 0;
  if (!options_->autoCenter) {
    *x = margin_x;
    *y = margin_y;
    return;
  }
  const int32_t unit = Reader_PrintGetUnit();
  const double overlap_points = Reader_PrintConvertUnit(options_->tileOverlap, unit, 0);
  const double overlap_x = PixelsX(overlap_points), overlap_y = PixelsY(overlap_points);
  const int32_t across = std::max(entry.tilesAcross, 1), down = std::max(entry.tilesDown, 1);
  double content_w = 0, content_h = 0;
  if (options_->rangeKind == 1) {
    const CReader_PrintSpan span = SelectionRect();
    content_w = (span.x1 - span.x0) * entry.scale;
    content_h = (span.y1 - span.y0) * entry.scale;
  } else {
    content_w = overlap_x * (across - 1) + PixelsX(entry.width) * entry.scale;
    content_h = overlap_y * (down - 1) + PixelsY(entry.height) * entry.scale;
  }
  int32_t gap_x = 0, gap_y = 0;
  GapTotal(&gap_x, &gap_y);
  const double free_x = static_cast<double>(across) * options_->physicalWidth - gap_x -
                        2.0 * across * options_->physicalOffsetX - content_w;
  const double free_y = static_cast<double>(down) * options_->physicalHeight - gap_y -
                        2.0 * down * options_->physicalOffsetY - content_h;
  if (marks) {
    *x = (free_x - across * 0.2 * options_->dpiX) * 0.5;
    *y = (free_y - down * 0.2 * options_->dpiY) * 0.5;
  } else {
    *x = std::trunc(free_x / 2);
    *y = std::trunc(free_y / 2);
  }
}

RECT CReader_PrintRunner::PlacementRect(int32_t entry_index, int32_t tile_sheet) {
  RECT rect = {0, 0, 0, 0};
  if (entry_index < 0 || entry_index >= static_cast<int32_t>(options_->pageEntries.size()))
    return rect;
  const CReader_PrintPageEntry& entry = options_->pageEntries[static_cast<size_t>(entry_index)];
  const double s = entry.scale;
  const double w = PixelsX(entry.width), h = PixelsY(entry.height);
  if (tile_sheet >= 0 && options_->scalingKind == 5) {
    const int32_t across = std::max(entry.tilesAcross, 1), down = std::max(entry.tilesDown, 1);
    const int32_t t = tile_sheet - entry.firstTileSheet;
    const int32_t column = t % across, row = t / across;
    const bool marks = options_->tileLabels || options_->tileCutMarks;
    const double mx = marks ? std::trunc(options_->dpiX * 0.2) : 0;
    const double my = marks ? std::trunc(options_->dpiY * 0.2) : 0;
    double sx = 0, sy = 0;
    TileStart(entry_index, &sx, &sy);
    double left = column == 0 ? sx : mx, top = row == 0 ? sy : my;
    double right = 0, bottom = 0;
    if (options_->rangeKind == 1) {
      const CReader_PrintSpan span = SelectionRect();
      left = std::max(left, 0.0);
      top = std::max(top, 0.0);
      right = column == across - 1 ? options_->physicalWidth - sx : left + (span.x1 - span.x0) * s;
      bottom = row == down - 1 ? options_->physicalHeight - sy : top + (span.y1 - span.y0) * s;
    } else {
      right = static_cast<double>(options_->physicalWidth) - 2.0 * options_->physicalOffsetX;
      bottom = static_cast<double>(options_->physicalHeight) - 2.0 * options_->physicalOffsetY;
    }
    if (marks) {
      right -= mx;
      bottom -= my;
    }
    rect.left = Reader_PrintToPixels(left);
    rect.top = Reader_PrintToPixels(top);
    rect.right = Reader_PrintToPixels(right);
    rect.bottom = Reader_PrintToPixels(bottom);
    return rect;
  }
  int32_t ox = 0, oy = 0;
  CentringOffset(entry.sheet, &ox, &oy);
  double left = 0, top = 0;
  if (options_->rangeKind == 1) {
    const CReader_PrintSpan span = SelectionRect();
    left = ox - span.x0 * s;
    top = oy - span.y0 * s;
  } else {
    int32_t cw = 0, ch = 0;
    CellSize(entry.sheet, &cw, &ch);
    const double step_x =
        Reader_PrintToPixels(options_->dpiX * static_cast<double>(options_->cellGap)) +
        static_cast<double>(cw);
    const double step_y =
        Reader_PrintToPixels(static_cast<double>(options_->cellGap) * options_->dpiY) +
        static_cast<double>(ch);
    left = ox + GridColumn(entry_index) * step_x + std::max(0.0, std::trunc((cw - w * s) / 2));
    top = oy + GridRow(entry_index) * step_y + std::max(0.0, std::trunc((ch - s * h) / 2));
  }
  rect.left = Reader_PrintToPixels(left);
  rect.top = Reader_PrintToPixels(top);
  rect.right = Reader_PrintToPixels(left + s * w);
  rect.bottom = Reader_PrintToPixels(top + s * h);
  return rect;
}

RECT CReader_PrintRunner::TilePageRect(int32_t entry_index, int32_t tile_sheet) {
  RECT rect = {0, 0, 0, 0};
  if (entry_index < 0 || entry_index >= static_cast<int32_t>(options_->pageEntries.size()))
    return rect;
  const CReader_PrintPageEntry& entry = options_->pageEntries[static_cast<size_t>(entry_index)];
  const int32_t across = std::max(entry.tilesAcross, 1);
  const int32_t t = tile_sheet - entry.firstTileSheet;
  const int32_t column = t % across, row = t / across;
  const bool marks = options_->tileLabels || options_->tileCutMarks;
  const double mx = marks ? std::trunc(options_->dpiX * 0.2) : 0;
  const double my = marks ? std::trunc(options_->dpiY * 0.2) : 0;
  const double overlap_points =
      Reader_PrintConvertUnit(options_->tileOverlap, Reader_PrintGetUnit(), 0);
  const double overlap_x = PixelsX(overlap_points), overlap_y = PixelsY(overlap_points);
  double sx = 0, sy = 0;
  TileStart(entry_index, &sx, &sy);
  const double s = entry.scale;
  if (options_->rangeKind == 1) {
    const CReader_PrintSpan span = SelectionRect();
    sx -= span.x0 * s;
    sy -= span.y0 * s;
  }
  const double x =
      sx - (options_->physicalWidth - 2 * (mx + options_->physicalOffsetX) - overlap_x) * column;
  const double y =
      sy - (options_->physicalHeight - 2 * (my + options_->physicalOffsetY) - overlap_y) * row;
  rect.left = Reader_PrintToPixels(x);
  rect.top = Reader_PrintToPixels(y);
  rect.right = Reader_PrintToPixels(x + s * PixelsX(entry.width));
  rect.bottom = Reader_PrintToPixels(y + s * PixelsY(entry.height));
  return rect;
}

CReader_PrintSpan CReader_PrintRunner::SelectionSpan(int32_t dpi_x, int32_t dpi_y) {
  CReader_PrintSpan span;
  if (options_->pageEntries.empty()) return span;
  const CReader_PrintPageEntry& entry = options_->pageEntries.front();
  CPDF_Page* page = document_ ? document_->GetPage(entry.pageIndex) : nullptr;
  if (!page || page->GetPageWidth() <= 0 || page->GetPageHeight() <= 0) return span;
  const int32_t w = Reader_PrintToPixels(entry.width * dpi_x / 72.0);
  const int32_t h = Reader_PrintToPixels(entry.height * dpi_y / 72.0);
  CKL_Matrix matrix;
  page->PageToDeviceMatrix(matrix, 0, 0, w, h, entry.rotation);
  KL_FLOAT xs[2] = {selection_.left, selection_.right};
  KL_FLOAT ys[2] = {selection_.bottom, selection_.top};
  bool first = true;
  for (KL_FLOAT px : xs) {
    for (KL_FLOAT py : ys) {
      KL_FLOAT x = px, y = py;
      matrix.TransformPoint(x, y);
      if (first) {
        span.x0 = span.x1 = x;
        span.y0 = span.y1 = y;
        first = false;
      }
      span.x0 = std::min<double>(span.x0, x);
      span.x1 = std::max<double>(span.x1, x);
      span.y0 = std::min<double>(span.y0, y);
      span.y1 = std::max<double>(span.y1, y);
    }
  }
  if (!std::isfinite(span.x0 + span.x1 + span.y0 + span.y1)) span = CReader_PrintSpan();
  return span;
}

CReader_PrintSpan CReader_PrintRunner::SelectionRect() {
  return SelectionSpan(options_->dpiX, options_->dpiY);
}

CReader_PrintSpan CReader_PrintRunner::PreviewSelectionRect() {
  return SelectionSpan(options_->previewDpiX, options_->previewDpiY);
}

void CReader_PrintRunner::SetSheetCountFromPages(int32_t pages) {
  const int32_t cells = Cells();
  options_->sheetCount =
      pages <= 0 ? 0 : static_cast<int32_t>((static_cast<int64_t>(pages) + cells - 1) / cells);
}

void CReader_PrintRunner::GridForPagesPerSheet(int32_t arrange, int32_t mode, int32_t* columns,
                                               int32_t* rows) const {
  const bool portrait = options_->orientation == 1;
  if (!arrange) {
    *columns = 1;
    *rows = 1;
    return;
  }
  switch (mode) {
    case 0:
      *columns = portrait ? 1 : 2;
      *rows = portrait ? 2 : 1;
      break;
    case 1:
      *columns = 2;
      *rows = 2;
      break;
    case 2:
      *columns = portrait ? 2 : 3;
      *rows = portrait ? 3 : 2;
      break;
    case 3:
      *columns = 3;
      *rows = 3;
      break;
    case 4:
      *columns = 4;
      *rows = 4;
      break;
    case 5:
      *columns = options_->horzFacingCount;
      *rows = options_->vertFacingCount;
      break;
    default:
      break;
  }
}

int32_t CReader_PrintRunner::PaperSizeByPageApplies() const {
  const int32_t mode = options_->zoomMode;
  return mode >= 0 && mode <= 2 ? options_->paperSizeByPage : 0;
}

double CReader_PrintRunner::EntryHeight(int32_t i) const {
  const auto& entries = options_->pageEntries;
  return i >= 0 && i < static_cast<int32_t>(entries.size()) ? entries[static_cast<size_t>(i)].height
                                                            : 0;
}

double CReader_PrintRunner::EntryWidth(int32_t i) const {
  const auto& entries = options_->pageEntries;
  return i >= 0 && i < static_cast<int32_t>(entries.size()) ? entries[static_cast<size_t>(i)].width
                                                            : 0;
}

int32_t CReader_PrintRunner::EntryPreviewHeight(int32_t i) const {
  return Reader_PrintToPixels(EntryHeight(i) * options_->previewDpiY / 72.0);
}

int32_t CReader_PrintRunner::EntryPreviewWidth(int32_t i) const {
  return Reader_PrintToPixels(EntryWidth(i) * options_->previewDpiX / 72.0);
}

double CReader_PrintRunner::EntryScale(int32_t i) const {
  const auto& entries = options_->pageEntries;
  if (entries.empty() || i < 0 || i >= static_cast<int32_t>(entries.size())) return 0;
  for (size_t k = static_cast<size_t>(i); k < entries.size(); ++k)
    if (!entries[k].IsBlank()) return entries[k].scale;
  return 0;
}

int32_t CReader_PrintRunner::FirstEntryPage() const {
  const auto& entries = options_->pageEntries;
  return entries.empty() ? -1 : entries.front().pageIndex;
}
