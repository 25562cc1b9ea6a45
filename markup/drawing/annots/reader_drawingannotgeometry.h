// Geometry keys of the drawing annotations read and written as the
// annotation objects and the measurement labels share them: the "Vertices"
// of polygons and polylines, the "L" points of lines, and growing a box by
// a point.
#ifndef MARKUP_DRAWING_ANNOTS_READER_DRAWINGANNOTGEOMETRY_H_
#define MARKUP_DRAWING_ANNOTS_READER_DRAWINGANNOTGEOMETRY_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"

class CPDF_Dictionary;

// Empties points, then reads "Vertices" two numbers at a time. Reading
// stops at the first element that is not a number (the points read so far
// stay); a lone last number is dropped. An absent key gives no points.
void Reader_ReadVertices(const CPDF_Dictionary* dict, CKL_ArrayTemplate<CKL_PointF>& points);
// Stores x0 y0 x1 y1 ... as reals under "Vertices", replacing the old value.
void Reader_WriteVertices(CPDF_Dictionary* dict, const CKL_ArrayTemplate<CKL_PointF>& points);
// (L[0], L[1]) and (L[2], L[3]); a missing array or element reads as 0.
void Reader_ReadLinePoints(const CPDF_Dictionary* dict, CKL_PointF* start, CKL_PointF* end);

// Grows rect (left, right, bottom, top) to contain the point.
void Reader_ExtendRectByPoint(const CKL_PointF& point, CKL_FloatRect& rect);

#endif  // MARKUP_DRAWING_ANNOTS_READER_DRAWINGANNOTGEOMETRY_H_
