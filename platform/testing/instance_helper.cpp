// The second instance of the cross-process tests. It shares the test's
// session folder through XDG_RUNTIME_DIR. Commands:
//   serve <class> <title> <log>   a top-level window of that class; logs
//                                 what arrives, one line each, and "ready"
//   send <class> <data> <text>    WM_COPYDATA to the found window; exits 0
//                                 when the procedure answered 1234
//   handover <class> <args...>    the hand-over of a second start: the
//                                 arguments, each followed by "|", to the
//                                 first instance's window; exits 0 on TRUE
//   post <class> <message>        PostMessageW; exits 0 on success
//   exit <class>                  a window, then a normal exit
//   crash <class>                 a window, then SIGKILL (its socket stays)
// In serve mode a WM_COPYDATA with dwData 2 sends "echo" back to the window
// of class "PeerTestClass" first, and one with dwData 3 never returns.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace {

std::FILE* g_log = nullptr;

void Log(const std::string& line) {
  if (!g_log) return;
  std::fprintf(g_log, "%s\n", line.c_str());
  std::fflush(g_log);
}

uint32_t Fnv(const uint8_t* data, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

LRESULT ServeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    char line[128];
    std::snprintf(line, sizeof line, "copydata %lu %lu %08x wparam %lu",
                  static_cast<unsigned long>(cds->dwData), static_cast<unsigned long>(cds->cbData),
                  Fnv(static_cast<const uint8_t*>(cds->lpData), cds->cbData),
                  static_cast<unsigned long>(wp));
    Log(line);
    if (cds->dwData == 2) {
      HWND back = FindWindowW(u"PeerTestClass", nullptr);
      COPYDATASTRUCT echo{9, 8, const_cast<char16_t*>(u"echo")};
      const LRESULT r =
          back ? SendMessageW(back, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&echo)) : -1;
      Log("echo " + std::to_string(r));
    }
    if (cds->dwData == 3) {
      Log("stuck");
      for (;;) pause();
    }
    return 1234;
  }
  if (m == 0x421) {
    Log("post 0x421 " + std::to_string(wp) + " " + std::to_string(lp));
    return 0;
  }
  if (m == WM_SETTINGCHANGE) {
    Log("setting " + (lp ? plat::Utf16ToUtf8(reinterpret_cast<const char16_t*>(lp)) : "-"));
    return 0;
  }
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(w, m, wp, lp);
}

HWND MakeWindow(const std::u16string& cls, const std::u16string& title) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ServeProc;
  wc.lpszClassName = cls.c_str();
  wc.hInstance = GetModuleHandleW(nullptr);
  RegisterClassExW(&wc);
  return CreateWindowExW(0, cls.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                         nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  const std::string command = argv[1];
  const std::u16string cls = plat::Utf8ToUtf16(argv[2]);
  if (command == "serve" && argc >= 5) {
    g_log = std::fopen(argv[4], "a");
    HWND w = MakeWindow(cls, plat::Utf8ToUtf16(argv[3]));
    if (!w) return 65;
    Log("ready " + std::to_string(getpid()));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
  }
  if (command == "send" && argc >= 5) {
    HWND target = FindWindowW(cls.c_str(), nullptr);
    if (!target) return 2;
    const std::u16string text = plat::Utf8ToUtf16(argv[4]);
    COPYDATASTRUCT cds{static_cast<ULONG_PTR>(std::atoi(argv[3])),
                       static_cast<DWORD>((text.size() + 1) * 2),
                       const_cast<char16_t*>(text.c_str())};
    return SendMessageW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)) == 1234 ? 0 : 3;
  }
  if (command == "handover") {
    HWND target = FindWindowW(cls.c_str(), nullptr);
    if (!target) return 2;
    std::u16string text;
    for (int i = 3; i < argc; ++i) text += plat::Utf8ToUtf16(argv[i]) + u"|";
    COPYDATASTRUCT cds{0, static_cast<DWORD>((text.size() + 1) * 2),
                       const_cast<char16_t*>(text.c_str())};
    return SendMessageW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)) ? 0 : 3;
  }
  if (command == "post" && argc >= 4) {
    HWND target = FindWindowW(cls.c_str(), nullptr);
    if (!target) return 2;
    return PostMessageW(target, static_cast<UINT>(std::strtoul(argv[3], nullptr, 0)), 5, 6) ? 0 : 3;
  }
  if (command == "exit" || command == "crash") {
    HWND w = MakeWindow(cls, u"short-lived");
    if (!w) return 65;
    if (command == "crash") kill(getpid(), SIGKILL);
    DestroyWindow(w);
    return 0;
  }
  return 64;
}
