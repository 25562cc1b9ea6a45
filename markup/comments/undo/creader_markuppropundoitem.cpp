#include "markup/comments/undo/creader_markuppropundoitem.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "pdf/document/cpdf_dictionary.h"

namespace markup_prop_undo {

IReader_App* AppOfPage(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  return document ? document->GetApp() : nullptr;
}

CKL_WideString Formatted(IReader_App* app, uint32_t id, const CKL_WideString& text) {
  const CKL_WideString format = Reader_LoadCommentString(app, id);
  CKL_WideString out;
  out.Format(static_cast<const char16_t*>(format), static_cast<const char16_t*>(text));
  return out;
}

std::u16string Copy(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text));
}

}  // namespace markup_prop_undo

CReader_MarkupAnnot* Reader_FindMarkupOnPage(CReader_Page* page, const CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  CReader_Annot* annot = page->FindAnnotByDict(dict);
  if (!annot || !page->ContainsAnnot(annot)) return nullptr;
  return dynamic_cast<CReader_MarkupAnnot*>(annot);
}

CReader_MarkupPropUndoItem::CReader_MarkupPropUndoItem(CReader_MarkupAnnot* annot) {
  if (!annot) return;
  dict_ = annot->GetAnnotDict();
  page_ = annot->GetOwnerPage();
}

void CReader_MarkupPropUndoItem::SetWords(int32_t kind, int32_t old0, int32_t old1, int32_t new0,
                                          int32_t new1) {
  kind_ = kind;
  old_ = Value();
  new_ = Value();
  old_.words[0] = old0;
  old_.words[1] = old1;
  new_.words[0] = new0;
  new_.words[1] = new1;
}

void CReader_MarkupPropUndoItem::SetOpacity(int32_t old_percent, int32_t new_percent) {
  SetWords(kPropUndoOpacity, old_percent, 0, new_percent, 0);
}

void CReader_MarkupPropUndoItem::SetColor(uint32_t old_color, bool old_has, uint32_t new_color,
                                          bool new_has) {
  SetWords(kPropUndoColor, static_cast<int32_t>(old_color), old_has,
           static_cast<int32_t>(new_color), new_has);
}

void CReader_MarkupPropUndoItem::SetFillColor(uint32_t old_color, bool old_none, uint32_t new_color,
                                              bool new_none) {
  SetWords(kPropUndoFillColor, static_cast<int32_t>(old_color), old_none,
           static_cast<int32_t>(new_color), new_none);
}

void CReader_MarkupPropUndoItem::SetBorderWidth(int32_t old_width, int32_t new_width) {
  SetWords(kPropUndoBorderWidth, old_width, 0, new_width, 0);
}

void CReader_MarkupPropUndoItem::SetCloudyStyle(int32_t old_style, int32_t new_style) {
  SetWords(kPropUndoCloudyStyle, old_style, 0, new_style, 0);
}

void CReader_MarkupPropUndoItem::SetBorderStyle(int32_t old_style, int32_t new_style) {
  SetWords(kPropUndoBorderStyle, old_style, 0, new_style, 0);
}

void CReader_MarkupPropUndoItem::SetDashStyle(int32_t old_style, int32_t new_style) {
  SetWords(kPropUndoDashStyle, old_style, 0, new_style, 0);
}

void CReader_MarkupPropUndoItem::SetCloudIntensity(int32_t old_value, int32_t new_value) {
  SetWords(kPropUndoCloudIntensity, old_value, 0, new_value, 0);
}

void CReader_MarkupPropUndoItem::SetLineStart(int32_t old_code, int32_t new_code) {
  SetWords(kPropUndoLineStart, old_code, 0, new_code, 0);
}

void CReader_MarkupPropUndoItem::SetLineEnd(int32_t old_code, int32_t new_code) {
  SetWords(kPropUndoLineEnd, old_code, 0, new_code, 0);
}

void CReader_MarkupPropUndoItem::SetShowTextInLine(int32_t flag) {
  SetWords(kPropUndoShowTextInLine, !flag, 0, flag, 0);
}

void CReader_MarkupPropUndoItem::SetAuthor(const CKL_WideString& old_text,
                                           const CKL_WideString& new_text) {
  SetWords(kPropUndoAuthor, 0, 0, 0, 0);
  old_.text = markup_prop_undo::Copy(old_text);
  new_.text = markup_prop_undo::Copy(new_text);
}

void CReader_MarkupPropUndoItem::SetSubject(const CKL_WideString& old_text,
                                            const CKL_WideString& new_text) {
  SetWords(kPropUndoSubject, 0, 0, 0, 0);
  old_.text = markup_prop_undo::Copy(old_text);
  new_.text = markup_prop_undo::Copy(new_text);
}

void CReader_MarkupPropUndoItem::SetDates(const CKL_DateTime& old_date,
                                          const CKL_DateTime& new_date) {
  dates_.Set(old_date, new_date);
  dates_recorded_ = 1;
}

void CReader_MarkupPropUndoItem::ApplyValue(CReader_MarkupAnnot* annot, const Value& value) {
  const int32_t word = value.words[0];
  CReader_MarkupPopup* popup = annot->GetPopup(false);
  switch (kind_) {
    case kPropUndoOpacity:
      annot->SetOpacity(word);
      break;
    case kPropUndoColor:
      annot->SetColor(static_cast<uint32_t>(word), value.words[1] ? 0 : 1);
      if (popup) {
        popup->SetWndColor(static_cast<uint32_t>(word), value.words[1] ? 0 : 1, nullptr);
        popup->RepaintVisibleWnd(nullptr);
      }
      break;
    case kPropUndoFillColor:
      annot->SetInteriorColor(static_cast<uint32_t>(word), value.words[1]);
      break;
    case kPropUndoBorderWidth:
      annot->SetBorderWidth(word);
      break;
    case kPropUndoCloudyStyle:
      annot->SetBorderEffect(word);
      break;
    case kPropUndoBorderStyle:
      annot->SetBorderStyle(word);
      break;
    case kPropUndoDashStyle:
      annot->SetDashPattern(Reader_DashStyleToPattern(word));
      break;
    case kPropUndoCloudIntensity:
      annot->SetBorderEffectIntensity(word);
      break;
    case kPropUndoLineStart:
      annot->SetLineStart(word);
      break;
    case kPropUndoLineEnd:
      annot->SetLineEnd(word);
      break;
    case kPropUndoShowTextInLine:
      annot->SetLineType(word);
      if (popup && word) popup->ShowWnd(false, nullptr);
      break;
    case kPropUndoAuthor:
      annot->SetTitle(CKL_WideString(value.text.c_str()));
      if (popup) {
        popup->SetWndAuthor(CKL_WideString(value.text.c_str()), nullptr);
        popup->RepaintVisibleWnd(nullptr);
      }
      break;
    case kPropUndoSubject:
      annot->SetSubject(CKL_WideString(value.text.c_str()));
      if (popup) {
        popup->SetWndSubject(CKL_WideString(value.text.c_str()), nullptr);
        popup->RepaintVisibleWnd(nullptr);
      }
      break;
    default:
      break;
  }
}

void CReader_MarkupPropUndoItem::Apply(bool undo) {
  const Value& value = undo ? old_ : new_;
  const CKL_DateTime& date = dates_.For(undo);
  CReader_MarkupAnnot* annot = Reader_FindMarkupOnPage(page_, dict_);
  if (!annot) return;
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  IReader_App* app = document ? document->GetApp() : nullptr;
  annot->NotifyChanged();
  ApplyValue(annot, value);
  if (dates_recorded_) {
    annot->SetModifiedDate(date);
    if (CReader_MarkupPopup* popup = annot->GetPopup(true)) {
      SYSTEMTIME time{};
      date.ToSystemTime(time);
      popup->SetWndDate(time, nullptr);
    }
  }
  annot->ResetAppearance();
  annot->ClearCachedAppearance();
  annot->NotifyChanged();
  if (document) document->SetChangeMark();
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(annot, 1);
  Reader_RefreshPropertyBox(app);
}

CKL_WideString CReader_MarkupPropUndoItem::GetCaption() {
  CKL_WideString subject;
  if (CReader_MarkupAnnot* annot = Reader_FindMarkupOnPage(page_, dict_))
    annot->GetSubject(subject);
  return markup_prop_undo::Formatted(markup_prop_undo::AppOfPage(page_), 22603, subject);
}

CReader_MarkupMoveUndoItem::CReader_MarkupMoveUndoItem(CReader_MarkupAnnot* annot) {
  if (!annot) return;
  dict_ = annot->GetAnnotDict();
  page_ = annot->GetOwnerPage();
  annot->GetSubject(subject_);
}

void CReader_MarkupMoveUndoItem::SetRects(const CKL_FloatRect& old_rect,
                                          const CKL_FloatRect& new_rect) {
  rects_.Set(old_rect, new_rect);
}

void CReader_MarkupMoveUndoItem::SetDates(const CKL_DateTime& old_date,
                                          const CKL_DateTime& new_date) {
  dates_.Set(old_date, new_date);
}

void CReader_MarkupMoveUndoItem::Apply(bool undo) {
  CReader_MarkupAnnot* annot = Reader_FindMarkupOnPage(page_, dict_);
  if (!annot) return;
  CKL_FloatRect before = annot->GetRect();
  before.Normalize();
  annot->SetRect(rects_.For(undo));
  annot->SetModifiedDate(dates_.For(undo));
  annot->ResetAppearance();
  annot->ClearCachedAppearance();
  if (CReader_MarkupPopup* popup = annot->GetPopupPart())
    popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
  CReader_Document* document = page_->GetDocument();
  IReader_App* app = document ? document->GetApp() : nullptr;
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(annot, 1);
  Reader_RefreshPropertyBox(app);
  page_->InvalidateRects(nullptr, {CKL_FloatRect(before.left - 5, before.right + 5,
                                                 before.bottom - 5, before.top + 5)});
  annot->NotifyChanged();
  if (document) document->SetChangeMark();
}

CKL_WideString CReader_MarkupMoveUndoItem::GetCaption() {
  return markup_prop_undo::Formatted(markup_prop_undo::AppOfPage(page_), 22595, subject_);
}
