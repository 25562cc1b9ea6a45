#include "epub/module/cepub_moduleservice.h"

#include "app/chrome/creader_docklayout.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/cepub_document.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_panemanager.h"
#include "epub/module/cepub_statusbarhandler.h"
#include "epub/view/cepub_view.h"
#include "epub/view/cepub_viewservice.h"
#include "platform/win/win_window.h"

IEPUB_ModuleService* EPUB_GetModuleService(CReader_App* app) {
  return app ? dynamic_cast<IEPUB_ModuleService*>(app->GetEPUBModule()) : nullptr;
}

CEPUB_ModuleService::CEPUB_ModuleService(CReader_App* app, CEPUB_DocManager* books)
    : app_(app), books_(books) {}

CEPUB_ModuleService::~CEPUB_ModuleService() { UnregisterAllPanels(); }

CEPUB_View* CEPUB_ModuleService::CurrentView() const {
  EPUB_BookRecord* record = books_ ? books_->GetCurrentRecord() : nullptr;
  return record ? record->view.get() : nullptr;
}

HWND CEPUB_ModuleService::ActiveFrame() const {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  return ui ? ui->GetActiveChildFrameWindow() : nullptr;
}

void CEPUB_ModuleService::Navigated(CEPUB_View* view) {
  view->UpdateScrollBars();
  view->Repaint();
  view->UpdateNavigation();
}

int32_t CEPUB_ModuleService::HasCurrentBook() { return books_ && books_->GetCurrent() ? 1 : 0; }

int32_t CEPUB_ModuleService::SetPageMode(int32_t mode) {
  CEPUB_View* view = CurrentView();
  if (!view) return 0;
  view->SetPageMode(mode);
  view->UpdateScrollBars();
  view->Repaint();
  return 1;
}

int32_t CEPUB_ModuleService::GetPageMode() {
  CEPUB_View* view = CurrentView();
  return view && view->GetEngine() ? view->GetEngine()->GetPageMode() : -1;
}

int32_t CEPUB_ModuleService::EnterFullScreen() {
  if (!books_) return 0;
  int32_t any = 0;
  for (EPUB_BookRecord* record : books_->Records()) {
    if (!record->view) continue;
    record->view->EnterFullScreen();
    any = 1;
  }
  return any;
}

int32_t CEPUB_ModuleService::ExitFullScreen() {
  if (!books_) return 0;
  int32_t any = 0;
  for (EPUB_BookRecord* record : books_->Records()) {
    if (!record->view) continue;
    record->view->ExitFullScreen();
    record->view->UpdateNavigation();
    any = 1;
  }
  return any;
}

CReader_DockLayout* CEPUB_ModuleService::ActivePane() const {
  HWND frame = ActiveFrame();
  return panes_ && frame && ::IsWindow(frame) ? panes_->FindPane(frame) : nullptr;
}

int32_t CEPUB_ModuleService::TogglePane() {
  CReader_DockLayout* pane = ActivePane();
  if (!pane) return 0;
  pane->ShowAll(pane->AreAllHidden());
  return 1;
}

int32_t CEPUB_ModuleService::ResetPane() {
  CReader_DockLayout* pane = ActivePane();
  if (!pane) return 0;
  pane->DockAll();
  return 1;
}

int32_t CEPUB_ModuleService::NotifyPanel(const CKL_WideString& name, int32_t value) {
  IEPUB_NavPanel* panel = FindPanel(ActiveFrame(), name);
  if (!panel) return 0;
  panel->Notify(value);
  return 1;
}

int32_t CEPUB_ModuleService::SyncPanel(const CKL_WideString& name) {
  IEPUB_NavPanel* panel = FindPanel(ActiveFrame(), name);
  CEPUB_View* view = CurrentView();
  if (!panel || !view) return 0;
  panel->SetCurrentPage(view->GetCurrentPage());
  return 1;
}

int32_t CEPUB_ModuleService::GoToPagePoint(int32_t page, float x, float y) {
  CEPUB_View* view = CurrentView();
  if (!view) return 0;
  view->GoToPagePoint(page, x, y);
  Navigated(view);
  return 1;
}

int32_t CEPUB_ModuleService::GoToPage(int32_t page) {
  CEPUB_View* view = CurrentView();
  if (!view) return 0;
  view->GoToPage(page);
  Navigated(view);
  return 1;
}

int32_t CEPUB_ModuleService::Zoom(int32_t step) {
  CEPUB_View* view = CurrentView();
  if (!view) return 0;
  if (step == 0)
    view->ZoomIn();
  else
    view->ZoomOut();
  Navigated(view);
  return 1;
}

int32_t CEPUB_ModuleService::SetZoom(int32_t kind, double factor) {
  CEPUB_View* view = CurrentView();
  if (!view) return 0;
  view->SetZoom(kind, factor);
  Navigated(view);
  return 1;
}

double CEPUB_ModuleService::GetZoom() {
  CEPUB_View* view = CurrentView();
  return view && view->GetEngine() ? view->GetEngine()->GetZoom() : 0.0;
}

int32_t CEPUB_ModuleService::GetZoomKind() {
  CEPUB_View* view = CurrentView();
  return view && view->GetEngine() ? view->GetEngine()->GetZoomKind() : 0;
}

int32_t CEPUB_ModuleService::UpdateZoomSlider() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
  if (!status || !CurrentView()) return 0;
  status->SetSliderPos(EPUB_PercentToSlider(GetZoom() * 100.0));
  return 1;
}

int32_t CEPUB_ModuleService::UpdateZoomText() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
  if (!status || !CurrentView()) return 0;
  CKL_WideString text;
  text.Format(u"%.2f%%", GetZoom() * 100.0);
  status->SetStatusText(text);
  return 1;
}

int32_t CEPUB_ModuleService::SetStatusPage(int32_t page) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
  if (!status) return 0;
  status->SetCurrentPage(page);
  return 1;
}

#define EPUB_VIEW_STEP(name)            \
  int32_t CEPUB_ModuleService::name() { \
    CEPUB_View* view = CurrentView();   \
    if (!view) return 0;                \
    view->name();                       \
    Navigated(view);                    \
    return 1;                           \
  }
EPUB_VIEW_STEP(PreviousPage)
EPUB_VIEW_STEP(NextPage)
EPUB_VIEW_STEP(FirstPage)
EPUB_VIEW_STEP(LastPage)
EPUB_VIEW_STEP(PreviousView)
EPUB_VIEW_STEP(NextView)
#undef EPUB_VIEW_STEP

int32_t CEPUB_ModuleService::Rotate(int32_t clockwise) {
  CEPUB_View* view = CurrentView();
  if (!view) return 0;
  if (clockwise)
    view->RotateClockwise();
  else
    view->RotateCounterclockwise();
  Navigated(view);
  NotifyPanel(u"ShowHideEPUBThumbnails", view->GetEngine() ? view->GetEngine()->GetRotation() : 0);
  return 1;
}

int32_t CEPUB_ModuleService::NoPreviousView() {
  CEPUB_View* view = CurrentView();
  return view && view->GetEngine() && !view->GetEngine()->CanGoBack() ? 1 : 0;
}

int32_t CEPUB_ModuleService::NoNextView() {
  CEPUB_View* view = CurrentView();
  return view && view->GetEngine() && !view->GetEngine()->CanGoForward() ? 1 : 0;
}

int32_t CEPUB_ModuleService::IsCoverAlone() {
  CEPUB_View* view = CurrentView();
  return view && view->GetEngine() && view->GetEngine()->GetCover() ? 1 : 0;
}

int32_t CEPUB_ModuleService::ToggleCoverAlone() {
  CEPUB_View* view = CurrentView();
  if (!view) return 0;
  view->ToggleCoverPage();
  Navigated(view);
  return 1;
}

int32_t CEPUB_ModuleService::AtFirstPage() {
  CEPUB_View* view = CurrentView();
  return view && view->GetCurrentPage() == 0 ? 1 : 0;
}

int32_t CEPUB_ModuleService::AtLastPage() {
  CEPUB_View* view = CurrentView();
  return view && view->GetCurrentPage() == view->GetPageCount() - 1 ? 1 : 0;
}

int32_t CEPUB_ModuleService::AtMaxZoom() { return CurrentView() && GetZoom() >= 64.0 ? 1 : 0; }
int32_t CEPUB_ModuleService::AtMinZoom() { return CurrentView() && GetZoom() <= 0.0833 ? 1 : 0; }

int32_t CEPUB_ModuleService::IsReversed() {
  CEPUB_View* view = CurrentView();
  return view && view->GetEngine() && view->GetEngine()->GetReverseOrder() ? 1 : 0;
}

int32_t CEPUB_ModuleService::ToggleReversed() {
  CEPUB_View* view = CurrentView();
  CEPUB_LayoutEngine* engine = view ? view->GetEngine() : nullptr;
  if (!engine) return 0;
  const int32_t mode = engine->GetPageMode();
  const int32_t kind = engine->GetZoomKind();
  const double zoom = engine->GetZoom();
  engine->SetReverseOrder(!engine->GetReverseOrder());
  view->SetPageModeKeepColumns(mode);
  view->SetZoom(kind, zoom);
  engine->Reload(false);
  engine->GoToPage(engine->GetCurrentPage(), false);
  view->UpdateScrollBars();
  view->Repaint();
  return 1;
}

IEPUB_ViewService* CEPUB_ModuleService::GetViewService() {
  if (!viewService_) viewService_ = std::make_unique<CEPUB_ViewService>(app_);
  return viewService_.get();
}

int32_t CEPUB_ModuleService::RegisterPanel(IEPUB_NavPanel* panel) {
  if (!panel) return 0;
  if (FindPanel(panel->GetFrameWindow(), panel->GetName())) return 0;
  panels_.push_back(panel);
  return 1;
}

IEPUB_NavPanel* CEPUB_ModuleService::FindPanel(HWND frame, const CKL_WideString& name) {
  for (IEPUB_NavPanel* panel : panels_)
    if (panel->GetFrameWindow() == frame && panel->GetName() == name) return panel;
  return nullptr;
}

int32_t CEPUB_ModuleService::UnregisterPanels(HWND frame) {
  std::vector<IEPUB_NavPanel*> kept;
  std::vector<IEPUB_NavPanel*> gone;
  for (IEPUB_NavPanel* panel : panels_)
    (panel->GetFrameWindow() == frame ? gone : kept).push_back(panel);
  panels_.swap(kept);
  for (IEPUB_NavPanel* panel : gone) panel->Release();
  return 1;
}

void CEPUB_ModuleService::UnregisterAllPanels() {
  std::vector<IEPUB_NavPanel*> gone;
  gone.swap(panels_);
  for (IEPUB_NavPanel* panel : gone) panel->Release();
}

bool CEPUB_ModuleService::RenderCover(const CKL_WideString& book, const CKL_WideString& image) {
  if (book.IsEmpty() || image.IsEmpty()) return false;
  CEPUB_Document document;
  if (!document.Load(book, true)) return false;
  const bool made = document.MakeCover(image) == 1;
  document.Close();
  return made;
}

CKL_WideString CEPUB_ModuleService::GetBookTitle(const CKL_WideString& path) {
  CKL_WideString title = EPUB_GetBookTitle(path);
  if (!title.IsEmpty() || path.IsEmpty()) return title;
  int start = 0;
  for (int i = path.GetLength() - 1; i >= 0; --i) {
    if (path[i] == u'/' || path[i] == u'\\') {
      start = i + 1;
      break;
    }
  }
  CKL_WideString name = path.Mid(start);
  int dot = -1;
  for (int i = name.GetLength() - 1; i >= 0 && dot < 0; --i)
    if (name[i] == u'.') dot = i;
  return dot > 0 ? name.Left(dot) : name;
}

bool CEPUB_ModuleService::IsBookOpen(const CKL_WideString& path) {
  return books_ && books_->IsOpen(path);
}
