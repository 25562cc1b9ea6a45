#include "platform/controls/internal/common_control.h"

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace plat {
namespace controls_detail {

LRESULT SendNotify(HWND control, UINT code, NMHDR* hdr) {
  hdr->hwndFrom = control;
  hdr->idFrom = static_cast<UINT_PTR>(static_cast<UINT>(GetDlgCtrlID(control)));
  hdr->code = code;
  HWND parent = GetParent(control);
  if (!parent) return 0;
  return SendMessageW(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

LRESULT SendSimpleNotify(HWND control, UINT code) {
  NMHDR hdr{};
  return SendNotify(control, code, &hdr);
}

LRESULT QueryNotifyFormat(HWND control) {
  HWND parent = GetParent(control);
  if (!parent) return NFR_UNICODE;
  const LRESULT answer = SendMessageW(parent, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(control),
                                      static_cast<LPARAM>(NF_QUERY));
  return answer == NFR_ANSI ? NFR_ANSI : NFR_UNICODE;
}

ControlPaint::ControlPaint(HWND hwnd, UINT message, WPARAM wParam) : hwnd_(hwnd) {
  if (wParam && (message == WM_PAINT || message == WM_PRINTCLIENT)) {
    dc_ = reinterpret_cast<HDC>(wParam);
    GetClientRect(hwnd, &area_);
    return;
  }
  own_ = true;
  dc_ = BeginPaint(hwnd, &ps_);
  area_ = ps_.rcPaint;
}

ControlPaint::~ControlPaint() {
  if (own_) EndPaint(hwnd_, &ps_);
}

CustomDraw::CustomDraw(HWND control, HDC dc, const RECT& rc, NMCUSTOMDRAW* record)
    : control_(control), dc_(dc), record_(record) {
  record_->dwDrawStage = CDDS_PREPAINT;
  record_->hdc = dc;
  record_->rc = rc;
  record_->dwItemSpec = 0;
  record_->uItemState = 0;
  record_->lItemlParam = 0;
  prepaint_ = static_cast<DWORD>(SendNotify(control_, NM_CUSTOMDRAW, &record_->hdr));
}

CustomDraw::~CustomDraw() {
  if (!(prepaint_ & CDRF_NOTIFYPOSTPAINT)) return;
  record_->dwDrawStage = CDDS_POSTPAINT;
  record_->hdc = dc_;
  record_->dwItemSpec = 0;
  record_->uItemState = 0;
  record_->lItemlParam = 0;
  SendNotify(control_, NM_CUSTOMDRAW, &record_->hdr);
}

DWORD CustomDraw::ItemPrePaint(DWORD extra_stage) {
  font_ = GetCurrentObject(dc_, OBJ_FONT);
  text_ = GetTextColor(dc_);
  back_ = GetBkColor(dc_);
  if (!(prepaint_ & CDRF_NOTIFYITEMDRAW)) return CDRF_DODEFAULT;
  record_->dwDrawStage = CDDS_ITEMPREPAINT | extra_stage;
  record_->hdc = dc_;
  return static_cast<DWORD>(SendNotify(control_, NM_CUSTOMDRAW, &record_->hdr));
}

void CustomDraw::EndItem(DWORD item_answer, DWORD extra_stage) {
  if ((prepaint_ & CDRF_NOTIFYITEMDRAW) && (item_answer & CDRF_NOTIFYPOSTPAINT)) {
    record_->dwDrawStage = CDDS_ITEMPOSTPAINT | extra_stage;
    record_->hdc = dc_;
    SendNotify(control_, NM_CUSTOMDRAW, &record_->hdr);
  }
  if (font_) SelectObject(dc_, font_);
  SetTextColor(dc_, text_);
  SetBkColor(dc_, back_);
}

HIMAGELIST CreateCheckStateImages(RECT box) {
  constexpr int kSize = 16;
  HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR32 | ILC_MASK, 3, 1);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 3 * kSize;
  bi.bmiHeader.biHeight = -kSize;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP strip = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, strip);
  RECT all{0, 0, 3 * kSize, kSize};
  FillRect(mem, &all, GetSysColorBrush(COLOR_WINDOW));
  for (int image = 1; image <= 2; ++image) {
    RECT cell = box;
    OffsetRect(&cell, image * kSize, 0);
    DrawFrameControl(mem, &cell, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (image == 2 ? DFCS_CHECKED : 0));
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  ImageList_AddMasked(list, strip, GetSysColor(COLOR_WINDOW));
  DeleteObject(strip);
  return list;
}

}  // namespace controls_detail
}  // namespace plat

extern "C" {

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  (void)init;
  return TRUE;
}

}  // extern "C"
