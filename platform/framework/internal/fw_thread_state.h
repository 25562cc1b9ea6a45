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

FwThreadState& FwCurrentThreadState();

#endif  // PLATFORM_FRAMEWORK_INTERNAL_FW_THREAD_STATE_H_
