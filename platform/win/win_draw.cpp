// DrawEdge and DrawFrameControl: the classic 3-D edges and the glyphs of
// caption buttons, scroll arrows, check boxes and radio buttons, from
// system colours.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_kernel.h"
#include "platform/win/internal/fill_list.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace plat {
namespace win_detail {
// The menu glyphs (DFCS_MENU*), in a colour.
void DrawMenuGlyph(HDC dc, const RECT& r, UINT kind, COLORREF color);
namespace draw_detail {

// One ring of an edge: top and left in `light`, bottom and right in
// `dark`, along the sides asked for.
void Ring(FillList& f, const RECT& r, UINT sides, int light, int dark) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  if (sides & BF_TOP) f.Add(r.left, r.top, w, 1, light);
  if (sides & BF_LEFT) f.Add(r.left, r.top, 1, h, light);
  if (sides & BF_BOTTOM) f.Add(r.left, r.bottom - 1, w, 1, dark);
  if (sides & BF_RIGHT) f.Add(r.right - 1, r.top, 1, h, dark);
}

void Shrink(RECT* r, UINT sides) {
  if (sides & BF_LEFT) ++r->left;
  if (sides & BF_TOP) ++r->top;
  if (sides & BF_RIGHT) --r->right;
  if (sides & BF_BOTTOM) --r->bottom;
}

// The scroll arrow: a triangle in one colour, with exactly the pixels a
// polygon of these corners in a one-pixel pen and a brush of that colour
// gets, but drawn as a few runs per row instead of through the general
// polygon fill (the scroll bars redraw their arrows on every scroll).
// Each row is the fill's run (pixel centres inside the triangle) joined
// with the outline's pixels on that row; the outline follows the pen's
// rule (one pixel per step of the major axis, the minor coordinate rounded
// with ties toward the smaller value, each side's end point left to the
// next side), which can leave a gap of one pixel inside a side.
void ScrollArrow(FillList& f, const POINT (&tri)[3], int color) {
  int top = tri[0].y, bottom = tri[0].y;
  for (const POINT& p : tri) {
    top = std::min<int>(top, p.y);
    bottom = std::max<int>(bottom, p.y);
  }
  // At most one run from the fill and one from each side on a row.
  struct Run {
    int lo, hi;  // [lo, hi)
  };
  struct Row {
    int n = 0;
    Run runs[4];
    void Add(int lo, int hi) {
      for (int i = 0; i < n; ++i) {
        if (lo <= runs[i].hi && runs[i].lo <= hi) {
          lo = std::min(lo, runs[i].lo);
          hi = std::max(hi, runs[i].hi);
          runs[i--] = runs[--n];
        }
      }
      runs[n++] = Run{lo, hi};
    }
  };
  std::vector<Row> rows(static_cast<size_t>(bottom - top) + 1);
  auto pixel = [&](int64_t x, int64_t y) {
    rows[static_cast<size_t>(y - top)].Add(static_cast<int>(x), static_cast<int>(x) + 1);
  };
  // ceil(num / den) for den > 0.
  auto ceil_div = [](int64_t num, int64_t den) {
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
  };
  for (int k = 0; k < 3; ++k) {
    const POINT a = tri[k], b = tri[(k + 1) % 3];
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t steps = std::max(adx, ady);
    for (int64_t i = 0; i < steps; ++i) {
      if (adx >= ady) {
        pixel(a.x + (dx > 0 ? i : -i), a.y + ceil_div(2 * i * dy - adx, 2 * adx));
      } else {
        pixel(a.x + ceil_div(2 * i * dx - ady, 2 * ady), a.y + (dy > 0 ? i : -i));
      }
    }
  }
  // The fill samples each pixel at its centre: row y is inside between the
  // two slanted sides at y + 1/2, a pixel x where x + 1/2 lies in [left,
  // right), so from ceil(left - 1/2) to ceil(right - 1/2).
  for (int y = top; y < bottom; ++y) {
    int64_t lo = 0, hi = 0;
    int found = 0;
    for (int k = 0; k < 3; ++k) {
      POINT a = tri[k], b = tri[(k + 1) % 3];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      if (y < a.y || y >= b.y) continue;
      const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
      // x - 1/2 at the sample row, over 2 dy.
      const int64_t x = ceil_div((2 * int64_t{a.x} - 1) * dy + (2 * (y - a.y) + 1) * dx, 2 * dy);
      if (found++ == 0) {
        lo = hi = x;
      } else {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    if (found == 2 && lo < hi)
      rows[static_cast<size_t>(y - top)].Add(static_cast<int>(lo), static_cast<int>(hi));
  }
  for (size_t j = 0; j < rows.size(); ++j) {
    for (int i = 0; i < rows[j].n; ++i) {
      const Run& run = rows[j].runs[i];
      f.Add(run.lo, top + static_cast<int>(j), run.hi - run.lo, 1, color);
    }
  }
}

void Cross(FillList& f, const RECT& r, int color) {
  const int s = std::min(r.right - r.left, r.bottom - r.top) / 2 - 1;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = -s / 2; i <= s / 2; ++i) {
    f.Add(cx + i - 1, cy + i, 2, 1, color);
    f.Add(cx + i - 1, cy - i, 2, 1, color);
  }
}

// DrawStateW's item: its size and how to draw it at (0, 0) of a DC.
struct StateItem {
  UINT kind;
  DRAWSTATEPROC proc;
  LPARAM data;
  WPARAM wdata;
  UINT flags;
  int cx, cy;
};

UINT TextFormat(const StateItem& item) {
  UINT format = DT_SINGLELINE | DT_TOP | DT_LEFT;
  if (item.kind == DST_TEXT) format |= DT_NOPREFIX;
  if (item.flags & DSS_HIDEPREFIX) format |= DT_HIDEPREFIX;
  if (item.flags & DSS_PREFIXONLY) format |= DT_PREFIXONLY;
  if (item.flags & DSS_RIGHT) format = (format & ~DT_LEFT) | DT_RIGHT;
  return format;
}

bool MeasureItem(HDC dc, StateItem* item) {
  int w = 0, h = 0;
  switch (item->kind) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(item->data);
      if (!text) return false;
      RECT r{0, 0, 0, 0};
      DrawTextW(dc, text, item->wdata ? static_cast<int>(item->wdata) : -1, &r,
                TextFormat(*item) | DT_CALCRECT);
      w = r.right;
      h = r.bottom;
      break;
    }
    case DST_ICON: {
      ICONINFO info{};
      if (!GetIconInfo(reinterpret_cast<HICON>(item->data), &info)) return false;
      BITMAP bm{};
      GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
      w = bm.bmWidth;
      h = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
      break;
    }
    case DST_BITMAP: {
      BITMAP bm{};
      if (!GetObjectW(reinterpret_cast<HBITMAP>(item->data), sizeof bm, &bm)) return false;
      w = bm.bmWidth;
      h = bm.bmHeight;
      break;
    }
    case DST_COMPLEX:
      if (!item->proc) return false;
      break;
    default:
      return false;
  }
  if (!item->cx) item->cx = w;
  if (!item->cy) item->cy = h;
  return true;
}

// Draws the item with its origin at the DC's (0, 0) into a cx by cy box.
void RenderItem(HDC dc, const StateItem& item) {
  switch (item.kind) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      RECT r{0, 0, item.cx, item.cy};
      const int mode = SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, reinterpret_cast<LPCWSTR>(item.data),
                item.wdata ? static_cast<int>(item.wdata) : -1, &r, TextFormat(item));
      SetBkMode(dc, mode);
      break;
    }
    case DST_ICON:
      DrawIconEx(dc, 0, 0, reinterpret_cast<HICON>(item.data), item.cx, item.cy, 0, nullptr,
                 DI_NORMAL);
      break;
    case DST_BITMAP: {
      HDC src = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(src, reinterpret_cast<HBITMAP>(item.data));
      BitBlt(dc, 0, 0, item.cx, item.cy, src, 0, 0, SRCCOPY);
      SelectObject(src, old);
      DeleteDC(src);
      break;
    }
    default:
      item.proc(dc, item.data, item.wdata, item.cx, item.cy);
      break;
  }
}

// The item's shape: every pixel it draws differently from a white ground
// (text is drawn black for it), one flag per pixel, row by row.
std::vector<uint8_t> ItemMask(HDC dc, const StateItem& item) {
  std::vector<uint8_t> mask(static_cast<size_t>(item.cx) * item.cy, 0);
  BITMAPINFO bi{};
  bi.bmiHeader =
      BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), item.cx, -item.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    DeleteDC(mem);
    return mask;
  }
  HGDIOBJ old_bitmap = SelectObject(mem, dib);
  HGDIOBJ old_font = SelectObject(mem, GetCurrentObject(dc, OBJ_FONT));
  RECT all{0, 0, item.cx, item.cy};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(mem, RGB(0, 0, 0));
  RenderItem(mem, item);
  const auto* px = static_cast<const uint32_t*>(bits);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = (px[i] & 0xFFFFFF) != 0xFFFFFF;
  SelectObject(mem, old_font);
  SelectObject(mem, old_bitmap);
  DeleteObject(dib);
  DeleteDC(mem);
  return mask;
}

// Paints the mask's pixels (those `keep` accepts) in one colour at (x, y).
template <typename Keep>
void PaintMask(HDC dc, const std::vector<uint8_t>& mask, int cx, int cy, int x, int y,
               COLORREF color, Keep keep) {
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    DeleteDC(mem);
    return;
  }
  HGDIOBJ old = SelectObject(mem, dib);
  const COLORREF key = color ^ 0x010101;
  const uint32_t ink = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  const uint32_t ground = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
  auto* px = static_cast<uint32_t*>(bits);
  for (int j = 0; j < cy; ++j) {
    for (int i = 0; i < cx; ++i) {
      const size_t k = static_cast<size_t>(j) * cx + i;
      px[k] = mask[k] && keep(x + i, y + j) ? ink : ground;
    }
  }
  TransparentBlt(dc, x, y, cx, cy, mem, 0, 0, cx, cy, key);
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
}

COLORREF BrushColor(HBRUSH brush, int fallback) {
  LOGBRUSH lb{};
  if (brush && GetObjectW(brush, sizeof lb, &lb) && lb.lbStyle == BS_SOLID) return lb.lbColor;
  return GetSysColor(fallback);
}

}  // namespace draw_detail

using namespace draw_detail;

void FillList::Add(const RECT& r, HBRUSH brush) {
  if (count_ == static_cast<int>(std::size(fills_))) Flush();
  fills_[count_++] = BrushFill{r, brush};
}

void FillList::Add(int x, int y, int w, int h, int color) {
  Add(RECT{x, y, x + w, y + h}, GetSysColorBrush(color));
}

void FillList::Flush() {
  if (count_) FillRects(dc_, fills_, count_);
  count_ = 0;
}

void EdgeFills(FillList& f, RECT* rect, UINT edge, UINT flags) {
  RECT& r = *rect;
  const UINT sides = flags & BF_RECT;
  const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (flags & BF_MONO) {
    if (outer || inner) {
      Ring(f, r, sides, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
      Shrink(&r, sides);
    }
  } else if (flags & BF_FLAT) {
    if (outer) {
      Ring(f, r, sides, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
      Shrink(&r, sides);
    }
    if (inner) {
      Ring(f, r, sides, COLOR_BTNFACE, COLOR_BTNFACE);
      Shrink(&r, sides);
    }
  } else {
    if (outer) {
      const bool raised = outer & BDR_RAISEDOUTER;
      // Soft edges light the outer ring with the brighter highlight.
      const int light =
          raised ? ((flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT) : COLOR_BTNSHADOW;
      Ring(f, r, sides, light, raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
      Shrink(&r, sides);
    }
    if (inner) {
      const bool raised = inner & BDR_RAISEDINNER;
      const int light =
          raised ? ((flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT) : COLOR_3DDKSHADOW;
      Ring(f, r, sides, light, raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
      Shrink(&r, sides);
    }
  }
  if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top) {
    f.Add(r, GetSysColorBrush((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  }
}

void FrameButtonFills(FillList& f, RECT* rect, UINT type, UINT state) {
  RECT& r = *rect;
  const int ink = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
  const UINT kind = state & 0x00FF;
  const UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
  const UINT look = (state & DFCS_FLAT) ? BF_FLAT : (state & DFCS_MONO) ? BF_MONO : 0;
  if (type == DFC_SCROLL && kind == DFCS_SCROLLSIZEGRIP) {
    f.Add(r, GetSysColorBrush(COLOR_BTNFACE));
    for (int i = 3; i < std::min(r.right - r.left, r.bottom - r.top); i += 4) {
      for (int j = 0; j < i; ++j) f.Add(r.right - i + j, r.bottom - 1 - j, 1, 1, COLOR_BTNSHADOW);
    }
    return;
  }
  EdgeFills(f, &r, edge, BF_RECT | BF_MIDDLE | BF_SOFT | look);
  if (state & DFCS_PUSHED) OffsetRect(&r, 1, 1);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const int s = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  if (type == DFC_CAPTION) {
    switch (kind) {
      case DFCS_CAPTIONCLOSE:
        Cross(f, r, ink);
        break;
      case DFCS_CAPTIONMIN:
        f.Add(cx - s, cy + s - 1, 2 * s, 2, ink);
        break;
      case DFCS_CAPTIONMAX:
        f.Add(cx - s, cy - s, 2 * s, 2, ink);
        f.Add(cx - s, cy - s, 1, 2 * s, ink);
        f.Add(cx + s - 1, cy - s, 1, 2 * s, ink);
        f.Add(cx - s, cy + s - 1, 2 * s, 1, ink);
        break;
      case DFCS_CAPTIONRESTORE:
        f.Add(cx - s + 2, cy - s, 2 * s - 2, 2, ink);
        f.Add(cx - s, cy - s + 3, 2 * s - 2, 2, ink);
        f.Add(cx - s, cy - s + 3, 1, 2 * s - 3, ink);
        f.Add(cx + s - 3, cy - s + 3, 1, 2 * s - 3, ink);
        f.Add(cx - s, cy + s - 1, 2 * s - 2, 1, ink);
        break;
      case DFCS_CAPTIONHELP:
        f.Add(cx - 1, cy + s - 2, 2, 2, ink);
        f.Add(cx - 1, cy - s, 2, s, ink);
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
    ScrollArrow(f, tri, ink);
  }
}

}  // namespace win_detail
}  // namespace plat

using namespace plat::win_detail;
using namespace plat::win_detail::draw_detail;

extern "C" {

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!dc || !rect) return FALSE;
  RECT r = *rect;
  {
    FillList fills(dc);
    EdgeFills(fills, &r, edge, flags);
  }
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (!dc || !rect) return FALSE;
  RECT r = *rect;
  const int ink = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
  const UINT kind = state & 0x00FF;
  const UINT look = (state & DFCS_FLAT) ? BF_FLAT : (state & DFCS_MONO) ? BF_MONO : 0;
  switch (type) {
    case DFC_CAPTION:
    case DFC_SCROLL: {
      {
        FillList fills(dc);
        FrameButtonFills(fills, &r, type, state);
      }
      // The size grip leaves the rectangle as it was.
      if (type == DFC_SCROLL && kind == DFCS_SCROLLSIZEGRIP) return TRUE;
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
        // An indeterminate box shows its tick greyed on the face colour.
        const bool mixed = (kind & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
        FillList fills(dc);
        EdgeFills(fills, &box, EDGE_SUNKEN, BF_RECT | look);
        fills.Add(box, GetSysColorBrush(mixed ? COLOR_BTNFACE : face));
        if (state & DFCS_CHECKED) {
          const int mark = mixed ? COLOR_BTNSHADOW : ink;
          // The tick: a short stroke down and a long one up, 3 pixels thick.
          const int w = box.right - box.left;
          const int x0 = box.left + w / 5, y0 = box.top + w / 2;
          for (int i = 0; i < w / 4; ++i) fills.Add(x0 + i, y0 + i - 1, 1, 3, mark);
          for (int i = 0; i < w / 2; ++i) fills.Add(x0 + w / 4 + i, y0 + w / 4 - i - 2, 1, 3, mark);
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

BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wdata, int x, int y,
                int cx, int cy, UINT flags) {
  if (!dc) return FALSE;
  StateItem item{flags & 0x000F, proc, data, wdata, flags, cx, cy};
  if (!MeasureItem(dc, &item)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (item.cx <= 0 || item.cy <= 0) return TRUE;
  const UINT state = flags & (DSS_UNION | DSS_DISABLED | DSS_MONO);
  if (!state) {
    POINT old;
    OffsetViewportOrgEx(dc, x, y, &old);
    RenderItem(dc, item);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
    return TRUE;
  }
  const std::vector<uint8_t> mask = ItemMask(dc, item);
  const auto all = [](int, int) { return true; };
  if (state & DSS_DISABLED) {
    // Embossed: the shape in the highlight one pixel down and right, then in
    // the shadow in place.
    PaintMask(dc, mask, item.cx, item.cy, x + 1, y + 1, GetSysColor(COLOR_3DHILIGHT), all);
    PaintMask(dc, mask, item.cx, item.cy, x, y, GetSysColor(COLOR_3DSHADOW), all);
  } else if (state & DSS_MONO) {
    PaintMask(dc, mask, item.cx, item.cy, x, y, BrushColor(brush, COLOR_WINDOWTEXT), all);
  } else {
    // Dithered: the item, then every other pixel of its shape in the
    // highlight colour.
    POINT old;
    OffsetViewportOrgEx(dc, x, y, &old);
    RenderItem(dc, item);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
    PaintMask(dc, mask, item.cx, item.cy, x, y, GetSysColor(COLOR_HIGHLIGHT),
              [](int px, int py) { return ((px + py) & 1) == 0; });
  }
  return TRUE;
}

}  // extern "C"
