#include "markup/drawing/tools/reader_inksupport.h"

#include <utility>
#include <vector>

#include "annot/annots/reader_devicebox.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_object.h"

namespace ink_support {

uint32_t InkColor(IReader_App* app) {
  return CReader_AnnotDefaults::GetColor(app ? app->GetSettingsStore() : nullptr,
                                         CKL_WideString(kReaderInkSection), 255);
}

int32_t InkThickness(IReader_App* app) {
  return CReader_AnnotDefaults::GetThickness(app ? app->GetSettingsStore() : nullptr,
                                             CKL_WideString(kReaderInkSection), 2);
}

int32_t InkOpacity(IReader_App* app) {
  return CReader_AnnotDefaults::GetOpacity(app ? app->GetSettingsStore() : nullptr,
                                           CKL_WideString(kReaderInkSection), 100);
}

CKL_WideString InkAuthor(IReader_App* app) {
  CKL_WideString fallback;
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app))
    comments->GetDefaultAuthor(fallback);
  return CReader_AnnotDefaults::GetAuthor(app ? app->GetSettingsStore() : nullptr,
                                          CKL_WideString(kReaderInkSection), fallback);
}

CKL_WideString InkText(IReader_App* app, const char16_t* name, const char16_t* fallback) {
  CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
  return store ? store->ReadString(kReaderInkSection, name, fallback) : CKL_WideString(fallback);
}

CPDF_Array* CopyInk(CReader_InkAnnot* ink) {
  const CPDF_Array* array = ink ? ink->GetInkListArray() : nullptr;
  CPDF_Object* copy = array ? array->Clone(true) : nullptr;
  CPDF_Array* result = copy ? copy->AsArray() : nullptr;
  if (copy && !result) copy->Release();
  return result ? result : CPDF_Array::Create();
}

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

CReader_UndoManager* UndoOf(IReader_App* app) { return app ? Reader_GetUndoManager(app) : nullptr; }

KL_RECT WindowRect(CReader_PageView* page_view, CReader_Annot* annot, int32_t margin) {
  KL_RECT out{0, 0, 0, 0};
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  if (!page_view || !base) return out;
  CKL_FloatRect rect = base->GetRect();
  rect.Normalize();
  return Reader_PageRectToDeviceBox(page_view, rect, margin);
}

void RepaintPageArea(CReader_Page* page, const CKL_FloatRect& rect, float margin) {
  if (!page) return;
  CKL_FloatRect grown = rect;
  grown.Normalize();
  grown = CKL_FloatRect(grown.left - margin, grown.right + margin, grown.bottom - margin,
                        grown.top + margin);
  page->InvalidateRects(nullptr, std::vector<CKL_FloatRect>{grown});
}

void RepaintAnnot(CReader_Annot* annot) {
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  if (base) RepaintPageArea(base->GetOwnerPage(), base->GetRect(), 5);
}

void RemoveQuietly(CReader_MarkupAnnot* annot) {
  if (annot) drawing_undo::Delete(annot->GetOwnerPage(), annot);
}

void InvalidateWindowRect(CReader_PageView* page_view, const KL_RECT& rect) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (window) window->InvalidateRect(rect, 1);
}

void ResetOpenDocuments(IReader_App* app) {
  drawing_tool_support::ResetOpenDocuments(app, "Ink", true);
}

int32_t ToolUsableOnActiveDocument(IReader_App* app) {
  constexpr uint32_t kModifyAnnots = 0x20;
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (!document) return 1;
  if (document->GetXFAKind() == 1) return 0;
  return (document->CheckPermission(kModifyAnnots) & kModifyAnnots) ? 1 : 0;
}

}  // namespace ink_support
