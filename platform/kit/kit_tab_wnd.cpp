#include "platform/kit/kit_tab_wnd.h"

#include <algorithm>

#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/internal/kit_measure_dc.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitTabWnd::kClass = FwRuntimeClassOf<KitTabWnd, FwWnd>("KitTabWnd");

// A scroll button of the tab row: an arrow drawn by the look's scroll-bar
// button operation; clicks go to the tab window as BN_CLICKED.
class KitTabRowButton : public KitButton {
 public:
  explicit KitTabRowButton(BOOL first) : first_(first) { m_nFlatStyle = BUTTONSTYLE_NOBORDERS; }

 protected:
  void OnDraw(HDC dc, const RECT& client, UINT state) override {
    KitVisualManager* look = KitVisualManager::GetInstance();
    look->OnDrawScrollButtons(dc, client, TRUE, first_, !first_, state);
    look->OnDrawTabButtonBorder(
        dc, client, this, state,
        FwDynamicDowncast<KitTabWnd>(FwWnd::FromHandle(::GetParent(m_hWnd))));
  }

 private:
  BOOL first_;
};

namespace kit_tab_wnd {

// The automatic colours, by tab position.
constexpr COLORREF kAutoColors[] = {RGB(148, 175, 230), RGB(255, 219, 117), RGB(189, 205, 159),
                                    RGB(240, 158, 159), RGB(186, 166, 225), RGB(154, 191, 180),
                                    RGB(247, 182, 131), RGB(216, 171, 192)};

constexpr int kRowVerticalMargin = 4;  // above and below the label
constexpr int kImageGap = 4;           // between image and label, label and close button

LONG Width(const RECT& r) { return r.right - r.left; }

// True when wnd is a shown child of parent, first in its z-order, at area
// (parent client coordinates): placing it there again would change nothing.
bool ShownTopAt(HWND wnd, HWND parent, const RECT& area) {
  if (::GetParent(wnd) != parent || ::GetWindow(parent, GW_CHILD) != wnd) return false;
  if (!(::GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE)) return false;
  RECT r{};
  ::GetWindowRect(wnd, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return EqualRect(&r, &area) != FALSE;
}

}  // namespace kit_tab_wnd

namespace ktw = kit_tab_wnd;

KitTabWnd::KitTabWnd() = default;
KitTabWnd::~KitTabWnd() { FreeFonts(); }

UINT KitTabWnd::ChangingActiveTabMessage() {
  static const UINT message = RegisterWindowMessageW(u"KitTabWnd.ChangingActiveTab");
  return message;
}

UINT KitTabWnd::ActiveTabChangedMessage() {
  static const UINT message = RegisterWindowMessageW(u"KitTabWnd.ActiveTabChanged");
  return message;
}

BOOL KitTabWnd::Create(int style, const RECT& rect, FwWnd* parent, UINT id, Location location,
                       BOOL close_button) {
  style_ = style;
  location_ = location;
  creation_close_button_ = close_button;
  active_close_button_ = close_button;
  return FwWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                       rect, parent, id);
}

int KitTabWnd::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  MakeFonts();
  scroll_left_ = std::make_unique<KitTabRowButton>(TRUE);
  scroll_right_ = std::make_unique<KitTabRowButton>(FALSE);
  const RECT none{0, 0, 0, 0};
  if (!scroll_left_->Create(u"", WS_CHILD, none, this, kKitTabScrollLeftId) ||
      !scroll_right_->Create(u"", WS_CHILD, none, this, kKitTabScrollRightId))
    return -1;
  row_buttons_ = {scroll_left_->m_hWnd, scroll_right_->m_hWnd};
  EnableToolTips(TRUE);
  return 0;
}

void KitTabWnd::OnDestroy() {
  FwWnd::OnDestroy();
  row_buttons_.clear();
}

void KitTabWnd::MakeFonts() {
  FreeFonts();
  const KitGlobalData& data = KitGlobalData::Get();
  LOGFONTW lf{};
  lf.lfHeight = data.font_height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::char_traits<char16_t>::copy(reinterpret_cast<char16_t*>(lf.lfFaceName), data.font_face,
                                   std::char_traits<char16_t>::length(data.font_face) + 1);
  font_ = CreateFontIndirectW(&lf);
  lf.lfWeight = FW_BOLD;
  bold_font_ = CreateFontIndirectW(&lf);
}

void KitTabWnd::FreeFonts() {
  if (font_) DeleteObject(font_);
  if (bold_font_) DeleteObject(bold_font_);
  font_ = bold_font_ = nullptr;
}

// --- Tabs ---------------------------------------------------------------

void KitTabWnd::AddTab(FwWnd* wnd, const std::u16string& label, UINT image, BOOL detachable) {
  InsertTab(wnd, label, GetTabsNum(), image, detachable);
}

void KitTabWnd::InsertTab(FwWnd* wnd, const std::u16string& label, int insert_before, UINT image,
                          BOOL detachable) {
  if (!wnd || !wnd->m_hWnd || !m_hWnd) return;
  insert_before = std::clamp(insert_before, 0, GetTabsNum());
  KitTabInfo info;
  info.label = label;
  info.tooltip = label;
  info.image = image;
  info.wnd = wnd->m_hWnd;
  info.detachable = detachable;
  if (manage_windows_) {
    if (::GetParent(info.wnd) != m_hWnd) ::SetParent(info.wnd, m_hWnd);
    ::ShowWindow(info.wnd, SW_HIDE);
  }
  tabs_.insert(tabs_.begin() + insert_before, info);
  if (active_ >= insert_before) ++active_;
  if (active_ < 0) {
    SetActiveTab(insert_before);
  } else {
    RecalcLayout();
  }
}

BOOL KitTabWnd::RemoveTab(int tab, BOOL recalc, BOOL keep_window) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  const HWND wnd = tabs_[tab].wnd;
  const bool was_active = tab == active_;
  tabs_.erase(tabs_.begin() + tab);
  if (active_ > tab) --active_;
  if (was_active) active_ = -1;
  if (first_shown_ > tab) --first_shown_;
  if (::IsWindow(wnd)) {
    if (keep_window) {
      if (manage_windows_) ::ShowWindow(wnd, SW_HIDE);
    } else {
      ::DestroyWindow(wnd);
    }
  }
  if (was_active) {
    // The tab that took its place, else the one before it.
    int next = NextVisibleTab(std::min(tab, GetTabsNum() - 1));
    if (next >= 0) SetActiveTab(next);
  }
  if (recalc) RecalcLayout();
  return TRUE;
}

void KitTabWnd::RemoveAllTabs() {
  for (const KitTabInfo& info : tabs_)
    if (manage_windows_ && ::IsWindow(info.wnd)) ::ShowWindow(info.wnd, SW_HIDE);
  tabs_.clear();
  active_ = -1;
  first_shown_ = 0;
  RecalcLayout();
}

BOOL KitTabWnd::DetachTab(int tab, POINT screen) {
  if (tab < 0 || tab >= GetTabsNum() || !tabs_[tab].detachable || !manage_windows_) return FALSE;
  const HWND wnd = tabs_[tab].wnd;
  RemoveTab(tab, TRUE, /*keep_window=*/TRUE);
  if (!::IsWindow(wnd)) return TRUE;
  ::SetParent(wnd, ::GetParent(m_hWnd));
  OnTabDetached(FwWnd::FromHandle(wnd), screen);
  return TRUE;
}

void KitTabWnd::OnTabDetached(FwWnd* wnd, POINT) {
  if (wnd && wnd->m_hWnd) ::ShowWindow(wnd->m_hWnd, SW_SHOWNA);
}

BOOL KitTabWnd::ShowTab(int tab, BOOL show, BOOL recalc, BOOL activate) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  KitTabInfo& info = tabs_[tab];
  if ((info.visible != FALSE) == (show != FALSE)) {
    if (show && activate) SetActiveTab(tab);
    return TRUE;
  }
  info.visible = show;
  if (!show) {
    if (manage_windows_ && ::IsWindow(info.wnd)) ::ShowWindow(info.wnd, SW_HIDE);
    if (tab == active_) {
      // Another visible tab, after it first, else before it.
      active_ = -1;
      int next = -1;
      for (int i = tab + 1; i < GetTabsNum() && next < 0; ++i)
        if (tabs_[i].visible) next = i;
      if (next < 0) next = NextVisibleTab(tab);
      if (next >= 0) SetActiveTab(next);
    }
  } else if (activate || active_ < 0) {
    SetActiveTab(tab);
  }
  if (recalc) RecalcLayout();
  return TRUE;
}

int KitTabWnd::NextVisibleTab(int from) const {
  for (int i = std::min(from, GetTabsNum() - 1); i >= 0; --i)
    if (tabs_[i].visible) return i;
  for (int i = std::max(from, 0); i < GetTabsNum(); ++i)
    if (tabs_[i].visible) return i;
  return -1;
}

BOOL KitTabWnd::SetActiveTab(int tab) {
  if (tab < 0 || tab >= GetTabsNum() || !tabs_[tab].visible) return FALSE;
  if (tab == active_) {
    ShowActiveWindow();
    EnsureTabVisible(tab);
    return TRUE;
  }
  if (!FireChangingActiveTab(tab)) return FALSE;
  const HWND focus = ::GetFocus();
  const bool had_focus = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
  if (active_ >= 0 && manage_windows_ && hide_inactive_ && ::IsWindow(tabs_[active_].wnd))
    ::ShowWindow(tabs_[active_].wnd, SW_HIDE);
  active_ = tab;
  RecalcLayout();
  EnsureTabVisible(tab);
  if (had_focus && ::IsWindow(tabs_[tab].wnd)) ::SetFocus(tabs_[tab].wnd);
  FireChangeActiveTab(tab);
  return TRUE;
}

void KitTabWnd::PlaceInactiveWindow(int tab) {
  if (!manage_windows_ || tab < 0 || tab >= GetTabsNum() || tab == active_) return;
  const HWND wnd = tabs_[tab].wnd;
  if (!::IsWindow(wnd)) return;
  const HWND active = active_ >= 0 ? tabs_[active_].wnd : nullptr;
  const bool below_active = active && ::IsWindow(active) && ::GetParent(active) == m_hWnd;
  ::SetWindowPos(wnd, below_active ? active : HWND_TOP, wnd_area_.left, wnd_area_.top,
                 ktw::Width(wnd_area_), wnd_area_.bottom - wnd_area_.top,
                 SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

BOOL KitTabWnd::FireChangingActiveTab(int tab) {
  const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!parent) return TRUE;
  return ::SendMessageW(parent, ChangingActiveTabMessage(), static_cast<WPARAM>(tab),
                        reinterpret_cast<LPARAM>(this)) == 0;
}

void KitTabWnd::FireChangeActiveTab(int tab) {
  const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (parent)
    ::SendMessageW(parent, ActiveTabChangedMessage(), static_cast<WPARAM>(tab),
                   reinterpret_cast<LPARAM>(this));
}

BOOL KitTabWnd::MoveTab(int from, int to) {
  if (from < 0 || from >= GetTabsNum() || to < 0 || to >= GetTabsNum()) return FALSE;
  if (from == to) return TRUE;
  const int active = active_;
  KitTabInfo info = tabs_[from];
  tabs_.erase(tabs_.begin() + from);
  tabs_.insert(tabs_.begin() + to, info);
  if (active == from)
    active_ = to;
  else if (from < active && active <= to)
    --active_;
  else if (to <= active && active < from)
    ++active_;
  RecalcLayout();
  return TRUE;
}

void KitTabWnd::SwapTabs(int first, int second) {
  if (first < 0 || second < 0 || first >= GetTabsNum() || second >= GetTabsNum()) return;
  std::swap(tabs_[first], tabs_[second]);
  if (active_ == first)
    active_ = second;
  else if (active_ == second)
    active_ = first;
  RecalcLayout();
}

BOOL KitTabWnd::EnsureTabVisible(int tab) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  if (!scroll_shown_) return TRUE;
  if (tab < first_shown_) {
    first_shown_ = tab;
    RecalcLayout();
    return TRUE;
  }
  // Scroll right until the tab ends inside the row.
  while (first_shown_ < tab) {
    const RECT& r = tabs_[tab].rect;
    if (r.right > r.left && r.right <= row_rect_.right && ktw::Width(r) >= tabs_[tab].full_width)
      break;
    ++first_shown_;
    RecalcLayout();
  }
  return TRUE;
}

void KitTabWnd::ScrollTabs(int direction) {
  const int last = GetTabsNum() - 1;
  const int next = std::clamp(first_shown_ + direction, 0, std::max(last, 0));
  if (next == first_shown_) return;
  // Scrolling right stops once the last tab is wholly in view.
  if (direction > 0 && last >= 0 && tabs_[last].rect.right > tabs_[last].rect.left &&
      ktw::Width(tabs_[last].rect) >= tabs_[last].full_width)
    return;
  first_shown_ = next;
  RecalcLayout();
}

void KitTabWnd::HideTabWindow(FwWnd* wnd) {
  if (wnd && ::IsWindow(wnd->m_hWnd)) ::PostMessageW(wnd->m_hWnd, WM_CLOSE, 0, 0);
}

// --- Queries and options ----------------------------------------------------

int KitTabWnd::GetVisibleTabsNum() const {
  return static_cast<int>(
      std::count_if(tabs_.begin(), tabs_.end(), [](const KitTabInfo& t) { return t.visible; }));
}

FwWnd* KitTabWnd::GetActiveWnd() const { return GetTabWnd(active_); }

HWND KitTabWnd::GetTabHwnd(int tab) const {
  if (tab < 0 || tab >= GetTabsNum() || !::IsWindow(tabs_[tab].wnd)) return nullptr;
  return tabs_[tab].wnd;
}

FwWnd* KitTabWnd::GetTabWnd(int tab) const {
  const HWND wnd = GetTabHwnd(tab);
  return wnd ? FwWnd::FromHandle(wnd) : nullptr;
}

int KitTabWnd::GetTabFromHwnd(HWND wnd) const {
  for (int i = 0; i < GetTabsNum(); ++i)
    if (tabs_[i].wnd == wnd) return i;
  return -1;
}

int KitTabWnd::GetTabFromPoint(POINT point) const {
  for (int i = 0; i < GetTabsNum(); ++i)
    if (tabs_[i].visible && PtInRect(&tabs_[i].rect, point)) return i;
  return -1;
}

BOOL KitTabWnd::GetTabLabel(int tab, std::u16string& label) const {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  label = tabs_[tab].label;
  return TRUE;
}

BOOL KitTabWnd::SetTabLabel(int tab, const std::u16string& label) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  tabs_[tab].label = label;
  tabs_[tab].tooltip = label;
  RecalcLayout();
  return TRUE;
}

UINT KitTabWnd::GetTabIcon(int tab) const {
  return tab < 0 || tab >= GetTabsNum() ? UINT(-1) : tabs_[tab].image;
}

BOOL KitTabWnd::SetTabIcon(int tab, UINT image) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  tabs_[tab].image = image;
  RecalcLayout();
  return TRUE;
}

BOOL KitTabWnd::IsTabVisible(int tab) const {
  return tab >= 0 && tab < GetTabsNum() && tabs_[tab].visible;
}

BOOL KitTabWnd::IsTabDetachable(int tab) const {
  return tab >= 0 && tab < GetTabsNum() && tabs_[tab].detachable;
}

BOOL KitTabWnd::SetTabDetachable(int tab, BOOL detachable) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  tabs_[tab].detachable = detachable;
  return TRUE;
}

BOOL KitTabWnd::GetTabRect(int tab, RECT& rect) const {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  rect = tabs_[tab].rect;
  return TRUE;
}

BOOL KitTabWnd::SetTabTooltip(int tab, const std::u16string& text) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  tabs_[tab].tooltip = text;
  return TRUE;
}

BOOL KitTabWnd::GetTabTooltip(int tab, std::u16string& text) const {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  text = tabs_[tab].tooltip;
  return TRUE;
}

BOOL KitTabWnd::SetTabBkColor(int tab, COLORREF color) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  tabs_[tab].color = color;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

COLORREF KitTabWnd::GetTabBkColor(int tab) const {
  if (tab < 0 || tab >= GetTabsNum()) return COLORREF(-1);
  if (tabs_[tab].color != COLORREF(-1)) return tabs_[tab].color;
  if (!auto_color_) return COLORREF(-1);
  return ktw::kAutoColors[static_cast<size_t>(tab) % std::size(ktw::kAutoColors)];
}

BOOL KitTabWnd::SetTabData(int tab, DWORD_PTR data) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  tabs_[tab].data = data;
  return TRUE;
}

DWORD_PTR KitTabWnd::GetTabData(int tab) const {
  return tab < 0 || tab >= GetTabsNum() ? 0 : tabs_[tab].data;
}

const KitTabInfo* KitTabWnd::GetTabInfo(int tab) const {
  return tab < 0 || tab >= GetTabsNum() ? nullptr : &tabs_[tab];
}

void KitTabWnd::SetLocation(Location location) {
  location_ = location;
  RecalcLayout();
}

void KitTabWnd::EnableActiveTabCloseButton(BOOL enable) {
  active_close_button_ = enable;
  RecalcLayout();
}

void KitTabWnd::SetTabMaxWidth(int width) {
  max_width_ = std::max(width, 0);
  RecalcLayout();
}

void KitTabWnd::SetTabMinWidth(int width) {
  min_width_ = std::max(width, 0);
  RecalcLayout();
}

void KitTabWnd::SetActiveTabBold(BOOL bold) {
  bold_active_ = bold;
  RecalcLayout();
}

void KitTabWnd::SetTextMargin(int margin) {
  text_margin_ = std::max(margin, 0);
  RecalcLayout();
}

void KitTabWnd::SetTabOverlap(int overlap) {
  overlap_ = std::max(overlap, 0);
  RecalcLayout();
}

void KitTabWnd::HideSingleTab(BOOL hide) {
  hide_single_tab_ = hide;
  RecalcLayout();
}

void KitTabWnd::EnableAutoColor(BOOL enable) {
  auto_color_ = enable;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitTabWnd::SetImageList(HIMAGELIST images) {
  images_ = images;
  RecalcLayout();
}

// --- Layout -----------------------------------------------------------------

int KitTabWnd::GetTabsHeight() const {
  if (hide_single_tab_ && GetVisibleTabsNum() <= 1) return 0;
  int text = 16;
  if (m_hWnd && font_) {
    const KitMeasureDc dc(m_hWnd, font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.get(), &tm);
    text = tm.tmHeight;
  }
  int image_height = 0;
  int cx = 0, cy = 0;
  if (images_ && ImageList_GetIconSize(images_, &cx, &cy)) image_height = cy;
  return std::max({text, image_height, kKitTabCloseButtonSize}) + 2 * ktw::kRowVerticalMargin;
}

void KitTabWnd::GetTabsRect(RECT& rect) const { rect = row_rect_; }

int KitTabWnd::CalcTabWidth(HDC dc, int tab) const {
  const KitTabInfo& info = tabs_[tab];
  const bool active = tab == active_;
  HGDIOBJ old = SelectObject(dc, GetTabFont(active && bold_active_));
  SIZE text{0, 0};
  if (!info.label.empty())
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(info.label.c_str()),
                          static_cast<int>(info.label.size()), &text);
  SelectObject(dc, old);
  int width = static_cast<int>(text.cx) + 2 * text_margin_;
  int cx = 0, cy = 0;
  if (info.image != UINT(-1) && images_ && ImageList_GetIconSize(images_, &cx, &cy))
    width += cx + (info.label.empty() ? 0 : ktw::kImageGap);
  if (active && active_close_button_) width += kKitTabCloseButtonSize + ktw::kImageGap;
  if (max_width_ > 0) width = std::min(width, max_width_);
  return std::max(width, min_width_);
}

void KitTabWnd::AdjustTabs() {
  for (KitTabInfo& info : tabs_) info.rect = RECT{0, 0, 0, 0};
  scroll_shown_ = FALSE;
  if (IsRectEmpty(&row_rect_) || !m_hWnd) return;
  int total = 0, visible = 0;
  KitVisualManager* look = KitVisualManager::GetInstance();
  const int extra = std::max(look->GetTabExtraWidth(this), 0);
  const LONG spacing = std::max(look->GetTabSpacing(this), 0);
  {
    const KitMeasureDc dc(m_hWnd, nullptr);
    for (int i = 0; i < GetTabsNum(); ++i) {
      tabs_[i].full_width = tabs_[i].visible ? CalcTabWidth(dc.get(), i) + extra : 0;
      if (tabs_[i].visible) {
        total += tabs_[i].full_width - (visible > 0 ? overlap_ : 0);
        ++visible;
      }
    }
  }

  // The row buttons take the right end; the scroll buttons only when the
  // tabs do not fit.
  const bool can_scroll = scroll_left_ && scroll_right_ &&
                          std::find(row_buttons_.begin(), row_buttons_.end(),
                                    scroll_left_->m_hWnd) != row_buttons_.end();
  const LONG row_height = row_rect_.bottom - row_rect_.top;
  auto button_width = [&](HWND b) {
    RECT r{};
    ::GetWindowRect(b, &r);
    const LONG w = r.right - r.left;
    return w > 0 && (!scroll_left_ || (b != scroll_left_->m_hWnd && b != scroll_right_->m_hWnd))
               ? w
               : row_height;
  };
  LONG fixed_buttons = 0, scroll_buttons = 0;
  for (HWND b : row_buttons_) {
    if (!::IsWindow(b)) continue;
    if (scroll_left_ && (b == scroll_left_->m_hWnd || b == scroll_right_->m_hWnd))
      scroll_buttons += row_height;
    else
      fixed_buttons += button_width(b);
  }
  const LONG row_right = row_rect_.right - std::max(GetReservedRowWidth(), 0);
  LONG right = row_right - fixed_buttons;
  if (can_scroll && total > right - row_rect_.left - spacing) {
    scroll_shown_ = TRUE;
    right -= scroll_buttons;
  } else {
    first_shown_ = 0;
  }

  // Tabs that still do not fit (no scrolling) share the width.
  const LONG avail = right - row_rect_.left - spacing;
  const bool shrink = !scroll_shown_ && total > avail && visible > 0;
  const int share = shrink ? std::max<int>((avail + overlap_ * (visible - 1)) / visible, 1) : 0;
  const bool top = location_ == LOCATION_TOP;
  LONG x = row_rect_.left + spacing;
  int placed = 0;
  for (int i = 0; i < GetTabsNum(); ++i) {
    KitTabInfo& info = tabs_[i];
    if (!info.visible || (scroll_shown_ && i < first_shown_)) continue;
    const int width = shrink ? std::min(info.full_width, share) : info.full_width;
    if (placed > 0) x -= overlap_;
    if (x >= right) break;
    info.rect = RECT{x, row_rect_.top + (top ? 2 : 0), std::min<LONG>(x + width, right),
                     row_rect_.bottom - (top ? 0 : 2)};
    x += width;
    ++placed;
  }

  // Place the row buttons from the right, in list order.
  LONG bx = row_right;
  std::vector<HWND> shown;
  for (HWND b : row_buttons_)
    if (::IsWindow(b) && (!scroll_left_ || scroll_shown_ ||
                          (b != scroll_left_->m_hWnd && b != scroll_right_->m_hWnd)))
      shown.push_back(b);
  LONG used = 0;
  for (HWND b : shown) used += button_width(b);
  bx -= used;
  for (HWND b : shown) {
    RECT r{};
    ::GetWindowRect(b, &r);
    const LONG w = button_width(b);
    const LONG h =
        scroll_left_ && (b == scroll_left_->m_hWnd || b == scroll_right_->m_hWnd)
            ? row_height - 4
            : std::min<LONG>(r.bottom - r.top > 0 ? r.bottom - r.top : row_height, row_height);
    ::SetWindowPos(b, nullptr, bx, row_rect_.top + (row_height - h) / 2, w, h,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    bx += w;
  }
  if (scroll_left_ && !scroll_shown_) {
    ::ShowWindow(scroll_left_->m_hWnd, SW_HIDE);
    ::ShowWindow(scroll_right_->m_hWnd, SW_HIDE);
  }
  if (scroll_left_ && scroll_shown_) {
    ::EnableWindow(scroll_left_->m_hWnd, first_shown_ > 0);
    const int last = GetTabsNum() - 1;
    const bool last_whole = last < 0 || (tabs_[last].rect.right > tabs_[last].rect.left &&
                                         ktw::Width(tabs_[last].rect) >= tabs_[last].full_width);
    ::EnableWindow(scroll_right_->m_hWnd, !last_whole);
  }
}

void KitTabWnd::RecalcLayout() {
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int height = GetTabsHeight();
  if (height == 0) {
    row_rect_ = RECT{0, 0, 0, 0};
    wnd_area_ = client;
  } else if (location_ == LOCATION_TOP) {
    row_rect_ = RECT{client.left, client.top, client.right, client.top + height};
    wnd_area_ = RECT{client.left, row_rect_.bottom, client.right, client.bottom};
  } else {
    row_rect_ = RECT{client.left, client.bottom - height, client.right, client.bottom};
    wnd_area_ = RECT{client.left, client.top, client.right, row_rect_.top};
  }
  if (wnd_area_.bottom < wnd_area_.top) wnd_area_.bottom = wnd_area_.top;
  AdjustTabs();
  ShowActiveWindow();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitTabWnd::ShowActiveWindow() {
  if (!manage_windows_) return;
  for (int i = 0; i < GetTabsNum(); ++i) {
    const HWND wnd = tabs_[i].wnd;
    if (!::IsWindow(wnd)) continue;
    if (i == active_) {
      // Every tab added or laid out comes here; the window that already
      // stands there is not moved again.
      if (ktw::ShownTopAt(wnd, m_hWnd, wnd_area_)) continue;
      ::SetWindowPos(wnd, HWND_TOP, wnd_area_.left, wnd_area_.top, ktw::Width(wnd_area_),
                     wnd_area_.bottom - wnd_area_.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (hide_inactive_ && ::IsWindowVisible(wnd)) {
      ::ShowWindow(wnd, SW_HIDE);
    }
  }
}

RECT KitTabWnd::GetToolAreaRect() const {
  // From the leftmost shown row button to the row's end.
  LONG left = row_rect_.right;
  for (HWND b : row_buttons_) {
    if (!::IsWindow(b) || !::IsWindowVisible(b)) continue;
    RECT r{};
    ::GetWindowRect(b, &r);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    left = std::min(left, r.left);
  }
  if (left >= row_rect_.right) return RECT{0, 0, 0, 0};
  return RECT{std::max(left, row_rect_.left), row_rect_.top, row_rect_.right, row_rect_.bottom};
}

RECT KitTabWnd::GetCloseButtonRect() const {
  if (!active_close_button_ || active_ < 0 || active_ >= GetTabsNum()) return RECT{0, 0, 0, 0};
  const RECT& tab = tabs_[active_].rect;
  if (ktw::Width(tab) < kKitTabCloseButtonSize + 2 * ktw::kImageGap) return RECT{0, 0, 0, 0};
  const LONG cy = (tab.top + tab.bottom) / 2;
  const LONG right = tab.right - ktw::kImageGap;
  return RECT{right - kKitTabCloseButtonSize, cy - kKitTabCloseButtonSize / 2, right,
              cy - kKitTabCloseButtonSize / 2 + kKitTabCloseButtonSize};
}

// --- Painting -----------------------------------------------------------------

BOOL KitTabWnd::OnEraseBkgnd(HDC) { return TRUE; }

void KitTabWnd::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void KitTabWnd::OnPaint() {
  PAINTSTRUCT ps{};
  HDC target = BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  {
    KitMemDC mem(target, client, &paint_buffer_);
    HDC dc = mem.GetDC();
    KitVisualManager* look = KitVisualManager::GetInstance();
    // The window area shows through wherever no window covers it.
    look->OnEraseTabsFrame(dc, wnd_area_, this);
    if (!IsRectEmpty(&row_rect_)) {
      look->OnEraseTabsArea(dc, row_rect_, this);
      const RECT tools = GetToolAreaRect();
      if (!IsRectEmpty(&tools)) look->OnFillTabToolArea(dc, tools, this);
      for (int i = 0; i < GetTabsNum(); ++i) {
        const KitTabInfo& info = tabs_[i];
        if (!info.visible || IsRectEmpty(&info.rect) || i == active_) continue;
        OnDrawTab(dc, info.rect, i, FALSE);
      }
      // The active tab last, over its neighbours' overlap.
      if (active_ >= 0 && !IsRectEmpty(&tabs_[active_].rect))
        OnDrawTab(dc, tabs_[active_].rect, active_, TRUE);
    }
  }
  EndPaint(m_hWnd, &ps);
}

void KitTabWnd::OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active) {
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnDrawTab(dc, rect, tab, active, this);
  RECT label = rect;
  label.left += text_margin_;
  label.right -= text_margin_;
  const KitTabInfo& info = tabs_[tab];
  int cx = 0, cy = 0;
  if (info.image != UINT(-1) && images_ && ImageList_GetIconSize(images_, &cx, &cy)) {
    ImageList_Draw(images_, static_cast<int>(info.image), dc, label.left,
                   (label.top + label.bottom - cy) / 2, ILD_TRANSPARENT);
    label.left += cx + ktw::kImageGap;
  }
  if (active) {
    const RECT close = GetCloseButtonRect();
    if (!IsRectEmpty(&close)) {
      look->OnDrawTabCloseButton(dc, close, this, FALSE, close_pressed_);
      label.right = close.left - ktw::kImageGap;
    }
  }
  if (label.right > label.left) OnDrawTabLabel(dc, label, tab, active);
}

void KitTabWnd::OnDrawTabLabel(HDC dc, const RECT& rect, int tab, BOOL active) {
  HGDIOBJ old = SelectObject(dc, GetTabFont(active && bold_active_));
  KitVisualManager::GetInstance()->OnDrawTabLabel(dc, rect, tabs_[tab].label, active, this);
  SelectObject(dc, old);
}

// --- Mouse ----------------------------------------------------------------------

void KitTabWnd::OnLButtonDown(UINT flags, POINT point) {
  const RECT close = GetCloseButtonRect();
  if (!IsRectEmpty(&close) && PtInRect(&close, point)) {
    close_pressed_ = TRUE;
    ::SetCapture(m_hWnd);
    ::InvalidateRect(m_hWnd, &close, FALSE);
    return;
  }
  const int tab = GetTabFromPoint(point);
  if (tab < 0) {
    FwWnd::OnLButtonDown(flags, point);
    return;
  }
  user_selected_ = TRUE;
  SetActiveTab(tab);
  user_selected_ = FALSE;
  pressed_tab_ = active_ == tab ? tab : -1;
  press_point_ = point;
  if (pressed_tab_ >= 0) ::SetCapture(m_hWnd);
}

void KitTabWnd::SetHighlightedTab(int tab) {
  if (tab == highlighted_) return;
  if (highlighted_ < 0 && tab >= 0) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
  }
  highlighted_ = tab;
  if (m_hWnd && !IsRectEmpty(&row_rect_)) ::InvalidateRect(m_hWnd, &row_rect_, FALSE);
}

void KitTabWnd::OnMouseMove(UINT flags, POINT point) {
  FwWnd::OnMouseMove(flags, point);
  SetHighlightedTab(GetTabFromPoint(point));
  if (pressed_tab_ < 0 || pressed_tab_ >= GetTabsNum() || ::GetCapture() != m_hWnd) return;
  const int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
  if (std::abs(point.x - press_point_.x) <= dx && std::abs(point.y - press_point_.y) <= dy) return;
  // Out of the row: the tab leaves (when it may); along the row: swapping.
  RECT band = row_rect_;
  InflateRect(&band, 0, dy);
  if (!PtInRect(&band, point)) {
    const int tab = pressed_tab_;
    pressed_tab_ = -1;
    ::ReleaseCapture();
    if (tabs_[tab].detachable) {
      POINT screen = point;
      ::ClientToScreen(m_hWnd, &screen);
      DetachTab(tab, screen);
    }
    return;
  }
  if (!swap_enabled_) return;
  const int over = GetTabFromPoint(point);
  if (over >= 0 && over != pressed_tab_) {
    SwapTabs(pressed_tab_, over);
    pressed_tab_ = over;
  }
}

void KitTabWnd::OnLButtonUp(UINT flags, POINT point) {
  if (close_pressed_) {
    close_pressed_ = FALSE;
    ::ReleaseCapture();
    const RECT close = GetCloseButtonRect();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    if (PtInRect(&close, point) && active_ >= 0) HideTabWindow(GetTabWnd(active_));
    return;
  }
  if (pressed_tab_ >= 0) {
    pressed_tab_ = -1;
    ::ReleaseCapture();
  }
  FwWnd::OnLButtonUp(flags, point);
}

void KitTabWnd::OnCaptureChanged(FwWnd* wnd) {
  pressed_tab_ = -1;
  close_pressed_ = FALSE;
  FwWnd::OnCaptureChanged(wnd);
}

BOOL KitTabWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && scroll_left_) {
    const HWND from = reinterpret_cast<HWND>(lParam);
    if (from == scroll_left_->m_hWnd) {
      ScrollTabs(-1);
      return TRUE;
    }
    if (from == scroll_right_->m_hWnd) {
      ScrollTabs(+1);
      return TRUE;
    }
  }
  return FwWnd::OnCommand(wParam, lParam);
}

BOOL KitTabWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSELEAVE) SetHighlightedTab(-1);
  return FwWnd::OnMessage(message, wParam, lParam, result);
}

// --- Tooltips ------------------------------------------------------------------

BOOL KitTabWnd::GetTabToolTipText(int tab, std::u16string& text) {
  return GetTabTooltip(tab, text) && !text.empty();
}

INT_PTR KitTabWnd::OnToolHitTest(POINT point, TTTOOLINFOW* ti) const {
  const RECT close = GetCloseButtonRect();
  UINT id = 0;
  RECT rect{};
  if (!IsRectEmpty(&close) && PtInRect(&close, point) && !close_tooltip_.empty()) {
    id = kKitTabCloseToolId;
    rect = close;
  } else {
    const int tab = GetTabFromPoint(point);
    if (tab < 0) return FwWnd::OnToolHitTest(point, ti);
    id = static_cast<UINT>(tab + 1);
    rect = tabs_[tab].rect;
  }
  if (ti) {
    ti->hwnd = m_hWnd;
    ti->uId = id;
    ti->rect = rect;
    ti->lpszText = LPSTR_TEXTCALLBACKW;
  }
  return static_cast<INT_PTR>(id);
}

BOOL KitTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  if (info && info->hdr.code == TTN_NEEDTEXTW && (info->uFlags & TTF_IDISHWND) == 0) {
    const UINT id = static_cast<UINT>(info->hdr.idFrom);
    tip_text_.clear();
    if (id == kKitTabCloseToolId)
      tip_text_ = close_tooltip_;
    else if (id >= 1 && id <= static_cast<UINT>(GetTabsNum()))
      GetTabToolTipText(static_cast<int>(id) - 1, tip_text_);
    info->lpszText = tip_text_.data();
    *result = 0;
    return TRUE;
  }
  return FwWnd::OnNotify(wParam, lParam, result);
}

// --- Accessibility -----------------------------------------------------------

BOOL KitTabWnd::AccGetLocation(int tab, RECT& screen) const {
  if (tab < 0 || tab >= GetTabsNum() || IsRectEmpty(&tabs_[tab].rect) || !m_hWnd) return FALSE;
  screen = tabs_[tab].rect;
  MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
  return TRUE;
}

int KitTabWnd::AccHitTest(POINT screen) const {
  if (!m_hWnd) return -1;
  POINT client = screen;
  ::ScreenToClient(m_hWnd, &client);
  return GetTabFromPoint(client);
}

BOOL KitTabWnd::AccDoDefaultAction(int tab) {
  user_selected_ = TRUE;
  const BOOL done = SetActiveTab(tab);
  user_selected_ = FALSE;
  return done;
}
