// libFuzzer target over the annotation clipboard's import: the input is
// clipboard XML; every "Annot" element is imported into a new annotation
// dictionary of a fresh document.
// Seeds: annot/tests/data/clipfuzz (the suite replays them, an
// exported fixture and deep nesting through Reader_AnnotClipboardFuzzOne).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "annot/annots/creader_annotserializer.h"
#include "base/ckl_xmlelement.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

// One input; the seed-corpus test calls it directly. Answers the number of
// "Annot" elements imported.
int Reader_AnnotClipboardFuzzOne(const uint8_t* data, size_t size) {
  std::unique_ptr<CKL_XMLElement> root(CKL_XMLElement::Parse(data, size));
  if (!root) return 0;
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  if (!document || !document->InitEmpty()) return 0;
  CReader_AnnotSerializer serializer(document.get());
  int imported = 0;
  for (KL_INT32 i = 0; i < root->CountChildren(); ++i) {
    CKL_XMLElement* element = root->GetElement(i);
    if (!element || element->GetTagName() != "Annot") continue;
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (!dict) break;
    if (serializer.ImportAnnotDict(element, dict)) ++imported;
    (void)CReader_AnnotSerializer::GetRect(element);
    (void)CReader_AnnotSerializer::GetTypeName(element);
    if (!document->GetObjectTable()->AddObject(dict)) dict->Release();
  }
  return imported;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_AnnotClipboardFuzzOne instead.
#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_AnnotClipboardFuzzOne(data, size);
  return 0;
}
#endif
