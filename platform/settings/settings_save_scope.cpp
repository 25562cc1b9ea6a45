#include "platform/settings/settings_save_scope.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/settings/settings_store.h"

namespace plat {
namespace save_scope_detail {

thread_local int g_depth = 0;

// The held hives of every thread: a hive destroyed while a scope of some
// other thread holds it must leave that scope's list.
struct HeldSaves {
  std::mutex mutex;
  std::vector<std::pair<std::thread::id, SettingsHive*>> hives;
};

HeldSaves& Held() {
  static auto* held = new HeldSaves();
  return *held;
}

}  // namespace save_scope_detail

using namespace save_scope_detail;

SettingsSaveScope::SettingsSaveScope() { ++g_depth; }

SettingsSaveScope::~SettingsSaveScope() {
  if (--g_depth > 0) return;
  // The saves run under the lock: a hive another thread destroys meanwhile
  // waits in Forget until they are done, instead of going while one of
  // them still writes it.
  HeldSaves& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  const std::thread::id self = std::this_thread::get_id();
  std::vector<SettingsHive*> mine;
  for (const auto& [thread, hive] : held.hives) {
    if (thread == self) mine.push_back(hive);
  }
  std::erase_if(held.hives, [&](const auto& entry) { return entry.first == self; });
  for (SettingsHive* hive : mine) hive->Save();
}

bool SettingsSaveScope::HoldSave(SettingsHive& hive) {
  if (g_depth == 0) return false;
  HeldSaves& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  const std::pair<std::thread::id, SettingsHive*> entry{std::this_thread::get_id(), &hive};
  if (std::find(held.hives.begin(), held.hives.end(), entry) == held.hives.end())
    held.hives.push_back(entry);
  return true;
}

void SettingsSaveScope::Forget(SettingsHive& hive) {
  HeldSaves& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  std::erase_if(held.hives, [&](const auto& entry) { return entry.second == &hive; });
}

}  // namespace plat
