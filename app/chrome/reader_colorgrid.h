// The colour grid of the program's colour popups: 91 swatches of hues and
// greys in 13 columns of 7, an optional "no color" row above them and an
// "other color" row below. The popups keep their own windows, packs and
// texts; the colours, the cells, the placement on the desktop and the
// painting are this one implementation.
#ifndef APP_CHROME_READER_COLORGRID_H_
#define APP_CHROME_READER_COLORGRID_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

class CReader_ColorGrid {
 public:
  static constexpr int32_t kNoColorCell = 0;
  static constexpr int32_t kOtherColorCell = 92;
  static constexpr int32_t kSwatchCells = 91;
  static constexpr COLORREF kHighlight = RGB(159, 170, 242);
  static constexpr COLORREF kOutline = RGB(196, 171, 121);

  // with_none: the "no color" row is shown; row_height: the height of the
  // two text rows.
  CReader_ColorGrid(bool with_none, int32_t row_height)
      : with_none_(with_none), row_height_(row_height < 18 ? 18 : row_height) {}

  // Hue, lightness and saturation on the 0-240 scale to 0x00BBGGRR, each
  // channel (value x 255 + 0.5) truncated.
  static uint32_t HlsToColor(int32_t hue, int32_t lightness, int32_t saturation);
  // Swatch cells 1-91 (numbered down each column); white for the "no
  // color" cell, 0 for any other.
  static uint32_t CellColor(int32_t cell);
  // The row height for a screen's vertical dots per inch (at least 18).
  static int32_t RowHeightFor(int32_t dpi_y);
  // Where a popup of size goes for an anchor rectangle: below its left
  // edge, then moved onto the desktop rectangle (above the anchor at the
  // bottom, left of it at the right edge).
  static RECT Place(const RECT& anchor, SIZE size, const RECT& desktop);

  int32_t row_height() const { return row_height_; }
  bool with_none() const { return with_none_; }
  // The popup's window size for the system edge sizes.
  SIZE WindowSize(int32_t edge_x, int32_t edge_y) const;
  // The hot cell at start: "no color" when none is set, else the first
  // swatch of that colour, else "other color".
  int32_t StartCell(bool none, uint32_t color) const;
  // A cell's hit and highlight rectangle in the client rectangle; empty for
  // the "no color" cell without its row and for numbers outside 0-92.
  RECT CellRect(int32_t cell, const RECT& client) const;
  // The first cell whose rectangle holds the point, or -1.
  int32_t CellAt(POINT point, const RECT& client) const;
  // Paints the grid with black text on a transparent background in the
  // font selected into dc; current fills the "other color" row's box.
  void Paint(HDC dc, const RECT& client, int32_t hot, uint32_t current,
             const CKL_WideString& no_color_text, const CKL_WideString& other_color_text) const;

 private:
  bool with_none_;
  int32_t row_height_;
};

#endif  // APP_CHROME_READER_COLORGRID_H_
