// Menu templates from hostile bytes through LoadMenuIndirectW, then the menu
// tracked and driven by random keys. Input: one byte k (keys, at most 31),
// k key bytes, then the template. The libFuzzer target
// plat_win_menu_fuzzer and, through PlatWinMenuFuzzOne, the seed replay of
// the test suite.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/win.h"

namespace plat_menu_fuzz {

LRESULT OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // Commands are dropped: a random id must not close or move the owner.
  if (m == WM_COMMAND || m == WM_SYSCOMMAND) return 0;
  return DefWindowProcW(w, m, wp, lp);
}

// The keys a menu loop acts on, and letters for mnemonics.
constexpr UINT kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_RETURN, VK_ESCAPE};

}  // namespace plat_menu_fuzz

int PlatWinMenuFuzzOne(const uint8_t* data, size_t size) {
  using namespace plat_menu_fuzz;
  if (size < 1) return 0;
  const size_t keys = data[0] & 31;
  if (size < 1 + keys) return 0;
  // The template sits in zeros past any template's end, so that a parse
  // that runs on meets zeros, never foreign memory.
  std::vector<uint8_t> bytes(data + 1 + keys, data + size);
  bytes.resize(bytes.size() + (1 << 20) + 64, 0);
  HMENU menu = LoadMenuIndirectW(bytes.data());
  if (!menu) return 0;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = u"MenuFuzzOwner";
  RegisterClassExW(&wc);
  HWND owner = CreateWindowExW(0, u"MenuFuzzOwner", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               300, 200, nullptr, nullptr, nullptr, nullptr);
  for (size_t i = 0; i < keys; ++i) {
    const uint8_t k = data[1 + i];
    if (k & 0x80) {
      PostMessageW(owner, WM_CHAR, static_cast<WPARAM>('a' + (k & 0x1F) % 26), 0);
    } else {
      PostMessageW(owner, WM_KEYDOWN, kKeys[k % 8], 0);
    }
  }
  // Whatever the keys did, the loop ends when it would wait.
  plat::SetNestedBlockHandler([](HWND, int) { EndMenu(); });
  HMENU popup = GetSubMenu(menu, 0);
  TrackPopupMenu(popup ? popup : menu, TPM_RETURNCMD, 20, 20, 0, owner, nullptr);
  plat::SetNestedBlockHandler(nullptr);
  DestroyWindow(owner);
  MSG drain;
  while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
  }
  DestroyMenu(menu);
  UnregisterClassW(u"MenuFuzzOwner", nullptr);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatWinMenuFuzzOne(data, size);
}
#endif
