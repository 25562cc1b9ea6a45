// Plug-in loading: the libraries of the "plugins" folder beside the program
// and the registered add-ins, the host and handshake tables handed to them,
// the handshake and the three stages, and unloading.
//
// A plug-in that fails before any of its stages ran is freed at once. One
// that fails later may already have handed the application callback records
// (message filters, event records, tools) that nothing can remove: it is
// unloaded (unload procedure called, list entry null, record destroyed) but
// its library stays mapped until UnloadAll, which the application's
// shutdown calls after its callback records are gone.
//
// Everything runs on the UI thread; the host table entries search the list
// without locking.
#ifndef APP_OBJECTS_APPLICATION_CREADER_PLUGINLOADER_H_
#define APP_OBJECTS_APPLICATION_CREADER_PLUGINLOADER_H_

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "app/hft/reader_plugin_abi.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_ProfStore;
class CReader_SettingsStore;

// One loaded plug-in. Destroying it frees its tables and strings, never
// its library.
struct CReader_PluginRecord {
  HMODULE module = nullptr;
  Reader_PluginUnloadProc unload_proc = nullptr;
  Reader_PluginHandshakeProc handshake_proc = nullptr;
  Reader_PluginStageProc stage1_proc = nullptr;
  Reader_PluginStageProc stage2_proc = nullptr;
  Reader_PluginStageProc stage3_proc = nullptr;
  Reader_PluginHostTable* host_table = nullptr;
  Reader_PluginHandshakeTable* handshake_table = nullptr;
  int32_t handshake_result = 1;
  int32_t stage3_result = 1;
  int32_t stage2_result = 1;
  int32_t stage1_result = 1;
  int32_t main_called = 0;
  CKL_ByteString name;
  CKL_WideString module_path;
  // The plug-in's data: its full path. Its address identifies the plug-in
  // to the host function table server; plug-ins treat it as opaque. Held
  // apart so it can outlive the record as long as the library stays mapped.
  std::unique_ptr<CKL_WideString> data_block = std::make_unique<CKL_WideString>();

  CReader_PluginRecord() = default;
  CReader_PluginRecord(const CReader_PluginRecord&) = delete;
  CReader_PluginRecord& operator=(const CReader_PluginRecord&) = delete;
  ~CReader_PluginRecord();
};

class CReader_PluginLoader {
 public:
  // The whole sequence: the folder, the registered add-ins (then the crash
  // records go), the handshakes, the stages, the failed plug-ins' unloading.
  // app (borrowed) supplies the settings and deployment stores.
  static void LoadAll(CReader_App* app, const CKL_WideString& folder);
  // Every plug-in, first to last: unload procedure, library, record; then
  // the libraries of failed plug-ins kept mapped. Empties the list and the
  // disabled list.
  static void UnloadAll(CReader_App* app);
  // Makes LoadAll, UnloadAll and Prefetch the application's loader hooks.
  static void Install();
  // Unless it is disabled, maps the bundled bookstore plug-in of folder on
  // a thread of its own, so that LoadAll's load of it finds it mapped. Only
  // that one: its constructors bind nothing to the thread they run on (its
  // application object is made when the host first enters it), which
  // another plug-in's may. LoadAll, after the folder's plug-ins, or else
  // UnloadAll waits for the thread and gives its mapping back.
  static void Prefetch(CReader_App* app, const CKL_WideString& folder);

  // Every file under folder, recursively, whose name ends in ".ypi" (case
  // ignored) and whose title is not disabled. Returns 1.
  static int32_t ScanPluginFolder(const CKL_WideString& folder);
  // 1 when the library at path stays loaded.
  static int32_t LoadPlugin(const CKL_WideString& path);
  // HKEY_LOCAL_MACHINE's add-ins, then HKEY_CURRENT_USER's; then the crash
  // records are deleted.
  static void LoadRegistryAddins();
  static void RunPluginHandshakes();
  static void RunPluginStage1();
  static void RunPluginStage2();
  static void RunPluginStage3();
  static void UnloadFailedPlugins();

  static int32_t IsPluginDisabled(const CKL_WideString& title);
  // Paths compare without case, so two files whose paths differ only in
  // case count as one plug-in.
  static int32_t IsPluginPathLoaded(const CKL_WideString& path);
  // For the crash handler: module_name is trimmed; only a name ending in
  // "ypi" (case ignored) is written under "ReaderCrashedAddins".
  static void RecordCrashedAddin(const CKL_WideString& module_name,
                                 const CKL_WideString& module_path);
  static bool WasAddinCrashed(const CKL_WideString& path);

  // The stores used when no application is given (tests, crash handler):
  // borrowed, null to fall back to the process's application.
  static void SetStores(CReader_SettingsStore* settings, CReader_ProfStore* deployment);

  // The plug-in list in load order; failed plug-ins leave null entries.
  static const std::vector<CReader_PluginRecord*>& Plugins();
  // The libraries of failed plug-ins, mapped until UnloadAll.
  static const std::vector<HMODULE>& KeptLibraries();
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_PLUGINLOADER_H_
