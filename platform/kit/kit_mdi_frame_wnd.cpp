#include "platform/kit/kit_mdi_frame_wnd.h"

#include <algorithm>

#include "platform/framework/fw_ids.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitMDITabWnd::kClass =
    FwRuntimeClassOf<KitMDITabWnd, KitTabWnd>("KitMDITabWnd");

// The list button of a strip: a down arrow; its text is the label the
// caller gives ("Active Files").
class KitTabListButton : public KitButton {
 public:
  KitTabListButton() { m_nFlatStyle = BUTTONSTYLE_NOBORDERS; }

 protected:
  void OnDraw(HDC dc, const RECT& client, UINT state) override {
    KitVisualManager::GetInstance()->OnDrawTabsMenuButton(
        dc, client, FALSE, (state & ODS_SELECTED) != 0,
        FwDynamicDowncast<KitTabWnd>(FwWnd::FromHandle(::GetParent(m_hWnd))));
  }
};

namespace kit_mdi_frame_wnd {

// A menu label that shows "&" as written.
std::u16string MenuLabel(const std::u16string& label) {
  std::u16string out;
  for (char16_t c : label) {
    out += c;
    if (c == u'&') out += u'&';
  }
  return out;
}

RECT ClientRectIn(HWND wnd, HWND in) {
  RECT r{};
  ::GetClientRect(wnd, &r);
  MapWindowPoints(wnd, in, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace kit_mdi_frame_wnd

namespace kmf = kit_mdi_frame_wnd;

// --- KitMDITabWnd ------------------------------------------------------------

KitMDITabWnd::KitMDITabWnd(KitMDIClientArea* area) : area_(area) {}
KitMDITabWnd::~KitMDITabWnd() = default;

int KitMDITabWnd::OnCreate(CREATESTRUCTW* cs) {
  if (KitTabWnd::OnCreate(cs) == -1) return -1;
  SetManageWindows(FALSE);
  SetHideInactiveWindow(FALSE);
  return 0;
}

void KitMDITabWnd::SetListButton(const std::u16string& text) {
  if (text == list_label_ && (text.empty() || list_button_)) return;
  list_label_ = text;
  auto& buttons = GetTabRowButtons();
  if (list_button_) {
    buttons.erase(std::remove(buttons.begin(), buttons.end(), list_button_->m_hWnd), buttons.end());
    list_button_->DestroyWindow();
    list_button_.reset();
  }
  if (!text.empty() && m_hWnd) {
    list_button_ = std::make_unique<KitTabListButton>();
    const int size = std::max(GetTabsHeight() - 4, 12);
    if (list_button_->Create(reinterpret_cast<LPCWSTR>(text.c_str()), WS_CHILD | WS_VISIBLE,
                             RECT{0, 0, size, size}, this, kKitMDITabListButtonId))
      buttons.push_back(list_button_->m_hWnd);
    else
      list_button_.reset();
  }
  RecalcLayout();
}

HWND KitMDITabWnd::GetListButton() const { return list_button_ ? list_button_->m_hWnd : nullptr; }

void KitMDITabWnd::SetExtraWidth(int width) {
  extra_width_ = std::max(width, 0);
  RecalcLayout();
}

void KitMDITabWnd::ShowDocumentsMenu() {
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < GetTabsNum(); ++i) {
    std::u16string label;
    GetTabLabel(i, label);
    const std::u16string text = kmf::MenuLabel(label);
    AppendMenuW(menu, MF_STRING | (i == GetActiveTab() ? MF_CHECKED : 0), UINT_PTR(i + 1),
                reinterpret_cast<LPCWSTR>(text.c_str()));
  }
  RECT r{};
  ::GetWindowRect(GetListButton() ? GetListButton() : m_hWnd, &r);
  KitContextMenuManager fallback;
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  KitContextMenuManager* manager = workspace && workspace->GetContextMenuManager()
                                       ? workspace->GetContextMenuManager()
                                       : &fallback;
  const HWND self = m_hWnd;
  const UINT chosen = manager->TrackPopupMenu(menu, r.left, r.bottom, m_hWnd);
  DestroyMenu(menu);
  if (chosen == 0 || !::IsWindow(self)) return;
  SetUserSelectedTab(TRUE);
  SetActiveTab(static_cast<int>(chosen) - 1);
  SetUserSelectedTab(FALSE);
}

BOOL KitMDITabWnd::GetTabToolTipText(int tab, std::u16string& text) {
  KitMDIFrameWnd* frame = area_ ? area_->GetFrame() : nullptr;
  return frame ? frame->GetMDITabToolTip(this, tab, text) : KitTabWnd::GetTabToolTipText(tab, text);
}

void KitMDITabWnd::FireChangeActiveTab(int tab) {
  if (area_) area_->OnTabActivated(this, tab);
  KitTabWnd::FireChangeActiveTab(tab);
}

void KitMDITabWnd::OnRButtonUp(UINT flags, POINT point) {
  KitTabWnd::OnRButtonUp(flags, point);
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  if (area_) area_->OnTabContextMenu(this, screen);
}

BOOL KitMDITabWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && list_button_ &&
      reinterpret_cast<HWND>(lParam) == list_button_->m_hWnd) {
    ShowDocumentsMenu();
    return TRUE;
  }
  return KitTabWnd::OnCommand(wParam, lParam);
}

// --- KitMDIClientArea ------------------------------------------------------------

KitMDIClientArea::KitMDIClientArea(KitMDIFrameWnd* frame) : frame_(frame) {}
KitMDIClientArea::~KitMDIClientArea() = default;

BOOL KitMDIClientArea::Enable(const KitMDITabOptions& options) {
  options_ = options;
  enabled_ = TRUE;
  if (frame_->m_hWndMDIClient) {
    // The strips lie over the client: it must not paint them over.
    const LONG_PTR style = GetWindowLongPtrW(frame_->m_hWndMDIClient, GWL_STYLE);
    SetWindowLongPtrW(frame_->m_hWndMDIClient, GWL_STYLE, style | WS_CLIPSIBLINGS);
    for (HWND child = GetWindow(frame_->m_hWndMDIClient, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      auto* kit_child = dynamic_cast<KitMDIChildWnd*>(FwWnd::FromHandle(child));
      if (kit_child && FindChild(child) < 0) OnChildCreated(kit_child);
    }
  }
  for (auto& group : groups_) ApplyOptions(group.get());
  return TRUE;
}

void KitMDIClientArea::Disable() {
  enabled_ = FALSE;
  for (auto& group : groups_)
    if (group->m_hWnd) group->DestroyWindow();
  groups_.clear();
}

void KitMDIClientArea::OnFrameDestroyed() { enabled_ = FALSE; }

void KitMDIClientArea::SetTabAreaOptions(const KitMDITabAreaOptions& options) {
  area_options_ = options;
  for (auto& group : groups_) ApplyOptions(group.get());
  Layout();
}

void KitMDIClientArea::SetTabMaxWidth(int width) {
  area_options_.max_tab_width = width;
  for (auto& group : groups_) group->SetTabMaxWidth(width);
  Layout();
}

void KitMDIClientArea::SetExtraWidth(int width) {
  extra_width_ = width;
  for (auto& group : groups_) group->SetExtraWidth(width);
  Layout();
}

void KitMDIClientArea::ApplyOptions(KitMDITabWnd* group) {
  group->SetLocation(options_.location);
  group->EnableAutoColor(options_.auto_color);
  group->EnableActiveTabCloseButton(options_.tab_close_button ||
                                    area_options_.active_tab_close_button);
  group->SetTabMaxWidth(area_options_.max_tab_width);
  group->SetListButton(area_options_.list_label);
  group->SetExtraWidth(extra_width_);
  group->SetCloseButtonTooltip(area_options_.close_tooltip);
}

KitMDITabWnd* KitMDIClientArea::GetGroup(int index) const {
  return index < 0 || index >= GetGroupCount() ? nullptr : groups_[index].get();
}

int KitMDIClientArea::FindChild(HWND child, int* tab) const {
  for (int g = 0; g < GetGroupCount(); ++g) {
    const int t = groups_[g]->GetTabFromHwnd(child);
    if (t >= 0 && child) {
      if (tab) *tab = t;
      return g;
    }
  }
  return -1;
}

std::vector<KitMDIChildWnd*> KitMDIClientArea::GetChildren() const {
  std::vector<KitMDIChildWnd*> out;
  for (const auto& group : groups_)
    for (int t = 0; t < group->GetTabsNum(); ++t)
      if (auto* child = dynamic_cast<KitMDIChildWnd*>(group->GetTabWnd(t))) out.push_back(child);
  return out;
}

KitMDITabWnd* KitMDIClientArea::MakeGroup(int index) {
  auto group = std::make_unique<KitMDITabWnd>(this);
  if (!group->Create(options_.style, RECT{0, 0, 0, 0}, frame_, kKitMDITabGroupFirstId,
                     options_.location, options_.tab_close_button))
    return nullptr;
  ApplyOptions(group.get());
  index = std::clamp(index, 0, GetGroupCount());
  groups_.insert(groups_.begin() + index, std::move(group));
  for (int g = 0; g < GetGroupCount(); ++g)
    SetWindowLongPtrW(groups_[g]->m_hWnd, GWLP_ID, LONG_PTR(kKitMDITabGroupFirstId + g));
  return groups_[index].get();
}

void KitMDIClientArea::RemoveGroup(int index) {
  if (index < 0 || index >= GetGroupCount()) return;
  if (groups_[index]->m_hWnd) groups_[index]->DestroyWindow();
  groups_.erase(groups_.begin() + index);
  for (int g = 0; g < GetGroupCount(); ++g)
    SetWindowLongPtrW(groups_[g]->m_hWnd, GWLP_ID, LONG_PTR(kKitMDITabGroupFirstId + g));
}

void KitMDIClientArea::ShowStrips(BOOL show) {
  if (!show == !strips_shown_) return;
  strips_shown_ = show ? TRUE : FALSE;
  Layout();
}

void KitMDIClientArea::Layout() {
  const HWND client = frame_->m_hWndMDIClient;
  if (!enabled_ || !client || !frame_->m_hWnd || groups_.empty()) return;
  const RECT area = kmf::ClientRectIn(client, frame_->m_hWnd);
  const int n = GetGroupCount();
  for (int g = 0; g < n; ++g) {
    KitMDITabWnd* group = groups_[g].get();
    RECT region = area;
    if (vertical_) {
      const LONG w = area.right - area.left;
      region.left = area.left + w * g / n;
      region.right = area.left + w * (g + 1) / n;
    } else {
      const LONG h = area.bottom - area.top;
      region.top = area.top + h * g / n;
      region.bottom = area.top + h * (g + 1) / n;
    }
    const int height = strips_shown_ && group->GetTabsNum() > 0 ? group->GetTabsHeight() : 0;
    RECT strip = region, place = region;
    if (options_.location == KitTabWnd::LOCATION_TOP) {
      strip.bottom = std::min(region.bottom, region.top + height);
      place.top = strip.bottom;
    } else {
      strip.top = std::max(region.top, region.bottom - height);
      place.bottom = strip.top;
    }
    ::SetWindowPos(group->m_hWnd, HWND_TOP, strip.left, strip.top, strip.right - strip.left,
                   strip.bottom - strip.top,
                   SWP_NOACTIVATE | (height > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    MapWindowPoints(frame_->m_hWnd, client, reinterpret_cast<POINT*>(&place), 2);
    for (int t = 0; t < group->GetTabsNum(); ++t) {
      const HWND child = group->GetTabHwnd(t);
      if (!child) continue;
      ::SetWindowPos(child, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void KitMDIClientArea::OnChildCreated(KitMDIChildWnd* child) {
  if (!enabled_ || !child || !child->m_hWnd || FindChild(child->m_hWnd) >= 0) return;
  // New documents join the group of the active one.
  int target = 0;
  if (FwMDIChildWnd* active = frame_->MDIGetActive()) {
    const int g = FindChild(active->m_hWnd);
    if (g >= 0) target = g;
  }
  if (groups_.empty() && !MakeGroup(0)) return;
  // The MDI client gives every child a caption and sizing frame; a tab
  // shows neither.
  const LONG_PTR style = GetWindowLongPtrW(child->m_hWnd, GWL_STYLE);
  const LONG_PTR bare = style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME);
  if (bare != style) {
    SetWindowLongPtrW(child->m_hWnd, GWL_STYLE, bare);
    ::SetWindowPos(child->m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  ++quiet_;
  groups_[target]->AddTab(child, child->GetFrameText(), UINT(-1), FALSE);
  --quiet_;
  Layout();
}

void KitMDIClientArea::OnChildDestroyed(KitMDIChildWnd* child) {
  if (!enabled_) return;
  int tab = -1;
  const int g = child ? FindChild(child->m_hWnd, &tab) : -1;
  if (g < 0) return;
  // The window is going: the strip must not touch it any more.
  groups_[g]->tabs_[tab].wnd = nullptr;
  ++quiet_;
  groups_[g]->RemoveTab(tab, TRUE, TRUE);
  --quiet_;
  if (groups_[g]->GetTabsNum() == 0 && GetGroupCount() > 1) RemoveGroup(g);
  Layout();
}

void KitMDIClientArea::OnChildActivated(KitMDIChildWnd* child) {
  if (!enabled_) return;
  int tab = -1;
  const int g = child ? FindChild(child->m_hWnd, &tab) : -1;
  if (g < 0) return;
  ++quiet_;
  groups_[g]->SetActiveTab(tab);
  --quiet_;
}

void KitMDIClientArea::OnChildTitleChanged(KitMDIChildWnd* child) {
  if (!enabled_) return;
  int tab = -1;
  const int g = child ? FindChild(child->m_hWnd, &tab) : -1;
  if (g < 0) return;
  std::u16string old;
  groups_[g]->GetTabLabel(tab, old);
  const std::u16string label = child->GetFrameText();
  if (label != old) groups_[g]->SetTabLabel(tab, label);
}

void KitMDIClientArea::OnTabActivated(KitMDITabWnd* group, int tab) {
  if (quiet_ > 0 || !group) return;
  const HWND child = group->GetTabHwnd(tab);
  if (child && frame_->m_hWndMDIClient) frame_->MDIActivate(FwWnd::FromHandle(child));
}

void KitMDIClientArea::OnTabContextMenu(KitMDITabWnd* group, POINT screen) {
  if (!group) return;
  POINT client = screen;
  ::ScreenToClient(group->m_hWnd, &client);
  frame_->OnShowMDITabContextMenu(screen, group, group->GetTabFromPoint(client));
}

BOOL KitMDIClientArea::NewGroup(BOOL vertical) {
  if (!enabled_ || !options_.tab_groups) return FALSE;
  FwMDIChildWnd* active = frame_->MDIGetActive();
  int tab = -1;
  const int g = active ? FindChild(active->m_hWnd, &tab) : -1;
  if (g < 0 || groups_[g]->GetTabsNum() < 2) return FALSE;
  if (GetGroupCount() > 1 && (vertical != FALSE) != (vertical_ != FALSE)) return FALSE;
  vertical_ = vertical;
  KitMDITabWnd* target = MakeGroup(g + 1);
  if (!target) return FALSE;
  ++quiet_;
  groups_[g]->RemoveTab(tab, TRUE, TRUE);
  target->AddTab(active, static_cast<KitMDIChildWnd*>(active)->GetFrameText(), UINT(-1), FALSE);
  --quiet_;
  Layout();
  return TRUE;
}

BOOL KitMDIClientArea::MoveActiveTab(BOOL next) {
  if (!enabled_) return FALSE;
  FwMDIChildWnd* active = frame_->MDIGetActive();
  int tab = -1;
  const int g = active ? FindChild(active->m_hWnd, &tab) : -1;
  const int to = g + (next ? 1 : -1);
  if (g < 0 || to < 0 || to >= GetGroupCount()) return FALSE;
  ++quiet_;
  groups_[g]->RemoveTab(tab, TRUE, TRUE);
  KitMDITabWnd* target = groups_[to].get();
  target->AddTab(active, static_cast<KitMDIChildWnd*>(active)->GetFrameText(), UINT(-1), FALSE);
  target->SetActiveTab(target->GetTabsNum() - 1);
  --quiet_;
  if (groups_[g]->GetTabsNum() == 0) RemoveGroup(g);
  Layout();
  return TRUE;
}

// --- KitMDIFrameWnd ---------------------------------------------------------------

BOOL KitMDIFrameWnd::EnableMDITabs(BOOL enable, BOOL icons, KitTabWnd::Location location,
                                   BOOL tab_close_button, int style, BOOL auto_color,
                                   BOOL tab_groups) {
  if (!enable) {
    m_wndClientArea.Disable();
  } else {
    KitMDITabOptions options;
    options.icons = icons;
    options.location = location;
    options.tab_close_button = tab_close_button;
    options.style = style;
    options.auto_color = auto_color;
    options.tab_groups = tab_groups;
    m_wndClientArea.Enable(options);
  }
  if (m_hWnd) RecalcLayout();
  return TRUE;
}

namespace kit_mdi_frame_wnd {

constexpr char16_t kClientProcProp[] = u"KitMDIClientProc";

// The MDI client's procedure in front of the system's: the look erases
// the area behind the documents (or leaves it to the client).
LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kClientProcProp));
  if (message == WM_ERASEBKGND) {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if (KitVisualManager::GetInstance()->OnEraseMDIClientArea(reinterpret_cast<HDC>(wParam),
                                                              client))
      return TRUE;
  } else if (message == WM_NCDESTROY && previous) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropW(hwnd, kClientProcProp);
  }
  return previous ? CallWindowProcW(previous, hwnd, message, wParam, lParam)
                  : DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace kit_mdi_frame_wnd

BOOL KitMDIFrameWnd::CreateClient(CREATESTRUCTW* cs, HMENU window_menu) {
  if (!KitDockingFrame<FwMDIFrameWnd>::CreateClient(cs, window_menu)) return FALSE;
  const LONG_PTR previous = SetWindowLongPtrW(m_hWndMDIClient, GWLP_WNDPROC,
                                              reinterpret_cast<LONG_PTR>(&kmf::ClientProc));
  SetPropW(m_hWndMDIClient, kmf::kClientProcProp, reinterpret_cast<HANDLE>(previous));
  return TRUE;
}

BOOL KitMDIFrameWnd::OnDockManagerNotify(UINT, LPARAM) { return FALSE; }

BOOL KitMDIFrameWnd::OnShowPopupMenu(KitPopupMenu*) { return TRUE; }

void KitMDIFrameWnd::OnClosePopupMenu(KitPopupMenu*) {}

BOOL KitMDIFrameWnd::GetMDITabToolTip(KitMDITabWnd* group, int tab, std::u16string& text) {
  return group && group->GetTabTooltip(tab, text) && !text.empty();
}

BOOL KitMDIFrameWnd::OnShowMDITabContextMenu(POINT, KitMDITabWnd*, int) { return FALSE; }

void KitMDIFrameWnd::RecalcLayout(BOOL notify) {
  // A held layout only notes the bars' places (the framework's part).
  if (IsLayoutHeld()) {
    KitDockingFrame<FwMDIFrameWnd>::RecalcLayout(notify);
    return;
  }
  KitDockingFrame<FwMDIFrameWnd>::RecalcLayout(notify);
  m_wndClientArea.Layout();
  if (m_FullScreenManager.IsFullScreen()) m_FullScreenManager.PlaceToolbar();
  if (FwMDIChildWnd* active = MDIGetActive())
    if (auto* kit_child = dynamic_cast<KitMDIChildWnd*>(active)) kit_child->OnFullScreenLayout();
}

BOOL KitMDIFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && AreMDITabs() &&
      (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    const std::vector<KitMDIChildWnd*> children = m_wndClientArea.GetChildren();
    if (children.size() >= 2) {
      FwMDIChildWnd* active = MDIGetActive();
      auto at = std::find(children.begin(), children.end(), active);
      const int n = static_cast<int>(children.size());
      int index = at == children.end() ? 0 : static_cast<int>(at - children.begin());
      index = (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? (index + n - 1) % n : (index + 1) % n;
      MDIActivate(children[index]);
      return TRUE;
    }
  }
  return KitDockingFrame<FwMDIFrameWnd>::PreTranslateMessage(msg);
}

void KitMDIFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
  KitDockingFrame<FwMDIFrameWnd>::OnGetMinMaxInfo(info);
  m_FullScreenManager.OnGetMinMaxInfo(info);
}

void KitMDIFrameWnd::OnDestroy() {
  // The strips go with the frame's window; their objects with the frame.
  m_wndClientArea.OnFrameDestroyed();
  KitDockingFrame<FwMDIFrameWnd>::OnDestroy();
}

// --- KitMDIChildWnd ---------------------------------------------------------------

KitMDIFrameWnd* KitMDIChildWnd::GetKitMDIFrame() const {
  return dynamic_cast<KitMDIFrameWnd*>(GetMDIFrame());
}

std::u16string KitMDIChildWnd::GetFrameText() const {
  if (!m_hWnd) return {};
  const int length = ::GetWindowTextLengthW(m_hWnd);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  const int got = ::GetWindowTextW(m_hWnd, reinterpret_cast<LPWSTR>(text.data()), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

void KitMDIChildWnd::AdjustClientArea() {
  if (!m_hWnd) return;
  HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(FW_IDW_PANE_FIRST));
  if (!pane) return;
  RECT rect{};
  RepositionBars(0, 0xFFFF, FW_IDW_PANE_FIRST, FW_REPOS_QUERY, &rect);
  const LONG_PTR style = GetWindowLongPtrW(pane, GWL_STYLE);
  if (!(style & WS_CLIPSIBLINGS)) SetWindowLongPtrW(pane, GWL_STYLE, style | WS_CLIPSIBLINGS);
  ::SetWindowPos(pane, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL KitMDIChildWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  const HWND client = cs.hwndParent;
  auto* frame =
      client ? dynamic_cast<KitMDIFrameWnd*>(FwWnd::FromHandle(::GetParent(client))) : nullptr;
  if (frame && frame->AreMDITabs())
    cs.style &= ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZE | WS_MINIMIZE);
  return KitDockingFrame<FwMDIChildWnd>::PreCreateWindow(cs);
}

void KitMDIChildWnd::ActivateFrame(int cmd) {
  KitMDIFrameWnd* frame = GetKitMDIFrame();
  if (frame && frame->AreMDITabs() &&
      (cmd == -1 || cmd == SW_SHOWMAXIMIZED || cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE))
    cmd = SW_SHOWNORMAL;
  KitDockingFrame<FwMDIChildWnd>::ActivateFrame(cmd);
}

void KitMDIChildWnd::RecalcLayout(BOOL notify) {
  KitDockingFrame<FwMDIChildWnd>::RecalcLayout(notify);
  // A held layout moves nothing; the pane is placed by the one that runs.
  if (!IsLayoutHeld()) AdjustClientArea();
}

void KitMDIChildWnd::OnUpdateFrameTitle(BOOL add_to_title) {
  KitDockingFrame<FwMDIChildWnd>::OnUpdateFrameTitle(add_to_title);
  if (KitMDIFrameWnd* frame = GetKitMDIFrame()) frame->m_wndClientArea.OnChildTitleChanged(this);
}

void KitMDIChildWnd::OnMDIActivate(BOOL activate, FwWnd* activate_wnd, FwWnd* deactivate_wnd) {
  KitDockingFrame<FwMDIChildWnd>::OnMDIActivate(activate, activate_wnd, deactivate_wnd);
  if (activate)
    if (KitMDIFrameWnd* frame = GetKitMDIFrame()) frame->m_wndClientArea.OnChildActivated(this);
}

int KitMDIChildWnd::OnCreate(CREATESTRUCTW* cs) {
  // The tab strip sizes a new child only once it is made; a layout before
  // that would be one at the MDI client's default size, which nobody sees.
  FwLayoutHold layout_hold(this);
  const int result = KitDockingFrame<FwMDIChildWnd>::OnCreate(cs);
  if (result != -1)
    if (KitMDIFrameWnd* frame = GetKitMDIFrame()) frame->m_wndClientArea.OnChildCreated(this);
  return result;
}

void KitMDIChildWnd::OnDestroy() {
  KitMiniFrame::DestroyFramesDockingInto(this);
  if (KitMDIFrameWnd* frame = GetKitMDIFrame()) frame->m_wndClientArea.OnChildDestroyed(this);
  KitDockingFrame<FwMDIChildWnd>::OnDestroy();
}
