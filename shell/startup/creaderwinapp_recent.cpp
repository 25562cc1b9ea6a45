// The application class's recent-file list: made with the size the
// preferences give, read at start-up and written at exit, rebuilt when the
// size changes, and the commands that open its entries.
#include <string>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/win/win_menu.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creader_recentfilelist.h"
#include "shell/startup/creaderwinapp.h"

namespace creaderwinapp_recent {

constexpr const char16_t* kPreviewSection = u"RecentFiles";
constexpr const char16_t* kPreviewEntry = u"PreviewPages";

int FirstCommandPosition(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (GetMenuItemID(menu, i) == kReaderRecentFileFirstCommand) return i;
  return -1;
}

void SetEmptyText(HMENU menu) {
  CKL_WideString text;
  Reader_LoadString(text, kReaderRecentFileEmptyString);
  ModifyMenuW(menu, kReaderRecentFileFirstCommand, MF_BYCOMMAND | MF_STRING,
              kReaderRecentFileFirstCommand, static_cast<const char16_t*>(text));
}

}  // namespace creaderwinapp_recent

CReader_RecentFileList* CReaderWinApp::GetRecentFileList() const {
  return static_cast<CReader_RecentFileList*>(m_pRecentFileList);
}

void CReaderWinApp::LoadRecentFileList(int size) {
  using namespace creaderwinapp_recent;
  if (size > 0) {
    delete m_pRecentFileList;
    m_pRecentFileList = new CReader_RecentFileList(size);
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = static_cast<int>(GetProfileInt(kPreviewSection, kPreviewEntry, 0));
}

void CReaderWinApp::SaveRecentFileList() {
  using namespace creaderwinapp_recent;
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  if (m_nNumPreviewPages != 0) WriteProfileInt(kPreviewSection, kPreviewEntry, m_nNumPreviewPages);
}

HMENU CReaderWinApp::RecentFileMenu() {
  CMainFrame* frame = GetMainFrame();
  if (HMENU menu = Reader_GetRecentFileMenu(frame)) return menu;
  // The tabbed menu keeps no menu of its own: the program's copy of the
  // item's entries stands for it.
  CReader_MenuItem* item = Reader_FindRecentFileMenuItem(frame);
  KitToolbarMenuButton* button = item ? item->GetKitButton() : nullptr;
  if (!button) return nullptr;
  if (!recent_menu_ || !IsMenu(recent_menu_)) recent_menu_ = button->CreateMenu();
  return recent_menu_;
}

bool CReaderWinApp::SetRecentFileCount(int size) {
  using namespace creaderwinapp_recent;
  if (m_pRecentFileList) {
    m_pRecentFileList->WriteList();
    if (HMENU menu = RecentFileMenu()) {
      const UINT old_last =
          kReaderRecentFileFirstCommand + static_cast<UINT>(m_pRecentFileList->GetSize()) - 1;
      for (UINT id = kReaderRecentFileFirstCommand + 1; id <= old_last; ++id)
        DeleteMenu(menu, id, MF_BYCOMMAND);
      if (size == 0) SetEmptyText(menu);
      Reader_AttachRecentFileMenu(GetMainFrame(), menu);
    }
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
  }
  // The framework's read reports no file errors here: a value it cannot
  // read is an empty entry.
  if (size > 0) LoadRecentFileList(size);
  const bool made = m_pRecentFileList != nullptr;
  if (app_) app_->FireRecentFilesChanged(nullptr);
  RefreshRecentFileMenu();
  return made;
}

void CReaderWinApp::AddToRecentFileList(LPCWSTR path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

int32_t CReaderWinApp::RemoveFromRecentFileList(int32_t keep, const CKL_WideString& path) {
  if (!m_pRecentFileList || (*m_pRecentFileList)[0].IsEmpty()) return 0;
  if (!keep) {
    // Exact comparison: names that differ in case are different files.
    for (int i = m_pRecentFileList->GetSize() - 1; i >= 0; --i)
      if ((*m_pRecentFileList)[i] == path) m_pRecentFileList->Remove(i);
  }
  if (app_) app_->FireRecentFilesChanged(nullptr);
  return 1;
}

void CReaderWinApp::RefreshRecentFileMenu() {
  using namespace creaderwinapp_recent;
  CMainFrame* frame = GetMainFrame();
  HMENU menu = RecentFileMenu();
  if (!frame || !menu) return;
  int at = FirstCommandPosition(menu);
  if (at < 0) {
    InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, kReaderRecentFileFirstCommand, u"");
    SetEmptyText(menu);
    at = 0;
  }
  if (!m_pRecentFileList) SetEmptyText(menu);
  FwCmdUI state;
  state.m_hMenu = menu;
  state.m_nID = kReaderRecentFileFirstCommand;
  state.m_nIndex = static_cast<UINT>(at);
  state.m_nIndexMax = static_cast<UINT>(GetMenuItemCount(menu));
  // Only the menu is made here: the frame's automatic menu enabling stays
  // as the popups' updates leave it.
  const BOOL auto_enable = frame->m_bAutoMenuEnable;
  OnUpdateRecentFileList(&state);
  frame->m_bAutoMenuEnable = auto_enable;
  // The state of the first item reaches the menu bar's copy too.
  Reader_AttachRecentFileMenu(frame, menu);
}

void CReaderWinApp::OnUpdateRecentFileList(FwCmdUI* state) {
  auto* list = GetRecentFileList();
  if (!list) {
    state->Enable(FALSE);
  } else if ((*list)[0].IsEmpty()) {
    // The framework's empty form (entries after the first dropped, the
    // frame's automatic menu enabling off, the item disabled), then the
    // placeholder text.
    list->UpdateMenu(state);
    list->ShowEmptyMenu(state);
  } else {
    list->UpdateMenu(state);
  }
}

BOOL CReaderWinApp::OnOpenRecentFileEntry(UINT id) {
  // A command of the range can come from a module, a plug-in or a menu
  // built before the list shrank: an index past the list, or an empty
  // entry, names nothing, so nothing is opened or removed.
  if (!m_pRecentFileList || id < kReaderRecentFileFirstCommand || id > kReaderRecentFileLastCommand)
    return TRUE;
  const int index = static_cast<int>(id - kReaderRecentFileFirstCommand);
  if (index >= m_pRecentFileList->GetSize()) return TRUE;
  const CKL_WideString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return TRUE;
  if (app_ && app_->OpenWithHandler(path) != 0) return TRUE;
  if (OpenDocumentFile(path)) return TRUE;
  // The open reported its error; the list may have changed meanwhile, so
  // the entry is found again by its path.
  if (m_pRecentFileList) {
    for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
      if ((*m_pRecentFileList)[i] == path) {
        m_pRecentFileList->Remove(i);
        break;
      }
    }
  }
  return TRUE;
}

// The object model's recent-file operations.

void CReaderWinApp::GetRecentFiles(CKL_WideStringArray* files) {
  if (!m_pRecentFileList || !files) return;
  for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
    const CKL_WideString name = (*m_pRecentFileList)[i];
    if (!name.IsEmpty()) files->Add(name);
  }
}

void CReaderWinApp::RemoveRecentFile(const CKL_WideString& path) {
  RemoveFromRecentFileList(0, path);
}

void CReaderWinApp::AddRecentFile(const CKL_WideString& path) {
  AddToRecentFileList(static_cast<const char16_t*>(path));
}

void CReaderWinApp::ResetRecentFileList() {
  if (!m_pRecentFileList) return;
  const int size = m_pRecentFileList->GetSize();
  delete m_pRecentFileList;
  m_pRecentFileList = new CReader_RecentFileList(size);
}
