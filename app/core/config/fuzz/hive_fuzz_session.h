// What the stored-settings fuzz targets share: the input is hive text,
// loaded into an in-memory settings store (as the user's hive, and as the
// machine's too when asked) that is current while the target runs, with
// the application named as the program under its registry key. The store
// stops being current afterwards.
#ifndef APP_CORE_CONFIG_FUZZ_HIVE_FUZZ_SESSION_H_
#define APP_CORE_CONFIG_FUZZ_HIVE_FUZZ_SESSION_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "platform/framework/fw_app.h"
#include "platform/settings/settings_store.h"

namespace config_fuzz {

enum class Hives { kUser, kUserAndMachine };

// Runs run(store) over the hive text, store reading and writing the
// current store.
template <typename Run>
void OnHiveText(const uint8_t* data, size_t size, Hives hives, Run run) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<plat::SettingsStore> loaded = plat::SettingsStore::CreateInMemory();
  loaded->Load(plat::SettingsRoot::kCurrentUser, text);
  if (hives == Hives::kUserAndMachine) loaded->Load(plat::SettingsRoot::kMachineBase, text);
  plat::SettingsStore::SetCurrent(loaded.get());
  {
    FwApp app(u"Pagory");
    app.SetRegistryKey(u"Tanvik");
    CReader_SettingsStore store;
    run(store);
  }
  plat::SettingsStore::SetCurrent(nullptr);
}

}  // namespace config_fuzz

#endif  // APP_CORE_CONFIG_FUZZ_HIVE_FUZZ_SESSION_H_
