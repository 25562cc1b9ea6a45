#include "pdf/graphics/ckl_pathdata.h"

#include <cmath>
#include <cstring>

#include "base/ckl_matrix.h"

namespace pathdata_detail {

inline bool SamePoint(const KL_PATHPOINT& a, const KL_PATHPOINT& b) {
  return a.x == b.x && a.y == b.y;
}

inline KL_INT32 KindOf(const KL_PATHPOINT& p) { return p.flag & KL_PT_TYPE; }

// Adds the square end cap of the segment (x1, y1) -> (x2, y2) at its end,
// reaching the whole width w beyond it.
void AddCapBox(CKL_FloatRect& rect, KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2,
               KL_FLOAT w) {
  if (x1 == x2 && y1 != y2) {
    const KL_FLOAT y = y1 <= y2 ? y2 + w : y2 - w;
    rect.UpdateRect(x2 + w, y);
    rect.UpdateRect(x2 - w, y);
  } else if (y1 == y2 && x1 != x2) {
    const KL_FLOAT x = x1 <= x2 ? x2 + w : x2 - w;
    rect.UpdateRect(x, y2 + w);
    rect.UpdateRect(x, y2 - w);
  } else if (x1 == x2) {
    rect.UpdateRect(x2 + w, y2 + w);
    rect.UpdateRect(x2 - w, y2 - w);
  } else {
    const KL_FLOAT dx = x2 - x1;
    const KL_FLOAT dy = y2 - y1;
    const KL_FLOAT d = std::sqrt(dx * dx + dy * dy);
    const KL_FLOAT f = w * dx / d;
    const KL_FLOAT g = w * dy / d;
    rect.UpdateRect(x2 + f - g, y2 + g + f);
    rect.UpdateRect(x2 + f + g, y2 + g - f);
  }
}

// Adds the outer corner of the join at (x2, y2) between the segments from
// (x1, y1) and to (x3, y3).
void AddJoinPoint(CKL_FloatRect& rect, KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2,
                  KL_FLOAT x3, KL_FLOAT y3, KL_FLOAT w) {
  const KL_FLOAT dx1 = x2 - x1, dy1 = y2 - y1;
  const KL_FLOAT dx2 = x3 - x2, dy2 = y3 - y2;
  const bool vertical1 = std::fabs(dx1) < 0.05f;
  const bool vertical2 = std::fabs(dx2) < 0.05f;
  if (vertical1 && vertical2) {
    const KL_FLOAT y = y2 > y1 ? y2 + w : y2 - w;
    rect.UpdateRect(x2 + w, y);
    rect.UpdateRect(x2 - w, y);
    return;
  }
  // Line i: y = k_i x + b_i through (x2, y2); d_i is the vertical shift that
  // moves it by w along its normal.
  KL_FLOAT k1 = 0, b1 = 0, d1 = 0, k2 = 0, b2 = 0, d2 = 0;
  if (!vertical1) {
    k1 = dy1 / dx1;
    b1 = y2 - k1 * x2;
    d1 = std::fabs(w * std::sqrt(dx1 * dx1 + dy1 * dy1) / dx1);
  }
  if (!vertical2) {
    k2 = dy2 / dx2;
    b2 = y2 - k2 * x2;
    d2 = std::fabs(w * std::sqrt(dx2 * dx2 + dy2 * dy2) / dx2);
  }
  if (vertical1) {
    const KL_FLOAT x = x1 <= x3 ? x1 - w : x1 + w;
    const KL_FLOAT shift = y1 < k2 * x1 + b2 ? d2 : -d2;
    rect.UpdateRect(x, k2 * x + b2 + shift);
    return;
  }
  if (vertical2) {
    const KL_FLOAT x = x1 >= x3 ? x3 - w : x3 + w;
    const KL_FLOAT shift = y3 < k1 * x3 + b1 ? d1 : -d1;
    rect.UpdateRect(x, k1 * x + b1 + shift);
    return;
  }
  if (std::fabs(k1 - k2) < 0.05f) {
    if ((dx1 > 0) != (dx2 > 0))
      AddCapBox(rect, x1, y1, x2, y2, w);
    else
      AddCapBox(rect, x2, y2, x3, y3, w);
    return;
  }
  const KL_FLOAT shifted_b1 = b1 + (y3 < k1 * x3 + b1 ? d1 : -d1);
  const KL_FLOAT shifted_b2 = b2 + (y1 < k2 * x1 + b2 ? d2 : -d2);
  const KL_FLOAT x = (shifted_b2 - shifted_b1) / (k1 - k2);
  rect.UpdateRect(x, k1 * x + shifted_b1);
}

}  // namespace pathdata_detail

CKL_PathData::CKL_PathData() = default;

CKL_PathData::CKL_PathData(const CKL_PathData& src) {
  if (src.point_count_ <= 0) return;
  points_ = static_cast<KL_PATHPOINT*>(KL_AllocArray(src.point_count_, sizeof(KL_PATHPOINT), 0));
  if (!points_) return;
  std::memcpy(points_, src.points_, sizeof(KL_PATHPOINT) * src.point_count_);
  point_count_ = alloc_count_ = src.point_count_;
}

CKL_PathData::~CKL_PathData() { KL_Free(points_); }

bool CKL_PathData::SetPointCount(KL_INT32 n) {
  if (n < 0) n = 0;
  if (alloc_count_ < n) {
    KL_Free(points_);
    points_ = static_cast<KL_PATHPOINT*>(KL_AllocArray(n, sizeof(KL_PATHPOINT), 0));
    if (!points_) {
      point_count_ = alloc_count_ = 0;
      return false;
    }
    alloc_count_ = n;
  }
  point_count_ = n;
  return true;
}

bool CKL_PathData::AllocPointCount(KL_INT32 n) {
  if (alloc_count_ >= n) return true;
  auto* points = static_cast<KL_PATHPOINT*>(KL_AllocArray(n, sizeof(KL_PATHPOINT), 0));
  if (!points) return false;
  if (point_count_ > 0) std::memcpy(points, points_, sizeof(KL_PATHPOINT) * point_count_);
  KL_Free(points_);
  points_ = points;
  alloc_count_ = n;
  return true;
}

void CKL_PathData::TrimPoints(KL_INT32 n) {
  if (n >= 0 && n < point_count_) point_count_ = n;
}

bool CKL_PathData::AddPointCount(KL_INT32 n) {
  if (n < 0 || KL_INT64{point_count_} + n > 0x7fffffff) return false;
  if (!AllocPointCount(point_count_ + n)) return false;
  point_count_ += n;
  return true;
}

void CKL_PathData::SetPoint(KL_INT32 index, KL_FLOAT x, KL_FLOAT y, KL_INT32 flag) {
  if (index < 0 || index >= point_count_) return;
  points_[index] = {x, y, flag};
}

bool CKL_PathData::Append(const CKL_PathData* src, const CKL_Matrix* matrix) {
  if (!src || src->point_count_ <= 0) return true;
  const KL_INT32 old_count = point_count_;
  const KL_INT32 added = src->point_count_;
  if (!AddPointCount(added)) return false;
  // src may be this path: its points are read from the (moved) own array.
  std::memmove(points_ + old_count, src == this ? points_ : src->points_,
               sizeof(KL_PATHPOINT) * added);
  if (matrix) {
    for (KL_INT32 i = old_count; i < point_count_; ++i)
      matrix->TransformPoint(points_[i].x, points_[i].y);
  }
  return true;
}

bool CKL_PathData::AppendRect(KL_FLOAT left, KL_FLOAT bottom, KL_FLOAT right, KL_FLOAT top) {
  const KL_INT32 first = point_count_;
  if (!AddPointCount(5)) return false;
  points_[first] = {left, bottom, KL_PT_MOVETO};
  points_[first + 1] = {left, top, KL_PT_LINETO};
  points_[first + 2] = {right, top, KL_PT_LINETO};
  points_[first + 3] = {right, bottom, KL_PT_LINETO};
  points_[first + 4] = {left, bottom, KL_PT_LINETO | KL_PT_CLOSEFIGURE};
  return true;
}

void CKL_PathData::Transform(const CKL_Matrix* matrix) {
  if (!matrix) return;
  for (KL_INT32 i = 0; i < point_count_; ++i) matrix->TransformPoint(points_[i].x, points_[i].y);
}

CKL_FloatRect CKL_PathData::GetBoundingBox() const {
  if (point_count_ <= 0) return CKL_FloatRect();
  CKL_FloatRect rect(points_[0].x, points_[0].x, points_[0].y, points_[0].y);
  for (KL_INT32 i = 1; i < point_count_; ++i) rect.UpdateRect(points_[i].x, points_[i].y);
  return rect;
}

CKL_FloatRect CKL_PathData::GetBoundingBoxStroked(KL_FLOAT line_width, KL_FLOAT) const {
  using namespace pathdata_detail;
  CKL_FloatRect rect(100000, -100000, 100000, -100000);
  const KL_FLOAT w = line_width;
  const KL_INT32 n = point_count_;
  KL_INT32 i = 0;
  while (i < n) {
    if (KindOf(points_[i]) == KL_PT_BEZIERTO) {
      // The two control points; the walk goes on at the end point. A run cut
      // short by the end of the path adds what it has and stops there.
      if (i + 2 >= n) {
        for (; i < n; ++i) rect.UpdateRect(points_[i].x, points_[i].y);
        break;
      }
      rect.UpdateRect(points_[i].x, points_[i].y);
      rect.UpdateRect(points_[i + 1].x, points_[i + 1].y);
      i += 2;
    }
    const KL_PATHPOINT& p = points_[i];
    const bool last = i == n - 1;
    if (KindOf(p) == KL_PT_MOVETO || i == 0) {
      // A lone point (nothing after it) is a zero-length segment.
      const KL_PATHPOINT& next = last ? p : points_[i + 1];
      AddCapBox(rect, next.x, next.y, p.x, p.y, w);
    } else if (last || KindOf(points_[i + 1]) == KL_PT_MOVETO) {
      const KL_PATHPOINT& prev = points_[i - 1];
      AddCapBox(rect, prev.x, prev.y, p.x, p.y, w);
    } else {
      const KL_PATHPOINT& prev = points_[i - 1];
      const KL_PATHPOINT& next = points_[i + 1];
      AddJoinPoint(rect, prev.x, prev.y, p.x, p.y, next.x, next.y, w);
    }
    ++i;
  }
  return rect;
}

bool CKL_PathData::IsRect() const {
  using namespace pathdata_detail;
  if (point_count_ != 5 && point_count_ != 4) return false;
  const KL_PATHPOINT* p = points_;
  if (point_count_ == 5 && !SamePoint(p[4], p[0])) return false;
  if (SamePoint(p[1], p[3])) return false;
  if (p[3].x != p[0].x && p[3].y != p[0].y) return false;
  for (int i = 1; i < 4; ++i) {
    if (KindOf(p[i]) != KL_PT_LINETO) return false;
    if (p[i].x != p[i - 1].x && p[i].y != p[i - 1].y) return false;
  }
  return point_count_ == 5 || (p[3].flag & KL_PT_CLOSEFIGURE);
}

bool CKL_PathData::IsRect(const CKL_Matrix* matrix, CKL_FloatRect* rect) const {
  using namespace pathdata_detail;
  if (!matrix) {
    if (!IsRect()) return false;
    if (rect) {
      *rect = CKL_FloatRect(points_[0].x, points_[2].x, points_[0].y, points_[2].y);
      rect->Normalize();
    }
    return true;
  }
  if (point_count_ != 5 && point_count_ != 4) return false;
  const KL_PATHPOINT* p = points_;
  if (point_count_ == 5 && !SamePoint(p[4], p[0])) return false;
  if (SamePoint(p[1], p[3])) return false;
  if (point_count_ == 4 && SamePoint(p[0], p[3])) return false;
  KL_FLOAT x[5], y[5];
  for (KL_INT32 i = 0; i < point_count_; ++i) {
    x[i] = p[i].x;
    y[i] = p[i].y;
    matrix->TransformPoint(x[i], y[i]);
    if (i == 0) continue;
    if (KindOf(p[i]) != KL_PT_LINETO) return false;
    if (x[i] != x[i - 1] && y[i] != y[i - 1]) return false;
  }
  if (rect) {
    *rect = CKL_FloatRect(x[0], x[2], y[0], y[2]);
    rect->Normalize();
  }
  return true;
}

void CKL_PathData::AddSegment(const KL_PATHPOINT& from, const KL_PATHPOINT& to) {
  const KL_INT32 first = point_count_;
  if (!AddPointCount(2)) return;
  points_[first] = {from.x, from.y, KL_PT_MOVETO};
  points_[first + 1] = {to.x, to.y, KL_PT_LINETO};
}

bool CKL_PathData::GetZeroAreaPath(CKL_PathData& new_path, const CKL_Matrix*, bool& thin) const {
  using namespace pathdata_detail;
  const KL_INT32 n = point_count_;
  const KL_PATHPOINT* p = points_;
  thin = false;
  if (n < 3) return false;

  if (n == 3 && KindOf(p[0]) == KL_PT_MOVETO && KindOf(p[1]) == KL_PT_LINETO &&
      KindOf(p[2]) == KL_PT_LINETO && SamePoint(p[2], p[0])) {
    new_path.AddSegment(p[0], p[1]);
    thin = p[0].x != p[1].x && p[0].y != p[1].y;
    return true;
  }

  if (n % 2 == 1 && n > 3) {
    const KL_INT32 mid = n / 2;
    bool retraced = true;
    for (KL_INT32 i = 0; i < mid && retraced; ++i) {
      const KL_PATHPOINT& a = p[mid - 1 - i];
      const KL_PATHPOINT& b = p[mid + 1 + i];
      retraced = SamePoint(a, b) && KindOf(a) != KL_PT_BEZIERTO && KindOf(b) != KL_PT_BEZIERTO;
    }
    if (retraced) {
      for (KL_INT32 i = 0; i < mid; ++i) new_path.AddSegment(p[mid - i], p[mid - 1 - i]);
      thin = true;
      return true;
    }
  }

  bool added = false;
  KL_INT32 figure_start = 0;
  for (KL_INT32 i = 0; i < n; ++i) {
    const KL_INT32 kind = KindOf(p[i]);
    if (kind == KL_PT_MOVETO) {
      figure_start = i;
      continue;
    }
    if (kind != KL_PT_LINETO || i == 0) continue;
    const KL_PATHPOINT& o = p[i - 1];
    const KL_PATHPOINT& pt = p[i];
    const KL_PATHPOINT& nx = i + 1 < n ? p[i + 1] : p[figure_start];
    const KL_INT32 next_kind = KindOf(nx);
    if (next_kind == KL_PT_BEZIERTO || next_kind == KL_PT_MOVETO) continue;
    if (o.x == pt.x && pt.x == nx.x && (pt.y - o.y) * (pt.y - nx.y) > 0) {
      if (std::fabs(pt.y - nx.y) <= std::fabs(pt.y - o.y))
        new_path.AddSegment(pt, nx);
      else
        new_path.AddSegment(o, pt);
      added = true;
    } else if (o.y == pt.y && pt.y == nx.y && (pt.x - o.x) * (pt.x - nx.x) > 0) {
      if (std::fabs(pt.x - nx.x) <= std::fabs(pt.x - o.x))
        new_path.AddSegment(pt, nx);
      else
        new_path.AddSegment(o, pt);
      added = true;
    } else if (KindOf(o) == KL_PT_MOVETO && next_kind == KL_PT_LINETO &&
               (nx.flag & KL_PT_CLOSEFIGURE) && SamePoint(o, nx)) {
      new_path.AddSegment(o, pt);
      thin = true;
      added = true;
    }
  }
  if (n > 3 && added) thin = true;
  return new_path.GetPointCount() > 0;
}
