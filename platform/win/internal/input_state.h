// The process's input state: injected events waiting for retrieval, key
// and button states, focus, activation, capture, double-click and mouse
// tracking records. Guarded by the layer's lock like the window records.
#ifndef PLATFORM_WIN_INTERNAL_INPUT_STATE_H_
#define PLATFORM_WIN_INTERNAL_INPUT_STATE_H_

#include <cstdint>
#include <deque>
#include <string>

#include "platform/win/internal/window_manager.h"
#include "platform/win/win_input.h"

namespace plat {
namespace win_detail {

// One injected event, as the backend pushed it (buttons already split into
// single transitions).
struct RawInput {
  enum Kind : uint8_t { kMove, kButton, kWheel, kKey };
  Kind kind = kMove;
  POINT pt{};
  DWORD time = 0;
  UINT button = 0;  // kButton: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON
  bool down = false;
  int wheel = 0;
  bool horizontal = false;
  UINT vk = 0, scan = 0;
  bool extended = false, repeat = false;
  std::u16string text;
};

struct MouseTrack {
  HWND hwnd = nullptr;
  DWORD flags = 0;  // TME_HOVER | TME_LEAVE | TME_NONCLIENT
  DWORD hover_ms = 400;
  POINT hover_pt{};  // screen
};

struct InputState {
  std::deque<RawInput> events;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  bool app_active = false;
  BYTE async_keys[256] = {};
  BYTE sync_keys[256] = {};
  POINT cursor{};
  UINT double_click_ms = 500;
  struct {
    HWND hwnd = nullptr;
    UINT button = 0;
    DWORD time = 0;
    POINT pt{};
    bool non_client = false;
  } last_down;
  MouseTrack track;
  HCURSOR cursor_shape = nullptr;
  int cursor_count = 0;
  bool cursor_clipped = false;
  RECT cursor_clip{};
};

// Under the lock.
InputState& IS();

// Mouse-key flags (MK_*) of the retrieved key state.
WPARAM MouseKeysLocked();

// Activation with the WA_* code to send; null deactivates the process.
// Call without the lock.
HWND ActivateWindow(HWND hwnd, WORD how);
// How many activations the program has asked the display for. A focus
// change the display reported before the count moved on is stale by the
// time the window thread handles it.
uint64_t ActivationRequests();
// Focus, activation and capture leaving a window tree that is hidden or
// destroyed. Call without the lock.
void WindowHiding(HWND hwnd, bool destroying);
// The next top-level window to activate after `leaving` (its owner first),
// or null. Under the lock.
HWND NextActivationLocked(HWND leaving);

// The clipboard's part of DestroyWindow: its owner renders what it owes.
void ClipboardWindowDestroying(HWND hwnd);
// Another program took the display's clipboard.
void ClipboardTakenByOther();
// The backend's composition event, as messages to the focus window.
void PostComposition(const std::u16string& preedit, const std::u16string& commit);
// DefWindowProcW's parts kept with their subsystems; *handled says whether
// the message was theirs.
LRESULT DefImeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
LRESULT DefPaintMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
LRESULT DefSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam);

// The retrieval steps installed in the message queue.
bool InputStep(DWORD thread_id, HWND filter, UINT min, UINT max, bool remove, MSG* msg);
bool PaintStep(DWORD thread_id, HWND filter, UINT min, UINT max, bool remove, MSG* msg);
// Whether the input step consumed events without returning a message
// since the last call (they may have posted messages: retrieval starts
// over).
bool TakeInputConsumed();
// TranslateMessage's work: WM_CHAR/WM_SYSCHAR from the text of the key
// event behind a retrieved key message.
BOOL TranslateKey(const MSG* msg);

}  // namespace win_detail
}  // namespace plat

#endif  // PLATFORM_WIN_INTERNAL_INPUT_STATE_H_
