// The test plug-in registers its resource pack when it is loaded, as a
// plug-in with its own strings does, and keeps its module handle for the
// language checks. The window calls a plug-in makes of the window system
// itself (its own dialog, the frame of a document, the commands that
// frame receives) are here, for the C checks.
#include <cstdint>
#include <string_view>

#include "hfttest_ids.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

extern "C" {
void* g_hft_module;
}

extern "C" __attribute__((visibility("default"))) BOOL plat_module_main(HMODULE module,
                                                                        DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_hft_module = module;
    plat::RegisterModuleResources(module, hfttest_pack());
  }
  return TRUE;
}

namespace hfttest_windows {

struct DialogRun {
  void (*init)(void* window, void* data);
  void* data;
};

INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* run = reinterpret_cast<const DialogRun*>(lParam);
    if (run && run->init) run->init(dialog, run->data);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The frame whose commands are watched, its own procedure, and the
// plug-in's callback for each command it receives.
HWND g_watched;
WNDPROC g_frame_proc;
void (*g_heard)(unsigned id);

LRESULT WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && g_heard) g_heard(LOWORD(wParam));
  return CallWindowProcW(g_frame_proc, window, message, wParam, lParam);
}

}  // namespace hfttest_windows

// The plug-in's dialog IDD_HFTTEST_DIALOG, modal over owner; init runs in
// its WM_INITDIALOG. Answers the button that closed it.
extern "C" intptr_t HFTTest_RunDialog(void* owner, void (*init)(void* window, void* data),
                                      void* data) {
  hfttest_windows::DialogRun run{init, data};
  return DialogBoxParamW(static_cast<HINSTANCE>(g_hft_module), MAKEINTRESOURCEW(IDD_HFTTEST_DIALOG),
                         static_cast<HWND>(owner), hfttest_windows::DialogProc,
                         reinterpret_cast<LPARAM>(&run));
}

// The document frame a window of a document lies in: its ancestor that is
// a child of the multiple-document client; null outside one.
extern "C" void* HFTTest_DocumentFrameOf(void* window) {
  for (HWND at = static_cast<HWND>(window); at; at = GetParent(at)) {
    HWND parent = GetParent(at);
    char16_t name[32] = {};
    if (parent && GetClassNameW(parent, reinterpret_cast<LPWSTR>(name), 32) > 0 &&
        std::u16string_view(name) == u"MDIClient")
      return at;
  }
  return nullptr;
}

// heard(id) for every WM_COMMAND the frame receives from now on, until
// HFTTest_UnwatchCommands; one frame at a time.
extern "C" int HFTTest_WatchCommands(void* frame, void (*heard)(unsigned id)) {
  using namespace hfttest_windows;
  if (g_watched || !frame) return 0;
  g_watched = static_cast<HWND>(frame);
  g_heard = heard;
  g_frame_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(g_watched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchProc)));
  return g_frame_proc != nullptr;
}

extern "C" void HFTTest_UnwatchCommands(void) {
  using namespace hfttest_windows;
  if (!g_watched) return;
  if (IsWindow(g_watched))
    SetWindowLongPtrW(g_watched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frame_proc));
  g_watched = nullptr;
  g_heard = nullptr;
}
