#include "forms/creader_calcorderundoitem.h"

#include <utility>

#include "app/objects/document/creader_document.h"
#include "forms/creader_formcommands.h"
#include "forms/creader_formresourcedata.h"
#include "forms/internal/formcommands_common.h"
#include "pdf/interactive/cpdf_interactiveform.h"

CReader_CalcOrderUndoItem::CReader_CalcOrderUndoItem(CReader_Document* document,
                                                     std::vector<CPDF_Dictionary*> old_order,
                                                     std::vector<CPDF_Dictionary*> new_order)
    : document_(document), old_order_(std::move(old_order)), new_order_(std::move(new_order)) {}

void CReader_CalcOrderUndoItem::ApplyOrder(CReader_Document* document,
                                           const std::vector<CPDF_Dictionary*>& order) {
  CPDF_InteractiveForm* form = formcommands_common::CoreFormOf(document);
  if (!form) return;
  for (size_t i = 0; i < order.size(); ++i) {
    if (CPDF_Field* field = form->GetFieldByDict(order[i]))
      form->MoveFieldInCalculationOrder(field, static_cast<KL_INT32>(i));
  }
}

void CReader_CalcOrderUndoItem::Undo() {
  ApplyOrder(document_, old_order_);
  if (document_) document_->SetChangeMark();
}

void CReader_CalcOrderUndoItem::Redo() {
  ApplyOrder(document_, new_order_);
  if (document_) document_->SetChangeMark();
}

CKL_WideString CReader_CalcOrderUndoItem::GetCaption() {
  return Reader_LoadFormString(document_ ? document_->GetApp() : nullptr, kFormTextCalcOrderUndo);
}
