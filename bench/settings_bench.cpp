// The registry next to the plainest alternatives: a value read through
// RegOpenKeyExW + RegQueryValueExW + RegCloseKey against a std::map lookup
// of the same case-folded key path and value name, and a hive save of about
// 1 MB against writing, syncing and renaming the same bytes; and key opens
// over a store of files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"

namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string KeyName(int k) { return Wide("Key" + std::to_string(k)); }
std::u16string ValueName(int v) { return Wide("Value" + std::to_string(v)); }

// 10,000 values in 500 keys.
void Fill(plat::SettingsStore& store) {
  plat::SettingsHive& hive = store.Hive(plat::SettingsRoot::kCurrentUser);
  std::lock_guard<std::recursive_mutex> lock(hive.mutex());
  for (int k = 0; k < 500; ++k) {
    for (int v = 0; v < 20; ++v) {
      const uint32_t data = static_cast<uint32_t>(k * 20 + v);
      hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                  {u"Software", u"Bench", KeyName(k)},
                  {ValueName(v),
                   REG_DWORD,
                   {static_cast<uint8_t>(data), static_cast<uint8_t>(data >> 8), 0, 0}},
                  false},
                 false);
    }
  }
}

void BM_RegistryOpenQueryClose(benchmark::State& state) {
  auto store = plat::SettingsStore::CreateInMemory();
  Fill(*store);
  plat::SettingsStore::SetCurrent(store.get());
  int i = 0;
  for (auto _ : state) {
    const std::u16string path = u"Software\\Bench\\" + KeyName(i % 500);
    const std::u16string value = ValueName(i % 20);
    HKEY key;
    RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    DWORD data = 0, size = 4;
    RegQueryValueExW(key, value.c_str(), nullptr, nullptr, reinterpret_cast<LPBYTE>(&data), &size);
    RegCloseKey(key);
    benchmark::DoNotOptimize(data);
    ++i;
  }
  plat::SettingsStore::SetCurrent(nullptr);
}
BENCHMARK(BM_RegistryOpenQueryClose);

void BM_MapLookupOfFoldedPath(benchmark::State& state) {
  std::map<std::u16string, uint32_t> map;
  for (int k = 0; k < 500; ++k) {
    for (int v = 0; v < 20; ++v) {
      map[plat::FoldRegistryName(u"Software\\Bench\\" + KeyName(k) + u"\\" + ValueName(v))] =
          static_cast<uint32_t>(k * 20 + v);
    }
  }
  int i = 0;
  for (auto _ : state) {
    const std::u16string path =
        plat::FoldRegistryName(u"Software\\Bench\\" + KeyName(i % 500) + u"\\" + ValueName(i % 20));
    benchmark::DoNotOptimize(map.find(path)->second);
    ++i;
  }
}
BENCHMARK(BM_MapLookupOfFoldedPath);

std::string Folder() {
  char templ[] = "/tmp/plat-bench-XXXXXX";
  return mkdtemp(templ);
}

void BM_HiveSaveOfOneMegabyte(benchmark::State& state) {
  const std::string folder = Folder();
  auto store = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
  {
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    for (int k = 0; k < 1000; ++k) {
      hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                  {u"Software", KeyName(k)},
                  {u"Blob", REG_BINARY, std::vector<uint8_t>(330, static_cast<uint8_t>(k))},
                  false});
    }
  }
  store->Flush();
  state.counters["bytes"] = static_cast<double>(hive.Dump().size());
  int i = 0;
  for (auto _ : state) {
    {
      std::lock_guard<std::recursive_mutex> lock(hive.mutex());
      hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                  {u"Software", u"Counter"},
                  {u"n", REG_DWORD, {static_cast<uint8_t>(i++), 0, 0, 0}},
                  false});
    }
    store->Flush();
  }
  std::system(("rm -rf " + folder).c_str());
}
BENCHMARK(BM_HiveSaveOfOneMegabyte)->Unit(benchmark::kMillisecond);

// The start's pattern over the user's files: a user key that exists, and a
// machine key that does not (the machine file's folder missing too), each
// open taking in other processes' saves first.
void BM_KeyOpensOfAFolderStore(benchmark::State& state) {
  const std::string folder = Folder();
  auto store = plat::SettingsStore::CreateInFolder(folder + "/kelstreader",
                                                   folder + "/etc/kelstreader/machine.reg");
  plat::SettingsStore::SetCurrent(store.get());
  HKEY key;
  if (RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Bench", &key) == ERROR_SUCCESS) RegCloseKey(key);
  for (auto _ : state) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Bench", 0, KEY_READ, &key) == ERROR_SUCCESS)
      RegCloseKey(key);
    benchmark::DoNotOptimize(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Policies", 0, KEY_READ, &key));
  }
  plat::SettingsStore::SetCurrent(nullptr);
  std::system(("rm -rf " + folder).c_str());
}
BENCHMARK(BM_KeyOpensOfAFolderStore);

void BM_WriteSyncRenameOfOneMegabyte(benchmark::State& state) {
  const std::string folder = Folder();
  auto store = plat::SettingsStore::CreateInMemory();
  plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
  {
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    for (int k = 0; k < 1000; ++k) {
      hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                  {u"Software", KeyName(k)},
                  {u"Blob", REG_BINARY, std::vector<uint8_t>(330, static_cast<uint8_t>(k))},
                  false});
    }
  }
  const std::string bytes = hive.Dump();
  const std::string path = folder + "/plain.reg";
  for (auto _ : state) {
    const int fd = open((path + ".tmp").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
    fsync(fd);
    close(fd);
    rename((path + ".tmp").c_str(), path.c_str());
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    fsync(dir);
    close(dir);
  }
  std::system(("rm -rf " + folder).c_str());
}
BENCHMARK(BM_WriteSyncRenameOfOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
