#include "bench/uiprobe_book.h"

#include <cstdio>
#include <cstdlib>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/cepub_document.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_module.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/view/cepub_view.h"
#include "platform/win/win_message.h"

namespace {

std::string Narrow(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

int PrintBook(CReader_App* app) {
  auto* service = dynamic_cast<CEPUB_ModuleService*>(EPUB_GetModuleService(app));
  if (!service) return 4;
  CEPUB_View* view = service->CurrentView();
  CEPUB_LayoutEngine* engine = view ? view->GetEngine() : nullptr;
  if (!engine) return 4;
  CEPUB_Document* book = view->GetDocument();
  std::printf(
      "book \"%s\" kind %d pages %d current %d first %d zoom %.4g zoomkind %d mode %d rotation %d "
      "cover %d reversed %d fullscreen %d scroll %d %d\n",
      Narrow(book->GetPath()).c_str(), book->GetKind(), engine->GetPageCount(),
      engine->GetCurrentPage(), view->GetFirstVisiblePage(), engine->GetZoom(),
      engine->GetZoomKind(), engine->GetPageMode(), engine->GetRotation(),
      engine->GetCover() ? 1 : 0, engine->GetReverseOrder() ? 1 : 0, view->IsFullScreen() ? 1 : 0,
      engine->GetScrollX(), engine->GetScrollY());
  return 0;
}

}  // namespace

bool UiProbe_IsBookCommand(const std::string& word) { return word == "book"; }

bool UiProbe_BookCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         CReader_App* app, int* rc) {
  if (cmd != "book") return false;
  if (i < words.size() && words[i] == "cover") {
    if (i + 2 >= words.size()) {
      *rc = 2;
      return true;
    }
    IEPUB_ModuleService* service = EPUB_GetModuleService(app);
    if (!service) {
      *rc = 4;
      i += 3;
      return true;
    }
    const CKL_WideString book = CKL_WideString::FromUTF8(words[i + 1].c_str());
    const CKL_WideString image = CKL_WideString::FromUTF8(words[i + 2].c_str());
    i += 3;
    std::printf("cover: %d\n", service->RenderCover(book, image) ? 1 : 0);
    return true;
  }
  if (i < words.size() && words[i] == "panels") {
    // The EPUB Navigation Panels items as the View menu computes them.
    ++i;
    auto* module =
        dynamic_cast<CEPUB_Module*>(app ? app->GetModuleByName(CEPUB_Module::kName) : nullptr);
    CReader_Menu* menu = module ? module->GetPanelsMenu() : nullptr;
    if (!menu) {
      *rc = 4;
      return true;
    }
    for (int32_t n = 0; n < menu->GetItemCount(); ++n) {
      CReader_MenuItem* item = menu->GetItem(n);
      if (!item || item->IsSeparator()) continue;
      std::printf("panel item %s enabled=%d marked=%d\n", static_cast<const char*>(item->GetName()),
                  item->ComputeEnabled() ? 1 : 0, item->ComputeMarked() ? 1 : 0);
    }
    return true;
  }
  if (i < words.size() && words[i] == "slider") {
    // The status bar's slider moved to N, and its command sent as the
    // slider sends it.
    if (i + 1 >= words.size()) {
      *rc = 2;
      return true;
    }
    const int position = std::atoi(words[i + 1].c_str());
    i += 2;
    CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
    CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
    HWND frame = app ? app->GetFrameWindowHandle() : nullptr;
    if (!status || !frame) {
      *rc = 4;
      return true;
    }
    status->SetSliderPos(position);
    ::SendMessageW(frame, WM_COMMAND, kReaderZoomSliderId, 0);
    std::printf("slider: %d\n", status->GetSliderPos());
    return true;
  }
  const int result = PrintBook(app);
  if (result) *rc = result;
  return true;
}
