#include "plugins/tanvikstore/ui/cmessageboxdlg.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_kernel.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"

namespace cmessageboxdlg {

struct Layout {
  int count;
  const char16_t* captions[3];
  int x[3];
  int results[4];  // the three buttons, then close and Esc
};

constexpr Layout kLayouts[6] = {
    {1, {store_text::kOk}, {171}, {1, -1, -1, 1}},
    {2, {store_text::kOk, store_text::kCancel}, {88, 255}, {1, 2, -1, 2}},
    {3,
     {store_text::kAbort, store_text::kRetry, store_text::kIgnore},
     {34, 171, 308},
     {3, 4, 5, 5}},
    {3, {store_text::kYes, store_text::kNo, store_text::kCancel}, {34, 171, 308}, {6, 7, 2, 2}},
    {2, {store_text::kYes, store_text::kNo}, {88, 255}, {6, 7, -1, 7}},
    {2, {store_text::kRetry, store_text::kCancel}, {88, 255}, {4, 2, -1, 2}},
};

constexpr UINT kFirstButton = 5000;
constexpr UINT kCloseButton = 5003;

const Layout* LayoutOf(UINT type) {
  const UINT kind = type & 0xF;
  return kind < 6 ? &kLayouts[kind] : nullptr;
}

}  // namespace cmessageboxdlg

CMessageBoxDlg::CMessageBoxDlg(const std::u16string& text, UINT type, FwWnd* parent)
    : CStoreSkinDialog(kTemplate, parent), text_(text), type_(type) {}

int CMessageBoxDlg::ResultOf(UINT type, int column) {
  const cmessageboxdlg::Layout* layout = cmessageboxdlg::LayoutOf(type);
  if (!layout || column < 0 || column > 3) return -1;
  return layout->results[column];
}

BOOL CMessageBoxDlg::OnInitDialog() {
  CStoreSkinDialog::OnInitDialog();
  SizeToFace();
  if (const cmessageboxdlg::Layout* layout = cmessageboxdlg::LayoutOf(type_)) {
    for (int i = 0; i < layout->count; ++i)
      AddPushButton(cmessageboxdlg::kFirstButton + static_cast<UINT>(i), layout->captions[i],
                    layout->x[i], WS_CHILD | WS_VISIBLE);
  }
  AddCloseButton(cmessageboxdlg::kCloseButton);
  return TRUE;
}

BOOL CMessageBoxDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= cmessageboxdlg::kFirstButton && id <= cmessageboxdlg::kCloseButton) {
    EndDialog(ResultOf(type_, static_cast<int>(id - cmessageboxdlg::kFirstButton)));
    return TRUE;
  }
  return CStoreSkinDialog::OnCommand(wParam, lParam);
}

// Enter presses the first button, as in the system's box.
void CMessageBoxDlg::OnOK() {
  const cmessageboxdlg::Layout* layout = cmessageboxdlg::LayoutOf(type_);
  if (!layout) return;
  EndDialog(ResultOf(type_, 0));
}

void CMessageBoxDlg::OnCancel() { EndDialog(ResultOf(type_, 3)); }

void CMessageBoxDlg::PaintFace(HDC dc) {
  CStoreSkinDialog::PaintFace(dc);
  CStorePicture* face = Store_LoadPngResource(u"PNG", 1111);
  const int width = face ? face->Width() : 460;
  const RECT band{40, 90, width - 80, 200};
  HGDIOBJ old_font = SelectObject(dc, Store_GetFont(21, true, false));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(102, 102, 102));
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS;
  RECT measured = band;
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured, format | DT_CALCRECT);
  RECT target = band;
  const int text_height = measured.bottom - measured.top;
  if (text_height < band.bottom - band.top)
    OffsetRect(&target, 0, (band.bottom - band.top - text_height) / 2);
  target.bottom = band.bottom;
  // Nothing of a long text reaches the buttons below the band.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &target, format);
  RestoreDC(dc, saved);
  SelectObject(dc, old_font);
}

int CMessageBoxDlg::RunFromAnyThread(HWND owner, const std::u16string& text, UINT type) {
  if (!owner || !IsWindow(owner)) {
    Store_HostLog(text.c_str());
    return -1;
  }
  if (GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId()) {
    CMessageBoxDlg box(text, type, FwWnd::FromHandle(owner));
    return static_cast<int>(box.DoModal());
  }
  CStoreMessageBoxRequest request;
  request.text = text.c_str();
  request.type = type;
  SendMessageW(owner, kStoreMessageBoxRequest, 0, reinterpret_cast<LPARAM>(&request));
  return request.result;
}

LRESULT CMessageBoxDlg::OnWorkerRequest(HWND owner, LPARAM request) {
  auto* record = reinterpret_cast<CStoreMessageBoxRequest*>(request);
  if (!record || !record->text) return 0;
  CMessageBoxDlg box(record->text, record->type, FwWnd::FromHandle(owner));
  record->result = static_cast<int>(box.DoModal());
  return 0;
}
