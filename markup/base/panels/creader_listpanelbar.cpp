#include "markup/base/panels/creader_listpanelbar.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "markup/base/panels/creader_listpanelview.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace list_panel_detail {

constexpr int kHeaderTextMax = 255;
constexpr int kHeaderPoints = 9;
constexpr UINT kHeaderTextFormat = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

// The theme's colour behind the strip and the header.
COLORREF PanelThemeColour() { return GetSysColor(COLOR_BTNFACE); }

}  // namespace list_panel_detail

void Reader_ListPanelFinishEditing(CReader_App* app) {
  if (!app) return;
  if (IReader_Document* document = app->GetActiveDocument()) document->KillFocus();
}

BOOL CReader_ListPanelToolStrip::OnEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  HBRUSH brush = CreateSolidBrush(list_panel_detail::PanelThemeColour());
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  return TRUE;
}

LRESULT CReader_ListPanelHeader::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    Paint(dc);
    EndPaint(m_hWnd, &paint);
    return 0;
  }
  if (message == WM_ERASEBKGND) return TRUE;
  return FwHeaderCtrl::WindowProc(message, wParam, lParam);
}

void CReader_ListPanelHeader::Paint(HDC dc) {
  using namespace list_panel_detail;
  RECT client{};
  GetClientRect(&client);
  HBRUSH back = CreateSolidBrush(PanelThemeColour());
  FillRect(dc, &client, back);
  DeleteObject(back);

  HPEN pen = CreatePen(PS_SOLID, 1, kLineColour);
  const int height = -(kHeaderPoints * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
  HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);

  MoveToEx(dc, client.left, client.top, nullptr);
  LineTo(dc, client.right, client.top);
  MoveToEx(dc, client.left, client.bottom - 1, nullptr);
  LineTo(dc, client.right, client.bottom - 1);

  const int count = static_cast<int>(SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT item{};
    if (!SendMessageW(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(&item))) {
      continue;
    }
    OffsetRect(&item, 0, kItemDrop);
    MoveToEx(dc, item.right, client.top, nullptr);
    LineTo(dc, item.right, item.bottom);
    char16_t text[kHeaderTextMax + 1] = {};
    HDITEMW info{};
    info.mask = HDI_TEXT;
    info.pszText = text;
    info.cchTextMax = kHeaderTextMax;
    if (SendMessageW(m_hWnd, HDM_GETITEMW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&info))) {
      DrawTextW(dc, text, -1, &item, kHeaderTextFormat);
    }
  }
  SelectObject(dc, old_pen);
  if (old_font) SelectObject(dc, old_font);
  DeleteObject(pen);
  if (font) DeleteObject(font);
}

LRESULT CReader_ListPanelButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    const LRESULT result = CReader_ImageButton::WindowProc(message, wParam, lParam);
    Reader_ListPanelFinishEditing(app_);
    return result;
  }
  if (message == WM_LBUTTONUP && click_) {
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT client{};
    GetClientRect(&client);
    const bool inside = PtInRect(&client, point) != FALSE;
    const LRESULT result = CReader_ImageButton::WindowProc(message, wParam, lParam);
    if (inside) click_(app_);
    return result;
  }
  return CReader_ImageButton::WindowProc(message, wParam, lParam);
}

CReader_ListPanelBar::CReader_ListPanelBar(CReader_ListPanelView* view, CReader_App* app)
    : view_(view), list_(app), app_(app) {}

CReader_ListPanelBar::~CReader_ListPanelBar() {
  if (m_hWnd) DestroyWindow();
}

int CReader_ListPanelBar::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  RECT empty{};
  if (!strip_) {
    strip_ = std::make_unique<CReader_ListPanelToolStrip>(view_, app_);
    if (!strip_->CreateEx(0, nullptr, u"ListPanel Toolbar Wnd", WS_CHILD | WS_VISIBLE, empty,
                          m_hWnd, kListPanelToolStripId)) {
      return -1;
    }
  }
  if (!list_.Create(kListPanelListStyle, empty, this, kListPanelListId)) return -1;
  list_.SetBkColor(GetSysColor(COLOR_WINDOW));
  list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  HWND header = reinterpret_cast<HWND>(list_.SendMessage(LVM_GETHEADER, 0, 0));
  if (header) list_.Header().SubclassWindow(header);
  return 0;
}

void CReader_ListPanelBar::Layout() {
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  const int strip = view_->GetToolStripHeight();
  const int width = client.right - client.left;
  if (strip_ && strip_->m_hWnd) {
    ::MoveWindow(strip_->m_hWnd, client.left, client.top, width, strip, TRUE);
  }
  if (list_.m_hWnd) {
    const int top = client.top + strip;
    ::MoveWindow(list_.m_hWnd, client.left, top, width, std::max<int>(0, client.bottom - top),
                 TRUE);
  }
}

void CReader_ListPanelBar::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  Layout();
}

void CReader_ListPanelBar::OnShowWindow(BOOL show, UINT status) {
  FwWnd::OnShowWindow(show, status);
  if (!show) return;
  Layout();
  if (strip_ && strip_->m_hWnd) strip_->ShowWindow(SW_SHOW);
  if (list_.m_hWnd) list_.ShowWindow(SW_SHOW);
}

CReader_ListPanelRow* CReader_ListPanelBar::RowOf(int item) const {
  if (item < 0 || !list_.m_hWnd) return nullptr;
  return reinterpret_cast<CReader_ListPanelRow*>(list_.GetItemData(item));
}

BOOL CReader_ListPanelBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->idFrom != kListPanelListId || header->hwndFrom != list_.m_hWnd) {
    return FwWnd::OnNotify(wParam, lParam, result);
  }
  const bool report = callbacks_ && callbacks_enabled_;
  switch (header->code) {
    case NM_CLICK: {
      Reader_ListPanelFinishEditing(app_);
      const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      if (activate->iItem < 0) {
        selected_row_ = nullptr;
        list_.SetItemState(-1, 0, LVIS_FOCUSED);
        if (report) callbacks_->SelectionChanged(nullptr);
      } else {
        selected_row_ = RowOf(activate->iItem);
        if (report) callbacks_->SelectionChanged(selected_row_);
      }
      break;
    }
    case NM_DBLCLK: {
      const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      if (activate->iItem >= 0) {
        selected_row_ = RowOf(activate->iItem);
        if (report) callbacks_->RowActivated(selected_row_);
      }
      break;
    }
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
      if ((change->uNewState & LVIS_SELECTED) && list_.GetItemCount() > 0) {
        selected_row_ = RowOf(change->iItem);
        if (report) callbacks_->ItemChanged(selected_row_);
      } else {
        selected_row_ = nullptr;
        if (report) callbacks_->ItemChanged(nullptr);
      }
      break;
    }
    default:
      return FwWnd::OnNotify(wParam, lParam, result);
  }
  if (result) *result = 0;
  return TRUE;
}

void CReader_ListPanelBar::DeleteListItem(int index) {
  if (!list_.m_hWnd) return;
  const int count = list_.GetItemCount();
  if (index < 0) index = list_.GetNextItem(-1, LVNI_SELECTED);
  if (index < 0 || index >= count) return;
  const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
  if (index == count - 1 && index != 0) {
    list_.SetItemState(index - 1, both, both);
    list_.EnsureVisible(index - 1, FALSE);
  } else if (count < 2) {
    list_.SetSelectionMark(-1);
  } else {
    list_.SetItemState(index + 1, both, both);
    list_.EnsureVisible(index + 1, FALSE);
  }
  list_.DeleteItem(index);
}
