#include "pdf/interactive/cpdf_action.h"

#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_nametree.h"

const char* const CPDF_Action::kTypeNames[kTypeCount] = {
    "Unknown",    "GoTo",        "GoToR",     "GoToE", "Launch",     "Thread",    "URI",
    "Sound",      "Movie",       "Hide",      "Named", "SubmitForm", "ResetForm", "ImportData",
    "JavaScript", "SetOCGState", "Rendition", "Trans", "GoTo3DView"};
const char* const CPDF_Action::kStateNames[kStateCount] = {"ON", "OFF", "Toggle"};
const char* const CPDF_Action::kMovieOperationNames[kMovieOperationCount] = {"Play", "Stop",
                                                                             "Pause", "Resume"};

namespace action_detail {

// A name entry's bytes; empty for any other kind of object.
CKL_ByteString NameOf(const CPDF_Object* object) {
  return object && object->IsName() ? object->GetString() : CKL_ByteString();
}

CKL_ByteString NameEntry(const CPDF_Dictionary* dict, const char* key) {
  return NameOf(dict->GetValue(key));
}

// A script longer than this goes into a stream of its own.
constexpr KL_INT32 kMaxInlineScript = 64;

bool IsMediaRendition(const CPDF_Dictionary* rendition) {
  CPDF_Object* kind = rendition->GetValue("S");
  return !kind || NameOf(kind) == CKL_ByteStringView("MR");
}

bool IsSelectorRendition(const CPDF_Dictionary* rendition) {
  return NameEntry(rendition, "S") == CKL_ByteStringView("SR");
}

// Numbers media renditions depth first from counter; returns the one whose
// number is target (never for a negative target). Each selector is entered
// once, so a selector that lists itself or one shared many times ends.
CPDF_Dictionary* WalkRenditions(CPDF_Dictionary* rendition, int target, int& counter, int depth,
                                CKL_MapPtrToPtr& visited) {
  if (!rendition) return nullptr;
  if (IsMediaRendition(rendition)) return counter++ == target ? rendition : nullptr;
  if (!IsSelectorRendition(rendition) || depth >= CPDF_Action::kMaxRenditionDepth) return nullptr;
  void* seen;
  if (visited.Lookup(rendition, seen) || !visited.SetAt(rendition, rendition)) return nullptr;
  const CPDF_Array* list = rendition->GetArray("R");
  if (!list) return nullptr;
  for (KL_INT32 i = 0; i < list->GetCount(); ++i) {
    if (CPDF_Dictionary* found =
            WalkRenditions(list->GetDict(i), target, counter, depth + 1, visited))
      return found;
  }
  return nullptr;
}

// Makes a direct object indirect in the table (the table takes it over).
// False when numbers or memory run out (the object stays the caller's).
bool MakeIndirect(CPDF_IndirectObjectTable* table, CPDF_Object* object) {
  return object->IsIndirect() || table->AddObject(object) != 0;
}

// The position of the index-th name entry of a "State" array, or -1.
KL_INT32 StatePosition(const CPDF_Array* states, int index) {
  if (!states || index < 0) return -1;
  for (KL_INT32 i = 0; i < states->GetCount(); ++i) {
    const CPDF_Object* entry = states->GetValue(i);
    if (entry && entry->IsName() && index-- == 0) return i;
  }
  return -1;
}

// The end of the groups after the state name at position.
KL_INT32 StateGroupsEnd(const CPDF_Array* states, KL_INT32 position) {
  KL_INT32 end = position + 1;
  while (end < states->GetCount()) {
    const CPDF_Object* entry = states->GetValue(end);
    if (entry && entry->IsName()) break;
    ++end;
  }
  return end;
}

// Inserts references to the groups at position; returns the position after
// them.
KL_INT32 InsertGroups(CPDF_Array* states, KL_INT32 position, CPDF_IndirectObjectTable* table,
                      const CKL_ArrayTemplate<CPDF_Dictionary*>& groups) {
  for (KL_INT32 i = 0; i < groups.GetSize(); ++i) {
    CPDF_Dictionary* group = groups[i];
    if (!group || !MakeIndirect(table, group)) continue;
    if (states->InsertAt(position, group, table)) ++position;
  }
  return position;
}

}  // namespace action_detail

bool CPDF_Action::IsType(const char* name) const {
  return dict_ && action_detail::NameEntry(dict_, "S") == CKL_ByteStringView(name);
}

int CPDF_Action::GetType() const {
  if (!dict_) return kUnknown;
  const CKL_ByteString name = action_detail::NameEntry(dict_, "S");
  for (int i = 0; i < kTypeCount; ++i) {
    if (name == CKL_ByteStringView(kTypeNames[i])) return i;
  }
  return kUnknown;
}

CPDF_Dictionary* CPDF_Action::Create(CPDF_Document* document, int type) {
  if (type < 0 || type >= kTypeCount) return nullptr;
  return Create(document, kTypeNames[type]);
}

CPDF_Dictionary* CPDF_Action::Create(CPDF_Document* document, const CKL_ByteStringView& type_name) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  dict->PutName("Type", "Action");
  dict->PutName("S", CKL_ByteString(type_name));
  if (document && !document->GetObjectTable()->AddObject(dict)) {
    dict->Release();
    return nullptr;
  }
  return dict;
}

CPDF_Dictionary* CPDF_Action::CreateByName(CPDF_Document* document,
                                           const CKL_ByteStringView& type_name) {
  return Create(document, type_name);
}

CPDF_Array* CPDF_Action::GetDest(CPDF_Document* document) const {
  if (!IsType("GoTo") && !IsType("GoToR")) return nullptr;
  CPDF_Object* dest = dict_->GetValue("D");
  if (!dest) return nullptr;
  if (dest->IsString() || dest->IsName()) {
    return CPDF_NameTree(document, "Dests").LookupNamedDest(document, dest->GetString());
  }
  return dest->AsArray();
}

CKL_WideString CPDF_Action::GetFilePath() const {
  CKL_WideString path;
  const bool launch = IsType("Launch");
  if (!launch && !IsType("GoToR") && !IsType("SubmitForm") && !IsType("ImportData")) return path;
  if (dict_->HasKey("F")) {
    CPDF_FileSpec(dict_->GetValue("F")).GetFileName(path);
    return path;
  }
  if (launch) {
    if (const CPDF_Dictionary* win = dict_->GetDict("Win")) {
      const CKL_ByteString bytes = win->GetString("F");
      path = CKL_WideString::FromLocal(static_cast<const char*>(bytes), bytes.GetLength());
    }
  }
  return path;
}

void CPDF_Action::SetFilePath(const CKL_WideString& path, bool url) {
  if (!dict_) return;
  CPDF_FileSpec spec;
  if (!spec.GetObject()) return;
  spec.SetFileName(path, url);
  dict_->Put("F", spec.GetObject());
}

CKL_ByteString CPDF_Action::GetURI(CPDF_Document* document) const {
  if (!IsType("URI")) return CKL_ByteString();
  CKL_ByteString uri = dict_->GetString("URI");
  const CPDF_Dictionary* catalog = document ? document->GetRoot() : nullptr;
  const CPDF_Dictionary* base = catalog ? catalog->GetDict("URI") : nullptr;
  if (base && uri.Find(':') < 1) return base->GetString("Base") + uri;
  return uri;
}

CPDF_Dictionary* CPDF_Action::GetWinParam() const {
  return IsType("Launch") ? dict_->GetDict("Win") : nullptr;
}

void CPDF_Action::SetWinParam(CPDF_Dictionary* win) {
  if (dict_ && win) dict_->Put("Win", win);
}

void CPDF_Action::SetURI(const CKL_ByteString& uri) {
  if (IsType("URI")) dict_->PutString("URI", uri);
}

CKL_ByteString CPDF_Action::GetNamedAction() const {
  return IsType("Named") ? dict_->GetString("N") : CKL_ByteString();
}

void CPDF_Action::SetNamedAction(const CKL_ByteString& name) {
  if (IsType("Named")) dict_->PutName("N", name);
}

CKL_WideString CPDF_Action::GetJavaScript() const {
  const CPDF_Object* script = dict_ ? dict_->GetValue("JS") : nullptr;
  return script ? script->GetWideText() : CKL_WideString();
}

void CPDF_Action::SetJavaScript(CPDF_Document* document, const CKL_WideString& script) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, static_cast<const char16_t*>(script), script.GetLength());
  SetJavaScript(document, bytes);
}

void CPDF_Action::SetJavaScript(CPDF_Document* document, const CKL_ByteString& script) {
  if (!dict_) return;
  if (script.IsEmpty()) {
    dict_->Remove("JS");
    return;
  }
  if (document && script.GetLength() > action_detail::kMaxInlineScript) {
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create());
    if (!stream) return;
    CPDF_IndirectObjectTable* table = document->GetObjectTable();
    if (!stream->ResetWithData(reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(script)),
                               static_cast<KL_UINT32>(script.GetLength()), nullptr) ||
        !table->AddObject(stream)) {
      stream->Release();
      return;
    }
    dict_->Put("JS", stream, table);
    return;
  }
  dict_->Put("JS", CPDF_String::Create(script));
}

int CPDF_Action::CountRenditions() const {
  if (!dict_) return 0;
  CKL_MapPtrToPtr visited;
  int counter = 0;
  action_detail::WalkRenditions(dict_->GetDict("R"), -1, counter, 0, visited);
  return counter;
}

CPDF_Dictionary* CPDF_Action::GetRendition(int index) const {
  if (!dict_ || index < 0) return nullptr;
  CKL_MapPtrToPtr visited;
  int counter = 0;
  return action_detail::WalkRenditions(dict_->GetDict("R"), index, counter, 0, visited);
}

int CPDF_Action::InsertRendition(CPDF_Document* document, CPDF_Dictionary* rendition, int index) {
  if (!dict_ || !document || !rendition) return -1;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  if (!action_detail::MakeIndirect(table, rendition)) return -1;
  if (!dict_->HasKey("R")) {
    dict_->Put("R", rendition, table);
    return 0;
  }
  CPDF_Dictionary* current = dict_->GetDict("R");
  CPDF_Array* list =
      current && action_detail::IsSelectorRendition(current) ? current->GetArray("R") : nullptr;
  if (!list) {
    CPDF_Dictionary* selector = CPDF_Dictionary::Create();
    CPDF_Array* new_list = CPDF_Array::Create();
    if (!selector || !new_list) {
      if (selector) selector->Release();
      if (new_list) new_list->Release();
      return -1;
    }
    selector->PutName("S", "SR");
    selector->Put("R", new_list);
    if (current && action_detail::IsMediaRendition(current)) {
      // The old media rendition moves into the selector's list; a direct
      // one is copied out first, as the action's "R" entry owns it.
      CPDF_Object* old = current->IsIndirect() ? current : current->Clone(false);
      if (old && action_detail::MakeIndirect(table, old))
        new_list->Append(old, table);
      else if (old)
        old->Release();
    }
    dict_->Put("R", selector);
    list = new_list;
  }
  const int count = list->GetCount();
  const int position = index >= 0 && index <= count ? index : count;
  return list->InsertAt(position, rendition, table) ? position : -1;
}

void CPDF_Action::RemoveRendition(const CPDF_Dictionary* rendition) {
  if (!dict_ || !rendition) return;
  CPDF_Dictionary* current = dict_->GetDict("R");
  if (!current) return;
  if (action_detail::IsMediaRendition(current)) {
    if (current == rendition) dict_->Remove("R");
    return;
  }
  if (!action_detail::IsSelectorRendition(current)) return;
  CPDF_Array* list = current->GetArray("R");
  if (!list) return;
  for (KL_INT32 i = 0; i < list->GetCount(); ++i) {
    if (list->GetDict(i) == rendition) {
      list->RemoveAt(i);
      return;
    }
  }
}

CPDF_Dictionary* CPDF_Action::GetAnnot() const {
  if (IsType("Rendition")) return dict_->GetDict("AN");
  if (IsType("Movie")) return dict_->GetDict("Annotation");
  return nullptr;
}

void CPDF_Action::SetAnnot(CPDF_Document* document, CPDF_Dictionary* annot) {
  const char* key = IsType("Rendition") ? "AN" : IsType("Movie") ? "Annotation" : nullptr;
  if (!key) return;
  if (!annot) {
    dict_->Remove(key);
    return;
  }
  CPDF_IndirectObjectTable* table = document ? document->GetObjectTable() : nullptr;
  if (table && !action_detail::MakeIndirect(table, annot)) return;
  if (!table && annot->IsIndirect()) return;
  dict_->Put(key, annot, table);
}

int CPDF_Action::GetOperationType() const {
  if (IsType("Rendition")) return dict_->GetInteger("OP");
  if (!IsType("Movie")) return 0;
  const CKL_ByteString operation = action_detail::NameEntry(dict_, "Operation");
  for (int i = 1; i < kMovieOperationCount; ++i) {
    if (operation == CKL_ByteStringView(kMovieOperationNames[i])) return i;
  }
  return 0;
}

void CPDF_Action::SetOperationType(int operation) {
  if (IsType("Rendition")) {
    dict_->PutInteger("OP", operation);
  } else if (IsType("Movie") && operation >= 0 && operation < kMovieOperationCount) {
    dict_->PutName("Operation", kMovieOperationNames[operation]);
  }
}

int CPDF_Action::CountOCGStates() const {
  const CPDF_Array* states = dict_ ? dict_->GetArray("State") : nullptr;
  if (!states) return 0;
  int count = 0;
  for (KL_INT32 i = 0; i < states->GetCount(); ++i) {
    const CPDF_Object* entry = states->GetValue(i);
    if (entry && entry->IsName()) ++count;
  }
  return count;
}

bool CPDF_Action::GetOCGStates(int index, int& kind,
                               CKL_ArrayTemplate<CPDF_Dictionary*>& groups) const {
  groups.RemoveAll();
  const CPDF_Array* states = dict_ ? dict_->GetArray("State") : nullptr;
  const KL_INT32 position = action_detail::StatePosition(states, index);
  if (position < 0) return false;
  const CKL_ByteString name = states->GetString(position);
  kind = name == CKL_ByteStringView("ON") ? 0 : name == CKL_ByteStringView("OFF") ? 1 : 2;
  const KL_INT32 end = action_detail::StateGroupsEnd(states, position);
  for (KL_INT32 i = position + 1; i < end; ++i) {
    if (CPDF_Dictionary* group = states->GetDict(i)) groups.Add(group);
  }
  return true;
}

int CPDF_Action::InsertOCGStates(CPDF_Document* document, int index, int kind,
                                 const CKL_ArrayTemplate<CPDF_Dictionary*>& groups) {
  if (!dict_ || !document || kind < 0 || kind >= kStateCount) return -1;
  CPDF_Array* states = dict_->GetArray("State");
  if (!states) {
    states = CPDF_Array::Create();
    if (!states) return -1;
    dict_->Put("State", states);
    states = dict_->GetArray("State");
    if (!states) return -1;
  }
  KL_INT32 position = action_detail::StatePosition(states, index);
  int result = index;
  if (position < 0) {
    result = CountOCGStates();
    position = states->GetCount();
  }
  CPDF_Name* name = CPDF_Name::Create(kStateNames[kind]);
  if (!name || !states->InsertAt(position, name)) return -1;
  action_detail::InsertGroups(states, position + 1, document->GetObjectTable(), groups);
  return result;
}

bool CPDF_Action::ReplaceOCGStates(CPDF_Document* document, int index,
                                   const CKL_ArrayTemplate<CPDF_Dictionary*>& groups) {
  CPDF_Array* states = dict_ && document ? dict_->GetArray("State") : nullptr;
  const KL_INT32 position = action_detail::StatePosition(states, index);
  if (position < 0) return false;
  for (KL_INT32 end = action_detail::StateGroupsEnd(states, position); end > position + 1; --end)
    states->RemoveAt(position + 1);
  action_detail::InsertGroups(states, position + 1, document->GetObjectTable(), groups);
  return true;
}

void CPDF_Action::RemoveOCGStates(int index) {
  CPDF_Array* states = dict_ ? dict_->GetArray("State") : nullptr;
  const KL_INT32 position = action_detail::StatePosition(states, index);
  if (position < 0) return;
  for (KL_INT32 end = action_detail::StateGroupsEnd(states, position); end > position; --end)
    states->RemoveAt(position);
}

int CPDF_Action::CountSubActions() const {
  const CPDF_Object* next = dict_ ? dict_->GetValue("Next") : nullptr;
  if (!next) return 0;
  if (next->IsDictionary()) return 1;
  if (const CPDF_Array* array = next->AsArray()) return array->GetCount();
  return 0;
}

CPDF_Action CPDF_Action::GetSubAction(int index) const {
  CPDF_Object* next = dict_ ? dict_->GetValue("Next") : nullptr;
  if (!next) return CPDF_Action();
  if (CPDF_Dictionary* single = next->AsDictionary())
    return CPDF_Action(index == 0 ? single : nullptr);
  if (const CPDF_Array* array = next->AsArray()) return CPDF_Action(array->GetDict(index));
  return CPDF_Action();
}

void CPDF_Action::InsertSubAction(int index, CPDF_Document* document, CPDF_Dictionary* action) {
  if (!dict_ || !action) return;
  CPDF_IndirectObjectTable* table = document ? document->GetObjectTable() : nullptr;
  if (table ? !action_detail::MakeIndirect(table, action) : action->IsIndirect()) return;
  // From here a direct action belongs to this call until it is stored.
  CPDF_ObjectPtr<CPDF_Object> owned(action);
  CPDF_Object* next = dict_->GetValue("Next");
  if (!dict_->HasKey("Next")) {
    dict_->Put("Next", owned.release(), table);
  } else if (CPDF_Array* array = next ? next->AsArray() : nullptr) {
    if (array->InsertAt(index, owned.get(), table)) owned.release();
  } else if (next && next->IsDictionary() && (index == 0 || index == 1)) {
    CPDF_ObjectPtr<CPDF_Array> chain(CPDF_Array::Create());
    CPDF_Object* copy = dict_->GetRawValue("Next")->Clone(false);
    if (!chain || !copy || !chain->Append(copy)) return;
    if (!chain->InsertAt(index, owned.get(), table)) return;
    owned.release();
    dict_->Put("Next", chain.release());
  }
}

void CPDF_Action::RemoveSubAction(int index) {
  CPDF_Object* next = dict_ ? dict_->GetValue("Next") : nullptr;
  if (!next) {
    if (dict_ && index == 0) dict_->Remove("Next");
    return;
  }
  if (CPDF_Array* array = next->AsArray())
    array->RemoveAt(index);
  else if (index == 0)
    dict_->Remove("Next");
}

const char* CPDF_ActionFields::ListKey() const {
  return action_ && action_->GetType() == CPDF_Action::kHide ? "T" : "Fields";
}

CPDF_Object* CPDF_ActionFields::List() const {
  CPDF_Dictionary* dict = action_ ? action_->GetDict() : nullptr;
  if (!dict) return nullptr;
  if (action_->GetType() == CPDF_Action::kHide) return dict->GetValue("T");
  return dict->GetArray("Fields");
}

int CPDF_ActionFields::GetFieldsCount() const {
  const CPDF_Object* list = List();
  if (!list) return 0;
  if (const CPDF_Array* array = list->AsArray()) return array->GetCount();
  return list->IsString() || list->IsDictionary() ? 1 : 0;
}

void CPDF_ActionFields::GetAllFields(CKL_ArrayTemplate<CPDF_Object*>& fields) const {
  fields.RemoveAll();
  CPDF_Object* list = List();
  if (!list) return;
  if (const CPDF_Array* array = list->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      CPDF_Object* field = array->GetValue(i);
      if (field && !field->IsNull()) fields.Add(field);
    }
  } else if (list->IsString() || list->IsDictionary()) {
    fields.Add(list);
  }
}

CPDF_Object* CPDF_ActionFields::GetField(int index) const {
  CPDF_Object* list = List();
  if (!list) return nullptr;
  if (const CPDF_Array* array = list->AsArray()) return array->GetValue(index);
  return index == 0 && (list->IsString() || list->IsDictionary()) ? list : nullptr;
}

void CPDF_ActionFields::InsertField(int index, CPDF_Object* field,
                                    CPDF_IndirectObjectTable* table) {
  CPDF_Dictionary* dict = action_ ? action_->GetDict() : nullptr;
  if (!dict || !field) return;
  CPDF_ObjectPtr<CPDF_Object> owned(field);
  const char* key = ListKey();
  CPDF_Object* list = List();
  if (CPDF_Array* array = list ? list->AsArray() : nullptr) {
    const bool stored = index == -1 ? array->Append(owned.get(), table)
                                    : array->InsertAt(index, owned.get(), table);
    if (stored) owned.release();
    return;
  }
  const bool single = list && (list->IsString() || list->IsDictionary());
  if (!single && action_->GetType() == CPDF_Action::kHide) {
    dict->Put(key, owned.release(), table);
    return;
  }
  CPDF_ObjectPtr<CPDF_Array> array(CPDF_Array::Create());
  if (!array) return;
  if (single) {
    CPDF_Object* copy = dict->GetRawValue(key)->Clone(false);
    if (!copy || !array->Append(copy)) return;
  }
  const bool stored =
      index == -1 ? array->Append(owned.get(), table) : array->InsertAt(index, owned.get(), table);
  if (!stored) return;
  owned.release();
  dict->Put(key, array.release());
}

void CPDF_ActionFields::RemoveField(int index) {
  CPDF_Dictionary* dict = action_ ? action_->GetDict() : nullptr;
  CPDF_Object* list = List();
  if (!dict || !list) return;
  if (CPDF_Array* array = list->AsArray()) {
    array->RemoveAt(index);
    if (array->GetCount() == 0) dict->Remove(ListKey());
  } else if (index == 0 && (list->IsString() || list->IsDictionary())) {
    dict->Remove(ListKey());
  }
}

void CPDF_ActionFields::RemoveAllFields() {
  CPDF_Dictionary* dict = action_ ? action_->GetDict() : nullptr;
  if (dict) dict->Remove(ListKey());
}
