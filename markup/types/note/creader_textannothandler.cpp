#include "markup/types/note/creader_textannothandler.h"

#include <algorithm>
#include <cmath>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_datetime.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/types/note/creader_textannot.h"
#include "markup/types/note/creader_textannotmodule.h"
#include "markup/types/note/creader_textannotundoitem.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_page.h"
#include "platform/win/win_input.h"

namespace textannot_handler {

constexpr int32_t kNoteHoverCursor = 1;
constexpr int32_t kNoteViewMargin = 5;

CReader_TextAnnot* AsNote(CReader_Annot* annot) { return dynamic_cast<CReader_TextAnnot*>(annot); }

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

CKL_FloatRect Normalized(CKL_FloatRect rect) {
  rect.Normalize();
  return rect;
}

// The device rectangle grown by the margin, in page space.
CKL_FloatRect GrownToPage(CReader_PageView* page_view, const KL_RECT& rect, int32_t by) {
  CKL_FloatRect out(0, 0, 0, 0);
  const KL_RECT grown = Reader_GrowDeviceBox(rect, by);
  page_view->DeviceRectToPage(grown.left, grown.top, grown.right, grown.bottom, &out);
  out.Normalize();
  return out;
}

int32_t NoteHandlerPageRotate(CReader_Page* page) {
  CPDF_Dictionary* dict = page ? page->GetPageDict() : nullptr;
  CPDF_Object* value = dict ? PDF_LookupInherited(dict, "Rotate") : nullptr;
  return value ? value->GetInteger() : 0;
}

CKL_WideString MoveCaption(IReader_App* app, CReader_TextAnnot* note) {
  CKL_WideString subject;
  note->GetSubject(subject);
  CKL_WideString caption;
  caption.Format(Reader_LoadNoteString(app, kNoteTextMove), static_cast<const char16_t*>(subject));
  return caption;
}

// Writes the new "Rect" and "M" (now) and draws the appearance again;
// answers the old "M" (now when it had none).
CKL_DateTime PlaceNote(CReader_TextAnnot* note, const CKL_FloatRect& next) {
  CKL_DateTime old_date;
  note->GetModifiedDate(old_date);
  note->SetRect(next);
  note->SetModifiedDate(CKL_DateTime());
  note->ResetAppearance();
  return old_date;
}

// The move's undo step ("Move '<subject>'"), and the change mark.
void RecordNoteMove(CReader_App* app, CReader_Page* page, CReader_TextAnnot* note,
                    const CKL_FloatRect& old, const CKL_FloatRect& next,
                    const CKL_DateTime& old_date) {
  CReader_Document* document = page->GetDocument();
  if (!document) return;
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app)) {
    CKL_DateTime new_date;
    note->GetModifiedDate(new_date);
    auto* item = new CReader_TextAnnotUndoItem(app, page, note, kNoteUndoMove);
    item->SetCaption(MoveCaption(app, note));
    item->SetRects(old, next);
    item->SetDates(old_date, new_date);
    undo->AddItem(document, item, 0);
  }
  document->SetChangeMark();
}

}  // namespace textannot_handler

using namespace textannot_handler;

CReader_TextAnnotHandler::CReader_TextAnnotHandler(CReader_App* app) : CReader_MarkupHandler(app) {}

CReader_TextAnnotHandler::~CReader_TextAnnotHandler() = default;

int32_t CReader_TextAnnotHandler::CanHandle(CReader_Annot* /*annot*/) {
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  return name == "TextAnnot Tool" || name == "Hand" || name == "Annot" ? 1 : 0;
}

CReader_Annot* CReader_TextAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new CReader_TextAnnot(core, page) : nullptr;
}

int32_t CReader_TextAnnotHandler::OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t /*flags*/, const POINT& /*point*/) {
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  if (!markup) return 1;
  CReader_MarkupAnnot* target = markup;
  if (CPDF_Dictionary* dict = markup->GetAnnotDict(); dict && dict->GetString("RT") == "Group")
    if (CReader_MarkupAnnot* head = markup->GetGroupHead()) target = head;
  CReader_MarkupPopup* popup = target->GetPopup(false);
  if (!popup) {
    // A note read without a popup gets one, filled before it is shown.
    popup = target->GetPopup(true);
    if (!popup) return 1;
    popup->UpdateWnd(nullptr);
    popup->SetWndIcon(target->GetIconIndex(), nullptr);
  }
  if (popup->GetWndValue(nullptr)) {
    popup->SetOpen(false);
    popup->ShowWnd(false, nullptr);
    popup->ShowWndConnector(false, nullptr);
    return 1;
  }
  popup->SetOpen(true);
  popup->ShowWnd(true, nullptr);
  popup->ShowWndConnector(false, nullptr);
  popup->ShowWndConnector(true, page_view);
  if (CReader_PopupWndController* window = popup->GetWnd(page_view))
    popup->FocusWndItem(window->GetOwnItem(), page_view);
  return 1;
}

int32_t CReader_TextAnnotHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp());
  if (HCURSOR cursor = manager ? manager->GetCursor(kNoteHoverCursor) : nullptr)
    if (GetCursor() != cursor) SetCursor(cursor);
  return CReader_MarkupHandler::OnMouseMove(page_view, annot, flags, point);
}

bool CReader_TextAnnotHandler::GetOpaqueBox(CReader_PageView* /*page_view*/, CReader_Annot* annot,
                                            const CKL_Matrix& matrix, KL_RECT& opaque) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CKL_FloatRect box;
  if (!core || !core->GetOpaqueBox(matrix, 0, &box)) return false;
  // Only whole pixels with one to spare on each side: the rasteriser's
  // antialiased edge and its rounding stay clear of them.
  static constexpr double kLimit = 1 << 30;
  auto inward = [](double low, double high, int32_t& first, int32_t& end) {
    first = static_cast<int32_t>(std::clamp(std::ceil(low + 1), -kLimit, kLimit));
    end = static_cast<int32_t>(std::clamp(std::floor(high - 1), -kLimit, kLimit));
  };
  KL_RECT inner{};
  inward(box.left, box.right, inner.left, inner.right);
  inward(box.bottom, box.top, inner.top, inner.bottom);
  opaque = inner.left < inner.right && inner.top < inner.bottom ? inner : KL_RECT{0, 0, 0, 0};
  return true;
}

void CReader_TextAnnotHandler::OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_MarkupHandler::OnPageVisible(page_view, annot);
  if (CReader_TextAnnot* note = AsNote(annot))
    if (CReader_MarkupPopup* popup = note->GetPopupPart())
      popup->SetWndIcon(note->GetIconIndex(), nullptr);
}

int32_t CReader_TextAnnotHandler::SupportsMenuGroup(const CKL_ByteString& /*kind*/, int32_t group) {
  return group == kAnnotMenuSize ? 0 : 1;
}

CKL_WideString CReader_TextAnnotHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  CKL_WideString title = Reader_LoadNoteString(GetApp(), kNoteTextSubject);
  title += u" ";
  title += Reader_LoadNoteString(GetApp(), kNoteTextProperties);
  return title;
}

void CReader_TextAnnotHandler::AdjustPasted(CReader_Annot* annot, const CKL_FloatRect& /*rect*/) {
  CReader_TextAnnot* note = AsNote(annot);
  if (!note) return;
  if (CReader_MarkupPopup* popup = note->GetPopup(true))
    popup->SetWndIcon(note->GetIconIndex(), nullptr);
}

void CReader_TextAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                       const KL_RECT& old_rect, const KL_RECT& new_rect) {
  MoveNote(page_view, annot, old_rect, new_rect);
}

void CReader_TextAnnotHandler::MoveNote(CReader_PageView* page_view, CReader_Annot* annot,
                                        const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_TextAnnot* note = AsNote(annot);
  CReader_Page* page = note ? note->GetOwnerPage() : nullptr;
  if (!note || !page || !page_view) return;
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp()))
    manager->ClearDragOutline();
  // The framework drags the view box, 5 pixels beyond "Rect": "Rect" moves
  // by the drag's offset in page space, so the note keeps its size.
  float old_x = 0, old_y = 0, new_x = 0, new_y = 0;
  page_view->DeviceToPage(old_rect.left, old_rect.top, &old_x, &old_y);
  page_view->DeviceToPage(new_rect.left, new_rect.top, &new_x, &new_y);
  const CKL_FloatRect old = Normalized(note->GetRect());
  CKL_FloatRect next = old;
  next.left += new_x - old_x;
  next.right += new_x - old_x;
  next.bottom += new_y - old_y;
  next.top += new_y - old_y;

  const CKL_DateTime old_date = PlaceNote(note, next);

  CReader_Document* document = page->GetDocument();
  if (CReader_MarkupPopup* popup = note->GetPopup(true)) {
    popup->RefreshWndDate(page_view);
    popup->SetWndAnchor(
        CKL_PointF{(next.left + next.right) * 0.5f, (next.bottom + next.top) * 0.5f}, nullptr);
    // The connector belongs to the group's head, or else to the focus.
    const bool grouped = note->IsGroupMember() || note->IsGroupHead();
    const bool leading =
        grouped ? !note->IsGroupMember() : document && document->GetFocusAnnot() == note;
    if (!leading)
      popup->ShowWndConnector(false, nullptr);
    else if (popup->GetWndValue(nullptr))
      popup->ShowWndConnector(true, page_view);
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(GetApp())) panel->UpdateAnnot(note, 1);
  Reader_RefreshPropertyBox(GetApp());
  page->InvalidateAnnot(nullptr, note);
  page->InvalidateRects(nullptr, {GrownToPage(page_view, old_rect, 0)});

  RecordNoteMove(GetApp(), page, note, old, next, old_date);
}

void CReader_TextAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                            const CKL_FloatRect& rect, int32_t /*code*/) {
  CReader_TextAnnot* note = AsNote(annot);
  CReader_Page* page = note ? note->GetOwnerPage() : nullptr;
  if (!note || !page) return;
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp()))
    manager->ClearDragOutline();
  const KL_RECT old_box = page_view ? GetViewBBox(page_view, note) : KL_RECT{0, 0, 0, 0};
  const CKL_FloatRect old = Normalized(note->GetRect());
  const CKL_FloatRect next = Normalized(rect);
  const CKL_DateTime old_date = PlaceNote(note, next);
  if (CReader_MarkupPopup* popup = note->GetPopup(true)) {
    if (page_view) popup->RefreshWndDate(page_view);
    popup->UpdateWnd(nullptr);
    popup->SetWndAnchor(note->GetAnchorPoint(), nullptr);
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(GetApp())) panel->UpdateAnnot(note, 1);
  page->InvalidateAnnot(nullptr, note);
  if (page_view) page->InvalidateRects(nullptr, {GrownToPage(page_view, old_box, 0)});
  RecordNoteMove(GetApp(), page, note, old, next, old_date);
}

void CReader_TextAnnotHandler::MoveNoteToPage(CReader_PageView* source, CReader_PageView* target,
                                              CReader_Annot* annot, const KL_RECT& old_rect,
                                              const KL_RECT& new_rect) {
  CReader_TextAnnot* note = AsNote(annot);
  CReader_Page* from = source ? source->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!note || !from || !to || from == to) return;
  bool had_popup = false;
  CKL_FloatRect old_popup_rect;
  if (CReader_MarkupPopup* popup = note->GetPopupPart()) {
    had_popup = true;
    old_popup_rect = popup->GetRect();
  }
  const CKL_FloatRect old = Normalized(note->GetRect());
  CKL_DateTime old_date;
  note->GetModifiedDate(old_date);
  const int32_t a = NoteHandlerPageRotate(from);
  const int32_t b = NoteHandlerPageRotate(to);
  int32_t r = 0;
  if (!note->GetRotate(r)) r = 0;
  int32_t turned = (r - a + b) % 360;
  if (turned < 0) turned += 360;

  MoveAnnotToPage(source, target, note, old_rect, new_rect);
  if (note->GetOwnerPage() != to) return;
  // The base wrote the same rotation; it is kept here for the undo step.
  note->SetRotate(turned);
  // The dropped box is rounded to pixels: the note keeps its size about
  // the box's centre.
  const CKL_FloatRect dropped = Normalized(note->GetRect());
  const float centre_x = (dropped.left + dropped.right) * 0.5f;
  const float centre_y = (dropped.bottom + dropped.top) * 0.5f;
  const float half_width = (old.right - old.left) * 0.5f;
  const float half_height = (old.top - old.bottom) * 0.5f;
  const CKL_FloatRect next(centre_x - half_width, centre_x + half_width, centre_y - half_height,
                           centre_y + half_height);
  note->SetRect(next);
  const CKL_DateTime new_date;
  note->SetModifiedDate(new_date);
  note->ResetAppearance();
  CReader_MarkupPopup* popup = note->GetPopup(true);
  if (popup) {
    popup->SetWndAnchor(note->GetAnchorPoint(), nullptr);
    popup->SetWndIcon(note->GetIconIndex(), nullptr);
    // A popup that stayed on its page (another comment's) keeps its "P".
    if (to->FindAnnotByDict(popup->GetPopupDict()))
      Reader_SetNotePopupPage(popup->GetPopupDict(), to);
  }

  CReader_Document* document = from->GetDocument();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(GetApp()); undo && document) {
    auto* item = new CReader_TextAnnotUndoItem(GetApp(), from, note, kNoteUndoMoveToPage);
    item->SetCaption(MoveCaption(GetApp(), note));
    item->SetRects(old, next);
    item->SetDates(old_date, new_date);
    item->SetTarget(to, r, turned);
    if (had_popup && note->GetPopupPart())
      item->SetPopupRects(old_popup_rect, note->GetPopupPart()->GetRect());
    undo->AddItem(document, item, 0);
  }
}
