// The tile grid of a large page in the print preview: how many tiles of
// the paper's printable area, less the overlap and the room for labels,
// the scaled page needs across and down, and whether the paper turned a
// quarter needs fewer. All lengths are whole screen pixels.
#ifndef PRINT_DIALOG_READER_PRINTTILES_H_
#define PRINT_DIALOG_READER_PRINTTILES_H_

#include <cstdint>

struct CReader_PrintTileInput {
  int32_t pageWidth = 0, pageHeight = 0;  // unscaled
  double layoutScale = 1.0;
  bool largePagesOnly = false;
  int32_t paperWidth = 0, paperHeight = 0;
  int32_t offsetX = 0, offsetY = 0;    // unprintable margin on each side
  int32_t overlapX = 0, overlapY = 0;  // tile overlap
  int32_t marginX = 0, marginY = 0;    // room for cut marks and labels
  bool autoRotate = false;
};

struct CReader_PrintTileGrid {
  int32_t columns = 1, rows = 1;
  // The paper turned a quarter gives fewer tiles: the printer's
  // orientation is to be switched.
  bool turned = false;
  // Cleared when a page that fits is printed unscaled.
  bool tileScaled = true;
};

// Never fails: an axis whose printable stretch is empty or negative (a
// small paper with wide label margins and a large overlap) gets one tile,
// as does a page of no extent.
CReader_PrintTileGrid Print_ComputeTileGrid(const CReader_PrintTileInput& input);

#endif  // PRINT_DIALOG_READER_PRINTTILES_H_
