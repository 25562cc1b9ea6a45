// libFuzzer target over free text appearances: the input is a PDF; every
// FreeText annotation of its first pages gets its appearance regenerated
// from its stored geometry (as loading one without an appearance does),
// then its full rectangle measured with the line snapped, its callout
// geometry updated and its callout re-attached; finally the document is
// saved into memory.
// Seeds: markup/types/tests/data/freetext_seeds, replayed by the test suite
// through Reader_FreeTextAppearanceFuzzOne.
#include <cstddef>
#include <cstdint>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_memorystream.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace freetext_appearance_fuzz {

// Bounds the work one input may cause.
constexpr int32_t kMaxPages = 2;
constexpr int32_t kMaxPerPage = 200;

// The modules fonts and streams need, made once and kept for the process.
void EnsureModules() {
  if (!CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (!registry) return;
  if (!dynamic_cast<CPDF_PageDataModule*>(registry->GetPageModule()))
    registry->InitPageModule(new CPDF_PageDataModule);
  if (!registry->GetCodecModules()) registry->SetCodecModules(CKL_CodecModules::New());
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
}

int Work(CPDF_Annotation* core, CReader_Page* page) {
  CReader_FreeTextAnnot annot(core, page);
  const int regenerated = annot.RegenerateAppearance(0) ? 1 : 0;
  (void)annot.GetFullRect(annot.GetTextBoxRect(), 1);
  annot.UpdateCalloutGeometry(0);
  (void)annot.ReattachCallout(annot.GetRect(), annot.GetRD());
  return regenerated;
}

}  // namespace freetext_appearance_fuzz

// One input; answers the number of annotations whose appearance was
// regenerated.
int Reader_FreeTextAppearanceFuzzOne(const uint8_t* data, size_t size) {
  using namespace freetext_appearance_fuzz;
  // The parser takes sizes in 32 bits; it refuses empty and damaged files
  // itself.
  if (size > UINT32_MAX) return 0;
  EnsureModules();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  int regenerated = 0;
  {
    CReader_Document document(nullptr);
    document.Initialize(parser.GetDocument());
    for (int32_t i = 0; i < document.GetPageCount() && i < kMaxPages; ++i) {
      CReader_Page* page = document.GetPage(i);
      if (!page || !page->GetCorePage()) continue;
      CPDF_AnnotList* list = page->GetAnnotList();
      int32_t worked = 0;
      for (KL_INT32 k = 0; list && k < list->Count() && worked < kMaxPerPage; ++k) {
        CPDF_Annotation* core = list->GetAt(k);
        CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
        if (!dict || dict->GetString("Subtype") != "FreeText") continue;
        regenerated += Work(core, page);
        ++worked;
      }
    }
  }
  if (CKL_MemoryStream* memory = CKL_MemoryStream::Create(true)) {
    CPDF_FileWriter writer(parser.GetDocument());
    (void)writer.Begin(memory, 0);
    memory->Release();
  }
  return regenerated;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_FreeTextAppearanceFuzzOne(data, size);
  return 0;
}
#endif
