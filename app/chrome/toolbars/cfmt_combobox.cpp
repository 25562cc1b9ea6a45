#include "app/chrome/toolbars/cfmt_combobox.h"

#include <string>

#include "app/chrome/chrome_runtime_class.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"

READER_RUNTIME_CLASS(CFMT_ComboBox, FwComboBox);

void CFMT_ComboBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC || !m_hWnd) return;
  if (SendMessage(CB_GETCOUNT, 0, 0) <= 0) return;
  HDC dc = item->hDC;
  const int saved = SaveDC(dc);
  const RECT rect = item->rcItem;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  if (item->itemData == kFmtComboSeparator) {
    const int y = rect.top + metrics.tmHeight / 2;
    MoveToEx(dc, rect.left + 2, y, nullptr);
    LineTo(dc, rect.right - 2, y);
    RestoreDC(dc, saved);
    return;
  }
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : kFmtComboItemBack);
  if (selected) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  SetBkMode(dc, TRANSPARENT);
  FillRect(dc, &rect, brush);

  std::u16string text;
  const auto index = static_cast<WPARAM>(item->itemID);
  const LRESULT length =
      item->itemID == static_cast<UINT>(-1) ? CB_ERR : SendMessage(CB_GETLBTEXTLEN, index, 0);
  if (length > 0) {
    text.assign(static_cast<size_t>(length) + 1, u'\0');
    const LRESULT got = SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  const int height = static_cast<int>(SendMessage(CB_GETITEMHEIGHT, 0, 0));
  TextOutW(dc, rect.left + 5, rect.top + (height - metrics.tmHeight) / 2, text.c_str(),
           static_cast<int>(text.size()));
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
  DeleteObject(brush);
  RestoreDC(dc, saved);
}
