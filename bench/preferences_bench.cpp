// Preferences: CReader_Preferences::Load plus Save of the whole record next
// to the same number of direct RegQueryValueExW and RegSetValueExW calls on
// the same in-memory hive. The "ratio" counter is the cost of the record's
// per-value section handling and text conversion over the bare calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "platform/framework/fw_app.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"

namespace preferences_bench {

using Clock = std::chrono::steady_clock;

struct Value {
  HKEY key;
  std::u16string name;
};

// Every stored preference value, its section opened once.
std::vector<Value> StoredValues(HKEY preferences, std::vector<HKEY>* opened) {
  std::vector<Value> values;
  std::vector<std::u16string> pending = {u""};
  while (!pending.empty()) {
    const std::u16string path = pending.back();
    pending.pop_back();
    HKEY key = nullptr;
    if (RegOpenKeyExW(preferences, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
      continue;
    opened->push_back(key);
    char16_t name[512];
    for (DWORD i = 0;; ++i) {
      DWORD length = 512;
      if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        break;
      values.push_back({key, std::u16string(name, length)});
    }
    for (DWORD i = 0;; ++i) {
      DWORD length = 512;
      if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        break;
      pending.push_back(path.empty() ? std::u16string(name, length)
                                     : path + u"\\" + std::u16string(name, length));
    }
  }
  return values;
}

void BM_PreferencesLoadSaveAgainstRegistryCalls(benchmark::State& state) {
  auto hives = plat::SettingsStore::CreateInMemory();
  plat::SettingsStore::SetCurrent(hives.get());
  {
    FwApp app(u"Pagory");
    app.SetRegistryKey(u"Tanvik");
    CReader_SettingsStore store;
    CReader_Preferences prefs;
    prefs.Save(&store);
    HKEY preferences = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tanvik\\Pagory\\Preferences", 0, KEY_ALL_ACCESS,
                  &preferences);
    std::vector<HKEY> opened;
    const std::vector<Value> values = StoredValues(preferences, &opened);

    double record_seconds = 0, direct_seconds = 0;
    for (auto _ : state) {
      const auto a = Clock::now();
      prefs.Load(&store, nullptr);
      prefs.Save(&store);
      const auto b = Clock::now();
      for (const Value& v : values) {
        char16_t text[64];
        DWORD size = sizeof(text);
        RegQueryValueExW(v.key, v.name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                         &size);
        benchmark::DoNotOptimize(text);
      }
      for (const Value& v : values) {
        static const char16_t kText[] = u"1";
        RegSetValueExW(v.key, v.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kText),
                       sizeof(kText));
      }
      const auto c = Clock::now();
      record_seconds += std::chrono::duration<double>(b - a).count();
      direct_seconds += std::chrono::duration<double>(c - b).count();
      state.SetIterationTime(std::chrono::duration<double>(b - a).count());
    }
    state.counters["values"] = static_cast<double>(values.size());
    state.counters["ratio"] = direct_seconds > 0 ? record_seconds / direct_seconds : 0;
    for (HKEY key : opened) RegCloseKey(key);
    RegCloseKey(preferences);
  }
  plat::SettingsStore::SetCurrent(nullptr);
}
BENCHMARK(BM_PreferencesLoadSaveAgainstRegistryCalls)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace preferences_bench
