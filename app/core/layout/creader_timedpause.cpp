#include "app/core/layout/creader_timedpause.h"

#include "platform/system/win_time.h"

void CReader_TimedPause::Start(uint32_t limit) {
  start_ = GetTickCount();
  limit_ = limit;
}

KL_BOOL CReader_TimedPause::ShouldPause() {
  // Unsigned subtraction stays right across the 32-bit wrap of the count.
  const uint32_t elapsed = static_cast<uint32_t>(GetTickCount()) - start_;
  return elapsed > limit_;
}
