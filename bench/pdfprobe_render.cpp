#include "bench/pdfprobe_render.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_quickdrawer.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"

namespace pdfprobe_render {

constexpr int kExitMissing = 6;
constexpr int kExitOutput = 7;

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Row y of a bitmap of kBytes bytes a pixel as red, green, blue bytes.
template <int kBytes>
void RgbRowOf(const KL_BYTE* row, int width, unsigned char* out) {
  for (int x = 0; x < width; ++x, row += kBytes, out += 3) {
    out[0] = row[2];
    out[1] = row[1];
    out[2] = row[0];
  }
}

// Row y of the bitmap as red, green, blue bytes.
void RgbRow(const CKL_Bitmap& bitmap, int y, unsigned char* out) {
  const KL_BYTE* row = bitmap.GetScanline(y);
  if (bitmap.GetBPP() == 24)
    RgbRowOf<3>(row, bitmap.GetWidth(), out);
  else
    RgbRowOf<4>(row, bitmap.GetWidth(), out);
}

std::vector<unsigned char> RgbRows(const CKL_Bitmap& bitmap) {
  const size_t row_size = static_cast<size_t>(bitmap.GetWidth()) * 3;
  std::vector<unsigned char> rgb(row_size * bitmap.GetHeight());
  for (int y = 0; y < bitmap.GetHeight(); ++y) RgbRow(bitmap, y, &rgb[y * row_size]);
  return rgb;
}

// Opens path for writing from its start, created when missing. An existing
// file is not truncated now but cut to what was written by CloseOutput: a
// file cut to nothing and written again is flushed to disk at its close by
// the file system (ext4's replace-by-truncate guard), a wait per page when a
// run rewrites the pages of an earlier one.
FILE* OpenOutput(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "wb");
  if (!file) ::close(fd);
  return file;
}

bool CloseOutput(FILE* file) {
  bool ok = std::fflush(file) == 0;
  const long end = std::ftell(file);
  ok = ok && end >= 0 && ::ftruncate(::fileno(file), end) == 0;
  return std::fclose(file) == 0 && ok;
}

// A row at a time: a whole-page copy would cost more in first-touch page
// faults than the conversion itself.
bool WritePpm(const std::string& path, const CKL_Bitmap& bitmap) {
  // Rows are about 2 KB: stdio's own 4 KB buffer would cost a write call
  // every other row. The buffer outlives the file.
  std::vector<char> buffer(1 << 16);
  FILE* file = OpenOutput(path);
  if (!file) return false;
  std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
  std::vector<unsigned char> row(static_cast<size_t>(bitmap.GetWidth()) * 3);
  bool ok = std::fprintf(file, "P6\n%d %d\n255\n", bitmap.GetWidth(), bitmap.GetHeight()) > 0;
  for (int y = 0; ok && y < bitmap.GetHeight(); ++y) {
    RgbRow(bitmap, y, row.data());
    ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  return CloseOutput(file) && ok;
}

// libpng reports errors by longjmp; nothing with a destructor lives in the
// frame it jumps to.
bool WritePngRows(FILE* file, int width, int height, const unsigned char* rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // One filter for every row: trying all five on each row, as libpng does
  // by default, costs more than the rendering of a text page.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgb) {
  FILE* file = OpenOutput(path);
  if (!file) return false;
  const bool ok = WritePngRows(file, width, height, rgb.data());
  return CloseOutput(file) && ok;
}

}  // namespace pdfprobe_render

void PDFProbe_StartRender() {
  if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance())
    registry->InitRenderModule(new CPDF_PageRenderModule);
}

void PDFProbe_EndRender() {
  if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance())
    registry->InitRenderModule(new CPDF_RenderModule);
}

int PDFProbe_Render(CPDF_Document* document, long page_number, double dpi, int oc_usage, int annots,
                    const std::string& out, bool quick, bool lcd) {
  using namespace pdfprobe_render;
  CPDF_Dictionary* dict = page_number >= 1 && page_number <= document->PageCount()
                              ? document->PageDictAt(static_cast<KL_INT32>(page_number - 1))
                              : nullptr;
  if (!dict) {
    std::fprintf(stderr, "error: %d no page %ld\n", pdfprobe_render::kExitMissing, page_number);
    return pdfprobe_render::kExitMissing;
  }
  CPDF_Page page;
  page.Bind(document, dict, true);
  page.ParseAll(nullptr);
  const double scale = dpi / 72.0;
  const double page_width = page.GetPageWidth();
  const double page_height = page.GetPageHeight();
  // Multiplied before dividing, so whole pixel counts (432 points at 150
  // dpi) stay whole.
  const double width = std::ceil(page_width * dpi / 72.0);
  const double height = std::ceil(page_height * dpi / 72.0);
  CKL_Bitmap bitmap;
  if (width < 1 || height < 1 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
      !bitmap.Create(static_cast<KL_INT32>(width), static_cast<KL_INT32>(height), KL_DIB_Rgb)) {
    std::fprintf(stderr, "error: %d a bitmap of %.0f x %.0f cannot be made\n", kExitOutput, width,
                 height);
    return kExitOutput;
  }
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  if (!device.Attach(&bitmap, 0, false, nullptr, false)) {
    std::fprintf(stderr, "error: %d the bitmap device cannot be made\n", kExitOutput);
    return kExitOutput;
  }
  CKL_Matrix matrix = page.GetPageMatrix();
  const KL_FLOAT k = static_cast<KL_FLOAT>(scale);
  matrix.Concat(CKL_Matrix(k, 0, 0, -k, 0, static_cast<KL_FLOAT>(scale * page_height)));
  CPDF_RenderSettings settings;
  if (!lcd) settings.flags_ &= ~CPDF_RenderSettings::kClearType;
  CPDF_OCContext oc_context(document, oc_usage);
  settings.oc_context_ = &oc_context;
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  if (quick) {
    CPDF_QuickDrawer::Draw(&context, &device);
  } else {
    CPDF_StepRenderer renderer;
    renderer.Begin(&context, &device, &settings, nullptr);
    while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);
  }
  if (annots != 0) {
    CPDF_AnnotList list(&page);
    if (annots == 2) settings.flags_ |= CPDF_Annotation::kPrintRenderFlag;
    list.DisplayAnnots(&page, &device, &matrix, true, &settings);
  }
  const bool ok = EndsWith(out, ".png")
                      ? WritePng(out, bitmap.GetWidth(), bitmap.GetHeight(), RgbRows(bitmap))
                      : WritePpm(out, bitmap);
  if (!ok) {
    std::fprintf(stderr, "error: %d %s cannot be written\n", kExitOutput, out.c_str());
    return kExitOutput;
  }
  return 0;
}
