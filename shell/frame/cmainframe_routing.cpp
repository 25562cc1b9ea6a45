// The main frame's command routing: Close swallowed on the bookshelf tab,
// automatic scrolling resumed before a command, the module commands'
// execute and update rules, the modules' enable overrides and the named
// commands offered to the UI manager before the kit sees them.
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_routing {

CPDFView* ActivePDFView() { return FwDynamicDowncast<CPDFView>(Reader_GetActiveView()); }

bool IsModuleCommand(UINT id) { return id >= kFirstDynamicCommand && id <= kLastDynamicCommand; }

}  // namespace cmainframe_routing

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  using namespace cmainframe_routing;
  const UINT id = LOWORD(wParam);
  // A menu or key Close on the bookshelf tab would close the bookshelf.
  if (id == ID_FILE_CLOSE && HIWORD(wParam) == 0 && IsFirstTabActive()) return TRUE;
  if (CPDFView* view = ActivePDFView()) view->ResumeAutoScroll();
  int result = 0;
  if (IsModuleCommand(id) && Reader_ExecuteDynamicCommand(static_cast<int32_t>(id), &result))
    return TRUE;
  return KitMDIFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::UpdateModuleCommand(FwCmdUI* state) {
  using namespace cmainframe_routing;
  if (IsFirstTabActive()) {
    state->Enable(FALSE);
    return;
  }
  CPDFView* view = ActivePDFView();
  const bool text_viewer_on_document =
      CPDFView::GetViewMode() == 1 && app_ && app_->GetActiveDocument() != nullptr;
  if ((view && view->IsAutoScrolling()) || text_viewer_on_document) {
    state->SetCheck(0);
    state->Enable(FALSE);
    return;
  }
  if (Reader_UpdateDynamicCommand(state, CReader_UIManager::FrameKind::kMain)) return;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_ToolButton* button =
      ui ? ui->FindButtonByCommand(static_cast<int32_t>(state->m_nID)) : nullptr;
  if (!button) return;
  if (button->HasComputeEnabledProc()) state->Enable(button->ComputeEnabled() != 0);
  if (button->HasComputeMarkedProc()) state->SetCheck(button->ComputeMarked() != 0 ? 1 : 0);
  if (CReader_ToolbarHandler* handler = button->GetToolbarHandler())
    handler->OnUpdate(button->GetButtonId(), state);
}

bool CMainFrame::OfferNamedCommand(UINT id, int code, void* extra) {
  if (command_guard_ || !app_) return false;
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui) return false;
  CKL_ByteString name;
  if (!menu_model_ || !menu_model_->GetNameByCommand(static_cast<int32_t>(id), name) ||
      name.IsEmpty()) {
    if (CReader_ToolButton* button = ui->FindButtonByCommand(static_cast<int32_t>(id)))
      name = button->GetName();
  }
  if (name.IsEmpty()) return false;
  // A state request carries the state object the filter may set.
  return ui->QueryCommandFilters(name, static_cast<int32_t>(id), code,
                                 code == CN_UPDATE_COMMAND_UI ? extra : nullptr);
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  using namespace cmainframe_routing;
  if (info) return KitMDIFrameWnd::OnCmdMsg(id, code, extra, info);
  if (code == CN_UPDATE_COMMAND_UI) {
    auto* state = static_cast<FwCmdUI*>(extra);
    if (Reader_UpdateEnableOverride(state)) return TRUE;
    if (IsModuleCommand(id)) {
      UpdateModuleCommand(state);
      return TRUE;
    }
  }
  if (OfferNamedCommand(id, code, extra)) return TRUE;
  return KitMDIFrameWnd::OnCmdMsg(id, code, extra, info);
}
