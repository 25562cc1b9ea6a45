#include "tools/text/select/creader_textselectionhandler.h"

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "tools/text/select/creader_textselecttool.h"

namespace textselectionhandler {

constexpr uint32_t kHandlerCopyPermission = 16;

// The tool the selection data names, else the document's own.
CReader_TextSelectTool* ToolOf(IReader_Document* doc, void* data) {
  return data ? static_cast<CReader_TextSelectTool*>(data) : Reader_GetDocTextSelectTool(doc);
}

}  // namespace textselectionhandler

using namespace textselectionhandler;

void CReader_TextSelectionPainter::OnAfterPagePaint(CReader_DocView* view, HDC dc) {
  CReader_Document* document = view ? view->GetDocument() : nullptr;
  if (CReader_TextSelectTool* tool = document ? Reader_GetDocTextSelectTool(document) : nullptr)
    tool->PaintSelection(view, dc);
}

bool CReader_TextSelectionPainter::DrawsOnPagePaint(CReader_DocView* view) {
  CReader_Document* document = view ? view->GetDocument() : nullptr;
  CReader_TextSelectTool* tool = document ? Reader_GetDocTextSelectTool(document) : nullptr;
  return tool && !tool->GetSelectedPages().empty();
}

CReader_TextSelectionHandler::CReader_TextSelectionHandler(IReader_App* app)
    : app_(app), painter_(std::make_unique<CReader_TextSelectionPainter>()) {
  if (app_) app_->RegisterDocEventHandler(painter_.get());
}

CReader_TextSelectionHandler::~CReader_TextSelectionHandler() {
  if (app_) app_->UnregisterDocEventHandler(painter_.get());
}

int32_t CReader_TextSelectionHandler::CanSelectAll(IReader_Document* doc, void*) {
  return doc && doc->GetXFAKind() != 1 ? 1 : 0;
}

void CReader_TextSelectionHandler::SelectAll(IReader_Document* doc, void*) {
  if (CReader_TextSelectTool* tool = Reader_GetDocTextSelectTool(doc)) tool->SelectAll();
}

int32_t CReader_TextSelectionHandler::CanCopy(IReader_Document* doc, void* data) {
  CReader_TextSelectTool* tool = ToolOf(doc, data);
  return tool && tool->HasSelection() && doc->CheckPermission(kHandlerCopyPermission) ? 1 : 0;
}

void CReader_TextSelectionHandler::CopySelection(IReader_Document* doc, void* data) {
  CReader_TextSelectTool* tool = ToolOf(doc, data);
  if (!tool || !doc->CheckPermission(kHandlerCopyPermission)) return;
  const CKL_WideString text = tool->GetSelectedText();
  if (!text.IsEmpty()) tool->CopyText(text);
}

void CReader_TextSelectionHandler::OnDeselect(IReader_Document* doc, void* data, int32_t) {
  if (CReader_TextSelectTool* tool = ToolOf(doc, data)) tool->DeselectAll();
}

void CReader_TextSelectionHandler::NotifySelection(IReader_Document* doc, void* data) {
  CReader_TextSelectTool* tool = ToolOf(doc, data);
  auto* document = static_cast<CReader_Document*>(doc);
  if (!tool || !document) return;
  int32_t page_index = -1;
  CKL_FloatRect rect;
  if (!tool->GetFirstSelectedRect(page_index, rect)) return;
  CReader_PageView* pv = document->GetPageView(page_index);
  CKL_FloatRect visible;
  if (pv) pv->GetVisiblePageRect(&visible);
  const bool meets = pv && rect.left < visible.right && visible.left < rect.right &&
                     rect.bottom < visible.top && visible.bottom < rect.top;
  if (!meets)
    document->CenterPagePoint(page_index, (rect.left + rect.right) / 2,
                              (rect.bottom + rect.top) / 2);
}

void CReader_TextSelectionHandler::DeselectAll(IReader_Document* doc, void*) {
  if (CReader_TextSelectTool* tool = Reader_GetDocTextSelectTool(doc)) tool->DeselectAll();
}

int32_t CReader_TextSelectionHandler::CanDeselectAll(IReader_Document* doc, void* data) {
  return CanSelectAll(doc, data);
}
