// The framework's per-thread state: the current-message record, the
// temporary window objects, the module-state stack and the thread object.
// Created on first use, freed when the thread ends.
#ifndef PLATFORM_FRAMEWORK_INTERNAL_FW_THREAD_STATE_H_
#define PLATFORM_FRAMEWORK_INTERNAL_FW_THREAD_STATE_H_

#include <map>
#include <memory>
#include <vector>

#include "platform/framework/fw_wnd.h"

class FwModuleState;
class FwThread;

struct FwThreadState {
  MSG current_message{};
  std::map<HWND, std::unique_ptr<FwWnd>> temporaries;
  std::vector<FwModuleState*> modules;  // FwModuleScope's stack, innermost last
  FwThread* thread = nullptr;
  int modal_depth = 0;  // the framework's own modal loops running
  struct ModalLoop {
    HWND window;
    DWORD flags;
    bool shown;
  };
  std::vector<ModalLoop> modal_loops;  // innermost last
};

// The calling thread's state, made on first use. Once the thread's state
// has been freed at its end (for the main thread: before static objects are
// destroyed at exit), a fresh state is made and kept.
FwThreadState& FwCurrentThreadState();
// Whether the calling thread's state was freed: the thread is ending and
// the layer's own per-thread records may be gone too.
bool FwThreadStateGone();

#endif  // PLATFORM_FRAMEWORK_INTERNAL_FW_THREAD_STATE_H_
