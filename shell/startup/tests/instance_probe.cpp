// A stand-in for the program in the single-instance tests: it runs the
// program's command-line passes over its own arguments, and when it becomes
// the running copy it shows a window of the main frame's class that logs
// what arrives. Settings through the environment, so that the arguments
// stay exactly the program's:
//   KL_PROBE_LOG    the log file (appended; one line per event)
//   KL_PROBE_MODE   "hold": own the start-up mutex for KL_PROBE_HOLD_MS
//                   milliseconds instead, logging "holding" and "released"
//   KL_PROBE_MULTI  "1": the preference that allows several copies
//   KL_PROBE_ON_COPYDATA  "die": the running copy ends at once when a
//                   hand-over arrives, before it answers (logging "dying")
// Log lines: "ready", "ended" (a switch ended the run), "handed over",
// "copydata <dwData> <cbData> <text>", "message <id> <wParam> <lParam>".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/core/config/creader_preferences.h"
#include "platform/framework/fw_app.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "shell/startup/creader_commandline.h"

namespace {

std::FILE* g_log = nullptr;

void Log(const std::string& line) {
  if (!g_log) return;
  std::fprintf(g_log, "%s\n", line.c_str());
  std::fflush(g_log);
}

LRESULT ProbeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COPYDATA) {
    const char* on_copydata = std::getenv("KL_PROBE_ON_COPYDATA");
    if (on_copydata && std::string(on_copydata) == "die") {
      Log("dying");
      _exit(0);
    }
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    std::u16string text(static_cast<const char16_t*>(cds->lpData), cds->cbData / 2);
    const bool terminated = !text.empty() && text.back() == 0;
    if (terminated) text.pop_back();
    Log("copydata " + std::to_string(cds->dwData) + " " + std::to_string(cds->cbData) + " " +
        plat::Utf16ToUtf8(text) + (terminated ? "" : " (no terminator)"));
    return 1;
  }
  if (m >= WM_USER && m < 0x8000) {
    Log("message " + std::to_string(m) + " " + std::to_string(wp) + " " + std::to_string(lp));
    return 0;
  }
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(w, m, wp, lp);
}

class ProbeApp : public FwApp {
 public:
  ProbeApp() : FwApp(u"Kelst Reader") {}
};

}  // namespace

int main() {
  if (const char* path = std::getenv("KL_PROBE_LOG")) g_log = std::fopen(path, "a");
  const char* mode = std::getenv("KL_PROBE_MODE");
  if (mode && std::string(mode) == "hold") {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, CReader_CommandLine::kStartupMutex);
    if (WaitForSingleObject(mutex, 5000) != WAIT_OBJECT_0) return 3;
    Log("holding");
    const char* ms = std::getenv("KL_PROBE_HOLD_MS");
    usleep(static_cast<useconds_t>((ms ? std::atoi(ms) : 500) * 1000));
    Log("released");
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return 0;
  }

  ProbeApp app;
  const char* multi = std::getenv("KL_PROBE_MULTI");
  Reader_GetPreferences().bMultiInstance = multi && std::string(multi) == "1";

  CReader_CommandLine line;
  FwCommandLineInfo info;
  line.ParseCommandLine(info);
  if (!line.ProcessRegistrySwitches(info)) {
    Log("ended");
    return 0;
  }
  if (line.CheckSingleInstance()) {
    Log("handed over");
    return 0;
  }

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ProbeProc;
  wc.lpszClassName = CReader_CommandLine::kMainFrameClass;
  wc.hInstance = GetModuleHandleW(nullptr);
  RegisterClassExW(&wc);
  HWND window =
      CreateWindowExW(0, CReader_CommandLine::kMainFrameClass, u"Probe", WS_OVERLAPPEDWINDOW, 0, 0,
                      200, 100, nullptr, nullptr, wc.hInstance, nullptr);
  if (!window) return 65;
  line.ReleaseStartupMutex();
  Log("ready");
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
