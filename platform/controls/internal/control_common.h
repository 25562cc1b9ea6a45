// What the control classes share: the record each control keeps in its
// window's extra bytes, its font and UI state, the WM_CTLCOLOR* exchange
// with the parent and notifications.
#ifndef PLATFORM_CONTROLS_INTERNAL_CONTROL_COMMON_H_
#define PLATFORM_CONTROLS_INTERNAL_CONTROL_COMMON_H_

#include <cstddef>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"
#include "platform/win/win_owner_draw.h"
#include "platform/win/win_scrollbar.h"

namespace plat {
namespace controls_detail {

// The base of every control's record: the font the parent gave through
// WM_SETFONT and the UI state (UISF_HIDEFOCUS | UISF_HIDEACCEL).
struct ControlRecord {
  virtual ~ControlRecord() = default;
  HFONT font = nullptr;
  UINT ui_state = 0;
};

// The record in the first extra slot of the window (cbWndExtra).
inline constexpr int kRecordBytes = sizeof(void*);
template <typename T>
T* RecordOf(HWND hwnd) {
  return static_cast<T*>(reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(hwnd, 0)));
}
// Takes ownership of the record. A window destroyed without its
// WM_NCDESTROY (its thread ended first) releases it when it goes.
void AttachRecord(HWND hwnd, ControlRecord* record);
// Releases the record at WM_NCDESTROY.
void DestroyRecord(HWND hwnd);
// The records attached and not yet released, over every thread.
size_t AttachedRecordCount();

// WM_SETFONT, WM_GETFONT and the UI-state messages; true when handled.
bool HandleCommonMessage(HWND hwnd, ControlRecord* record, UINT message, WPARAM wParam,
                         LPARAM lParam, LRESULT* result);

// Asks the parent for the control's colours (WM_CTLCOLOR*): the answer's
// text colour and background mode stay on the DC; a parent that answers 0
// gets the default answer. The brush is borrowed.
HBRUSH ControlColor(HWND hwnd, HDC dc, UINT message);
// Fills with a brush unless it is a null brush, which leaves the parent's
// pixels.
void FillBackground(HDC dc, const RECT& rect, HBRUSH brush);

// Selects the control's font (SYSTEM_FONT before any); returns the old one.
HGDIOBJ SelectControlFont(HDC dc, const ControlRecord* record);
// The metrics of the control's font (SYSTEM_FONT before any) as the
// window's DC measures them (plat::GetMeasureDC), which size its rows, fields
// and header.
TEXTMETRICW ControlFontMetrics(HWND hwnd, const ControlRecord* record);
// DT_HIDEPREFIX when the UI state hides mnemonics.
UINT PrefixFormat(const ControlRecord* record);

// WM_COMMAND with a notification code to the parent.
void NotifyParent(HWND hwnd, UINT code);

// Where one scroll-bar request (the code of WM_VSCROLL or WM_HSCROLL)
// moves a control that scrolls by position: from pos, a line or a page up
// or down, to 0 for SB_TOP, to bottom for SB_BOTTOM and to track for the
// thumb. False, pos untouched, for a code that does not scroll (SB_ENDSCROLL).
struct ScrollSteps {
  int line;
  int page;
  int bottom;
  int track;
};
bool ScrollRequest(int code, const ScrollSteps& steps, int* pos);

// The window procedures.
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace controls_detail
}  // namespace plat

#endif  // PLATFORM_CONTROLS_INTERNAL_CONTROL_COMMON_H_
