// The common properties of Annotation objects (texts, flags, dates,
// placement, popup, links to the script world, the properties without
// effect) and destroy.
#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_datetime.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_datevalue.h"
#include "js/api/cjs_document.h"
#include "js/engine/js_engine.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "scripting/annotation/cjs_annotation.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"
#include "scripting/annotation/jsannot_writers.h"

namespace cjs_annotation_common {

using namespace jsannot_subtype;

// The dictionaries of the page's annotations that hang on root: its popup
// ("Parent", or its "Popup" when that names no "Parent" and no other
// annotation of the page points at it), its replies and group members
// ("IRT"), and theirs in turn. One pass over the page finds what hangs on
// what, so a note with many replies costs the page once, not once a reply.
std::vector<const CPDF_Dictionary*> DependentDicts(CReader_Page* page,
                                                   const CPDF_Dictionary* root) {
  std::unordered_multimap<const CPDF_Dictionary*, const CPDF_Dictionary*> hanging;
  std::unordered_map<const CPDF_Dictionary*, int32_t> popup_users;
  for (int32_t i = 0; i < page->CountAnnots(); ++i) {
    CReader_Annot* other = page->GetAnnot(i);
    CPDF_Annotation* other_core = other ? other->GetCoreAnnot() : nullptr;
    const CPDF_Dictionary* dict = other_core ? other_core->GetAnnotDict() : nullptr;
    if (!dict) continue;
    if (dict->GetString("Subtype") == "Popup")
      if (const CPDF_Dictionary* parent = dict->GetDict("Parent")) hanging.emplace(parent, dict);
    if (const CPDF_Dictionary* target = dict->GetDict("IRT")) hanging.emplace(target, dict);
    if (const CPDF_Dictionary* popup = dict->GetDict("Popup")) ++popup_users[popup];
  }
  std::vector<const CPDF_Dictionary*> found;
  std::unordered_set<const CPDF_Dictionary*> seen{root};
  std::vector<const CPDF_Dictionary*> pending{root};
  auto add = [&](const CPDF_Dictionary* dict) {
    if (!seen.insert(dict).second) return;
    found.push_back(dict);
    pending.push_back(dict);
  };
  while (!pending.empty()) {
    const CPDF_Dictionary* parent = pending.back();
    pending.pop_back();
    const auto [first, last] = hanging.equal_range(parent);
    for (auto it = first; it != last; ++it) add(it->second);
    // A popup without "Parent" is its comment's own too, unless another
    // comment also shows it: then it stays for that one.
    const CPDF_Dictionary* popup = parent->GetDict("Popup");
    if (Reader_IsOwnPopup(parent, popup) && popup_users[popup] == 1) add(popup);
  }
  return found;
}

// A rectangle array [left, top, right, bottom] of a PDF rectangle as
// stored, not normalised.
void PutRectArray(CJS_PropertyValue& value, const CKL_FloatRect& rect) {
  CJS_ArrayValue array;
  const float sides[4] = {rect.left, rect.top, rect.right, rect.bottom};
  for (uint32_t i = 0; i < 4; ++i) array.SetElement(i, CJS_TypedValue::FromFloat(sides[i]));
  value.PutArray(array);
}

// The four integers of an assigned rectangle array; false for a value that
// is no Array.
bool ReadRectArray(const CJS_PropertyValue& value, int32_t out[4]) {
  CJS_ArrayValue array;
  if (!value.GetArray(array)) return false;
  for (uint32_t i = 0; i < 4; ++i) {
    CJS_TypedValue element;
    array.GetElement(i, element);
    out[i] = element.ToInteger();
  }
  return true;
}

}  // namespace cjs_annotation_common

using namespace cjs_annotation_common;

bool CJS_AnnotationImpl::TextProperty(CJS_PropertyValue& value, const char* key, int32_t code,
                                      CKL_WideString CJS_AnnotPropertyRecord::*field,
                                      bool refresh) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    value.PutWideStringObject(dict->GetWideText(key));
    return true;
  }
  return SetField(value, code, field, refresh);
}

bool CJS_AnnotationImpl::FlagProperty(CJS_PropertyValue& value, int32_t bit, int32_t code,
                                      bool CJS_AnnotPropertyRecord::*field) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    value.PutBool((JSAnnot_ToInt32(dict->GetNumber("F")) & bit) != 0);
    return true;
  }
  return SetField(value, code, field, false);
}

bool CJS_AnnotationImpl::NoEffect(CJS_PropertyValue&, uint32_t subtypes) {
  return LiveDict() && Applies(subtypes);
}

bool CJS_AnnotationImpl::DateProperty(CJS_PropertyValue& value, const char* key) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || value.IsSetting()) return false;
  CKL_DateTime date;
  if (dict->HasKey(key)) date.ParsePDFDate(dict->GetString(key));
  // The clock time less the zone hours, read back as local time: the
  // moment of the date with the zone minutes left out.
  char text[96];
  std::snprintf(text, sizeof(text), "%d/%d/%d %d:%d:%d", date.month, date.day, date.year,
                date.hour - date.tz_hour, date.minute, date.second);
  const CKL_WideString wide = CKL_WideString::FromUTF8(text);
  value.PutDate(CJS_DateValue(JSEngine_ParseDate(static_cast<const char16_t*>(wide))));
  return true;
}

bool CJS_AnnotationImpl::AP(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kStamp)) return false;
  if (value.IsGetting()) {
    value.PutWideStringObject(dict->GetWideText("Name"));
    return true;
  }
  CKL_WideString text;
  value.GetWideString(text);
  // The stamp name goes under "Name" as a name, as a note icon does.
  JSAnnot_PutNoteIcon(nullptr, annot_, text);
  return true;
}

bool CJS_AnnotationImpl::author(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return TextProperty(value, "T", kJSAnnotAuthor, &CJS_AnnotPropertyRecord::author, false);
}
bool CJS_AnnotationImpl::contents(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return TextProperty(value, "Contents", kJSAnnotContents, &CJS_AnnotPropertyRecord::contents,
                      false);
}
bool CJS_AnnotationImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return TextProperty(value, "NM", kJSAnnotName, &CJS_AnnotPropertyRecord::name, false);
}
bool CJS_AnnotationImpl::subject(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return TextProperty(value, "Subj", kJSAnnotSubject, &CJS_AnnotPropertyRecord::subject, true);
}

bool CJS_AnnotationImpl::creationDate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return DateProperty(value, "CreationDate");
}
bool CJS_AnnotationImpl::modDate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return DateProperty(value, "M");
}

bool CJS_AnnotationImpl::delay(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!LiveDict()) return false;
  if (value.IsGetting()) {
    value.PutInt(delay_ ? 1 : 0);
    return true;
  }
  if (!modifiable_) return false;
  bool on = false;
  value.GetBool(on);
  SetDelay(on);
  return true;
}

bool CJS_AnnotationImpl::doc(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!LiveDict() || value.IsSetting() || !document_->GetHolder()) return false;
  value.PutHolder(document_->GetHolder());
  return true;
}

bool CJS_AnnotationImpl::hidden(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return FlagProperty(value, 2, kJSAnnotHidden, &CJS_AnnotPropertyRecord::hidden);
}
bool CJS_AnnotationImpl::print(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return FlagProperty(value, 4, kJSAnnotPrint, &CJS_AnnotPropertyRecord::print);
}
bool CJS_AnnotationImpl::noView(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return FlagProperty(value, 32, kJSAnnotNoView, &CJS_AnnotPropertyRecord::hidden);
}
bool CJS_AnnotationImpl::readOnly(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return FlagProperty(value, 64, kJSAnnotReadOnly, &CJS_AnnotPropertyRecord::readOnly);
}

CReader_Annot* CJS_AnnotationImpl::RepliedTo() const {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || dict->GetStringDefault("RT", "R") != "R") return nullptr;
  CPDF_Dictionary* parent = dict->GetDict("IRT");
  CReader_Page* page = parent ? annot_->GetOwnerPage() : nullptr;
  if (!page) return nullptr;
  for (int32_t i = 0; i < page->CountAnnots(); ++i) {
    CReader_Annot* candidate = page->GetAnnot(i);
    if (candidate && JSAnnot_GetDict(candidate) == parent) return candidate;
  }
  return nullptr;
}

bool CJS_AnnotationImpl::inReplyTo(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Annot* parent = RepliedTo();
  if (!parent) return false;
  if (value.IsGetting()) {
    value.PutWideStringObject(JSAnnot_GetDict(parent)->GetWideText("NM"));
    return true;
  }
  // The record is named after this annotation, so that it is applied when
  // this annotation's delay ends, and changes the one replied to.
  CJS_AnnotPropertyRecord record = NewRecord(kJSAnnotName);
  record.annot = parent;
  record.annotSerial = parent->GetSerial();
  value.GetWideString(record.name);
  return Commit(record, false);
}

bool CJS_AnnotationImpl::intent(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || value.IsSetting()) return false;
  value.PutWideStringObject(dict->GetWideText("IT"));
  return true;
}

bool CJS_AnnotationImpl::refType(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || value.IsSetting()) return false;
  value.PutWideStringObject(dict->GetWideText("RT"));
  return true;
}

bool CJS_AnnotationImpl::type(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!LiveDict() || value.IsSetting()) return false;
  const int32_t index = GetSubtypeIndex();
  value.PutWideStringObject(index < 0 ? CKL_WideString()
                                      : CKL_WideString::FromUTF8(kJSAnnotSubtypeNames[index]));
  return true;
}

bool CJS_AnnotationImpl::page(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Annot* annot = GetLiveAnnot();
  CReader_Page* owner = annot ? annot->GetOwnerPage() : nullptr;
  if (!owner) return false;
  if (value.IsGetting()) {
    value.PutInt(owner->GetIndex());
    return true;
  }
  if (!modifiable_) return false;
  int32_t index = 0;
  value.GetInteger(index);
  CReader_Document* document = owner->GetDocument();
  return document && index >= 0 && index < document->GetPageCount();
}

bool CJS_AnnotationImpl::rect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    PutRectArray(value, dict->GetRect("Rect"));
    return true;
  }
  if (!modifiable_) return false;
  CJS_AnnotPropertyRecord record = NewRecord(kJSAnnotRect);
  if (!ReadRectArray(value, record.rect)) return false;
  return Commit(record, true);
}

bool CJS_AnnotationImpl::popupRect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kAll & ~(kFileAttachment | kFreeText | kSound))) return false;
  if (value.IsGetting()) {
    if (!dict->HasKey("Popup")) {
      value.PutWideStringObject(CKL_WideString());
      return true;
    }
    CPDF_Dictionary* popup = dict->GetDict("Popup");
    if (!popup) return false;
    PutRectArray(value, popup->GetRect("Rect"));
    return true;
  }
  if (!modifiable_) return false;
  CJS_AnnotPropertyRecord record = NewRecord(kJSAnnotPopupRect);
  if (!ReadRectArray(value, record.popupRect)) return false;
  return Commit(record, false);
}

bool CJS_AnnotationImpl::popupOpen(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kAll & ~(kFileAttachment | kFreeText | kSound))) return false;
  if (value.IsGetting()) {
    if (!dict->HasKey("Popup")) {
      value.PutBool(false);
      return true;
    }
    CPDF_Dictionary* popup = dict->GetDict("Popup");
    if (!popup) return false;
    value.PutBool(popup->GetBoolean("Open", 0) != 0);
    return true;
  }
  return SetField(value, kJSAnnotPopupOpen, &CJS_AnnotPropertyRecord::popupOpen, false);
}

bool CJS_AnnotationImpl::lock(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NoEffect(value, kAll);
}
bool CJS_AnnotationImpl::richContents(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NoEffect(value, kAll & ~(kSound | kFileAttachment));
}
bool CJS_AnnotationImpl::richDefaults(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NoEffect(value, kFreeText);
}
bool CJS_AnnotationImpl::rotate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NoEffect(value, kFreeText);
}
bool CJS_AnnotationImpl::seqNum(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NoEffect(value, kAll);
}
bool CJS_AnnotationImpl::state(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NoEffect(value, kText);
}
bool CJS_AnnotationImpl::stateModel(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NoEffect(value, kText);
}
bool CJS_AnnotationImpl::toggleNoView(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NoEffect(value, kAll);
}

bool CJS_AnnotationImpl::destroy(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                                 CKL_WideString&) {
  CReader_Annot* annot = GetLiveAnnot();
  if (!annot || !modifiable_) return false;
  CReader_Page* page = annot->GetOwnerPage();
  CPDF_Annotation* core = annot->GetCoreAnnot();
  if (!page || !core) return false;
  CKL_FloatRect area = core->GetRect();
  area.left -= 1;
  area.bottom -= 1;
  area.right += 1;
  area.top += 1;
  const std::vector<const CPDF_Dictionary*> dependents = DependentDicts(page, core->GetAnnotDict());
  // The Comments panel lists what it is told about; it must hear of every
  // removal while the annotation object still stands.
  CReader_Document* document = page->GetDocument();
  CReader_AnnotListPanel* panel = document ? Reader_GetMarkupPanel(document->GetApp()) : nullptr;
  if (panel) panel->RemoveAnnot(annot, 1);
  // The object is released by the removal: only the page is used after it.
  page->RemoveAnnot(annot);
  // Its popup and its replies would otherwise stay on the page naming a
  // dictionary the page no longer holds: a popup of nothing, and replies
  // no comment list shows under any parent.
  for (const CPDF_Dictionary* dict : dependents) {
    CReader_Annot* dependent = page->FindAnnotByDict(dict);
    if (!dependent) continue;
    if (CPDF_Annotation* dependent_core = dependent->GetCoreAnnot()) {
      const CKL_FloatRect rect = dependent_core->GetRect();
      area.left = std::min(area.left, rect.left - 1);
      area.bottom = std::min(area.bottom, rect.bottom - 1);
      area.right = std::max(area.right, rect.right + 1);
      area.top = std::max(area.top, rect.top + 1);
    }
    if (panel) panel->RemoveAnnot(dependent, 1);
    page->RemoveAnnot(dependent);
  }
  page->InvalidateRects(nullptr, {area});
  return true;
}
