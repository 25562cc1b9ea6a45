// Path text of recurring markup shapes: the line endings of a line or
// leader, ellipses, turned rectangles, elliptical arcs and the cloudy border
// of a rectangle.
//
// Coordinates are page or appearance space (y upwards); angles are radians,
// counter-clockwise, turning about the rectangle's centre. Each writer
// empties `path` and writes moves, lines and curves only ("m", "l", "c"),
// every coordinate as "%.3f" independent of the locale, with no painting
// operator. The returned bounds hold every point written, control points
// included. A writer that refuses its input (an empty or non-finite
// rectangle, a non-finite angle) leaves the path empty and returns a zero
// rectangle unless its comment says otherwise. Never fails otherwise.
#ifndef MARKUP_BASE_READER_SHAPEPATH_H_
#define MARKUP_BASE_READER_SHAPEPATH_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"

// The most bumps a cloudy border is drawn with; larger counts are refused
// so that no caller can make the writer run without end.
inline constexpr int kReaderMaxCloudBumps = 10000;

// The ending of `code` (0 None, 1 Square, 2 Circle, 3 Diamond, 4 OpenArrow,
// 5 ClosedArrow, 6 Butt, 7 ROpenArrow, 8 RClosedArrow, 9 Slash) at p; v
// points from the rest of the line toward p. The size is 6 * width, the
// circle's radius 3 * width. Code 0, codes outside 1..9 and refused input
// give an empty path and the degenerate rectangle at p (zero for a
// non-finite p).
CKL_FloatRect Reader_GetLineEndingPath(const CKL_PointF& p, const CKL_PointF& v, int code,
                                       int width, CKL_ByteString& path);

// One writer per ending kind; v as above, need not be normalised (shorter
// than 0.0001 counts as (1, 0)). The circle takes its radius as size.
CKL_FloatRect Reader_GetSquareEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                         CKL_ByteString& path);
CKL_FloatRect Reader_GetCircleEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                         CKL_ByteString& path);
CKL_FloatRect Reader_GetDiamondEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                          CKL_ByteString& path);
CKL_FloatRect Reader_GetOpenArrowEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                            CKL_ByteString& path);
CKL_FloatRect Reader_GetClosedArrowEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                              CKL_ByteString& path);
CKL_FloatRect Reader_GetROpenArrowEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                             CKL_ByteString& path);
CKL_FloatRect Reader_GetRClosedArrowEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                               CKL_ByteString& path);
CKL_FloatRect Reader_GetButtEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                       CKL_ByteString& path);
CKL_FloatRect Reader_GetSlashEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                        CKL_ByteString& path);

// The ellipse inscribed in rect turned by angle: a move and four curves.
CKL_FloatRect Reader_GetEllipsePath(const CKL_FloatRect& rect, double angle, CKL_ByteString& path);
// The rectangle turned by angle: a move to its upper left corner and four
// lines back to it.
CKL_FloatRect Reader_GetRotatedRectPath(const CKL_FloatRect& rect, double angle,
                                        CKL_ByteString& path);
// The arc of the ellipse inscribed in rect from start to end (downwards
// when end < start), one curve per piece between the quarter points, with
// a move to the start point when with_move is set. Also refuses a sweep of
// 0.0001 or less and one of more than 64 pi.
CKL_FloatRect Reader_GetArcPath(const CKL_FloatRect& rect, double start, double end, bool with_move,
                                CKL_ByteString& path);
// The cloudy border of rect with about n bumps (an odd n gives n - 1),
// turned by angle. An empty or non-finite rectangle, a non-finite angle,
// n < 2 or n > kReaderMaxCloudBumps give an empty path and rect itself as
// the bounds. The bounds are rect united with the bumps' outer arcs.
CKL_FloatRect Reader_GetCloudRectPath(const CKL_FloatRect& rect, int n, double angle,
                                      CKL_ByteString& path);

// The bump centres of the cloudy border, in drawing order (empty when the
// writer above refuses). Exposed for the border's callers and tests.
void Reader_GetCloudRectPoints(const CKL_FloatRect& rect, int n, double angle,
                               CKL_ArrayTemplate<CKL_PointF>& points);

#endif  // MARKUP_BASE_READER_SHAPEPATH_H_
