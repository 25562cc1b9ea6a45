// The up-down control: two arrows that step a position inside a range,
// asking the parent first (UDN_DELTAPOS), accelerating while held on the
// clock, and keeping an optional buddy window's text and place.
//
// The default range is lower 100, upper 0, so the up arrow moves toward 0:
// callers that set no range read the up arrow as a negative change.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"
#include "platform/system/win_time.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace plat {
namespace controls_detail {
namespace updown_detail {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatMs = 100;
// More acceleration steps than anyone sets is taken for a bad count.
constexpr WPARAM kMaxAccels = 256;
constexpr char16_t kBuddyOwnerProp[] = u"PlatUpDownOwner";
constexpr char16_t kBuddyProcProp[] = u"PlatUpDownBuddyProc";

enum Arrow { kNoArrow = 0, kUp = 1, kDown = 2 };

struct UpDownRecord : ControlRecord {
  int lower = 100;
  int upper = 0;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  std::vector<UDACCEL> accels{{0, 1}, {2, 5}, {5, 20}};
  Arrow pressed = kNoArrow;
  bool over_pressed = false;  // the pointer is still over the held arrow
  Arrow hot = kNoArrow;
  DWORD press_time = 0;
};

UpDownRecord* Rec(HWND hwnd) { return RecordOf<UpDownRecord>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

int Low(const UpDownRecord* r) { return std::min(r->lower, r->upper); }
int High(const UpDownRecord* r) { return std::max(r->lower, r->upper); }
int Clamp(const UpDownRecord* r, int v) { return std::clamp(v, Low(r), High(r)); }

HWND LiveBuddy(const UpDownRecord* r) {
  return r->buddy && IsWindow(r->buddy) ? r->buddy : nullptr;
}

// The buddy's text for a position: decimal with the locale's thousands
// separator every three digits (none with UDS_NOTHOUSANDS), or hexadecimal.
std::u16string FormatPos(HWND hwnd, const UpDownRecord* r, int pos) {
  if (r->base == 16) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string digits;
    for (unsigned v = static_cast<unsigned>(pos); v || digits.size() < 4; v >>= 4)
      digits.insert(digits.begin(), kHex[v & 15]);
    return u"0x" + digits;
  }
  const bool negative = pos < 0;
  unsigned long long v = negative ? 0ULL - static_cast<long long>(pos) : pos;
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v);
  if (!(StyleOf(hwnd) & UDS_NOTHOUSANDS)) {
    WCHAR sep[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, 8) > 1 && sep[0]) {
      for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), sep);
    }
  }
  return negative ? u"-" + digits : digits;
}

// Reads the buddy's text as a number in the control's base; false when it
// is not one.
bool ParsePos(const UpDownRecord* r, const std::u16string& text, int* out) {
  WCHAR sep[8] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, 8);
  std::u16string s;
  for (char16_t c : text)
    if (c != u' ' && c != sep[0]) s += c;
  size_t i = 0;
  bool negative = false;
  if (r->base == 10 && i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  if (r->base == 16 && s.size() >= i + 2 && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X'))
    i += 2;
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    int digit = -1;
    const char16_t c = s[i];
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (r->base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (r->base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0) return false;
    v = v * r->base + digit;
    if (v > 0xFFFFFFFFLL) return false;
  }
  if (negative) v = -v;
  if (r->base == 10 && (v < INT32_MIN || v > INT32_MAX)) return false;
  *out = static_cast<int>(static_cast<uint32_t>(v));
  return true;
}

void WriteBuddy(HWND hwnd, const UpDownRecord* r) {
  HWND buddy = LiveBuddy(r);
  if (!buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return;
  SetWindowTextW(buddy, FormatPos(hwnd, r, r->pos).c_str());
}

// With UDS_SETBUDDYINT the buddy's text is the position: a number inside
// the range is taken; anything else is an error and leaves the position.
bool ReadBuddy(HWND hwnd, UpDownRecord* r) {
  HWND buddy = LiveBuddy(r);
  if (!buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return true;
  const int length = GetWindowTextLengthW(buddy);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(buddy, text.data(), length + 1)));
  int value = 0;
  if (!ParsePos(r, text, &value) || value < Low(r) || value > High(r)) return false;
  r->pos = value;
  return true;
}

void SendScroll(HWND hwnd, int code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessageW(parent, (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
               MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
               reinterpret_cast<LPARAM>(hwnd));
}

// One step of an arrow by `increment`: the parent may forbid it; then the
// position moves, wrapping (UDS_WRAP, read now so a later style change
// counts) or stopping at the ends.
void Step(HWND hwnd, UpDownRecord* r, Arrow arrow, int increment) {
  ReadBuddy(hwnd, r);
  const int toward_upper = r->upper < r->lower ? -1 : 1;
  NMUPDOWN nm{};
  nm.iPos = r->pos;
  nm.iDelta = increment * toward_upper * (arrow == kUp ? 1 : -1);
  if (SendNotify(hwnd, UDN_DELTAPOS, &nm.hdr)) return;
  if (!IsWindow(hwnd)) return;
  long long next = static_cast<long long>(r->pos) + nm.iDelta;
  const bool wrap = StyleOf(hwnd) & UDS_WRAP;
  if (next > High(r)) next = wrap ? Low(r) : High(r);
  if (next < Low(r)) next = wrap ? High(r) : Low(r);
  r->pos = static_cast<int>(next);
  WriteBuddy(hwnd, r);
  SendScroll(hwnd, SB_THUMBPOSITION, r->pos);
}

// The increment of the acceleration step reached after `held_ms`.
int Increment(const UpDownRecord* r, DWORD held_ms) {
  UINT inc = r->accels.empty() ? 1 : r->accels.front().nInc;
  for (const UDACCEL& a : r->accels)
    if (static_cast<unsigned long long>(a.nSec) * 1000 <= held_ms) inc = a.nInc;
  return static_cast<int>(std::min<UINT>(inc, INT32_MAX));
}

// The arrows' rectangles: up (or right with UDS_HORZ) and down (left).
void ArrowRects(HWND hwnd, RECT* up, RECT* down) {
  RECT c;
  GetClientRect(hwnd, &c);
  if (StyleOf(hwnd) & UDS_HORZ) {
    const int mid = (c.left + c.right) / 2;
    *down = {c.left, c.top, mid, c.bottom};
    *up = {mid, c.top, c.right, c.bottom};
  } else {
    const int mid = (c.top + c.bottom) / 2;
    *up = {c.left, c.top, c.right, mid};
    *down = {c.left, mid, c.right, c.bottom};
  }
}

Arrow ArrowAt(HWND hwnd, POINT pt) {
  RECT up, down;
  ArrowRects(hwnd, &up, &down);
  if (PtInRect(&up, pt)) return kUp;
  if (PtInRect(&down, pt)) return kDown;
  return kNoArrow;
}

// UDS_ALIGNRIGHT / UDS_ALIGNLEFT: the up-down takes the buddy's height and
// sits at its edge; the buddy gives up the up-down's width.
void Align(HWND hwnd, const UpDownRecord* r) {
  HWND buddy = LiveBuddy(r);
  const DWORD style = StyleOf(hwnd);
  if (!buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  HWND parent = GetParent(hwnd);
  RECT b, self;
  GetWindowRect(buddy, &b);
  GetWindowRect(hwnd, &self);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
  // A zero-width up-down takes a scroll bar's width.
  const int width = self.right > self.left ? static_cast<int>(self.right - self.left)
                                           : GetSystemMetrics(SM_CXVSCROLL);
  const int buddy_width = std::max(0, static_cast<int>(b.right - b.left) - width);
  const int height = b.bottom - b.top;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (style & UDS_ALIGNRIGHT) {
    SetWindowPos(buddy, nullptr, b.left, b.top, buddy_width, height, flags);
    SetWindowPos(hwnd, nullptr, b.left + buddy_width, b.top, width, height, flags);
  } else {
    SetWindowPos(buddy, nullptr, b.left + width, b.top, buddy_width, height, flags);
    SetWindowPos(hwnd, nullptr, b.left, b.top, width, height, flags);
  }
}

// The buddy's Up and Down keys step the control (UDS_ARROWKEYS); the
// buddy is subclassed while it is the buddy.
LRESULT BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* old = reinterpret_cast<WNDPROC>(GetPropW(buddy, kBuddyProcProp));
  HWND owner = static_cast<HWND>(GetPropW(buddy, kBuddyOwnerProp));
  if (!old) return DefWindowProcW(buddy, message, wParam, lParam);
  UpDownRecord* r = owner && IsWindow(owner) ? Rec(owner) : nullptr;
  const bool arrows = r && (StyleOf(owner) & UDS_ARROWKEYS);
  const bool arrow_key = wParam == VK_UP || wParam == VK_DOWN;
  switch (message) {
    case WM_GETDLGCODE:
      return CallWindowProcW(old, buddy, message, wParam, lParam) | (arrows ? DLGC_WANTARROWS : 0);
    case WM_KEYDOWN:
      if (!arrows || !arrow_key) break;
      Step(owner, r, wParam == VK_UP ? kUp : kDown, Increment(r, 0));
      return 0;
    case WM_KEYUP:
      if (!arrows || !arrow_key) break;
      SendScroll(owner, SB_ENDSCROLL, r->pos);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      RemovePropW(buddy, kBuddyProcProp);
      RemovePropW(buddy, kBuddyOwnerProp);
      if (r && r->buddy == buddy) r->buddy = nullptr;
      return CallWindowProcW(old, buddy, message, wParam, lParam);
  }
  return CallWindowProcW(old, buddy, message, wParam, lParam);
}

void Unsubclass(HWND buddy) {
  if (!buddy || !IsWindow(buddy) || !GetPropW(buddy, kBuddyProcProp)) return;
  auto* old = reinterpret_cast<WNDPROC>(GetPropW(buddy, kBuddyProcProp));
  // Someone who subclassed the buddy after us keeps their procedure; ours
  // then passes everything on.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(buddy, GWLP_WNDPROC)) == BuddyProc) {
    SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    RemovePropW(buddy, kBuddyProcProp);
  }
  RemovePropW(buddy, kBuddyOwnerProp);
}

HWND SetBuddy(HWND hwnd, UpDownRecord* r, HWND buddy) {
  HWND old = r->buddy;
  if (old && old != buddy) Unsubclass(old);
  r->buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
  if (r->buddy && !GetPropW(r->buddy, kBuddyProcProp)) {
    const LONG_PTR previous =
        SetWindowLongPtrW(r->buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
    SetPropW(r->buddy, kBuddyProcProp, reinterpret_cast<HANDLE>(previous));
  }
  if (r->buddy) SetPropW(r->buddy, kBuddyOwnerProp, hwnd);
  Align(hwnd, r);
  return old;
}

void Paint(HWND hwnd, UpDownRecord* r, UINT message, WPARAM wParam) {
  ControlPaint paint(hwnd, message, wParam);
  HDC dc = paint.dc();
  RECT up, down;
  ArrowRects(hwnd, &up, &down);
  const bool horizontal = StyleOf(hwnd) & UDS_HORZ;
  const UINT inactive = IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE;
  auto state = [&](Arrow a) {
    return inactive | (r->pressed == a && r->over_pressed ? DFCS_PUSHED : 0) |
           (r->hot == a && (StyleOf(hwnd) & UDS_HOTTRACK) ? DFCS_HOT : 0);
  };
  DrawFrameControl(dc, &up, DFC_SCROLL,
                   (horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | state(kUp));
  DrawFrameControl(dc, &down, DFC_SCROLL,
                   (horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | state(kDown));
  // The plain look marks the hovered arrow with a frame in the hot colour.
  if ((StyleOf(hwnd) & UDS_HOTTRACK) && r->hot != kNoArrow && !inactive &&
      !(r->pressed == r->hot && r->over_pressed))
    FrameRect(dc, r->hot == kUp ? &up : &down, GetSysColorBrush(COLOR_HOTLIGHT));
}

void EndPress(HWND hwnd, UpDownRecord* r, bool notify) {
  if (r->pressed == kNoArrow) return;
  r->pressed = kNoArrow;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, TRUE);
  if (notify) SendScroll(hwnd, SB_ENDSCROLL, r->pos);
}

}  // namespace updown_detail

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace updown_detail;
  UpDownRecord* r = Rec(hwnd);
  LRESULT handled = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &handled)) return handled;
  switch (message) {
    case WM_NCCREATE:
      AttachRecord(hwnd, new UpDownRecord);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      DestroyRecord(hwnd);
      return 0;
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      QueryNotifyFormat(hwnd);
      // The control before this one in z-order: in a dialog, the one just
      // above it in the template.
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) SetBuddy(hwnd, r, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kRepeatTimer);
      Unsubclass(LiveBuddy(r));
      r->buddy = nullptr;
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      Paint(hwnd, r, message, wParam);
      return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const Arrow arrow = ArrowAt(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (arrow == kNoArrow || !IsWindowEnabled(hwnd)) return 0;
      // The buddy keeps the focus a press would otherwise take.
      if (HWND buddy = LiveBuddy(r)) SetFocus(buddy);
      SetCapture(hwnd);
      r->pressed = arrow;
      r->over_pressed = true;
      r->press_time = GetTickCount();
      InvalidateRect(hwnd, nullptr, TRUE);
      Step(hwnd, r, arrow, Increment(r, 0));
      UINT delay = 0;
      SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
      if (IsWindow(hwnd) && r->pressed != kNoArrow)
        SetTimer(hwnd, kRepeatTimer, (delay + 1) * 250, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kRepeatTimer) break;
      if (r->pressed == kNoArrow) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
      }
      SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
      // Held off the arrow, the steps pause until the pointer comes back.
      if (r->over_pressed) Step(hwnd, r, r->pressed, Increment(r, GetTickCount() - r->press_time));
      return 0;
    case WM_MOUSEMOVE: {
      const Arrow at = ArrowAt(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      const bool over = r->pressed != kNoArrow && at == r->pressed;
      if (over != r->over_pressed || at != r->hot) InvalidateRect(hwnd, nullptr, TRUE);
      r->over_pressed = over;
      if ((StyleOf(hwnd) & UDS_HOTTRACK) && r->hot == kNoArrow && at != kNoArrow) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
      }
      r->hot = at;
      return 0;
    }
    case WM_MOUSELEAVE:
      r->hot = kNoArrow;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP:
      EndPress(hwnd, r, true);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) EndPress(hwnd, r, true);
      return 0;
    case WM_KEYDOWN:
      if (!(StyleOf(hwnd) & UDS_ARROWKEYS) || (wParam != VK_UP && wParam != VK_DOWN)) break;
      Step(hwnd, r, wParam == VK_UP ? kUp : kDown, Increment(r, 0));
      return 0;
    case WM_KEYUP:
      if (!(StyleOf(hwnd) & UDS_ARROWKEYS) || (wParam != VK_UP && wParam != VK_DOWN)) break;
      SendScroll(hwnd, SB_ENDSCROLL, r->pos);
      return 0;
    case UDM_SETRANGE:
      r->upper = static_cast<short>(LOWORD(lParam));
      r->lower = static_cast<short>(HIWORD(lParam));
      // The position stays inside the range, as every step keeps it.
      r->pos = Clamp(r, r->pos);
      return 0;
    case UDM_GETRANGE:
      return static_cast<LRESULT>(
          static_cast<DWORD>(MAKELONG(static_cast<WORD>(r->upper), static_cast<WORD>(r->lower))));
    case UDM_SETRANGE32:
      r->lower = static_cast<int>(wParam);
      r->upper = static_cast<int>(lParam);
      r->pos = Clamp(r, r->pos);
      return 0;
    case UDM_GETRANGE32:
      if (auto* lower = reinterpret_cast<int*>(wParam)) *lower = r->lower;
      if (auto* upper = reinterpret_cast<int*>(lParam)) *upper = r->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int old = r->pos;
      r->pos = Clamp(
          r, message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam));
      WriteBuddy(hwnd, r);
      return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<short>(old)) : old;
    }
    case UDM_GETPOS: {
      const bool ok = ReadBuddy(hwnd, r);
      return static_cast<LRESULT>(
          static_cast<DWORD>(MAKELONG(static_cast<WORD>(r->pos), ok ? 0 : 1)));
    }
    case UDM_GETPOS32: {
      const bool ok = ReadBuddy(hwnd, r);
      if (auto* error = reinterpret_cast<BOOL*>(lParam)) *error = ok ? FALSE : TRUE;
      return r->pos;
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(hwnd, r, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(LiveBuddy(r));
    case UDM_SETACCEL: {
      const auto* accels = reinterpret_cast<const UDACCEL*>(lParam);
      if (!accels || wParam == 0 || wParam > kMaxAccels) return FALSE;
      r->accels.assign(accels, accels + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lParam);
      if (out) std::copy_n(r->accels.begin(), std::min<size_t>(wParam, r->accels.size()), out);
      return static_cast<LRESULT>(r->accels.size());
    }
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      const int old = r->base;
      r->base = static_cast<int>(wParam);
      WriteBuddy(hwnd, r);
      return old;
    }
    case UDM_GETBASE:
      return r->base;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
