// The magnifier's bulge: a lens picture whose centre is enlarged twice more
// and whose rim is left as it is.
#ifndef MARKUP_DRAWING_LOUPE_READER_MAGNIFIERBULGE_H_
#define MARKUP_DRAWING_LOUPE_READER_MAGNIFIERBULGE_H_

#include <cstdint>

// src and dst are D x D 32-bit pixels, D = 2 * radius + 1, centred at
// (radius, radius). Every destination offset (dx, dy) from the centre with
// d = sqrt(dx^2 + dy^2) <= radius and both offsets at most radius - 1 takes
// the source pixel at (f * dx, f * dy), each rounded to the nearest integer,
// with f = 1 / (2 - d / radius); every other destination pixel becomes 0.
// One pass over an octant writes the eight symmetric pixels. Nothing for a
// radius below 1 or null pictures; src and dst must not overlap.
void Reader_MagnifierBulge(const uint32_t* src, uint32_t* dst, int32_t radius);

#endif  // MARKUP_DRAWING_LOUPE_READER_MAGNIFIERBULGE_H_
