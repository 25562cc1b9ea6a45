// Grouping and ungrouping of the set's annotations.
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/set/creader_statehistory.h"
#include "pdf/document/cpdf_dictionary.h"

bool CReader_StateHistory::IsOneGroup() {
  if (Count() < 2 || CountPages() != 1) return false;
  uint32_t head_number = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    CReader_MarkupAnnot* annot = At(i);
    if (!annot->IsGroupMember()) return false;
    CReader_MarkupAnnot* head = annot->GetGroupHead();
    CPDF_Dictionary* head_dict = head ? head->GetAnnotDict() : nullptr;
    if (!head_dict) return false;
    if (i == 0) head_number = head_dict->GetObjNum();
    if (head_dict->GetObjNum() != head_number) return false;
  }
  return true;
}

bool CReader_StateHistory::GroupUnder(CReader_MarkupAnnot* head) {
  for (int32_t i = 0; i < Count(); ++i) {
    CReader_MarkupAnnot* annot = At(i);
    if (annot == head) continue;
    if (CReader_MarkupPopup* popup = annot->GetPopup(true)) {
      popup->SetOpen(false);
      popup->ShowWnd(false, nullptr);
    }
    if (head) annot->JoinGroup(head);
  }
  if (head) {
    if (CPDF_Dictionary* dict = head->GetAnnotDict()) dict->SetParent(nullptr);
    head->RebuildRelations();
  }
  return true;
}

bool CReader_StateHistory::Ungroup() {
  CReader_MarkupAnnot* head = nullptr;
  for (int32_t i = 0; i < Count(); ++i) {
    CReader_MarkupAnnot* annot = At(i);
    if (annot->IsGroupHead())
      head = annot;
    else
      annot->LeaveGroup();
  }
  if (head) {
    if (CPDF_Dictionary* dict = head->GetAnnotDict()) dict->SetParent(nullptr);
    head->RebuildRelations();
  }
  return true;
}
