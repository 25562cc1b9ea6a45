#include "epub/module/cepub_panemanager.h"

#include "app/chrome/creader_docklayout.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_epubmodule.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/module/iepub_moduleservice.h"
#include "platform/framework/fw_wnd.h"

namespace cepub_panemanager_detail {

// The docking layout's alignment word for a pane docked at the left.
constexpr DWORD kPaneAlignment = 0xF000;
constexpr int kPaneTabSide = 2;

CKL_WideString WideName(const CKL_ByteString& name) {
  return CKL_WideString::FromUTF8(static_cast<const char*>(name));
}

}  // namespace cepub_panemanager_detail

using namespace cepub_panemanager_detail;

int CEPUB_PaneCallback::OnContextMenu(HWND, HWND window, POINT point) {
  if (!menu_) return 1;
  if (CReader_MenuItem* chosen = menu_->TrackPopup(FwWnd::FromHandle(window), point.x, point.y))
    chosen->Execute();
  return 1;
}

void CEPUB_PaneCallback::OnPanelActivated(const CKL_ByteString& name) {
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!service || !ui) return;
  if (IEPUB_NavPanel* panel = service->FindPanel(ui->GetActiveChildFrameWindow(), WideName(name)))
    panel->Activate();
}

void CEPUB_PaneCallback::OnPanelArea(const CKL_ByteString& name, int left, int top, int right,
                                     int bottom, HWND frame) {
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  if (!service) return;
  if (IEPUB_NavPanel* panel = service->FindPanel(frame, WideName(name)))
    panel->Resize(right - left, bottom - top);
}

CEPUB_PaneManager::~CEPUB_PaneManager() { DestroyAll(); }

CReader_DockLayout* CEPUB_PaneManager::ShowPane(HWND frame) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui || !frame) return nullptr;
  CReader_DockLayout* pane = FindPane(frame);
  if (!pane) {
    // The frame's own (PDF) panels hide; once the pane exists it is the
    // layout the UI manager knows for the frame.
    ui->ShowChildFrameBars(frame, 0);
    pane = ui->NewFrameLayout(frame);
    if (!pane) return nullptr;
    pane->Init(frame, kPaneTabSide, kPaneAlignment, sink_);
    panes_[frame] = pane;
    for (IEPUB_PanelProvider* provider :
         {app_->GetEPUBPagesPanelProvider(), app_->GetEPUBBookmarkPanelProvider()})
      if (provider) provider->CreatePanel(pane);
  }
  pane->DockAll();
  return pane;
}

CReader_DockLayout* CEPUB_PaneManager::FindPane(HWND frame) const {
  auto it = panes_.find(frame);
  return it == panes_.end() ? nullptr : it->second;
}

void CEPUB_PaneManager::DestroyAll() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  std::map<HWND, CReader_DockLayout*> gone;
  gone.swap(panes_);
  for (auto& [frame, pane] : gone) {
    if (ui)
      ui->DeleteFrameLayout(pane);
    else
      delete pane;
  }
}
