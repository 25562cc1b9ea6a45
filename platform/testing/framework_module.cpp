// A plug-in-style module for the framework's tests: a static application
// object, its own resource pack registered by its module entry, a window
// class of its own, and exported callbacks that open the module's scope as
// a plug-in's exported functions do.
#include "fwmodule_ids.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_thread.h"
#include "platform/framework/fw_wnd.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

#define FWMODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using LogFn = void (*)(const char* what);
LogFn g_log = nullptr;

class ModuleApp : public FwApp {
 public:
  ModuleApp() : FwApp(u"ModuleApp") {}
};
ModuleApp g_app;

// Answers where its procedure runs: the current module's resource handle.
class ModuleWnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && g_log) g_log("module window");
    return FALSE;
  }
  BOOL OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    if (message != WM_APP + 20) return FALSE;
    *result = reinterpret_cast<LRESULT>(FwGetResourceHandle());
    return TRUE;
  }
};
// The same name as a class of the test program: lookups prefer the
// current module's.
const FwRuntimeClass ModuleWnd::kClass = FwRuntimeClassOf<ModuleWnd, FwWnd>("CTabSheet");
constexpr const FwRuntimeClass* kModuleClasses[] = {&ModuleWnd::kClass};

FwModuleState* State() { return g_app.GetModuleState(); }

}  // namespace

FWMODULE_EXPORT BOOL plat_module_main(HMODULE module, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    plat::RegisterModuleResources(module, fwmodule_pack());
    FwInitModule(module);
    State()->RegisterClasses(kModuleClasses);
  }
  return TRUE;
}

FWMODULE_EXPORT void fwmodule_set_log(LogFn log) { g_log = log; }

FWMODULE_EXPORT FwApp* fwmodule_app() { return &g_app; }

// The module's message filter: its application's pre-translation, which
// walks only the module's windows.
FWMODULE_EXPORT BOOL fwmodule_filter(MSG* msg) {
  FwModuleScope scope(State());
  return g_app.PreTranslateMessage(msg);
}

// Returns an owned window object of the module (destroy its window, then
// fwmodule_delete_window).
FWMODULE_EXPORT FwWnd* fwmodule_create_window(HWND parent) {
  FwModuleScope scope(State());
  auto* w = new ModuleWnd();
  if (!w->CreateEx(0, nullptr, u"module", WS_CHILD | WS_VISIBLE, {10, 10, 110, 60}, parent, 77)) {
    delete w;
    return nullptr;
  }
  return w;
}

FWMODULE_EXPORT void fwmodule_delete_window(FwWnd* w) {
  FwModuleScope scope(State());
  delete w;
}

FWMODULE_EXPORT const FwRuntimeClass* fwmodule_class_by_name(const char* name) {
  FwModuleScope scope(State());
  return FwRuntimeClass::FromName(name);
}

FWMODULE_EXPORT FwModuleState* fwmodule_state() { return State(); }

namespace {

struct StringJob {
  UINT id;
  char16_t* out;
  int size;
};

// Runs on the worker: the module state it started with is the module's.
UINT LoadStringOnWorker(LPVOID param) {
  auto* job = static_cast<StringJob*>(param);
  const CKL_WideString text = FwLoadString(job->id);
  int i = 0;
  for (; i + 1 < job->size && i < text.GetLength(); ++i) job->out[i] = text[i];
  if (job->size > 0) job->out[i] = 0;
  return FwGetModuleState() == State() ? 1 : 0;
}

}  // namespace

// Starts a framework worker from the module's scope that loads string id
// into out; answers the worker's exit code (1: it ran with the module's
// state) or -1 when it could not start.
FWMODULE_EXPORT int fwmodule_load_string_on_worker(UINT id, char16_t* out, int size) {
  FwModuleScope scope(State());
  StringJob job{id, out, size};
  FwThread* worker =
      FwBeginThread(&LoadStringOnWorker, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (!worker) return -1;
  worker->m_bAutoDelete = FALSE;
  worker->ResumeThread();
  WaitForSingleObject(worker->m_hThread, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(worker->m_hThread, &code);
  delete worker;
  return static_cast<int>(code);
}
