// The task pane and its pages, the zoom controls of views that are not PDF
// views, the status pane 1022 and the Help and View menus' items.
#include "app/core/config/reader_language.h"
#include "app/core/document/cpdfview.h"
#include "app/core/frame/cmainframe.h"
#include "app/core/shell/reader_lookup.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"

namespace cmainframe_taskpane {

inline constexpr UINT kShowTaskPaneString = 63584;
inline constexpr UINT kHideTaskPaneString = 63585;
inline constexpr UINT kAboutTitleString = 62013;

CKL_WideString Text(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

}  // namespace cmainframe_taskpane

CKL_ByteString CMainFrame::GetTaskPanePage() {
  return task_pane_shown_ ? task_pane_page_ : CKL_ByteString();
}

void CMainFrame::HideTaskPane() {
  if (!task_pane_shown_) return;
  task_pane_shown_ = 0;
  ::SetFocus(m_hWnd);
  RecalcLayout();
}

bool CMainFrame::ShowTaskPanePage(const CKL_ByteString& name) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui || name.IsEmpty() || ui->FindPanelIdByName(name) == 0) return false;
  task_pane_page_ = name;
  task_pane_shown_ = 1;
  RecalcLayout();
  return true;
}

void CMainFrame::OnShowTaskPane() {
  if (task_pane_shown_) {
    HideTaskPane();
    return;
  }
  // The first showing selects the first page.
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (task_pane_page_.IsEmpty() && ui && ui->GetPanelAt(0))
    task_pane_page_ = ui->GetPanelAt(0)->GetName();
  if (!task_pane_page_.IsEmpty()) ShowTaskPanePage(task_pane_page_);
}

void CMainFrame::OnUpdateShowTaskPane(FwCmdUI* state) {
  using namespace cmainframe_taskpane;
  state->SetText(Text(task_pane_shown_ ? kHideTaskPaneString : kShowTaskPaneString));
}

void CMainFrame::OnTaskPanePage(UINT id) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_Panel* panel = ui ? ui->FindPanelById(static_cast<int32_t>(id)) : nullptr;
  if (!panel) return;
  const CKL_ByteString name = panel->GetName();
  if (task_pane_shown_ && task_pane_page_ == name)
    HideTaskPane();
  else
    ShowTaskPanePage(name);
}

void CMainFrame::OnUpdateTaskPanePage(FwCmdUI* state) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_Panel* panel = ui ? ui->FindPanelById(static_cast<int32_t>(state->m_nID)) : nullptr;
  state->SetCheck(panel && task_pane_shown_ && task_pane_page_ == panel->GetName() ? 1 : 0);
}

// A PDF view answers its zoom controls itself; other views have no zoom
// box of the UI manager to hand the value to.
void CMainFrame::OnZoomControl(UINT id) { (void)id; }

void CMainFrame::OnUpdateZoomControl(FwCmdUI* state) {
  state->Enable(FwDynamicDowncast<CPDFView>(Reader_GetActiveView()) != nullptr);
}

void CMainFrame::OnUpdateStatusPane(FwCmdUI* state) { state->SetText(u""); }

void CMainFrame::SetMenuIcons() {
  // The pictures come from the resource package, which holds none of
  // these; the About item takes its title.
  if (!menu_model_) return;
  CReader_Menu* help = menu_model_->GetSubMenuByName("Help", false);
  if (!help) return;
  if (CReader_MenuItem* about = help->FindItemByName("AboutKelstReader", false))
    about->SetTitle(cmainframe_taskpane::Text(cmainframe_taskpane::kAboutTitleString));
}
