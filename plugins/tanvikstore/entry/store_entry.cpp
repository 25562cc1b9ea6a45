#include "plugins/tanvikstore/entry/store_entry.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/framework/fw_module_state.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "plugins/tanvikstore/entry/store_app.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_threads.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/cdownloadmanager.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cmain_view.h"
#include "tanvikstore_ids.h"

static_assert(std::is_same_v<decltype(&PlugInMain), Reader_PlugInMainFunc>);
static_assert(std::is_same_v<decltype(&Store_MainProc), Reader_PluginMainProc>);
static_assert(std::is_same_v<decltype(&Store_Handshake), Reader_PluginHandshakeProc>);
static_assert(std::is_same_v<decltype(&Store_LookupTabTitle), HFT_TitleLookup>);

namespace store_entry {

constexpr char kPluginName[] = "tanvikstore PlugIn";
constexpr char16_t kBuiltinTitle[] = u"主界面";

// Process-wide state of the plug-in, touched on the UI thread only.
struct State {
  HFT_Localization language = nullptr;
  std::unique_ptr<Reader_PluginViewRecord> close_record;
  std::unique_ptr<Reader_PluginMessageFilterRecord> filter_record;
};

State& S() {
  static State state;
  return state;
}

void UnloadProc() { Store_Unload(); }

// The tab title: string 1 through the language object, its size first.
std::u16string TabTitle() {
  const uint32_t bytes =
      Store_HostGetLanguageString(S().language, IDS_STORE_MAIN_TITLE, nullptr, 0);
  std::u16string title;
  if (bytes >= sizeof(char16_t)) {
    std::vector<char16_t> buffer(bytes / sizeof(char16_t) + 1, 0);
    const uint32_t copied =
        Store_HostGetLanguageString(S().language, IDS_STORE_MAIN_TITLE, buffer.data(), bytes);
    if (copied == bytes) title.assign(buffer.data(), bytes / sizeof(char16_t));
  }
  // A host that cannot translate still gets a tab with a name.
  return title.empty() ? std::u16string(kBuiltinTitle) : title;
}

}  // namespace store_entry

extern "C" __attribute__((visibility("default"))) BOOL plat_module_main(HMODULE module,
                                                                        DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    Store_App();
    plat::RegisterModuleResources(module, tanvikstore_pack());
    FwInitModule(module);
  }
  return TRUE;
}

int32_t PlugInMain(int32_t* version, Reader_PluginMainProc* main_proc, void*) {
  if (version) *version = kStoreInterfaceVersion;
  if (main_proc) *main_proc = &Store_MainProc;
  return 1;
}

int32_t Store_MainProc(int32_t version, Reader_PluginHostTable* host, int32_t) {
  if (version != kStoreInterfaceVersion || !host) return 0;
  Store_HostBind(
      host->GetHFTServer ? static_cast<const Reader_HFTServer*>(host->GetHFTServer()) : nullptr,
      host->GetPluginData ? host->GetPluginData(host) : nullptr);
  if (host->SetHandshakeProc) host->SetHandshakeProc(host, &Store_Handshake);
  return 1;
}

int32_t Store_Handshake(int32_t version, Reader_PluginHandshakeTable* handshake) {
  if (version != kStoreInterfaceVersion || !handshake) return 0;
  if (handshake->SetName) handshake->SetName(handshake, store_entry::kPluginName);
  if (handshake->SetStage1Proc) handshake->SetStage1Proc(handshake, &Store_StageSucceed);
  if (handshake->SetStage2Proc) handshake->SetStage2Proc(handshake, &Store_StageSucceed);
  if (handshake->SetStage3Proc) handshake->SetStage3Proc(handshake, &Store_Initialize);
  if (handshake->SetUnloadProc) handshake->SetUnloadProc(handshake, &store_entry::UnloadProc);
  return 1;
}

int32_t Store_StageSucceed() { return 1; }

int32_t Store_Initialize() {
  using store_entry::S;
  HMODULE module = Store_GetModuleHandle();
  if (!module) return 0;
  if (S().language) Store_HostDestroyLanguage(S().language);
  S().language = Store_HostNewLanguage(module);
  Store_HostSetLanguage(S().language, Store_HostGetLanguageId());
  Store_HostSetTitleLookup(&Store_LookupTabTitle);
  // The pictures the windows share are in the cache before the first
  // window; each is decoded when first drawn, and the default thumbnail is
  // made for the first book without a cover.
  Store_LoadSharedPictures();
  Store_CreateMainView();
  return 1;
}

void Store_CreateMainView() {
  using store_entry::S;
  HFT_WideString title = [] {
    const std::u16string text = store_entry::TabTitle();
    return Store_HostWideStringNewFromText(text.c_str(), static_cast<int32_t>(text.size()));
  }();
  S().close_record = std::make_unique<Reader_PluginViewRecord>();
  S().close_record->size = sizeof(Reader_PluginViewRecord);
  S().close_record->user_data = nullptr;
  S().close_record->on_close = &Store_OnTabClosing;
  HWND view = Store_HostOpenPluginView(title, 1, S().close_record.get());
  Store_HostWideStringRelease(title);
  if (!view) return;
  if (!CMain_View::AttachToHostView(view)) return;
  Store_HostSetPluginMainWindow(view);
  S().filter_record = std::make_unique<Reader_PluginMessageFilterRecord>();
  S().filter_record->size = sizeof(Reader_PluginMessageFilterRecord);
  S().filter_record->user_data = nullptr;
  S().filter_record->filter = &Store_FilterMessage;
  Store_HostAddMessageFilter(S().filter_record.get());
}

int32_t Store_Unload() {
  using store_entry::S;
  FwModuleScope scope(FwModuleState::ForAddress(reinterpret_cast<const void*>(&Store_Unload)));
  // The host frees the library right after this, while its main frame may
  // still hold the bookshelf's windows and workers may still run: nothing
  // of the plug-in may be left to run afterwards. Downloads stop after
  // their chunk and keep their files, as a pause leaves them.
  CDownloadManager::StopAll();
  Store_ThreadRegistry::JoinAll();
  CMain_View::DetachFromHost();
  S().filter_record.reset();
  S().close_record.reset();
  if (S().language) Store_HostDestroyLanguage(S().language);
  S().language = nullptr;
  CLocalBookShelf::ReleaseInstance();
  CLocalBookInfo::ReleaseDefaults();
  Store_ReleaseCaches();
  return 1;
}

int32_t Store_FilterMessage(void*, void* message) {
  if (!message) return 0;
  FwModuleScope scope(
      FwModuleState::ForAddress(reinterpret_cast<const void*>(&Store_FilterMessage)));
  return Store_App().PreTranslateMessage(static_cast<MSG*>(message)) ? 1 : 0;
}

int32_t Store_OnTabClosing(void*, void*) {
  CLocalBookShelf::Instance()->SaveViewSettings();
  return 1;
}

double Store_LookupTabTitle(const char16_t* path, char16_t* buffer, intptr_t capacity) {
  if (!path) return 0;
  const std::u16string wanted(path);
  for (const auto& [name, books] : CLocalBookShelf::Instance()->GetCategories()) {
    for (const auto& book : books) {
      if (book->GetFilePath() != wanted) continue;
      if (buffer && capacity > 0) {
        const std::u16string title = book->GetDisplayName();
        const size_t count = std::min(title.size(), static_cast<size_t>(capacity - 1));
        std::copy_n(title.begin(), count, buffer);
        buffer[count] = 0;
      }
      return Store_LeadingNumber(book->GetReadingProgress());
    }
  }
  return 0;
}
