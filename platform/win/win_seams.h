// Seams of the window system for the test session and for the input and
// painting steps. Each is one installable function, off (null) by default,
// and always called without the layer's lock.
#ifndef PLATFORM_WIN_WIN_SEAMS_H_
#define PLATFORM_WIN_WIN_SEAMS_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/system/win_types.h"

namespace plat {

// One delivery of a message to a window procedure, or one post.
struct DeliveryEvent {
  enum Kind : uint8_t { kSent, kSentFromThread, kPosted, kPost };
  enum Phase : uint8_t { kEnter, kLeave };
  Kind kind;
  Phase phase;
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int depth;       // procedures of this thread on the stack, this one included
  LRESULT result;  // kLeave only
  DWORD thread_id;
};
using DeliveryObserver = std::function<void(const DeliveryEvent&)>;
// Installs the observer (empty: off). Called on the delivering thread.
void SetDeliveryObserver(DeliveryObserver observer);

// Called when a thread is about to block inside a nested loop, with the
// loop's window and the depth. The handler may answer the loop (close its
// window, end it) before the thread blocks.
using NestedBlockHandler = std::function<void(HWND loop_window, int depth)>;
void SetNestedBlockHandler(NestedBlockHandler handler);

// Called when a cross-thread send has waited limit (real time) for the
// receiving thread to take it, with the sending and the receiving thread.
// A receiver that has taken the send and is still answering it is busy,
// not blocked, and is not reported.
using SendStallHandler = std::function<void(DWORD sender, DWORD receiver, UINT message)>;
void SetSendStallHandler(SendStallHandler handler,
                         std::chrono::milliseconds limit = std::chrono::seconds(5));

// Retrieval steps 4 and 5 (input and WM_PAINT), filled by the input and
// painting step: given the thread's filter, produce one message. remove
// follows PM_REMOVE.
using RetrievalStep = bool (*)(DWORD thread_id, HWND filter, UINT min, UINT max, bool remove,
                               MSG* msg);
void SetInputStep(RetrievalStep step);
void SetPaintStep(RetrievalStep step);

// The layer's pointer position (MSG.pt, GetMessagePos), moved by input.
void SetPointerPosition(POINT screen);
POINT PointerPosition();

// What the window system holds now, for the test session's checks: the
// live windows (desktop excluded), the timers and hooks of every thread, and
// the earliest due time of any timer (UINT64_MAX for none).
std::vector<HWND> LiveWindows();
size_t LiveTimerCount();
size_t LiveHookCount();
// thread_id 0: any thread's timer.
uint64_t NextTimerDue(DWORD thread_id = 0);
// Removes every timer and hook (the session's cleanup after a failure).
void RemoveAllTimersAndHooks();
// Forgets the calling thread's half-finished Alt or F10 press, so that a
// release arriving later (in the next test session) opens no menu bar.
void ForgetMenuKeyPresses();

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_SEAMS_H_
