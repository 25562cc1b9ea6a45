#include "shell/view/cpdf_tvcovermask.h"

#include <algorithm>
#include <cstring>
#include <new>

CPDF_TVCoverMask::CPDF_TVCoverMask(const RECT& area) : area_(area) {
  if (area_.right < area_.left) area_.right = area_.left;
  if (area_.bottom < area_.top) area_.bottom = area_.top;
  width_ = static_cast<int32_t>(static_cast<int64_t>(area_.right) - area_.left);
}

bool CPDF_TVCoverMask::Clip(const RECT& rect, RECT& out) const {
  const int64_t left = std::max<int64_t>(rect.left, area_.left) - area_.left;
  const int64_t top = std::max<int64_t>(rect.top, area_.top) - area_.top;
  const int64_t right = std::min<int64_t>(rect.right, area_.right) - area_.left;
  const int64_t bottom = std::min<int64_t>(rect.bottom, area_.bottom) - area_.top;
  if (left >= right || top >= bottom) return false;
  out = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
             static_cast<LONG>(bottom)};
  return true;
}

bool CPDF_TVCoverMask::Add(const RECT& rect) {
  RECT part{};
  if (!Clip(rect, part)) return true;
  if (covered_.empty()) {
    const size_t size = static_cast<size_t>(width_) *
                        static_cast<size_t>(static_cast<int64_t>(area_.bottom) - area_.top);
    try {
      covered_.assign(size, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  for (LONG row = part.top; row < part.bottom; ++row)
    std::memset(&covered_[static_cast<size_t>(row) * width_ + part.left], 1,
                static_cast<size_t>(part.right - part.left));
  return true;
}

bool CPDF_TVCoverMask::Covers(const RECT& rect) const {
  RECT part{};
  if (!Clip(rect, part)) return true;
  if (covered_.empty()) return false;
  for (LONG row = part.top; row < part.bottom; ++row) {
    if (std::memchr(&covered_[static_cast<size_t>(row) * width_ + part.left], 0,
                    static_cast<size_t>(part.right - part.left)))
      return false;
  }
  return true;
}

namespace covermask_detail {

// A reach given with its edges swapped still names its pixels.
RECT Normalized(const RECT& rect) {
  return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
              std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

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
    if (!mask.Add(drawing.opaque)) break;
  }
  return hidden;
}
