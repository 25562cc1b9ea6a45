#include "dialogs/creader_dlglaunchfileselection.h"

#include <string>

#include "app/chrome/creader_resourcepack.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"

namespace dlglaunchfile {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace dlglaunchfile

CReader_DlgLaunchFileSelection::CReader_DlgLaunchFileSelection(CReader_App* app, FwWnd* parent,
                                                               const CKL_WideString& path)
    : CReader_GlobalWndDialog(app, kGlobalWndLaunchFileDialog, parent), path_(path) {}

CReader_DlgLaunchFileSelection::~CReader_DlgLaunchFileSelection() {
  if (bitmap_) DeleteObject(bitmap_);
}

bool CReader_DlgLaunchFileSelection::IsUsablePath(const CKL_WideString& text) {
  const char16_t* chars = static_cast<const char16_t*>(text);
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!dlglaunchfile::IsBlank(chars[i])) return true;
  }
  return false;
}

CKL_WideString CReader_DlgLaunchFileSelection::EditText() const {
  CKL_WideString text;
  GetDlgItemText(kGlobalWndLaunchFileEdit, text);
  return text;
}

BOOL CReader_DlgLaunchFileSelection::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  if (CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_GlobalWndResData())) {
    bitmap_ = pack->LoadBitmap(kGlobalWndBrowseBitmap);
    pack->Release();
  }
  // The browse button: a square as high as the edit at its right end.
  HWND edit = ::GetDlgItem(m_hWnd, kGlobalWndLaunchFileEdit);
  HWND button = ::GetDlgItem(m_hWnd, kGlobalWndLaunchFileBrowse);
  if (edit && button) {
    RECT box{}, square{};
    ::GetWindowRect(edit, &box);
    ::GetWindowRect(button, &square);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&square), 2);
    const int side = box.bottom - box.top;
    const int left = square.right - side;
    ::MoveWindow(button, left, box.top, side, side, TRUE);
    ::MoveWindow(edit, box.left, box.top, left - 1 - box.left, side, TRUE);
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !path_.IsEmpty());
  SetDlgItemText(kGlobalWndLaunchFileEdit, static_cast<const char16_t*>(path_));
  return TRUE;
}

BOOL CReader_DlgLaunchFileSelection::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kGlobalWndLaunchFileEdit && HIWORD(wParam) == EN_CHANGE) {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), IsUsablePath(EditText()));
    return TRUE;
  }
  if (id == kGlobalWndLaunchFileBrowse && HIWORD(wParam) == BN_CLICKED) {
    Browse();
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}

void CReader_DlgLaunchFileSelection::Browse() {
  const CKL_WideString filter = LoadText(kGlobalWndAllFilesFilter);
  FwFileDialog dialog(TRUE, nullptr, nullptr,
                      OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                      static_cast<const char16_t*>(filter), this);
  if (dialog.DoModal() != IDOK) return;
  const CKL_WideString chosen = dialog.GetPathName();
  SetDlgItemText(kGlobalWndLaunchFileEdit, static_cast<const char16_t*>(chosen));
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !chosen.IsEmpty());
}

void CReader_DlgLaunchFileSelection::OnOK() {
  path_ = EditText();
  CReader_GlobalWndDialog::OnOK();
}

void CReader_DlgLaunchFileSelection::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id != kGlobalWndLaunchFileBrowse || !item) {
    CReader_GlobalWndDialog::OnDrawItem(id, item);
    return;
  }
  RECT frame = item->rcItem;
  const bool flat = (item->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  const bool pushed = (item->itemState & ODS_SELECTED) != 0;
  UINT state = DFCS_BUTTONPUSH;
  if (flat) state |= DFCS_FLAT;
  if (pushed) state |= DFCS_PUSHED;
  DrawFrameControl(item->hDC, &frame, DFC_BUTTON, state);
  if (!bitmap_) return;
  const int width = item->rcItem.right - item->rcItem.left;
  const int height = item->rcItem.bottom - item->rcItem.top;
  const int shift = flat || pushed ? 1 : 0;
  HDC source = CreateCompatibleDC(item->hDC);
  HGDIOBJ old = SelectObject(source, bitmap_);
  TransparentBlt(item->hDC, item->rcItem.left + width / 2 - 8 + shift,
                 item->rcItem.top + height / 2 - 8 + shift, 16, 16, source, 0, 0, 16, 16,
                 RGB(255, 255, 255));
  SelectObject(source, old);
  DeleteDC(source);
}
