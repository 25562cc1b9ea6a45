// The arithmetic of the measuring tools, free of windows and pages: the
// angle at a vertex, the truncated polygon area, the conversion of page
// units with the scale ratio, the texts of the shown values, Shift
// snapping to 45 degrees, and the tests that refuse an Area vertex (a new
// segment crossing the figure, a third vertex in line with the first two).
#ifndef MARKUP_DRAWING_MEASURE_READER_MEASUREMATH_H_
#define MARKUP_DRAWING_MEASURE_READER_MEASUREMATH_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class IReader_App;

// Converted values below this count as 0; a page-side ratio number whose
// magnitude is below it makes every value 0.
inline constexpr double kReader_MeasureEpsilon = 0.0001;

// The angle in degrees at (x2, y2) between the rays to (x1, y1) and
// (x3, y3); 0 when either ray is (nearly) empty or the angle is below half
// a degree. Never fails: collinear points give 0 or 180, not "nan".
long double Reader_MeasureAngle(int x1, int y1, int x2, int y2, int x3, int y3);
// The same angle at `middle` of page points, every coordinate truncated
// toward zero to an integer first, however far from the origin the page
// lies. Never fails.
long double Reader_MeasurePageAngle(const CKL_PointF& first, const CKL_PointF& middle,
                                    const CKL_PointF& third);

// The area enclosed by the points (closing back to the first), with every
// coordinate truncated toward zero first; 0 for fewer than three points.
long double Reader_PolygonArea(const CKL_ArrayTemplate<CKL_PointF>& points);
long double Reader_PolygonAreaOf(const CKL_PointF* points, int count);

// Page units per inch of the page unit at this index of the window's list:
// 0 "pt" 72, 2 "mm" 25.4, 3 "cm" 2.54, 4 "p" 5.9; any other index 1.
float Reader_MeasurePageUnitFactor(int index);

// The scale of the measuring window: a page units of the page unit measure
// b of the real-world unit.
struct CReader_MeasureScale {
  float a = 1;
  float b = 1;
  float factor = 1;
};

// L page units as L * b * factor / (a * 72); 0 when |a| is below the
// epsilon.
double Reader_MeasureConvertLength(double length, const CReader_MeasureScale& scale);
// A square page units as A * b^2 * factor^2 / (a^2 * 5184); 0 likewise.
double Reader_MeasureConvertArea(double area, const CReader_MeasureScale& scale);
// The "C" of the measure dictionary's "X": b * factor / a times 0.013888889
// as a 32-bit real; 0 when |a| is below the epsilon, so the file never
// holds an infinite number and agrees with the values shown.
float Reader_MeasureConversionFactor(const CReader_MeasureScale& scale);

// The decimal number the text starts with (sign, digits, a point, digits);
// 0 when it starts with none.
float Reader_MeasureLeadingNumber(const CKL_WideString& text);

// Value texts, each passed through the application's decimal separator
// (flag 0) when app is given: "%.2f %s" of a length, "%.2f %s %s" of an
// area with the "sq" prefix, and an angle as "%.2f" of its magnitude or "0"
// below the epsilon. A value below the epsilon is written as 0.
CKL_WideString Reader_MeasureLengthText(IReader_App* app, double value, const CKL_WideString& unit);
CKL_WideString Reader_MeasureAreaText(IReader_App* app, double value, const CKL_WideString& sq,
                                      const CKL_WideString& unit);
CKL_WideString Reader_MeasureAngleText(IReader_App* app, long double angle);

// Shift snapping: point moved onto the nearest multiple of 45 degrees
// around base, at its own distance, truncated toward zero. A point within
// 1 pixel of base comes back unchanged.
POINT Reader_MeasureSnapTo45(const POINT& base, const POINT& point);

// The crossing test of the Area tool over the figure in window
// coordinates: the segment from the last point to p against the segments
// (0, 1) .. (count - 4, count - 3), or from (1, 2) with closing. False for
// fewer than four points or a segment not longer than 1 pixel.
bool Reader_MeasureWindowSegmentCrosses(const POINT* points, int count, const POINT& p,
                                        bool closing);

// Whether the Area tool refuses p (page units) as its third vertex: with
// exactly three list points (two vertices and the rubber-band point), p in
// line with the first vertex along an axis the first two already share.
bool Reader_IsDegenerateThirdVertexOf(const CKL_ArrayTemplate<CKL_PointF>& points,
                                      const CKL_PointF& p);

// Whether p is within 6 page units of first in x and in y, the differences
// truncated toward zero first: the press that closes an area.
bool Reader_MeasureNearFirstVertex(const CKL_PointF& first, const CKL_PointF& p);

#endif  // MARKUP_DRAWING_MEASURE_READER_MEASUREMATH_H_
