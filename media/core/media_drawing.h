// Drawing on a page view's window while a media annotation is dragged or
// framed.
#ifndef MEDIA_CORE_MEDIA_DRAWING_H_
#define MEDIA_CORE_MEDIA_DRAWING_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CReader_PageView;

// Draws rect as a 1-pixel inverted frame on the page view's window and
// erases the frame of previous (null: none) drawn before.
void Media_DrawDragRect(CReader_PageView* page_view, const KL_RECT* previous, const KL_RECT& rect);
// The rectangle cut to the page view's page rectangle: left and top raised
// to it, right and bottom lowered to it; unchanged without a page view.
void Media_ClipRectToView(CReader_PageView* page_view, int32_t& left, int32_t& top, int32_t& right,
                          int32_t& bottom);
// Fills rect with the colour, or draws its outline with a solid pen of the
// width; the DC's pen and brush are as before afterwards.
void Media_DrawRect(HDC dc, const KL_RECT& rect, COLORREF color, bool fill, int32_t pen_width);

#endif  // MEDIA_CORE_MEDIA_DRAWING_H_
