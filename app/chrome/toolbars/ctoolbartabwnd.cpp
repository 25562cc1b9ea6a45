#include "app/chrome/toolbars/ctoolbartabwnd.h"

#include <algorithm>
#include <vector>

#include "app/chrome/bars/cautohidetoolmenu.h"
#include "app/chrome/bars/creadmodebutton.h"
#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/core/config/reader_language.h"
#include "platform/controls/image_list.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CToolbarTabWnd, KitTabWnd);
READER_RUNTIME_CLASS(CTabbedToolBarButton, KitButton);
READER_RUNTIME_CLASS(CTabStartMenu, KitMenuButton);

namespace ctoolbartabwnd {

constexpr int kStartMenuWidth = 63;

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

HWND MainFrame(HWND from) {
  if (FwWnd* frame = Reader_ChromeGetFrameWindow()) return frame->m_hWnd;
  return from ? ::GetAncestor(from, GA_ROOT) : nullptr;
}

int Width(const RECT& r) { return r.right - r.left; }

}  // namespace ctoolbartabwnd

namespace ctw = ctoolbartabwnd;

// ---- CTabbedToolBarButton ----------------------------------------------

BOOL CTabbedToolBarButton::CreateButton(FwWnd* parent, UINT command, const CKL_WideString& tooltip,
                                        int normal_image_id, int alternate_image_id) {
  // The row's buttons reach into the top of the active tab's bar, which
  // lies above them: clipped by it, they leave the same pixels there
  // whether the bar or the whole row was painted last.
  if (!Reader_CreatePackImageButton(this, parent, command, WS_VISIBLE | WS_CLIPSIBLINGS, true,
                                    tooltip, normal_image_id))
    return FALSE;
  if (GetImage()) shown_image_id_ = normal_image_id;
  normal_image_id_ = normal_image_id;
  alternate_image_id_ = alternate_image_id;
  return TRUE;
}

BOOL CTabbedToolBarButton::SetImageById(int image_id) {
  if (!Reader_ShowPackImage(this, image_id)) return FALSE;
  shown_image_id_ = image_id;
  return TRUE;
}

BOOL CTabbedToolBarButton::PreTranslateMessage(MSG* msg) {
  // Enter belongs to an open popup menu only.
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
      !KitPopupMenu::GetActiveMenu())
    return FALSE;
  return KitButton::PreTranslateMessage(msg);
}

void CTabbedToolBarButton::OnFillBackground(HDC dc, const RECT& client) {
  if (pressed_ && highlighted_) {
    COLORREF text = 0;
    KitVisualManager::GetInstance()->OnDrawPushButtonBackground(dc, client, this, ODS_SELECTED,
                                                                text);
    return;
  }
  KitButton::OnFillBackground(dc, client);
}

void CTabbedToolBarButton::OnDrawFocusRect(HDC, const RECT&) {}

bool CTabbedToolBarButton::OnClick(HWND self) {
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(self)) & 0xFFFF;
  if (HWND frame = ctw::MainFrame(self))
    ::SendMessageW(frame, WM_COMMAND, id, reinterpret_cast<LPARAM>(self));
  if (!::IsWindow(self)) return false;
  ::InvalidateRect(self, nullptr, FALSE);
  // The tab window hears of the click as from any button.
  if (HWND parent = ::GetParent(self))
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(self), BN_CLICKED),
                   reinterpret_cast<LPARAM>(self));
  return ::IsWindow(self);
}

// ---- CTabStartMenu -----------------------------------------------------

CTabStartMenu::CTabStartMenu() {
  m_nFlatStyle = BUTTONSTYLE_NOBORDERS;
  m_bStayPressed = TRUE;
}

UINT CTabStartMenu::ShowMenu() {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  ++shown_;
  if (IReader_ChromeHost* host = Reader_GetChromeHost())
    host->ShowStartMenu(POINT{r.left, r.bottom}, m_hWnd);
  return 0;
}

void CTabStartMenu::OnLButtonDown(UINT flags, POINT point) {
  if (open_) {
    KitMenuButton::OnLButtonDown(flags, point);
    return;
  }
  ShowMenuPressed(false);
}

void CTabStartMenu::OnLButtonUp(UINT, POINT) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

BOOL CTabStartMenu::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return KitButton::OnChildNotify(message, wParam, lParam, result);
}

void CTabStartMenu::PressFromKeyboard() { ShowMenuPressed(true); }

void CTabStartMenu::ShowMenuPressed(bool keyboard) {
  pressed_ = TRUE;
  highlighted_ = TRUE;
  open_ = TRUE;
  if (keyboard) ::SetCapture(m_hWnd);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const HWND self = m_hWnd;
  ShowMenu();
  if (!::IsWindow(self)) return;  // the button went with the menu
  open_ = FALSE;
  pressed_ = FALSE;
  if (keyboard) highlighted_ = FALSE;
  if (::GetCapture() == self) ::ReleaseCapture();
  ::InvalidateRect(self, nullptr, FALSE);
}

void CTabStartMenu::SetHighlighted(BOOL highlighted) {
  highlighted_ = highlighted;
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CTabStartMenu::OnDrawBorder(HDC dc, RECT& client, UINT) {
  KitVisualManager::GetInstance()->OnDrawStartButtonBackground(dc, client, pressed_ || open_,
                                                               highlighted_);
  InflateRect(&client, -2, -2);
}

void CTabStartMenu::OnDraw(HDC dc, const RECT& client, UINT) {
  KitVisualManager::GetInstance()->OnFillStartButton(dc, client);
}

// ---- CToolbarTabWnd ----------------------------------------------------

CToolbarTabWnd::CToolbarTabWnd() = default;
CToolbarTabWnd::~CToolbarTabWnd() = default;

CReader_TabbedToolbar* CToolbarTabWnd::Bar() const {
  return m_hWnd
             ? dynamic_cast<CReader_TabbedToolbar*>(FwWnd::FromHandlePermanent(::GetParent(m_hWnd)))
             : nullptr;
}

bool CToolbarTabWnd::IsCollapsed() const {
  const CReader_TabbedToolbar* bar = Bar();
  return bar && bar->IsCollapsed();
}

int CToolbarTabWnd::OnCreate(CREATESTRUCTW* cs) {
  if (KitTabWnd::OnCreate(cs) == -1) return -1;
  SetTabMinWidth(min_tab_width_);
  const int row = GetTabsHeight();
  if (!start_menu_.Create(u"", WS_CHILD | WS_VISIBLE,
                          RECT{0, 0, ctw::kStartMenuWidth, std::max(row - 2, 1)}, this,
                          kTabStartMenuId))
    return -1;
  read_mode_.CreateButton(this, kTabReadModeCommand, ctw::LoadText(kTabReadModeTip),
                          kTabReadModeImage, kTabReadModeAlternateImage);
  collapse_.CreateButton(this, 0, ctw::LoadText(kTabCollapseTip), kTabCollapseImage,
                         kTabExpandImage);
  help_.CreateButton(this, 0, ctw::LoadText(kTabHelpTip), kTabHelpImage, -1);
  std::vector<HWND>& side = GetTabRowButtons();
  side.clear();
  for (CTabbedToolBarButton* b : {&collapse_, &help_, &read_mode_})
    if (b->m_hWnd) side.push_back(b->m_hWnd);
  return 0;
}

void CToolbarTabWnd::OnDestroy() {
  GetTabRowButtons().clear();
  for (FwWnd* b : std::initializer_list<FwWnd*>{&read_mode_, &collapse_, &help_, &start_menu_})
    if (b->m_hWnd) b->DestroyWindow();
  KitTabWnd::OnDestroy();
}

void CToolbarTabWnd::AddNamedTab(FwWnd* wnd, const std::u16string& label, UINT image,
                                 BOOL detachable, const std::u16string& toolbar_name) {
  InsertNamedTab(wnd, label, GetTabsNum(), image, detachable, toolbar_name);
}

void CToolbarTabWnd::InsertNamedTab(FwWnd* wnd, const std::u16string& label, int insert_before,
                                    UINT image, BOOL detachable,
                                    const std::u16string& toolbar_name) {
  if (!wnd || !wnd->m_hWnd) return;
  names_[wnd->m_hWnd] = toolbar_name;
  InsertTab(wnd, label, insert_before, image, detachable);
}

std::u16string CToolbarTabWnd::GetTabToolbarName(int tab) const {
  const auto found = names_.find(GetTabHwnd(tab));
  return found == names_.end() ? std::u16string() : found->second;
}

BOOL CToolbarTabWnd::SetTabLabel(int tab, const std::u16string& label) {
  if (tab < 0 || tab >= GetTabsNum() || label.empty()) return FALSE;
  KitTabWnd::SetTabLabel(tab, label);
  SetTabTooltip(tab, label);
  if (HWND wnd = GetTabHwnd(tab)) ::SetWindowTextW(wnd, label.c_str());
  if (tab == GetActiveTab())
    if (CReader_TabbedToolbar* bar = Bar()) {
      ::SetWindowTextW(bar->m_hWnd, label.c_str());
      ::RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
  return TRUE;
}

void CToolbarTabWnd::ShowToolbarPopup(HWND toolbar_window) {
  const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!toolbar_window || !parent || !::IsWindowVisible(parent)) return;
  // One popup at a time: one still open or fading gives its toolbar back
  // at once.
  if (popup_ && ::IsWindow(popup_)) ::DestroyWindow(popup_);
  popup_ = nullptr;
  auto* popup = new CAutoHideToolMenu;
  popup->SetOpenedFromTabbedToolbar(TRUE);
  FwWnd* frame = Reader_ChromeGetFrameWindow();
  if (!frame) frame = FwWnd::FromHandlePermanent(::GetAncestor(m_hWnd, GA_ROOT));
  if (!popup->Create(frame, toolbar_window, this))
    delete popup;
  else if (KitPopupMenu* open = KitPopupMenu::GetActiveMenu(); open == popup)
    popup_ = popup->m_hWnd;
}

void CToolbarTabWnd::LayoutSideButtons(int x, int y, int w, int h, int gap) {
  for (HWND button : GetTabRowButtons()) {
    if (!::IsWindow(button)) continue;
    ::SetWindowPos(button, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    x += w + gap;
  }
}

void CToolbarTabWnd::SetHotTab(int tab) {
  SetHighlightedTab(tab);
  if (m_hWnd) ::UpdateWindow(m_hWnd);
}

void CToolbarTabWnd::RecalcLayout() {
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int height = GetTabsHeight();
  RECT area{client.left + 2, client.top, client.right - 2, client.top + height};
  // The side buttons take the right end of the row.
  if (read_mode_.m_hWnd) {
    RECT button{};
    ::GetClientRect(read_mode_.m_hWnd, &button);
    const int w = button.right, h = button.bottom;
    const int x = area.right - 3 * (w + kTabSideGap);
    const int y = (2 * area.top + height) / 2 - w / 2 + 2;
    LayoutSideButtons(x, y, w, h, kTabSideGap);
    area.right = std::max<LONG>(x, area.left);
  }
  if (start_menu_.m_hWnd)
    ::SetWindowPos(start_menu_.m_hWnd, nullptr, area.left, area.top, ctw::kStartMenuWidth,
                   std::max(height - 2, 1), SWP_NOZORDER | SWP_NOACTIVATE);
  row_rect_ = area;
  wnd_area_ = RECT{client.left, area.bottom, client.right, std::max(client.bottom, area.bottom)};
  AdjustTabs();
  const bool collapsed = IsCollapsed();
  for (int i = 0; i < GetTabsNum(); ++i) {
    const HWND wnd = tabs_[i].wnd;
    if (!::IsWindow(wnd)) continue;
    if (i == active_ && !collapsed) {
      ::SetWindowPos(wnd, HWND_TOP, wnd_area_.left, wnd_area_.top, ctw::Width(wnd_area_),
                     wnd_area_.bottom - wnd_area_.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (::IsWindowVisible(wnd)) {
      ::ShowWindow(wnd, SW_HIDE);
    }
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CToolbarTabWnd::AdjustTabs() {
  for (KitTabInfo& info : tabs_) info.rect = RECT{0, 0, 0, 0};
  if (IsRectEmpty(&row_rect_) || !m_hWnd) return;
  RECT start{};
  if (start_menu_.m_hWnd) {
    ::GetWindowRect(start_menu_.m_hWnd, &start);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&start), 2);
  } else {
    start = RECT{row_rect_.left, 0, row_rect_.left, 0};
  }
  std::vector<int> visible;
  std::vector<int> widths(tabs_.size(), 0);
  HDC dc = ::GetDC(m_hWnd);
  int image_cx = 0, image_cy = 0;
  if (GetImageList()) ImageList_GetIconSize(GetImageList(), &image_cx, &image_cy);
  for (int i = 0; i < GetTabsNum(); ++i) {
    if (!tabs_[i].visible) continue;
    visible.push_back(i);
    HGDIOBJ old = SelectObject(dc, GetTabFont(i == active_ && IsActiveTabBold()));
    SIZE text{0, 0};
    GetTextExtentPoint32W(dc, tabs_[i].label.c_str(), static_cast<int>(tabs_[i].label.size()),
                          &text);
    SelectObject(dc, old);
    int width = text.cx + 2 * GetTextMargin() + (tabs_[i].image != UINT(-1) ? image_cx : 0) + 40;
    if (GetTabMaxWidth() > 0) width = std::min(width, GetTabMaxWidth());
    widths[i] = std::max(width, min_tab_width_);
  }
  ::ReleaseDC(m_hWnd, dc);
  if (visible.empty()) return;
  int total = start.right;
  for (int i : visible) total += widths[i] + 1 - GetTabOverlap();
  if (total >= row_rect_.right && GetTabMaxWidth() <= 0) {
    // The tabs share the free width; narrow ones give what they do not
    // need to the others.
    const int free = ctw::Width(row_rect_) - ctw::Width(start);
    const int count = static_cast<int>(visible.size());
    int share = free / count - 1;
    int spare = 0, wide = 0;
    for (int i : visible) {
      if (widths[i] < share)
        spare += share - widths[i];
      else
        ++wide;
    }
    if (wide > 0) share += spare / wide;
    for (int i : visible) {
      if (tabs_[i].label.empty()) {
        widths[i] = image_cx + 2 * GetTextMargin();
        continue;
      }
      if (share < image_cx + GetTextMargin())
        widths[i] = ctw::Width(row_rect_) / count;
      else
        widths[i] = std::min(widths[i], std::max(share, 1));
    }
  }
  const bool top = GetLocation() == LOCATION_TOP;
  int x = start.right;
  for (int i : visible) {
    tabs_[i].full_width = widths[i];
    tabs_[i].rect =
        RECT{x, row_rect_.top + (top ? 2 : 0), x + widths[i], row_rect_.bottom - 2 + (top ? 2 : 0)};
    x += widths[i] + 1 - GetTabOverlap();
  }
}

void CToolbarTabWnd::OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active) {
  if (!IsTabVisible(tab)) return;
  RECT clip{};
  if (GetClipBox(dc, &clip) != NULLREGION) {
    RECT overlap{};
    if (!IntersectRect(&overlap, &clip, &rect)) return;
  }
  bool contextual = false;
  if (IReader_ToolbarModel* model = Reader_GetToolbarModel()) {
    const std::u16string name = GetTabToolbarName(tab);
    if (!name.empty()) {
      CReader_Toolbar* toolbar = model->FindToolbar(CKL_WideString(name.c_str()).UTF8Encode());
      contextual = toolbar && model->IsToolbarContextual(toolbar);
    }
  }
  KitVisualManager* look = KitVisualManager::GetInstance();
  auto* plain = FwDynamicDowncast<CDefaultStyle>(look);
  if (contextual && plain) {
    // The contextual tab's operation draws its label too.
    plain->DrawContextualTab(dc, rect, tab, active, this);
    return;
  }
  if (auto* skinned = FwDynamicDowncast<CReaderStyle>(look)) {
    skinned->DrawToolbarTab(dc, rect, tab, active, this);
  } else {
    look->OnDrawTab(dc, rect, tab, active, this);
  }
  RECT label = rect;
  label.left += GetTextMargin();
  label.right -= GetTextMargin();
  if (label.right > label.left) OnDrawTabLabel(dc, label, tab, active);
}

BOOL CToolbarTabWnd::ShowTab(int tab, BOOL show, BOOL recalc, BOOL activate) {
  // Full screen keeps the toolbars as they are.
  if (Reader_ChromeIsFullScreen()) return TRUE;
  const BOOL done = KitTabWnd::ShowTab(tab, show, recalc, activate);
  if (CReader_TabbedToolbar* bar = Bar()) {
    const bool any = GetVisibleTabsNum() > 0;
    // The bar's own shown state: the frame may not be on screen yet.
    const bool shown = (::GetWindowLongW(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (any && !shown)
      bar->ShowControlBar(TRUE, FALSE, FALSE);
    else if (!any && shown)
      bar->ShowControlBar(FALSE, FALSE, FALSE);
  }
  return done;
}

BOOL CToolbarTabWnd::SetActiveTab(int tab) {
  const bool collapsed = IsCollapsed();
  if (tab >= GetTabsNum() || tab < -1 || (tab < 0 && !collapsed)) return FALSE;
  if (tab >= 0 && tab == active_) {
    if (!collapsed && ::IsWindow(tabs_[tab].wnd) && !::IsWindowVisible(tabs_[tab].wnd))
      ::ShowWindow(tabs_[tab].wnd, SW_SHOW);
    return TRUE;
  }
  if (!collapsed) return KitTabWnd::SetActiveTab(tab);
  if (tab >= 0 && !FireChangingActiveTab(tab)) return FALSE;
  if (active_ >= 0 && ::IsWindow(tabs_[active_].wnd)) ::ShowWindow(tabs_[active_].wnd, SW_HIDE);
  active_ = tab;
  // Collapsed, the toolbar stays out of the bar: only the row changes.
  AdjustTabs();
  if (!IsRectEmpty(&row_rect_)) ::InvalidateRect(m_hWnd, &row_rect_, FALSE);
  return TRUE;
}

void CToolbarTabWnd::OnLButtonDown(UINT flags, POINT point) {
  const int tab = GetTabFromPoint(point);
  CReader_TabbedToolbar* bar = Bar();
  if (tab < 0 || !bar) {
    KitTabWnd::OnLButtonDown(flags, point);
    return;
  }
  SetHotTab(-1);
  if (bar->IsCollapsed()) {
    SetUserSelectedTab(TRUE);
    SetActiveTab(tab);
    SetUserSelectedTab(FALSE);
    ShowToolbarPopup(GetTabHwnd(tab));
    return;
  }
  bar->ForgetRememberedToolbar();
  KitTabWnd::OnLButtonDown(flags, point);
}

void CToolbarTabWnd::OnLButtonDblClk(UINT flags, POINT point) {
  CReader_TabbedToolbar* bar = Bar();
  const int tab = GetTabFromPoint(point);
  if (bar && tab >= 0 && tab == active_) {
    if (KitPopupMenu* open = KitPopupMenu::GetActiveMenu()) open->CloseMenu();
    bar->ToggleCollapsed();
    if (!bar->IsCollapsed()) SetActiveTab(tab);
  }
  if (PtInRect(&row_rect_, point))
    if (auto* frame = dynamic_cast<FwFrameWnd*>(Reader_ChromeGetFrameWindow()))
      frame->RecalcLayout();
  KitTabWnd::OnLButtonDblClk(flags, point);
}

BOOL CToolbarTabWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  CReader_TabbedToolbar* bar = Bar();
  if (from && bar && from == collapse_.m_hWnd) {
    bar->ToggleCollapsed();
    if (!bar->IsCollapsed()) SetActiveTab(0);
    if (auto* frame = dynamic_cast<FwFrameWnd*>(Reader_ChromeGetFrameWindow()))
      frame->RecalcLayout();
  } else if (from && from == help_.m_hWnd) {
    RECT r{};
    ::GetWindowRect(help_.m_hWnd, &r);
    if (IReader_ChromeHost* host = Reader_GetChromeHost())
      host->ShowMenuBarItem("Help", POINT{r.left, r.bottom + 1});
  }
  return KitTabWnd::OnCommand(wParam, lParam);
}
