#include "platform/testing/ui_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "base/kl_encoding.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/tests/pinned_font_folders.h"
#include "platform/settings/settings_store.h"
#include "platform/system/clock.h"
#include "platform/system/handle_table.h"
#include "platform/system/win_module.h"
#include "platform/system/win_time.h"
#include "platform/testing/session_folder.h"
#include "platform/win/win_desktop.h"

namespace plat {
namespace test {
namespace session_detail {

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[512];
  const int n = GetWindowTextW(hwnd, buffer, 512);
  return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

std::u16string ClassOf(HWND hwnd) {
  char16_t buffer[256];
  const int n = GetClassNameW(hwnd, buffer, 256);
  return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

BOOL CollectChild(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

void AddTree(HWND hwnd, int depth, std::vector<WindowNode>* out) {
  WindowNode n{};
  n.hwnd = hwnd;
  n.class_name = ClassOf(hwnd);
  char16_t buffer[512];
  // The record's text without sending WM_GETTEXT to another thread.
  const int len = GetWindowTextW(hwnd, buffer, 512);
  n.text.assign(buffer, static_cast<size_t>(len > 0 ? len : 0));
  n.id = GetDlgCtrlID(hwnd);
  n.style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  n.ex_style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  GetWindowRect(hwnd, &n.window);
  n.visible = IsWindowVisible(hwnd);
  n.enabled = IsWindowEnabled(hwnd);
  n.depth = depth;
  n.active = GetForegroundWindow() == hwnd;
  n.focus = GetFocus() == hwnd;
  n.capture = GetCapture() == hwnd;
  out->push_back(n);
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    AddTree(c, depth + 1, out);
  }
}

constexpr char16_t kTestClass[] = u"PlatTestTopLevel";

// The folders of the pinned font packages, found once per process.
const std::vector<std::string>& PinnedFontFolders() {
  static const std::vector<std::string> folders = gdi_test::PinnedFontFolders();
  return folders;
}

void PinFonts(const std::string& folder) {
  if (folder.empty()) return;
  const std::string path = folder + "/fonts.conf";
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  std::fprintf(
      f, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
  for (const auto& d : PinnedFontFolders()) std::fprintf(f, "  <dir>%s</dir>\n", d.c_str());
  std::fprintf(f, "  <cachedir>/tmp/plat-session-fc-cache</cachedir>\n</fontconfig>\n");
  std::fclose(f);
  setenv("FONTCONFIG_FILE", path.c_str(), 1);
  ResetFontMapper();
}

// The text a key produces on a US layout.
std::u16string KeyText(UINT vk, UINT modifiers) {
  const bool shift = modifiers & UiSession::kShift, ctrl = modifiers & UiSession::kCtrl;
  const bool alt = modifiers & UiSession::kAlt;
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl && !alt) return std::u16string(1, static_cast<char16_t>(vk - 'A' + 1));
    return std::u16string(1, static_cast<char16_t>(shift ? vk : vk + 32));
  }
  if (vk >= '0' && vk <= '9') {
    if (ctrl) return u"";
    static constexpr char16_t kShifted[] = u")!@#$%^&*(";
    return std::u16string(1, shift ? kShifted[vk - '0'] : static_cast<char16_t>(vk));
  }
  switch (vk) {
    case VK_SPACE:
      return u" ";
    case VK_RETURN:
      return u"\r";
    case VK_BACK:
      return u"\b";
    case VK_TAB:
      return u"\t";
    case VK_ESCAPE:
      return u"\x1b";
  }
  return u"";
}

long GdiCount(DWORD type) { return GdiLiveObjectCount(type); }

}  // namespace session_detail

using namespace session_detail;

bool WindowMatch::Matches(HWND hwnd) const {
  if (!class_name.empty() && !EqualNoCase(ClassOf(hwnd), class_name)) return false;
  if (!caption.empty() && TextOf(hwnd) != caption) return false;
  if (owner && GetWindow(hwnd, GW_OWNER) != owner) return false;
  if (!text.empty()) {
    std::vector<HWND> children;
    EnumChildWindows(hwnd, CollectChild, reinterpret_cast<LPARAM>(&children));
    bool found = false;
    for (HWND c : children) found = found || TextOf(c) == text;
    if (!found) return false;
  }
  if (predicate && !predicate(hwnd)) return false;
  return true;
}

UiSession::UiSession(plat::Backend* backend) : thread_id_(GetCurrentThreadId()) {
  clock_ = std::make_unique<VirtualClock>();
  SetClock(clock_.get());
  backend_ = std::make_unique<HeadlessBackend>();
  SetBackend(backend ? backend : backend_.get());
  settings_ = SettingsStore::CreateInMemory();
  SettingsStore::SetCurrent(settings_.get());
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  had_runtime_dir_ = old != nullptr;
  if (old) old_runtime_dir_ = old;
  folder_ = MakeSessionFolder();
  if (!folder_.empty()) {
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  const char* fc = std::getenv("FONTCONFIG_FILE");
  had_fontconfig_ = fc != nullptr;
  if (fc) old_fontconfig_ = fc;
  PinFonts(folder_);
  // A file dialog moves the current folder into the folder the user chose,
  // as the system's does; the test's folder is usually gone by the next test.
  std::error_code cwd_error;
  old_cwd_ = std::filesystem::current_path(cwd_error).string();
  ResetClipboard();
  ForgetMenuKeyPresses();
  ClearAccessibilityEventLog();
  SetDeliveryObserver([this](const DeliveryEvent& e) { OnDelivery(e); });
  SetNestedBlockHandler([this](HWND w, int depth) { OnNestedBlock(w, depth); });
  SetSendStallHandler([](DWORD sender, DWORD receiver, UINT message) {
    // Neither thread can go on: the receiver waits without delivering sent
    // messages and the sender waits for it. Fail loudly rather than hang.
    std::fprintf(stderr,
                 "plat: a send of %s from thread %u has waited 5 s for thread %u, which is "
                 "blocked in a wait that does not deliver sent messages\n",
                 DescribeMessage(message).c_str(), sender, receiver);
    std::fflush(stderr);
    ADD_FAILURE() << "a send from thread " << sender << " stayed pending 5 s to thread "
                  << receiver;
    std::abort();
  });
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = kTestClass;
  wc.hInstance = Instance();
  RegisterClassExW(&wc);
  // The layer's lasting objects exist before the count starts.
  GetSysColorBrush(COLOR_WINDOW);
  for (DWORD t = 1; t < 15; ++t) gdi_baseline_[t] = GdiCount(t);
  menu_baseline_ = LiveHandleCount(HandleKind::kMenu);
  accel_baseline_ = LiveHandleCount(HandleKind::kAccelerator);
  image_list_baseline_ = LiveHandlesOfKind(HandleKind::kImageList);
  std::sort(image_list_baseline_.begin(), image_list_baseline_.end());
  SetMenuShownObserver([this](const std::vector<MenuTreeItem>& tree) {
    std::lock_guard<std::mutex> lock(trace_mutex_);
    menus_.push_back(tree);
  });
  SetLaunchRecorder([this](const LaunchRecord& record) {
    backend_->RecordCall(record.line);
    LaunchDecision decision;
    // Tests start their own helper programs; nothing else leaves the test.
    decision.run = record.kind == LaunchKind::kCreateProcess;
    std::lock_guard<std::mutex> lock(shell_mutex_);
    for (const auto& [kind, result] : shell_results_) {
      if (kind != record.kind) continue;
      decision.run = false;
      decision.answered = true;
      decision.result = result;
    }
    return decision;
  });
}

UiSession::~UiSession() {
  RunUntilIdle();
  // One failure names everything left behind.
  std::string report;
  std::vector<HWND> left = LiveWindows();
  if (!left.empty()) report += "windows left behind:\n" + TreeText();
  if (LiveTimerCount() || LiveHookCount()) {
    report += std::to_string(LiveTimerCount()) + " timers and " + std::to_string(LiveHookCount()) +
              " hooks left behind\n";
  }
  for (HWND w : left) {
    if (IsWindow(w) && GetWindowThreadProcessId(w, nullptr) == thread_id_) DestroyWindow(w);
  }
  RunUntilIdle();
  // A WM_GETOBJECT answer nobody redeemed keeps its object alive, as it does
  // until the program's exit; that is not the test's leak.
  for (uintptr_t cookie : LiveHandlesOfKind(HandleKind::kAccessibleCookie)) {
    ReleaseHandle(cookie, HandleKind::kAccessibleCookie);
  }
  // What the clipboard still owns is not a leak of the test.
  ResetClipboard();
  for (DWORD t = 1; t < 15; ++t) {
    const long now = GdiCount(t);
    if (now > gdi_baseline_[t]) {
      report += std::to_string(now - gdi_baseline_[t]) + " GDI objects of type " +
                std::to_string(t) + " left behind\n";
    }
  }
  const size_t menus = LiveHandleCount(HandleKind::kMenu);
  const size_t accels = LiveHandleCount(HandleKind::kAccelerator);
  if (menus > menu_baseline_) {
    report += std::to_string(menus - menu_baseline_) + " menus left behind\n";
  }
  if (accels > accel_baseline_) {
    report += std::to_string(accels - accel_baseline_) + " accelerator tables left behind\n";
  }
  size_t image_lists = LiveHandleCount(HandleKind::kImageList);
  if (image_lists > image_list_baseline_.size() && lasting_image_lists_) {
    std::vector<uintptr_t> lasting = lasting_image_lists_();
    std::sort(lasting.begin(), lasting.end());
    lasting.erase(std::unique(lasting.begin(), lasting.end()), lasting.end());
    std::vector<uintptr_t> live = LiveHandlesOfKind(HandleKind::kImageList);
    std::sort(live.begin(), live.end());
    for (uintptr_t list : lasting) {
      if (std::binary_search(live.begin(), live.end(), list) &&
          !std::binary_search(image_list_baseline_.begin(), image_list_baseline_.end(), list))
        --image_lists;
    }
  }
  if (image_lists > image_list_baseline_.size()) {
    report +=
        std::to_string(image_lists - image_list_baseline_.size()) + " image lists left behind\n";
  }
  if (!report.empty()) ADD_FAILURE() << report;
  // A quit posted when the session's main window went away belongs to this
  // session; left in the queue it would end the next session's first loop.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  SetMenuShownObserver(nullptr);
  SetLaunchRecorder(nullptr);
  RemoveAllTimersAndHooks();
  ForgetMenuKeyPresses();
  ResetClipboard();
  UnregisterClassW(kTestClass, Instance());
  SetDeliveryObserver(nullptr);
  SetNestedBlockHandler(nullptr);
  SetSendStallHandler(nullptr);
  SettingsStore::SetCurrent(nullptr);
  SetBackend(nullptr);
  SetClock(nullptr);
  // The pinned configuration goes with the session folder.
  if (had_fontconfig_) {
    setenv("FONTCONFIG_FILE", old_fontconfig_.c_str(), 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
  ResetFontMapper();
  if (had_runtime_dir_) {
    setenv("XDG_RUNTIME_DIR", old_runtime_dir_.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  if (!old_cwd_.empty()) {
    std::error_code ec;
    std::filesystem::current_path(old_cwd_, ec);
  }
}

void UiSession::SetLastingImageLists(std::function<std::vector<uintptr_t>()> lasting) {
  lasting_image_lists_ = std::move(lasting);
}

void UiSession::SetTraceRecording(bool on) {
  std::lock_guard<std::mutex> lock(trace_mutex_);
  trace_recording_ = on;
  if (!on) {
    trace_.clear();
    trace_.shrink_to_fit();
    open_.clear();
  }
}

void UiSession::OnDelivery(const DeliveryEvent& e) {
  std::lock_guard<std::mutex> lock(trace_mutex_);
  if (!trace_recording_) return;
  if (e.phase == DeliveryEvent::kEnter) {
    trace_.push_back(Recorded{e, 0});
    if (e.kind != DeliveryEvent::kPost && e.thread_id == thread_id_) {
      open_.push_back(trace_.size() - 1);
    }
    return;
  }
  if (e.thread_id != thread_id_) {
    // Other threads' results: find the latest open entry of that window.
    for (size_t i = trace_.size(); i-- > 0;) {
      Recorded& r = trace_[i];
      if (r.event.hwnd == e.hwnd && r.event.message == e.message &&
          r.event.thread_id == e.thread_id && r.event.kind != DeliveryEvent::kPost) {
        r.result = e.result;
        break;
      }
    }
    return;
  }
  if (!open_.empty()) {
    trace_[open_.back()].result = e.result;
    open_.pop_back();
  }
}

std::vector<TraceEntry> UiSession::Trace(HWND hwnd) {
  std::vector<Recorded> copy;
  {
    std::lock_guard<std::mutex> lock(trace_mutex_);
    copy = trace_;
  }
  std::vector<TraceEntry> out;
  for (const Recorded& r : copy) {
    if (r.event.hwnd != hwnd) continue;
    out.push_back(TraceEntry{r.event.kind, r.event.message, r.event.wParam, r.event.lParam,
                             r.event.depth, r.result, DescribeMessageFor(hwnd, r.event.message)});
  }
  return out;
}

std::vector<std::string> UiSession::TraceNames(HWND hwnd) {
  std::vector<std::string> out;
  for (const TraceEntry& e : Trace(hwnd)) {
    if (e.kind != DeliveryEvent::kPost) out.push_back(e.name);
  }
  return out;
}

void UiSession::ClearTrace() {
  std::lock_guard<std::mutex> lock(trace_mutex_);
  trace_.clear();
  open_.clear();
}

void UiSession::RunUntilIdle() {
  MSG msg;
  bool quit = false;
  int quit_code = 0;
  bool idle_ran = false;
  // A bound so that a handler that keeps posting cannot hang the test.
  for (int i = 0; i < 1'000'000; ++i) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Idle time, as GetMessageW gives it before blocking; the session
      // goes on while the observers left work behind.
      if (!idle_ran) {
        idle_ran = true;
        RunIdleObservers();
        continue;
      }
      // WM_QUIT is kept for the test's own loop, after everything else ran.
      if (quit) PostQuitMessage(quit_code);
      return;
    }
    idle_ran = false;
    if (msg.message == WM_QUIT) {
      quit = true;
      quit_code = static_cast<int>(msg.wParam);
      continue;
    }
    // Inside a nested loop (a responder's input) the loop sees its
    // messages first, as its own pump would show them; otherwise the
    // session stands for the thread's main loop and offers the message to
    // its pump filter.
    if (NestedLoopDepth() > 0) {
      if (RunLoopPreDispatch(&msg)) continue;
    } else if (RunMessagePumpFilter(&msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  ADD_FAILURE() << "RunUntilIdle: the test thread never became idle";
}

// Timers of the test thread decide the steps; other threads' timers fire
// when their threads pump.
void UiSession::Advance(uint64_t ms) {
  const uint64_t target = clock_->MonotonicMs() + ms;
  RunUntilIdle();
  for (;;) {
    const uint64_t now = clock_->MonotonicMs();
    const uint64_t due = NextTimerDue(thread_id_);
    if (due > target) break;
    if (due > now) clock_->Advance(due - now);
    RunUntilIdle();
  }
  const uint64_t now = clock_->MonotonicMs();
  if (target > now) clock_->Advance(target - now);
  RunUntilIdle();
}

void UiSession::Settle(uint64_t max_ms) {
  const uint64_t limit = clock_->MonotonicMs() + max_ms;
  RunUntilIdle();
  for (;;) {
    const uint64_t due = NextTimerDue(thread_id_);
    if (due == UINT64_MAX || due > limit) return;
    const uint64_t now = clock_->MonotonicMs();
    if (due > now) clock_->Advance(due - now);
    RunUntilIdle();
  }
}

bool UiSession::RunUntil(const std::function<bool()>& predicate,
                         std::chrono::milliseconds real_limit) {
  const auto end = std::chrono::steady_clock::now() + real_limit;
  // A thread that sends to this one waits for each answer, as it would on
  // a thread blocked in its message loop: while messages keep coming the
  // naps stay short, and they grow to a millisecond once nothing comes.
  constexpr auto kShortest = std::chrono::microseconds(50);
  constexpr auto kLongest = std::chrono::microseconds(1000);
  auto nap = kShortest;
  for (;;) {
    RunUntilIdle();
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(nap);
    const bool waiting = (GetQueueStatus(QS_ALLINPUT) & 0xFFFF) != 0;
    nap = waiting ? kShortest : std::min(nap * 2, kLongest);
  }
}

HWND UiSession::Find(const WindowMatch& match) {
  std::vector<HWND> all = FindAll(match);
  return all.empty() ? nullptr : all.front();
}

std::vector<HWND> UiSession::FindAll(const WindowMatch& match) {
  std::vector<HWND> out;
  for (const WindowNode& n : Tree()) {
    if (match.Matches(n.hwnd)) out.push_back(n.hwnd);
  }
  return out;
}

std::vector<WindowNode> UiSession::Tree() {
  std::vector<WindowNode> out;
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
    AddTree(top, 0, &out);
  }
  return out;
}

std::string UiSession::TreeText() {
  std::string out;
  for (const WindowNode& n : Tree()) {
    char line[512];
    std::snprintf(
        line, sizeof line, "%*s%p \"%s\" class \"%s\" id %d style %08x (%d,%d)-(%d,%d)%s%s%s%s%s\n",
        n.depth * 2, "", static_cast<void*>(n.hwnd), Utf8(n.text).c_str(),
        Utf8(n.class_name).c_str(), n.id, n.style, n.window.left, n.window.top, n.window.right,
        n.window.bottom, n.visible ? " visible" : "", n.enabled ? "" : " disabled",
        n.active ? " active" : "", n.focus ? " focus" : "", n.capture ? " capture" : "");
    out += line;
  }
  return out;
}

void UiSession::SetScreen(const ScreenInfo& screen) { backend_->SetScreen(screen); }
void UiSession::SetUtcNow(int64_t utc_ms) { clock_->SetUtcNow(utc_ms); }
bool UiSession::SetLocalZone(const std::string& tz_rule) { return clock_->SetLocalZone(tz_rule); }
bool UiSession::SetAnsiCodePage(int code_page) { return KL_SetSystemCodePage(code_page); }
HINSTANCE UiSession::Instance() { return GetModuleHandleW(nullptr); }
VirtualClock& UiSession::Clock() { return *clock_; }
HeadlessBackend& UiSession::Backend() { return *backend_; }
SettingsStore& UiSession::Settings() { return *settings_; }

HWND UiSession::CreateTopLevel(const std::u16string& title, WNDPROC proc, RECT rect) {
  HWND hwnd = CreateWindowExW(0, kTestClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                              nullptr, nullptr, Instance(), nullptr);
  if (hwnd && proc) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  RunUntilIdle();
  return hwnd;
}

void UiSession::OnModal(const WindowMatch& match, ModalAction action, bool once) {
  responders_.push_back(Responder{match, std::move(action), once});
}

UiSession::ModalAction UiSession::Close() {
  return [](UiSession&, HWND w) {
    if (!EndNestedLoop(w, IDCANCEL)) PostMessageW(w, WM_CLOSE, 0, 0);
  };
}

UiSession::ModalAction UiSession::KeepAdvancing(uint64_t ms) {
  return [ms](UiSession& s, HWND) { s.Clock().Advance(ms); };
}

void UiSession::OnNestedBlock(HWND window, int) {
  if (GetCurrentThreadId() != thread_id_ || !window) return;
  for (size_t i = 0; i < responders_.size(); ++i) {
    if (!responders_[i].match.Matches(window)) continue;
    ModalAction action = responders_[i].action;
    if (responders_[i].once) responders_.erase(responders_.begin() + static_cast<long>(i));
    action(*this, window);
    return;
  }
  // No responder: other threads may still answer within 5 s of real time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    if ((GetQueueStatus(QS_ALLINPUT) & 0xFFFF) != 0 || !IsWindow(window)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "a nested loop of window " << static_cast<void*>(window)
                << " is about to block with no responder; window tree:\n"
                << TreeText();
  if (++escapes_ > 3) {
    std::fprintf(stderr, "plat: a nested loop does not end after three escapes\n");
    std::abort();
  }
  SendMessageW(window, WM_CANCELMODE, 0, 0);
  if (IsWindow(window)) SendMessageW(window, WM_CLOSE, 0, 0);
  EndNestedLoop(window, IDCANCEL);
}

// ---------------------------------------------------------------------------
// Input.

namespace session_detail {

POINT ToScreen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

UINT ButtonMask(UINT vk) {
  return vk == VK_RBUTTON ? MK_RBUTTON : vk == VK_MBUTTON ? MK_MBUTTON : MK_LBUTTON;
}

UINT HeldButtons() {
  UINT mk = 0;
  if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) mk |= MK_LBUTTON;
  if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) mk |= MK_RBUTTON;
  if (GetAsyncKeyState(VK_MBUTTON) & 0x8000) mk |= MK_MBUTTON;
  return mk;
}

}  // namespace session_detail

void UiSession::InjectPointer(POINT screen, UINT buttons, int wheel) {
  LayerInputSink().Pointer(screen, buttons, wheel, false, GetTickCount());
}

void UiSession::MoveTo(HWND hwnd, POINT client) {
  InjectPointer(ToScreen(hwnd, client), HeldButtons());
  RunUntilIdle();
}

void UiSession::Click(HWND hwnd, POINT client, UINT button) {
  const POINT p = ToScreen(hwnd, client);
  const UINT held = HeldButtons();
  InjectPointer(p, held);
  InjectPointer(p, held | ButtonMask(button));
  InjectPointer(p, held);
  RunUntilIdle();
}

void UiSession::DoubleClick(HWND hwnd, POINT client, UINT button) {
  Click(hwnd, client, button);
  Click(hwnd, client, button);
}

void UiSession::Drag(HWND hwnd, POINT from, POINT to, int steps) {
  if (steps < 1) steps = 1;
  const POINT a = ToScreen(hwnd, from), b = ToScreen(hwnd, to);
  InjectPointer(a, 0);
  InjectPointer(a, MK_LBUTTON);
  RunUntilIdle();
  for (int i = 1; i <= steps; ++i) {
    InjectPointer(POINT{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps}, MK_LBUTTON);
    RunUntilIdle();
  }
  InjectPointer(b, 0);
  RunUntilIdle();
}

void UiSession::Wheel(HWND hwnd, POINT client, int delta) {
  const POINT p = ToScreen(hwnd, client);
  InjectPointer(p, HeldButtons());
  InjectPointer(p, HeldButtons(), delta);
  RunUntilIdle();
}

void UiSession::InjectKey(UINT vk, bool down, const std::u16string& text) {
  LayerInputSink().Key(vk, MapScan(vk), false, down, false, text, GetTickCount());
}

UINT UiSession::MapScan(UINT vk) {
  // The scan codes of the common keys on a US keyboard; 0 for the rest.
  static constexpr struct {
    UINT vk, scan;
  } kScans[] = {{VK_ESCAPE, 0x01},  {VK_BACK, 0x0E},  {VK_TAB, 0x0F},    {VK_RETURN, 0x1C},
                {VK_CONTROL, 0x1D}, {VK_SHIFT, 0x2A}, {VK_MENU, 0x38},   {VK_SPACE, 0x39},
                {VK_F4, 0x3E},      {VK_F10, 0x44},   {VK_DELETE, 0x53}, {'A', 0x1E}};
  for (const auto& k : kScans) {
    if (k.vk == vk) return k.scan;
  }
  return 0;
}

void UiSession::Key(UINT vk, UINT modifiers) {
  if (modifiers & kCtrl) InjectKey(VK_CONTROL, true);
  if (modifiers & kShift) InjectKey(VK_SHIFT, true);
  if (modifiers & kAlt) InjectKey(VK_MENU, true);
  InjectKey(vk, true, KeyText(vk, modifiers));
  InjectKey(vk, false);
  if (modifiers & kAlt) InjectKey(VK_MENU, false);
  if (modifiers & kShift) InjectKey(VK_SHIFT, false);
  if (modifiers & kCtrl) InjectKey(VK_CONTROL, false);
  RunUntilIdle();
}

void UiSession::Type(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') {
      const bool upper = c >= 'A' && c <= 'Z';
      const UINT vk = c == ' ' ? VK_SPACE : (c >= 'a' && c <= 'z') ? c - 32 : c;
      if (upper) InjectKey(VK_SHIFT, true);
      InjectKey(vk, true, std::u16string(1, c));
      InjectKey(vk, false);
      if (upper) InjectKey(VK_SHIFT, false);
      continue;
    }
    // Other characters come as the packet key carrying their text.
    std::u16string unit(1, c);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) unit += text[++i];
    InjectKey(0xE7, true, unit);
    InjectKey(0xE7, false);
  }
  RunUntilIdle();
}

void UiSession::Compose(const std::u16string& preedit, const std::u16string& commit) {
  LayerInputSink().Composition(preedit, commit);
  RunUntilIdle();
}

// ---------------------------------------------------------------------------
// Pixels and state.

Image UiSession::Capture(HWND hwnd, CaptureArea area) {
  RunUntilIdle();
  return CaptureWindowImage(hwnd, area == kClient);
}

Image UiSession::Screen() {
  RunUntilIdle();
  return ComposeScreenImage();
}

COLORREF UiSession::Pixel(HWND hwnd, POINT client) {
  RunUntilIdle();
  // Only the one pixel: tests read thousands of them one by one.
  const RECT one{client.x, client.y, client.x + 1, client.y + 1};
  const Image img = CaptureWindowImage(hwnd, true, &one);
  if (img.width != 1 || img.height != 1) {
    ADD_FAILURE() << "Pixel: (" << client.x << ", " << client.y << ") lies outside the client area";
    return CLR_INVALID;
  }
  const uint32_t p = img.At(0, 0);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void UiSession::ExpectImageNear(const Image& image, const std::string& reference_png,
                                int tolerance) {
  Image ref;
  if (!LoadPng(reference_png, &ref)) {
    EXPECT_TRUE(SavePng(image, reference_png, true)) << "cannot write " << reference_png;
    return;
  }
  ASSERT_EQ(ref.width, image.width) << reference_png;
  ASSERT_EQ(ref.height, image.height) << reference_png;
  int worst = 0, wx = 0, wy = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t a = image.At(x, y), b = ref.At(x, y);
      for (int shift = 0; shift < 24; shift += 8) {
        const int d =
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (d > worst) {
          worst = d;
          wx = x;
          wy = y;
        }
      }
    }
  }
  EXPECT_LE(worst, tolerance) << reference_png << ": differs by " << worst << " at (" << wx << ", "
                              << wy << ")";
}

std::vector<UiSession::ClipboardEntry> UiSession::Clipboard() {
  std::vector<ClipboardEntry> out;
  for (ClipboardItem& item : ClipboardContents()) {
    out.push_back(ClipboardEntry{item.format, std::move(item.name), std::move(item.data)});
  }
  return out;
}

std::vector<AccessibilityEvent> UiSession::AccessibilityEvents() { return AccessibilityEventLog(); }

void UiSession::ClearAccessibilityEvents() { ClearAccessibilityEventLog(); }

std::vector<std::string> UiSession::ShellCalls() {
  std::vector<std::string> out;
  for (const std::string& call : backend_->Calls()) {
    for (const char* prefix : {"beep ", "tray ", "shell ", "process ", "mail"}) {
      if (call.rfind(prefix, 0) == 0) {
        out.push_back(call);
        break;
      }
    }
  }
  return out;
}

}  // namespace test
}  // namespace plat

// ---------------------------------------------------------------------------
// Menus.

namespace plat {

void PrintTo(const AccessibilityEvent& e, std::ostream* os) {
  *os << "{" << AccessibilityEventName(e.event) << ", window 0x" << std::hex
      << reinterpret_cast<uintptr_t>(e.window) << std::dec << ", object " << e.object_id
      << ", child " << e.child_id << "}";
}

namespace test {
namespace session_detail {

void AppendMenuLines(const std::vector<MenuTreeItem>& tree, int depth, std::string* out) {
  for (const MenuTreeItem& t : tree) {
    out->append(static_cast<size_t>(depth) * 2, ' ');
    const PresentedItem& it = t.item;
    if (it.type & MFT_SEPARATOR) {
      *out += "-----\n";
      continue;
    }
    for (char16_t c : it.text) {
      if (c == u'\t') {
        *out += "\\t";
      } else {
        *out += c < 0x80 ? static_cast<char>(c) : '?';
      }
    }
    if (it.popup) {
      *out += " >";
    } else {
      *out += " [" + std::to_string(it.id) + "]";
    }
    if ((it.state & MFS_GRAYED) == MF_GRAYED || (it.state & MFS_GRAYED) == MFS_GRAYED) {
      *out += " grayed";
    } else if (it.state & MF_DISABLED) {
      *out += " disabled";
    }
    if (it.state & MFS_CHECKED) *out += (it.type & MFT_RADIOCHECK) ? " radio" : " checked";
    if (it.state & MFS_DEFAULT) *out += " default";
    if (it.type & MFT_OWNERDRAW) *out += " ownerdraw";
    if (it.type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) *out += " break";
    *out += "\n";
    AppendMenuLines(t.children, depth + 1, out);
  }
}

std::string OpenMenusText(MenuPresenter* p) {
  std::string out;
  if (!p) return "(no menu open)\n";
  int level = 0;
  for (const PresentedMenu& m : p->OpenMenus()) {
    out += "menu " + std::to_string(level++) + (m.menu_bar ? " (menu bar)" : "") + ":\n";
    std::vector<MenuTreeItem> items;
    for (const PresentedItem& it : m.items) items.push_back(MenuTreeItem{it, {}});
    AppendMenuLines(items, 1, &out);
  }
  return out;
}

bool Enabled(const PresentedItem& it) { return !(it.state & (MF_GRAYED | MF_DISABLED)); }

bool TreeHas(const std::vector<MenuTreeItem>& tree, UINT command, int depth) {
  if (depth > 32) return false;
  for (const MenuTreeItem& t : tree) {
    if (!t.item.popup && !(t.item.type & MFT_SEPARATOR) && t.item.id == command) return true;
    if (t.item.popup && TreeHas(t.children, command, depth + 1)) return true;
  }
  return false;
}

// Walks from open menu `level` to the command, opening sub-menus: those
// whose present content holds it first, the others after (their
// WM_INITMENUPOPUP may add it).
bool WalkTo(MenuPresenter* p, int level, UINT command, int depth) {
  if (depth > 32) return false;
  std::vector<PresentedMenu> open = p->OpenMenus();
  if (level >= static_cast<int>(open.size())) return false;
  const PresentedMenu& menu = open[static_cast<size_t>(level)];
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const PresentedItem& it = menu.items[i];
    if (!it.popup && !(it.type & MFT_SEPARATOR) && it.id == command && Enabled(it)) {
      return p->Choose(level, static_cast<int>(i));
    }
  }
  const std::vector<MenuTreeItem> tree = ReadMenuTree(menu.menu);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < menu.items.size() && i < tree.size(); ++i) {
      const PresentedItem& it = menu.items[i];
      if (!it.popup || !Enabled(it)) continue;
      if (TreeHas(tree[i].children, command, 0) != (pass == 0)) continue;
      if (p->OpenSubMenu(level, static_cast<int>(i)) && WalkTo(p, level + 1, command, depth + 1)) {
        return true;
      }
    }
  }
  return false;
}

void DismissMenu(MenuPresenter* p) {
  for (int i = 0; i < 64 && p && ActiveMenuPresenter() == p; ++i) {
    const size_t before = p->OpenMenus().size();
    p->CancelOne();
    if (before <= 1) break;
  }
}

// A loop asks once a wait and then waits without asking again: a menu
// its answer left open (no menu loop presented itself) is woken, so that
// the loop comes back to the session, which fails it with no responder,
// instead of waiting unseen.
void WakeIfStillOpen(HWND menu) {
  if (IsWindow(menu)) PostMessageW(menu, WM_NULL, 0, 0);
}

}  // namespace session_detail

void UiSession::AnswerMenu(UINT command) {
  WindowMatch match;
  match.class_name = kMenuClassName;
  OnModal(match, [command](UiSession&, HWND menu) {
    MenuPresenter* p = ActiveMenuPresenter();
    if (!p) {
      ADD_FAILURE() << "AnswerMenu(" << command << "): no menu loop presents itself";
      WakeIfStillOpen(menu);
      return;
    }
    const std::string before = OpenMenusText(p);
    if (WalkTo(p, 0, command, 0)) return;
    ADD_FAILURE() << "AnswerMenu: no enabled item has command " << command << "; the menu shows:\n"
                  << before;
    DismissMenu(p);
  });
}

void UiSession::AnswerMenuCancel() {
  WindowMatch match;
  match.class_name = kMenuClassName;
  OnModal(match, [](UiSession&, HWND menu) {
    DismissMenu(ActiveMenuPresenter());
    WakeIfStillOpen(menu);
  });
}

std::vector<std::vector<MenuTreeItem>> UiSession::Menus() {
  std::lock_guard<std::mutex> lock(trace_mutex_);
  return menus_;
}

std::string UiSession::MenuText(const std::vector<MenuTreeItem>& tree) {
  std::string out;
  AppendMenuLines(tree, 0, &out);
  return out;
}

void UiSession::SetMonitors(const std::vector<MonitorDesc>& monitors) {
  backend_->SetMonitors(monitors);
}

void UiSession::SetShellResult(LaunchKind kind, int64_t result) {
  std::lock_guard<std::mutex> lock(shell_mutex_);
  shell_results_.emplace_back(kind, result);
}

void UiSession::DropFiles(HWND hwnd, POINT client, const std::vector<std::u16string>& paths) {
  POINT screen = client;
  ClientToScreen(hwnd, &screen);
  LayerInputSink().Drop(reinterpret_cast<uintptr_t>(GetAncestor(hwnd, GA_ROOT)), screen, paths,
                        std::u16string());
  RunUntilIdle();
}

bool UiSession::ClickTrayIcon(HWND hwnd, UINT uid, UINT button) {
  const bool right = button == VK_RBUTTON;
  const POINT at{1200, 1000};  // where the notification area sits
  if (!DeliverTrayClick(hwnd, uid, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, at)) return false;
  DeliverTrayClick(hwnd, uid, right ? WM_RBUTTONUP : WM_LBUTTONUP, at);
  RunUntilIdle();
  return true;
}

}  // namespace test
}  // namespace plat
