#include "markup/types/textmarkup/creader_appearancewriter.h"

#include "markup/types/appearance/reader_formstream.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"

namespace appearancewriter_detail {

constexpr const char* kKindKeys[3] = {"N", "R", "D"};

bool ValidKind(int32_t kind) { return kind >= 0 && kind <= 2; }

// Borrowed: the dictionary under key of parent, made when missing.
CPDF_Dictionary* GetOrMakeDict(CPDF_Dictionary* parent, const CKL_ByteStringView& key) {
  if (!parent) return nullptr;
  if (CPDF_Dictionary* found = parent->GetDict(key)) return found;
  CPDF_Dictionary* made = CPDF_Dictionary::Create();
  if (!made) return nullptr;
  parent->Put(key, made);
  return parent->GetDict(key);
}

void FillFormDict(CPDF_Dictionary* dict, const CReader_AppearanceParams& params) {
  Reader_PutFormHeader(dict, params.bbox, params.use_matrix, params.matrix);
  CPDF_Dictionary* resources = GetOrMakeDict(dict, "Resources");
  if (!resources) return;
  CPDF_Array* proc_sets = resources->GetArray("ProcSet");
  if (proc_sets) {
    while (proc_sets->GetCount() > 0) proc_sets->RemoveAt(proc_sets->GetCount() - 1);
  } else if ((proc_sets = CPDF_Array::Create()) != nullptr) {
    resources->Put("ProcSet", proc_sets);
    proc_sets = resources->GetArray("ProcSet");
  }
  if (proc_sets)
    for (const CKL_ByteString& name : params.proc_sets) proc_sets->AppendName(name);
  CPDF_Dictionary* states = GetOrMakeDict(resources, "ExtGState");
  if (!states) return;
  // A state left by an older writer under "VAV" is taken over.
  if (!states->GetDict(params.gs_name) && states->GetDict("VAV"))
    states->RenameKey("VAV", params.gs_name);
  CPDF_Dictionary* state = GetOrMakeDict(states, params.gs_name);
  if (!state) return;
  state->PutName("Type", "ExtGState");
  state->PutNumber("CA", params.opacity);
  state->PutNumber("ca", params.opacity);
  state->PutBoolean("AIS", false);
}

}  // namespace appearancewriter_detail

using namespace appearancewriter_detail;

void CReader_AppearanceWriter::Open(CPDF_Dictionary* annot_dict, CPDF_Document* document) {
  annot_dict_ = annot_dict;
  document_ = document;
  CPDF_Dictionary* ap = annot_dict ? annot_dict->GetDict("AP") : nullptr;
  for (int i = 0; i < 3; ++i) {
    CPDF_Object* entry = ap ? ap->GetValue(kKindKeys[i]) : nullptr;
    entries_[i] = entry && (entry->IsStream() || entry->IsDictionary()) ? entry : nullptr;
  }
}

CPDF_Stream* CReader_AppearanceWriter::GetStream(int32_t kind, const CKL_ByteString& state) const {
  if (!ValidKind(kind) || !entries_[kind]) return nullptr;
  CPDF_Object* entry = entries_[kind];
  if (entry->IsStream()) return entry->AsStream();
  return entry->AsDictionary()->GetStream(state);
}

int32_t CReader_AppearanceWriter::WriteStream(const char* content, int length,
                                              const CReader_AppearanceParams& params, int32_t kind,
                                              const CKL_ByteString& state) {
  if (!ValidKind(kind) || !annot_dict_) return 0;
  uint32_t objnum = 0;
  if (!Reader_WriteFormStream(
          document_, GetStream(kind, state), content, length,
          [&params](CPDF_Dictionary* dict) { FillFormDict(dict, params); }, &objnum))
    return 0;
  if (!objnum) return 1;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  CPDF_Dictionary* ap = GetOrMakeDict(annot_dict_, "AP");
  if (!ap) return 0;
  const char* key = kKindKeys[kind];
  CPDF_Object* entry = entries_[kind];
  if (state.IsEmpty()) {
    // A state dictionary keeps its states: the new stream stays unlinked.
    if (!entry || entry->IsStream()) ap->PutReference(key, table, objnum);
  } else if (!entry || entry->IsStream()) {
    if (entry) {
      ap->PutReference(key, table, objnum);
    } else if (CPDF_Dictionary* states = GetOrMakeDict(ap, key)) {
      states->PutReference(state, table, objnum);
    }
  } else {
    entry->AsDictionary()->PutReference(state, table, objnum);
  }
  Open(annot_dict_, document_);
  return 1;
}

template <typename Fn>
void CReader_AppearanceWriter::ForEachStream(Fn fn) {
  for (CPDF_Object* entry : entries_) {
    if (!entry) continue;
    if (entry->IsStream()) {
      if (CPDF_Dictionary* dict = entry->AsStream()->GetDict()) fn(dict);
      continue;
    }
    CPDF_Dictionary* states = entry->AsDictionary();
    KL_POSITION position = states->FirstPosition();
    while (position) {
      CKL_ByteString name;
      CPDF_Object* value = states->NextEntry(position, name);
      CPDF_Stream* stream = value ? states->GetStream(name) : nullptr;
      if (stream && stream->GetDict()) fn(stream->GetDict());
    }
  }
}

void CReader_AppearanceWriter::SetBBox(const CKL_FloatRect& rect) {
  ForEachStream([&](CPDF_Dictionary* dict) { dict->PutRect("BBox", rect); });
}

void CReader_AppearanceWriter::SetMatrix(const CKL_Matrix& matrix) {
  ForEachStream([&](CPDF_Dictionary* dict) { dict->PutMatrix("Matrix", matrix); });
}
