#include "plugins/tanvikstore/ui/ctopmenu_view.h"

#include "platform/gdi/gdi_dc.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/ui/cframeshow_view.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfviewtoolbarcwnd.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace ctopmenu_view {
// Normal, then hover and selected, of each button.
constexpr int kPictures[2][2] = {{1017, 1018}, {1021, 1022}};
CStorePicture* Png(int number) { return Store_LoadPngResource(u"PNG", number); }
}  // namespace ctopmenu_view

int CTopMenu_View::OnCreate(CREATESTRUCTW* cs) {
  using ctopmenu_view::Png;
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  CStorePicture* background = Png(1023);
  const UINT ids[2] = {kBookshelfButton, kStoreButton};
  for (int i = 0; i < 2; ++i) {
    CTouchButton& button = buttons_[static_cast<size_t>(i)];
    button.SetImage(background, CTouchButton::kBackground);
    button.Create(u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, ids[i]);
  }
  Select(0);
  return 0;
}

void CTopMenu_View::Select(int index) {
  using ctopmenu_view::kPictures;
  using ctopmenu_view::Png;
  selected_ = index;
  for (int i = 0; i < 2; ++i) {
    CTouchButton& button = buttons_[static_cast<size_t>(i)];
    if (i == index) {
      CStorePicture* chosen = Png(kPictures[i][1]);
      button.SetImages(chosen, chosen);
      button.SetImage(chosen, CTouchButton::kPressed);
    } else {
      button.SetImages(Png(kPictures[i][0]), Png(kPictures[i][1]));
      button.SetImage(nullptr, CTouchButton::kPressed);
      button.EnableWindow(TRUE);
    }
    button.Invalidate(FALSE);
  }
}

void CTopMenu_View::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  CStorePicture* reference = ctopmenu_view::Png(1017);
  if (!reference) return;
  const int w = reference->Width(), h = reference->Height();
  const int store_right = cx - (cx - 2 * w - 70) / 2;
  const int store_left = store_right - w;
  buttons_[1].MoveWindow(store_left, 1, w, h);
  buttons_[0].MoveWindow(store_left - 70 - w, 1, w, h);
}

void CTopMenu_View::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  if (CStorePicture* background = ctopmenu_view::Png(1023))
    background->Tile(buffer.Dc(), client, POINT{0, 0});
  Store_PaintTouchButtons(m_hWnd, dc, buffer.Dc());
  buffer.CopyTo(dc);
  EndPaint(m_hWnd, &ps);
}

BOOL CTopMenu_View::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != 0) return CStoreWnd::OnCommand(wParam, lParam);
  HWND frame = frame_ ? frame_->m_hWnd : nullptr;
  if (LOWORD(wParam) == kBookshelfButton) {
    Select(0);
    if (frame) SendMessageW(frame, kStoreFrameMessage, kCodeBookshelf, 0);
    return TRUE;
  }
  if (LOWORD(wParam) == kStoreButton) {
    if (CMyBookShelfViewToolBarCwnd::IsEditing()) {
      CMessageBoxDlg box(store_text::kLeaveEditMode, 1, this);
      if (box.DoModal() != 1) return TRUE;
      if (CMyBookShelfViewToolBarCwnd* toolbar = CMyBookShelfViewToolBarCwnd::EditModeToolbar())
        toolbar->LeaveEditMode();
    }
    Select(1);
    if (frame) SendMessageW(frame, kStoreFrameMessage, kCodeStore, 0);
    return TRUE;
  }
  return CStoreWnd::OnCommand(wParam, lParam);
}
