#include "dialogs/reader_listpaint.h"

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"

void Reader_FillListRect(HDC dc, const RECT& rect, COLORREF color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

void Reader_PaintListSelection(HDC dc, const RECT& row) {
  HBRUSH brush = ::CreateSolidBrush(kReaderListSelection);
  ::FrameRect(dc, &row, brush);
  const RECT inside{row.left + 1, row.top + 1, row.right - 1, row.bottom - 1};
  if (inside.right > inside.left && inside.bottom > inside.top) ::FillRect(dc, &inside, brush);
  ::DeleteObject(brush);
}

void Reader_PaintListStrip(HDC dc, const RECT& rect, COLORREF strip, COLORREF body) {
  const LONG split = rect.left + kReaderListStripWidth < rect.right
                         ? rect.left + kReaderListStripWidth
                         : rect.right;
  Reader_FillListRect(dc, {rect.left, rect.top, split, rect.bottom}, strip);
  Reader_FillListRect(dc, {split, rect.top, rect.right, rect.bottom}, body);
}
