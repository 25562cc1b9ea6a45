#include "epub/view/cepub_viewservice.h"

#include "app/objects/application/creader_app.h"
#include "epub/cepub_document.h"
#include "epub/cepub_pageindex.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_module.h"
#include "epub/view/cepub_view.h"

CEPUB_DocManager* CEPUB_ViewService::Books() const {
  CReader_Module* found =
      app_ ? app_->GetModuleByName(CKL_ByteString(CEPUB_Module::kName)) : nullptr;
  auto* module = dynamic_cast<CEPUB_Module*>(found);
  return module ? module->GetBooks() : nullptr;
}

YDP_HDOC CEPUB_ViewService::GetDocument() {
  CEPUB_DocManager* books = Books();
  CEPUB_Document* book = books ? books->GetCurrent() : nullptr;
  return book ? book->GetEngineDocument() : nullptr;
}

YDP_HPAGE CEPUB_ViewService::GetCurrentPageHandle() {
  CEPUB_DocManager* books = Books();
  EPUB_BookRecord* record = books ? books->GetCurrentRecord() : nullptr;
  CEPUB_View* view = record ? record->view.get() : nullptr;
  CEPUB_LayoutEngine* engine = view ? view->GetEngine() : nullptr;
  if (!engine || !record->document) return nullptr;
  return record->document->GetPage(engine->GetCurrentPage());
}

int32_t CEPUB_ViewService::GetPageCount() {
  CEPUB_DocManager* books = Books();
  CEPUB_Document* book = books ? books->GetCurrent() : nullptr;
  return book ? book->GetPageCount() : 0;
}

int32_t CEPUB_ViewService::GetCurrentPage() {
  CEPUB_DocManager* books = Books();
  if (!books) return 0;
  EPUB_BookRecord* record = books->GetCurrentRecord();
  CEPUB_View* view = record ? record->view.get() : nullptr;
  return view && view->GetEngine() ? view->GetEngine()->GetCurrentPage() : -1;
}

int32_t CEPUB_ViewService::GetFirstVisiblePage() {
  CEPUB_DocManager* books = Books();
  if (!books) return 0;
  EPUB_BookRecord* record = books->GetCurrentRecord();
  CEPUB_View* view = record ? record->view.get() : nullptr;
  return view ? view->GetFirstVisiblePage() : -1;
}

CKL_FloatRect CEPUB_ViewService::GetVisiblePageArea(int32_t page) {
  CEPUB_DocManager* books = Books();
  EPUB_BookRecord* record = books ? books->GetCurrentRecord() : nullptr;
  return record && record->view ? record->view->GetVisiblePageArea(page) : CKL_FloatRect();
}

void CEPUB_ViewService::CenterPagePoint(int32_t page, float x, float y) {
  CEPUB_DocManager* books = Books();
  EPUB_BookRecord* record = books ? books->GetCurrentRecord() : nullptr;
  if (record && record->view) record->view->CenterPagePoint(page, x, y);
}
