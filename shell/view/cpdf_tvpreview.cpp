// The page window: creation, configuration, painting, the engine's events,
// timers, page events and the measuring thread. Navigation, zoom and the
// scroll bars are in cpdf_tvpreview_nav.cpp.
#include "shell/view/cpdf_tvpreview.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/chrome/bars/creader_hintlabel.h"
#include "app/chrome/creader_styles.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/creader_compactlayout.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "app/objects/access/creader_accessible.h"
#include "app/objects/access/creader_inputpanel.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "platform/com/oleacc_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_accessibility.h"
#include "platform/win/win_system.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/view/cpdf_tvpageslot.h"
#include "shell/view/cpdf_tvpreviewowner.h"
#include "shell/view/creader_pagetipwnd.h"

// The engine's events, forwarded to the window.
class CPDF_TVPreviewListener final : public CReader_CompactViewListener {
 public:
  explicit CPDF_TVPreviewListener(CPDF_TVPreview* window) : window_(window) {}
  void OnFillBackground(CKL_Bitmap* bitmap) override { window_->OnFillBackground(bitmap); }
  bool FillsBackground() const override { return true; }
  bool GetBackgroundArgb(uint32_t& argb) const override {
    argb = window_->BackgroundArgb();
    return true;
  }
  void OnDrawPageFrame(CKL_Bitmap* bitmap, CReader_CompactPage* page) override {
    window_->OnDrawPageFrame(bitmap, page);
  }
  void OnPageVisibilityChanged(CReader_CompactPage* page, bool visible) override {
    window_->OnPageVisibilityChanged(page, visible);
  }
  void OnLayoutReady() override { window_->OnLayoutReady(); }
  void OnRenderComplete() override { window_->OnRenderComplete(); }
  void OnViewAdjusted(int32_t) override { window_->OnViewAdjusted(); }
  void OnPageFlipped(int32_t page_index) override { window_->OnPageFlipped(page_index); }

 private:
  CPDF_TVPreview* window_;
};

// The document's page edits that destroy page objects before the layouts
// hear of them: the window drops the slots of those pages first, so no slot
// or page view outlives its page.
class CPDF_TVPreviewDocListener final : public CReader_DocChangeListener {
 public:
  explicit CPDF_TVPreviewDocListener(CPDF_TVPreview* window) : window_(window) {}
  // Every edit also ends a running measurement first: the measuring thread
  // reads the page tree the edit is about to change.
  void OnPagesWillInsert(IReader_Document* doc, int32_t, int32_t) override {
    if (Mine(doc)) window_->StopMeasuringThread();
  }
  // The slots of deleted pages go while their pages can still be read, so
  // their invisible notices and "PI" actions are the deleted pages' own.
  void OnPagesWillDelete(IReader_Document* doc, int32_t index, int32_t count) override {
    if (!Mine(doc)) return;
    window_->StopMeasuringThread();
    window_->DropSlots(index, count);
    window_->BeginPageDeletion();
  }
  void OnPagesDidDelete(IReader_Document* doc, int32_t, int32_t) override {
    if (Mine(doc)) window_->FinishPageDeletion();
  }
  void OnPagesWillExchange(IReader_Document* doc, int32_t, int32_t) override {
    if (Mine(doc)) window_->StopMeasuringThread();
  }
  void OnPageWillRotate(IReader_Document* doc, int32_t, int32_t) override {
    if (Mine(doc)) window_->StopMeasuringThread();
  }
  void OnPagesWillReplace(IReader_Document* doc, int32_t index, IReader_Document*,
                          const CKL_DWordArray* pages) override {
    if (!Mine(doc)) return;
    window_->StopMeasuringThread();
    if (pages) window_->DropSlots(index, pages->GetSize());
  }
  void OnPageBoxesWillChange(IReader_Document* doc, int32_t page, const CKL_FloatRect*,
                             const CKL_FloatRect*) override {
    if (!Mine(doc)) return;
    window_->StopMeasuringThread();
    window_->DropSlots(page, 1);
  }
  void OnPageWillChange(IReader_Document* doc, int32_t page, int32_t) override {
    if (!Mine(doc)) return;
    window_->StopMeasuringThread();
    window_->DropSlots(page, 1);
  }

 private:
  bool Mine(IReader_Document* doc) const {
    return doc && doc == static_cast<IReader_Document*>(window_->GetAppDocument());
  }
  CPDF_TVPreview* window_;
};

const FwRuntimeClass CPDF_TVPreview::kClass =
    FwRuntimeClassOf<CPDF_TVPreview, CReader_Wnd>("CPDF_TVPreview");

namespace tvpreview {

uint32_t ToArgb(COLORREF color) {
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(color)) << 16) |
         (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

// The application's pending-work count is above zero (its host answers).
bool PendingWork() {
  CReader_App* app = Reader_GetApp();
  IReader_AppHost* host = app ? app->GetAppHost() : nullptr;
  return host && !host->IsCountZero();
}

}  // namespace tvpreview

CPDF_TVPreview::CPDF_TVPreview() {
  UINT lines = 3;
  if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) {
    wheel_scroll_lines_ = static_cast<int32_t>(lines);
  }
}

CPDF_TVPreview::~CPDF_TVPreview() {
  FreePaintBitmap();
  if (page_count_ > 0 && open_event_page_ >= 0 && open_event_page_ < page_count_ &&
      open_event_page_ < static_cast<int32_t>(slots_.size()) && slots_[open_event_page_]) {
    slots_[open_event_page_]->OnPageClose();
  }
  if (doc_listener_) {
    // Only while the application it was registered with is still current.
    if (listener_app_ && listener_app_ == Reader_GetApp()) {
      listener_app_->UnregisterDocChangeListener(doc_listener_.get());
    }
    doc_listener_.reset();
  }
  DeleteAllSlots();
  page_tip_.reset();
  StopMeasuringThread();
  if (engine_) {
    if (saved_view_state_) engine_->FreeViewState(saved_view_state_);
    saved_view_state_ = nullptr;
    engine_->SetListener(nullptr);
    engine_->Release();
    engine_ = nullptr;
  }
  oc_context_.reset();
  listener_.reset();
  if (doc_accessible_) {
    // Clients may hold the object longer: cut it off before letting go.
    doc_accessible_->Disconnect();
    doc_accessible_->Release();
    doc_accessible_ = nullptr;
  }
  if (m_hWnd) DestroyWindow();
}

void CPDF_TVPreview::AttachView(CPDF_TVPreviewOwner* owner) {
  owner_ = owner;
  if (!doc_listener_) {
    if (CReader_App* app = Reader_GetApp()) {
      doc_listener_ = std::make_unique<CPDF_TVPreviewDocListener>(this);
      app->RegisterDocChangeListener(doc_listener_.get());
      listener_app_ = app;
    }
  }
  document_ = owner ? owner->GetAppDocument() : nullptr;
  UpdateAccessibilityMode();
  DeleteAllSlots();
  page_count_ = document_ ? document_->GetPageCount() : 0;
  slots_.assign(static_cast<size_t>(page_count_), nullptr);
  for (int32_t i = 0; i < page_count_; ++i) {
    if (CReader_Page* page = document_->GetPage(i)) slots_[i] = new CPDF_TVPageSlot(this, page);
  }
}

BOOL CPDF_TVPreview::CreatePageWindow(FwWnd* parent, const RECT& rect, UINT id) {
  return Create(nullptr, u"Reader", kPageWindowStyle, rect, parent, id);
}

// ---------------------------------------------------------------------------
// Creation.

int CPDF_TVPreview::OnCreate(CREATESTRUCTW* cs) {
  if (CReader_Wnd::OnCreate(cs) == -1) return -1;
  ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, 0);
  if (HWND parent_hwnd = ::GetParent(m_hWnd)) {
    FwWnd* parent = FwWnd::FromHandlePermanent(parent_hwnd);
    if (auto* reader = FwDynamicDowncast<CReader_Wnd>(parent)) {
      SetScrollBarCtrls(reader->GetScrollBarCtrl(SB_HORZ), reader->GetScrollBarCtrl(SB_VERT));
    }
  }
  input_panel_ = std::make_unique<CReader_InputPanel>(m_hWnd, nullptr);
  size_tip_ = std::make_unique<CReader_HintLabel>();
  if (size_tip_->Create(u"", WS_CHILD, RECT{0, 0, 0, 0}, this)) {
    ::SendMessageW(size_tip_->m_hWnd, WM_SETFONT,
                   reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  } else {
    size_tip_.reset();
  }
  CreateEngine();
  if (engine_ && document_ && document_->GetPDFDocument()) {
    oc_context_ = std::make_unique<CPDF_OCContext>(document_->GetPDFDocument(), 0);
    engine_->GetRenderOptions()->oc_context_ = oc_context_.get();
  }
  return 0;
}

void CPDF_TVPreview::CreateEngine() {
  if (engine_ || !document_) return;
  CReader_CompactDocSource* source = document_->GetLayoutProvider();
  if (!source) return;
  engine_ = Reader_CreateCompactDocView(source, 0, uniform_sizes_ != 0, uniform_threshold_);
  if (!engine_) return;
  InitViewParams();
  listener_ = std::make_unique<CPDF_TVPreviewListener>(this);
  engine_->SetListener(listener_.get());
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  engine_->SetViewSize(client.right - client.left, client.bottom - client.top);
}

void CPDF_TVPreview::InitViewParams() {
  const CReader_Preferences& prefs = Reader_GetPreferences();
  CReader_CompactViewParams params;
  params.rotation = 0;
  params.zoomMode = prefs.nZoomToMode;
  params.displayMode = prefs.nShowMode;
  params.columns = 2;
  params.useBackgroundColor = 0;
  params.hGap = 8;
  params.vGap = 8;
  params.marginX = 0;
  params.marginY = 0;
  params.fitColumnGap = 8;
  params.checkerBackground = 0;
  params.reverse = 0;
  params.zoom = prefs.dbDefScale;
  params.maxZoom = kMaxZoom;
  params.minZoom = kMinZoom;
  params.coverPage = 0;
  params.drawAnnotations = 0;
  StopMeasuringThread();
  engine_->SetViewParams(params);
  CPDF_RenderSettings* options = engine_->GetRenderOptions();
  options->back_color_ = tvpreview::ToArgb(0xFFFFFF);
  options->fore_color_ = tvpreview::ToArgb(0);
  options->flags_ |= CPDF_RenderSettings::kClearType;
  options->color_mode_ = 1;
}

// ---------------------------------------------------------------------------
// Queries.

int32_t CPDF_TVPreview::GetPageCount() { return document_ ? document_->GetPageCount() : 0; }

CPDF_Document* CPDF_TVPreview::GetPDFDocument() {
  return document_ ? document_->GetPDFDocument() : nullptr;
}

CReader_Document* CPDF_TVPreview::GetAppDocument() { return document_; }

CReader_Page* CPDF_TVPreview::GetAppPage(int32_t index) {
  return document_ ? document_->GetPage(index) : nullptr;
}

CPDF_TVPageSlot* CPDF_TVPreview::GetPageSlot(int32_t index) {
  if (index < 0 || index >= page_count_ || index >= static_cast<int32_t>(slots_.size())) {
    return nullptr;
  }
  if (!slots_[index] && !(owner_ && owner_->IsClosing())) {
    if (CReader_Page* page = GetAppPage(index)) slots_[index] = new CPDF_TVPageSlot(this, page);
  }
  return slots_[index];
}

CReader_PageView* CPDF_TVPreview::GetPageView(int32_t index) {
  CPDF_TVPageSlot* slot = GetPageSlot(index);
  return slot ? slot->GetPageView() : nullptr;
}

KL_RECT CPDF_TVPreview::GetPageRect(int32_t index) {
  CPDF_TVPageSlot* slot = GetPageSlot(index);
  return slot ? slot->GetPageRect(0) : KL_RECT{};
}

int32_t CPDF_TVPreview::GetPageAt(int32_t x, int32_t y) {
  if (!engine_) return -1;
  for (int32_t i = 0; i < page_count_; ++i) {
    CReader_CompactPage* page = engine_->GetPage(i);
    if (!page || !page->IsVisible()) continue;
    CPDF_TVPageSlot* slot = GetPageSlot(i);
    if (slot && slot->HitTest(x, y, true)) return i;
  }
  return -1;
}

HWND CPDF_TVPreview::GetNotifyParent() {
  HWND view = owner_ ? owner_->GetOwnerWindow() : nullptr;
  return view ? ::GetParent(view) : nullptr;
}

void CPDF_TVPreview::InvalidateAnnotations(const char* subtype) {
  for (int32_t i = 0; i < page_count_; ++i) {
    if (i >= static_cast<int32_t>(slots_.size()) || !slots_[i] || !slots_[i]->IsVisible()) continue;
    if (CReader_PageView* page_view = slots_[i]->GetPageView()) {
      page_view->InvalidateAnnotsOfType(subtype);
    }
  }
}

// ---------------------------------------------------------------------------
// Configuration.

void CPDF_TVPreview::SetDisplayMode(int32_t mode) {
  if (!engine_) return;
  if (owner_ && owner_->IsSplit()) mode = 0;
  engine_->SetPageDisplayMode(mode, engine_->GetColumnCount());
}

void CPDF_TVPreview::SetReverseView(int32_t on) {
  if (!engine_) return;
  engine_->SetReverseView(on != 0);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kReverse, 0, 0, 0, on, 0, nullptr);
}

void CPDF_TVPreview::SetCheckerBackground(int32_t on) {
  if (engine_) engine_->SetCheckerBackground(on != 0);
}

void CPDF_TVPreview::SetClearType(int32_t on) {
  if (!engine_) return;
  CPDF_RenderSettings* options = engine_->GetRenderOptions();
  if (on) {
    options->flags_ &= ~CPDF_RenderSettings::kClearType;
  } else {
    options->flags_ |= CPDF_RenderSettings::kClearType;
  }
}

void CPDF_TVPreview::SetRotation(int32_t rotation) {
  if (!engine_) return;
  StopMeasuringThread();
  engine_->SetRotation(rotation);
}

void CPDF_TVPreview::ApplyDocumentColors(int32_t replace, int32_t custom, int32_t two_color,
                                         COLORREF foreground, COLORREF background) {
  if (!engine_) return;
  engine_->SetUseBackgroundColor(replace != 0);
  CPDF_RenderSettings* options = engine_->GetRenderOptions();
  options->color_mode_ = !replace ? 0 : (two_color ? 2 : 1);
  if (custom) {
    options->back_color_ = tvpreview::ToArgb(background);
    options->fore_color_ = tvpreview::ToArgb(foreground);
  } else {
    options->back_color_ = tvpreview::ToArgb(::GetSysColor(COLOR_WINDOW));
    options->fore_color_ = tvpreview::ToArgb(::GetSysColor(COLOR_WINDOWTEXT));
  }
  engine_->Invalidate();
}

void CPDF_TVPreview::ApplyPageGaps(int32_t margin, int32_t custom) {
  if (!engine_) return;
  if (owner_ && owner_->IsFullScreen()) {
    engine_->SetPageGaps(1, 1);
    engine_->SetFitColumnGap(1);
    return;
  }
  int32_t m = custom ? margin : 8;
  engine_->SetPageGaps(m, m);
  engine_->SetFitColumnGap(m);
}

void CPDF_TVPreview::ApplyFacingColumns(int32_t count) {
  if (engine_) engine_->SetPageDisplayMode(engine_->GetPageDisplayMode(), count);
}

void CPDF_TVPreview::ApplyDisplayPreferences() {
  view_moved_ = 1;
  if (!engine_) return;
  const CReader_Preferences& prefs = Reader_GetPreferences();
  if (LayoutPageCount() <= 1) {
    SetDisplayMode(0);
    SetReverseView(0);
  }
  SetCheckerBackground(prefs.bDispGrid);
  SetClearType(prefs.bUseClearType);
  ApplyDocumentColors(prefs.bReplaceColor, prefs.bCustomColor, prefs.bTwoColor, prefs.clrDocFore,
                      prefs.clrDocBack);
  ApplyPageGaps(prefs.nMarginSize, prefs.bCustomMargin);
  ApplyFacingColumns(prefs.nFacingCount);
}

void CPDF_TVPreview::OnDisplayPreferencesChanged(int32_t old_columns, int32_t old_margin) {
  ApplyDisplayPreferences();
  const CReader_Preferences& prefs = Reader_GetPreferences();
  int32_t columns = prefs.bCustomFacing ? prefs.nFacingCount : 2;
  int32_t margin = prefs.bCustomMargin ? prefs.nMarginSize : 8;
  if (columns != old_columns || margin != old_margin) SetPageAndScroll(current_page_, 1);
}

void CPDF_TVPreview::UpdateAccessibilityMode() {
  const CReader_Preferences& prefs = Reader_GetPreferences();
  per_page_accessibility_ =
      prefs.nMsaaMode == 2 ? (prefs.nMsaaPageCount < GetPageCount() ? 1 : 0) : prefs.nMsaaMode;
}

void CPDF_TVPreview::OnEnterFullScreen() {
  transition_state_ = 1;
  if (engine_ && saved_view_state_) engine_->FreeViewState(saved_view_state_);
  saved_view_state_ = nullptr;
}

// ---------------------------------------------------------------------------
// Painting.

bool CPDF_TVPreview::IsDocumentReady() {
  CReader_App* app = Reader_GetApp();
  if (document_ && app && !app->IsDocumentOpen(document_)) {
    // A document outside the application's list is one of a test or an
    // embedded run; it is valid as long as it has its core document.
    return document_->GetPDFDocument() != nullptr;
  }
  return document_ != nullptr;
}

COLORREF CPDF_TVPreview::ThemeColor() {
  COLORREF color = Reader_GetStyleClientAreaColor();
  return color == kReaderNoColor ? RGB(255, 255, 255) : color;
}

BOOL CPDF_TVPreview::OnEraseBkgnd(HDC dc) { return CReader_Wnd::OnEraseBkgnd(dc); }

void CPDF_TVPreview::OnPaint() {
  PAINTSTRUCT ps;
  HDC paint_dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  bool draw = IsDocumentReady() && engine_ && ::IsWindow(m_hWnd) && !::IsRectEmpty(&client) &&
              laid_out_ && transition_state_ != 2;
  if (draw && tvpreview::PendingWork()) {
    HBRUSH brush = ::CreateSolidBrush(ThemeColor());
    ::FillRect(paint_dc, &client, brush);
    ::DeleteObject(brush);
    draw = false;
  }
  RECT clip{};
  if (draw && ::GetClipBox(paint_dc, &clip) != ERROR && !::IsRectEmpty(&clip)) {
    if (PaintsThroughPicture())
      PaintThroughPicture(paint_dc, client, clip);
    else
      PaintIntoWindow(paint_dc, client);
    painted_ = true;
  }
  ::EndPaint(m_hWnd, &ps);
}

bool CPDF_TVPreview::PaintsThroughPicture() {
  // The word under the cursor is drawn under the page picture, where only a
  // before-paint reader of the DC could see it.
  if (!input_.word.text.IsEmpty()) return true;
  CReader_App* app = Reader_GetApp();
  return app && app->PagePaintHasOtherPainters(GetDocView());
}

void CPDF_TVPreview::PaintThroughPicture(HDC paint_dc, const RECT& client, const RECT& clip) {
  HDC memory_dc = ::CreateCompatibleDC(paint_dc);
  bool fresh = true;
  HBITMAP bitmap = PaintBitmap(paint_dc, client.right, client.bottom, &fresh);
  HGDIOBJ old_bitmap = ::SelectObject(memory_dc, bitmap);
  // A kept picture starts black, as a new one does.
  if (!fresh) ::PatBlt(memory_dc, 0, 0, client.right, client.bottom, BLACKNESS);
  paint_bitmap_fresh_ = false;
  ::IntersectClipRect(memory_dc, clip.left, clip.top, clip.right, clip.bottom);
  DrawWordUnderCursor(memory_dc);
  CReader_App* app = Reader_GetApp();
  CReader_DocView* doc_view = GetDocView();
  if (app) app->FireBeforePagePaint(doc_view, memory_dc);
  bool progressive = !doc_view || doc_view->GetViewFlag() != 0;
  if (CKL_Bitmap* view_bitmap = engine_->GetViewBitmap(progressive)) {
    CKL_WindowsDevice device(memory_dc, false);
    device.SetDIBits(view_bitmap, 0, 0);
  }
  DrawPageOverlays(memory_dc);
  if (CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr) {
    CKL_WindowsDevice device(memory_dc, false);
    tool->OnDraw(doc_view, memory_dc, &device, 0);
  }
  if (app) app->FireAfterPagePaint(doc_view, memory_dc);
  ::BitBlt(paint_dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, memory_dc,
           clip.left, clip.top, SRCCOPY);
  ::SelectObject(memory_dc, old_bitmap);
  ::DeleteDC(memory_dc);
}

void CPDF_TVPreview::PaintIntoWindow(HDC paint_dc, const RECT& client) {
  // The same steps as through the picture, drawn where the picture would
  // have been copied: the paint's clip is its update region, and nothing
  // here reads the DC. A picture left by an earlier paint through one is
  // kept only while it still fits the client.
  if (paint_bitmap_ && (paint_width_ != client.right || paint_height_ != client.bottom))
    FreePaintBitmap();
  CReader_App* app = Reader_GetApp();
  CReader_DocView* doc_view = GetDocView();
  if (app) app->FireBeforePagePaint(doc_view, paint_dc);
  bool progressive = !doc_view || doc_view->GetViewFlag() != 0;
  CKL_Bitmap* view_bitmap = engine_->GetViewBitmap(progressive);
  // Black where the view's picture does not cover the client, or under all
  // of it when that picture could let the black show through.
  int32_t covered_width = 0;
  int32_t covered_height = 0;
  if (view_bitmap && !view_bitmap->HasAlpha() && !view_bitmap->IsAlphaMask()) {
    covered_width = std::clamp<int32_t>(view_bitmap->GetWidth(), 0, client.right);
    covered_height = std::clamp<int32_t>(view_bitmap->GetHeight(), 0, client.bottom);
  }
  if (covered_width < client.right)
    ::PatBlt(paint_dc, covered_width, 0, client.right - covered_width, client.bottom, BLACKNESS);
  if (covered_height < client.bottom)
    ::PatBlt(paint_dc, 0, covered_height, covered_width, client.bottom - covered_height, BLACKNESS);
  if (view_bitmap) {
    CKL_WindowsDevice device(paint_dc, false);
    device.SetDIBits(view_bitmap, 0, 0);
  }
  DrawPageOverlays(paint_dc);
  if (CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr) {
    CKL_WindowsDevice device(paint_dc, false);
    tool->OnDraw(doc_view, paint_dc, &device, 0);
  }
  if (app) app->FireAfterPagePaint(doc_view, paint_dc);
}

HBITMAP CPDF_TVPreview::PaintBitmap(HDC dc, int32_t width, int32_t height, bool* fresh) {
  if (!paint_bitmap_ || width != paint_width_ || height != paint_height_) {
    FreePaintBitmap();
    paint_bitmap_ = ::CreateCompatibleBitmap(dc, width, height);
    if (paint_bitmap_) {
      paint_width_ = width;
      paint_height_ = height;
      paint_bitmap_fresh_ = true;
    }
  }
  *fresh = paint_bitmap_fresh_;
  return paint_bitmap_;
}

void CPDF_TVPreview::PrepareFirstPaint() {
  if (painted_ || !engine_ || !m_hWnd) return;
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0) return;
  // The first paint's buffers are made now and their memory faulted in
  // beside the work that comes before that paint.
  engine_->PrepareFirstFrame();
  if (!PaintsThroughPicture()) return;
  if (HDC dc = ::GetDC(m_hWnd)) {
    bool fresh = true;
    if (HBITMAP bitmap = PaintBitmap(dc, client.right, client.bottom, &fresh); bitmap && fresh)
      plat::gdi::PrefaultBitmap(bitmap);
    ::ReleaseDC(m_hWnd, dc);
  }
}

void CPDF_TVPreview::FreePaintBitmap() {
  if (paint_bitmap_) ::DeleteObject(paint_bitmap_);
  paint_bitmap_ = nullptr;
  paint_width_ = paint_height_ = 0;
}

void CPDF_TVPreview::DrawPageOverlays(HDC dc) {
  for (int32_t i = 0; i < page_count_ && i < static_cast<int32_t>(slots_.size()); ++i) {
    CPDF_TVPageSlot* slot = slots_[i];
    if (!slot || !slot->IsVisible()) continue;
    slot->DrawSelection(dc);
    slot->DrawAnnotations(dc);
    DrawGuides(dc, slot);
  }
  if (owner_ && engine_ && owner_->AreRulersShown()) {
    KL_RECT rect = GetPageRect(engine_->GetCurrentPage());
    owner_->UpdateRulers(rect.left, rect.top, engine_->GetZoom());
  }
  if (owner_) owner_->ResetCursorMarks();
  if (CReader_BitmapMarker* marker = GetMarker()) marker->Draw(dc);
}

void CPDF_TVPreview::DrawGuides(HDC dc, CPDF_TVPageSlot* slot) {
  if (!owner_ || !owner_->AreRulersShown() || !slot) return;
  CReader_PageView* page_view = slot->GetPageView();
  if (!page_view) return;
  KL_RECT rect = slot->GetPageRect(1);
  HPEN pen = ::CreatePen(PS_SOLID, 1, 0xFA0000);
  HGDIOBJ old_pen = ::SelectObject(dc, pen);
  const CReader_GuideLines& horizontal = page_view->HorizontalGuides();
  for (int32_t i = 0; i < horizontal.GetCount(); ++i) {
    float y = horizontal.GetAt(i);
    int32_t px = 0;
    int32_t py = 0;
    slot->PageToDevicePoint(0, y, &px, &py);
    ::MoveToEx(dc, rect.left, py, nullptr);
    ::LineTo(dc, rect.right, py);
  }
  const CReader_GuideLines& vertical = page_view->VerticalGuides();
  for (int32_t i = 0; i < vertical.GetCount(); ++i) {
    float x = vertical.GetAt(i);
    int32_t px = 0;
    int32_t py = 0;
    slot->PageToDevicePoint(x, 0, &px, &py);
    ::MoveToEx(dc, px, rect.top, nullptr);
    ::LineTo(dc, px, rect.bottom);
  }
  ::SelectObject(dc, old_pen);
  ::DeleteObject(pen);
}

uint32_t CPDF_TVPreview::BackgroundArgb() const {
  COLORREF color;
  if (owner_ && owner_->IsFullScreen()) {
    color = Reader_GetPreferences().clrFulScreenBackColor;
  } else {
    color = Reader_GetStyleClientAreaColor();
    if (color == kReaderNoColor) color = ::GetSysColor(COLOR_APPWORKSPACE);
  }
  return tvpreview::ToArgb(color);
}

void CPDF_TVPreview::OnFillBackground(CKL_Bitmap* bitmap) { bitmap->Clear(BackgroundArgb()); }

void CPDF_TVPreview::OnDrawPageFrame(CKL_Bitmap* bitmap, CReader_CompactPage* page) {
  CKL_BitmapDevice device;
  if (!device.Attach(bitmap, 0, false, nullptr, false)) return;
  KL_RECT page_rect = page->GetRect(false);
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  // Wide coordinates: a page of a huge box lies at the integer limits, and
  // its frame and shadow lie beyond them.
  const int64_t left = page_rect.left;
  const int64_t top = page_rect.top;
  const int64_t right = page_rect.right;
  const int64_t bottom = page_rect.bottom;
  auto clip_x = [&](int64_t x) {
    return static_cast<float>(std::clamp<int64_t>(x, client.left, client.right));
  };
  auto clip_y = [&](int64_t y) {
    return static_cast<float>(std::clamp<int64_t>(y, client.top, client.bottom));
  };
  const uint32_t black = 0xFF000000;
  // Each edge is clipped to the client area, so an edge outside the view
  // draws nothing. Pixel centres, so each line covers one row or column.
  auto horizontal = [&](int64_t x1, int64_t x2, int64_t y) {
    if (y < client.top || y >= client.bottom) return;
    device.DrawCosmeticLine(clip_x(x1) + 0.5f, y + 0.5f, clip_x(x2) + 0.5f, y + 0.5f, black);
  };
  auto vertical = [&](int64_t x, int64_t y1, int64_t y2) {
    if (x < client.left || x >= client.right) return;
    device.DrawCosmeticLine(x + 0.5f, clip_y(y1) + 0.5f, x + 0.5f, clip_y(y2) + 0.5f, black);
  };
  horizontal(left - 1, right, top - 1);
  vertical(left - 1, top - 1, bottom);
  horizontal(left - 1, right + 1, bottom);
  vertical(right, top - 1, bottom);
  if (owner_ && owner_->IsFullScreen()) return;
  auto fill = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
    KL_RECT rect{static_cast<int32_t>(clip_x(l)), static_cast<int32_t>(clip_y(t)),
                 static_cast<int32_t>(clip_x(r)), static_cast<int32_t>(clip_y(b))};
    if (rect.left < rect.right && rect.top < rect.bottom) device.FillRect(rect, black);
  };
  fill(right + 1, top + 3, right + 4, bottom + 2);
  fill(left + 3, bottom + 1, right + 4, bottom + 4);
}

// ---------------------------------------------------------------------------
// Rendering and page events.

void CPDF_TVPreview::OnLayoutReady() {
  SetTimer(kTimerRender, 0, nullptr);
  if (!no_history_) SetTimer(kTimerHistory, 500, nullptr);
  rendering_ = 1;
}

void CPDF_TVPreview::RenderStep() {
  bool skip =
      (owner_ && owner_->IsSplit() && owner_->IsEarlierPaneRendering()) || tvpreview::PendingWork();
  if (!skip && engine_) engine_->ContinueRendering();
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CPDF_TVPreview::OnRenderComplete() {
  KillTimer(kTimerRender);
  PostMessage(kMsgPageEvents);
  PostMessage(kMsgAnnouncePage);
  if (uniform_sizes_ && page_count_ >= uniform_threshold_ && !measuring_started_) {
    SetTimer(kTimerMeasure, 0, nullptr);
  }
  SetTimer(kTimerRenderDone, 0, nullptr);
  rendering_ = 0;
}

void CPDF_TVPreview::OnViewAdjusted() {
  UpdateScrollBars();
  if (m_hWnd) Invalidate(FALSE);
}

void CPDF_TVPreview::OnPageFlipped(int32_t page) {
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kPage, page, 0, 0, 0, 0, nullptr);
  PlayPageTransition(page);
  UpdateScrollBars();
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CPDF_TVPreview::OnPageVisibilityChanged(CReader_CompactPage* page, bool visible) {
  if (!page) return;
  // The slot stores the engine's visible flag as a non-null marker.
  if (CPDF_TVPageSlot* slot = GetPageSlot(page->GetIndex())) {
    slot->SetVisible(visible ? static_cast<void*>(page) : nullptr);
  }
}

void CPDF_TVPreview::UpdatePageEvents() {
  if (!engine_) return;
  int32_t current = engine_->GetCurrentPage();
  for (int32_t i = 0; i < page_count_; ++i) {
    CPDF_TVPageSlot* slot = GetPageSlot(i);
    if (!slot) continue;
    slot->UpdateVisibility();
    if (slot->IsVisible() && i == current) SetCurrentPage(i);
  }
}

void CPDF_TVPreview::SetCurrentPage(int32_t index) {
  if (index != open_event_page_) {
    if (page_event_guard_) return;
    page_event_guard_ = 1;
    if (CPDF_TVPageSlot* old = GetPageSlot(open_event_page_)) old->OnPageClose();
  }
  current_page_ = index;
  if (index == open_event_page_) return;
  if (CPDF_TVPageSlot* slot = GetPageSlot(index)) slot->OnPageOpen();
  open_event_page_ = index;
  page_event_guard_ = 0;
  CReader_DocView* doc_view = GetDocView();
  if (document_ && doc_view && document_->GetCurrentView() == doc_view && owner_) {
    if (HWND view = owner_->GetOwnerWindow()) ::PostMessageW(view, kMsgCurrentPage, index, 0);
  }
}

void CPDF_TVPreview::AnnounceCurrentPage() {
  if (owner_) owner_->AnnouncePageToPanels(current_page_);
  CReader_DocView* doc_view = GetDocView();
  if (document_ && doc_view && !document_->GetLatch()) {
    document_->SetLatch();
    if (CReader_App* app = Reader_GetApp()) {
      app->FirePageWindowMessage(reinterpret_cast<intptr_t>(doc_view));
    }
  }
}

void CPDF_TVPreview::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerHistory:
      if (view_moved_ && engine_) {
        engine_->PushViewHistory();
        view_moved_ = 0;
      }
      KillTimer(kTimerHistory);
      break;
    case kTimerRender:
      RenderStep();
      break;
    case kTimerPageDuration:
      KillTimer(kTimerPageDuration);
      page_duration_timer_ = 0;
      if (owner_ && owner_->GetOwnerWindow()) {
        ::PostMessageW(owner_->GetOwnerWindow(), WM_COMMAND, kCmdNextPage, 0);
      }
      break;
    case kTimerHandNext:
    case kTimerHandPrevious: {
      KillTimer(id);
      if (HWND main = ::GetAncestor(m_hWnd, GA_ROOT)) {
        ::SendMessageW(main, WM_COMMAND, id == kTimerHandNext ? kCmdNextPage : kCmdPreviousPage, 0);
      }
      break;
    }
    case kTimerRenderDone:
      KillTimer(kTimerRenderDone);
      break;
    case kTimerMeasure:
      KillTimer(kTimerMeasure);
      StartMeasuring();
      break;
    case kTimerHover:
      OnHoverTimer();
      break;
    case kTimerPageLinks:
      OnPageLinksTimer();
      break;
    case kTimerAutoScroll:
      OnAutoScrollTimer();
      break;
    default:
      break;
  }
  CReader_Wnd::OnTimer(id);
}

BOOL CPDF_TVPreview::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case kMsgPageEvents:
      UpdatePageEvents();
      *result = 0;
      return TRUE;
    case kMsgAnnouncePage:
      AnnounceCurrentPage();
      *result = 0;
      return TRUE;
    case kMsgMeasuringDone:
      OnMeasuringDone();
      *result = 0;
      return TRUE;
    case kMsgFinishDeletion:
      if (deleting_) FinishPageDeletion();
      *result = 0;
      return TRUE;
    case WM_CONTEXTMENU:
      *result = 0;
      return TRUE;
    case WM_MOUSELEAVE:
      OnMouseLeaveMessage();
      *result = 0;
      return TRUE;
    default:
      return CReader_Wnd::OnMessage(message, wParam, lParam, result);
  }
}

void CPDF_TVPreview::OnSize(UINT type, int cx, int cy) {
  CReader_Wnd::OnSize(type, cx, cy);
  CReaderWinApp* app = Reader_GetWinApp();
  if (app && app->IsEmbeddedRun() && cx == 0 && cy == 0) return;
  if (!engine_) return;
  engine_->SetViewSize(cx, cy);
  // Sizes before the first navigation are the frame's layout passing by.
  if (laid_out_) PrepareFirstPaint();
  if (laid_out_) UpdateScrollBars();
  if (!doc_accessible_) doc_accessible_ = Reader_CreateDocumentAccessible(this);
  if (doc_accessible_) ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, m_hWnd, OBJID_CLIENT, 0);
}

LRESULT CPDF_TVPreview::OnGetObject(DWORD flags, LONG object_id) {
  if (object_id == OBJID_CLIENT) {
    if (!doc_accessible_) doc_accessible_ = Reader_CreateDocumentAccessible(this);
    if (!doc_accessible_) return 0;
    LRESULT result = ::LresultFromObject(IID_IAccessible, flags, doc_accessible_);
    Reader_SuspendIdle(m_hWnd);
    return result;
  }
  // The system's own objects (window, caret, bars, cursor ...) are not
  // answered for this window.
  if (object_id <= 0 && object_id >= -11) return 0;
  return CReader_Wnd::OnGetObject(flags, object_id);
}

LRESULT CPDF_TVPreview::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (input_panel_) {
    if (LRESULT handled = input_panel_->WndProc(message, wParam, lParam)) return handled;
  }
  return CReader_Wnd::DefWindowProc(message, wParam, lParam);
}

void CPDF_TVPreview::OnDestroy() {
  ForgetWantedPageLinks();
  input_panel_.reset();
  FreePaintBitmap();
  CReader_Wnd::OnDestroy();
}

void* CPDF_TVPreview::GetPenInputPanel() {
  return static_cast<IReader_InputPanel*>(input_panel_.get());
}

void CPDF_TVPreview::OnSetFocus(FwWnd* old) {
  CReader_Wnd::OnSetFocus(old);
  CReader_DocView* doc_view = GetDocView();
  // Making the view current repaints the whole page window; a view that
  // already is current would only be drawn again as it stands (the focus
  // that comes right after the first page is shown did that once more).
  if (document_ && doc_view && document_->GetCurrentView() != doc_view)
    document_->SetCurrentView(doc_view);
}

// ---------------------------------------------------------------------------
// Measuring thread. The worker reads only the document and writes only
// measured_sizes_; the UI thread applies the sizes on WM_USER+35, so the
// engine's page records are never touched from two threads.

void CPDF_TVPreview::StartMeasuring() {
  measuring_started_ = 1;
  if (!engine_ || measuring_thread_) return;
  CReader_CompactDocSource* source = document_ ? document_->GetLayoutProvider() : nullptr;
  CPDF_Document* pdf = source ? source->GetPDFDocument() : nullptr;
  if (!pdf || source->IsDynamicXFA() || source->GetSizeProvider()) return;
  int32_t count = engine_->CountPages();
  engine_->StopMeasuring(false);
  measuring_complete_ = false;
  measured_sizes_.clear();
  HWND window = m_hWnd;
  CReader_CompactDocView* engine = engine_;
  measuring_thread_ = std::make_unique<std::thread>([this, engine, pdf, count, window] {
    measuring_complete_ = engine->MeasurePageSizes(pdf, count, measured_sizes_);
    ::PostMessageW(window, kMsgMeasuringDone, 0, 0);
  });
}

void CPDF_TVPreview::StopMeasuringThread() {
  if (!measuring_thread_) return;
  if (engine_) engine_->StopMeasuring(true);
  if (measuring_thread_->joinable()) measuring_thread_->join();
  measuring_thread_.reset();
  measured_sizes_.clear();
  measuring_complete_ = false;
  if (engine_) engine_->StopMeasuring(false);
}

void CPDF_TVPreview::OnMeasuringDone() {
  if (!measuring_thread_ || !engine_) return;
  if (measuring_thread_->joinable()) measuring_thread_->join();
  measuring_thread_.reset();
  if (measuring_complete_) engine_->ApplyPageSizes(measured_sizes_);
  measured_sizes_.clear();
  engine_->ReloadPages(false);
  CPDF_TVViewState state;
  if (GetViewState(&state)) GoToPosition(state.page, state.x, state.y);
}

// ---------------------------------------------------------------------------
// Slots.

int32_t CPDF_TVPreview::LayoutPageCount() { return engine_ ? engine_->CountPages() : 0; }

void CPDF_TVPreview::DropSlots(int32_t first, int32_t count) {
  int32_t size = static_cast<int32_t>(slots_.size());
  for (int32_t i = std::max(first, 0); i < first + count && i < size; ++i) {
    ForgetButtonPagesOf(slots_[i]);
    delete slots_[i];
    slots_[i] = nullptr;
  }
}

void CPDF_TVPreview::DeleteAllSlots() {
  ForgetButtonPages();
  std::vector<CPDF_TVPageSlot*> slots;
  slots.swap(slots_);
  for (CPDF_TVPageSlot* slot : slots) delete slot;
}

// ---------------------------------------------------------------------------
// IReader_PageWindow.

CReader_PageRegion* CPDF_TVPreview::GetRegion(int32_t page_index) {
  if (page_index < 0 || page_index >= static_cast<int32_t>(slots_.size())) return nullptr;
  return slots_[page_index];
}

CReader_PageView* CPDF_TVPreview::GetRegionPageView(int32_t page_index) {
  return GetPageView(page_index);
}

void* CPDF_TVPreview::GetRegionData(CReader_PageRegion* region) {
  return region ? static_cast<CPDF_TVPageSlot*>(region) : nullptr;
}

bool CPDF_TVPreview::GetRegionGeometry(CReader_PageRegion* region, CReader_RegionGeometry& out) {
  auto* slot = static_cast<CPDF_TVPageSlot*>(region);
  if (!slot || !slot->GetPage() || !engine_) return false;
  CPDF_Page* page = slot->GetPage()->GetCorePage();
  if (!page) return false;
  KL_RECT rect;
  if (!slot->GetMatrixRect(&rect)) return false;
  out.page = page;
  out.left = rect.left;
  out.top = rect.top;
  out.width = rect.right - rect.left;
  out.height = rect.bottom - rect.top;
  out.rotation = engine_->GetRotation();
  return true;
}

KL_RECT CPDF_TVPreview::GetRegionRect(CReader_PageRegion* region) {
  return region ? static_cast<CPDF_TVPageSlot*>(region)->GetPageRect(1) : KL_RECT{};
}

void CPDF_TVPreview::GetPagesNear(int32_t top, int32_t bottom, int32_t& first, int32_t& last) {
  first = 0;
  last = INT32_MAX;
  // Region rectangles are the engine's page rectangles, in the same pixels.
  if (CReader_CompactLayout* layout = engine_ ? engine_->Layout() : nullptr)
    layout->GetPagesNear(top, bottom, engine_->CountPages(), first, last);
}

KL_RECT CPDF_TVPreview::GetRegionCell(CReader_PageRegion* region) {
  return region ? static_cast<CPDF_TVPageSlot*>(region)->GetFrameRect() : KL_RECT{};
}

void CPDF_TVPreview::AddHighlightRect(CReader_PageRegion* region, const KL_RECT& rect) {
  auto* slot = static_cast<CPDF_TVPageSlot*>(region);
  if (!slot) return;
  CKL_FloatRect page_rect;
  slot->DeviceToPageRect(rect, &page_rect);
  HDC dc = ::GetDC(m_hWnd);
  slot->UpdateHighlight(dc, {page_rect}, 1, 0);
  ::ReleaseDC(m_hWnd, dc);
}

void CPDF_TVPreview::RemoveHighlightRect(CReader_PageRegion* region, const KL_RECT& rect) {
  auto* slot = static_cast<CPDF_TVPageSlot*>(region);
  if (!slot) return;
  CKL_FloatRect page_rect;
  slot->DeviceToPageRect(rect, &page_rect);
  slot->UpdateHighlight(nullptr, {page_rect}, 0, 0);
}

bool CPDF_TVPreview::HighlightPageRects(CReader_PageRegion* region,
                                        const std::vector<CKL_FloatRect>& rects, bool add) {
  auto* slot = static_cast<CPDF_TVPageSlot*>(region);
  if (!slot) return true;
  if (add) {
    HDC dc = ::GetDC(m_hWnd);
    slot->AddHighlight(dc, rects);
    if (dc) ::ReleaseDC(m_hWnd, dc);
  } else {
    slot->UpdateHighlight(nullptr, rects, 0, 0);
  }
  return true;
}

void CPDF_TVPreview::PaintHighlightRects(CReader_PageRegion* region, HDC dc,
                                         const std::vector<CKL_FloatRect>& rects) {
  auto* slot = static_cast<CPDF_TVPageSlot*>(region);
  if (slot && dc) slot->UpdateHighlight(dc, rects, 1, 1);
}

KL_RECT CPDF_TVPreview::GetClientRect() {
  RECT client{};
  if (m_hWnd) CReader_Wnd::GetClientRect(&client);
  return KL_RECT{client.left, client.top, client.right, client.bottom};
}

void CPDF_TVPreview::InvalidateRect(const KL_RECT& rect, int32_t erase) {
  if (!m_hWnd) return;
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  ::InvalidateRect(m_hWnd, &r, erase);
}

void CPDF_TVPreview::InvalidateRects(const std::vector<KL_RECT>& rects, int32_t erase) {
  if (!m_hWnd || rects.empty()) return;
  if (rects.size() == 1) {
    InvalidateRect(rects.front(), erase);
    return;
  }
  // One region of all the boxes, merged into the update region once. A
  // turned box stands for the box its corners span, as it does for
  // InvalidateRect.
  std::vector<unsigned char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 0, 0, RECT{}};
  auto* boxes = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
  for (const KL_RECT& r : rects) {
    const RECT box{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                   std::max(r.top, r.bottom)};
    if (box.left < box.right && box.top < box.bottom) boxes[header.nCount++] = box;
  }
  if (header.nCount == 0) return;
  header.nRgnSize = header.nCount * sizeof(RECT);
  std::memcpy(data.data(), &header, sizeof(header));
  const DWORD size = static_cast<DWORD>(sizeof(RGNDATAHEADER) + header.nRgnSize);
  HRGN region = ::ExtCreateRegion(nullptr, size, reinterpret_cast<const RGNDATA*>(data.data()));
  if (!region) {
    // Without the region the boxes go one by one.
    for (const KL_RECT& r : rects) InvalidateRect(r, erase);
    return;
  }
  ::InvalidateRgn(m_hWnd, region, erase);
  ::DeleteObject(region);
}

CReader_DocView* CPDF_TVPreview::GetDocView() {
  return owner_ ? owner_->GetReaderDocView() : nullptr;
}

void* CPDF_TVPreview::GetOCContext() { return oc_context_.get(); }

int32_t CPDF_TVPreview::IsDisplayModeTwo() {
  return engine_ && engine_->GetPageDisplayMode() == 2 ? 1 : 0;
}

int32_t CPDF_TVPreview::OnXFAPageChange(void*, int32_t) {
  ReloadPageSlots();
  return 1;
}

int32_t CPDF_TVPreview::GetRotation() { return engine_ ? engine_->GetRotation() : 0; }

int32_t CPDF_TVPreview::GetPageLayout() { return engine_ ? engine_->GetPageDisplayMode() : 0; }

int32_t CPDF_TVPreview::IsReverseOrder() { return engine_ && engine_->GetReverseView() ? 1 : 0; }

int32_t CPDF_TVPreview::GetCurrentPage() { return engine_ ? engine_->GetCurrentPage() : 0; }

int32_t CPDF_TVPreview::Relayout() {
  if (!engine_) return 0;
  SetPageAndScroll(engine_->GetCurrentPage(), 1);
  return 1;
}

int32_t CPDF_TVPreview::GetZoomMode() { return engine_ ? engine_->GetZoomMode() : 0; }

double CPDF_TVPreview::GetZoom() { return engine_ ? engine_->GetZoom() : 0; }

void CPDF_TVPreview::SetPendingViewState(int32_t mode, float zoom, int32_t, int32_t) {
  if (engine_ && mode > 0) engine_->SetZoom(mode, zoom, -1, -1, true);
}

// The object model's zoom with two sizes is the zoom at fit sizes.
int32_t CPDF_TVPreview::SetZoom(int32_t kind, float factor, int32_t x, int32_t y) {
  if (kind == 0) return 0;
  return SetZoomAt(kind, static_cast<double>(factor), x, y);
}

int32_t CPDF_TVPreview::ScrollPointTo(int32_t window_x, int32_t window_y, int32_t content_x,
                                      int32_t content_y) {
  if (!engine_) return 0;
  // Wide arithmetic: the arguments come from plug-ins unchecked.
  auto delta = [](int64_t content, int64_t scroll, int64_t window) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(content - scroll - window, INT32_MIN, INT32_MAX));
  };
  POINT moved = ScrollByDelta(delta(content_x, engine_->GetScrollX(), window_x),
                              delta(content_y, engine_->GetScrollY(), window_y), 1);
  return moved.x != 0 || moved.y != 0 ? 1 : 0;
}

int32_t CPDF_TVPreview::PreviousPage() {
  if (!engine_ || engine_->GetCurrentPage() <= 0) return 0;
  SetPageAndScroll(engine_->GetCurrentPage() - 1, 1);
  return 1;
}

int32_t CPDF_TVPreview::NextPage() {
  if (!engine_ || engine_->GetCurrentPage() + 1 >= LayoutPageCount()) return 0;
  SetPageAndScroll(engine_->GetCurrentPage() + 1, 1);
  return 1;
}

void CPDF_TVPreview::BeginPageDeletion() {
  deleting_ = true;
  // A deletion that fails tells no one it ended: the posted message ends it.
  if (m_hWnd) PostMessage(kMsgFinishDeletion);
}

void CPDF_TVPreview::GoToDestination(int32_t page_index, CPDF_Array* dest) {
  // While pages are being deleted the layout still holds the old pages;
  // the deletion's own navigation follows when it ends.
  if (deleting_) return;
  if (dest) {
    GoToDest(dest);
  } else {
    SetPageAndScroll(page_index, 1);
  }
}

void CPDF_TVPreview::InsertPagesIntoLayout(int32_t index, int32_t count) {
  OnPagesInserted(index, count);
}

void CPDF_TVPreview::RemovePagesFromLayout(int32_t index, int32_t count) {
  OnPagesDeleted(index, count);
}

void CPDF_TVPreview::ReplacePagesInLayout(int32_t index, int32_t count) {
  OnPagesReplaced(index, count);
}

void CPDF_TVPreview::ReloadPageInLayout(int32_t index) { OnPagesReplaced(index, 1); }

void CPDF_TVPreview::SwapPagesInLayout(int32_t a, int32_t b) { OnPagesSwapped(a, b); }

// The engine keeps one frame for every page shown: the whole frame is
// rendered again.
void CPDF_TVPreview::ResetPageRendering(int32_t /*page_index*/) { InvalidateEngine(); }

void CPDF_TVPreview::SavePosition() { has_saved_position_ = GetViewState(&saved_position_); }

void CPDF_TVPreview::RestorePosition() {
  if (!has_saved_position_) return;
  has_saved_position_ = false;
  GoToPosition(saved_position_.page, saved_position_.x, saved_position_.y);
}

HWND CPDF_TVPreview::GetSizeTip() const { return size_tip_ ? size_tip_->m_hWnd : nullptr; }
