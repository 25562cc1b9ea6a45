// A region as banded rectangles: sorted by top, then left; the rectangles of
// one band share top and bottom, do not touch or overlap, and two adjacent
// bands with equal spans are merged, so equal point sets have equal data.
#ifndef PLATFORM_GDI_INTERNAL_REGION_H_
#define PLATFORM_GDI_INTERNAL_REGION_H_

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/system/win_types.h"

namespace plat::gdi {

struct Span {
  int y;
  int x0;  // inclusive
  int x1;  // exclusive
};

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { SetRect(r); }

  void SetRect(const RECT& r);
  void Clear() {
    many_.clear();
    has_one_ = false;
  }
  // Builds from spans in any order (each one row high).
  static Region FromSpans(std::vector<Span> spans);

  bool empty() const { return !has_one_ && many_.empty(); }
  // Borrowed: valid until the region is next changed, assigned or destroyed.
  std::span<const RECT> rects() const {
    if (!many_.empty()) return many_;
    return {&one_, has_one_ ? size_t{1} : size_t{0}};
  }
  // Never fails; an empty region's is all zeros. Kept with the rectangles,
  // as a DC's clip box is asked at every drawing under an update region of
  // many.
  RECT Bounds() const {
    if (many_.empty()) return has_one_ ? one_ : RECT{0, 0, 0, 0};
    return many_bounds_;
  }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;

  bool Contains(int x, int y) const;
  // Whether every point of the rectangle is in the region (an empty one is
  // in every region).
  bool Covers(const RECT& r) const;
  bool Intersects(const RECT& r) const;
  void Offset(int dx, int dy);
  bool operator==(const Region& o) const;

  // op: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
  static Region Combine(const Region& a, const Region& b, int op);
  // The answers Combine gives without the band sweep, where they are plain
  // (an empty or equal operand, boxes apart, a rectangle holding the other
  // operand, two rectangles that make one): false where there is none.
  static bool CombinePlain(const Region& a, const Region& b, int op, Region* out);
  // The band sweep, which answers every case.
  static Region CombineBands(const Region& a, const Region& b, int op);
  // The union with one rectangle (a box folded into an update region): the
  // bands the rectangle crosses get its span, the others are copied; the
  // same rectangles as the band sweep.
  static Region UniteRect(const Region& a, const RECT& r);
  // The intersection with one rectangle (a clip narrowed to one drawing's
  // box under an update region of many): only the bands the rectangle
  // crosses are read; the same rectangles as the band sweep.
  static Region IntersectRect(const Region& a, const RECT& r);

  // Calls fn(x0, x1) for each part of row y, x0 <= x < x1, inside the region.
  template <typename Fn>
  void ForEachInRow(int y, int x0, int x1, Fn&& fn) const {
    if (many_.empty()) {
      // A clip of one rectangle, asked once for every row drawn.
      if (!has_one_ || y < one_.top || y >= one_.bottom) return;
      const int a = one_.left > x0 ? one_.left : x0;
      const int b = one_.right < x1 ? one_.right : x1;
      if (a < b) fn(a, b);
      return;
    }
    const RECT* band = FindBand(y);
    if (!band) return;
    const RECT* end = many_.data() + many_.size();
    for (const RECT* r = band; r != end && r->top == band->top; ++r) {
      const int a = r->left > x0 ? r->left : x0;
      const int b = r->right < x1 ? r->right : x1;
      if (a < b) fn(a, b);
      if (r->right >= x1) break;
    }
  }

  // Rebuilds the banded form from a list of rectangles that may overlap
  // (inverted ones are turned round, empty ones add nothing).
  static Region FromRects(std::span<const RECT> rects);

 private:
  const RECT* FindBand(int y) const;
  void SetOne(const RECT& r);
  // Takes the rectangles built in banded form; a single one moves inline.
  void Adopt(std::vector<RECT>&& rects);

  // Clips and update regions are mostly one rectangle, copied at every save,
  // restore and clip change: that one is kept inline so that making,
  // copying and moving it never allocates. Two or more live in many_, and
  // only then is many_ non-empty (a region moved from is left empty or
  // with its one rectangle).
  std::vector<RECT> many_;
  // The box of many_, read only while many_ holds rectangles.
  RECT many_bounds_{};
  RECT one_{};
  bool has_one_ = false;
};

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_REGION_H_
