#include "markup/comments/tests/popup_test_support.h"

#include "annot/modules/creader_systemhandle.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/undo/creader_undomodule.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/popup/creader_popupwnd.h"
#include "markup/comments/popup/creader_popupwndcontroller.h"
#include "markup/comments/popup/creader_popupwndlist.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "widgets/cpwl_fontresolver.h"

namespace popup_test {

namespace popup_test_support_detail {

CReader_Module* MakeCommentsModule(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateMarkupAnnotModule(instance, app);
}

LRESULT RedPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(hwnd, &client);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(reinterpret_cast<HDC>(wParam), &client, red);
    DeleteObject(red);
    return 1;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace popup_test_support_detail

namespace ptsd = popup_test_support_detail;

void RecordingNotify::OnMoved(const KL_RECT& r) {
  log.push_back("moved " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                std::to_string(r.right) + "," + std::to_string(r.bottom));
}

std::vector<std::string> RecordingNotify::With(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& entry : log)
    if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
  return out;
}

PopupSetup::PopupSetup(plat::test::UiSession& session, double zoom, const char* file)
    : MarkupSetup(file, false, zoom), ui(session) {
  fwapp.m_pszRegistryKey = u"TestKey";
  fwapp.m_pszProfileName = u"Reader";
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[0] = Reader_CreateSystemHandleModule;
  table[2] = Reader_CreateUndoModule;
  table[21] = ptsd::MakeCommentsModule;
  app.SetModuleFactoryTable(table);
  app.InitModules();
  modules_loaded = true;
  module = Reader_FindModuleAs<CReader_MarkupAnnotModule>(&app, kMarkupAnnotModuleName);
  app.FireDocumentOpened(document.get());
  page_window = ui.CreateTopLevel(u"Page", ptsd::RedPageProc, RECT{0, 0, 700, 600});
  RECT client{};
  GetClientRect(page_window, &client);
  first->window.hwnd = page_window;
  first->window.client = KL_RECT{client.left, client.top, client.right, client.bottom};
  second->window.hwnd = page_window;
  fonts = std::make_unique<CPWL_FontResolver>(Reader_GetSystemHandle(&app));
  fonts->Setup(nullptr);
  ui.RunUntilIdle();
}

PopupSetup::~PopupSetup() {
  // The windows go before the page views and the modules they point into.
  if (module && module->GetPopupWndList()) {
    while (module->GetPopupWndList()->CountControllers() > 0)
      module->GetPopupWndList()->DestroyController(module->GetPopupWndList()->GetController(0));
  }
  if (page_window) DestroyWindow(page_window);
  first->window.hwnd = nullptr;
  second->window.hwnd = nullptr;
}

CReader_PopupWndControllerImp* PopupSetup::MakeWindow(const KL_RECT& rect, bool show) {
  auto* controller = static_cast<CReader_PopupWndControllerImp*>(
      module->CreateController(page_view, fonts.get(), &notify));
  controller->Move(rect);
  if (show) controller->Show(1);
  ui.RunUntilIdle();
  return controller;
}

CReader_PopupWnd* PopupSetup::WindowOf(CReader_PopupWndControllerImp* controller) {
  return controller ? controller->GetWindowObject() : nullptr;
}

KL_RECT PopupSetup::RectOf(CReader_PopupWndControllerImp* controller) {
  KL_RECT out{};
  controller->GetRect(&out);
  return out;
}

}  // namespace popup_test
