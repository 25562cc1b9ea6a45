// The one question progressive work (parsing, rendering, writing, decoding)
// asks between steps. Implemented by the callers of progressive operations.
#ifndef BASE_IKL_PAUSECHECK_H_
#define BASE_IKL_PAUSECHECK_H_

#include "base/kl_types.h"

class IKL_PauseCheck {
 public:
  // Non-zero when the caller wants the work to stop for now; it is resumed by
  // a later call of the same operation.
  virtual KL_BOOL ShouldPause() = 0;

 protected:
  ~IKL_PauseCheck() = default;
};

#endif  // BASE_IKL_PAUSECHECK_H_
