#include "print/dialog/creader_printpreviewpane.h"

#include <algorithm>
#include <cmath>

#include "app/core/config/creader_preferences.h"
#include "app/objects/ui/creader_printsource.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_time.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "print/dialog/creader_printdialog.h"
#include "print/dialog/reader_printtiles.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printoptions.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace printpreview_xfa {

// The widgets of a printed XFA page, as the print runner draws them.
constexpr int32_t kLayoutOrder = 2;
constexpr uint32_t kPrintedWidgets = 0xF11;
constexpr uint32_t kPrintFlag = 32;

}  // namespace printpreview_xfa

namespace creader_printpreviewpane {

constexpr int32_t kTileMode = 5;

// Asks for a pause once its budget has passed since it was armed.
class PaneBudget final : public IKL_PauseCheck {
 public:
  explicit PaneBudget(uint32_t ms) : start_(GetTickCount()), ms_(ms) {}
  KL_BOOL ShouldPause() override { return GetTickCount() - start_ > ms_ ? 1 : 0; }

 private:
  DWORD start_;
  uint32_t ms_;
};

int32_t Width(const RECT& r) { return r.right - r.left; }
int32_t Height(const RECT& r) { return r.bottom - r.top; }

double Ratio(double a, double b) { return b != 0 ? a / b : 0; }

void OutlineRect(HDC dc, const RECT& r, HPEN pen) {
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
}

HPEN DottedPen() {
  LOGBRUSH brush{};
  brush.lbStyle = BS_SOLID;
  brush.lbColor = RGB(0x96, 0x96, 0x96);
  return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
}

}  // namespace creader_printpreviewpane

// One page being rendered for the sheet. The renderer, its layers and the
// annotation list read the page, so they are made, stepped and freed only
// under the page's own lock: the printing thread draws the same page.
struct CReader_PrintPreviewPane::Record {
  CPDF_Page* page = nullptr;  // borrowed from the print document's cache
  std::unique_ptr<CKL_Bitmap> bitmap;
  std::unique_ptr<CKL_BitmapDevice> device;
  std::unique_ptr<CPDF_RenderLayerList> layers;
  std::unique_ptr<CPDF_AnnotList> annots;
  std::unique_ptr<CPDF_StepRenderer> renderer;
  int32_t x = 0, y = 0;
  int64_t steps = 0;

  void ReleaseRendering() {
    renderer.reset();
    annots.reset();
    layers.reset();
  }
};

struct CReader_PrintPreviewPane::Geometry {
  int32_t paperW = 0, paperH = 0;
  int32_t offX = 0, offY = 0;
  RECT sheet{0, 0, 0, 0};
  RECT inner{0, 0, 0, 0};
  int32_t columns = 1, rows = 1;
  int32_t cellGapX = 0, cellGapY = 0;
  int32_t gapX = 0, gapY = 0;
  double fit = 0;
};

CReader_PrintPreviewPane::CReader_PrintPreviewPane()
    : back_brush_(CreateSolidBrush(RGB(255, 255, 255))),
      sheet_device_(std::make_unique<CKL_BitmapDevice>()),
      render_options_(std::make_unique<CPDF_RenderSettings>()) {
  LOGFONTW font{};
  font.lfHeight = 11;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = FF_SWISS;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), font.lfFaceName);
  font_ = CreateFontIndirectW(&font);
}

CReader_PrintPreviewPane::~CReader_PrintPreviewPane() {
  FreeRecords();
  if (back_brush_) DeleteObject(back_brush_);
  if (font_) DeleteObject(font_);
}

void CReader_PrintPreviewPane::Setup(CReader_PrintDialog* dialog, CReader_PrintOptions* options) {
  dialog_ = dialog;
  options_ = options;
  // The dialog is reused for later runs, each with a new window.
  tile_zoomed_ = false;
  mouse_tracked_ = false;
  stopped_ = false;
  dirty_ = true;
  if (HWND hwnd = GetSafeHwnd()) {
    ::SetWindowLongW(hwnd, GWL_STYLE, ::GetWindowLongW(hwnd, GWL_STYLE) | SS_NOTIFY);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // The "Preview" group box around the pane comes first in the template
    // and so lies above it; the pane goes on top so that the window under
    // the pointer, and its mouse tracking, is the pane's.
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

HBRUSH CReader_PrintPreviewPane::CtlColor(HDC dc, UINT ctl_type) {
  (void)ctl_type;
  SetTextColor(dc, RGB(255, 255, 255));
  return back_brush_;
}

RECT CReader_PrintPreviewPane::GetInnerRect() {
  RECT rect{0, 0, 0, 0};
  if (GetSafeHwnd()) ::GetClientRect(GetSafeHwnd(), &rect);
  InflateRect(&rect, -1, -1);
  return rect;
}

int64_t CReader_PrintPreviewPane::RenderSteps() const {
  int64_t steps = 0;
  for (const auto& record : records_) steps += record->steps;
  return steps;
}

// --- Geometry -------------------------------------------------------------

CReader_PrintPreviewPane::Geometry CReader_PrintPreviewPane::ScreenGeometry() const {
  Geometry g;
  const CReader_PrintOptions& o = *options_;
  auto screen_x = [&o](double device) {
    return o.dpiX ? Reader_PrintToPixels(device / o.dpiX * o.previewDpiX) : 0;
  };
  auto screen_y = [&o](double device) {
    return o.dpiY ? Reader_PrintToPixels(device / o.dpiY * o.previewDpiY) : 0;
  };
  g.paperW = screen_x(o.physicalWidth);
  g.paperH = screen_y(o.physicalHeight);
  g.offX = screen_x(o.physicalOffsetX);
  g.offY = screen_y(o.physicalOffsetY);
  if (GetSafeHwnd()) ::GetClientRect(GetSafeHwnd(), &g.sheet);
  g.inner = g.sheet;
  InflateRect(&g.inner, -1, -1);
  g.columns = o.arrange ? std::max(o.horzFacingCount, 1) : 1;
  g.rows = o.arrange ? std::max(o.vertFacingCount, 1) : 1;
  g.cellGapX =
      Reader_PrintToPixels(static_cast<double>(o.cellGap) * o.previewDpiX * o.previewScale);
  g.cellGapY =
      Reader_PrintToPixels(static_cast<double>(o.cellGap) * o.previewDpiY * o.previewScale);
  g.gapX = g.cellGapX * (g.columns - 1);
  g.gapY = g.cellGapY * (g.rows - 1);
  if (g.paperW > 0 && g.paperH > 0)
    g.fit = std::min(static_cast<double>(creader_printpreviewpane::Width(g.sheet)) / g.paperW,
                     static_cast<double>(creader_printpreviewpane::Height(g.sheet)) / g.paperH);
  return g;
}

double CReader_PrintPreviewPane::KindOneFit(const Geometry& g, int32_t page_w,
                                            int32_t page_h) const {
  using creader_printpreviewpane::Height;
  using creader_printpreviewpane::Width;
  // A page without extent is not drawn.
  if (page_w <= 0 || page_h <= 0) return 0;
  const double scale = options_->previewScale;
  const double sx =
      (Width(g.inner) - g.gapX - 2.0 * g.offX * scale) / g.columns / static_cast<double>(page_w);
  const double sy =
      (Height(g.inner) - g.gapY - 2.0 * g.offY * scale) / g.rows / static_cast<double>(page_h);
  if (sx < 0 || sy < 0) return 0;
  double fit = std::min(sx, sy);
  if (options_->scalingKind == 2) fit = std::min(fit, 1.0);
  return fit;
}

double CReader_PrintPreviewPane::ViewZoom(const Geometry& g, int32_t entry_index) {
  (void)entry_index;
  using creader_printpreviewpane::Height;
  using creader_printpreviewpane::Ratio;
  using creader_printpreviewpane::Width;
  const CReader_PrintSpan view = dialog_->PreviewSelectionRect();
  const double view_w = view.x1 - view.x0, view_h = view.y1 - view.y0;
  if (options_->scalingKind == 2) {
    if (g.paperW >= view_w && g.paperH >= std::fabs(view_h))
      return std::min(Ratio(Width(g.inner), g.paperW), Ratio(Height(g.inner), g.paperH));
    return KindOneFit(g, Reader_PrintToPixels(view_w), Reader_PrintToPixels(std::fabs(view_h)));
  }
  if (view_w == 0 || view_h == 0) return 0;
  return std::min(Width(g.inner) / view_w, std::fabs(Height(g.inner) / view_h));
}

void CReader_PrintPreviewPane::Recalculate() {
  if (!dialog_ || !options_) return;
  const Geometry g = ScreenGeometry();
  const int32_t kind = options_->scalingKind;
  const bool view = options_->rangeKind == 1;
  auto& entries = options_->pageEntries;
  for (size_t i = 0; i < entries.size(); ++i) {
    CReader_PrintPageEntry& entry = entries[i];
    if (!entry.onPreviewSheet || entry.IsBlank()) continue;
    const auto index = static_cast<int32_t>(i);
    const int32_t page_w = dialog_->EntryPreviewWidth(index);
    const int32_t page_h = dialog_->EntryPreviewHeight(index);
    switch (kind) {
      case 0:
        entry.previewZoom = g.fit;
        break;
      case 1:
        entry.previewZoom = view ? ViewZoom(g, index) : KindOneFit(g, page_w, page_h);
        break;
      case 2:
        if (view)
          entry.previewZoom = ViewZoom(g, index);
        else if (page_w <= g.paperW && page_h <= g.paperH)
          entry.previewZoom = page_w > 0 && page_h > 0 ? g.fit : 0;
        else
          entry.previewZoom = KindOneFit(g, page_w, page_h);
        break;
      case 4:
        entry.previewZoom = g.fit * options_->layoutScale;
        break;
      case 5:
        entry.previewZoom = entry.tileScaled ? options_->previewScale * options_->layoutScale
                                             : options_->previewScale;
        break;
      case 6:
        entry.previewZoom = KindOneFit(g, page_w, page_h);
        break;
      default:
        break;
    }
  }
  dialog_->ComputeScales();
  dirty_ = true;
  stopped_ = false;
  if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void CReader_PrintPreviewPane::ComputeTiles(int32_t entry_index) {
  if (!dialog_ || !options_) return;
  auto& entries = options_->pageEntries;
  if (entry_index < 0 || static_cast<size_t>(entry_index) >= entries.size()) return;
  CReader_PrintPageEntry& entry = entries[static_cast<size_t>(entry_index)];
  const Geometry g = ScreenGeometry();
  CReader_PrintTileInput in;
  if (options_->rangeKind == 1) {
    const CReader_PrintSpan view = dialog_->PreviewSelectionRect();
    in.pageWidth = Reader_PrintToPixels(view.x1 - view.x0);
    in.pageHeight = Reader_PrintToPixels(std::fabs(view.y1 - view.y0));
  } else {
    in.pageWidth = dialog_->EntryPreviewWidth(entry_index);
    in.pageHeight = dialog_->EntryPreviewHeight(entry_index);
  }
  in.layoutScale = options_->layoutScale;
  in.largePagesOnly = options_->tileLargePagesOnly != 0;
  in.paperWidth = g.paperW;
  in.paperHeight = g.paperH;
  in.offsetX = g.offX;
  in.offsetY = g.offY;
  const double overlap = Reader_PrintConvertUnit(options_->tileOverlap, Reader_PrintGetUnit(), 0);
  in.overlapX = Reader_PrintToPixels(overlap * options_->previewDpiX / 72.0);
  in.overlapY = Reader_PrintToPixels(overlap * options_->previewDpiY / 72.0);
  if (options_->tileCutMarks || options_->tileLabels) {
    in.marginX = Reader_PrintToPixels(0.4 * options_->previewDpiX);
    in.marginY = Reader_PrintToPixels(0.4 * options_->previewDpiY);
  }
  in.autoRotate = options_->autoRotate != 0;
  const CReader_PrintTileGrid grid = Print_ComputeTileGrid(in);
  entry.tileScaled = grid.tileScaled ? 1 : 0;
  options_->tileColumns = grid.columns;
  options_->tileRows = grid.rows;
  entry.tilesAcross = grid.columns;
  entry.tilesDown = grid.rows;
  // The turned paper needs fewer tiles: the printer prints it turned.
  if (grid.turned) dialog_->TurnPrinterPaper();
}

void CReader_PrintPreviewPane::BringSelectionIntoGrid() {
  CReader_PrintOptions& o = *options_;
  if (o.selectedTileColumn >= 0 && o.selectedTileRow >= 0) {
    const int32_t columns = std::max(o.tileColumns, 1), rows = std::max(o.tileRows, 1);
    int64_t index =
        o.selectedTileColumn + static_cast<int64_t>(o.selectedTileRow) * o.rememberedTileColumns;
    const int64_t last = static_cast<int64_t>(columns) * rows - 1;
    if (index > last) index = last;
    o.selectedTileColumn = static_cast<int32_t>(index % columns);
    o.selectedTileRow = static_cast<int32_t>(index / columns);
  }
  o.rememberedTileColumns = o.tileColumns;
  o.rememberedTileRows = o.tileRows;
}

RECT CReader_PrintPreviewPane::PlacedRect(int32_t entry_index) {
  using creader_printpreviewpane::Height;
  using creader_printpreviewpane::Width;
  RECT rect{0, 0, 0, 0};
  if (!dialog_ || !options_) return rect;
  auto& entries = options_->pageEntries;
  if (entry_index < 0 || static_cast<size_t>(entry_index) >= entries.size()) return rect;
  const CReader_PrintOptions& o = *options_;
  const CReader_PrintPageEntry& entry = entries[static_cast<size_t>(entry_index)];
  const Geometry g = ScreenGeometry();
  const double zoom = entry.previewZoom;
  const double scale = o.previewScale;
  const int32_t page_w = dialog_->EntryPreviewWidth(entry_index);
  const int32_t page_h = dialog_->EntryPreviewHeight(entry_index);
  const bool tiles = o.scalingKind == creader_printpreviewpane::kTileMode;
  const bool view = o.rangeKind == 1;
  const CReader_PrintSpan span = view ? dialog_->PreviewSelectionRect() : CReader_PrintSpan();
  double left = 0, top = 0;

  if (tiles && tile_zoomed_) {
    const double overlap = Reader_PrintConvertUnit(o.tileOverlap, Reader_PrintGetUnit(), 0);
    const int32_t ox = Reader_PrintToPixels(overlap * o.previewDpiX / 72.0);
    const int32_t oy = Reader_PrintToPixels(overlap * o.previewDpiY / 72.0);
    const int32_t across = std::max(entry.tilesAcross, 1), down = std::max(entry.tilesDown, 1);
    if (o.autoCenter) {
      double block_w, block_h;
      if (view) {
        block_w = (span.x1 - span.x0) * zoom;
        block_h = std::fabs(span.y1 - span.y0) * zoom;
      } else {
        block_w = std::round(entry.width * zoom) * o.previewDpiX / 72.0;
        block_h = std::round(entry.height * zoom) * o.previewDpiY / 72.0;
      }
      left = (static_cast<double>(across) * Width(g.sheet) - g.gapX -
              across * 2.0 * g.offX * scale - (block_w + std::trunc((across - 1) * ox * scale))) /
             2;
      top = (static_cast<double>(down) * Height(g.sheet) - g.gapY - down * 2.0 * g.offY * scale -
             (block_h + std::trunc((down - 1) * oy * scale))) /
            2;
    }
    if (view) {
      left -= span.x0 * zoom;
      top -= span.y0 * zoom;
    }
    BringSelectionIntoGrid();
    const int32_t c = std::max(o.selectedTileColumn, 0), r = std::max(o.selectedTileRow, 0);
    left -= c * (Width(g.sheet) - 2.0 * g.offX * scale - ox * scale);
    top -= r * (Height(g.sheet) - 2.0 * g.offY * scale - oy * scale);
  } else {
    if (tiles && (o.tileColumns > 1 || o.tileRows > 1)) BringSelectionIntoGrid();
    // The largest page of the sheet, each at its own zoom.
    double largest_w = 0, largest_h = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
      const CReader_PrintPageEntry& other = entries[k];
      if (other.sheet != entry.sheet || other.IsBlank()) continue;
      const auto index = static_cast<int32_t>(k);
      largest_w = std::max(largest_w, dialog_->EntryPreviewWidth(index) * other.previewZoom);
      largest_h = std::max(largest_h, dialog_->EntryPreviewHeight(index) * other.previewZoom);
      if (!o.arrange) break;
    }
    if (o.autoCenter) {
      double block_w = g.columns * largest_w, block_h = g.rows * largest_h;
      if (view) {
        const auto first = static_cast<size_t>(std::max(o.previewFirstEntry, 0));
        const double first_zoom = first < entries.size() ? entries[first].previewZoom : zoom;
        block_w = (span.x1 - span.x0) * first_zoom;
        block_h = std::fabs(span.y1 - span.y0) * first_zoom;
      }
      left = (Width(g.sheet) - 2.0 * g.offX * scale - g.gapX - block_w) / 2;
      top = (Height(g.sheet) - 2.0 * g.offY * scale - g.gapY - block_h) / 2;
    }
    if (view) {
      left -= span.x0 * zoom;
      top -= span.y0 * zoom;
    } else {
      const int32_t c = o.arrange ? dialog_->GridColumn(entry_index) : 0;
      const int32_t r = o.arrange ? dialog_->GridRow(entry_index) : 0;
      left += c * (g.cellGapX + largest_w) + std::max(0.0, (largest_w - page_w * zoom) / 2);
      top += r * (g.cellGapY + largest_h) + std::max(0.0, (largest_h - page_h * zoom) / 2);
    }
    left += g.offX * scale;
    top += g.offY * scale;
  }
  rect.left = Reader_PrintToPixels(left);
  rect.top = Reader_PrintToPixels(top);
  rect.right = Reader_PrintToPixels(left + page_w * zoom);
  rect.bottom = Reader_PrintToPixels(top + page_h * zoom);
  return rect;
}

// --- Rendering ------------------------------------------------------------

void CReader_PrintPreviewPane::FreeRecords() {
  for (auto& record : records_) {
    KL_ScopedLock lock(record->page ? record->page->GetLock() : nullptr);
    record->ReleaseRendering();
  }
  records_.clear();
}

void CReader_PrintPreviewPane::StopRendering() {
  if (GetSafeHwnd()) ::KillTimer(GetSafeHwnd(), kRenderTimer);
  timer_running_ = false;
  stopped_ = true;
  FreeRecords();
}

void CReader_PrintPreviewPane::StartRenders() {
  FreeRecords();
  CReader_PrintDocument* document = dialog_->GetPrintDocument();
  if (!document) return;
  const bool dynamic_xfa = document->IsDynamicXFA();
  render_options_ = std::make_unique<CPDF_RenderSettings>();
  render_options_->flags_ = CPDF_Annotation::kPrintRenderFlag;
  if (Reader_GetPreferences().bPrintUseGraphics)
    render_options_->flags_ |= CPDF_RenderSettings::kNoNativeText;
  if (options_->gray) {
    render_options_->color_mode_ = CPDF_RenderSettings::kGray;
    render_options_->back_color_ = 0xFFFFFFFF;
    render_options_->fore_color_ = 0xFF000000;
  }
  render_options_->oc_context_ = options_->printOCContext.get();
  auto& entries = options_->pageEntries;
  for (size_t i = 0; i < entries.size(); ++i) {
    CReader_PrintPageEntry& entry = entries[i];
    if (!entry.onPreviewSheet || entry.IsBlank()) continue;
    const auto index = static_cast<int32_t>(i);
    const RECT placed = PlacedRect(index);
    if (dynamic_xfa) {
      // The form's widgets draw the whole page at once, as on paper.
      auto record = std::make_unique<Record>();
      record->bitmap = std::make_unique<CKL_Bitmap>();
      const int32_t w = std::max<int32_t>(placed.right - placed.left, 1);
      const int32_t h = std::max<int32_t>(placed.bottom - placed.top, 1);
      if (record->bitmap->Create(w, h, KL_DIB_Rgb)) {
        record->bitmap->Clear(0xFFFFFFFF);
        DrawXFAPage(record->bitmap.get(), entry, placed);
        record->x = placed.left;
        record->y = placed.top;
        records_.push_back(std::move(record));
      }
    } else {
      if (dialog_->GetPrintSource()) dialog_->AddStamps(placed, &entry, entry.pageIndex);
      StartPageRender(index, placed);
    }
    if (!options_->arrange) break;
  }
}

void CReader_PrintPreviewPane::DrawXFAPage(CKL_Bitmap* bitmap, const CReader_PrintPageEntry& entry,
                                           const RECT& placed) {
  CReader_PrintDocument* document = dialog_->GetPrintDocument();
  auto* xfa_page = static_cast<CXFA_PageView*>(document->GetXFAPage(entry.pageIndex));
  auto* view = static_cast<CXFA_DocView*>(document->GetXFADocView());
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  CKL_BitmapDevice device;
  if (!xfa_page || !handler || !device.Attach(bitmap, 0, false, nullptr, false)) return;
  CKL_Matrix matrix;
  xfa_page->GetDisplayMatrix(matrix, KL_RECT{placed.left, placed.top, placed.right, placed.bottom},
                             entry.rotation);
  matrix.Translate(static_cast<float>(-placed.left), static_cast<float>(-placed.top));
  CKL_Graphics graphics;
  if (graphics.Create(&device, true) != CKL_Graphics::kOk) return;
  CXFA_WidgetIterator* widgets = xfa_page->CreateWidgetIterator(printpreview_xfa::kLayoutOrder,
                                                                printpreview_xfa::kPrintedWidgets);
  if (!widgets) return;
  while (CXFA_Widget* widget = widgets->MoveToNext())
    handler->RenderWidget(widget, &graphics, &matrix, printpreview_xfa::kPrintFlag,
                          entry.rotation * 90);
  widgets->Release();
}

void CReader_PrintPreviewPane::StartPageRender(int32_t entry_index, const RECT& placed) {
  const CReader_PrintPageEntry& entry = options_->pageEntries[static_cast<size_t>(entry_index)];
  CPDF_Page* page = dialog_->GetPrintDocument()->GetPage(entry.pageIndex);
  if (!page) return;
  KL_ScopedLock lock(page->GetLock());
  RECT area = GetInnerRect();
  if (options_->scalingKind == creader_printpreviewpane::kTileMode && tile_zoomed_) {
    ++area.right;
    ++area.bottom;
  }
  RECT part{};
  if (!IntersectRect(&part, &placed, &area)) return;
  const int32_t width = part.right - part.left, height = part.bottom - part.top;
  auto record = std::make_unique<Record>();
  record->page = page;
  record->x = part.left;
  record->y = part.top;
  record->bitmap = std::make_unique<CKL_Bitmap>();
  const bool alpha = (page->transparency_ & CPDF_PageObjectList::kTransparencyGroup) != 0;
  if (!record->bitmap->Create(width, height, alpha ? KL_DIB_Argb : KL_DIB_Rgb)) return;
  record->bitmap->Clear(0xFFFFFFFF);
  record->device = std::make_unique<CKL_BitmapDevice>();
  record->device->Attach(record->bitmap.get(), 0, false, nullptr, false);
  CKL_Matrix matrix;
  page->PageToDeviceMatrix(matrix, placed.left - part.left, placed.top - part.top,
                           placed.right - placed.left, placed.bottom - placed.top, entry.rotation);
  record->layers = std::make_unique<CPDF_RenderLayerList>();
  record->layers->BindPage(page, 1);
  if (options_->printWhat == 0 || options_->printWhat == 1) record->layers->AddLayer(page, &matrix);
  if (options_->printWhat == 1 || options_->printWhat == 2) {
    record->annots = std::make_unique<CPDF_AnnotList>(page);
    record->annots->DisplayAnnotsPass(
        page, record->device.get(), record->layers.get(), true, &matrix,
        CPDF_AnnotList::kNonWidgets | CPDF_AnnotList::kWidgets, render_options_.get(), nullptr);
  }
  record->renderer = std::make_unique<CPDF_StepRenderer>();
  try {
    creader_printpreviewpane::PaneBudget budget(70);
    record->renderer->Begin(record->layers.get(), record->device.get(), render_options_.get(),
                            test_pause_ ? test_pause_ : &budget);
  } catch (...) {
    // A page the renderer cannot draw stays white.
    record->renderer.reset();
  }
  records_.push_back(std::move(record));
}

void CReader_PrintPreviewPane::OnRenderTick() {
  HWND hwnd = GetSafeHwnd();
  if (dirty_) {
    ::KillTimer(hwnd, kRenderTimer);
    timer_running_ = false;
    return;
  }
  for (size_t k = records_.size(); k-- > 0;) {
    Record& record = *records_[k];
    // A page the printing side holds is left for a later tick rather
    // than waited for.
    CKL_CriticalSection* lock = record.page ? record.page->GetLock() : nullptr;
    if (lock && !lock->TryEnter()) continue;
    const KL_INT32 state = record.renderer ? record.renderer->GetState() : CPDF_StepRenderer::kDone;
    // A failed page is as finished as a drawn one; stepping it again
    // would keep the timer busy for ever.
    if (state != CPDF_StepRenderer::kDone && state != CPDF_StepRenderer::kFailed) {
      try {
        creader_printpreviewpane::PaneBudget budget(70);
        record.renderer->Step(test_pause_ ? test_pause_ : &budget);
      } catch (...) {
        record.renderer.reset();
      }
      ++record.steps;
      if (lock) lock->Leave();
    } else {
      record.ReleaseRendering();
      if (lock) lock->Leave();
      records_.erase(records_.begin() + static_cast<ptrdiff_t>(k));
    }
  }
  if (records_.empty()) {
    ::KillTimer(hwnd, kRenderTimer);
    timer_running_ = false;
  }
  ::InvalidateRect(hwnd, nullptr, TRUE);
  ::UpdateWindow(hwnd);
}

// --- Painting -------------------------------------------------------------

void CReader_PrintPreviewPane::OnPaint() {
  using creader_printpreviewpane::Height;
  using creader_printpreviewpane::Width;
  HWND hwnd = GetSafeHwnd();
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (!dc) return;
  if (!dialog_ || !options_) {
    EndPaint(hwnd, &paint);
    return;
  }
  RECT sheet{};
  ::GetClientRect(hwnd, &sheet);
  const RECT inner = GetInnerRect();
  const bool tiles = options_->scalingKind == creader_printpreviewpane::kTileMode;
  RECT clip = inner;
  auto& entries = options_->pageEntries;
  const auto first = static_cast<size_t>(std::max(options_->previewFirstEntry, 0));
  if (options_->rangeKind == 1 && first < entries.size()) {
    const CReader_PrintSpan span = dialog_->PreviewSelectionRect();
    const double zoom = entries[first].previewZoom;
    const int32_t view_w = Reader_PrintToPixels((span.x1 - span.x0) * zoom);
    const int32_t view_h = Reader_PrintToPixels(std::fabs(span.y1 - span.y0) * zoom);
    const RECT placed = PlacedRect(static_cast<int32_t>(first));
    if (tiles && tile_zoomed_) {
      const bool first_column = options_->selectedTileColumn <= 0;
      const bool first_row = options_->selectedTileRow <= 0;
      const bool last_column = options_->selectedTileColumn == options_->tileColumns - 1;
      const bool last_row = options_->selectedTileRow == options_->tileRows - 1;
      clip.left = first_column ? std::max<LONG>(placed.left, 0) : 0;
      clip.top = first_row ? std::max<LONG>(placed.top, 0) : 0;
      clip.right = last_column ? inner.right - placed.left : clip.left + view_w;
      clip.bottom = last_row ? inner.bottom - placed.top : clip.top + view_h;
    } else {
      const LONG x = std::max<LONG>(placed.left, 0), y = std::max<LONG>(placed.top, 0);
      if (x > clip.left && x < clip.right) clip.left = x;
      if (y > clip.top && y < clip.bottom) clip.top = y;
      if (x + view_w < clip.right && x + view_w > clip.left) clip.right = x + view_w;
      if (y + view_h < clip.bottom && y + view_h > clip.top) clip.bottom = y + view_h;
    }
  }
  IntersectClipRect(dc, clip.left, clip.top, clip.right + 1, clip.bottom + 1);

  if (dirty_) {
    auto bitmap = std::make_unique<CKL_Bitmap>();
    if (Width(sheet) > 0 && Height(sheet) > 0 &&
        bitmap->Create(Width(sheet), Height(sheet), KL_DIB_Rgb)) {
      bitmap->Clear(0xFFFFFFFF);
      sheet_bitmap_ = std::move(bitmap);
      sheet_device_ = std::make_unique<CKL_BitmapDevice>();
      sheet_device_->Attach(sheet_bitmap_.get(), 0, false, nullptr, false);
    } else {
      sheet_bitmap_.reset();
    }
    dirty_ = false;
    if (!stopped_) StartRenders();
    CReader_PrintDocument* document = dialog_->GetPrintDocument();
    if (!stopped_ && (!document || !document->IsDynamicXFA())) {
      ::SetTimer(hwnd, kRenderTimer, 0, nullptr);
      timer_running_ = true;
    }
  }
  if (sheet_bitmap_) {
    for (const auto& record : records_) {
      if (!record->bitmap) break;
      sheet_device_->SetDIBits(record->bitmap.get(), record->x, record->y);
    }
  }

  HDC memory = CreateCompatibleDC(dc);
  HBITMAP buffer = CreateCompatibleBitmap(dc, std::max<int32_t>(Width(sheet), 1),
                                          std::max<int32_t>(Height(sheet), 1));
  HGDIOBJ old_buffer = SelectObject(memory, buffer);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(memory, &sheet, white);
  DeleteObject(white);
  if (sheet_bitmap_) {
    CKL_WindowsDevice device(memory, false);
    device.SetDIBits(sheet_bitmap_.get(), 0, 0);
  }
  BitBlt(dc, 0, 0, Width(sheet), Height(sheet), memory, 0, 0, SRCCOPY);
  SelectObject(memory, old_buffer);
  DeleteObject(buffer);
  DeleteDC(memory);

  if (options_->printBorder) {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].onPreviewSheet || entries[i].IsBlank()) continue;
      const RECT placed = PlacedRect(static_cast<int32_t>(i));
      dialog_->DrawBorder(dc, placed.left, placed.top, placed.right, placed.bottom);
      if (!options_->arrange) break;
    }
  }

  SelectClipRgn(dc, nullptr);
  if (tiles && !tile_zoomed_ && (options_->tileColumns > 1 || options_->tileRows > 1)) {
    IntersectClipRect(dc, sheet.left, sheet.top, sheet.right, sheet.bottom);
    DrawTileOutlines(dc, sheet);
    SelectClipRgn(dc, nullptr);
  }
  HBRUSH frame = CreateSolidBrush(RGB(0x66, 0x66, 0x66));
  FrameRect(dc, &sheet, frame);
  DeleteObject(frame);
  EndPaint(hwnd, &paint);
}

void CReader_PrintPreviewPane::DrawTileOutlines(HDC dc, const RECT& sheet) {
  using creader_printpreviewpane::Height;
  using creader_printpreviewpane::Width;
  HPEN dotted = creader_printpreviewpane::DottedPen();
  struct Outline {
    int32_t column, row;
    COLORREF colour;
  };
  const Outline outlines[] = {
      {options_->selectedTileColumn, options_->selectedTileRow, RGB(0x60, 0x60, 0x60)},
      {options_->hoverTileColumn, options_->hoverTileRow, RGB(0x80, 0x80, 0x80)}};
  for (const Outline& outline : outlines) {
    if (outline.column < 0 || outline.row < 0) continue;
    const RECT tile = TileRect(outline.column, outline.row);
    creader_printpreviewpane::OutlineRect(dc, tile, dotted);
    RECT outer = tile;
    InflateRect(&outer, 1, 1);
    HPEN solid = CreatePen(PS_SOLID, 1, outline.colour);
    creader_printpreviewpane::OutlineRect(dc, outer, solid);
    DeleteObject(solid);
    ExcludeClipRect(dc, outer.left, outer.top, outer.right, outer.bottom);
  }
  int32_t ox = 0, oy = 0;
  PreviewOverlap(&ox, &oy);
  const int32_t columns = std::max(options_->tileColumns, 1);
  const int32_t rows = std::max(options_->tileRows, 1);
  HGDIOBJ old = SelectObject(dc, dotted);
  for (int32_t i = 1; i < columns; ++i) {
    const int32_t x = i * (Width(sheet) - ox) / columns;
    MoveToEx(dc, x, sheet.top, nullptr);
    LineTo(dc, x, sheet.bottom);
  }
  for (int32_t j = 1; j < rows; ++j) {
    const int32_t y = j * (Height(sheet) - oy) / rows;
    MoveToEx(dc, sheet.left, y, nullptr);
    LineTo(dc, sheet.right, y);
  }
  SelectObject(dc, old);
  DeleteObject(dotted);
}

// --- Tiles under the mouse ------------------------------------------------

void CReader_PrintPreviewPane::PreviewOverlap(int32_t* ox, int32_t* oy) const {
  const double points = Reader_PrintConvertUnit(options_->tileOverlap, Reader_PrintGetUnit(), 0) *
                        options_->previewScale;
  *ox = Reader_PrintToPixels(points * options_->previewDpiX / 72.0);
  *oy = Reader_PrintToPixels(points * options_->previewDpiY / 72.0);
}

void CReader_PrintPreviewPane::TileAt(POINT point, int32_t* column, int32_t* row) const {
  RECT sheet{0, 0, 0, 0};
  if (GetSafeHwnd()) ::GetClientRect(GetSafeHwnd(), &sheet);
  int32_t ox = 0, oy = 0;
  PreviewOverlap(&ox, &oy);
  const int32_t w = sheet.right - ox, h = sheet.bottom - oy;
  const int32_t columns = std::max(options_->tileColumns, 1);
  const int32_t rows = std::max(options_->tileRows, 1);
  *column = point.x < ox || w <= 0 ? 0 : static_cast<int32_t>(double(point.x - ox) / w * columns);
  *row = point.y < oy || h <= 0 ? 0 : static_cast<int32_t>(double(point.y - oy) / h * rows);
  *column = std::clamp(*column, 0, columns - 1);
  *row = std::clamp(*row, 0, rows - 1);
}

RECT CReader_PrintPreviewPane::TileRect(int32_t column, int32_t row) const {
  RECT sheet{0, 0, 0, 0};
  if (GetSafeHwnd()) ::GetClientRect(GetSafeHwnd(), &sheet);
  int32_t ox = 0, oy = 0;
  PreviewOverlap(&ox, &oy);
  const int32_t columns = std::max(options_->tileColumns, 1);
  const int32_t rows = std::max(options_->tileRows, 1);
  const int32_t w = sheet.right - ox, h = sheet.bottom - oy;
  RECT rect;
  rect.left = column * w / columns;
  rect.right = ox + (column + 1) * w / columns;
  rect.top = row * h / rows;
  rect.bottom = oy + (row + 1) * h / rows;
  return rect;
}

bool CReader_PrintPreviewPane::TileInteraction() const {
  return options_ && options_->scalingKind == creader_printpreviewpane::kTileMode &&
         !tile_zoomed_ && (options_->tileColumns != 1 || options_->tileRows != 1);
}

void CReader_PrintPreviewPane::InvalidateTiles(int32_t old_column, int32_t old_row, int32_t column,
                                               int32_t row) {
  RECT area{0, 0, 0, 0};
  if (old_column >= 0 && old_row >= 0) {
    area = TileRect(old_column, old_row);
    InflateRect(&area, 2, 2);
  }
  RECT now = TileRect(column, row);
  InflateRect(&now, 2, 2);
  RECT both{};
  UnionRect(&both, &area, &now);
  ::InvalidateRect(GetSafeHwnd(), &both, TRUE);
}

void CReader_PrintPreviewPane::OnMouseMoveAt(POINT point) {
  if (!mouse_tracked_) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    if (TrackMouseEvent(&track)) mouse_tracked_ = true;
  }
  if (!TileInteraction()) return;
  int32_t column = 0, row = 0;
  TileAt(point, &column, &row);
  const int32_t old_column = options_->hoverTileColumn, old_row = options_->hoverTileRow;
  options_->hoverTileColumn = column;
  options_->hoverTileRow = row;
  if (column != old_column || row != old_row) InvalidateTiles(old_column, old_row, column, row);
}

void CReader_PrintPreviewPane::OnMouseLeave() {
  mouse_tracked_ = false;
  if (options_ && options_->scalingKind == creader_printpreviewpane::kTileMode && !tile_zoomed_) {
    options_->hoverTileColumn = -1;
    options_->hoverTileRow = -1;
    ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
  }
}

void CReader_PrintPreviewPane::OnLeftPress(POINT point) {
  if (!TileInteraction()) return;
  int32_t column = 0, row = 0;
  TileAt(point, &column, &row);
  const int32_t old_column = options_->selectedTileColumn, old_row = options_->selectedTileRow;
  options_->selectedTileColumn = column;
  options_->selectedTileRow = row;
  if (column != old_column || row != old_row) InvalidateTiles(old_column, old_row, column, row);
  if (options_->rememberedTileColumns == 0 && options_->rememberedTileRows == 0) {
    options_->rememberedTileColumns = options_->tileColumns;
    options_->rememberedTileRows = options_->tileRows;
  }
}

void CReader_PrintPreviewPane::OnDoubleClick(POINT point) {
  if (!options_ || options_->scalingKind != creader_printpreviewpane::kTileMode) return;
  if (options_->tileColumns == 1 && options_->tileRows == 1) return;
  if (tile_zoomed_) {
    tile_zoomed_ = false;
  } else {
    int32_t column = 0, row = 0;
    TileAt(point, &column, &row);
    options_->selectedTileColumn = column;
    options_->selectedTileRow = row;
    options_->rememberedTileColumns = options_->tileColumns;
    options_->rememberedTileRows = options_->tileRows;
    tile_zoomed_ = true;
  }
  dialog_->RefreshPreview();
}

LRESULT CReader_PrintPreviewPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      if (options_ && options_->rangeKind == 1) {
        RECT sheet{};
        ::GetClientRect(GetSafeHwnd(), &sheet);
        FillRect(reinterpret_cast<HDC>(wParam), &sheet, back_brush_);
      }
      return 1;
    case WM_TIMER:
      if (wParam == kRenderTimer) {
        OnRenderTick();
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      OnMouseMoveAt(point);
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftPress(point);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(point);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_DESTROY:
      StopRendering();
      break;
    default:
      break;
  }
  return FwStatic::WindowProc(message, wParam, lParam);
}
