// libFuzzer target over whole pages: the input is a PDF file opened from
// memory; every page (at most 64) is parsed to the end through its content
// loader, once with forms as objects and once with forms drawn inline. Each
// parse must end, whatever the forms, inline images and Type 3 fonts do.
// The seed corpus is pdf/page/content/tests/data/page_seeds; the content
// test suite replays it on every build through PDF_PageFuzzOne.
#include <cstddef>
#include <cstdint>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/content/cpdf_contentloader.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace page_fuzzer_detail {

constexpr KL_INT32 kMaxPages = 64;

// The registry the target needs; a test that replays the seeds has set it
// up already.
void EnsureRegistry() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
}

}  // namespace page_fuzzer_detail

int PDF_PageFuzzOne(const uint8_t* data, size_t size) {
  using namespace page_fuzzer_detail;
  // Inputs of any size: the parser refuses what it cannot open itself.
  EnsureRegistry();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (!document) return 0;
  const KL_INT32 pages = document->PageCount() < kMaxPages ? document->PageCount() : kMaxPages;
  for (KL_INT32 i = 0; i < pages; ++i) {
    CPDF_Dictionary* dict = document->PageDictAt(i);
    if (!dict) continue;
    for (KL_INT32 forms_as_objects = 0; forms_as_objects < 2; ++forms_as_objects) {
      CPDF_ContentParseFlags flags;
      flags.forms_as_objects = forms_as_objects;
      flags.decode_inline_images = 1 - forms_as_objects;
      CPDF_Page page;
      page.Bind(document, dict, false);
      page.ParseAll(&flags);
      if (!page.IsParsed()) __builtin_trap();
    }
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_PageFuzzOne(data, size);
}
#endif
