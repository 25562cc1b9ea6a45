// CReader_DashPattern: a border dash pattern as the markup annotations, their
// property pages, the drawing tools and the undo items pass it: pairs of
// (dash, gap) and a phase.
#ifndef MARKUP_BASE_CREADER_DASHPATTERN_H_
#define MARKUP_BASE_CREADER_DASHPATTERN_H_

#include <cstdint>
#include <vector>

struct CReader_DashPair {
  int32_t dash = 0;
  int32_t gap = 0;
};

class CReader_DashPattern {
 public:
  CReader_DashPattern() = default;
  CReader_DashPattern(const CReader_DashPattern& other) { Assign(other); }
  CReader_DashPattern& operator=(const CReader_DashPattern& other) {
    Assign(other);
    return *this;
  }
  virtual ~CReader_DashPattern() = default;

  // No pairs, phase 0.
  void Clear();
  // Clear, then count zeroed pairs.
  void SetCount(uint32_t count);
  void Assign(const CReader_DashPattern& other);
  // Same phase, same count and every pair equal; two empty patterns are
  // equal only with the same phase.
  bool Equals(const CReader_DashPattern& other) const;
  bool Differs(const CReader_DashPattern& other) const { return !Equals(other); }
  // A pattern without pairs gets phase 0. The pairs are held with their
  // count, so a count without pairs cannot arise.
  void Normalize();

  uint32_t GetCount() const { return static_cast<uint32_t>(pairs_.size()); }
  // Index below GetCount.
  const CReader_DashPair& GetPair(uint32_t index) const { return pairs_[index]; }
  CReader_DashPair& GetPair(uint32_t index) { return pairs_[index]; }
  int32_t GetPhase() const { return phase_; }
  void SetPhase(int32_t phase) { phase_ = phase; }

 private:
  std::vector<CReader_DashPair> pairs_;
  int32_t phase_ = 0;
};

// The comment tools' six dash styles (phase 0): 1 (2, 2), 2 (3, 3),
// 3 (4, 4), 4 (4, 3)(2, 3), 5 (4, 3)(16, 3), 6 (8, 4)(4, 4). Style 0 is
// taken as 1 and any style above 6 as 6. Never fails.
CReader_DashPattern Reader_DashStyleToPattern(int32_t style);
// The style whose pairs the pattern has exactly (the phase is not
// compared), or 0.
int32_t Reader_DashPatternToStyle(const CReader_DashPattern& pattern);

#endif  // MARKUP_BASE_CREADER_DASHPATTERN_H_
