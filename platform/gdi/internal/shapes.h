// Outlines of GDI's shapes as polygons in any coordinate space, and the
// flattening of cubic Béziers.
#ifndef PLATFORM_GDI_INTERNAL_SHAPES_H_
#define PLATFORM_GDI_INTERNAL_SHAPES_H_

#include "platform/gdi/internal/raster.h"

namespace plat::gdi {

// The ellipse inscribed in the box (right and bottom exclusive in region
// terms, so the outline runs through right - 1 and bottom - 1... callers
// pass the box they want traced).
Contour EllipsePolygon(double l, double t, double r, double b);
Contour RoundRectPolygon(double l, double t, double r, double b, double w, double h);
// Points of the ellipse arc from the radial through (xs, ys) to the radial
// through (xe, ye); counterclockwise as shown on screen unless `clockwise`.
Contour ArcPolygon(double l, double t, double r, double b, double xs, double ys, double xe,
                   double ye, bool clockwise);
// Appends the flattened cubic from p0 through c1, c2 to p3 (p0 excluded).
void FlattenBezier(PointD p0, PointD c1, PointD c2, PointD p3, Contour* out);

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_SHAPES_H_
