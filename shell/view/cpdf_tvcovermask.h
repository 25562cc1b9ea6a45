// CPDF_TVCoverMask: which device pixels of a box are painted over, opaque,
// by drawings still to come. The page slot walks its annotations from the
// last drawn to the first, asking whether each one's box is covered by
// the ones after it and then adding what it covers itself, so that an
// annotation none of whose pixels can show is not drawn. One byte a pixel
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

class CPDF_TVCoverMask {
 public:
  // For each drawing, 1 when every pixel of its reach within area is in
  // the opaque box of a known drawing after it that is drawn itself, so
  // that leaving it out changes no pixel; else 0. Walks the drawings once,
  // from the last.
  static std::vector<uint8_t> FindHidden(const std::vector<CPDF_TVDrawing>& drawings,
                                         const RECT& area);
  // For each drawing, 1 when its opaque box may count in FindHidden: it is
  // drawn, and its reach is covered by the reaches of drawn ones after it
  // or meets the reach of an earlier one that is. FindHidden leaves out the
  // same drawings when only those are known (of those known before). Only
  // reach and drawn are read; a few instructions a drawing. Where the
  // reaches add up to kCrowded times the area or more, every drawn one is.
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
  // rect within the area, relative to its corner; false when empty.
  bool Clip(const RECT& rect, RECT& out) const;

  RECT area_;
  int32_t width_ = 0;
  std::vector<uint8_t> covered_;
};

#endif  // SHELL_VIEW_CPDF_TVCOVERMASK_H_
