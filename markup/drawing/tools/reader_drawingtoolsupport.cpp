#include "markup/drawing/tools/reader_drawingtoolsupport.h"

#include <algorithm>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/undo/creader_undomanager.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "platform/win/win_window.h"

namespace drawing_tool_support {

bool InsideArea(const KL_RECT& area, const POINT& point) {
  return point.x >= area.left && point.x < area.right && point.y >= area.top &&
         point.y < area.bottom;
}

bool InsidePageArea(CReader_PageView* page_view, const POINT& point) {
  if (!page_view) return false;
  KL_RECT rect{0, 0, 0, 0};
  page_view->GetPageRect(&rect);
  return InsideArea(rect, point);
}

void SetClipChildren(CReader_PageView* page_view, bool on) {
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  if (!window) return;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(
      window, GWL_STYLE,
      on ? (style | WS_CLIPCHILDREN) : (style & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN)));
}

void ResetOpenDocuments(IReader_App* app, const char* subtype, bool repaint_views) {
  if (!app) return;
  for (int32_t i = 0; i < app->GetDocumentCount(); ++i) {
    IReader_Document* document = app->GetDocument(i);
    if (!document) continue;
    document->ClearAnnotSelection();
    document->SetFocusAnnot(nullptr);
    if (subtype) document->RepaintAnnotsOfType(subtype);
    if (repaint_views) document->RepaintViews(nullptr);
  }
}

CReader_SelectionHandler* AnnotationSelectionHandler(IReader_App* app) {
  return app ? app->FindSelectionHandler("Annotation") : nullptr;
}

CReader_InputHandler* AnnotationInputHandler(IReader_App* app) {
  return app ? app->FindInputHandler("Annotation") : nullptr;
}

void ShowMarquee(IReader_App* app, CReader_PageView* page_view, const KL_RECT& rect) {
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app)) {
    manager->ClearDragOutline();
    manager->SetDragRect(page_view, rect);
  }
}

void ClearMarquee(IReader_App* app) {
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app))
    manager->ClearDragOutline();
}

KL_RECT Grown(const KL_RECT& rect, int32_t by) { return Reader_GrowDeviceBox(rect, by); }

KL_RECT Spanned(const POINT& a, const POINT& b) {
  return KL_RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

KL_RECT BoxUnion(const KL_RECT& a, const KL_RECT& b) {
  return KL_RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

void ApplyStrokeDefaults(CReader_MarkupAnnot* annot, CReader_SettingsStore* store,
                         const CKL_WideString& section) {
  const uint32_t color = CReader_AnnotDefaults::GetColor(store, section, 0x0000FF);
  annot->SetColor(color, 0);
  if (CReader_AnnotDefaults::GetHasSetting(store, section))
    annot->SetInteriorColor(CReader_AnnotDefaults::GetFillColor(store, section, color), 0);
  annot->SetBorderWidth(CReader_AnnotDefaults::GetThickness(store, section, 2));
  annot->SetOpacity(CReader_AnnotDefaults::GetOpacity(store, section, 100));
}

void ApplyBorderStyle(CReader_MarkupAnnot* annot, CReader_SettingsStore* store,
                      const CKL_WideString& section, int32_t border) {
  annot->SetBorderStyle(border);
  if (border == kMarkupBorderDashed) {
    CReader_DashPattern dashes;
    CReader_AnnotDefaults::GetDashPattern(dashes, store, section, CReader_DashPattern());
    annot->SetDashPattern(dashes);
  }
}

void ApplyAuthorAndSubject(IReader_App* app, CReader_MarkupAnnot* annot,
                           CReader_SettingsStore* store, const CKL_WideString& section,
                           const CKL_WideString& subject, const CKL_DateTime& now) {
  CKL_WideString author;
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app))
    comments->GetDefaultAuthor(author);
  annot->SetTitle(CReader_AnnotDefaults::GetAuthor(store, section, author));
  annot->SetSubject(subject);
  annot->SetCreationDate(now);
}

CPDF_Dictionary* PlaceNewPopup(CReader_Page* page, CReader_MarkupAnnot* annot) {
  CReader_MarkupPopup* popup = annot->GetPopup(true);
  if (!popup) return nullptr;
  popup->UpdateWnd(nullptr);
  popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
  popup->PlaceDefault();
  CPDF_Dictionary* popup_dict = popup->GetPopupDict();
  if (popup_dict && !page->FindAnnotByDict(popup_dict)) page->AddAnnotFromDict(popup_dict, -1);
  return popup_dict;
}

void SelectCreated(CReader_Document* document, CReader_MarkupAnnot* annot) {
  document->SetChangeMark();
  document->ClearAnnotSelection();
  document->AddToSelection(annot);
  document->SetFocusAnnot(annot);
}

void RecordCreation(IReader_App* app, CReader_Document* document, CReader_Page* page,
                    CReader_MarkupAnnot* annot, const CKL_WideString& caption,
                    CPDF_Dictionary* popup_dict, const CKL_DateTime& created) {
  CReader_UndoManager* undo = ink_support::UndoOf(app);
  if (!undo) return;
  auto* item = new CReader_AnnotCreateUndoItem(page, annot->GetAnnotDict());
  item->caption = caption;
  item->popup_dict = popup_dict;
  item->created = created;
  undo->AddItem(document, item, 0);
}

}  // namespace drawing_tool_support
