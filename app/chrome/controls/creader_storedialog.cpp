#include "app/chrome/controls/creader_storedialog.h"

#include "app/chrome/creader_styles.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace bookstore {

namespace store_dialog {

constexpr int kCloseSize = 14;
constexpr int kCloseMargin = 15;
constexpr const char16_t* kFace = u"微软雅黑";

}  // namespace store_dialog

void Reader_PaintParentSnapshot(HWND dialog, HWND owner, HDC dc, HDC* snapshot_dc,
                                HBITMAP* snapshot_bitmap) {
  if (!dialog || !dc || !snapshot_dc || !snapshot_bitmap) return;
  RECT client{};
  ::GetClientRect(dialog, &client);
  if (!*snapshot_dc) {
    *snapshot_dc = ::CreateCompatibleDC(dc);
    *snapshot_bitmap = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
    if (!*snapshot_dc || !*snapshot_bitmap) return;
    ::SelectObject(*snapshot_dc, *snapshot_bitmap);
    if (owner) {
      RECT under{};
      ::GetWindowRect(dialog, &under);
      ::MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&under), 2);
      HDC owner_dc = ::GetDC(owner);
      ::BitBlt(*snapshot_dc, 0, 0, client.right, client.bottom, owner_dc, under.left, under.top,
               SRCCOPY);
      ::ReleaseDC(owner, owner_dc);
    }
  }
  ::BitBlt(dc, 0, 0, client.right, client.bottom, *snapshot_dc, 0, 0, SRCCOPY);
}

CReader_StoreDialog::CReader_StoreDialog(UINT template_id, FwWnd* parent)
    : FwDialog(template_id, parent) {}

CReader_StoreDialog::~CReader_StoreDialog() {
  for (HFONT font : fonts_) ::DeleteObject(font);
  if (snapshot_dc_) ::DeleteDC(snapshot_dc_);
  if (snapshot_bitmap_) ::DeleteObject(snapshot_bitmap_);
}

HFONT CReader_StoreDialog::MakeFont(int height, int weight) {
  HFONT font = ::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, store_dialog::kFace);
  if (font) fonts_.push_back(font);
  return font;
}

void CReader_StoreDialog::DrawStoreText(HDC dc, HFONT font, COLORREF colour,
                                        const CKL_WideString& text, RECT rect, UINT flags) {
  HGDIOBJ old_font = font ? ::SelectObject(dc, font) : nullptr;
  const int mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF old_colour = ::SetTextColor(dc, colour);
  ::DrawTextW(dc, static_cast<const char16_t*>(text), text.GetLength(), &rect, flags);
  ::SetTextColor(dc, old_colour);
  ::SetBkMode(dc, mode);
  if (old_font) ::SelectObject(dc, old_font);
}

void CReader_StoreDialog::ResizeWithoutMoving(int width, int height) {
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CReader_StoreDialog::PlaceControl(int id, int x, int y, int width, int height) {
  HWND control = ::GetDlgItem(m_hWnd, id);
  if (!control) return false;
  ::SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

bool CReader_StoreDialog::AttachButton(CReader_ImageButton& button, int id, int x, int y, int width,
                                       int height, const CKL_WideString& normal,
                                       const CKL_WideString& hot, const CKL_WideString& disabled) {
  if (!button.m_hWnd && !button.SubclassDlgItem(static_cast<UINT>(id), this)) return false;
  ::SetWindowPos(button.m_hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  button.SetImages(normal, hot, disabled);
  return true;
}

bool CReader_StoreDialog::AttachCloseButton(CReader_ImageButton& button, int id) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int x = client.right - store_dialog::kCloseMargin - store_dialog::kCloseSize;
  return AttachButton(button, id, x, store_dialog::kCloseMargin, store_dialog::kCloseSize,
                      store_dialog::kCloseSize, u"LoginDlg\\tv_Login_close.png",
                      u"LoginDlg\\tv_Login_close_hot.png");
}

BOOL CReader_StoreDialog::OnEraseBkgnd(HDC dc) {
  // The look's dialog background stands for the parent's; the pictures
  // of the paint step cover it.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  KitVisualManager* look = KitVisualManager::GetInstance();
  HBRUSH brush = look ? look->GetDialogBackgroundBrush() : nullptr;
  ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}

void CReader_StoreDialog::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  PaintTo(dc);
  ::EndPaint(m_hWnd, &paint);
}

void CReader_StoreDialog::PaintTo(HDC dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (LOBYTE(LOWORD(::GetVersion())) < 6)
    Reader_PaintParentSnapshot(m_hWnd, ::GetWindow(m_hWnd, GW_OWNER), dc, &snapshot_dc_,
                               &snapshot_bitmap_);
  if (auto* skin = FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance())) {
    if (const char16_t* background = BackgroundImage())
      skin->DrawLoginDlgImage(dc, client, background);
    DrawImages(dc, *skin, client);
  }
  DrawTexts(dc, client);
}

}  // namespace bookstore
