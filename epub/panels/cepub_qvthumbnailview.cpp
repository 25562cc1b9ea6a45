#include "epub/panels/cepub_qvthumbnailview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/objects/application/creader_app.h"
#include "epub/cepub_engine.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/layout/cepub_layoutpage.h"
#include "epub/module/iepub_moduleservice.h"
#include "epub/panels/cepub_pagespanel.h"
#include "epub/view/epub_pagematrix.h"
#include "epub/view/iepub_viewservice.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_scrollbar.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CEPUB_QVScrollWnd::kClass =
    FwRuntimeClassOf<CEPUB_QVScrollWnd, CReader_Wnd>("CEPUB_QVScrollWnd");

namespace epub_thumbnails {

constexpr double kThumbZoom = 0.125;  // cells of 122 x 163 at 96 dpi
constexpr int kEdge = 12;             // the rectangle's grab band and corner
constexpr int kMinBox = 6;
constexpr uint8_t kSelectedAlpha = 79;
constexpr uint8_t kFocusAlpha = 143;
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN;

uint32_t Argb(COLORREF color, uint8_t alpha) {
  return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(GetRValue(color)) << 16) |
         (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

// Tints a rectangle of a 32-bit memory DC with a colour at an alpha.
void Tint(HDC dc, const KL_RECT& rect, COLORREF color, uint8_t alpha) {
  if (rect.IsEmpty()) return;
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  HDC tint_dc = ::CreateCompatibleDC(dc);
  HBITMAP tint = ::CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = ::SelectObject(tint_dc, tint);
  RECT all{0, 0, w, h};
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(tint_dc, &all, brush);
  ::DeleteObject(brush);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
  ::AlphaBlend(dc, rect.left, rect.top, w, h, tint_dc, 0, 0, w, h, blend);
  ::SelectObject(tint_dc, old);
  ::DeleteObject(tint);
  ::DeleteDC(tint_dc);
}

bool Contains(const KL_RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

KL_RECT Normalised(POINT a, POINT b) {
  return KL_RECT{std::min<int32_t>(a.x, b.x), std::min<int32_t>(a.y, b.y),
                 std::max<int32_t>(a.x, b.x), std::max<int32_t>(a.y, b.y)};
}

bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace epub_thumbnails

namespace et = epub_thumbnails;

// --- Page source and listener ---------------------------------------------

bool CEPUB_ThumbnailPageIndex::Open(YDP_HDOC document) {
  // A book without pages still gets its (empty) thumbnail window.
  CEPUB_PageIndex::Open(document, false);
  return document != nullptr && EPUB_GetEngine() != nullptr;
}

void CEPUB_ThumbnailLayoutListener::FrameStarted(CKL_Bitmap* frame) {
  if (frame) frame->Clear(et::Argb(::GetSysColor(COLOR_BTNFACE), 0xFF));
}

void CEPUB_ThumbnailLayoutListener::DrawPageDecoration(CKL_Bitmap* frame, CEPUB_LayoutPage* page) {
  CKL_BitmapDevice device;
  if (!frame || !page || !device.Attach(frame, 0, false, nullptr, false)) return;
  RECT client{};
  ::GetClientRect(view_->m_hWnd, &client);
  device.SetClipRect(KL_RECT{client.left, client.top, client.right, client.bottom});
  KL_RECT r = page->GetRect(false);
  r = KL_RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  const uint32_t face = et::Argb(::GetSysColor(COLOR_BTNFACE), 0xFF);
  const uint32_t shade = 0x4F000000;  // black at alpha 79
  const KL_RECT strips[] = {
      {r.left, r.top, r.right, r.top + 1},
      {r.left, r.bottom - 1, r.right, r.bottom},
      {r.left, r.top, r.left + 1, r.bottom},
      {r.right - 1, r.top, r.right, r.bottom},
      {r.right + 1, r.top + 2, r.right + 3, r.bottom + 1},
      {r.left + 2, r.bottom + 1, r.right + 3, r.bottom + 3},
  };
  for (const KL_RECT& strip : strips) {
    device.FillRect(strip, face);
    device.FillRect(strip, shade);
  }
}

void CEPUB_ThumbnailLayoutListener::PageVisibilityChanged(CEPUB_LayoutPage* page, bool visible) {
  if (EPUB_ThumbnailItem* item = page ? view_->GetItem(page->GetIndex()) : nullptr)
    item->visible = visible;
}

void CEPUB_ThumbnailLayoutListener::RenderingStarted() {
  view_->SetRendering(true);
  ::SetTimer(view_->m_hWnd, kEpubThumbRenderTimer, 0, nullptr);
  ::SetTimer(view_->m_hWnd, kEpubThumbHistoryTimer, 500, nullptr);
}

void CEPUB_ThumbnailLayoutListener::RenderingFinished() {
  view_->SetRendering(false);
  ::KillTimer(view_->m_hWnd, kEpubThumbRenderTimer);
}

// --- The window -------------------------------------------------------------

CEPUB_QVThumbnailView::CEPUB_QVThumbnailView(CReader_App* app, YDP_HDOC document,
                                             CEPUB_PagesPanel* panel)
    : document_(document), panel_(panel), app_(app) {
  UINT lines = 3;
  if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
    wheelLines_ = lines == 0xFFFFFFFFu ? -1 : static_cast<int32_t>(lines);
}

CEPUB_QVThumbnailView::~CEPUB_QVThumbnailView() {
  // The engine draws from the page source, which goes after it.
  if (engine_) engine_->Release();
  engine_ = nullptr;
  if (labelFont_) ::DeleteObject(labelFont_);
}

BOOL CEPUB_QVThumbnailView::CreateIn(HWND parent) {
  RECT empty{0, 0, 0, 0};
  if (!CreateEx(0, nullptr, u"Pages", et::kStyle, empty, parent, kEpubThumbWindowId)) return FALSE;
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::UpdateWindow(m_hWnd);
  return TRUE;
}

int CEPUB_QVThumbnailView::OnCreate(CREATESTRUCTW* cs) {
  if (CEPUB_QVScrollWnd::OnCreate(cs) == -1) return -1;
  LOGFONTW font{};
  font.lfHeight = 14;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), font.lfFaceName);
  labelFont_ = ::CreateFontIndirectW(&font);
  return 0;
}

void CEPUB_QVThumbnailView::OnDestroy() {
  ::KillTimer(m_hWnd, kEpubThumbRenderTimer);
  ::KillTimer(m_hWnd, kEpubThumbHistoryTimer);
  ::KillTimer(m_hWnd, kEpubThumbRepaintTimer);
  CEPUB_QVScrollWnd::OnDestroy();
}

void CEPUB_QVThumbnailView::SetUp() {
  if (!m_hWnd) return;
  if (!engine_) {
    source_ = std::make_unique<CEPUB_ThumbnailPageIndex>();
    if (!source_->Open(document_)) {
      source_.reset();
      return;
    }
    engine_ = CEPUB_LayoutEngine::Create(source_.get(), kEpubThumbnailMode, false, 0);
    if (!engine_) {
      source_.reset();
      return;
    }
    listener_ = std::make_unique<CEPUB_ThumbnailLayoutListener>(this);
    engine_->SetListener(listener_.get());
    engine_->SetRotation(rotation_);
  }
  HDC dc = ::GetDC(m_hWnd);
  engine_->SetResolution(::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY));
  ::ReleaseDC(m_hWnd, dc);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  engine_->SetViewSize(client.right, client.bottom);
  RebuildItems();
  engine_->SetZoom(kEpubZoomCustom, et::kThumbZoom, 0, 0, false);
  UpdateScrollBars();
}

void CEPUB_QVThumbnailView::RebuildItems() {
  items_.clear();
  const CEPUB_Engine* e = EPUB_GetEngine();
  const int32_t count = engine_ ? engine_->GetPageCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<EPUB_ThumbnailItem>();
    item->index = i;
    item->view = this;
    CEPUB_LayoutPage* page = engine_->GetPage(i);
    YDP_HPAGE handle = page ? engine_->PageHandle(page) : nullptr;
    if (e && handle && e->YDP_Page_GetBBox(handle, &item->box) == LX_OK) {
      item->hasPage = true;
      item->boxWidth = static_cast<int32_t>(item->box.x1 - item->box.x0);
      item->boxHeight = static_cast<int32_t>(item->box.y1 - item->box.y0);
    } else {
      item->box = YS_FloatRect{};
    }
    char label[16];
    std::snprintf(label, sizeof label, "%d", i + 1);
    item->label = CKL_WideString::FromUTF8(label);
    items_.push_back(std::move(item));
  }
}

EPUB_ThumbnailItem* CEPUB_QVThumbnailView::GetItem(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(items_.size())) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

int32_t CEPUB_QVThumbnailView::GetPageCount() const { return static_cast<int32_t>(items_.size()); }

int32_t CEPUB_QVThumbnailView::GetVisibleCount() const {
  return static_cast<int32_t>(VisibleItems().size());
}

KL_RECT CEPUB_QVThumbnailView::GetImageRect(int32_t index) const {
  CEPUB_LayoutPage* page = engine_ ? engine_->GetPage(index) : nullptr;
  return page ? page->GetRect(true) : KL_RECT{};
}

KL_RECT CEPUB_QVThumbnailView::GetCellRect(int32_t index) const {
  CEPUB_LayoutPage* page = engine_ ? engine_->GetPage(index) : nullptr;
  return page ? page->GetCellRect() : KL_RECT{};
}

int32_t CEPUB_QVThumbnailView::GetFirstVisibleIndex() const {
  const std::vector<int32_t> shown = VisibleItems();
  return shown.empty() ? -1 : *std::min_element(shown.begin(), shown.end());
}

int32_t CEPUB_QVThumbnailView::GetLastVisibleIndex() const {
  const std::vector<int32_t> shown = VisibleItems();
  return shown.empty() ? -1 : *std::max_element(shown.begin(), shown.end());
}

std::vector<int32_t> CEPUB_QVThumbnailView::VisibleItems() const {
  std::vector<int32_t> shown;
  const int32_t count = static_cast<int32_t>(items_.size());
  if (!engine_ || count == 0) return shown;
  const int32_t start = std::clamp(engine_->GetCurrentPage(), 0, count - 1);
  for (int32_t i = start; i < count && items_[i]->visible; ++i) shown.push_back(i);
  for (int32_t i = start - 1; i >= 0 && items_[i]->visible; --i) shown.push_back(i);
  return shown;
}

// --- Scrolling --------------------------------------------------------------

void CEPUB_QVThumbnailView::UpdateScrollBars() {
  if (!m_hWnd || !engine_) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t extents[2] = {engine_->GetContentWidth(), engine_->GetContentHeight()};
  const int32_t views[2] = {client.right, client.bottom};
  const int32_t positions[2] = {engine_->GetScrollX(), engine_->GetScrollY()};
  for (int bar = 0; bar < 2; ++bar) {
    if (extents[bar] < views[bar]) {
      EnableScrollBar(bar, ESB_DISABLE_BOTH);
      continue;
    }
    EnableScrollBar(bar, ESB_ENABLE_BOTH);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = extents[bar];
    info.nPage = static_cast<UINT>(views[bar] + 1);
    info.nPos = positions[bar];
    SetScrollInfo(bar, &info, TRUE);
  }
  const double zoom = engine_->GetZoom();
  lineX_ = static_cast<int32_t>(zoom * client.right / 20);
  lineY_ = static_cast<int32_t>(zoom * client.bottom / 20);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CEPUB_QVThumbnailView::Repaint() {
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::UpdateWindow(m_hWnd);
}

void CEPUB_QVThumbnailView::Scroll(int bar, UINT code, UINT pos) {
  if (!engine_) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const bool horizontal = bar == SB_HORZ;
  const int32_t before = horizontal ? engine_->GetScrollX() : engine_->GetScrollY();
  const int32_t line = horizontal ? lineX_ : lineY_;
  const int32_t page = horizontal ? client.right : client.bottom;
  auto by = [&](int32_t d) { engine_->ScrollBy(horizontal ? d : 0, horizontal ? 0 : d, false); };
  auto to = [&](int32_t v) {
    if (horizontal)
      engine_->SetScrollX(v);
    else
      engine_->SetScrollY(v, false, false);
  };
  switch (code) {
    case SB_LINEUP:
      by(-line);
      break;
    case SB_LINEDOWN:
      by(line);
      break;
    case SB_PAGEUP:
      by(-page);
      break;
    case SB_PAGEDOWN:
      by(page);
      break;
    case SB_TOP:
      to(0);
      break;
    case SB_BOTTOM:
      to(horizontal ? engine_->GetContentWidth() - client.right
                    : engine_->GetContentHeight() - client.bottom);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      to(static_cast<int32_t>(pos));
      break;
    default:
      return;
  }
  const int32_t after = horizontal ? engine_->GetScrollX() : engine_->GetScrollY();
  if (after == before) return;
  SetScrollPos(bar, after, TRUE);
  Repaint();
}

void CEPUB_QVThumbnailView::OnHScroll(UINT code, UINT pos, FwWnd*) { Scroll(SB_HORZ, code, pos); }
void CEPUB_QVThumbnailView::OnVScroll(UINT code, UINT pos, FwWnd*) { Scroll(SB_VERT, code, pos); }

BOOL CEPUB_QVThumbnailView::OnMouseWheel(UINT, short delta, POINT) {
  if (!engine_) return TRUE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t before = engine_->GetScrollY();
  int32_t step =
      wheelLines_ == -1 ? (delta > 0 ? client.bottom : -client.bottom) : delta / 6 * wheelLines_;
  engine_->ScrollBy(0, -step, false);
  if (engine_->GetScrollY() != before) {
    SetScrollPos(SB_VERT, engine_->GetScrollY(), TRUE);
    Repaint();
  }
  return TRUE;
}

void CEPUB_QVThumbnailView::OnSize(UINT type, int cx, int cy) {
  CEPUB_QVScrollWnd::OnSize(type, cx, cy);
  if (!engine_) return;
  engine_->SetViewSize(cx, cy);
  UpdateScrollBars();
}

void CEPUB_QVThumbnailView::BringIntoView(int32_t index) {
  EPUB_ThumbnailItem* item = GetItem(index);
  if (!item || !engine_) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const KL_RECT cell = GetCellRect(index);
  // Shown whole: nothing to do (visibility follows the last frame, the
  // cell the layout, so both are asked).
  if (item->visible && cell.top >= client.top && cell.bottom <= client.bottom) return;
  const int32_t dy =
      cell.bottom < client.bottom ? cell.top - client.top : cell.bottom - client.bottom;
  engine_->ScrollBy(0, dy, false);
  SetScrollPos(SB_VERT, engine_->GetScrollY(), TRUE);
  Repaint();
}

// --- Painting ---------------------------------------------------------------

bool CEPUB_QVThumbnailView::PageToThumb(int32_t index, CKL_Matrix* matrix) const {
  if (index < 0 || index >= static_cast<int32_t>(items_.size())) return false;
  const EPUB_ThumbnailItem& item = *items_[static_cast<size_t>(index)];
  // Without a page handle nothing is mapped; a box without width or height
  // maps as the identity.
  if (!item.hasPage) return false;
  *matrix = EPUB_PageMatrix(GetImageRect(index), item.box, engine_ ? engine_->GetRotation() : 0);
  return true;
}

KL_RECT CEPUB_QVThumbnailView::ComputeViewRect() const {
  EPUB_ThumbnailItem* item = const_cast<CEPUB_QVThumbnailView*>(this)->GetItem(currentPage_);
  if (!item || !item->visible || !app_ || app_->GetTextViewMode() != 0) return {};
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  IEPUB_ViewService* pages = service ? service->GetViewService() : nullptr;
  if (!pages) return {};
  const CKL_FloatRect area = pages->GetVisiblePageArea(currentPage_);
  if (area.right <= area.left || area.top <= area.bottom) return {};
  CKL_Matrix matrix;
  if (!PageToThumb(currentPage_, &matrix)) return {};
  CKL_PointF corners[4] = {{area.left, area.bottom},
                           {area.right, area.bottom},
                           {area.left, area.top},
                           {area.right, area.top}};
  matrix.TransformPoints(corners, 4);
  float l = corners[0].x, r = corners[0].x, t = corners[0].y, b = corners[0].y;
  for (const CKL_PointF& c : corners) {
    l = std::min(l, c.x);
    r = std::max(r, c.x);
    t = std::min(t, c.y);
    b = std::max(b, c.y);
  }
  return KL_RECT{static_cast<int32_t>(l + 0.5f), static_cast<int32_t>(t + 0.5f),
                 static_cast<int32_t>(r + 0.5f), static_cast<int32_t>(b + 0.5f)};
}

void CEPUB_QVThumbnailView::DrawViewRect(HDC dc, const KL_RECT& rect) const {
  if (rect.IsEmpty()) return;
  HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HGDIOBJ old_pen = ::SelectObject(dc, pen);
  HGDIOBJ old_brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  ::SelectObject(dc, old_brush);
  ::SelectObject(dc, old_pen);
  ::DeleteObject(pen);
}

void CEPUB_QVThumbnailView::EraseViewRect() {
  if (drawnViewRect_.IsEmpty() || !m_hWnd) return;
  RECT old{drawnViewRect_.left - 2, drawnViewRect_.top - 2, drawnViewRect_.right + 2,
           drawnViewRect_.bottom + 2};
  erasing_ = true;
  ::InvalidateRect(m_hWnd, &old, FALSE);
  ::UpdateWindow(m_hWnd);
  erasing_ = false;
}

void CEPUB_QVThumbnailView::DrawSelection(HDC dc) {
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  for (int32_t index : VisibleItems()) {
    EPUB_ThumbnailItem* item = items_[static_cast<size_t>(index)].get();
    const bool selected = IsSelected(index);
    item->drawState = selected ? (index == focus_ ? 2 : 1) : 0;
    if (item->drawState == 0) continue;
    const KL_RECT cell = GetCellRect(index);
    const KL_RECT page = GetImageRect(index);
    const uint8_t alpha = item->drawState == 2 ? et::kFocusAlpha : et::kSelectedAlpha;
    et::Tint(dc, {cell.left, cell.top, cell.right, page.top}, highlight, alpha);
    et::Tint(dc, {cell.left, page.bottom, cell.right, cell.bottom}, highlight, alpha);
    et::Tint(dc, {cell.left, page.top, page.left, page.bottom}, highlight, alpha);
    et::Tint(dc, {page.right, page.top, cell.right, page.bottom}, highlight, alpha);
    if (item->drawState == 2) {
      RECT focus{cell.left, cell.top, cell.right, cell.bottom};
      ::DrawFocusRect(dc, &focus);
    }
  }
}

void CEPUB_QVThumbnailView::DrawLabels(HDC dc) {
  HGDIOBJ old_font = labelFont_ ? ::SelectObject(dc, labelFont_) : nullptr;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  for (int32_t index : VisibleItems()) {
    const CKL_WideString& label = items_[static_cast<size_t>(index)]->label;
    const KL_RECT cell = GetCellRect(index);
    const KL_RECT page = GetImageRect(index);
    RECT band{page.left, page.bottom, page.right, cell.bottom};
    ::DrawTextW(dc, static_cast<const char16_t*>(label), label.GetLength(), &band,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (old_font) ::SelectObject(dc, old_font);
}

void CEPUB_QVThumbnailView::OnPaint() {
  PAINTSTRUCT ps;
  HDC paint_dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  RECT clip{};
  if (!engine_ || ::GetClipBox(paint_dc, &clip) == ERROR || ::IsRectEmpty(&clip) ||
      ::IsRectEmpty(&client)) {
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  HDC memory_dc = ::CreateCompatibleDC(paint_dc);
  HBITMAP bitmap = ::CreateCompatibleBitmap(paint_dc, client.right, client.bottom);
  HGDIOBJ old_bitmap = ::SelectObject(memory_dc, bitmap);
  ::IntersectClipRect(memory_dc, clip.left, clip.top, clip.right, clip.bottom);
  if (CKL_Bitmap* frame = engine_->GetFrame(true)) {
    CKL_WindowsDevice device(memory_dc, false);
    device.SetDIBits(frame, 0, 0);
  } else {
    ::FillRect(memory_dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  }
  DrawSelection(memory_dc);
  if (!erasing_) {
    // While the user drags the rectangle it is the user's, not the view's.
    if (!moving_ && !resizing_) viewRect_ = ComputeViewRect();
    DrawViewRect(memory_dc, viewRect_);
    drawnViewRect_ = viewRect_;
  }
  EPUB_ThumbnailItem* current = GetItem(currentPage_);
  if (!current || !current->visible) viewRect_ = drawnViewRect_ = KL_RECT{};
  DrawLabels(memory_dc);
  ::BitBlt(paint_dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, memory_dc,
           clip.left, clip.top, SRCCOPY);
  ::SelectObject(memory_dc, old_bitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory_dc);
  refresh_ = false;
  ::EndPaint(m_hWnd, &ps);
}

void CEPUB_QVThumbnailView::RenderStep() {
  if (!engine_) return;
  engine_->ContinueRender();
  Repaint();
}

void CEPUB_QVThumbnailView::OnTimer(UINT_PTR id) {
  if (id == kEpubThumbRenderTimer) {
    RenderStep();
  } else if (id == kEpubThumbHistoryTimer) {
    if (engine_) engine_->PushHistory();
    ::KillTimer(m_hWnd, id);
  } else if (id == kEpubThumbRepaintTimer) {
    ::KillTimer(m_hWnd, id);
    Repaint();
  } else {
    CEPUB_QVScrollWnd::OnTimer(id);
  }
}

BOOL CEPUB_QVThumbnailView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kEpubThumbRepaintMessage) {
    if (engine_) ::SetTimer(m_hWnd, kEpubThumbRepaintTimer, 50, nullptr);
    *result = 0;
    return TRUE;
  }
  return CEPUB_QVScrollWnd::OnMessage(message, wParam, lParam, result);
}

// --- Following the book view ------------------------------------------------

void CEPUB_QVThumbnailView::SetCurrentPage(int32_t page) {
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t count = GetPageCount();
  if (::IsRectEmpty(&client) || count < 1) return;
  if (page < 0 || page >= count) page = 0;
  if (moving_ || resizing_) return;
  EraseViewRect();
  currentPage_ = page;
  BringIntoView(currentPage_);
  viewRect_ = ComputeViewRect();
  HDC dc = ::GetDC(m_hWnd);
  DrawViewRect(dc, viewRect_);
  ::ReleaseDC(m_hWnd, dc);
  drawnViewRect_ = viewRect_;
}

void CEPUB_QVThumbnailView::SetRotation(int32_t rotation) {
  if (rotation == rotation_) return;
  rotation_ = rotation;
  if (!engine_) return;
  engine_->SetRotation(rotation);
  engine_->GoToPage(currentPage_, false);
  UpdateScrollBars();
  BringIntoView(currentPage_);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// --- Selection --------------------------------------------------------------

bool CEPUB_QVThumbnailView::IsSelected(int32_t index) const {
  return std::find(selection_.begin(), selection_.end(), index) != selection_.end();
}

void CEPUB_QVThumbnailView::Select(int32_t index) {
  if (index >= 0 && !IsSelected(index)) selection_.push_back(index);
}

void CEPUB_QVThumbnailView::Deselect(int32_t index) {
  selection_.erase(std::remove(selection_.begin(), selection_.end(), index), selection_.end());
}

void CEPUB_QVThumbnailView::ClearSelection() {
  selection_.clear();
  focus_ = -1;
}

int32_t CEPUB_QVThumbnailView::HitTest(POINT point) const {
  for (int32_t index : VisibleItems())
    if (et::Contains(GetImageRect(index), point)) return index;
  return -1;
}

bool CEPUB_QVThumbnailView::OnEdgeBand(POINT point) const {
  const KL_RECT& r = viewRect_;
  if (r.IsEmpty()) return false;
  const KL_RECT outer{r.left - et::kEdge, r.top - et::kEdge, r.right + et::kEdge,
                      r.bottom + et::kEdge};
  const KL_RECT inner{r.left + et::kEdge, r.top + et::kEdge, r.right - et::kEdge,
                      r.bottom - et::kEdge};
  return et::Contains(outer, point) && !(!inner.IsEmpty() && et::Contains(inner, point));
}

bool CEPUB_QVThumbnailView::OnResizeCorner(POINT point) const {
  const KL_RECT& r = viewRect_;
  if (r.IsEmpty()) return false;
  return et::Contains(KL_RECT{r.right - et::kEdge, r.bottom - et::kEdge, r.right, r.bottom}, point);
}

void CEPUB_QVThumbnailView::GoToFocus() {
  if (focus_ < 0 || focus_ == currentPage_) return;
  if (IEPUB_ModuleService* service = EPUB_GetModuleService(app_)) service->GoToPage(focus_);
  currentPage_ = focus_;
}

void CEPUB_QVThumbnailView::OnLButtonDown(UINT, POINT point) {
  if (HWND other = ::GetCapture(); other && other != m_hWnd) ::ReleaseCapture();
  ::SetCapture(m_hWnd);
  leftPressed_ = true;
  pressed_ = HitTest(point);
  if (pressed_ < 0) {
    rubberBand_ = true;
    if (!selection_.empty()) {
      ClearSelection();
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
  } else if (OnResizeCorner(point)) {
    resizing_ = true;
  } else if (OnEdgeBand(point)) {
    moving_ = true;
  }
  pressPoint_ = lastPoint_ = point;
}

void CEPUB_QVThumbnailView::DrawBand(POINT to) {
  HDC dc = ::GetDC(m_hWnd);
  RECT band{};
  const KL_RECT r = et::Normalised(pressPoint_, to);
  band = RECT{r.left, r.top, r.right, r.bottom};
  ::DrawFocusRect(dc, &band);
  ::ReleaseDC(m_hWnd, dc);
}

void CEPUB_QVThumbnailView::MoveStep(POINT point) {
  if (point.x == pressPoint_.x && point.y == pressPoint_.y) return;
  if (viewRect_.IsEmpty()) return;
  EraseViewRect();
  const KL_RECT image = GetImageRect(currentPage_);
  const int32_t dx = point.x - lastPoint_.x;
  const int32_t dy = point.y - lastPoint_.y;
  // Each axis on its own: the rectangle stops at the image's edges.
  if (viewRect_.left + dx > image.left && viewRect_.right + dx < image.right) {
    viewRect_.left += dx;
    viewRect_.right += dx;
  }
  if (viewRect_.top + dy > image.top && viewRect_.bottom + dy < image.bottom) {
    viewRect_.top += dy;
    viewRect_.bottom += dy;
  }
  HDC dc = ::GetDC(m_hWnd);
  DrawViewRect(dc, viewRect_);
  ::ReleaseDC(m_hWnd, dc);
  drawnViewRect_ = viewRect_;
  CKL_Matrix matrix;
  if (!PageToThumb(currentPage_, &matrix)) return;
  CKL_Matrix back;
  back.SetReverse(matrix);
  float x = (viewRect_.left + viewRect_.right) / 2.0f;
  float y = (viewRect_.top + viewRect_.bottom) / 2.0f;
  back.TransformPoint(x, y);
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  if (IEPUB_ViewService* pages = service ? service->GetViewService() : nullptr)
    pages->CenterPagePoint(currentPage_, x, y);
}

void CEPUB_QVThumbnailView::ResizeStep(POINT point) {
  if (viewRect_.IsEmpty()) return;
  EraseViewRect();
  const KL_RECT image = GetImageRect(currentPage_);
  KL_RECT r = viewRect_;
  r.right = std::min<int32_t>(point.x, image.right);
  r.bottom = std::min<int32_t>(point.y, image.bottom);
  if (r.right - r.left < et::kMinBox)
    r.right = r.left + et::kMinBox;
  else if (r.bottom - r.top < et::kMinBox)
    r.bottom = r.top + et::kMinBox;
  viewRect_ = r;
  HDC dc = ::GetDC(m_hWnd);
  DrawViewRect(dc, viewRect_);
  ::ReleaseDC(m_hWnd, dc);
  drawnViewRect_ = viewRect_;
}

void CEPUB_QVThumbnailView::OnMouseMove(UINT flags, POINT point) {
  if (((flags & MK_LBUTTON) && !leftPressed_) || ((flags & MK_RBUTTON) && !rightPressed_)) return;
  if (rubberBand_ && leftPressed_) {
    if (lastPoint_.x != pressPoint_.x && lastPoint_.y != pressPoint_.y) {
      DrawBand(lastPoint_);
      if (!selection_.empty()) ClearSelection();
    }
    DrawBand(point);
  } else if (resizing_ || (!moving_ && OnResizeCorner(point))) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENWSE));
    if (resizing_) ResizeStep(point);
  } else if (moving_ || OnEdgeBand(point)) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    if (moving_) MoveStep(point);
  } else {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  }
  lastPoint_ = point;
}

void CEPUB_QVThumbnailView::FinishRubberBand(POINT point) {
  if (lastPoint_.x != pressPoint_.x && lastPoint_.y != pressPoint_.y) DrawBand(lastPoint_);
  const KL_RECT band = et::Normalised(pressPoint_, point);
  for (int32_t index : VisibleItems()) {
    KL_RECT overlap = GetImageRect(index);
    overlap.Intersect(band);
    if (!overlap.IsEmpty()) Select(index);
  }
  focus_ = -1;
  for (int32_t index : selection_)
    if (et::Contains(GetImageRect(index), point)) focus_ = index;
  if (focus_ < 0 && !selection_.empty()) {
    int64_t best = std::numeric_limits<int64_t>::max();
    for (int32_t index : selection_) {
      const KL_RECT r = GetImageRect(index);
      const int64_t dx = (r.left + r.right) / 2 - point.x;
      const int64_t dy = (r.top + r.bottom) / 2 - point.y;
      const int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      if (d < best) {
        best = d;
        focus_ = index;
      }
    }
  }
}

void CEPUB_QVThumbnailView::Click(UINT flags, int32_t b) {
  const bool onPressed = b >= 0 && b == pressed_;
  if (flags & MK_CONTROL) {
    if (!onPressed) {
      ClearSelection();
    } else if (IsSelected(b)) {
      Deselect(b);
    } else {
      Select(b);
      focus_ = b;
    }
  } else if (flags & MK_SHIFT) {
    selection_.clear();
    if (!onPressed) {
      focus_ = -1;
    } else if (focus_ >= 0 && focus_ != b) {
      for (int32_t i = std::min(focus_, b); i <= std::max(focus_, b); ++i) Select(i);
    } else {
      Select(b);
      focus_ = b;
    }
  } else {
    ClearSelection();
    if (onPressed) {
      Select(b);
      focus_ = b;
    }
  }
}

void CEPUB_QVThumbnailView::OnLButtonUp(UINT flags, POINT point) {
  if (!leftPressed_) return;
  leftPressed_ = false;
  ::SetFocus(m_hWnd);
  if (rubberBand_) {
    FinishRubberBand(point);
    GoToFocus();
  } else if (moving_ || resizing_) {
    // The book view followed the moves; a resize changes no zoom.
  } else {
    Click(flags, HitTest(point));
    GoToFocus();
  }
  rubberBand_ = moving_ = resizing_ = false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::ReleaseCapture();
}

void CEPUB_QVThumbnailView::OnRButtonDown(UINT, POINT point) {
  pressed_ = HitTest(point);
  rightPressed_ = true;
}

void CEPUB_QVThumbnailView::OnRButtonUp(UINT flags, POINT point) {
  if (!rightPressed_) return;
  rightPressed_ = false;
  ::SetFocus(m_hWnd);
  const int32_t b = HitTest(point);
  if ((flags & MK_CONTROL) && b < 0) {
    ClearSelection();
  } else if (b >= 0 && IsSelected(b)) {
    focus_ = b;
  } else if (b >= 0 && b == pressed_) {
    if (!(flags & MK_CONTROL)) selection_.clear();
    Select(b);
    focus_ = b;
  } else {
    focus_ = b;
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CEPUB_QVThumbnailView::OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) {
  if (hit_test != HTCLIENT) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  (void)wnd;
  (void)message;
  return TRUE;
}

// --- Keys -------------------------------------------------------------------

void CEPUB_QVThumbnailView::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (selection_.empty()) return;
  const int32_t count = GetPageCount();
  int32_t next = focus_;
  switch (vk) {
    case VK_RETURN:
      if (focus_ < 0) return;
      if (IEPUB_ModuleService* service = EPUB_GetModuleService(app_)) service->GoToPage(focus_);
      SetCurrentPage(focus_);
      return;
    case VK_LEFT:
      if (focus_ < 0) return;
      next = std::max(focus_ - 1, 0);
      break;
    case VK_RIGHT:
      next = focus_ < 0 ? 0 : std::min(focus_ + 1, count - 1);
      break;
    case VK_UP:
    case VK_DOWN: {
      if (focus_ < 0) return;
      const KL_RECT from = GetCellRect(focus_);
      const int32_t step = vk == VK_UP ? -1 : 1;
      next = vk == VK_UP ? 0 : count - 1;
      for (int32_t i = focus_ + step; i >= 0 && i < count; i += step) {
        const KL_RECT cell = GetCellRect(i);
        if (cell.top != from.top && cell.left == from.left) {
          next = i;
          break;
        }
      }
      break;
    }
    default:
      CEPUB_QVScrollWnd::OnKeyDown(vk, repeat, flags);
      return;
  }
  if (next != focus_) {
    selection_.clear();
    focus_ = next;
    Select(next);
  }
  BringIntoView(focus_);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CEPUB_QVThumbnailView::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && !et::KeyDown(VK_CONTROL) &&
      !et::KeyDown(VK_SHIFT) && !et::KeyDown(VK_MENU)) {
    switch (msg->wParam) {
      case VK_RETURN:
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
      case VK_DELETE:
        OnKeyDown(static_cast<UINT>(msg->wParam), LOWORD(msg->lParam), HIWORD(msg->lParam));
        return TRUE;
      default:
        break;
    }
  }
  return CEPUB_QVScrollWnd::PreTranslateMessage(msg);
}
