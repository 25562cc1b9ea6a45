// What the script-driven platform fuzzers share around their interpreters:
// the clean-up after a script and the way a broken invariant is reported.
#ifndef PLATFORM_WIN_FUZZ_FUZZ_SCRIPT_H_
#define PLATFORM_WIN_FUZZ_FUZZ_SCRIPT_H_

#include <cstdio>
#include <string>

#include "platform/system/clock.h"
#include "platform/win/backend.h"
#include "platform/win/win_seams.h"

namespace plat_fuzz {

// Drops the timers and hooks a script left and detaches its backend and
// clock, so that the next script, in the same process, starts clean.
inline void EndScriptSession() {
  plat::RemoveAllTimersAndHooks();
  plat::SetBackend(nullptr);
  plat::SetClock(nullptr);
}

// The fuzz entry's answer to a script's outcome: a violation is written to
// stderr, so the crash report says which invariant broke, and stops the
// fuzzer; an empty one returns 0.
inline int TrapOnViolation(const std::string& violation) {
  if (!violation.empty()) {
    std::fprintf(stderr, "%s\n", violation.c_str());
    __builtin_trap();
  }
  return 0;
}

}  // namespace plat_fuzz

#endif  // PLATFORM_WIN_FUZZ_FUZZ_SCRIPT_H_
