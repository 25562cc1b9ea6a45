// Drawing one page entry on the printer: the page content and its
// annotations through the graphics engine, pages with transparency in
// bands, and the border, tile label and cut marks through GDI.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "app/core/config/creader_preferences.h"
#include "app/objects/ui/creader_printsource.h"
#include "app/objects/ui/ireader_printhandler.h"
#include "base/ckl_matrix.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/kl_logfont.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_colorstate.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/cpdf_textstate.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_time.h"
#include "platform/win/win_system.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printoptions.h"
#include "print/render/creader_printrunner.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace printdraw_impl {

// Asks for a pause once 70 ms have passed since it was made.
class StepBudget final : public IKL_PauseCheck {
 public:
  StepBudget() : start_(GetTickCount()) {}
  KL_BOOL ShouldPause() override { return GetTickCount() - start_ > 70 ? 1 : 0; }

 private:
  DWORD start_;
};

// The page widgets of a printed XFA page: in layout order, those the
// filter lets print; drawn with the print flag.
constexpr int32_t kXFALayoutOrder = 2;
constexpr uint32_t kXFAPrintedWidgets = 0xF11;
constexpr uint32_t kXFAPrintFlag = 32;

}  // namespace printdraw_impl

void CReader_PrintRunner::DrawLayers(HDC dc, CPDF_Page* page, int32_t left, int32_t top,
                                     int32_t width, int32_t height, int32_t rotation, bool banded,
                                     int32_t band_top, int32_t band_rows, const RECT* band_clip) {
  CKL_WindowsDevice device(dc, false);
  CPDF_RenderSettings settings;
  settings.flags_ = CPDF_Annotation::kPrintRenderFlag;
  // "Print text as a graphic": glyphs as paths, no font substitution.
  if (Reader_GetPreferences().bPrintUseGraphics)
    settings.flags_ |= CPDF_RenderSettings::kNoNativeText;
  if (options_->gray) {
    settings.color_mode_ = CPDF_RenderSettings::kGray;
    settings.back_color_ = 0xFFFFFFFF;
    settings.fore_color_ = 0xFF000000;
  }
  settings.oc_context_ = options_->printOCContext.get();
  CKL_Matrix matrix;
  page->PageToDeviceMatrix(matrix, left, banded ? top - band_top : top, width, height, rotation);
  CPDF_RenderLayerList context;
  context.BindPage(page, 1);
  if (options_->printWhat == 0 || options_->printWhat == 1) context.AddLayer(page, &matrix);
  std::unique_ptr<CPDF_AnnotList> annots;
  if (options_->printWhat == 1 || options_->printWhat == 2) {
    annots = std::make_unique<CPDF_AnnotList>(page);
    annots->DisplayAnnotsPass(page, &device, &context, true, &matrix,
                              CPDF_AnnotList::kNonWidgets | CPDF_AnnotList::kWidgets, &settings,
                              nullptr);
  }
  std::unique_ptr<CKL_BitmapDevice> band;
  CKL_RenderDevice* target = &device;
  if (banded) {
    band = std::make_unique<CKL_BitmapDevice>();
    const KL_INT32 format = device.GetDeviceClass() == 2 ? KL_DIB_Rgb : KL_DIB_Argb;
    if (!band->Create(std::max(options_->physicalWidth, 1), band_rows, format, 0, nullptr)) return;
    band->GetBitmap()->Clear(0xFFFFFFFF);
    target = band.get();
  } else {
    device.SaveState();
    KL_RECT clip{left, top, left + width, top + height};
    device.SetClipRect(clip);
  }
  target->StartRendering();
  CPDF_StepRenderer renderer;
  {
    printdraw_impl::StepBudget budget;
    renderer.Begin(&context, target, &settings, &budget);
  }
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued && !IsCancelled()) {
    printdraw_impl::StepBudget budget;
    renderer.Step(&budget);
  }
  target->EndRendering();
  if (!banded) {
    device.RestoreState(false);
    return;
  }
  // The band covers the paper's whole width; only the page's own
  // rectangle (within the sheet's clip) may reach the printer, or a page
  // using transparency would paint white over its neighbours.
  device.SaveState();
  KL_RECT clip{band_clip->left, band_clip->top, band_clip->right, band_clip->bottom};
  device.SetClipRect(clip);
  device.SetDIBits(band->GetBitmap(), 0, band_top);
  device.RestoreState(false);
}

int32_t CReader_PrintRunner::DrawPage(HDC dc, int32_t left, int32_t top, int32_t right,
                                      int32_t bottom, int32_t page_index, int32_t rotation) {
  if (!document_ || !options_) return 0;
  if (document_->IsDynamicXFA())
    return DrawXFAPage(dc, left, top, right, bottom, page_index, rotation);
  CPDF_Page* page = document_->GetPage(page_index);
  if (!page) return 0;
  KL_ScopedLock lock(page->GetLock());
  const int64_t width = static_cast<int64_t>(right) - left;
  const int64_t height = static_cast<int64_t>(bottom) - top;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return 1;
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  if (!(page->transparency_ & CPDF_PageObjectList::kTransparencyGroup)) {
    DrawLayers(dc, page, left, top, w, h, rotation, false, 0, 0, nullptr);
    return 1;
  }
  RECT clip{left, top, right, bottom};
  if (has_sheet_clip_) {
    clip.left = std::max(clip.left, sheet_clip_.left);
    clip.top = std::max(clip.top, sheet_clip_.top);
    clip.right = std::min(clip.right, sheet_clip_.right);
    clip.bottom = std::min(clip.bottom, sheet_clip_.bottom);
  }
  const int32_t paper = options_->physicalHeight;
  const int32_t bands = paper > 0 ? (paper + kBandRows - 1) / kBandRows : 1;
  for (int32_t k = 1; k <= bands && !IsCancelled(); ++k) {
    const int32_t band_top = kBandRows * (k - 1);
    const int32_t rows = bands == 1   ? kBandRows
                         : k == bands ? paper - kBandRows * (bands - 1)
                                      : kBandRows;
    DrawLayers(dc, page, left, top, w, h, rotation, true, band_top, rows, &clip);
    if (sink_) sink_->OnBandPrinted(k, bands);
  }
  return 1;
}

// A dynamic form's page is its widgets, drawn by the engine as on paper:
// no annotations, stamps or bands.
int32_t CReader_PrintRunner::DrawXFAPage(HDC dc, int32_t left, int32_t top, int32_t right,
                                         int32_t bottom, int32_t page_index, int32_t rotation) {
  auto* xfa_page = static_cast<CXFA_PageView*>(document_->GetXFAPage(page_index));
  auto* view = static_cast<CXFA_DocView*>(document_->GetXFADocView());
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  if (!xfa_page || !handler) return 0;
  CKL_WindowsDevice device(dc, false);
  CKL_Matrix matrix;
  xfa_page->GetDisplayMatrix(matrix, KL_RECT{left, top, right, bottom}, rotation);
  device.SaveState();
  {
    CKL_Graphics graphics;
    graphics.Create(&device, true);
    if (CXFA_WidgetIterator* widgets = xfa_page->CreateWidgetIterator(
            printdraw_impl::kXFALayoutOrder, printdraw_impl::kXFAPrintedWidgets)) {
      while (CXFA_Widget* widget = widgets->MoveToNext())
        handler->RenderWidget(widget, &graphics, &matrix, printdraw_impl::kXFAPrintFlag,
                              rotation * 90);
      widgets->Release();
    }
  }
  device.RestoreState(false);
  return 1;
}

void CReader_PrintRunner::AddStamps(const RECT& placement, CReader_PrintPageEntry* entry,
                                    int32_t page_index) {
  if (!source_ || !document_ || !entry || document_->IsDynamicXFA()) return;
  IReader_PrintHandler* handler = document_->FindPrintHandler();
  CReader_PrintDocument::CacheEntry* cached = document_->GetCacheEntry(page_index);
  if (!handler || !cached || cached->stamped) return;
  CPDF_Page* page = document_->GetPage(page_index);
  CPDF_Document* pdf = document_->GetDocument();
  if (!page || !pdf) return;
  // The stamps go into the cached page once, shared by preview and print.
  cached->stamped = true;
  CReader_DocumentRef* ref = source_->OpenDocumentRef();
  IReader_Document* identity = ref ? ref->GetDocument() : nullptr;
  if (ref) ref->Release();
  const int32_t width = placement.right - placement.left;
  const int32_t height = placement.bottom - placement.top;
  CKL_Matrix page_matrix;
  page->PageToDeviceMatrix(page_matrix, placement.left, placement.top, width, height,
                           entry->rotation);
  CKL_Matrix to_page;
  to_page.SetReverse(page_matrix);
  KL_ScopedLock lock(page->GetLock());
  const int32_t images = handler->CountImageStamps(identity, page_index);
  for (int32_t i = 0; i < images; ++i) {
    CKL_Bitmap* bitmap = nullptr;
    CReader_StampPlacement where;
    if (!handler->GetImageStamp(identity, page_index, placement.left, placement.right, width,
                                height, i, &bitmap, &where) ||
        !bitmap)
      continue;
    // The bitmap becomes an image XObject of the document, which keeps it.
    CPDF_Image made(pdf);
    made.SetFromBitmap(bitmap, 0);
    CPDF_Image* image = pdf->GetImage(made.GetStream());
    if (!image) continue;
    auto object = std::make_unique<CPDF_ImageObject>();
    object->image_ = image;
    KL_FLOAT x = where.x, y = where.y;
    to_page.TransformPoint(x, y);
    object->matrix_ = CKL_Matrix(where.a, where.b, where.c, where.d, x, y);
    object->UpdateBounds();
    object->graph_state_.New();
    object->ResetColorState();
    if (CPDF_ExtGStateParams* general = object->general_state_.New()) {
      general->fill_alpha_ = where.opacity;
      general->stroke_alpha_ = where.opacity;
    }
    page->InsertBefore(page->GetFirstObjectPosition(), object.release());
  }
  const int32_t texts = handler->CountTextStamps(identity, page_index);
  for (int32_t i = 0; i < texts; ++i) {
    CKL_ByteString text;
    CReader_StampPlacement where;
    uint32_t colour = 0;
    LOGFONTW font{};
    if (!handler->GetTextStamp(identity, page_index, placement.left, placement.right, width, height,
                               i, &text, &where, &colour, &font) ||
        text.IsEmpty())
      continue;
    KL_LOGFONTW request;
    request.weight = font.lfWeight > 0 ? font.lfWeight : 400;
    request.italic = font.lfItalic;
    request.charset = font.lfCharSet;
    request.pitch_family = font.lfPitchAndFamily;
    for (int k = 0; k < KL_LOGFONTW::kMaxFaceName && font.lfFaceName[k]; ++k)
      request.face_name[k] = font.lfFaceName[k];
    CPDF_Font* pdf_font = request.face_name[0] ? pdf->AddGdiFontW(request, false, false) : nullptr;
    if (!pdf_font) pdf_font = pdf->AddBuiltinType1Font(CKL_ByteString("Helvetica"), nullptr);
    if (!pdf_font) continue;
    auto object = std::make_unique<CPDF_TextObject>();
    CPDF_TextState state;
    if (CPDF_TextStateParams* params = state.New()) {
      params->font_ = pdf_font;
      params->font_size_ = 50;
      params->matrix_[0] = where.a;
      params->matrix_[1] = where.c;
      params->matrix_[2] = where.b;
      params->matrix_[3] = where.d;
    }
    object->SetTextParams(state);
    object->graph_state_.New();
    if (CPDF_ColorParams* colours = object->color_state_.New()) {
      colours->SetDefault();
      const KL_FLOAT rgb[3] = {(colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                               ((colour >> 16) & 0xFF) / 255.0f};
      CPDF_ColorSpace* space = CPDF_ColorSpace::LoadByName("DeviceRGB");
      colours->SetFill(space, rgb, 3);
      colours->SetStroke(space, rgb, 3);
    }
    if (CPDF_ExtGStateParams* general = object->general_state_.New()) {
      general->fill_alpha_ = where.opacity;
      general->stroke_alpha_ = where.opacity;
    }
    object->SetSegmentText(&text, nullptr, 1);
    KL_FLOAT x = where.x, y = where.y;
    to_page.TransformPoint(x, y);
    object->MoveTo(x, y);
    // Beneath the page's own content.
    page->InsertBefore(page->GetFirstObjectPosition(), object.release());
  }
}

int32_t CReader_PrintRunner::DrawBorder(HDC dc, int32_t left, int32_t top, int32_t right,
                                        int32_t bottom) {
  if (!options_->printBorder) return 0;
  if (left <= 0) left = 1;
  if (top <= 0) top = 1;
  if (right >= options_->physicalWidth - 2 * options_->physicalOffsetX) --right;
  if (bottom >= options_->physicalHeight - 2 * options_->physicalOffsetY) --bottom;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  POINT points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  Polyline(dc, points, 5);
  SelectObject(dc, old);
  DeleteObject(pen);
  return 1;
}

int32_t CReader_PrintRunner::DrawTileLabel(HDC dc, int32_t column, int32_t row, int32_t entry_index,
                                           const CKL_WideString& path) {
  if (!options_->tileLabels) return 0;
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = options_->tileLabelFont ? SelectObject(dc, options_->tileLabelFont) : nullptr;
  const int old_mode = GetMapMode(dc);
  SetMapMode(dc, MM_ANISOTROPIC);
  const int screen_x = std::max(GetSystemMetrics(SM_CXSCREEN), 1);
  const int screen_y = std::max(GetSystemMetrics(SM_CYSCREEN), 1);
  SetWindowExtEx(dc, screen_x, screen_y, nullptr);
  const int view_x = screen_x * options_->dpiX / 96 * 2 / 3;
  const int view_y = screen_y * options_->dpiY / 96 * 2 / 3;
  SetViewportExtEx(dc, view_x, view_y, nullptr);
  int start = 0;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path.GetAt(i) == u'/' || path.GetAt(i) == u'\\') start = i + 1;
  const CKL_ByteString name = path.Mid(start).UTF8Encode();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[512];
  std::snprintf(text, sizeof text, "(%d,%d) -%d- %s %d-%d-%d %d:%d:%d", column + 1, row + 1,
                entry_index + 1, static_cast<const char*>(name), local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  const CKL_WideString label = CKL_WideString::FromUTF8(text);
  const double factor_x = view_x > 0 ? static_cast<double>(view_x) / screen_x : 1;
  const double factor_y = view_y > 0 ? static_cast<double>(view_y) / screen_y : 1;
  const double overlap = Reader_PrintConvertUnit(options_->tileOverlap, Reader_PrintGetUnit(), 0) *
                         options_->dpiX / 72.0;
  TextOutW(dc, Reader_PrintToPixels((options_->dpiX * 0.2 + std::trunc(overlap)) / factor_x),
           Reader_PrintToPixels(options_->dpiY * 0.02 / factor_y), label, label.GetLength());
  SetMapMode(dc, old_mode);
  if (old_font) SelectObject(dc, old_font);
  return 1;
}

int32_t CReader_PrintRunner::DrawCutMarks(HDC dc, const CReader_PrintPageEntry* entry,
                                          int32_t tile_sheet) {
  (void)entry;
  (void)tile_sheet;
  if (!options_->tileCutMarks) return 0;
  const int32_t mx = static_cast<int32_t>(options_->dpiX * 0.2) - 1;
  const int32_t my = static_cast<int32_t>(options_->dpiY * 0.2) - 1;
  const int32_t w = options_->physicalWidth - 2 * options_->physicalOffsetX;
  const int32_t h = options_->physicalHeight - 2 * options_->physicalOffsetY;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT corners[4][3] = {{{0, my}, {mx, my}, {mx, 0}},
                               {{w, my}, {w - mx, my}, {w - mx, 0}},
                               {{w, h - my}, {w - mx, h - my}, {w - mx, h}},
                               {{0, h - my}, {mx, h - my}, {mx, h}}};
  for (const auto& corner : corners) Polyline(dc, corner, 3);
  SelectObject(dc, old);
  DeleteObject(pen);
  return 1;
}
