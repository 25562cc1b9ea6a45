// TranslateAcceleratorW over a 200-entry table for 100,000 key messages
// next to a std::unordered_map lookup of the same keys; LoadMenuIndirectW
// with DestroyMenu of a 1,000-item template next to the resources
// library's parse of the same bytes alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/resources/resource_templates.h"
#include "platform/win/win.h"

namespace {

constexpr int kEntries = 200;
constexpr int kKeys = 100'000;

LRESULT Quiet(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) return 0;
  return DefWindowProcW(w, m, wp, lp);
}

HWND Window() {
  static HWND w = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Quiet;
    wc.lpszClassName = u"MenuBenchWindow";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"MenuBenchWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr);
  }();
  return w;
}

std::vector<ACCEL> Table() {
  std::vector<ACCEL> t;
  for (int i = 0; i < kEntries; ++i) {
    t.push_back(ACCEL{static_cast<BYTE>(FVIRTKEY | ((i / 100) ? FCONTROL : 0)),
                      static_cast<WORD>(0x30 + i % 100), static_cast<WORD>(1000 + i)});
  }
  return t;
}

// Keys without modifiers: half of them hit an entry.
std::vector<WPARAM> Keys() {
  std::vector<WPARAM> k;
  for (int i = 0; i < kKeys; ++i) k.push_back(static_cast<WPARAM>(0x30 + (i * 7) % 200));
  return k;
}

void BM_TranslateAccelerator(benchmark::State& state) {
  std::vector<ACCEL> rows = Table();
  HACCEL table = CreateAcceleratorTableW(rows.data(), kEntries);
  const std::vector<WPARAM> keys = Keys();
  HWND w = Window();
  for (auto _ : state) {
    int hits = 0;
    for (WPARAM k : keys) {
      MSG msg{w, WM_KEYDOWN, k, 0, 0, {0, 0}};
      hits += TranslateAcceleratorW(w, table, &msg);
    }
    benchmark::DoNotOptimize(hits);
  }
  DestroyAcceleratorTable(table);
}
BENCHMARK(BM_TranslateAccelerator)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapLookup(benchmark::State& state) {
  std::unordered_map<uint32_t, WORD> map;
  for (const ACCEL& a : Table()) map.emplace(uint32_t{a.fVirt} << 16 | a.key, a.cmd);
  const std::vector<WPARAM> keys = Keys();
  for (auto _ : state) {
    int hits = 0;
    for (WPARAM k : keys) {
      auto it = map.find(uint32_t{FVIRTKEY} << 16 | static_cast<uint32_t>(k));
      hits += it != map.end();
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_UnorderedMapLookup)->Unit(benchmark::kMillisecond);

// A standard template: 10 pop-ups of 99 items each, plus their headers.
std::vector<uint8_t> Template() {
  std::vector<uint8_t> out = {0, 0, 0, 0};
  auto word = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto text = [&](const std::u16string& s) {
    for (char16_t c : s) word(c);
    word(0);
  };
  for (int p = 0; p < 10; ++p) {
    word(static_cast<uint16_t>(0x10 | (p == 9 ? 0x80 : 0)));
    text(u"&Popup");
    for (int i = 0; i < 99; ++i) {
      word(static_cast<uint16_t>(i == 98 ? 0x80 : 0));
      word(static_cast<uint16_t>(1000 + p * 100 + i));
      text(u"Item &text\tCtrl+K");
    }
  }
  return out;
}

void BM_LoadMenuIndirect(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Template();
  for (auto _ : state) {
    HMENU m = LoadMenuIndirectW(bytes.data());
    benchmark::DoNotOptimize(m);
    DestroyMenu(m);
  }
}
BENCHMARK(BM_LoadMenuIndirect)->Unit(benchmark::kMicrosecond);

void BM_ParseMenuTemplate(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Template();
  for (auto _ : state) {
    plat::MenuTemplate t;
    benchmark::DoNotOptimize(plat::ParseMenuTemplate(bytes, &t));
  }
}
BENCHMARK(BM_ParseMenuTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
