// The form's side of XFA forms: node events, resynchronisation, the XFA
// widget map and moving between XFA widgets.
#include <memory>
#include <new>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_formresourcedata.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/creader_xfawidget.h"
#include "forms/creader_xfawidgethandler.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace interform_xfa {

// Synchronisations of a widget from its XFA field.
enum SyncKind : int32_t {
  kSyncValue = 0,
  kSyncOptions = 1,
  kSyncDefaults = 2,
};

// XFA node events that change a field's value (7) or its items (8, 9).
constexpr int32_t kNodeEventValueChanged = 7;
constexpr int32_t kNodeEventItemAdded = 8;
constexpr int32_t kNodeEventItemRemoved = 9;

// Ends the iterator when the walk ends.
struct IteratorRelease {
  void operator()(CXFA_WidgetIterator* iterator) const { iterator->Release(); }
};

}  // namespace interform_xfa

namespace interform_xfa {

// The caption of typing in an XFA field.
constexpr uint32_t kTypingCaption = 27027;

}  // namespace interform_xfa

void CReader_InterForm::AddXFATypingUndo(CXFA_Node* node) {
  CReader_XFAWidget* annot = GetXFAAnnot(GetXFAWidget(node));
  IReader_App* app = document_ ? document_->GetApp() : nullptr;
  CReader_UndoManager* undo = Reader_GetUndoManager(app);
  if (!annot || !undo) return;
  auto* item = new (std::nothrow)
      CReader_XFAUndoItem(annot, Reader_LoadFormString(app, interform_xfa::kTypingCaption));
  if (item) undo->AddItem(document_, item, 1);
}

void CReader_InterForm::OnXFANodeEvent(void* /*source*/, CXFA_Node* node, int32_t code,
                                       intptr_t /*detail*/) {
  using namespace interform_xfa;
  if (code != kNodeEventValueChanged && code != kNodeEventItemAdded &&
      code != kNodeEventItemRemoved) {
    return;
  }
  if (!document_ || document_->GetXFAKind() != 2) return;
  CXFA_FormDocument* xfa = document_->GetXFAFormDocument();
  if (!xfa || !node || xfa->GetNodeName(node, 2).IsEmpty()) return;
  SyncFieldsFromXFA(node, code == kNodeEventValueChanged ? kSyncValue : kSyncOptions);
}

void CReader_InterForm::ResyncXFAFieldWidgets() {
  if (!document_ || document_->GetXFAKind() != 2) return;
  SyncFieldsFromXFA(nullptr, interform_xfa::kSyncValue);
}

void CReader_InterForm::RefreshXFAFieldWidgets() {
  SyncFieldsFromXFA(nullptr, interform_xfa::kSyncDefaults);
}

void CReader_InterForm::SyncFieldsFromXFA(CXFA_Node* /*node*/, int32_t kind) {
  if (!core_form_) return;
  const int32_t count = core_form_->CountFields();
  for (int32_t i = 0; i < count; ++i) {
    CPDF_Field* field = core_form_->GetField(i);
    if (!field) continue;
    // While the field takes the XFA side's values, its own changes are not
    // pushed back to XFA.
    suppressed_.SetAt(field, reinterpret_cast<void*>(intptr_t{1}));
    std::vector<CReader_Widget*> widgets;
    AppendWidgetsOfField(field, widgets);
    for (CReader_Widget* widget : widgets) {
      switch (kind) {
        case interform_xfa::kSyncValue:
          widget->SyncFromXFA();
          break;
        case interform_xfa::kSyncOptions:
          widget->SyncOptionsFromXFA();
          break;
        default:
          widget->SyncDefaultsFromXFA();
          break;
      }
    }
    suppressed_.RemoveKey(field);
    UpdateFieldViews(field);
  }
}

CXFA_Widget* CReader_InterForm::GetAdjacentXFAWidget(CReader_PageView* page_view,
                                                     CXFA_Widget* current, int32_t forward) {
  if (!document_ || document_->GetXFAKind() != 1) return current;
  CXFA_FormDocument* xfa = document_->GetXFAFormDocument();
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CXFA_PageView* xfa_page = page ? page->GetXFAPage() : nullptr;
  if (!xfa || !xfa->GetWidgetHandler() || !xfa_page) return current;
  std::unique_ptr<CXFA_WidgetIterator, interform_xfa::IteratorRelease> iterator(
      xfa->CreatePageWidgetIterator(xfa_page, kXFAWidgetFilterVisible | kXFAWidgetFilterFields));
  if (!iterator) return nullptr;
  CXFA_Node* current_node = FindXFANode(current);
  CXFA_Node* group = current_node ? xfa->GetExclusionGroup(current_node) : nullptr;
  if (current) iterator->SetCurrentWidget(current);
  auto step = [&]() { return forward ? iterator->MoveToNext() : iterator->MoveToPrevious(); };
  CXFA_Widget* reached = step();
  // The other buttons of the current radio group are passed over.
  while (reached && group && xfa->GetExclusionGroup(FindXFANode(reached)) == group) {
    reached = step();
  }
  if (!reached) return nullptr;
  return GetXFAWidget(FindXFANode(reached));
}

void CReader_InterForm::SetXFAWidget(CXFA_Node* node, CXFA_Widget* widget) {
  xfa_widget_map_.SetAt(node, widget);
}

void CReader_InterForm::RemoveXFAWidget(CXFA_Node* node) { xfa_widget_map_.RemoveKey(node); }

CXFA_Widget* CReader_InterForm::GetXFAWidget(CXFA_Node* node) const {
  return node ? static_cast<CXFA_Widget*>(xfa_widget_map_.GetValueAt(node)) : nullptr;
}

void CReader_InterForm::SetXFAAnnot(CXFA_Widget* widget, CReader_XFAWidget* annot) {
  if (widget) xfa_annot_map_.SetAt(widget, annot);
}

void CReader_InterForm::RemoveXFAAnnot(CXFA_Widget* widget) { xfa_annot_map_.RemoveKey(widget); }

CReader_XFAWidget* CReader_InterForm::GetXFAAnnot(CXFA_Widget* widget) const {
  return widget ? static_cast<CReader_XFAWidget*>(xfa_annot_map_.GetValueAt(widget)) : nullptr;
}

CXFA_Node* CReader_InterForm::FindXFANode(CXFA_Widget* widget) const {
  if (!widget) return nullptr;
  KL_POSITION position = xfa_widget_map_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    xfa_widget_map_.GetNextAssoc(position, key, value);
    if (value == widget) return static_cast<CXFA_Node*>(key);
  }
  return nullptr;
}
