// A clock for tests of the run budget: every read moves it on by a fixed
// step, so a budget is spent after a known number of reads whatever the
// machine's speed. Installed for its lifetime.
#ifndef XFA_FORMCALC_TESTS_FM_STEPPING_CLOCK_H_
#define XFA_FORMCALC_TESTS_FM_STEPPING_CLOCK_H_

#include <cstdint>

#include "platform/system/clock.h"

class FM_SteppingClock final : public plat::VirtualClock {
 public:
  explicit FM_SteppingClock(uint64_t step_ms) : step_ms_(step_ms) { plat::SetClock(this); }
  ~FM_SteppingClock() override { plat::SetClock(nullptr); }
  FM_SteppingClock(const FM_SteppingClock&) = delete;
  FM_SteppingClock& operator=(const FM_SteppingClock&) = delete;

  uint64_t MonotonicMs() override {
    ++reads_;
    Advance(step_ms_);
    return VirtualClock::MonotonicMs();
  }
  int Reads() const { return reads_; }

 private:
  uint64_t step_ms_;
  int reads_ = 0;
};

#endif  // XFA_FORMCALC_TESTS_FM_STEPPING_CLOCK_H_
