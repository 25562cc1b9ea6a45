// Any PDF from memory: every RichMedia annotation of its first pages goes
// through the readers, the main asset's name and the asset-name check of
// every entry of its assets. Nothing is written; nothing may crash or read
// out of bounds. The libFuzzer target richmedia_assets_fuzzer and, through
// RichMediaAssetsFuzzOne, the seed replay of the test suite.
// Seeds: media/richmedia/tests/data/richmedia_seeds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/richmedia_activation.h"
#include "media/richmedia/richmedia_assets.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_filereference.h"

namespace {

constexpr KL_INT32 kMaxPages = 4;
constexpr KL_INT32 kMaxAnnots = 32;

void ReadOne(CReader_RichMediaAnnot& annot) {
  (void)annot.CanActivate();
  (void)annot.IsWindowed();
  int32_t width = 0;
  int32_t height = 0;
  (void)annot.GetWindowSize(width, height);
  (void)annot.GetActivationCondition();
  (void)annot.GetDeactivationCondition();
  (void)RichMedia_SiteOfFlashVars(CKL_WideString::FromLocal(annot.GetFlashVars()));
  std::vector<std::string> parts;
  (void)RichMedia_SplitAssetName(RichMedia_GetMainAssetName(annot), parts);
  const CPDF_Dictionary* dict = annot.GetAnnotDict();
  const CPDF_Dictionary* content = dict ? dict->GetDict("RichMediaContent") : nullptr;
  const CPDF_Dictionary* assets = content ? content->GetDict("Assets") : nullptr;
  const CPDF_Array* names = assets ? assets->GetArray("Names") : nullptr;
  for (KL_INT32 i = 0; names && i < names->GetCount(); ++i) {
    CKL_WideString name;
    if (CPDF_FileSpec(names->GetValue(i)).GetFileName(name))
      (void)RichMedia_SplitAssetName(name, parts);
  }
}

}  // namespace

int RichMediaAssetsFuzzOne(const uint8_t* data, size_t size) {
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* core = parser.GetDocument();
  if (!core) return 0;
  CReader_Document document(nullptr);
  document.Initialize(core);
  for (KL_INT32 p = 0; p < core->PageCount() && p < kMaxPages; ++p) {
    CPDF_Dictionary* page_dict = core->PageDictAt(p);
    CPDF_Array* list = page_dict ? page_dict->GetArray("Annots") : nullptr;
    if (!list) continue;
    CReader_Page page(&document, p);
    for (KL_INT32 i = 0; i < list->GetCount() && i < kMaxAnnots; ++i) {
      CPDF_Dictionary* annot_dict = list->GetDict(i);
      if (!annot_dict || annot_dict->GetString("Subtype") != "RichMedia") continue;
      CPDF_Annotation core_annot(annot_dict);
      CReader_RichMediaAnnot annot(&core_annot, &page);
      ReadOne(annot);
    }
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RichMediaAssetsFuzzOne(data, size);
}
#endif
