#include "plugins/tanvikstore/ui/clocalwholeebookcwnd.h"

#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

constexpr int kButtonNormal = 1038;
constexpr int kButtonHover = 1107;
constexpr int kSelectedBackground = 1066;
constexpr int kBadge = 1099;
constexpr COLORREF kNormalFill = 0xF0E6DF;

CStorePicture* Png(int number) { return Store_LoadPngResource(u"PNG", number); }

}  // namespace

void Store_DrawBadgeCount(HDC dc, int count, POINT centre, COLORREF colour) {
  std::u16string formatted;
  Store_FormatWide(formatted, u"%d", count);
  HGDIOBJ old = SelectObject(dc, Store_GetFont(11, false, false));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  RECT box{centre.x - 20, centre.y - 10, centre.x + 20, centre.y + 10};
  DrawTextW(dc, formatted.c_str(), static_cast<int>(formatted.size()), &box,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
}

int CLocalWholeEbookCWnd::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  Png(kBadge);
  import_.SetImages(Png(kButtonNormal), Png(kButtonHover));
  import_.SetTextFont(18, false);
  import_.SetTextColors(RGB(255, 255, 255), RGB(255, 255, 255));
  CStorePicture* normal = Png(kButtonNormal);
  const RECT rect{0, 0, normal ? normal->Width() : 40, normal ? normal->Height() : 20};
  import_.Create(store_text::kImport, WS_CHILD | WS_VISIBLE, rect, this, kImportButton);
  return 0;
}

void CLocalWholeEbookCWnd::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  CStorePicture* normal = Png(kButtonNormal);
  if (!import_.m_hWnd || !normal) return;
  import_.MoveWindow(cx - 10 - normal->Width(), (cy - normal->Height()) / 2, normal->Width(),
                     normal->Height());
}

void CLocalWholeEbookCWnd::SetBookCount(int count) {
  count_ = count;
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CLocalWholeEbookCWnd::SetSelected(bool selected) {
  selected_ = selected;
  text_colour_ = selected ? RGB(255, 255, 255) : RGB(0x66, 0x66, 0x66);
  if (m_hWnd) Invalidate(TRUE);
}

void CLocalWholeEbookCWnd::OnPaint() {
  PAINTSTRUCT ps{};
  BeginPaint(m_hWnd, &ps);
  EndPaint(m_hWnd, &ps);
}

BOOL CLocalWholeEbookCWnd::OnEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  const int width = client.right;
  const int height = client.bottom;
  CStoreBuffer buffer(dc, width, height);
  HDC memory = buffer.Dc();
  CStorePicture* selected = Png(kSelectedBackground);
  if (selected_ && selected)
    selected->Tile(memory, client, POINT{0, 0});
  else
    Store_FillSolid(memory, client, kNormalFill);
  HGDIOBJ old = SelectObject(memory, Store_GetFont(21, true, false));
  SIZE text{};
  GetTextExtentPoint32W(memory, caption_.c_str(), static_cast<int>(caption_.size()), &text);
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, text_colour_);
  TextOutW(memory, static_cast<int>((width - text.cx) * 0.5 - 10), (height - text.cy) / 2,
           caption_.c_str(), static_cast<int>(caption_.size()));
  SelectObject(memory, old);
  if (CStorePicture* badge = Png(kBadge)) {
    const int x = static_cast<int>((text.cx + width) * 0.5 - 8);
    const int y = (height - badge->Height()) / 2;
    badge->Draw(memory, x, y);
    Store_DrawBadgeCount(memory, count_, POINT{x + 13, y + 9}, text_colour_);
  }
  Store_PaintTouchButtons(m_hWnd, dc, memory);
  buffer.CopyTo(dc);
  return TRUE;
}

void CLocalWholeEbookCWnd::OnMouseMove(UINT flags, POINT point) {
  if (HCURSOR cursor = Store_GetItemCursor()) SetCursor(cursor);
  CStoreWnd::OnMouseMove(flags, point);
}

void CLocalWholeEbookCWnd::OnLButtonDown(UINT, POINT) {
  if (HCURSOR cursor = Store_GetItemCursor()) SetCursor(cursor);
  if (!owner_) return;
  const CKL_WideString caption(caption_.c_str());
  SendMessageW(owner_, kStoreShelfNavMessage, kCodeShelfCategory,
               reinterpret_cast<LPARAM>(&caption));
}

BOOL CLocalWholeEbookCWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kImportButton) {
    if (owner_) SendMessageW(owner_, WM_COMMAND, kImportButton, 0);
    return TRUE;
  }
  return CStoreWnd::OnCommand(wParam, lParam);
}
