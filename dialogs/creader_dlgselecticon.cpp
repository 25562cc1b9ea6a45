#include "dialogs/creader_dlgselecticon.h"

#include <algorithm>
#include <memory>
#include <string>

#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"

CReader_DlgSelectIcon::CReader_DlgSelectIcon(CReader_App* app, FwWnd* parent)
    : CReader_GlobalWndDialog(app, kGlobalWndSelectIconDialog, parent) {}

RECT CReader_DlgSelectIcon::FitPicture(const RECT& box, int32_t width, int32_t height) {
  const int32_t box_width = box.right - box.left, box_height = box.bottom - box.top;
  if (width <= 0 || height <= 0 || box_width <= 0 || box_height <= 0) return RECT{};
  int64_t shown_height = std::min(box_height, height);
  int64_t shown_width = static_cast<int64_t>(width) * shown_height / height;
  if (shown_width > box_width) {
    shown_width = box_width;
    shown_height = static_cast<int64_t>(height) * box_width / width;
  }
  const int32_t left = box.left + (box_width - static_cast<int32_t>(shown_width)) / 2;
  const int32_t top = box.top + (box_height - static_cast<int32_t>(shown_height)) / 2;
  return RECT{left, top, left + static_cast<int32_t>(shown_width),
              top + static_cast<int32_t>(shown_height)};
}

BOOL CReader_DlgSelectIcon::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kGlobalWndIconBrowse && HIWORD(wParam) == BN_CLICKED) {
    Browse();
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}

void CReader_DlgSelectIcon::Browse() {
  // The pack keeps the filter on several lines; the dialog takes one.
  std::u16string filter(static_cast<const char16_t*>(LoadText(kGlobalWndImageFilter)));
  std::erase(filter, u'\n');
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter.c_str(),
                      this);
  if (dialog.DoModal() != IDOK) return;
  path_ = CKL_WideString(dialog.m_ofn.lpstrFile);
  SetDlgItemText(kGlobalWndIconPath, static_cast<const char16_t*>(path_));
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
}

void CReader_DlgSelectIcon::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (!dc) return;
  HWND sample = ::GetDlgItem(m_hWnd, kGlobalWndIconSample);
  std::unique_ptr<CKL_Bitmap> bitmap =
      path_.IsEmpty() || !sample ? nullptr : KL_LoadBitmapFile(path_);
  if (bitmap) {
    RECT box{};
    ::GetWindowRect(sample, &box);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    const RECT at = FitPicture(box, bitmap->GetWidth(), bitmap->GetHeight());
    CKL_WindowsDevice device(dc, false);
    device.StretchDIBits(bitmap.get(), at.left, at.top, at.right - at.left, at.bottom - at.top);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CReader_DlgSelectIcon::OnOK() {
  GetDlgItemText(kGlobalWndIconPath, path_);
  CReader_GlobalWndDialog::OnOK();
}
