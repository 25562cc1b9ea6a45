// Form structure editing: names checked and normalised, fields and widgets
// created, linked into "Fields"/"Kids", attached, renamed and deleted, and
// the hierarchy read by name.
#include <algorithm>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_fieldnametree.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace interactiveform_edit_detail {

// The parts of a normalised name.
std::vector<CKL_WideString> SplitName(const CKL_WideString& name) {
  std::vector<CKL_WideString> parts;
  int cursor = 0;
  const int length = name.GetLength();
  while (cursor < length) {
    if (name[cursor] == '.') ++cursor;
    int end = cursor;
    while (end < length && name[end] != '.') ++end;
    parts.emplace_back(static_cast<const char16_t*>(name) + cursor, end - cursor);
    cursor = end;
  }
  return parts;
}

// Whether a full name has more levels than the form loads fields from: a
// field stored under it would be in the document but never found again.
bool DeeperThanLoaded(const CKL_WideString& name) {
  return SplitName(name).size() > static_cast<size_t>(CPDF_InteractiveForm::kMaxDepth) + 1;
}

// The first dictionary of the array whose "T" is the part, passing over
// the ignored ones. A stream element is no field: its dictionary belongs to
// the stream, and linking it as a parent would give it a second owner.
CPDF_Dictionary* FindPart(const CPDF_Array* array, const CKL_WideString& part,
                          const std::vector<const CPDF_Dictionary*>& ignored = {}) {
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) {
    CPDF_Object* value = array->GetValue(i);
    CPDF_Dictionary* dict = value && value->IsDictionary() ? value->AsDictionary() : nullptr;
    if (!dict || std::find(ignored.begin(), ignored.end(), dict) != ignored.end()) continue;
    if (dict->GetWideText("T") == part) return dict;
  }
  return nullptr;
}

// A dictionary that a container owns directly: a stream's own dictionary,
// or one written inline in an array or another dictionary. Linking it
// anywhere else would give it a second owner (freed twice at close), and
// unlinking it from its container frees it; such fields stay where they are.
bool HeldInPlace(const CPDF_Dictionary* dict) {
  return dict && !dict->IsIndirect() && dict->GetParent() != nullptr;
}

// Whether the field's dictionary, its parent and its widgets may be
// unlinked and linked again.
bool Relinkable(const CPDF_Field* field) {
  const CPDF_Dictionary* dict = field->GetFieldDict();
  if (HeldInPlace(dict) || HeldInPlace(dict->GetDict("Parent"))) return false;
  for (KL_INT32 i = 0; i < field->CountControls(); ++i) {
    if (HeldInPlace(field->GetControl(i)->GetWidget())) return false;
  }
  return true;
}

void RemoveEntry(CPDF_Array* array, const CPDF_Dictionary* dict) {
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) {
    const CPDF_Object* value = array->GetValue(i);
    if (value && value->AsDictionary() == dict) {
      array->RemoveAt(i);
      return;
    }
  }
}

CPDF_Array* EnsureArray(CPDF_Dictionary* dict, const char* key) {
  if (CPDF_Array* array = dict->GetArray(key)) return array;
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  dict->Put(key, array);
  return dict->GetArray(key);
}

CKL_ByteString EncodePart(const CKL_WideString& part, bool unicode) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, part, part.GetLength());
  const bool has_mark = bytes.GetLength() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
                        static_cast<unsigned char>(bytes[1]) == 0xFF;
  if (unicode && !has_mark) return PDF_WideToUTF16BE(part);
  return bytes;
}

// The name as its field reads it back once stored. A part can read back
// as other characters: one with a character document encoding lacks is
// stored as UTF-16, where ESC marks a language tag that reading drops.
// Looked up in this form, a name finds the field it would join, and
// stored in it, it reads back as itself.
CKL_WideString StoredName(const CKL_WideString& name) {
  const std::vector<CKL_WideString> parts = SplitName(name);
  CKL_WideString stored;
  for (size_t i = 0; i < parts.size(); ++i) {
    CKL_WideString text;
    PDF_TextStringToWide(text, EncodePart(parts[i], false), nullptr);
    if (i > 0) stored += u".";
    stored += text;
  }
  return stored;
}

struct TypeEntries {
  const char* ft;
  KL_INT32 ff;
};

// "FT" and "Ff" of a new field by public type (1 to 7).
constexpr TypeEntries kTypeEntries[] = {{"Btn", 65536}, {"Btn", 0}, {"Btn", 32768}, {"Ch", 131072},
                                        {"Ch", 0},      {"Tx", 0},  {"Sig", 0}};

constexpr const char* kFieldKeys[] = {"DA", "T", "FT", "Ff", "TU", "V", "DV", "Opt", "I", "MaxLen"};
constexpr const char* kFieldTriggers[] = {"K", "F", "V", "C"};

bool IsButton(const CPDF_Field* field) {
  return field->GetType() == CPDF_Field::kRadioButton || field->GetType() == CPDF_Field::kCheckBox;
}

}  // namespace interactiveform_edit_detail

KL_INT32 CPDF_InteractiveForm::CompareFieldNames(const CKL_WideString& a, const CKL_WideString& b) {
  if (a == b) return 1;
  if (a.GetLength() == b.GetLength()) return 0;
  int i = 0;
  while (i < a.GetLength() && i < b.GetLength() && a[i] == b[i]) ++i;
  if (i == a.GetLength()) return 2;
  if (i == b.GetLength()) return 3;
  return 0;
}

bool CPDF_InteractiveForm::ValidateFieldName(CKL_WideString& name, KL_INT32 type,
                                             const CPDF_Field* excluded_field,
                                             const CPDF_FormControl* excluded_control) const {
  if (name.IsEmpty()) return false;
  CKL_WideString candidate;
  int cursor = 0;
  const int length = name.GetLength();
  while (true) {
    while (cursor < length && (name[cursor] == '.' || name[cursor] == ' ')) ++cursor;
    if (cursor < length) {
      if (!candidate.IsEmpty()) candidate += u".";
      int end = cursor;
      while (end < length && name[end] != '.') ++end;
      candidate += CKL_WideString(static_cast<const char16_t*>(name) + cursor, end - cursor);
      cursor = end;
    }
    int trimmed = candidate.GetLength();
    while (trimmed > 0 && (candidate[trimmed - 1] == ' ' || candidate[trimmed - 1] == '.'))
      --trimmed;
    if (trimmed < candidate.GetLength())
      candidate = CKL_WideString(static_cast<const char16_t*>(candidate), trimmed);
    for (CPDF_Field* field : fields_) {
      if (!HasField(field)) continue;
      if (field == excluded_field && !(excluded_control && field->CountControls() >= 2)) continue;
      const CKL_WideString full_name = field->GetFullName();
      const KL_INT32 compared = CompareFieldNames(candidate, full_name);
      if (compared == 1 && field->GetFieldType() != type) return false;
      if (compared == 2 && candidate == name && full_name.GetLength() > candidate.GetLength() &&
          full_name[candidate.GetLength()] == '.')
        return false;
      if (compared == 3 && candidate == name && name.GetLength() > full_name.GetLength() &&
          name[full_name.GetLength()] == '.')
        return false;
    }
    if (cursor >= length) break;
  }
  if (candidate.IsEmpty()) return false;
  name = candidate;
  return true;
}

bool CPDF_InteractiveForm::ValidateFieldName(const CPDF_Field* field, CKL_WideString& name) const {
  if (!field || name.IsEmpty()) return false;
  return ValidateFieldName(name, field->GetFieldType(), field, nullptr);
}

bool CPDF_InteractiveForm::ValidateFieldName(const CPDF_FormControl* control,
                                             CKL_WideString& name) const {
  if (!control || name.IsEmpty() || !control->GetField()) return false;
  return ValidateFieldName(name, control->GetField()->GetFieldType(), control->GetField(), control);
}

CPDF_Field* CPDF_InteractiveForm::NewField(CKL_WideString name, KL_INT32 type) {
  if (!name.IsEmpty()) name = interactiveform_edit_detail::StoredName(name);
  if (name.IsEmpty() || type < 1 || type > 7 || !ValidateFieldName(name, type)) return nullptr;
  if (CPDF_Field* field = field_tree_->GetField(name)) return field;
  // A name that meets an existing dictionary cannot take a new field; nor
  // can one deeper than the form loads fields.
  if (InstallClashes(name) || interactiveform_edit_detail::DeeperThanLoaded(name)) return nullptr;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  const interactiveform_edit_detail::TypeEntries& entries =
      interactiveform_edit_detail::kTypeEntries[type - 1];
  dict->PutName("FT", entries.ft);
  if (entries.ff) dict->PutInteger("Ff", entries.ff);
  if (!document_->GetObjectTable()->AddObject(dict)) {
    dict->Release();
    return nullptr;
  }
  return InstallField(dict, name);
}

std::vector<const CPDF_Dictionary*> CPDF_InteractiveForm::UnlinkedByDeleting(
    const CPDF_Field* field) const {
  std::vector<const CPDF_Dictionary*> unlinked;
  const CPDF_Dictionary* dict = field ? field->GetFieldDict() : nullptr;
  for (int level = 0; dict && level <= kMaxDepth; ++level) {
    unlinked.push_back(dict);
    const CPDF_Dictionary* parent = dict->GetDict("Parent");
    const CPDF_Array* kids = parent ? parent->GetArray("Kids") : nullptr;
    if (!parent || (kids && kids->GetCount() > 1)) break;
    dict = parent;
  }
  return unlinked;
}

bool CPDF_InteractiveForm::InstallClashes(
    const CKL_WideString& full_name, const std::vector<const CPDF_Dictionary*>& ignored) const {
  using namespace interactiveform_edit_detail;
  const std::vector<CKL_WideString> parts = SplitName(full_name);
  const CPDF_Array* array = form_dict_ ? form_dict_->GetArray("Fields") : nullptr;
  for (size_t i = 0; i < parts.size(); ++i) {
    const CPDF_Dictionary* found = FindPart(array, parts[i], ignored);
    if (!found) return false;
    if (i + 1 == parts.size()) return true;
    array = found->GetArray("Kids");
  }
  return false;
}

CPDF_Field* CPDF_InteractiveForm::InstallField(CPDF_Dictionary* dict,
                                               const CKL_WideString& full_name) {
  using namespace interactiveform_edit_detail;
  if (!dict || HeldInPlace(dict)) return nullptr;
  InitFormDict();
  if (!form_dict_) return nullptr;
  const std::vector<CKL_WideString> parts = SplitName(full_name);
  // Checked first, so that a refusal leaves the document as it was.
  if (parts.empty() || InstallClashes(full_name)) return nullptr;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  if (dict->GetObjNum() == 0 && !table->AddObject(dict)) return nullptr;
  bool unicode = PDF_FieldNameHasUnicodePart(full_name);
  CPDF_Dictionary* parent = form_dict_;
  CPDF_Array* array = form_dict_->GetArray("Fields");
  CPDF_Dictionary* top_match = nullptr;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    CPDF_Dictionary* found = FindPart(array, parts[i]);
    if (found && parent == form_dict_) {
      top_match = found;
      if (!unicode) unicode = PDF_FieldTreeHasUnicodeName(top_match, 0);
    }
    const CKL_ByteString encoded = EncodePart(parts[i], unicode);
    if (found) {
      parent = found;
      array = found->GetArray("Kids");
      continue;
    }
    CPDF_Dictionary* node = last ? dict : CPDF_Dictionary::Create();
    if (!node) return nullptr;
    if (!last && !table->AddObject(node)) {
      node->Release();
      return nullptr;
    }
    node->PutString("T", encoded);
    if (parent != form_dict_) node->Put("Parent", parent, table);
    if (!array) array = EnsureArray(parent, parent == form_dict_ ? "Fields" : "Kids");
    if (!array || !array->Append(node, table)) return nullptr;
    parent = node;
    array = node->GetArray("Kids");
  }
  if (unicode && top_match) PDF_ConvertFieldTreeNamesToUnicode(top_match, 0);
  modified_ = true;
  return AddTerminalField(dict);
}

CPDF_FormControl* CPDF_InteractiveForm::NewControl(CKL_WideString name, KL_INT32 type) {
  if (!name.IsEmpty()) name = interactiveform_edit_detail::StoredName(name);
  if (name.IsEmpty() || type < 1 || type > 7 || !ValidateFieldName(name, type)) return nullptr;
  if (CPDF_Field* field = field_tree_->GetField(name)) {
    CPDF_Dictionary* widget = CPDF_Dictionary::Create();
    if (!widget) return nullptr;
    if (!document_->GetObjectTable()->AddObject(widget)) {
      widget->Release();
      return nullptr;
    }
    widget->PutName("Type", "Annot");
    widget->PutName("Subtype", "Widget");
    widget->PutInteger("F", 4);
    modified_ = true;
    return AttachWidget(field, widget);
  }
  CPDF_Field* field = NewField(name, type);
  if (!field) return nullptr;
  CPDF_Dictionary* dict = field->GetFieldDict();
  dict->PutName("Type", "Annot");
  dict->PutName("Subtype", "Widget");
  dict->PutInteger("F", 4);
  modified_ = true;
  return AddControl(field, dict);
}

CPDF_FormControl* CPDF_InteractiveForm::AttachWidget(CPDF_Field* field, CPDF_Dictionary* widget) {
  using namespace interactiveform_edit_detail;
  if (!field || !widget || HeldInPlace(widget) || !Relinkable(field)) return nullptr;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  if (widget->GetObjNum() == 0 && !table->AddObject(widget)) return nullptr;
  CPDF_Dictionary* dict = field->GetFieldDict();
  if (!dict->HasKey("Kids")) {
    // The field is merged with its only widget: it gets a dictionary of
    // its own that takes the old one's place.
    CPDF_Dictionary* node = CPDF_Dictionary::Create();
    if (!node) return nullptr;
    if (!table->AddObject(node)) {
      node->Release();
      return nullptr;
    }
    CPDF_Array* node_kids = EnsureArray(node, "Kids");
    if (!node_kids) return nullptr;
    CPDF_Array* container = nullptr;
    if (CPDF_Dictionary* parent = dict->GetDict("Parent")) {
      node->Put("Parent", parent, table);
      container = EnsureArray(parent, "Kids");
    } else {
      InitFormDict();
      container = form_dict_ ? EnsureArray(form_dict_, "Fields") : nullptr;
    }
    if (!container) return nullptr;
    RemoveEntry(container, dict);
    container->Append(node, table);
    field->SetFieldDict(node);
    if (field->CountControls() > 0) {
      CPDF_Dictionary* first = field->GetControl(0)->GetWidget();
      for (const char* key : kFieldKeys) {
        if (CPDF_Object* value = first->GetRawValue(key)) {
          node->Put(key, value->Clone(false));
          first->Remove(key);
        }
      }
      if (CPDF_Dictionary* aa = first->GetDict("AA")) {
        CPDF_Dictionary* node_aa = CPDF_Dictionary::Create();
        if (node_aa) {
          for (const char* trigger : kFieldTriggers) {
            if (CPDF_Object* value = aa->GetRawValue(trigger)) {
              node_aa->Put(trigger, value->Clone(false));
              aa->Remove(trigger);
            }
          }
          node->Put("AA", node_aa);
        }
      }
      first->Put("Parent", node, table);
      node_kids->Append(first, table);
    }
    dict = node;
  }
  for (const char* key : {"T", "FT", "Ff", "TU", "V", "DV", "Opt", "I", "MaxLen"})
    widget->Remove(key);
  if (CPDF_Dictionary* aa = widget->GetDict("AA")) {
    for (const char* trigger : kFieldTriggers) aa->Remove(trigger);
  }
  CPDF_Array* kids = EnsureArray(dict, "Kids");
  if (!kids) return nullptr;
  kids->Append(widget, table);
  widget->Put("Parent", dict, table);
  return AddControl(field, widget);
}

CPDF_FormControl* CPDF_InteractiveForm::AddFieldWidget(CPDF_Dictionary* field_dict,
                                                       CPDF_Dictionary* widget) {
  using namespace interactiveform_edit_detail;
  if (!field_dict || !widget) return nullptr;
  if (HeldInPlace(field_dict) || HeldInPlace(field_dict->GetDict("Parent"))) return nullptr;
  const CKL_WideString full_name = PDF_GetFullFieldName(field_dict);
  if (full_name.IsEmpty()) return nullptr;
  CPDF_Field* field = field_tree_->GetField(full_name);
  if (!field) {
    field = new CPDF_Field(this, field_dict);
    fields_.push_back(field);
    field_tree_->AddField(full_name, field);
  }
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  if (field_dict->GetObjNum() == 0 && !table->AddObject(field_dict)) return nullptr;
  if (CPDF_Dictionary* parent = field_dict->GetDict("Parent")) {
    if (CPDF_Array* kids = interactiveform_edit_detail::EnsureArray(parent, "Kids"))
      kids->Append(field_dict, table);
  } else {
    if (!form_dict_) return nullptr;
    if (CPDF_Array* fields = interactiveform_edit_detail::EnsureArray(form_dict_, "Fields"))
      fields->Append(field_dict, table);
  }
  if (interactiveform_edit_detail::IsButton(field)) {
    if (CPDF_Array* opt = field_dict->GetArray("Opt")) {
      CKL_ByteString export_value = "Yes";
      const CPDF_Dictionary* ap = widget->GetDict("AP");
      const CPDF_Dictionary* normal = ap ? ap->GetDict("N") : nullptr;
      if (normal && normal->FirstPosition()) {
        KL_POSITION position = normal->FirstPosition();
        normal->NextEntry(position, export_value);
      }
      opt->Append(CPDF_String::Create(export_value));
    }
  }
  modified_ = true;
  return AddControl(field, widget);
}

bool CPDF_InteractiveForm::RenameField(CPDF_Field*& field, CKL_WideString new_name) {
  if (!field || new_name.IsEmpty()) return false;
  if (field->GetFullName() == new_name) return true;
  if (!ValidateFieldName(field, new_name)) return false;
  if (field->GetFullName() == new_name) return true;
  if (interactiveform_edit_detail::DeeperThanLoaded(new_name)) return false;
  CPDF_Field* target = field_tree_->GetField(new_name);
  // Checked before the field is deleted: a refusal changes nothing.
  if (!interactiveform_edit_detail::Relinkable(field) ||
      (target && !interactiveform_edit_detail::Relinkable(target)))
    return false;
  if (target && target != field) {
    std::vector<CPDF_Dictionary*> widgets;
    for (KL_INT32 i = 0; i < field->CountControls(); ++i)
      widgets.push_back(field->GetControl(i)->GetWidget());
    DeleteField(field);
    for (CPDF_Dictionary* widget : widgets) AttachWidget(target, widget);
    if (interactiveform_edit_detail::IsButton(target))
      target->UpdateCheckExportValues(-1, nullptr, false);
    field = target;
  } else {
    // Checked before anything is unlinked, on the hierarchy as it will be
    // once the field is gone: a refusal changes nothing.
    if (InstallClashes(new_name, UnlinkedByDeleting(field))) return false;
    CPDF_Dictionary* dict = field->GetFieldDict();
    // Deleting the field takes its widgets out of "Kids" (and their "Opt"
    // entries); the renamed field keeps them.
    const CPDF_Object* kids = dict->GetRawValue("Kids");
    const CPDF_Object* opt = dict->GetRawValue("Opt");
    CPDF_Object* kept_kids = kids ? kids->Clone(false) : nullptr;
    CPDF_Object* kept_opt = opt ? opt->Clone(false) : nullptr;
    DeleteField(field);
    if (kept_kids) dict->Put("Kids", kept_kids);
    if (kept_opt) dict->Put("Opt", kept_opt);
    dict->Remove("Parent");
    field = InstallField(dict, new_name);
    if (!field) return false;
  }
  modified_ = true;
  return true;
}

bool CPDF_InteractiveForm::RenameField(const CKL_WideString& old_name, CKL_WideString new_name) {
  if (old_name == new_name) return true;
  const CPDF_FieldNameTree::Node* node = field_tree_->FindNode(old_name);
  if (!node) return false;
  std::vector<CPDF_Field*> fields;
  KL_INT32 count = node->CountFields(0);
  for (KL_INT32 i = 0; i < count; ++i) {
    KL_INT32 index = i;
    if (CPDF_Field* field = node->GetFieldAt(index)) fields.push_back(field);
  }
  if (fields.empty()) return false;
  for (CPDF_Field* field : fields)
    if (field->GetFieldType() != fields[0]->GetFieldType()) return false;
  for (CPDF_Field* field : fields) {
    CPDF_Field* renamed = field;
    if (!RenameField(renamed, new_name)) return false;
  }
  modified_ = true;
  return true;
}

bool CPDF_InteractiveForm::RetitleTopField(CPDF_Dictionary* top, const CKL_ByteString& title) {
  if (!top || top->GetDict("Parent")) return false;
  CKL_WideString new_name;
  PDF_TextStringToWide(new_name, title);
  if (new_name.IsEmpty()) return false;
  // A deleted field's parents may stay behind as empty nodes.
  if (const CPDF_FieldNameTree::Node* taken = field_tree_->FindNode(new_name)) {
    if (taken->CountFields(0) > 0) return false;
  }
  if (InstallClashes(new_name, {top})) return false;
  const CKL_WideString old_name = PDF_GetFullFieldName(top);
  std::vector<CPDF_Field*> fields;
  if (const CPDF_FieldNameTree::Node* node =
          old_name.IsEmpty() ? nullptr : field_tree_->FindNode(old_name)) {
    const KL_INT32 count = node->CountFields(0);
    for (KL_INT32 i = 0; i < count; ++i) {
      KL_INT32 index = i;
      CPDF_Field* field = node->GetFieldAt(index);
      if (!field) continue;
      // Removing the name's node forgets every field below it, so each of
      // them must be one the new title files again.
      const CPDF_Dictionary* dict = field->GetFieldDict();
      for (int level = 0; dict && dict != top && level <= kMaxDepth; ++level)
        dict = dict->GetDict("Parent");
      if (dict != top) return false;
      fields.push_back(field);
    }
    field_tree_->RemoveField(old_name);
  }
  top->PutString("T", title);
  for (CPDF_Field* field : fields) field_tree_->AddField(field->GetFullName(), field);
  modified_ = true;
  return true;
}

bool CPDF_InteractiveForm::RenameControl(CPDF_FormControl*& control, CKL_WideString new_name) {
  if (!control || new_name.IsEmpty() || !control->GetField()) return false;
  CPDF_Field* field = control->GetField();
  if (field->GetFullName() == new_name) return true;
  if (!ValidateFieldName(control, new_name) ||
      interactiveform_edit_detail::DeeperThanLoaded(new_name))
    return false;
  CPDF_Field* target = field_tree_->GetField(new_name);
  // Checked before the widget is detached, on the hierarchy as it will be
  // then: a refusal changes nothing.
  if (!interactiveform_edit_detail::Relinkable(field) ||
      (target && !interactiveform_edit_detail::Relinkable(target)))
    return false;
  if (!target &&
      InstallClashes(new_name, field->CountControls() > 1 ? std::vector<const CPDF_Dictionary*>()
                                                          : UnlinkedByDeleting(field)))
    return false;
  const KL_INT32 type = field->GetType();
  CPDF_Dictionary* old_dict = field->GetFieldDict();
  const bool button = interactiveform_edit_detail::IsButton(field);
  CKL_WideString export_value;
  bool checked = false, default_checked = false;
  if (button) {
    export_value = control->GetExportValue();
    checked = control->IsChecked();
    default_checked = control->IsDefaultChecked();
  }
  CPDF_Dictionary* widget = control->GetWidget();
  // Entries to carry over, copied while the old dictionary is known alive.
  std::vector<std::pair<CKL_ByteString, CPDF_Object*>> carried;
  if (!target) {
    for (const char* key : {"DA", "FT", "Ff", "TU", "V", "DV", "Opt", "I", "MaxLen", "A"}) {
      if (widget == old_dict) break;
      const CPDF_Object* value = PDF_GetFieldAttr(old_dict, key);
      if (key == CKL_ByteString("A")) value = old_dict->GetRawValue("A");
      if (value) carried.emplace_back(key, value->Clone(false));
    }
  }
  CPDF_Dictionary* old_aa = widget != old_dict ? old_dict->GetDict("AA") : nullptr;
  CPDF_Dictionary* aa_copy = old_aa ? static_cast<CPDF_Dictionary*>(old_aa->Clone(false)) : nullptr;
  if (field->CountControls() > 1) {
    field->DeleteControl(control);
    ForgetControl(control);
  } else {
    DeleteField(field);
  }
  control = nullptr;
  widget->Remove("T");
  widget->Remove("Parent");
  (void)type;
  if (target) {
    control = AttachWidget(target, widget);
    if (interactiveform_edit_detail::IsButton(target))
      target->UpdateCheckExportValues(-1, nullptr, false);
  } else {
    for (auto& entry : carried) widget->Put(entry.first, entry.second);
    if (aa_copy) {
      CPDF_Dictionary* widget_aa = widget->GetDict("AA");
      if (!widget_aa) {
        widget->Put("AA", aa_copy);
        aa_copy = nullptr;
      } else {
        KL_POSITION position = aa_copy->FirstPosition();
        while (position) {
          CKL_ByteString key;
          CPDF_Object* value = aa_copy->NextEntry(position, key);
          widget_aa->Put(key, value->Clone(false));
        }
      }
    }
    CPDF_Field* installed = InstallField(widget, new_name);
    if (aa_copy) aa_copy->Release();
    if (!installed) return false;
    control = installed->CountControls() > 0 ? installed->GetControl(0) : nullptr;
    if (button && control) {
      control->SetExportValue(export_value, false);
      installed->CheckControl(0, checked, false);
      installed->DefaultCheckControl(0, default_checked);
    }
    modified_ = true;
    return control != nullptr;
  }
  if (aa_copy) aa_copy->Release();
  if (button && control) control->SetExportValue(export_value, false);
  modified_ = true;
  return control != nullptr;
}

void CPDF_InteractiveForm::ForgetControl(CPDF_FormControl* control) {
  control_map_.RemoveKey(control->GetWidget());
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  ++controls_generation_;
  delete control;
}

void CPDF_InteractiveForm::DeleteField(CPDF_Field*& field) {
  using namespace interactiveform_edit_detail;
  if (!field) return;
  const CKL_WideString full_name = field->GetFullName();
  for (KL_INT32 i = field->CountControls() - 1; i >= 0; --i) {
    CPDF_FormControl* control = field->GetControl(i);
    field->DeleteControl(control);
    ForgetControl(control);
  }
  CPDF_Dictionary* dict = field->GetFieldDict();
  for (int level = 0; dict && level <= kMaxDepth; ++level) {
    CPDF_Dictionary* parent = dict->GetDict("Parent");
    if (!parent) {
      if (form_dict_) RemoveEntry(form_dict_->GetArray("Fields"), dict);
      break;
    }
    CPDF_Array* kids = parent->GetArray("Kids");
    RemoveEntry(kids, dict);
    if (kids && kids->GetCount() > 0) break;
    dict = parent;
  }
  if (field_tree_->GetField(full_name) == field) {
    field_tree_->RemoveField(full_name);
  } else {
    // Its name no longer leads to it (a rename joined it to another
    // field): the tree must not keep it past its deletion.
    field_tree_->ForgetField(field);
  }
  fields_.erase(std::remove(fields_.begin(), fields_.end(), field), fields_.end());
  delete field;
  field = nullptr;
  modified_ = true;
}

void CPDF_InteractiveForm::DeleteField(const CKL_WideString& full_name) {
  for (KL_INT32 i = CountFields(full_name) - 1; i >= 0; --i) {
    CPDF_Field* field = GetField(i, full_name);
    DeleteField(field);
  }
}

void CPDF_InteractiveForm::DeleteControl(CPDF_FormControl*& control) {
  if (!control) return;
  CPDF_Field* field = control->GetField();
  if (field && field->CountControls() > 1) {
    field->DeleteControl(control);
    ForgetControl(control);
  } else if (field) {
    DeleteField(field);
  } else {
    ForgetControl(control);
  }
  control = nullptr;
  modified_ = true;
}

KL_INT32 CPDF_InteractiveForm::CountInternalFields(const CKL_WideString& full_name) const {
  using namespace interactiveform_edit_detail;
  const CPDF_Array* fields = form_dict_ ? form_dict_->GetArray("Fields") : nullptr;
  if (!fields) return 0;
  if (full_name.IsEmpty()) return fields->GetCount();
  const CPDF_Array* array = fields;
  const CPDF_Dictionary* found = nullptr;
  for (const CKL_WideString& part : SplitName(full_name)) {
    if (!array) break;
    found = FindPart(array, part);
    if (!found) return 0;
    array = found->GetArray("Kids");
  }
  if (!found) return 0;
  const CPDF_Array* kids = found->GetArray("Kids");
  return kids ? kids->GetCount() : 1;
}

CPDF_Dictionary* CPDF_InteractiveForm::GetInternalField(KL_INT32 index,
                                                        const CKL_WideString& full_name) const {
  using namespace interactiveform_edit_detail;
  const CPDF_Array* fields = form_dict_ ? form_dict_->GetArray("Fields") : nullptr;
  if (!fields || index < 0) return nullptr;
  if (full_name.IsEmpty()) return fields->GetDict(index);
  const CPDF_Array* array = fields;
  CPDF_Dictionary* found = nullptr;
  for (const CKL_WideString& part : SplitName(full_name)) {
    if (!array) break;
    found = FindPart(array, part);
    if (!found) return nullptr;
    array = found->GetArray("Kids");
  }
  if (!found) return nullptr;
  const CPDF_Array* kids = found->GetArray("Kids");
  return kids ? kids->GetDict(index) : found;
}
