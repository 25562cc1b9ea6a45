// Drawing a generated page on Windows devices: a letter page of 10,000
// random paths and 20 images (written as a PDF through cairo's PDF surface)
// rendered at 96 and 192 dpi through a CKL_WindowsDevice over a 32-bit
// DIB-section memory DC (GDI+ extension loaded, then not), through a
// CKL_BitmapDevice, and by `pdftoppm` with its process start (an empty
// page) taken off. Prints the times and their ratios. Run by hand:
// build/bin/bench_windowsdevice.
#include <unistd.h>
#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_util.h"
#include "bench/generated_page.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// Renders page 1 onto device at dpi.
void Render(CPDF_Document* document, CKL_RenderDevice* device, double dpi) {
  CPDF_Page page;
  page.Bind(document, document->PageDictAt(0), true);
  page.ParseAll(nullptr);
  const double scale = dpi / 72;
  CKL_Matrix matrix = page.GetPageMatrix();
  const KL_FLOAT k = static_cast<KL_FLOAT>(scale);
  matrix.Concat(CKL_Matrix(k, 0, 0, -k, 0, static_cast<KL_FLOAT>(scale * page.GetPageHeight())));
  CPDF_RenderSettings settings;
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, device, &settings, nullptr);
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);
}

// Least wall seconds of three renders of page on a fresh device each.
template <class MakeDevice>
double Best(CPDF_Document* document, double dpi, MakeDevice make) {
  double best = -1;
  for (int run = 0; run < 3; ++run) {
    auto device = make();
    const auto start = std::chrono::steady_clock::now();
    Render(document, device->get(), dpi);
    const double seconds = bench_util::SecondsSince(start);
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

// A 32-bit DIB section in a memory DC, white, with a Windows device on it.
class SectionTarget {
 public:
  SectionTarget(int width, int height) {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    section_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, section_);
    if (bits) std::memset(bits, 0xFF, static_cast<size_t>(width) * height * 4);
    device_ = std::make_unique<CKL_WindowsDevice>(dc_, false);
  }
  ~SectionTarget() {
    device_.reset();
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(section_);
  }
  CKL_RenderDevice* get() { return device_.get(); }

 private:
  HBITMAP section_;
  HDC dc_;
  HGDIOBJ old_;
  std::unique_ptr<CKL_WindowsDevice> device_;
};

class BitmapTarget {
 public:
  BitmapTarget(int width, int height) {
    device_.Create(width, height, KL_DIB_Rgb32, 0, nullptr);
    device_.GetBitmap()->Clear(0xFFFFFFFF);
  }
  CKL_RenderDevice* get() { return &device_; }

 private:
  CKL_BitmapDevice device_;
};

}  // namespace

int main() {
  const std::string dir = "/tmp/bench_psprint_" + std::to_string(getpid());
  std::system(("mkdir -p " + dir).c_str());
  const std::string page = dir + "/page.pdf", empty = dir + "/empty.pdf";
  bench_util::WriteGeneratedPage(page, false, 10000, 0);
  bench_util::WriteGeneratedPage(empty, true, 10000, 0);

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

  std::unique_ptr<CPDF_Parser> parser(new CPDF_Parser);
  if (parser->OpenFile(page.c_str(), false) != CPDF_Parser::kSuccess) return 1;
  CPDF_Document* document = parser->GetDocument();
  for (int dpi : {96, 192}) {
    const int width = 612 * dpi / 72, height = 792 * dpi / 72;
    KL_InitWindowsDevices(true);
    const double with_ext =
        Best(document, dpi, [&] { return std::make_unique<SectionTarget>(width, height); });
    KL_InitWindowsDevices(false);
    const double plain =
        Best(document, dpi, [&] { return std::make_unique<SectionTarget>(width, height); });
    const double bitmap =
        Best(document, dpi, [&] { return std::make_unique<BitmapTarget>(width, height); });
    const std::string r = " -r " + std::to_string(dpi) + " ";
    const double peer = bench_util::BestWallSeconds("pdftoppm -png" + r + page + " " + dir + "/p");
    const double start_up =
        bench_util::BestWallSeconds("pdftoppm -png" + r + empty + " " + dir + "/e");
    const double pdftoppm = std::max(1e-6, peer - start_up);
    std::printf(
        "%d dpi: windows device with GDI+ %.3f s, without %.3f s, bitmap device %.3f s, "
        "pdftoppm %.3f s\n",
        dpi, with_ext, plain, bitmap, pdftoppm);
    std::printf("  ratios to the bitmap device: %.2f, %.2f; to pdftoppm: %.2f, %.2f, %.2f\n",
                with_ext / bitmap, plain / bitmap, with_ext / pdftoppm, plain / pdftoppm,
                bitmap / pdftoppm);
  }
  parser.reset();

  registry->InitRenderModule(new CPDF_RenderModule);
  registry->InitPageModule(new CPDF_PageModule);
  KL_DestroyGraphicsEngine();
  CPDF_ModuleRegistry::DestroyInstance();
  CKL_CodecModules::Delete(modules);
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
