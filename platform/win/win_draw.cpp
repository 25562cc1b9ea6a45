// DrawEdge and DrawFrameControl: the classic 3-D edges and the glyphs of
// caption buttons, scroll arrows, check boxes and radio buttons, from
// system colours.
#include <algorithm>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace plat {
namespace win_detail {
// The menu glyphs (DFCS_MENU*), in a colour.
void DrawMenuGlyph(HDC dc, const RECT& r, UINT kind, COLORREF color);
namespace draw_detail {

void Line(HDC dc, int x, int y, int w, int h, int color) {
  RECT r{x, y, x + w, y + h};
  FillRect(dc, &r, GetSysColorBrush(color));
}

// One ring of an edge: top and left in `light`, bottom and right in
// `dark`, along the sides asked for.
void Ring(HDC dc, const RECT& r, UINT sides, int light, int dark) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  if (sides & BF_TOP) Line(dc, r.left, r.top, w, 1, light);
  if (sides & BF_LEFT) Line(dc, r.left, r.top, 1, h, light);
  if (sides & BF_BOTTOM) Line(dc, r.left, r.bottom - 1, w, 1, dark);
  if (sides & BF_RIGHT) Line(dc, r.right - 1, r.top, 1, h, dark);
}

void Shrink(RECT* r, UINT sides) {
  if (sides & BF_LEFT) ++r->left;
  if (sides & BF_TOP) ++r->top;
  if (sides & BF_RIGHT) --r->right;
  if (sides & BF_BOTTOM) --r->bottom;
}

// A filled polygon in a system colour.
void Shape(HDC dc, const POINT* points, int count, int color) {
  HBRUSH brush = GetSysColorBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(color));
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  Polygon(dc, points, count);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

void Cross(HDC dc, const RECT& r, int color) {
  const int s = std::min(r.right - r.left, r.bottom - r.top) / 2 - 1;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = -s / 2; i <= s / 2; ++i) {
    Line(dc, cx + i - 1, cy + i, 2, 1, color);
    Line(dc, cx + i - 1, cy - i, 2, 1, color);
  }
}

}  // namespace draw_detail
}  // namespace win_detail
}  // namespace plat

using namespace plat::win_detail::draw_detail;

extern "C" {

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!dc || !rect) return FALSE;
  RECT r = *rect;
  const UINT sides = flags & BF_RECT;
  const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (flags & BF_MONO) {
    if (outer || inner) {
      Ring(dc, r, sides, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
      Shrink(&r, sides);
    }
  } else if (flags & BF_FLAT) {
    if (outer) {
      Ring(dc, r, sides, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
      Shrink(&r, sides);
    }
    if (inner) {
      Ring(dc, r, sides, COLOR_BTNFACE, COLOR_BTNFACE);
      Shrink(&r, sides);
    }
  } else {
    if (outer) {
      const bool raised = outer & BDR_RAISEDOUTER;
      // Soft edges light the outer ring with the brighter highlight.
      const int light =
          raised ? ((flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT) : COLOR_BTNSHADOW;
      Ring(dc, r, sides, light, raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
      Shrink(&r, sides);
    }
    if (inner) {
      const bool raised = inner & BDR_RAISEDINNER;
      const int light =
          raised ? ((flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT) : COLOR_3DDKSHADOW;
      Ring(dc, r, sides, light, raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
      Shrink(&r, sides);
    }
  }
  if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top) {
    FillRect(dc, &r, GetSysColorBrush((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  }
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (!dc || !rect) return FALSE;
  RECT r = *rect;
  const int ink = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
  const UINT kind = state & 0x00FF;
  const UINT edge =
      (state & (DFCS_PUSHED | DFCS_CHECKED)) && type != DFC_BUTTON ? EDGE_SUNKEN : EDGE_RAISED;
  const UINT look = (state & DFCS_FLAT) ? BF_FLAT : (state & DFCS_MONO) ? BF_MONO : 0;
  switch (type) {
    case DFC_CAPTION:
    case DFC_SCROLL: {
      if (type == DFC_SCROLL && kind == DFCS_SCROLLSIZEGRIP) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        for (int i = 3; i < std::min(r.right - r.left, r.bottom - r.top); i += 4) {
          for (int j = 0; j < i; ++j) {
            Line(dc, r.right - i + j, r.bottom - 1 - j, 1, 1, COLOR_BTNSHADOW);
          }
        }
        return TRUE;
      }
      DrawEdge(dc, &r, edge, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_SOFT | look);
      if (state & DFCS_PUSHED) OffsetRect(&r, 1, 1);
      const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
      const int s = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
      if (type == DFC_CAPTION) {
        switch (kind) {
          case DFCS_CAPTIONCLOSE:
            Cross(dc, r, ink);
            break;
          case DFCS_CAPTIONMIN:
            Line(dc, cx - s, cy + s - 1, 2 * s, 2, ink);
            break;
          case DFCS_CAPTIONMAX:
            Line(dc, cx - s, cy - s, 2 * s, 2, ink);
            Line(dc, cx - s, cy - s, 1, 2 * s, ink);
            Line(dc, cx + s - 1, cy - s, 1, 2 * s, ink);
            Line(dc, cx - s, cy + s - 1, 2 * s, 1, ink);
            break;
          case DFCS_CAPTIONRESTORE:
            Line(dc, cx - s + 2, cy - s, 2 * s - 2, 2, ink);
            Line(dc, cx - s, cy - s + 3, 2 * s - 2, 2, ink);
            Line(dc, cx - s, cy - s + 3, 1, 2 * s - 3, ink);
            Line(dc, cx + s - 3, cy - s + 3, 1, 2 * s - 3, ink);
            Line(dc, cx - s, cy + s - 1, 2 * s - 2, 1, ink);
            break;
          case DFCS_CAPTIONHELP:
            Line(dc, cx - 1, cy + s - 2, 2, 2, ink);
            Line(dc, cx - 1, cy - s, 2, s, ink);
            break;
        }
      } else {
        POINT tri[3];
        switch (kind) {
          case DFCS_SCROLLUP:
            tri[0] = {cx - s, cy + s / 2};
            tri[1] = {cx + s, cy + s / 2};
            tri[2] = {cx, cy - s / 2};
            break;
          case DFCS_SCROLLLEFT:
            tri[0] = {cx + s / 2, cy - s};
            tri[1] = {cx + s / 2, cy + s};
            tri[2] = {cx - s / 2, cy};
            break;
          case DFCS_SCROLLRIGHT:
            tri[0] = {cx - s / 2, cy - s};
            tri[1] = {cx - s / 2, cy + s};
            tri[2] = {cx + s / 2, cy};
            break;
          default:  // down and the combo box's arrow
            tri[0] = {cx - s, cy - s / 2};
            tri[1] = {cx + s, cy - s / 2};
            tri[2] = {cx, cy + s / 2};
            break;
        }
        Shape(dc, tri, 3, ink);
      }
      break;
    }
    case DFC_BUTTON: {
      if (kind & DFCS_BUTTONPUSH) {
        DrawEdge(
            dc, &r, (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED,
            BF_RECT | BF_MIDDLE | BF_SOFT | look | ((state & DFCS_ADJUSTRECT) ? BF_ADJUST : 0));
        if (state & DFCS_ADJUSTRECT) *rect = r;
        return TRUE;
      }
      const int size = std::min(r.right - r.left, r.bottom - r.top);
      RECT box{r.left, r.top, r.left + size, r.top + size};
      const int face = (state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW;
      if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
        HGDIOBJ old_brush = SelectObject(dc, GetSysColorBrush(face));
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ old_pen = SelectObject(dc, pen);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (state & DFCS_CHECKED) {
          SelectObject(dc, GetSysColorBrush(ink));
          const int q = size / 4 + 1;
          Ellipse(dc, box.left + q, box.top + q, box.right - q, box.bottom - q);
        }
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        DeleteObject(pen);
      } else {
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | look);
        FillRect(dc, &box, GetSysColorBrush(face));
        if (state & DFCS_CHECKED) {
          // The tick: a short stroke down and a long one up, 3 pixels thick.
          const int w = box.right - box.left;
          const int x0 = box.left + w / 5, y0 = box.top + w / 2;
          for (int i = 0; i < w / 4; ++i) Line(dc, x0 + i, y0 + i - 1, 1, 3, ink);
          for (int i = 0; i < w / 2; ++i) Line(dc, x0 + w / 4 + i, y0 + w / 4 - i - 2, 1, 3, ink);
        }
      }
      break;
    }
    case DFC_MENU:
      // A mask as Win32 draws it: the glyph in black on white.
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      plat::win_detail::DrawMenuGlyph(dc, r, kind, RGB(0, 0, 0));
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (state & DFCS_ADJUSTRECT) *rect = r;
  return TRUE;
}

}  // extern "C"
