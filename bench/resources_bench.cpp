// LoadStringW over a pack of 2,000 strings spread over its string blocks,
// warm (blocks already unpacked), next to a std::unordered_map<int,
// std::u16string> lookup with the same copy into a caller's buffer; the
// ratio of the two is measured in one run. The first call's cost (inflating
// one block) is reported beside it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/resources/resource_api.h"
#include "platform/resources/resource_pack.h"
#include "platform/system/win_module.h"

namespace {

constexpr int kStrings = 2000;
constexpr UINT kStride = 29;  // ids 0, 29, 58 ... spread over the blocks

std::u16string TextOf(UINT id) {
  const std::string s = "String number " + std::to_string(id) + " of the benchmark pack";
  return std::u16string(s.begin(), s.end());
}

struct BenchPack {
  std::vector<uint32_t> directory;
  std::vector<uint8_t> data;
  std::unordered_map<int, std::u16string> map;

  BenchPack() {
    std::unordered_map<UINT, std::vector<std::u16string>> blocks;
    for (int i = 0; i < kStrings; ++i) {
      const UINT id = static_cast<UINT>(i) * kStride;
      auto& block = blocks[id / 16 + 1];
      block.resize(16);
      block[id % 16] = TextOf(id);
      map[static_cast<int>(id)] = TextOf(id);
    }
    for (auto& [block, strings] : blocks) {
      std::vector<uint8_t> raw;
      for (const std::u16string& s : strings) {
        raw.push_back(static_cast<uint8_t>(s.size()));
        raw.push_back(static_cast<uint8_t>(s.size() >> 8));
        const auto* p = reinterpret_cast<const uint8_t*>(s.data());
        raw.insert(raw.end(), p, p + s.size() * 2);
      }
      uLongf size = compressBound(static_cast<uLong>(raw.size()));
      std::vector<uint8_t> packed(size);
      compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION);
      directory.insert(directory.end(),
                       {block, 6, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(size)});
      data.insert(data.end(), packed.begin(), packed.begin() + size);
    }
  }
};

BenchPack& Pack() {
  static BenchPack* pack = new BenchPack();
  return *pack;
}

HMODULE Module() {
  static HMODULE module = [] {
    static plat::ResourcePack pack(Pack().directory.data(), Pack().directory.size(),
                                   Pack().data.data(), Pack().data.size());
    HMODULE m = GetModuleHandleW(u"advapi32.dll");
    plat::RegisterModuleResources(m, pack);
    WCHAR warm[128];
    for (int i = 0; i < kStrings; ++i) LoadStringW(m, static_cast<UINT>(i) * kStride, warm, 128);
    return m;
  }();
  return module;
}

int LoadAll(HMODULE m, WCHAR* buffer) {
  int total = 0;
  for (int i = 0; i < kStrings; ++i)
    total += LoadStringW(m, static_cast<UINT>(i) * kStride, buffer, 128);
  return total;
}

int MapAll(const std::unordered_map<int, std::u16string>& map, WCHAR* buffer) {
  int total = 0;
  for (int i = 0; i < kStrings; ++i) {
    const auto it = map.find(i * static_cast<int>(kStride));
    const size_t n = std::min<size_t>(it->second.size(), 127);
    std::memcpy(buffer, it->second.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    total += static_cast<int>(n);
  }
  return total;
}

void BM_LoadStringWarm(benchmark::State& state) {
  HMODULE m = Module();
  WCHAR buffer[128];
  for (auto _ : state) benchmark::DoNotOptimize(LoadAll(m, buffer));
  state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_LoadStringWarm);

void BM_UnorderedMapCopy(benchmark::State& state) {
  WCHAR buffer[128];
  for (auto _ : state) benchmark::DoNotOptimize(MapAll(Pack().map, buffer));
  state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_UnorderedMapCopy);

// Both loops in one run, alternating; "ratio" is LoadStringW's time over the map's.
void BM_LoadStringOverMapRatio(benchmark::State& state) {
  HMODULE m = Module();
  WCHAR buffer[128];
  std::chrono::nanoseconds pack_time{0}, map_time{0};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(LoadAll(m, buffer));
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(MapAll(Pack().map, buffer));
    const auto t2 = std::chrono::steady_clock::now();
    pack_time += t1 - t0;
    map_time += t2 - t1;
  }
  state.counters["ratio"] = map_time.count() ? static_cast<double>(pack_time.count()) /
                                                   static_cast<double>(map_time.count())
                                             : 0.0;
}
BENCHMARK(BM_LoadStringOverMapRatio);

// The first string of a block on a fresh pack: one block inflated.
void BM_FirstCallInflatesBlock(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto pack = std::make_unique<plat::ResourcePack>(
        Pack().directory.data(), Pack().directory.size(), Pack().data.data(), Pack().data.size());
    state.ResumeTiming();
    benchmark::DoNotOptimize(pack->String(kStride * 1000).size());
    state.PauseTiming();
    pack.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstCallInflatesBlock);

}  // namespace
