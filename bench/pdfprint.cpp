// The printing harness: renders one page of a PDF file through the render
// status onto a printer device and writes what the printer receives.
//
//   pdfprint ps [--password PW] [--page N] [--dpi N] [--level 2|3] FILE OUT.ps
//       renders page N (from 1, default 1) through a Windows device over a
//       file-printer DC of the page's size at --dpi (default 150) taking
//       PostScript of --level (default 3), so the PostScript printer driver
//       draws; annotations as printing shows them; writes the page as a
//       framed PostScript file.
//   pdfprint gdi [--password PW] [--page N] [--dpi N] FILE OUT.png
//       the same on a file printer without PostScript (the GDI printer
//       driver); the page surface is saved as PNG.
//   pdfprint screen [--password PW] [--page N] [--dpi N] [--no-gdiplus] FILE OUT.png
//       the same on a memory DC with a 32-bit DIB section selected (the
//       display driver, with the GDI+ extension or without it).
//
// Exit codes: 0 done; the parser's result (1-5) when the file does not
// open; 6 for a page that does not exist; 7 when the output cannot be made
// or written; 64 for usage.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/devices/testing/file_printer.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_occontext.h"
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

constexpr int kExitMissing = 6;
constexpr int kExitOutput = 7;
constexpr int kExitUsage = 64;

int Usage() {
  std::fputs("usage: pdfprint ps [--password PW] [--page N] [--dpi N] [--level 2|3] FILE OUT.ps\n",
             stderr);
  return kExitUsage;
}

struct Arguments {
  std::string mode;
  std::string password;
  long page = 1;
  long dpi = 150;
  long level = 3;
  bool gdiplus = true;
  std::vector<std::string> positional;
};

bool ParseNumber(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!*text || *end || value < low || value > high) return false;
  *out = value;
  return true;
}

bool Parse(int argc, char** argv, Arguments* args) {
  if (argc < 2) return false;
  args->mode = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--password" && has_value) {
      args->password = argv[++i];
    } else if (arg == "--page" && has_value) {
      if (!ParseNumber(argv[++i], 1, 0x7fffffff, &args->page)) return false;
    } else if (arg == "--dpi" && has_value) {
      if (!ParseNumber(argv[++i], 1, 2400, &args->dpi)) return false;
    } else if (arg == "--level" && has_value) {
      if (!ParseNumber(argv[++i], 2, 3, &args->level)) return false;
    } else if (arg == "--no-gdiplus") {
      args->gdiplus = false;
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      args->positional.push_back(arg);
    }
  }
  return (args->mode == "ps" || args->mode == "gdi" || args->mode == "screen") &&
         args->positional.size() == 2;
}

// The core as the program starts it: the module registry with the codec
// set, page data and render modules, the graphics engine with its codecs
// and the Windows devices.
class Core {
 public:
  explicit Core(bool gdiplus) {
    if (!CPDF_ModuleRegistry::CreateInstance()) return;
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->SetCodecModules(modules_);
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->GetFontGlobals();
    if (!KL_InitGraphicsEngine()) return;
    KL_SetGraphicsCodecModules(modules_);
    KL_InitWindowsDevices(gdiplus);
    registry->InitRenderModule(new CPDF_PageRenderModule);
    ok_ = modules_ != nullptr;
  }
  ~Core() {
    if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance()) {
      registry->InitRenderModule(new CPDF_RenderModule);
      registry->InitPageModule(new CPDF_PageModule);
    }
    KL_DestroyGraphicsEngine();
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
  }
  bool ok() const { return ok_; }

 private:
  CKL_CodecModules* modules_ = nullptr;
  bool ok_ = false;
};

// Renders the page onto a Windows device over hdc with the matrix of dpi.
void RenderPage(CPDF_Document* document, CPDF_Page& page, HDC hdc, double dpi) {
  CKL_WindowsDevice device(hdc, false);
  const double scale = dpi / 72.0;
  CKL_Matrix matrix = page.GetPageMatrix();
  const KL_FLOAT k = static_cast<KL_FLOAT>(scale);
  matrix.Concat(CKL_Matrix(k, 0, 0, -k, 0, static_cast<KL_FLOAT>(scale * page.GetPageHeight())));
  CPDF_RenderSettings settings;
  settings.flags_ &= ~CPDF_RenderSettings::kClearType;
  CPDF_OCContext oc_context(document, PDF_OCUsagePrint);
  settings.oc_context_ = &oc_context;
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  device.StartRendering();
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, &settings, nullptr);
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);
  CPDF_AnnotList list(&page);
  settings.flags_ |= CPDF_Annotation::kPrintRenderFlag;
  list.DisplayAnnots(&page, &device, &matrix, true, &settings);
  device.EndRendering();
}

// Writes B, G, R, x rows as a PNG file.
bool WritePng(const std::string& path, const uint8_t* pixels, int width, int height,
              ptrdiff_t stride) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  // The fourth byte carries no colour: written opaque.
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&rows[static_cast<size_t>(y) * width * 4], pixels + y * stride,
                static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) rows[(static_cast<size_t>(y) * width + x) * 4 + 3] = 255;
  }
  return png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr) != 0;
}

int Print(CPDF_Document* document, const Arguments& args) {
  CPDF_Dictionary* dict = args.page <= document->PageCount()
                              ? document->PageDictAt(static_cast<KL_INT32>(args.page - 1))
                              : nullptr;
  if (!dict) {
    std::fprintf(stderr, "error: %d no page %ld\n", kExitMissing, args.page);
    return kExitMissing;
  }
  CPDF_Page page;
  page.Bind(document, dict, true);
  page.ParseAll(nullptr);
  const double page_width = page.GetPageWidth();
  const double page_height = page.GetPageHeight();
  const std::string& out = args.positional[1];
  if (args.mode == "screen") {
    const double width = std::ceil(page_width * args.dpi / 72.0);
    const double height = std::ceil(page_height * args.dpi / 72.0);
    if (!(width >= 1 && height >= 1 && width * height < (1 << 28))) {
      std::fprintf(stderr, "error: %d the page has no size\n", kExitOutput);
      return kExitOutput;
    }
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!section || !dc || !bits) {
      std::fprintf(stderr, "error: %d the page cannot be made\n", kExitOutput);
      return kExitOutput;
    }
    HGDIOBJ old = SelectObject(dc, section);
    std::memset(bits, 0xFF, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    RenderPage(document, page, dc, static_cast<double>(args.dpi));
    const bool written = WritePng(out, static_cast<const uint8_t*>(bits), static_cast<int>(width),
                                  static_cast<int>(height), static_cast<ptrdiff_t>(width) * 4);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
    if (!written) {
      std::fprintf(stderr, "error: %d %s cannot be written\n", kExitOutput, out.c_str());
      return kExitOutput;
    }
    return 0;
  }
  devices_testing::FilePrinterConfig config;
  config.ps_level = args.mode == "ps" ? static_cast<int>(args.level) : 0;
  config.dpi = static_cast<int>(args.dpi);
  config.paper_width_pt = static_cast<int>(std::lround(page_width));
  config.paper_height_pt = static_cast<int>(std::lround(page_height));
  if (config.paper_width_pt < 1 || config.paper_height_pt < 1) {
    std::fprintf(stderr, "error: %d the page has no size\n", kExitOutput);
    return kExitOutput;
  }
  devices_testing::FilePrinter printer(config);
  HDC dc = printer.CreateDC();
  if (!dc) {
    std::fprintf(stderr, "error: %d the printer page cannot be made\n", kExitOutput);
    return kExitOutput;
  }
  RenderPage(document, page, dc, static_cast<double>(args.dpi));
  bool written;
  if (args.mode == "ps") {
    written = printer.WriteFramed(dc, out);
  } else {
    const plat::Surface* surface = printer.PageSurface(dc);
    written =
        WritePng(out, surface->pixels(), surface->width(), surface->height(), surface->stride());
  }
  DeleteDC(dc);
  if (!written) {
    std::fprintf(stderr, "error: %d %s cannot be written\n", kExitOutput, out.c_str());
    return kExitOutput;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, &args)) return Usage();
  Core core(args.gdiplus);
  if (!core.ok()) {
    std::fputs("error: the core does not start\n", stderr);
    return 1;
  }
  std::unique_ptr<CPDF_Parser> parser(new CPDF_Parser);
  parser->SetPassword(args.password.c_str());
  const KL_INT32 result = parser->OpenFile(args.positional[0].c_str(), false);
  if (result != CPDF_Parser::kSuccess) {
    std::fprintf(stderr, "error: %d the file does not open\n", result);
    return result;
  }
  return Print(parser->GetDocument(), args);
}
