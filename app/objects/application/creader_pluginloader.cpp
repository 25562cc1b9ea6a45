#include "app/objects/application/creader_pluginloader.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <system_error>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/hft/hft_server.h"
#include "app/objects/application/creader_app.h"
#include "base/ckl_placeholder.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/settings/reg_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_module.h"

namespace {

constexpr char16_t kCrashedAddins[] = u"ReaderCrashedAddins";
// The plug-in Prefetch maps: its title and its file in the plug-in folder.
constexpr char16_t kPrefetchedTitle[] = u"tanvikstore";
constexpr char16_t kPrefetchedFile[] = u"tanvikstore.ypi";
constexpr UINT kCrashQuestionId = 63574;
constexpr char16_t kCrashQuestion[] =
    u"The addin [%s] crashed last time, do you still want to load it this time?";

struct LoaderState {
  std::vector<CReader_PluginRecord*> plugins;
  std::vector<HMODULE> kept;
  // The data blocks of the kept libraries' plug-ins, which may still hand
  // them back.
  std::vector<std::unique_ptr<CKL_WideString>> kept_data;
  std::vector<CKL_WideString> disabled;
  CReader_App* app = nullptr;
  CReader_SettingsStore* settings = nullptr;
  CReader_ProfStore* deployment = nullptr;
  // Prefetch's thread and the mapping it made (read after the join). The
  // thread maps only when it begins before LoadAll needs the plug-in;
  // otherwise LoadAll does not wait for it.
  std::jthread prefetch;
  std::atomic<bool> prefetch_begun{false};
  void* prefetched = nullptr;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

CReader_App* CurrentApp() { return State().app ? State().app : Reader_GetApp(); }

CReader_SettingsStore* Settings() {
  if (State().settings) return State().settings;
  CReader_App* app = CurrentApp();
  return app ? app->GetSettingsStore() : nullptr;
}

CReader_ProfStore* Deployment() {
  if (State().deployment) return State().deployment;
  CReader_App* app = CurrentApp();
  return app ? app->GetDeploymentStore() : nullptr;
}

CKL_WideString Trimmed(CKL_WideString text) {
  text.TrimLeft();
  text.TrimRight();
  return text;
}

bool AsciiEqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}

CReader_PluginRecord* ByHostTable(Reader_PluginHostTable* table) {
  if (!table) return nullptr;
  for (CReader_PluginRecord* record : State().plugins)
    if (record && record->host_table == table) return record;
  return nullptr;
}

CReader_PluginRecord* ByHandshakeTable(Reader_PluginHandshakeTable* table) {
  if (!table) return nullptr;
  for (CReader_PluginRecord* record : State().plugins)
    if (record && record->handshake_table == table) return record;
  return nullptr;
}

// The host and handshake table entries.
int32_t Reader_PluginHost_GetHostVersion() { return READER_PLUGIN_HOST_VERSION; }

void Reader_PluginHost_SetHandshakeProc(Reader_PluginHostTable* table,
                                        Reader_PluginHandshakeProc proc) {
  if (CReader_PluginRecord* record = ByHostTable(table)) record->handshake_proc = proc;
}

void* Reader_PluginHost_GetHFTServer() { return HFT_GetServer(); }

void* Reader_PluginHost_GetPluginData(Reader_PluginHostTable* table) {
  CReader_PluginRecord* record = ByHostTable(table);
  return record ? record->data_block.get() : nullptr;
}

const uint16_t* Reader_PluginHost_GetAppName() {
  static_assert(sizeof(char16_t) == sizeof(uint16_t));
  return reinterpret_cast<const uint16_t*>(FwGetAppName());
}

int32_t Reader_PluginHost_SetName(Reader_PluginHandshakeTable* table, const char* name) {
  if (!name) return 0;
  for (CReader_PluginRecord* record : State().plugins)
    if (record && !record->name.IsEmpty() && AsciiEqualNoCase(record->name, name)) return 0;
  CReader_PluginRecord* record = ByHandshakeTable(table);
  if (!record) return 0;
  record->name = CKL_ByteString(name);
  return 1;
}

#define READER_STAGE_SETTER(Name, field)                                              \
  void Name(Reader_PluginHandshakeTable* table, Reader_PluginStageProc proc) {        \
    if (CReader_PluginRecord* record = ByHandshakeTable(table)) record->field = proc; \
  }
READER_STAGE_SETTER(Reader_PluginHost_SetStage1Proc, stage1_proc)
READER_STAGE_SETTER(Reader_PluginHost_SetStage2Proc, stage2_proc)
READER_STAGE_SETTER(Reader_PluginHost_SetStage3Proc, stage3_proc)
#undef READER_STAGE_SETTER

void Reader_PluginHost_SetUnloadProc(Reader_PluginHandshakeTable* table,
                                     Reader_PluginUnloadProc proc) {
  if (CReader_PluginRecord* record = ByHandshakeTable(table)) record->unload_proc = proc;
}

void FillDisabledList() {
  LoaderState& state = State();
  if (!state.disabled.empty()) return;
  CReader_ProfStore* deployment = Deployment();
  if (!deployment) return;
  CKL_WideString value;
  if (deployment->GetString(u"", u"", u"Plugins", u"PluginUnload", "PluginArray", &value)) {
    if (value.Find(u';') < 0) {
      // A single title keeps its blanks.
      state.disabled.push_back(value);
      return;
    }
    int start = 0;
    for (;;) {
      const int at = value.Find(u';', start);
      const int end = at < 0 ? value.GetLength() : at;
      state.disabled.push_back(Trimmed(value.Mid(start, end - start)));
      if (at < 0) break;
      start = at + 1;
    }
    return;
  }
  CKL_WideStringArray texts;
  deployment->EnumPolicyValues(u"Plugins\\DisabledPluginsExceptions", &texts);
  for (int i = 0; i < texts.GetSize(); ++i) state.disabled.push_back(texts[i]);
}

// True when Prefetch's thread has begun its mapping; when it has not, it
// no longer does.
bool ClaimPrefetch() {
  LoaderState& state = State();
  return state.prefetch.joinable() && state.prefetch_begun.exchange(true);
}

// Waits for Prefetch's thread and gives its mapping back.
void EndPrefetch() {
  LoaderState& state = State();
  if (state.prefetch.joinable()) state.prefetch.join();
  plat::ReleaseMappedLibrary(state.prefetched);
  state.prefetched = nullptr;
}

// The record's library goes now, or, when stages may have handed out
// callbacks, at UnloadAll.
void DropRecord(size_t index, bool keep_library) {
  LoaderState& state = State();
  std::unique_ptr<CReader_PluginRecord> record(state.plugins[index]);
  state.plugins[index] = nullptr;
  if (record->unload_proc) record->unload_proc();
  if (keep_library) {
    state.kept.push_back(record->module);
    state.kept_data.push_back(std::move(record->data_block));
  } else
    FreeLibrary(record->module);
}

void ScanAddinKey(HKEY root, const char16_t* sub_key) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, sub_key, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD index = 0;; ++index) {
    char16_t name[256] = {};
    DWORD name_length = 256;
    if (RegEnumKeyExW(key, index, name, &name_length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    HKEY addin = nullptr;
    if (RegOpenKeyExW(key, name, 0, KEY_READ, &addin) != ERROR_SUCCESS) continue;
    CKL_WideString path;
    DWORD behavior = 0;
    for (DWORD value_index = 0;; ++value_index) {
      char16_t value_name[512] = {};
      DWORD value_name_length = 512;
      DWORD type = 0;
      DWORD size = 0;
      if (RegEnumValueW(addin, value_index, value_name, &value_name_length, nullptr, &type, nullptr,
                        &size) != ERROR_SUCCESS)
        break;
      const std::u16string value(value_name, value_name_length);
      if (value == u"PIPath" && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::vector<char16_t> text(size / 2 + 1, 0);
        DWORD text_size = static_cast<DWORD>(text.size() * 2);
        if (RegQueryValueExW(addin, value_name, nullptr, nullptr,
                             reinterpret_cast<LPBYTE>(text.data()), &text_size) == ERROR_SUCCESS)
          path = CKL_WideString(text.data());
      } else if (value == u"LoadBehavior" && type == REG_DWORD) {
        DWORD number = 0;
        DWORD number_size = sizeof(number);
        if (RegQueryValueExW(addin, value_name, nullptr, nullptr, reinterpret_cast<LPBYTE>(&number),
                             &number_size) == ERROR_SUCCESS)
          behavior = number;
      }
      // "FriendlyName" and "Description" are not used.
    }
    RegCloseKey(addin);
    if ((behavior & 1) && !CReader_PluginLoader::IsPluginPathLoaded(path)) {
      if (CReader_PluginLoader::WasAddinCrashed(path)) {
        CKL_WideString format;
        Reader_LoadString(format, kCrashQuestionId);
        if (format.IsEmpty()) format = kCrashQuestion;
        const CKL_WideString text = KL_FillPlaceholder(format, path);
        if (FwMessageBox(text, MB_YESNOCANCEL | MB_ICONINFORMATION) == IDNO) break;
      }
      if (behavior & 2) CReader_PluginLoader::LoadPlugin(path);
    }
  }
  RegCloseKey(key);
}

}  // namespace

CReader_PluginRecord::~CReader_PluginRecord() {
  delete host_table;
  delete handshake_table;
}

void CReader_PluginLoader::LoadAll(CReader_App* app, const CKL_WideString& folder) {
  State().app = app;
  // A prefetch that has not begun is not waited for.
  const bool prefetching = ClaimPrefetch();
  ScanPluginFolder(folder);
  // Before the add-ins: one of them that names a refused plug-in of the
  // folder loads it afresh.
  if (prefetching) EndPrefetch();
  LoadRegistryAddins();
  RunPluginHandshakes();
  RunPluginStage1();
  RunPluginStage2();
  RunPluginStage3();
  UnloadFailedPlugins();
}

void CReader_PluginLoader::UnloadAll(CReader_App*) {
  ClaimPrefetch();
  EndPrefetch();
  LoaderState& state = State();
  for (size_t i = 0; i < state.plugins.size(); ++i)
    if (state.plugins[i]) DropRecord(i, false);
  state.plugins.clear();
  for (HMODULE module : state.kept) FreeLibrary(module);
  state.kept.clear();
  state.kept_data.clear();
  state.disabled.clear();
  state.app = nullptr;
}

void CReader_PluginLoader::Install() {
  Reader_PluginLoaderHooks hooks;
  hooks.load = &LoadAll;
  hooks.unload_all = &UnloadAll;
  hooks.prefetch = &Prefetch;
  Reader_SetPluginLoaderHooks(hooks);
}

void CReader_PluginLoader::Prefetch(CReader_App* app, const CKL_WideString& folder) {
  LoaderState& state = State();
  if (state.prefetch.joinable()) return;
  state.app = app;
  if (folder.IsEmpty() || IsPluginDisabled(kPrefetchedTitle)) return;
  CKL_WideString path = folder;
  if (path.IsEmpty() || (path[path.GetLength() - 1] != u'\\' && path[path.GetLength() - 1] != u'/'))
    path += u"/";
  path += kPrefetchedFile;
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  // A copy of its own: the thread shares no string with this one.
  const std::u16string name(static_cast<const char16_t*>(path));
  state.prefetch_begun = false;
  try {
    state.prefetch = std::jthread([name, &state] {
      if (!state.prefetch_begun.exchange(true))
        state.prefetched = plat::MapLibraryAhead(name.c_str());
    });
  } catch (const std::system_error&) {
    // No thread to spare: LoadAll maps the plug-in as it loads it.
  }
}

int32_t CReader_PluginLoader::ScanPluginFolder(const CKL_WideString& folder) {
  // No folder is no plug-ins, not the scan of the file system's root.
  if (folder.IsEmpty()) return 1;
  CKL_WideString base = folder;
  if (base.IsEmpty() || (base[base.GetLength() - 1] != u'\\' && base[base.GetLength() - 1] != u'/'))
    base += u"/";
  WIN32_FIND_DATAW data = {};
  HANDLE search = FindFirstFileW(base + u"*.*", &data);
  if (search == INVALID_HANDLE_VALUE) return 1;
  do {
    const CKL_WideString name(data.cFileName);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (name != u"." && name != u"..") ScanPluginFolder(base + name);
      continue;
    }
    if (name.GetLength() < 4 || name.Right(4).CompareNoCase(u".ypi") != 0) continue;
    const CKL_WideString title = name.Left(name.GetLength() - 4);
    if (!IsPluginDisabled(title)) LoadPlugin(base + name);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return 1;
}

int32_t CReader_PluginLoader::LoadPlugin(const CKL_WideString& path) {
  HMODULE module = LoadLibraryW(path);
  if (!module) return 0;
  auto plug_in_main = reinterpret_cast<Reader_PlugInMainFunc>(GetProcAddress(module, "PlugInMain"));
  if (!plug_in_main) {
    FreeLibrary(module);
    return 0;
  }
  LoaderState& state = State();
  auto* record = new CReader_PluginRecord;
  record->module = module;
  record->module_path = path;
  *record->data_block = path;
  state.plugins.push_back(record);
  auto give_up = [&] {
    state.plugins.pop_back();
    delete record;
    FreeLibrary(module);
    return 0;
  };
  int32_t version = READER_PLUGIN_HOST_VERSION;
  Reader_PluginMainProc main_proc = nullptr;
  if (!plug_in_main(&version, &main_proc, record->data_block.get()) || !main_proc) return give_up();
  record->main_called = 1;
  record->host_table = new Reader_PluginHostTable{
      0, &Reader_PluginHost_GetHostVersion, &Reader_PluginHost_SetHandshakeProc,
      &Reader_PluginHost_GetHFTServer, &Reader_PluginHost_GetPluginData};
  if (!main_proc(version, record->host_table, sizeof(Reader_PluginHostTable)) ||
      !record->handshake_proc)
    return give_up();
  return 1;
}

void CReader_PluginLoader::LoadRegistryAddins() {
  ScanAddinKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tanvik\\ReaderAddins");
  ScanAddinKey(HKEY_CURRENT_USER, u"Software\\Tanvik\\ReaderAddins");
  if (CReader_SettingsStore* settings = Settings()) settings->DeleteSection(kCrashedAddins);
}

void CReader_PluginLoader::RunPluginHandshakes() {
  auto& plugins = State().plugins;
  // Indexes, not iterators: a handshake may reach the host tables.
  for (size_t i = plugins.size(); i-- > 0;) {
    CReader_PluginRecord* record = plugins[i];
    if (!record || !record->handshake_proc) continue;
    delete record->handshake_table;
    record->handshake_table = new Reader_PluginHandshakeTable{0,
                                                              &Reader_PluginHost_GetHostVersion,
                                                              &Reader_PluginHost_GetAppName,
                                                              &Reader_PluginHost_SetName,
                                                              &Reader_PluginHost_SetStage1Proc,
                                                              &Reader_PluginHost_SetStage2Proc,
                                                              &Reader_PluginHost_SetStage3Proc,
                                                              &Reader_PluginHost_SetUnloadProc};
    record->handshake_result =
        record->handshake_proc(READER_PLUGIN_HOST_VERSION, record->handshake_table);
  }
}

void CReader_PluginLoader::RunPluginStage1() {
  auto& plugins = State().plugins;
  for (size_t i = 0; i < plugins.size(); ++i) {
    CReader_PluginRecord* record = plugins[i];
    if (record && record->handshake_result && record->stage1_proc)
      record->stage1_result = record->stage1_proc();
  }
}

void CReader_PluginLoader::RunPluginStage2() {
  auto& plugins = State().plugins;
  for (size_t i = 0; i < plugins.size(); ++i) {
    CReader_PluginRecord* record = plugins[i];
    if (record && record->handshake_result && record->stage1_result && record->stage2_proc)
      record->stage2_result = record->stage2_proc();
  }
}

void CReader_PluginLoader::RunPluginStage3() {
  auto& plugins = State().plugins;
  for (size_t i = 0; i < plugins.size(); ++i) {
    CReader_PluginRecord* record = plugins[i];
    if (record && record->handshake_result && record->stage1_result && record->stage2_result &&
        record->stage3_proc)
      record->stage3_result = record->stage3_proc();
  }
}

void CReader_PluginLoader::UnloadFailedPlugins() {
  auto& plugins = State().plugins;
  for (size_t i = 0; i < plugins.size(); ++i) {
    CReader_PluginRecord* record = plugins[i];
    if (!record) continue;
    if (!record->handshake_result) {
      // No stage ran: nothing of the plug-in can be registered yet.
      DropRecord(i, false);
    } else if (!record->stage1_result || !record->stage2_result || !record->stage3_result) {
      DropRecord(i, true);
    }
  }
}

int32_t CReader_PluginLoader::IsPluginDisabled(const CKL_WideString& title) {
  FillDisabledList();
  const CKL_WideString asked = Trimmed(title);
  for (const CKL_WideString& entry : State().disabled)
    if (entry.CompareNoCase(asked) == 0) return 1;
  return 0;
}

int32_t CReader_PluginLoader::IsPluginPathLoaded(const CKL_WideString& path) {
  for (CReader_PluginRecord* record : State().plugins)
    if (record && record->module_path.CompareNoCase(path) == 0) return 1;
  return 0;
}

void CReader_PluginLoader::RecordCrashedAddin(const CKL_WideString& module_name,
                                              const CKL_WideString& module_path) {
  const CKL_WideString name = Trimmed(module_name);
  if (name.GetLength() < 3 || name.Right(3).CompareNoCase(u"ypi") != 0) return;
  if (CReader_SettingsStore* settings = Settings())
    settings->WriteString(kCrashedAddins, name, module_path);
}

bool CReader_PluginLoader::WasAddinCrashed(const CKL_WideString& path) {
  CReader_SettingsStore* settings = Settings();
  if (!settings) return false;
  const int count = settings->CountValues(kCrashedAddins);
  for (int i = 0; i < count; ++i) {
    const CKL_WideString name = settings->ValueNameAt(kCrashedAddins, i);
    if (settings->ReadString(kCrashedAddins, name, u"").CompareNoCase(path) == 0) return true;
  }
  return false;
}

void CReader_PluginLoader::SetStores(CReader_SettingsStore* settings,
                                     CReader_ProfStore* deployment) {
  State().settings = settings;
  State().deployment = deployment;
  State().disabled.clear();
}

const std::vector<CReader_PluginRecord*>& CReader_PluginLoader::Plugins() {
  return State().plugins;
}

const std::vector<HMODULE>& CReader_PluginLoader::KeptLibraries() { return State().kept; }
