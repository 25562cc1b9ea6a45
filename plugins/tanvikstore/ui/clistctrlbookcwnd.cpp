#include "plugins/tanvikstore/ui/clistctrlbookcwnd.h"

#include <algorithm>
#include <string>

#include "platform/gdi/gdi_text.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_itempaint.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

constexpr UINT kRenameEditId = 8000;
constexpr WPARAM kCommandRename = 4035;
constexpr int kBackground = 1102;
constexpr int kCheck = 1139;
constexpr int kTrack = 1144;
constexpr int kFill = 1145;
constexpr int kMarker = 1146;
constexpr int kCoverX = 25;
constexpr int kThumbWidth = 88;
constexpr int kThumbHeight = 110;
constexpr COLORREF kCurrentFill = RGB(0xD0, 0xE0, 0xEF);
constexpr COLORREF kCurrentFrame = RGB(0xF9, 0xA9, 0x2A);
constexpr COLORREF kText = 0x666666;
constexpr UINT kTitleFormat = 0xA010;   // DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS
constexpr UINT kColumnFormat = 0x8004;  // DT_END_ELLIPSIS | DT_VCENTER

}  // namespace

int CListCtrlBookCWnd::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreBookItemWnd::OnCreate(cs) == -1) return -1;
  rename_.Create(WS_CHILD | ES_AUTOHSCROLL, RECT{10, 10, 160, 40}, this, kRenameEditId);
  rename_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Store_GetFont(20, false, false)), 0);
  rename_.SetOwner(this);
  if (tooltip_.Create(this)) {
    tooltip_.Activate(TRUE);
    tooltip_.AddTool(this, u"");
  }
  return 0;
}

void CListCtrlBookCWnd::SetBook(CLocalBookInfo* book) {
  CStoreBookItemWnd::SetBook(book);
  if (book && tooltip_.m_hWnd) tooltip_.UpdateTipText(book->GetDisplayName().c_str(), this);
}

BOOL CListCtrlBookCWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE && tooltip_.m_hWnd) {
    POINT point{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
    if (msg->hwnd != m_hWnd) {
      ::ClientToScreen(msg->hwnd, &point);
      ::ScreenToClient(m_hWnd, &point);
    }
    const bool inside = PtInRect(&name_rect_, point) != 0;
    tooltip_.Activate(inside ? TRUE : FALSE);
    if (inside) tooltip_.RelayEvent(msg);
  }
  return CStoreBookItemWnd::PreTranslateMessage(msg);
}

void CListCtrlBookCWnd::OnMouseMove(UINT flags, POINT point) {
  HCURSOR cursor = Store_GetItemCursor();
  if (cursor && GetCursor() != cursor) SetCursor(cursor);
  CStoreBookItemWnd::OnMouseMove(flags, point);
}

void CListCtrlBookCWnd::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  if (!book_) {
    EndPaint(m_hWnd, &ps);
    return;
  }
  RECT client{};
  GetClientRect(&client);
  const int width = client.right;
  const int height = client.bottom;
  CStoreBuffer buffer(dc, width, height);
  HDC memory = buffer.Dc();
  if (CStorePicture* background = Store_ItemPicture(kBackground))
    background->Tile(memory, client, POINT{0, 0});
  else
    Store_FillSolid(memory, client, RGB(255, 255, 255));
  const int top = (height - kThumbHeight) / 2;
  if (current_) {
    Store_FillSolid(memory, client, kCurrentFill);
    Store_DrawOutline(memory, kCoverX - 2, top - 2, 91, 113, kCurrentFrame);
    Store_DrawOutline(memory, kCoverX - 1, top - 1, 89, 111, kCurrentFrame);
  }
  if (CStorePicture* thumbnail = book_->GetCoverImage(false))
    thumbnail->DrawStretched(memory, RECT{kCoverX, top, kCoverX + kThumbWidth, top + kThumbHeight});
  CStorePicture* check = Store_ItemPicture(kCheck);
  if (edit_state_ != 0 && selected_ && check)
    check->Draw(memory, kCoverX + (kThumbWidth - check->Width()) / 2,
                top + (kThumbHeight - check->Height()) / 2);

  HFONT font = Store_GetFont(20, false, false);
  const std::u16string title = book_->GetDisplayName();
  const SIZE line = Store_MeasureText(memory, title, font);
  const int c = width / 6;
  const int l1 = std::max(c - 10, 120);
  RECT name{l1, 50, l1 + c + 5, 50 + line.cy};
  if (line.cx > name.right - name.left) {
    name.bottom += line.cy;
    OffsetRect(&name, 0, -line.cy / 2);
  }
  name_rect_ = name;
  if (!renaming_) Store_DrawItemText(memory, title, name, font, kText, kTitleFormat);
  const int l2 = l1 + c + 15;
  const int l3 = l2 + c - 30;
  const int l4 = l3 + c - 15;
  const int l5 = l4 + c;
  const struct {
    std::u16string text;
    int left, right;
  } columns[] = {{book_->GetAuthor(), l2, l2 + c - 40},
                 {book_->GetPublisher(), l3, l3 + c - 25},
                 {book_->GetAddedTime(true), l4, l4 + c - 25},
                 {book_->GetReadTime(true), l5, l5 + c - 10}};
  for (const auto& column : columns)
    Store_DrawItemText(memory, column.text, RECT{column.left, 50, column.right, 50 + line.cy}, font,
                       kText, kColumnFormat);

  CStorePicture* track = Store_ItemPicture(kTrack);
  if (track) {
    const int t = track->Height();
    track->DrawStretched(memory, RECT{143, height - t, width - 35, height});
    const int64_t percent = Store_LeadingInteger(book_->GetReadingProgress());
    const int fill = static_cast<int>((width - 178) * percent / 100);
    if (CStorePicture* bar = Store_ItemPicture(kFill); bar && fill > 0)
      bar->Tile(memory, RECT{143, height - t, 143 + fill, height}, POINT{143, height - t});
    if (CStorePicture* marker = Store_ItemPicture(kMarker)) {
      const int mx = fill + 123;
      const int my = height - marker->Height() - 5;
      marker->Draw(memory, mx, my);
      std::u16string text;
      Store_FormatWide(text, u"%d%%",
                       static_cast<int>(Store_LeadingNumber(book_->GetReadingProgress())));
      Store_DrawItemText(memory, text, RECT{mx, my, mx + marker->Width(), my + marker->Height()},
                         Store_GetFont(11, false, false), RGB(255, 255, 255),
                         DT_CENTER | DT_TOP | DT_END_ELLIPSIS | DT_SINGLELINE);
    }
  }
  Store_PaintTouchButtons(m_hWnd, dc, memory);
  buffer.CopyTo(dc);
  EndPaint(m_hWnd, &ps);
}

void CListCtrlBookCWnd::OnSize(UINT type, int cx, int cy) {
  CStoreBookItemWnd::OnSize(type, cx, cy);
  // Exactly over the title column.
  const int column = cx / 6;
  if (rename_.m_hWnd) rename_.MoveWindow(std::max(column - 10, 120), 50, column + 5, 30);
}

BOOL CListCtrlBookCWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCommandRename) {
    BeginRename();
    return TRUE;
  }
  return CStoreBookItemWnd::OnCommand(wParam, lParam);
}

void CListCtrlBookCWnd::BeginRename() {
  if (!book_ || !rename_.m_hWnd) return;
  renaming_ = true;
  rename_.SetWindowText(book_->GetDisplayName().c_str());
  rename_.ShowWindow(SW_SHOW);
  rename_.SetFocus();
  rename_.SetCapture();
  Invalidate(FALSE);
}

int CListCtrlBookCWnd::EndRename() {
  if (!book_) return 0;
  renaming_ = false;
  const int length = GetWindowTextLengthW(rename_.m_hWnd);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  const int got = GetWindowTextW(rename_.m_hWnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  rename_.ShowWindow(SW_HIDE);
  if (text.empty()) return 0;
  book_->SetDisplayName(text);
  Invalidate(FALSE);
  CLocalBookShelf::Instance()->UpdateBook(*book_);
  return 1;
}

void CListCtrlBookCWnd::OnLButtonDown(UINT, POINT) {
  selected_ = !selected_;
  if (owner_) SendMessageW(owner_, kStoreContentMessage, kCodeClearCurrentRow, 0);
  current_ = true;
  Invalidate(FALSE);
}
