// A pause check with a time limit on the window system's tick count, so
// the test session's virtual clock drives it too.
#ifndef APP_CORE_LAYOUT_CREADER_TIMEDPAUSE_H_
#define APP_CORE_LAYOUT_CREADER_TIMEDPAUSE_H_

#include <cstdint>

#include "base/ikl_pausecheck.h"

class CReader_TimedPause final : public IKL_PauseCheck {
 public:
  // Starts the clock with a limit in milliseconds.
  void Start(uint32_t limit);
  // True once more than the limit has passed since Start.
  KL_BOOL ShouldPause() override;

 private:
  uint32_t limit_ = 0;
  uint32_t start_ = 0;
};

#endif  // APP_CORE_LAYOUT_CREADER_TIMEDPAUSE_H_
