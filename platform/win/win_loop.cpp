// The layer's nested loop and the installed backend.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "platform/system/utf8_text.h"
#include "platform/win/internal/window_manager.h"

namespace plat {
namespace win_detail {

void CallNestedBlockHandler(HWND window);
void RunIdleObserversNow();

struct LoopRecord {
  HWND window;
  DWORD thread_id;
  bool ended = false;
  INT_PTR result = 0;
};

std::mutex& LoopMutex() {
  static std::mutex* m = new std::mutex();
  return *m;
}
std::vector<LoopRecord*>& Loops() {
  static auto* loops = new std::vector<LoopRecord*>();
  return *loops;
}
thread_local int t_loop_depth = 0;
// The running loops of the thread, innermost last: their filter codes and
// pre-dispatch callbacks.
struct LoopFilter {
  int filter_code;
  const std::function<bool(MSG*)>* pre_dispatch;
};
thread_local std::vector<LoopFilter> t_pre_dispatch;

std::atomic<Backend*>& InstalledBackend() {
  static std::atomic<Backend*> backend{nullptr};
  return backend;
}

}  // namespace win_detail

using namespace win_detail;

Backend& CurrentBackend() {
  Backend* b = InstalledBackend().load();
  if (b) return *b;
  static HeadlessBackend* fallback = new HeadlessBackend();
  return *fallback;
}

void SetBackend(Backend* backend) { InstalledBackend().store(backend); }

int NestedLoopDepth() { return t_loop_depth; }

namespace {
std::atomic<bool> g_no_user{false};
}  // namespace

void SetNoUser(bool on) { g_no_user.store(on); }
bool NoUser() { return g_no_user.load(); }

bool RunLoopPreDispatch(MSG* msg) {
  if (t_pre_dispatch.empty() || !msg) return false;
  const LoopFilter top = t_pre_dispatch.back();
  if (CallMsgFilterW(msg, top.filter_code)) return true;
  return top.pre_dispatch && *top.pre_dispatch && (*top.pre_dispatch)(msg);
}

BOOL EndNestedLoop(HWND window, INT_PTR result) {
  DWORD tid = 0;
  {
    std::lock_guard<std::mutex> lock(LoopMutex());
    auto& loops = Loops();
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
      if ((*it)->window == window && !(*it)->ended) {
        (*it)->ended = true;
        (*it)->result = result;
        tid = (*it)->thread_id;
        break;
      }
    }
  }
  if (!tid) return FALSE;
  // Wakes the loop's thread if it is blocked.
  PostThreadMessageW(tid, WM_NULL, 0, 0);
  return TRUE;
}

namespace {

std::u16string NoUserText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

// A dialog nobody can answer tells standard error what it asked.
void TellNoUser(HWND dialog) {
  std::u16string said = NoUserText(dialog);
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM param) -> BOOL {
        const std::u16string text = NoUserText(child);
        if (!text.empty()) *reinterpret_cast<std::u16string*>(param) += u" | " + text;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&said));
  std::fprintf(stderr, "%s\n", Utf16ToUtf8(said).c_str());
}

}  // namespace

NestedLoopResult RunNestedLoop(const NestedLoopParams& params) {
  // Without a user a modal window ends at once, cancelled; menus and the
  // move/size loop are never started then.
  if (NoUser() && params.window && params.filter_code != MSGF_MENU) {
    TellNoUser(params.window);
    return {NestedLoopEnd::kEnded, IDCANCEL};
  }
  LoopRecord record{params.window, GetCurrentThreadId()};
  {
    std::lock_guard<std::mutex> lock(LoopMutex());
    Loops().push_back(&record);
  }
  HWND disabled = nullptr;
  if (params.owner && params.disable_owner) {
    HWND top = GetAncestor(params.owner, GA_ROOT);
    if (top && IsWindowEnabled(top)) {
      EnableWindow(top, FALSE);
      disabled = top;
    }
  }
  ++t_loop_depth;
  t_pre_dispatch.push_back({params.filter_code, &params.pre_dispatch});
  NestedLoopResult result{NestedLoopEnd::kEnded, 0};
  bool idle_sent = false;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(LoopMutex());
      if (record.ended) {
        result = {NestedLoopEnd::kEnded, record.result};
        break;
      }
    }
    if (params.window && !IsWindow(params.window)) {
      result = {NestedLoopEnd::kWindowDestroyed, 0};
      break;
    }
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!idle_sent && params.owner) {
        idle_sent = true;
        SendMessageW(params.owner, WM_ENTERIDLE, static_cast<WPARAM>(params.filter_code),
                     reinterpret_cast<LPARAM>(params.window));
        continue;
      }
      CallNestedBlockHandler(params.window);
      {
        std::lock_guard<std::mutex> lock(LoopMutex());
        if (record.ended) continue;
      }
      if (params.window && !IsWindow(params.window)) continue;
      RunIdleObserversNow();
      WaitMessage();
      continue;
    }
    idle_sent = false;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      result = {NestedLoopEnd::kQuit, 0};
      break;
    }
    if (CallMsgFilterW(&msg, params.filter_code)) continue;
    if (params.pre_dispatch && params.pre_dispatch(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  --t_loop_depth;
  t_pre_dispatch.pop_back();
  if (disabled && IsWindow(disabled)) EnableWindow(disabled, TRUE);
  {
    std::lock_guard<std::mutex> lock(LoopMutex());
    auto& loops = Loops();
    loops.erase(std::remove(loops.begin(), loops.end(), &record), loops.end());
  }
  return result;
}

}  // namespace plat
