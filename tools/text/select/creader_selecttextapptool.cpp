#include "tools/text/select/creader_selecttextapptool.h"

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"
#include "tools/text/select/creader_internetsearch.h"
#include "tools/text/select/creader_textselectionhandler.h"
#include "tools/text/select/creader_textselecttool.h"

CReader_SelectTextAppTool::CReader_SelectTextAppTool() = default;

CReader_SelectTextAppTool::~CReader_SelectTextAppTool() { OnShutdown(); }

void CReader_SelectTextAppTool::Attach(IReader_App* app) {
  app_ = app;
  if (handler_ || !app_) return;
  handler_ = std::make_unique<CReader_TextSelectionHandler>(app_);
  app_->RegisterSelectionHandler(handler_.get());
}

void CReader_SelectTextAppTool::OnShutdown() {
  if (!handler_) return;
  if (app_) app_->UnregisterSelectionHandler(handler_.get());
  handler_.reset();
}

CReader_SelectionHandler* CReader_SelectTextAppTool::GetSelectionHandler() {
  return handler_.get();
}

int32_t CReader_SelectTextAppTool::IsAvailable(IReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  return document && document->GetXFAKind() != 1 ? 1 : 0;
}

int32_t CReader_SelectTextAppTool::CornerOf(const POINT& down, const POINT& up) {
  if (down.x < up.x && down.y > up.y) return 1;
  if (down.x > up.x && down.y < up.y) return 2;
  if (down.x > up.x && down.y > up.y) return 3;
  return 0;
}

CReader_TextSelectTool* CReader_SelectTextAppTool::ToolOf(CReader_PageView* pv) {
  CReader_Page* page = pv ? pv->GetPage() : nullptr;
  return page ? Reader_GetDocTextSelectTool(page->GetDocument()) : nullptr;
}

CReader_PageView* CReader_SelectTextAppTool::PageViewAt(const POINT* point) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  return view && point ? view->GetPageViewAtPoint(point->x, point->y) : nullptr;
}

void CReader_SelectTextAppTool::Activate(intptr_t) { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }

void CReader_SelectTextAppTool::Deactivate() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (CReader_TextSelectTool* tool = Reader_GetDocTextSelectTool(document)) tool->DeselectAll();
}

int32_t CReader_SelectTextAppTool::OnKeyDown(uint32_t key, uint32_t) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_TextSelectTool* tool = Reader_GetDocTextSelectTool(document);
  return tool && tool->OnKeyDown(key, 0, 1) ? 1 : 0;
}

int32_t CReader_SelectTextAppTool::OnLButtonDown(CReader_PageView* pv, uint32_t,
                                                 const POINT* point) {
  if (!point) return 0;
  button_down_ = 1;
  if (CReader_TextSelectTool* tool = ToolOf(pv)) tool->OnLButtonDown(pv, point->x, point->y, 0);
  if (CReader_InternetSearch* search = Reader_GetInternetSearch(app_)) search->HideBar();
  down_ = *point;
  return 1;
}

int32_t CReader_SelectTextAppTool::OnLButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!point) return 0;
  button_down_ = 0;
  if (!pv) pv = PageViewAt(point);
  CReader_TextSelectTool* tool = ToolOf(pv);
  if (!tool) return 1;
  tool->OnLButtonUp(pv, point->x, point->y);
  const CKL_WideString text = tool->GetSelectedText();
  CReader_InternetSearch* search = Reader_GetInternetSearch(app_);
  if (!text.IsEmpty() && search)
    search->ShowBar(pv, text, point->x, point->y, CornerOf(down_, *point));
  return 1;
}

int32_t CReader_SelectTextAppTool::OnLButtonDblClk(CReader_PageView* pv, uint32_t,
                                                   const POINT* point) {
  if (CReader_TextSelectTool* tool = point ? ToolOf(pv) : nullptr)
    tool->OnLButtonDblClk(pv, point->x, point->y);
  return 1;
}

int32_t CReader_SelectTextAppTool::OnMouseMove(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!point) return 0;
  if (!pv) pv = PageViewAt(point);
  if (CReader_TextSelectTool* tool = ToolOf(pv)) tool->OnMouseMove(pv, point->x, point->y);
  return 1;
}

int32_t CReader_SelectTextAppTool::OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) {
  if (CReader_InternetSearch* search = Reader_GetInternetSearch(app_)) search->HideBar();
  return 1;
}

int32_t CReader_SelectTextAppTool::OnRButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (CReader_TextSelectTool* tool = point ? ToolOf(pv) : nullptr)
    tool->OnRButtonUp(pv, point->x, point->y);
  return 1;
}

int32_t CReader_SelectTextAppTool::OnMouseWheel(CReader_PageView* pv, uint32_t, int32_t,
                                                const POINT*) {
  CReader_TextSelectTool* tool = ToolOf(pv);
  return tool && tool->IsDraggingRect(0, 0, 0) ? 1 : 0;
}
