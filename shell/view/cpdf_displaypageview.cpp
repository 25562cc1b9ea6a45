#include "shell/view/cpdf_displaypageview.h"

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_dest.h"
#include "platform/framework/fw_controls.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "shell/view/cpdf_rulerview.h"
#include "shell/view/cpdf_tvpreview.h"

const FwRuntimeClass CPDF_DisplayPageView::kClass =
    FwRuntimeClassOf<CPDF_DisplayPageView, FwView>("CPDF_DisplayPageView");

namespace displaypageview {

constexpr int32_t kJapaneseLanguage = 49033;
constexpr DWORD kRulerStyle = 0x50000000;  // child, visible

int RulerThickness() { return GetSystemMetrics(SM_CYHSCROLL); }

}  // namespace displaypageview

constexpr FwCmdEntry kDisplayPageViewCommands[] = {
    FwOnCommandRange<&CPDF_DisplayPageView::OnRulerUnit>(CPDF_DisplayPageView::kCmdFirstUnit,
                                                         CPDF_DisplayPageView::kCmdLastUnit),
    FwOnCommand<&CPDF_DisplayPageView::OnShowGuides>(CPDF_DisplayPageView::kCmdShowGuides),
    FwOnCommand<&CPDF_DisplayPageView::OnClearPageGuides>(
        CPDF_DisplayPageView::kCmdClearPageGuides),
    FwOnCommand<&CPDF_DisplayPageView::OnClearAllGuides>(CPDF_DisplayPageView::kCmdClearAllGuides),
    FwOnCommand<&CPDF_DisplayPageView::OnHideRulers>(CPDF_DisplayPageView::kCmdHideRulers),
};
const FwCmdMap CPDF_DisplayPageView::kCommandMap{&FwView::kCommandMap, kDisplayPageViewCommands};

CPDF_DisplayPageView::CPDF_DisplayPageView()
    : page_window_(std::make_unique<CPDF_TVPreview>()),
      horizontal_ruler_(std::make_unique<CPDF_RulerView>()),
      vertical_ruler_(std::make_unique<CPDF_RulerView>()) {}

CPDF_DisplayPageView::~CPDF_DisplayPageView() {
  // The page window first: its painting reaches into the rulers.
  if (page_window_ && page_window_->m_hWnd) page_window_->DestroyWindow();
  page_window_.reset();
  horizontal_ruler_.reset();
  vertical_ruler_.reset();
}

void CPDF_DisplayPageView::Attach(CPDF_TVPreviewOwner* owner, CPDFDoc* document) {
  page_window_->AttachView(owner);
  document_ = document;
}

BOOL CPDF_DisplayPageView::CreateDisplayView(FwWnd* parent, const RECT& rect, UINT id) {
  return Create(nullptr, u"DisplayPageView", 0x50010000, rect, parent, id);
}

int32_t CPDF_DisplayPageView::InitialRulerUnit() {
  int32_t active = 0;
  int32_t language = 0;
  if (CReader_App* app = Reader_GetApp()) app->GetUILanguage(&active, &language);
  return active && language == displaypageview::kJapaneseLanguage ? CPDF_RulerView::kCentimeters
                                                                  : CPDF_RulerView::kInches;
}

int CPDF_DisplayPageView::OnCreate(CREATESTRUCTW* cs) {
  if (FwView::OnCreate(cs) == -1) return -1;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const int t = displaypageview::RulerThickness();
  const int32_t unit = InitialRulerUnit();

  const RECT horizontal = {client.left + t, client.top, client.right, t};
  horizontal_ruler_->Create(nullptr, u"HRulerView", displaypageview::kRulerStyle, horizontal, this,
                            kHorizontalRulerId);
  horizontal_ruler_->SetOrientation(CPDF_RulerView::kHorizontal);
  horizontal_ruler_->SetUnit(unit);
  horizontal_ruler_->SetPageWindow(page_window_.get());

  const RECT vertical = {client.left, client.top + t, t, client.bottom};
  vertical_ruler_->Create(nullptr, u"VRulerView", displaypageview::kRulerStyle, vertical, this,
                          kVerticalRulerId);
  vertical_ruler_->SetOrientation(CPDF_RulerView::kVertical);
  vertical_ruler_->SetUnit(unit);
  vertical_ruler_->SetPageWindow(page_window_.get());

  if (!page_window_->CreatePageWindow(this, client, kPageWindowId)) return -1;
  // In a split frame the pane's shared bars scroll the pages, as they would
  // the pane itself.
  if (auto* pane = FwDynamicDowncast<FwView>(FwWnd::FromHandlePermanent(::GetParent(m_hWnd)))) {
    FwWnd* horizontal_bar = pane->GetScrollBarCtrl(SB_HORZ);
    FwWnd* vertical_bar = pane->GetScrollBarCtrl(SB_VERT);
    if (horizontal_bar || vertical_bar) {
      page_window_->SetScrollBarCtrls(horizontal_bar, vertical_bar);
      page_window_->UpdateScrollBars();
    }
  }
  return 0;
}

void CPDF_DisplayPageView::OnSize(UINT type, int cx, int cy) {
  FwView::OnSize(type, cx, cy);
  LayOut(cx, cy);
}

void CPDF_DisplayPageView::LayOut(int cx, int cy) {
  const RECT client = {0, 0, cx, cy};
  const int t = displaypageview::RulerThickness();
  HWND page = page_window_->m_hWnd;
  HWND horizontal = horizontal_ruler_->m_hWnd;
  HWND vertical = vertical_ruler_->m_hWnd;
  if (!rulers_shown_) {
    if (page) ::MoveWindow(page, client.left, client.top, cx, cy, TRUE);
    if (horizontal) ::ShowWindow(horizontal, SW_HIDE);
    if (vertical) ::ShowWindow(vertical, SW_HIDE);
    return;
  }
  if (horizontal) ::ShowWindow(horizontal, SW_SHOW);
  if (vertical) ::ShowWindow(vertical, SW_SHOW);
  if (page)
    ::MoveWindow(page, client.left + t, client.top + t, client.right - (client.left + t),
                 client.bottom - (client.top + t), TRUE);
  if (horizontal)
    ::MoveWindow(horizontal, client.left + t, client.top, client.right - client.left,
                 t - client.top, TRUE);
  if (vertical)
    ::MoveWindow(vertical, client.left, client.top + t, t - client.left, client.bottom - client.top,
                 TRUE);
  DrawRulerCorner();
}

void CPDF_DisplayPageView::DrawRulerCorner() {
  if (!rulers_shown_ || !m_hWnd) return;
  const int t = displaypageview::RulerThickness();
  HDC dc = GetDC(m_hWnd);
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(kCornerColor);
  HPEN pen = CreatePen(PS_SOLID, 1, kCornerColor);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  Rectangle(dc, 0, 0, t, t - 1);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
  ReleaseDC(m_hWnd, dc);
}

void CPDF_DisplayPageView::OnSetFocus(FwWnd* old) {
  FwView::OnSetFocus(old);
  if (page_window_->m_hWnd) ::SetFocus(page_window_->m_hWnd);
}

void CPDF_DisplayPageView::OnMouseMove(UINT flags, POINT point) {
  if (rulers_shown_) DrawCursorMarks(flags, point.x, point.y);
  FwView::OnMouseMove(flags, point);
}

int CPDF_DisplayPageView::OnMouseActivate(FwWnd* top, UINT hit_test, UINT message) {
  // A click inside must leave the document view as its frame's active view.
  return FwWnd::OnMouseActivate(top, hit_test, message);
}

BOOL CPDF_DisplayPageView::OnMouseWheel(UINT flags, short delta, POINT screen) {
  if (!page_window_->m_hWnd) return FALSE;
  return static_cast<BOOL>(SendMessageW(page_window_->m_hWnd, WM_MOUSEWHEEL,
                                        MAKEWPARAM(flags, static_cast<WORD>(delta)),
                                        MAKELPARAM(screen.x, screen.y)));
}

int32_t CPDF_DisplayPageView::SetZoom(int32_t kind, double factor) {
  return page_window_->SetZoom(kind, factor);
}

void CPDF_DisplayPageView::ZoomIn() { page_window_->ZoomIn(); }

void CPDF_DisplayPageView::ZoomOut() { page_window_->ZoomOut(); }

int32_t CPDF_DisplayPageView::GoToPage(int32_t page, CPDF_Array* dest) {
  if (!dest) {
    page_window_->SetPageAndScroll(page, 1);
    return page;
  }
  CPDF_Document* document = page_window_->GetPDFDocument();
  const int32_t index = document ? CPDF_Dest(dest).GetPageIndex(document) : -1;
  if (index < 0) return index;
  const int32_t count = page_window_->GetPageCount();
  if (index >= count) return count;
  page_window_->GoToDest(dest);
  return index;
}

void CPDF_DisplayPageView::ShowRulers(int32_t show) {
  rulers_shown_ = show;
  if (!m_hWnd) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  LayOut(client.right, client.bottom);
  RepaintRulers();
}

void CPDF_DisplayPageView::RepaintRulers() {
  if (horizontal_ruler_->m_hWnd) ::InvalidateRect(horizontal_ruler_->m_hWnd, nullptr, TRUE);
  if (vertical_ruler_->m_hWnd) ::InvalidateRect(vertical_ruler_->m_hWnd, nullptr, TRUE);
}

void CPDF_DisplayPageView::SetRulerScale(double factor) {
  if (factor <= 0) return;
  horizontal_ruler_->SetZoom(factor);
  vertical_ruler_->SetZoom(factor);
  RepaintRulers();
}

void CPDF_DisplayPageView::SetRulerOrigin(int32_t x, int32_t y) {
  horizontal_ruler_->SetOrigin(x);
  vertical_ruler_->SetOrigin(y);
}

void CPDF_DisplayPageView::DrawMarkLines(HDC dc, int32_t x, int32_t y) {
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  const int v = GetSystemMetrics(SM_CYVSCROLL);
  MoveToEx(dc, h + x, v - 2, nullptr);
  LineTo(dc, h + x, 0);
  MoveToEx(dc, 0, v + y, nullptr);
  LineTo(dc, h - 2, v + y);
}

void CPDF_DisplayPageView::DrawCursorMarks(UINT /*flags*/, int32_t x, int32_t y) {
  if (!rulers_shown_ || !m_hWnd) return;
  HDC dc = GetDC(m_hWnd);
  if (!dc) return;
  HPEN pen = CreatePen(PS_SOLID, 1, kMarkColor);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  const int old_mix = SetROP2(dc, R2_XORPEN);
  if (last_mark_x_ != -1 && last_mark_y_ != -1) DrawMarkLines(dc, last_mark_x_, last_mark_y_);
  last_mark_x_ = x;
  last_mark_y_ = y;
  DrawMarkLines(dc, x, y);
  SetROP2(dc, old_mix);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  ReleaseDC(m_hWnd, dc);
}

void CPDF_DisplayPageView::EndCursorMarks() {
  if (rulers_shown_) RepaintRulers();
  ResetCursorMarks();
}

void CPDF_DisplayPageView::ResetCursorMarks() {
  last_mark_x_ = -1;
  last_mark_y_ = -1;
}

bool CPDF_DisplayPageView::IsRulerDragging() const {
  return rulers_shown_ && horizontal_ruler_ && vertical_ruler_ &&
         (horizontal_ruler_->IsDragging() || vertical_ruler_->IsDragging());
}

void CPDF_DisplayPageView::ShowRulerMenu() {
  HINSTANCE module = GetModuleHandleW(nullptr);
  HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(kRulerMenuId));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  if (popup) {
    Reader_TranslateMenu(module, menu, MAKEINTRESOURCEW(kRulerMenuId));
    CheckMenuItem(popup, static_cast<UINT>(horizontal_ruler_->GetUnit()),
                  MF_BYCOMMAND | MF_CHECKED);
    if (guides_shown_) CheckMenuItem(popup, kCmdShowGuides, MF_BYCOMMAND | MF_CHECKED);
    POINT cursor = {};
    GetCursorPos(&cursor);
    TrackPopupMenu(popup, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr);
  }
  DestroyMenu(menu);
}

void CPDF_DisplayPageView::SetGuides(int32_t show) {
  guides_shown_ = show;
  if (page_window_->m_hWnd) ::InvalidateRect(page_window_->m_hWnd, nullptr, FALSE);
}

BOOL CPDF_DisplayPageView::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  // The ruler menu's commands are this window's alone; the document has none
  // of them.
  return FwCmdTarget::OnCmdMsg(id, code, extra, info);
}

void CPDF_DisplayPageView::OnRulerUnit(UINT id) {
  horizontal_ruler_->SetUnit(static_cast<int32_t>(id));
  vertical_ruler_->SetUnit(static_cast<int32_t>(id));
  RepaintRulers();
}

void CPDF_DisplayPageView::OnShowGuides() { SetGuides(!guides_shown_); }

void CPDF_DisplayPageView::OnClearPageGuides() {
  if (CReader_PageView* page_view = page_window_->GetPageView(page_window_->GetCurrentPageIndex()))
    page_view->ClearGuides();
  if (page_window_->m_hWnd) ::InvalidateRect(page_window_->m_hWnd, nullptr, FALSE);
}

void CPDF_DisplayPageView::OnClearAllGuides() {
  // Guides live in page views, so pages without one have none to clear.
  if (CReader_DocView* doc_view = page_window_->GetDocView()) {
    for (CReader_PageView* page_view : doc_view->GetPageViews())
      if (page_view) page_view->ClearGuides();
  }
  if (page_window_->m_hWnd) ::InvalidateRect(page_window_->m_hWnd, nullptr, FALSE);
}

void CPDF_DisplayPageView::OnHideRulers() { ShowRulers(0); }
