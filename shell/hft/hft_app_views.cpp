// Categories 31, 32, 33 and 145: the document views of open documents and
// the page window behind each (navigation, layout, zoom, conversions,
// invalidation and drawing straight on the window), the page views with
// their matrices and conversions, the text selection model and the view
// extension. Every entry answers 0, null or nothing for a null handle or a
// view without a page window.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "app/hft/hft_table_app.h"
#include "app/hft/internal/hft_objects.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/document/reader_docservices.h"
#include "app/objects/tools/ireader_textselecttool.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/kl_blendimage.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "shell/hft/hft_viewextension.h"
#include "shell/hft/internal/hft_app_support.h"

namespace hft_views {

CReader_DocView* View(HFT_DocView view) { return reinterpret_cast<CReader_DocView*>(view); }
CReader_PageView* PV(HFT_PageView page_view) {
  return reinterpret_cast<CReader_PageView*>(page_view);
}
HFT_PageView ToPV(CReader_PageView* page_view) { return reinterpret_cast<HFT_PageView>(page_view); }

IReader_PageWindow* Window(HFT_DocView view) {
  CReader_DocView* v = View(view);
  return v ? v->GetPageWindow() : nullptr;
}

// Shows the window's current page again after a layout or zoom change.
int32_t ShowCurrentPage(CReader_DocView* view) {
  IReader_ViewHost* host = view ? view->GetViewHost() : nullptr;
  IReader_PageWindow* window = view ? view->GetPageWindow() : nullptr;
  if (!host || !window) return 0;
  host->GoToPage(window->GetCurrentPage(), nullptr);
  return 1;
}

HFT_IntRect ToInt(const KL_RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// 31/27's record: what GetDC gave, released with 31/28.
struct DCRecord {
  HWND window;
  HDC dc;
};

// Reads the window's pixels under `rect` into a 24-bit image (blue, green,
// red; rows top first, each padded to 4 bytes), or false.
bool ReadPixels(HDC dc, const RECT& rect, std::vector<uint8_t>* pixels, int32_t* pitch,
                HDC* memory_dc, HBITMAP* bitmap, uint8_t** bits) {
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* data = nullptr;
  *memory_dc = CreateCompatibleDC(dc);
  if (!*memory_dc) return false;
  *bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &data, nullptr, 0);
  if (!*bitmap || !data) {
    if (*bitmap) DeleteObject(*bitmap);
    DeleteDC(*memory_dc);
    return false;
  }
  SelectObject(*memory_dc, *bitmap);
  BitBlt(*memory_dc, 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  *pitch = (width * 3 + 3) & ~3;
  *bits = static_cast<uint8_t*>(data);
  (void)pixels;
  return true;
}

}  // namespace hft_views

// Category 31: document views.

HFT_ReaderDocument HFT_DocView_GetDocument(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? reinterpret_cast<HFT_ReaderDocument>(v->GetDocument()) : nullptr;
}

int32_t HFT_DocView_GetPageCount(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  CReader_Document* document = v ? v->GetDocument() : nullptr;
  return document ? document->GetPageCount() : 0;
}

HFT_PageView HFT_DocView_GetPageView(HFT_DocView view, int32_t index) {
  CReader_DocView* v = hft_views::View(view);
  if (!v || index < 0 || index >= HFT_DocView_GetPageCount(view)) return nullptr;
  return hft_views::ToPV(v->GetPageView(index));
}

HFT_PageView HFT_DocView_GetPageViewAt(HFT_DocView view, int32_t x, int32_t y) {
  CReader_DocView* v = hft_views::View(view);
  return v ? hft_views::ToPV(v->GetPageViewAtPoint(x, y)) : nullptr;
}

int32_t HFT_DocView_GetVisiblePageCount(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? v->GetVisiblePageViewCount() : 0;
}

HFT_PageView HFT_DocView_GetVisiblePageView(HFT_DocView view, int32_t n) {
  CReader_DocView* v = hft_views::View(view);
  return v ? hft_views::ToPV(v->GetVisiblePageView(n)) : nullptr;
}

KL_BOOL HFT_DocView_ShowPage(HFT_DocView view, int32_t index) {
  CReader_DocView* v = hft_views::View(view);
  IReader_ViewHost* host = v ? v->GetViewHost() : nullptr;
  if (!host || !HFT_DocView_GetPageView(view, index)) return 0;
  host->GoToPage(index, nullptr);
  return 1;
}

KL_BOOL HFT_DocView_GoToPage(HFT_DocView view, int32_t page, int32_t x, int32_t y) {
  CReader_DocView* v = hft_views::View(view);
  if (!v) return 0;
  v->ShowPagePosition(page, static_cast<float>(x), static_cast<float>(y));
  return 1;
}

KL_BOOL HFT_DocView_ZoomToRect(HFT_DocView view, int32_t page, int32_t a, int32_t b, int32_t c,
                               int32_t d) {
  CReader_DocView* v = hft_views::View(view);
  if (!v) return 0;
  // The plug-in gives left, bottom, right, top; the view takes left,
  // right, bottom, top.
  return v->ZoomToRect(page, static_cast<float>(a), static_cast<float>(c), static_cast<float>(b),
                       static_cast<float>(d));
}

HFT_PageView HFT_DocView_GetCurrentPageView(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? hft_views::ToPV(v->GetCurrentPageView()) : nullptr;
}

int32_t HFT_DocView_GetCurrentPage(HFT_DocView view) {
  IReader_PageWindow* window = hft_views::Window(view);
  return window ? window->GetCurrentPage() : 0;
}

void HFT_DocView_SetZoomValue(HFT_DocView view, int32_t value) {
  IReader_PageWindow* window = hft_views::Window(view);
  if (!window) return;
  window->ZoomStep(value);
  hft_views::ShowCurrentPage(hft_views::View(view));
}

int32_t HFT_DocView_GetLayoutMode(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? v->GetPageLayout() : 0;
}

int32_t HFT_DocView_SetLayoutMode(HFT_DocView view, int32_t mode) {
  CReader_DocView* v = hft_views::View(view);
  if (!v || mode < 0 || mode > 3) return 0;
  v->SetLayoutPosition(mode);
  return hft_views::ShowCurrentPage(v);
}

float HFT_DocView_GetZoom(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? static_cast<float>(v->GetZoom()) : 0.0f;
}

int32_t HFT_DocView_GetZoomKind(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  const int32_t kind = v ? v->GetZoomKind() : 0;
  return kind >= 1 && kind <= 6 ? kind : 0;
}

int32_t HFT_DocView_SetZoom(HFT_DocView view, int32_t kind, float factor) {
  CReader_DocView* v = hft_views::View(view);
  if (!v) return 0;
  const double widened = factor;
  return v->SetZoom(kind >= 1 && kind <= 6 ? kind : 0, static_cast<float>(widened), 0, 0);
}

int32_t HFT_DocView_GoBack(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? v->GoToPreviousPage() : 0;
}

int32_t HFT_DocView_GoForward(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? v->GoToNextPage() : 0;
}

void HFT_DocView_Reserved(HFT_DocView) {}

int32_t HFT_DocView_SetValue(HFT_DocView view, const int32_t* value) {
  CReader_DocView* v = hft_views::View(view);
  if (!v || !value) return 0;
  v->SetStoredValue(*value);
  return 1;
}

HFT_Point32 HFT_DocView_DeviceToPagePoint(HFT_DocView view, int32_t x, int32_t y) {
  HFT_Point32 point{0, 0};
  CReader_DocView* v = hft_views::View(view);
  CReader_PageView* page_view = v ? v->GetPageViewAtPoint(x, y) : nullptr;
  if (!page_view) return point;
  float px = 0, py = 0;
  page_view->DeviceToPage(x, y, &px, &py);
  point.x = static_cast<int32_t>(px);
  point.y = static_cast<int32_t>(py);
  return point;
}

void HFT_DocView_GetScrollPosition(HFT_DocView view, int32_t* x, int32_t* y) {
  IReader_PageWindow* window = hft_views::Window(view);
  if (!window) return;
  // A scroll by nothing answers where the layout stands.
  const POINT position = window->ScrollBy(0, 0);
  if (x) *x = position.x;
  if (y) *y = position.y;
}

void HFT_DocView_Invalidate(HFT_DocView view) {
  IReader_PageWindow* window = hft_views::Window(view);
  if (!window) return;
  window->ResetPageRendering(-1);
  window->InvalidateRect(window->GetClientRect(), 1);
}

void HFT_DocView_InvalidateRect(HFT_DocView view, int32_t left, int32_t top, int32_t right,
                                int32_t bottom) {
  IReader_PageWindow* window = hft_views::Window(view);
  if (!window) return;
  window->ResetPageRendering(-1);
  window->InvalidateRect(KL_RECT{left, top, right, bottom}, 1);
}

void HFT_DocView_FillRect(HFT_DocView view, int32_t left, int32_t top, int32_t right,
                          int32_t bottom, uint32_t color, KL_BOOL translucent) {
  IReader_PageWindow* window = hft_views::Window(view);
  HWND hwnd = window ? window->GetWindowHandle() : nullptr;
  if (!hwnd || right <= left || bottom <= top) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  const COLORREF rgb = color & 0x00FFFFFF;
  if (!translucent) {
    HBRUSH brush = CreateSolidBrush(rgb);
    HPEN pen = CreatePen(PS_SOLID, 1, rgb);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
  } else {
    const RECT rect{left, top, right, bottom};
    HDC memory_dc = nullptr;
    HBITMAP bitmap = nullptr;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (hft_views::ReadPixels(dc, rect, nullptr, &pitch, &memory_dc, &bitmap, &bits)) {
      KL_BlendImage24(bits, right - left, bottom - top, pitch, rgb,
                      static_cast<int32_t>(color >> 24));
      BitBlt(dc, left, top, right - left, bottom - top, memory_dc, 0, 0, SRCCOPY);
      DeleteDC(memory_dc);
      DeleteObject(bitmap);
    }
  }
  ReleaseDC(hwnd, dc);
}

void HFT_DocView_TrackPopupMenu(HFT_DocView view, int32_t x, int32_t y, void* menu) {
  IReader_PageWindow* window = hft_views::Window(view);
  HWND hwnd = window ? window->GetWindowHandle() : nullptr;
  if (!hwnd || !menu) return;
  POINT point{x, y};
  ClientToScreen(hwnd, &point);
  TrackPopupMenu(static_cast<HMENU>(menu), TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0,
                 hwnd, nullptr);
}

void* HFT_DocView_GetDC(HFT_DocView view) {
  IReader_PageWindow* window = hft_views::Window(view);
  HWND hwnd = window ? window->GetWindowHandle() : nullptr;
  if (!hwnd) return nullptr;
  auto* record = hft_objects::New<hft_views::DCRecord>(hft_views::DCRecord{hwnd, GetDC(hwnd)});
  if (record && !record->dc) {
    hft_objects::Delete(record);
    return nullptr;
  }
  return record;
}

KL_BOOL HFT_DocView_ReleaseDC(HFT_DocView view, void* record) {
  if (!hft_views::Window(view) || !record) return 0;
  auto* dc = static_cast<hft_views::DCRecord*>(record);
  ReleaseDC(dc->window, dc->dc);
  hft_objects::Delete(dc);
  return 1;
}

int32_t HFT_DocView_GetValue2(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? v->GetViewFlag() : 0;
}

HFT_Bitmap HFT_DocView_CaptureBitmap(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  IReader_PageWindow* window = hft_views::Window(view);
  HWND hwnd = window ? window->GetWindowHandle() : nullptr;
  CReader_PageView* page_view = v ? v->GetCurrentPageView() : nullptr;
  if (!hwnd || !page_view) return nullptr;
  // The current page's image as the window shows it, cut to the client
  // area.
  KL_RECT page{};
  page_view->GetPageRect(&page);
  const KL_RECT client = window->GetClientRect();
  RECT rect{std::max(page.left, client.left), std::max(page.top, client.top),
            std::min(page.right, client.right), std::min(page.bottom, client.bottom)};
  if (rect.right <= rect.left || rect.bottom <= rect.top) return nullptr;
  HDC dc = GetDC(hwnd);
  if (!dc) return nullptr;
  HDC memory_dc = nullptr;
  HBITMAP bitmap = nullptr;
  uint8_t* bits = nullptr;
  int32_t pitch = 0;
  CKL_Bitmap* result = nullptr;
  if (hft_views::ReadPixels(dc, rect, nullptr, &pitch, &memory_dc, &bitmap, &bits)) {
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    result = new CKL_Bitmap;
    if (result && result->Create(width, height, KL_DIB_Rgb, nullptr, 0)) {
      for (int32_t y = 0; y < height; ++y) {
        std::memcpy(result->GetBuffer() + static_cast<ptrdiff_t>(y) * result->GetPitch(),
                    bits + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(width) * 3);
      }
    } else {
      delete result;
      result = nullptr;
    }
    DeleteDC(memory_dc);
    DeleteObject(bitmap);
  }
  ReleaseDC(hwnd, dc);
  return reinterpret_cast<HFT_Bitmap>(result);
}

int32_t HFT_DocView_GetValue3(HFT_DocView view) {
  CReader_DocView* v = hft_views::View(view);
  return v ? static_cast<int32_t>(v->GetStoredValue()) : 0;
}

// Category 32: page views.

HFT_ReaderDocument HFT_PageView_GetDocument(HFT_PageView pageView) {
  CReader_PageView* pv = hft_views::PV(pageView);
  CReader_Page* page = pv ? pv->GetPage() : nullptr;
  return page ? reinterpret_cast<HFT_ReaderDocument>(page->GetDocument()) : nullptr;
}

int32_t HFT_PageView_GetValue(HFT_PageView pageView) {
  CReader_PageView* pv = hft_views::PV(pageView);
  IReader_PageWindow* window = pv ? pv->GetPageWindow() : nullptr;
  return window ? window->GetPageLayout() : 0;
}

HFT_PDFPage HFT_PageView_GetPDFPage(HFT_PageView pageView) {
  CReader_PageView* pv = hft_views::PV(pageView);
  return pv ? reinterpret_cast<HFT_PDFPage>(pv->GetCorePage()) : nullptr;
}

int32_t HFT_PageView_GetPageIndex(HFT_PageView pageView) {
  CReader_PageView* pv = hft_views::PV(pageView);
  return pv ? pv->GetPageIndex() : 0;
}

KL_BOOL HFT_PageView_IsReserved(HFT_PageView) { return 0; }

HFT_Matrix HFT_PageView_GetMatrix(HFT_PageView pageView) {
  CKL_Matrix matrix;
  CReader_PageView* pv = hft_views::PV(pageView);
  if (!pv || !pv->GetPageMatrix(matrix)) matrix = CKL_Matrix();
  return HFT_Matrix{matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
}

void HFT_PageView_DeviceToPage(HFT_PageView pageView, int32_t x, int32_t y, float* px, float* py) {
  CReader_PageView* pv = hft_views::PV(pageView);
  if (!pv || !px || !py) return;
  pv->DeviceToPage(x, y, px, py);
}

int32_t HFT_PageView_DeviceRectToPage(HFT_PageView pageView, HFT_IntRect rect, HFT_FloatRect* out) {
  CReader_PageView* pv = hft_views::PV(pageView);
  if (!pv || !out) return 0;
  CKL_FloatRect page(out->left, out->right, out->bottom, out->top);
  const int32_t result = pv->DeviceRectToPage(rect.left, rect.top, rect.right, rect.bottom, &page);
  *out = HFT_FloatRect{page.left, page.bottom, page.right, page.top};
  return result;
}

int32_t HFT_PageView_PageToDevice(HFT_PageView pageView, HFT_Point point, int32_t* x, int32_t* y) {
  CReader_PageView* pv = hft_views::PV(pageView);
  if (!pv || !x || !y) return 0;
  pv->PageToDevice(point.x, point.y, x, y);
  return 1;
}

void HFT_PageView_PageRectToDevice(HFT_PageView pageView, HFT_FloatRect rect, HFT_IntRect* out) {
  CReader_PageView* pv = hft_views::PV(pageView);
  if (!pv || !out) return;
  KL_RECT device{};
  pv->PageRectToDevice(CKL_FloatRect(rect.left, rect.right, rect.bottom, rect.top), &device);
  *out = hft_views::ToInt(device);
}

void* HFT_PageView_GetLayout(HFT_PageView pageView) {
  CReader_PageView* pv = hft_views::PV(pageView);
  return pv ? static_cast<void*>(pv->GetRegion()) : nullptr;
}

HFT_IntRect HFT_PageView_GetPageRect(HFT_PageView pageView) {
  CReader_PageView* pv = hft_views::PV(pageView);
  KL_RECT rect{};
  if (pv && pv->GetRegion() && pv->GetPageWindow())
    rect = pv->GetPageWindow()->GetRegionCell(pv->GetRegion());
  return hft_views::ToInt(rect);
}

HFT_IntRect HFT_PageView_GetDeviceRect(HFT_PageView pageView) {
  CReader_PageView* pv = hft_views::PV(pageView);
  KL_RECT rect{};
  if (pv) pv->GetPageRect(&rect);
  return hft_views::ToInt(rect);
}

void HFT_PageView_Notify(HFT_PageView pageView, int32_t value) {
  CReader_PageView* pv = hft_views::PV(pageView);
  CReader_App* app = hft_app_support::App();
  if (!pv || !app) return;
  // The value names the page view event, in the order of the plug-ins'
  // page view record; the application hands it to its listeners and to
  // the records of 20/38.
  switch (value) {
    case 0:
      app->FirePageViewOpened(pv);
      break;
    case 1:
      app->FirePageViewClosing(pv);
      break;
    case 2:
      app->FirePageBecameVisible(pv);
      break;
    case 3:
      app->FirePageBecameInvisible(pv);
      break;
    case 4:
      app->FirePageAnnotsReloaded(pv);
      break;
    default:
      break;
  }
}

void* HFT_PageView_GetWindow(HFT_PageView pageView) {
  CReader_PageView* pv = hft_views::PV(pageView);
  return pv ? static_cast<void*>(pv->GetWindowHandle()) : nullptr;
}

// Category 33: the text selection model of the select-text tool, made by
// the text-selection module's factory and driven through the tool's
// interface.

namespace hft_views {
IReader_TextSelectTool* Model(HFT_TextSelection selection) {
  return selection ? dynamic_cast<IReader_TextSelectTool*>(
                         reinterpret_cast<CReader_DocService*>(selection))
                   : nullptr;
}
}  // namespace hft_views

HFT_TextSelection HFT_TextSelection_New(HFT_ReaderDocument document) {
  if (!document) return nullptr;
  return reinterpret_cast<HFT_TextSelection>(
      Reader_CreateTextSelection(reinterpret_cast<CReader_Document*>(document)));
}

void HFT_TextSelection_Release(HFT_TextSelection selection) {
  if (selection) reinterpret_cast<CReader_DocService*>(selection)->Release();
}

KL_BOOL HFT_TextSelection_GetText(HFT_TextSelection selection, HFT_WideString* out) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  if (!model || !out || !*out) return 0;
  hft_objects::WideOut(out) = model->GetSelectedText();
  return 1;
}

int32_t HFT_TextSelection_SetValue(HFT_TextSelection selection, int32_t a, void* rect) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  if (!model) return 0;
  // The rectangle is four 32-bit values; only the second one is passed.
  int32_t second = 0;
  if (rect) std::memcpy(&second, static_cast<const char*>(rect) + sizeof(int32_t), sizeof second);
  return model->SetValue(a, second);
}

void HFT_TextSelection_Refresh(HFT_TextSelection selection) {
  if (IReader_TextSelectTool* model = hft_views::Model(selection)) model->EndTracking();
}

void HFT_TextSelection_Begin(HFT_TextSelection selection, HFT_PageView pageView, int32_t x,
                             int32_t y) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  if (model && pageView) model->BeginSelection(hft_views::PV(pageView), x, y, 1);
}

void HFT_TextSelection_Extend(HFT_TextSelection selection, HFT_PageView pageView, int32_t x,
                              int32_t y) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  if (model && pageView) model->OnMouseMove(hft_views::PV(pageView), x, y);
}

void HFT_TextSelection_SelectWord(HFT_TextSelection selection, HFT_PageView pageView, int32_t x,
                                  int32_t y) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  if (model && pageView) model->SelectAt(hft_views::PV(pageView), x, y);
}

int32_t HFT_TextSelection_End(HFT_TextSelection selection, HFT_PageView pageView, int32_t x,
                              int32_t y) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  if (!model || !pageView) return 0;
  model->EndSelection(hft_views::PV(pageView), x, y);
  return 1;
}

void HFT_TextSelection_ShowMenu(HFT_TextSelection selection, HFT_PageView pageView, void*,
                                int32_t) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  if (model && pageView) model->ShowContextMenu(hft_views::PV(pageView), 0, 0);
}

KL_BOOL HFT_TextSelection_IsSelecting(HFT_TextSelection selection, int32_t a, int32_t b,
                                      int32_t c) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  return model && model->IsSelecting(a, b, c) ? 1 : 0;
}

KL_BOOL HFT_TextSelection_HasSelection(HFT_TextSelection selection) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  return model && !model->GetSelectedText().IsEmpty() ? 1 : 0;
}

KL_BOOL HFT_TextSelection_GetRects(HFT_TextSelection selection, int32_t page, HFT_FloatRect* rects,
                                   int32_t* count) {
  IReader_TextSelectTool* model = hft_views::Model(selection);
  if (!model || !count) return 0;
  CKL_RectArray found;
  if (!model->GetSelectionRects(page, found)) return 0;
  if (!rects) {
    *count = found.GetSize();
    return 1;
  }
  // Only a buffer of exactly the count is filled.
  if (*count != found.GetSize()) return 0;
  for (int32_t i = 0; i < found.GetSize(); ++i)
    rects[i] = HFT_FloatRect{found[i].left, found[i].bottom, found[i].right, found[i].top};
  return 1;
}

// Category 145: the view extension.

int32_t HFT_ViewExtension_Operation0(void* handle) {
  auto* extension = static_cast<IReader_ViewExtension*>(handle);
  return extension ? extension->Operation0() : 0;
}

int32_t HFT_ViewExtension_Operation1(void* handle) {
  auto* extension = static_cast<IReader_ViewExtension*>(handle);
  return extension ? extension->Operation1() : 0;
}

HFT_IntRect HFT_ViewExtension_GetRect(void* handle, int32_t index) {
  auto* extension = static_cast<IReader_ViewExtension*>(handle);
  return extension ? extension->GetRect(index) : HFT_IntRect{0, 0, 0, 0};
}

int32_t HFT_ViewExtension_Operation3(void* handle, int32_t a, int32_t b) {
  auto* extension = static_cast<IReader_ViewExtension*>(handle);
  return extension ? extension->Operation3(a, b) : 0;
}

int32_t HFT_ViewExtension_Operation4(void* handle, int32_t a) {
  auto* extension = static_cast<IReader_ViewExtension*>(handle);
  return extension ? extension->Operation4(a) : 0;
}
