#include "shell/startup/creader_recentfilelist.h"

#include <string>

#include "app/core/config/reader_language.h"
#include "app/objects/ui/creader_menus.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/system/win_file.h"
#include "platform/win/win_menu.h"
#include "shell/frame/cmainframe.h"

namespace creader_recentfilelist {

constexpr const char* kRecentFileItem = "RecentFile";
constexpr const char* kFileItem = "File";

// The menu the list lives in: the sub-menu when the state stands for the
// item that opens it.
HMENU ListMenu(const FwCmdUI* state) {
  return state->m_hSubMenu ? state->m_hSubMenu : state->m_hMenu;
}

bool InRange(UINT id, UINT first, int size) {
  return id >= first && id < first + static_cast<UINT>(size);
}

// Where the list's first item stands in menu, or -1.
int FirstListPosition(HMENU menu, UINT first, int size) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (InRange(GetMenuItemID(menu, i), first, size)) return i;
  return -1;
}

// Deletes the items with the commands [from, first + size) from menu.
void DeleteListItems(HMENU menu, UINT from, UINT first, int size) {
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(menu, i);
    if (id >= from && InRange(id, first, size))
      DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
}

// The folder names are shown relative to, with its separator.
std::u16string BaseFolder() {
  char16_t buffer[4096] = {};
  const DWORD length = GetCurrentDirectoryW(4096, reinterpret_cast<LPWSTR>(buffer));
  std::u16string folder(buffer, length < 4096 ? length : 0);
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  return folder;
}

// "&" shows an underline in a menu; a name's own ampersands are doubled.
std::u16string MenuText(int index, const CKL_WideString& name) {
  std::u16string text = u"&";
  text += static_cast<char16_t>(u'0' + (index + 1) % 10);
  text += u' ';
  const std::u16string_view view(static_cast<const char16_t*>(name),
                                 static_cast<size_t>(name.GetLength()));
  for (char16_t c : view) {
    if (c == u'&') text += u'&';
    text += c;
  }
  return text;
}

CMainFrame* MainFrame() {
  FwApp* app = FwGetApp();
  FwWnd* main = app ? app->m_pMainWnd : nullptr;
  return main && main->IsKindOf(&CMainFrame::kClass) ? static_cast<CMainFrame*>(main) : nullptr;
}

CReader_MenuItem* MenuBarItem(CMainFrame* frame) {
  CReader_MenuBar* bar = frame->GetMenuBar();
  CReader_MenuItem* file = bar ? bar->FindItem(kFileItem, false) : nullptr;
  CReader_Menu* menu = file ? file->GetSubMenu() : nullptr;
  return menu ? menu->FindItemByName(kRecentFileItem, false) : nullptr;
}

CReader_MenuItem* StartMenuItem(CMainFrame* frame) {
  CReader_Menu* start = frame->GetStartMenu();
  return start ? start->FindItemByName(kRecentFileItem, true) : nullptr;
}

void Attach(CReader_MenuItem* item, HMENU menu) {
  CReader_Menu* list = item ? item->GetSubMenu() : nullptr;
  if (!list) return;
  while (list->GetItemCount() > 0) list->RemoveItem(list->GetItem(list->GetItemCount() - 1));
  list->LoadFromMenu(menu);
}

}  // namespace creader_recentfilelist

CReader_RecentFileList::CReader_RecentFileList(int size)
    : FwRecentFileList(kReaderRecentFileFirstCommand, kReaderRecentFileSection,
                       kReaderRecentFileEntry, size, kReaderRecentFileDisplayLength) {}

void CReader_RecentFileList::UpdateMenu(FwCmdUI* state) {
  using namespace creader_recentfilelist;
  if (!state) return;
  HMENU menu = ListMenu(state);
  if (!menu) return;
  const UINT first = GetFirstId();
  if (entries_.front().empty()) {
    DeleteListItems(menu, first + 1, first, GetSize());
    if (CMainFrame* frame = MainFrame()) frame->m_bAutoMenuEnable = FALSE;
    state->Enable(FALSE);
    return;
  }
  int at = FirstListPosition(menu, first, GetSize());
  if (at < 0) at = menu == state->m_hMenu ? static_cast<int>(state->m_nIndex) : 0;
  DeleteListItems(menu, first, first, GetSize());

  const std::u16string base = BaseFolder();
  int added = 0;
  for (int j = 0; j < GetSize(); ++j) {
    CKL_WideString name;
    if (!GetDisplayName(name, j, base.c_str(), TRUE)) continue;
    const std::u16string text = MenuText(j, name);
    InsertMenuW(menu, static_cast<UINT>(at + added), MF_STRING | MF_BYPOSITION,
                first + static_cast<UINT>(j), text.c_str());
    ++added;
  }
  state->m_nIndexMax = static_cast<UINT>(GetMenuItemCount(state->m_hMenu));
  state->m_bEnableChanged = TRUE;
  Reader_AttachRecentFileMenu(MainFrame(), menu);
}

void CReader_RecentFileList::ShowEmptyMenu(FwCmdUI* state) {
  using namespace creader_recentfilelist;
  if (!state) return;
  HMENU menu = ListMenu(state);
  if (!menu) return;
  CKL_WideString text;
  Reader_LoadString(text, kReaderRecentFileEmptyString);
  // The placeholder names no file.
  ModifyMenuW(menu, GetFirstId(), MF_BYCOMMAND | MF_STRING | MF_GRAYED, GetFirstId(),
              static_cast<const char16_t*>(text));
  Reader_AttachRecentFileMenu(MainFrame(), menu);
}

CReader_MenuItem* Reader_FindRecentFileMenuItem(CMainFrame* frame) {
  using namespace creader_recentfilelist;
  if (!frame) return nullptr;
  return frame->IsTabbedToolbarMode() ? StartMenuItem(frame) : MenuBarItem(frame);
}

HMENU Reader_GetRecentFileMenu(CMainFrame* frame) {
  CReader_MenuItem* item = Reader_FindRecentFileMenuItem(frame);
  KitToolbarMenuButton* button = item ? item->GetKitButton() : nullptr;
  // The tabbed menu's resource is gone once its model is made: its handle
  // names no menu any more.
  if (!button || frame->IsTabbedToolbarMode()) return nullptr;
  return button->m_hMenu && IsMenu(button->m_hMenu) ? button->m_hMenu : nullptr;
}

void Reader_AttachRecentFileMenu(CMainFrame* frame, HMENU menu) {
  using namespace creader_recentfilelist;
  if (!frame || !menu) return;
  // The menu bar keeps its item in the tabbed-toolbar mode too, where the
  // start menu shows the list.
  Attach(MenuBarItem(frame), menu);
  Attach(StartMenuItem(frame), menu);
}
