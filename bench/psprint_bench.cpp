// Printing a generated page as PostScript: a letter page of 5,000 random
// paths, 20 images and 3,000 glyphs (written as a PDF through cairo's PDF
// surface) rendered through the render status onto the PostScript printer
// driver, whose text goes to a sink that counts bytes, next to
// `pdftops -level3` of the same PDF with its process start (pdftops of an
// empty page) taken off. Prints the times, their ratio and the output
// sizes. Run by hand: build/bin/bench_psprint.
#include <unistd.h>
#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_util.h"
#include "bench/generated_page.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/ckl_psprinterdriver.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"

namespace {

// Counts the bytes the generator hands on.
class ByteCounter : public IKL_PSOutput {
 public:
  void OutputPS(const char*, KL_INT32 length) override { bytes += static_cast<size_t>(length); }
  size_t bytes = 0;
};

// The PostScript printer driver without a printer DC: its generator writes
// into the counter.
size_t RenderToPostScript(CPDF_Document* document) {
  CPDF_Page page;
  page.Bind(document, document->PageDictAt(0), true);
  page.ParseAll(nullptr);
  const double dpi = 600, scale = dpi / 72;
  ByteCounter counter;
  auto driver = std::make_unique<CKL_PSPrinterDriver>();
  driver->GetGenerator()->Init(&counter, 3, static_cast<KL_INT32>(612 * scale),
                               static_cast<KL_INT32>(792 * scale), false);
  CKL_RenderDevice device;
  device.SetDeviceDriver(std::move(driver));
  device.InitDeviceInfo();
  CKL_Matrix matrix = page.GetPageMatrix();
  const KL_FLOAT k = static_cast<KL_FLOAT>(scale);
  matrix.Concat(CKL_Matrix(k, 0, 0, -k, 0, static_cast<KL_FLOAT>(scale * page.GetPageHeight())));
  CPDF_RenderSettings settings;
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  device.StartRendering();
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, &settings, nullptr);
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);
  device.EndRendering();
  return counter.bytes;
}

}  // namespace

int main() {
  const std::string dir = "/tmp/bench_psprint_" + std::to_string(getpid());
  std::system(("mkdir -p " + dir).c_str());
  const std::string page = dir + "/page.pdf", empty = dir + "/empty.pdf";
  bench_util::WriteGeneratedPage(page, false, 5000, 3000);
  bench_util::WriteGeneratedPage(empty, true, 5000, 3000);

  CPDF_ModuleRegistry::CreateInstance();
  CKL_CodecModules* modules = CKL_CodecModules::New();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(modules);
  registry->InitPageModule(new CPDF_PageDataModule);
  registry->GetFontGlobals();
  KL_InitGraphicsEngine();
  KL_SetGraphicsCodecModules(modules);
  KL_InitWindowsDevices(true);
  registry->InitRenderModule(new CPDF_PageRenderModule);

  double best = -1;
  size_t ours = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CPDF_Parser> parser(new CPDF_Parser);
    if (parser->OpenFile(page.c_str(), false) != CPDF_Parser::kSuccess) return 1;
    ours = RenderToPostScript(parser->GetDocument());
    const double seconds = bench_util::SecondsSince(start);
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  const double peer = bench_util::BestWallSeconds("pdftops -level3 " + page + " " + dir + "/p.ps");
  const double start_up =
      bench_util::BestWallSeconds("pdftops -level3 " + empty + " " + dir + "/e.ps");
  std::FILE* sizes = std::fopen((dir + "/p.ps").c_str(), "rb");
  long peer_size = 0;
  if (sizes) {
    std::fseek(sizes, 0, SEEK_END);
    peer_size = std::ftell(sizes);
    std::fclose(sizes);
  }
  std::printf("driver: %.3f s, %zu bytes\n", best, ours);
  std::printf("pdftops -level3: %.3f s less %.3f s start = %.3f s, %ld bytes\n", peer, start_up,
              peer - start_up, peer_size);
  std::printf("ratio driver / pdftops: %.2f\n", best / std::max(1e-6, peer - start_up));

  registry->InitRenderModule(new CPDF_RenderModule);
  registry->InitPageModule(new CPDF_PageModule);
  KL_DestroyGraphicsEngine();
  CPDF_ModuleRegistry::DestroyInstance();
  CKL_CodecModules::Delete(modules);
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
