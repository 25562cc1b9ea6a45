#include "annot/annots/reader_annotgeometry.h"

#include <cmath>

bool Reader_PointInPolygon(float x, float y, const CKL_ArrayTemplate<CKL_PointF>* points) {
  if (!points || points->GetSize() < 3) return false;
  const KL_INT32 n = points->GetSize();
  int crossings = 0;
  for (KL_INT32 i = 0; i < n; ++i) {
    CKL_PointF a = (*points)[i];
    CKL_PointF b = (*points)[(i + 1) % n];
    // A is the end with the larger y.
    if (b.y > a.y) std::swap(a, b);
    if (std::fabs(b.x - a.x) < 0.0001f && std::fabs(b.y - a.y) < 0.0001f) continue;
    if (!(b.y <= y && y <= a.y) || y == a.y) continue;
    if (x > a.x && x > b.x) continue;
    if (std::fabs(b.x - a.x) < 0.0001f) {
      // A vertical edge counts once, from one side.
      if (b.x >= a.x) ++crossings;
      continue;
    }
    // The edge's crossing with the line through the point must not lie to
    // the point's left.
    double edge_y =
        a.y + (static_cast<double>(b.y) - a.y) * (x - a.x) / (static_cast<double>(b.x) - a.x);
    bool rising = (b.x - a.x) * (b.y - a.y) > 0;  // y grows with x along the edge
    if (rising ? y >= edge_y : y <= edge_y) ++crossings;
  }
  return crossings % 2 == 1;
}
