#include "media/core/media_drawing.h"

#include <algorithm>

#include "app/objects/document/creader_pageview.h"
#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"

void Media_DrawDragRect(CReader_PageView* page_view, const KL_RECT* previous, const KL_RECT& rect) {
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  if (!window) return;
  HDC handle = GetDC(window);
  if (!handle) return;
  FwDC dc;
  dc.Attach(handle);
  const RECT next{rect.left, rect.top, rect.right, rect.bottom};
  RECT last{};
  if (previous) last = RECT{previous->left, previous->top, previous->right, previous->bottom};
  dc.DrawDragRect(&next, SIZE{1, 1}, previous ? &last : nullptr, SIZE{1, 1});
  dc.Detach();
  ReleaseDC(window, handle);
}

void Media_ClipRectToView(CReader_PageView* page_view, int32_t& left, int32_t& top, int32_t& right,
                          int32_t& bottom) {
  if (!page_view) return;
  KL_RECT page{};
  page_view->GetPageRect(&page);
  left = std::max(left, page.left);
  top = std::max(top, page.top);
  right = std::min(right, page.right);
  bottom = std::min(bottom, page.bottom);
}

void Media_DrawRect(HDC dc, const KL_RECT& rect, COLORREF color, bool fill, int32_t pen_width) {
  if (!dc) return;
  if (fill) {
    HBRUSH brush = CreateSolidBrush(color);
    const RECT area{rect.left, rect.top, rect.right, rect.bottom};
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    return;
  }
  HPEN pen = CreatePen(PS_SOLID, pen_width, color);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}
