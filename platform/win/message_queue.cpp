// Thread queues: posting, sending across threads, retrieval in Win32's
// order, dispatch and the waits that deliver sent messages.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/handle_table.h"
#include "platform/system/win_time.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/peer_protocol.h"
#include "platform/win/win_peers.h"
#include "platform/win/win_scrollbar.h"

namespace plat {
namespace win_detail {

constexpr size_t kPostQuota = 10'000;

struct Seams {
  std::mutex mutex;
  DeliveryObserver observer;
  // Whether an observer is set: every delivery asks, and only a test
  // session sets one.
  std::atomic<bool> observed{false};
  NestedBlockHandler nested;
  SendStallHandler stall;
  std::chrono::milliseconds stall_limit{5000};
  RetrievalStep input = InputStep;
  RetrievalStep paint = PaintStep;
  POINT pointer{0, 0};
};
Seams& TheSeams() {
  static Seams* seams = new Seams();
  return *seams;
}

DeliveryObserver Observer() {
  if (!TheSeams().observed.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard<std::mutex> lock(TheSeams().mutex);
  return TheSeams().observer;
}

// Per-thread delivery state. The numbers every delivery reads and writes
// are plain data of their own, so that reaching them needs no
// initialisation check (initial-exec: the layer is never loaded after the
// program starts).
struct ThreadDeliveryNumbers {
  int depth = 0;
  LONG message_time = 0;
  DWORD message_pos = 0;
};
[[gnu::tls_model("initial-exec")]] constinit thread_local ThreadDeliveryNumbers t_numbers;
struct ThreadMessages {
  std::vector<std::shared_ptr<SentMessage>> current_sends;  // innermost last
  std::vector<bool> replied;
  std::vector<std::pair<int, std::function<void()>>> idle_observers;
  int next_idle_id = 1;
  std::function<BOOL(MSG*)> pump_filter;
};
thread_local ThreadMessages t_messages;

// Thread exit: the thread's windows are destroyed without messages, its
// queue dropped (payloads freed), its timers and hooks removed, and senders
// waiting on it released with 0.
struct ThreadCleanup {
  bool armed = false;
  // The objects Run uses must outlive it whichever thread-local object of
  // this file is touched first (a framework thread installs its idle
  // observer before any queue exists): thread-local objects are destroyed
  // in the reverse order of their construction.
  ThreadCleanup() { TouchThreadLocals(); }
  ~ThreadCleanup() { Run(); }
  void Run() {
    if (!armed) return;
    armed = false;
    const DWORD tid = GetCurrentThreadId();
    std::vector<HWND> windows;
    std::shared_ptr<Queue> q;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      State& s = S();
      for (auto& [value, w] : s.windows) {
        if (w->thread_id == tid && !w->dead) windows.push_back(w->hwnd);
      }
      auto it = s.queues.find(tid);
      if (it != s.queues.end()) q = it->second;
    }
    for (HWND hwnd : windows) DestroyWindowImpl(hwnd, false);
    std::vector<PostedMessage> dropped;
    std::deque<std::shared_ptr<SentMessage>> inbox;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      State& s = S();
      s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                    [tid](const Timer& t) { return t.thread_id == tid; }),
                     s.timers.end());
      RemoveThreadHooksLocked(tid);
      if (q) {
        q->alive = false;
        dropped.assign(q->posted.begin(), q->posted.end());
        q->posted.clear();
        inbox.swap(q->inbox);
        s.queues.erase(tid);
      }
    }
    FlushReleases();
    FreeDropped(dropped);
    ChangeWaitState([&] {
      for (auto& m : inbox) m->done = true;
      if (q) q->alive_wait = false;
    });
  }
};
thread_local ThreadCleanup t_cleanup;

void RunThreadCleanupNow() { t_cleanup.Run(); }

void ArmThreadCleanup() {
  // Layer threads clean up before their handle is signalled; other threads
  // when their thread-local objects go.
  static std::once_flag once;
  std::call_once(once, [] { AddThreadExitHook(RunThreadCleanupNow); });
  // Thread-local objects are destroyed in the reverse order of their first
  // use: the ones the cleanup uses are touched first so they outlive it.
  TouchThreadLocals();
  t_messages.next_idle_id += 0;
  t_cleanup.armed = true;
}

std::shared_ptr<Queue> QueueLocked(DWORD thread_id, bool create) {
  State& s = S();
  auto it = s.queues.find(thread_id);
  if (it != s.queues.end()) return it->second;
  if (!create) return nullptr;
  auto q = std::make_shared<Queue>();
  q->thread_id = thread_id;
  s.queues[thread_id] = q;
  return q;
}

std::shared_ptr<Queue> CurrentQueue() {
  EnsureDesktop();
  std::shared_ptr<Queue> q;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    q = QueueLocked(GetCurrentThreadId(), true);
  }
  ArmThreadCleanup();
  return q;
}

void Wake(const std::shared_ptr<Queue>& queue, DWORD bits) {
  if (!queue) return;
  // Bits already set mean the owner has not looked since: it is awake or
  // will see them before it blocks.
  if ((queue->wake.load() & bits) == bits) return;
  ChangeWaitState([&] { queue->wake |= bits; });
}

void NotifyPosted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DeliveryObserver observer = Observer();
  if (!observer) return;
  observer(DeliveryEvent{DeliveryEvent::kPost, DeliveryEvent::kEnter, hwnd, message, wParam, lParam,
                         t_numbers.depth, 0, GetCurrentThreadId()});
}

LRESULT Deliver(const std::shared_ptr<Window>& w, UINT message, WPARAM wParam, LPARAM lParam,
                DeliveryKind kind) {
  WNDPROC proc;
  Delivery d;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    proc = w->proc;
    d = ReadDeliveryLocked(w);
  }
  return DeliverTo(w, proc, d, message, wParam, lParam, kind);
}

LRESULT DeliverTo(const std::shared_ptr<Window>& w, WNDPROC proc, const Delivery& d, UINT message,
                  WPARAM wParam, LPARAM lParam, DeliveryKind kind) {
  if (!proc) return 0;
  DeliveryScope scope(d);
  DeliveryObserver observer = Observer();
  const auto k = static_cast<DeliveryEvent::Kind>(kind);
  ++t_numbers.depth;
  if (observer) {
    observer(DeliveryEvent{k, DeliveryEvent::kEnter, w->hwnd, message, wParam, lParam,
                           t_numbers.depth, 0, GetCurrentThreadId()});
  }
  // `w` keeps the record alive until the procedure returns, even when the
  // window is destroyed inside it.
  const LRESULT result = proc(w->hwnd, message, wParam, lParam);
  if (observer) {
    observer(DeliveryEvent{k, DeliveryEvent::kLeave, w->hwnd, message, wParam, lParam,
                           t_numbers.depth, result, GetCurrentThreadId()});
  }
  --t_numbers.depth;
  return result;
}

void Complete(const std::shared_ptr<SentMessage>& m, LRESULT result) {
  std::shared_ptr<Queue> sender_queue;
  ChangeWaitState([&] {
    if (m->done) return;
    m->done = true;
    m->result = result;
  });
  if (m->kind == SendKind::kCallback) {
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      sender_queue = QueueLocked(m->sender, false);
      if (sender_queue) sender_queue->replies.push_back(m);
    }
    Wake(sender_queue, QS_SENDMESSAGE);
  }
}

bool ProcessSends() {
  std::shared_ptr<Queue> q = CurrentQueue();
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> m;
    std::shared_ptr<SentMessage> reply;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (!q->replies.empty()) {
        reply = q->replies.front();
        q->replies.pop_front();
      } else if (!q->inbox.empty()) {
        m = q->inbox.front();
        q->inbox.pop_front();
      }
    }
    if (reply) {
      reply->callback(reply->hwnd, reply->message, reply->callback_data, reply->result);
      any = true;
      continue;
    }
    if (!m) return any;
    any = true;
    m->taken.store(true, std::memory_order_relaxed);
    auto w = Get(m->hwnd);
    LRESULT result = 0;
    if (m->kind == SendKind::kTask) {
      if (w && w->thread_id == GetCurrentThreadId()) m->task();
    } else if (w && w->thread_id == GetCurrentThreadId()) {
      t_messages.current_sends.push_back(m);
      result = Deliver(w, m->message, m->wParam, m->lParam, DeliveryKind::kSentFromThread);
      t_messages.current_sends.pop_back();
    }
    Complete(m, result);
  }
}

// Cross-thread sends in progress, watched in real time by one monitor
// thread while a stall handler is installed.
struct PendingSend {
  SentMessage* message;
  UINT number;
  DWORD sender;
  DWORD receiver;
  std::chrono::steady_clock::time_point start;
  bool reported = false;
};
std::mutex& PendingMutex() {
  static std::mutex* m = new std::mutex();
  return *m;
}
std::vector<PendingSend>& Pending() {
  static auto* v = new std::vector<PendingSend>();
  return *v;
}

void MonitorStalls() {
  auto nap = std::chrono::milliseconds(200);
  for (;;) {
    std::this_thread::sleep_for(nap);
    SendStallHandler stall;
    std::chrono::milliseconds limit;
    {
      std::lock_guard<std::mutex> lock(TheSeams().mutex);
      stall = TheSeams().stall;
      limit = TheSeams().stall_limit;
    }
    nap = std::clamp(limit / 4, std::chrono::milliseconds(5), std::chrono::milliseconds(200));
    if (!stall) continue;
    std::vector<PendingSend> due;
    {
      std::lock_guard<std::mutex> lock(PendingMutex());
      const auto now = std::chrono::steady_clock::now();
      for (PendingSend& p : Pending()) {
        // A send the receiver has begun to answer is not stalled, however
        // long the answer takes: the receiver is busy, not blocked.
        if (!p.reported && !p.message->taken.load(std::memory_order_relaxed) &&
            now - p.start > limit) {
          p.reported = true;
          due.push_back(p);
        }
      }
    }
    for (const PendingSend& p : due) stall(p.sender, p.receiver, p.number);
  }
}

struct StallWatch {
  SentMessage* message;
  StallWatch(const std::shared_ptr<SentMessage>& m, DWORD receiver) : message(m.get()) {
    std::lock_guard<std::mutex> lock(PendingMutex());
    Pending().push_back(PendingSend{message, m->message, GetCurrentThreadId(), receiver,
                                    std::chrono::steady_clock::now()});
  }
  ~StallWatch() {
    std::lock_guard<std::mutex> lock(PendingMutex());
    auto& v = Pending();
    v.erase(std::remove_if(v.begin(), v.end(),
                           [this](const PendingSend& p) { return p.message == message; }),
            v.end());
  }
};

// Waits for a sent message's completion while delivering the sends that
// reach this thread. Returns false on time-out (counted on the clock).
bool WaitForReply(const std::shared_ptr<SentMessage>& m, DWORD receiver, UINT timeout_ms,
                  bool deliver) {
  std::shared_ptr<Queue> q = CurrentQueue();
  const uint64_t start = CurrentClock().MonotonicMs();
  StallWatch watch(m, receiver);
  for (;;) {
    UseWaitState([&] {
      q->wake &= ~QS_SENDMESSAGE;
      q->wait_mask = deliver ? QS_SENDMESSAGE : 0;
    });
    if (deliver) ProcessSends();
    Waitable* objects[2] = {m.get(), q.get()};
    DWORD left = INFINITE;
    if (timeout_ms != INFINITE) {
      const uint64_t spent = CurrentClock().MonotonicMs() - start;
      if (spent >= timeout_ms) {
        bool done = false;
        UseWaitState([&] { done = m->done; });
        return done;
      }
      left = static_cast<DWORD>(timeout_ms - spent);
    }
    const DWORD r =
        WaitForWaitables(std::span<Waitable* const>(objects, deliver ? 2 : 1), false, left);
    if (r == WAIT_OBJECT_0) return true;
  }
}

// Queues a send to another thread's window. Null when the receiver has no
// live queue.
std::shared_ptr<SentMessage> QueueSend(const std::shared_ptr<Window>& w, UINT message,
                                       WPARAM wParam, LPARAM lParam, SendKind kind) {
  auto m = std::make_shared<SentMessage>();
  m->hwnd = w->hwnd;
  m->message = message;
  m->wParam = wParam;
  m->lParam = lParam;
  m->sender = GetCurrentThreadId();
  m->kind = kind;
  std::shared_ptr<Queue> q;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    q = QueueLocked(w->thread_id, false);
    if (!q || !q->alive) return nullptr;
    q->inbox.push_back(m);
  }
  Wake(q, QS_SENDMESSAGE);
  return m;
}

bool RunOnWindowThread(HWND hwnd, std::function<void()> task) {
  auto w = Get(hwnd);
  if (!w) return false;
  if (w->thread_id == GetCurrentThreadId() || w->thread_id == 0) {
    task();
    return true;
  }
  auto m = std::make_shared<SentMessage>();
  m->hwnd = hwnd;
  m->sender = GetCurrentThreadId();
  m->kind = SendKind::kTask;
  m->task = std::move(task);
  std::shared_ptr<Queue> q;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    q = QueueLocked(w->thread_id, false);
    if (!q || !q->alive) return false;
    q->inbox.push_back(m);
  }
  Wake(q, QS_SENDMESSAGE);
  return true;
}

LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // One look under the lock finds the window and its procedure.
  EnsureDesktop();
  std::shared_ptr<Window> w;
  WNDPROC proc = nullptr;
  Delivery d;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    w = FindLocked(hwnd);
    if (w) {
      proc = w->proc;
      d = ReadDeliveryLocked(w);
    }
  }
  if (!w) {
    SetNoWindowError(hwnd);
    return 0;
  }
  if (w->thread_id == GetCurrentThreadId() || w->thread_id == 0) {
    return DeliverTo(w, proc, d, message, wParam, lParam, DeliveryKind::kSent);
  }
  auto m = QueueSend(w, message, wParam, lParam, SendKind::kSend);
  if (!m) return 0;
  WaitForReply(m, w->thread_id, INFINITE, true);
  LRESULT result = 0;
  UseWaitState([&] { result = m->result; });
  return result;
}

// Under the lock.
bool MatchesFilterLocked(HWND msg_hwnd, HWND filter, UINT message, UINT min, UINT max) {
  if (filter == reinterpret_cast<HWND>(-1)) {
    if (msg_hwnd) return false;
  } else if (filter && msg_hwnd != filter) {
    if (!IsDescendantLocked(filter, msg_hwnd)) return false;
  }
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

void FreeDropped(const std::vector<PostedMessage>& dropped) {
  for (const PostedMessage& p : dropped) {
    if (p.free_proc) p.free_proc(p.msg.message, p.msg.wParam, p.msg.lParam);
  }
}

void DropPostedLocked(Queue& q, HWND hwnd, std::vector<PostedMessage>* dropped) {
  auto keep = std::stable_partition(q.posted.begin(), q.posted.end(),
                                    [hwnd](const PostedMessage& p) { return p.msg.hwnd != hwnd; });
  dropped->insert(dropped->end(), keep, q.posted.end());
  q.posted.erase(keep, q.posted.end());
}

BOOL PostImpl(HWND hwnd, DWORD thread_id, UINT message, WPARAM wParam, LPARAM lParam,
              PLAT_PAYLOAD_FREE free_proc) {
  EnsureDesktop();
  std::shared_ptr<Queue> q;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (hwnd) {
      auto w = FindLocked(hwnd);
      if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
#ifndef NDEBUG
      if (w->cls && message >= WM_USER && message < 0xC000) {
        for (const PrivateMessage& m : w->cls->private_messages) {
          if (m.number == message && m.payload == PayloadKind::kSendOnly) {
            std::fprintf(stderr,
                         "plat: %s of class %s carries a pointer valid only during a send "
                         "and cannot be posted\n",
                         m.name, ToUtf8(w->cls->name).c_str());
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
          }
        }
      }
#endif
      thread_id = w->thread_id;
    }
    q = QueueLocked(thread_id, false);
    if (!q || !q->alive) {
      SetLastError(hwnd ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_THREAD_ID);
      return FALSE;
    }
    if (q->posted.size() >= kPostQuota) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return FALSE;
    }
    PostedMessage p;
    p.msg = MSG{hwnd, message, wParam, lParam, GetTickCount(), PointerPosition()};
    p.free_proc = free_proc;
    q->posted.push_back(p);
  }
  Wake(q, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  NotifyPosted(hwnd, message, wParam, lParam);
  return TRUE;
}

// Runs the WH_GETMESSAGE hooks on a message about to be returned.
void RunGetMessageHooks(MSG* msg, bool remove) {
  bool any = false;
  CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
            reinterpret_cast<LPARAM>(msg), &any);
}

// One retrieval step sequence. Returns true with a message.
bool Retrieve(MSG* out, HWND filter, UINT min, UINT max, UINT flags) {
  std::shared_ptr<Queue> q = CurrentQueue();
  const DWORD tid = GetCurrentThreadId();
  const bool remove = flags & PM_REMOVE;
  const UINT mask = (flags >> 16) ? (flags >> 16) : QS_ALLINPUT;
  q->wake.store(0);
  ProcessSends();
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    q->last_retrieval = CurrentClock().MonotonicMs();
  }
  if (mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) {
    // Step 2: a posted message.
    bool found = false;
    MSG msg{};
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
        if (!MatchesFilterLocked(it->msg.hwnd, filter, it->msg.message, min, max)) continue;
        msg = it->msg;
        // After removal the receiver owns any payload.
        if (remove) q->posted.erase(it);
        found = true;
        break;
      }
    }
    if (found) {
      RunGetMessageHooks(&msg, remove);
      *out = msg;
      return true;
    }
    // Step 3: WM_QUIT, whatever the filter.
    bool quit = false;
    int code = 0;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      quit = q->quit;
      code = q->quit_code;
      if (quit && remove) q->quit = false;
    }
    if (quit) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0, GetTickCount(), PointerPosition()};
      return true;
    }
  }
  RetrievalStep input, paint;
  {
    std::lock_guard<std::mutex> lock(TheSeams().mutex);
    input = TheSeams().input;
    paint = TheSeams().paint;
  }
  MSG msg{};
  if ((mask & QS_INPUT) && input && input(tid, filter, min, max, remove, &msg)) {
    RunGetMessageHooks(&msg, remove);
    *out = msg;
    return true;
  }
  // Input eaten on the way (a click that only activated, a move over no
  // window) may have posted or sent messages: they come first.
  if (TakeInputConsumed()) return Retrieve(out, filter, min, max, flags);
  if ((mask & QS_PAINT) && paint && paint(tid, filter, min, max, remove, &msg)) {
    RunGetMessageHooks(&msg, remove);
    *out = msg;
    return true;
  }
  if (mask & QS_TIMER) {
    bool got;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      got = TakeTimerLocked(tid, filter, min, max, remove, &msg);
    }
    if (got) {
      RunGetMessageHooks(&msg, remove);
      *out = msg;
      return true;
    }
  }
  return false;
}

// Blocks until something of the mask arrives for the thread's queue or a
// timer falls due. Returns WAIT_OBJECT_0 + count for the queue.
DWORD WaitQueue(std::span<Waitable* const> objects, bool wait_all, DWORD timeout_ms, DWORD mask,
                bool input_available) {
  std::shared_ptr<Queue> q = CurrentQueue();
  const uint64_t start = CurrentClock().MonotonicMs();
  for (;;) {
    q->wake &= ~QS_SENDMESSAGE;
    ProcessSends();
    bool pending = false;
    uint64_t timer_due = UINT64_MAX;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (input_available && (mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) &&
          (!q->posted.empty() || q->quit)) {
        pending = true;
      }
      if (mask & QS_TIMER) timer_due = NextTimerDueLocked(q->thread_id);
    }
    const uint64_t now = CurrentClock().MonotonicMs();
    if (timer_due <= now) pending = true;
    bool woke = false;
    UseWaitState([&] {
      woke = (q->wake & mask) != 0;
      q->wait_mask = mask | QS_SENDMESSAGE;
    });
    if (pending || woke) return static_cast<DWORD>(WAIT_OBJECT_0 + objects.size());
    uint64_t deadline = timeout_ms == INFINITE ? UINT64_MAX : start + timeout_ms;
    if (deadline != UINT64_MAX && now >= deadline) return WAIT_TIMEOUT;
    const uint64_t wake_at = std::min(deadline, timer_due);
    std::vector<Waitable*> all(objects.begin(), objects.end());
    all.push_back(q.get());
    DWORD r;
    if (wait_all && !objects.empty()) {
      r = WaitForWaitables(objects, true,
                           wake_at == UINT64_MAX ? 50 : std::min<uint64_t>(50, wake_at - now));
      if (r != WAIT_TIMEOUT) return r;
      r = WaitForWaitables(std::span<Waitable* const>(&all.back(), 1), false, 0);
      if (r == WAIT_OBJECT_0) r = static_cast<DWORD>(WAIT_OBJECT_0 + objects.size());
      if (r == WAIT_TIMEOUT) continue;
    } else {
      r = WaitForWaitables(all, false,
                           wake_at == UINT64_MAX ? INFINITE : static_cast<DWORD>(wake_at - now));
    }
    if (r == WAIT_TIMEOUT) continue;  // a timer fell due or the deadline passed: re-check
    if (r == WAIT_OBJECT_0 + objects.size()) {
      // Sent messages are delivered here; they end the wait only when the
      // mask asks for them.
      DWORD bits = 0;
      bool alive = true;
      UseWaitState([&] {
        bits = q->wake;
        alive = q->alive_wait;
      });
      if (!alive) return WAIT_FAILED;
      if (bits & mask & ~QS_SENDMESSAGE) return r;
      if (bits & QS_SENDMESSAGE) {
        UseWaitState([&] { q->wake &= ~QS_SENDMESSAGE; });
        ProcessSends();
        if (mask & QS_SENDMESSAGE) return r;
      }
      continue;
    }
    return r;
  }
}

bool CollectWaitables(DWORD count, const HANDLE* handles,
                      std::vector<std::shared_ptr<Waitable>>* out) {
  for (DWORD i = 0; i < count; ++i) {
    HandleKind kind;
    auto object = LookupAnyHandle(HandleValue(handles[i]), &kind);
    auto waitable = std::dynamic_pointer_cast<Waitable>(object);
    if (!waitable) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    out->push_back(waitable);
  }
  return true;
}

void RunIdleObserversNow() {
  auto observers = t_messages.idle_observers;
  for (auto& [id, fn] : observers) fn();
}

void CallNestedBlockHandler(HWND window) {
  NestedBlockHandler handler;
  {
    std::lock_guard<std::mutex> lock(TheSeams().mutex);
    handler = TheSeams().nested;
  }
  if (handler) handler(window, NestedLoopDepth());
}

}  // namespace win_detail

using namespace win_detail;

void SetDeliveryObserver(DeliveryObserver observer) {
  std::lock_guard<std::mutex> lock(TheSeams().mutex);
  TheSeams().observer = std::move(observer);
  TheSeams().observed.store(static_cast<bool>(TheSeams().observer), std::memory_order_release);
}
void SetNestedBlockHandler(NestedBlockHandler handler) {
  std::lock_guard<std::mutex> lock(TheSeams().mutex);
  TheSeams().nested = std::move(handler);
}
void SetSendStallHandler(SendStallHandler handler, std::chrono::milliseconds limit) {
  if (handler) {
    static std::once_flag once;
    std::call_once(once, [] { std::thread(MonitorStalls).detach(); });
  }
  std::lock_guard<std::mutex> lock(TheSeams().mutex);
  TheSeams().stall = std::move(handler);
  TheSeams().stall_limit = limit;
}
void SetInputStep(RetrievalStep step) {
  std::lock_guard<std::mutex> lock(TheSeams().mutex);
  TheSeams().input = step;
}
void SetPaintStep(RetrievalStep step) {
  std::lock_guard<std::mutex> lock(TheSeams().mutex);
  TheSeams().paint = step;
}
void SetPointerPosition(POINT screen) {
  std::lock_guard<std::mutex> lock(TheSeams().mutex);
  TheSeams().pointer = screen;
}
POINT PointerPosition() {
  std::lock_guard<std::mutex> lock(TheSeams().mutex);
  return TheSeams().pointer;
}

std::vector<HWND> LiveWindows() {
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  std::vector<HWND> out;
  for (auto& [v, w] : S().windows) {
    if (!w->dead && w->hwnd != S().desktop && w->hwnd != S().message_root) out.push_back(w->hwnd);
  }
  std::sort(out.begin(), out.end());
  return out;
}

size_t LiveTimerCount() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return S().timers.size();
}

size_t LiveHookCount() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return S().hooks.size();
}

uint64_t NextTimerDue(DWORD thread_id) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  uint64_t due = UINT64_MAX;
  for (const Timer& t : S().timers) {
    if (!thread_id || t.thread_id == thread_id) due = std::min(due, t.due);
  }
  return due;
}

void RemoveAllTimersAndHooks() {
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    S().timers.clear();
    std::vector<DWORD> threads;
    for (auto& h : S().hooks) threads.push_back(h->thread_id);
    for (DWORD t : threads) RemoveThreadHooksLocked(t);
  }
  FlushReleases();
}

void RunIdleObservers() { RunIdleObserversNow(); }

void SetMessagePumpFilter(std::function<BOOL(MSG*)> filter) {
  t_messages.pump_filter = std::move(filter);
}

BOOL RunMessagePumpFilter(MSG* msg) {
  if (!msg || !t_messages.pump_filter) return FALSE;
  // A copy: the filter may replace itself while it runs.
  auto filter = t_messages.pump_filter;
  return filter(msg);
}

int AddIdleObserver(std::function<void()> observer) {
  const int id = t_messages.next_idle_id++;
  t_messages.idle_observers.emplace_back(id, std::move(observer));
  return id;
}

void RemoveIdleObserver(int id) {
  auto& v = t_messages.idle_observers;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& e) { return e.first == id; }),
          v.end());
}

DWORD WaitDeliveringSends(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms) {
  std::vector<std::shared_ptr<Waitable>> held;
  if (!CollectWaitables(count, handles, &held)) return WAIT_FAILED;
  std::vector<Waitable*> objects;
  for (auto& h : held) objects.push_back(h.get());
  const uint64_t start = CurrentClock().MonotonicMs();
  for (;;) {
    DWORD left = INFINITE;
    if (timeout_ms != INFINITE) {
      const uint64_t spent = CurrentClock().MonotonicMs() - start;
      left = spent >= timeout_ms ? 0 : static_cast<DWORD>(timeout_ms - spent);
    }
    const DWORD r = WaitQueue(objects, wait_all, left, QS_SENDMESSAGE, false);
    if (r == WAIT_OBJECT_0 + count) continue;  // sends were delivered
    return r;
  }
}

bool RunOnWindowThread(HWND hwnd, std::function<void()> task) {
  return win_detail::RunOnWindowThread(hwnd, std::move(task));
}

}  // namespace plat

using namespace plat;
using namespace plat::win_detail;

extern "C" {

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsRemoteWindow(hwnd)) return peer::RemotePost(hwnd, message, wParam, lParam);
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      EnsureDesktop();
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto d = FindLocked(S().desktop);
      if (d) tops = d->children;
    }
    for (HWND w : tops) PostImpl(w, 0, message, wParam, lParam, nullptr);
    return TRUE;
  }
  if (!hwnd) {
    CurrentQueue();
    return PostImpl(nullptr, GetCurrentThreadId(), message, wParam, lParam, nullptr);
  }
  return PostImpl(hwnd, 0, message, wParam, lParam, nullptr);
}

BOOL PostMessageOwnedW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                       PLAT_PAYLOAD_FREE free_proc) {
  if (!hwnd || hwnd == HWND_BROADCAST) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return PostImpl(hwnd, 0, message, wParam, lParam, free_proc);
}

BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostImpl(nullptr, thread_id, message, wParam, lParam, nullptr);
}

void PostQuitMessage(int exit_code) {
  std::shared_ptr<Queue> q = CurrentQueue();
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    q->quit = true;
    q->quit_code = exit_code;
  }
  Wake(q, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      EnsureDesktop();
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto d = FindLocked(S().desktop);
      if (d) tops = d->children;
    }
    for (HWND w : tops) SendTo(w, message, wParam, lParam);
    if (message == WM_SETTINGCHANGE) peer::BroadcastSettingChange(wParam, lParam);
    return 0;
  }
  if (IsRemoteWindow(hwnd)) {
    LRESULT result = 0;
    peer::RemoteSend(hwnd, message, wParam, lParam, INFINITE, &result);
    return result;
  }
  return SendTo(hwnd, message, wParam, lParam);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout_ms, DWORD_PTR* result) {
  if (hwnd == HWND_BROADCAST) {
    // Each top-level window with the same time-out; one that does not
    // answer in time does not stop the others.
    std::vector<HWND> tops;
    {
      EnsureDesktop();
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto d = FindLocked(S().desktop);
      if (d) tops = d->children;
    }
    for (HWND w : tops) SendMessageTimeoutW(w, message, wParam, lParam, flags, timeout_ms, nullptr);
    if (message == WM_SETTINGCHANGE) peer::BroadcastSettingChange(wParam, lParam);
    if (result) *result = 0;
    return 1;
  }
  if (IsRemoteWindow(hwnd)) {
    LRESULT r = 0;
    const bool ok = peer::RemoteSend(hwnd, message, wParam, lParam,
                                     (flags & SMTO_NOTIMEOUTIFNOTHUNG) ? INFINITE : timeout_ms, &r);
    if (ok && result) *result = static_cast<DWORD_PTR>(r);
    return ok ? 1 : 0;
  }
  auto w = Get(hwnd);
  if (!w) return 0;
  if (w->thread_id == GetCurrentThreadId()) {
    const LRESULT r = Deliver(w, message, wParam, lParam, DeliveryKind::kSent);
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
  }
  if (flags & SMTO_ABORTIFHUNG) {
    // A receiver that has retrieved nothing for 5 s of the clock is hung.
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto q = QueueLocked(w->thread_id, false);
    if (q && CurrentClock().MonotonicMs() - q->last_retrieval >= 5000 && q->last_retrieval != 0) {
      SetLastError(ERROR_TIMEOUT);
      return 0;
    }
  }
  auto m = QueueSend(w, message, wParam, lParam, SendKind::kSend);
  if (!m) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const UINT wait = (flags & SMTO_NOTIMEOUTIFNOTHUNG) ? INFINITE : timeout_ms;
  if (!WaitForReply(m, w->thread_id, wait, !(flags & SMTO_BLOCK))) {
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  LRESULT r = 0;
  UseWaitState([&] { r = m->result; });
  if (result) *result = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  if (w->thread_id == GetCurrentThreadId()) {
    Deliver(w, message, wParam, lParam, DeliveryKind::kSent);
    return TRUE;
  }
  return QueueSend(w, message, wParam, lParam, SendKind::kNotify) ? TRUE : FALSE;
}

BOOL SendMessageCallbackW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                          SENDASYNCPROC callback, ULONG_PTR data) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  if (w->thread_id == GetCurrentThreadId()) {
    const LRESULT r = Deliver(w, message, wParam, lParam, DeliveryKind::kSent);
    if (callback) callback(hwnd, message, data, r);
    return TRUE;
  }
  CurrentQueue();
  auto m =
      QueueSend(w, message, wParam, lParam, callback ? SendKind::kCallback : SendKind::kNotify);
  if (!m) return FALSE;
  m->callback = callback;
  m->callback_data = data;
  return TRUE;
}

BOOL ReplyMessage(LRESULT result) {
  if (t_messages.current_sends.empty()) return FALSE;
  auto m = t_messages.current_sends.back();
  bool already = false;
  UseWaitState([&] { already = m->done; });
  if (already) return FALSE;
  Complete(m, result);
  return TRUE;
}

BOOL InSendMessage() { return !t_messages.current_sends.empty(); }

DWORD InSendMessageEx(LPVOID) {
  if (t_messages.current_sends.empty()) return ISMEX_NOSEND;
  auto m = t_messages.current_sends.back();
  DWORD r = m->kind == SendKind::kNotify     ? ISMEX_NOTIFY
            : m->kind == SendKind::kCallback ? ISMEX_CALLBACK
                                             : ISMEX_SEND;
  UseWaitState([&] {
    if (m->done) r |= ISMEX_REPLIED;
  });
  return r;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT remove) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Get(hwnd)) return FALSE;
  if (!Retrieve(msg, hwnd, min, max, remove)) return FALSE;
  if (remove & PM_REMOVE) {
    t_numbers.message_time = static_cast<LONG>(msg->time);
    t_numbers.message_pos =
        static_cast<DWORD>(MAKELONG(static_cast<WORD>(msg->pt.x), static_cast<WORD>(msg->pt.y)));
  }
  return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Get(hwnd)) return -1;
    if (PeekMessageW(msg, hwnd, min, max, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    RunIdleObserversNow();
    if (NestedLoopDepth() > 0) CallNestedBlockHandler(nullptr);
    if (PeekMessageW(msg, hwnd, min, max, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    if (WaitQueue({}, false, INFINITE, QS_ALLINPUT, false) == WAIT_FAILED) return -1;
  }
}

BOOL WaitMessage() {
  const bool nested = NestedLoopDepth() > 0;
  if (nested) CallNestedBlockHandler(nullptr);
  // In a nested loop the block handler and the idle observers that ran
  // just before may have asked GetQueueStatus, which marks what waits as
  // seen; a message posted meanwhile must still end the wait.
  return WaitQueue({}, false, INFINITE, QS_ALLINPUT, nested) != WAIT_FAILED;
}

BOOL TranslateMessage(const MSG* msg) {
  // Characters come from the text the backend attached to the key event.
  return TranslateKey(msg);
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    bool valid;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      valid = IsTimerProcLocked(GetCurrentThreadId(), msg->hwnd, msg->wParam,
                                reinterpret_cast<TIMERPROC>(msg->lParam));
    }
    // Only a live timer's own procedure is called, never an lParam someone posted.
    if (!valid) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  // A scroll bar being pressed takes the pointer's messages of its window
  // before the window procedure does.
  if (plat::ScrollTrackingMessage(*msg)) return 0;
  // One look under the lock finds the window and its procedure.
  EnsureDesktop();
  std::shared_ptr<Window> w;
  WNDPROC proc = nullptr;
  Delivery d;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    w = FindLocked(msg->hwnd);
    if (w) {
      proc = w->proc;
      d = ReadDeliveryLocked(w);
    }
  }
  if (!w) {
    SetNoWindowError(msg->hwnd);
    return 0;
  }
  if (w->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  return DeliverTo(w, proc, d, msg->message, msg->wParam, msg->lParam, DeliveryKind::kPosted);
}

DWORD GetQueueStatus(UINT flags) {
  std::shared_ptr<Queue> q = CurrentQueue();
  DWORD now = 0;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (!q->posted.empty()) now |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!q->inbox.empty()) now |= QS_SENDMESSAGE;
    if (NextTimerDueLocked(q->thread_id) <= CurrentClock().MonotonicMs()) now |= QS_TIMER;
  }
  DWORD fresh = 0;
  UseWaitState([&] {
    fresh = q->wake;
    q->wake &= ~flags;
  });
  return ((fresh & flags) << 16) | (now & flags);
}

BOOL GetInputState() { return (GetQueueStatus(QS_INPUT) & 0xFFFF) != 0; }

LONG GetMessageTime() { return t_numbers.message_time; }

DWORD GetMessagePos() { return t_numbers.message_pos; }

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeout_ms,
                                  DWORD wake_mask, DWORD flags) {
  if (count > 63 || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<Waitable>> held;
  if (!CollectWaitables(count, handles, &held)) return WAIT_FAILED;
  std::vector<Waitable*> objects;
  for (auto& h : held) objects.push_back(h.get());
  return WaitQueue(objects, flags & MWMO_WAITALL, timeout_ms, wake_mask,
                   flags & MWMO_INPUTAVAILABLE);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms,
                                DWORD wake_mask) {
  return MsgWaitForMultipleObjectsEx(count, handles, timeout_ms, wake_mask,
                                     wait_all ? MWMO_WAITALL : 0);
}

}  // extern "C"
