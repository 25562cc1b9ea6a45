// A path for the 2-D graphics layer: figures built from boxes (x, y, width,
// height) whose ellipse has its centre in the middle of the box, over a
// CKL_PathGenerator.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_PATH_H_
#define XFA_WIDGETS_GRAPHICS_CKL_PATH_H_

#include <memory>

#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_PathData;
class CKL_PathGenerator;

class CKL_Path {
 public:
  CKL_Path();
  virtual ~CKL_Path();
  CKL_Path(const CKL_Path&) = delete;
  CKL_Path& operator=(const CKL_Path&) = delete;

  // Every operation answers KL_GRAPHICS_WRONG_STATE before Create (and
  // Create after it), else KL_GRAPHICS_OK; KL_GRAPHICS_FAILED when memory
  // runs out. Angles are radians.
  KL_INT32 Create();
  KL_INT32 MoveTo(KL_FLOAT x, KL_FLOAT y);
  KL_INT32 LineTo(KL_FLOAT x, KL_FLOAT y);
  KL_INT32 BezierTo(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3, KL_FLOAT y3);
  KL_INT32 ArcTo(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height, KL_FLOAT start_angle,
                 KL_FLOAT sweep_angle);
  KL_INT32 CloseFigure();
  KL_INT32 AddLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2);
  KL_INT32 AddBezier(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3, KL_FLOAT y3,
                     KL_FLOAT x4, KL_FLOAT y4);
  KL_INT32 AddRectangle(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height);
  KL_INT32 AddEllipse(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height);
  KL_INT32 AddEllipse(const CKL_RectF& rect);
  KL_INT32 AddArc(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height, KL_FLOAT start_angle,
                  KL_FLOAT sweep_angle);
  KL_INT32 AddPie(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height, KL_FLOAT start_angle,
                  KL_FLOAT sweep_angle);
  // Appends the other path's points, flags unchanged (null or an empty
  // path: nothing).
  KL_INT32 AddSubpath(const CKL_Path* path);
  KL_INT32 Clear();
  // 1 when the path has no points, else 0.
  KL_INT32 IsEmpty() const;
  // Borrowed: the points, valid while the path lives; null before Create.
  CKL_PathData* GetPathData() const;

 private:
  KL_INT32 Result(bool done) const;

  std::unique_ptr<CKL_PathGenerator> generator_;
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_PATH_H_
