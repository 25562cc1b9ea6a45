#include "platform/win/win_desktop.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/system/win_kernel.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace plat {
namespace desktop_detail {

struct Desktop {
  std::mutex mutex;
  std::vector<TrayIconEntry> icons;
  DropHandler drop_handler;
  std::vector<void (*)(HWND)> destroyed_hooks;
  DropAcceptQuery accept_query = nullptr;
};

Desktop& D() {
  static Desktop* d = new Desktop();
  return *d;
}

void FreeDrop(UINT, WPARAM wParam, LPARAM) { GlobalFree(reinterpret_cast<HGLOBAL>(wParam)); }

}  // namespace desktop_detail

using desktop_detail::D;

bool ChangeTrayIcon(TrayChange change, HWND hwnd, UINT uid, bool set_callback, UINT callback,
                    UINT version) {
  std::lock_guard<std::mutex> lock(D().mutex);
  auto& icons = D().icons;
  auto it = icons.begin();
  while (it != icons.end() && !(it->hwnd == hwnd && it->uid == uid)) ++it;
  const bool found = it != icons.end();
  switch (change) {
    case TrayChange::kAdd:
      if (found) return false;
      icons.push_back({hwnd, uid, set_callback ? callback : 0, 0});
      return true;
    case TrayChange::kModify:
      if (!found) return false;
      if (set_callback) it->callback_message = callback;
      return true;
    case TrayChange::kDelete:
      if (!found) return false;
      icons.erase(it);
      return true;
    case TrayChange::kSetVersion:
      if (!found) return false;
      it->version = version;
      return true;
  }
  return false;
}

std::vector<TrayIconEntry> TrayIcons() {
  std::lock_guard<std::mutex> lock(D().mutex);
  return D().icons;
}

bool DeliverTrayClick(HWND hwnd, UINT uid, UINT mouse_message, POINT screen) {
  TrayIconEntry entry{};
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(D().mutex);
    for (const TrayIconEntry& e : D().icons) {
      if (e.hwnd == hwnd && e.uid == uid) {
        entry = e;
        found = true;
      }
    }
  }
  if (!found || !entry.callback_message) return false;
  if (entry.version >= 4) {
    const WPARAM point = static_cast<WPARAM>(MAKELPARAM(screen.x, screen.y));
    return PostMessageW(hwnd, entry.callback_message, point, MAKELPARAM(mouse_message, uid)) !=
           FALSE;
  }
  return PostMessageW(hwnd, entry.callback_message, uid, mouse_message) != FALSE;
}

void AddWindowDestroyedHook(void (*hook)(HWND)) {
  std::lock_guard<std::mutex> lock(D().mutex);
  auto& hooks = D().destroyed_hooks;
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void RunWindowDestroyedHooks(HWND hwnd) {
  std::vector<void (*)(HWND)> hooks;
  {
    std::lock_guard<std::mutex> lock(D().mutex);
    hooks = D().destroyed_hooks;
  }
  for (auto hook : hooks) hook(hwnd);
}

void SetDropHandler(DropHandler handler) {
  std::lock_guard<std::mutex> lock(D().mutex);
  D().drop_handler = std::move(handler);
}

void SetDropAcceptQuery(DropAcceptQuery query) {
  std::lock_guard<std::mutex> lock(D().mutex);
  D().accept_query = query;
}

bool DropAcceptedAt(HWND under, bool has_files) {
  if (!under) return false;
  DropAcceptQuery query;
  {
    std::lock_guard<std::mutex> lock(D().mutex);
    query = D().accept_query;
  }
  if (query && query(under)) return true;
  if (!has_files) return true;
  for (HWND h = under; h; h = GetParent(h)) {
    if (GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return true;
  }
  return false;
}

HGLOBAL MakeDropFiles(const std::vector<std::u16string>& files, POINT client, bool non_client) {
  size_t units = 1;
  for (const std::u16string& f : files) units += f.size() + 1;
  const size_t bytes = sizeof(DROPFILES) + units * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  auto* base = static_cast<BYTE*>(GlobalLock(block));
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.pt = client;
  header.fNC = non_client ? TRUE : FALSE;
  header.fWide = TRUE;
  std::memcpy(base, &header, sizeof header);
  auto* out = reinterpret_cast<char16_t*>(base + sizeof(DROPFILES));
  for (const std::u16string& f : files) {
    std::memcpy(out, f.data(), f.size() * sizeof(char16_t));
    out += f.size() + 1;  // the terminator is already zero
  }
  GlobalUnlock(block);
  return block;
}

void DeliverDrop(POINT screen, const std::vector<std::u16string>& files,
                 const std::u16string& text) {
  HWND target = WindowFromPoint(screen);
  DropHandler handler;
  {
    std::lock_guard<std::mutex> lock(D().mutex);
    handler = D().drop_handler;
  }
  if (handler && handler(target, screen, files, text)) return;
  if (files.empty()) return;
  while (target && !(GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
    target = GetAncestor(target, GA_PARENT);
    if (target == GetDesktopWindow()) target = nullptr;
  }
  if (!target) return;
  POINT client = screen;
  ScreenToClient(target, &client);
  RECT rc{};
  GetClientRect(target, &rc);
  const bool non_client =
      client.x < rc.left || client.y < rc.top || client.x >= rc.right || client.y >= rc.bottom;
  HGLOBAL drop = MakeDropFiles(files, client, non_client);
  if (!drop) return;
  if (!PostMessageOwnedW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0,
                         desktop_detail::FreeDrop)) {
    GlobalFree(drop);
  }
}

}  // namespace plat
