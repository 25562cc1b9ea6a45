#include "app/objects/document/creader_guidelines.h"

#include <algorithm>
#include <cmath>

int32_t CReader_GuideLines::Add(float position) {
  const auto index =
      std::upper_bound(positions_.begin(), positions_.end(), position) - positions_.begin();
  positions_.insert(positions_.begin() + index, position);
  return static_cast<int32_t>(index);
}

void CReader_GuideLines::Remove(int32_t index) {
  if (index < 0 || index >= GetCount()) return;
  positions_.erase(positions_.begin() + index);
}

int32_t CReader_GuideLines::Find(float position) const { return FindNear(position, 0.0f, 0.0f); }

int32_t CReader_GuideLines::FindNear(float position, float a, float b) const {
  const float tolerance = std::fabs(b - a) / 2;
  float best_distance = 5000.0f;
  int32_t best = -1;
  int32_t low = 0;
  int32_t high = GetCount() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const float element = positions_[middle];
    if (element == position) return middle;
    const float distance = std::fabs(element - position);
    if (element > position - tolerance && element < position + tolerance &&
        distance < best_distance) {
      best_distance = distance;
      best = middle;
    }
    if (element < position)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return best;
}
