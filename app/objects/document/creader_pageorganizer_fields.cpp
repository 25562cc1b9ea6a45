// The fields of imported pages join this document's form: the copied
// fields are listed in the AcroForm's "Fields", so that the form, a save and
// a later delete of either page all see them. A copied field whose name is
// taken here is renamed with "+1", "+2" ..., as other tools that merge
// documents do: two fields of one name would share one value, and deleting
// the page of either would leave the other listed under a page it left.
// A replaced page's fields leave only after its successor came in, so a
// replace gives a renamed field its own name back once no other field has
// it.
#include <string>
#include <unordered_set>

#include "app/objects/document/creader_pageorganizer.h"
#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_formfonts.h"

namespace organizer_fields_detail {

std::u16string Key(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

// The dictionary at the top of the field's "Parent" chain: where the chain
// comes back to a dictionary already met, the last new one.
CPDF_Dictionary* TopField(CPDF_Dictionary* widget) {
  std::unordered_set<const CPDF_Dictionary*> met;
  CPDF_Dictionary* top = widget;
  for (int level = 0; top && level <= CPDF_InteractiveForm::kMaxDepth; ++level) {
    met.insert(top);
    CPDF_Dictionary* parent = top->GetDict("Parent");
    if (!parent || met.count(parent)) break;
    top = parent;
  }
  return top;
}

CPDF_Dictionary* FormDictOf(CPDF_Document* document) {
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  return root ? root->GetDict("AcroForm") : nullptr;
}

}  // namespace organizer_fields_detail

using organizer_fields_detail::Key;

bool CReader_PageOrganizer::FieldNameTaken(const CKL_WideString& name) const {
  return field_names_.count(Key(name)) || (form_ && form_->CountFields(name) > 0);
}

void CReader_PageOrganizer::NoteListedTop(CPDF_Dictionary* widget,
                                          std::vector<CPDF_Dictionary*>& tops) const {
  CPDF_Dictionary* top = organizer_fields_detail::TopField(widget);
  if (top && listed_fields_.count(top)) tops.push_back(top);
}

void CReader_PageOrganizer::ForgetUnlistedTops(const std::vector<CPDF_Dictionary*>& tops) {
  const CPDF_Dictionary* form_dict = organizer_fields_detail::FormDictOf(document_);
  const CPDF_Array* fields = form_dict ? form_dict->GetArray("Fields") : nullptr;
  std::unordered_set<const CPDF_Dictionary*> still_listed;
  for (KL_INT32 i = 0; fields && i < fields->GetCount(); ++i)
    still_listed.insert(fields->GetDict(i));
  for (CPDF_Dictionary* top : tops) {
    if (still_listed.count(top) || !listed_fields_.erase(top)) continue;
    const CKL_WideString name = top->GetWideText("T");
    const auto found = name.IsEmpty() ? field_names_.end() : field_names_.find(Key(name));
    if (found != field_names_.end() && --found->second <= 0) field_names_.erase(found);
  }
}

void CReader_PageOrganizer::RestoreFreedNames() {
  for (auto it = renamed_.begin(); it != renamed_.end();) {
    CPDF_Dictionary* top = it->first;
    // Gone with its page: nothing to give back.
    if (!listed_fields_.count(top)) {
      it = renamed_.erase(it);
      continue;
    }
    CKL_WideString original;
    PDF_TextStringToWide(original, it->second);
    const CKL_WideString renamed = top->GetWideText("T");
    if (FieldNameTaken(original)) {
      ++it;
      continue;
    }
    if (form_) {
      if (!form_->RetitleTopField(top, it->second)) {
        ++it;
        continue;
      }
    } else {
      top->PutString("T", it->second);
    }
    const auto found = field_names_.find(Key(renamed));
    if (found != field_names_.end() && --found->second <= 0) field_names_.erase(found);
    ++field_names_[Key(original)];
    it = renamed_.erase(it);
  }
}

CPDF_Dictionary* CReader_PageOrganizer::TargetFormDict() {
  CPDF_Dictionary* form_dict = organizer_fields_detail::FormDictOf(document_);
  if (!form_dict) {
    if (form_) {
      // The form learns of the dictionary it makes, so that deleting a
      // field later takes it out of "Fields" again.
      form_->InitFormDict();
      form_dict = form_->GetFormDict();
    } else if (CPDF_Dictionary* root = document_->GetRoot()) {
      CPDF_Dictionary* created = CPDF_Dictionary::Create();
      CPDF_IndirectObjectTable* table = document_->GetObjectTable();
      if (!created) return nullptr;
      if (table->AddObject(created) == 0) {
        created->Release();
        return nullptr;
      }
      root->Put("AcroForm", created, table);
      form_dict = created;
    }
  }
  if (!form_dict || fields_listed_) return form_dict;
  fields_listed_ = true;
  if (const CPDF_Array* fields = form_dict->GetArray("Fields")) {
    for (KL_INT32 i = 0; i < fields->GetCount(); ++i) {
      const CPDF_Dictionary* field = fields->GetDict(i);
      if (!field) continue;
      if (!listed_fields_.insert(field).second) continue;
      const CKL_WideString name = field->GetWideText("T");
      if (!name.IsEmpty()) ++field_names_[Key(name)];
    }
  }
  return form_dict;
}

void CReader_PageOrganizer::CopyFormDefaults(CPDF_Dictionary* form_dict) {
  if (form_defaults_copied_) return;
  form_defaults_copied_ = true;
  const CPDF_Dictionary* source = organizer_fields_detail::FormDictOf(other_);
  const CPDF_Dictionary* source_dr = source ? source->GetDict("DR") : nullptr;
  const CPDF_Dictionary* source_fonts = source_dr ? source_dr->GetDict("Font") : nullptr;
  if (!source_fonts) return;
  CPDF_Dictionary* fonts = PDF_MakeFormFontDict(form_dict);
  if (!fonts) return;
  // The copied fields' "DA" names fonts of the other form; a name taken
  // here keeps this form's font.
  KL_POSITION position = source_fonts->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = source_fonts->NextEntry(position, key);
    if (!value || fonts->HasKey(key)) continue;
    CPDF_Object* clone = value->Clone();
    if (!clone) break;
    fonts->Put(key, clone);
  }
  // The entries of this form already point into this document and are
  // passed over.
  Remap(fonts, document_);
}

void CReader_PageOrganizer::MergePageFields(CPDF_Dictionary* page) {
  const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  if (!annots) return;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  const CPDF_Dictionary* source_form = organizer_fields_detail::FormDictOf(other_);
  const CKL_ByteString source_da = source_form ? source_form->GetString("DA") : CKL_ByteString();
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    CPDF_Dictionary* widget = annots->GetDict(i);
    if (!widget || widget->GetString("Subtype") != "Widget") continue;
    if (PDF_GetFullFieldName(widget).IsEmpty()) continue;  // no field
    CPDF_Dictionary* form_dict = TargetFormDict();
    if (!form_dict) return;
    CPDF_Dictionary* top = organizer_fields_detail::TopField(widget);
    // A page of this very document shares its widgets with the original.
    if (!top || listed_fields_.count(top)) continue;
    CopyFormDefaults(form_dict);
    // A field that took its appearance from the other form's default keeps
    // it.
    if (!source_da.IsEmpty() && !PDF_GetFieldAttr(widget, "DA") &&
        form_dict->GetString("DA") != source_da) {
      top->PutString("DA", source_da);
    }
    const CKL_WideString name = top->GetWideText("T");
    if (!name.IsEmpty() && FieldNameTaken(name)) {
      CKL_WideString renamed;
      for (KL_INT32 n = 1;; ++n) {
        const std::string suffix = "+" + std::to_string(n);
        renamed = name;
        renamed += CKL_WideString::FromUTF8(suffix.c_str());
        if (!FieldNameTaken(renamed)) break;
      }
      const CKL_ByteString title = top->GetString("T");
      CPDF_String* text = CPDF_String::CreateFromWide(renamed);
      if (!text) return;
      top->Put("T", text);
      renamed_.emplace_back(top, title);
    }
    const KL_UINT32 number = top->GetObjNum() ? top->GetObjNum() : PDF_AddObjectInPlace(table, top);
    if (!number) return;
    CPDF_Array* fields = form_dict->GetArray("Fields");
    if (!fields) {
      fields = CPDF_Array::Create();
      if (!fields) return;
      form_dict->Put("Fields", fields);
    }
    fields->AppendReference(table, number);
    listed_fields_.insert(top);
    const CKL_WideString listed_name = top->GetWideText("T");
    if (!listed_name.IsEmpty()) ++field_names_[Key(listed_name)];
    if (form_) form_->LoadField(top, 0);
  }
}
