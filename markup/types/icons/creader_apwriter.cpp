#include "markup/types/icons/creader_apwriter.h"

#include "markup/types/appearance/reader_formstream.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"

namespace apwriter_detail {

constexpr const char* kEntryKeys[3] = {"N", "R", "D"};

bool ValidEntry(int32_t entry) { return entry >= 0 && entry <= 2; }

void FillDict(CPDF_Dictionary* dict, const CReader_FormXObjectParams& params,
              const CReader_APWriterNames& names) {
  Reader_PutFormHeader(dict, params.box, params.use_matrix, params.matrix, names.header);
  CPDF_Dictionary* resources = dict->GetDict("Resources");
  if (!resources) {
    resources = CPDF_Dictionary::Create();
    if (!resources) return;
    dict->Put("Resources", resources);
    resources = dict->GetDict("Resources");
    if (!resources) return;
  }
  if (CPDF_Array* proc_sets = CPDF_Array::Create()) {
    for (const CKL_ByteString& name : params.proc_sets) proc_sets->AppendName(name);
    resources->Put("ProcSet", proc_sets);
  }
  CPDF_Dictionary* states = CPDF_Dictionary::Create();
  CPDF_Dictionary* state = CPDF_Dictionary::Create();
  if (!states || !state) {
    if (states) states->Release();
    if (state) state->Release();
    return;
  }
  state->PutName("Type", names.ext_gstate);
  state->PutNumber("CA", params.opacity);
  state->PutNumber("ca", params.opacity);
  state->PutBoolean("AIS", false);
  states->Put(params.gs_name, state);
  resources->Put("ExtGState", states);
}

}  // namespace apwriter_detail

using namespace apwriter_detail;

CReader_APWriter::CReader_APWriter(CPDF_Dictionary* annot_dict, CPDF_Document* document)
    : annot_dict_(annot_dict), document_(document) {}

const CReader_APWriterNames& CReader_APWriter::Names() {
  if (!names_) names_.emplace();
  return *names_;
}

CPDF_Stream* CReader_APWriter::FindStream(int32_t entry, const CKL_ByteString& state) const {
  if (!ValidEntry(entry) || !written_[entry]) return nullptr;
  CPDF_Object* written = written_[entry];
  if (written->IsStream()) return written->AsStream();
  if (written->IsDictionary()) return written->AsDictionary()->GetStream(state);
  return nullptr;
}

int32_t CReader_APWriter::WriteFormXObject(const char* content, int length,
                                           const CReader_FormXObjectParams& params, int32_t entry,
                                           const CKL_ByteString& state) {
  if (!ValidEntry(entry) || !annot_dict_) return 0;
  uint32_t objnum = 0;
  if (!Reader_WriteFormStream(
          document_, FindStream(entry, state), content, length,
          [&params, this](CPDF_Dictionary* dict) { FillDict(dict, params, Names()); }, &objnum))
    return 0;
  // Once numbered the stream belongs to the object table, linked or not.
  return objnum ? SetEntry(objnum, entry, state) : 1;
}

int32_t CReader_APWriter::WriteDeferredFormXObject(IPDF_DeferredObject* maker, int32_t entry) {
  if (!maker) return 0;
  if (!ValidEntry(entry) || !annot_dict_ || !document_ || written_[entry]) {
    delete maker;
    return 0;
  }
  const uint32_t objnum = document_->GetObjectTable()->AddDeferredObject(maker);
  // Once numbered the stream belongs to the object table, linked or not.
  return objnum ? Link(objnum, nullptr, entry, CKL_ByteString()) : 0;
}

CPDF_Stream* CReader_APWriter::MakeFormXObject(const CKL_ByteString& content,
                                               const CReader_FormXObjectParams& params,
                                               const CReader_APWriterNames& names) {
  return Reader_MakeFormStream(
      content, content.GetLength(),
      [&params, &names](CPDF_Dictionary* dict) { FillDict(dict, params, names); });
}

int32_t CReader_APWriter::SetEntry(uint32_t objnum, int32_t entry, const CKL_ByteString& state) {
  if (!ValidEntry(entry) || !annot_dict_ || !document_ || !objnum) return 0;
  CPDF_Object* object = document_->GetObjectTable()->GetObject(objnum);
  if (!object || !object->IsStream()) return 0;
  return Link(objnum, object, entry, state);
}

int32_t CReader_APWriter::Link(uint32_t objnum, CPDF_Object* object, int32_t entry,
                               const CKL_ByteString& state) {
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  CPDF_Dictionary* ap = annot_dict_->GetDict("AP");
  const bool had_ap = ap != nullptr;
  if (!ap) {
    ap = CPDF_Dictionary::Create();
    if (!ap) return 0;
  }
  const char* key = kEntryKeys[entry];
  CPDF_Object* written = written_[entry];
  int32_t result = 1;
  if (!written) {
    if (state.IsEmpty()) {
      ap->PutReference(key, table, objnum);
      written_[entry] = object;
    } else if (CPDF_Dictionary* states = CPDF_Dictionary::Create()) {
      states->PutReference(state, table, objnum);
      ap->Put(key, states);
      written_[entry] = ap->GetDict(key);
    } else {
      result = 0;
    }
  } else if (written->IsStream()) {
    ap->PutReference(key, table, objnum);
    written_[entry] = object;
  } else if (!state.IsEmpty()) {
    written->AsDictionary()->PutReference(state, table, objnum);
  } else {
    result = 0;
  }
  if (!had_ap) {
    if (result) {
      annot_dict_->Put("AP", ap);
      // The state dictionary now lives inside the stored "AP".
      if (written_[entry] && written_[entry]->IsDictionary()) {
        CPDF_Dictionary* stored = annot_dict_->GetDict("AP");
        written_[entry] = stored ? stored->GetDict(key) : nullptr;
      }
    } else {
      ap->Release();
    }
  }
  return result;
}
