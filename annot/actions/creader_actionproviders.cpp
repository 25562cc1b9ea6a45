#include "annot/actions/creader_actionproviders.h"

#include <cstring>
#include <utility>

#include "annot/actions/reader_actionchain.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_bookmark.h"

namespace action_providers_detail {

CPDF_Dictionary* AnnotDictOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return core ? core->GetAnnotDict() : nullptr;
}

CPDF_Document* PDFDocOf(IReader_Document* document) {
  return document ? document->GetPDFDocument() : nullptr;
}

// The record found for the action in a fresh listing of the target, or
// null when the target's chains do not hold it.
const CReader_ActionRecord* FindRecord(const CReader_ActionRecordList& records, int32_t trigger,
                                       const CPDF_Dictionary* action) {
  for (const auto& record : records)
    if (record->trigger == trigger && record->action == action) return record.get();
  return nullptr;
}

void MakeVarious(CReader_ActionRecord* record) {
  record->type = kReaderActionTypeVarious;
  record->lines.clear();
  record->action = nullptr;
  record->predecessor = nullptr;
}

// Folds the records of a further selected annotation into the list.
void MergeRecords(CReader_ActionRecordList* list, const CReader_ActionRecordList& other) {
  for (const auto& theirs : other) {
    std::vector<size_t> same;
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i]->trigger == theirs->trigger) same.push_back(i);
    if (same.empty()) continue;
    CReader_ActionRecord* mine = (*list)[same[0]].get();
    if (same.size() > 1) {
      MakeVarious(mine);
      for (size_t k = same.size(); k-- > 1;) list->erase(list->begin() + same[k]);
      continue;
    }
    if (mine->type == kReaderActionTypeVarious) continue;
    if (mine->core_type != theirs->core_type) {
      MakeVarious(mine);
    } else if (mine->action != theirs->action) {
      mine->lines.clear();
      mine->action = nullptr;
      mine->predecessor = nullptr;
    }
  }
}

CKL_WideString TrimmedKind(CKL_WideString name) {
  if (!name.IsEmpty() && name[name.GetLength() - 1] == u' ') name = name.Left(name.GetLength() - 1);
  return name;
}

}  // namespace action_providers_detail

using namespace action_providers_detail;

CPDF_Dictionary* Reader_DestToAction(IReader_Document* document, CPDF_Dictionary* target) {
  CPDF_Document* pdf = PDFDocOf(document);
  if (!pdf || !target || target->GetDict("A") || !target->HasKey("Dest")) return nullptr;
  CPDF_Object* dest = target->GetRawValue("Dest");
  CPDF_Dictionary* action = CPDF_Action::Create(pdf, CPDF_Action::kGoTo);
  if (!dest || !action) return nullptr;
  action->Put("D", dest->CloneRef(pdf->GetObjectTable()));
  target->PutReference("A", pdf->GetObjectTable(), action->GetObjNum());
  target->Remove("Dest");
  document->SetChangeMark();
  return action;
}

CPDF_Array* Reader_DestFromView(int32_t page_index, const CReader_GoToViewState& state) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  array->AppendInteger(page_index);
  const char* name = "Fit";
  int32_t wanted = 0;
  switch (state.zoom_mode) {
    case 1:
      name = "XYZ";
      wanted = 3;
      break;
    case 3:
      name = "FitH";
      wanted = 1;
      break;
    case 4:
      name = "FitV";
      wanted = 1;
      break;
    case 5:
      name = "FitR";
      wanted = 4;
      break;
    case 7:
      name = "FitBH";
      wanted = 1;
      break;
    default:
      break;
  }
  array->AppendName(name);
  // A state with fewer parameters than its mode needs gets zeros for the
  // rest; nothing past the given count is read.
  const int32_t given = state.count < 0 ? 0 : state.count > 4 ? 4 : state.count;
  for (int32_t i = 0; i < wanted; ++i) array->AppendNumber(i < given ? state.params[i] : 0.0f);
  return array;
}

CReader_BuiltinActionProvider::CReader_BuiltinActionProvider(IReader_App* app, int32_t kind,
                                                             CReader_ActionTexts texts)
    : app_(app), kind_(kind), texts_(std::move(texts)) {}

void CReader_BuiltinActionProvider::SetHost(CReader_PropertyBox* box) { box_ = box; }

CReader_PropertySource* CReader_BuiltinActionProvider::Source() const {
  return box_ ? box_->GetSource(kind_) : nullptr;
}

IReader_Document* CReader_BuiltinActionProvider::Document() const {
  CReader_PropertySource* source = Source();
  return source ? source->GetDocument() : nullptr;
}

CKL_ByteString CReader_BuiltinActionProvider::KeyOf(int32_t trigger) const {
  const char* key = Reader_ActionTriggerKey(trigger, IsAnnotations());
  return key ? CKL_ByteString(key) : CKL_ByteString();
}

CReader_ActionUndoTarget CReader_BuiltinActionProvider::UndoTarget(IReader_Document* document,
                                                                   CPDF_Dictionary* target,
                                                                   int32_t trigger,
                                                                   CPDF_Dictionary* action) const {
  CReader_ActionUndoTarget undo_target;
  undo_target.document = document;
  undo_target.box = box_;
  undo_target.target = target;
  undo_target.key_index = Reader_ActionKeyIndex(KeyOf(trigger));
  undo_target.action = action;
  undo_target.texts = texts_;
  return undo_target;
}

CKL_WideString CReader_BuiltinActionProvider::FtpPassword() const {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  return store ? store->ReadString(kReaderActionSettingsSection, kReaderFtpPasswordSetting,
                                   kReaderFtpPasswordDefault)
               : CKL_WideString(kReaderFtpPasswordDefault);
}

void CReader_BuiltinActionProvider::BeginGroup(CReader_UndoManager* undo,
                                               IReader_Document* document, uint32_t caption) const {
  // Kept a group even with one member: the group's caption names the step.
  if (undo && IsAnnotations())
    undo->BeginGroup(document, texts_ ? texts_(caption) : CKL_WideString(), 1);
}

void CReader_BuiltinActionProvider::EndGroup(CReader_UndoManager* undo,
                                             IReader_Document* document) const {
  if (undo && IsAnnotations()) undo->EndGroup(document);
}

void CReader_BuiltinActionProvider::Push(CReader_UndoManager* undo, IReader_Document* document,
                                         CReader_ActionUndoItem* item) const {
  if (!item) return;
  if (undo)
    undo->AddItem(document, item, 0);
  else
    item->Release();
}

void CReader_BuiltinActionProvider::ListTarget(IReader_Document* document, CPDF_Dictionary* target,
                                               bool with_a,
                                               CReader_ActionRecordList* records) const {
  CReader_ActionRecordList list;
  Reader_ListActions(target, with_a, &list);
  for (auto& record : list) {
    Reader_DescribeAction(PDFDocOf(document), record->action, texts_, &record->lines);
    records->push_back(std::move(record));
  }
}

int32_t CReader_BuiltinActionProvider::MoveUp(CReader_ActionRecord* previous,
                                              CReader_ActionRecord* record) {
  return Move(previous, record, 1);
}

int32_t CReader_BuiltinActionProvider::MoveDown(CReader_ActionRecord* record,
                                                CReader_ActionRecord* next) {
  return Move(record, next, 0);
}

int32_t CReader_BuiltinActionProvider::Move(CReader_ActionRecord* earlier,
                                            CReader_ActionRecord* later, int32_t up) {
  IReader_Document* document = Document();
  if (!document || !earlier || !later || !earlier->action || !later->action) return 0;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  const std::vector<Target> targets = Targets();
  // Where the pair sits in each target, before any of them changes: a
  // chain shared by several annotations is swapped once, and the other
  // heads that named its first action follow it.
  std::vector<CPDF_Dictionary*> predecessors(targets.size(), nullptr);
  std::vector<bool> holds(targets.size(), false);
  for (size_t i = 0; i < targets.size(); ++i) {
    CReader_ActionRecordList records;
    Reader_ListActions(targets[i].dict, kind_ != 2, &records);
    const CReader_ActionRecord* first = FindRecord(records, earlier->trigger, earlier->action);
    const CReader_ActionRecord* second = FindRecord(records, later->trigger, later->action);
    holds[i] = first && second;
    if (first) predecessors[i] = first->predecessor;
  }
  BeginGroup(undo, document, up ? kReaderTextMoveUpAction : kReaderTextMoveDownAction);
  int32_t changed = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!holds[i]) continue;
    CPDF_Dictionary* target = targets[i].dict;
    if (!Reader_SwapActions(PDFDocOf(document), target, predecessors[i], earlier->action,
                            later->action))
      continue;
    Push(undo, document,
         new CReader_MoveActionUndo(UndoTarget(document, target, earlier->trigger, earlier->action),
                                    predecessors[i], earlier->action, later->action, up));
    changed = 1;
  }
  EndGroup(undo, document);
  document->SetChangeMark();
  return changed;
}

void CReader_BuiltinActionProvider::DeleteOne(IReader_Document* document,
                                              const std::vector<Target>& targets, int32_t trigger,
                                              CPDF_Dictionary* action) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  for (const Target& each : targets) {
    // Listed afresh: an earlier target sharing this chain may have taken
    // the action out already.
    CReader_ActionRecordList records;
    Reader_ListActions(each.dict, kind_ != 2, &records);
    const CReader_ActionRecord* found = FindRecord(records, trigger, action);
    if (!found) continue;
    CPDF_Dictionary* predecessor = found->predecessor;
    const bool use_a = !predecessor && each.dict->GetDict("A") == action;
    CReader_ChainSlot slot;
    Reader_UnlinkAction(PDFDocOf(document), each.dict, predecessor, action, true, &slot);
    Push(undo, document,
         new CReader_DeleteActionUndo(UndoTarget(document, each.dict, trigger, action), predecessor,
                                      0, use_a, slot));
  }
}

// Annotations.

void CReader_AnnotActionProvider::SetHost(CReader_PropertyBox* box) {
  CReader_BuiltinActionProvider::SetHost(box);
  source_ = box ? box->GetSource(0) : nullptr;
}

int32_t CReader_AnnotActionProvider::AcceptsTrigger(int32_t trigger) {
  CReader_PropertySource* source = source_ ? source_ : Source();
  if (!source || trigger < 0 || trigger >= kReaderTriggerCount) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  if (kinds.empty()) return 0;
  const CKL_WideString name = TrimmedKind(kinds[0]);
  if (name == u"Link") return trigger == kReaderTriggerMouseUp ? 1 : 0;
  if (name == u"Screen" || name == u"Screen Movie" || name == u"Screen Image") return 1;
  if (name.GetLength() >= 6 &&
      std::memcmp(static_cast<const char16_t*>(name), u"Widget", 6 * sizeof(char16_t)) == 0)
    return trigger <= kReaderTriggerMouseExit || trigger == kReaderTriggerFocus ||
                   trigger == kReaderTriggerBlur
               ? 1
               : 0;
  return 0;
}

std::vector<CReader_BuiltinActionProvider::Target> CReader_AnnotActionProvider::Targets() const {
  std::vector<Target> targets;
  CReader_PropertySource* source = source_ ? source_ : Source();
  const int32_t count = source ? source->CountSelected() : 0;
  for (int32_t i = 0; i < count; ++i) {
    auto* annot = static_cast<CReader_Annot*>(source->GetSelected(i));
    if (CPDF_Dictionary* dict = AnnotDictOf(annot))
      targets.push_back({dict, annot, annot->GetSerial()});
  }
  return targets;
}

void CReader_AnnotActionProvider::GetActions(CReader_ActionRecordList* records) {
  IReader_Document* document = Document();
  if (!records || !document) return;
  const std::vector<Target> targets = Targets();
  for (const Target& each : targets) Reader_DestToAction(document, each.dict);
  for (size_t i = 0; i < targets.size(); ++i) {
    if (i == 0) {
      ListTarget(document, targets[0].dict, true, records);
      continue;
    }
    CReader_ActionRecordList other;
    ListTarget(document, targets[i].dict, true, &other);
    MergeRecords(records, other);
  }
}

int32_t CReader_AnnotActionProvider::DeleteAction(CReader_ActionRecord* record) {
  IReader_Document* document = Document();
  if (!document || !record) return 0;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  CPDF_Document* pdf = PDFDocOf(document);
  const std::vector<Target> targets = Targets();
  BeginGroup(undo, document, kReaderTextDeleteAction);
  if (record->type == kReaderActionTypeVarious) {
    const CKL_ByteString key = KeyOf(record->trigger);
    for (const Target& each : targets) {
      CPDF_Dictionary* aa = each.dict->GetDict("AA");
      if (CPDF_Dictionary* head = aa ? aa->GetDict(key) : nullptr) {
        Reader_MakeActionIndirect(pdf, head);
        aa->Remove(key);
        Push(undo, document,
             new CReader_DeleteActionUndo(UndoTarget(document, each.dict, record->trigger, head),
                                          nullptr, 1, false, CReader_ChainSlot()));
      }
      CPDF_Dictionary* head = each.dict->GetDict("A");
      if (record->trigger != kReaderTriggerMouseUp || !head) continue;
      Reader_MakeActionIndirect(pdf, head);
      each.dict->Remove("A");
      Push(undo, document,
           new CReader_DeleteActionUndo(UndoTarget(document, each.dict, record->trigger, head),
                                        nullptr, 1, true, CReader_ChainSlot()));
    }
  } else if (record->action) {
    DeleteOne(document, targets, record->trigger, record->action);
  } else {
    // The selected annotations differ here: each loses every action of
    // the trigger and type, last first.
    for (const Target& each : targets) {
      CReader_ActionRecordList records;
      Reader_ListActions(each.dict, true, &records);
      for (size_t i = records.size(); i-- > 0;) {
        const CReader_ActionRecord& found = *records[i];
        if (found.trigger == record->trigger && found.core_type == record->core_type)
          DeleteOne(document, {each}, found.trigger, found.action);
      }
    }
  }
  EndGroup(undo, document);
  document->SetChangeMark();
  return 1;
}

// Bookmarks.

std::vector<CReader_BuiltinActionProvider::Target> CReader_BookmarkActionProvider::Targets() const {
  CReader_PropertySource* source = Source();
  auto* dict = source && source->CountSelected() > 0
                   ? static_cast<CPDF_Dictionary*>(source->GetSelected(0))
                   : nullptr;
  return dict ? std::vector<Target>{{dict, nullptr}} : std::vector<Target>{};
}

void CReader_BookmarkActionProvider::GetActions(CReader_ActionRecordList* records) {
  IReader_Document* document = Document();
  const std::vector<Target> targets = Targets();
  if (!records || !document || targets.empty()) return;
  CPDF_Dictionary* bookmark = targets[0].dict;
  if (!bookmark->HasKey("Dest")) {
    ListTarget(document, bookmark, true, records);
    return;
  }
  auto record = std::make_unique<CReader_ActionRecord>();
  record->trigger = kReaderTriggerMouseUp;
  record->type = 1;
  record->core_type = CPDF_Action::kGoTo;
  CPDF_Document* pdf = PDFDocOf(document);
  Reader_DescribeDest(pdf, CPDF_Bookmark(bookmark).GetDest(pdf), texts_, &record->lines);
  records->push_back(std::move(record));
}

int32_t CReader_BookmarkActionProvider::DeleteAction(CReader_ActionRecord* record) {
  IReader_Document* document = Document();
  const std::vector<Target> targets = Targets();
  if (!document || !record || targets.empty()) return 0;
  CPDF_Dictionary* bookmark = targets[0].dict;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (record->type == kReaderActionTypeVarious) {
    if (CPDF_Dictionary* head = bookmark->GetDict("A")) {
      Reader_MakeActionIndirect(PDFDocOf(document), head);
      bookmark->Remove("A");
      Push(undo, document,
           new CReader_DeleteActionUndo(UndoTarget(document, bookmark, record->trigger, head),
                                        nullptr, 1, true, CReader_ChainSlot()));
    }
  } else if (record->action) {
    DeleteOne(document, targets, record->trigger, record->action);
  } else if (CPDF_Dictionary* action = Reader_DestToAction(document, bookmark)) {
    DeleteOne(document, targets, kReaderTriggerMouseUp, action);
  }
  document->SetChangeMark();
  return 1;
}

// Pages.

std::vector<CReader_BuiltinActionProvider::Target> CReader_PageActionProvider::Targets() const {
  CReader_PropertySource* source = Source();
  auto* dict = source && source->CountSelected() == 1
                   ? static_cast<CPDF_Dictionary*>(source->GetSelected(0))
                   : nullptr;
  return dict ? std::vector<Target>{{dict, nullptr}} : std::vector<Target>{};
}

void CReader_PageActionProvider::GetActions(CReader_ActionRecordList* records) {
  IReader_Document* document = Document();
  const std::vector<Target> targets = Targets();
  if (!records || !document || targets.empty()) return;
  ListTarget(document, targets[0].dict, false, records);
}

int32_t CReader_PageActionProvider::DeleteAction(CReader_ActionRecord* record) {
  IReader_Document* document = Document();
  const std::vector<Target> targets = Targets();
  if (!document || !record || targets.empty()) return 0;
  CPDF_Dictionary* page = targets[0].dict;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (record->type == kReaderActionTypeVarious) {
    const CKL_ByteString key = KeyOf(record->trigger);
    CPDF_Dictionary* aa = page->GetDict("AA");
    if (CPDF_Dictionary* head = aa ? aa->GetDict(key) : nullptr) {
      Reader_MakeActionIndirect(PDFDocOf(document), head);
      aa->Remove(key);
      Push(undo, document,
           new CReader_DeleteActionUndo(UndoTarget(document, page, record->trigger, head), nullptr,
                                        1, false, CReader_ChainSlot()));
    }
  } else if (record->action) {
    DeleteOne(document, targets, record->trigger, record->action);
  }
  document->SetChangeMark();
  return 1;
}
