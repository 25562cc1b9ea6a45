// Random accelerator tables and key events through TranslateAcceleratorW,
// at a window with a menu bar and a system menu whose items share ids with
// the table. Input: one byte n (entries, at most 63), n 6-byte ACCEL
// records, then 3-byte key events (message, key, Alt bit). The libFuzzer
// target plat_win_accel_fuzzer and, through PlatWinAccelFuzzOne, the seed
// replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win/win.h"

namespace plat_accel_fuzz {

LRESULT OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND || m == WM_SYSCOMMAND) return 0;
  return DefWindowProcW(w, m, wp, lp);
}

constexpr UINT kMessages[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR, WM_KEYUP};

}  // namespace plat_accel_fuzz

int PlatWinAccelFuzzOne(const uint8_t* data, size_t size) {
  using namespace plat_accel_fuzz;
  if (size < 1) return 0;
  const size_t n = data[0] & 63;
  if (size < 1 + n * 6) return 0;
  std::vector<ACCEL> entries(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = data + 1 + i * 6;
    entries[i].fVirt = p[0];
    std::memcpy(&entries[i].key, p + 2, 2);
    std::memcpy(&entries[i].cmd, p + 4, 2);
  }
  HACCEL table = n ? CreateAcceleratorTableW(entries.data(), static_cast<int>(n)) : nullptr;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = u"AccelFuzzOwner";
  RegisterClassExW(&wc);
  HWND owner = CreateWindowExW(0, u"AccelFuzzOwner", u"", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
  // A bar and a system menu holding small ids, some greyed.
  HMENU bar = CreateMenu(), sub = CreatePopupMenu();
  for (UINT id = 1; id <= 6; ++id) AppendMenuW(sub, MF_STRING | (id % 2 ? MF_GRAYED : 0), id, u"x");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Sub");
  AppendMenuW(bar, MF_STRING, 7, u"&Seven");
  SetMenu(owner, bar);
  HMENU sys = GetSystemMenu(owner, FALSE);
  AppendMenuW(sys, MF_STRING, 8, u"&Eight");
  for (size_t at = 1 + n * 6; at + 3 <= size; at += 3) {
    MSG msg{};
    msg.hwnd = owner;
    msg.message = kMessages[data[at] % 5];
    msg.wParam = data[at + 1];
    msg.lParam = (data[at + 2] & 1) ? (1 << 29) : 0;
    TranslateAcceleratorW(owner, table, &msg);
  }
  DestroyWindow(owner);
  MSG drain;
  while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
  }
  if (table) DestroyAcceleratorTable(table);
  UnregisterClassW(u"AccelFuzzOwner", nullptr);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatWinAccelFuzzOne(data, size);
}
#endif
