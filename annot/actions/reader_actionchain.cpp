#include "annot/actions/reader_actionchain.h"

#include <set>
#include <utility>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"

namespace action_chain_detail {

struct KeyTrigger {
  const char* key;
  int32_t trigger;
};

constexpr const char* kAnnotKeys[kReaderTriggerCount] = {"U",  "D",  "E",  "X",  "PV",
                                                         "PI", "PO", "PC", "Fo", "Bl"};
constexpr const char* kPageKeys[kReaderTriggerCount] = {"U",  "D", "E", "X",  "PV",
                                                        "PI", "O", "C", "Fo", "Bl"};
constexpr KeyTrigger kListedKeys[] = {{"E", 2},  {"X", 3},  {"D", 1},  {"U", 0},
                                      {"Fo", 8}, {"Bl", 9}, {"PO", 6}, {"PC", 7},
                                      {"PV", 4}, {"PI", 5}, {"O", 6},  {"C", 7}};

CPDF_IndirectObjectTable* Table(CPDF_Document* document) {
  return document ? document->GetObjectTable() : nullptr;
}

// The action's Next, resolved: a dictionary, an array or null.
CPDF_Object* NextOf(CPDF_Dictionary* action) {
  CPDF_Object* next = action ? action->GetValue("Next") : nullptr;
  return next && (next->IsDictionary() || next->IsArray()) ? next : nullptr;
}

// The holder's key now refers to the action.
void PutRef(CPDF_Document* document, CPDF_Dictionary* holder, const CKL_ByteStringView& key,
            CPDF_Dictionary* action) {
  Reader_MakeActionIndirect(document, action);
  if (action->IsIndirect())
    holder->PutReference(key, Table(document), action->GetObjNum());
  else
    holder->Put(key, action->Clone());
}

CPDF_Object* RefTo(CPDF_Document* document, CPDF_Dictionary* action) {
  Reader_MakeActionIndirect(document, action);
  return action->IsIndirect() ? action->CloneRef(Table(document)) : action->Clone();
}

void MakeElementsIndirect(CPDF_Document* document, CPDF_Array* array) {
  for (KL_INT32 i = 0; i < array->GetCount(); ++i)
    if (CPDF_Dictionary* element = array->GetDict(i)) Reader_MakeActionIndirect(document, element);
}

// A Next value to store elsewhere: the dictionary itself, or an owned copy
// of an array (whose elements are references by then).
struct NextValue {
  CPDF_Dictionary* dict = nullptr;
  CPDF_Object* array_copy = nullptr;

  ~NextValue() {
    if (array_copy) array_copy->Release();
  }
  bool Empty() const { return !dict && !array_copy; }
  // The array itself (an indirect Next array is held by reference).
  CPDF_Array* Array() const {
    CPDF_Object* value = array_copy ? array_copy->Resolve() : nullptr;
    return value ? value->AsArray() : nullptr;
  }
};

void TakeNext(CPDF_Document* document, CPDF_Dictionary* action, NextValue* out) {
  CPDF_Object* next = NextOf(action);
  if (!next) return;
  if (CPDF_Dictionary* dict = next->AsDictionary()) {
    Reader_MakeActionIndirect(document, dict);
    out->dict = dict;
    return;
  }
  CPDF_Array* array = next->AsArray();
  MakeElementsIndirect(document, array);
  out->array_copy = array->IsIndirect() ? array->CloneRef(Table(document)) : array->Clone();
}

// Stores the value under the holder's Next (removing it for an empty one);
// an array copy is handed over.
void SetNext(CPDF_Document* document, CPDF_Dictionary* holder, NextValue* value) {
  if (value->dict) {
    PutRef(document, holder, "Next", value->dict);
  } else if (value->array_copy) {
    holder->Put("Next", value->array_copy);
    value->array_copy = nullptr;
  } else {
    holder->Remove("Next");
  }
}

KL_INT32 IndexIn(CPDF_Array* array, const CPDF_Dictionary* action) {
  for (KL_INT32 i = 0; i < array->GetCount(); ++i)
    if (array->GetDict(i) == action) return i;
  return -1;
}

// The entries of the target that head a chain with the action: A and the
// first AA entry holding it.
void ReplaceHead(CPDF_Document* document, CPDF_Dictionary* target, CPDF_Dictionary* action,
                 CPDF_Dictionary* replacement) {
  if (target->GetDict("A") == action) {
    if (replacement)
      PutRef(document, target, "A", replacement);
    else
      target->Remove("A");
  }
  CPDF_Dictionary* aa = target->GetDict("AA");
  if (!aa) return;
  KL_POSITION position = aa->FirstPosition();
  while (position) {
    CKL_ByteString key;
    aa->NextEntry(position, key);
    if (aa->GetDict(key) != action) continue;
    if (replacement)
      PutRef(document, aa, key, replacement);
    else
      aa->Remove(key);
    return;
  }
}

// Points the predecessor's reference to old (its Next, or an element of
// its Next array) at replacement.
void ReplaceAfter(CPDF_Document* document, CPDF_Dictionary* predecessor, CPDF_Dictionary* old,
                  CPDF_Dictionary* replacement) {
  CPDF_Object* next = NextOf(predecessor);
  if (!next) return;
  if (next->AsDictionary() == old) {
    PutRef(document, predecessor, "Next", replacement);
    return;
  }
  if (CPDF_Array* array = next->AsArray()) {
    const KL_INT32 index = IndexIn(array, old);
    if (index >= 0) array->ReplaceAt(index, RefTo(document, replacement), Table(document));
  }
}

// Walks a chain depth first over Next, each dictionary once; visit answers
// false to stop.
template <typename Visit>
void WalkChain(CPDF_Dictionary* head, Visit visit) {
  struct Step {
    CPDF_Dictionary* action;
    CPDF_Dictionary* predecessor;
  };
  std::set<const CPDF_Dictionary*> visited;
  std::vector<Step> pending{{head, nullptr}};
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    if (!step.action || !visited.insert(step.action).second) return;
    if (!visit(step.action, step.predecessor)) return;
    CPDF_Object* next = NextOf(step.action);
    if (!next) continue;
    if (CPDF_Dictionary* dict = next->AsDictionary()) {
      pending.push_back({dict, step.action});
      continue;
    }
    CPDF_Array* array = next->AsArray();
    for (KL_INT32 i = array->GetCount(); i-- > 0;)
      pending.push_back({array->GetDict(i), step.action});
  }
}

}  // namespace action_chain_detail

using namespace action_chain_detail;

const char* Reader_ActionTriggerKey(int32_t trigger, bool annotation) {
  if (trigger < 0 || trigger >= kReaderTriggerCount) return nullptr;
  return annotation ? kAnnotKeys[trigger] : kPageKeys[trigger];
}

int32_t Reader_ActionTriggerOfKey(const CKL_ByteStringView& key) {
  for (const KeyTrigger& entry : kListedKeys)
    if (key == CKL_ByteStringView(entry.key)) return entry.trigger;
  return -1;
}

int32_t Reader_ActionKeyIndex(const CKL_ByteStringView& key) {
  for (int32_t i = 0; i < CPDF_AAction::kTriggerCount; ++i)
    if (key == CKL_ByteStringView(CPDF_AAction::kTriggerKeys[i])) return i;
  return -1;
}

int32_t Reader_ActionTypeIndex(int32_t core_type) {
  switch (core_type) {
    case CPDF_Action::kGoTo:
    case CPDF_Action::kGoToR:
      return 1;
    case CPDF_Action::kLaunch:
      return 2;
    case CPDF_Action::kURI:
      return 3;
    case CPDF_Action::kHide:
      return 4;
    case CPDF_Action::kNamed:
      return 5;
    case CPDF_Action::kSubmitForm:
      return 6;
    case CPDF_Action::kResetForm:
      return 7;
    case CPDF_Action::kImportData:
      return 8;
    case CPDF_Action::kJavaScript:
      return 9;
    default:
      return 0;
  }
}

void Reader_MakeActionIndirect(CPDF_Document* document, CPDF_Dictionary* action) {
  CPDF_IndirectObjectTable* table = Table(document);
  if (!action || action->IsIndirect() || !table) return;
  CPDF_Object* parent = action->GetParent();
  // The parent lets go of its direct value once the value has a number of
  // its own (releasing an indirect object leaves it alone).
  if (!table->AddObject(action)) return;
  if (!parent) return;
  if (CPDF_Dictionary* dict = parent->AsDictionary()) {
    KL_POSITION position = dict->FirstPosition();
    while (position) {
      CKL_ByteString key;
      CPDF_Object* value = dict->NextEntry(position, key);
      if (value != action) continue;
      dict->PutReference(key, table, action->GetObjNum());
      return;
    }
  } else if (CPDF_Array* array = parent->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      if (array->GetRawValue(i) != action) continue;
      array->ReplaceAt(i, action->CloneRef(table), table);
      return;
    }
  }
}

CPDF_Dictionary* Reader_StoreAction(CPDF_Document* document, CPDF_Dictionary* target,
                                    const CKL_ByteString& key, CPDF_Dictionary* action, bool append,
                                    bool* in_array) {
  if (in_array) *in_array = false;
  if (!target || !action || key.IsEmpty()) return nullptr;
  Reader_MakeActionIndirect(document, action);
  CPDF_Dictionary* aa = target->GetDict("AA");
  const bool use_a = key == "U" && !(aa && aa->HasKey("U"));
  CPDF_Dictionary* head = use_a ? target->GetDict("A") : aa ? aa->GetDict(key) : nullptr;
  if (!head) {
    if (use_a) {
      PutRef(document, target, "A", action);
    } else if (!aa) {
      CPDF_AAction made;
      made.SetAction(document, Reader_ActionKeyIndex(key), action);
      if (CPDF_Dictionary* dict = made.GetDict()) target->Put("AA", dict, Table(document));
    } else {
      PutRef(document, aa, key, action);
    }
    return nullptr;
  }
  if (!append) {
    Reader_MakeActionIndirect(document, head);
    PutRef(document, use_a ? target : aa, use_a ? CKL_ByteStringView("A") : CKL_ByteStringView(key),
           action);
    PutRef(document, action, "Next", head);
    return nullptr;
  }
  std::set<const CPDF_Dictionary*> visited{head};
  CPDF_Dictionary* last = head;
  for (;;) {
    CPDF_Object* next = NextOf(last);
    if (!next) {
      PutRef(document, last, "Next", action);
      return last;
    }
    if (CPDF_Array* array = next->AsArray()) {
      MakeElementsIndirect(document, array);
      array->Append(RefTo(document, action), Table(document));
      if (in_array) *in_array = true;
      return last;
    }
    CPDF_Dictionary* dict = next->AsDictionary();
    if (!visited.insert(dict).second) {
      // The chain loops back: the new action goes after the last action
      // before the loop closes, and the loop continues behind it.
      Reader_InsertActionAfter(document, last, action);
      return last;
    }
    last = dict;
  }
}

void Reader_StoreActionHead(CPDF_Document* document, CPDF_Dictionary* target,
                            const CKL_ByteString& key, CPDF_Dictionary* action, bool use_a) {
  if (!target || !action) return;
  Reader_MakeActionIndirect(document, action);
  CPDF_Dictionary* holder = target;
  if (!use_a) {
    holder = target->GetDict("AA");
    if (!holder) {
      holder = CPDF_Dictionary::Create();
      if (!holder) return;
      target->Put("AA", holder);
    }
  }
  const CKL_ByteStringView entry = use_a ? CKL_ByteStringView("A") : CKL_ByteStringView(key);
  CPDF_Dictionary* old = holder->GetDict(entry);
  if (old == action) return;
  if (old) Reader_MakeActionIndirect(document, old);
  PutRef(document, holder, entry, action);
  if (old && !NextOf(action)) PutRef(document, action, "Next", old);
}

void Reader_InsertActionAfter(CPDF_Document* document, CPDF_Dictionary* predecessor,
                              CPDF_Dictionary* action) {
  if (!predecessor || !action) return;
  NextValue old;
  TakeNext(document, predecessor, &old);
  PutRef(document, predecessor, "Next", action);
  if (!old.Empty()) SetNext(document, action, &old);
}

void Reader_RelinkIntoArray(CPDF_Document* document, CPDF_Dictionary* predecessor,
                            CPDF_Dictionary* action, const CReader_ChainSlot& slot) {
  CPDF_Object* next = NextOf(predecessor);
  CPDF_Array* array = next ? next->AsArray() : nullptr;
  if (!array || slot.array_index < 0) {
    Reader_InsertActionAfter(document, predecessor, action);
    return;
  }
  for (int32_t i = 0; i < slot.spliced && slot.array_index < array->GetCount(); ++i)
    array->RemoveAt(slot.array_index);
  const KL_INT32 index =
      slot.array_index < array->GetCount() ? slot.array_index : array->GetCount();
  array->InsertAt(index, RefTo(document, action), Table(document));
}

void Reader_UnlinkAction(CPDF_Document* document, CPDF_Dictionary* target,
                         CPDF_Dictionary* predecessor, CPDF_Dictionary* action, bool keep_rest,
                         CReader_ChainSlot* slot) {
  CReader_ChainSlot ignored;
  if (!slot) slot = &ignored;
  if (!action) return;
  Reader_MakeActionIndirect(document, action);
  NextValue rest;
  if (keep_rest) TakeNext(document, action, &rest);
  if (predecessor) {
    CPDF_Object* next = NextOf(predecessor);
    if (CPDF_Array* array = next ? next->AsArray() : nullptr) {
      const KL_INT32 index = IndexIn(array, action);
      if (index < 0) return;
      slot->array_index = index;
      // In an array the action's own Next takes its place; a Next array is
      // spliced in, since an array inside an array would not be read.
      array->RemoveAt(index);
      if (rest.dict) {
        array->InsertAt(index, RefTo(document, rest.dict), Table(document));
        slot->spliced = 1;
      } else if (CPDF_Array* list = rest.Array()) {
        for (KL_INT32 i = 0; i < list->GetCount(); ++i) {
          CPDF_Object* element = list->GetRawValue(i);
          if (element && array->InsertAt(index + slot->spliced, element->Clone(), Table(document)))
            ++slot->spliced;
        }
      }
      return;
    }
    if (!next || next->AsDictionary() != action) return;
    SetNext(document, predecessor, &rest);
    return;
  }
  if (!target) return;
  CPDF_Dictionary* head = rest.dict;
  if (CPDF_Array* list = rest.Array()) {
    // A trigger entry holds one dictionary: the array's first action heads
    // the chain and takes the array's other actions after its own Next.
    head = list->GetCount() > 0 ? list->GetDict(0) : nullptr;
    if (head) {
      slot->new_head = head;
      if (CPDF_Object* old = head->GetRawValue("Next")) {
        slot->old_head_next = old->Clone();
        slot->had_head_next = true;
      }
      CPDF_Array* merged = CPDF_Array::Create();
      if (merged) {
        if (CPDF_Object* own = NextOf(head)) {
          if (CPDF_Dictionary* dict = own->AsDictionary()) {
            merged->Append(RefTo(document, dict), Table(document));
          } else {
            CPDF_Array* own_array = own->AsArray();
            MakeElementsIndirect(document, own_array);
            for (KL_INT32 i = 0; i < own_array->GetCount(); ++i)
              if (CPDF_Object* element = own_array->GetRawValue(i))
                merged->Append(element->Clone(), Table(document));
          }
        }
        for (KL_INT32 i = 1; i < list->GetCount(); ++i)
          if (CPDF_Object* element = list->GetRawValue(i))
            merged->Append(element->Clone(), Table(document));
        if (merged->GetCount() > 0)
          head->Put("Next", merged);
        else
          merged->Release();
      }
    }
  }
  ReplaceHead(document, target, action, head);
}

void Reader_FreeChainSlot(CReader_ChainSlot* slot) {
  if (slot && slot->old_head_next) {
    slot->old_head_next->Release();
    slot->old_head_next = nullptr;
  }
}

void Reader_RestoreHead(CPDF_Document* document, CPDF_Dictionary* target, CPDF_Dictionary* action,
                        CReader_ChainSlot* slot) {
  if (!target || !action || !slot || !slot->new_head) return;
  ReplaceHead(document, target, slot->new_head, action);
  if (slot->had_head_next && slot->old_head_next)
    slot->new_head->Put("Next", slot->old_head_next->Clone());
  else
    slot->new_head->Remove("Next");
}

bool Reader_SwapActions(CPDF_Document* document, CPDF_Dictionary* target,
                        CPDF_Dictionary* predecessor, CPDF_Dictionary* first,
                        CPDF_Dictionary* second) {
  if (!first || !second || first == second) return false;
  CPDF_Object* first_next = NextOf(first);
  if (first_next && first_next->AsDictionary() == second) {
    Reader_MakeActionIndirect(document, first);
    Reader_MakeActionIndirect(document, second);
    NextValue rest;
    TakeNext(document, second, &rest);
    if (predecessor)
      ReplaceAfter(document, predecessor, first, second);
    else if (target)
      ReplaceHead(document, target, first, second);
    PutRef(document, second, "Next", first);
    SetNext(document, first, &rest);
    return true;
  }
  if (!predecessor) {
    // A head shared with a target whose chain was swapped already: this
    // target's entry follows the new order.
    CPDF_Object* second_next = NextOf(second);
    if (!target || !second_next || second_next->AsDictionary() != first) return false;
    CPDF_Dictionary* aa = target->GetDict("AA");
    bool heads = target->GetDict("A") == first;
    if (aa && !heads) {
      KL_POSITION position = aa->FirstPosition();
      while (position && !heads) {
        CKL_ByteString key;
        aa->NextEntry(position, key);
        heads = aa->GetDict(key) == first;
      }
    }
    if (!heads) return false;
    ReplaceHead(document, target, first, second);
    return true;
  }
  // Two neighbours inside the predecessor's Next array trade places there.
  CPDF_Object* next = NextOf(predecessor);
  CPDF_Array* array = next ? next->AsArray() : nullptr;
  if (!array) return false;
  const KL_INT32 index = IndexIn(array, first);
  if (index < 0 || index + 1 >= array->GetCount() || array->GetDict(index + 1) != second)
    return false;
  array->ReplaceAt(index, RefTo(document, second), Table(document));
  array->ReplaceAt(index + 1, RefTo(document, first), Table(document));
  return true;
}

bool Reader_ChainHolds(CPDF_Dictionary* target, const CKL_ByteString& key,
                       const CPDF_Dictionary* action) {
  if (!target || !action) return false;
  bool found = false;
  auto look = [&](CPDF_Dictionary* head) {
    WalkChain(head, [&](CPDF_Dictionary* each, CPDF_Dictionary*) {
      found = each == action;
      return !found;
    });
  };
  CPDF_Dictionary* aa = target->GetDict("AA");
  if (aa) look(aa->GetDict(key));
  if (!found && key == "U") look(target->GetDict("A"));
  return found;
}

void Reader_ListActions(CPDF_Dictionary* target, bool with_a, CReader_ActionRecordList* records) {
  if (!target || !records) return;
  auto list = [records](CPDF_Dictionary* head, int32_t trigger) {
    WalkChain(head, [&](CPDF_Dictionary* action, CPDF_Dictionary* predecessor) {
      const int32_t core = CPDF_Action(action).GetType();
      const int32_t type = Reader_ActionTypeIndex(core);
      if (type == 0) return true;
      auto record = std::make_unique<CReader_ActionRecord>();
      record->trigger = trigger;
      record->type = type;
      record->predecessor = predecessor;
      record->action = action;
      record->core_type = core;
      records->push_back(std::move(record));
      return true;
    });
  };
  if (CPDF_Dictionary* aa = target->GetDict("AA")) {
    KL_POSITION position = aa->FirstPosition();
    while (position) {
      CKL_ByteString key;
      aa->NextEntry(position, key);
      const int32_t trigger = Reader_ActionTriggerOfKey(key);
      if (trigger >= 0) list(aa->GetDict(key), trigger);
    }
  }
  if (with_a) list(target->GetDict("A"), kReaderTriggerMouseUp);
}
