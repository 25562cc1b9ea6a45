// What the common controls share: WM_NOTIFY to the parent, the
// notification-format exchange at creation, the DC a paint goes to (its own
// paint DC, or the one WM_PAINT or WM_PRINTCLIENT carries) and the
// custom-draw protocol.
#ifndef PLATFORM_CONTROLS_INTERNAL_COMMON_CONTROL_H_
#define PLATFORM_CONTROLS_INTERNAL_COMMON_CONTROL_H_

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_types.h"
#include "platform/win/win.h"

namespace plat {
namespace controls_detail {

// Fills the header (hwndFrom, idFrom = the control id, code) and sends
// WM_NOTIFY to the control's parent; answers the parent's result, 0 when
// the control has no parent.
LRESULT SendNotify(HWND control, UINT code, NMHDR* hdr);
// A notification that carries only the header (NM_CLICK, NM_SETFOCUS ...).
LRESULT SendSimpleNotify(HWND control, UINT code);

// Sends WM_NOTIFYFORMAT (NF_QUERY) to the parent and answers what it said
// (NFR_UNICODE when it said nothing usable). The controls record it but
// always send the W forms.
LRESULT QueryNotifyFormat(HWND control);

// The DC of one paint: the DC in wParam when WM_PAINT carries one, the DC
// of WM_PRINTCLIENT, or BeginPaint's, ended when this goes.
class ControlPaint {
 public:
  ControlPaint(HWND hwnd, UINT message, WPARAM wParam);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;
  HDC dc() const { return dc_; }
  // The area to paint: the invalid area, or the client area for a given DC.
  const RECT& area() const { return area_; }

 private:
  HWND hwnd_;
  bool own_ = false;
  PAINTSTRUCT ps_{};
  HDC dc_ = nullptr;
  RECT area_{};
};

// One paint's custom-draw exchange. The constructor sends CDDS_PREPAINT;
// items go through ItemPrePaint / ItemPostPaint, each only when the parent
// asked for them; the destructor sends CDDS_POSTPAINT when asked.
// `record` points at the control's record (NMCUSTOMDRAW first) of `size`
// bytes, which the control fills with its item fields.
class CustomDraw {
 public:
  CustomDraw(HWND control, HDC dc, const RECT& rc, NMCUSTOMDRAW* record);
  ~CustomDraw();
  CustomDraw(const CustomDraw&) = delete;
  CustomDraw& operator=(const CustomDraw&) = delete;

  // CDRF_SKIPDEFAULT at the prepaint stage: the control draws nothing.
  bool SkipAll() const { return (prepaint_ & CDRF_SKIPDEFAULT) != 0; }

  // Sends CDDS_ITEMPREPAINT for the item whose fields (dwItemSpec,
  // uItemState, lItemlParam, rc and the control's own) are in the record,
  // when the parent asked for item notifications; answers the parent's
  // result, CDRF_DODEFAULT otherwise. With CDRF_NEWFONT the font the parent
  // selected stays for the item; EndItem puts the control's back.
  DWORD ItemPrePaint(DWORD extra_stage = 0);
  // Sends CDDS_ITEMPOSTPAINT when the item's answer asked for it, then
  // restores the control's font and text colours.
  void EndItem(DWORD item_answer, DWORD extra_stage = 0);

 private:
  HWND control_;
  HDC dc_;
  NMCUSTOMDRAW* record_;
  DWORD prepaint_ = CDRF_DODEFAULT;
  HGDIOBJ font_ = nullptr;
  COLORREF text_ = 0;
  COLORREF back_ = 0;
};

// The messages the painted views (list view, tree view, header) answer
// alike: WM_ERASEBKGND (their paint covers the client area: 1), WM_PAINT
// and WM_PRINTCLIENT (paint), WM_SETREDRAW (the record's redraw flag;
// turning it on repaints) and, for a view that takes the keyboard,
// WM_SETFOCUS and WM_KILLFOCUS (NM_SETFOCUS or NM_KILLFOCUS to the parent,
// then a repaint) and WM_GETDLGCODE (arrows and characters). True, with
// *result, when the message was one of these.
template <typename Record>
bool HandleViewMessage(HWND hwnd, Record* r, UINT message, WPARAM wParam, bool keyboard,
                       void (*paint)(HWND, Record*, UINT, WPARAM), LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_ERASEBKGND:
      *result = 1;
      return true;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      paint(hwnd, r, message, wParam);
      return true;
    case WM_SETREDRAW:
      r->redraw = wParam != 0;
      if (r->redraw) InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (!keyboard) return false;
      SendSimpleNotify(hwnd, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case WM_GETDLGCODE:
      if (!keyboard) return false;
      *result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return true;
    default:
      return false;
  }
}

// The state images of a check-box style, 16 x 16 each: 0 blank, 1 unchecked,
// 2 checked, the flat box drawn at `box` inside each cell. The caller owns
// the list.
HIMAGELIST CreateCheckStateImages(RECT box);

}  // namespace controls_detail
}  // namespace plat

#endif  // PLATFORM_CONTROLS_INTERNAL_COMMON_CONTROL_H_
