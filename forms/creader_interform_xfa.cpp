// The form's side of XFA forms: node events, resynchronisation, the XFA
// widget map and moving between XFA widgets.
#include "forms/creader_interform.h"

void CReader_InterForm::AddXFATypingUndo(CXFA_Node* /*node*/) {}
void CReader_InterForm::OnXFANodeEvent(void* /*source*/, CXFA_Node* /*node*/, int32_t /*code*/,
                                       intptr_t /*detail*/) {}
CXFA_Widget* CReader_InterForm::GetAdjacentXFAWidget(CReader_PageView* /*page_view*/,
                                                     CXFA_Widget* current, int32_t /*forward*/) {
  return current;
}
void CReader_InterForm::ResyncXFAFieldWidgets() {}
void CReader_InterForm::RefreshXFAFieldWidgets() {}
void CReader_InterForm::SyncFieldsFromXFA(CXFA_Node* /*node*/, int32_t /*kind*/) {}
void CReader_InterForm::SetXFAWidget(CXFA_Node* node, CXFA_Widget* widget) {
  xfa_widget_map_.SetAt(node, widget);
}
void CReader_InterForm::RemoveXFAWidget(CXFA_Node* node) { xfa_widget_map_.RemoveKey(node); }
CXFA_Widget* CReader_InterForm::GetXFAWidget(CXFA_Node* node) const {
  return static_cast<CXFA_Widget*>(xfa_widget_map_.GetValueAt(node));
}
