#include "dialogs/creader_preflistbox.h"

#include "dialogs/reader_listpaint.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

const FwRuntimeClass CReader_PrefListBox::kClass =
    FwRuntimeClassOf<CReader_PrefListBox, FwListBox>("CReader_PrefListBox");

void CReader_PrefListBox::PreSubclassWindow() {
  // The template's list measured its rows before it was attached.
  ::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, 0, kRowHeight);
}

void CReader_PrefListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = kRowHeight;
}

void CReader_PrefListBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || static_cast<int>(item->itemID) < 0) return;
  CKL_WideString text;
  GetText(static_cast<int>(item->itemID), text);
  COLORREF fill = kReaderListWhite;
  if (item->itemState & ODS_SELECTED) fill = focused_ ? kFocusedSelection : kUnfocusedSelection;
  Reader_FillListRect(item->hDC, item->rcItem, fill);
  RECT rect = item->rcItem;
  rect.left += 8;
  const int mode = ::SetBkMode(item->hDC, TRANSPARENT);
  ::DrawTextW(item->hDC, static_cast<const char16_t*>(text), text.GetLength(), &rect,
              DT_SINGLELINE | DT_VCENTER);
  ::SetBkMode(item->hDC, mode);
}

HBRUSH CReader_PrefListBox::CtlColor(HDC, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CReader_PrefListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      Reader_FillListRect(reinterpret_cast<HDC>(wParam), client, kReaderListWhite);
      return 1;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selected row changes colour with the focus.
      focused_ = message == WM_SETFOCUS;
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_LEFT || wParam == VK_RIGHT) return 0;
      break;
    default:
      break;
  }
  return FwListBox::WindowProc(message, wParam, lParam);
}
