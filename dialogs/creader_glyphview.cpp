#include "dialogs/creader_glyphview.h"

#include <algorithm>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

const FwRuntimeClass CReader_GlyphView::kClass =
    FwRuntimeClassOf<CReader_GlyphView, FwWnd>("CReader_GlyphView");

namespace creader_glyphview {

constexpr int32_t kLabelX = 47;
constexpr int32_t kIndexX = 7;
constexpr int32_t kTextY = 60;

void FillWhite(HDC dc, const RECT& rect) {
  HBRUSH white = ::CreateSolidBrush(0x00FFFFFF);
  ::FillRect(dc, &rect, white);
  ::DeleteObject(white);
}

void DrawOutline(HDC dc, const CReader_GlyphSet::Glyph& glyph, int32_t dy, COLORREF colour) {
  if (glyph.contours.empty()) return;
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HBRUSH brush = ::CreateSolidBrush(colour);
  HGDIOBJ old_pen = ::SelectObject(dc, pen);
  HGDIOBJ old_brush = ::SelectObject(dc, brush);
  ::BeginPath(dc);
  std::vector<POINT> points;
  for (const auto& contour : glyph.contours) {
    if (contour.empty()) continue;
    points.assign(contour.begin(), contour.end());
    for (POINT& p : points) p.y -= dy;
    ::MoveToEx(dc, points[0].x, points[0].y, nullptr);
    if (points.size() > 1)
      ::PolyBezierTo(dc, points.data() + 1, static_cast<DWORD>(points.size() - 1));
    ::CloseFigure(dc);
  }
  ::EndPath(dc);
  ::StrokeAndFillPath(dc);
  ::SelectObject(dc, old_brush);
  ::SelectObject(dc, old_pen);
  ::DeleteObject(brush);
  ::DeleteObject(pen);
}

void FrameCell(HDC dc, const RECT& cell, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FrameRect(dc, &cell, brush);
  ::DeleteObject(brush);
}

}  // namespace creader_glyphview

BOOL CReader_GlyphView::CreateView(HWND parent, const RECT& rect, UINT id) {
  return CreateEx(0, nullptr, u"My Window", WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect, parent, id);
}

int32_t CReader_GlyphView::VisibleRows() const {
  RECT client = {};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return std::max<int32_t>(1, (client.bottom - client.top) / CReader_GlyphSet::kCellHeight);
}

int32_t CReader_GlyphView::MaxFirstRow() const {
  return std::max<int32_t>(0, glyphs_.Rows() - VisibleRows());
}

void CReader_GlyphView::UpdateThumb() {
  if (!m_hWnd) return;
  const int32_t span = MaxFirstRow();
  const int32_t row = first_visible_ / glyphs_.Columns();
  ::SetScrollRange(m_hWnd, SB_VERT, 0, kScrollLimit, FALSE);
  ::SetScrollPos(m_hWnd, SB_VERT, span ? row * kScrollLimit / span : 0, TRUE);
}

void CReader_GlyphView::ScrollRows(int32_t rows) {
  const int32_t columns = glyphs_.Columns();
  const int32_t old_row = first_visible_ / columns;
  const int32_t row = std::clamp(old_row + rows, 0, MaxFirstRow());
  first_visible_ = row * columns;
  if (row != old_row && m_hWnd) {
    ::ScrollWindow(m_hWnd, 0, (old_row - row) * CReader_GlyphSet::kCellHeight, nullptr, nullptr);
    ::UpdateWindow(m_hWnd);
  }
  UpdateThumb();
}

BOOL CReader_GlyphView::OnEraseBkgnd(HDC) { return TRUE; }

void CReader_GlyphView::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  creader_glyphview::FillWhite(dc, client);
  const int32_t columns = glyphs_.Columns();
  const int32_t dy = (first_visible_ / columns) * CReader_GlyphSet::kCellHeight;
  const int32_t last_cell = first_visible_ + columns * (VisibleRows() + 1);
  ::SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  for (const CReader_GlyphSet::Glyph& glyph : glyphs_.Glyphs()) {
    if (glyph.cell < first_visible_) continue;
    if (glyph.cell >= last_cell) break;
    const bool selected = glyph.cell == selected_;
    creader_glyphview::DrawOutline(dc, glyph, dy, selected ? kSelectedColor : 0);
    POINT origin = glyphs_.CellOrigin(glyph.cell);
    origin.y -= dy;
    if (const char16_t label = glyphs_.Label(glyph.index)) {
      ::SetTextColor(dc, kLabelColor);
      ::TextOutW(dc, origin.x + creader_glyphview::kLabelX, origin.y + creader_glyphview::kTextY,
                 &label, 1);
    }
    CKL_WideString index;
    index.Format(u"%u", glyph.index);
    ::SetTextColor(dc, kIndexColor);
    ::TextOutW(dc, origin.x + creader_glyphview::kIndexX, origin.y + creader_glyphview::kTextY,
               index, index.GetLength());
  }
  ::SelectObject(dc, old_font);
  HPEN grid = ::CreatePen(PS_SOLID, 1, 0);
  HGDIOBJ old_pen = ::SelectObject(dc, grid);
  for (int32_t y = CReader_GlyphSet::kCellHeight; y < client.bottom;
       y += CReader_GlyphSet::kCellHeight) {
    ::MoveToEx(dc, 0, y, nullptr);
    ::LineTo(dc, client.right, y);
  }
  for (int32_t x = CReader_GlyphSet::kCellWidth; x < client.right;
       x += CReader_GlyphSet::kCellWidth) {
    ::MoveToEx(dc, x, 0, nullptr);
    ::LineTo(dc, x, client.bottom);
  }
  ::SelectObject(dc, old_pen);
  ::DeleteObject(grid);
  if (selected_ >= first_visible_ && selected_ < last_cell) {
    POINT origin = glyphs_.CellOrigin(selected_);
    origin.y -= dy;
    const RECT cell = {origin.x, origin.y, origin.x + CReader_GlyphSet::kCellWidth,
                       origin.y + CReader_GlyphSet::kCellHeight};
    creader_glyphview::FrameCell(dc, cell, kSelectedColor);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CReader_GlyphView::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  const int32_t first = first_visible_;
  glyphs_.Layout(cx);
  const int32_t columns = glyphs_.Columns();
  first_visible_ = std::clamp(first / columns, 0, MaxFirstRow()) * columns;
  if (selected_ >= glyphs_.CellCount()) selected_ = -1;
  UpdateThumb();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_GlyphView::OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  (void)scroll_bar;
  const int32_t page = std::max<int32_t>(1, VisibleRows() - 1);
  switch (code) {
    case SB_LINEUP:
      ScrollRows(-1);
      break;
    case SB_LINEDOWN:
      ScrollRows(1);
      break;
    case SB_PAGEUP:
      ScrollRows(-page);
      break;
    case SB_PAGEDOWN:
      ScrollRows(page);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      const int32_t target = (MaxFirstRow() + 1) *
                             std::clamp<int32_t>(static_cast<int32_t>(pos), 0, kScrollLimit) /
                             kScrollLimit;
      ScrollRows(target - first_visible_ / glyphs_.Columns());
      break;
    }
    default:
      break;
  }
}

void CReader_GlyphView::OnLButtonDown(UINT flags, POINT point) {
  ::SetFocus(m_hWnd);
  FwWnd::OnLButtonDown(flags, point);
}

void CReader_GlyphView::OnLButtonUp(UINT flags, POINT point) {
  FwWnd::OnLButtonUp(flags, point);
  const int32_t columns = glyphs_.Columns();
  if (point.x < 0 || point.y < 0) return;
  const int32_t column = point.x / CReader_GlyphSet::kCellWidth;
  if (column >= columns) return;
  const int64_t cell = static_cast<int64_t>(columns) * (point.y / CReader_GlyphSet::kCellHeight) +
                       column + first_visible_;
  if (cell >= glyphs_.CellCount() || !glyphs_.GlyphInCell(static_cast<int32_t>(cell))) return;
  selected_ = static_cast<int32_t>(cell);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_GlyphView::LabelSelected(char16_t label) {
  const CReader_GlyphSet::Glyph* glyph = selected_ >= 0 ? glyphs_.GlyphInCell(selected_) : nullptr;
  if (!glyph) return;
  glyphs_.SetLabel(glyph->index, label);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_GlyphView::OnChar(UINT ch, UINT repeat, UINT flags) {
  (void)repeat;
  (void)flags;
  // Control characters (Ctrl+V's among them) label nothing.
  if (ch >= 0x20 && ch <= 0xFFFF) LabelSelected(static_cast<char16_t>(ch));
}

void CReader_GlyphView::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (vk == 'V' && ::GetKeyState(VK_CONTROL) < 0) {
    if (::OpenClipboard(m_hWnd)) {
      char16_t first = 0;
      if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const char16_t*>(::GlobalLock(data))) {
          first = text[0];
          ::GlobalUnlock(data);
        }
      }
      ::CloseClipboard();
      if (first) LabelSelected(first);
    }
    return;
  }
  FwWnd::OnKeyDown(vk, repeat, flags);
}
