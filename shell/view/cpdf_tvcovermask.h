// CPDF_TVCoverMask: which device pixels of a box are painted over, opaque,
// by drawings still to come. The page slot walks its annotations from the
// last drawn to the first, asking whether each one's box is covered by
// the ones after it and then adding what it covers itself, so that an
// annotation none of whose pixels can show is not drawn. One bit a pixel
// of the box, allocated at the first rectangle added; each step costs the
// rows of its rectangle, never a walk of earlier ones.
#ifndef SHELL_VIEW_CPDF_TVCOVERMASK_H_
#define SHELL_VIEW_CPDF_TVCOVERMASK_H_

#include <cstdint>
#include <vector>

#include "platform/system/win_types.h"

// One drawing of a sequence drawn in order onto one device with one clip.
struct CPDF_TVDrawing {
  // Every pixel the drawing may change (right and bottom edges outside).
  RECT reach{};
  // Pixels it paints all over with fully opaque paint, whatever lies below.
  RECT opaque{};
  // Whether reach and opaque hold; a drawing not known is drawn and hides
  // nothing.
  bool known = false;
  // Whether it is drawn at all (within the clip), before anything else is
  // known of it but its reach.
  bool drawn = false;
};

// One bit for each cell of 2^shift x 2^shift pixels of an area, in rows of
// 64-bit words: whether a rectangle marked has a pixel in the cell.
class CPDF_TVBitGrid {
 public:
  CPDF_TVBitGrid(const RECT& area, int shift);

  // False when memory runs out; nothing else may be called then.
  bool Allocate();
  bool IsAllocated() const { return !bits_.empty() || words_ * rows_ == 0; }

  // Each acts on the cells holding rect's pixels within the area.
  void Mark(const RECT& rect);
  // True for a rect wholly outside the area.
  bool AllMarked(const RECT& rect) const;
  bool AnyMarked(const RECT& rect) const;

 private:
  // The rows and words of the cells a rect meets, and the bits of its
  // first and last word.
  struct Span {
    size_t top = 0;
    size_t bottom = 0;
    size_t first = 0;
    size_t last = 0;
    uint64_t first_mask = 0;
    uint64_t last_mask = 0;
    uint64_t Mask(size_t word) const {
      return (word == first ? first_mask : ~uint64_t{0}) &
             (word == last ? last_mask : ~uint64_t{0});
    }
  };
  bool Find(const RECT& rect, Span& span) const;

  RECT area_;
  int shift_;
  size_t words_ = 0;
  size_t rows_ = 0;
  std::vector<uint64_t> bits_;
};

class CPDF_TVCoverMask {
 public:
  // For each drawing, 1 when every pixel of its reach within area is in
  // the opaque box, within its own reach, of a known drawing after it that
  // is drawn itself, so that leaving it out changes no pixel; else 0.
  // Walks the drawings once, from the last.
  static std::vector<uint8_t> FindHidden(const std::vector<CPDF_TVDrawing>& drawings,
                                         const RECT& area);
  // For each drawing, 1 when its opaque box may count in FindHidden: it is
  // drawn, and its reach is covered by the reaches of drawn ones after it
  // or meets the reach of an earlier one that is. Told only which of these
  // are known, FindHidden leaves out what it leaves out told of all. Only
  // reach and drawn are read, in a few hundred instructions a drawing.
  // Where the reaches add up to kCrowded times the area or more, every
  // drawn one is.
  static std::vector<uint8_t> FindWorthAsking(const std::vector<CPDF_TVDrawing>& drawings,
                                              const RECT& area);
  static constexpr int64_t kCrowded = 3;

  // Pixels outside area are never painted (the device clip): nothing need
  // cover them.
  explicit CPDF_TVCoverMask(const RECT& area);

  // Marks the pixels of rect (right and bottom edges outside) within the
  // area as covered. False, with nothing marked, when memory runs out.
  bool Add(const RECT& rect);
  // Whether every pixel of rect within the area is covered; true for a
  // rect wholly outside it.
  bool Covers(const RECT& rect) const;

 private:
  // Whether rect has pixels within the area.
  bool Meets(const RECT& rect) const;

  RECT area_;
  CPDF_TVBitGrid covered_;
};

#endif  // SHELL_VIEW_CPDF_TVCOVERMASK_H_
