// Printing a generated page as PostScript: a letter page of 5,000 random
// paths, 20 images and 3,000 glyphs (written as a PDF through cairo's PDF
// surface) rendered through the render status onto the PostScript printer
// driver, whose text goes to a sink that counts bytes, next to
// `pdftops -level3` of the same PDF with its process start (pdftops of an
// empty page) taken off. Prints the times, their ratio and the output
// sizes. Run by hand: build/bin/bench_psprint.
#include <cairo-pdf.h>
#include <cairo.h>

#include <unistd.h>
#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "bench/bench_util.h"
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

void WritePage(const std::string& path, bool empty) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  if (!empty) {
    std::mt19937 random(612);
    std::uniform_real_distribution<double> x(0, 612), y(0, 792), d(-30, 30), c(0, 1);
    for (int i = 0; i < 5000; ++i) {
      const double cx = x(random), cy = y(random);
      cairo_move_to(cr, cx, cy);
      for (int k = 0; k < 4; ++k) cairo_line_to(cr, cx + d(random), cy + d(random));
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, c(random), c(random), c(random));
      if (i % 2) {
        cairo_fill(cr);
      } else {
        cairo_set_line_width(cr, 1 + c(random) * 3);
        cairo_stroke(cr);
      }
    }
    for (int i = 0; i < 20; ++i) {
      cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 48);
      unsigned char* data = cairo_image_surface_get_data(image);
      for (int p = 0; p < cairo_image_surface_get_stride(image) * 48; ++p)
        data[p] = static_cast<unsigned char>((p * (i + 3)) % 251);
      cairo_surface_mark_dirty(image);
      cairo_save(cr);
      cairo_translate(cr, x(random), y(random));
      cairo_set_source_surface(cr, image, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(image);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    const char* words = "The quick brown fox jumps over the lazy dog 0123456789 ";
    int glyphs = 0;
    for (int line = 0; glyphs < 3000; ++line) {
      cairo_move_to(cr, 20, 20 + line * 11 % 760);
      std::string text;
      while (text.size() < 100) text += words;
      cairo_show_text(cr, text.c_str());
      glyphs += static_cast<int>(text.size());
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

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
  WritePage(page, false);
  WritePage(empty, true);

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
