// Categories 27, 28 and 29: the main window's menu bar, menus and menu
// items as plug-ins extend them. Items the host made are locked: the
// changing entries refuse them with 0.
#include <map>
#include <memory>
#include <new>

#include "app/hft/hft_table_app.h"
#include "app/hft/internal/hft_objects.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/application/reader_pluginrecord.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"
#include "shell/hft/creader_pluginappadapters.h"
#include "shell/hft/internal/hft_app_support.h"

namespace hft_app_menus {

using namespace hft_app_support;

using hft_objects::Host;
using hft_objects::ToHandle;

CReader_MenuBar* Bar(HFT_MenuBar handle) { return Host<CReader_MenuBar>(handle); }
CReader_Menu* Menu(HFT_Menu handle) { return Host<CReader_Menu>(handle); }
CReader_MenuItem* Item(HFT_MenuItem handle) { return Host<CReader_MenuItem>(handle); }

// The creation values of the plug-ins' items, and the drawing handlers
// their menus own.
std::map<const CReader_MenuItem*, int32_t>& Values() {
  static std::map<const CReader_MenuItem*, int32_t> values;
  return values;
}
std::map<const CReader_Menu*, std::unique_ptr<CReader_PluginMenuDrawHandler>>& DrawHandlers() {
  static std::map<const CReader_Menu*, std::unique_ptr<CReader_PluginMenuDrawHandler>> handlers;
  return handlers;
}

// The host's own items; a plug-in's are never built in.
bool Locked(HFT_MenuItem item) { return !item || Item(item)->IsBuiltIn(); }

CKL_WideString MenuText(const char16_t* text) { return CKL_WideString(text ? text : u""); }

// The item that holds menu on the bar, optionally only an unlocked one.
CReader_MenuItem* ItemOf(CReader_MenuBar* bar, CReader_Menu* menu, bool unlocked) {
  for (int32_t i = 0; i < bar->GetItemCount(); ++i) {
    CReader_MenuItem* item = bar->GetItem(i);
    if (!item || item->GetSubMenu() != menu) continue;
    if (unlocked && item->IsBuiltIn()) continue;
    return item;
  }
  return nullptr;
}

void ForgetMenu(CReader_Menu* menu) {
  DrawHandlers().erase(menu);
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) Values().erase(menu->GetItem(i));
}

}  // namespace hft_app_menus

using namespace hft_app_menus;

// Category 27.

int32_t HFT_MenuBar_GetCount(HFT_MenuBar bar) { return bar ? Bar(bar)->GetItemCount() : 0; }

HFT_Menu HFT_MenuBar_GetMenu(HFT_MenuBar bar, int32_t index) {
  if (!bar || index < 0 || index >= Bar(bar)->GetItemCount()) return nullptr;
  CReader_MenuItem* item = Bar(bar)->GetItem(index);
  return item ? ToHandle<HFT_Menu>(item->GetSubMenu()) : nullptr;
}

HFT_Menu HFT_MenuBar_FindMenu(HFT_MenuBar bar, const char* name) {
  if (!bar || !name) return nullptr;
  CReader_MenuItem* item = Bar(bar)->FindItem(CKL_ByteString(name), false);
  return item ? ToHandle<HFT_Menu>(item->GetSubMenu()) : nullptr;
}

KL_BOOL HFT_MenuBar_InsertMenu(HFT_MenuBar bar, HFT_Menu menu, const char16_t* title,
                               const char* name, int32_t position) {
  CReader_UIManager* ui = UI();
  if (!ui || !bar || !menu) return 0;
  const int32_t count = Bar(bar)->GetItemCount();
  if (position < -1 || position >= count) position = count;
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString(name ? name : "");
  desc.caption = MenuText(title);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  item->SetCommandId(kReaderSubMenuCommand);
  item->SetBuiltIn(0);
  if (!Bar(bar)->AddItem(item, position, 1)) {
    ui->DeleteMenuItem(item);
    return 0;
  }
  // The plug-in keeps its menu: removing the item leaves the menu to 28/1.
  item->SetSubMenu(Menu(menu), 0);
  return 1;
}

int32_t HFT_MenuBar_IndexOfMenu(HFT_MenuBar bar, HFT_Menu menu) {
  if (!bar || !menu) return -1;
  for (int32_t i = 0; i < Bar(bar)->GetItemCount(); ++i) {
    CReader_MenuItem* item = Bar(bar)->GetItem(i);
    if (item && item->GetSubMenu() == Menu(menu)) return i;
  }
  return -1;
}

KL_BOOL HFT_MenuBar_RemoveMenu(HFT_MenuBar bar, HFT_Menu menu) {
  if (!bar || !menu) return 0;
  CReader_MenuItem* item = ItemOf(Bar(bar), Menu(menu), true);
  if (!item) return 0;
  Bar(bar)->RemoveItem(item);
  return 1;
}

// Category 28.

HFT_Menu HFT_Menu_New(void) {
  CReader_UIManager* ui = UI();
  return ToHandle<HFT_Menu>(ui ? ui->NewMenu() : new CReader_Menu);
}

void HFT_Menu_Destroy(HFT_Menu menu) {
  if (!menu) return;
  ForgetMenu(Menu(menu));
  delete Menu(menu);
}

HFT_MenuItem HFT_Menu_GetOwner(HFT_Menu menu) {
  return menu ? ToHandle<HFT_MenuItem>(Menu(menu)->GetParentItem()) : nullptr;
}

HFT_MenuItem HFT_Menu_GetItem(HFT_Menu menu, int32_t index) {
  return menu ? ToHandle<HFT_MenuItem>(Menu(menu)->GetItem(index)) : nullptr;
}

HFT_MenuItem HFT_Menu_FindItem(HFT_Menu menu, const char* name) {
  if (!menu || !name) return nullptr;
  return ToHandle<HFT_MenuItem>(Menu(menu)->FindItemByName(CKL_ByteString(name), false));
}

int32_t HFT_Menu_GetCount(HFT_Menu menu) { return menu ? Menu(menu)->GetItemCount() : 0; }

KL_BOOL HFT_Menu_InsertItem(HFT_Menu menu, HFT_MenuItem handle, int32_t position) {
  if (!menu || !handle) return 0;
  const int32_t count = Menu(menu)->GetItemCount();
  if (position < -1 || position >= count) position = -1;
  CReader_MenuItem* item = Item(handle);
  // The item's command is routed once; 29/0 entered it already.
  if (CReader_UIManager* ui = UI(); ui && ui->IndexOfMenuItem(item) < 0)
    ui->AddMenuItemToList(item);
  return Menu(menu)->InsertItem(item, position, 1) ? 1 : 0;
}

KL_BOOL HFT_Menu_RemoveItem(HFT_Menu menu, HFT_MenuItem item) {
  if (!menu || Locked(item) || !Menu(menu)->ContainsItem(Item(item))) return 0;
  Values().erase(Item(item));
  Menu(menu)->RemoveItem(Item(item));
  return 1;
}

HFT_MenuItem HFT_Menu_FindItemByCommand(HFT_Menu menu, uint32_t command) {
  if (!menu) return nullptr;
  return ToHandle<HFT_MenuItem>(
      Menu(menu)->FindItemByCommand(static_cast<int32_t>(command), false));
}

void HFT_Menu_Release(HFT_Menu menu) { HFT_Menu_Destroy(menu); }

void* HFT_Menu_SetDrawHandler(HFT_Menu menu, const Reader_PluginMenuDrawRecord* record) {
  if (!menu) return nullptr;
  auto handler = std::unique_ptr<CReader_PluginMenuDrawHandler>(
      new (std::nothrow) CReader_PluginMenuDrawHandler(record));
  CReader_PluginMenuDrawHandler* adapter = handler.get();
  Menu(menu)->SetOwnerDrawHandler(adapter);
  // The menu's handler before this one goes with it.
  if (adapter)
    DrawHandlers()[Menu(menu)] = std::move(handler);
  else
    DrawHandlers().erase(Menu(menu));
  return adapter;
}

HFT_MenuItem HFT_Menu_TrackPopup(HFT_Menu menu, int32_t x, int32_t y) {
  if (!menu) return nullptr;
  IReader_FrameHost* host = Frame();
  HWND owner = host ? host->GetInPlaceFrameWindow() : nullptr;
  if (!owner && host) owner = host->GetMainFrameWindow();
  FwWnd* window = owner ? FwWnd::FromHandlePermanent(owner) : nullptr;
  return ToHandle<HFT_MenuItem>(Menu(menu)->TrackPopup(window, x, y));
}

// Category 29.

HFT_MenuItem HFT_MenuItem_New(const HFT_MenuItemRecord* given) {
  CReader_UIManager* ui = UI();
  if (!ui || !given) return nullptr;
  const HFT_MenuItemRecord record = Reader_CopyPluginRecord(given);
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString(record.name ? record.name : "");
  desc.caption = MenuText(record.title);
  // A sub-menu wins over the separator flag.
  desc.separator = record.subMenu ? 0 : record.separator;
  CReader_MenuItem* item = ui->NewMenuItem(desc, Menu(record.subMenu), 0);
  item->SetBuiltIn(0);
  // A command item takes its id from the UI manager now.
  if (item->GetCommandId() == kReaderAllocateCommand) ui->AddMenuItemToList(item);
  Values()[item] = record.value;
  return ToHandle<HFT_MenuItem>(item);
}

void HFT_MenuItem_Destroy(HFT_MenuItem item) {
  if (!item) return;
  Values().erase(Item(item));
  // The item leaves its menu and the UI manager's list as it ends.
  delete Item(item);
}

HFT_Menu HFT_MenuItem_GetSubMenu(HFT_MenuItem item) {
  return item ? ToHandle<HFT_Menu>(Item(item)->GetSubMenu()) : nullptr;
}

KL_BOOL HFT_MenuItem_SetSubMenu(HFT_MenuItem item, HFT_Menu menu) {
  if (Locked(item)) return 0;
  // The command id it had goes back to the UI manager.
  if (CReader_UIManager* ui = UI(); ui && ui->RemoveMenuItemFromList(Item(item)))
    Reader_ReleaseCommandId(Item(item)->GetCommandId());
  Item(item)->SetCommandId(kReaderSubMenuCommand);
  Item(item)->SetSubMenu(Menu(menu), 0);
  return 1;
}

HFT_Menu HFT_MenuItem_GetMenu(HFT_MenuItem item) {
  return item ? ToHandle<HFT_Menu>(Item(item)->GetOwningMenu()) : nullptr;
}

int32_t HFT_MenuItem_GetValue(HFT_MenuItem item) {
  auto found = Values().find(Item(item));
  return found == Values().end() ? 0 : found->second;
}

KL_BOOL HFT_MenuItem_SetIcon(HFT_MenuItem item, HFT_Bitmap bitmap) {
  if (Locked(item) || !bitmap) return 0;
  return Item(item)->SetBitmap(Host<CKL_DIBSource>(bitmap)) ? 1 : 0;
}

KL_BOOL HFT_MenuItem_GetTitle(HFT_MenuItem item, HFT_WideString* out) {
  if (!item || !out || !*out) return 0;
  hft_objects::WideOut(out) = Item(item)->GetTitle();
  return !hft_objects::WideOut(out).IsEmpty();
}

KL_BOOL HFT_MenuItem_SetTitle(HFT_MenuItem item, const char16_t* title) {
  if (Locked(item)) return 0;
  Item(item)->SetTitle(MenuText(title));
  return 1;
}

KL_BOOL HFT_MenuItem_GetName(HFT_MenuItem item, HFT_ByteString* out) {
  if (!item || !out || !*out) return 0;
  hft_objects::BytesOut(out) = Item(item)->GetName();
  return !hft_objects::BytesOut(out).IsEmpty();
}

KL_BOOL HFT_MenuItem_SetTooltip(HFT_MenuItem item, const char16_t* tooltip) {
  if (Locked(item)) return 0;
  Item(item)->SetTooltip(MenuText(tooltip));
  return 1;
}

KL_BOOL HFT_MenuItem_IsLocked(HFT_MenuItem item) { return item ? Item(item)->IsBuiltIn() : 0; }

KL_BOOL HFT_MenuItem_IsSeparator(HFT_MenuItem item) {
  return item && Item(item)->GetCommandId() == kReaderSeparatorCommand ? 1 : 0;
}

KL_BOOL HFT_MenuItem_SetExecuteProc(HFT_MenuItem item, HFT_MenuItemProc proc) {
  if (Locked(item)) return 0;
  Item(item)->SetExecuteProc(reinterpret_cast<Reader_MenuItemProc>(proc));
  return 1;
}

KL_BOOL HFT_MenuItem_SetComputeEnabledProc(HFT_MenuItem item, HFT_MenuItemProc proc) {
  if (!item) return 0;
  Item(item)->SetComputeEnabledProc(reinterpret_cast<Reader_MenuItemProc>(proc));
  return 1;
}

KL_BOOL HFT_MenuItem_SetComputeMarkedProc(HFT_MenuItem item, HFT_MenuItemProc proc) {
  if (!item) return 0;
  Item(item)->SetComputeMarkedProc(reinterpret_cast<Reader_MenuItemProc>(proc));
  return 1;
}

int32_t HFT_MenuItem_Execute(HFT_MenuItem item) {
  if (!item || !Item(item)->ComputeEnabled()) return 0;
  return Item(item)->Execute();
}

int32_t HFT_MenuItem_IsEnabled(HFT_MenuItem item) {
  return item ? Item(item)->ComputeEnabled() : 0;
}

int32_t HFT_MenuItem_IsMarked(HFT_MenuItem item) { return item ? Item(item)->ComputeMarked() : 0; }

void* HFT_MenuItem_GetUserData(HFT_MenuItem item) {
  return item ? Item(item)->GetClientData() : nullptr;
}

KL_BOOL HFT_MenuItem_SetUserData(HFT_MenuItem item, void* data) {
  if (Locked(item)) return 0;
  Item(item)->SetClientData(data, nullptr);
  return 1;
}

KL_BOOL HFT_MenuItem_SetShortcut(HFT_MenuItem item, int32_t a, int32_t b, int32_t c, int32_t d) {
  if (Locked(item)) return 0;
  Item(item)->SetAccelerator(c, b, a, d & 0xFF);
  return 1;
}
