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
//   pdfprint print --printer NAME [--password PW] [--page N] [--output PATH]
//                  [--fake LEVEL] FILE
//       prints page N on the printer NAME as the program does: a printer DC
//       from CreateDCW (the queue's paper of the page's size, when it has
//       one, landscape when the page is wider than tall), a
//       Windows device over it between StartDocW, StartPage, EndPage and
//       EndDoc, so the driver choice, the escapes and the job's writing run
//       end to end. The job goes to the queue, or with --output into that
//       file in the printer's language; its id is written as "job ID".
//       --fake LEVEL serves NAME from a fake printer in this process (A4
//       and Letter, 4.23 mm margins, PostScript of LEVEL 2 or 3, or PDF for
//       0) instead of the scheduler.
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
#include "platform/print/print_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/fake_printer_backend.h"

namespace {

constexpr int kExitMissing = 6;
constexpr int kExitOutput = 7;
constexpr int kExitUsage = 64;

int Usage() {
  std::fputs(
      "usage: pdfprint ps [--password PW] [--page N] [--dpi N] [--level 2|3] FILE OUT.ps\n"
      "       pdfprint gdi [--password PW] [--page N] [--dpi N] FILE OUT.png\n"
      "       pdfprint screen [--password PW] [--page N] [--dpi N] [--no-gdiplus] FILE OUT.png\n"
      "       pdfprint print --printer NAME [--password PW] [--page N] [--output PATH]\n"
      "                      [--fake 0|2|3] FILE\n",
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
  std::string printer;
  std::string output;
  long fake = -1;  // the fake printer's PostScript level; -1: the scheduler's printers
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
    } else if (arg == "--printer" && has_value) {
      args->printer = argv[++i];
    } else if (arg == "--output" && has_value) {
      args->output = argv[++i];
    } else if (arg == "--fake" && has_value) {
      if (!ParseNumber(argv[++i], 0, 3, &args->fake) || args->fake == 1) return false;
    } else if (arg == "--no-gdiplus") {
      args->gdiplus = false;
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      args->positional.push_back(arg);
    }
  }
  if (args->mode == "print") return !args->printer.empty() && args->positional.size() == 1;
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

// Renders the page onto a Windows device over hdc at dpi_x by dpi_y, the
// page's top left corner at device pixel (-left, -top) (a printer's
// device pixels start at its printable area).
void RenderPage(CPDF_Document* document, CPDF_Page& page, HDC hdc, double dpi_x, double dpi_y,
                double left = 0, double top = 0) {
  CKL_WindowsDevice device(hdc, false);
  CKL_Matrix matrix = page.GetPageMatrix();
  const double kx = dpi_x / 72.0, ky = dpi_y / 72.0;
  matrix.Concat(CKL_Matrix(static_cast<KL_FLOAT>(kx), 0, 0, static_cast<KL_FLOAT>(-ky),
                           static_cast<KL_FLOAT>(-left),
                           static_cast<KL_FLOAT>(ky * page.GetPageHeight() - top)));
  CPDF_RenderSettings settings;
  settings.flags_ &= ~CPDF_RenderSettings::kClearType;
  CPDF_OCContext oc_context(document, PDF_OCUsagePrint);
  settings.oc_context_ = &oc_context;
  settings.flags_ |= CPDF_Annotation::kPrintRenderFlag;
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  // The annotations join the page's layers, as the program's printing does,
  // so that a blended appearance (a highlight) finds the page content below
  // it on a printer that cannot read its pixels back.
  CPDF_AnnotList list(&page);
  list.DisplayAnnotsPass(&page, &device, &context, true, &matrix,
                         CPDF_AnnotList::kNonWidgets | CPDF_AnnotList::kWidgets, &settings,
                         nullptr);
  device.StartRendering();
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, &settings, nullptr);
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);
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
  // Read back at once by the tests: libpng's quick mode writes ten times as fast.
  image.flags |= PNG_IMAGE_FLAG_FAST;
  return png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr) != 0;
}

int Failed(const char* step) {
  std::fprintf(stderr, "error: %d %s failed (error %u)\n", kExitOutput, step,
               static_cast<unsigned>(GetLastError()));
  return kExitOutput;
}

// The page on a printer, as the program prints it.
int PrintOnPrinter(CPDF_Document* document, CPDF_Page& page, const Arguments& args) {
  plat::InitPrinting();
  if (args.fake >= 0) {
    auto fake = std::make_shared<plat::test::FakePrinterBackend>();
    plat::test::FakePrinterOptions options;
    options.postscript_level = static_cast<int>(args.fake);
    fake->Add(args.printer, options);
    plat::SetPrinterBackend(fake);
  }
  std::u16string name = plat::Utf8ToUtf16(args.printer);
  const LONG size = DocumentPropertiesW(nullptr, nullptr, name.data(), nullptr, nullptr, 0);
  if (size <= 0) return Failed("DocumentPropertiesW");
  std::vector<uint8_t> settings(static_cast<size_t>(size));
  auto* devmode = reinterpret_cast<DEVMODEW*>(settings.data());
  if (DocumentPropertiesW(nullptr, nullptr, name.data(), devmode, nullptr, DM_OUT_BUFFER) != IDOK)
    return Failed("DocumentPropertiesW");
  // The queue's paper of the page's size, when it has one; its default
  // otherwise.
  const double short_side = std::min(page.GetPageWidth(), page.GetPageHeight()) * 254 / 72;
  const double long_side = std::max(page.GetPageWidth(), page.GetPageHeight()) * 254 / 72;
  const int papers = DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERS, nullptr, nullptr);
  if (papers > 0) {
    std::vector<WORD> codes(static_cast<size_t>(papers));
    std::vector<POINT> sizes(static_cast<size_t>(papers));
    DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(codes.data()),
                        nullptr);
    DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()),
                        nullptr);
    for (int k = 0; k < papers; ++k)
      if (std::abs(sizes[k].x - short_side) <= 10 && std::abs(sizes[k].y - long_side) <= 10) {
        devmode->dmFields |= DM_PAPERSIZE;
        devmode->dmFields &= ~DM_FORMNAME;
        devmode->dmPaperSize = static_cast<short>(codes[k]);
        break;
      }
  }
  devmode->dmFields |= DM_ORIENTATION;
  devmode->dmOrientation = static_cast<short>(
      page.GetPageWidth() > page.GetPageHeight() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
  HDC dc = CreateDCW(u"winspool", name.c_str(), nullptr, devmode);
  if (!dc) return Failed("CreateDCW");
  const std::string& file = args.positional[0];
  const std::u16string title = plat::Utf8ToUtf16(file.substr(file.find_last_of('/') + 1));
  const std::u16string output = plat::Utf8ToUtf16(args.output);
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = title.c_str();
  doc.lpszOutput = output.empty() ? nullptr : output.c_str();
  int result = 0;
  const int job = StartDocW(dc, &doc);
  if (job <= 0) {
    result = Failed("StartDocW");
  } else if (StartPage(dc) <= 0) {
    result = Failed("StartPage");
    AbortDoc(dc);
  } else {
    RenderPage(document, page, dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY),
               GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY));
    if (EndPage(dc) <= 0) {
      result = Failed("EndPage");
      AbortDoc(dc);
    } else if (EndDoc(dc) <= 0) {
      result = Failed("EndDoc");
    } else {
      std::printf("job %d\n", job);
    }
  }
  DeleteDC(dc);
  return result;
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
  if (args.mode == "print") return PrintOnPrinter(document, page, args);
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
    RenderPage(document, page, dc, static_cast<double>(args.dpi), static_cast<double>(args.dpi));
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
  RenderPage(document, page, dc, static_cast<double>(args.dpi), static_cast<double>(args.dpi));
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
