#include "app/chrome/creader_tabbedtoolbar.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/chrome/toolbars/ctoolbartabwnd.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CReader_TabbedToolbar, KitTabbedToolbar);

namespace creader_tabbedtoolbar {

std::u16string WindowText(HWND hwnd) {
  char16_t buffer[256] = {};
  if (hwnd) GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

// The name of the toolbar object the model holds a kit window for.
std::u16string ToolbarNameOf(KitToolbar* bar) {
  IReader_ToolbarModel* model = Reader_GetToolbarModel();
  if (!model) return {};
  for (int i = 0; i < model->GetToolbarCount(); ++i) {
    CReader_Toolbar* toolbar = model->GetToolbar(i);
    CReader_ToolbarHost* host = toolbar ? model->GetToolbarHost(toolbar) : nullptr;
    if (host && host->GetWindow() == bar) {
      const CKL_WideString name = CKL_WideString::FromUTF8(model->GetToolbarName(toolbar));
      return std::u16string(static_cast<const char16_t*>(name), name.GetLength());
    }
  }
  return {};
}

int FrameClientWidth(HWND bar) {
  RECT client{};
  FwWnd* frame = Reader_ChromeGetFrameWindow();
  const HWND window = frame ? frame->m_hWnd : (bar ? ::GetParent(bar) : nullptr);
  if (window) ::GetClientRect(window, &client);
  return client.right - client.left;
}

// The tabbed toolbar whose active tab follows a toolbar's new layout.
CReader_TabbedToolbar* g_relayout_owner = nullptr;

void RefreshAfterRelayout(KitToolbar*) {
  if (g_relayout_owner && g_relayout_owner->m_hWnd) g_relayout_owner->RefreshActiveTab();
}

}  // namespace creader_tabbedtoolbar

namespace ctt = creader_tabbedtoolbar;

CReader_TabbedToolbar::~CReader_TabbedToolbar() {
  if (ctt::g_relayout_owner != this) return;
  ctt::g_relayout_owner = nullptr;
  Reader_SetToolbarRelayoutHook(nullptr);
}

BOOL CReader_TabbedToolbar::CreateForFrame(FwWnd* frame) {
  if (!frame || !frame->m_hWnd) return FALSE;
  return Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kKitTabbedToolbarId);
}

BOOL CReader_TabbedToolbar::Create(FwWnd* parent, DWORD style, UINT id) {
  if (!KitTabbedToolbar::Create(parent, style, id)) return FALSE;
  // Tabs keep the places the saved order gives them.
  if (CToolbarTabWnd* tabs = GetToolbarTabWnd()) tabs->EnableTabSwap(FALSE);
  // A toolbar laid out again (its separators redone) shows in its tab.
  ctt::g_relayout_owner = this;
  Reader_SetToolbarRelayoutHook(&ctt::RefreshAfterRelayout);
  return TRUE;
}

KitTabWnd* CReader_TabbedToolbar::NewTabWnd() { return new CToolbarTabWnd; }

CToolbarTabWnd* CReader_TabbedToolbar::GetToolbarTabWnd() const {
  return static_cast<CToolbarTabWnd*>(GetTabWnd());
}

BOOL CReader_TabbedToolbar::AddTab(KitToolbar* bar, BOOL visible, BOOL activate, BOOL detachable) {
  return AddToolbarTab(bar, visible, activate, detachable) != 0;
}

int CReader_TabbedToolbar::AddToolbarTab(KitToolbar* bar, BOOL visible, BOOL make_active,
                                         BOOL detachable) {
  CToolbarTabWnd* tabs = GetToolbarTabWnd();
  if (!tabs || !tabs->m_hWnd || !bar || !bar->m_hWnd) return 0;
  const std::u16string label = ctt::WindowText(bar->m_hWnd);
  bar->SetBarStyle(bar->m_dwStyle & ~CBRS_GRIPPER);
  tabs->AddNamedTab(bar, label, UINT(-1), detachable, ctt::ToolbarNameOf(bar));
  const int tab = tabs->GetTabsNum() - 1;
  if (make_active) tabs->SetActiveTab(tab);
  tabs->ShowTab(tab, visible, TRUE, FALSE);
  AdjustLayout();
  return 1;
}

void CReader_TabbedToolbar::ToggleCollapsed() {
  CToolbarTabWnd* tabs = GetToolbarTabWnd();
  CKL_WideString tip;
  if (collapsed_) {
    collapsed_ = FALSE;
    if (tabs) {
      tabs->GetCollapseButton().SetImageById(kTabCollapseImage);
      Reader_LoadString(tip, kTabCollapseTip);
      tabs->GetCollapseButton().SetTooltip(tip);
    }
  } else {
    collapsed_ = TRUE;
    if (tabs) {
      tabs->SetActiveTab(-1);
      tabs->GetCollapseButton().SetImageById(kTabExpandImage);
      Reader_LoadString(tip, kTabExpandTip);
      tabs->GetCollapseButton().SetTooltip(tip);
    }
  }
  in_toolbar_ = FALSE;
  AdjustLayout();
  if (auto* frame = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandle(::GetParent(m_hWnd))))
    frame->RecalcLayout();
}

void CReader_TabbedToolbar::ApplyDefaultTabOrder() {
  static const char16_t* const kOrder[] = {u"Basic", u"View",  u"Convert",  u"Comments", u"Drawing",
                                           u"Edit",  u"Forms", u"Organize", u"Protect"};
  KitTabWnd* tabs = GetTabWnd();
  if (!tabs) return;
  // Each name has its own slot; a slot beyond the tabs is the end.
  for (int slot = 0; slot < static_cast<int>(std::size(kOrder)); ++slot) {
    for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) {
      if (ctt::WindowText(tabs->GetTabHwnd(tab)) != kOrder[slot]) continue;
      tabs->MoveTab(tab, std::min(slot, tabs->GetTabsNum() - 1));
      break;
    }
  }
}

void CReader_TabbedToolbar::SaveTabOrder() {
  KitTabWnd* tabs = GetTabWnd();
  if (!tabs || !store_) return;
  for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) {
    const std::u16string text = ctt::WindowText(tabs->GetTabHwnd(tab));
    if (!text.empty())
      store_->WriteInt(kTabbedToolbarSection, text.c_str(), static_cast<uint32_t>(tab));
  }
  store_->WriteInt(kTabbedToolbarSection, kTabbedToolbarActiveTab,
                   static_cast<uint32_t>(tabs->GetActiveTab()));
}

void CReader_TabbedToolbar::LoadTabOrder() {
  KitTabWnd* tabs = GetTabWnd();
  if (!tabs) return;
  if (!store_) {
    ApplyDefaultTabOrder();
    return;
  }
  const int values = store_->CountValues(kTabbedToolbarSection);
  for (int v = 0; v < values; ++v) {
    const CKL_WideString name = store_->ValueNameAt(kTabbedToolbarSection, v);
    if (name.IsEmpty()) continue;
    const int count = tabs->GetTabsNum();
    if (count == 0) break;
    int position = static_cast<int32_t>(store_->ReadInt(kTabbedToolbarSection, name, 0));
    position = std::clamp(position, 0, count - 1);
    for (int tab = 0; tab < count; ++tab) {
      if (ctt::WindowText(tabs->GetTabHwnd(tab)) != static_cast<const char16_t*>(name)) continue;
      tabs->MoveTab(tab, position);
      break;
    }
  }
  tabs->SetActiveTab(
      static_cast<int32_t>(store_->ReadInt(kTabbedToolbarSection, kTabbedToolbarActiveTab, 0)));
}

void CReader_TabbedToolbar::BeginKeyNavigation(FwWnd* owner) {
  nav_owner_ = owner;
  CToolbarTabWnd* tabs = GetToolbarTabWnd();
  if (!tabs) return;
  const int tab = owner ? tabs->GetActiveTab() : -1;
  if (owner) tabs->SetActiveTab(tab);
  tabs->SetHotTab(tab);
}

void CReader_TabbedToolbar::RefreshActiveTab() {
  KitTabWnd* tabs = GetTabWnd();
  if (!tabs) return;
  const int active = tabs->GetActiveTab();
  if (active < 0) return;
  const int neighbour = active + 1 < tabs->GetTabsNum() ? active + 1 : active - 1;
  if (neighbour >= 0) tabs->SetActiveTab(neighbour);
  tabs->SetActiveTab(active);
}

void CReader_TabbedToolbar::OnToolbarHidden(HWND window, const CKL_ByteString& name) {
  KitTabWnd* tabs = GetTabWnd();
  if (!tabs || !window) return;
  const int active = tabs->GetActiveTab();
  if (active >= 0 && tabs->GetTabHwnd(active) == window) {
    remembered_ = name;
    tabs->SetActiveTab(0);
  }
}

void CReader_TabbedToolbar::OnToolbarShown(HWND window, const CKL_ByteString& name) {
  KitTabWnd* tabs = GetTabWnd();
  if (!tabs || !window || remembered_.IsEmpty() || remembered_ != name) return;
  const int tab = tabs->GetTabFromHwnd(window);
  if (tab < 0) return;
  // The caller shows the tab next; it is shown first so it can be active.
  if (!tabs->IsTabVisible(tab)) tabs->ShowTab(tab, TRUE, TRUE, FALSE);
  tabs->SetActiveTab(tab);
}

void CReader_TabbedToolbar::OnToolbarHidden(CReader_Toolbar* toolbar) {
  IReader_ToolbarModel* model = Reader_GetToolbarModel();
  CReader_ToolbarHost* host = model && toolbar ? model->GetToolbarHost(toolbar) : nullptr;
  KitToolbar* bar = host ? host->GetWindow() : nullptr;
  if (bar) OnToolbarHidden(bar->m_hWnd, model->GetToolbarName(toolbar));
}

void CReader_TabbedToolbar::OnToolbarShown(CReader_Toolbar* toolbar) {
  IReader_ToolbarModel* model = Reader_GetToolbarModel();
  CReader_ToolbarHost* host = model && toolbar ? model->GetToolbarHost(toolbar) : nullptr;
  KitToolbar* bar = host ? host->GetWindow() : nullptr;
  if (bar) OnToolbarShown(bar->m_hWnd, model->GetToolbarName(toolbar));
}

void CReader_TabbedToolbar::RefreshTabLabels() {
  CToolbarTabWnd* tabs = GetToolbarTabWnd();
  IReader_ToolbarModel* model = Reader_GetToolbarModel();
  if (!tabs || !model) return;
  for (int i = model->GetToolbarCount() - 1; i >= 0; --i) {
    CReader_Toolbar* toolbar = model->GetToolbar(i);
    CReader_ToolbarHost* host = toolbar ? model->GetToolbarHost(toolbar) : nullptr;
    KitToolbar* bar = host ? host->GetWindow() : nullptr;
    const int tab = bar ? tabs->GetTabFromHwnd(bar->m_hWnd) : -1;
    if (tab < 0) continue;
    const CKL_WideString title = model->GetToolbarTitle(toolbar);
    tabs->SetTabLabel(tab, std::u16string(static_cast<const char16_t*>(title), title.GetLength()));
  }
  tabs->RecalcLayout();
  if (auto* active = dynamic_cast<KitToolbar*>(tabs->GetActiveWnd())) active->AdjustLayout();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CReader_TabbedToolbar::RemoveAllTabs() {
  if (KitTabWnd* tabs = GetTabWnd()) tabs->RemoveAllTabs();
}

int CReader_TabbedToolbar::CollapsedHeight() const {
  const KitTabWnd* tabs = GetTabWnd();
  return tabs ? tabs->GetTabsHeight() : 0;
}

int CReader_TabbedToolbar::ExpandedHeight() const {
  const KitTabWnd* tabs = GetTabWnd();
  if (!tabs) return 0;
  LONG tallest = 0;
  for (int i = 0; i < tabs->GetTabsNum(); ++i)
    if (auto* bar = dynamic_cast<KitToolbar*>(tabs->GetTabWnd(i)))
      tallest = std::max(tallest, bar->CalcFixedLayout(FALSE, TRUE).cy);
  return tallest + tabs->GetTabsHeight() + 2;
}

void CReader_TabbedToolbar::AdjustLayout() {
  CToolbarTabWnd* tabs = GetToolbarTabWnd();
  if (!m_hWnd || !tabs || !tabs->m_hWnd) return;
  const int width = ctt::FrameClientWidth(m_hWnd);
  const int height = collapsed_ ? CollapsedHeight() : ExpandedHeight();
  ::SetWindowPos(tabs->m_hWnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  tabs->RecalcLayout();
  if (auto* active = dynamic_cast<KitToolbar*>(tabs->GetActiveWnd()))
    if (!collapsed_) active->AdjustLayout();
}

SIZE CReader_TabbedToolbar::CalcFixedLayout(BOOL, BOOL) {
  const int width = ctt::FrameClientWidth(m_hWnd);
  if (CToolbarTabWnd* tabs = GetToolbarTabWnd(); tabs && tabs->m_hWnd) {
    RECT r{};
    ::GetWindowRect(tabs->m_hWnd, &r);
    if (r.right - r.left != width)
      ::SetWindowPos(tabs->m_hWnd, nullptr, 0, 0, width, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
  return SIZE{width, collapsed_ ? CollapsedHeight() : ExpandedHeight()};
}

BOOL CReader_TabbedToolbar::PreTranslateMessage(MSG* msg) {
  // Escape is the navigation's: the toolbar's own handling would take it.
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
    return KitControlBar::PreTranslateMessage(msg);
  return KitTabbedToolbar::PreTranslateMessage(msg);
}

HRESULT CReader_TabbedToolbar::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VARIANT found{};
  KitTabbedToolbar::accHitTest(x, y, &found);
  const bool button = found.vt == VT_I4 && found.lVal != CHILDID_SELF;
  child->vt = VT_I4;
  child->lVal = button ? KitAccPackPoint(POINT{x, y}) : 0;
  return S_OK;
}

void CReader_TabbedToolbar::Forward(int tab, UINT vk) {
  KitTabWnd* tabs = GetTabWnd();
  if (HWND window = tabs ? tabs->GetTabHwnd(tab) : nullptr)
    ::SendMessageW(window, WM_KEYDOWN, vk, 0);
}

void CReader_TabbedToolbar::OnKey(UINT vk) {
  CToolbarTabWnd* tabs = GetToolbarTabWnd();
  if (!tabs) return;
  const int n = tabs->GetTabsNum();
  const int hot = tabs->GetHotTab();
  const int cur = collapsed_ ? hot : tabs->GetActiveTab();
  CTabStartMenu& start = tabs->GetStartMenu();
  const bool start_lit = start.m_hWnd && start.IsHighlighted();
  const int last = n - 3;  // the last ordinary tab: the two behind are contextual
  auto popup = [&](int tab) {
    if (tab < 0) return;
    tabs->SetActiveTab(tab);
    tabs->ShowToolbarPopup(tabs->GetTabHwnd(tab));
  };
  auto step = [&](int to) {
    if (!collapsed_) tabs->SetActiveTab(to);
    tabs->SetHotTab(to);
  };
  if (in_toolbar_) {
    switch (vk) {
      case VK_RETURN:
        in_toolbar_ = FALSE;
        BeginKeyNavigation(nullptr);
        Forward(cur, VK_RETURN);
        return;
      case VK_ESCAPE:
      case VK_UP:
        Forward(cur, vk);
        in_toolbar_ = FALSE;
        tabs->SetActiveTab(cur);
        tabs->SetHotTab(cur);
        return;
      case VK_LEFT:
      case VK_RIGHT:
        Forward(cur, vk);
        return;
      case VK_DOWN:
        break;  // as outside the toolbar
      default:
        return;
    }
  } else if (start_lit) {
    switch (vk) {
      case VK_RETURN:
        BeginKeyNavigation(nullptr);
        start.PressFromKeyboard();
        return;
      case VK_ESCAPE:
        start.SetHighlighted(FALSE);
        tabs->SetHotTab(-1);
        BeginKeyNavigation(nullptr);
        return;
      case VK_LEFT:
        start.SetHighlighted(FALSE);
        if (!collapsed_) tabs->SetActiveTab(last);
        tabs->SetHotTab(std::max(last, -1));
        return;
      case VK_RIGHT:
        start.SetHighlighted(FALSE);
        if (!collapsed_) tabs->SetActiveTab(0);
        tabs->SetHotTab(0);
        return;
      case VK_DOWN:
        BeginKeyNavigation(nullptr);
        start.PressFromKeyboard();
        tabs->SetHotTab(-1);
        return;
      default:
        return;
    }
  } else if (collapsed_) {
    switch (vk) {
      case VK_RETURN:
      case VK_DOWN:
        popup(hot);
        return;
      case VK_ESCAPE:
        tabs->SetHotTab(-1);
        BeginKeyNavigation(nullptr);
        tabs->SetActiveTab(-1);
        return;
      case VK_UP:
        return;
      default:
        break;  // Left and Right as expanded, without activating
    }
  }
  switch (vk) {
    case VK_ESCAPE:
      tabs->SetHotTab(-1);
      BeginKeyNavigation(nullptr);
      return;
    case VK_LEFT:
      if (cur >= 1) {
        step(cur - 1);
      } else {
        tabs->SetHotTab(-1);
        start.SetHighlighted(TRUE);
      }
      return;
    case VK_RIGHT:
      if (cur < last)
        step(cur + 1);
      else
        tabs->SetHotTab(-1);
      return;
    case VK_DOWN:
      in_toolbar_ = TRUE;
      Forward(cur, VK_RIGHT);  // the toolbar lights its first button
      tabs->SetHotTab(-1);
      return;
    default:
      return;
  }
}

LRESULT CReader_TabbedToolbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (AreKeyTipsShown()) break;
      OnKey(static_cast<UINT>(wParam));
      return 0;
    case WM_CONTEXTMENU:
    case WM_LBUTTONDBLCLK:
      return 0;
    default:
      break;
  }
  return KitTabbedToolbar::WindowProc(message, wParam, lParam);
}
