// The window manager's records: classes, windows, thread queues, timers and
// hooks, all guarded by the layer's one lock (plat::LayerMutex). Nothing
// here is called with the lock held that calls out of the layer.
#ifndef PLATFORM_WIN_INTERNAL_WINDOW_MANAGER_H_
#define PLATFORM_WIN_INTERNAL_WINDOW_MANAGER_H_

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/system/internal/layer_lock.h"
#include "platform/system/waitable.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat {
class Surface;
namespace win_detail {

std::u16string Fold(const char16_t* text);
// Fold(text) == folded, without making the folded copy.
bool FoldedEquals(const std::u16string& folded, const char16_t* text);
std::u16string ToU16(const char16_t* text);
std::string ToUtf8(const std::u16string& text);

struct WindowClass {
  std::u16string name;
  std::u16string folded;
  ATOM atom = 0;
  HINSTANCE module = nullptr;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cls_extra = 0;
  int wnd_extra = 0;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCWSTR menu_name = nullptr;
  std::vector<BYTE> extra;
  int windows = 0;
  std::span<const PrivateMessage> private_messages;
};

struct ScrollState {
  int min = 0, max = 100, pos = 0, track = 0;
  UINT page = 0;
  UINT disabled = 0;      // ESB_DISABLE_LTUP | ESB_DISABLE_RTDN
  bool tracking = false;  // a thumb drag is under way: track is its position
  bool set = false;       // SetScrollInfo has been called for this bar
  // What the last whole repaint of a window bar drew, so that a
  // SetScrollInfo leaving the bar as drawn need not draw it again, and one
  // leaving its arrows as drawn redraws only the track. Cleared by a
  // non-client paint, which may draw only part of the bar.
  struct Picture {
    LONG left = 0, top = 0, right = 0, bottom = 0;  // window coordinates
    int min = 0, max = 0, pos = 0;
    UINT page = 0, disabled = 0;
    int pressed = 0;
    bool up_off = false, down_off = false;  // arrows drawn inactive
    COLORREF colors[9] = {};
    bool operator==(const Picture&) const = default;
  };
  std::optional<Picture> drawn;
};

struct Window : HandleObject {
  HWND hwnd = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  UINT_PTR id = 0;  // child id, or the menu of a top-level window
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;
  HWND owner = nullptr;
  HWND last_active_popup = nullptr;  // of a top-level window: its owned popup active last
  std::vector<HWND> children;        // z-order, top first
  RECT window{};                     // parent-client coordinates
  RECT client{};                     // parent-client coordinates
  RECT restore{};                    // normal placement while minimised or maximised
  std::u16string text;
  std::vector<BYTE> extra;
  LONG_PTR user_data = 0;
  std::vector<std::pair<std::u16string, HANDLE>> props;  // atom names as "#123"
  DWORD thread_id = 0;
  void* object = nullptr;
  // Moves on (under the lock) whenever `object` or `proc` is set and when
  // the record dies, so that a delivery's copy of them can be checked
  // without the lock (see CurrentDeliveryFor).
  std::atomic<uint64_t> version{0};
  bool message_only = false;
  bool destroying = false;  // WM_DESTROY sent
  // The handle released. Set under the lock; read without it by the
  // thread holding the record (StillLive).
  std::atomic<bool> dead{false};
  bool native = false;    // has a backend window
  ScrollState scroll[3];  // SB_HORZ, SB_VERT, and SB_CTL for a scroll-bar control
  // The window region (owned; window coordinates) and its rectangles, so
  // that hit testing under the lock needs no GDI call.
  HRGN region = nullptr;
  std::vector<RECT> region_rects;
  // Painting, guarded by the paint lock (win_detail::PaintMutex()): the
  // update region (owned; client coordinates), the pending erase and
  // frame, the internal-paint flag, a top-level window's surface and its
  // layered attributes.
  HRGN update = nullptr;
  RECT update_box{};  // empty with no update region
  bool erase_pending = false;
  bool frame_pending = false;
  bool internal_paint = false;
  std::shared_ptr<Surface> surface;
  bool surface_backend = false;  // the surface lies in the backend's memory
  DWORD layered_flags = 0;       // LWA_ALPHA | LWA_COLORKEY once set
  BYTE layered_alpha = 255;
  COLORREF layered_key = 0;
};

struct PostedMessage {
  MSG msg{};
  PLAT_PAYLOAD_FREE free_proc = nullptr;
};

enum class SendKind : uint8_t { kSend, kNotify, kCallback, kTask };

// A message sent from another thread. Its completion is a waitable the
// sender waits on.
struct SentMessage : Waitable {
  bool IsSignalled(DWORD) override { return done; }
  bool Acquire(DWORD) override { return false; }

  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD sender = 0;
  SendKind kind = SendKind::kSend;
  SENDASYNCPROC callback = nullptr;
  std::function<void()> task;  // kTask: run on the receiving thread
  ULONG_PTR callback_data = 0;
  // Set when the receiving thread takes the send from its inbox.
  std::atomic<bool> taken{false};
  // Guarded by the wait lock.
  bool done = false;
  LRESULT result = 0;
};

// A thread's message queue. Its waitable state (wake bits) is guarded by
// the wait lock; the rest by the layer lock.
struct Queue : Waitable {
  bool IsSignalled(DWORD) override { return (wake & wait_mask) != 0 || !alive_wait; }
  bool Acquire(DWORD) override { return false; }

  DWORD thread_id = 0;
  std::deque<PostedMessage> posted;
  std::deque<std::shared_ptr<SentMessage>> inbox;
  std::deque<std::shared_ptr<SentMessage>> replies;  // completed callbacks to run here
  bool quit = false;
  int quit_code = 0;
  bool alive = true;
  uint64_t last_retrieval = 0;  // clock ms
  // Guarded by the wait lock.
  // Set only inside ChangeWaitState (so waiters wake); cleared by the
  // owning thread alone, before it looks at the queue.
  std::atomic<DWORD> wake{0};
  DWORD wait_mask = 0;
  bool alive_wait = true;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  DWORD thread_id = 0;
  UINT period = 10;
  uint64_t due = 0;
  TIMERPROC proc = nullptr;
};

struct Hook {
  HHOOK handle = nullptr;
  int type = 0;
  HOOKPROC proc = nullptr;
  DWORD thread_id = 0;
  bool alive = true;
};
struct HookObject : HandleObject {};

struct Atom {
  std::u16string name;
  std::u16string folded;
  int references = 0;
};

struct State {
  std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows;
  // The record found last: most lookups ask again for the window just
  // asked for (a send, its default handling, the style reads inside).
  // Cleared whenever an entry of `windows` goes or is replaced (entries
  // stay where they are when the table grows).
  std::shared_ptr<Window>* last_entry = nullptr;
  HWND desktop = nullptr;
  HWND message_root = nullptr;
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::map<DWORD, std::shared_ptr<Queue>> queues;
  std::vector<Timer> timers;
  std::vector<std::shared_ptr<Hook>> hooks;  // newest first
  std::map<ATOM, Atom> atoms;
  ATOM next_atom = 0xC000;
  std::map<std::u16string, std::span<const PrivateMessage>> private_tables;
  // Libraries' messages any window may receive, in registration order.
  std::vector<std::span<const PrivateMessage>> library_messages;
  int default_position = 0;
};

// The state; callers hold LayerMutex() while they touch it.
State& S();
void EnsureDesktop();  // takes the lock itself
// The program's module handle (safe under the lock once EnsureDesktop ran).
HINSTANCE ProgramModule();

// Under the lock: a live window's record, or null (no error set).
std::shared_ptr<Window> FindLocked(HWND hwnd);
// Under the lock: the same record without a reference taken. Borrowed:
// valid while the caller holds the lock.
Window* PeekLocked(HWND hwnd);
// Under the lock: call after an entry of S().windows goes or is replaced.
void ForgetLastFoundLocked();
// The error Get sets for a handle that names no live window of this
// process. Call without the lock.
void SetNoWindowError(HWND hwnd);
// Takes the lock: a live window's record, or null with
// ERROR_INVALID_WINDOW_HANDLE.
std::shared_ptr<Window> Get(HWND hwnd);
// Takes the lock once and answers read(record) for a live window; without
// one, sets Get's error and answers `missing`. `read` runs under the lock,
// so it may not call out of the layer.
template <class Result, class Read>
Result ReadWindow(HWND hwnd, Result missing, Read&& read) {
  EnsureDesktop();
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (Window* w = PeekLocked(hwnd)) return read(*w);
  }
  SetNoWindowError(hwnd);
  return missing;
}
// What a delivery read of its window under the lock as it began. While the
// window's procedure runs, lookups of that same window (the object for its
// procedure, the record for its default handling) are answered from here,
// on the delivering thread, without taking the lock.
struct Delivery {
  HWND hwnd = nullptr;
  // Borrowed: the delivery's own reference, valid until it returns.
  const std::shared_ptr<Window>* record = nullptr;
  void* object = nullptr;
  uint64_t version = 0;
};
// Under the lock.
Delivery ReadDeliveryLocked(const std::shared_ptr<Window>& w);
// Under the lock: call after a record's object or procedure changes or the
// record dies, so that no delivery answers from its old copy.
void MarkChangedLocked(Window& w);
// The calling thread's innermost delivery, or null. Initial-exec: the layer
// is never loaded after the program starts, and every lookup of a window
// reads it.
[[gnu::tls_model("initial-exec")]] extern constinit thread_local const Delivery* t_delivery;
// Makes a delivery the calling thread's innermost one while it lives.
class DeliveryScope {
 public:
  explicit DeliveryScope(const Delivery& d) : outer_(t_delivery) { t_delivery = &d; }
  ~DeliveryScope() { t_delivery = outer_; }
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;

 private:
  const Delivery* outer_;
};
// Without the lock: the calling thread's innermost delivery when it is to
// hwnd and its window has not changed object or procedure nor died since;
// else null. What it holds is what a lookup under the lock would give now.
// Borrowed: valid until the delivery returns.
inline const Delivery* CurrentDeliveryFor(HWND hwnd) {
  const Delivery* d = t_delivery;
  if (!d || d->hwnd != hwnd || !hwnd) return nullptr;
  // Another thread may change the record at any time; a change it has
  // finished is seen here, one under way is ordered after this lookup.
  if ((*d->record)->version.load(std::memory_order_acquire) != d->version) return nullptr;
  return d;
}

// Without the lock: whether a record found live still is, which is what
// IsWindow of its handle answers (a handle names its record until it dies).
inline bool StillLive(const Window& w) { return !w.dead.load(std::memory_order_acquire); }

// Under the lock: the calling (or given) thread's queue, made on first use.
std::shared_ptr<Queue> QueueLocked(DWORD thread_id, bool create);
std::shared_ptr<Queue> CurrentQueue();  // takes the lock
// Sets wake bits on a queue and wakes its waiter. Call without the layer lock.
void Wake(const std::shared_ptr<Queue>& queue, DWORD bits);

// True when each of the count handles is a live window of this process
// whose GetParent is parent, found in one look under the lock (takes it).
// False when any is not, or is another process's window.
bool AllChildrenOf(HWND parent, const HWND* hwnds, size_t count);

// Screen offset of a window's client origin (the desktop's is 0, 0).
POINT ClientOriginLocked(const Window& w);
bool IsDescendantLocked(HWND ancestor, HWND hwnd);
// What IsWindowVisible answers: the window and every one above it up to the
// desktop have WS_VISIBLE (a message-only window's tree never shows).
bool ShownOnDesktopLocked(const Window& w);
std::shared_ptr<WindowClass> FindClassLocked(const char16_t* name, HINSTANCE module);

// Calls a window's procedure as a sent message of this thread, with the
// delivery observer told before and after. Call without the lock.
enum class DeliveryKind : uint8_t { kSent, kSentFromThread, kPosted };
LRESULT Deliver(const std::shared_ptr<Window>& w, UINT message, WPARAM wParam, LPARAM lParam,
                DeliveryKind kind);
// Deliver with the procedure and the delivery read together under the lock
// (ReadDeliveryLocked of the same `w`).
LRESULT DeliverTo(const std::shared_ptr<Window>& w, WNDPROC proc, const Delivery& d, UINT message,
                  WPARAM wParam, LPARAM lParam, DeliveryKind kind);
// SendMessageW for a window record already looked up.
LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Delivers every message sent to the calling thread from others, and runs
// completed send callbacks. Returns whether anything was delivered.
bool ProcessSends();
// Runs `task` on the thread of `hwnd` when it next delivers sent messages;
// on the calling thread when that is the window's own. Never waits. False
// when the window or its thread is gone.
bool RunOnWindowThread(HWND hwnd, std::function<void()> task);

// Timers of a destroyed window / ended thread; posted messages of a window.
void KillWindowTimersLocked(HWND hwnd);
void DropPostedLocked(Queue& q, HWND hwnd, std::vector<PostedMessage>* dropped);
void FreeDropped(const std::vector<PostedMessage>& dropped);

// Timer retrieval: the due timer of the thread matching the filter that is
// due longest, as a WM_TIMER message. With remove, its next due time starts
// from now. Under the lock.
bool TakeTimerLocked(DWORD thread_id, HWND filter, UINT min, UINT max, bool remove, MSG* msg);
uint64_t NextTimerDueLocked(DWORD thread_id);  // UINT64_MAX when none
bool IsTimerProcLocked(DWORD thread_id, HWND hwnd, UINT_PTR id, TIMERPROC proc);

// Hooks: runs the thread's chain of a kind. Returns the first hook's result,
// or 0 with *any false when the chain is empty.
LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam, bool* any);
void RemoveThreadHooksLocked(DWORD thread_id);

// The delivery observer of the test session.
void NotifyPosted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The destroy path shared by DestroyWindow and thread exit. Without
// messages (thread exit) nothing is sent.
BOOL DestroyWindowImpl(HWND hwnd, bool send_messages);

// The thread exit cleanup is armed when a thread first gets a queue.
void ArmThreadCleanup();

// The handle table takes the layer lock itself: handles are released after
// the lock is let go. DeferRelease queues one for the calling thread;
// FlushReleases (called without the lock) releases the queue.
void DeferRelease(uintptr_t value, HandleKind kind);
void FlushReleases();
// Constructs the thread-local state of the window manager's files.
void TouchThreadLocals();

// Backend: top-level records are created and moved outside the lock.
void SyncNative(HWND hwnd);

}  // namespace win_detail
}  // namespace plat

#endif  // PLATFORM_WIN_INTERNAL_WINDOW_MANAGER_H_
