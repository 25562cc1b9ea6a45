// Helpers of the tests of annotations drawn without appearance streams: a
// page of such annotations drawn as a viewer shows it (content, then the
// annotation list) and as pdftoppm and mutool draw it, compared by the
// renderer tests' rule, and a check that drawing left the document as it
// was.
#ifndef MARKUP_BASE_TESTS_ANNOT_LOOKS_TEST_UTIL_H_
#define MARKUP_BASE_TESTS_ANNOT_LOOKS_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace looks_test {

// A one-page file of the given size whose "Annots" are the annotation
// dictionaries given (objects 5 on), with an empty content stream.
inline std::string PageWithAnnots(const std::vector<std::string>& annots,
                                  const std::string& box = "0 0 400 300",
                                  const std::string& catalog_extra = "") {
  std::string refs;
  for (size_t i = 0; i < annots.size(); ++i) refs += std::to_string(5 + i) + " 0 R ";
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [" + box +
                                         "] /Contents 4 0 R /Resources << >> /Annots [" + refs +
                                         "] >>",
                                     render_test::Stream("", "")};
  bodies.insert(bodies.end(), annots.begin(), annots.end());
  return render_test::PdfFromBodies(bodies);
}

// What drawing the page showed and whether the document stayed as it was.
struct Drawn {
  render_test::Raster raster;
  bool unchanged = false;
};

// The first page of file drawn at scale pixels per point into white, then
// its annotations as a viewer shows them.
inline Drawn DrawPage(const std::string& file, float scale) {
  Drawn drawn;
  render_test::LoadedPage loaded(file);
  CPDF_Document* document = loaded.document();
  if (!document) return drawn;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 last = table->GetLastObjNum();
  const CPDF_Array* annots = loaded.page().GetPageDict()->GetArray("Annots");
  std::vector<std::string> before;
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    const CPDF_Dictionary* dict = annots->GetDict(i);
    before.push_back(dict ? std::string(static_cast<const char*>(dict->GetString("Subtype"))) +
                                (dict->HasKey("AP") ? "+AP" : "")
                          : "");
  }
  CKL_Bitmap bitmap;
  const int width = static_cast<int>(loaded.page().GetPageWidth() * scale + 0.5f);
  const int height = static_cast<int>(loaded.page().GetPageHeight() * scale + 0.5f);
  if (!bitmap.Create(width, height, KL_DIB_Rgb32)) return drawn;
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  device.Attach(&bitmap, 0, false, nullptr, false);
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), scale);
  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  context.AddLayer(&loaded.page(), &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, nullptr, nullptr);
  {
    CPDF_AnnotList list(&loaded.page());
    list.DisplayAnnots(&loaded.page(), &device, &matrix, true, nullptr);
  }
  drawn.raster.width = width;
  drawn.raster.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const KL_UINT32 rgb = render_test::Rgb(bitmap, x, y);
      drawn.raster.rgb.push_back(static_cast<unsigned char>(rgb >> 16));
      drawn.raster.rgb.push_back(static_cast<unsigned char>(rgb >> 8));
      drawn.raster.rgb.push_back(static_cast<unsigned char>(rgb));
    }
  }
  std::vector<std::string> after;
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    const CPDF_Dictionary* dict = annots->GetDict(i);
    after.push_back(dict ? std::string(static_cast<const char*>(dict->GetString("Subtype"))) +
                               (dict->HasKey("AP") ? "+AP" : "")
                         : "");
  }
  drawn.unchanged = before == after && table->GetLastObjNum() == last;
  return drawn;
}

// Writes a raster as a binary PPM (for looking at a failure).
inline void WritePpm(const render_test::Raster& raster, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << raster.width << " " << raster.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(raster.rgb.data()),
            static_cast<std::streamsize>(raster.rgb.size()));
}

// The file as pdftoppm ("poppler") or mutool ("mupdf") draws it at dpi;
// false when the tool is missing or fails.
inline bool PeerRaster(const std::string& peer, const std::string& pdf, int dpi,
                       render_test::Raster& raster) {
  const std::string base = pdf + "-" + peer;
  std::string command;
  if (peer == "poppler") {
    if (!render_test::HaveTool("command -v pdftoppm")) return false;
    command = "pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + base + "'";
  } else {
    if (!render_test::HaveTool("command -v mutool")) return false;
    command = "mutool draw -q -r " + std::to_string(dpi) + " -o '" + base + ".ppm' '" + pdf + "' 1";
  }
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return false;
  return render_test::ReadImage(base + ".ppm", raster);
}

// The box of the non-white pixels of a raster inside a device area.
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  long pixels = 0;
  double CentreY() const { return (top + bottom) / 2.0; }
};

inline InkBox Ink(const render_test::Raster& raster, int left, int top, int right, int bottom) {
  InkBox box;
  for (int y = std::max(top, 0); y < bottom && y < raster.height; ++y) {
    for (int x = std::max(left, 0); x < right && x < raster.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * raster.width + x) * 3;
      if (raster.rgb[i] + raster.rgb[i + 1] + raster.rgb[i + 2] > 3 * 240) continue;
      ++box.pixels;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

}  // namespace looks_test

#endif  // MARKUP_BASE_TESTS_ANNOT_LOOKS_TEST_UTIL_H_
