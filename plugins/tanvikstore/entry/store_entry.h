// The plug-in's spine: the exported entry, the main procedure, the
// handshake, the three stages, the callbacks the plug-in registers with the
// reader (message filter, tab close, tab title and reading progress) and
// unloading. Only PlugInMain and plat_module_main leave the library.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_ENTRY_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_ENTRY_H_

#include <cstdint>

#include "app/hft/reader_plugin_abi.h"

// The interface version, the only one the plug-in accepts.
inline constexpr int32_t kStoreInterfaceVersion = READER_PLUGIN_HOST_VERSION;

extern "C" {
// Stores the version and Store_MainProc; 1.
__attribute__((visibility("default"))) int32_t PlugInMain(int32_t* version,
                                                          Reader_PluginMainProc* main_proc,
                                                          void* plugin_data);
}

int32_t Store_MainProc(int32_t version, Reader_PluginHostTable* host, int32_t host_size);
int32_t Store_Handshake(int32_t version, Reader_PluginHandshakeTable* handshake);
int32_t Store_StageSucceed();
// Stage 3: 0 when the plug-in's module cannot be found, else 1.
int32_t Store_Initialize();
void Store_CreateMainView();
// 1; everything the plug-in holds is gone afterwards.
int32_t Store_Unload();
int32_t Store_FilterMessage(void* user_data, void* message);
int32_t Store_OnTabClosing(void* user_data, void* view_window);
double Store_LookupTabTitle(const char16_t* path, char16_t* buffer, intptr_t capacity);

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_ENTRY_H_
