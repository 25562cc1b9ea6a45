#include "markup/comments/undo/creader_markupgroupundoitem.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/undo/creader_annotundoitem.h"
#include "markup/comments/undo/creader_markuppropundoitem.h"
#include "pdf/document/cpdf_dictionary.h"

CReader_MarkupGroupUndoItem::CReader_MarkupGroupUndoItem(
    CReader_MarkupAnnot* head, const std::vector<CReader_MarkupAnnot*>& members, int32_t mode)
    : mode_(mode) {
  if (!head) return;
  page_ = head->GetOwnerPage();
  CReader_Document* document = page_ ? page_->GetDocument() : nullptr;
  app_ = document ? document->GetApp() : nullptr;
  head_ = head->GetAnnotDict();
  for (CReader_MarkupAnnot* member : members)
    if (member && member->GetAnnotDict()) members_.push_back(member->GetAnnotDict());
}

void CReader_MarkupGroupUndoItem::Apply(bool undo) {
  const bool ungroup = undo ? mode_ == kGroupUndoGroup : mode_ == kGroupUndoUngroup;
  if (ungroup)
    DoUngroup();
  else
    DoGroup();
}

void CReader_MarkupGroupUndoItem::DoUngroup() {
  if (!page_) return;
  for (CPDF_Dictionary* dict : members_)
    if (CReader_MarkupAnnot* member = Reader_FindMarkupOnPage(page_, dict)) member->LeaveGroup();
  if (head_) head_->SetParent(nullptr);
  if (CReader_MarkupAnnot* head = Reader_FindMarkupOnPage(page_, head_)) head->RebuildRelations();
  if (CReader_Document* document = page_->GetDocument()) document->SetChangeMark();
}

void CReader_MarkupGroupUndoItem::DoGroup() {
  if (!page_ || !head_ || head_->GetObjNum() == 0) return;
  CReader_MarkupAnnot* head = Reader_FindMarkupOnPage(page_, head_);
  if (!head) return;
  CReader_Document* document = page_->GetDocument();
  const bool selected = head->IsSelected() != 0;
  for (CPDF_Dictionary* dict : members_) {
    CReader_MarkupAnnot* member = Reader_FindMarkupOnPage(page_, dict);
    if (!member) continue;
    if (page_->GetFocusAnnot() == member) page_->SetFocusAnnot(head);
    if (document) {
      if (selected)
        document->AddToSelection(member);
      else
        document->RemoveFromSelection(member);
    }
    member->JoinGroup(head);
    if (CReader_MarkupPopup* popup = member->GetPopupPart()) popup->ShowWnd(false, nullptr);
  }
  head->RebuildRelations();
  if (document) document->SetChangeMark();
}

CKL_WideString CReader_MarkupGroupUndoItem::GetCaption() {
  return Reader_LoadCommentString(app_, mode_ == kGroupUndoGroup ? 22591 : 22592);
}

void CReader_MarkupGroupUndoItem::Release() {
  members_.clear();
  delete this;
}

CReader_MarkupGroupUndoItem* Reader_MakeGroupUndo(CReader_MarkupAnnot* head,
                                                  const std::vector<CReader_MarkupAnnot*>* list) {
  CReader_Page* page = head ? head->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Dictionary* head_dict = head ? head->GetAnnotDict() : nullptr;
  if (!document || !head_dict || head_dict->GetObjNum() == 0) return nullptr;
  CReader_StateHistory set(document);
  std::vector<CReader_MarkupAnnot*> members;
  if (!list) {
    if (set.CountPages() != 1) return nullptr;
    for (int32_t i = 0; i < set.Count(); ++i)
      if (set.At(i) != head) members.push_back(set.At(i));
  } else {
    CReader_Page* first_page = nullptr;
    for (CReader_MarkupAnnot* each : *list) {
      if (!each) continue;
      if (!first_page) first_page = each->GetOwnerPage();
      if (each->GetOwnerPage() != first_page) return nullptr;
      members.push_back(each);
    }
  }
  if (members.empty()) return nullptr;
  return new CReader_MarkupGroupUndoItem(head, members, kGroupUndoGroup);
}

CReader_UndoItem* Reader_MakeUngroupUndo(CReader_Document* document,
                                         const std::vector<CReader_MarkupAnnot*>* list) {
  if (!document) return nullptr;
  CReader_StateHistory set(document);
  std::vector<CReader_MarkupAnnot*> candidates;
  if (list) {
    candidates = *list;
  } else {
    for (int32_t i = 0; i < set.Count(); ++i) candidates.push_back(set.At(i));
  }
  std::vector<CReader_UndoItem*> items;
  for (CReader_MarkupAnnot* candidate : candidates) {
    if (!candidate || !candidate->IsGroupHead()) continue;
    CReader_Page* page = candidate->GetOwnerPage();
    CPDF_Dictionary* head_dict = candidate->GetAnnotDict();
    if (!page || !head_dict) continue;
    std::vector<CReader_MarkupAnnot*> members;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
      CPDF_Dictionary* dict = markup ? markup->GetAnnotDict() : nullptr;
      if (dict && dict != head_dict && dict->GetDict("IRT") == head_dict &&
          dict->GetString("RT") == "Group")
        members.push_back(markup);
    }
    if (!members.empty())
      items.push_back(new CReader_MarkupGroupUndoItem(candidate, members, kGroupUndoUngroup));
  }
  if (items.empty()) return nullptr;
  if (items.size() == 1) return items[0];
  auto* multi = new CReader_MultiUndoItem(Reader_LoadCommentString(document->GetApp(), 22592));
  for (CReader_UndoItem* item : items) multi->Add(item);
  return multi;
}
