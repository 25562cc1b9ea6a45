#include "annot/markup/creader_dashpattern.h"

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
