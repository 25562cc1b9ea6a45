// Path text of the drawing annotations' appearance streams: elliptical
// arcs, whole and turned ellipses, turned rectangles, cloudy borders around
// an ellipse, a rectangle and a polygon, and the nine line endings; and the
// ExtGState through which an appearance applies its opacity.
//
// Coordinates are page space (y upwards), angles radians counter-clockwise
// from +x. Each writer empties the path it is given, writes "m", "l" and
// "c" lines with every number as "%.3f" of the float (C locale), and
// returns the box of every point it wrote (control points included). A
// writer that refuses its input (an empty rectangle, a non-finite number,
// too few points) leaves the path empty and returns (0, 0, 0, 0). The
// writers only build paths: callers close and paint them.
#ifndef MARKUP_DRAWING_SHAPES_READER_SHAPEPATHS_H_
#define MARKUP_DRAWING_SHAPES_READER_SHAPEPATHS_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "pdf/document/fwd.h"

// The line-ending codes of lines and polylines.
enum Reader_LineEnding : int {
  kReaderLineEndNone = 0,
  kReaderLineEndSquare = 1,
  kReaderLineEndCircle = 2,
  kReaderLineEndDiamond = 3,
  kReaderLineEndOpenArrow = 4,
  kReaderLineEndClosedArrow = 5,
  kReaderLineEndButt = 6,
  kReaderLineEndROpenArrow = 7,
  kReaderLineEndRClosedArrow = 8,
  kReaderLineEndSlash = 9,
};

// out = v turned by angle.
void Reader_RotateVector(CKL_PointF& out, const CKL_PointF& v, double angle);
// Divides v by its length; a zero or non-finite length leaves v as it is.
void Reader_NormalizeVector(CKL_PointF& v);
// The cosine of the angle between a and b, clamped to [-1, 1]; 1 when
// either is a zero vector.
float Reader_VectorCosine(const CKL_PointF& a, const CKL_PointF& b);

// The arc of the ellipse inscribed in rect from start to end (either way),
// in pieces that end on the quarter points. With write_move_to the path
// starts with a move-to to the start point. Refuses a sweep of 0.0001 or
// less.
CKL_FloatRect Reader_WriteEllipseArc(CKL_ByteString& path, const CKL_FloatRect& rect, double start,
                                     double end, int write_move_to);
// The whole ellipse inscribed in rect, turned about its centre.
CKL_FloatRect Reader_WriteEllipse(CKL_ByteString& path, const CKL_FloatRect& rect, double rotation);
// The rectangle turned about its centre: a move-to and four line-tos.
CKL_FloatRect Reader_WriteRotatedRect(CKL_ByteString& path, const CKL_FloatRect& rect,
                                      double rotation);

// Cloudy borders: count is the number of bumps asked for and receives the
// number written (0 when refused). They refuse a count below 2, fewer than
// two distinct bump centres and, for the polygon, fewer than 2 points.
CKL_FloatRect Reader_WriteCloudyEllipse(CKL_ByteString& path, const CKL_FloatRect& rect, int& count,
                                        double rotation);
CKL_FloatRect Reader_WriteCloudyRect(CKL_ByteString& path, const CKL_FloatRect& rect, int& count,
                                     double rotation);
CKL_FloatRect Reader_WriteCloudyPolygon(CKL_ByteString& path,
                                        const CKL_ArrayTemplate<CKL_PointF>& points, int& count);

// Line endings at point, direction pointing outwards along the line (need
// not be normalised; shorter than 0.0001 counts as (1, 0)), size in page
// units; the circle takes its radius.
CKL_FloatRect Reader_WriteLineEndCircle(CKL_ByteString& path, const CKL_PointF& point,
                                        float radius);
CKL_FloatRect Reader_WriteLineEndSquare(CKL_ByteString& path, const CKL_PointF& point,
                                        const CKL_PointF& direction, float size);
CKL_FloatRect Reader_WriteLineEndDiamond(CKL_ByteString& path, const CKL_PointF& point,
                                         const CKL_PointF& direction, float size);
CKL_FloatRect Reader_WriteLineEndButt(CKL_ByteString& path, const CKL_PointF& point,
                                      const CKL_PointF& direction, float size);
CKL_FloatRect Reader_WriteLineEndSlash(CKL_ByteString& path, const CKL_PointF& point,
                                       const CKL_PointF& direction, float size);
CKL_FloatRect Reader_WriteLineEndClosedArrow(CKL_ByteString& path, const CKL_PointF& point,
                                             const CKL_PointF& direction, float size);
CKL_FloatRect Reader_WriteLineEndOpenArrow(CKL_ByteString& path, const CKL_PointF& point,
                                           const CKL_PointF& direction, float size);
CKL_FloatRect Reader_WriteLineEndRClosedArrow(CKL_ByteString& path, const CKL_PointF& point,
                                              const CKL_PointF& direction, float size);
CKL_FloatRect Reader_WriteLineEndROpenArrow(CKL_ByteString& path, const CKL_PointF& point,
                                            const CKL_PointF& direction, float size);

// Gives the normal appearance stream of annot ("AP" "N") the resources
// << /ExtGState << /KELST << /Type /ExtGState /CA o /ca o /AIS false >> >> >>,
// replacing an earlier ExtGState entry. Nothing without that stream.
void Reader_SetAppearanceExtGState(float opacity, CPDF_Dictionary* annot);

#endif  // MARKUP_DRAWING_SHAPES_READER_SHAPEPATHS_H_
