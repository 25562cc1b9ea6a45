#include "media/richmedia/creader_richmedialisteners.h"

#include "app/objects/tools/creader_tool.h"
#include "media/richmedia/creader_richmediaannothandler.h"
#include "media/richmedia/creader_richmediamodule.h"
#include "media/richmedia/creader_richmediaviewhandler.h"
#include "platform/win/win_input.h"

namespace {

constexpr uint32_t kKeyEscape = 27;

}  // namespace

CReader_RichMediaViewHandler* RichMedia_FindViewHandler(CReader_App* app) {
  CReader_RichMediaModule* module = RichMedia_FindModule(app);
  CReader_RichMediaAnnotHandler* handler = module ? module->GetHandler() : nullptr;
  return handler ? handler->GetViewHandler() : nullptr;
}

void CReader_RichMediaDocEventHandler::OnDocumentWillClose(IReader_Document* /*document*/) {
  if (CReader_RichMediaViewHandler* view = RichMedia_FindViewHandler(app_)) view->DeactivateAll();
}

void CReader_RichMediaDocEventHandler::OnAfterPagePaint(CReader_DocView* view, HDC /*dc*/) {
  if (CReader_RichMediaViewHandler* handler = RichMedia_FindViewHandler(app_))
    handler->RepositionPlayers(view);
}

void CReader_RichMediaAppEventHandler::OnCurrentToolChanged(CReader_Tool* /*previous*/,
                                                            CReader_Tool* current) {
  if (!current) return;
  const CKL_ByteString name = current->GetName();
  if (name != "Loupe Tool" && name != "Magnifier Tool") return;
  if (CReader_RichMediaViewHandler* view = RichMedia_FindViewHandler(app_))
    view->CloseEmbeddedPlayers();
}

void CReader_RichMediaAppEventHandler::OnEnterFullScreen() {
  if (CReader_RichMediaModule* module = RichMedia_FindModule(app_)) module->SetFullScreen(1);
}

void CReader_RichMediaAppEventHandler::OnExitFullScreen() {
  CReader_RichMediaModule* module = RichMedia_FindModule(app_);
  if (!module) return;
  module->SetFullScreen(0);
  // Escape ends full-screen mode on its press; its release comes next.
  module->SetEscapeEndedFullScreen(GetKeyState(VK_ESCAPE) < 0);
}

void CReader_RichMediaPageEventHandler::CloseAll() {
  if (CReader_RichMediaViewHandler* view = RichMedia_FindViewHandler(app_)) view->DeactivateAll();
}

int32_t CReader_RichMediaKeyListener::OnKeyUp(CReader_DocView* /*view*/, uint32_t key,
                                              uint32_t /*flags*/) {
  CReader_RichMediaModule* module = RichMedia_FindModule(app_);
  if (!module) return 0;
  if (module->GetFullScreen()) return 1;
  if (key != kKeyEscape) return 0;
  if (module->GetEscapeEndedFullScreen()) {
    module->SetEscapeEndedFullScreen(false);
    return 1;
  }
  if (CReader_RichMediaViewHandler* view = RichMedia_FindViewHandler(app_)) view->CloseLastPlayer();
  return 1;
}
