// libFuzzer target over the file parser: the input is a PDF file, opened
// from memory. Every object of the cross-reference is loaded (and every
// stream decoded), every page looked up, and the file queries run over
// each object; then the same bytes go through the linearized open.
// The seed corpus is pdf/document/tests/data/open_seeds; the test suite
// replays it on every build through PDF_OpenFuzzOne.
#include <cstddef>
#include <cstdint>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace open_fuzzer_detail {

// Bounds the work one input may cause: objects walked and pages looked up.
constexpr KL_INT32 kMaxObjects = 4096;
constexpr KL_INT32 kMaxPages = 4096;

void Walk(CPDF_Parser& parser) {
  CPDF_Document* doc = parser.GetDocument();
  CPDF_IndirectObjectTable* table = doc->GetObjectTable();
  const KL_INT32 objects = parser.GetXrefSize() < kMaxObjects ? parser.GetXrefSize() : kMaxObjects;
  for (KL_INT32 objnum = 1; objnum < objects; ++objnum) {
    const KL_UINT32 n = static_cast<KL_UINT32>(objnum);
    bool is_form = false;
    (void)parser.IsFormXObject(n, is_form);
    (void)table->GetObjectType(n);
    KL_UINT32 size = 0;
    KL_Free(parser.GetObjectBytes(n, size));
    (void)parser.ObjectByteLength(n);
    KL_FILESIZE a = 0, b = 0, c = 0, d = 0;
    (void)parser.GetStreamPositions(n, a, b, c, d);
    const CPDF_Object* object = table->GetObject(n);
    if (object && object->IsStream()) {
      CPDF_StreamAccessor accessor;
      (void)accessor.Load(object->AsStream());
      (void)accessor.Load(object->AsStream(), true);
    }
  }
  const KL_INT32 pages = doc->PageCount() < kMaxPages ? doc->PageCount() : kMaxPages;
  for (KL_INT32 i = 0; i < pages; ++i) {
    if (CPDF_Dictionary* page = doc->PageDictAt(i)) (void)doc->IndexOfPage(page->GetObjNum());
  }
  CKL_ArrayTemplate<KL_FILESIZE> ends;
  parser.GetRevisionEnds(ends);
  CKL_ArrayTemplate<KL_UINT32> objnums;
  CKL_ArrayTemplate<KL_FILESIZE> positions;
  (void)parser.ScanObjectHeaders(objnums, positions, 0, 1 << 16);
}

// Streams decode through the registry's codec modules; made on first use
// and kept for the whole run.
void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

}  // namespace open_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int PDF_OpenFuzzOne(const uint8_t* data, size_t size) {
  using namespace open_fuzzer_detail;
  if (size == 0 || size > (1 << 24)) return 0;
  EnsureCodecs();
  {
    CPDF_Parser parser;
    if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) == CPDF_Parser::kSuccess)
      Walk(parser);
  }
  {
    CPDF_Parser parser;
    IKL_MemoryStream* reader = KL_CreateMemoryStream(const_cast<uint8_t*>(data), size, false);
    if (reader && parser.OpenLinearized(reader, false) == CPDF_Parser::kSuccess) Walk(parser);
  }
  return 0;
}

// The test suite, which links another target's entry point, replays the
// seeds through PDF_OpenFuzzOne instead.
#ifndef PAGORY_OPEN_FUZZER_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_OpenFuzzOne(data, size);
}
#endif
