// What the script-driven platform fuzzers share around their interpreters:
// the input's bytes, the headless session a script runs in, delivering the
// queue and the left button, and the way a broken invariant is reported.
#ifndef PLATFORM_WIN_FUZZ_FUZZ_SCRIPT_H_
#define PLATFORM_WIN_FUZZ_FUZZ_SCRIPT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/backend.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win.h"
#include "platform/win/win_seams.h"

namespace plat_fuzz {

// The input read byte by byte; past its end every byte reads 0, so a
// script cut anywhere still runs.
struct ScriptBytes {
  ScriptBytes(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}
  bool Done() const { return at >= size; }
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }

  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

// Delivers what this thread's queue holds, at most limit messages: a window
// that posts to itself at every message would otherwise loop for ever.
inline void PumpMessages(int limit = 10'000) {
  MSG msg;
  for (int i = 0; i < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The left button pressed or released at a screen point, as the backend
// reports it, then delivered.
inline void LeftButton(POINT pt, bool down) {
  plat::LayerInputSink().Pointer(pt, down ? MK_LBUTTON : 0, 0, false, GetTickCount());
  PumpMessages();
}

// Drops the timers and hooks a script left and detaches its backend and
// clock, so that the next script, in the same process, starts clean.
inline void EndScriptSession() {
  plat::RemoveAllTimersAndHooks();
  plat::SetBackend(nullptr);
  plat::SetClock(nullptr);
}

// The headless session one script runs in: a virtual clock and the headless
// backend while it lives, and a window class of the script's own. Its end
// unregisters the class and ends the session as EndScriptSession does.
class ScriptSession {
 public:
  ScriptSession(const char16_t* window_class, WNDPROC proc, UINT class_style = 0)
      : class_(window_class) {
    plat::SetClock(&clock_);
    plat::SetBackend(&backend_);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = window_class;
    wc.style = class_style;
    RegisterClassExW(&wc);
  }
  ~ScriptSession() {
    UnregisterClassW(class_, nullptr);
    EndScriptSession();
  }
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  plat::VirtualClock& clock() { return clock_; }

 private:
  const char16_t* class_;
  plat::VirtualClock clock_;
  plat::HeadlessBackend backend_;
};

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
