#include "plugins/tanvikstore/ui/cthumbbookcwnd.h"

#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_itempaint.h"

namespace {

constexpr int kBackground = 1102;
constexpr int kCheck = 1139;
constexpr int kBand = 1134;
constexpr int kPercentBadge = 1081;
constexpr int kShadow = 1153;
constexpr int kVeil = 1147;
constexpr int kTileWidth = 120;
constexpr int kTileHeight = 150;

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

// The badge of the file type; 0 for another type.
int BadgeOf(const std::u16string& extension) {
  const std::u16string lower = Lower(extension);
  if (lower == u".pdf") return 1137;
  if (lower == u".tvf") return 1136;
  if (lower == u".txt") return 1138;
  if (lower == u".epub") return 1135;
  return 0;
}

}  // namespace

int CThumbBookCWnd::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreBookItemWnd::OnCreate(cs) == -1) return -1;
  if (tooltip_.Create(this)) {
    tooltip_.Activate(TRUE);
    tooltip_.AddTool(this, u"");
  }
  return 0;
}

void CThumbBookCWnd::SetBook(CLocalBookInfo* book) {
  CStoreBookItemWnd::SetBook(book);
  if (!book) return;
  if (const int badge = BadgeOf(book->GetExtension())) badge_ = badge;
  if (tooltip_.m_hWnd) tooltip_.UpdateTipText(book->GetDisplayName().c_str(), this);
}

BOOL CThumbBookCWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE && tooltip_.m_hWnd) {
    CStorePicture* band = Store_ItemPicture(kBand);
    const int b = band ? band->Height() : 0;
    RECT area{};
    GetWindowRect(&area);
    area.top += 145 - b;
    area.bottom = area.top + b - 5;
    POINT screen{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
    ::ClientToScreen(msg->hwnd, &screen);
    const bool inside = PtInRect(&area, screen) != 0;
    tooltip_.Activate(inside ? TRUE : FALSE);
    if (inside) tooltip_.RelayEvent(msg);
  }
  return CStoreBookItemWnd::PreTranslateMessage(msg);
}

void CThumbBookCWnd::OnMouseMove(UINT flags, POINT point) {
  if (edit_state_ != 0)
    if (HCURSOR cursor = Store_GetItemCursor()) SetCursor(cursor);
  CStoreBookItemWnd::OnMouseMove(flags, point);
}

void CThumbBookCWnd::OnKillFocus(FwWnd* next) {
  if (GetCapture() == m_hWnd) ReleaseCapture();
  CStoreBookItemWnd::OnKillFocus(next);
}

void CThumbBookCWnd::OnLButtonDown(UINT, POINT) {
  selected_ = !selected_;
  Invalidate(FALSE);
}

void CThumbBookCWnd::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  // A tile scrolled out of the shelf's view shows nothing: its cover is read
  // when it comes into view.
  RECT shown{};
  if (!book_ || GetClipBox(dc, &shown) == NULLREGION) {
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

  // The cover stands on the bottom edge, centred across.
  CStorePicture* cover = book_->GetCoverImage(true);
  CStorePicture* shadow = Store_ItemPicture(kShadow);
  const int shadow_width = shadow ? shadow->Width() : 0;
  int gx = cover ? static_cast<int>((width - cover->Width()) * 0.5) : 0;
  int gy = cover ? static_cast<int>((height - cover->Height()) * 0.5) : 0;
  if (gx < 0 || gx > width) gx = 0;
  if (gy < 0 || gy > height) gy = 0;
  const RECT box{gx, 2 * gy, kTileWidth - gx - shadow_width, kTileHeight};
  if (cover) cover->DrawStretched(memory, box);
  if (shadow)
    shadow->DrawStretched(memory, RECT{box.right, 2 * gy, box.right + shadow_width, kTileHeight});
  if (CStorePicture* badge = badge_ ? Store_ItemPicture(badge_) : nullptr)
    badge->Draw(memory, gx + 5, 2 * gy);
  CStorePicture* check = Store_ItemPicture(kCheck);
  if (edit_state_ != 0 && selected_ && check)
    check->Draw(memory, (kTileWidth - check->Width()) / 2, (kTileHeight - check->Height()) / 2);

  if (CStorePicture* percent = Store_ItemPicture(kPercentBadge)) {
    const int bw = percent->Width();
    const int bh = percent->Height();
    percent->Draw(memory, width - bw, 11);
    std::u16string number;
    Store_FormatWide(number, u"%d",
                     static_cast<int>(Store_LeadingNumber(book_->GetReadingProgress())));
    HFONT big = Store_GetFont(20, true, false);
    HFONT small = Store_GetFont(14, true, false);
    const SIZE n = Store_MeasureText(memory, number, big);
    const SIZE p = Store_MeasureText(memory, u"%", small);
    const int x = static_cast<int>((bw - n.cx) * 0.5 + (width - bw) - 4);
    const int y = static_cast<int>((bh - n.cy) * 0.5 + 12);
    Store_DrawItemText(memory, number, RECT{x, y, x + n.cx + 1, y + n.cy}, big, RGB(0, 0, 0),
                       DT_SINGLELINE | DT_NOCLIP);
    const int py = y + n.cy - p.cy - 1;
    Store_DrawItemText(memory, u"%", RECT{x + n.cx, py, x + n.cx + p.cx + 1, py + p.cy}, small,
                       RGB(0, 0, 0), DT_SINGLELINE | DT_NOCLIP);
  }

  if (CStorePicture* band = Store_ItemPicture(kBand)) {
    const int b = band->Height();
    band->DrawStretched(memory, RECT{0, 145 - b, 118, 145});
    HFONT font = Store_GetFont(14, false, false);
    const std::u16string title = book_->GetDisplayName();
    const int t = Store_MeasureText(memory, title, font).cy;
    const int top = 141 - b + (b - t) / 2;
    Store_DrawItemText(memory, title, RECT{0, top, 117, top + t + 3}, font, RGB(255, 255, 255),
                       DT_CENTER | DT_END_ELLIPSIS | DT_SINGLELINE);
  }
  if (edit_state_ != 0 && !selected_)
    if (CStorePicture* veil = Store_ItemPicture(kVeil))
      veil->DrawStretched(memory, RECT{0, 0, kTileWidth, kTileHeight});
  Store_PaintTouchButtons(m_hWnd, dc, memory);
  buffer.CopyTo(dc);
  EndPaint(m_hWnd, &ps);
}
