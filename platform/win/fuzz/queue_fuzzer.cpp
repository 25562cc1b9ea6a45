// An interpreter of random queue scripts (post, post to the thread, quit,
// set and kill timers, advance the clock, peek with filters and either
// removal flag, get, destroy a window), checked message by message against
// a small reference model of the retrieval rules. It is the libFuzzer target
// plat_win_queue_fuzzer and, through PlatWinQueueScript, the property test and
// the seed replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_queue_script {

constexpr UINT kBase = WM_USER + 0x100;

LRESULT ScriptProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// The model of one thread's queue with two windows (1, 2) and thread
// messages (0).
struct ModelPost {
  int target;
  UINT message;
};
struct ModelTimer {
  int target;
  UINT_PTR id;
  uint64_t period;
  uint64_t due;
};
struct Model {
  std::vector<ModelPost> posted;
  bool quit = false;
  int quit_code = 0;
  std::vector<ModelTimer> timers;  // in creation order
  bool alive[3] = {true, true, true};
  uint64_t now = 0;

  static bool Matches(int target, int filter, UINT message, UINT min, UINT max) {
    if (filter == -1 && target != 0) return false;
    if (filter > 0 && target != filter) return false;
    return (min == 0 && max == 0) || (message >= min && message <= max);
  }

  // Returns false for "no message"; *target and *message receive the result.
  bool Peek(int filter, UINT min, UINT max, bool remove, int* target, UINT* message, WPARAM* wp) {
    for (size_t i = 0; i < posted.size(); ++i) {
      if (!Matches(posted[i].target, filter, posted[i].message, min, max)) continue;
      *target = posted[i].target;
      *message = posted[i].message;
      *wp = 0;
      if (remove) posted.erase(posted.begin() + static_cast<long>(i));
      return true;
    }
    if (quit) {
      *target = 0;
      *message = WM_QUIT;
      *wp = static_cast<WPARAM>(quit_code);
      if (remove) quit = false;
      return true;
    }
    ModelTimer* best = nullptr;
    for (ModelTimer& t : timers) {
      if (t.due > now || !Matches(t.target, filter, WM_TIMER, min, max)) continue;
      if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    *target = best->target;
    *message = WM_TIMER;
    *wp = best->id;
    if (remove) best->due = now + best->period;
    return true;
  }
};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool More() const { return pos < size; }
  unsigned Next() { return pos < size ? data[pos++] : 0; }
};

std::string Describe(int step, const char* what, int t1, UINT m1, int t2, UINT m2) {
  char buffer[200];
  std::snprintf(
      buffer, sizeof buffer,
      "step %d (%s): model gives target %d message 0x%X, the layer target %d message 0x%X", step,
      what, t1, m1, t2, m2);
  return buffer;
}

}  // namespace plat_queue_script

// Runs one script. Returns an empty string when the layer and the model
// agree at every step, else what differed.
std::string PlatWinQueueScript(const uint8_t* data, size_t size) {
  using namespace plat_queue_script;
  plat::VirtualClock clock;
  plat::SetClock(&clock);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ScriptProc;
  wc.lpszClassName = u"QueueScriptWindow";
  RegisterClassExW(&wc);
  HWND windows[3] = {nullptr, nullptr, nullptr};
  for (int i = 1; i <= 2; ++i) {
    windows[i] = CreateWindowExW(0, u"QueueScriptWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, nullptr, nullptr);
  }
  // Start from an empty queue.
  MSG drain;
  while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
  }
  Model model;
  model.now = clock.MonotonicMs();
  auto target_of = [&](HWND h) {
    for (int i = 1; i <= 2; ++i) {
      if (h == windows[i]) return i;
    }
    return h ? 99 : 0;
  };
  std::string mismatch;
  Reader in{data, size};
  std::vector<UINT_PTR> thread_timers;
  for (int step = 0; in.More() && step < 2000 && mismatch.empty(); ++step) {
    const unsigned op = in.Next() % 9;
    switch (op) {
      case 0:
      case 1: {  // post to a window or the thread
        const int target = static_cast<int>(in.Next() % 3);
        const UINT message = kBase + in.Next() % 8;
        const BOOL ok = target ? PostMessageW(windows[target], message, 0, 0)
                               : PostThreadMessageW(GetCurrentThreadId(), message, 0, 0);
        const bool expected = target == 0 || model.alive[target];
        if ((ok != FALSE) != expected)
          mismatch = Describe(step, "post result", target, message, ok, 0);
        if (ok) model.posted.push_back(ModelPost{target, message});
        break;
      }
      case 2: {  // quit
        const int code = static_cast<int>(in.Next());
        PostQuitMessage(code);
        model.quit = true;
        model.quit_code = code;
        break;
      }
      case 3: {  // set a window or thread timer
        const int target = static_cast<int>(in.Next() % 3);
        const UINT_PTR id = 1 + in.Next() % 3;
        const UINT period = in.Next() % 4 * 10;  // 0 ms becomes 10
        const uint64_t p = period < 10 ? 10 : period;
        if (target == 0) {
          const UINT_PTR got = SetTimer(nullptr, 0, period, nullptr);
          thread_timers.push_back(got);
          model.timers.push_back(ModelTimer{0, got, p, model.now + p});
        } else if (model.alive[target]) {
          SetTimer(windows[target], id, period, nullptr);
          bool replaced = false;
          for (ModelTimer& t : model.timers) {
            if (t.target == target && t.id == id) {
              t.period = p;
              t.due = model.now + p;
              replaced = true;
            }
          }
          if (!replaced) model.timers.push_back(ModelTimer{target, id, p, model.now + p});
        }
        break;
      }
      case 4: {  // kill a window timer
        const int target = 1 + static_cast<int>(in.Next() % 2);
        const UINT_PTR id = 1 + in.Next() % 3;
        if (!model.alive[target]) break;
        KillTimer(windows[target], id);
        for (size_t i = 0; i < model.timers.size(); ++i) {
          if (model.timers[i].target == target && model.timers[i].id == id) {
            model.timers.erase(model.timers.begin() + static_cast<long>(i));
            break;
          }
        }
        break;
      }
      case 5: {  // advance the clock
        const uint64_t ms = in.Next() % 50;
        clock.Advance(ms);
        model.now += ms;
        break;
      }
      case 6:
      case 7: {  // peek (or get when the model has a message) with filters
        const unsigned f = in.Next();
        const int filter_kind = static_cast<int>(f % 4);  // none, 1, 2, thread only
        const int filter = filter_kind == 3 ? -1 : filter_kind;
        if (filter > 0 && !model.alive[filter]) break;
        const bool ranged = (f >> 2) & 1;
        const bool remove = (f >> 3) & 1;
        const UINT min = ranged ? kBase + 2 : 0, max = ranged ? kBase + 5 : 0;
        HWND hfilter =
            filter == -1 ? reinterpret_cast<HWND>(-1) : (filter ? windows[filter] : nullptr);
        int mt = 0;
        UINT mm = 0;
        WPARAM mwp = 0;
        const bool expected = model.Peek(filter, min, max, remove, &mt, &mm, &mwp);
        MSG msg{};
        bool got;
        if (op == 7 && expected && remove) {
          const BOOL r = GetMessageW(&msg, hfilter, min, max);
          got = true;
          if ((r == 0) != (msg.message == WM_QUIT))
            mismatch = Describe(step, "get result", 0, 0, r, 0);
        } else {
          got = PeekMessageW(&msg, hfilter, min, max, remove ? PM_REMOVE : PM_NOREMOVE);
        }
        if (got != expected) {
          mismatch = Describe(step, "peek", expected ? mt : -1, mm, got ? target_of(msg.hwnd) : -1,
                              msg.message);
        } else if (got && (target_of(msg.hwnd) != mt || msg.message != mm ||
                           (mm != kBase && msg.wParam != mwp && mm != WM_QUIT && mm != WM_TIMER) ||
                           (mm == WM_QUIT && msg.wParam != mwp) ||
                           (mm == WM_TIMER && msg.wParam != mwp))) {
          mismatch = Describe(step, "peek", mt, mm, target_of(msg.hwnd), msg.message);
        }
        break;
      }
      case 8: {  // destroy window 2
        if (!model.alive[2]) break;
        DestroyWindow(windows[2]);
        model.alive[2] = false;
        std::vector<ModelPost> kept;
        for (const ModelPost& p : model.posted) {
          if (p.target != 2) kept.push_back(p);
        }
        model.posted = kept;
        std::vector<ModelTimer> timers;
        for (const ModelTimer& t : model.timers) {
          if (t.target != 2) timers.push_back(t);
        }
        model.timers = timers;
        break;
      }
    }
  }
  for (UINT_PTR id : thread_timers) KillTimer(nullptr, id);
  for (int i = 1; i <= 2; ++i) {
    if (IsWindow(windows[i])) DestroyWindow(windows[i]);
  }
  while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
  }
  UnregisterClassW(u"QueueScriptWindow", nullptr);
  plat::SetClock(nullptr);
  return mismatch;
}

int PlatWinQueueFuzzOne(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  return plat_fuzz::TrapOnViolation(PlatWinQueueScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatWinQueueFuzzOne(data, size);
}
#endif
