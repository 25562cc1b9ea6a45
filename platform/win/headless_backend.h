// The backend of tests and of runs without a display: a fixed screen,
// top-level windows as records, immediate activation, presentation a no-op,
// and every call recorded. It has no thread of its own.
#ifndef PLATFORM_WIN_HEADLESS_BACKEND_H_
#define PLATFORM_WIN_HEADLESS_BACKEND_H_

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/backend.h"

namespace plat {

class HeadlessBackend : public Backend {
 public:
  // A native window's record.
  struct Native {
    NativeWindowInfo info;
    bool shown = false;
    int z = 0;  // 0 is the top
  };

  HeadlessBackend();

  void SetScreen(const ScreenInfo& screen);
  // Several monitors (the first primary one is the primary monitor); an
  // empty list goes back to one monitor equal to the screen.
  void SetMonitors(const std::vector<MonitorDesc>& monitors);

  // Copies of the records, for tests.
  std::vector<Native> Windows();
  // The calls made so far, one line each ("create 0x10000 normal", "show
  // 0x10000 1" ...).
  std::vector<std::string> Calls();
  void ClearCalls();
  // Adds a line of another part of the layer to the calls (the test
  // session's launch records), in order with the backend's own.
  void RecordCall(std::string line);
  // What SetTrayIcon answers from now on (true at first).
  void SetTrayAnswer(bool answer);
  uintptr_t ActiveWindow();

  ScreenInfo Screen() override;
  std::vector<MonitorDesc> Monitors() override;
  void CreateNative(const NativeWindowInfo& info) override;
  void DestroyNative(uintptr_t id) override;
  void ShowNative(uintptr_t id, bool shown) override;
  void MoveNative(uintptr_t id, const RECT& rect) override;
  void RestackNative(uintptr_t id, uintptr_t above) override;
  void SetNativeTitle(uintptr_t id, const std::u16string& title) override;
  void SetNativeIcon(uintptr_t id, const CursorShape& icon) override;
  void SetNativeShape(uintptr_t id, const std::vector<RECT>& shape) override;
  void SetNativeLayered(uintptr_t id, BYTE alpha, bool colour_key, COLORREF key) override;
  bool Present(uintptr_t id, const uint32_t* pixels, int width, int height,
               const std::vector<RECT>& damage) override;
  void SetCursor(const CursorShape& cursor) override;
  void WarpPointer(POINT screen) override;
  void GrabPointer(uintptr_t id) override;
  void ReleasePointer() override;
  void RequestActivate(uintptr_t id) override;
  void RequestMinimize(uintptr_t id) override;
  void RequestMaximize(uintptr_t id) override;
  void RequestRestore(uintptr_t id) override;
  void OfferClipboard(const std::vector<UINT>& formats,
                      std::function<std::vector<BYTE>(UINT)> render) override;
  bool ReadClipboard(UINT format, std::vector<BYTE>* data) override;
  std::vector<UINT> ClipboardFormats() override;
  void SetImeSpot(uintptr_t id, POINT client, const std::u16string& font_face,
                  int font_height) override;
  void Beep(UINT type) override;
  bool SetTrayIcon(uintptr_t id, UINT icon_id, const CursorShape* icon, const std::u16string& tip,
                   bool remove) override;

 private:
  void Record(std::string line);
  void Renumber();

  std::mutex mutex_;
  ScreenInfo screen_;
  std::vector<MonitorDesc> monitors_;
  std::vector<uintptr_t> order_;  // top first
  std::map<uintptr_t, Native> windows_;
  std::vector<std::string> calls_;
  uintptr_t active_ = 0;
  std::vector<UINT> clipboard_formats_;
  std::function<std::vector<BYTE>(UINT)> clipboard_render_;
  bool tray_answer_ = true;
};

}  // namespace plat

#endif  // PLATFORM_WIN_HEADLESS_BACKEND_H_
