// The X11 display backend: top-level windows of the layer as X windows,
// surfaces presented through MIT-SHM (XPutImage without it), the server's
// input, the input method, cursors, the CLIPBOARD selection and RandR
// monitors. One Xlib connection; a reader thread turns its events into the
// layer's input sink.
#ifndef PLATFORM_X11_X11_BACKEND_H_
#define PLATFORM_X11_X11_BACKEND_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/backend.h"

namespace plat {

enum class DisplayBackendKind : uint8_t { kHeadless, kX11, kFailed };

// Chooses and installs the program's backend; call first thing in main.
// KELST_BACKEND=headless|x11 decides; without it X11 when DISPLAY is set and
// the display opens, headless otherwise (with `error` saying why when DISPLAY
// is set but does not open). kFailed (with `error` set) when x11 was asked
// for and no display is usable: the caller reports it and exits 2.
// The installed backend lives until the process ends.
DisplayBackendKind InstallDisplayBackend(std::string* error);

// The message of a windowed program that got no display.
inline constexpr const char* kNoDisplayMessage =
    "no X display: set DISPLAY (on a Wayland desktop, Xwayland provides one)";

class X11Backend : public Backend {
 public:
  // Opens `display_name` (null: $DISPLAY). Null with `error` set when the
  // display cannot be opened or its default visual is not 24-bit TrueColor.
  static std::unique_ptr<X11Backend> Open(const char* display_name, std::string* error);
  ~X11Backend() override;

  // The X window of a layer window (0 for none), for tests and tools.
  virtual unsigned long XWindowOf(uintptr_t id) = 0;
  // True while presentation uses MIT-SHM.
  virtual bool UsesShm() = 0;
  // Waits until the server has handled every request made so far.
  virtual void Sync() = 0;
  // True once the connection is lost; no X call is made after it.
  virtual bool DisplayLost() = 0;
  // The number of requests made on the connection so far, for tests and
  // tools. Never fails.
  virtual unsigned long RequestsMade() = 0;

 protected:
  X11Backend() = default;
};

// Sends WM_QUERYENDSESSION, then WM_ENDSESSION, to every top-level window
// of the calling thread: the session the program runs in is ending.
void EndSession();

}  // namespace plat

#endif  // PLATFORM_X11_X11_BACKEND_H_
