#include "platform/controls/internal/control_common.h"

#include <mutex>
#include <unordered_map>

#include "platform/win/win_desktop.h"

namespace plat {
namespace controls_detail {
namespace {

// The windows that hold a record, so that one destroyed without its
// WM_NCDESTROY (a thread that ends with its windows, as a program does
// that exits when its display goes) still lets its record go. Never
// destroyed: windows die during the process's exit.
struct AttachedRecords {
  std::mutex mutex;
  std::unordered_map<HWND, ControlRecord*> records;
};
AttachedRecords& Attached() {
  static AttachedRecords* attached = new AttachedRecords();
  return *attached;
}

// Takes the window's record out of the table; null when it holds none.
ControlRecord* Detach(HWND hwnd) {
  AttachedRecords& a = Attached();
  std::lock_guard<std::mutex> lock(a.mutex);
  const auto it = a.records.find(hwnd);
  if (it == a.records.end()) return nullptr;
  ControlRecord* record = it->second;
  a.records.erase(it);
  return record;
}

void ReleaseLeftRecord(HWND hwnd) {
  if (ControlRecord* record = Detach(hwnd)) {
    SetWindowLongPtrW(hwnd, 0, 0);
    delete record;
  }
}

}  // namespace

void AttachRecord(HWND hwnd, ControlRecord* record) {
  static const bool hooked = (AddWindowDestroyedHook(ReleaseLeftRecord), true);
  (void)hooked;
  {
    AttachedRecords& a = Attached();
    std::lock_guard<std::mutex> lock(a.mutex);
    a.records[hwnd] = record;
  }
  SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(record));
}

void DestroyRecord(HWND hwnd) {
  Detach(hwnd);
  delete reinterpret_cast<ControlRecord*>(SetWindowLongPtrW(hwnd, 0, 0));
}

size_t AttachedRecordCount() {
  AttachedRecords& a = Attached();
  std::lock_guard<std::mutex> lock(a.mutex);
  return a.records.size();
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
