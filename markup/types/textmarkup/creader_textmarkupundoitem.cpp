#include "markup/types/textmarkup/creader_textmarkupundoitem.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"
#include "pdf/document/cpdf_dictionary.h"

namespace textmarkup_undo {

constexpr char16_t kNoSubject[] = u"Annotions";

// The markup object of the dictionary while the page still holds it.
CReader_MarkupAnnot* FindMarkup(CReader_Page* page, const CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  CReader_Annot* annot = page->FindAnnotByDict(dict);
  if (!annot || !page->ContainsAnnot(annot)) return nullptr;
  return dynamic_cast<CReader_MarkupAnnot*>(annot);
}

CKL_FloatRect GrownBy(CKL_FloatRect rect, float by) {
  rect.Normalize();
  return CKL_FloatRect(rect.left - by, rect.right + by, rect.bottom - by, rect.top + by);
}

void RegenerateUndone(CReader_MarkupAnnot* annot) {
  annot->ClearCachedAppearance();
  annot->ResetAppearance();
  annot->NotifyChanged();
}

void ShowPopupColor(CReader_MarkupAnnot* annot, uint32_t color) {
  CReader_MarkupPopup* popup = annot->GetPopup(false);
  if (popup) popup->SetWndColor(color, 0, nullptr);
}

}  // namespace textmarkup_undo

using namespace textmarkup_undo;

CKL_WideString Reader_MakeTextMarkupCaption(IReader_App* app, int32_t kind,
                                            CPDF_Dictionary* annot_dict) {
  const CKL_WideString name =
      annot_dict ? annot_dict->GetWideText("Subj") : CKL_WideString(kNoSubject);
  CKL_WideString caption;
  if (kind == kTextMarkupUndoCreated) {
    caption.Format(Reader_LoadModuleString(app, kTmTextCreate), static_cast<const char16_t*>(name));
  } else if (kind == kTextMarkupUndoColor || kind == kTextMarkupUndoOpacity) {
    const CKL_WideString what =
        Reader_LoadModuleString(app, kind == kTextMarkupUndoColor ? kTmTextColor : kTmTextOpacity);
    caption.Format(Reader_LoadModuleString(app, kTmTextChange), static_cast<const char16_t*>(name),
                   static_cast<const char16_t*>(what));
  }
  return caption;
}

CReader_TextMarkupUndoItem::CReader_TextMarkupUndoItem(IReader_App* app, CReader_MarkupAnnot* annot)
    : app_(app) {
  if (!annot) return;
  page_ = annot->GetOwnerPage();
  dict_ = annot->GetAnnotDict();
  popup_dict_ = annot->GetPopupDict();
}

void CReader_TextMarkupUndoItem::SetColors(uint32_t old_color, uint32_t new_color) {
  kind_ = kTextMarkupUndoColor;
  old_color_ = old_color;
  new_color_ = new_color;
}

void CReader_TextMarkupUndoItem::SetOpacities(int32_t old_opacity, int32_t new_opacity) {
  kind_ = kTextMarkupUndoOpacity;
  old_opacity_ = old_opacity;
  new_opacity_ = new_opacity;
}

void CReader_TextMarkupUndoItem::SetDates(const CKL_DateTime& old_date,
                                          const CKL_DateTime& new_date, bool had_date) {
  dates_ = true;
  old_date_ = old_date;
  new_date_ = new_date;
  had_date_ = had_date;
}

void CReader_TextMarkupUndoItem::Undo() {
  Apply(true);
  Reader_MarkPageChanged(page_);
}

void CReader_TextMarkupUndoItem::Redo() {
  Apply(false);
  Reader_MarkPageChanged(page_);
}

CKL_WideString CReader_TextMarkupUndoItem::GetCaption() {
  return Reader_MakeTextMarkupCaption(app_, kind_, dict_);
}

void CReader_TextMarkupUndoItem::Apply(bool undo) {
  if (!page_ || !dict_) return;
  if (kind_ == kTextMarkupUndoCreated) {
    ApplyCreated(undo);
    return;
  }
  CReader_MarkupAnnot* annot = FindMarkup(page_, dict_);
  if (!annot) return;
  if (kind_ == kTextMarkupUndoColor) {
    const uint32_t color = undo ? old_color_ : new_color_;
    annot->SetColor(color, 0);
    RegenerateUndone(annot);
    ShowPopupColor(annot, color);
  } else if (kind_ == kTextMarkupUndoOpacity) {
    annot->SetOpacity(undo ? old_opacity_ : new_opacity_);
    RegenerateUndone(annot);
  }
  if (!dates_) return;
  if (!undo)
    annot->SetModifiedDate(new_date_);
  else if (had_date_)
    annot->SetModifiedDate(old_date_);
  else
    annot->RemoveModifiedDate();
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(annot, 1);
}

void CReader_TextMarkupUndoItem::ApplyCreated(bool undo) {
  CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_);
  if (undo) {
    CReader_MarkupAnnot* annot = FindMarkup(page_, dict_);
    if (!annot) return;
    // The popup may have been made after the item (the markups get theirs
    // once the whole step is made).
    if (!popup_dict_) popup_dict_ = annot->GetPopupDict();
    list_visible_ = annot->IsVisible() ? 1 : 0;
    if (panel) panel->RemoveAnnot(annot, 1);
    const CKL_FloatRect rect = annot->GetRect();
    annot->DestroyPopup();
    page_->DeleteAnnot(annot);
    page_->InvalidateRects(nullptr, {GrownBy(rect, 5.0f)});
    return;
  }
  CReader_MarkupAnnot* annot = FindMarkup(page_, dict_);
  if (!annot) annot = dynamic_cast<CReader_MarkupAnnot*>(page_->AddAnnotFromDict(dict_, -1));
  if (!annot) return;
  CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_);
  const bool shown = services ? services->IsCommentShown(annot) : true;
  if (popup_dict_) {
    if (!page_->FindAnnotByDict(popup_dict_)) page_->AddAnnotFromDict(popup_dict_, -1);
    CReader_MarkupPopup* popup = annot->GetPopupPart();
    if (!popup) popup = annot->CreatePopupPart(popup_dict_);
    if (popup && popup->GetOpen() && shown) popup->ShowWnd(true, nullptr);
  }
  annot->NotifyChanged();
  if (panel) panel->AddAnnot(annot, 1, list_visible_ ? 0 : 1);
}

void Reader_JoinReplaceGroup(CReader_MarkupAnnot* strike_out, CReader_MarkupAnnot* caret) {
  if (!strike_out || !caret) return;
  strike_out->JoinGroup(caret);
  caret->RebuildRelations();
}

CReader_ReplaceUndoItem::CReader_ReplaceUndoItem(CReader_MarkupAnnot* caret) {
  if (!caret) return;
  page_ = caret->GetOwnerPage();
  caret_dict_ = caret->GetAnnotDict();
}

void CReader_ReplaceUndoItem::SetStrikeOut(CReader_MarkupAnnot* strike_out) {
  strike_dict_ = strike_out ? strike_out->GetAnnotDict() : nullptr;
}

void CReader_ReplaceUndoItem::Undo() {
  CReader_MarkupAnnot* strike = FindMarkup(page_, strike_dict_);
  if (!strike) return;
  strike->LeaveGroup();
  if (CReader_MarkupAnnot* caret = FindMarkup(page_, caret_dict_)) caret->RebuildRelations();
}

void CReader_ReplaceUndoItem::Redo() {
  Reader_JoinReplaceGroup(FindMarkup(page_, strike_dict_), FindMarkup(page_, caret_dict_));
}
