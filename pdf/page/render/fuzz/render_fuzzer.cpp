// libFuzzer target over page rendering: the input is a PDF file opened from
// memory whose first page is parsed and drawn at 36 dpi through the step
// renderer onto a white bitmap. Every draw must end, whatever the forms,
// groups and soft masks do.
// The seed corpus is pdf/page/render/tests/data/render_seeds (written by
// make_render_seeds.py); the render test suite replays it on every build
// through PDF_RenderFuzzOne.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_steprenderer.h"

namespace render_fuzzer_detail {

// Pages larger than this many pixels at 36 dpi are drawn into a bitmap of
// at most this size (the rest lies outside the clip).
constexpr double kMaxSide = 1000;

void EnsureRegistry() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
  registry->InitRenderModule(new CPDF_PageRenderModule);
}

}  // namespace render_fuzzer_detail

int PDF_RenderFuzzOne(const uint8_t* data, size_t size) {
  using namespace render_fuzzer_detail;
  if (size == 0) return 0;
  EnsureRegistry();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (!document || document->PageCount() < 1) return 0;
  CPDF_Dictionary* dict = document->PageDictAt(0);
  if (!dict) return 0;
  CPDF_Page page;
  page.Bind(document, dict, true);
  page.ParseAll(nullptr);
  const double scale = 36.0 / 72.0;
  const double width = std::ceil(page.GetPageWidth() * scale);
  const double height = std::ceil(page.GetPageHeight() * scale);
  if (!(width >= 1) || !(height >= 1)) return 0;
  CKL_Bitmap bitmap;
  if (!bitmap.Create(static_cast<KL_INT32>(width < kMaxSide ? width : kMaxSide),
                     static_cast<KL_INT32>(height < kMaxSide ? height : kMaxSide), KL_DIB_Rgb))
    return 0;
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  if (!device.Attach(&bitmap, 0, false, nullptr, false)) return 0;
  CKL_Matrix matrix = page.GetPageMatrix();
  matrix.Concat(CKL_Matrix(static_cast<KL_FLOAT>(scale), 0, 0, static_cast<KL_FLOAT>(-scale), 0,
                           static_cast<KL_FLOAT>(scale * page.GetPageHeight())));
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, nullptr, nullptr);
  if (renderer.GetState() != CPDF_StepRenderer::kDone) __builtin_trap();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_RenderFuzzOne(data, size);
}
#endif
