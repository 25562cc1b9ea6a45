// The caret: one per thread, drawn by inverting its rectangle through the
// window's DC and blinking on a timer of its window.
#include <algorithm>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/paint_state.h"

namespace plat {
namespace win_detail {
namespace caret_detail {

constexpr UINT_PTR kCaretTimerId = kCaretBlinkTimerId;

struct Caret {
  HWND hwnd = nullptr;
  HBITMAP bitmap = nullptr;  // (HBITMAP)1: grey
  int width = 0, height = 0;
  POINT pos{};
  int hidden = 1;  // Win32's hide count; a new caret is hidden
  bool on = false;
  int paint_hidden = 0;
};
thread_local Caret t_caret;

UINT& BlinkMs() {
  static UINT ms = 530;
  return ms;
}

void Invert() {
  Caret& c = t_caret;
  HDC dc = GetDCEx(c.hwnd, nullptr, DCX_CACHE);
  if (!dc) return;
  if (c.bitmap && c.bitmap != reinterpret_cast<HBITMAP>(1)) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, c.bitmap);
    BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, mem, 0, 0, SRCINVERT);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else if (c.bitmap) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, PATINVERT);
    SelectObject(dc, old);
  } else {
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
  }
  ReleaseDC(c.hwnd, dc);
}

void SetOn(bool on) {
  if (t_caret.on == on || !t_caret.hwnd) return;
  Invert();
  t_caret.on = on;
}

void BlinkProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
  if (t_caret.hwnd != hwnd || t_caret.hidden > 0) return;
  SetOn(!t_caret.on);
}

void StartBlink() { SetTimer(t_caret.hwnd, kCaretTimerId, BlinkMs(), BlinkProc); }

}  // namespace caret_detail

using namespace caret_detail;

void CaretHideForPaint(HWND hwnd) {
  if (!t_caret.hwnd || t_caret.hwnd != hwnd) return;
  ++t_caret.paint_hidden;
  HideCaret(hwnd);
}

void CaretShowAfterPaint(HWND hwnd) {
  if (!t_caret.hwnd || t_caret.hwnd != hwnd || t_caret.paint_hidden == 0) return;
  --t_caret.paint_hidden;
  ShowCaret(hwnd);
}

void CaretWindowDestroyed(HWND hwnd) {
  if (t_caret.hwnd == hwnd) {
    KillTimer(hwnd, kCaretTimerId);
    t_caret = Caret{};
  }
}

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::caret_detail;

extern "C" {

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DestroyCaret();
  Caret c;
  c.hwnd = hwnd;
  c.bitmap = bitmap;
  if (bitmap && bitmap != reinterpret_cast<HBITMAP>(1)) {
    BITMAP bm{};
    if (!GetObjectW(bitmap, sizeof bm, &bm)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    width = bm.bmWidth;
    height = bm.bmHeight;
  }
  c.width = width ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height ? height : GetSystemMetrics(SM_CYBORDER);
  t_caret = c;
  return TRUE;
}

BOOL DestroyCaret() {
  if (!t_caret.hwnd) return FALSE;
  SetOn(false);
  KillTimer(t_caret.hwnd, kCaretTimerId);
  t_caret = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  Caret& c = t_caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
  if (c.hidden == 0) return TRUE;
  if (--c.hidden == 0) {
    SetOn(true);
    StartBlink();
  }
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  Caret& c = t_caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
  if (c.hidden++ == 0) {
    SetOn(false);
    KillTimer(c.hwnd, kCaretTimerId);
  }
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = t_caret;
  if (!c.hwnd) return FALSE;
  if (c.pos.x == x && c.pos.y == y) return TRUE;
  SetOn(false);
  c.pos = POINT{x, y};
  if (c.hidden == 0) {
    // A moved caret shows at once and starts its blink anew.
    SetOn(true);
    StartBlink();
  }
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = t_caret.pos;
  return TRUE;
}

BOOL SetCaretBlinkTime(UINT ms) {
  BlinkMs() = ms ? ms : 530;
  if (t_caret.hwnd && t_caret.hidden == 0) StartBlink();
  return TRUE;
}

UINT GetCaretBlinkTime() { return BlinkMs(); }

}  // extern "C"
