#include "app/core/frame/creader_chromehost.h"

#include <memory>

#include "app/core/frame/cmainframe.h"
#include "app/core/startup/creaderwinapp.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"

int CReader_ChromeHost::IsTabbedToolbarMode() {
  return frame_ && frame_->m_hWnd ? frame_->IsTabbedToolbarMode() : 0;
}

FwWnd* CReader_ChromeHost::GetFrameWindow() { return frame_; }

// While a document is active in place the main frame knows its in-place
// frame.
int CReader_ChromeHost::IsInPlaceActive() {
  return frame_ && frame_->GetInPlaceFrameWindow() != nullptr ? 1 : 0;
}

CReader_FileHistory* CReader_ChromeHost::GetFileHistory() {
  CReaderWinApp* app = Reader_GetWinApp();
  return app ? app->GetFileHistory() : nullptr;
}

int CReader_ChromeHost::GetTaskPageCount() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  int count = 0;
  while (ui && ui->GetPanelAt(count)) ++count;
  return count;
}

CReader_TaskPageProvider* CReader_ChromeHost::GetTaskPageAt(int index, int* command_id) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_TaskPageProvider* provider = ui ? ui->GetPanelAt(index) : nullptr;
  if (provider && command_id) *command_id = ui->GetPanelIdAt(index);
  return provider;
}

int CReader_ChromeHost::TrackTaskPageMenu(const std::vector<CReader_TaskPageMenuEntry>& entries,
                                          POINT screen, HWND owner) {
  if (entries.empty()) return 0;
  auto menu = std::make_unique<CReader_Menu>();
  for (const CReader_TaskPageMenuEntry& entry : entries) {
    auto* item = new CReader_MenuItem;
    item->SetName(entry.name);
    item->SetCommandId(entry.commandId);
    CKL_WideString title = entry.title;
    if (title.IsEmpty()) title = CKL_WideString::FromLocal(static_cast<const char*>(entry.name));
    item->SetTitleField(title);
    item->SetTooltip(entry.tooltip);
    if (!menu->InsertItem(item, menu->GetItemCount(), 1)) delete item;
  }
  CReader_MenuItem* chosen =
      menu->TrackPopup(FwWnd::FromHandlePermanent(owner), screen.x, screen.y);
  if (!chosen) return 0;
  if (chosen->HasExecuteProc()) {
    chosen->Execute();
    return 0;
  }
  return chosen->GetCommandId();
}
