// Accelerator tables and TranslateAcceleratorW.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/internal/window_manager.h"
#include "platform/win/win_accel.h"

namespace plat {
namespace win_detail {
namespace accel_detail {

// What decides a match: the key, whether it is a virtual key, and the
// modifiers (only Alt for a character entry). Every field must be equal, so
// the first entry of each key decides, and one hash lookup finds it.
uint32_t MatchKey(bool virt, WORD key, BYTE modifiers) {
  return uint32_t{key} | uint32_t{virt} << 16 | uint32_t{modifiers} << 17;
}

struct AccelTable : HandleObject {
  std::vector<ACCEL> entries;
  std::unordered_map<uint32_t, WORD> first;  // match key -> command
};

std::shared_ptr<AccelTable> Lookup(HACCEL table) {
  auto t = LookupHandleAs<AccelTable>(reinterpret_cast<uintptr_t>(table), HandleKind::kAccelerator);
  if (!t) SetLastError(ERROR_INVALID_ACCEL_HANDLE);
  return t;
}

HACCEL Make(std::vector<ACCEL> entries) {
  auto t = std::make_shared<AccelTable>();
  t->entries = std::move(entries);
  for (const ACCEL& a : t->entries) {
    const bool virt = a.fVirt & FVIRTKEY;
    const BYTE modifiers = virt ? (a.fVirt & (FSHIFT | FCONTROL | FALT)) : (a.fVirt & FALT);
    t->first.emplace(MatchKey(virt, a.key, modifiers), a.cmd);
  }
  return reinterpret_cast<HACCEL>(AllocateHandle(HandleKind::kAccelerator, t));
}

// The sub-menus from `menu` down to the one holding command `id`, each with
// its position in its parent. False when the command is not in the tree.
struct Step {
  HMENU menu;
  int position;
};
bool PathTo(HMENU menu, UINT id, std::vector<Step>* path, int depth) {
  if (depth > 32) return false;
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (sub) {
      path->push_back(Step{sub, i});
      if (PathTo(sub, id, path, depth + 1)) return true;
      path->pop_back();
    } else if (GetMenuItemID(menu, i) == id) {
      return true;
    }
  }
  return false;
}

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace accel_detail
}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::accel_detail;

extern "C" {

HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name) {
  HRSRC r = FindResourceW(module, name, RT_ACCELERATOR);
  if (!r) return nullptr;
  HGLOBAL g = LoadResource(module, r);
  const auto* p = static_cast<const uint8_t*>(LockResource(g));
  const DWORD n = SizeofResource(module, r);
  std::vector<Accelerator> parsed;
  if (!p || !ParseAccelerators(ResourceBytes(p, n), &parsed) || parsed.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<ACCEL> entries;
  for (const Accelerator& a : parsed) {
    entries.push_back(ACCEL{static_cast<BYTE>(a.flags), a.key, a.id});
  }
  return Make(std::move(entries));
}

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Make(std::vector<ACCEL>(entries, entries + count));
}

int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count) {
  auto t = Lookup(table);
  if (!t) return 0;
  const int n = static_cast<int>(t->entries.size());
  if (!entries) return n;
  const int copied = std::clamp(count, 0, n);
  std::copy_n(t->entries.begin(), copied, entries);
  return copied;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  if (!ReleaseHandle(reinterpret_cast<uintptr_t>(table), HandleKind::kAccelerator)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  return TRUE;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
  auto t = Lookup(table);
  if (!t || !Get(hwnd)) return 0;
  const bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  const bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
  const bool alt =
      Down(VK_MENU) || m == WM_SYSCHAR || (m == WM_SYSKEYDOWN && (msg->lParam & (1 << 29)));
  BYTE modifiers = alt ? FALT : 0;
  if (key) modifiers |= (shift ? FSHIFT : 0) | (ctrl ? FCONTROL : 0);
  // Character entries match the character exactly; Alt decides between
  // WM_CHAR and WM_SYSCHAR.
  if (!key) modifiers = m == WM_SYSCHAR ? FALT : 0;
  auto hit = t->first.find(MatchKey(key, static_cast<WORD>(msg->wParam), modifiers));
  if (hit == t->first.end() || msg->wParam > 0xFFFF) return 0;
  const UINT id = hit->second;
  // A command of the window's system menu or menu bar: the menu is brought
  // up to date first, and a disabled item swallows the key.
  HMENU system = ExistingSystemMenu(hwnd);
  HMENU bar = GetMenu(hwnd);
  std::vector<Step> path;
  HMENU top = nullptr;
  bool is_system = false;
  if (system && PathTo(system, id, &path, 0)) {
    top = system;
    is_system = true;
  } else if (bar && (path.clear(), PathTo(bar, id, &path, 0))) {
    top = bar;
  }
  if (top) {
    if (IsWindowEnabled(hwnd) && !GetCapture()) {
      SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(top), 0);
      for (const Step& s : path) {
        SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(s.menu),
                     MAKELPARAM(static_cast<WORD>(s.position), is_system ? 1 : 0));
      }
    }
    const UINT state = GetMenuState(top, id, MF_BYCOMMAND);
    if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
  }
  if (is_system) {
    SendMessageW(hwnd, WM_SYSCOMMAND, id, 0);
  } else {
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 1), 0);
  }
  return 1;
}

}  // extern "C"
