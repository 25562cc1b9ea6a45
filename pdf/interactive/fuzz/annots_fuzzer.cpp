// libFuzzer target over the annotation list: the input is a PDF file,
// opened from memory; the list of its first page is loaded, drawn into a
// small bitmap on screen and for printing, and edited (insert, remove,
// replace, moves, discard, remove all) at indices taken from the input's
// last bytes. The seed corpus is pdf/interactive/tests/data/annots_seeds;
// the test suite replays it on every build through PDF_AnnotsFuzzOne.
#include <cstddef>
#include <cstdint>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_rendersettings.h"

namespace annots_fuzzer_detail {

void EnsureModules() {
  static const bool ready = [] {
    if (!CPDF_ModuleRegistry::CreateInstance()) return false;
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    if (!registry->GetCodecModules()) registry->SetCodecModules(CKL_CodecModules::New());
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
    return true;
  }();
  (void)ready;
}

// Small signed indices from the input's last bytes, -2 to 13.
class Indices {
 public:
  Indices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  KL_INT32 Next() {
    if (size_ == 0) return 0;
    const uint8_t byte = data_[size_ - 1 - (position_++ % (size_ < 32 ? size_ : 32))];
    return static_cast<KL_INT32>(byte % 16) - 2;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace annots_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int PDF_AnnotsFuzzOne(const uint8_t* data, size_t size) {
  using namespace annots_fuzzer_detail;
  if (size == 0) return 0;
  EnsureModules();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (document->PageCount() < 1) return 0;
  CPDF_Dictionary* page_dict = document->PageDictAt(0);
  if (!page_dict) return 0;
  CPDF_Page page;
  page.Bind(document, page_dict, true);
  page.ParseAll(nullptr);
  CPDF_AnnotList list(&page);
  CKL_Bitmap bitmap;
  if (!bitmap.Create(64, 64, KL_DIB_Rgb32)) return 0;
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  if (!device.Attach(&bitmap, 0, false, nullptr, false)) return 0;
  const KL_FLOAT scale = page.GetPageWidth() > 0 ? 64 / page.GetPageWidth() : 1;
  CKL_Matrix matrix = page.GetPageMatrix();
  matrix.Concat(CKL_Matrix(scale, 0, 0, -scale, 0, 64));
  CPDF_RenderSettings settings;
  list.DisplayAnnots(&page, &device, &matrix, true, &settings);
  settings.flags_ |= CPDF_Annotation::kPrintRenderFlag;
  list.DisplayAnnots(&page, &device, &matrix, false, &settings);
  for (KL_INT32 i = 0; i < list.Count() && i < 64; ++i) {
    CPDF_Annotation* annot = list.GetAt(i);
    (void)annot->CountIRTNotes();
    annot->DrawAppearance(&page, &device, matrix, i % 3, nullptr);
    annot->DrawBorder(&device, &matrix, nullptr);
  }

  Indices indices(data, size);
  CPDF_Dictionary* fresh = CPDF_Dictionary::Create();
  if (fresh) {
    fresh->PutName("Subtype", "Square");
    list.Insert(indices.Next(), new CPDF_Annotation(fresh));
  }
  list.Remove(indices.Next());
  CPDF_Dictionary* other = CPDF_Dictionary::Create();
  if (other) {
    auto* annot = new CPDF_Annotation(other);
    const KL_INT32 at = indices.Next();
    list.Replace(at, annot);
    if (list.GetIndex(annot) < 0) {  // refused: both are still ours
      delete annot;
      other->Release();
    }
  }
  list.Replace(indices.Next(), list.GetAt(indices.Next()));
  list.MoveToFirst(indices.Next());
  list.MoveToLast(indices.Next());
  list.MoveTo(list.GetAt(indices.Next()), indices.Next());
  list.DiscardAt(indices.Next());
  list.Insert(indices.Next(), list.GetAt(indices.Next()));
  list.DisplayAnnots(&page, &device, &matrix, true, nullptr);
  if (indices.Next() == 0) list.RemoveAll();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_AnnotsFuzzOne(data, size);
}
#endif
