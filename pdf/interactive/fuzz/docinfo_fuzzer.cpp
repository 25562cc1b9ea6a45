// libFuzzer target over page labels and the XMP metadata reader: the input
// is a PDF file, opened from memory; the label of every page and the nine
// metadata keys are read.
// The seed corpus is pdf/interactive/tests/data/docinfo_seeds; the test
// suite replays it on every build through PDF_DocInfoFuzzOne.
#include <cstddef>
#include <cstdint>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_metadata.h"
#include "pdf/interactive/cpdf_pagelabel.h"

namespace docinfo_fuzzer_detail {

constexpr KL_INT32 kMaxPages = 4096;

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

}  // namespace docinfo_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int PDF_DocInfoFuzzOne(const uint8_t* data, size_t size) {
  using namespace docinfo_fuzzer_detail;
  if (size == 0 || size > (1 << 22)) return 0;
  EnsureCodecs();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  CPDF_PageLabel labels(document);
  const KL_INT32 pages = document->PageCount() < kMaxPages ? document->PageCount() : kMaxPages;
  for (KL_INT32 i = -1; i <= pages; ++i) (void)labels.GetLabel(i);
  CPDF_Metadata metadata;
  metadata.LoadDoc(document);
  for (const char* key : CPDF_Metadata::kInfoKeys) {
    CKL_WideString text;
    (void)metadata.GetString(key, text);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_DocInfoFuzzOne(data, size);
}
#endif
