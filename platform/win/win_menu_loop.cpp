// Popup menus: the "#32768" window, layout and drawing in the plain look,
// and the menu loop that TrackPopupMenu(Ex) and the menu bar run.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/internal/monitor_state.h"
#include "platform/win/internal/window_manager.h"

namespace plat {
namespace win_detail {

void NotifyMenuShown(HMENU menu);
RECT NonClient(DWORD style, DWORD ex_style, bool menu);

void DrawMenuGlyph(HDC dc, const RECT& r, UINT kind, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  auto dot = [&](int x, int y, int w, int h) {
    RECT d{x, y, x + w, y + h};
    FillRect(dc, &d, brush);
  };
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  switch (kind & 0x1F) {
    case DFCS_MENUCHECK: {
      // A tick two pixels thick: a short stroke down, a long one up.
      const int x0 = r.left + w / 4, y0 = cy - 1;
      for (int i = 0; i < 3; ++i) dot(x0 + i, y0 + i, 1, 2);
      for (int i = 0; i < 5; ++i) dot(x0 + 3 + i, y0 + 1 - i, 1, 2);
      break;
    }
    case DFCS_MENUBULLET: {
      // A round dot of six pixels across.
      static constexpr int kSpan[] = {2, 4, 6, 6, 4, 2};
      for (int i = 0; i < 6; ++i) dot(cx - kSpan[i] / 2, cy - 3 + i, kSpan[i], 1);
      break;
    }
    case DFCS_MENUARROW:
    case DFCS_MENUARROWRIGHT:
      // A solid triangle pointing right, seven pixels tall.
      for (int i = 0; i < 4; ++i) dot(cx - 2 + i, cy - 3 + i, 1, 7 - 2 * i);
      break;
    case DFCS_MENUARROWUP:
      for (int i = 0; i < 4; ++i) dot(cx - 3 + i, cy + 1 - i, 7 - 2 * i, 1);
      break;
    case DFCS_MENUARROWDOWN:
      for (int i = 0; i < 4; ++i) dot(cx - 3 + i, cy - 2 + i, 7 - 2 * i, 1);
      break;
  }
  DeleteObject(brush);
}

namespace menu_loop_detail {

bool Disabled(const MenuItemRec& it) { return (it.state & (MF_GRAYED | MF_DISABLED)) != 0; }
bool Separator(const MenuItemRec& it) { return (it.type & MFT_SEPARATOR) != 0; }

std::u16string Before(const std::u16string& text) {
  const size_t tab = text.find(u'\t');
  return tab == std::u16string::npos ? text : text.substr(0, tab);
}
std::u16string After(const std::u16string& text) {
  const size_t tab = text.find(u'\t');
  return tab == std::u16string::npos ? u"" : text.substr(tab + 1);
}

// The mnemonic of a text: the character after a single "&", folded.
char16_t Mnemonic(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    char16_t c = text[i + 1];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return c;
  }
  return 0;
}

SIZE TextSize(HDC dc, const std::u16string& text) {
  if (text.empty()) return SIZE{0, 0};
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

HFONT CreateMenuFontNow() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  return CreateFontIndirectW(&ncm.lfMenuFont);
}

// A font selected into a DC for a scope.
class MenuFontScope {
 public:
  explicit MenuFontScope(HDC dc) : dc_(dc), font_(CreateMenuFontNow()) {
    old_ = SelectObject(dc_, font_);
  }
  ~MenuFontScope() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  MenuFontScope(const MenuFontScope&) = delete;
  MenuFontScope& operator=(const MenuFontScope&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

struct PopupLayout {
  int width = 0;
  int height = 0;                // the whole content, borders included
  std::vector<RECT> rects;       // client coordinates before scrolling
  std::vector<int> accel_right;  // right edge of each item's "\t" column
};

class MenuLoop;
thread_local std::vector<MenuLoop*> t_loops;

std::atomic<bool>& ClassRegistered() {
  static std::atomic<bool> done{false};
  return done;
}

LRESULT MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void EnsureMenuClass() {
  if (ClassRegistered().load()) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
  wc.lpfnWndProc = MenuWndProc;
  wc.hInstance = ProgramModule();
  wc.lpszClassName = kMenuClassName;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_MENU + 1));
  if (RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
    ClassRegistered().store(true);
  }
}

// One open menu of a loop.
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;  // null for a menu bar
  bool bar = false;
  int highlight = -1;
  RECT screen{};  // the window's rectangle (a bar: its window's bar area)
  PopupLayout layout;
  int scroll = 0;  // pixels scrolled
  bool scrolls = false;
  int parent_index = -1;  // the item of the level above that opened it
};

class MenuLoop : public MenuPresenter {
 public:
  MenuLoop(HWND owner, UINT flags, bool system) : owner_(owner), flags_(flags), system_(system) {}

  // The popup loop of TrackPopupMenuEx; answers as it does.
  BOOL RunPopup(HMENU menu, int x, int y, const RECT* exclude);
  // The menu-bar loop.
  void RunBar(HWND hwnd, HMENU bar, int start_item, bool open, bool by_mouse);

  std::vector<PresentedMenu> OpenMenus() override;
  bool OpenSubMenu(int level, int index) override;
  bool Choose(int level, int index) override;
  void CancelOne() override;

  void Cancel() { End(false); }
  bool Filter(MSG* msg);
  void Paint(HWND hwnd);
  void HoverTimer(HWND hwnd);
  bool Owns(HWND hwnd) const {
    for (const Level& l : levels_) {
      if (l.window == hwnd) return true;
    }
    return hwnd == loop_window_;
  }

 private:
  bool Notify() const { return !(flags_ & TPM_NONOTIFY); }
  bool IsSystem(HMENU menu) const;
  void SendOwner(UINT message, WPARAM wParam, LPARAM lParam) {
    if (Notify() && IsWindow(owner_)) SendMessageW(owner_, message, wParam, lParam);
  }
  bool ShowLevel(HMENU menu, int parent_index, POINT at, const RECT* exclude, bool vertical,
                 UINT align);
  void CloseLevelsAfter(size_t keep);
  void Select(size_t level, int index, bool by_mouse);
  void SelectFirst(size_t level, int direction, int from);
  bool OpenHighlighted(size_t level, bool select_first);
  void BarMove(int direction);
  void End(bool chosen);
  void HandleKey(UINT vk);
  void HandleChar(char16_t ch);
  void HandleMouse(UINT message, POINT pt);
  bool HitTest(POINT pt, size_t* level, int* index) const;
  PopupLayout Layout(HMENU menu);
  void DrawItem(size_t level, int index, HDC dc, UINT action);
  void RedrawItem(size_t level, int index);
  void RedrawBar();
  void EnsureVisible(size_t level);
  RECT ItemRect(const Level& l, int index) const;  // client coordinates, scrolled
  std::vector<MenuItemRec> Items(HMENU menu) const;

  HWND owner_;
  UINT flags_;
  bool system_;
  HWND bar_window_ = nullptr;
  HWND loop_window_ = nullptr;
  std::vector<Level> levels_;
  bool ended_ = false;
  bool chosen_ = false;
  UINT command_ = 0;
  bool command_system_ = false;
  POINT command_point_{};
  bool by_mouse_ = false;
  bool moved_ = false;
  POINT start_pt_{};
  size_t hover_level_ = 0;
  int hover_index_ = -1;
};

std::vector<MenuItemRec> MenuLoop::Items(HMENU menu) const {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  return m ? m->items : std::vector<MenuItemRec>{};
}

bool MenuLoop::IsSystem(HMENU menu) const {
  (void)menu;
  return system_;
}

PopupLayout MenuLoop::Layout(HMENU menu) {
  PopupLayout out;
  std::vector<MenuItemRec> items = Items(menu);
  // Owner-draw items are measured once, before they are first laid out.
  for (size_t i = 0; i < items.size(); ++i) {
    MenuItemRec& it = items[i];
    if (!(it.type & MFT_OWNERDRAW) || it.measured) continue;
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, static_cast<UINT>(kMenuItemHeight), it.data};
    if (IsWindow(owner_)) SendMessageW(owner_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    it.measured = true;
    it.od_width = mis.itemWidth;
    it.od_height = mis.itemHeight;
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    if (m && i < m->items.size()) {
      m->items[i].measured = true;
      m->items[i].od_width = mis.itemWidth;
      m->items[i].od_height = mis.itemHeight;
    }
  }
  HDC dc = GetDC(nullptr);
  {
    MenuFontScope font(dc);
    out.rects.resize(items.size());
    out.accel_right.resize(items.size());
    int x = kMenuBorder, height = 0;
    size_t column_start = 0;
    auto finish_column = [&](size_t end) {
      int text_w = 0, accel_w = 0;
      bool arrows = false;
      for (size_t i = column_start; i < end; ++i) {
        const MenuItemRec& it = items[i];
        if (it.type & MFT_OWNERDRAW) {
          text_w = std::max(text_w, static_cast<int>(it.od_width));
        } else if (it.type & MFT_BITMAP) {
          text_w = std::max(text_w, static_cast<int>(BitmapSize(it.bitmap).cx));
        } else if (!Separator(it)) {
          text_w = std::max(text_w, static_cast<int>(TextSize(dc, Before(it.text)).cx));
          accel_w = std::max(accel_w, static_cast<int>(TextSize(dc, After(it.text)).cx));
        }
        arrows = arrows || it.submenu;
      }
      const int width =
          kMenuCheckColumn + text_w + (accel_w ? kMenuAccelGap + accel_w : 0) + kMenuArrowColumn;
      int y = kMenuBorder;
      for (size_t i = column_start; i < end; ++i) {
        const MenuItemRec& it = items[i];
        int h = kMenuItemHeight;
        if (Separator(it)) {
          h = kMenuSeparatorHeight;
        } else if (it.type & MFT_OWNERDRAW) {
          h = std::max(1, static_cast<int>(it.od_height));
        } else if (it.type & MFT_BITMAP) {
          h = std::max(kMenuItemHeight, static_cast<int>(BitmapSize(it.bitmap).cy));
        }
        out.rects[i] = RECT{x, y, x + width, y + h};
        out.accel_right[i] = x + width - kMenuArrowColumn;
        y += h;
      }
      height = std::max(height, y - kMenuBorder);
      x += width;
      (void)arrows;
    };
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > column_start && (items[i].type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) {
        finish_column(i);
        column_start = i;
      }
    }
    finish_column(items.size());
    if (items.empty()) x += kMenuCheckColumn + kMenuArrowColumn;
    out.width = x + kMenuBorder;
    out.height = std::max(height, 0) + 2 * kMenuBorder;
  }
  ReleaseDC(nullptr, dc);
  return out;
}

RECT MenuLoop::ItemRect(const Level& l, int index) const {
  if (index < 0 || static_cast<size_t>(index) >= l.layout.rects.size()) return RECT{};
  RECT r = l.layout.rects[static_cast<size_t>(index)];
  if (l.scrolls) {
    r.top += kMenuScrollArrowHeight - l.scroll;
    r.bottom += kMenuScrollArrowHeight - l.scroll;
  }
  return r;
}

bool MenuLoop::ShowLevel(HMENU menu, int parent_index, POINT at, const RECT* exclude, bool vertical,
                         UINT align) {
  SendOwner(
      WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
      MAKELPARAM(static_cast<WORD>(parent_index < 0 ? 0 : parent_index), IsSystem(menu) ? 1 : 0));
  if (ended_ || !IsMenu(menu)) return false;
  Level l;
  l.menu = menu;
  l.parent_index = parent_index;
  l.layout = Layout(menu);
  const RECT work = MonitorForRect(RECT{at.x, at.y, at.x + 1, at.y + 1}).work;
  int w = l.layout.width, h = l.layout.height;
  if (h > work.bottom - work.top) {
    h = work.bottom - work.top;
    l.scrolls = true;
  }
  int left = at.x, top = at.y;
  if (align & TPM_CENTERALIGN) left -= w / 2;
  if (align & TPM_RIGHTALIGN) left -= w;
  if (align & TPM_VCENTERALIGN) top -= h / 2;
  if (align & TPM_BOTTOMALIGN) top -= h;
  // Flipped to the other side of the point first, then shifted in.
  if (left + w > work.right) left = (align & (TPM_RIGHTALIGN | TPM_CENTERALIGN)) ? left : left - w;
  if (left < work.left && !(align & (TPM_RIGHTALIGN | TPM_CENTERALIGN))) left = at.x;
  if (top + h > work.bottom) top = (align & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN)) ? top : top - h;
  left = std::clamp(left, static_cast<int>(work.left), static_cast<int>(work.right) - w);
  top = std::clamp(top, static_cast<int>(work.top), static_cast<int>(work.bottom) - h);
  if (exclude) {
    const RECT& ex = *exclude;
    const bool overlaps =
        left < ex.right && left + w > ex.left && top < ex.bottom && top + h > ex.top;
    if (overlaps) {
      if (vertical) {
        top = ex.bottom + h <= work.bottom ? ex.bottom : ex.top - h;
        top = std::clamp(top, static_cast<int>(work.top), static_cast<int>(work.bottom) - h);
      } else {
        left = ex.right + w <= work.right ? ex.right : ex.left - w;
        left = std::clamp(left, static_cast<int>(work.left), static_cast<int>(work.right) - w);
      }
    }
  }
  l.screen = RECT{left, top, left + w, top + h};
  EnsureMenuClass();
  l.window =
      CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMenuClassName, u"",
                      WS_POPUP, left, top, w, h, owner_, nullptr, ProgramModule(), nullptr);
  if (!l.window) return false;
  SetWindowLongPtrW(l.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (Menu* m = MenuLocked(menu)) {
      m->shown = l.window;
      m->rects = l.layout.rects;
    }
  }
  if (!loop_window_) loop_window_ = l.window;
  levels_.push_back(l);
  ShowWindow(l.window, SW_SHOWNA);
  UpdateWindow(l.window);
  return true;
}

void MenuLoop::CloseLevelsAfter(size_t keep) {
  while (levels_.size() > keep) {
    Level l = levels_.back();
    levels_.pop_back();
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (Menu* m = MenuLocked(l.menu)) {
        if (m->shown == l.window) m->shown = nullptr;
      }
    }
    if (l.bar) continue;
    SendOwner(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu),
              MAKELPARAM(0, IsSystem(l.menu) ? MF_SYSMENU : 0));
    if (l.window == loop_window_) {
      // The loop's window lives as long as the loop.
      ShowWindow(l.window, SW_HIDE);
    } else if (IsWindow(l.window)) {
      DestroyWindow(l.window);
    }
  }
}

void MenuLoop::RedrawItem(size_t level, int index) {
  if (level >= levels_.size() || index < 0) return;
  Level& l = levels_[level];
  if (l.bar) {
    RedrawBar();
    return;
  }
  if (!IsWindow(l.window)) return;
  HDC dc = GetDC(l.window);
  if (!dc) return;
  DrawItem(level, index, dc, ODA_SELECT);
  ReleaseDC(l.window, dc);
}

void MenuLoop::RedrawBar() {
  if (!bar_window_ || !IsWindowVisible(bar_window_)) return;
  const RECT nc = NonClient(static_cast<DWORD>(GetWindowLongW(bar_window_, GWL_STYLE)),
                            static_cast<DWORD>(GetWindowLongW(bar_window_, GWL_EXSTYLE)), false);
  RECT wr;
  GetWindowRect(bar_window_, &wr);
  HDC dc = GetWindowDC(bar_window_);
  if (!dc) return;
  DrawMenuBarAt(bar_window_, dc, nc.left, nc.top, (wr.right - wr.left) - nc.left - nc.right);
  ReleaseDC(bar_window_, dc);
}

void MenuLoop::Select(size_t level, int index, bool by_mouse) {
  if (level >= levels_.size()) return;
  Level& l = levels_[level];
  // Deeper menus close unless they belong to the new highlight.
  if (levels_.size() > level + 1 && levels_[level + 1].parent_index != index) {
    CloseLevelsAfter(level + 1);
  }
  if (l.highlight == index) return;
  const int old = l.highlight;
  l.highlight = index;
  if (l.bar) {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (Menu* m = MenuLocked(l.menu)) {
      for (size_t i = 0; i < m->items.size(); ++i) {
        if (static_cast<int>(i) == index) {
          m->items[i].state |= MFS_HILITE;
        } else {
          m->items[i].state &= ~MFS_HILITE;
        }
      }
    }
  }
  RedrawItem(level, old);
  RedrawItem(level, index);
  EnsureVisible(level);
  std::vector<MenuItemRec> items = Items(l.menu);
  if (index >= 0 && static_cast<size_t>(index) < items.size()) {
    const MenuItemRec& it = items[static_cast<size_t>(index)];
    UINT flags = (it.type | it.state | MF_HILITE) & 0xFFFF & ~MF_HILITE;
    flags |= MF_HILITE;
    if (it.submenu) flags |= MF_POPUP;
    if (by_mouse) flags |= MF_MOUSESELECT;
    if (IsSystem(l.menu)) flags |= MF_SYSMENU;
    const WORD id = it.submenu ? static_cast<WORD>(index) : static_cast<WORD>(it.id);
    SendOwner(WM_MENUSELECT, MAKEWPARAM(id, static_cast<WORD>(flags)),
              reinterpret_cast<LPARAM>(l.menu));
  }
}

void MenuLoop::EnsureVisible(size_t level) {
  Level& l = levels_[level];
  if (!l.scrolls || l.highlight < 0) return;
  const RECT r = l.layout.rects[static_cast<size_t>(l.highlight)];
  const int view = (l.screen.bottom - l.screen.top) - 2 * kMenuScrollArrowHeight;
  const int old = l.scroll;
  if (r.top - l.scroll < kMenuBorder) l.scroll = r.top - kMenuBorder;
  if (r.bottom - l.scroll > view - kMenuBorder) l.scroll = r.bottom - view + kMenuBorder;
  l.scroll = std::max(0, l.scroll);
  if (old != l.scroll) InvalidateRect(l.window, nullptr, TRUE);
}

// Moves the highlight to the next item in `direction` from `from`,
// wrapping and skipping separators (greyed items can be highlighted).
void MenuLoop::SelectFirst(size_t level, int direction, int from) {
  std::vector<MenuItemRec> items = Items(levels_[level].menu);
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  int i = from;
  for (int step = 0; step < n; ++step) {
    i = ((i + direction) % n + n) % n;
    if (!Separator(items[static_cast<size_t>(i)])) {
      Select(level, i, false);
      return;
    }
  }
}

bool MenuLoop::OpenHighlighted(size_t level, bool select_first) {
  Level& l = levels_[level];
  std::vector<MenuItemRec> items = Items(l.menu);
  if (l.highlight < 0 || static_cast<size_t>(l.highlight) >= items.size()) return false;
  const MenuItemRec& it = items[static_cast<size_t>(l.highlight)];
  if (!it.submenu || Disabled(it)) return false;
  if (levels_.size() > level + 1 && levels_[level + 1].parent_index == l.highlight) {
    if (select_first && levels_[level + 1].highlight < 0) SelectFirst(level + 1, 1, -1);
    return true;
  }
  CloseLevelsAfter(level + 1);
  POINT at;
  RECT exclude;
  bool vertical;
  if (l.bar) {
    RECT r = l.layout.rects[static_cast<size_t>(l.highlight)];
    RECT wr;
    GetWindowRect(bar_window_, &wr);
    exclude = RECT{wr.left + r.left, wr.top + r.top, wr.left + r.right, wr.top + r.bottom};
    at = POINT{exclude.left, exclude.bottom};
    vertical = true;
  } else {
    const RECT r = ItemRect(l, l.highlight);
    exclude = RECT{l.screen.left + r.left, l.screen.top + r.top, l.screen.left + r.right,
                   l.screen.top + r.bottom};
    at = POINT{exclude.right, exclude.top - kMenuBorder};
    vertical = false;
  }
  const size_t before = levels_.size();
  if (!ShowLevel(it.submenu, l.highlight, at, &exclude, vertical, 0)) return false;
  if (select_first && levels_.size() > before) SelectFirst(levels_.size() - 1, 1, -1);
  return true;
}

void MenuLoop::End(bool chosen) {
  if (ended_) return;
  ended_ = true;
  chosen_ = chosen;
  if (loop_window_) EndNestedLoop(loop_window_, 0);
}

bool MenuLoop::Choose(int level, int index) {
  if (ended_ || level < 0 || static_cast<size_t>(level) >= levels_.size()) return false;
  std::vector<MenuItemRec> items = Items(levels_[static_cast<size_t>(level)].menu);
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return false;
  const MenuItemRec& it = items[static_cast<size_t>(index)];
  if (Separator(it) || Disabled(it)) return false;
  if (it.submenu) return false;
  Select(static_cast<size_t>(level), index, by_mouse_);
  command_ = it.id;
  command_system_ = IsSystem(levels_[static_cast<size_t>(level)].menu);
  End(true);
  return true;
}

bool MenuLoop::OpenSubMenu(int level, int index) {
  if (ended_ || level < 0 || static_cast<size_t>(level) >= levels_.size()) return false;
  std::vector<MenuItemRec> items = Items(levels_[static_cast<size_t>(level)].menu);
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return false;
  const MenuItemRec& it = items[static_cast<size_t>(index)];
  if (!it.submenu || Disabled(it)) return false;
  Select(static_cast<size_t>(level), index, false);
  return OpenHighlighted(static_cast<size_t>(level), false);
}

void MenuLoop::CancelOne() {
  if (ended_) return;
  const size_t n = levels_.size();
  const bool bar = !levels_.empty() && levels_[0].bar;
  if (n <= 1) {
    End(false);
  } else if (bar && n == 2) {
    CloseLevelsAfter(1);
  } else {
    CloseLevelsAfter(n - 1);
  }
}

std::vector<PresentedMenu> MenuLoop::OpenMenus() {
  std::vector<PresentedMenu> out;
  for (const Level& l : levels_) {
    PresentedMenu p;
    p.menu = l.menu;
    p.window = l.bar ? bar_window_ : l.window;
    p.menu_bar = l.bar;
    p.highlight = l.highlight;
    for (const MenuItemRec& it : Items(l.menu)) {
      p.items.push_back(PresentedItem{it.text, it.id, it.type, it.state, it.submenu != nullptr});
    }
    out.push_back(std::move(p));
  }
  return out;
}

void MenuLoop::BarMove(int direction) {
  Level& bar = levels_[0];
  const bool was_open = levels_.size() > 1;
  CloseLevelsAfter(1);
  std::vector<MenuItemRec> items = Items(bar.menu);
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  Select(0, ((bar.highlight + direction) % n + n) % n, false);
  if (was_open) OpenHighlighted(0, true);
}

void MenuLoop::HandleKey(UINT vk) {
  if (levels_.empty()) return;
  const size_t inner = levels_.size() - 1;
  Level& l = levels_[inner];
  const bool bar_only = l.bar;
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
      if (bar_only) {
        if (vk == VK_DOWN) OpenHighlighted(inner, true);
        return;
      }
      SelectFirst(inner, vk == VK_DOWN ? 1 : -1,
                  l.highlight < 0 ? (vk == VK_DOWN ? -1 : 0) : l.highlight);
      return;
    case VK_HOME:
    case VK_END:
      if (bar_only) return;
      SelectFirst(inner, vk == VK_HOME ? 1 : -1,
                  vk == VK_HOME ? -1 : static_cast<int>(Items(l.menu).size()));
      return;
    case VK_RIGHT:
      if (bar_only) {
        BarMove(1);
        return;
      }
      if (!OpenHighlighted(inner, true) && levels_[0].bar) BarMove(1);
      return;
    case VK_LEFT:
      if (bar_only || (levels_[0].bar && inner == 1)) {
        if (levels_[0].bar) BarMove(-1);
        return;
      }
      if (inner > 0) CloseLevelsAfter(inner);
      return;
    case VK_RETURN: {
      if (l.highlight < 0) return;
      std::vector<MenuItemRec> items = Items(l.menu);
      if (items[static_cast<size_t>(l.highlight)].submenu) {
        OpenHighlighted(inner, true);
      } else {
        Choose(static_cast<int>(inner), l.highlight);
      }
      return;
    }
    case VK_ESCAPE:
      CancelOne();
      return;
    case VK_MENU:
    case VK_F10:
      End(false);
      return;
  }
}

void MenuLoop::HandleChar(char16_t ch) {
  if (levels_.empty() || ch < 0x20) return;
  const size_t inner = levels_.size() - 1;
  Level& l = levels_[inner];
  std::vector<MenuItemRec> items = Items(l.menu);
  char16_t key = ch;
  if (key >= u'A' && key <= u'Z') key = static_cast<char16_t>(key + 32);
  std::vector<int> matches;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!Separator(items[i]) && !(items[i].type & (MFT_BITMAP | MFT_OWNERDRAW)) &&
        Mnemonic(items[i].text) == key) {
      matches.push_back(static_cast<int>(i));
    }
  }
  if (matches.size() == 1) {
    const int i = matches[0];
    Select(inner, i, false);
    if (items[static_cast<size_t>(i)].submenu) {
      OpenHighlighted(inner, true);
    } else if (!l.bar) {
      Choose(static_cast<int>(inner), i);
    }
    return;
  }
  if (matches.size() > 1) {
    // Several items share the letter: each press moves to the next.
    int next = matches[0];
    for (int m : matches) {
      if (m > l.highlight) {
        next = m;
        break;
      }
    }
    Select(inner, next, false);
    return;
  }
  WORD kind = l.bar ? 0 : MF_POPUP;
  if (IsSystem(l.menu)) kind |= MF_SYSMENU;
  const LRESULT answer = IsWindow(owner_) ? SendMessageW(owner_, WM_MENUCHAR, MAKEWPARAM(ch, kind),
                                                         reinterpret_cast<LPARAM>(l.menu))
                                          : 0;
  const int index = LOWORD(answer);
  switch (HIWORD(answer)) {
    case MNC_CLOSE:
      End(false);
      return;
    case MNC_EXECUTE:
      if (static_cast<size_t>(index) < items.size()) {
        Select(inner, index, false);
        if (items[static_cast<size_t>(index)].submenu) {
          OpenHighlighted(inner, true);
        } else {
          Choose(static_cast<int>(inner), index);
        }
      }
      return;
    case MNC_SELECT:
      if (static_cast<size_t>(index) < items.size()) Select(inner, index, false);
      return;
    default:
      MessageBeep(0);
      return;
  }
}

bool MenuLoop::HitTest(POINT pt, size_t* level, int* index) const {
  for (size_t i = levels_.size(); i-- > 0;) {
    const Level& l = levels_[i];
    RECT box = l.screen;
    if (l.bar) GetWindowRect(bar_window_, &box);
    if (!l.bar && !(pt.x >= box.left && pt.x < box.right && pt.y >= box.top && pt.y < box.bottom)) {
      continue;
    }
    const POINT c{pt.x - box.left, pt.y - box.top};
    for (size_t k = 0; k < l.layout.rects.size(); ++k) {
      const RECT r = l.bar ? l.layout.rects[k] : ItemRect(l, static_cast<int>(k));
      if (c.x >= r.left && c.x < r.right && c.y >= r.top && c.y < r.bottom) {
        if (!l.bar && l.scrolls) {
          const int view_bottom = (l.screen.bottom - l.screen.top) - kMenuScrollArrowHeight;
          if (c.y < kMenuScrollArrowHeight || c.y >= view_bottom) break;
        }
        *level = i;
        *index = static_cast<int>(k);
        return true;
      }
    }
    if (!l.bar) {
      *level = i;
      *index = -1;
      return true;
    }
  }
  return false;
}

void MenuLoop::HandleMouse(UINT message, POINT pt) {
  size_t level = 0;
  int index = -1;
  const bool hit = HitTest(pt, &level, &index);
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                    message == WM_MBUTTONDOWN || message == WM_NCLBUTTONDOWN ||
                    message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
  const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_NCLBUTTONUP ||
                  message == WM_NCRBUTTONUP;
  const bool right = message == WM_RBUTTONUP || message == WM_NCRBUTTONUP;
  if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) {
    if (pt.x != start_pt_.x || pt.y != start_pt_.y) moved_ = true;
    if (!hit || index < 0) return;
    Level& l = levels_[level];
    if (l.bar) {
      // Over the bar with a pop-up open, the pop-up follows the pointer.
      if (index != l.highlight && levels_.size() > 1) {
        Select(level, index, true);
        OpenHighlighted(level, false);
      } else if (levels_.size() == 1 && by_mouse_) {
        Select(level, index, true);
      }
      return;
    }
    if (index != l.highlight) {
      Select(level, index, true);
      std::vector<MenuItemRec> items = Items(l.menu);
      KillTimer(l.window, 1);
      if (items[static_cast<size_t>(index)].submenu &&
          !Disabled(items[static_cast<size_t>(index)])) {
        DWORD delay = 400;
        SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
        hover_level_ = level;
        hover_index_ = index;
        SetTimer(l.window, 1, delay, nullptr);
      }
    }
    return;
  }
  if (down) {
    if (!hit) {
      End(false);
      return;
    }
    if (index < 0) return;
    Level& l = levels_[level];
    if (l.bar) {
      if (index == l.highlight && levels_.size() > 1) {
        CloseLevelsAfter(1);
        End(false);
        return;
      }
      Select(level, index, true);
      OpenHighlighted(level, false);
      return;
    }
    Select(level, index, true);
    OpenHighlighted(level, false);
    return;
  }
  if (up) {
    if (right && !(flags_ & TPM_RIGHTBUTTON)) return;
    if (!hit || index < 0) return;
    if (levels_[level].bar) return;
    by_mouse_ = true;
    Choose(static_cast<int>(level), index);
    command_point_ = pt;
  }
}

bool MenuLoop::Filter(MSG* msg) {
  if (ended_) return false;
  const UINT m = msg->message;
  switch (m) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The characters of the key come back as WM_CHAR / WM_SYSCHAR.
      TranslateMessage(msg);
      HandleKey(static_cast<UINT>(msg->wParam));
      return true;
    case WM_CHAR:
    case WM_SYSCHAR:
      HandleChar(static_cast<char16_t>(msg->wParam));
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      UINT kind = m;
      if (m == WM_LBUTTONDBLCLK) kind = WM_LBUTTONDOWN;
      if (m == WM_RBUTTONDBLCLK) kind = WM_RBUTTONDOWN;
      if (m == WM_NCLBUTTONDBLCLK) kind = WM_NCLBUTTONDOWN;
      HandleMouse(kind, msg->pt);
      return true;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return true;
  }
  return false;
}

void MenuLoop::HoverTimer(HWND hwnd) {
  KillTimer(hwnd, 1);
  if (ended_ || hover_level_ >= levels_.size() || levels_[hover_level_].window != hwnd) return;
  if (levels_[hover_level_].highlight != hover_index_) return;
  OpenHighlighted(hover_level_, false);
}

void MenuLoop::DrawItem(size_t level, int index, HDC dc, UINT action) {
  const Level& l = levels_[level];
  std::vector<MenuItemRec> items = Items(l.menu);
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
  const MenuItemRec& it = items[static_cast<size_t>(index)];
  RECT r = ItemRect(l, index);
  const bool hot = l.highlight == index && !Separator(it);
  if (it.type & MFT_OWNERDRAW) {
    UINT state = 0;
    if (hot) state |= ODS_SELECTED;
    if (it.state & MF_GRAYED) state |= ODS_GRAYED;
    if (it.state & MF_DISABLED) state |= ODS_DISABLED;
    if (it.state & MF_CHECKED) state |= ODS_CHECKED;
    DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id,  action, state, reinterpret_cast<HWND>(l.menu),
                       dc,       r, it.data};
    if (IsWindow(owner_)) SendMessageW(owner_, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  FillRect(dc, &r, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (Separator(it)) {
    const int y = (r.top + r.bottom) / 2;
    RECT line{r.left + 1, y - 1, r.right - 1, y};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    line = RECT{r.left + 1, y, r.right - 1, y + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    return;
  }
  const COLORREF color = GetSysColor((it.state & MF_GRAYED) ? COLOR_GRAYTEXT
                                     : hot                  ? COLOR_HIGHLIGHTTEXT
                                                            : COLOR_MENUTEXT);
  const int check = GetSystemMetrics(SM_CXMENUCHECK);
  const RECT check_rect{r.left + (kMenuCheckColumn - check) / 2,
                        r.top + (r.bottom - r.top - check) / 2,
                        r.left + (kMenuCheckColumn - check) / 2 + check,
                        r.top + (r.bottom - r.top - check) / 2 + check};
  HBITMAP mark = (it.state & MF_CHECKED) ? it.checked : it.unchecked;
  HBITMAP picture = (it.type & MFT_BITMAP) ? nullptr : it.bitmap;
  if (!mark && !(it.state & MF_CHECKED) && picture) mark = picture;
  if (mark && reinterpret_cast<uintptr_t>(mark) > 0xFF) {
    const SIZE s = BitmapSize(mark);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, mark);
    BitBlt(dc, check_rect.left + (check - s.cx) / 2, check_rect.top + (check - s.cy) / 2, s.cx,
           s.cy, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else if (it.state & MF_CHECKED) {
    DrawMenuGlyph(dc, check_rect, (it.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK,
                  color);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  MenuFontScope font(dc);
  RECT text_rect{r.left + kMenuCheckColumn, r.top, r.right - kMenuArrowColumn, r.bottom};
  if (it.type & MFT_BITMAP) {
    const SIZE s = BitmapSize(it.bitmap);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, it.bitmap);
    BitBlt(dc, text_rect.left, r.top + (r.bottom - r.top - s.cy) / 2, s.cx, s.cy, mem, 0, 0,
           SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    const std::u16string before = Before(it.text), after = After(it.text);
    DrawTextW(dc, before.c_str(), static_cast<int>(before.size()), &text_rect,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!after.empty()) {
      RECT accel{text_rect.left, r.top, l.layout.accel_right[static_cast<size_t>(index)], r.bottom};
      if (l.scrolls) accel.right = r.right - kMenuArrowColumn;
      DrawTextW(dc, after.c_str(), static_cast<int>(after.size()), &accel,
                DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
  }
  if (it.submenu) {
    const RECT arrow{r.right - kMenuArrowColumn + (kMenuArrowColumn - check) / 2, check_rect.top,
                     r.right - kMenuArrowColumn + (kMenuArrowColumn - check) / 2 + check,
                     check_rect.bottom};
    DrawMenuGlyph(dc, arrow, DFCS_MENUARROW, color);
  }
}

void MenuLoop::Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  for (size_t i = 0; i < levels_.size(); ++i) {
    Level& l = levels_[i];
    if (l.window != hwnd) continue;
    RECT client{0, 0, l.screen.right - l.screen.left, l.screen.bottom - l.screen.top};
    HBRUSH background = nullptr;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (Menu* m = MenuLocked(l.menu)) background = m->background;
    }
    FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_MENU));
    // The frame: a line in the shadow colour.
    RECT edge{0, 0, client.right, 1};
    FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
    edge = RECT{0, client.bottom - 1, client.right, client.bottom};
    FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
    edge = RECT{0, 0, 1, client.bottom};
    FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
    edge = RECT{client.right - 1, 0, client.right, client.bottom};
    FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
    HRGN clip = nullptr;
    if (l.scrolls) {
      clip = CreateRectRgn(1, kMenuScrollArrowHeight, client.right - 1,
                           client.bottom - kMenuScrollArrowHeight);
      SelectClipRgn(dc, clip);
    }
    for (size_t k = 0; k < l.layout.rects.size(); ++k) {
      DrawItem(i, static_cast<int>(k), dc, ODA_DRAWENTIRE);
    }
    if (clip) {
      SelectClipRgn(dc, nullptr);
      DeleteObject(clip);
      const int cx = (client.right - GetSystemMetrics(SM_CXMENUCHECK)) / 2;
      const int s = GetSystemMetrics(SM_CXMENUCHECK);
      const COLORREF c = GetSysColor(COLOR_MENUTEXT);
      if (l.scroll > 0) {
        DrawMenuGlyph(dc, RECT{cx, 2, cx + s, 2 + s}, DFCS_MENUARROWUP, c);
      }
      if (l.scroll + (client.bottom - 2 * kMenuScrollArrowHeight) < l.layout.height) {
        DrawMenuGlyph(dc, RECT{cx, client.bottom - 2 - s, cx + s, client.bottom - 2},
                      DFCS_MENUARROWDOWN, c);
      }
    }
  }
  EndPaint(hwnd, &ps);
}

BOOL MenuLoop::RunPopup(HMENU menu, int x, int y, const RECT* exclude) {
  t_loops.push_back(this);
  PushMenuPresenter(this);
  SendOwner(WM_ENTERMENULOOP, TRUE, 0);
  SendOwner(WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  const UINT align =
      flags_ & (TPM_CENTERALIGN | TPM_RIGHTALIGN | TPM_VCENTERALIGN | TPM_BOTTOMALIGN);
  GetCursorPos(&start_pt_);
  if (!ended_ && ShowLevel(menu, 0, POINT{x, y}, exclude, flags_ & TPM_VERTICAL, align)) {
    HWND old_capture = GetCapture();
    SetCapture(loop_window_);
    NestedLoopParams p;
    p.window = loop_window_;
    p.owner = owner_;
    p.filter_code = MSGF_MENU;
    p.disable_owner = false;
    p.pre_dispatch = [this](MSG* msg) { return Filter(msg); };
    RunNestedLoop(p);
    if (GetCapture() == loop_window_) ReleaseCapture();
    (void)old_capture;
  }
  NotifyMenuShown(menu);
  SendOwner(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  CloseLevelsAfter(0);
  SendOwner(WM_EXITMENULOOP, TRUE, 0);
  if (IsWindow(loop_window_)) DestroyWindow(loop_window_);
  PopMenuPresenter(this);
  t_loops.erase(std::remove(t_loops.begin(), t_loops.end(), this), t_loops.end());
  if (!chosen_) return FALSE;
  if (flags_ & TPM_RETURNCMD) return static_cast<BOOL>(command_);
  if (Notify() && IsWindow(owner_)) {
    if (command_system_) {
      PostMessageW(owner_, WM_SYSCOMMAND, command_,
                   by_mouse_ ? MAKELPARAM(static_cast<WORD>(command_point_.x),
                                          static_cast<WORD>(command_point_.y))
                             : 0);
    } else {
      PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command_), 0), 0);
    }
  }
  return TRUE;
}

void MenuLoop::RunBar(HWND hwnd, HMENU bar, int start_item, bool open, bool by_mouse) {
  bar_window_ = hwnd;
  by_mouse_ = by_mouse;
  t_loops.push_back(this);
  PushMenuPresenter(this);
  SendOwner(WM_ENTERMENULOOP, FALSE, 0);
  SendOwner(WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  EnsureMenuClass();
  // The loop's window: hidden, owned by the window, so that the session's
  // answers find the loop as they find a pop-up's.
  loop_window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMenuClassName, u"", WS_POPUP,
                                 0, 0, 0, 0, hwnd, nullptr, ProgramModule(), nullptr);
  SetWindowLongPtrW(loop_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Level l;
  l.menu = bar;
  l.bar = true;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (Menu* m = MenuLocked(bar)) l.layout.rects = m->rects;
  }
  GetWindowRect(hwnd, &l.screen);
  levels_.push_back(l);
  GetCursorPos(&start_pt_);
  if (start_item >= 0) {
    Select(0, start_item, by_mouse);
    if (open) OpenHighlighted(0, !by_mouse);
  }
  if (!ended_) {
    SetCapture(loop_window_);
    NestedLoopParams p;
    p.window = loop_window_;
    p.owner = hwnd;
    p.filter_code = MSGF_MENU;
    p.disable_owner = false;
    p.pre_dispatch = [this](MSG* msg) { return Filter(msg); };
    RunNestedLoop(p);
    if (GetCapture() == loop_window_) ReleaseCapture();
  }
  NotifyMenuShown(bar);
  SendOwner(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  CloseLevelsAfter(1);
  levels_[0].highlight = -1;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (Menu* m = MenuLocked(bar)) {
      for (auto& it : m->items) it.state &= ~MFS_HILITE;
    }
  }
  RedrawBar();
  levels_.clear();
  SendOwner(WM_EXITMENULOOP, FALSE, 0);
  if (IsWindow(loop_window_)) DestroyWindow(loop_window_);
  PopMenuPresenter(this);
  t_loops.erase(std::remove(t_loops.begin(), t_loops.end(), this), t_loops.end());
  if (chosen_ && IsWindow(owner_)) {
    if (command_system_) {
      PostMessageW(owner_, WM_SYSCOMMAND, command_, 0);
    } else {
      PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command_), 0), 0);
    }
  }
}

MenuLoop* LoopOf(HWND hwnd) {
  auto* loop = reinterpret_cast<MenuLoop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!loop) return nullptr;
  for (MenuLoop* l : t_loops) {
    if (l == loop && l->Owns(hwnd)) return l;
  }
  return nullptr;
}

LRESULT MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (MenuLoop* loop = LoopOf(hwnd)) {
        loop->Paint(hwnd);
        return 0;
      }
      break;
    case WM_TIMER:
      if (MenuLoop* loop = LoopOf(hwnd)) loop->HoverTimer(hwnd);
      return 0;
    case WM_CANCELMODE:
    case WM_CLOSE:
      if (MenuLoop* loop = LoopOf(hwnd)) loop->Cancel();
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool OwnerOk(HWND owner) {
  auto w = Get(owner);
  if (!w || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

}  // namespace menu_loop_detail

using namespace menu_loop_detail;

void TrackMenuBar(HWND hwnd, HMENU bar, bool system, int start_item, bool open, POINT,
                  bool by_mouse) {
  if (!t_loops.empty()) return;
  MenuLoop loop(hwnd, 0, system);
  loop.RunBar(hwnd, bar, start_item, open, by_mouse);
}

BOOL TrackPopupImpl(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude,
                    bool system) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!OwnerOk(owner)) return FALSE;
  if (!t_loops.empty() && !(flags & TPM_RECURSE)) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  MenuLoop loop(owner, flags, system);
  return loop.RunPopup(menu, x, y, exclude);
}

}  // namespace win_detail

bool EnsureMenuWindowClass() {
  win_detail::menu_loop_detail::EnsureMenuClass();
  return win_detail::menu_loop_detail::ClassRegistered().load();
}

}  // namespace plat

using namespace plat;
using namespace plat::win_detail;

extern "C" {

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  if (params && params->cbSize != sizeof(TPMPARAMS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool system;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    system = m && m->system;
  }
  return TrackPopupImpl(menu, flags, x, y, owner, params ? &params->rcExclude : nullptr, system);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  std::vector<menu_loop_detail::MenuLoop*> loops = menu_loop_detail::t_loops;
  for (auto it = loops.rbegin(); it != loops.rend(); ++it) (*it)->Cancel();
  return TRUE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HWND shown;
  RECT r;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    if (!m) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    if (position >= m->rects.size()) return FALSE;
    shown = m->window && m->window == hwnd && !m->system ? m->window : m->shown;
    r = m->rects[position];
  }
  if (!shown) return FALSE;
  RECT wr;
  if (!GetWindowRect(shown, &wr)) return FALSE;
  *rect = RECT{wr.left + r.left, wr.top + r.top, wr.left + r.right, wr.top + r.bottom};
  return TRUE;
}

int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    RECT r;
    if (GetMenuItemRect(hwnd, menu, static_cast<UINT>(i), &r) && screen.x >= r.left &&
        screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
      return i;
    }
  }
  return -1;
}

}  // extern "C"
