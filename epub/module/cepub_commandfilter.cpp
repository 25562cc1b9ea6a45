#include "epub/module/cepub_commandfilter.h"

#include <string_view>

#include "app/chrome/creader_docklayout.h"
#include "app/objects/application/creader_app.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/module/epub_resources.h"
#include "epub/view/cepub_gotopagedialog.h"
#include "epub/view/cepub_zoomtodialog.h"
#include "epub/view/iepub_viewservice.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_wnd.h"

namespace cepub_commandfilter_detail {

constexpr int32_t kStateRequest = -1;
constexpr int32_t kExecuteRequest = 0;

bool In(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

FwWnd* DialogParent(CReader_App* app) {
  HWND frame = app ? app->GetFrameWindowHandle() : nullptr;
  return frame ? FwWnd::FromHandle(frame) : nullptr;
}

}  // namespace cepub_commandfilter_detail

using namespace cepub_commandfilter_detail;

int32_t CEPUB_CommandFilter::Filter(CKL_ByteString name, int32_t, int32_t code, void* extra) {
  auto* service = dynamic_cast<CEPUB_ModuleService*>(EPUB_GetModuleService(app_));
  if (!service || !service->HasCurrentBook()) return 0;
  if (code == kStateRequest) return extra ? State(service, name, static_cast<FwCmdUI*>(extra)) : 0;
  if (code == kExecuteRequest) return Run(service, name);
  return 0;
}

int32_t CEPUB_CommandFilter::State(CEPUB_ModuleService* service, const CKL_ByteString& command,
                                   FwCmdUI* state) {
  const std::string_view name = static_cast<const char*>(command);
  IEPUB_ViewService* pages = service->GetViewService();
  const int32_t count = pages ? pages->GetPageCount() : 0;
  const bool onePage = count == 1;
  if (In(name, {"Credential", "Server", "GeneralInfo", "Check for Updates Now...",
                "Install Updates...", "SaveAs", "Find Edit", "Filter", "FindSearch", "Find Prev",
                "Find Next", "Full Search"})) {
    state->Enable(FALSE);
  } else if (In(name,
                {"CloseAll", "ZoomViewTo", "GoToPage", "FullScreen", "RotateCW", "RotateCCW"})) {
    state->Enable(TRUE);
  } else if (name == "GeneralPrefs") {
    state->Enable(app_->IsMainFrameFullScreen() ? FALSE : TRUE);
  } else if (name == "ShowCoverPage") {
    state->Enable(TRUE);
    state->SetCheck(service->IsCoverAlone() ? 1 : 0);
  } else if (In(name, {"ActualSize", "FitPage", "FitWidth"})) {
    const int32_t kind = name == "ActualSize" ? 2 : name == "FitPage" ? 3 : 4;
    state->Enable(TRUE);
    state->SetCheck(service->GetZoomKind() == kind ? 1 : 0);
  } else if (name == "FitVisible") {
    state->Enable(service->IsFacing() || service->IsContinuousFacing() ? FALSE : TRUE);
    state->SetCheck(service->IsFitVisible() ? 1 : 0);
  } else if (name == "ZoomViewIn") {
    state->Enable(service->AtMaxZoom() ? FALSE : TRUE);
  } else if (name == "ZoomViewOut") {
    state->Enable(service->AtMinZoom() ? FALSE : TRUE);
  } else if (name == "SinglePage") {
    state->Enable(TRUE);
    state->SetCheck(service->IsSinglePage() || onePage ? 1 : 0);
  } else if (In(name, {"OneColumn", "TwoPages", "TwoColumns"})) {
    if (onePage) {
      state->Enable(FALSE);
      state->SetCheck(0);
    } else {
      const int32_t mode = name == "OneColumn" ? 1 : name == "TwoPages" ? 2 : 3;
      state->Enable(TRUE);
      state->SetCheck(service->GetPageMode() == mode ? 1 : 0);
    }
  } else if (In(name, {"FirstPage", "PrevPage"})) {
    state->Enable(service->AtFirstPage() ? FALSE : TRUE);
  } else if (In(name, {"NextPage", "LastPage"})) {
    state->Enable(service->AtLastPage() ? FALSE : TRUE);
  } else if (name == "GoBack") {
    state->Enable(service->NoPreviousView() ? FALSE : TRUE);
  } else if (name == "GoForward") {
    state->Enable(service->NoNextView() ? FALSE : TRUE);
  } else if (name == "ReverseView") {
    state->Enable(TRUE);
    state->SetCheck(service->IsReversed() ? 1 : 0);
  } else if (name == "EPUBShowOrHidePanel") {
    CReader_DockLayout* pane = service->ActivePane();
    if (!pane)
      state->Enable(FALSE);
    else if (pane->AreAllHidden())
      state->SetText(EPUB_LoadString(app_, kEpubTextShowPanel));
  } else {
    return 0;
  }
  return 1;
}

int32_t CEPUB_CommandFilter::Run(CEPUB_ModuleService* service, const CKL_ByteString& command) {
  const std::string_view name = static_cast<const char*>(command);
  if (name == "FirstPage") {
    service->FirstPage();
  } else if (name == "LastPage") {
    service->LastPage();
  } else if (name == "PrevPage") {
    service->PreviousPage();
  } else if (name == "NextPage") {
    service->NextPage();
  } else if (name == "GoToPage") {
    CEPUB_GoToPageDialog dialog(app_, DialogParent(app_));
    if (dialog.DoModal() == IDOK) service->GoToPage(dialog.GetEnteredPage() - 1);
  } else if (name == "GoBack") {
    service->PreviousView();
  } else if (name == "GoForward") {
    service->NextView();
  } else if (name == "ZoomViewIn") {
    service->Zoom(0);
  } else if (name == "ZoomViewOut") {
    service->Zoom(1);
  } else if (In(name, {"ActualSize", "FitPage", "FitWidth", "FitVisible"})) {
    const int32_t kind = name == "ActualSize" ? 2
                         : name == "FitPage"  ? 3
                         : name == "FitWidth" ? 4
                                              : 7;
    service->SetZoom(kind, 1.0);
  } else if (name == "ZoomViewTo") {
    CEPUB_ZoomToDialog dialog(app_, service->GetZoom(), DialogParent(app_));
    if (dialog.DoModal() == IDOK) service->SetZoom(dialog.GetZoomKind(), dialog.GetZoom());
  } else if (In(name, {"SinglePage", "OneColumn", "TwoPages", "TwoColumns"})) {
    const int32_t mode = name == "SinglePage"  ? 0
                         : name == "OneColumn" ? 1
                         : name == "TwoPages"  ? 2
                                               : 3;
    service->SetPageMode(mode);
  } else if (name == "ShowCoverPage") {
    service->ToggleCoverAlone();
  } else if (name == "ReverseView") {
    service->ToggleReversed();
  } else if (name == "RotateCW") {
    service->Rotate(1);
  } else if (name == "RotateCCW") {
    service->Rotate(0);
  } else if (name == "FullScreen") {
    if (app_->IsMainFrameFullScreen())
      app_->ExitFullScreen();
    else
      app_->EnterFullScreen(0);
  } else if (In(name, {"SaveAs", "GeneralPrefs"})) {
    // Taken so that the main frame does not act on the book's tab.
  } else {
    return 0;
  }
  return 1;
}
