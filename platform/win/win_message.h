// Message queues, sending and posting across threads, hooks, timers and the
// layer's nested loop.
//
// A thread gets its queue when it creates a window or first calls a message
// function. GetMessageW and PeekMessageW take one message per call in this
// order: messages sent from other threads (delivered inside the call), a
// posted message, WM_QUIT (a flag, retrieved only when no posted message
// matches, whatever the filter), input, WM_PAINT, WM_TIMER. WM_TIMER is made
// at retrieval, at most one per timer, and the timer's next due time counts
// from that retrieval.
#ifndef PLATFORM_WIN_WIN_MESSAGE_H_
#define PLATFORM_WIN_WIN_MESSAGE_H_

#include <functional>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

// ---------------------------------------------------------------------------
// Values.

inline constexpr UINT PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002;
inline constexpr UINT QS_KEY = 0x0001, QS_MOUSEMOVE = 0x0002, QS_MOUSEBUTTON = 0x0004,
                      QS_POSTMESSAGE = 0x0008, QS_TIMER = 0x0010, QS_PAINT = 0x0020,
                      QS_SENDMESSAGE = 0x0040, QS_HOTKEY = 0x0080, QS_ALLPOSTMESSAGE = 0x0100,
                      QS_RAWINPUT = 0x0400;
inline constexpr UINT QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
inline constexpr UINT QS_INPUT = QS_MOUSE | QS_KEY | QS_RAWINPUT;
inline constexpr UINT QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
inline constexpr UINT QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;
inline constexpr UINT PM_QS_INPUT = QS_INPUT << 16;
inline constexpr UINT PM_QS_POSTMESSAGE = (QS_POSTMESSAGE | QS_HOTKEY | QS_TIMER) << 16;
inline constexpr UINT PM_QS_PAINT = QS_PAINT << 16;
inline constexpr UINT PM_QS_SENDMESSAGE = QS_SENDMESSAGE << 16;
inline constexpr DWORD MWMO_WAITALL = 0x0001, MWMO_ALERTABLE = 0x0002, MWMO_INPUTAVAILABLE = 0x0004;
inline constexpr UINT SMTO_NORMAL = 0x0000, SMTO_BLOCK = 0x0001, SMTO_ABORTIFHUNG = 0x0002,
                      SMTO_NOTIMEOUTIFNOTHUNG = 0x0008, SMTO_ERRORONEXIT = 0x0020;
inline constexpr DWORD ISMEX_NOSEND = 0x0000, ISMEX_SEND = 0x0001, ISMEX_NOTIFY = 0x0002,
                       ISMEX_CALLBACK = 0x0004, ISMEX_REPLIED = 0x0008;
inline constexpr int WH_MSGFILTER = -1, WH_JOURNALRECORD = 0, WH_JOURNALPLAYBACK = 1,
                     WH_KEYBOARD = 2, WH_GETMESSAGE = 3, WH_CALLWNDPROC = 4, WH_CBT = 5,
                     WH_SYSMSGFILTER = 6, WH_MOUSE = 7, WH_DEBUG = 9, WH_SHELL = 10,
                     WH_FOREGROUNDIDLE = 11, WH_CALLWNDPROCRET = 12, WH_KEYBOARD_LL = 13,
                     WH_MOUSE_LL = 14;
inline constexpr int HC_ACTION = 0;
inline constexpr int MSGF_DIALOGBOX = 0, MSGF_MESSAGEBOX = 1, MSGF_MENU = 2, MSGF_SCROLLBAR = 5,
                     MSGF_NEXTWINDOW = 6, MSGF_MAX = 8, MSGF_USER = 4096;
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A, USER_TIMER_MAXIMUM = 0x7FFFFFFF;

typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
typedef void (*SENDASYNCPROC)(HWND hwnd, UINT message, ULONG_PTR data, LRESULT result);
// Frees the payload of a message posted with PostMessageOwnedW that was
// dropped undelivered.
typedef void (*PLAT_PAYLOAD_FREE)(UINT message, WPARAM wParam, LPARAM lParam);

extern "C" {

// Retrieval. GetMessageW answers 0 for WM_QUIT, -1 for an invalid window
// filter. A window filter of (HWND)-1 takes only thread messages.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL WaitMessage();
DWORD GetQueueStatus(UINT flags);
BOOL GetInputState();
LONG GetMessageTime();
DWORD GetMessagePos();
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms,
                                DWORD wake_mask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeout_ms,
                                  DWORD wake_mask, DWORD flags);

// Posting. At most 10,000 posted messages wait per thread; then
// ERROR_NOT_ENOUGH_QUOTA. A null window posts to the calling thread.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);

// Sending. Another thread's window: the caller blocks and meanwhile
// delivers messages sent to its own thread; 0 when the receiver's thread
// ends or the window dies first.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout_ms, DWORD_PTR* result);
BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SendMessageCallbackW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                          SENDASYNCPROC callback, ULONG_PTR data);
BOOL ReplyMessage(LRESULT result);
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID reserved);

// Hooks of a thread of this process: WH_GETMESSAGE and WH_MSGFILTER.
HHOOK SetWindowsHookExW(int id, HOOKPROC proc, HINSTANCE module, DWORD thread_id);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilterW(LPMSG msg, int code);

// Timers on plat::Clock. Periods are clamped to 10 ms ... 0x7FFFFFFF.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

}  // extern "C"

inline BOOL GetMessage(LPMSG m, HWND w, UINT a, UINT b) { return GetMessageW(m, w, a, b); }
inline BOOL PeekMessage(LPMSG m, HWND w, UINT a, UINT b, UINT r) {
  return PeekMessageW(m, w, a, b, r);
}
inline LRESULT DispatchMessage(const MSG* m) { return DispatchMessageW(m); }
inline BOOL PostMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PostMessageW(w, m, wp, lp); }
inline BOOL PostThreadMessage(DWORD t, UINT m, WPARAM wp, LPARAM lp) {
  return PostThreadMessageW(t, m, wp, lp);
}
inline LRESULT SendMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return SendMessageW(w, m, wp, lp);
}
inline LRESULT SendMessageTimeout(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT f, UINT t,
                                  DWORD_PTR* r) {
  return SendMessageTimeoutW(w, m, wp, lp, f, t, r);
}
inline BOOL SendNotifyMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return SendNotifyMessageW(w, m, wp, lp);
}
inline HHOOK SetWindowsHookEx(int id, HOOKPROC p, HINSTANCE m, DWORD t) {
  return SetWindowsHookExW(id, p, m, t);
}
inline BOOL CallMsgFilter(LPMSG m, int c) { return CallMsgFilterW(m, c); }

// Posts a message whose lParam (or wParam) carries a heap payload. The free
// procedure runs exactly once, on the thread that drops it, if the message
// is dropped undelivered (its window destroyed, its thread ended); after
// delivery the receiver owns the payload. When the post itself fails
// (FALSE), nothing is freed and the caller keeps the payload.
extern "C" BOOL PostMessageOwnedW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                  PLAT_PAYLOAD_FREE free_proc);

namespace plat {

// Waits for the handles while delivering messages sent to the calling
// thread. Returns WAIT_OBJECT_0 + index, WAIT_ABANDONED_0 + index or
// WAIT_TIMEOUT, as WaitForMultipleObjects.
DWORD WaitDeliveringSends(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms);

// The layer's nested loop: DialogBox*, MessageBoxW, TrackPopupMenu and the
// move/size loop run on it, and UI code may too. It disables the owner's
// top-level window for its run (restoring it after), calls WH_MSGFILTER
// hooks with filter_code, sends WM_ENTERIDLE to the owner when it is about
// to block, and ends when EndNestedLoop is called for its window (from any
// thread), when its window is destroyed, or on WM_QUIT, which it posts again
// for the outer loop.
struct NestedLoopParams {
  HWND window = nullptr;  // the loop's window (the dialog, the menu)
  HWND owner = nullptr;   // disabled while the loop runs, gets WM_ENTERIDLE
  int filter_code = MSGF_DIALOGBOX;
  bool disable_owner = true;
  // Sees each message after the WH_MSGFILTER hooks and before
  // TranslateMessage (menus take keys and pointer input there before the
  // focus window does); answering true consumes the message.
  std::function<bool(MSG*)> pre_dispatch;
};
enum class NestedLoopEnd : uint8_t { kEnded, kWindowDestroyed, kQuit };
struct NestedLoopResult {
  NestedLoopEnd how;
  INT_PTR result;  // EndNestedLoop's value; 0 otherwise
};
NestedLoopResult RunNestedLoop(const NestedLoopParams& params);
// Ends the innermost running loop of that window. FALSE when none runs.
BOOL EndNestedLoop(HWND window, INT_PTR result);
// How deep the calling thread is in nested loops (0 outside any).
int NestedLoopDepth();
// A process without a user (the program printing from its command line
// without a display): while set, a modal dialog ends at once with IDCANCEL
// and a message box with its default button, each writing its caption and
// text to standard error. Off unless the program's start-up sets it; test
// sessions never do.
void SetNoUser(bool on);
bool NoUser();
// For a pump that runs inside a nested loop of the calling thread (the test
// session's): gives the innermost loop its look at the message as its own
// pump would, WH_MSGFILTER hooks with the loop's filter code first, then its
// pre-dispatch callback. True when the loop consumed it.
bool RunLoopPreDispatch(MSG* msg);

// Runs on the calling thread before GetMessageW blocks. Returns an id for
// RemoveIdleObserver.
int AddIdleObserver(std::function<void()> observer);
void RemoveIdleObserver(int id);
// Runs the calling thread's idle observers now, as GetMessageW does before
// it blocks (for pumps of their own, such as the test session's).
void RunIdleObservers();

// The calling thread's pump filter: the loops that stand for the thread's
// main loop (the framework's and the test session's) offer it each message
// they retrieve before TranslateMessage and DispatchMessageW; TRUE means
// handled, not dispatched. Nested loops do not call it (they call
// WH_MSGFILTER hooks). An empty function removes it.
void SetMessagePumpFilter(std::function<BOOL(MSG*)> filter);
// Offers the message to the calling thread's pump filter; FALSE without one.
BOOL RunMessagePumpFilter(MSG* msg);

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_MESSAGE_H_
