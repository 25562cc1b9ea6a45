#include "annot/actions/creader_actionundo.h"

#include <utility>

#include "annot/modules/creader_propertybox.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace action_undo_detail {

// The fields of the list that the form still has.
std::vector<CPDF_Dictionary*> LiveFields(CPDF_InteractiveForm* form,
                                         const std::vector<CPDF_Dictionary*>& fields) {
  std::vector<CPDF_Dictionary*> live;
  for (CPDF_Dictionary* dict : fields)
    if (form && form->GetFieldByDict(dict)) live.push_back(dict);
  return live;
}

}  // namespace action_undo_detail

using namespace action_undo_detail;

void CReader_ActionUndoItem::Undo() { Finish(Apply(false)); }

void CReader_ActionUndoItem::Redo() { Finish(Apply(true)); }

void CReader_ActionUndoItem::Finish(int32_t applied) {
  if (!applied) return;
  if (t_.document) t_.document->SetChangeMark();
  if (t_.box && t_.box->IsVisible()) t_.box->Update(t_.box->GetCurrentKind());
}

CKL_ByteString CReader_ActionUndoItem::Key() const {
  const int32_t index = t_.key_index;
  return index >= 0 && index < CPDF_AAction::kTriggerCount
             ? CKL_ByteString(CPDF_AAction::kTriggerKeys[index])
             : CKL_ByteString("U");
}

CPDF_Document* CReader_ActionUndoItem::PDFDoc() const {
  return t_.document ? t_.document->GetPDFDocument() : nullptr;
}

CReader_AddActionUndo::CReader_AddActionUndo(CReader_ActionUndoTarget target,
                                             CPDF_Dictionary* after, bool in_array)
    : CReader_ActionUndoItem(std::move(target)), after_(after), in_array_(in_array) {}

int32_t CReader_AddActionUndo::Apply(bool redo) {
  if (!t_.target || !t_.action) return 0;
  if (!redo) {
    Reader_FreeChainSlot(&slot_);
    slot_ = CReader_ChainSlot();
    Reader_UnlinkAction(PDFDoc(), t_.target, after_, t_.action, true, &slot_);
    return 1;
  }
  if (after_ && in_array_)
    Reader_RelinkIntoArray(PDFDoc(), after_, t_.action, slot_);
  else if (after_)
    Reader_InsertActionAfter(PDFDoc(), after_, t_.action);
  else
    Reader_StoreAction(PDFDoc(), t_.target, Key(), t_.action, true);
  return 1;
}

CReader_DeleteActionUndo::CReader_DeleteActionUndo(CReader_ActionUndoTarget target,
                                                   CPDF_Dictionary* predecessor,
                                                   int32_t whole_trigger, bool use_a,
                                                   const CReader_ChainSlot& slot)
    : CReader_ActionUndoItem(std::move(target)),
      predecessor_(predecessor),
      whole_trigger_(whole_trigger),
      use_a_(use_a),
      slot_(slot) {}

int32_t CReader_DeleteActionUndo::Apply(bool redo) {
  if (!t_.target || !t_.action) return 0;
  CPDF_Document* pdf = PDFDoc();
  if (redo) {
    if (whole_trigger_) {
      if (use_a_) {
        t_.target->Remove("A");
      } else if (CPDF_Dictionary* aa = t_.target->GetDict("AA")) {
        aa->Remove(Key());
      }
      return 1;
    }
    Reader_FreeChainSlot(&slot_);
    slot_ = CReader_ChainSlot();
    Reader_UnlinkAction(pdf, t_.target, predecessor_, t_.action, true, &slot_);
    return 1;
  }
  if (whole_trigger_ || !predecessor_) {
    if (slot_.new_head)
      Reader_RestoreHead(pdf, t_.target, t_.action, &slot_);
    else
      Reader_StoreActionHead(pdf, t_.target, Key(), t_.action, use_a_);
  } else if (slot_.array_index >= 0) {
    Reader_RelinkIntoArray(pdf, predecessor_, t_.action, slot_);
  } else {
    Reader_InsertActionAfter(pdf, predecessor_, t_.action);
  }
  return 1;
}

CReader_MoveActionUndo::CReader_MoveActionUndo(CReader_ActionUndoTarget target,
                                               CPDF_Dictionary* predecessor, CPDF_Dictionary* first,
                                               CPDF_Dictionary* second, int32_t up)
    : CReader_ActionUndoItem(std::move(target)),
      predecessor_(predecessor),
      first_(first),
      second_(second),
      up_(up) {}

int32_t CReader_MoveActionUndo::Apply(bool redo) {
  if (redo) return Reader_SwapActions(PDFDoc(), t_.target, predecessor_, first_, second_) ? 1 : 0;
  return Reader_SwapActions(PDFDoc(), t_.target, predecessor_, second_, first_) ? 1 : 0;
}

CReader_DestRecord Reader_DestRecordOf(CPDF_Document* document, CPDF_Dictionary* action) {
  CReader_DestRecord record;
  if (!action) return record;
  const CPDF_Action handle(action);
  if (handle.GetType() == CPDF_Action::kGoToR) record.path = handle.GetFilePath();
  CPDF_Array* dest = handle.GetDest(document);
  if (!dest) return record;
  record.page = CPDF_Dest(dest).GetPageIndex(document);
  CPDF_Object* fit = dest->GetValue(1);
  if (fit && fit->IsName()) record.fit = fit->GetString();
  for (KL_INT32 i = 2; i < dest->GetCount() && i < 6; ++i)
    record.numbers[i - 2] = dest->GetNumber(i);
  return record;
}

CPDF_Array* Reader_DestArrayOf(const CReader_DestRecord& record) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  array->AppendInteger(record.page);
  array->AppendName(record.fit.IsEmpty() ? CKL_ByteString("Fit") : record.fit);
  // FitR needs all four sides; every other fit reads at most three.
  const int count = record.fit == "FitR" ? 4 : 3;
  for (int i = 0; i < count; ++i) array->AppendNumber(record.numbers[i]);
  return array;
}

CReader_EditGoToUndo::CReader_EditGoToUndo(CReader_ActionUndoTarget target,
                                           CReader_DestRecord old_dest, CReader_DestRecord new_dest)
    : CReader_ActionUndoItem(std::move(target)),
      old_(std::move(old_dest)),
      new_(std::move(new_dest)) {}

int32_t CReader_EditGoToUndo::Apply(bool redo) {
  if (!t_.action) return 0;
  const CReader_DestRecord& record = redo ? new_ : old_;
  return Reader_WriteGoTo(t_.document, t_.target, Key(), record.path, Reader_DestArrayOf(record),
                          t_.action, nullptr, nullptr)
             ? 1
             : 0;
}

CReader_EditValuesUndo::CReader_EditValuesUndo(CReader_ActionUndoTarget target, int32_t type,
                                               CReader_ActionValues old_values,
                                               CReader_ActionValues new_values,
                                               CKL_WideString ftp_password)
    : CReader_ActionUndoItem(std::move(target)),
      type_(type),
      old_(std::move(old_values)),
      new_(std::move(new_values)),
      ftp_password_(std::move(ftp_password)) {}

int32_t CReader_EditValuesUndo::Apply(bool redo) {
  if (!t_.action) return 0;
  CReader_ActionValues values = redo ? new_ : old_;
  if (type_ == 4 || type_ == 6 || type_ == 7) {
    CReader_FormScope form(t_.document);
    if (type_ == 4 && values.field && !(form.Get() && form.Get()->GetFieldByDict(values.field)))
      return 0;
    values.submit.fields = LiveFields(form.Get(), values.submit.fields);
    values.fields = LiveFields(form.Get(), values.fields);
  }
  return Reader_WriteAction(t_.document, t_.target, Key(), type_, values, t_.action, nullptr,
                            nullptr, ftp_password_)
             ? 1
             : 0;
}

namespace action_undo_detail {

// The item of the one type of the list that matches, or null.
template <int32_t... kTypes>
CReader_EditValuesUndo* NewEditOfType(std::integer_sequence<int32_t, kTypes...>, int32_t type,
                                      CReader_ActionUndoTarget& target,
                                      CReader_ActionValues& old_values,
                                      CReader_ActionValues& new_values,
                                      const CKL_WideString& ftp_password) {
  CReader_EditValuesUndo* item = nullptr;
  ((type == kTypes &&
    (item = new CReader_EditTypeUndo<kTypes>(std::move(target), std::move(old_values),
                                             std::move(new_values), ftp_password))) ||
   ...);
  return item;
}

}  // namespace action_undo_detail

CReader_EditValuesUndo* Reader_NewEditUndo(int32_t type, CReader_ActionUndoTarget target,
                                           CReader_ActionValues old_values,
                                           CReader_ActionValues new_values,
                                           const CKL_WideString& ftp_password) {
  // Only the SubmitForm item keeps the FTP password.
  const CKL_WideString password = type == 6 ? ftp_password : CKL_WideString();
  return NewEditOfType(std::integer_sequence<int32_t, 2, 3, 4, 5, 6, 7, 8, 9>(), type, target,
                       old_values, new_values, password);
}
