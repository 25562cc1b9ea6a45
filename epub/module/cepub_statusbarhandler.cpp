#include "epub/module/cepub_statusbarhandler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/module/epub_resources.h"
#include "epub/module/iepub_moduleservice.h"
#include "epub/view/cepub_zoomtodialog.h"
#include "epub/view/iepub_viewservice.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_wnd.h"

namespace cepub_statusbarhandler_detail {

// The zoom menu's commands.
constexpr uint32_t kZoomToCommand = 32808;
struct ZoomItem {
  uint32_t id;
  double factor;
};
constexpr ZoomItem kPercentItems[] = {
    {32809, 64.0},   {32810, 32.0}, {32811, 16.0},  {32812, 8.0},   {32813, 4.0},    {32793, 2.0},
    {32794, 1.5},    {32795, 1.25}, {32796, 1.0},   {32797, 0.75},  {32798, 0.6667}, {32799, 0.5},
    {32800, 0.3333}, {32801, 0.25}, {32802, 0.125}, {32803, 0.0833}};
struct FitItem {
  uint32_t id;
  int32_t kind;
};
constexpr FitItem kFitItems[] = {{32804, 2}, {32805, 3}, {32806, 4}, {32807, 7}};
constexpr uint32_t kFitVisibleCommand = 32807;

CKL_WideString PercentText(double factor) {
  CKL_WideString text;
  text.Format(u"%.2f%%", factor * 100.0);
  return text;
}

CKL_WideString MenuText(HMENU menu, uint32_t id) {
  char16_t text[260] = {};
  ::GetMenuStringW(menu, id, reinterpret_cast<LPWSTR>(text), 259, MF_BYCOMMAND);
  return CKL_WideString(text);
}

}  // namespace cepub_statusbarhandler_detail

using namespace cepub_statusbarhandler_detail;

double EPUB_SliderToPercent(int32_t position) {
  const double p = position;
  if (position == 1) return 8.33;
  if (position <= 100) return p * 0.92 + 8;
  if (position <= 130) return p * 3.4 - 240;
  if (position <= 150) return p * 30 - 3700;
  if (position <= 170) return p * 40 - 5200;
  if (position <= 200) return p * 160 - 25600;
  return 0;
}

int32_t EPUB_PercentToSlider(double z) {
  if (z == 8.33) return 1;
  if (z <= 100) return static_cast<int32_t>(std::trunc((z - 8) * 1.0869565217391304));
  if (z <= 172) return static_cast<int32_t>(std::trunc((z + 240) * 0.29411764705882354));
  if (z <= 800) return static_cast<int32_t>(std::trunc((z + 3700) / 30));
  if (z <= 1600) return static_cast<int32_t>(std::trunc((z + 5200) * 0.025));
  if (z <= 6400) return static_cast<int32_t>(std::trunc((z + 25600) * 0.00625));
  return 0;
}

IEPUB_ModuleService* CEPUB_StatusBarHandler::Service() const {
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  return service && service->HasCurrentBook() ? service : nullptr;
}

void CEPUB_StatusBarHandler::SetZoomText(const CKL_WideString& text) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr) status->SetStatusText(text);
}

int32_t CEPUB_StatusBarHandler::OnZoomSlider(int32_t position) {
  IEPUB_ModuleService* service = Service();
  if (!service) return 0;
  const double factor = EPUB_SliderToPercent(position) / 100.0;
  service->SetZoom(1, factor);
  SetZoomText(PercentText(factor));
  return 0;
}

int32_t CEPUB_StatusBarHandler::OnStatusPane(intptr_t owner, intptr_t x, intptr_t y) {
  IEPUB_ModuleService* service = Service();
  if (!service) return 0;
  HMENU menu = EPUB_LoadMenu(app_, kEpubMenuZoom);
  HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
  if (!popup) {
    if (menu) ::DestroyMenu(menu);
    return 0;
  }
  const int32_t kind = service->GetZoomKind();
  for (const FitItem& item : kFitItems)
    ::CheckMenuItem(popup, item.id, MF_BYCOMMAND | (kind == item.kind ? MF_CHECKED : MF_UNCHECKED));
  if (service->IsFacing() || service->IsContinuousFacing())
    ::EnableMenuItem(popup, kFitVisibleCommand, MF_BYCOMMAND | MF_GRAYED);
  HWND window = reinterpret_cast<HWND>(owner);
  const uint32_t chosen =
      app_->TrackPopupMenu(popup, static_cast<int32_t>(x), static_cast<int32_t>(y), 1, window, 0);
  const CKL_WideString text = chosen ? MenuText(popup, chosen) : CKL_WideString();
  ::DestroyMenu(menu);
  if (chosen) {
    // A percentage keeps its item's text; a fit or Zoom To shows the factor.
    bool percent = false;
    for (const ZoomItem& item : kPercentItems) percent = percent || item.id == chosen;
    RunZoomCommand(chosen, window);
    if (percent) SetZoomText(text);
  }
  return 1;
}

void CEPUB_StatusBarHandler::RunZoomCommand(uint32_t id, HWND owner) {
  IEPUB_ModuleService* service = Service();
  if (!service) return;
  const double current = service->GetZoom();
  int32_t kind = 1;
  double factor = current;
  bool found = false;
  for (const ZoomItem& item : kPercentItems) {
    if (item.id != id) continue;
    factor = item.factor;
    found = true;
  }
  for (const FitItem& item : kFitItems) {
    if (item.id != id) continue;
    kind = item.kind;
    factor = 1.0;
    found = true;
  }
  if (!found && id == kZoomToCommand) {
    CEPUB_ZoomToDialog dialog(app_, current, FwWnd::FromHandle(owner));
    if (dialog.DoModal() == IDOK) {
      kind = dialog.GetZoomKind();
      factor = kind == 1 ? dialog.GetZoom() : 1.0;
    }
  }
  service->SetZoom(kind, factor);
  SetZoomText(PercentText(service->GetZoom()));
  service->UpdateZoomSlider();
  service->SyncPanel(u"ShowHideEPUBThumbnails");
}

int32_t CEPUB_StatusBarHandler::OnZoomText(const CKL_WideString& text) {
  IEPUB_ModuleService* service = Service();
  if (!service) return 0;
  const std::string digits = static_cast<const char*>(text.UTF8Encode());
  const long number = std::strtol(digits.c_str(), nullptr, 10);
  // A number past either end goes to that end, however long it is; the
  // view never sees a page outside the book.
  IEPUB_ViewService* pages = service->GetViewService();
  const int32_t count = pages ? pages->GetPageCount() : 0;
  if (count > 0) service->GoToPage(static_cast<int32_t>(std::clamp<long>(number, 1, count) - 1));
  return 1;
}

#define EPUB_PAGE_STEP(name, operation)       \
  int32_t CEPUB_StatusBarHandler::name() {    \
    IEPUB_ModuleService* service = Service(); \
    if (!service) return 0;                   \
    service->operation();                     \
    return 1;                                 \
  }
EPUB_PAGE_STEP(GoToPreviousPage, PreviousPage)
EPUB_PAGE_STEP(GoToNextPage, NextPage)
EPUB_PAGE_STEP(GoToFirstPage, FirstPage)
EPUB_PAGE_STEP(GoToLastPage, LastPage)
#undef EPUB_PAGE_STEP

#define EPUB_MODE_STATE(name, test)                      \
  int32_t CEPUB_StatusBarHandler::name(FwCmdUI* state) { \
    IEPUB_ModuleService* service = Service();            \
    if (!service || !state) return 0;                    \
    state->SetCheck(service->test() ? 1 : 0);            \
    return 1;                                            \
  }
EPUB_MODE_STATE(UpdateSinglePage, IsSinglePage)
EPUB_MODE_STATE(UpdateFacing, IsFacing)
EPUB_MODE_STATE(UpdateContinuous, IsContinuous)
EPUB_MODE_STATE(UpdateContinuousFacing, IsContinuousFacing)
#undef EPUB_MODE_STATE

int32_t CEPUB_StatusBarHandler::UpdateNextView(FwCmdUI* state) {
  IEPUB_ModuleService* service = Service();
  if (!service || !state) return 0;
  state->Enable(service->NoNextView() ? FALSE : TRUE);
  return 1;
}

int32_t CEPUB_StatusBarHandler::UpdatePreviousView(FwCmdUI* state) {
  IEPUB_ModuleService* service = Service();
  if (!service || !state) return 0;
  state->Enable(service->NoPreviousView() ? FALSE : TRUE);
  return 1;
}
