// The tooltip control: a topmost popup that is never activated and never
// takes input (hit-transparent), showing the text of the tool under the
// mouse after the initial delay, hiding it after the auto-pop delay, all on
// the layer's clock through window timers.
//
// Layout (pinned by the tests): a 1-pixel frame, the margins of
// TTM_SETMARGIN plus 2 pixels of padding around the text; placed below the
// cursor's hot spot by the cursor height, moved inside the work area.
//
// Tools are found under a point through TTM_WINDOWFROMPOINT (by default
// WindowFromPoint), so a subclass of the tip may name another window. A
// TTF_SUBCLASS tool's window is subclassed and its mouse messages relayed
// without the owner's help; since such a window hears nothing once the
// mouse has left it, the tip then checks the cursor on a timer. TTF_TRACK
// tools show only through TTM_TRACKACTIVATE, at once and until
// deactivated: with TTF_ABSOLUTE exactly at the TTM_TRACKPOSITION point,
// otherwise with their top-left corner there, moved inside the work area.
//
// A TTS_BALLOON tip is a rounded bubble with a stem on its top edge, the
// stem's tip kBalloonInset pixels from the window's left: that tip is the
// point the bubble is placed at (the cursor point, or the track position).
// The window's region is the bubble, so nothing outside it is painted.
#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"
#include "platform/gdi/gdi_region.h"
#include "platform/resources/resource_api.h"
#include "platform/win/win_input.h"

namespace plat {
namespace controls_detail {
namespace {

constexpr UINT_PTR kShowTimer = 1, kPopTimer = 2, kLeaveTimer = 3;
// How often the cursor is checked over a subclassed tool.
constexpr UINT kLeaveCheckMs = 100;
constexpr int kPadding = 2;
// The balloon's stem height, the stem tip's distance from the left edge,
// its half width, the corners' diameter and the padding inside the frame.
constexpr int kBalloonStem = 12, kBalloonInset = 16, kBalloonStemHalf = 8;
constexpr int kBalloonCorner = 12, kBalloonPadding = 6;

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  bool callback = false;
  UINT string_id = 0;  // with hinst, when not 0
  std::u16string text;
  LPARAM param = 0;
};

struct TooltipRecord : ControlRecord {
  std::vector<Tool> tools;
  bool active = true;
  int delays[4] = {0, 0, 0, 0};  // indexed by TTDT_*; 0 at [0] = unused
  bool delay_set[4] = {false, false, false, false};
  int max_width = -1;
  COLORREF bk = 0, fg = 0;
  bool bk_set = false, fg_set = false;
  RECT margin{};
  int current = -1;   // the tool under the mouse
  int tracking = -1;  // the tool activated by TTM_TRACKACTIVATE
  POINT track_pos{};
  bool shown = false;
  std::u16string shown_text;
};

TooltipRecord* TipRec(HWND hwnd) { return RecordOf<TooltipRecord>(hwnd); }

int Delay(const TooltipRecord* r, int which) {
  if (r->delay_set[which]) return r->delays[which];
  const int base = static_cast<int>(GetDoubleClickTime());
  switch (which) {
    case TTDT_AUTOPOP:
      return base * 10;
    case TTDT_RESHOW:
      return base / 5;
    default:
      return base;
  }
}

bool SameTool(const Tool& t, const TTTOOLINFOW* ti) {
  return t.hwnd == ti->hwnd && t.id == ti->uId;
}

int FindTool(TooltipRecord* r, const TTTOOLINFOW* ti) {
  if (!ti || ti->cbSize < TTTOOLINFOW_V1_SIZE) return -1;
  for (size_t k = 0; k < r->tools.size(); ++k)
    if (SameTool(r->tools[k], ti)) return static_cast<int>(k);
  return -1;
}

void SetToolText(Tool* t, const TTTOOLINFOW* ti) {
  t->callback = ti->lpszText == LPSTR_TEXTCALLBACKW;
  t->string_id = 0;
  t->text.clear();
  if (t->callback || !ti->lpszText) return;
  if (IS_INTRESOURCE(ti->lpszText)) {
    t->string_id = static_cast<UINT>(reinterpret_cast<uintptr_t>(ti->lpszText));
    return;
  }
  t->text = ti->lpszText;
}

void ToolToInfo(const Tool& t, TTTOOLINFOW* ti) {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->hinst = t.hinst;
  if (ti->cbSize >= TTTOOLINFOW_V2_SIZE) ti->lParam = t.param;
  // The text pointer is the caller's buffer for TTM_GETTEXTW only.
  if (t.callback) ti->lpszText = LPSTR_TEXTCALLBACKW;
}

// The window whose messages and area a tool covers.
HWND ToolWindow(const Tool& t) {
  return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

// ---------------------------------------------------------------------------
// TTF_SUBCLASS: tool windows subclassed on behalf of the tips that hold
// subclassed tools on them.

struct Subclassed {
  WNDPROC previous = nullptr;
  std::vector<HWND> tips;
};

std::mutex& SubclassLock() {
  static std::mutex m;
  return m;
}
std::unordered_map<HWND, Subclassed>& SubclassTable() {
  static auto* t = new std::unordered_map<HWND, Subclassed>();
  return *t;
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Subclassed entry;
  {
    std::lock_guard<std::mutex> lock(SubclassLock());
    auto it = SubclassTable().find(hwnd);
    if (it == SubclassTable().end()) return DefWindowProcW(hwnd, message, wParam, lParam);
    entry = it->second;
  }
  if (IsMouseMessage(message)) {
    MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    GetCursorPos(&msg.pt);
    for (HWND tip : entry.tips)
      if (IsWindow(tip)) SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  const LRESULT result = CallWindowProcW(entry.previous, hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    std::lock_guard<std::mutex> lock(SubclassLock());
    SubclassTable().erase(hwnd);
  }
  return result;
}

void Subclass(HWND window, HWND tip) {
  if (!IsWindow(window)) return;
  std::lock_guard<std::mutex> lock(SubclassLock());
  auto it = SubclassTable().find(window);
  if (it != SubclassTable().end()) {
    auto& tips = it->second.tips;
    if (std::find(tips.begin(), tips.end(), tip) == tips.end()) tips.push_back(tip);
    return;
  }
  Subclassed entry;
  entry.previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
  if (!entry.previous) return;
  entry.tips.push_back(tip);
  SubclassTable()[window] = std::move(entry);
}

// Stops relaying the window's messages to the tip. The procedure goes back
// when no tip needs it and nobody subclassed the window after us;
// otherwise it stays in the chain and only forwards.
void Unsubclass(HWND window, HWND tip) {
  std::lock_guard<std::mutex> lock(SubclassLock());
  auto it = SubclassTable().find(window);
  if (it == SubclassTable().end()) return;
  auto& tips = it->second.tips;
  tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
  if (!tips.empty()) return;
  if (IsWindow(window) &&
      GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SubclassProc)) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
    SubclassTable().erase(it);
  }
}

// Subclasses or releases the tool's window after its tool was added,
// changed or removed (`gone`).
void UpdateSubclass(HWND tip, TooltipRecord* r, const Tool& t, bool gone) {
  const HWND window = ToolWindow(t);
  bool needed = false;
  for (const Tool& other : r->tools)
    if ((other.flags & TTF_SUBCLASS) && ToolWindow(other) == window && !(gone && &other == &t))
      needed = true;
  if (needed)
    Subclass(window, tip);
  else
    Unsubclass(window, tip);
}

std::u16string LoadResourceString(HINSTANCE hinst, UINT id) {
  WCHAR buffer[1024];
  const int n = LoadStringW(hinst, id, buffer, 1024);
  return std::u16string(buffer, static_cast<size_t>(std::max(n, 0)));
}

// The tool's text, asking the tool's window for it when it is a callback.
std::u16string ToolText(HWND tip, Tool* t) {
  if (t->string_id) return LoadResourceString(t->hinst, t->string_id);
  if (!t->callback) return t->text;
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = t->id;
  info.hdr.code = TTN_GETDISPINFOW;
  info.lParam = t->param;
  info.uFlags = static_cast<int>(t->flags & TTF_IDISHWND);
  info.hinst = nullptr;
  SendMessageW(t->hwnd, WM_NOTIFY, t->id, reinterpret_cast<LPARAM>(&info));
  std::u16string text;
  if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText)) {
    text = LoadResourceString(info.hinst,
                              static_cast<UINT>(reinterpret_cast<uintptr_t>(info.lpszText)));
  } else if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW) {
    text = info.lpszText;
  } else {
    info.szText[79] = 0;
    text = info.szText;
  }
  if (info.uFlags & TTF_DI_SETITEM) {
    t->callback = false;
    t->text = text;
  }
  return text;
}

// Whether the point (in screen coordinates) lies on the tool.
bool OnTool(const Tool& t, POINT screen) {
  if (t.flags & TTF_IDISHWND) {
    HWND w = reinterpret_cast<HWND>(t.id);
    if (!IsWindow(w)) return false;
    RECT rc;
    GetClientRect(w, &rc);
    POINT p = screen;
    ScreenToClient(w, &p);
    return PtInRect(&rc, p) != FALSE;
  }
  if (!IsWindow(t.hwnd)) return false;
  POINT p = screen;
  ScreenToClient(t.hwnd, &p);
  return PtInRect(&t.rect, p) != FALSE;
}

// The window under the point as TTM_WINDOWFROMPOINT answers it; null when
// that is the tip itself, which says nothing about the tools beneath.
HWND WindowUnder(HWND tip, POINT screen) {
  HWND w = reinterpret_cast<HWND>(
      SendMessageW(tip, TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&screen)));
  return w == tip ? nullptr : w;
}

// The tool (not a tracking one) under the point: one of the window under
// it, or any when that window is unknown.
int ToolAt(HWND tip, TooltipRecord* r, POINT screen) {
  HWND under = WindowUnder(tip, screen);
  for (size_t k = 0; k < r->tools.size(); ++k) {
    const Tool& t = r->tools[k];
    if (t.flags & TTF_TRACK) continue;
    if (under && ToolWindow(t) != under) continue;
    if (OnTool(t, screen)) return static_cast<int>(k);
  }
  return -1;
}

bool IsSubclassTool(const TooltipRecord* r, int k) {
  return k >= 0 && k < static_cast<int>(r->tools.size()) &&
         (r->tools[static_cast<size_t>(k)].flags & TTF_SUBCLASS);
}

UINT TipTextFormat(HWND tip, const TooltipRecord* r) {
  UINT f = DT_LEFT | DT_EXPANDTABS;
  if (GetWindowLongW(tip, GWL_STYLE) & TTS_NOPREFIX) f |= DT_NOPREFIX;
  f |= r->max_width >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
  return f;
}

HGDIOBJ SelectTipFont(HDC dc, const TooltipRecord* r) {
  return SelectObject(dc,
                      r->font ? static_cast<HGDIOBJ>(r->font) : GetStockObject(DEFAULT_GUI_FONT));
}

bool IsBalloon(HWND tip) { return (GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON) != 0; }

// The window size the text needs.
SIZE BubbleSize(HWND tip, const TooltipRecord* r, const std::u16string& text) {
  HDC dc = GetDC(tip);
  HGDIOBJ old = SelectTipFont(dc, r);
  RECT rc{0, 0, r->max_width >= 0 ? r->max_width : 0x7FFF, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc,
            TipTextFormat(tip, r) | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(tip, dc);
  const int padding = IsBalloon(tip) ? kBalloonPadding : kPadding;
  const int extra_x = 2 * (1 + padding) + r->margin.left + r->margin.right;
  int extra_y = 2 * (1 + padding) + r->margin.top + r->margin.bottom;
  if (IsBalloon(tip)) extra_y += kBalloonStem;
  SIZE size{rc.right - rc.left + extra_x, rc.bottom - rc.top + extra_y};
  if (IsBalloon(tip)) size.cx = std::max<LONG>(size.cx, kBalloonInset + kBalloonStemHalf + 8);
  return size;
}

// The bubble of a balloon of the size, in window coordinates: the rounded
// body below the stem, and the stem. Owned by the caller.
HRGN BalloonRegion(SIZE size) {
  HRGN body =
      CreateRoundRectRgn(0, kBalloonStem, size.cx + 1, size.cy + 1, kBalloonCorner, kBalloonCorner);
  const POINT stem[3] = {{kBalloonInset, 0},
                         {kBalloonInset - kBalloonStemHalf / 2, kBalloonStem + 1},
                         {kBalloonInset + kBalloonStemHalf, kBalloonStem + 1}};
  HRGN tail = CreatePolygonRgn(stem, 3, WINDING);
  CombineRgn(body, body, tail, RGN_OR);
  DeleteObject(tail);
  return body;
}

void Hide(HWND tip, TooltipRecord* r) {
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kPopTimer);
  if (!r->shown) return;
  r->shown = false;
  ShowWindow(tip, SW_HIDE);
  if (r->current >= 0 && r->current < static_cast<int>(r->tools.size())) {
    const Tool& t = r->tools[static_cast<size_t>(r->current)];
    NMHDR hdr{tip, t.id, TTN_POP};
    SendMessageW(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
  }
}

bool OwnerActive(HWND tip, const Tool& t) {
  if (GetWindowLongW(tip, GWL_STYLE) & TTS_ALWAYSTIP) return true;
  HWND root = GetAncestor(t.hwnd, GA_ROOT);
  return root && GetActiveWindow() == root;
}

void Show(HWND tip, TooltipRecord* r) {
  KillTimer(tip, kShowTimer);
  if (!r->active || r->current < 0 || r->current >= static_cast<int>(r->tools.size())) return;
  Tool& t = r->tools[static_cast<size_t>(r->current)];
  const bool tracking = r->tracking == r->current;
  if (!tracking && !OwnerActive(tip, t)) return;
  const std::u16string text = ToolText(tip, &t);
  if (text.empty()) return;  // nothing to show, as Win32 does
  // The answer may have removed the tool.
  if (r->current >= static_cast<int>(r->tools.size())) return;
  const Tool tool = r->tools[static_cast<size_t>(r->current)];
  r->shown_text = text;
  const SIZE size = BubbleSize(tip, r, text);
  POINT cursor;
  GetCursorPos(&cursor);
  POINT at{cursor.x, cursor.y + GetSystemMetrics(SM_CYCURSOR)};
  if (tool.flags & TTF_CENTERTIP) {
    RECT rc = tool.rect;
    if (tool.flags & TTF_IDISHWND) GetClientRect(reinterpret_cast<HWND>(tool.id), &rc);
    HWND holder = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
    MapWindowPoints(holder, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    at = POINT{(rc.left + rc.right - size.cx) / 2, rc.bottom};
  }
  if (tracking) at = r->track_pos;
  if (IsBalloon(tip)) at.x -= kBalloonInset;
  if (!tracking || !(tool.flags & TTF_ABSOLUTE)) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    at.x = std::clamp(at.x, work.left, std::max(work.left, work.right - size.cx));
    at.y = std::clamp(at.y, work.top, std::max(work.top, work.bottom - size.cy));
  }
  SetWindowPos(tip, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
  if (IsBalloon(tip)) SetWindowRgn(tip, BalloonRegion(size), FALSE);
  NMHDR hdr{tip, tool.id, TTN_SHOW};
  SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&hdr));
  // A nonzero answer means the parent placed the window itself.
  r->shown = true;
  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, TRUE);
  // A tracking tip stays until it is deactivated.
  if (!tracking) SetTimer(tip, kPopTimer, static_cast<UINT>(Delay(r, TTDT_AUTOPOP)), nullptr);
}

// Watches the cursor while the current tool is a subclassed one, hidden or
// shown, so that leaving its window is noticed.
void ArmLeaveCheck(HWND tip, const TooltipRecord* r) {
  if (r->tracking < 0 && IsSubclassTool(r, r->current))
    SetTimer(tip, kLeaveTimer, kLeaveCheckMs, nullptr);
  else
    KillTimer(tip, kLeaveTimer);
}

// The mouse left a subclassed tool without its window hearing of it.
void CheckLeave(HWND tip, TooltipRecord* r) {
  POINT cursor;
  GetCursorPos(&cursor);
  if (r->tracking < 0 && IsSubclassTool(r, r->current) && ToolAt(tip, r, cursor) == r->current)
    return;
  if (r->tracking < 0) {
    Hide(tip, r);
    r->current = -1;
  }
  ArmLeaveCheck(tip, r);
}

void Relay(HWND tip, TooltipRecord* r, const MSG* msg) {
  if (!msg) return;
  switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_NCLBUTTONDOWN:
      // Hidden until the mouse reaches another tool: the current one stays.
      if (r->tracking < 0) Hide(tip, r);
      return;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      break;
    default:
      return;
  }
  if (!r->active || r->tracking >= 0) return;
  POINT screen{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  if (msg->message == WM_MOUSEMOVE) ClientToScreen(msg->hwnd, &screen);
  const int tool = ToolAt(tip, r, screen);
  if (tool == r->current) return;
  const bool was_shown = r->shown;
  Hide(tip, r);
  r->current = tool;
  ArmLeaveCheck(tip, r);
  if (tool < 0) return;
  SetTimer(tip, kShowTimer, static_cast<UINT>(Delay(r, was_shown ? TTDT_RESHOW : TTDT_INITIAL)),
           nullptr);
  ArmLeaveCheck(tip, r);
}

void PaintTip(HWND tip, TooltipRecord* r, UINT message, WPARAM wParam) {
  ControlPaint paint(tip, message, wParam);
  HDC dc = paint.dc();
  RECT rc;
  GetClientRect(tip, &rc);
  HBRUSH bk = CreateSolidBrush(r->bk_set ? r->bk : GetSysColor(COLOR_INFOBK));
  int padding = kPadding;
  if (IsBalloon(tip)) {
    HRGN bubble = BalloonRegion(SIZE{rc.right - rc.left, rc.bottom - rc.top});
    FillRgn(dc, bubble, bk);
    FrameRgn(dc, bubble, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    DeleteObject(bubble);
    rc.top += kBalloonStem;
    padding = kBalloonPadding;
  } else {
    FillRect(dc, &rc, bk);
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  DeleteObject(bk);
  HGDIOBJ old = SelectTipFont(dc, r);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, r->fg_set ? r->fg : GetSysColor(COLOR_INFOTEXT));
  RECT text{rc.left + 1 + padding + r->margin.left, rc.top + 1 + padding + r->margin.top,
            rc.right - 1 - padding - r->margin.right, rc.bottom - 1 - padding - r->margin.bottom};
  DrawTextW(dc, r->shown_text.c_str(), static_cast<int>(r->shown_text.size()), &text,
            TipTextFormat(tip, r));
  SelectObject(dc, old);
}

// TTM_GETTOOLINFOW's answer: the text pointer stays the caller's unless
// the text is a callback or a string id.
void FillToolInfo(const Tool& t, TTTOOLINFOW* ti) {
  LPWSTR caller_text = ti->lpszText;
  ToolToInfo(t, ti);
  if (!t.callback)
    ti->lpszText =
        t.string_id ? reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(t.string_id)) : caller_text;
}

void CopyText(const std::u16string& text, LPWSTR buffer, size_t size) {
  if (!buffer || size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
}

}  // namespace

LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TooltipRecord* r = TipRec(hwnd);
  LRESULT handled = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &handled)) return handled;
  auto* ti = reinterpret_cast<TTTOOLINFOW*>(lParam);
  switch (message) {
    case WM_NCCREATE: {
      auto* rec = new TooltipRecord;
      AttachRecord(hwnd, rec);
      // Always a tool window, topmost, without a frame of the window
      // manager's.
      SetWindowLongW(hwnd, GWL_STYLE,
                     static_cast<LONG>((GetWindowLongW(hwnd, GWL_STYLE) | WS_POPUP) &
                                       ~(WS_CHILD | WS_BORDER | WS_CAPTION | WS_THICKFRAME)));
      SetWindowLongW(
          hwnd, GWL_EXSTYLE,
          static_cast<LONG>(GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
      return TRUE;
    }
    case WM_NCDESTROY:
      if (r)
        for (const Tool& t : r->tools)
          if (t.flags & TTF_SUBCLASS) Unsubclass(ToolWindow(t), hwnd);
      DestroyRecord(hwnd);
      return 0;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (r) PaintTip(hwnd, r, message, wParam);
      return 0;
    case WM_TIMER:
      if (!r) return 0;
      if (wParam == kShowTimer) Show(hwnd, r);
      if (wParam == kPopTimer) Hide(hwnd, r);
      if (wParam == kLeaveTimer) CheckLeave(hwnd, r);
      return 0;
    case WM_GETDLGCODE:
      return 0;
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case TTM_ADDTOOLW: {
      if (!ti || ti->cbSize < TTTOOLINFOW_V1_SIZE) return FALSE;
      if (FindTool(r, ti) >= 0) return FALSE;
      Tool t;
      t.flags = ti->uFlags;
      t.hwnd = ti->hwnd;
      t.id = ti->uId;
      t.rect = ti->rect;
      t.hinst = ti->hinst;
      t.param = ti->cbSize >= TTTOOLINFOW_V2_SIZE ? ti->lParam : 0;
      SetToolText(&t, ti);
      r->tools.push_back(std::move(t));
      if (r->tools.back().flags & TTF_SUBCLASS) UpdateSubclass(hwnd, r, r->tools.back(), false);
      return TRUE;
    }
    case TTM_DELTOOLW: {
      const int k = FindTool(r, ti);
      if (k < 0) return 0;
      if (k == r->current) {
        Hide(hwnd, r);
        r->current = -1;
      } else if (k < r->current) {
        --r->current;
      }
      if (k == r->tracking)
        r->tracking = -1;
      else if (k < r->tracking)
        --r->tracking;
      if (r->tools[static_cast<size_t>(k)].flags & TTF_SUBCLASS)
        UpdateSubclass(hwnd, r, r->tools[static_cast<size_t>(k)], true);
      r->tools.erase(r->tools.begin() + k);
      ArmLeaveCheck(hwnd, r);
      return 0;
    }
    case TTM_NEWTOOLRECTW: {
      const int k = FindTool(r, ti);
      if (k >= 0) r->tools[static_cast<size_t>(k)].rect = ti->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXTW: {
      const int k = FindTool(r, ti);
      if (k < 0) return 0;
      Tool& t = r->tools[static_cast<size_t>(k)];
      t.hinst = ti->hinst;
      SetToolText(&t, ti);
      if (k == r->current && r->shown) {
        r->shown_text = ToolText(hwnd, &t);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case TTM_GETTEXTW: {
      const int k = FindTool(r, ti);
      if (k < 0) {
        if (ti && ti->cbSize >= TTTOOLINFOW_V1_SIZE) CopyText(u"", ti->lpszText, 1);
        return 0;
      }
      Tool& t = r->tools[static_cast<size_t>(k)];
      const std::u16string text = t.callback ? std::u16string() : ToolText(hwnd, &t);
      CopyText(text, ti->lpszText, wParam ? wParam : 80);
      return 0;
    }
    case TTM_GETTOOLINFOW:
    case TTM_SETTOOLINFOW: {
      const int k = FindTool(r, ti);
      if (k < 0) return FALSE;
      Tool& t = r->tools[static_cast<size_t>(k)];
      if (message == TTM_GETTOOLINFOW) {
        FillToolInfo(t, ti);
        return TRUE;
      }
      const bool was_subclassed = t.flags & TTF_SUBCLASS;
      t.flags = ti->uFlags;
      t.rect = ti->rect;
      t.hinst = ti->hinst;
      if (ti->cbSize >= TTTOOLINFOW_V2_SIZE) t.param = ti->lParam;
      SetToolText(&t, ti);
      if (was_subclassed != ((t.flags & TTF_SUBCLASS) != 0)) UpdateSubclass(hwnd, r, t, false);
      return TRUE;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(r->tools.size());
    case TTM_ENUMTOOLSW: {
      if (!ti || ti->cbSize < TTTOOLINFOW_V1_SIZE || wParam >= r->tools.size()) return FALSE;
      ToolToInfo(r->tools[wParam], ti);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLW: {
      if (!r->shown || r->current < 0) return FALSE;
      if (ti && ti->cbSize >= TTTOOLINFOW_V1_SIZE)
        ToolToInfo(r->tools[static_cast<size_t>(r->current)], ti);
      return TRUE;
    }
    case TTM_RELAYEVENT:
      Relay(hwnd, r, reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_ACTIVATE:
      r->active = wParam != 0;
      if (!r->active) {
        Hide(hwnd, r);
        r->current = -1;
        r->tracking = -1;
        ArmLeaveCheck(hwnd, r);
      }
      return 0;
    case TTM_POP:
      Hide(hwnd, r);
      return 0;
    case TTM_POPUP:
      if (r->current < 0) {
        POINT p;
        GetCursorPos(&p);
        r->current = ToolAt(hwnd, r, p);
      }
      Show(hwnd, r);
      return 0;
    case TTM_TRACKACTIVATE: {
      const int k = FindTool(r, ti);
      if (k < 0 || !(r->tools[static_cast<size_t>(k)].flags & TTF_TRACK)) return 0;
      if (wParam) {
        Hide(hwnd, r);
        r->current = r->tracking = k;
        ArmLeaveCheck(hwnd, r);
        Show(hwnd, r);
      } else if (k == r->tracking) {
        Hide(hwnd, r);
        r->current = r->tracking = -1;
      }
      return 0;
    }
    case TTM_TRACKPOSITION:
      r->track_pos = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (r->tracking >= 0 && r->shown) {
        const Tool& t = r->tools[static_cast<size_t>(r->tracking)];
        RECT rc;
        GetWindowRect(hwnd, &rc);
        POINT at = r->track_pos;
        if (IsBalloon(hwnd)) at.x -= kBalloonInset;
        if (!(t.flags & TTF_ABSOLUTE)) {
          RECT work;
          SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
          at.x =
              std::clamp(at.x, work.left, std::max(work.left, work.right - (rc.right - rc.left)));
          at.y = std::clamp(at.y, work.top, std::max(work.top, work.bottom - (rc.bottom - rc.top)));
        }
        SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE);
      }
      return 0;
    case TTM_HITTESTW: {
      auto* hit = reinterpret_cast<TTHITTESTINFOW*>(lParam);
      if (!hit || !IsWindow(hit->hwnd)) return FALSE;
      POINT screen = hit->pt;
      ClientToScreen(hit->hwnd, &screen);
      for (const Tool& t : r->tools) {
        if (ToolWindow(t) != hit->hwnd || !OnTool(t, screen)) continue;
        if (hit->ti.cbSize >= TTTOOLINFOW_V1_SIZE) FillToolInfo(t, &hit->ti);
        return TRUE;
      }
      return FALSE;
    }
    case TTM_WINDOWFROMPOINT:
      return lParam ? reinterpret_cast<LRESULT>(
                          WindowFromPoint(*reinterpret_cast<const POINT*>(lParam)))
                    : 0;
    case TTM_SETDELAYTIME: {
      const int ms = static_cast<int>(static_cast<short>(LOWORD(lParam)));
      const int which = static_cast<int>(wParam);
      auto set = [&](int w, int v) {
        r->delay_set[w] = v >= 0;
        r->delays[w] = v;
      };
      if (which == TTDT_AUTOMATIC) {
        set(TTDT_INITIAL, ms);
        set(TTDT_AUTOPOP, ms < 0 ? -1 : ms * 10);
        set(TTDT_RESHOW, ms < 0 ? -1 : ms / 5);
      } else if (which >= TTDT_RESHOW && which <= TTDT_INITIAL) {
        set(which, ms);
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return wParam >= 1 && wParam <= 3 ? Delay(r, static_cast<int>(wParam))
                                        : Delay(r, TTDT_INITIAL);
    case TTM_SETMAXTIPWIDTH: {
      const int old = r->max_width;
      r->max_width = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return r->max_width;
    case TTM_SETTIPBKCOLOR:
      r->bk = static_cast<COLORREF>(wParam);
      r->bk_set = true;
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      r->fg = static_cast<COLORREF>(wParam);
      r->fg_set = true;
      return 0;
    case TTM_GETTIPBKCOLOR:
      return r->bk_set ? r->bk : GetSysColor(COLOR_INFOBK);
    case TTM_GETTIPTEXTCOLOR:
      return r->fg_set ? r->fg : GetSysColor(COLOR_INFOTEXT);
    case TTM_SETMARGIN:
      if (lParam) r->margin = *reinterpret_cast<const RECT*>(lParam);
      return 0;
    case TTM_GETMARGIN:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = r->margin;
      return 0;
    case TTM_GETBUBBLESIZE: {
      const int k = FindTool(r, ti);
      if (k < 0) return 0;
      const SIZE s = BubbleSize(hwnd, r, ToolText(hwnd, &r->tools[static_cast<size_t>(k)]));
      return MAKELONG(s.cx, s.cy);
    }
    case TTM_UPDATE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
