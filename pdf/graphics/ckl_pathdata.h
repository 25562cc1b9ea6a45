// A path: a flat list of points, each with the kind of segment that ends at
// it, and the geometric questions the render device asks before drawing.
#ifndef PDF_GRAPHICS_CKL_PATHDATA_H_
#define PDF_GRAPHICS_CKL_PATHDATA_H_

#include "base/ckl_rect.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_Matrix;

// Point kinds (flag & KL_PT_TYPE) and the close bit. A cubic Bezier segment
// is three consecutive KL_PT_BEZIERTO points: two control points and its end.
constexpr KL_INT32 KL_PT_CLOSEFIGURE = 1;
constexpr KL_INT32 KL_PT_LINETO = 2;
constexpr KL_INT32 KL_PT_BEZIERTO = 4;
constexpr KL_INT32 KL_PT_MOVETO = 6;
constexpr KL_INT32 KL_PT_TYPE = 6;

// One path point; an array of them is handed between modules as it stands
// (12 bytes each).
struct KL_PATHPOINT {
  KL_FLOAT x;
  KL_FLOAT y;
  KL_INT32 flag;
};

class CKL_PathData : public CKL_Object {
 public:
  CKL_PathData();
  // Copies exactly src's points. On a failed allocation the copy is empty.
  CKL_PathData(const CKL_PathData& src);
  ~CKL_PathData();
  CKL_PathData& operator=(const CKL_PathData&) = delete;

  KL_INT32 GetPointCount() const { return point_count_; }
  // Borrowed: the points, valid until the next change of the count.
  KL_PATHPOINT* GetPoints() const { return points_; }
  KL_INT32 GetFlag(KL_INT32 index) const { return points_[index].flag; }
  KL_FLOAT GetPointX(KL_INT32 index) const { return points_[index].x; }
  KL_FLOAT GetPointY(KL_INT32 index) const { return points_[index].y; }

  // Sets the count to n; a smaller array is replaced (its points are not
  // kept) by one of n uninitialised points. False, with the path emptied,
  // when memory runs out.
  bool SetPointCount(KL_INT32 n);
  // Makes room for n points, keeping the current ones. False, with the path
  // unchanged, when memory runs out.
  bool AllocPointCount(KL_INT32 n);
  // Drops the points from n on (no reallocation).
  void TrimPoints(KL_INT32 n);
  // Adds n uninitialised points at the end. False, with the path unchanged,
  // when memory runs out or the count would overflow.
  bool AddPointCount(KL_INT32 n);
  // Does nothing for an index outside the points.
  void SetPoint(KL_INT32 index, KL_FLOAT x, KL_FLOAT y, KL_INT32 flag);
  // Adds src's points at the end, each mapped through matrix when one is
  // given. False, with the path unchanged, when memory runs out.
  bool Append(const CKL_PathData* src, const CKL_Matrix* matrix);
  // Adds the closed rectangle (left, bottom) (left, top) (right, top)
  // (right, bottom) (left, bottom). False when memory runs out.
  bool AppendRect(KL_FLOAT left, KL_FLOAT bottom, KL_FLOAT right, KL_FLOAT top);
  // Maps every point; a null matrix leaves the path unchanged.
  void Transform(const CKL_Matrix* matrix);

  // The box of all points, control points included; all zeros when empty.
  CKL_FloatRect GetBoundingBox() const;
  // A box holding the path stroked with line_width: end caps extend the
  // whole width beyond segment ends, joins reach the intersection of the
  // segments' outlines shifted by the width (not bounded by the miter
  // limit). Segments whose slopes differ by less than 0.05 count as
  // parallel, and the box can then be smaller than the ink. A lone point
  // gives the box of a zero-length segment, (x +- w, y +- w).
  CKL_FloatRect GetBoundingBoxStroked(KL_FLOAT line_width, KL_FLOAT miter_limit) const;
  // True for 4 or 5 points forming an axis-aligned rectangle of line-to
  // points (the fifth equal to the first; with 4, the last one closed).
  bool IsRect() const;
  // As IsRect () without a matrix; with one, the points mapped through it
  // must form the rectangle and the close bit is not needed. rect (may be
  // null) receives the normalised rectangle of points 0 and 2.
  bool IsRect(const CKL_Matrix* matrix, CKL_FloatRect* rect) const;
  // Recognises a path whose fill covers no area and writes into new_path
  // the line segments to stroke instead; thin is set for results to be
  // drawn with a quarter of the fill alpha. The matrix does not influence
  // the result. False when the path is not such a path.
  bool GetZeroAreaPath(CKL_PathData& new_path, const CKL_Matrix* matrix, bool& thin) const;

 private:
  void AddSegment(const KL_PATHPOINT& from, const KL_PATHPOINT& to);

  KL_INT32 point_count_ = 0;
  KL_PATHPOINT* points_ = nullptr;
  KL_INT32 alloc_count_ = 0;
};

#endif  // PDF_GRAPHICS_CKL_PATHDATA_H_
