// libFuzzer target over a document's attached files: the input is a PDF
// file, opened from memory. Its EmbeddedFiles tree is listed, every name
// looked up again, a new file specification added and removed; the file
// specifications of the tree and of FileAttachment annotations ("FS") are
// read (name, params, decoded stream) and given the copy-name rule.
// Seeds: markup/types/tests/data/embedded_files_seeds, replayed by the test
// suite through Reader_EmbeddedFilesFuzzOne.
#include <cstddef>
#include <cstdint>

#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_nametree.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace embedded_files_fuzzer_detail {

// Bounds the work one input may cause.
constexpr KL_INT32 kMaxEntries = 2000;
constexpr KL_INT32 kMaxPages = 64;

int ReadSpec(CPDF_Object* object) {
  CPDF_Object* resolved = object ? object->Resolve() : nullptr;
  CPDF_Dictionary* dict = resolved ? resolved->AsDictionary() : nullptr;
  CReader_EmbeddedFileSpec spec(dict);
  CKL_WideString name = spec.GetFileName();
  (void)Reader_AttachmentCopyName(name);
  (void)CReader_AttachmentFile::GetExtension(name);
  (void)spec.GetDescription();
  (void)spec.GetSubtype();
  CReader_EmbeddedFileParams params;
  spec.GetParams(params);
  if (CPDF_Stream* stream = spec.GetStream()) {
    CPDF_StreamAccessor data;
    (void)data.Load(stream);
    return 1;
  }
  return 0;
}

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

}  // namespace embedded_files_fuzzer_detail

// One input; answers the number of file specifications with a stream.
int Reader_EmbeddedFilesFuzzOne(const uint8_t* data, size_t size) {
  using namespace embedded_files_fuzzer_detail;
  // The parser takes sizes in 32 bits; it refuses empty and damaged files
  // itself.
  if (size > UINT32_MAX) return 0;
  EnsureCodecs();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  int streams = 0;
  CReader_EmbeddedFiles files(document);
  CReader_NameTree tree(files.GetRoot(false));
  CKL_WideStringArray names;
  CKL_ArrayTemplate<CPDF_Object*> values;
  tree.Enumerate(names, &values);
  for (KL_INT32 i = 0; i < values.GetSize() && i < kMaxEntries; ++i) {
    streams += ReadSpec(values[i]);
    (void)tree.Lookup(names[i]);
  }
  for (KL_INT32 page = 0; page < document->PageCount() && page < kMaxPages; ++page) {
    CPDF_Dictionary* dict = document->PageDictAt(page);
    CPDF_Array* annots = dict ? dict->GetArray("Annots") : nullptr;
    for (KL_INT32 i = 0; annots && i < annots->GetCount() && i < kMaxEntries; ++i) {
      CPDF_Dictionary* annot = annots->GetDict(i);
      if (annot && annot->GetString("Subtype") == "FileAttachment") {
        streams += ReadSpec(annot->GetValue("FS"));
      }
    }
  }
  CReader_EmbeddedFileSpec spec;
  if (spec.Create(document) && files.Add(spec.GetDict())) (void)files.Remove(spec.GetDict());
  values.RemoveAll();
  (void)files.ListValues(values);
  return streams;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_EmbeddedFilesFuzzOne(data, size);
  return 0;
}
#endif
