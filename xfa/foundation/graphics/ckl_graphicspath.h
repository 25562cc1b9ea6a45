// Outlines for the XFA drawing interface built from shapes (lines, polygons,
// rectangles, ellipses, arcs, Bezier curves, cardinal splines) over the
// graphics engine's point list. Curved shapes become cubic Beziers of at
// most a quarter turn each.
#ifndef XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSPATH_H_
#define XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSPATH_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_pathdata.h"

// Operations that add points answer false when memory runs out (the path
// then keeps what it had) or when the arguments make no shape.
class CKL_GraphicsPath {
 public:
  CKL_GraphicsPath() = default;
  CKL_GraphicsPath(const CKL_GraphicsPath&) = delete;
  CKL_GraphicsPath& operator=(const CKL_GraphicsPath&) = delete;

  void Release() { delete this; }
  // Ends the current figure, as CloseFigure does.
  bool StartFigure() { return CloseFigure(); }
  // Sets the close bit on the last point.
  bool CloseFigure();
  // Angles in radians; the sweep's sign is dropped and at most one turn is
  // drawn, starting with a move-to.
  bool AddArc(const CKL_RectF& rect, KL_FLOAT start_angle, KL_FLOAT sweep_angle);
  // Exactly four points: a move-to the first and one Bezier.
  bool AddBezier(const CKL_PointF* points, KL_INT32 count);
  // At least four points: a move-to the first and a Bezier per following
  // three.
  bool AddBeziers(const CKL_PointF* points, KL_INT32 count);
  // The arc, closed.
  bool AddChord(const CKL_RectF& rect, KL_FLOAT start_angle, KL_FLOAT sweep_angle);
  // Cardinal spline through at least two points.
  bool AddCurve(const CKL_PointF* points, KL_INT32 count, bool closed, KL_FLOAT tension);
  bool AddEllipse(const CKL_RectF& rect);
  // At least two points: a move-to the first and lines to the others.
  bool AddLines(const CKL_PointF* points, KL_INT32 count);
  // Continues the current figure when start is its last point (within
  // 0.001), else starts a new one.
  bool AddLine(const CKL_PointF& start, const CKL_PointF& end);
  // Appends other's points, with a line to its first point when connect.
  bool AddPath(const CKL_GraphicsPath* other, bool connect);
  // The arc with lines to the centre and back, left open; a full turn has
  // no lines.
  bool AddPie(const CKL_RectF& rect, KL_FLOAT start_angle, KL_FLOAT sweep_angle);
  bool AddPolygon(const CKL_PointF* points, KL_INT32 count);
  bool AddRectangle(const CKL_RectF& rect);
  // Quarter arcs of radii rx, ry in the corners; the figure is left open.
  bool AddRoundRectangle(const CKL_RectF& rect, KL_FLOAT rx, KL_FLOAT ry);
  // Boxes as x, y, width, height with non-negative sizes; control points
  // count. The stroked box is widened for the line width.
  bool GetStrokedBBox(CKL_RectF& rect, KL_FLOAT line_width, KL_FLOAT miter_limit) const;
  bool GetBBox(CKL_RectF& rect) const;

  const CKL_PathData* GetPathData() const { return &path_; }
  CKL_PathData* GetPathData() { return &path_; }

 private:
  bool AddPoint(KL_FLOAT x, KL_FLOAT y, KL_INT32 flag);
  // One Bezier piece of the ellipse in rect from angle a to b, after a
  // move-to its start when move is set.
  bool AddArcPiece(const CKL_RectF& rect, KL_FLOAT a, KL_FLOAT b, bool move);
  bool AddArcPieces(const CKL_RectF& rect, KL_FLOAT start_angle, KL_FLOAT sweep_angle);

  CKL_PathData path_;
};

// An empty path, or null when memory runs out.
CKL_GraphicsPath* KL_CreateGraphicsPath();

#endif  // XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSPATH_H_
