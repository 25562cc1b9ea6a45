// Helpers of the renderer tests: a registry with the page-data and render
// modules, pages built from content text and rendered into bitmaps, and the
// pixel comparison with peer renderers that later rendering work reuses.
#ifndef PDF_PAGE_RENDER_TESTS_RENDER_TEST_UTIL_H_
#define PDF_PAGE_RENDER_TESTS_RENDER_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

namespace render_test {

// For the whole suite, the process-wide registry (created if there is none)
// gets the full page-data and render modules and a codec module set; all
// are taken back afterwards.
class RenderSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    created_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
    modules_ = CKL_CodecModules::New();
    previous_modules_ = registry->GetCodecModules();
    registry->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->SetCodecModules(previous_modules_);
    registry->InitRenderModule(new CPDF_RenderModule);
    registry->InitPageModule(new CPDF_PageModule);
    CKL_CodecModules::Delete(modules_);
    if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  }

  static inline bool created_registry_ = false;
  static inline CKL_CodecModules* modules_ = nullptr;
  static inline CKL_CodecModules* previous_modules_ = nullptr;
};

// A PDF file of the given objects (object 1 first), each "<< ... >>" or a
// stream written by Stream, behind a cross-reference table; the trailer's
// root is object 1.
inline std::string PdfFromBodies(const std::vector<std::string>& bodies) {
  std::string file = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t xref = file.size();
  file += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return file;
}

// A stream object body.
inline std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// A one-page file: objects 1 to 4 are the catalog, the pages, the page
// (MediaBox box, the resources text and page_extra keys) and its content;
// extra holds objects 5 on.
inline std::string OnePage(const std::string& content, const std::string& resources = "<< >>",
                           const std::vector<std::string>& extra = {},
                           const std::string& box = "0 0 200 200",
                           const std::string& page_extra = "") {
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [" + box + "] /Contents 4 0 R /Resources " +
          resources + " " + page_extra + " >>",
      Stream("", content)};
  bodies.insert(bodies.end(), extra.begin(), extra.end());
  return PdfFromBodies(bodies);
}

// A parsed document of file bytes, with its first page bound and parsed
// (with a page render cache unless render_cache is false).
class LoadedPage {
 public:
  explicit LoadedPage(std::string file, bool render_cache = true) : file_(std::move(file)) {
    const KL_INT32 result = parser_.OpenMemory(reinterpret_cast<const KL_BYTE*>(file_.data()),
                                               static_cast<KL_UINT32>(file_.size()), false);
    EXPECT_EQ(result, CPDF_Parser::kSuccess);
    if (result != CPDF_Parser::kSuccess) return;
    page_.Bind(parser_.GetDocument(), parser_.GetDocument()->PageDictAt(0), render_cache);
    page_.ParseAll(nullptr);
  }
  CPDF_Page& page() { return page_; }
  CPDF_Document* document() { return parser_.GetDocument(); }

 private:
  std::string file_;
  CPDF_Parser parser_;
  CPDF_Page page_;
};

// The page matrix onto a y-down device at scale pixels per point.
inline CKL_Matrix DeviceMatrix(const CPDF_Page& page, KL_FLOAT scale) {
  CKL_Matrix matrix = page.GetPageMatrix();
  matrix.Concat(CKL_Matrix(scale, 0, 0, -scale, 0, scale * page.GetPageHeight()));
  return matrix;
}

// A white 200 x 200 32-bit RGB bitmap, a device on it and the page bound as
// the one layer at 72 dpi: what a test's own step renderer draws into.
class PageTarget {
 public:
  explicit PageTarget(CPDF_Page& page) : matrix_(DeviceMatrix(page, 1)) {
    created_ = bitmap_.Create(200, 200, KL_DIB_Rgb32);
    if (!created_) return;
    bitmap_.Clear(0xFFFFFFFF);
    device_.Attach(&bitmap_, 0, false, nullptr, false);
    context_.BindPage(&page, 1);
    context_.AddLayer(&page, &matrix_);
  }
  PageTarget(const PageTarget&) = delete;
  PageTarget& operator=(const PageTarget&) = delete;

  bool created() const { return created_; }
  CKL_Bitmap& bitmap() { return bitmap_; }
  CKL_BitmapDevice* device() { return &device_; }
  CPDF_RenderLayerList* context() { return &context_; }

 private:
  CKL_Bitmap bitmap_;
  CKL_BitmapDevice device_;
  CKL_Matrix matrix_;
  CPDF_RenderLayerList context_;
  bool created_ = false;
};

// The page drawn at 72 dpi into a white 32-bit RGB bitmap through the step
// renderer (options may be null).
inline std::unique_ptr<CKL_Bitmap> RenderPage(CPDF_Page& page,
                                              const CPDF_RenderSettings* options = nullptr) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  const KL_INT32 width = static_cast<KL_INT32>(page.GetPageWidth() + 0.999f);
  const KL_INT32 height = static_cast<KL_INT32>(page.GetPageHeight() + 0.999f);
  if (!bitmap->Create(width, height, KL_DIB_Rgb32)) return nullptr;
  bitmap->Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  device.Attach(bitmap.get(), 0, false, nullptr, false);
  const CKL_Matrix matrix = DeviceMatrix(page, 1);
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, options, nullptr);
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
  return bitmap;
}

// 0xRRGGBB of a pixel of a 24- or 32-bit bitmap.
inline KL_UINT32 Rgb(const CKL_Bitmap& bitmap, int x, int y) {
  const KL_BYTE* pixel = bitmap.GetScanline(y) + x * (bitmap.GetBPP() / 8);
  return static_cast<KL_UINT32>(pixel[2]) << 16 | pixel[1] << 8 | pixel[0];
}

// An 8-bit RGB raster.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// A binary PPM (P6, maxval 255) or, through ImageMagick, any other image.
inline bool ReadImage(const std::string& path, Raster& raster) {
  std::string ppm = path;
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".ppm") != 0) {
    ppm = path + ".conv.ppm";
    if (std::system(("convert '" + path + "' -depth 8 'ppm:" + ppm + "' 2>/dev/null").c_str()))
      return false;
  }
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> raster.width >> raster.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || raster.width <= 0 || raster.height <= 0) return false;
  raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
  in.read(reinterpret_cast<char*>(raster.rgb.data()),
          static_cast<std::streamsize>(raster.rgb.size()));
  return static_cast<size_t>(in.gcount()) == raster.rgb.size();
}

// The comparison rule for two renderers' pictures of one page: both are
// averaged over 3 x 3 boxes, and the pixels where some channel then differs
// by more than 48 must be at most 3% of the pixels that are not white in
// either original. Mature renderers differ that much on anti-aliased line
// art; a missing or misplaced object fails it. *report explains a failure.
struct Comparison {
  bool same_size = false;
  long differing = 0;
  long inked = 0;
  bool Passes() const { return same_size && differing * 100 <= inked * 3; }
};

inline Comparison CompareRasters(const Raster& a, const Raster& b) {
  Comparison result;
  if (a.width != b.width || a.height != b.height) return result;
  result.same_size = true;
  const int w = a.width;
  const int h = a.height;
  auto box = [w, h](const Raster& r, int x, int y, int c) {
    int sum = 0;
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int xx = x + dx;
        const int yy = y + dy;
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
        sum += r.rgb[(static_cast<size_t>(yy) * w + xx) * 3 + c];
        ++n;
      }
    }
    return sum / n;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * w + x) * 3;
      const bool white_a = a.rgb[i] == 255 && a.rgb[i + 1] == 255 && a.rgb[i + 2] == 255;
      const bool white_b = b.rgb[i] == 255 && b.rgb[i + 1] == 255 && b.rgb[i + 2] == 255;
      if (white_a && white_b) continue;
      ++result.inked;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(box(a, x, y, c) - box(b, x, y, c)) > 48) {
          ++result.differing;
          break;
        }
      }
    }
  }
  return result;
}

inline bool HaveTool(const char* command) {
  return std::system((std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace render_test

#endif  // PDF_PAGE_RENDER_TESTS_RENDER_TEST_UTIL_H_
