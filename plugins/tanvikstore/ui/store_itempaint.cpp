#include "plugins/tanvikstore/ui/store_itempaint.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/ui/store_buffer.h"

CStorePicture* Store_ItemPicture(int number) { return Store_LoadPngResource(u"PNG", number); }

void Store_DrawOutline(HDC dc, int x, int y, int width, int height, COLORREF colour) {
  Store_FillSolid(dc, RECT{x, y, x + width, y + 1}, colour);
  Store_FillSolid(dc, RECT{x, y + height - 1, x + width, y + height}, colour);
  Store_FillSolid(dc, RECT{x, y, x + 1, y + height}, colour);
  Store_FillSolid(dc, RECT{x + width - 1, y, x + width, y + height}, colour);
}

void Store_DrawItemText(HDC dc, const std::u16string& text, RECT rect, HFONT font, COLORREF colour,
                        UINT format) {
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  SelectObject(dc, old);
}

SIZE Store_MeasureText(HDC dc, const std::u16string& text, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  const std::u16string measured = text.empty() ? std::u16string(u"A") : text;
  GetTextExtentPoint32W(dc, measured.c_str(), static_cast<int>(measured.size()), &size);
  if (text.empty()) size.cx = 0;
  SelectObject(dc, old);
  return size;
}
