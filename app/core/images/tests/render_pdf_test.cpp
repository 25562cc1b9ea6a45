// PDF icons drawn from a package entry, compared with pdftoppm's picture of
// the same page at the same size.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/core/images/reader_images.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "platform/system/win_constants.h"

namespace render_pdf_test {

using Package = images_test::MemoryImagePackage;

class RenderPdf : public render_test::RenderSuite {};

// Our bitmap over white, as an RGB raster.
render_test::Raster OverWhite(const CKL_Bitmap& bitmap) {
  render_test::Raster raster;
  raster.width = bitmap.GetWidth();
  raster.height = bitmap.GetHeight();
  for (int y = 0; y < raster.height; ++y) {
    const KL_BYTE* row = bitmap.GetScanline(y);
    for (int x = 0; x < raster.width; ++x) {
      const KL_BYTE* p = row + x * 4;
      for (int c = 2; c >= 0; --c)
        raster.rgb.push_back(static_cast<unsigned char>((p[c] * p[3] + 255 * (255 - p[3])) / 255));
    }
  }
  return raster;
}

TEST_F(RenderPdf, FirstPageAtTheRequestedSizeMatchesPdftoppm) {
  if (!render_test::HaveTool("pdftoppm -v")) GTEST_SKIP() << "pdftoppm is not installed";
  const std::string pdf = render_test::OnePage(
      "1 0 0 rg 10 10 80 60 re f 0 0 1 rg 120 40 60 50 re f 0 0.6 0 RG 6 w 20 90 m 180 20 l S",
      "<< >>", {}, "0 0 200 100");
  Package package;
  package.entries[3] = pdf;
  package.entries[4] = "%PDF-1.4 nothing else";
  const std::unique_ptr<CKL_Bitmap> icon = Reader_RenderPdfPackage(&package, 3, 400, 200);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->GetFormat(), 0x220);
  EXPECT_EQ(icon->GetWidth(), 400);
  EXPECT_EQ(icon->GetHeight(), 200);
  EXPECT_EQ(icon->GetScanline(0)[3], 0);  // cleared to transparent where nothing is drawn

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("renderpdf_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "icon.pdf", std::ios::binary) << pdf;
  ASSERT_EQ(std::system(("pdftoppm -png -scale-to-x 400 -scale-to-y 200 -singlefile '" +
                         (dir / "icon.pdf").string() + "' '" + (dir / "peer").string() + "'")
                            .c_str()),
            0);
  render_test::Raster peer;
  ASSERT_TRUE(render_test::ReadImage((dir / "peer.png").string(), peer));
  const render_test::Comparison result = render_test::CompareRasters(OverWhite(*icon), peer);
  EXPECT_TRUE(result.Passes()) << result.differing << " of " << result.inked << " pixels differ";
  EXPECT_GT(result.inked, 1000);
  std::filesystem::remove_all(dir);

  // A missing entry gives nothing; a file that does not parse the empty
  // bitmap.
  EXPECT_FALSE(Reader_RenderPdfPackage(&package, 5, 120, 60));
  const std::unique_ptr<CKL_Bitmap> empty = Reader_RenderPdfPackage(&package, 4, 8, 8);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetScanline(7)[31], 0);
  EXPECT_FALSE(Reader_RenderPdfPackage(&package, 3, 0, 60));
  EXPECT_FALSE(Reader_RenderPdfResource(nullptr, MAKEINTRESOURCEW(4711), 16, 16));
}

}  // namespace render_pdf_test
