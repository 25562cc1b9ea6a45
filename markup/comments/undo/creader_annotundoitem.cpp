#include "markup/comments/undo/creader_annotundoitem.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"

namespace annot_undo_item {

IReader_App* AppOf(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  return document ? document->GetApp() : nullptr;
}

// The markup object of the dictionary, only while the page still holds it.
CReader_MarkupAnnot* Find(CReader_Page* page, const CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  CReader_Annot* annot = page->FindAnnotByDict(dict);
  if (!annot || !page->ContainsAnnot(annot)) return nullptr;
  return dynamic_cast<CReader_MarkupAnnot*>(annot);
}

// Records where the dictionary stands in the page's annotation list.
void Record(CReader_Page* page, const CPDF_Dictionary* dict,
            CReader_AnnotUndoItem::Places* places) {
  CPDF_AnnotList* list = page && dict ? page->GetAnnotList() : nullptr;
  CPDF_Annotation* annot = list ? list->FindByDict(dict) : nullptr;
  if (annot) places->push_back({dict, list->GetIndex(annot)});
}

// Before the item puts its dictionaries back: which of them the page
// still holds.
void MarkBack(CReader_Page* page, CReader_AnnotUndoItem::Places* places) {
  CPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
  for (CReader_AnnotUndoItem::Place& each : *places)
    each.back = list && list->FindByDict(each.dict);
}

// Puts the dictionary back on the page at its old place less the recorded
// ones before it that are not back yet; at the end when not recorded.
CReader_Annot* PutBack(CReader_Page* page, CReader_AnnotUndoItem::Places* places,
                       CPDF_Dictionary* dict) {
  auto own = places ? std::find_if(
                          places->begin(), places->end(),
                          [dict](const CReader_AnnotUndoItem::Place& p) { return p.dict == dict; })
                    : CReader_AnnotUndoItem::Places::iterator();
  if (!places || own == places->end()) return page->AddAnnotFromDict(dict, -1);
  int32_t missing = 0;
  for (const CReader_AnnotUndoItem::Place& each : *places)
    if (!each.back && each.index < own->index) ++missing;
  CReader_Annot* annot = page->AddAnnotFromDict(dict, own->index - missing);
  if (annot) own->back = true;
  return annot;
}

CReader_MarkupAnnot* FindOrInsert(CReader_Page* page, CPDF_Dictionary* dict,
                                  CReader_AnnotUndoItem::Places* places) {
  if (CReader_MarkupAnnot* found = Find(page, dict)) return found;
  if (!page || !dict) return nullptr;
  return dynamic_cast<CReader_MarkupAnnot*>(PutBack(page, places, dict));
}

CKL_FloatRect Grown(CKL_FloatRect rect, float by) {
  rect.Normalize();
  return CKL_FloatRect(rect.left - by, rect.right + by, rect.bottom - by, rect.top + by);
}

// The date recorded for an annotation; a missing "M" is recorded as absent
// so that putting the annotation back adds none.
void GiveBackDate(CReader_MarkupAnnot* annot, bool has, const CKL_DateTime& date) {
  if (has)
    annot->SetModifiedDate(date);
  else
    annot->RemoveModifiedDate();
}

// Every related annotation of the object, in list order: group members,
// replies, state replies.
std::vector<CReader_MarkupAnnot*> Related(CReader_MarkupAnnot* annot) {
  std::vector<CReader_MarkupAnnot*> out;
  for (int32_t i = 1; i <= annot->CountGroupMembers(); ++i)
    if (CReader_MarkupAnnot* each = annot->GetGroupMember(i)) out.push_back(each);
  for (int32_t i = 1; i <= annot->CountReplies(); ++i)
    if (CReader_MarkupAnnot* each = annot->GetReply(i)) out.push_back(each);
  for (int32_t i = 1; i <= annot->CountStateReplies(); ++i)
    if (CReader_MarkupAnnot* each = annot->GetStateReply(i)) out.push_back(each);
  return out;
}

// The page that lists the comment's own popup, its own page first; null
// for a popup another comment owns or one no page lists.
CReader_Page* OwnPopupPage(CReader_Page* page, const CPDF_Dictionary* annot,
                           const CPDF_Dictionary* popup) {
  if (!popup || !Reader_IsOwnPopup(annot, popup)) return nullptr;
  if (page->FindAnnotByDict(popup)) return page;
  return Reader_FindPageListing(page->GetDocument(), popup);
}

CPDF_IndirectObjectTable* TableOf(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  return core ? core->GetObjectTable() : nullptr;
}

// Which annotations of a page's list name each popup in their "Popup",
// made once and kept while no object is edited but by the removals here,
// so that Select All + Delete reads the page once, not once per comment.
// An entry may be stale (its annotation left the list, or names another
// popup now): a hit is checked against the list and the dictionary. An
// annotation that comes to name a popup later is an edit, which makes the
// index again.
class PopupNamers {
 public:
  CPDF_Dictionary* Find(CPDF_AnnotList* list, const CPDF_Dictionary* annot,
                        const CPDF_Dictionary* popup) {
    if (list != list_ || edits_ != PDF_EditCount()) Make(list);
    const auto [first, last] = by_popup_.equal_range(popup);
    current_ = true;
    for (auto it = first; it != last; ++it) {
      CPDF_Dictionary* dict = it->second;
      if (dict != annot && list->FindByDict(dict) && dict->GetDict("Popup") == popup) return dict;
    }
    return nullptr;
  }
  // Brackets a removal: an index current before it is current after it,
  // since taking annotations off a page makes no annotation name a popup.
  void BeforeRemoval() { current_ = list_ && edits_ == PDF_EditCount(); }
  void AfterRemoval() {
    if (current_) edits_ = PDF_EditCount();
    current_ = false;
  }

 private:
  void Make(CPDF_AnnotList* list) {
    by_popup_.clear();
    for (KL_INT32 i = 0; list && i < list->Count(); ++i) {
      CPDF_Dictionary* dict = list->GetAt(i) ? list->GetAt(i)->GetAnnotDict() : nullptr;
      if (const CPDF_Dictionary* popup = dict ? dict->GetDict("Popup") : nullptr)
        by_popup_.emplace(popup, dict);
    }
    list_ = list;
    // Reading "Popup" may load objects, which is no edit of them.
    edits_ = PDF_EditCount();
  }

  const CPDF_AnnotList* list_ = nullptr;
  uint64_t edits_ = 0;
  bool current_ = false;
  std::unordered_multimap<const CPDF_Dictionary*, CPDF_Dictionary*> by_popup_;
};

PopupNamers& Namers() {
  static PopupNamers namers;
  return namers;
}

// Another annotation of the popup's page or the annotation's that names
// the popup in its "Popup"; null when none does.
CPDF_Dictionary* OtherNaming(CReader_Page* page, CReader_Page* popup_page,
                             const CPDF_Dictionary* annot, const CPDF_Dictionary* popup) {
  for (CReader_Page* each : {popup_page, page}) {
    if (CPDF_AnnotList* list = each->GetAnnotList())
      if (CPDF_Dictionary* other = Namers().Find(list, annot, popup)) return other;
    if (page == popup_page) break;
  }
  return nullptr;
}

// A popup of the annotation's that another comment still names stays for
// that comment, whose note it shows: its "Parent", which gives a popup the
// text it shows, names that comment from now on instead of one that is
// gone. Returns the popup when its "Parent" was changed.
CPDF_Dictionary* HandOn(CReader_Page* page, CPDF_Dictionary* annot, CPDF_Dictionary* popup,
                        CPDF_Dictionary* heir) {
  CPDF_IndirectObjectTable* table = TableOf(page);
  if (popup->GetDict("Parent") != annot || !table || !heir->GetObjNum()) return nullptr;
  popup->PutReference("Parent", table, heir->GetObjNum());
  return popup;
}

// Takes the popup off with the annotation when the annotation owns it
// (from whichever page lists it) and no other comment names it; a popup
// another comment names stays for that comment. The annotation's popup
// part only closes its windows: the popup left here, or stays.
CReader_AnnotUndoItem::TakenPopup TakeOwnPopup(CReader_Page* page, CReader_MarkupAnnot* annot,
                                               CPDF_Dictionary* popup) {
  CReader_AnnotUndoItem::TakenPopup taken;
  taken.page = OwnPopupPage(page, annot->GetAnnotDict(), popup);
  // The page that lists the popup may not have been loaded yet, and then
  // has neither the popup's object nor its list to look at.
  if (taken.page) taken.page->GetCorePage();
  if (taken.page) {
    if (CPDF_Dictionary* heir = OtherNaming(page, taken.page, annot->GetAnnotDict(), popup)) {
      taken.handed = HandOn(page, annot->GetAnnotDict(), popup, heir);
      taken.page = nullptr;
    } else {
      taken.dict = popup;
      taken.kept.Capture(popup);
    }
  }
  if (taken.page) {
    CPDF_AnnotList* list = taken.page->GetAnnotList();
    CPDF_Annotation* core = list ? list->FindByDict(taken.dict) : nullptr;
    taken.index = core ? list->GetIndex(core) : -1;
    if (CReader_Annot* shown = taken.page->FindAnnotByDict(taken.dict))
      taken.page->DeleteAnnot(shown);
    if (taken.page != page) Reader_MarkPageChanged(taken.page);
  }
  if (CReader_MarkupPopup* part = annot->GetPopupPart()) part->ForgetPopupDict();
  annot->DestroyPopup();
  return taken;
}

// Removes the annotation's object from the page with what TakeOwnPopup
// takes, and invalidates where it was.
CReader_AnnotUndoItem::TakenPopup TakeOff(CReader_Page* page, CReader_MarkupAnnot* annot) {
  const CKL_FloatRect rect = annot->GetRect();
  CReader_MarkupPopup* part = annot->GetPopupPart();
  Namers().BeforeRemoval();
  CReader_AnnotUndoItem::TakenPopup taken =
      TakeOwnPopup(page, annot, part ? part->GetPopupDict() : nullptr);
  page->DeleteAnnot(annot);
  Namers().AfterRemoval();
  Reader_RefreshPropertyBox(AppOf(page));
  page->InvalidateRects(nullptr, {Grown(rect, 5.0f)});
  return taken;
}

// Puts back the popup dictionary the item's last removal took off, on the
// page that listed it, so that a popup left in place, or one another page
// lists, is never added a second time.
void PutBackTaken(CReader_Page* page, CReader_AnnotUndoItem::Places* places, CPDF_Dictionary* annot,
                  CReader_AnnotUndoItem::TakenPopup* taken,
                  const CReader_AnnotUndoItem::KeptEntries* kept) {
  const CReader_AnnotUndoItem::TakenPopup popup = *taken;
  *taken = {};
  if (CPDF_IndirectObjectTable* table = TableOf(page); popup.handed && table)
    popup.handed->PutReference("Parent", table, annot->GetObjNum());
  if (!popup.dict || popup.page->FindAnnotByDict(popup.dict)) return;
  CReader_Annot* back = popup.page == page ? PutBack(page, places, popup.dict)
                                           : popup.page->AddAnnotFromDict(popup.dict, popup.index);
  if (!back) return;
  if (kept) kept->Restore(popup.dict);
  if (popup.page != page) Reader_MarkPageChanged(popup.page);
}

// A popup made after the item (a created comment whose popup was opened
// later) is recorded when a removal takes it, so that it comes back with
// the comment as it was taken.
void Adopt(CPDF_Dictionary* taken, CPDF_Dictionary** popup,
           CReader_AnnotUndoItem::KeptEntries* kept) {
  if (*popup || !taken) return;
  *popup = taken;
  kept->Capture(taken);
}

}  // namespace annot_undo_item

CReader_AnnotUndoItem::TakenPopup Reader_TakeOwnPopup(CReader_Page* page,
                                                      CReader_MarkupAnnot* annot,
                                                      CPDF_Dictionary* popup) {
  if (!page || !annot) return {};
  annot_undo_item::Namers().BeforeRemoval();
  CReader_AnnotUndoItem::TakenPopup taken = annot_undo_item::TakeOwnPopup(page, annot, popup);
  annot_undo_item::Namers().AfterRemoval();
  return taken;
}

void Reader_PutBackTakenPopup(CReader_Page* page, CPDF_Dictionary* annot,
                              CReader_AnnotUndoItem::TakenPopup* taken,
                              CReader_AnnotUndoItem::Places* places) {
  if (!page || !annot || !taken) return;
  const CReader_AnnotUndoItem::KeptEntries kept = taken->kept;
  annot_undo_item::PutBackTaken(page, places, annot, taken, &kept);
}

CReader_AnnotUndoItem::Places Reader_RecordPlaces(CReader_Page* page) {
  CReader_AnnotUndoItem::Places places;
  CPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
  for (KL_INT32 i = 0; list && i < list->Count(); ++i)
    if (const CPDF_Dictionary* dict = list->GetAt(i) ? list->GetAt(i)->GetAnnotDict() : nullptr)
      places.push_back({dict, i});
  return places;
}

void Reader_KeepPlacesTaken(CReader_Page* page, CReader_AnnotUndoItem::Places* places) {
  CPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
  std::unordered_set<const CPDF_Dictionary*> held;
  for (KL_INT32 i = 0; list && i < list->Count(); ++i)
    if (list->GetAt(i)) held.insert(list->GetAt(i)->GetAnnotDict());
  std::erase_if(*places,
                [&](const CReader_AnnotUndoItem::Place& p) { return held.count(p.dict) != 0; });
  for (CReader_AnnotUndoItem::Place& each : *places) each.back = false;
}

int32_t Reader_PlaceOf(CReader_AnnotUndoItem::Places* places, const CPDF_Dictionary* dict) {
  auto own = std::find_if(places->begin(), places->end(),
                          [dict](const CReader_AnnotUndoItem::Place& p) { return p.dict == dict; });
  if (own == places->end()) return -1;
  int32_t missing = 0;
  for (const CReader_AnnotUndoItem::Place& each : *places)
    if (!each.back && each.index < own->index) ++missing;
  own->back = true;
  return own->index - missing;
}

void CReader_AnnotUndoItem::KeptEntries::Capture(const CPDF_Dictionary* dict) {
  if (!dict) return;
  has_m = dict->HasKey("M");
  m = dict->GetString("M");
  has_f = dict->HasKey("F");
  has_nm = dict->HasKey("NM");
}

void CReader_AnnotUndoItem::KeptEntries::Restore(CPDF_Dictionary* dict) const {
  if (!dict) return;
  if (has_m)
    dict->PutString("M", m);
  else
    dict->Remove("M");
  if (!has_f) dict->Remove("F");
  if (!has_nm) dict->Remove("NM");
}

CPDF_Dictionary* Reader_FindStateReplyTarget(CPDF_Dictionary* reply) {
  std::set<const CPDF_Dictionary*> seen;
  CPDF_Dictionary* target = reply ? reply->GetDict("IRT") : nullptr;
  if (reply) seen.insert(reply);
  for (int32_t steps = 0; target; ++steps) {
    if (steps >= CReader_MarkupAnnot::kMaxRelationDepth || !seen.insert(target).second)
      return nullptr;
    if (!target->HasKey("State")) return target;
    target = target->GetDict("IRT");
  }
  return nullptr;
}

// Nested items.

CReader_AnnotUndoItem::Nested::Nested(CReader_Page* page, CReader_MarkupAnnot* annot, int32_t kind,
                                      std::set<const CPDF_Dictionary*>& visited, int32_t depth,
                                      Places* places)
    : page_(page), dict_(annot->GetAnnotDict()), kind_(kind), places_(places) {
  has_modified_ = annot->GetModifiedDate(modified_);
  kept_.Capture(dict_);
  popup_dict_ = dict_ ? dict_->GetDict("Popup") : nullptr;
  popup_kept_.Capture(popup_dict_);
  annot_undo_item::Record(page_, dict_, places);
  annot_undo_item::Record(page_, popup_dict_, places);
  if (depth >= CReader_MarkupAnnot::kMaxRelationDepth) return;
  for (CReader_MarkupAnnot* related : annot_undo_item::Related(annot)) {
    if (!visited.insert(related->GetAnnotDict()).second) continue;
    nested_.push_back(new Nested(page, related, kind, visited, depth + 1, places));
  }
}

void CReader_AnnotUndoItem::Nested::Undo() {
  if (!page_) return;
  if (kind_ == kAnnotUndoCreated)
    Remove(true);
  else
    Insert(true);
}

void CReader_AnnotUndoItem::Nested::Redo() {
  if (!page_) return;
  if (kind_ == kAnnotUndoCreated)
    Insert(false);
  else
    Remove(false);
}

void CReader_AnnotUndoItem::Nested::Release() {
  for (Nested* each : nested_) each->Release();
  nested_.clear();
  delete this;
}

void CReader_AnnotUndoItem::Nested::ReplayChildren(bool undo) {
  for (Nested* each : nested_) undo ? each->Undo() : each->Redo();
}

void CReader_AnnotUndoItem::Nested::Insert(bool undo) {
  CReader_MarkupAnnot* annot = annot_undo_item::FindOrInsert(page_, dict_, places_);
  if (!annot) return;
  annot_undo_item::GiveBackDate(annot, has_modified_, modified_);
  kept_.Restore(dict_);
  annot_undo_item::PutBackTaken(page_, places_, dict_, &taken_popup_, &popup_kept_);
  if (popup_dict_ && !annot->GetPopupPart()) annot->CreatePopupPart(popup_dict_);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(annot_undo_item::AppOf(page_)))
    panel->RestoreAnnot(annot, 1, Reader_IsCommentShown(annot));
  ReplayChildren(undo);
  annot->NotifyChanged();
  annot->RebuildRelations();
  Reader_MarkPageChanged(page_);
}

void CReader_AnnotUndoItem::Nested::Remove(bool undo) {
  CReader_MarkupAnnot* annot = annot_undo_item::Find(page_, dict_);
  if (!annot) return;
  CPDF_Dictionary* target_dict = dict_->GetDict("IRT");
  ReplayChildren(undo);
  annot = annot_undo_item::Find(page_, dict_);  // the children's steps may have rebuilt objects
  if (!annot) return;
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(annot_undo_item::AppOf(page_)))
    panel->RemoveAnnot(annot, 1);
  if (CReader_MarkupAnnot* target = annot_undo_item::Find(page_, target_dict))
    target->RemoveStateReply(annot);
  taken_popup_ = annot_undo_item::TakeOff(page_, annot);
  annot_undo_item::Adopt(taken_popup_.dict, &popup_dict_, &popup_kept_);
  // The target's lists forget the object only by being refilled.
  if (CReader_MarkupAnnot* target = annot_undo_item::Find(page_, target_dict))
    target->RebuildRelations();
  Reader_MarkPageChanged(page_);
}

// The item.

CReader_AnnotUndoItem::CReader_AnnotUndoItem(CReader_MarkupAnnot* annot, int32_t kind)
    : kind_(kind) {
  if (!annot) return;
  page_ = annot->GetOwnerPage();
  app_ = annot_undo_item::AppOf(page_);
  dict_ = annot->GetAnnotDict();
  popup_dict_ = dict_ ? dict_->GetDict("Popup") : nullptr;
  has_modified_ = annot->GetModifiedDate(modified_);
  kept_.Capture(dict_);
  popup_kept_.Capture(popup_dict_);
  annot_undo_item::Record(page_, dict_, &places_);
  annot_undo_item::Record(page_, popup_dict_, &places_);
  std::set<const CPDF_Dictionary*> visited{dict_};
  for (CReader_MarkupAnnot* related : annot_undo_item::Related(annot)) {
    if (!visited.insert(related->GetAnnotDict()).second) continue;
    nested_.push_back(new Nested(page_, related, kind, visited, 1, &places_));
  }
}

CReader_AnnotUndoItem::CReader_AnnotUndoItem(CPDF_Dictionary* reply_dict, CReader_Page* page,
                                             int32_t kind)
    : app_(annot_undo_item::AppOf(page)),
      page_(page),
      dict_(reply_dict),
      kind_(kind),
      state_reply_(1) {}

void CReader_AnnotUndoItem::Undo() {
  if (kind_ == kAnnotUndoCreated)
    Remove(true);
  else if (kind_ == kAnnotUndoDeleted)
    Insert(true);
}

void CReader_AnnotUndoItem::Redo() {
  if (kind_ == kAnnotUndoCreated)
    Insert(false);
  else if (kind_ == kAnnotUndoDeleted)
    Remove(false);
}

CKL_WideString CReader_AnnotUndoItem::GetCaption() {
  uint32_t id = 0;
  if (kind_ == kAnnotUndoCreated) id = 22593;
  if (kind_ == kAnnotUndoDeleted) id = 22594;
  if (!id) return {};
  const CKL_WideString format = Reader_LoadCommentString(app_, id);
  CKL_WideString caption;
  const CKL_WideString name = Reader_GetAnnotTypeName(app_, dict_);
  caption.Format(static_cast<const char16_t*>(format), static_cast<const char16_t*>(name));
  return caption;
}

void CReader_AnnotUndoItem::Release() {
  for (Nested* each : nested_) each->Release();
  nested_.clear();
  delete this;
}

void CReader_AnnotUndoItem::Insert(bool undo) {
  if (!page_ || !dict_) return;
  if (state_reply_) {
    InsertStateReply();
    return;
  }
  annot_undo_item::MarkBack(page_, &places_);
  auto* annot =
      dynamic_cast<CReader_MarkupAnnot*>(annot_undo_item::PutBack(page_, &places_, dict_));
  if (!annot) return;
  const int32_t shown = Reader_IsCommentShown(annot);
  annot_undo_item::GiveBackDate(annot, has_modified_, modified_);
  kept_.Restore(dict_);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
    panel->RestoreAnnot(annot, 1, shown);
  CReader_MarkupPopup* popup = nullptr;
  if (popup_dict_) {
    popup = annot->GetPopupPart();
    if (!popup || popup->GetPopupDict() != popup_dict_) popup = annot->CreatePopupPart(popup_dict_);
  }
  annot_undo_item::PutBackTaken(page_, &places_, dict_, &taken_popup_, &popup_kept_);
  if (popup) popup->SetWndEditable(!annot->IsLocked(), nullptr);
  for (Nested* each : nested_) undo ? each->Undo() : each->Redo();
  annot = annot_undo_item::Find(page_, dict_);
  if (!annot) return;
  annot->NotifyChanged();
  // Relations are rebuilt with or without a popup: the nested items put the
  // replies and state replies back, and the lists must list them again.
  annot->RebuildRelations();
  if (popup) {
    popup = annot->GetPopupPart();
    if (popup) {
      popup->FillWnd(nullptr);
      popup->ShowWnd(popup->GetOpen() && shown, nullptr);
    }
  }
  CommonEnd();
}

void CReader_AnnotUndoItem::Remove(bool undo) {
  if (!page_ || !dict_) return;
  if (state_reply_) {
    RemoveStateReply();
    return;
  }
  if (!annot_undo_item::Find(page_, dict_)) return;
  for (Nested* each : nested_) undo ? each->Undo() : each->Redo();
  CReader_MarkupAnnot* annot = annot_undo_item::Find(page_, dict_);
  if (!annot) return;
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->RemoveAnnot(annot, 1);
  taken_popup_ = annot_undo_item::TakeOff(page_, annot);
  annot_undo_item::Adopt(taken_popup_.dict, &popup_dict_, &popup_kept_);
  CommonEnd();
}

void CReader_AnnotUndoItem::InsertStateReply() {
  if (!dict_->HasKey("P")) return;
  CReader_MarkupAnnot* target = annot_undo_item::Find(page_, Reader_FindStateReplyTarget(dict_));
  if (target) {
    target->RebuildRelations();
    auto* reply = dynamic_cast<CReader_MarkupAnnot*>(page_->AddAnnotFromDict(dict_, -1));
    if (CPDF_Dictionary* popup = dict_->GetDict("Popup"); reply && popup) {
      if (!page_->FindAnnotByDict(popup)) page_->AddAnnotFromDict(popup, -1);
      if (!reply->GetPopupPart()) reply->CreatePopupPart(popup);
    }
    target = annot_undo_item::Find(page_, Reader_FindStateReplyTarget(dict_));
    if (reply && target) target->AppendStateReply(reply);
    if (target && dict_->GetString("StateModel") == "Marked") {
      if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
        panel->SetMarked(target, dict_->GetString("State") == "Marked" ? 1 : 0, 1);
    }
  }
  CommonEnd();
}

void CReader_AnnotUndoItem::RemoveStateReply() {
  CReader_MarkupAnnot* target = annot_undo_item::Find(page_, Reader_FindStateReplyTarget(dict_));
  if (!target) return;
  target->RebuildRelations();
  if (dict_->GetString("StateModel") == "Marked") {
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->SetMarked(target, 0, 1);
  }
  bool done = false;
  for (const char* model : {"Review", "MigrationStatus", "Marked"}) {
    const int32_t count = target->CountStateChain(model);
    for (int32_t j = 1; j <= count && !done; ++j) {
      CReader_MarkupAnnot* reply = target->GetStateAt(model, j);
      if (!reply || reply->GetAnnotDict() != dict_) continue;
      target->RemoveStateReply(reply);
      // The reply's popup annotation goes with it, so that no popup is left
      // on the page naming an annotation that is gone.
      reply->DestroyPopup();
      page_->DeleteAnnot(reply);
      done = true;
    }
    if (done) break;
  }
  if (done) target->RebuildRelations();
  Reader_RefreshPropertyBox(app_);
  CommonEnd();
}

void CReader_AnnotUndoItem::CommonEnd() {
  if (CReader_MarkupAnnot* annot = annot_undo_item::Find(page_, dict_))
    annot->UpdateReviewDisplay();
  Reader_MarkPageChanged(page_);
}

void CReader_MultiUndoItem::Add(CReader_UndoItem* item) {
  if (item) items_.push_back(item);
}

void CReader_MultiUndoItem::Undo() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) (*it)->Undo();
}

void CReader_MultiUndoItem::Redo() {
  for (CReader_UndoItem* item : items_) item->Redo();
}

void CReader_MultiUndoItem::Release() {
  for (CReader_UndoItem* item : items_) item->Release();
  items_.clear();
  delete this;
}
