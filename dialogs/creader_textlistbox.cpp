#include "dialogs/creader_textlistbox.h"

#include "dialogs/reader_listpaint.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

const FwRuntimeClass CReader_TextListBox::kClass =
    FwRuntimeClassOf<CReader_TextListBox, FwListBox>("CReader_TextListBox");

void CReader_TextListBox::PreSubclassWindow() {
  // The template's list measured its rows before it was attached.
  ::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, 0, kRowHeight);
}

void CReader_TextListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = kRowHeight;
}

void CReader_TextListBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || static_cast<int>(item->itemID) < 0) return;
  CKL_WideString text;
  GetText(static_cast<int>(item->itemID), text);
  if (item->itemState & ODS_SELECTED)
    Reader_PaintListSelection(item->hDC, item->rcItem);
  else
    Reader_FillListRect(item->hDC, item->rcItem, kReaderListWhite);
  RECT rect = item->rcItem;
  rect.left += 8;
  const int mode = ::SetBkMode(item->hDC, TRANSPARENT);
  ::DrawTextW(item->hDC, static_cast<const char16_t*>(text), text.GetLength(), &rect,
              DT_SINGLELINE | DT_VCENTER);
  ::SetBkMode(item->hDC, mode);
}

HBRUSH CReader_TextListBox::CtlColor(HDC, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CReader_TextListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    Reader_FillListRect(reinterpret_cast<HDC>(wParam), client, kReaderListWhite);
    return 1;
  }
  return FwListBox::WindowProc(message, wParam, lParam);
}
