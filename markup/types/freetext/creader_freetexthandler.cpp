#include "markup/types/freetext/creader_freetexthandler.h"

#include <cmath>
#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/freetext/creader_freetextselecthandler.h"
#include "markup/types/freetext/creader_freetextundo.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "platform/win/win_input.h"

namespace freetext_handler {

// The editors' order: the intent codes.
constexpr int32_t kEditorCount = 3;
// The cursor the handler manager shows over free text annotations.
constexpr int32_t kAnnotCursorKind = 1;

CReader_FreeTextAnnot* AsFreeText(CReader_Annot* annot) {
  return dynamic_cast<CReader_FreeTextAnnot*>(annot);
}

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

// The intent a kind name (the annotation's tool name) stands for; -1 for
// another name.
int32_t IntentOfKind(const CKL_ByteString& kind) {
  if (kind == "TextBox") return kFreeTextBox;
  if (kind == "TypeWriter") return kFreeTextTypewriter;
  if (kind == "CallOut") return kFreeTextCallout;
  return -1;
}

KL_RECT Grown(KL_RECT rect, int32_t by) { return Reader_GrowDeviceBox(rect, by); }

void Invalidate(CReader_PageView* page_view, const KL_RECT& rect) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (window) window->InvalidateRect(Grown(rect, 1), 0);
}

bool SameSize(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  return std::fabs((a.right - a.left) - (b.right - b.left)) < 0.0001f &&
         std::fabs((a.top - a.bottom) - (b.top - b.bottom)) < 0.0001f;
}

CKL_FloatRect Normalized(CKL_FloatRect rect) {
  rect.Normalize();
  return rect;
}

void FollowAnchor(CReader_FreeTextAnnot* annot) {
  if (CReader_MarkupPopup* popup = annot->GetPopup(false))
    popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
}

}  // namespace freetext_handler

using namespace freetext_handler;

bool Reader_IsFreeTextSizeCommand(int32_t code) {
  // Code 16 is the resize by keyboard of callers that number it apart from
  // the three size commands.
  constexpr int32_t kKeyboardResize = 16;
  return code == kAnnotRectSizeHeight || code == kAnnotRectSizeWidth ||
         code == kAnnotRectSizeBoth || code == kKeyboardResize;
}

// What a geometry operation remembers from before its change.
struct CReader_FreeTextAnnotHandler::Change {
  CReader_FreeTextGeometry before;
  KL_RECT old_box{};
  CReader_Page* page = nullptr;
};

CReader_FreeTextAnnotHandler::CReader_FreeTextAnnotHandler(CReader_App* app,
                                                           CReader_FreeTextModule* module)
    : CReader_MarkupHandler(app), module_(module) {
  editors_[kFreeTextTypewriter].reset(new (std::nothrow)
                                          CReader_TypewriterSelectHandler(app, module));
  editors_[kFreeTextBox].reset(new (std::nothrow) CReader_TextboxSelectHandler(app, module));
  editors_[kFreeTextCallout].reset(new (std::nothrow) CReader_CalloutSelectHandler(app, module));
  if (!app) return;
  for (int32_t intent : {kFreeTextTypewriter, kFreeTextBox, kFreeTextCallout})
    if (editors_[intent]) app->RegisterSelectionHandler(editors_[intent].get());
}

CReader_FreeTextAnnotHandler::~CReader_FreeTextAnnotHandler() {
  if (CReader_App* app = GetApp())
    for (auto& editor : editors_)
      if (editor) app->UnregisterSelectionHandler(editor.get());
}

CReader_FreeTextSelectHandler* CReader_FreeTextAnnotHandler::GetEditor(int32_t intent) const {
  return intent >= 0 && intent < kEditorCount ? editors_[intent].get() : nullptr;
}

CReader_FreeTextSelectHandler* CReader_FreeTextAnnotHandler::EditorOf(CReader_Annot* annot) const {
  CReader_FreeTextAnnot* free_text = AsFreeText(annot);
  return free_text ? GetEditor(free_text->GetIntentCode()) : nullptr;
}

CReader_FreeTextSelectHandler* CReader_FreeTextAnnotHandler::EditingEditor(
    CReader_Annot* annot) const {
  CReader_FreeTextSelectHandler* editor = EditorOf(annot);
  return editor && editor->IsEditing(annot) ? editor : nullptr;
}

void CReader_FreeTextAnnotHandler::EndEditorSelection(CReader_Annot* annot) {
  CReader_Document* document = DocumentOf(annot);
  if (!document) return;
  CKL_ByteString current;
  document->GetSelectionName(current);
  if (Reader_IsFreeTextSelectName(current)) document->ClearSelection(1);
}

int32_t CReader_FreeTextAnnotHandler::CanHandle(CReader_Annot* annot) {
  CReader_FreeTextAnnot* free_text = AsFreeText(annot);
  if (!free_text || free_text->HasKelstTag()) return 0;
  CReader_App* app = GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  if (name == "Hand" || name == "Annot") return 1;
  const int32_t intent = free_text->GetIntentCode();
  if (intent < kFreeTextBox || intent > kFreeTextCallout) return 0;
  return name == "Typewriter" || name == "Textbox" || name == "Callout" ? 1 : 0;
}

int32_t CReader_FreeTextAnnotHandler::IsSelectable(const CKL_ByteString& kind) {
  const int32_t intent = IntentOfKind(kind);
  if (intent < 0) return 1;
  CReader_FreeTextSelectHandler* editor = GetEditor(intent);
  return editor && editor->IsBusy() ? 0 : 1;
}

CReader_Annot* CReader_FreeTextAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                      CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  if (!core) return nullptr;
  return new (std::nothrow) CReader_FreeTextAnnot(core, page);
}

void CReader_FreeTextAnnotHandler::ReleaseAnnot(CReader_Annot* annot) { delete annot; }

KL_RECT CReader_FreeTextAnnotHandler::GetViewBBox(CReader_PageView* page_view,
                                                  CReader_Annot* annot) {
  CReader_FreeTextSelectHandler* editor = EditorOf(annot);
  return Grown(editor ? editor->GetDeviceRect(page_view, annot) : KL_RECT{0, 0, 0, 0}, 1);
}

int32_t CReader_FreeTextAnnotHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                              const POINT& point) {
  CReader_FreeTextAnnot* free_text = AsFreeText(annot);
  if (free_text && free_text->GetIntentCode() == kFreeTextCallout)
    if (CReader_FreeTextSelectHandler* editor = GetEditor(kFreeTextCallout))
      return editor->HitTest(page_view, annot, point);
  return CReader_MarkupHandler::HitTest(page_view, annot, point);
}

void CReader_FreeTextAnnotHandler::OnDraw(CReader_PageView* page_view, HDC /*dc*/,
                                          CReader_Annot* annot, CKL_RenderDevice* device,
                                          const CKL_Matrix& matrix, const KL_RECT& /*clip*/,
                                          uint32_t /*flags*/) {
  if (CReader_FreeTextSelectHandler* editor = EditorOf(annot))
    editor->Draw(page_view, annot, device, matrix);
}

void CReader_FreeTextAnnotHandler::InitFreeTextAnnot(CReader_Annot* annot) {
  CReader_FreeTextAnnot* free_text = AsFreeText(annot);
  if (free_text && !free_text->HasAppearance()) free_text->RegenerateAppearance(0);
  InitLoadedAnnot(annot);
}

void CReader_FreeTextAnnotHandler::OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) {
  if (CReader_FreeTextSelectHandler* editor = EditingEditor(annot)) {
    editor->OnMouseEnter(page_view, annot);
    return;
  }
  CReader_MarkupHandler::OnMouseEnter(page_view, annot);
}

void CReader_FreeTextAnnotHandler::OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) {
  if (CReader_FreeTextSelectHandler* editor = EditingEditor(annot))
    editor->OnMouseExit(page_view, annot);
  CReader_MarkupHandler::OnMouseExit(page_view, annot);
}

int32_t CReader_FreeTextAnnotHandler::OnLButtonDown(CReader_PageView* page_view,
                                                    CReader_Annot* annot, uint32_t flags,
                                                    const POINT& point) {
  CReader_FreeTextSelectHandler* editor = EditorOf(annot);
  if (editor && editor->IsEditing(annot) && editor->OnLButtonDown(page_view, annot, flags, point))
    return 1;
  if (editor) editor->UpdateCursor(page_view, annot, point);
  EndEditorSelection(annot);
  return CReader_MarkupHandler::OnLButtonDown(page_view, annot, flags, point);
}

int32_t CReader_FreeTextAnnotHandler::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t flags, const POINT& point) {
  if (CReader_FreeTextSelectHandler* editor = EditingEditor(annot))
    return editor->OnLButtonUp(page_view, annot, flags, point);
  if (CReader_FreeTextSelectHandler* editor = EditorOf(annot))
    editor->UpdateCursor(page_view, annot, point);
  return 1;
}

int32_t CReader_FreeTextAnnotHandler::OnLButtonDblClk(CReader_PageView* page_view,
                                                      CReader_Annot* annot, uint32_t flags,
                                                      const POINT& point) {
  if (StartEditing(page_view, annot)) return 1;
  CReader_FreeTextSelectHandler* editor = EditorOf(annot);
  return editor ? editor->OnLButtonDblClk(page_view, annot, flags, point) : 0;
}

int32_t CReader_FreeTextAnnotHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t flags, const POINT& point) {
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp()))
    if (HCURSOR cursor = manager->GetCursor(kAnnotCursorKind); cursor && GetCursor() != cursor)
      SetCursor(cursor);
  if (CReader_FreeTextSelectHandler* editor = EditingEditor(annot))
    return editor->OnMouseMove(page_view, annot, flags, point);
  if (annot && annot->IsSelected())
    if (CReader_FreeTextSelectHandler* editor = EditorOf(annot))
      editor->UpdateCursor(page_view, annot, point);
  return CReader_MarkupHandler::OnMouseMove(page_view, annot, flags, point);
}

int32_t CReader_FreeTextAnnotHandler::OnRButtonDown(CReader_PageView* page_view,
                                                    CReader_Annot* annot, uint32_t flags,
                                                    const POINT& point) {
  if (CReader_FreeTextSelectHandler* editor = EditingEditor(annot))
    if (editor->OnRButtonDown(page_view, annot, flags, point)) return 1;
  EndEditorSelection(annot);
  return CReader_MarkupHandler::OnRButtonDown(page_view, annot, flags, point);
}

int32_t CReader_FreeTextAnnotHandler::OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t flags, const POINT& point) {
  if (CReader_FreeTextSelectHandler* editor = EditingEditor(annot))
    return editor->OnRButtonUp(page_view, annot, flags, point);
  return 1;
}

int32_t CReader_FreeTextAnnotHandler::OnRButtonDblClk(CReader_PageView* page_view,
                                                      CReader_Annot* annot, uint32_t flags,
                                                      const POINT& point) {
  if (CReader_FreeTextSelectHandler* editor = EditingEditor(annot))
    return editor->OnRButtonDblClk(page_view, annot, flags, point);
  return 1;
}

int32_t CReader_FreeTextAnnotHandler::OnEnterKey(CReader_PageView* page_view,
                                                 CReader_Annot* annot) {
  return StartEditing(page_view, annot) ? 1 : 0;
}

int32_t CReader_FreeTextAnnotHandler::OnKillFocus(CReader_Annot* annot) {
  CReader_MarkupHandler::OnKillFocus(annot);
  if (EditingEditor(annot))
    if (CReader_Document* document = DocumentOf(annot)) document->ClearSelection(1);
  return 1;
}

bool CReader_FreeTextAnnotHandler::StartEditing(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_Document* document = DocumentOf(annot);
  if (!document || !CanEdit(document, annot->GetSubtype())) return false;
  CReader_FreeTextSelectHandler* editor = EditorOf(annot);
  if (!editor || editor->IsEditing(annot) || !editor->CanEdit(annot)) return false;
  editor->BeginEdit(page_view, annot, 1, 1);
  return true;
}

int32_t CReader_FreeTextAnnotHandler::HitTestHandle(CReader_PageView* page_view,
                                                    CReader_Annot* annot, const POINT& point) {
  CReader_FreeTextSelectHandler* editor = EditorOf(annot);
  return editor ? editor->HandleAt(page_view, annot, point) : 0;
}

int32_t CReader_FreeTextAnnotHandler::OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                                               const KL_RECT& previous, const KL_RECT& next,
                                               int32_t first) {
  CReader_MarkupHandler::OnMoving(page_view, annot, previous, next, first);
  return 0;
}

void CReader_FreeTextAnnotHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* annot,
                                              int32_t mode, const POINT& down,
                                              const POINT& previous, const POINT& point,
                                              int32_t first) {
  if (CReader_FreeTextSelectHandler* editor = EditorOf(annot))
    editor->DragStep(page_view, annot, mode, down, previous, point, first);
}

void CReader_FreeTextAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                           const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_FreeTextAnnot* free_text = AsFreeText(annot);
  if (!page_view || !free_text) return;
  // The drag's offset, in page space, moves "Rect": the dragged box is the
  // view box, and its pixel rounding must not change the size.
  float old_x = 0, old_y = 0, new_x = 0, new_y = 0;
  page_view->DeviceToPage(old_rect.left, old_rect.top, &old_x, &old_y);
  page_view->DeviceToPage(new_rect.left, new_rect.top, &new_x, &new_y);
  CKL_FloatRect next = Normalized(free_text->GetRect());
  next.left += new_x - old_x;
  next.right += new_x - old_x;
  next.bottom += new_y - old_y;
  next.top += new_y - old_y;
  MoveResize(page_view, free_text, next);
}

void CReader_FreeTextAnnotHandler::OnResized(CReader_PageView* page_view, CReader_Annot* annot,
                                             int32_t mode, const POINT& down, const POINT& point) {
  if (CReader_FreeTextSelectHandler* editor = EditorOf(annot))
    editor->EndDrag(page_view, annot, mode, down, point);
}

void CReader_FreeTextAnnotHandler::OnMoveCancel(CReader_PageView* page_view, CReader_Annot* annot,
                                                const KL_RECT& rect, const KL_RECT& moved) {
  CReader_MarkupHandler::OnMoveCancel(page_view, annot, rect, moved);
}

void CReader_FreeTextAnnotHandler::OnResizeCancel(CReader_PageView* page_view, CReader_Annot* annot,
                                                  int32_t mode, const POINT& down,
                                                  const POINT& point) {
  if (CReader_FreeTextSelectHandler* editor = EditorOf(annot))
    editor->ClickHandle(page_view, annot, mode, down, point);
}

void CReader_FreeTextAnnotHandler::OnMovedToPage(CReader_PageView* page_view,
                                                 CReader_PageView* target, CReader_Annot* annot,
                                                 const KL_RECT& /*old_rect*/,
                                                 const KL_RECT& new_rect) {
  CReader_FreeTextAnnot* free_text = AsFreeText(annot);
  if (!free_text || !target) return;
  // The dragged box is the view box, one pixel beyond the annotation's.
  CKL_FloatRect next(0, 0, 0, 0);
  target->DeviceRectToPage(new_rect.left + 1, new_rect.top + 1, new_rect.right - 1,
                           new_rect.bottom - 1, &next);
  MoveAnnotToPage(page_view, target, free_text, Normalized(next));
}

int32_t CReader_FreeTextAnnotHandler::SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) {
  return group == kAnnotMenuSize && kind == "CallOut" ? 0 : 1;
}

CKL_WideString CReader_FreeTextAnnotHandler::GetKindTitle(const CKL_ByteString& kind) {
  CReader_App* app = GetApp();
  const CKL_WideString properties = Reader_LoadFreeTextString(app, kFtTextProperties);
  uint32_t id = 0;
  switch (IntentOfKind(kind)) {
    case kFreeTextTypewriter:
      id = kFtTextTypewriter;
      break;
    case kFreeTextBox:
      id = kFtTextTextbox;
      break;
    case kFreeTextCallout:
      id = kFtTextCallout;
      break;
    default:
      return properties;
  }
  CKL_WideString title = Reader_LoadFreeTextString(app, id);
  title += CKL_WideString(u" ");
  title += properties;
  return title;
}

// -- Geometry ---------------------------------------------------------------

void CReader_FreeTextAnnotHandler::Finish(Change& change, CReader_PageView* page_view,
                                          CReader_FreeTextAnnot* annot, int32_t kind) {
  annot->RegenerateAppearance(0);
  const CReader_FreeTextGeometry after = Reader_TakeFreeTextGeometry(annot);
  CReader_Page* target = annot->GetOwnerPage();
  CReader_Document* document = target ? target->GetDocument() : nullptr;
  if (document) document->SetChangeMark();
  CReader_UndoManager* undo = Reader_GetUndoManager(GetApp());
  if (undo && document && change.page) {
    if (auto* item = new (std::nothrow) CReader_FreeTextGeometryUndo(
            change.page, annot->GetAnnotDict(), change.before, after, target, kind))
      undo->AddItem(document, item, 0);
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(GetApp())) panel->UpdateAnnot(annot, 1);
  Invalidate(page_view, change.old_box);
  Invalidate(page_view, GetViewBBox(page_view, annot));
  CReader_PropertyBox* box = Reader_GetPropertyBox(GetApp());
  if (box && box->IsVisible()) box->Update(box->GetCurrentKind());
}

void CReader_FreeTextAnnotHandler::MoveResize(CReader_PageView* page_view,
                                              CReader_FreeTextAnnot* annot,
                                              const CKL_FloatRect& rect) {
  if (!page_view || !annot) return;
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp()))
    manager->ClearDragOutline();
  Change change{Reader_TakeFreeTextGeometry(annot), GetViewBBox(page_view, annot),
                annot->GetOwnerPage()};
  annot->SetModifiedDate(CKL_DateTime());
  const CKL_FloatRect old = Normalized(annot->GetRect());
  const CKL_FloatRect next = Normalized(rect);
  annot->SetRect(next);
  annot->TransformCallout(Reader_MarkupPageMatrix(0, 0, old, next), old, next);
  Finish(change, page_view, annot, kFreeTextGeometryMove);
  Reader_FollowPopupAfterMove(annot, page_view);
  if (CReader_Document* document = DocumentOf(annot))
    document->RepaintViews(page_view->GetDocView());
}

void CReader_FreeTextAnnotHandler::MoveAnnotToPage(CReader_PageView* source,
                                                   CReader_PageView* target,
                                                   CReader_FreeTextAnnot* annot,
                                                   const CKL_FloatRect& rect) {
  CReader_Page* from = source ? source->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!annot || !from || !to || from == to) return;
  Change change{Reader_TakeFreeTextGeometry(annot), GetViewBBox(source, annot), from};
  annot->SetModifiedDate(CKL_DateTime());
  const CKL_FloatRect old = Normalized(annot->GetRect());
  if (!from->MoveAnnotToPage(to, annot)) return;
  annot->MoveToPage(from, to);
  const CKL_FloatRect next = Normalized(rect);
  annot->SetRect(next);
  annot->TransformCallout(
      Reader_MarkupPageMatrix(Reader_GetPageRotate(from), Reader_GetPageRotate(to), old, next), old,
      next);
  Finish(change, target, annot, kFreeTextGeometryMove);
  Invalidate(source, change.old_box);
  if (CReader_Document* document = DocumentOf(annot)) {
    document->RepaintViews(target->GetDocView());
    if (source->GetDocView() != target->GetDocView()) document->RepaintViews(source->GetDocView());
  }
}

void CReader_FreeTextAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                                const CKL_FloatRect& rect, int32_t code) {
  CReader_FreeTextAnnot* free_text = AsFreeText(annot);
  if (!free_text) return;
  Change change{Reader_TakeFreeTextGeometry(free_text), GetViewBBox(page_view, annot),
                free_text->GetOwnerPage()};
  free_text->SetModifiedDate(CKL_DateTime());
  const CKL_FloatRect old = Normalized(free_text->GetRect());
  const CKL_FloatRect next = Normalized(rect);
  free_text->SetRect(next);
  free_text->TransformCallout(Reader_MarkupPageMatrix(0, 0, old, next), old, next);
  Finish(change, page_view, free_text,
         Reader_IsFreeTextSizeCommand(code) ? kFreeTextGeometryChange : kFreeTextGeometryMove);
  FollowAnchor(free_text);
}

void CReader_FreeTextAnnotHandler::SetAnnotRectEx(CReader_PageView* page_view, CReader_Annot* annot,
                                                  const CKL_FloatRect& rect, int32_t /*code*/) {
  if (CReader_FreeTextAnnot* free_text = AsFreeText(annot))
    SetInnerRect(page_view, free_text, rect);
}

void CReader_FreeTextAnnotHandler::SetInnerRect(CReader_PageView* page_view,
                                                CReader_FreeTextAnnot* annot,
                                                const CKL_FloatRect& text_box) {
  if (!annot) return;
  Change change{Reader_TakeFreeTextGeometry(annot), GetViewBBox(page_view, annot),
                annot->GetOwnerPage()};
  annot->SetModifiedDate(CKL_DateTime());
  const CKL_FloatRect box = Normalized(text_box);
  const CKL_FloatRect old = Normalized(annot->GetRect());
  const CKL_FloatRect full = Normalized(annot->GetFullRect(box, 0));
  annot->SetRect(full);
  if (annot->GetIntentCode() == kFreeTextCallout) {
    CKL_PointF knee, end;
    const CKL_PointF start = annot->GetCalloutStart();
    Reader_AttachCalloutLine(start, box, annot->GetCalloutMargin(), knee, end);
    annot->SetCalloutLine(start, knee, end);
  }
  annot->SetRD(Reader_GetFreeTextMargins(full, box));
  Finish(change, page_view, annot,
         SameSize(old, full) ? kFreeTextGeometryMove : kFreeTextGeometryChange);
  FollowAnchor(annot);
}
