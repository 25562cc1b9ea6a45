// Drawing steps the book rows and tiles share.
#ifndef PLUGINS_TANVIKSTORE_UI_STORE_ITEMPAINT_H_
#define PLUGINS_TANVIKSTORE_UI_STORE_ITEMPAINT_H_

#include <string>

#include "platform/system/win_types.h"

class CStorePicture;

// The picture of the cache, or null when the resource is missing.
CStorePicture* Store_ItemPicture(int number);
// A one-pixel outline of the rectangle (x, y, width, height).
void Store_DrawOutline(HDC dc, int x, int y, int width, int height, COLORREF colour);
// The text in the font, colour and format into the rectangle (transparent).
void Store_DrawItemText(HDC dc, const std::u16string& text, RECT rect, HFONT font, COLORREF colour,
                        UINT format);
// The size of the text's single line in the font.
SIZE Store_MeasureText(HDC dc, const std::u16string& text, HFONT font);

#endif  // PLUGINS_TANVIKSTORE_UI_STORE_ITEMPAINT_H_
