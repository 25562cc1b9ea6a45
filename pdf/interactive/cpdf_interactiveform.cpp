#include "pdf/interactive/cpdf_interactiveform.h"

#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_fieldnametree.h"
#include "pdf/interactive/cpdf_formcontrol.h"

namespace interactiveform_detail {

bool g_update_ap_enabled = true;

bool IsWidget(const CPDF_Dictionary* dict) {
  return dict && dict->GetString("Subtype") == "Widget";
}

}  // namespace interactiveform_detail

bool CPDF_InteractiveForm::IsUpdateAPEnabled() {
  return interactiveform_detail::g_update_ap_enabled;
}

void CPDF_InteractiveForm::EnableUpdateAP(bool on) {
  interactiveform_detail::g_update_ap_enabled = on;
}

CPDF_InteractiveForm::CPDF_InteractiveForm(CPDF_Document* document, bool generate_ap)
    : document_(document), generate_ap_(generate_ap), field_tree_(new CPDF_FieldNameTree) {
  CPDF_Dictionary* root = document_ ? document_->GetRoot() : nullptr;
  form_dict_ = root ? root->GetDict("AcroForm") : nullptr;
  LoadAll();
}

CPDF_InteractiveForm::~CPDF_InteractiveForm() { DeleteAll(); }

uint64_t CPDF_InteractiveForm::GetStructureGeneration() const {
  return (static_cast<uint64_t>(controls_generation_) << 32) | field_tree_->GetGeneration();
}

void CPDF_InteractiveForm::DeleteAll() {
  for (CPDF_FormControl* control : controls_) delete control;
  controls_.clear();
  ++controls_generation_;
  control_map_.RemoveAll();
  for (CPDF_Field* field : fields_) delete field;
  fields_.clear();
  field_tree_->RemoveAll();
}

void CPDF_InteractiveForm::LoadAll() {
  const CPDF_Array* fields = form_dict_ ? form_dict_->GetArray("Fields") : nullptr;
  if (!fields) return;
  for (KL_INT32 i = 0; i < fields->GetCount(); ++i) LoadField(fields->GetDict(i), 0);
}

void CPDF_InteractiveForm::ReloadForm() {
  DeleteAll();
  LoadAll();
}

void CPDF_InteractiveForm::LoadField(CPDF_Dictionary* dict, int depth) {
  // One walk visits a dictionary once: Kids that list a dictionary many
  // times (or reach it along many paths) would otherwise cost 2^32 visits.
  CKL_MapPtrToPtr visited;
  LoadFieldOnce(dict, depth, visited);
}

void CPDF_InteractiveForm::LoadFieldOnce(CPDF_Dictionary* dict, int depth,
                                         CKL_MapPtrToPtr& visited) {
  if (!dict || depth > kMaxDepth) return;
  void* seen;
  if (visited.Lookup(dict, seen) || !visited.SetAt(dict, dict)) return;
  const CPDF_Array* kids = dict->GetArray("Kids");
  if (!kids) {
    AddTerminalField(dict);
    return;
  }
  const CPDF_Dictionary* first = kids->GetDict(0);
  if (!first) return;
  // Only the first kid decides. A kid without a name of its own that is an
  // annotation is a widget, even when it repeats the field's "FT" (as radio
  // groups often do): such a kid could never be a field of its own.
  if (!first->HasKey("T") && first->HasKey("Subtype")) {
    AddTerminalField(dict);
    return;
  }
  for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
    CPDF_Dictionary* kid = kids->GetDict(i);
    if (kid && kid->GetObjNum() != dict->GetObjNum()) LoadFieldOnce(kid, depth + 1, visited);
  }
}

void CPDF_InteractiveForm::FixPageFields(const CPDF_Dictionary* page) {
  const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  if (!annots) return;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    CPDF_Dictionary* annot = annots->GetDict(i);
    if (interactiveform_detail::IsWidget(annot)) LoadField(annot, 0);
  }
}

CPDF_Field* CPDF_InteractiveForm::AddTerminalField(CPDF_Dictionary* dict) {
  if (!dict || !dict->HasKey("T")) return nullptr;
  const CKL_WideString full_name = PDF_GetFullFieldName(dict);
  if (full_name.IsEmpty()) return nullptr;
  CPDF_Field* field = field_tree_->GetField(full_name);
  if (!field) {
    field = new CPDF_Field(this, dict);
    fields_.push_back(field);
    field_tree_->AddField(full_name, field);
  }
  if (const CPDF_Array* kids = dict->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      CPDF_Dictionary* kid = kids->GetDict(i);
      if (interactiveform_detail::IsWidget(kid)) AddControl(field, kid);
    }
  } else if (interactiveform_detail::IsWidget(dict)) {
    AddControl(field, dict);
  }
  return field;
}

CPDF_FormControl* CPDF_InteractiveForm::AddControl(CPDF_Field* field, CPDF_Dictionary* widget) {
  if (!field || !widget) return nullptr;
  void* existing;
  if (control_map_.Lookup(widget, existing)) return static_cast<CPDF_FormControl*>(existing);
  CPDF_FormControl* control = new CPDF_FormControl(field, widget);
  if (!control_map_.SetAt(widget, control)) {
    delete control;
    return nullptr;
  }
  // The map's chains stay short as widgets are added; nothing iterates it,
  // so its order may change.
  if (control_map_.GetCount() > 2 * static_cast<KL_INT32>(control_map_.GetHashTableSize())) {
    control_map_.InitHashTable(control_map_.GetHashTableSize() * 4 + 1);
  }
  controls_.push_back(control);
  ++controls_generation_;
  field->AddControl(control);
  return control;
}

KL_INT32 CPDF_InteractiveForm::CountFields(const CKL_WideString& full_name) const {
  if (full_name.IsEmpty()) return field_tree_->GetRoot()->CountFields(0);
  const CPDF_FieldNameTree::Node* node = field_tree_->FindNode(full_name);
  if (!node) return 0;
  if (node->field) return 1;
  KL_INT32 count = 0;
  for (const CPDF_FieldNameTree::Node* child : node->children) count += child->CountFields(1);
  return count;
}

CPDF_Field* CPDF_InteractiveForm::GetField(KL_INT32 index, const CKL_WideString& full_name) const {
  if (index < 0) return nullptr;
  if (full_name.IsEmpty()) {
    const std::vector<CPDF_Field*>& list = FieldList();
    return static_cast<size_t>(index) < list.size() ? list[index] : nullptr;
  }
  const CPDF_FieldNameTree::Node* node = field_tree_->FindNode(full_name);
  return node ? node->GetFieldAt(index) : nullptr;
}

const std::vector<CPDF_Field*>& CPDF_InteractiveForm::FieldList() const {
  if (field_list_valid_ && field_list_generation_ == field_tree_->GetGeneration()) {
    return field_list_;
  }
  field_list_.clear();
  // The walk of Node::GetFieldAt from the root, once for every index.
  std::vector<std::pair<const CPDF_FieldNameTree::Node*, int>> pending{{field_tree_->GetRoot(), 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > CPDF_FieldNameTree::kMaxDepth) continue;
    if (node->field) {
      field_list_.push_back(node->field);
      continue;
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
      pending.push_back({*it, depth + 1});
  }
  field_list_generation_ = field_tree_->GetGeneration();
  field_list_valid_ = true;
  return field_list_;
}

KL_INT32 CPDF_InteractiveForm::GetAllFieldNames(std::vector<CKL_WideString>& names) const {
  names.clear();
  for (CPDF_Field* field : FieldList()) names.push_back(field->GetFullName());
  return static_cast<KL_INT32>(names.size());
}

bool CPDF_InteractiveForm::HasField(const CPDF_Field* field) const {
  if (!field) return false;
  const std::vector<CPDF_Field*>& list = FieldList();
  return std::find(list.begin(), list.end(), field) != list.end();
}

CPDF_Field* CPDF_InteractiveForm::GetFieldByDict(const CPDF_Dictionary* dict) const {
  if (!dict) return nullptr;
  return field_tree_->GetField(PDF_GetFullFieldName(dict));
}

KL_INT32 CPDF_InteractiveForm::CountControls(const CKL_WideString& full_name) const {
  if (full_name.IsEmpty()) return control_map_.GetCount();
  CPDF_Field* field = field_tree_->GetField(full_name);
  return field ? field->CountControls() : 0;
}

CPDF_FormControl* CPDF_InteractiveForm::GetControl(KL_INT32 index,
                                                   const CKL_WideString& full_name) const {
  CPDF_Field* field = field_tree_->GetField(full_name);
  return field ? field->GetControl(index) : nullptr;
}

bool CPDF_InteractiveForm::HasControl(const CPDF_FormControl* control) const {
  if (!control) return false;
  for (CPDF_FormControl* known : controls_) {
    if (known == control) return true;
  }
  return false;
}

CPDF_FormControl* CPDF_InteractiveForm::GetControlByDict(const CPDF_Dictionary* widget) const {
  if (!widget) return nullptr;
  void* control;
  return control_map_.Lookup(const_cast<CPDF_Dictionary*>(widget), control)
             ? static_cast<CPDF_FormControl*>(control)
             : nullptr;
}

KL_INT32 CPDF_InteractiveForm::CountPageControls(const CPDF_Dictionary* page) const {
  const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  if (!annots) return 0;
  KL_INT32 count = 0;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    if (GetControlByDict(annots->GetDict(i))) ++count;
  }
  return count;
}

CPDF_FormControl* CPDF_InteractiveForm::GetPageControl(const CPDF_Dictionary* page,
                                                       KL_INT32 index) const {
  const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  if (!annots || index < 0) return nullptr;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    CPDF_FormControl* control = GetControlByDict(annots->GetDict(i));
    if (control && index-- == 0) return control;
  }
  return nullptr;
}

CPDF_FormControl* CPDF_InteractiveForm::GetControlAtPoint(const CPDF_Dictionary* page, KL_FLOAT x,
                                                          KL_FLOAT y) const {
  const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  if (!annots) return nullptr;
  for (KL_INT32 i = annots->GetCount() - 1; i >= 0; --i) {
    CPDF_FormControl* control = GetControlByDict(annots->GetDict(i));
    if (!control) continue;
    CKL_FloatRect rect = control->GetRect();
    rect.Normalize();
    if (x >= rect.left && x <= rect.right && y >= rect.bottom && y <= rect.top) return control;
  }
  return nullptr;
}

KL_INT32 CPDF_InteractiveForm::GetPageWithWidget(KL_INT32 page_index, bool next) const {
  if (!document_) return -1;
  const KL_INT32 count = document_->PageCount();
  if (page_index < 0 || page_index >= count) return -1;
  KL_INT32 index = page_index;
  for (;;) {
    index = next ? (index + 1 == count ? 0 : index + 1) : (index == 0 ? count - 1 : index - 1);
    if (index == page_index) return -1;
    const CPDF_Dictionary* page = document_->PageDictAt(index);
    const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
    if (!annots) continue;
    for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
      if (GetControlByDict(annots->GetDict(i))) return index;
    }
  }
}
