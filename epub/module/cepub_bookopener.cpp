#include "epub/module/cepub_bookopener.h"

#include <cmath>
#include <memory>

#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_session.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/cepub_document.h"
#include "epub/cepub_engine.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/module/cepub_preferences.h"
#include "epub/view/cepub_view.h"
#include "platform/framework/fw_frame_wnd.h"

namespace {

CKL_WideString FileName(const CKL_WideString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') return path.Mid(i + 1);
  return path;
}

CReader_StatusHost* StatusHost(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->GetStatusHost() : nullptr;
}

HWND ActiveFrame(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->GetActiveChildFrameWindow() : nullptr;
}

}  // namespace

void CEPUB_TabCallback::OnActivate(HWND tab) { opener_->Activated(tab); }
void CEPUB_TabCallback::OnDeactivate(HWND tab) { opener_->Deactivated(tab); }
void CEPUB_TabCallback::OnSize(HWND tab, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  opener_->Resized(tab, left, top, right, bottom);
}
void CEPUB_TabCallback::OnSetFocus(HWND tab, int32_t) { opener_->Focused(tab); }
void CEPUB_TabCallback::OnClose(HWND tab) { opener_->Close(tab); }

CEPUB_BookOpener::CEPUB_BookOpener(CReader_App* app, CEPUB_DocManager* books,
                                   CEPUB_ModuleService* service, CEPUB_Preferences* preferences)
    : app_(app), books_(books), service_(service), preferences_(preferences), tabCallback_(this) {}

int32_t CEPUB_BookOpener::StartPage(int32_t count, double percent) {
  if (count <= 0) return 0;
  int32_t page = static_cast<int32_t>(std::trunc(count * percent * 0.01 - 1.0 + 0.00001));
  if (page < 0) page = 0;
  if (page >= count) page = count - 1;
  return page;
}

CKL_WideString CEPUB_BookOpener::ProgressText(int32_t current, int32_t count) {
  CKL_WideString text;
  const double progress = count > 0 ? (current + 1) * 100.0 / count : 0.0;
  text.Format(u"%.10lf", progress);
  return text;
}

int32_t CEPUB_BookOpener::Open(const CKL_WideString& path) {
  if (path.IsEmpty() || !EPUB_GetEngine() || !books_) return 0;
  if (EPUB_BookRecord* open = books_->FindByPath(path)) {
    if (app_->IsReadMode()) app_->ExitReadMode();
    books_->SetCurrent(open->document.get());
    if (open->view && open->view->GetSafeHwnd()) {
      HWND parent = ::GetParent(open->view->GetSafeHwnd());
      HWND frame = parent ? ::GetParent(parent) : nullptr;
      if (auto* wnd = dynamic_cast<FwFrameWnd*>(FwWnd::FromHandlePermanent(frame)))
        wnd->ActivateFrame();
      ::ShowWindow(open->view->GetSafeHwnd(), SW_SHOW);
    }
    return 1;
  }
  if (preferences_) preferences_->ReadHistory();
  auto document = std::make_unique<CEPUB_Document>();
  if (!document->Load(path, false)) return 0;
  std::unique_ptr<EPUB_SavedView> saved;
  if (preferences_ && preferences_->bUseHistoryOpening) {
    CReader_ViewState state;
    if (app_->QueryHistory(reinterpret_cast<intptr_t>(static_cast<const char16_t*>(path)),
                           reinterpret_cast<intptr_t>(&state))) {
      saved = std::make_unique<EPUB_SavedView>();
      saved->page = state.page;
      saved->zoom = state.scale;
      saved->zoomKind = state.zoomToMode;
      saved->pageMode = state.mode;
    }
  }
  EPUB_BookRecord* record = ShowInTab(path, document.release(), saved.get());
  if (!record) return 0;
  if (app_->IsReadMode()) app_->ExitReadMode();
  if (record->document->GetKind() == CEPUB_Document::kEpub) {
    ShowPane(record);
    record->view->UpdateNavigation();
  }
  return 1;
}

EPUB_BookRecord* CEPUB_BookOpener::ShowInTab(const CKL_WideString& path, CEPUB_Document* book,
                                             const EPUB_SavedView* saved) {
  auto record = std::make_unique<EPUB_BookRecord>();
  record->path = path;
  record->document.reset(book);
  HWND tab = app_->OpenPluginTabWithPath(FileName(path), path, 1, &tabCallback_);
  if (!tab) return nullptr;
  record->view = std::make_unique<CEPUB_View>(app_, book);
  record->view->SetSavedView(saved);
  const int32_t count = book->GetPageCount();
  const double percent = app_->CallTitleLookup(path.UTF8Encode());
  record->view->SetInitialPage(saved ? saved->page : StartPage(count, percent));
  RECT client{};
  ::GetClientRect(tab, &client);
  if (!record->view->CreateView(tab, client)) return nullptr;
  ::ShowWindow(record->view->GetSafeHwnd(), SW_SHOW);
  record->view->SetFocus();
  record->frame = ActiveFrame(app_);
  EPUB_BookRecord* kept = record.get();
  if (!books_->Add(tab, std::move(record))) return nullptr;
  books_->SetCurrent(book);
  if (CReader_StatusHost* status = StatusHost(app_)) {
    status->SetHandler(statusHandler_);
    status->FillPageList(count);
    status->SetZoomRange(0, 200);
  }
  return kept;
}

void CEPUB_BookOpener::ShowPane(EPUB_BookRecord* record) {
  if (showPane_ && record) showPane_(showPaneContext_, record->frame);
}

void CEPUB_BookOpener::FillState(EPUB_BookRecord* record, float* left, float* top, int32_t* page,
                                 float* zoom, int32_t* kind, int32_t* facing, int32_t* mode) {
  CEPUB_View* view = record->view.get();
  CEPUB_LayoutEngine* engine = view ? view->GetEngine() : nullptr;
  *page = view ? view->GetFirstVisiblePage() : 0;
  *zoom = engine ? static_cast<float>(engine->GetZoom()) : 0;
  *kind = engine ? engine->GetZoomKind() : 0;
  *mode = engine ? engine->GetPageMode() : 0;
  *facing = engine ? engine->Params().facing : 0;
  float x = 0, y = 0;
  if (view) view->GetViewPointOnPage(*page, &x, &y);
  *left = x;
  *top = 0;
  const CEPUB_Engine* e = EPUB_GetEngine();
  YDP_HPAGE handle = record->document ? record->document->GetPage(*page) : nullptr;
  float width = 0, height = 0;
  if (e && handle && e->YDP_Page_GetSize(handle, &width, &height) == 0) *top = height - y;
}

void CEPUB_BookOpener::Close(HWND tab) {
  if (preferences_) preferences_->ReadHistory();
  EPUB_BookRecord* record = books_ ? books_->FindByTab(tab) : nullptr;
  if (!record) return;
  HWND plugin = reinterpret_cast<HWND>(app_->GetPluginMainWindow());
  if (plugin && record->document && record->view) {
    auto path = std::make_unique<CKL_WideString>(record->path);
    auto progress = std::make_unique<CKL_WideString>(
        ProgressText(record->view->GetCurrentPage(), record->view->GetPageCount()));
    ::SendMessageW(plugin, kEpubProgressMessage, reinterpret_cast<WPARAM>(path.get()),
                   reinterpret_cast<LPARAM>(progress.get()));
  }
  if (preferences_ && preferences_->bUseHistoryOpening) {
    CReader_ViewState state;
    // The history finds an entry by the whole path it was opened with (the
    // open below, the docking layout), so the whole path is what it keeps.
    state.path = record->path;
    FillState(record, &state.x, &state.y, &state.page, &state.scale, &state.zoomToMode,
              &state.facing, &state.mode);
    app_->AddToHistory(reinterpret_cast<intptr_t>(&state),
                       reinterpret_cast<intptr_t>(record->frame));
  }
  if (service_) service_->UnregisterPanels(record->frame);
  const CKL_WideString path = record->path;
  books_->RemoveByPath(path);
}

int32_t CEPUB_BookOpener::Restore(const CReader_SessionEntry* entry) {
  if (!entry || !preferences_ || !preferences_->bLastSession || entry->path.IsEmpty() ||
      CEPUB_Document::KindOf(entry->path) != CEPUB_Document::kEpub || !EPUB_GetEngine())
    return 0;
  // A book the list holds already keeps its one tab.
  if (books_->IsOpen(entry->path)) return 1;
  auto document = std::make_unique<CEPUB_Document>();
  if (!document->Load(entry->path, false)) return 0;
  EPUB_SavedView saved;
  saved.page = entry->page;
  saved.zoom = entry->zoom;
  saved.zoomKind = entry->zoomMode;
  saved.pageMode = entry->showMode;
  EPUB_BookRecord* record = ShowInTab(entry->path, document.release(), &saved);
  if (!record) return 0;
  ShowPane(record);
  record->view->UpdateNavigation();
  return 1;
}

int32_t CEPUB_BookOpener::Record(HWND tab, CReader_SessionEntry* entry) {
  if (preferences_) preferences_->ReadHistory();
  if (!entry || !preferences_ || !preferences_->bLastSession) return 0;
  EPUB_BookRecord* record = books_ ? books_->FindByTab(tab) : nullptr;
  if (!record) return 0;
  entry->path = record->path;
  FillState(record, &entry->left, &entry->top, &entry->page, &entry->zoom, &entry->zoomMode,
            &entry->facing, &entry->showMode);
  return 1;
}

void CEPUB_BookOpener::Activated(HWND tab) {
  EPUB_BookRecord* record = books_ ? books_->FindByTab(tab) : nullptr;
  if (!record) return;
  books_->SetCurrent(record->document.get());
  if (CReader_StatusHost* status = StatusHost(app_)) {
    status->FillPageList(record->document->GetPageCount());
    status->SetHandler(statusHandler_);
  }
  if (record->view) record->view->Refresh();
}

void CEPUB_BookOpener::Deactivated(HWND) {
  if (books_) books_->SetCurrent(nullptr);
  if (CReader_StatusHost* status = StatusHost(app_)) status->SetHandler(nullptr);
}

void CEPUB_BookOpener::Resized(HWND tab, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  EPUB_BookRecord* record = books_ ? books_->FindByTab(tab) : nullptr;
  if (record && record->view && record->view->GetSafeHwnd())
    ::MoveWindow(record->view->GetSafeHwnd(), left, top, right, bottom, TRUE);
}

void CEPUB_BookOpener::Focused(HWND tab) {
  EPUB_BookRecord* record = books_ ? books_->FindByTab(tab) : nullptr;
  if (record && record->view && record->view->GetSafeHwnd()) record->view->SetFocus();
}
