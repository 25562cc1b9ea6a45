// An interpreter of random input scripts on two threads: injected pointer
// and key events, focus, capture and activation calls, window creation,
// hiding, disabling and destruction. After every step it checks that at
// most one window is active, that the focus window is null or inside the
// active window's tree and enabled and visible, that the capture window is
// alive, that button and key states agree with the injected events, and
// that no message reached a destroyed window. It is the libFuzzer target
// plat_win_input_fuzzer and, through PlatWinInputScript, the property test
// and the seed replay of the test suite.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_input_script {

constexpr char16_t kClass[] = u"InputScriptWindow";

struct Shared {
  std::mutex mutex;
  std::set<HWND> destroyed;
  std::string violation;
};
Shared* g_shared = nullptr;

LRESULT ScriptProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCDESTROY && g_shared) {
    std::lock_guard<std::mutex> lock(g_shared->mutex);
    g_shared->destroyed.insert(w);
  }
  return DefWindowProcW(w, m, wp, lp);
}

// A thread that owns windows and runs commands given to it, delivering
// sent messages while it waits.
class Worker {
 public:
  Worker() : thread_([this] { Loop(); }) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_cv_.wait(lock, [this] { return ready_; });
  }
  ~Worker() {
    Run([this] { stop_ = true; });
    thread_.join();
  }
  DWORD id() const { return id_; }
  // Runs the command on the worker and waits, delivering messages sent to
  // the calling thread meanwhile.
  void Run(std::function<void()> command) {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      command_ = std::move(command);
      done_ = done;
    }
    SetEvent(wake_);
    while (MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
    }
    CloseHandle(done);
  }

 private:
  void Loop() {
    wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here
    {
      std::lock_guard<std::mutex> lock(mutex_);
      id_ = GetCurrentThreadId();
      ready_ = true;
    }
    ready_cv_.notify_all();
    while (!stop_) {
      if (MsgWaitForMultipleObjects(1, &wake_, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        continue;
      }
      std::function<void()> command;
      HANDLE done;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        command = std::move(command_);
        done = done_;
      }
      if (command) command();
      SetEvent(done);
    }
    for (HWND w : owned) {
      if (IsWindow(w)) DestroyWindow(w);
    }
    CloseHandle(wake_);
  }

 public:
  std::vector<HWND> owned;

 private:
  std::mutex mutex_;
  std::condition_variable ready_cv_;
  bool ready_ = false;
  bool stop_ = false;
  DWORD id_ = 0;
  HANDLE wake_ = nullptr;
  std::function<void()> command_;
  HANDLE done_ = nullptr;
  std::thread thread_;
};

void PumpThis() {
  MSG msg;
  for (int i = 0; i < 10'000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

using Script = plat_fuzz::ScriptBytes;

std::string Check(bool button_down, const std::set<UINT>& keys_down) {
  HWND active = GetForegroundWindow();
  // GetFocus and GetCapture answer on the thread that owns the window:
  // each thread checks its own.
  std::string v;
  HWND focus = GetFocus();
  if (focus) {
    if (!IsWindow(focus)) v += "focus window is dead; ";
    if (!IsWindowVisible(focus)) v += "focus window is hidden; ";
    for (HWND w = focus; w;
         w = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
      if (!IsWindowEnabled(w)) v += "focus window is disabled; ";
    }
    if (GetAncestor(focus, GA_ROOT) != active) v += "focus window outside the active tree; ";
  }
  HWND capture = GetCapture();
  if (capture && !IsWindow(capture)) v += "capture window is dead; ";
  if (((GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) != button_down) v += "async button state; ";
  if (((GetKeyState(VK_LBUTTON) & 0x8000) != 0) != button_down) v += "retrieved button state; ";
  for (UINT vk : {UINT{'A'}, UINT{VK_SHIFT}, UINT{VK_SPACE}}) {
    const bool down = keys_down.count(vk) != 0;
    if (((GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0) != down) v += "async key state; ";
    if (((GetKeyState(static_cast<int>(vk)) & 0x8000) != 0) != down) v += "retrieved key state; ";
  }
  return v;
}

}  // namespace plat_input_script

using namespace plat_input_script;

std::string PlatWinInputScript(const uint8_t* data, size_t size) {
  plat_fuzz::ScriptSession session(kClass, ScriptProc, CS_DBLCLKS);
  Shared shared;
  g_shared = &shared;
  plat::SetDeliveryObserver([&shared](const plat::DeliveryEvent& e) {
    if (e.phase != plat::DeliveryEvent::kEnter || e.kind == plat::DeliveryEvent::kPost) return;
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.destroyed.count(e.hwnd)) {
      shared.violation +=
          "message " + plat::DescribeMessage(e.message) + " reached a destroyed window; ";
    }
  });
  std::string result;
  {
    Worker worker;
    std::vector<HWND> mine;
    Script s{data, size};
    bool button = false;
    std::set<UINT> keys;
    POINT pointer{0, 0};
    auto all = [&] {
      std::vector<HWND> v;
      for (HWND w : mine) {
        if (IsWindow(w)) v.push_back(w);
      }
      for (HWND w : worker.owned) {
        if (IsWindow(w)) v.push_back(w);
      }
      return v;
    };
    // Runs f on the thread that owns w.
    auto on = [&](HWND w, std::function<void()> f) {
      if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) {
        f();
      } else {
        worker.Run(std::move(f));
      }
    };
    auto pump = [&] {
      for (int round = 0; round < 3; ++round) {
        PumpThis();
        worker.Run(PumpThis);
      }
    };
    for (int step = 0; s.More() && step < 200; ++step) {
      const uint8_t op = s.Byte() % 11;
      const uint8_t arg = s.Byte();
      std::vector<HWND> windows = all();
      HWND pick = windows.empty() ? nullptr : windows[arg % windows.size()];
      switch (op) {
        case 0:
        case 1: {
          const bool second = arg & 1;
          const bool child = op == 1 && pick;
          if (mine.size() + worker.owned.size() >= 12) break;
          const int x = (arg * 7) % 400, y = (arg * 13) % 300;
          auto make = [&, child, x, y](std::vector<HWND>* into, HWND parent) {
            HWND w = CreateWindowExW(0, kClass, u"",
                                     (child ? WS_CHILD : WS_POPUP | WS_BORDER) | WS_VISIBLE,
                                     child ? x / 4 : x, child ? y / 4 : y, 120, 90,
                                     child ? parent : nullptr, nullptr, nullptr, nullptr);
            if (w) into->push_back(w);
          };
          if (child) {
            if (GetWindowThreadProcessId(pick, nullptr) == GetCurrentThreadId()) {
              make(&mine, pick);
            } else {
              worker.Run([&] { make(&worker.owned, pick); });
            }
          } else if (second) {
            worker.Run([&] { make(&worker.owned, nullptr); });
          } else {
            make(&mine, nullptr);
          }
          break;
        }
        case 2:
          pointer = POINT{(arg * 5) % 600, (arg * 3) % 450};
          plat::LayerInputSink().Pointer(pointer, button ? MK_LBUTTON : 0, 0, false,
                                         GetTickCount());
          break;
        case 3:
          button = !button;
          plat::LayerInputSink().Pointer(pointer, button ? MK_LBUTTON : 0, 0, false,
                                         GetTickCount());
          break;
        case 4: {
          const UINT vks[] = {'A', VK_SHIFT, VK_SPACE};
          const UINT vk = vks[arg % 3];
          const bool down = !keys.count(vk);
          if (down) {
            keys.insert(vk);
          } else {
            keys.erase(vk);
          }
          plat::LayerInputSink().Key(vk, 0, false, down, false, down && vk == 'A' ? u"a" : u"",
                                     GetTickCount());
          break;
        }
        case 5:
          // The focus goes only to windows that can hold it.
          if (pick && IsWindowVisible(pick)) on(pick, [pick] { SetFocus(pick); });
          break;
        case 6:
          if (pick) {
            if (arg & 0x80) {
              on(pick, [] { ReleaseCapture(); });
            } else {
              on(pick, [pick] { SetCapture(pick); });
            }
          }
          break;
        case 7:
          if (pick)
            on(pick, [pick] { ShowWindow(pick, IsWindowVisible(pick) ? SW_HIDE : SW_SHOW); });
          break;
        case 8:
          if (pick) on(pick, [pick] { EnableWindow(pick, !IsWindowEnabled(pick)); });
          break;
        case 9:
          if (pick) on(pick, [pick] { DestroyWindow(pick); });
          break;
        case 10:
          if (pick && !(GetWindowLongW(pick, GWL_STYLE) & WS_CHILD)) {
            on(pick, [pick] { SetActiveWindow(pick); });
          }
          break;
      }
      pump();
      // The answers per thread: each thread checks what it owns.
      std::string v = Check(button, keys);
      std::string wv;
      worker.Run([&] { wv = Check(button, keys); });
      {
        std::lock_guard<std::mutex> lock(shared.mutex);
        v += shared.violation;
        shared.violation.clear();
      }
      if (!v.empty() || !wv.empty()) {
        result = "step " + std::to_string(step) + " op " + std::to_string(op) + ": " + v + wv;
        break;
      }
    }
    for (HWND w : mine) {
      if (IsWindow(w)) DestroyWindow(w);
    }
    worker.Run([&] {
      for (HWND w : worker.owned) {
        if (IsWindow(w)) DestroyWindow(w);
      }
    });
    // Release everything still pressed so that the next script starts clean.
    if (button) plat::LayerInputSink().Pointer(pointer, 0, 0, false, GetTickCount());
    for (UINT vk : keys)
      plat::LayerInputSink().Key(vk, 0, false, false, false, u"", GetTickCount());
    PumpThis();
  }
  plat::SetDeliveryObserver(nullptr);
  g_shared = nullptr;
  return result;
}

int PlatWinInputFuzzOne(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatWinInputScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatWinInputFuzzOne(data, size);
}
#endif
