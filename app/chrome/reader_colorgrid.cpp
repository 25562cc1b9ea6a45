#include "app/chrome/reader_colorgrid.h"

#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

namespace colorgrid {

constexpr int32_t kColumns = 13;
constexpr int32_t kRows = 7;
constexpr int32_t kCell = 18;
constexpr int32_t kSwatch = 12;
constexpr int32_t kBoxLeft = 221;
constexpr int32_t kBoxRight = 233;
constexpr int32_t kHueLightness[kRows] = {210, 180, 150, 120, 90, 60, 30};
constexpr int32_t kGreyLightness[kRows] = {240, 200, 160, 120, 80, 40, 0};

double HueValue(double m1, double m2, double h) {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return m1 + (m2 - m1) * 6 * h;
  if (2 * h < 1) return m2;
  if (3 * h < 2) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
  return m1;
}

uint32_t ToByte(double component) {
  const double scaled = component * 255 + 0.5;
  return static_cast<uint32_t>(std::clamp(scaled, 0.0, 255.0));
}

void FillWith(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A box filled with a colour (or not filled, for a null brush) and
// outlined by the 1-pixel pen.
void OutlinedBox(HDC dc, const RECT& r, const COLORREF* fill) {
  HBRUSH brush = fill ? CreateSolidBrush(*fill) : nullptr;
  HPEN pen = CreatePen(PS_SOLID, 1, CReader_ColorGrid::kOutline);
  HGDIOBJ old_brush = SelectObject(dc, brush ? brush : GetStockObject(NULL_BRUSH));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  if (brush) DeleteObject(brush);
}

}  // namespace colorgrid

uint32_t CReader_ColorGrid::HlsToColor(int32_t hue, int32_t lightness, int32_t saturation) {
  const double h = hue / 240.0, l = lightness / 240.0, s = saturation / 240.0;
  double red = l, green = l, blue = l;
  if (s > 0.0001) {
    const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    red = colorgrid::HueValue(m1, m2, h + 1.0 / 3.0);
    green = colorgrid::HueValue(m1, m2, h);
    blue = colorgrid::HueValue(m1, m2, h - 1.0 / 3.0);
  }
  return colorgrid::ToByte(red) | colorgrid::ToByte(green) << 8 | colorgrid::ToByte(blue) << 16;
}

uint32_t CReader_ColorGrid::CellColor(int32_t cell) {
  if (cell == kNoColorCell) return RGB(255, 255, 255);
  if (cell < 1 || cell > kSwatchCells) return 0;
  const int32_t column = (cell - 1) / colorgrid::kRows, row = (cell - 1) % colorgrid::kRows;
  if (column == colorgrid::kColumns - 1)
    return HlsToColor(20 * column, colorgrid::kGreyLightness[row], 0);
  return HlsToColor(20 * column, colorgrid::kHueLightness[row], 240);
}

int32_t CReader_ColorGrid::RowHeightFor(int32_t dpi_y) {
  if (dpi_y <= 0) return 18;
  return std::max(18, 15 * 72 / dpi_y);
}

RECT CReader_ColorGrid::Place(const RECT& anchor, SIZE size, const RECT& desktop) {
  RECT r{anchor.left, anchor.bottom, anchor.left + size.cx, anchor.bottom + size.cy};
  const int32_t anchor_height = anchor.bottom - anchor.top;
  auto move = [&r](int32_t dx, int32_t dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  };
  if (r.bottom > desktop.bottom) move(0, std::min(desktop.bottom, anchor.top) - r.bottom);
  if (r.right > desktop.right) {
    if (anchor.left > desktop.right)
      move(desktop.right - r.right, 0);
    else
      move(anchor.left - r.right, -anchor_height);
  }
  if (r.top < desktop.top) move(0, std::max(anchor.bottom, desktop.top) - r.top);
  if (r.left < desktop.left) {
    if (anchor.right < desktop.left)
      move(desktop.left - r.left, 0);
    else
      move(anchor.right - r.left, -anchor_height);
  }
  return r;
}

SIZE CReader_ColorGrid::WindowSize(int32_t edge_x, int32_t edge_y) const {
  const int32_t height = 3 * edge_y + 4 + row_height_ + 126 + (with_none_ ? row_height_ : 0);
  return SIZE{3 * edge_x + 238, height};
}

int32_t CReader_ColorGrid::StartCell(bool none, uint32_t color) const {
  if (none) return kNoColorCell;
  for (int32_t cell = 1; cell <= kSwatchCells; ++cell) {
    if (CellColor(cell) == (color & 0x00FFFFFFu)) return cell;
  }
  return kOtherColorCell;
}

RECT CReader_ColorGrid::CellRect(int32_t cell, const RECT& client) const {
  const int32_t h = row_height_;
  if (cell == kNoColorCell) {
    if (!with_none_) return RECT{};
    return RECT{client.left + 2, client.top + 2, client.right - 2, client.top + 2 + h};
  }
  if (cell == kOtherColorCell)
    return RECT{client.left + 2, client.bottom - 2 - h, client.right - 2, client.bottom - 2};
  if (cell < 1 || cell > kSwatchCells) return RECT{};
  const int32_t column = (cell - 1) / colorgrid::kRows, row = (cell - 1) % colorgrid::kRows;
  const int32_t left = client.left + 2 + colorgrid::kCell * column;
  const int32_t top = client.top + (with_none_ ? h + 2 : 2) + colorgrid::kCell * row;
  return RECT{left, top, left + colorgrid::kCell, top + colorgrid::kCell};
}

int32_t CReader_ColorGrid::CellAt(POINT point, const RECT& client) const {
  for (int32_t cell = with_none_ ? 0 : 1; cell <= kOtherColorCell; ++cell) {
    const RECT r = CellRect(cell, client);
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
      return cell;
  }
  return -1;
}

void CReader_ColorGrid::Paint(HDC dc, const RECT& client, int32_t hot, uint32_t current,
                              const CKL_WideString& no_color_text,
                              const CKL_WideString& other_color_text) const {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  const int32_t h = row_height_;
  if (with_none_) {
    RECT row = CellRect(kNoColorCell, client);
    if (hot == kNoColorCell) colorgrid::FillWith(dc, row, kHighlight);
    DrawTextW(dc, no_color_text, -1, &row, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const int32_t top = client.top + (h - colorgrid::kSwatch) / 2 + 2;
    const RECT box{colorgrid::kBoxLeft, top, colorgrid::kBoxRight, top + colorgrid::kSwatch};
    const COLORREF white = RGB(255, 255, 255);
    colorgrid::OutlinedBox(dc, box, &white);
    LOGBRUSH red{BS_SOLID, RGB(255, 0, 0), 0};
    HPEN diagonal = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &red, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, diagonal);
    MoveToEx(dc, box.left + 1, box.bottom - 2, nullptr);
    LineTo(dc, box.right - 3, box.top + 2);
    SelectObject(dc, old);
    DeleteObject(diagonal);
    colorgrid::OutlinedBox(dc, box, nullptr);
  }
  RECT other = CellRect(kOtherColorCell, client);
  if (hot == kOtherColorCell) colorgrid::FillWith(dc, other, kHighlight);
  DrawTextW(dc, other_color_text, -1, &other, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  for (int32_t cell = 1; cell <= kSwatchCells; ++cell) {
    const RECT r = CellRect(cell, client);
    if (hot == cell) colorgrid::FillWith(dc, r, kHighlight);
    const RECT swatch{r.left + 3, r.top + 3, r.left + 3 + colorgrid::kSwatch,
                      r.top + 3 + colorgrid::kSwatch};
    const COLORREF color = CellColor(cell);
    colorgrid::OutlinedBox(dc, swatch, &color);
  }
  const int32_t top = client.bottom - (h + colorgrid::kSwatch) / 2 - 2;
  const RECT box{colorgrid::kBoxLeft, top, colorgrid::kBoxRight, top + colorgrid::kSwatch};
  const COLORREF fill = current & 0x00FFFFFFu;
  colorgrid::OutlinedBox(dc, box, &fill);
}
