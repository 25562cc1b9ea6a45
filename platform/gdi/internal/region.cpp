#include "platform/gdi/internal/region.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>

#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

namespace region_detail {

using Intervals = std::vector<std::pair<int, int>>;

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

// The sorted, distinct values of two sorted lists, into *out.
void MergeEdges(const std::vector<int>& a, const std::vector<int>& b, std::vector<int>* out) {
  out->resize(a.size() + b.size());
  std::merge(a.begin(), a.end(), b.begin(), b.end(), out->begin());
  out->erase(std::unique(out->begin(), out->end()), out->end());
}

std::vector<int> MergedEdges(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out;
  MergeEdges(a, b, &out);
  return out;
}

// A region's (or a band's) edges in order; they come sorted from a region
// in canonical form, so only a stray one pays for a sort.
void SortEdges(std::vector<int>& edges) {
  if (!std::is_sorted(edges.begin(), edges.end())) std::sort(edges.begin(), edges.end());
}

// The buffers of one band's combine, kept from band to band of a sweep so
// that a band costs no allocation once they have grown.
struct BandScratch {
  Intervals a, b, out;
  std::vector<int> xa, xb, xs;
};

// s->out = the combine of s->a with s->b.
void CombineIntervals(int op, BandScratch* s) {
  const Intervals &a = s->a, &b = s->b;
  std::vector<int>&xa = s->xa, &xb = s->xb, &xs = s->xs;
  Intervals& out = s->out;
  xa.clear();
  xb.clear();
  out.clear();
  for (auto& i : a) xa.insert(xa.end(), {i.first, i.second});
  for (auto& i : b) xb.insert(xb.end(), {i.first, i.second});
  SortEdges(xa);
  SortEdges(xb);
  MergeEdges(xa, xb, &xs);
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

// Whether proper rectangles are already in the banded form: bands in
// order, spans in a band apart and in order, no band continuing the one
// above it with the same spans.
bool IsBanded(const std::vector<RECT>& rects) {
  size_t band = 0, prev_band = SIZE_MAX;
  for (size_t i = 1; i <= rects.size(); ++i) {
    if (i < rects.size()) {
      const RECT &p = rects[i - 1], &q = rects[i];
      if (q.top == p.top) {
        if (q.bottom != p.bottom || q.left <= p.right) return false;
        continue;
      }
      if (q.top < p.bottom) return false;
    }
    // rects[band, i) is a whole band.
    if (prev_band != SIZE_MAX && rects[prev_band].bottom == rects[band].top &&
        band - prev_band == i - band) {
      bool same = true;
      for (size_t j = 0; j < i - band && same; ++j)
        same = rects[prev_band + j].left == rects[band + j].left &&
               rects[prev_band + j].right == rects[band + j].right;
      if (same) return false;
    }
    prev_band = band;
    band = i;
  }
  return true;
}

}  // namespace region_detail

void Region::SetRect(const RECT& r) {
  const RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
  if (n.left < n.right && n.top < n.bottom)
    SetOne(n);
  else
    Clear();
}

void Region::SetOne(const RECT& r) {
  many_.clear();
  one_ = r;
  has_one_ = true;
}

void Region::Adopt(std::vector<RECT>&& rects) {
  if (rects.size() > 1) {
    many_ = std::move(rects);
    has_one_ = false;
    RECT b = many_.front();
    for (const RECT& r : many_) {
      b.left = std::min(b.left, r.left);
      b.right = std::max(b.right, r.right);
      b.bottom = std::max(b.bottom, r.bottom);
    }
    many_bounds_ = b;
  } else if (rects.size() == 1) {
    SetOne(rects.front());
  } else {
    Clear();
  }
}

int Region::Complexity() const {
  if (empty()) return NULLREGION;
  return many_.empty() ? SIMPLEREGION : COMPLEXREGION;
}

const RECT* Region::FindBand(int y) const {
  if (many_.empty()) return has_one_ && one_.top <= y && y < one_.bottom ? &one_ : nullptr;
  // Bands are sorted by top; binary search on bottom.
  auto it = std::upper_bound(many_.begin(), many_.end(), y,
                             [](int v, const RECT& r) { return v < r.bottom; });
  if (it == many_.end() || it->top > y) return nullptr;
  return &*it;
}

bool Region::Contains(int x, int y) const {
  // Right edges lie outside: nothing is at the largest x, and the row from
  // it would end past the int range.
  if (x == INT_MAX) return false;
  bool in = false;
  ForEachInRow(y, x, x + 1, [&](int, int) { in = true; });
  return in;
}

bool Region::Covers(const RECT& r) const {
  const RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
  if (n.left >= n.right || n.top >= n.bottom) return true;
  const RECT* end = rects().data() + rects().size();
  for (int y = n.top; y < n.bottom;) {
    const RECT* band = FindBand(y);
    if (!band) return false;
    // Spans of a band are apart: one of them must hold the whole width.
    const RECT* q = band;
    while (q != end && q->top == band->top && q->right < n.right) ++q;
    if (q == end || q->top != band->top || q->left > n.left) return false;
    y = band->bottom;
  }
  return true;
}

bool Region::Intersects(const RECT& r) const {
  for (const RECT& q : rects()) {
    if (q.top >= r.bottom) break;
    if (q.bottom > r.top && q.left < r.right && q.right > r.left) return true;
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  const auto move = [dx, dy](RECT& r) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  };
  if (has_one_) move(one_);
  for (RECT& r : many_) move(r);
  move(many_bounds_);
}

bool Region::operator==(const Region& o) const {
  const std::span<const RECT> mine = rects(), theirs = o.rects();
  if (mine.size() != theirs.size()) return false;
  for (size_t i = 0; i < mine.size(); ++i) {
    const RECT &a = mine[i], &b = theirs[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
      return false;
  }
  return true;
}

namespace region_detail {

bool Overlap(const RECT& p, const RECT& q) {
  return p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
}

bool Holds(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace region_detail

bool Region::CombinePlain(const Region& a, const Region& b, int op, Region* out) {
  using namespace region_detail;
  if (a.empty() || b.empty()) {
    const bool keep_a = !a.empty() && op != RGN_AND;
    const bool keep_b = !b.empty() && (op == RGN_OR || op == RGN_XOR);
    *out = keep_a ? a : keep_b ? b : Region();
    return true;
  }
  if (a == b) {
    *out = op == RGN_AND || op == RGN_OR ? a : Region();
    return true;
  }
  // A box folded into an update region that already holds it.
  if (op == RGN_OR && b.rects().size() == 1 && a.Covers(b.rects().front())) {
    *out = a;
    return true;
  }
  const RECT ba = a.Bounds(), bb = b.Bounds();
  if (!Overlap(ba, bb)) {
    if (op == RGN_AND || op == RGN_DIFF) {
      *out = op == RGN_AND ? Region() : a;
      return true;
    }
  } else if (a.rects().size() == 1 && Holds(ba, bb)) {
    if (op == RGN_AND || op == RGN_OR) {
      *out = op == RGN_AND ? b : a;
      return true;
    }
  } else if (b.rects().size() == 1 && Holds(bb, ba)) {
    if (op == RGN_AND || op == RGN_OR || op == RGN_DIFF) {
      *out = op == RGN_AND ? a : op == RGN_OR ? b : Region();
      return true;
    }
  }
  if (a.rects().size() != 1 || b.rects().size() != 1) return false;
  // One rectangle with another.
  if (op == RGN_AND) {
    // Disjoint ones were answered above.
    out->SetOne(RECT{std::max(ba.left, bb.left), std::max(ba.top, bb.top),
                     std::min(ba.right, bb.right), std::min(ba.bottom, bb.bottom)});
    return true;
  }
  if (op == RGN_OR) {
    // Side by side in one band, or one above the other with the same
    // sides, touching or overlapping: one rectangle.
    if (ba.top == bb.top && ba.bottom == bb.bottom && ba.left <= bb.right && bb.left <= ba.right) {
      out->SetOne(
          RECT{std::min(ba.left, bb.left), ba.top, std::max(ba.right, bb.right), ba.bottom});
      return true;
    }
    if (ba.left == bb.left && ba.right == bb.right && ba.top <= bb.bottom && bb.top <= ba.bottom) {
      out->SetOne(
          RECT{ba.left, std::min(ba.top, bb.top), ba.right, std::max(ba.bottom, bb.bottom)});
      return true;
    }
  }
  return false;
}

Region Region::Combine(const Region& a, const Region& b, int op) {
  // A box folded into a region of many boxes: the plain answers would walk
  // the whole region for its bounds first.
  if (op == RGN_OR && b.rects().size() == 1 && a.rects().size() > 1)
    return a.Covers(b.rects().front()) ? a : UniteRect(a, b.rects().front());
  if (op == RGN_AND && b.rects().size() == 1 && a.rects().size() > 1)
    return IntersectRect(a, b.rects().front());
  if (op == RGN_AND && a.rects().size() == 1 && b.rects().size() > 1)
    return IntersectRect(b, a.rects().front());
  Region out;
  if (CombinePlain(a, b, op, &out)) return out;
  if (op == RGN_OR && b.rects().size() == 1) return UniteRect(a, b.rects().front());
  if (op == RGN_OR && a.rects().size() == 1) return UniteRect(b, a.rects().front());
  return CombineBands(a, b, op);
}

namespace region_detail {

// The band starting at rects[i] and the one past its end.
size_t BandEnd(std::span<const RECT> rects, size_t i) {
  size_t end = i + 1;
  while (end < rects.size() && rects[end].top == rects[i].top) ++end;
  return end;
}

// The band sweep of a[a0, a1) with b[b0, b1), each a run of whole bands in
// order, appended to out.
void SweepBands(const RECT* a0, const RECT* a1, const RECT* b0, const RECT* b1, int op,
                std::vector<RECT>& out, size_t& last_band) {
  // Each band's top and bottom once: a region of many rectangles in few
  // bands (a long run of invalidated boxes) costs its bands, not a sort of
  // every rectangle's edges at each combine.
  auto band_edges = [](const RECT* begin, const RECT* end) {
    std::vector<int> edges;
    for (const RECT* r = begin; r != end; ++r) {
      if (r != begin && r->top == r[-1].top && r->bottom == r[-1].bottom) continue;
      edges.insert(edges.end(), {r->top, r->bottom});
    }
    SortEdges(edges);
    return edges;
  };
  auto find_band = [](const RECT* begin, const RECT* end, int y) -> const RECT* {
    const RECT* it =
        std::upper_bound(begin, end, y, [](int v, const RECT& r) { return v < r.bottom; });
    return it == end || it->top > y ? nullptr : it;
  };
  const std::vector<int> ys = MergedEdges(band_edges(a0, a1), band_edges(b0, b1));
  BandScratch s;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y = ys[k];
    const RECT* ba = find_band(a0, a1, y);
    const RECT* bb = find_band(b0, b1, y);
    s.a.clear();
    s.b.clear();
    if (ba)
      for (const RECT* r = ba; r != a1 && r->top == ba->top; ++r)
        s.a.emplace_back(r->left, r->right);
    if (bb)
      for (const RECT* r = bb; r != b1 && r->top == bb->top; ++r)
        s.b.emplace_back(r->left, r->right);
    CombineIntervals(op, &s);
    AppendBand(out, last_band, y, ys[k + 1], s.out);
  }
}

}  // namespace region_detail

Region Region::CombineBands(const Region& a, const Region& b, int op) {
  using namespace region_detail;
  std::vector<RECT> rects;
  size_t last_band = SIZE_MAX;
  const std::span<const RECT> ar = a.rects(), br = b.rects();
  const RECT* a_begin = ar.data();
  const RECT* a_end = a_begin + ar.size();
  const RECT* b_begin = br.data();
  const RECT* b_end = b_begin + br.size();
  Region out;
  if (a.empty() || b.empty()) {
    SweepBands(a_begin, a_end, b_begin, b_end, op, rects, last_band);
    out.Adopt(std::move(rects));
    return out;
  }
  // The bands of a wholly above or below b meet nothing of it: they are
  // kept as they stand (or dropped, for AND) and only the bands b crosses
  // are swept, so a box folded into a region of many bands (an update
  // region growing note by note) costs a copy, not a sweep of every band.
  // Bands of a region in its banded form never merge with each other; only
  // the first kept band after the sweep may continue the last swept one.
  const int top = br.front().top, bottom = br.back().bottom;
  const size_t lo = static_cast<size_t>(
      std::partition_point(a_begin, a_end, [top](const RECT& r) { return r.bottom <= top; }) -
      a_begin);
  const size_t hi =
      static_cast<size_t>(std::partition_point(a_begin + lo, a_end,
                                               [bottom](const RECT& r) { return r.top < bottom; }) -
                          a_begin);
  const bool keep_a = Apply(op, true, false);
  if (keep_a && lo > 0) {
    rects.reserve(ar.size() + br.size());
    rects.assign(a_begin, a_begin + lo);
    last_band = lo - 1;
    while (last_band > 0 && rects[last_band - 1].top == rects[lo - 1].top) --last_band;
  }
  SweepBands(a_begin + lo, a_begin + hi, b_begin, b_end, op, rects, last_band);
  if (keep_a && hi < ar.size()) {
    const size_t first_end = BandEnd(ar, hi);
    Intervals spans;
    for (size_t i = hi; i < first_end; ++i) spans.emplace_back(ar[i].left, ar[i].right);
    AppendBand(rects, last_band, ar[hi].top, ar[hi].bottom, spans);
    rects.insert(rects.end(), a_begin + first_end, a_end);
  }
  out.Adopt(std::move(rects));
  return out;
}

namespace region_detail {

// A band's spans with [left, right) added: the spans it meets or touches
// become one.
void AddSpan(const RECT* begin, const RECT* end, int left, int right, Intervals& out) {
  out.clear();
  const RECT* r = begin;
  for (; r != end && r->right < left; ++r) out.emplace_back(r->left, r->right);
  int l = left, h = right;
  for (; r != end && r->left <= right; ++r) {
    l = std::min(l, static_cast<int>(r->left));
    h = std::max(h, static_cast<int>(r->right));
  }
  out.emplace_back(l, h);
  for (; r != end; ++r) out.emplace_back(r->left, r->right);
}

}  // namespace region_detail

Region Region::UniteRect(const Region& a, const RECT& rect) {
  using namespace region_detail;
  const RECT n{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
               std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  if (n.left >= n.right || n.top >= n.bottom) return a;
  const std::span<const RECT> ar = a.rects();
  const RECT* a_begin = ar.data();
  const RECT* a_end = a_begin + ar.size();
  // Bands wholly above or below the rectangle are kept as they stand.
  const RECT* lo =
      std::partition_point(a_begin, a_end, [&n](const RECT& r) { return r.bottom <= n.top; });
  const RECT* hi =
      std::partition_point(lo, a_end, [&n](const RECT& r) { return r.top < n.bottom; });
  std::vector<RECT> rects;
  rects.reserve(ar.size() + static_cast<size_t>(hi - lo) + 4);
  rects.assign(a_begin, lo);
  size_t last_band = SIZE_MAX;
  if (lo != a_begin) {
    last_band = static_cast<size_t>(lo - a_begin) - 1;
    while (last_band > 0 && rects[last_band - 1].top == rects.back().top) --last_band;
  }
  Intervals spans;
  auto keep = [&](const RECT* band, const RECT* band_end, int top, int bottom) {
    spans.clear();
    for (const RECT* r = band; r != band_end; ++r) spans.emplace_back(r->left, r->right);
    AppendBand(rects, last_band, top, bottom, spans);
  };
  const Intervals alone{{n.left, n.right}};
  int y = n.top;  // rows above y are done
  for (const RECT* band = lo; band != hi;) {
    const RECT* band_end = band + 1;
    while (band_end != hi && band_end->top == band->top) ++band_end;
    const int top = band->top, bottom = band->bottom;
    if (top < n.top) keep(band, band_end, top, n.top);
    if (y < top) AppendBand(rects, last_band, y, top, alone);
    AddSpan(band, band_end, n.left, n.right, spans);
    AppendBand(rects, last_band, std::max(top, n.top), std::min(bottom, n.bottom), spans);
    if (bottom > n.bottom) keep(band, band_end, n.bottom, bottom);
    y = bottom;
    band = band_end;
  }
  if (y < n.bottom) AppendBand(rects, last_band, y, n.bottom, alone);
  if (hi != a_end) {
    // Only the first band below may continue the last one written.
    const RECT* first_end = hi + 1;
    while (first_end != a_end && first_end->top == hi->top) ++first_end;
    keep(hi, first_end, hi->top, hi->bottom);
    rects.insert(rects.end(), first_end, a_end);
  }
  Region out;
  out.Adopt(std::move(rects));
  return out;
}

Region Region::IntersectRect(const Region& a, const RECT& rect) {
  using namespace region_detail;
  const RECT n{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
               std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  const std::span<const RECT> ar = a.rects();
  if (n.left >= n.right || n.top >= n.bottom || ar.empty()) return Region();
  const RECT* a_end = ar.data() + ar.size();
  const RECT* band =
      std::partition_point(ar.data(), a_end, [&n](const RECT& r) { return r.bottom <= n.top; });
  const RECT* hi =
      std::partition_point(band, a_end, [&n](const RECT& r) { return r.top < n.bottom; });
  // A rectangle holding the whole region (a clip of the window's size)
  // leaves it as it is.
  if (band == ar.data() && hi == a_end && n.top <= band->top && a_end[-1].bottom <= n.bottom &&
      std::all_of(band, hi, [&n](const RECT& r) { return n.left <= r.left && r.right <= n.right; }))
    return a;
  std::vector<RECT> rects;
  size_t last_band = SIZE_MAX;
  Intervals spans;
  while (band != hi) {
    spans.clear();
    const RECT* r = band;
    for (; r != hi && r->top == band->top; ++r) {
      const int left = std::max(r->left, n.left), right = std::min(r->right, n.right);
      if (left < right) spans.emplace_back(left, right);
    }
    // Spans cut to the rectangle stay apart; bands cut to the same spans
    // join when they touch.
    AppendBand(rects, last_band, std::max(band->top, n.top), std::min(band->bottom, n.bottom),
               spans);
    band = r;
  }
  Region out;
  out.Adopt(std::move(rects));
  return out;
}

Region Region::FromSpans(std::vector<Span> spans) {
  using namespace region_detail;
  std::sort(spans.begin(), spans.end(),
            [](const Span& p, const Span& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
  std::vector<RECT> rects;
  size_t last_band = SIZE_MAX;
  size_t i = 0;
  // One buffer for every row: a box is built from one span a row.
  Intervals row;
  while (i < spans.size()) {
    const int y = spans[i].y;
    row.clear();
    for (; i < spans.size() && spans[i].y == y; ++i) {
      if (spans[i].x0 >= spans[i].x1) continue;
      if (!row.empty() && spans[i].x0 <= row.back().second)
        row.back().second = std::max(row.back().second, spans[i].x1);
      else
        row.emplace_back(spans[i].x0, spans[i].x1);
    }
    AppendBand(rects, last_band, y, y + 1, row);
  }
  Region out;
  out.Adopt(std::move(rects));
  return out;
}

Region Region::FromRects(std::span<const RECT> rects) {
  using namespace region_detail;
  std::vector<RECT> proper;
  proper.reserve(rects.size());
  for (const RECT& r : rects) {
    const RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
    if (n.left < n.right && n.top < n.bottom) proper.push_back(n);
  }
  Region out;
  if (proper.empty()) return out;
  // Banded data as a region holds it (what region data written out
  // carries) is taken as it stands.
  if (IsBanded(proper)) {
    out.Adopt(std::move(proper));
    return out;
  }
  // Swept band by band over the rectangles that cross each band, kept in
  // order of their tops: a band costs the rectangles it meets, not all of
  // them (thousands of boxes invalidated at once, most bands meeting a
  // few). Many rectangles of which most bands meet most are united in
  // halves instead, whose cost does not grow with every rectangle active in
  // every band: the sweep gives up once its work passes a bound.
  constexpr size_t kSweepRects = 64;
  const size_t budget =
      proper.size() <= kSweepRects ? SIZE_MAX : 64 * proper.size() + (size_t{1} << 16);
  std::vector<int> ys;
  ys.reserve(proper.size() * 2);
  for (const RECT& r : proper) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::sort(proper.begin(), proper.end(),
            [](const RECT& p, const RECT& q) { return p.top < q.top; });
  // The active rectangles stay in order of their lefts from band to band:
  // those a band adds are sorted among themselves and merged in.
  const auto by_left = [](const RECT& p, const RECT& q) { return p.left < q.left; };
  std::vector<RECT> active, merged, banded;
  size_t next = 0;
  size_t work = 0;
  size_t last_band = SIZE_MAX;
  Intervals row;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y = ys[k];
    active.erase(
        std::remove_if(active.begin(), active.end(), [y](const RECT& r) { return r.bottom <= y; }),
        active.end());
    const size_t kept = active.size();
    for (; next < proper.size() && proper[next].top <= y; ++next) active.push_back(proper[next]);
    if (active.size() > kept) {
      std::sort(active.begin() + static_cast<ptrdiff_t>(kept), active.end(), by_left);
      merged.clear();
      std::merge(active.begin(), active.begin() + static_cast<ptrdiff_t>(kept),
                 active.begin() + static_cast<ptrdiff_t>(kept), active.end(),
                 std::back_inserter(merged), by_left);
      active.swap(merged);
    }
    work += active.size();
    if (work > budget) {
      std::function<Region(size_t, size_t)> unite = [&](size_t lo, size_t hi) -> Region {
        if (hi - lo == 1) return Region(proper[lo]);
        const size_t mid = (lo + hi) / 2;
        return Combine(unite(lo, mid), unite(mid, hi), RGN_OR);
      };
      return unite(0, proper.size());
    }
    row.clear();
    for (const RECT& r : active) {
      if (!row.empty() && r.left <= row.back().second)
        row.back().second = std::max(row.back().second, static_cast<int>(r.right));
      else
        row.emplace_back(r.left, r.right);
    }
    AppendBand(banded, last_band, y, ys[k + 1], row);
  }
  out.Adopt(std::move(banded));
  return out;
}

}  // namespace plat::gdi
