// libFuzzer target over text markup appearances. The input is read as:
// byte 0 the subtype (Highlight, Underline, Squiggly, StrikeOut, Caret),
// byte 1 the shape of "AP" (absent, a stream under "N", a state
// dictionary), byte 2 the count of "QuadPoints" numbers (0-32), byte 3 a
// mask of the keys present (1 "Rect", 2 "RD", 4 "CA", 8 "C", 16 "Sy"),
// then raw 32-bit floats: "Rect" (4), "RD" (4), "CA" (1), "C" (3) and the
// quad numbers, missing ones 0. Any float, NaN and infinities included,
// reaches the generator; the appearance is generated twice and the
// document written into memory.
// Seeds: markup/types/tests/data/textmarkup_seeds, replayed by the test
// suite through Reader_TextMarkupAppearanceFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_memorystream.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace textmarkup_appearance_fuzz {

const char* const kSubtypes[5] = {"Highlight", "Underline", "Squiggly", "StrikeOut", "Caret"};

// One page with one annotation; "AP" shapes are put in afterwards.
std::string BasePdf() {
  return pdf_fuzz::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
      "<< /Type /Annot /Subtype /Highlight /Rect [0 0 10 10] >>",
  });
}

// The modules pages and streams need, made once and kept for the process.
void EnsureMarkupModules() {
  if (!CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (!registry) return;
  if (!dynamic_cast<CPDF_PageDataModule*>(registry->GetPageModule()))
    registry->InitPageModule(new CPDF_PageDataModule);
  if (!registry->GetCodecModules()) registry->SetCodecModules(CKL_CodecModules::New());
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
}

struct FloatReader {
  const uint8_t* data;
  size_t size;
  size_t at;
  float Next() {
    float value = 0;
    if (at + 4 <= size) std::memcpy(&value, data + at, 4);
    at += 4;
    return value;
  }
};

CPDF_Array* Numbers(FloatReader& in, int count) {
  CPDF_Array* array = CPDF_Array::Create();
  for (int i = 0; array && i < count; ++i) array->AppendNumber(in.Next());
  return array;
}

}  // namespace textmarkup_appearance_fuzz

// One input; answers 1 when a normal appearance stream was linked.
int Reader_TextMarkupAppearanceFuzzOne(const uint8_t* data, size_t size) {
  using namespace textmarkup_appearance_fuzz;
  EnsureMarkupModules();
  const std::string base = BasePdf();
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(base.data()),
                        static_cast<KL_UINT32>(base.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  int linked = 0;
  {
    CReader_Document document(nullptr);
    document.Initialize(parser.GetDocument());
    CReader_Page* page = document.GetPage(0);
    CPDF_AnnotList* list = page && page->GetCorePage() ? page->GetAnnotList() : nullptr;
    CPDF_Annotation* core = list && list->Count() > 0 ? list->GetAt(0) : nullptr;
    CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
    if (!dict) return 0;
    // The first four bytes steer the run; a shorter input reads zeros.
    auto steer = [&](size_t i) -> uint8_t { return i < size ? data[i] : 0; };
    dict->PutName("Subtype", kSubtypes[steer(0) % 5]);
    const int quad_numbers = steer(2) % 33;
    const int keys = steer(3);
    FloatReader in{data, size, 4};
    CPDF_Array* rect = Numbers(in, 4);
    if (keys & 1) {
      dict->Put("Rect", rect);
    } else {
      if (rect) rect->Release();
      dict->Remove("Rect");
    }
    CPDF_Array* rd = Numbers(in, 4);
    if (keys & 2)
      dict->Put("RD", rd);
    else if (rd)
      rd->Release();
    const float opacity = in.Next();
    if (keys & 4) dict->PutNumber("CA", opacity);
    CPDF_Array* color = Numbers(in, 3);
    if (keys & 8)
      dict->Put("C", color);
    else if (color)
      color->Release();
    if (keys & 16) dict->PutName("Sy", "P");
    CReader_TextMarkupAnnot annot(core, page);
    annot.SetQuadPoints(Numbers(in, quad_numbers));
    const int shape = steer(1) % 3;
    if (shape == 1) {
      annot.ResetAppearance();  // a stream of our own under "N"
    } else if (shape == 2) {
      if (CPDF_Dictionary* ap = CPDF_Dictionary::Create()) {
        if (CPDF_Dictionary* states = CPDF_Dictionary::Create()) {
          if (CPDF_Dictionary* off = CPDF_Dictionary::Create()) states->Put("Off", off);
          ap->Put("N", states);
        }
        dict->Put("AP", ap);
      }
    }
    annot.ResetAppearance();
    annot.ResetAppearance();
    CPDF_Dictionary* ap = dict->GetDict("AP");
    linked = ap && ap->GetStream("N") ? 1 : 0;
  }
  if (CKL_MemoryStream* memory = CKL_MemoryStream::Create(true)) {
    CPDF_FileWriter writer(parser.GetDocument());
    (void)writer.Begin(memory, 0);
    memory->Release();
  }
  return linked;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_TextMarkupAppearanceFuzzOne(data, size);
  return 0;
}
#endif
