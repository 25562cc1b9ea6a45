#include "pdf/interactive/cpdf_aaction.h"

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"

const char* const CPDF_AAction::kTriggerKeys[kTriggerCount] = {
    "E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI", "O",
    "C", "K", "F", "V", "C",  "WC", "WS", "DS", "WP", "DP"};

namespace aaction_detail {

bool ValidTrigger(int trigger) { return trigger >= 0 && trigger < CPDF_AAction::kTriggerCount; }

}  // namespace aaction_detail

bool CPDF_AAction::ActionExist(int trigger) const {
  return dict_ && aaction_detail::ValidTrigger(trigger) && dict_->HasKey(kTriggerKeys[trigger]);
}

CPDF_Action CPDF_AAction::GetAction(int trigger) const {
  if (!dict_ || !aaction_detail::ValidTrigger(trigger)) return CPDF_Action();
  return CPDF_Action(dict_->GetDict(kTriggerKeys[trigger]));
}

void CPDF_AAction::SetAction(CPDF_Document* document, int trigger, CPDF_Dictionary* action) {
  if (!action || !aaction_detail::ValidTrigger(trigger)) return;
  CPDF_IndirectObjectTable* table = document ? document->GetObjectTable() : nullptr;
  if (table ? !action->IsIndirect() && !table->AddObject(action) : action->IsIndirect()) return;
  if (!dict_) {
    CPDF_Dictionary* created = CPDF_Dictionary::Create();
    if (!created) return;
    if (table && !table->AddObject(created)) {
      created->Release();
      return;
    }
    dict_ = created;
  }
  dict_->Put(kTriggerKeys[trigger], action, table);
}

void CPDF_AAction::RemoveAction(int trigger) {
  if (dict_ && aaction_detail::ValidTrigger(trigger)) dict_->Remove(kTriggerKeys[trigger]);
}

KL_POSITION CPDF_AAction::GetStartPos() const { return dict_ ? dict_->FirstPosition() : nullptr; }

CPDF_Action CPDF_AAction::GetNextAction(KL_POSITION& position, int& trigger) const {
  if (!dict_ || !position) return CPDF_Action();
  CKL_ByteString key;
  CPDF_Object* value = dict_->NextEntry(position, key);
  CPDF_Object* resolved = value ? value->Resolve() : nullptr;
  CPDF_Dictionary* action = resolved ? resolved->AsDictionary() : nullptr;
  if (!action) return CPDF_Action();
  trigger = kTriggerCount;
  for (int i = 0; i < kTriggerCount; ++i) {
    if (key == CKL_ByteStringView(kTriggerKeys[i])) {
      trigger = i;
      break;
    }
  }
  return CPDF_Action(action);
}
