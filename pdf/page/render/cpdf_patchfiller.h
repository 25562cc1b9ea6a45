// The filler of Coons and tensor-product patches: a patch, given by its
// four boundary cubics and four corner colours, is halved until its pieces
// are under 2 pixels between curve ends or nearly one colour, and each
// piece is filled as a closed Bezier outline in one colour through a
// render device over the shading buffer.
#ifndef PDF_PAGE_RENDER_CPDF_PATCHFILLER_H_
#define PDF_PAGE_RENDER_CPDF_PATCHFILLER_H_

#include "base/kl_types.h"
#include "pdf/graphics/ckl_pathdata.h"

class CKL_RenderDevice;

// One coordinate of a cubic in power form: a t^3 + b t^2 + c t + d, t in
// 0..1.
struct CPDF_CubicCurve1D {
  KL_FLOAT a = 0, b = 0, c = 0, d = 0;

  // The curve of Bezier control values q0..q3.
  static CPDF_CubicCurve1D FromControls(KL_FLOAT q0, KL_FLOAT q1, KL_FLOAT q2, KL_FLOAT q3);
  // The curve over t in 0..1/2 and 1/2..1, reparametrised to 0..1.
  CPDF_CubicCurve1D FirstHalf() const;
  CPDF_CubicCurve1D SecondHalf() const;
  // The distance between the ends.
  KL_FLOAT EndDistance() const { return a + b + c; }
  // The four Bezier control values.
  void GetControls(KL_FLOAT q[4]) const;
  // The middle curve between q1 and q2 of a patch whose other sides are p1
  // and p2.
  static CPDF_CubicCurve1D Middle(const CPDF_CubicCurve1D& p1, const CPDF_CubicCurve1D& p2,
                                  const CPDF_CubicCurve1D& q1, const CPDF_CubicCurve1D& q2);
};

struct CPDF_CubicCurve2D {
  CPDF_CubicCurve1D x;
  CPDF_CubicCurve1D y;

  static CPDF_CubicCurve2D FromPoints(const KL_FLOAT* xs, const KL_FLOAT* ys, const int index[4]);
  CPDF_CubicCurve2D FirstHalf() const { return {x.FirstHalf(), y.FirstHalf()}; }
  CPDF_CubicCurve2D SecondHalf() const { return {x.SecondHalf(), y.SecondHalf()}; }
  static CPDF_CubicCurve2D Middle(const CPDF_CubicCurve2D& p1, const CPDF_CubicCurve2D& p2,
                                  const CPDF_CubicCurve2D& q1, const CPDF_CubicCurve2D& q2) {
    return {CPDF_CubicCurve1D::Middle(p1.x, p2.x, q1.x, q2.x),
            CPDF_CubicCurve1D::Middle(p1.y, p2.y, q1.y, q2.y)};
  }
  // Under 2 pixels between the ends.
  bool IsSmall() const;
};

class CPDF_PatchFiller {
 public:
  // Halvings per direction after which a piece is filled as it stands;
  // corner colours interpolated in integers meet the colour test long
  // before.
  static constexpr KL_INT32 kMaxHalvings = 16;

  // Borrowed: the device must outlive the filler.
  CPDF_PatchFiller(CKL_RenderDevice* device, KL_INT32 alpha);

  // Corner colours 0..3 as red, green, blue in 0..255.
  KL_INT32 colors_[4][3] = {};

  // Fills the patch whose u sides are c1 (v = 0) and c2 (v = 1) and whose v
  // sides are d1 (u = 0) and d2 (u = 1).
  void Draw(const CPDF_CubicCurve2D& c1, const CPDF_CubicCurve2D& c2, const CPDF_CubicCurve2D& d1,
            const CPDF_CubicCurve2D& d2) {
    DrawPiece(1, 1, 0, 0, 0, 0, c1, c2, d1, d2);
  }
  // For tests: the pieces filled so far.
  KL_INT32 GetFillCount() const { return fill_count_; }

 private:
  void DrawPiece(KL_INT32 scale_x, KL_INT32 scale_y, KL_INT32 left, KL_INT32 bottom,
                 KL_INT32 depth_x, KL_INT32 depth_y, const CPDF_CubicCurve2D& c1,
                 const CPDF_CubicCurve2D& c2, const CPDF_CubicCurve2D& d1,
                 const CPDF_CubicCurve2D& d2);
  void CornerColor(KL_INT32 scale_x, KL_INT32 scale_y, KL_INT32 u, KL_INT32 v,
                   KL_INT32 out[3]) const;
  void Fill(const KL_INT32 color[3], const CPDF_CubicCurve2D& c1, const CPDF_CubicCurve2D& c2,
            const CPDF_CubicCurve2D& d1, const CPDF_CubicCurve2D& d2);

  CKL_RenderDevice* device_;
  KL_INT32 alpha_;
  CKL_PathData path_;
  KL_INT32 fill_count_ = 0;
};

#endif  // PDF_PAGE_RENDER_CPDF_PATCHFILLER_H_
