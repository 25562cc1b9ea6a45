#include "markup/types/note/creader_textannotundoitem.h"

#include <algorithm>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/types/note/creader_textannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

namespace textannot_undo {

// The note of the dictionary while the page still holds it.
CReader_TextAnnot* FindNote(CReader_Page* page, const CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  CReader_Annot* annot = page->FindAnnotByDict(dict);
  if (!annot || !page->ContainsAnnot(annot)) return nullptr;
  return dynamic_cast<CReader_TextAnnot*>(annot);
}

CKL_FloatRect Union(CKL_FloatRect a, CKL_FloatRect b) {
  a.Normalize();
  b.Normalize();
  return CKL_FloatRect(std::min(a.left, b.left), std::max(a.right, b.right),
                       std::min(a.bottom, b.bottom), std::max(a.top, b.top));
}

void Regenerate(CReader_TextAnnot* note) {
  note->ClearCachedAppearance();
  note->ResetAppearance();
}

}  // namespace textannot_undo

using namespace textannot_undo;

void Reader_SetNotePopupPage(CPDF_Dictionary* popup_dict, CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* page_dict = page ? page->GetPageDict() : nullptr;
  if (!popup_dict || !core || !page_dict || !page_dict->GetObjNum()) return;
  popup_dict->PutReference("P", core->GetObjectTable(), page_dict->GetObjNum());
}

CReader_TextAnnotUndoItem::CReader_TextAnnotUndoItem(IReader_App* app, CReader_Page* page,
                                                     CReader_MarkupAnnot* note, int32_t kind)
    : app_(app), page_(page), kind_(kind) {
  if (!note) return;
  dict_ = note->GetAnnotDict();
  popup_dict_ = note->GetPopupDict();
}

void CReader_TextAnnotUndoItem::SetIcons(int32_t old_icon, int32_t new_icon) {
  icons_.Set(old_icon, new_icon);
}

void CReader_TextAnnotUndoItem::SetRects(const CKL_FloatRect& old_rect,
                                         const CKL_FloatRect& new_rect) {
  rects_.Set(old_rect, new_rect);
}

void CReader_TextAnnotUndoItem::SetDates(const CKL_DateTime& old_date,
                                         const CKL_DateTime& new_date) {
  dates_.Set(old_date, new_date);
}

void CReader_TextAnnotUndoItem::SetTarget(CReader_Page* target, int32_t old_rotate,
                                          int32_t new_rotate) {
  target_ = target;
  rotations_.Set(old_rotate, new_rotate);
}

void CReader_TextAnnotUndoItem::SetPopupRects(const CKL_FloatRect& old_rect,
                                              const CKL_FloatRect& new_rect) {
  has_popup_rect_ = true;
  popup_rects_.Set(old_rect, new_rect);
}

void CReader_TextAnnotUndoItem::Undo() {
  switch (kind_) {
    case kNoteUndoCreate:
      UndoCreate();
      break;
    case kNoteUndoMove:
      ApplyMove(true);
      break;
    case kNoteUndoMoveToPage:
      ApplyMoveToPage(true);
      break;
    case kNoteUndoIcon:
      ApplyIcon(true);
      break;
    default:
      break;
  }
}

void CReader_TextAnnotUndoItem::Redo() {
  switch (kind_) {
    case kNoteUndoCreate:
      RedoCreate();
      break;
    case kNoteUndoMove:
      ApplyMove(false);
      break;
    case kNoteUndoMoveToPage:
      ApplyMoveToPage(false);
      break;
    case kNoteUndoIcon:
      ApplyIcon(false);
      break;
    default:
      break;
  }
}

void CReader_TextAnnotUndoItem::UndoCreate() {
  CReader_TextAnnot* note = FindNote(page_, dict_);
  if (!note) return;
  // The popup may have been made after the item.
  if (!popup_dict_) popup_dict_ = note->GetPopupDict();
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->RemoveAnnot(note, 1);
  Reader_RefreshPropertyBox(app_);
  CKL_FloatRect rect = note->GetRect();
  rect.Normalize();
  // The popup annotation leaves with its note, so that no orphan popup is
  // saved; redo brings both back.
  note->DestroyPopup();
  page_->DeleteAnnot(note);
  page_->InvalidateRects(nullptr, {rect});
  Reader_MarkPageChanged(page_);
}

void CReader_TextAnnotUndoItem::RedoCreate() {
  if (!page_ || !dict_) return;
  CReader_TextAnnot* note = FindNote(page_, dict_);
  if (!note) note = dynamic_cast<CReader_TextAnnot*>(page_->AddAnnotFromDict(dict_, -1));
  if (!note) return;
  CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_);
  const bool shown = services ? services->IsCommentShown(note) : true;
  note->SetModifiedDate(dates_.new_value);
  if (popup_dict_) {
    if (!page_->FindAnnotByDict(popup_dict_)) page_->AddAnnotFromDict(popup_dict_, -1);
    if (CReader_MarkupPopup* popup = note->CreatePopupPart(popup_dict_)) {
      popup->UpdateWnd(nullptr);
      if (popup->GetOpen() && shown) popup->ShowWnd(true, nullptr);
      popup->SetWndIcon(note->GetIconIndex(), nullptr);
    }
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
    panel->AddAnnot(note, 1, shown ? 1 : 0);
  Reader_RefreshPropertyBox(app_);
  page_->InvalidateAnnot(nullptr, note);
  Reader_MarkPageChanged(page_);
}

void CReader_TextAnnotUndoItem::ApplyMove(bool undo) {
  CReader_TextAnnot* note = FindNote(page_, dict_);
  if (!note) return;
  note->SetRect(rects_.For(undo));
  note->SetModifiedDate(dates_.For(undo));
  Regenerate(note);
  if (CReader_MarkupPopup* popup = note->GetPopup(true))
    popup->SetWndAnchor(note->GetAnchorPoint(), nullptr);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(note, 1);
  Reader_RefreshPropertyBox(app_);
  if (!undo) page_->InvalidateAnnot(nullptr, note);
  page_->InvalidateRects(nullptr, {Union(rects_.old_value, rects_.new_value)});
  Reader_MarkPageChanged(page_);
}

void CReader_TextAnnotUndoItem::ApplyMoveToPage(bool undo) {
  if (!target_ || !page_ || !dict_) return;
  CReader_Page* from = undo ? target_ : page_;
  CReader_Page* to = undo ? page_ : target_;
  CReader_TextAnnot* note = FindNote(from, dict_);
  if (!note) return;
  if (!from->MoveAnnotToPage(to, note)) return;
  note->MoveToPage(from, to);
  note->SetModifiedDate(dates_.For(undo));
  note->SetRect(rects_.For(undo));
  note->SetRotate(rotations_.For(undo));
  Regenerate(note);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(note, 1);
  Reader_RefreshPropertyBox(app_);
  if (popup_dict_) {
    if (CReader_Annot* popup_annot = from->FindAnnotByDict(popup_dict_))
      from->MoveAnnotToPage(to, popup_annot);
    else if (!to->FindAnnotByDict(popup_dict_))
      Reader_AddMovedPopup(to, popup_dict_);
    Reader_SetNotePopupPage(popup_dict_, to);
    if (CReader_MarkupPopup* popup = note->CreatePopupPart(popup_dict_)) {
      popup->UpdateWnd(nullptr);
      if (has_popup_rect_) {
        popup->SetRect(popup_rects_.For(undo));
        popup->SetWndRect(popup->GetRect(), nullptr);
        if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_))
          host->ReplaceReplyItems(note);
      }
      popup->SetWndAnchor(note->GetAnchorPoint(), nullptr);
      CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_);
      const bool shown = services ? services->IsCommentShown(note) : true;
      if (popup->GetOpen() && shown) popup->ShowWnd(true, nullptr);
    }
  } else if (CReader_MarkupPopup* part = note->GetPopupPart(); part && part->GetPopupDict()) {
    // The note names a popup that stays where it is (another comment's):
    // only the part follows the note to its page.
    note->CreatePopupPart(part->GetPopupDict());
  }
  // The page left loses the note's picture; the page reached shows it.
  from->InvalidateRects(nullptr, {Union(rects_.old_value, rects_.new_value)});
  to->InvalidateAnnot(nullptr, note);
  Reader_MarkPageChanged(to);
}

void CReader_TextAnnotUndoItem::ApplyIcon(bool undo) {
  CReader_TextAnnot* note = FindNote(page_, dict_);
  if (!note) return;
  const int32_t icon = icons_.For(undo);
  CKL_FloatRect rect = note->GetRect();
  rect.Normalize();
  note->SetIconIndex(icon);
  note->SetModifiedDate(dates_.For(undo));
  Regenerate(note);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(note, 1);
  Reader_RefreshPropertyBox(app_);
  if (CReader_MarkupPopup* popup = note->GetPopup(true)) popup->SetWndIcon(icon, nullptr);
  if (undo)
    page_->InvalidateRects(nullptr, {rect});
  else
    page_->InvalidateAnnot(nullptr, note);
  Reader_MarkPageChanged(page_);
}
