#include "platform/gdi/internal/region.h"

#include <algorithm>

#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

namespace region_detail {

using Intervals = std::vector<std::pair<int, int>>;

// The spans of one band of `rects` (starting at index i) as intervals.
Intervals BandIntervals(const std::vector<RECT>& rects, int y) {
  Intervals out;
  for (const RECT& r : rects) {
    if (r.top > y) break;
    if (r.bottom > y) out.emplace_back(r.left, r.right);
  }
  return out;
}

bool Apply(int op, bool a, bool b) {
  switch (op) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    case RGN_DIFF:
      return a && !b;
  }
  return false;
}

// The sorted, distinct values of two sorted lists.
std::vector<int> MergedEdges(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out(a.size() + b.size());
  std::merge(a.begin(), a.end(), b.begin(), b.end(), out.begin());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A region's (or a band's) edges in order; they come sorted from a region
// in canonical form, so only a stray one pays for a sort.
void SortEdges(std::vector<int>& edges) {
  if (!std::is_sorted(edges.begin(), edges.end())) std::sort(edges.begin(), edges.end());
}

Intervals CombineIntervals(const Intervals& a, const Intervals& b, int op) {
  std::vector<int> xa, xb;
  xa.reserve(a.size() * 2);
  xb.reserve(b.size() * 2);
  for (auto& i : a) xa.insert(xa.end(), {i.first, i.second});
  for (auto& i : b) xb.insert(xb.end(), {i.first, i.second});
  SortEdges(xa);
  SortEdges(xb);
  const std::vector<int> xs = MergedEdges(xa, xb);
  Intervals out;
  size_t ia = 0, ib = 0;
  for (size_t k = 0; k + 1 < xs.size(); ++k) {
    const int x = xs[k];
    while (ia < a.size() && a[ia].second <= x) ++ia;
    while (ib < b.size() && b[ib].second <= x) ++ib;
    const bool in_a = ia < a.size() && a[ia].first <= x;
    const bool in_b = ib < b.size() && b[ib].first <= x;
    if (!Apply(op, in_a, in_b)) continue;
    if (!out.empty() && out.back().second == x)
      out.back().second = xs[k + 1];
    else
      out.emplace_back(x, xs[k + 1]);
  }
  return out;
}

// Appends a band, merging it into the previous one when it continues it with
// the same spans.
void AppendBand(std::vector<RECT>& out, size_t& last_band, int top, int bottom,
                const Intervals& spans) {
  if (spans.empty()) return;
  if (last_band < out.size() && out[last_band].bottom == top &&
      out.size() - last_band == spans.size()) {
    bool same = true;
    for (size_t i = 0; i < spans.size() && same; ++i)
      same =
          out[last_band + i].left == spans[i].first && out[last_band + i].right == spans[i].second;
    if (same) {
      for (size_t i = last_band; i < out.size(); ++i) out[i].bottom = bottom;
      return;
    }
  }
  last_band = out.size();
  for (auto& s : spans) out.push_back(RECT{s.first, top, s.second, bottom});
}

}  // namespace region_detail

void Region::SetRect(const RECT& r) {
  rects_.clear();
  RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
         std::max(r.top, r.bottom)};
  if (n.left < n.right && n.top < n.bottom) rects_.push_back(n);
}

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

const RECT* Region::FindBand(int y) const {
  // Bands are sorted by top; binary search on bottom.
  auto it = std::upper_bound(rects_.begin(), rects_.end(), y,
                             [](int v, const RECT& r) { return v < r.bottom; });
  if (it == rects_.end() || it->top > y) return nullptr;
  return &*it;
}

bool Region::Contains(int x, int y) const {
  bool in = false;
  ForEachInRow(y, x, x + 1, [&](int, int) { in = true; });
  return in;
}

bool Region::Intersects(const RECT& r) const {
  for (const RECT& q : rects_) {
    if (q.top >= r.bottom) break;
    if (q.bottom > r.top && q.left < r.right && q.right > r.left) return true;
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

bool Region::operator==(const Region& o) const {
  if (rects_.size() != o.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const RECT &a = rects_[i], &b = o.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
      return false;
  }
  return true;
}

Region Region::Combine(const Region& a, const Region& b, int op) {
  using namespace region_detail;
  // Each band's top and bottom once: a region of many rectangles in few
  // bands (a long run of invalidated boxes) costs its bands, not a sort of
  // every rectangle's edges at each combine.
  auto band_edges = [](const std::vector<RECT>& rects) {
    std::vector<int> edges;
    for (size_t i = 0; i < rects.size(); ++i) {
      if (i > 0 && rects[i].top == rects[i - 1].top && rects[i].bottom == rects[i - 1].bottom)
        continue;
      edges.insert(edges.end(), {rects[i].top, rects[i].bottom});
    }
    SortEdges(edges);
    return edges;
  };
  const std::vector<int> ys = MergedEdges(band_edges(a.rects_), band_edges(b.rects_));
  Region out;
  size_t last_band = SIZE_MAX;
  Intervals empty;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y = ys[k];
    const RECT* ba = a.FindBand(y);
    const RECT* bb = b.FindBand(y);
    Intervals ia, ib;
    if (ba)
      for (const RECT* r = ba; r != a.rects_.data() + a.rects_.size() && r->top == ba->top; ++r)
        ia.emplace_back(r->left, r->right);
    if (bb)
      for (const RECT* r = bb; r != b.rects_.data() + b.rects_.size() && r->top == bb->top; ++r)
        ib.emplace_back(r->left, r->right);
    AppendBand(out.rects_, last_band, y, ys[k + 1], CombineIntervals(ia, ib, op));
  }
  return out;
}

Region Region::FromSpans(std::vector<Span> spans) {
  using namespace region_detail;
  std::sort(spans.begin(), spans.end(),
            [](const Span& p, const Span& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
  Region out;
  size_t last_band = SIZE_MAX;
  size_t i = 0;
  while (i < spans.size()) {
    const int y = spans[i].y;
    Intervals row;
    for (; i < spans.size() && spans[i].y == y; ++i) {
      if (spans[i].x0 >= spans[i].x1) continue;
      if (!row.empty() && spans[i].x0 <= row.back().second)
        row.back().second = std::max(row.back().second, spans[i].x1);
      else
        row.emplace_back(spans[i].x0, spans[i].x1);
    }
    AppendBand(out.rects_, last_band, y, y + 1, row);
  }
  return out;
}

Region Region::FromRects(const std::vector<RECT>& rects) {
  Region out;
  for (const RECT& r : rects) out = Combine(out, Region(r), RGN_OR);
  return out;
}

}  // namespace plat::gdi
