// Small geometry of the drawing tools: integer segment tests and the
// clipping of a dragged segment to the page area (window coordinates), hit
// tests and distances (page coordinates), screen pixels as page units, and
// rectangle adjustments.
#ifndef MARKUP_DRAWING_SHAPES_READER_DRAWINGGEOMETRY_H_
#define MARKUP_DRAWING_SHAPES_READER_DRAWINGGEOMETRY_H_

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

// (x1 - x0)(y2 - y0) - (y1 - y0)(x2 - x0).
float Reader_SegmentCross(int x1, int y1, int x2, int y2, int x0, int y0);
// 1 when segment p1-p2 meets q1-q2 (touching counts), else 0.
int Reader_SegmentsIntersect(const POINT& p1, const POINT& p2, const POINT& q1, const POINT& q2);
// The point where the segment from inner to outer leaves rect, trying the
// top, right, bottom and left edges in turn, into out (answers 1); 0 with
// out untouched for an empty rectangle or when no edge crosses. A segment
// lying on the crossed edge ends at outer clamped into the rectangle.
int Reader_ClipSegmentToRect(const POINT& inner, const POINT& outer, const RECT& rect, POINT* out);

bool Reader_PointInRect(float x, float y, const CKL_FloatRect& rect);
// Inside the ellipse inscribed in rect (its rectangle's sides included).
bool Reader_PointInEllipse(float x, float y, const CKL_FloatRect& rect);
// The distance of (px, py) from the line through the two points (the
// distance to the first when they are at most 0.0001 apart).
float Reader_DistanceToLine(float px, float py, float x1, float y1, float x2, float y2);

// Pixels as page units at scale (the zoom / 72), with the screen's
// LOGPIXELSX and LOGPIXELSY asked at every call.
void Reader_PixelSizeToPageUnits(float px, float py, float* x, float* y, float scale);
// Half of pixels as page units, over the larger screen resolution.
void Reader_PixelsToPageUnits(float pixels, float* value, float scale);

// Each side moved in by dx or dy (out for negative values), normalised.
CKL_FloatRect Reader_DeflateRect(const CKL_FloatRect& rect, float dx, float dy);
CKL_FloatRect Reader_DeflateRectSides(const CKL_FloatRect& rect, float left, float bottom,
                                      float right, float top);
// The box of the centre and the four corners turned by angle about it.
CKL_FloatRect Reader_RotatedRectBounds(const CKL_FloatRect& rect, double angle);

#endif  // MARKUP_DRAWING_SHAPES_READER_DRAWINGGEOMETRY_H_
