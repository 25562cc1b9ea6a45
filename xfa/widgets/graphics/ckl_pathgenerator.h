// Builds path point data figure by figure: lines, Beziers, rectangles, and
// arcs, ellipses and pies of ellipses given by centre and radii (angles in
// radians, growing from the x axis towards the y axis).
#ifndef XFA_WIDGETS_GRAPHICS_CKL_PATHGENERATOR_H_
#define XFA_WIDGETS_GRAPHICS_CKL_PATHGENERATOR_H_

#include <memory>

#include "base/kl_types.h"
#include "pdf/graphics/ckl_pathdata.h"

class CKL_PathGenerator {
 public:
  CKL_PathGenerator() = default;
  CKL_PathGenerator(const CKL_PathGenerator&) = delete;
  CKL_PathGenerator& operator=(const CKL_PathGenerator&) = delete;

  // Starts an empty point list (an existing one is freed first).
  void Create();
  // Frees the point list; the building operations then do nothing.
  void Free();
  // Borrowed: the points built, valid until Free or destruction; null
  // before Create.
  CKL_PathData* GetPathData() const { return data_.get(); }

  // Every building operation answers false (the list unchanged) before
  // Create or when memory runs out.
  bool MoveTo(KL_FLOAT x, KL_FLOAT y);
  bool LineTo(KL_FLOAT x, KL_FLOAT y);
  bool BezierTo(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3, KL_FLOAT y3);
  // Marks the last point as closing its figure; nothing on an empty list.
  bool CloseFigure();
  bool AddLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2);
  bool AddBezier(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3, KL_FLOAT y3,
                 KL_FLOAT x4, KL_FLOAT y4);
  // The closed figure (left, top) (left, bottom) (right, bottom) (right,
  // top) (left, top).
  bool AddRectangle(KL_FLOAT left, KL_FLOAT top, KL_FLOAT right, KL_FLOAT bottom);
  // Four quarter arcs from angle 0, not closed.
  bool AddEllipse(KL_FLOAT cx, KL_FLOAT cy, KL_FLOAT rx, KL_FLOAT ry);
  // One Bezier segment for an arc of at most about a quarter turn, from the
  // current point (no move-to).
  bool ArcTo(KL_FLOAT cx, KL_FLOAT cy, KL_FLOAT rx, KL_FLOAT ry, KL_FLOAT start, KL_FLOAT sweep);
  // A figure of quarter arcs starting with a move-to. The start is brought
  // into 0..2 pi and the sweep into -2 pi..2 pi; a last piece shorter than
  // 0.01 radian joins the one before it. A zero sweep adds nothing.
  bool AddArc(KL_FLOAT cx, KL_FLOAT cy, KL_FLOAT rx, KL_FLOAT ry, KL_FLOAT start, KL_FLOAT sweep);
  // The arc closed by a line to the centre; with a zero sweep, the open
  // line from the centre to the point at start.
  bool AddPie(KL_FLOAT cx, KL_FLOAT cy, KL_FLOAT rx, KL_FLOAT ry, KL_FLOAT start, KL_FLOAT sweep);
  // Appends other's points as they are (null appends nothing).
  bool AddPathData(const CKL_PathData* other);

 private:
  bool Add(KL_FLOAT x, KL_FLOAT y, KL_INT32 flag);

  std::unique_ptr<CKL_PathData> data_;
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_PATHGENERATOR_H_
