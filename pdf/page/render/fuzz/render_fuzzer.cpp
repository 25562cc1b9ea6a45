// libFuzzer target over page rendering: the input is a PDF file opened from
// memory whose first page is parsed and drawn at 36 dpi through the step
// renderer onto a white bitmap, with the graphics engine started as the
// reader starts it, so fonts load and glyphs are drawn. Every draw must
// end, whatever the forms, groups and soft masks do.
// The seed corpus is pdf/page/render/tests/data/render_seeds (written by
// make_render_seeds.py, make_text_seeds.py and make_font_seeds.py); the
// render test suite replays it on every build through PDF_RenderFuzzOne.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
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

// Draws the first page of the file onto the bitmap (made here); false when
// there is nothing to draw.
static bool PDF_RenderFuzzDraw(const uint8_t* data, size_t size, CKL_Bitmap& bitmap) {
  using namespace render_fuzzer_detail;
  if (size == 0) return false;
  EnsureRegistry();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return false;
  CPDF_Document* document = parser.GetDocument();
  if (!document || document->PageCount() < 1) return false;
  CPDF_Dictionary* dict = document->PageDictAt(0);
  if (!dict) return false;
  CPDF_Page page;
  page.Bind(document, dict, true);
  page.ParseAll(nullptr);
  const double scale = 36.0 / 72.0;
  const double width = std::ceil(page.GetPageWidth() * scale);
  const double height = std::ceil(page.GetPageHeight() * scale);
  if (!(width >= 1) || !(height >= 1)) return false;
  if (!bitmap.Create(static_cast<KL_INT32>(width < kMaxSide ? width : kMaxSide),
                     static_cast<KL_INT32>(height < kMaxSide ? height : kMaxSide), KL_DIB_Rgb))
    return false;
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  if (!device.Attach(&bitmap, 0, false, nullptr, false)) return false;
  CKL_Matrix matrix = page.GetPageMatrix();
  matrix.Concat(CKL_Matrix(static_cast<KL_FLOAT>(scale), 0, 0, static_cast<KL_FLOAT>(-scale), 0,
                           static_cast<KL_FLOAT>(scale * page.GetPageHeight())));
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, nullptr, nullptr);
  if (renderer.GetState() != CPDF_StepRenderer::kDone) __builtin_trap();
  return true;
}

bool PDF_RenderFuzzInto(const uint8_t* data, size_t size, CKL_Bitmap& bitmap) {
  // The fuzzer starts the engine once; a replay starts it for the one
  // input and ends it again, so tests around it find it as they left it.
  const bool start = !KL_GetGraphicsModule();
  if (start && !KL_InitGraphicsEngine()) return false;
  const bool drawn = PDF_RenderFuzzDraw(data, size, bitmap);
  if (start) KL_DestroyGraphicsEngine();
  return drawn;
}

int PDF_RenderFuzzOne(const uint8_t* data, size_t size) {
  CKL_Bitmap bitmap;
  (void)PDF_RenderFuzzInto(data, size, bitmap);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KL_InitGraphicsEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_RenderFuzzOne(data, size);
}
#endif
