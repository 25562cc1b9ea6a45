#include "app/objects/ui/creader_menus.h"

#include <algorithm>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "pdf/graphics/ckl_dibsource.h"

namespace {

CReader_UIManager* CurrentUIManager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

int32_t IndexIn(const std::vector<CReader_MenuItem*>& items, CReader_MenuItem* item) {
  auto it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
}

void InsertAt(std::vector<CReader_MenuItem*>& items, CReader_MenuItem* item, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(items.size()))
    items.push_back(item);
  else
    items.insert(items.begin() + index, item);
}

}  // namespace

// ---- CReader_MenuItem ----

CReader_MenuItem::~CReader_MenuItem() {
  if (CReader_UIManager* manager = CurrentUIManager()) {
    if (manager->RemoveMenuItemFromList(this)) Reader_ReleaseCommandId(command_id_);
    manager->UpdateMenuEnableOverride(this, nullptr);
  }
  // Deleted by its maker while still listed: the container must not keep a
  // dangling entry.
  if (owning_menu_) {
    auto& items = owning_menu_->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
  if (menu_bar_) {
    auto& items = menu_bar_->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
  if (release_) release_(client_data_);
  if (sub_menu_ && sub_menu_->IsOwnedByParent()) {
    CReader_Menu* menu = sub_menu_;
    sub_menu_ = nullptr;
    menu->SetParentItem(nullptr);
    delete menu;
  }
  sub_menu_ = nullptr;
}

int CReader_MenuItem::Execute() { return execute_ ? execute_(client_data_) : 0; }

int CReader_MenuItem::ComputeEnabled() {
  return compute_enabled_ ? compute_enabled_(client_data_) : 0;
}

int CReader_MenuItem::ComputeMarked() {
  return compute_marked_ ? compute_marked_(client_data_) : 0;
}

void CReader_MenuItem::SetTitle(const CKL_WideString& title) {
  title_ = title;
  title_changed_ = 1;
}

void CReader_MenuItem::SetClientData(void* data, Reader_ClientDataReleaseProc release) {
  client_data_ = data;
  release_ = release;
}

void CReader_MenuItem::SetAccelerator(int32_t ctrl, int32_t shift, int32_t alt, int32_t key) {
  accelerator_ = {ctrl, shift, alt, key};
}

void CReader_MenuItem::SetComputeEnabledProc(Reader_MenuItemProc proc) {
  if (from_frame_menu_) {
    if (CReader_UIManager* manager = CurrentUIManager())
      manager->UpdateMenuEnableOverride(this, proc);
  }
  compute_enabled_ = proc;
}

bool CReader_MenuItem::SetBitmap(CKL_DIBSource* bitmap) {
  if (!bitmap || bitmap->GetWidth() != 16 || bitmap->GetHeight() != 16) return false;
  // Not shown yet: the bitmap waits for the insert, which turns it into the
  // item's menu images.
  bitmap_ = bitmap;
  image_index_ = -1;
  return true;
}

void CReader_MenuItem::SetSubMenu(CReader_Menu* menu, int32_t owned_by_parent) {
  sub_menu_ = menu;
  if (!menu) return;
  menu->SetParentItem(this);
  menu->SetOwnedByParent(owned_by_parent);
}

// ---- CReader_Menu ----

CReader_Menu::~CReader_Menu() {
  if (parent_ && !draw_handler_ && parent_->sub_menu_ == this) parent_->sub_menu_ = nullptr;
  std::vector<CReader_MenuItem*> items;
  items.swap(items_);
  for (CReader_MenuItem* item : items) {
    // Items that stay alive forget the menu too (built-in ones included), so
    // none points at a freed menu.
    item->owning_menu_ = nullptr;
    if (item->owned_) delete item;
  }
}

bool CReader_Menu::AddItem(CReader_MenuItem* item, int32_t index, int32_t owned) {
  if (!item) return false;
  if (FindItemByName(item->name_, false) == item) return false;
  if (CReader_UIManager* manager = CurrentUIManager()) manager->AddMenuItemToList(item);
  return InsertItem(item, index, owned);
}

bool CReader_Menu::InsertItem(CReader_MenuItem* item, int32_t index, int32_t owned) {
  if (!item) return false;
  if (FindItemByName(item->name_, false) == item) return false;
  if (index > GetItemCount()) index = -1;
  if (item->sub_menu_ && !item->sub_menu_->parent_) item->sub_menu_->SetParentItem(item);
  item->owning_menu_ = this;
  item->owned_ = owned;
  InsertAt(items_, item, index);
  return true;
}

int32_t CReader_Menu::IndexOfItem(CReader_MenuItem* item) { return IndexIn(items_, item); }

int32_t CReader_Menu::IndexOfItemByName(const CKL_ByteString& name) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->name_ == name) return static_cast<int32_t>(i);
  }
  return -1;
}

CReader_MenuItem* CReader_Menu::GetItem(int32_t index) {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return items_[index];
}

void CReader_Menu::RemoveItem(CReader_MenuItem* item) {
  int32_t index = IndexIn(items_, item);
  if (index < 0) return;
  items_.erase(items_.begin() + index);
  item->owning_menu_ = nullptr;
  if (item->owned_) delete item;
}

CReader_MenuItem* CReader_Menu::FindItemByName(const CKL_ByteString& name, bool recursive) {
  for (CReader_MenuItem* item : items_) {
    if (item->name_ == name) return item;
    if (recursive && item->sub_menu_) {
      if (CReader_MenuItem* found = item->sub_menu_->FindItemByName(name, true)) return found;
    }
  }
  return nullptr;
}

CReader_MenuItem* CReader_Menu::FindItemByCommand(int32_t id, bool recursive) {
  for (CReader_MenuItem* item : items_) {
    if (item->command_id_ == id) return item;
    if (recursive && item->sub_menu_) {
      if (CReader_MenuItem* found = item->sub_menu_->FindItemByCommand(id, true)) return found;
    }
  }
  return nullptr;
}

void CReader_Menu::SetParentItem(CReader_MenuItem* item) { parent_ = item; }

bool CReader_Menu::ContainsMenu(CReader_Menu* menu) {
  if (menu == this) return true;
  for (CReader_MenuItem* item : items_) {
    if (item->sub_menu_ && item->sub_menu_->ContainsMenu(menu)) return true;
  }
  return false;
}

bool CReader_Menu::ContainsItem(CReader_MenuItem* item) {
  if (item && item->owning_menu_ == this) return true;
  for (CReader_MenuItem* own : items_) {
    if (own->sub_menu_ && own->sub_menu_->ContainsItem(item)) return true;
  }
  return false;
}

// ---- CReader_MenuBar ----

namespace {

// Below the top level: nameless items are neither matched nor entered.
CReader_MenuItem* FindNamedBelow(CReader_Menu* menu, const CKL_ByteString& name) {
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    CKL_ByteString item_name = item->GetName();
    if (item_name.IsEmpty()) continue;
    if (item_name == name) return item;
    if (CReader_Menu* sub = item->GetSubMenu()) {
      if (CReader_MenuItem* found = FindNamedBelow(sub, name)) return found;
    }
  }
  return nullptr;
}

CReader_MenuItem* FindCommandBelow(CReader_Menu* menu, int32_t id) {
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    int32_t command = item->GetCommandId();
    if (command == kReaderSeparatorCommand || command == kReaderFirstRecentFileCommand) continue;
    if (command == id) return item;
    if (CReader_Menu* sub = item->GetSubMenu()) {
      if (CReader_MenuItem* found = FindCommandBelow(sub, id)) return found;
    }
  }
  return nullptr;
}

}  // namespace

CReader_MenuBar::~CReader_MenuBar() {
  std::vector<CReader_MenuItem*> items;
  items.swap(items_);
  for (CReader_MenuItem* item : items) {
    item->menu_bar_ = nullptr;
    if (item->owned_) delete item;
  }
}

bool CReader_MenuBar::AddItem(CReader_MenuItem* item, int32_t index, int32_t owned) {
  if (!item) return false;
  for (CReader_MenuItem* own : items_) {
    if (own == item) return false;
  }
  if (item->sub_menu_ && !item->sub_menu_->GetParentItem()) item->sub_menu_->SetParentItem(item);
  item->menu_bar_ = this;
  item->owned_ = owned;
  if (index > GetItemCount()) index = -1;
  InsertAt(items_, item, index);
  return true;
}

int32_t CReader_MenuBar::IndexOfItem(CReader_MenuItem* item) { return IndexIn(items_, item); }

int32_t CReader_MenuBar::IndexOfItemByName(const CKL_ByteString& name) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->name_ == name) return static_cast<int32_t>(i);
  }
  return -1;
}

CReader_MenuItem* CReader_MenuBar::GetItem(int32_t index) {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return items_[index];
}

CReader_MenuItem* CReader_MenuBar::FindItem(const CKL_ByteString& name, bool recursive) {
  for (CReader_MenuItem* item : items_) {
    if (item->name_ == name) return item;
    if (recursive && item->sub_menu_) {
      if (CReader_MenuItem* found = FindNamedBelow(item->sub_menu_, name)) return found;
    }
  }
  return nullptr;
}

int32_t CReader_MenuBar::RemoveItem(CReader_MenuItem* item) {
  int32_t index = IndexIn(items_, item);
  if (index >= 0) {
    items_.erase(items_.begin() + index);
    item->menu_bar_ = nullptr;
    if (item->owned_) delete item;
  }
  return GetItemCount();
}

int32_t CReader_MenuBar::GetCommandIdByName(const CKL_ByteString& name, bool recursive) {
  CReader_MenuItem* item = FindItem(name, recursive);
  return item ? item->command_id_ : 0;
}

bool CReader_MenuBar::GetNameByCommand(int32_t id, CKL_ByteString& name) {
  CReader_MenuItem* item = FindItemByCommand(id);
  if (!item) return false;
  name = item->name_;
  return true;
}

CReader_MenuItem* CReader_MenuBar::FindItemByCommand(int32_t id) {
  if (id == kReaderSeparatorCommand || id == kReaderSubMenuCommand) return nullptr;
  for (CReader_MenuItem* item : items_) {
    if (item->command_id_ == id) return item;
    if (item->sub_menu_) {
      if (CReader_MenuItem* found = FindCommandBelow(item->sub_menu_, id)) return found;
    }
  }
  return nullptr;
}

CReader_Menu* CReader_MenuBar::GetSubMenuByName(const CKL_ByteString& name, bool recursive) {
  CReader_MenuItem* item = FindItem(name, recursive);
  return item ? item->sub_menu_ : nullptr;
}
