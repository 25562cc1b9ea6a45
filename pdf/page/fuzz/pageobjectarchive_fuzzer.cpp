// libFuzzer target over the page object archive: the input is archive bytes
// read as page object records (at most 64) into a new one-page document;
// every object that loads is appended to the page. A load must end and
// give an object or nothing, whatever the counts and nesting claim.
// The page object archive tests replay a real archive through
// PDF_PageObjectArchiveFuzzOne on every build. Seeds:
// pdf/page/tests/data/pageobjectarchive_seeds (such an archive, written once).
#include <cstddef>
#include <cstdint>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/cpdf_pageobjectarchive.h"

namespace pageobjectarchive_fuzzer_detail {

constexpr int kMaxRecords = 64;

// The registry the target needs; a test that replays inputs has set it up
// already.
void EnsureRegistry() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
}

}  // namespace pageobjectarchive_fuzzer_detail

int PDF_PageObjectArchiveFuzzOne(const uint8_t* data, size_t size) {
  using namespace pageobjectarchive_fuzzer_detail;
  EnsureRegistry();
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  if (!document) return 0;
  CPDF_Dictionary* page_dict = document->InsertNewPage(0);
  if (!page_dict) return 0;
  CPDF_Page page;
  page.Bind(document.get(), page_dict, false);
  CPDF_PageObjectArchiveLoader loader(data, static_cast<KL_INT32>(size), &page);
  for (int i = 0; i < kMaxRecords && !loader.IsEOF() && !loader.IsFailed(); ++i) {
    CPDF_PageObject* object = nullptr;
    PDF_ArchiveLoadPageObject(loader, object);
    if (!object) break;
    page.InsertBefore(nullptr, object);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_PageObjectArchiveFuzzOne(data, size);
}
#endif
