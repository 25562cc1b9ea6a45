#include "platform/controls/internal/control_common.h"

namespace plat {
namespace controls_detail {

void AttachRecord(HWND hwnd, ControlRecord* record) {
  SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(record));
}

void DestroyRecord(HWND hwnd) {
  delete reinterpret_cast<ControlRecord*>(SetWindowLongPtrW(hwnd, 0, 0));
}

bool HandleCommonMessage(HWND hwnd, ControlRecord* record, UINT message, WPARAM wParam,
                         LPARAM lParam, LRESULT* result) {
  if (!record) return false;
  *result = 0;
  switch (message) {
    case WM_SETFONT:
      record->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case WM_GETFONT:
      *result = reinterpret_cast<LRESULT>(record->font);
      return true;
    // A change asked of a control goes up to its top-level window (the
    // default procedure); the update that comes down is applied here and
    // passed on to the control's own children.
    case WM_UPDATEUISTATE: {
      const UINT flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
      const UINT old = record->ui_state;
      switch (LOWORD(wParam)) {
        case UIS_SET:
          record->ui_state |= flags;
          break;
        case UIS_CLEAR:
          record->ui_state &= ~flags;
          break;
        case UIS_INITIALIZE:
          record->ui_state = flags;
          break;
      }
      if (old != record->ui_state) InvalidateRect(hwnd, nullptr, TRUE);
      DefWindowProcW(hwnd, message, wParam, lParam);
      return true;
    }
    case WM_QUERYUISTATE:
      *result = record->ui_state;
      return true;
  }
  return false;
}

HBRUSH ControlColor(HWND hwnd, HDC dc, UINT message) {
  HWND parent = GetParent(hwnd);
  LRESULT brush = 0;
  if (parent)
    brush =
        SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  if (!brush) {
    brush = DefWindowProcW(parent ? parent : hwnd, message, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(hwnd));
  }
  return reinterpret_cast<HBRUSH>(brush);
}

void FillBackground(HDC dc, const RECT& rect, HBRUSH brush) {
  if (!brush) return;
  LOGBRUSH lb{};
  if (GetObjectW(brush, sizeof lb, &lb) && lb.lbStyle == BS_NULL) return;
  FillRect(dc, &rect, brush);
}

HGDIOBJ SelectControlFont(HDC dc, const ControlRecord* record) {
  HGDIOBJ font =
      record && record->font ? static_cast<HGDIOBJ>(record->font) : GetStockObject(SYSTEM_FONT);
  return SelectObject(dc, font);
}

TEXTMETRICW ControlFontMetrics(HWND hwnd, const ControlRecord* record) {
  HDC dc = plat::GetMeasureDC(hwnd);
  HGDIOBJ old = SelectControlFont(dc, record);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  plat::ReleaseMeasureDC(hwnd, dc);
  return tm;
}

UINT PrefixFormat(const ControlRecord* record) {
  return record && (record->ui_state & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
}

void NotifyParent(HWND hwnd, UINT code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  const int id = GetDlgCtrlID(hwnd);
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
               reinterpret_cast<LPARAM>(hwnd));
}

bool ScrollRequest(int code, const ScrollSteps& steps, int* pos) {
  switch (code) {
    case SB_LINEUP:
      *pos -= steps.line;
      return true;
    case SB_LINEDOWN:
      *pos += steps.line;
      return true;
    case SB_PAGEUP:
      *pos -= steps.page;
      return true;
    case SB_PAGEDOWN:
      *pos += steps.page;
      return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      *pos = steps.track;
      return true;
    case SB_TOP:
      *pos = 0;
      return true;
    case SB_BOTTOM:
      *pos = steps.bottom;
      return true;
    default:
      return false;
  }
}

}  // namespace controls_detail
}  // namespace plat
