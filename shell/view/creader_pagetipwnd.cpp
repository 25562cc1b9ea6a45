#include "shell/view/creader_pagetipwnd.h"

#include <string>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/document/creader_document.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/interactive/cpdf_pagelabel.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace creader_pagetipwnd {

// The engine's background, opaque.
constexpr KL_UINT32 kBackground = 0xFF000000u | 0xE2EAF2u;
constexpr int kRaise = 5;
constexpr int kRegionTop = 10;
constexpr int kCorner = 5;
constexpr int kTopBand = 15;
constexpr int kBottomBand = 20;
// Room under the page for its number.
constexpr int kTextBand = 25;

bool ProgramBusy() {
  CReader_App* app = Reader_GetApp();
  IReader_AppHost* host = app ? app->GetAppHost() : nullptr;
  return host && !host->IsCountZero();
}

}  // namespace creader_pagetipwnd

// --- The document source and the sink ---------------------------------------------

CReader_CompactDocSource* CReader_PagePreviewDocSource::Inner() const {
  return document_ ? document_->GetLayoutProvider() : nullptr;
}

CPDF_Document* CReader_PagePreviewDocSource::GetPDFDocument() {
  CReader_CompactDocSource* inner = Inner();
  return inner ? inner->GetPDFDocument() : nullptr;
}

CPDF_Page* CReader_PagePreviewDocSource::GetPDFPage(int32_t index) {
  CReader_CompactDocSource* inner = Inner();
  return inner ? inner->GetPDFPage(index) : nullptr;
}

void CReader_PagePreviewDocSource::PreparePage(int32_t index) {
  if (CReader_CompactDocSource* inner = Inner()) inner->PreparePage(index);
}

bool CReader_PagePreviewDocSource::KeepsPage(int32_t index) {
  CReader_CompactDocSource* inner = Inner();
  return inner && inner->KeepsPage(index);
}

CReader_CompactSizeProvider* CReader_PagePreviewDocSource::GetSizeProvider() {
  CReader_CompactDocSource* inner = Inner();
  return inner ? inner->GetSizeProvider() : nullptr;
}

CReader_CompactPageRenderer* CReader_PagePreviewDocSource::GetPageRenderer() {
  CReader_CompactDocSource* inner = Inner();
  return inner ? inner->GetPageRenderer() : nullptr;
}

void CReader_PagePreviewSink::OnFillBackground(CKL_Bitmap* bitmap) {
  if (bitmap) bitmap->Clear(creader_pagetipwnd::kBackground);
}

void CReader_PagePreviewSink::OnLayoutReady() { window_->StartRendering(); }

void CReader_PagePreviewSink::OnRenderComplete() { window_->StopRendering(); }

// --- The window ---------------------------------------------------------------------

const FwRuntimeClass CReader_PagePreviewWnd::kClass =
    FwRuntimeClassOf<CReader_PagePreviewWnd, FwWnd>("CReader_PagePreviewWnd");

CReader_PagePreviewWnd::CReader_PagePreviewWnd(CReader_Document* document,
                                               CReader_CompactDocView* engine)
    : document_(document), engine_(engine) {}

CReader_PagePreviewWnd::~CReader_PagePreviewWnd() {
  if (document_) document_->SetLevelBusy(kReaderPreviewWorkLevel, 0);
  if (m_hWnd) DestroyWindow();
  if (font_) DeleteObject(font_);
}

BOOL CReader_PagePreviewWnd::CreatePreview(HWND parent) {
  const RECT none{0, 0, 0, 0};
  if (!CreateEx(WS_EX_STATICEDGE, nullptr, u"PageViewer", kReaderPagePreviewStyle, none, parent,
                kReaderPagePreviewId))
    return FALSE;
  LOGFONTW face{};
  face.lfHeight = 14;
  face.lfWeight = FW_NORMAL;
  face.lfCharSet = ANSI_CHARSET;
  face.lfOutPrecision = OUT_DEFAULT_PRECIS;
  face.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  face.lfQuality = DEFAULT_QUALITY;
  const std::u16string tahoma = u"Tahoma";
  tahoma.copy(face.lfFaceName, tahoma.size());
  font_ = CreateFontIndirectW(&face);
  ShowWindow(SW_SHOW);
  UpdateWindow();
  return TRUE;
}

void CReader_PagePreviewWnd::MakeRegion() {
  if (region_made_ || !m_hWnd) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  HRGN region = CreateRoundRectRgn(0, creader_pagetipwnd::kRegionTop, window.right - window.left,
                                   window.bottom - window.top, creader_pagetipwnd::kCorner,
                                   creader_pagetipwnd::kCorner);
  // The window owns the region from here on.
  if (region && ::SetWindowRgn(m_hWnd, region, TRUE)) region_made_ = true;
}

void CReader_PagePreviewWnd::SetPage(int32_t index) {
  if (index == page_) return;
  page_ = index;
  if (engine_ && index >= 0) {
    engine_->GoToPage(index, true);
    engine_->SetZoom(kZoomFitPage, 1.0, -1, -1, true);
    // The next paint begins a frame of the new page.
    engine_->Invalidate();
  }
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

bool CReader_PagePreviewWnd::IsShown() const { return m_hWnd && IsWindowVisible(); }

CKL_WideString CReader_PagePreviewWnd::GetPageText() const {
  if (page_ < 0 || !document_) return CKL_WideString();
  CKL_WideString text;
  if (document_->GetPageLabelsPlain()) {
    const int32_t count = engine_ ? engine_->CountPages() : document_->GetPageCount();
    text.Format(u"%d/%d", page_ + 1, count);
    return text;
  }
  if (!labels_) labels_ = std::make_unique<CPDF_PageLabel>(document_->GetPDFDocument());
  return labels_->GetLabel(page_);
}

void CReader_PagePreviewWnd::StartRendering() {
  if (document_) document_->SetLevelBusy(kReaderPreviewWorkLevel, 1);
  if (!m_hWnd) return;
  SetTimer(kReaderPreviewRenderTimer, 0, nullptr);
  SetTimer(kReaderPreviewLaterTimer, 500, nullptr);
}

void CReader_PagePreviewWnd::StopRendering() {
  if (document_) document_->SetLevelBusy(kReaderPreviewWorkLevel, 0);
  if (m_hWnd) KillTimer(kReaderPreviewRenderTimer);
}

void CReader_PagePreviewWnd::OnTimer(UINT_PTR id) {
  if (id == kReaderPreviewRenderTimer) {
    // A renderer of a lower level (the page window's) goes first.
    if (engine_ && (!document_ || document_->IsLevelClear(kReaderPreviewWorkLevel)))
      engine_->ContinueRendering();
    if (m_hWnd) {
      Invalidate(FALSE);
      UpdateWindow();
    }
    return;
  }
  if (id == kReaderPreviewLaterTimer) {
    if (engine_) engine_->PushViewHistory();
    KillTimer(kReaderPreviewLaterTimer);
    return;
  }
  FwWnd::OnTimer(id);
}

void CReader_PagePreviewWnd::OnPaint() {
  namespace tip = creader_pagetipwnd;
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  if (IsRectEmpty(&client) || page_ < 0 || !engine_) {
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  HBRUSH band = CreateSolidBrush(kReaderPreviewBand);
  if (tip::ProgramBusy()) {
    FillRect(dc, &client, band);
    DeleteObject(band);
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  RECT clip{};
  if (GetClipBox(dc, &clip) == ERROR || IsRectEmpty(&clip)) clip = client;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP surface = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old_surface = SelectObject(memory, surface);
  FillRect(memory, &client, band);
  if (CKL_Bitmap* page = engine_->GetViewBitmap(true)) {
    CKL_WindowsDevice device(memory, false);
    device.SetDIBits(page, 0, 0);
  }
  // The page sits 5 pixels lower than the engine drew it.
  ::BitBlt(dc, clip.left, clip.top + tip::kRaise, clip.right - clip.left,
           clip.bottom - clip.top - tip::kRaise, memory, clip.left, clip.top, SRCCOPY);
  SelectObject(memory, old_surface);
  DeleteObject(surface);
  DeleteDC(memory);
  const RECT top{client.left, client.top, client.right, client.top + tip::kTopBand};
  const RECT bottom{client.left, client.bottom - tip::kBottomBand, client.right, client.bottom};
  FillRect(dc, &top, band);
  FillRect(dc, &bottom, band);
  DeleteObject(band);

  const CKL_WideString text = GetPageText();
  CReader_CompactPage* page = engine_->GetPage(page_);
  if (!text.IsEmpty() && page) {
    const KL_RECT cell = page->GetCellRect();
    const KL_RECT drawn = page->GetRect(false);
    HGDIOBJ old_font = font_ ? SelectObject(dc, font_) : nullptr;
    RECT measure{0, 0, 0, 0};
    DrawTextW(dc, text, text.GetLength(), &measure, DT_CALCRECT | DT_SINGLELINE);
    const int width = measure.right - measure.left;
    const int height = measure.bottom - measure.top;
    const int band_top = drawn.bottom;
    const int band_bottom = cell.bottom + tip::kTextBand;
    RECT place;
    place.left = (drawn.left + drawn.right - width) / 2;
    place.right = place.left + width;
    place.top = (band_top + band_bottom - height) / 2;
    place.bottom = place.top + height;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, text, text.GetLength(), &place, DT_CENTER | DT_SINGLELINE);
    if (old_font) SelectObject(dc, old_font);
  }
  ::EndPaint(m_hWnd, &ps);
}

// --- The preview ----------------------------------------------------------------------

CReader_PagePreview::CReader_PagePreview() = default;

CReader_PagePreview::~CReader_PagePreview() {
  // The window stops rendering (and frees the work level) before the
  // engine goes.
  if (engine_) engine_->SetListener(nullptr);
  window_.reset();
  if (engine_) engine_->Release();
  engine_ = nullptr;
  sink_.reset();
  source_.reset();
}

void CReader_PagePreview::Init(CReader_Document* document, HWND parent) {
  document_ = document;
  parent_ = parent;
}

bool CReader_PagePreview::Prepare() {
  if (!document_ || !parent_) return false;
  if (!engine_) {
    source_ = std::make_unique<CReader_PagePreviewDocSource>(document_);
    engine_ = Reader_CreateCompactDocView(source_.get(), 0, false, 0);
    if (!engine_) return false;
    window_ = std::make_unique<CReader_PagePreviewWnd>(document_, engine_);
    // The page window's own painting must leave the preview alone.
    const LONG style = ::GetWindowLongW(parent_, GWL_STYLE);
    if (!(style & WS_CLIPCHILDREN)) ::SetWindowLongW(parent_, GWL_STYLE, style | WS_CLIPCHILDREN);
    if (!window_->CreatePreview(parent_)) {
      window_.reset();
      engine_->Release();
      engine_ = nullptr;
      return false;
    }
    sink_ = std::make_unique<CReader_PagePreviewSink>(window_.get());
    CReader_CompactViewParams params;
    params.zoomMode = kZoomFitPage;
    params.displayMode = kDisplaySinglePage;
    params.columns = 1;
    params.hGap = 0;
    params.vGap = 0;
    params.drawAnnotations = 1;
    engine_->SetViewParams(params);
    engine_->SetListener(sink_.get());
  }
  HDC screen = ::GetDC(nullptr);
  engine_->SetResolution(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
  ::ReleaseDC(nullptr, screen);
  RECT client{};
  window_->GetClientRect(&client);
  engine_->SetViewSize(client.right - client.left, client.bottom - client.top);
  engine_->SetPageDisplayMode(0, 1);
  return true;
}

void CReader_PagePreview::Place(const RECT& rect) {
  if (!window_ || !window_->m_hWnd || EqualRect(&rect, &placed_)) return;
  placed_ = rect;
  ::MoveWindow(window_->m_hWnd, rect.left, rect.top - creader_pagetipwnd::kRaise,
               rect.right - rect.left, rect.bottom - rect.top, TRUE);
  window_->MakeRegion();
  RECT client{};
  window_->GetClientRect(&client);
  engine_->SetViewSize(client.right - client.left,
                       client.bottom - client.top - creader_pagetipwnd::kTextBand);
}

void CReader_PagePreview::Show(bool show) {
  if (!window_ || !window_->m_hWnd) return;
  if (show) {
    window_->ShowWindow(SW_SHOW);
    window_->UpdateWindow();
    return;
  }
  window_->ShowWindow(SW_HIDE);
  window_->SetPage(-1);
  placed_ = RECT{0, 0, 0, 0};
}

void CReader_PagePreview::SetPage(int32_t index) {
  if (window_) window_->SetPage(index);
}
