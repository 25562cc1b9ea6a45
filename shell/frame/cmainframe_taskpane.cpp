// The task pane and its pages, the zoom controls of views that are not PDF
// views, the status pane 1022 and the Help and View menus' items.
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_mini_frame.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_taskpane {

inline constexpr UINT kShowTaskPaneString = 63584;
inline constexpr UINT kHideTaskPaneString = 63585;
inline constexpr UINT kAboutTitleString = 62013;

CKL_WideString Text(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

// Shown: the pane's own window, and its mini frame while it floats.
bool IsShown(CTaskPane& pane) {
  if (!pane.m_hWnd || !(pane.GetStyle() & WS_VISIBLE)) return false;
  KitMiniFrame* mini = pane.GetParentMiniFrame();
  return !mini || (mini->GetStyle() & WS_VISIBLE);
}

void Show(CTaskPane& pane, BOOL activate) {
  pane.ShowControlBar(TRUE, FALSE, activate);
  if (KitMiniFrame* mini = pane.GetParentMiniFrame()) mini->ShowWindow(SW_SHOWNOACTIVATE);
}

}  // namespace cmainframe_taskpane

CKL_ByteString CMainFrame::GetTaskPanePage() {
  return cmainframe_taskpane::IsShown(task_pane_) ? task_pane_.GetActivePageName()
                                                  : CKL_ByteString();
}

void CMainFrame::HideTaskPane() {
  if (!cmainframe_taskpane::IsShown(task_pane_)) return;
  task_pane_.ShowControlBar(FALSE, FALSE, FALSE);
  ::SetFocus(m_hWnd);
  RecalcLayout();
}

bool CMainFrame::ShowTaskPanePage(const CKL_ByteString& name) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui || !task_pane_.m_hWnd || name.IsEmpty() || ui->FindPanelIdByName(name) == 0) return false;
  if (!task_pane_.ActivatePageByName(name)) return false;
  cmainframe_taskpane::Show(task_pane_, TRUE);
  RecalcLayout();
  return true;
}

void CMainFrame::OnShowTaskPane() {
  using namespace cmainframe_taskpane;
  if (!task_pane_.m_hWnd) return;
  if (IsShown(task_pane_)) {
    HideTaskPane();
    return;
  }
  if (task_pane_.GetPageCount() == 0 && !task_pane_.PopulatePages()) return;
  if (task_pane_.GetActiveIndex() < 0 && !task_pane_.ActivatePage(0)) return;
  Show(task_pane_, FALSE);
  RecalcLayout();
}

void CMainFrame::OnUpdateShowTaskPane(FwCmdUI* state) {
  using namespace cmainframe_taskpane;
  state->SetText(Text(IsShown(task_pane_) ? kHideTaskPaneString : kShowTaskPaneString));
}

void CMainFrame::OnTaskPanePage(UINT id) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_TaskPageProvider* panel = ui ? ui->FindPanelById(static_cast<int32_t>(id)) : nullptr;
  if (!panel || !task_pane_.m_hWnd) return;
  const CKL_ByteString name = panel->GetName();
  if (cmainframe_taskpane::IsShown(task_pane_) && task_pane_.GetActivePageName() == name) {
    HideTaskPane();
    return;
  }
  if (task_pane_.ActivatePageByName(name)) RecalcLayout();
}

void CMainFrame::OnUpdateTaskPanePage(FwCmdUI* state) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_TaskPageProvider* panel =
      ui ? ui->FindPanelById(static_cast<int32_t>(state->m_nID)) : nullptr;
  state->SetCheck(panel && cmainframe_taskpane::IsShown(task_pane_) &&
                          task_pane_.GetActivePageName() == panel->GetName()
                      ? 1
                      : 0);
}

namespace {

// The status host while a module's navigation handler owns the zoom
// controls and no PDF view, which answers them itself, is active.
CReader_StatusHost* ModuleStatusHost(CReader_App* app) {
  if (FwDynamicDowncast<CPDFView>(Reader_GetActiveView())) return nullptr;
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
  return status && status->GetHandler() ? status : nullptr;
}

}  // namespace

// A PDF view answers its zoom controls itself; a module's view (a book
// tab) gets the slider's position and the page box's text through its
// navigation handler.
void CMainFrame::OnZoomControl(UINT id) {
  CReader_StatusHost* status = ModuleStatusHost(app_);
  if (!status) return;
  if (id == kReaderZoomSliderId) {
    status->OnZoomSlider(status->GetSliderPos());
  } else if (id == static_cast<UINT>(kReaderPageComboId)) {
    IReader_FrameHost* host = app_->GetFrameHost();
    HWND box = host ? host->GetPageComboBox() : nullptr;
    if (!box) return;
    char16_t text[256] = {};
    GetWindowTextW(box, reinterpret_cast<LPWSTR>(text), 256);
    status->OnZoomText(CKL_WideString(text));
  }
}

void CMainFrame::OnUpdateZoomControl(FwCmdUI* state) {
  state->Enable(FwDynamicDowncast<CPDFView>(Reader_GetActiveView()) != nullptr ||
                ModuleStatusHost(app_) != nullptr);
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
