#include "markup/base/creader_dashpattern.h"

#include <iterator>

namespace dashpattern_detail {

struct DashStyle {
  int32_t count;
  CReader_DashPair pairs[2];
};
// Styles 1 to 6, in order.
constexpr DashStyle kDashStyles[] = {
    {1, {{2, 2}, {0, 0}}}, {1, {{3, 3}, {0, 0}}},  {1, {{4, 4}, {0, 0}}},
    {2, {{4, 3}, {2, 3}}}, {2, {{4, 3}, {16, 3}}}, {2, {{8, 4}, {4, 4}}},
};
constexpr int32_t kDashStyleCount = static_cast<int32_t>(std::size(kDashStyles));

bool SamePair(const CReader_DashPair& a, const CReader_DashPair& b) {
  return a.dash == b.dash && a.gap == b.gap;
}

}  // namespace dashpattern_detail

void CReader_DashPattern::Clear() {
  pairs_.clear();
  phase_ = 0;
}

void CReader_DashPattern::SetCount(uint32_t count) {
  Clear();
  pairs_.resize(count);
}

void CReader_DashPattern::Assign(const CReader_DashPattern& other) {
  if (this == &other) return;
  pairs_ = other.pairs_;
  phase_ = other.phase_;
}

bool CReader_DashPattern::Equals(const CReader_DashPattern& other) const {
  if (phase_ != other.phase_ || pairs_.size() != other.pairs_.size()) return false;
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (!dashpattern_detail::SamePair(pairs_[i], other.pairs_[i])) return false;
  return true;
}

void CReader_DashPattern::Normalize() {
  if (pairs_.empty()) Clear();
}

CReader_DashPattern Reader_DashStyleToPattern(int32_t style) {
  using namespace dashpattern_detail;
  const int32_t index = style < 1 ? 0 : (style > kDashStyleCount ? kDashStyleCount - 1 : style - 1);
  const DashStyle& entry = kDashStyles[index];
  CReader_DashPattern pattern;
  pattern.SetCount(static_cast<uint32_t>(entry.count));
  for (int32_t i = 0; i < entry.count; ++i) pattern.GetPair(i) = entry.pairs[i];
  return pattern;
}

int32_t Reader_DashPatternToStyle(const CReader_DashPattern& pattern) {
  using namespace dashpattern_detail;
  for (int32_t style = 0; style < kDashStyleCount; ++style) {
    const DashStyle& entry = kDashStyles[style];
    if (pattern.GetCount() != static_cast<uint32_t>(entry.count)) continue;
    bool same = true;
    for (int32_t i = 0; i < entry.count && same; ++i)
      same = SamePair(pattern.GetPair(i), entry.pairs[i]);
    if (same) return style + 1;
  }
  return 0;
}
