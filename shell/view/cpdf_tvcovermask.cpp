#include "shell/view/cpdf_tvcovermask.h"

#include <algorithm>
#include <new>

namespace covermask_detail {

RECT Upright(const RECT& area) {
  return RECT{area.left, area.top, std::max(area.left, area.right),
              std::max(area.top, area.bottom)};
}

}  // namespace covermask_detail

CPDF_TVBitGrid::CPDF_TVBitGrid(const RECT& area, int shift)
    : area_(covermask_detail::Upright(area)), shift_(shift) {
  const int64_t cell = int64_t{1} << shift;
  const int64_t width = static_cast<int64_t>(area_.right) - area_.left;
  const int64_t height = static_cast<int64_t>(area_.bottom) - area_.top;
  words_ = static_cast<size_t>((((width + cell - 1) >> shift) + 63) / 64);
  rows_ = static_cast<size_t>((height + cell - 1) >> shift);
}

bool CPDF_TVBitGrid::Allocate() {
  try {
    bits_.assign(words_ * rows_, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CPDF_TVBitGrid::Find(const RECT& rect, Span& span) const {
  const int64_t left = std::max<int64_t>(rect.left, area_.left) - area_.left;
  const int64_t top = std::max<int64_t>(rect.top, area_.top) - area_.top;
  const int64_t right = std::min<int64_t>(rect.right, area_.right) - area_.left;
  const int64_t bottom = std::min<int64_t>(rect.bottom, area_.bottom) - area_.top;
  if (left >= right || top >= bottom) return false;
  const size_t first_cell = static_cast<size_t>(left >> shift_);
  const size_t last_cell = static_cast<size_t>((right - 1) >> shift_);
  span.top = static_cast<size_t>(top >> shift_);
  span.bottom = static_cast<size_t>(((bottom - 1) >> shift_) + 1);
  span.first = first_cell / 64;
  span.last = last_cell / 64;
  span.first_mask = ~uint64_t{0} << (first_cell % 64);
  span.last_mask = ~uint64_t{0} >> (63 - last_cell % 64);
  return true;
}

// Most boxes asked about lie within one word of each row: those take a
// loop of a load and a store a row.

void CPDF_TVBitGrid::Mark(const RECT& rect) {
  Span span;
  if (!Find(rect, span)) return;
  if (span.first == span.last) {
    const uint64_t mask = span.first_mask & span.last_mask;
    uint64_t* word = &bits_[span.top * words_ + span.first];
    for (size_t row = span.top; row < span.bottom; ++row, word += words_) *word |= mask;
    return;
  }
  for (size_t row = span.top; row < span.bottom; ++row) {
    uint64_t* line = &bits_[row * words_];
    for (size_t word = span.first; word <= span.last; ++word) line[word] |= span.Mask(word);
  }
}

bool CPDF_TVBitGrid::AllMarked(const RECT& rect) const {
  Span span;
  if (!Find(rect, span)) return true;
  if (span.first == span.last) {
    const uint64_t mask = span.first_mask & span.last_mask;
    const uint64_t* word = &bits_[span.top * words_ + span.first];
    for (size_t row = span.top; row < span.bottom; ++row, word += words_)
      if ((*word & mask) != mask) return false;
    return true;
  }
  for (size_t row = span.top; row < span.bottom; ++row) {
    const uint64_t* line = &bits_[row * words_];
    for (size_t word = span.first; word <= span.last; ++word) {
      const uint64_t mask = span.Mask(word);
      if ((line[word] & mask) != mask) return false;
    }
  }
  return true;
}

bool CPDF_TVBitGrid::AnyMarked(const RECT& rect) const {
  Span span;
  if (!Find(rect, span)) return false;
  if (span.first == span.last) {
    const uint64_t mask = span.first_mask & span.last_mask;
    const uint64_t* word = &bits_[span.top * words_ + span.first];
    for (size_t row = span.top; row < span.bottom; ++row, word += words_)
      if (*word & mask) return true;
    return false;
  }
  for (size_t row = span.top; row < span.bottom; ++row) {
    const uint64_t* line = &bits_[row * words_];
    for (size_t word = span.first; word <= span.last; ++word)
      if (line[word] & span.Mask(word)) return true;
  }
  return false;
}

CPDF_TVCoverMask::CPDF_TVCoverMask(const RECT& area)
    : area_(covermask_detail::Upright(area)), covered_(area_, 0) {}

bool CPDF_TVCoverMask::Meets(const RECT& rect) const {
  return std::max(rect.left, area_.left) < std::min(rect.right, area_.right) &&
         std::max(rect.top, area_.top) < std::min(rect.bottom, area_.bottom);
}

bool CPDF_TVCoverMask::Add(const RECT& rect) {
  if (!Meets(rect)) return true;
  if (!covered_.IsAllocated() && !covered_.Allocate()) return false;
  covered_.Mark(rect);
  return true;
}

bool CPDF_TVCoverMask::Covers(const RECT& rect) const {
  if (!Meets(rect)) return true;
  return covered_.IsAllocated() && covered_.AllMarked(rect);
}

namespace covermask_detail {

// A reach given with its edges swapped still names its pixels.
RECT Normalized(const RECT& rect) {
  return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
              std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// A drawing changes no pixel outside its reach, so only the part of its
// opaque box within the reach is known to be painted over.
RECT OpaqueWithin(const RECT& opaque, const RECT& reach) {
  return RECT{std::max(opaque.left, reach.left), std::max(opaque.top, reach.top),
              std::min(opaque.right, reach.right), std::min(opaque.bottom, reach.bottom)};
}

// Cells of 8 x 8 pixels: a box's pixels all lie in marked cells when
// other boxes cover it, and two boxes that share a pixel share a cell, so
// the grid rules out cheaply what the pixels could not show either.
constexpr int kCellShift = 3;

}  // namespace covermask_detail

std::vector<uint8_t> CPDF_TVCoverMask::FindHidden(const std::vector<CPDF_TVDrawing>& drawings,
                                                  const RECT& area) {
  std::vector<uint8_t> hidden(drawings.size(), 0);
  // Only pixels some known drawing may change are ever asked about: a page
  // with a few notes needs a mask of their size, not of the window's.
  RECT asked{0, 0, 0, 0};
  bool any = false;
  for (const CPDF_TVDrawing& drawing : drawings) {
    if (!drawing.known) continue;
    const RECT reach = covermask_detail::Normalized(drawing.reach);
    asked = any ? RECT{std::min(asked.left, reach.left), std::min(asked.top, reach.top),
                       std::max(asked.right, reach.right), std::max(asked.bottom, reach.bottom)}
                : reach;
    any = true;
  }
  CPDF_TVCoverMask mask(RECT{std::max(area.left, asked.left), std::max(area.top, asked.top),
                             std::min(area.right, asked.right),
                             std::min(area.bottom, asked.bottom)});
  for (size_t i = drawings.size(); i-- > 0;) {
    const CPDF_TVDrawing& drawing = drawings[i];
    if (!drawing.known) continue;
    if (mask.Covers(covermask_detail::Normalized(drawing.reach))) {
      hidden[i] = 1;
      continue;
    }
    // Without the mask, what was found so far still holds.
    if (!mask.Add(covermask_detail::OpaqueWithin(drawing.opaque,
                                                 covermask_detail::Normalized(drawing.reach))))
      break;
  }
  return hidden;
}

std::vector<uint8_t> CPDF_TVCoverMask::FindWorthAsking(const std::vector<CPDF_TVDrawing>& drawings,
                                                       const RECT& area) {
  std::vector<uint8_t> worth(drawings.size(), 0);
  // Where the reaches lie three deep over the area on average, nearly
  // every drawing has later ones over it and the grids would find nearly
  // all worth asking: they are not made.
  const int64_t area_size = std::max<int64_t>(0, static_cast<int64_t>(area.right) - area.left) *
                            std::max<int64_t>(0, static_cast<int64_t>(area.bottom) - area.top);
  int64_t reached = 0;
  for (const CPDF_TVDrawing& drawing : drawings) {
    if (!drawing.drawn) continue;
    const RECT reach = covermask_detail::Normalized(drawing.reach);
    const int64_t width =
        std::min<int64_t>(reach.right, area.right) - std::max<int64_t>(reach.left, area.left);
    const int64_t height =
        std::min<int64_t>(reach.bottom, area.bottom) - std::max<int64_t>(reach.top, area.top);
    if (width > 0 && height > 0) reached += width * height;
  }
  CPDF_TVBitGrid later(area, covermask_detail::kCellShift);
  CPDF_TVBitGrid candidates(area, covermask_detail::kCellShift);
  if (reached >= kCrowded * area_size || !later.Allocate() || !candidates.Allocate()) {
    for (size_t i = 0; i < drawings.size(); ++i) worth[i] = drawings[i].drawn ? 1 : 0;
    return worth;
  }
  // A drawing can be left out only when the drawings after it reach all
  // its pixels, since their opaque boxes lie within their reaches.
  for (size_t i = drawings.size(); i-- > 0;) {
    if (!drawings[i].drawn) continue;
    const RECT reach = covermask_detail::Normalized(drawings[i].reach);
    worth[i] = later.AllMarked(reach) ? 1 : 0;
    later.Mark(reach);
  }
  // Only a drawing that meets such a one's reach can help to cover it.
  for (size_t i = 0; i < drawings.size(); ++i) {
    if (!drawings[i].drawn) continue;
    const RECT reach = covermask_detail::Normalized(drawings[i].reach);
    if (worth[i]) {
      candidates.Mark(reach);
    } else if (candidates.AnyMarked(reach)) {
      worth[i] = 1;
    }
  }
  return worth;
}
