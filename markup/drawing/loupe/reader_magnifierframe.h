// The magnifier's frame: its size per level, the level cycle, and where the
// lens sits in the rendered frame picture.
#ifndef MARKUP_DRAWING_LOUPE_READER_MAGNIFIERFRAME_H_
#define MARKUP_DRAWING_LOUPE_READER_MAGNIFIERFRAME_H_

#include <cstdint>

#include "base/ckl_matrix.h"

// The frame picture's lens circle in its page space: the centre and a point
// on the circle.
inline constexpr KL_FLOAT kReader_MagnifierLensCentreX = 185.07634f;
inline constexpr KL_FLOAT kReader_MagnifierLensCentreY = 196.79475f;
inline constexpr KL_FLOAT kReader_MagnifierLensRimX = 244.70633f;

// The square frame's side for size levels 1 to 4 (245, 367, 490, 612);
// other levels are taken into 1..4.
int32_t Reader_MagnifierFrameSize(int32_t level);

// The next size level: 1 -> 2 -> 3 -> 4 -> 1, or the other way round with
// Shift (4 -> 3 -> 2 -> 1 -> 4); other levels are first taken into 1..4.
int32_t Reader_MagnifierNextLevel(int32_t level, bool shift);

// The lens in the frame bitmap for the frame page's display matrix: the
// centre mapped and rounded, and R = the rim point's rounded x minus the
// centre's rounded x.
void Reader_MagnifierLensInFrame(const CKL_Matrix& display, int32_t* centre_x, int32_t* centre_y,
                                 int32_t* radius);

#endif  // MARKUP_DRAWING_LOUPE_READER_MAGNIFIERFRAME_H_
