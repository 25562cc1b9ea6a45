// The seam between the window system and a display: plat::Backend receives
// the layer's calls (serialised by the backend, never under the layer's
// lock), plat::InputSink receives the display's events from any thread.
#ifndef PLATFORM_WIN_BACKEND_H_
#define PLATFORM_WIN_BACKEND_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat {

struct ScreenInfo {
  int width = 1280;
  int height = 1024;
  RECT work_area{0, 0, 1280, 984};
  int depth = 32;
};

// A monitor of the display: its rectangle and work area in screen
// coordinates.
struct MonitorDesc {
  RECT rect{};
  RECT work{};
  bool primary = false;
};

enum class NativeKind : uint8_t { kNormal, kDialog, kPopup, kMenu, kTooltip };

// A top-level window as the display sees it. Ids are the layer's HWND values.
struct NativeWindowInfo {
  uintptr_t id = 0;
  NativeKind kind = NativeKind::kNormal;
  uintptr_t owner = 0;
  bool topmost = false;
  BYTE alpha = 255;  // layered windows
  bool colour_key = false;
  COLORREF key = 0;
  RECT rect{};  // screen coordinates, non-client area included
  std::u16string title;
};

// An ARGB cursor image or a system cursor id (IDC_*).
struct CursorShape {
  int system_id = 0;
  int width = 0, height = 0, hot_x = 0, hot_y = 0;
  std::vector<uint32_t> argb;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The screen.
  virtual ScreenInfo Screen() = 0;
  // The screen's size alone, which a backend may know without asking the
  // display for the work area. By default Screen()'s.
  virtual SIZE ScreenSize() {
    const ScreenInfo s = Screen();
    return SIZE{s.width, s.height};
  }
  // The monitors, the primary one among them. By default one monitor: the
  // screen with its work area.
  virtual std::vector<MonitorDesc> Monitors() {
    const ScreenInfo s = Screen();
    return {MonitorDesc{RECT{0, 0, s.width, s.height}, s.work_area, true}};
  }

  // Native top-level windows.
  virtual void CreateNative(const NativeWindowInfo& info) = 0;
  virtual void DestroyNative(uintptr_t id) = 0;
  virtual void ShowNative(uintptr_t id, bool shown) = 0;
  virtual void MoveNative(uintptr_t id, const RECT& rect) = 0;
  // Places the window right below `above` (0: on top of all).
  virtual void RestackNative(uintptr_t id, uintptr_t above) = 0;
  virtual void SetNativeTitle(uintptr_t id, const std::u16string& title) = 0;
  virtual void SetNativeIcon(uintptr_t id, const CursorShape& icon) = 0;
  virtual void SetNativeShape(uintptr_t id, const std::vector<RECT>& shape) = 0;
  // A layered window's constant alpha and colour key (alpha 255 and no key:
  // plain again).
  virtual void SetNativeLayered(uintptr_t id, BYTE alpha, bool colour_key, COLORREF key) {
    (void)id, (void)alpha, (void)colour_key, (void)key;
  }
  // Shows the pixels of a surface (BGRA, top-down, width * 4 bytes a row).
  // Returns true when the display may still be reading `pixels` after the
  // call (it copies them while the caller goes on): the caller then calls
  // AwaitPresented(id) before the pixels next change.
  virtual bool Present(uintptr_t id, const uint32_t* pixels, int width, int height,
                       const std::vector<RECT>& damage) = 0;
  // Returns once the display has read what the window's last Present gave
  // it. Never fails; returns at once for an unknown window or a lost display.
  virtual void AwaitPresented(uintptr_t id) { (void)id; }
  // Memory for the surface of a shown native window that Present can show
  // without copying it: width * height * 4 bytes of zeros, rows of width * 4
  // bytes. `keep` owns it: the memory stays valid until the last copy of
  // `keep` is gone, on any thread, even after the backend. Empty (pixels
  // null) when the backend has no such memory; the layer then uses its own.
  struct SurfaceMemory {
    void* pixels = nullptr;
    std::shared_ptr<void> keep;
  };
  virtual SurfaceMemory NewSurfaceMemory(uintptr_t id, int width, int height) {
    (void)id, (void)width, (void)height;
    return {};
  }
  // A normal top-level window is being made and will ask for surface
  // memory when it is shown, likely of up to the screen's size: a backend
  // may make that memory ahead, on a thread of its own. Never fails.
  virtual void PrepareSurfaceMemory() {}

  // The pointer.
  virtual void SetCursor(const CursorShape& cursor) = 0;
  virtual void WarpPointer(POINT screen) = 0;
  virtual void GrabPointer(uintptr_t id) = 0;
  virtual void ReleasePointer() = 0;

  // Window-manager requests.
  virtual void RequestActivate(uintptr_t id) = 0;
  virtual void RequestMinimize(uintptr_t id) = 0;
  virtual void RequestMaximize(uintptr_t id) = 0;
  virtual void RequestRestore(uintptr_t id) = 0;

  // The clipboard. `render` produces a format's bytes on demand.
  virtual void OfferClipboard(const std::vector<UINT>& formats,
                              std::function<std::vector<BYTE>(UINT)> render) = 0;
  virtual bool ReadClipboard(UINT format, std::vector<BYTE>* data) = 0;
  virtual std::vector<UINT> ClipboardFormats() = 0;

  // Input method, sound and the notification area.
  virtual void SetImeSpot(uintptr_t id, POINT client, const std::u16string& font_face,
                          int font_height) = 0;
  virtual void Beep(UINT type) = 0;
  // false makes Shell_NotifyIconW fail.
  virtual bool SetTrayIcon(uintptr_t id, UINT icon_id, const CursorShape* icon,
                           const std::u16string& tip, bool remove) = 0;
};

// Events from the display, pushed from any thread.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void Pointer(POINT screen, UINT buttons, int wheel_delta, bool horizontal_wheel,
                       DWORD time) = 0;
  virtual void Key(UINT vk, UINT scan_code, bool extended, bool down, bool repeat,
                   const std::u16string& text, DWORD time) = 0;
  // A focus change the display reported; `stamp` is FocusStamp() read when
  // the report arrived, so a report the program's own later activation has
  // overtaken is dropped rather than undoing that activation.
  virtual void Focus(uintptr_t id, bool in, uint64_t stamp) = 0;
  // Changes whenever the program asks the display to activate a window.
  virtual uint64_t FocusStamp() = 0;
  virtual void CloseRequest(uintptr_t id) = 0;
  virtual void Exposure(uintptr_t id, const RECT& rect) = 0;
  virtual void Configure(uintptr_t id, const RECT& rect) = 0;
  virtual void Drop(uintptr_t id, POINT screen, const std::vector<std::u16string>& files,
                    const std::u16string& text) = 0;
  virtual void Composition(const std::u16string& preedit, const std::u16string& commit) = 0;
  virtual void ClipboardOwnerChanged() = 0;
  // The window manager minimised, maximised or restored a window
  // (SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE); states the window already has
  // are ignored, so the layer's own requests are not echoed.
  virtual void WindowState(uintptr_t id, UINT command) = 0;
  // A mouse message (WM_LBUTTONDOWN ... WM_MOUSEMOVE) on the notification-area
  // icon `uid` of window `id`, at a screen point.
  virtual void TrayClick(uintptr_t id, UINT uid, UINT mouse_message, POINT screen) = 0;
};

// The installed backend (a process-wide headless backend until SetBackend
// installs another). Borrowed: valid until the next SetBackend.
Backend& CurrentBackend();
// Borrowed: the caller keeps the backend alive until it installs another;
// null reinstalls the default headless backend.
void SetBackend(Backend* backend);

// The layer's sink for the installed backend's events. Borrowed: static.
// The events reach windows with the input step of the window system.
InputSink& LayerInputSink();

// Runs `task` on the thread that owns `hwnd` when that thread next delivers
// sent messages (at once when called there); never waits for it. False when
// the window or its thread is gone. For a backend's reader thread, which
// must not wait for window procedures.
bool RunOnWindowThread(HWND hwnd, std::function<void()> task);

}  // namespace plat

#endif  // PLATFORM_WIN_BACKEND_H_
