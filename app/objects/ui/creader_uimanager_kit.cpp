// The UI manager's makers of the kit-facing objects: message bars,
// progress windows, tool boxes, tab windows and the status host.
#include <memory>

#include "app/chrome/creader_progresswnd.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_toolbox.h"
#include "app/objects/ui/creader_uimanager.h"

namespace {

IReader_FrameHost* CurrentFrameHost() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetFrameHost() : nullptr;
}

}  // namespace

void CReader_UIManager::StatusHostDeleter::operator()(CReader_StatusHost* host) const {
  delete host;
}

CReader_MessageBar* CReader_UIManager::CreateMessageBar(HWND frame, int32_t icon_kind,
                                                        intptr_t value) {
  auto bar = std::make_unique<CReader_KitMessageBar>();
  if (!bar->Create(frame, icon_kind, value, GetToolbarCount())) return nullptr;
  return bar.release();
}

void CReader_UIManager::DestroyMessageBar(CReader_MessageBar* bar) { delete bar; }

CReader_Progress* CReader_UIManager::CreateProgress(HWND parent, int32_t style) {
  HWND owner = parent;
  if (!owner) {
    IReader_FrameHost* host = FrameHost();
    if (host) {
      owner = host->GetInPlaceFrameWindow();
      if (!owner) owner = host->GetMainFrameWindow();
    }
  }
  auto window = std::make_unique<CReader_ProgressWnd>();
  if (!window->Create(owner, style)) return nullptr;
  window->GoModal();
  return new CReader_WindowProgress(std::move(window));
}

void CReader_UIManager::DeleteProgress(CReader_Progress* progress) { delete progress; }

CReader_ToolBox* CReader_UIManager::NewToolBox() { return new CReader_KitToolBox; }

void CReader_UIManager::DeleteToolBox(CReader_ToolBox* box) { delete box; }

CReader_TabWindow* CReader_UIManager::NewTabWindow() { return new CReader_KitTabWindow; }

void CReader_UIManager::DeleteTabWindow(CReader_TabWindow* window) { delete window; }

CReader_StatusHost* CReader_UIManager::GetStatusHost() {
  if (!status_host_) status_host_.reset(new CReader_FrameStatusHost(&CurrentFrameHost));
  return status_host_.get();
}
