#include "tools/panels/readingbookmarks/creader_readingbookmarkitemwnd.h"

#include "app/objects/application/creader_app.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"
#include "tools/panels/readingbookmarks/ctvbm_view.h"

namespace readingbookmarkitem_detail {

constexpr COLORREF kSelectedBack = RGB(234, 234, 234);
constexpr COLORREF kTimeColour = RGB(53, 53, 53);
constexpr COLORREF kTextColour = RGB(43, 43, 43);
constexpr UINT kOneLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

}  // namespace readingbookmarkitem_detail

namespace rbmitem = readingbookmarkitem_detail;

CReader_ReadingBookmarkItemWnd::CReader_ReadingBookmarkItemWnd(CTVBM_DataView* list,
                                                               CReader_ReadingBookmark* record)
    : list_(list), record_(record) {}

CReader_ReadingBookmarkItemWnd::~CReader_ReadingBookmarkItemWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CReader_ReadingBookmarkItemWnd::CreateIn(HWND list, int id) {
  const RECT empty{0, 0, 0, 0};
  return CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, empty, list, static_cast<UINT_PTR>(id));
}

void CReader_ReadingBookmarkItemWnd::SetSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

CKL_WideString CReader_ReadingBookmarkItemWnd::ShownTime(const CKL_WideString& time) {
  int last = -1;
  for (int i = time.Find(u':'); i >= 0; i = time.Find(u':', i + 1)) last = i;
  return last < 0 ? time : time.Left(last);
}

CKL_WideString CReader_ReadingBookmarkItemWnd::PageLabel(int32_t page_index) {
  CKL_WideString label;
  label.Format(u"第%ld页书签", static_cast<long>(page_index) + 1);
  return label;
}

BOOL CReader_ReadingBookmarkItemWnd::OnEraseBkgnd(HDC) { return TRUE; }

void CReader_ReadingBookmarkItemWnd::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT rect{};
  ::GetClientRect(m_hWnd, &rect);
  HBRUSH back =
      ::CreateSolidBrush(selected_ ? rbmitem::kSelectedBack : ::GetSysColor(COLOR_WINDOW));
  ::FillRect(dc, &rect, back);
  ::DeleteObject(back);
  if (record_ && list_) {
    rect.left += 5;
    rect.right -= 5;
    const int middle = rect.top + (rect.bottom - rect.top) / 2;
    RECT upper{rect.left, rect.top, rect.right, middle};
    RECT lower{rect.left, middle, rect.right, rect.bottom};

    const CKL_WideString label = PageLabel(record_->GetLocation());
    HGDIOBJ old_font = ::SelectObject(dc, list_->GetBoldFont());
    SIZE label_size{};
    ::GetTextExtentPoint32W(dc, label, label.GetLength(), &label_size);
    const COLORREF old_colour = ::GetTextColor(dc);
    const int old_mode = ::SetBkMode(dc, TRANSPARENT);

    ::SelectObject(dc, list_->GetNormalFont());
    const CKL_WideString time = ShownTime(record_->GetCreateTime());
    ::SetTextColor(dc, rbmitem::kTimeColour);
    ::DrawTextW(dc, time, time.GetLength(), &upper, rbmitem::kOneLine);

    // The text follows the label after a tab that the font draws blank.
    RECT text_rect = lower;
    text_rect.left += label_size.cx + 10;
    const CKL_WideString& text = record_->GetContent();
    ::SetTextColor(dc, rbmitem::kTextColour);
    ::DrawTextW(dc, text, text.GetLength(), &text_rect, rbmitem::kOneLine);

    ::SelectObject(dc, list_->GetBoldFont());
    ::DrawTextW(dc, label, label.GetLength(), &lower, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    ::SetBkMode(dc, old_mode);
    ::SetTextColor(dc, old_colour);
    ::SelectObject(dc, old_font);
  }
  ::EndPaint(m_hWnd, &paint);
}

void CReader_ReadingBookmarkItemWnd::OnLButtonUp(UINT, POINT) {
  if (!list_) return;
  list_->SelectRow(this);
  list_->GoToRecord(record_);
}

void CReader_ReadingBookmarkItemWnd::OnLButtonDblClk(UINT, POINT) {
  if (!list_) return;
  list_->SelectRow(this);
  list_->RenameSelected();
}

void CReader_ReadingBookmarkItemWnd::OnRButtonUp(UINT, POINT point) {
  ::ClientToScreen(m_hWnd, &point);
  OnContextMenu(this, point);
}

void CReader_ReadingBookmarkItemWnd::OnContextMenu(FwWnd*, POINT screen) {
  if (!list_ || !list_->m_hWnd) return;
  list_->SelectRow(this);
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  ::AppendMenuW(menu, MF_STRING, kTVBMDeleteCommand, u"删除书签");
  ::AppendMenuW(menu, MF_STRING, kTVBMRenameCommand, u"重命名");
  HWND owner = list_->m_hWnd;
  CReader_App* app = list_->GetApp();
  UINT command = 0;
  if (app)
    command = app->TrackPopupMenu(menu, screen.x, screen.y, 1, owner, 0);
  else
    command = static_cast<UINT>(::TrackPopupMenu(menu, TPM_LEFTBUTTON | TPM_RETURNCMD, screen.x,
                                                 screen.y, 0, owner, nullptr));
  ::DestroyMenu(menu);
  // Posted: the delete command destroys this row, which must not happen
  // while its own message is being handled.
  if (command == kTVBMDeleteCommand || command == kTVBMRenameCommand)
    ::PostMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}
