// The snapshot's two pictures: the bitmap rendered for the clipboard and the
// tinted, framed area on screen.
#include <algorithm>
#include <cstdlib>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_paint.h"
#include "tools/text/snapshot/creader_snapshottool.h"
#include "tools/text/snapshot/reader_snapshotgeometry.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace snapshotcopy {

constexpr int32_t kDefaultDpi = 96;
constexpr COLORREF kFrameColor = 0xC80000;
constexpr int kFrameWidth = 4;

// A setting stored as a string holding an integer; a number stored as such
// is taken too.
int32_t ReadNumber(CReader_SettingsStore* store, const char16_t* section, const char16_t* name) {
  if (!store) return 0;
  const CKL_WideString text = store->ReadString(section, name, u"");
  if (text.IsEmpty()) return static_cast<int32_t>(store->ReadInt(section, name, 0));
  return static_cast<int32_t>(
      std::strtol(static_cast<const char*>(text.UTF8Encode()), nullptr, 10));
}

void ScreenDpi(int32_t* x, int32_t* y) {
  *x = *y = kDefaultDpi;
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  if (const int dx = GetDeviceCaps(screen, LOGPIXELSX); dx > 0) *x = dx;
  if (const int dy = GetDeviceCaps(screen, LOGPIXELSY); dy > 0) *y = dy;
  ReleaseDC(nullptr, screen);
}

// The rendered pixels as a bitmap of the screen's format, or null.
HBITMAP CompatibleCopy(const CKL_Bitmap& bitmap) {
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  const int width = bitmap.GetWidth();
  const int height = bitmap.GetHeight();
  HBITMAP handle = CreateCompatibleBitmap(screen, width, height);
  if (handle) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitmap.GetBPP());
    info.bmiHeader.biCompression = BI_RGB;
    if (SetDIBits(screen, handle, 0, height, bitmap.GetBuffer(), &info, DIB_RGB_COLORS) != height) {
      DeleteObject(handle);
      handle = nullptr;
    }
  }
  ReleaseDC(nullptr, screen);
  return handle;
}

// The widgets of a dynamic XFA page drawn onto a white bitmap: the page has
// no content stream, only widgets that draw themselves.
bool RenderXFAPage(CXFA_PageView* xfa_page, CXFA_WidgetHandler* handler, const CKL_FloatRect& area,
                   double zoom, int32_t dpi_x, int32_t dpi_y, int32_t rotation,
                   CKL_Bitmap* bitmap) {
  float page_width = 0, page_height = 0;
  xfa_page->GetPageSize(page_width, page_height);
  int32_t device_width = 0, device_height = 0;
  if (!Reader_SnapshotDeviceSize(page_width, page_height, rotation, dpi_x, dpi_y, &device_width,
                                 &device_height))
    return false;
  CKL_Matrix to_device;
  xfa_page->GetDisplayMatrix(to_device, KL_RECT{0, 0, device_width, device_height}, rotation);
  // The area is taken in whole points.
  const int32_t left = static_cast<int32_t>(area.left);
  const int32_t bottom = static_cast<int32_t>(area.bottom);
  const int32_t width = static_cast<int32_t>(area.right - area.left);
  const int32_t height = static_cast<int32_t>(area.top - area.bottom);
  const CKL_FloatRect whole(static_cast<float>(left), static_cast<float>(left + width),
                            static_cast<float>(bottom), static_cast<float>(bottom + height));
  Reader_SnapshotBounds bounds;
  if (!Reader_SnapshotPixelBounds(to_device, whole, static_cast<KL_FLOAT>(zoom), &bounds))
    return false;
  const double zoomed_width = device_width * zoom;
  const double zoomed_height = device_height * zoom;
  if (zoomed_width > 2147483647.0 || zoomed_height > 2147483647.0) return false;
  CKL_Matrix matrix;
  xfa_page->GetDisplayMatrix(
      matrix,
      KL_RECT{-bounds.left, -bounds.top, static_cast<int32_t>(zoomed_width) - bounds.left,
              static_cast<int32_t>(zoomed_height) - bounds.top},
      rotation);
  if (!bitmap->Create(bounds.width, bounds.height, KL_DIB_Rgb)) return false;
  bitmap->Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  if (!device.Attach(bitmap, 0, false, nullptr, false)) return false;
  CKL_Graphics graphics;
  if (graphics.Create(&device, true) != CKL_Graphics::kOk) return false;
  CXFA_WidgetIterator* widgets = xfa_page->CreateWidgetIterator(2, 0xF11);
  if (!widgets) return true;
  while (CXFA_Widget* widget = widgets->MoveToNext())
    handler->RenderWidget(widget, &graphics, &matrix, 0, rotation * 90);
  widgets->Release();
  return true;
}

bool ToClipboard(HBITMAP handle) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  const bool given = SetClipboardData(CF_BITMAP, handle) != nullptr;
  CloseClipboard();
  return given;
}

}  // namespace snapshotcopy

bool CReader_SnapshotTool::CopyArea(CReader_PageView* pv, const CKL_FloatRect& area, bool fixed,
                                    int32_t dpi) {
  if (!pv || !(area.left < area.right) || !(area.bottom < area.top)) return false;
  CReader_Page* reader_page = pv->GetPage();
  CXFA_PageView* xfa_page =
      reader_page && reader_page->IsDynamicXFA() ? reader_page->GetXFAPage() : nullptr;
  CPDF_Page* page = xfa_page ? nullptr : pv->GetCorePage();
  if (!page && !xfa_page) return false;

  int32_t dpi_x = dpi, dpi_y = dpi;
  double zoom = 1.0;
  if (!fixed) {
    snapshotcopy::ScreenDpi(&dpi_x, &dpi_y);
    zoom = pv->GetZoom();
  }
  if (dpi_x <= 0 || dpi_y <= 0 || !(zoom > 0)) return false;
  CReader_DocView* view = pv->GetDocView();
  const int32_t rotation = view ? ((view->GetRotation() % 4) + 4) % 4 : 0;
  if (xfa_page) {
    CReader_Document* document = reader_page->GetDocument();
    auto* xfa_view = document ? static_cast<CXFA_DocView*>(document->GetXFADocView()) : nullptr;
    CXFA_WidgetHandler* handler = xfa_view ? xfa_view->GetWidgetHandler() : nullptr;
    CKL_Bitmap bitmap;
    if (!handler || !snapshotcopy::RenderXFAPage(xfa_page, handler, area, zoom, dpi_x, dpi_y,
                                                 rotation, &bitmap))
      return false;
    HBITMAP handle = snapshotcopy::CompatibleCopy(bitmap);
    if (!handle) return false;
    if (!snapshotcopy::ToClipboard(handle)) {
      DeleteObject(handle);
      return false;
    }
    return true;
  }
  int32_t device_width = 0, device_height = 0;
  if (!Reader_SnapshotDeviceSize(page->GetPageWidth(), page->GetPageHeight(), rotation, dpi_x,
                                 dpi_y, &device_width, &device_height))
    return false;
  CKL_Matrix to_device;
  page->PageToDeviceMatrix(to_device, 0, 0, device_width, device_height, rotation);
  Reader_SnapshotBounds bounds;
  if (!Reader_SnapshotPixelBounds(to_device, area, static_cast<KL_FLOAT>(zoom), &bounds))
    return false;
  const double zoomed_width = device_width * zoom;
  const double zoomed_height = device_height * zoom;
  if (zoomed_width > 2147483647.0 || zoomed_height > 2147483647.0) return false;
  CKL_Matrix matrix;
  page->PageToDeviceMatrix(matrix, -bounds.left, -bounds.top, static_cast<int32_t>(zoomed_width),
                           static_cast<int32_t>(zoomed_height), rotation);

  // The window may not have parsed the page yet (or only begun to).
  if (page->GetParseState() == CPDF_Page::kNotParsed)
    page->ParseAll(nullptr);
  else if (!page->IsParsed())
    page->ResumeParse(nullptr);

  CKL_Bitmap bitmap;
  if (!bitmap.Create(bounds.width, bounds.height, KL_DIB_Rgb)) return false;
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice target;
  if (!target.Attach(&bitmap, 0, false, nullptr, false)) return false;
  CPDF_RenderSettings settings;
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (snapshotcopy::ReadNumber(store, u"Preferences\\Display", u"bUseClearType") != 1)
    settings.flags_ &= ~CPDF_RenderSettings::kClearType;
  CPDF_RenderLayerList context;
  context.BindPage(page, 0);
  context.AddLayer(page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &target, &settings, nullptr);
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);
  if (renderer.GetState() == CPDF_StepRenderer::kFailed) return false;
  CPDF_AnnotList annots(page);
  annots.DisplayAnnots(page, &target, &matrix, true, &settings);

  HBITMAP handle = snapshotcopy::CompatibleCopy(bitmap);
  if (!handle) return false;
  if (!snapshotcopy::ToClipboard(handle)) {
    DeleteObject(handle);
    return false;
  }
  return true;
}

bool CReader_SnapshotTool::CopyCurrent() {
  if (!SelectionAlive() || !(selection_.left < selection_.right) ||
      !(selection_.bottom < selection_.top))
    return false;
  // Read again before every copy: another program may have changed them.
  CReader_SettingsStore* store = app_->GetSettingsStore();
  const bool fixed = snapshotcopy::ReadNumber(store, u"SnapShot", u"UseFixedSnapShotDpi") != 0;
  const int32_t dpi = snapshotcopy::ReadNumber(store, u"SnapShot", u"FixedSnapShotDpi");
  return CopyArea(page_view_, selection_, fixed, dpi);
}

void CReader_SnapshotTool::PaintSelection(CReader_PageView* pv, HDC dc) {
  IReader_PageWindow* window = pv ? pv->GetPageWindow() : nullptr;
  if (!window || !dc || !(selection_.left < selection_.right) ||
      !(selection_.bottom < selection_.top))
    return;
  KL_RECT device{};
  pv->PageRectToDevice(selection_, &device);
  const KL_RECT client = window->GetClientRect();
  const RECT area{std::min(device.left, device.right), std::min(device.top, device.bottom),
                  std::max(device.left, device.right), std::max(device.top, device.bottom)};
  const RECT shown{std::max(area.left, client.left), std::max(area.top, client.top),
                   std::min(area.right, client.right), std::min(area.bottom, client.bottom)};
  const int width = shown.right - shown.left;
  const int height = shown.bottom - shown.top;
  if (width > 0 && height > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP section =
        memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (section && bits) {
      HGDIOBJ old = SelectObject(memory, section);
      BitBlt(memory, 0, 0, width, height, dc, shown.left, shown.top, SRCCOPY);
      GdiFlush();
      const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
      Reader_SnapshotTint(static_cast<uint8_t*>(bits), width, height, stride);
      BitBlt(dc, shown.left, shown.top, width, height, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
    }
    if (section) DeleteObject(section);
    if (memory) DeleteDC(memory);
  }
  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
  const RECT frame{area.left - snapshotcopy::kFrameWidth, area.top - snapshotcopy::kFrameWidth,
                   area.right + snapshotcopy::kFrameWidth, area.bottom + snapshotcopy::kFrameWidth};
  HBRUSH brush = CreateSolidBrush(snapshotcopy::kFrameColor);
  FillRect(dc, &frame, brush);
  DeleteObject(brush);
  RestoreDC(dc, saved);
}
