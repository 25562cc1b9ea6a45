#include "markup/types/freetext/creader_freetextundo.h"

#include <vector>

#include "annot/modules/creader_propertybox.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "pdf/document/cpdf_dictionary.h"

namespace freetext_undo {

struct PropertyRow {
  CReader_FreeTextProperty kind;
  uint32_t caption;
};
constexpr PropertyRow kPropertyRows[] = {
    {CReader_FreeTextProperty::kTyping, kFtTextTyping},
    {CReader_FreeTextProperty::kFont, kFtTextChangeFont},
    {CReader_FreeTextProperty::kFontSize, kFtTextChangeFontSize},
    {CReader_FreeTextProperty::kBorderColor, kFtTextChangeBorderColor},
    {CReader_FreeTextProperty::kTextColor, kFtTextChangeTextColor},
    {CReader_FreeTextProperty::kFillColor, kFtTextChangeFillColor},
    {CReader_FreeTextProperty::kAlignment, kFtTextChangeAlign},
    {CReader_FreeTextProperty::kCharSpace, kFtTextChangeCharSpace},
    {CReader_FreeTextProperty::kHorzScale, kFtTextChangeFontScale},
    {CReader_FreeTextProperty::kLineLeading, kFtTextChangeLineLeading},
};

CKL_FloatRect Grown(CKL_FloatRect rect, float by) {
  rect.Normalize();
  return CKL_FloatRect(rect.left - by, rect.right + by, rect.bottom - by, rect.top + by);
}

void Repaint(CReader_Page* page, const std::vector<CKL_FloatRect>& rects) {
  if (page && !rects.empty()) page->InvalidateRects(nullptr, rects);
}

bool CommentShown(IReader_App* app, CReader_Annot* annot) {
  CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app);
  return !comments || comments->IsCommentShown(annot);
}

// The panel entry, the popup's anchor and the property box follow the
// annotation's new state.
void AfterChange(IReader_App* app, CReader_FreeTextAnnot* annot) {
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(annot, 1);
  if (CReader_MarkupPopup* popup = annot->GetPopup(false))
    popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
  CReader_PropertyBox* box = Reader_GetPropertyBox(app);
  if (box && box->IsVisible()) box->Update(box->GetCurrentKind());
}

// Deselects the annotation for the change; true when it was selected.
bool Deselect(CReader_FreeTextAnnot* annot) {
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document || !annot->IsSelected()) return false;
  document->RemoveFromSelection(annot);
  return true;
}

void Reselect(CReader_FreeTextAnnot* annot, bool was_selected) {
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (document && was_selected) document->AddToSelection(annot);
}

}  // namespace freetext_undo

using namespace freetext_undo;

CReader_FreeTextGeometry Reader_TakeFreeTextGeometry(CReader_FreeTextAnnot* annot) {
  CReader_FreeTextGeometry g;
  if (!annot) return g;
  g.rect = annot->GetRect();
  g.has_rd = annot->HasRD();
  g.rd = annot->GetRD();
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  g.has_callout_line = dict && dict->GetArray("CL");
  g.start = annot->GetCalloutStart();
  g.has_knee = annot->HasCalloutKnee();
  g.knee = annot->GetCalloutKnee();
  g.end = annot->GetCalloutEnd();
  g.has_modified = dict && dict->HasKey("M");
  if (g.has_modified) g.modified = dict->GetString("M");
  return g;
}

void Reader_WriteFreeTextGeometry(CReader_FreeTextAnnot* annot, const CReader_FreeTextGeometry& g,
                                  bool write_rd, bool remove_missing_date) {
  CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
  if (!dict) return;
  annot->SetRect(g.rect);
  if (write_rd) {
    if (g.has_rd)
      annot->SetRD(g.rd);
    else
      dict->Remove("RD");
  }
  if (annot->GetIntentCode() == kFreeTextCallout) {
    if (!g.has_callout_line)
      dict->Remove("CL");
    else if (g.has_knee)
      annot->SetCalloutLine(g.start, g.knee, g.end);
    else
      annot->SetCalloutLine(g.start, g.end);
  }
  if (g.has_modified)
    dict->PutString("M", g.modified);
  else if (remove_missing_date)
    dict->Remove("M");
}

CKL_WideString Reader_GetFreeTextIntentTitle(IReader_App* app, const CPDF_Dictionary* dict) {
  switch (Reader_GetFreeTextIntent(dict)) {
    case kFreeTextTypewriter:
      return Reader_LoadFreeTextString(app, kFtTextTypewriter);
    case kFreeTextCallout:
      return Reader_LoadFreeTextString(app, kFtTextCallout);
    default:
      return Reader_LoadFreeTextString(app, kFtTextTextbox);
  }
}

// -- Base -------------------------------------------------------------------

CReader_FreeTextUndoItem::CReader_FreeTextUndoItem(CReader_Page* page, CPDF_Dictionary* dict)
    : page_(page), app_(nullptr), dict_(dict) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  app_ = document ? document->GetApp() : nullptr;
}

CReader_FreeTextUndoItem::~CReader_FreeTextUndoItem() = default;

CReader_FreeTextAnnot* CReader_FreeTextUndoItem::Find(CReader_Page* page) const {
  if (!page || !dict_) return nullptr;
  return dynamic_cast<CReader_FreeTextAnnot*>(page->FindAnnotByDict(dict_));
}

CKL_WideString CReader_FreeTextUndoItem::IntentCaption(uint32_t id) const {
  const CKL_WideString title = Reader_GetFreeTextIntentTitle(app_, dict_);
  CKL_WideString caption;
  caption.Format(Reader_LoadFreeTextString(app_, id), static_cast<const char16_t*>(title));
  return caption;
}

// -- Creation ---------------------------------------------------------------

CReader_FreeTextCreateUndo::CReader_FreeTextCreateUndo(CReader_Page* page, CPDF_Dictionary* dict,
                                                       CPDF_Dictionary* popup_dict)
    : CReader_FreeTextUndoItem(page, dict), popup_dict_(popup_dict) {}

CKL_WideString CReader_FreeTextCreateUndo::GetCaption() { return IntentCaption(kFtTextCreate); }

void CReader_FreeTextCreateUndo::Undo() {
  if (!page_) return;
  std::vector<CKL_FloatRect> rects;
  if (CReader_FreeTextAnnot* annot = Find(page_)) {
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->RemoveAnnot(annot, 1);
    const CKL_FloatRect rect = annot->GetRect();
    rects.push_back(Grown(rect, 1));
    rects.push_back(rect);
    if (CReader_Document* document = page_->GetDocument()) document->RemoveFromSelection(annot);
    // The popup part goes with the object; its annotation is removed below.
    if (annot->GetPopup(false)) {
      if (CReader_MarkupPopup* part = annot->GetPopupPart()) part->ForgetPopupDict();
      annot->DestroyPopup();
    }
    page_->RemoveAnnot(annot);
  }
  if (popup_dict_)
    if (CReader_Annot* popup = page_->FindAnnotByDict(popup_dict_)) page_->RemoveAnnot(popup);
  Repaint(page_, rects);
  Reader_MarkPageChanged(page_);
}

void CReader_FreeTextCreateUndo::Redo() {
  if (!page_ || !dict_) return;
  CReader_FreeTextAnnot* annot = Find(page_);
  if (!annot) annot = dynamic_cast<CReader_FreeTextAnnot*>(page_->AddAnnotFromDict(dict_, -1));
  if (!annot) return;
  page_->InvalidateAnnot(nullptr, annot);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
    panel->AddAnnot(annot, 1, CommentShown(app_, annot) ? 0 : 1);
  if (popup_dict_) {
    if (!page_->FindAnnotByDict(popup_dict_)) page_->AddAnnotFromDict(popup_dict_, -1);
    CReader_MarkupPopup* popup = annot->GetPopup(false);
    if (!popup || popup->GetPopupDict() != popup_dict_) popup = annot->CreatePopupPart(popup_dict_);
    if (popup) {
      popup->UpdateWnd(nullptr);
      popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
    }
  }
  Reader_MarkPageChanged(page_);
}

// -- Geometry ---------------------------------------------------------------

CReader_FreeTextGeometryUndo::CReader_FreeTextGeometryUndo(CReader_Page* page,
                                                           CPDF_Dictionary* dict,
                                                           const CReader_FreeTextGeometry& before,
                                                           const CReader_FreeTextGeometry& after,
                                                           CReader_Page* target, int32_t move)
    : CReader_FreeTextUndoItem(page, dict),
      before_(before),
      after_(after),
      target_(target ? target : page),
      move_(move) {}

CKL_WideString CReader_FreeTextGeometryUndo::GetCaption() {
  return IntentCaption(move_ ? kFtTextMove : kFtTextChange);
}

void CReader_FreeTextGeometryUndo::Undo() { Apply(true); }

void CReader_FreeTextGeometryUndo::Redo() { Apply(false); }

void CReader_FreeTextGeometryUndo::Apply(bool undo) {
  CReader_Page* from = undo ? target_ : page_;
  CReader_Page* to = undo ? page_ : target_;
  CReader_FreeTextAnnot* annot = Find(from);
  if (!annot) return;
  const bool was_selected = Deselect(annot);
  Reader_WriteFreeTextGeometry(annot, undo ? before_ : after_, true, undo);
  if (from != to && from->MoveAnnotToPage(to, annot)) annot->MoveToPage(from, to);
  annot->RegenerateAppearance(0);
  Reselect(annot, was_selected);
  Reader_MarkPageChanged(to);
  Repaint(page_, {Grown(before_.rect, 1)});
  Repaint(target_, {Grown(after_.rect, 1)});
  AfterChange(app_, annot);
}

// -- Properties -------------------------------------------------------------

CReader_FreeTextPropertyUndo::CReader_FreeTextPropertyUndo(
    CReader_Page* page, CPDF_Dictionary* dict, const CReader_FreeTextGeometry& before,
    const CReader_FreeTextGeometry& after, CReader_FreeTextProperty kind,
    const CReader_FreeTextPropertyValue& old_value, const CReader_FreeTextPropertyValue& new_value)
    : CReader_FreeTextUndoItem(page, dict),
      before_(before),
      after_(after),
      kind_(kind),
      old_value_(old_value),
      new_value_(new_value) {}

CKL_WideString CReader_FreeTextPropertyUndo::GetCaption() {
  for (const PropertyRow& row : kPropertyRows)
    if (row.kind == kind_) return Reader_LoadFreeTextString(app_, row.caption);
  return CKL_WideString();
}

void CReader_FreeTextPropertyUndo::Undo() { Apply(true); }

void CReader_FreeTextPropertyUndo::Redo() { Apply(false); }

void CReader_FreeTextPropertyUndo::ApplyValue(CReader_FreeTextAnnot* annot,
                                              const CReader_FreeTextPropertyValue& value) {
  switch (kind_) {
    case CReader_FreeTextProperty::kTyping:
      annot->SetContents(value.contents);
      break;
    case CReader_FreeTextProperty::kFont:
      annot->SetFont(value.name, annot->GetFontSize());
      break;
    case CReader_FreeTextProperty::kFontSize:
      annot->SetFont(annot->GetFontName(), value.number);
      break;
    case CReader_FreeTextProperty::kBorderColor:
      annot->SetBorderColor(value.color);
      break;
    case CReader_FreeTextProperty::kTextColor:
      annot->SetTextColor(value.color);
      break;
    case CReader_FreeTextProperty::kFillColor:
      if (value.present)
        annot->SetFillColor(value.color);
      else
        annot->RemoveFillColor();
      break;
    case CReader_FreeTextProperty::kAlignment:
      annot->SetQuadding(value.integer);
      break;
    case CReader_FreeTextProperty::kCharSpace:
      annot->SetCharSpace(value.number);
      break;
    case CReader_FreeTextProperty::kHorzScale:
      annot->SetHorzScale(value.integer);
      break;
    case CReader_FreeTextProperty::kLineLeading:
      annot->SetLineLeading(value.number);
      break;
  }
}

void CReader_FreeTextPropertyUndo::Apply(bool undo) {
  CReader_FreeTextAnnot* annot = Find(page_);
  if (!annot) return;
  const bool was_selected = Deselect(annot);
  const std::vector<CKL_FloatRect> rects{Grown(before_.rect, 1), Grown(after_.rect, 1)};
  ApplyValue(annot, undo ? old_value_ : new_value_);
  Reader_WriteFreeTextGeometry(annot, undo ? before_ : after_, true, undo);
  annot->RegenerateAppearance(0);
  Reselect(annot, was_selected);
  Reader_MarkPageChanged(page_);
  Repaint(page_, rects);
  AfterChange(app_, annot);
}
