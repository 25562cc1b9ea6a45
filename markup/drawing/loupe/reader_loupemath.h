// The number rules of the loupe and the magnifier: the loupe's magnification
// in percent (stored, typed and from resizing the locked region), the
// region's half sizes, the dialog's restored rectangle, and the magnifier's
// magnification steps.
#ifndef MARKUP_DRAWING_LOUPE_READER_LOUPEMATH_H_
#define MARKUP_DRAWING_LOUPE_READER_LOUPEMATH_H_

#include <cstdint>

// The loupe's magnification range and its value without a stored one.
inline constexpr double kReader_LoupeMinMagnify = 1;
inline constexpr double kReader_LoupeMaxMagnify = 6400;
inline constexpr double kReader_LoupeDefaultMagnify = 200;
// The smallest loupe dialog.
inline constexpr int32_t kReader_LoupeMinWidth = 300;
inline constexpr int32_t kReader_LoupeMinHeight = 200;

// A stored or typed magnification brought into range: values at or below 0
// become 1, values at or above 6400 become 6400.
double Reader_LoupeClampMagnify(double value);

// The magnification while a corner of the locked region is dragged to a
// point dx, dy pixels from the region's centre over a picture of the given
// size: 100 * sqrt((width / 2 * height / 2) / (|dx| * |dy|)), or 6400 when
// the pointer lies on the centre's row or column.
double Reader_LoupeResizeMagnify(int32_t picture_width, int32_t picture_height, int32_t dx,
                                 int32_t dy);

// Half of the region's side on the page for one side of the picture:
// (extent / 2) * 100 / magnify, rounded to the nearest integer.
int32_t Reader_LoupeHalfExtent(int32_t picture_extent, double magnify);

struct Reader_LoupeRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The restored dialog rectangle: at least 300 x 200 and kept on a screen of
// the given size (left and top at most screen size minus the dialog's, then
// at least 0).
Reader_LoupeRect Reader_LoupeRestoreRect(const Reader_LoupeRect& stored, int32_t screen_width,
                                         int32_t screen_height);

// The locked region around its centre (kx, ky) in window pixels with the
// half sizes of Reader_LoupeHalfExtent.
Reader_LoupeRect Reader_LoupeRegion(int32_t kx, int32_t ky, int32_t half_width,
                                    int32_t half_height);

// The corner handle under the point: 1 top-left, 2 top-right, 3
// bottom-right, 4 bottom-left, 0 none. Each handle is the 10 x 10 square
// centred on its corner, grown by 3 pixels for the hit test.
int32_t Reader_LoupeHitHandle(const Reader_LoupeRect& region, int32_t x, int32_t y);

// The magnifier's magnification range and its steps.
inline constexpr double kReader_MagnifierMaxMagnify = 10;
inline constexpr double kReader_MagnifierMinMagnify = 0.1;
// One step up: +1 at or above 1, +0.1 below, never beyond 10.
double Reader_MagnifierRaise(double magnify);
// One step down: -1 above 2, -0.1 at or below 2, never below 0.1.
double Reader_MagnifierLower(double magnify);

#endif  // MARKUP_DRAWING_LOUPE_READER_LOUPEMATH_H_
