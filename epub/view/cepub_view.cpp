#include "epub/view/cepub_view.h"

#include <algorithm>
#include <cmath>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/cepub_document.h"
#include "epub/cepub_engine.h"
#include "epub/cepub_pageindex.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/layout/cepub_layoutpage.h"
#include "epub/module/cepub_module.h"
#include "epub/module/cepub_preferences.h"
#include "epub/module/epub_resources.h"
#include "epub/module/iepub_moduleservice.h"
#include "epub/view/epub_pagematrix.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace {

constexpr double kZoomSteps[] = {0.0833, 0.125, 0.25, 0.3333, 0.5, 0.6667, 0.75, 1.0,  1.25, 1.5,
                                 2.0,    3.0,   4.0,  6.0,    8.0, 12.0,   16.0, 32.0, 64.0};
constexpr double kMaxZoom = 64.0;
constexpr double kMinZoom = 0.0833;
constexpr UINT_PTR kRenderTimer = 1;
constexpr UINT_PTR kHistoryTimer = 2;
constexpr int32_t kScrollLine = 40;

const CEPUB_Preferences& Prefs() {
  static const CEPUB_Preferences defaults(nullptr);
  const CEPUB_Preferences* p = EPUB_GetPreferences();
  return p ? *p : defaults;
}

int32_t MarginSize() { return Prefs().bCustomMargin ? Prefs().nMarginSize : 8; }
int32_t FacingColumns() { return Prefs().bCustomFacing ? Prefs().nFacingCount : 2; }

bool Down(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }
bool CtrlAlone() { return Down(VK_CONTROL) && !Down(VK_SHIFT) && !Down(VK_MENU); }
bool ShiftAlone() { return Down(VK_SHIFT) && !Down(VK_CONTROL) && !Down(VK_MENU); }

// An opaque black rectangle of the frame, clipped to it.
void BlackRect(CKL_Bitmap* frame, int32_t l, int32_t t, int32_t r, int32_t b) {
  l = std::max(l, 0);
  t = std::max(t, 0);
  r = std::min(r, static_cast<int32_t>(frame->GetWidth()));
  b = std::min(b, static_cast<int32_t>(frame->GetHeight()));
  if (r > l && b > t) frame->CompositeRect(l, t, r - l, b - t, 0xFF000000);
}

// The context menu's commands: item name, tooltip and picture.
struct ContextRow {
  int32_t id;
  const char* name;
  uint32_t tooltip;
  uint32_t icon;
};
constexpr ContextRow kContextRows[] = {
    {28634, "Full Screen", kEpubTextFullScreenTip, kEpubImageFullScreen},
    {28635, "Zoom In", kEpubTextZoomInTip, kEpubImageZoomIn},
    {28636, "Zoom Out", kEpubTextZoomOutTip, kEpubImageZoomOut},
    {28626, "Single Page", kEpubTextSinglePage, kEpubImageSinglePage},
    {28627, "Continuous", kEpubTextContinuous, kEpubImageContinuous},
    {28628, "Facing", kEpubTextFacing, kEpubImageFacing},
    {28637, "Continuous Facing", kEpubTextContinuousFacing, kEpubImageContinuousFacing},
    {28629, "Actual Size", kEpubTextActualSizeTip, kEpubImageActualSize},
    {28631, "Fit Page", kEpubTextFitPageTip, kEpubImageFitPage},
    {28630, "Fit Width", kEpubTextFitWidthTip, kEpubImageFitWidth},
    {28632, "ClockWise", kEpubTextRotateCwTip, kEpubImageRotateCw},
    {28633, "Counterclockwise", kEpubTextRotateCcwTip, kEpubImageRotateCcw},
};

const ContextRow* ContextRowOf(int32_t id) {
  for (const ContextRow& row : kContextRows)
    if (row.id == id) return &row;
  return nullptr;
}

// Each context item's client data, freed with the item.
struct ContextItemData {
  CReader_App* app;
  int32_t id;
  CEPUB_View* view;
};

void FreeContextData(void* data) { delete static_cast<ContextItemData*>(data); }
int ContextEnabled(void*) { return 1; }
int ContextMarked(void* data) {
  const auto* d = static_cast<ContextItemData*>(data);
  return d && d->view->IsContextCommandMarked(d->id) ? 1 : 0;
}
int ContextExecute(void* data) {
  const auto* d = static_cast<ContextItemData*>(data);
  return d && d->view->RunContextCommand(d->id) ? 1 : 0;
}

}  // namespace

void CEPUB_ViewLayoutListener::FrameStarted(CKL_Bitmap* frame) {
  if (!frame) return;
  if (view_->IsFullScreen()) {
    const uint32_t bgr = Prefs().clrFulScreenBackColor;
    const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    frame->Clear(0xFF000000 | rgb);
  } else {
    frame->Clear(0xE2EBF2);
  }
}

void CEPUB_ViewLayoutListener::DrawPageDecoration(CKL_Bitmap* frame, CEPUB_LayoutPage* page) {
  if (!frame || !page) return;
  const KL_RECT r = page->GetRect(false);
  BlackRect(frame, r.left, r.top - 1, r.right, r.top);
  BlackRect(frame, r.left - 1, r.top - 1, r.left, r.bottom + 1);
  BlackRect(frame, r.left, r.bottom, r.right, r.bottom + 1);
  BlackRect(frame, r.right, r.top - 1, r.right + 1, r.bottom + 1);
  if (view_->IsFullScreen()) return;
  BlackRect(frame, r.right + 1, r.top + 3, r.right + 4, r.bottom + 1);
  BlackRect(frame, r.left + 3, r.bottom + 1, r.right + 4, r.bottom + 4);
}

void CEPUB_ViewLayoutListener::RenderingStarted() {
  if (!view_->GetSafeHwnd()) return;
  view_->SetTimer(kRenderTimer, 0);
  view_->SetTimer(kHistoryTimer, 500);
}

void CEPUB_ViewLayoutListener::RenderingFinished() {
  if (view_->GetSafeHwnd()) view_->KillTimer(kRenderTimer);
}

CEPUB_View::CEPUB_View(CReader_App* app, CEPUB_Document* document)
    : app_(app), document_(document) {
  BuildContextMenu();
}

CEPUB_View::~CEPUB_View() {
  if (m_hWnd) DestroyWindow();
  if (engine_) engine_->Release();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (contextMenu_ && ui) ui->DeleteMenu(contextMenu_);
  for (HCURSOR cursor : {normalCursor_, dragCursor_, fullScreenCursor_})
    if (cursor) ::DestroyCursor(cursor);
}

void CEPUB_View::BuildContextMenu() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  HMENU loaded = EPUB_LoadMenu(app_, kEpubMenuContext);
  HMENU popup = loaded ? ::GetSubMenu(loaded, 0) : nullptr;
  contextMenu_ = popup ? ui->NewMenu() : nullptr;
  auto* module = dynamic_cast<CEPUB_Module*>(app_->GetModuleByName(CEPUB_Module::kName));
  const int count = contextMenu_ ? ::GetMenuItemCount(popup) : 0;
  for (int i = 0; i < count; ++i) {
    const UINT id = ::GetMenuItemID(popup, i);
    const ContextRow* row =
        id == 0 || id == static_cast<UINT>(-1) ? nullptr : ContextRowOf(static_cast<int32_t>(id));
    CReader_CommandDesc desc;
    if (!row) {
      desc.separator = 1;
    } else {
      char16_t text[260] = {};
      ::GetMenuStringW(popup, static_cast<UINT>(i), reinterpret_cast<LPWSTR>(text), 259,
                       MF_BYPOSITION);
      desc.name = row->name;
      desc.caption = CKL_WideString(text);
      desc.tooltip = EPUB_LoadString(app_, row->tooltip);
      desc.bitmap = module ? module->GetIcon(row->icon) : nullptr;
    }
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) continue;
    if (row) {
      item->SetClientData(new ContextItemData{app_, row->id, this}, FreeContextData);
      item->SetComputeEnabledProc(ContextEnabled);
      item->SetComputeMarkedProc(ContextMarked);
      item->SetExecuteProc(ContextExecute);
      item->SetTooltip(desc.tooltip);
    }
    if (!contextMenu_->AddItem(item, -1, 1)) ui->DeleteMenuItem(item);
  }
  if (loaded) ::DestroyMenu(loaded);
}

bool CEPUB_View::IsContextCommandMarked(int32_t id) const {
  if (!engine_) return false;
  switch (id) {
    case 28626:
      return engine_->GetPageMode() == 0;
    case 28627:
      return engine_->GetPageMode() == 1;
    case 28628:
      return engine_->GetPageMode() == 2;
    case 28637:
      return engine_->GetPageMode() == 3;
    case 28629:
      return engine_->GetZoomKind() == 2;
    case 28631:
      return engine_->GetZoomKind() == 3;
    case 28630:
      return engine_->GetZoomKind() == 4;
    default:
      return false;
  }
}

bool CEPUB_View::RunContextCommand(int32_t id) {
  switch (id) {
    case 28634:
      if (app_) app_->EnterFullScreen(0);
      return true;
    case 28635:
      ZoomIn();
      break;
    case 28636:
      ZoomOut();
      break;
    case 28626:
    case 28627:
    case 28628:
    case 28637:
      SetPageMode(id == 28626 ? 0 : id == 28627 ? 1 : id == 28628 ? 2 : 3);
      break;
    case 28629:
    case 28631:
    case 28630:
      SetZoom(id == 28629 ? 2 : id == 28631 ? 3 : 4, 1.0);
      break;
    case 28632:
      RotateClockwise();
      break;
    case 28633:
      RotateCounterclockwise();
      break;
    default:
      return false;
  }
  AfterInput();
  return true;
}

void CEPUB_View::ShowCursorNow() {
  HCURSOR cursor = fullScreen_ ? fullScreenCursor_ : dragging_ ? dragCursor_ : normalCursor_;
  if (cursor) ::SetCursor(cursor);
}

BOOL CEPUB_View::OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) {
  if (hit_test == HTCLIENT && (normalCursor_ || fullScreenCursor_)) {
    ShowCursorNow();
    return TRUE;
  }
  return FwWnd::OnSetCursor(wnd, hit_test, message);
}

void CEPUB_View::SetSavedView(const EPUB_SavedView* saved) {
  saved_ = saved ? std::make_unique<EPUB_SavedView>(*saved) : nullptr;
}

bool CEPUB_View::CreateView(HWND parent, const RECT& rect) {
  return CreateEx(0, nullptr, u"EPUBView", WS_CHILD | WS_VSCROLL | WS_HSCROLL, rect, parent, 0) !=
         FALSE;
}

int CEPUB_View::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  CEPUB_PageIndex* index = document_ ? document_->GetPageIndex() : nullptr;
  if (!index) return -1;
  listener_ = std::make_unique<CEPUB_ViewLayoutListener>(this);
  engine_ = CEPUB_LayoutEngine::Create(index, kEpubGridMode, false, 0);
  if (!engine_) return -1;
  const CEPUB_Preferences& prefs = Prefs();
  EPUB_LayoutParams p;
  p.rotation = 0;
  const bool history = prefs.bLastSession || prefs.bUseHistoryOpening;
  if (history && saved_) {
    p.zoomKind = saved_->zoomKind;
    p.pageMode = saved_->pageMode;
    p.zoom = saved_->zoom;
  } else {
    p.zoomKind = prefs.nZoomToMode;
    p.pageMode = prefs.nShowMode;
    p.zoom = prefs.dbDefScale;
  }
  p.columns = FacingColumns();
  p.useBackColour = 0;
  p.marginX = p.marginY = MarginSize();
  p.extraMarginX = p.extraMarginY = 0;
  p.columnGap = 8;
  p.showGrid = prefs.bDispGrid;
  p.reverseOrder = 0;
  p.maxZoom = kMaxZoom;
  p.minZoom = kMinZoom;
  p.cover = 0;
  engine_->SetParams(p);
  engine_->SetListener(listener_.get());
  const RECT client = ClientRect();
  engine_->SetViewSize(client.right, client.bottom);
  engine_->GoToPage(std::max(initialPage_, 0), true);
  UpdateScrollBars();
  normalCursor_ = EPUB_LoadCursor(kEpubCursorNormal);
  dragCursor_ = EPUB_LoadCursor(kEpubCursorDragging);
  fullScreenCursor_ = EPUB_LoadCursor(kEpubCursorFullScreen);
  ShowCursorNow();
  return 0;
}

void CEPUB_View::OnDestroy() {
  KillTimer(kRenderTimer);
  KillTimer(kHistoryTimer);
  FwWnd::OnDestroy();
}

RECT CEPUB_View::ClientRect() const {
  RECT r{};
  if (m_hWnd) GetClientRect(&r);
  return r;
}

void CEPUB_View::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  if (!engine_) return;
  engine_->SetViewSize(cx, cy);
  UpdateScrollBars();
}

void CEPUB_View::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (engine_) {
    CKL_Bitmap* frame = engine_->GetFrame(true);
    if (frame) {
      CKL_WindowsDevice device(dc, false);
      device.SetDIBits(frame, 0, 0);
    }
  }
  ::EndPaint(m_hWnd, &ps);
  if (IEPUB_ModuleService* service = EPUB_GetModuleService(app_); service && engine_)
    service->SetStatusPage(engine_->GetCurrentPage());
}

BOOL CEPUB_View::OnEraseBkgnd(HDC) { return TRUE; }

void CEPUB_View::OnTimer(UINT_PTR id) {
  if (!engine_) return;
  if (id == kRenderTimer) {
    engine_->ContinueRender();
    Repaint();
  } else if (id == kHistoryTimer) {
    engine_->PushHistory();
    KillTimer(kHistoryTimer);
  }
}

void CEPUB_View::Repaint() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

void CEPUB_View::AfterInput() {
  UpdateScrollBars();
  Repaint();
  UpdateNavigation();
}

int32_t CEPUB_View::GetCurrentPage() const { return engine_ ? engine_->GetCurrentPage() : 0; }
int32_t CEPUB_View::GetPageCount() const { return engine_ ? engine_->GetPageCount() : 0; }

void CEPUB_View::GoToPage(int32_t page) {
  if (engine_) engine_->GoToPage(page, true);
}
void CEPUB_View::GoToPagePoint(int32_t page, float x, float y) {
  if (engine_) engine_->GoToPagePoint(page, x, y);
}
void CEPUB_View::PreviousPage() { GoToPage(std::max(GetCurrentPage() - 1, 0)); }
void CEPUB_View::NextPage() {
  // The last page has no next one to go to; going to its top again would
  // move a reader who scrolled down into it back up, and leave the end of
  // the book out of reach of the page keys. A screen further down instead.
  if (engine_ && GetCurrentPage() >= GetPageCount() - 1) {
    engine_->ScrollBy(0, ClientRect().bottom, false);
    return;
  }
  GoToPage(std::min(GetCurrentPage() + 1, GetPageCount() - 1));
}
void CEPUB_View::FirstPage() { GoToPage(0); }
void CEPUB_View::LastPage() { GoToPage(GetPageCount() - 1); }

double CEPUB_View::NextZoomStep(double zoom) {
  if (zoom >= kMaxZoom) return zoom;
  for (double step : kZoomSteps)
    if (step > zoom) return step;
  return kMaxZoom;
}

double CEPUB_View::PreviousZoomStep(double zoom) {
  if (zoom <= kMinZoom) return zoom;
  double found = kMinZoom;
  for (double step : kZoomSteps)
    if (step < zoom) found = step;
  return found;
}

void CEPUB_View::ZoomIn() {
  if (!engine_ || engine_->GetZoom() >= kMaxZoom) return;
  SetZoom(kEpubZoomCustom, NextZoomStep(engine_->GetZoom()));
}

void CEPUB_View::ZoomOut() {
  if (!engine_ || engine_->GetZoom() <= kMinZoom) return;
  SetZoom(kEpubZoomCustom, PreviousZoomStep(engine_->GetZoom()));
}

void CEPUB_View::SetZoom(int32_t kind, double zoom) {
  if (!engine_) return;
  engine_->SetZoom(kind, zoom, -1, -1, true);
  if (kind == kEpubZoomFitVisible) engine_->GoToPage(engine_->GetCurrentPage(), true);
}

void CEPUB_View::SetPageMode(int32_t mode) {
  if (engine_) engine_->SetPageMode(mode, FacingColumns());
}
void CEPUB_View::SetPageModeKeepColumns(int32_t mode) {
  if (engine_) engine_->SetPageMode(mode, engine_->GetColumns());
}
// The engine only re-measures the pages: going to the current page again
// lays them out turned and throws away the frame drawn upright.
void CEPUB_View::RotateClockwise() {
  if (!engine_) return;
  engine_->SetRotation((engine_->GetRotation() + 1) % 4);
  engine_->GoToPage(engine_->GetCurrentPage(), true);
}
void CEPUB_View::RotateCounterclockwise() {
  if (!engine_) return;
  engine_->SetRotation((engine_->GetRotation() + 3) % 4);
  engine_->GoToPage(engine_->GetCurrentPage(), true);
}
void CEPUB_View::ToggleCoverPage() {
  if (engine_) engine_->SetCover(!engine_->GetCover());
}
void CEPUB_View::PreviousView() {
  if (engine_) engine_->HistoryBack();
}
void CEPUB_View::NextView() {
  if (engine_) engine_->HistoryForward();
}

int32_t CEPUB_View::GetFirstVisiblePage() const {
  if (!engine_) return 0;
  for (int32_t i = 0; i < engine_->GetPageCount(); ++i) {
    CEPUB_LayoutPage* page = engine_->GetPage(i);
    if (page && page->IsVisible()) return i;
  }
  return engine_->GetCurrentPage();
}

void CEPUB_View::GetViewPointOnPage(int32_t, float* x, float* y) const {
  if (x) *x = 0;
  if (y) *y = 0;
}

void CEPUB_View::EnterFullScreen() {
  CEPUB_Preferences* prefs = EPUB_GetPreferences();
  if (prefs) prefs->ReadFullScreen();
  if (!engine_) return;
  savedKind_ = engine_->GetZoomKind();
  savedZoom_ = engine_->GetZoom();
  savedMode_ = engine_->GetPageMode();
  fullScreen_ = true;
  ShowCursorNow();
  scrollBarsAllowed_ = Prefs().bFulScreenShowScrollbar != 0;
  UpdateScrollBars();
  SetPageMode(kEpubSinglePage);
  if (Prefs().bFulScreenSinglePageMode) engine_->SetZoom(kEpubZoomFitPage, 1.0, -1, -1, true);
  Refresh();
}

void CEPUB_View::ExitFullScreen() {
  fullScreen_ = false;
  ShowCursorNow();
  scrollBarsAllowed_ = true;
  if (!engine_) return;
  SetPageMode(savedMode_);
  SetZoom(savedKind_, savedZoom_);
  Refresh();
  UpdateScrollBars();
}

bool CEPUB_View::GetPageMatrix(int32_t index, CKL_Matrix* matrix) {
  const CEPUB_Engine* e = EPUB_GetEngine();
  CEPUB_LayoutPage* page = engine_ ? engine_->GetPage(index) : nullptr;
  YDP_HPAGE handle = page ? engine_->PageHandle(page) : nullptr;
  if (!e || !handle || !matrix) return false;
  YS_FloatRect box{};
  if (e->YDP_Page_GetBBox(handle, &box) != LX_OK) return false;
  *matrix = EPUB_PageMatrix(page->GetRect(true), box, engine_->GetRotation());
  return true;
}

bool CEPUB_View::PageToDevice(int32_t page, float x, float y, int32_t* deviceX, int32_t* deviceY) {
  CKL_Matrix matrix;
  if (!GetPageMatrix(page, &matrix)) return false;
  matrix.TransformPoint(x, y);
  if (deviceX) *deviceX = static_cast<int32_t>(x + 0.5f);
  if (deviceY) *deviceY = static_cast<int32_t>(y + 0.5f);
  return true;
}

bool CEPUB_View::DeviceRectToPage(int32_t page, int32_t left, int32_t top, int32_t right,
                                  int32_t bottom, CKL_FloatRect* rect) {
  CKL_Matrix matrix;
  if (!rect || !GetPageMatrix(page, &matrix) || !matrix.IsInvertible()) return false;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  KL_FLOAT l = static_cast<KL_FLOAT>(left), r = static_cast<KL_FLOAT>(right);
  KL_FLOAT t = static_cast<KL_FLOAT>(top), b = static_cast<KL_FLOAT>(bottom);
  inverse.TransformRect(l, r, t, b);
  *rect = CKL_FloatRect(l, r, b, t);
  return true;
}

CKL_FloatRect CEPUB_View::GetVisiblePageArea(int32_t index) {
  CKL_FloatRect area;
  CEPUB_LayoutPage* page = engine_ ? engine_->GetPage(index) : nullptr;
  if (!page) return area;
  const KL_RECT r = page->GetRect(true);
  const RECT client = ClientRect();
  const int32_t l = std::max(r.left, static_cast<int32_t>(client.left));
  const int32_t t = std::max(r.top, static_cast<int32_t>(client.top));
  const int32_t right = std::min(r.right, static_cast<int32_t>(client.right));
  const int32_t b = std::min(r.bottom, static_cast<int32_t>(client.bottom));
  if (right <= l || b <= t) return area;
  DeviceRectToPage(index, l, t, right, b, &area);
  return area;
}

void CEPUB_View::CenterPagePoint(int32_t page, float x, float y) {
  if (!engine_ || engine_->GetPageCount() <= 0) return;
  page = std::clamp(page, 0, engine_->GetPageCount() - 1);
  if (page != engine_->GetCurrentPage()) engine_->GoToPage(page, false);
  int32_t px = 0, py = 0;
  if (!PageToDevice(page, x, y, &px, &py)) return;
  const RECT client = ClientRect();
  if (engine_->GetContentHeight() <= client.bottom && engine_->GetContentWidth() <= client.right)
    return;
  engine_->ScrollBy(px - client.right / 2, py - client.bottom / 2, true);
  UpdateScrollBars();
  Repaint();
}

void CEPUB_View::Refresh() {
  if (!engine_) return;
  if (engine_->GetPageCount() <= 1) {
    SetPageModeKeepColumns(kEpubSinglePage);
    engine_->SetReverseOrder(false);
  }
  engine_->SetShowGrid(Prefs().bDispGrid != 0);
  const int32_t margin = fullScreen_ ? 1 : MarginSize();
  engine_->SetMargins(margin, margin);
  engine_->SetColumnGap(margin);
  engine_->SetPageMode(engine_->GetPageMode(), FacingColumns());
  engine_->GoToPage(GetFirstVisiblePage(), true);
  engine_->Invalidate();
  AfterInput();
}

void CEPUB_View::UpdateScrollBars() {
  if (!m_hWnd || !engine_) return;
  const RECT client = ClientRect();
  struct Bar {
    int bar;
    int32_t content;
    int32_t position;
    int32_t page;
  };
  const Bar bars[] = {{SB_HORZ, engine_->GetContentWidth(), engine_->GetScrollX(), client.right},
                      {SB_VERT, engine_->GetContentHeight(), engine_->GetScrollY(), client.bottom}};
  for (const Bar& b : bars) {
    const bool hidden = b.content < b.page || (fullScreen_ && !scrollBarsAllowed_);
    ::ShowScrollBar(m_hWnd, b.bar, hidden ? FALSE : TRUE);
    if (hidden) continue;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    info.nMax = b.content;
    info.nPos = b.position;
    info.nPage = static_cast<UINT>(b.page + 1);
    ::SetScrollInfo(m_hWnd, b.bar, &info, TRUE);
  }
}

void CEPUB_View::UpdateNavigation() {
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  if (!service || !engine_) return;
  service->UpdateZoomSlider();
  service->UpdateZoomText();
  service->SetStatusPage(engine_->GetCurrentPage());
  service->SyncPanel(u"ShowHideEPUBThumbnails");
  service->NotifyPanel(u"ShowHideEPUBThumbnails", engine_->GetRotation());
}

void CEPUB_View::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (!engine_) return FwWnd::OnKeyDown(vk, repeat, flags);
  const RECT client = ClientRect();
  const double zoom = engine_->GetZoom();
  const int32_t stepY = static_cast<int32_t>(zoom * (client.bottom / 20));
  const int32_t stepX = static_cast<int32_t>(zoom * (client.right / 20));
  switch (vk) {
    case VK_PRIOR:
      if (!CtrlAlone()) PreviousPage();
      break;
    case VK_NEXT:
      if (!CtrlAlone()) NextPage();
      break;
    case VK_END:
      LastPage();
      break;
    case VK_HOME:
      FirstPage();
      break;
    case VK_LEFT:
      if (ShiftAlone())
        engine_->ScrollBy(-stepX, 0, false);
      else
        PreviousPage();
      break;
    case VK_RIGHT:
      if (ShiftAlone())
        engine_->ScrollBy(stepX, 0, false);
      else
        NextPage();
      break;
    case VK_UP:
      engine_->ScrollBy(0, -stepY, false);
      break;
    case VK_DOWN:
      engine_->ScrollBy(0, stepY, false);
      break;
    default:
      return FwWnd::OnKeyDown(vk, repeat, flags);
  }
  AfterInput();
}

void CEPUB_View::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
  if (!engine_) return FwWnd::OnKeyUp(vk, repeat, flags);
  if (CtrlAlone()) {
    switch (vk) {
      case 0x31:
        SetZoom(kEpubZoomActualSize, 1.0);
        break;
      case 0x32:
        SetZoom(kEpubZoomFitPage, 1.0);
        break;
      case 0x33:
        SetZoom(kEpubZoomFitWidth, 1.0);
        break;
      case 0x2B:
        ZoomIn();
        break;
      case 0x2D:
        ZoomOut();
        break;
      default:
        return FwWnd::OnKeyUp(vk, repeat, flags);
    }
  } else if (vk != VK_F4 || ShiftAlone()) {
    return FwWnd::OnKeyUp(vk, repeat, flags);
  }
  AfterInput();
}

void CEPUB_View::OnLButtonDown(UINT, POINT) {
  ::GetCursorPos(&dragFrom_);
  ::SetCapture(m_hWnd);
  dragging_ = true;
  ShowCursorNow();
}

void CEPUB_View::OnLButtonUp(UINT, POINT) {
  if (dragging_) {
    ::ReleaseCapture();
    dragging_ = false;
  }
  ShowCursorNow();
  if (fullScreen_ && Prefs().bFulScreenShowHandDown) {
    NextPage();
    AfterInput();
  }
}

void CEPUB_View::OnLButtonDblClk(UINT, POINT) { ShowCursorNow(); }

void CEPUB_View::OnRButtonUp(UINT, POINT point) {
  if (fullScreen_ || !contextMenu_) return;
  ::ClientToScreen(m_hWnd, &point);
  // The menu shows each item's mark as it is now.
  for (int32_t i = 0; i < contextMenu_->GetItemCount(); ++i) {
    CReader_MenuItem* item = contextMenu_->GetItem(i);
    KitToolbarMenuButton* button = item ? item->GetKitButton() : nullptr;
    if (!button || item->IsSeparator()) continue;
    if (item->ComputeMarked())
      button->m_nStyle |= KitButtonStyle::kChecked;
    else
      button->m_nStyle &= ~KitButtonStyle::kChecked;
  }
  HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
  FwWnd* owner = frame ? FwWnd::FromHandle(frame) : this;
  if (CReader_MenuItem* chosen = contextMenu_->TrackPopup(owner, point.x, point.y))
    chosen->Execute();
}

void CEPUB_View::OnRButtonDown(UINT, POINT) {
  if (fullScreen_ && Prefs().bFulScreenShowHandDown) {
    PreviousPage();
    AfterInput();
  }
}

void CEPUB_View::OnMouseMove(UINT, POINT) {
  ShowCursorNow();
  if (!dragging_ || fullScreen_ || !engine_) return;
  POINT now{};
  ::GetCursorPos(&now);
  if (now.x == dragFrom_.x && now.y == dragFrom_.y) return;
  // A drag never turns the page in single page mode.
  engine_->ScrollBy(dragFrom_.x - now.x, dragFrom_.y - now.y, true);
  dragFrom_ = now;
  AfterInput();
}

BOOL CEPUB_View::OnMouseWheel(UINT flags, short delta, POINT) {
  if (!engine_) return FALSE;
  if (flags & MK_CONTROL) {
    if (delta > 0)
      ZoomIn();
    else
      ZoomOut();
  } else {
    engine_->ScrollBy(0, -delta, false);
  }
  AfterInput();
  return TRUE;
}

void CEPUB_View::OnScroll(int bar, int code) {
  if (!engine_) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, bar, &info);
  const bool horizontal = bar == SB_HORZ;
  auto by = [&](int32_t amount) {
    engine_->ScrollBy(horizontal ? amount : 0, horizontal ? 0 : amount, false);
  };
  auto to = [&](int32_t position) {
    if (horizontal)
      engine_->SetScrollX(position);
    else
      engine_->SetScrollY(position, true, false);
  };
  const int32_t mode = engine_->GetPageMode();
  switch (code) {
    case SB_LINEUP:
      by(-kScrollLine);
      break;
    case SB_LINEDOWN:
      by(kScrollLine);
      break;
    case SB_PAGEUP:
      by(-static_cast<int32_t>(info.nPage));
      break;
    case SB_PAGEDOWN:
      by(static_cast<int32_t>(info.nPage));
      break;
    case SB_THUMBPOSITION:
      to(info.nTrackPos);
      break;
    case SB_THUMBTRACK:
      if (horizontal ? mode != kEpubSinglePage
                     : (mode == kEpubContinuous || mode == kEpubContinuousFacing))
        to(info.nTrackPos);
      break;
    default:
      return;
  }
  ::SetScrollPos(m_hWnd, bar, horizontal ? engine_->GetScrollX() : engine_->GetScrollY(), TRUE);
  Repaint();
  if (!horizontal) UpdateNavigation();
}

BOOL CEPUB_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
    *result = 0;
    return TRUE;
  }
  return FwWnd::OnMessage(message, wParam, lParam, result);
}

BOOL CEPUB_View::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_SYSKEYDOWN && Down(VK_MENU) &&
      (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT)) {
    if (msg->wParam == VK_LEFT)
      PreviousView();
    else
      NextView();
    AfterInput();
  }
  return FwWnd::PreTranslateMessage(msg);
}
