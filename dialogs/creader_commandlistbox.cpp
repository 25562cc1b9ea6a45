#include "dialogs/creader_commandlistbox.h"

#include "dialogs/creader_favoritecommand.h"
#include "dialogs/reader_listpaint.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/win/win.h"

const FwRuntimeClass CReader_CommandListBox::kClass =
    FwRuntimeClassOf<CReader_CommandListBox, FwListBox>("CReader_CommandListBox");

void CReader_CommandListBox::PreSubclassWindow() {
  ::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, 0, kRowHeight);
}

void CReader_CommandListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = kRowHeight;
}

void CReader_CommandListBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || static_cast<int>(item->itemID) < 0) return;
  auto* command = reinterpret_cast<CReader_FavoriteCommand*>(item->itemData);
  if (!command || item->itemData == static_cast<ULONG_PTR>(LB_ERR)) return;
  const RECT& row = item->rcItem;
  if (item->itemState & ODS_SELECTED) {
    // The outermost pixel keeps what the background painted there.
    Reader_FillListRect(item->hDC, {row.left + 1, row.top + 1, row.right - 1, row.bottom - 1},
                        kReaderListSelection);
    selected_ = command;
  } else {
    Reader_PaintListStrip(item->hDC, row, kReaderCommandStrip, kReaderCommandBody);
  }
  if (command->imageIndex != -1)
    KitToolbarImages::Menu().Draw(item->hDC, command->imageIndex, {row.left + 2, row.top + 2});
  RECT text = row;
  text.left += 33;
  const int mode = ::SetBkMode(item->hDC, TRANSPARENT);
  ::DrawTextW(item->hDC, static_cast<const char16_t*>(command->caption),
              command->caption.GetLength(), &text, DT_SINGLELINE | DT_VCENTER);
  ::SetBkMode(item->hDC, mode);
}

HBRUSH CReader_CommandListBox::CtlColor(HDC, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CReader_CommandListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    Reader_PaintListStrip(reinterpret_cast<HDC>(wParam), client, kReaderCommandStrip,
                          kReaderCommandBody);
    return 1;
  }
  return FwListBox::WindowProc(message, wParam, lParam);
}
