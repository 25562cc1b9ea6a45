// Menu objects, their items and menu templates.
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/internal/window_manager.h"

namespace plat {
namespace win_detail {

std::unordered_map<uintptr_t, std::shared_ptr<Menu>>& MenuTable() {
  static auto* table = new std::unordered_map<uintptr_t, std::shared_ptr<Menu>>();
  return *table;
}

Menu* MenuLocked(HMENU menu) {
  auto& t = MenuTable();
  auto it = t.find(reinterpret_cast<uintptr_t>(menu));
  return it == t.end() ? nullptr : it->second.get();
}

std::shared_ptr<Menu> GetMenuRecord(HMENU menu) {
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto& t = MenuTable();
    auto it = t.find(reinterpret_cast<uintptr_t>(menu));
    if (it != t.end()) return it->second;
  }
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return nullptr;
}

namespace menu_detail {

// Menus nest at most this deep in every walk, so a menu that was made a
// sub-menu of itself cannot send a walk round for ever.
constexpr int kMaxDepth = 32;

bool FindByCommandLocked(Menu* menu, UINT id, ItemRef* out, int depth) {
  if (!menu || depth > kMaxDepth) return false;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItemRec& it = menu->items[i];
    if (it.submenu && FindByCommandLocked(MenuLocked(it.submenu), id, out, depth + 1)) return true;
    if (it.id == id && !(it.type & MFT_SEPARATOR)) {
      *out = ItemRef{menu, i};
      return true;
    }
  }
  return false;
}

HMENU NewMenu(bool popup) {
  auto m = std::make_shared<Menu>();
  m->popup = popup;
  const uintptr_t v = AllocateHandle(HandleKind::kMenu, m);
  if (!v) return nullptr;
  m->handle = reinterpret_cast<HMENU>(v);
  std::lock_guard<std::mutex> lock(LayerMutex());
  MenuTable()[v] = m;
  return m->handle;
}

// Removes a menu and (unless keep) its sub-menus from the table; the
// handles are released after the lock.
void CollectDestroyLocked(HMENU menu, std::vector<uintptr_t>* out, std::set<uintptr_t>* seen,
                          int depth) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(menu);
  if (depth > kMaxDepth || !seen->insert(v).second) return;
  Menu* m = MenuLocked(menu);
  if (!m) return;
  for (const MenuItemRec& it : m->items) {
    if (it.submenu) CollectDestroyLocked(it.submenu, out, seen, depth + 1);
  }
  out->push_back(v);
}

void DestroyTree(HMENU menu) {
  std::vector<uintptr_t> gone;
  std::vector<std::shared_ptr<Menu>> keep_alive;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    std::set<uintptr_t> seen;
    CollectDestroyLocked(menu, &gone, &seen, 0);
    for (uintptr_t v : gone) {
      auto it = MenuTable().find(v);
      if (it == MenuTable().end()) continue;
      keep_alive.push_back(it->second);
      MenuTable().erase(it);
    }
  }
  for (uintptr_t v : gone) ReleaseHandle(v, HandleKind::kMenu);
}

// MF_* flags of AppendMenuW and friends as an item.
bool ItemFromFlags(UINT flags, UINT_PTR id, LPCWSTR text, MenuItemRec* it) {
  it->type = 0;
  it->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  it->type |= flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY | MFT_RADIOCHECK);
  it->submenu = nullptr;
  it->text.clear();
  it->bitmap = nullptr;
  it->data = 0;
  it->measured = false;
  if (flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(id);
    if (!MenuLocked(sub)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    it->submenu = sub;
    // A pop-up's id is its handle's low 32 bits, as Win32 stores it.
    it->id = static_cast<UINT>(id);
  } else {
    it->id = static_cast<UINT>(id);
  }
  if (flags & MF_SEPARATOR) {
    it->type |= MFT_SEPARATOR;
  } else if (flags & MF_BITMAP) {
    it->type |= MFT_BITMAP;
    it->bitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(text));
  } else if (flags & MF_OWNERDRAW) {
    it->type |= MFT_OWNERDRAW;
    it->data = reinterpret_cast<ULONG_PTR>(text);
  } else if (!text) {
    // A string item without a string is a separator, as Win32 makes it.
    if (!it->submenu) it->type |= MFT_SEPARATOR;
  } else {
    it->text = ToU16(text);
  }
  return true;
}

int Position(Menu* m, UINT position) {
  return position >= m->items.size() ? static_cast<int>(m->items.size())
                                     : static_cast<int>(position);
}

BOOL InsertAt(HMENU menu, UINT position, bool by_position, const MenuItemRec& it) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (by_position) {
    m->items.insert(m->items.begin() + Position(m, position), it);
    return TRUE;
  }
  ItemRef ref;
  if (!FindByCommandLocked(m, position, &ref, 0)) {
    // Win32 appends when the command is not there.
    m->items.push_back(it);
    return TRUE;
  }
  ref.menu->items.insert(ref.menu->items.begin() + static_cast<long>(ref.index), it);
  return TRUE;
}

int CopyOut(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  const int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<size_t>(n) * sizeof(char16_t));
  buffer[n] = 0;
  return n;
}

bool ValidInfoSize(UINT size) {
  return size == sizeof(MENUITEMINFOW) || size == kMenuItemInfoOlderSize;
}

void ApplyInfoLocked(MenuItemRec& it, const MENUITEMINFOW& info) {
  const UINT mask = info.fMask;
  if (mask & MIIM_TYPE) {
    it.type = info.fType;
    if (info.fType & MFT_BITMAP) {
      it.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
      it.text.clear();
    } else if (!(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
      it.text = info.dwTypeData ? ToU16(info.dwTypeData) : u"";
    }
    it.measured = false;
  }
  if (mask & MIIM_FTYPE) {
    it.type = (it.type & MFT_BITMAP) | (info.fType & ~MFT_BITMAP);
    it.measured = false;
  }
  if (mask & MIIM_STRING) {
    it.text = info.dwTypeData ? ToU16(info.dwTypeData) : u"";
    it.type &= ~(MFT_SEPARATOR | MFT_BITMAP);
    it.measured = false;
  }
  if (mask & MIIM_STATE) it.state = info.fState;
  if (mask & MIIM_ID) it.id = info.wID;
  if (mask & MIIM_SUBMENU) it.submenu = info.hSubMenu;
  if (mask & MIIM_CHECKMARKS) {
    it.checked = info.hbmpChecked;
    it.unchecked = info.hbmpUnchecked;
  }
  if (mask & MIIM_DATA) it.data = info.dwItemData;
  if ((mask & MIIM_BITMAP) && info.cbSize == sizeof(MENUITEMINFOW)) it.bitmap = info.hbmpItem;
}

std::vector<MenuTreeItem> ReadTreeLocked(Menu* m, int depth) {
  std::vector<MenuTreeItem> out;
  if (!m || depth > kMaxDepth) return out;
  for (const MenuItemRec& it : m->items) {
    MenuTreeItem t;
    t.item = PresentedItem{it.text, it.id, it.type, it.state, it.submenu != nullptr};
    if (it.submenu) t.children = ReadTreeLocked(MenuLocked(it.submenu), depth + 1);
    out.push_back(std::move(t));
  }
  return out;
}

// Builds a menu from parsed template items; false leaves what was made in
// `made` for the caller to destroy.
bool BuildFromTemplate(HMENU menu, const std::vector<MenuItem>& items, bool extended, int depth) {
  if (depth > kMaxDepth) return false;
  for (const MenuItem& src : items) {
    MenuItemRec it;
    HMENU sub = nullptr;
    if (src.popup) {
      sub = NewMenu(true);
      if (!sub) return false;
      it.submenu = sub;
      if (!BuildFromTemplate(sub, src.children, extended, depth + 1)) {
        DestroyTree(sub);
        return false;
      }
      if (extended) {
        std::lock_guard<std::mutex> lock(LayerMutex());
        if (Menu* s = MenuLocked(sub)) s->help_id = src.help_id;
      }
    }
    if (extended) {
      it.type = src.type;
      it.state = src.state;
      it.id = src.popup ? src.id : src.id;
    } else {
      const UINT flags = src.flags;
      it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
      it.type = flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY | MF_OWNERDRAW |
                         MFT_RADIOCHECK | MF_SEPARATOR);
      it.id = src.popup ? static_cast<UINT>(reinterpret_cast<uintptr_t>(sub)) : src.id;
      // A standard template's separator is an item with id 0, no text and
      // no flags.
      if (!src.popup && src.id == 0 && src.text.empty() && !(flags & MF_OWNERDRAW)) {
        it.type |= MFT_SEPARATOR;
      }
    }
    if (!(it.type & MFT_SEPARATOR)) it.text = src.text;
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    if (!m) return false;
    m->items.push_back(std::move(it));
  }
  return true;
}

thread_local std::vector<MenuPresenter*> t_presenters;

std::function<void(const std::vector<MenuTreeItem>&)>& ShownObserver() {
  static auto* observer = new std::function<void(const std::vector<MenuTreeItem>&)>();
  return *observer;
}

}  // namespace menu_detail

using namespace menu_detail;

bool FindItemLocked(Menu* menu, UINT item, bool by_position, ItemRef* out) {
  if (!menu) return false;
  if (by_position) {
    if (item >= menu->items.size()) return false;
    *out = ItemRef{menu, item};
    return true;
  }
  return FindByCommandLocked(menu, item, out, 0);
}

HMENU MakeMenuFromTemplate(ResourceBytes bytes) {
  MenuTemplate t;
  if (!ParseMenuTemplate(bytes, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HMENU menu = NewMenu(false);
  if (!menu) return nullptr;
  if (!BuildFromTemplate(menu, t.items, t.extended, 0)) {
    DestroyTree(menu);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (t.extended) {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (Menu* m = MenuLocked(menu)) m->help_id = t.help_id;
  }
  return menu;
}

void NotifyMenuShown(HMENU menu) {
  auto& observer = ShownObserver();
  if (!observer) return;
  observer(ReadMenuTree(menu));
}

}  // namespace win_detail

MenuPresenter* ActiveMenuPresenter() {
  return win_detail::menu_detail::t_presenters.empty()
             ? nullptr
             : win_detail::menu_detail::t_presenters.back();
}

void PushMenuPresenter(MenuPresenter* presenter) {
  win_detail::menu_detail::t_presenters.push_back(presenter);
}

void PopMenuPresenter(MenuPresenter* presenter) {
  auto& v = win_detail::menu_detail::t_presenters;
  v.erase(std::remove(v.begin(), v.end(), presenter), v.end());
}

std::vector<MenuTreeItem> ReadMenuTree(HMENU menu) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return win_detail::menu_detail::ReadTreeLocked(win_detail::MenuLocked(menu), 0);
}

void SetMenuShownObserver(std::function<void(const std::vector<MenuTreeItem>&)> observer) {
  win_detail::menu_detail::ShownObserver() = std::move(observer);
}

void ReportMenuShown(HMENU menu) { win_detail::NotifyMenuShown(menu); }

}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::menu_detail;

extern "C" {

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  if (!GetMenuRecord(menu)) return FALSE;
  {
    // A menu bar or system menu in use stays attached to nothing.
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (Menu* m = MenuLocked(menu)) m->window = nullptr;
  }
  DestroyTree(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return MenuLocked(menu) != nullptr;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  MenuItemRec it;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (!MenuLocked(menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    if (!ItemFromFlags(flags, id, text, &it)) return FALSE;
  }
  return InsertAt(menu, 0xFFFFFFFF, true, it);
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  MenuItemRec it;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (!MenuLocked(menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    if (!ItemFromFlags(flags & ~MF_BYPOSITION, id, text, &it)) return FALSE;
  }
  return InsertAt(menu, position, flags & MF_BYPOSITION, it);
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  HMENU old_sub = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    if (!m) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    ItemRef ref;
    if (!FindItemLocked(m, position, flags & MF_BYPOSITION, &ref)) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    MenuItemRec it = ref.item();
    if (!ItemFromFlags(flags & ~MF_BYPOSITION, id, text, &it)) return FALSE;
    // The old pop-up goes, unless the item keeps it.
    if (ref.item().submenu && ref.item().submenu != it.submenu) old_sub = ref.item().submenu;
    ref.item() = it;
  }
  if (old_sub) DestroyTree(old_sub);
  return TRUE;
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info) {
  if (!info || !ValidInfoSize(info->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItemRec it;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (!MenuLocked(menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !MenuLocked(info->hSubMenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    ApplyInfoLocked(it, *info);
  }
  return InsertAt(menu, item, by_position, it);
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPMENUITEMINFOW info) {
  if (!info || !ValidInfoSize(info->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  ItemRef ref;
  if (!FindItemLocked(m, item, by_position, &ref)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  const MenuItemRec& it = ref.item();
  const UINT mask = info->fMask;
  auto put_text = [&] {
    const bool text_item = !(it.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW));
    const std::u16string text = text_item ? it.text : u"";
    if (!info->dwTypeData || info->cch == 0) {
      info->cch = static_cast<UINT>(text.size());
    } else {
      info->cch = static_cast<UINT>(CopyOut(text, info->dwTypeData, static_cast<int>(info->cch)));
    }
  };
  if (mask & MIIM_TYPE) {
    info->fType = it.type;
    if (it.type & MFT_BITMAP) {
      info->dwTypeData = reinterpret_cast<LPWSTR>(it.bitmap);
    } else if (!(it.type & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
      put_text();
    }
  }
  if (mask & MIIM_FTYPE) info->fType = it.type;
  if (mask & MIIM_STRING) put_text();
  if (mask & MIIM_STATE) info->fState = it.state;
  if (mask & MIIM_ID) info->wID = it.id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = it.submenu;
  if (mask & MIIM_CHECKMARKS) {
    info->hbmpChecked = it.checked;
    info->hbmpUnchecked = it.unchecked;
  }
  if (mask & MIIM_DATA) info->dwItemData = it.data;
  if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFOW)) info->hbmpItem = it.bitmap;
  return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info) {
  if (!info || !ValidInfoSize(info->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  ItemRef ref;
  if (!FindItemLocked(m, item, by_position, &ref)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !MenuLocked(info->hSubMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  ApplyInfoLocked(ref.item(), *info);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  ItemRef ref;
  if (!FindItemLocked(m, position, flags & MF_BYPOSITION, &ref)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  ref.menu->items.erase(ref.menu->items.begin() + static_cast<long>(ref.index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU sub = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    if (!m) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    ItemRef ref;
    if (!FindItemLocked(m, position, flags & MF_BYPOSITION, &ref)) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    sub = ref.item().submenu;
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<long>(ref.index));
  }
  if (sub) DestroyTree(sub);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) {
    return static_cast<UINT>(-1);
  }
  const MenuItemRec& it = m->items[static_cast<size_t>(position)];
  return it.submenu ? static_cast<UINT>(-1) : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].submenu;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return 0;
  }
  ItemRef ref;
  if (!FindItemLocked(m, item, flags & MF_BYPOSITION, &ref)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return 0;
  }
  const MenuItemRec& it = ref.item();
  const std::u16string text =
      (it.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) ? u"" : it.text;
  if (buffer && size > 0) buffer[0] = 0;
  return CopyOut(text, buffer, size);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  ItemRef ref;
  if (!m || !FindItemLocked(m, item, flags & MF_BYPOSITION, &ref)) {
    SetLastError(m ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return static_cast<UINT>(-1);
  }
  const MenuItemRec& it = ref.item();
  const UINT bits = (it.type | it.state) & ~MFT_BITMAP;
  if (it.submenu) {
    Menu* sub = MenuLocked(it.submenu);
    const UINT count = sub ? static_cast<UINT>(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
    return (count << 8) | MF_POPUP | (bits & 0xFF);
  }
  return bits | (it.type & MFT_BITMAP);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  HWND bar_window = nullptr;
  UINT previous;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    ItemRef ref;
    if (!m || !FindItemLocked(m, item, enable & MF_BYPOSITION, &ref)) {
      SetLastError(m ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
      return -1;
    }
    MenuItemRec& it = ref.item();
    previous = it.state & (MF_GRAYED | MF_DISABLED);
    it.state = (it.state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    if (m->window && m->system) bar_window = m->window;
  }
  // The close box follows the system menu's Close item.
  if (bar_window && (item == SC_CLOSE) && !(enable & MF_BYPOSITION)) {
    SetWindowPos(bar_window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
  }
  return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  ItemRef ref;
  if (!m || !FindItemLocked(m, item, check & MF_BYPOSITION, &ref)) {
    SetLastError(m ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return static_cast<DWORD>(-1);
  }
  MenuItemRec& it = ref.item();
  const DWORD previous = it.state & MF_CHECKED;
  it.state = (it.state & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Menu* target = m;
  size_t from, to, chosen;
  if (flags & MF_BYPOSITION) {
    if (first > last || last >= m->items.size() || check < first || check > last) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    from = first;
    to = last;
    chosen = check;
  } else {
    ItemRef a, b, c;
    if (!FindItemLocked(m, first, false, &a) || !FindItemLocked(m, last, false, &b) ||
        !FindItemLocked(m, check, false, &c) || a.menu != b.menu || a.menu != c.menu) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    target = a.menu;
    from = std::min(a.index, b.index);
    to = std::max(a.index, b.index);
    chosen = c.index;
    if (chosen < from || chosen > to) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
  }
  for (size_t i = from; i <= to; ++i) {
    MenuItemRec& it = target->items[i];
    if (it.type & MFT_SEPARATOR) continue;
    if (i == chosen) {
      it.type |= MFT_RADIOCHECK;
      it.state |= MFS_CHECKED;
    } else {
      it.state &= ~MFS_CHECKED;
    }
  }
  return TRUE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
  if (!Get(hwnd)) return FALSE;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    ItemRef ref;
    if (!m || !FindItemLocked(m, item, hilite & MF_BYPOSITION, &ref)) {
      SetLastError(m ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    MenuItemRec& it = ref.item();
    it.state = (hilite & MF_HILITE) ? (it.state | MFS_HILITE) : (it.state & ~MFS_HILITE);
  }
  if (WindowMenuBar(hwnd) == menu) DrawMenuBar(hwnd);
  return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  size_t index = m->items.size();
  if (item != static_cast<UINT>(-1)) {
    bool found = false;
    for (size_t i = 0; i < m->items.size() && !found; ++i) {
      if (by_position ? i == item : (m->items[i].id == item && !m->items[i].submenu)) {
        index = i;
        found = true;
      }
    }
    if (!found) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (i == index) {
      m->items[i].state |= MFS_DEFAULT;
    } else {
      m->items[i].state &= ~MFS_DEFAULT;
    }
  }
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT by_position, UINT flags) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return static_cast<UINT>(-1);
  }
  for (int depth = 0; m && depth <= kMaxDepth; ++depth) {
    for (size_t i = 0; i < m->items.size(); ++i) {
      const MenuItemRec& it = m->items[i];
      if (!(it.state & MFS_DEFAULT)) continue;
      if ((it.state & MFS_DISABLED) && !(flags & GMDI_USEDISABLED)) return static_cast<UINT>(-1);
      if (it.submenu && (flags & GMDI_GOINTOPOPUPS)) {
        Menu* sub = MenuLocked(it.submenu);
        bool has_default = false;
        for (const MenuItemRec& s : sub ? sub->items : std::vector<MenuItemRec>{}) {
          has_default = has_default || (s.state & MFS_DEFAULT);
        }
        if (has_default) {
          m = sub;
          goto next_level;
        }
      }
      return by_position ? static_cast<UINT>(i) : it.id;
    }
    return static_cast<UINT>(-1);
  next_level:;
  }
  return static_cast<UINT>(-1);
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  ItemRef ref;
  if (!m || !FindItemLocked(m, item, flags & MF_BYPOSITION, &ref)) {
    SetLastError(m ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  ref.item().checked = checked;
  ref.item().unchecked = unchecked;
  return TRUE;
}

LONG GetMenuCheckMarkDimensions() {
  return MAKELONG(static_cast<WORD>(GetSystemMetrics(SM_CXMENUCHECK)),
                  static_cast<WORD>(GetSystemMetrics(SM_CYMENUCHECK)));
}

BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info) {
  if (!info || info->cbSize != sizeof(MENUINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* top = MenuLocked(menu);
  if (!top) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  std::vector<Menu*> todo{top};
  std::set<Menu*> seen;
  while (!todo.empty()) {
    Menu* m = todo.back();
    todo.pop_back();
    if (!m || !seen.insert(m).second) continue;
    if (info->fMask & MIM_STYLE) m->style = info->dwStyle;
    if (info->fMask & MIM_MAXHEIGHT) m->max_height = info->cyMax;
    if (info->fMask & MIM_BACKGROUND) m->background = info->hbrBack;
    // Help ids and data stay with the menu named.
    if (m == top) {
      if (info->fMask & MIM_HELPID) m->help_id = info->dwContextHelpID;
      if (info->fMask & MIM_MENUDATA) m->data = info->dwMenuData;
    }
    if (info->fMask & MIM_APPLYTOSUBMENUS) {
      for (const MenuItemRec& it : m->items) {
        if (it.submenu) todo.push_back(MenuLocked(it.submenu));
      }
    }
  }
  return TRUE;
}

BOOL GetMenuInfo(HMENU menu, LPMENUINFO info) {
  if (!info || info->cbSize != sizeof(MENUINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (info->fMask & MIM_STYLE) info->dwStyle = m->style;
  if (info->fMask & MIM_MAXHEIGHT) info->cyMax = m->max_height;
  if (info->fMask & MIM_BACKGROUND) info->hbrBack = m->background;
  if (info->fMask & MIM_HELPID) info->dwContextHelpID = m->help_id;
  if (info->fMask & MIM_MENUDATA) info->dwMenuData = m->data;
  return TRUE;
}

BOOL SetMenuContextHelpId(HMENU menu, DWORD id) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  m->help_id = id;
  return TRUE;
}

DWORD GetMenuContextHelpId(HMENU menu) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return 0;
  }
  return m->help_id;
}

HMENU LoadMenuIndirectW(const void* menu_template) {
  if (!menu_template) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The template carries no length: its parse stops at the last item's
  // end flag, and a template is never larger than this.
  constexpr size_t kLargest = 1 << 20;
  return MakeMenuFromTemplate(ResourceBytes(static_cast<const uint8_t*>(menu_template), kLargest));
}

HMENU LoadMenuW(HINSTANCE module, LPCWSTR name) {
  HRSRC r = FindResourceW(module, name, RT_MENU);
  if (!r) return nullptr;
  HGLOBAL g = LoadResource(module, r);
  const auto* p = static_cast<const uint8_t*>(LockResource(g));
  const DWORD n = SizeofResource(module, r);
  if (!p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return MakeMenuFromTemplate(ResourceBytes(p, n));
}

}  // extern "C"
