// The quick drawer: the flat colours of `pdfprobe render --quick` on a
// generated page, its image area against the full renderer, and when a
// pause check is asked.
#include "pdf/page/render/cpdf_quickdrawer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ikl_pausecheck.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace cpdf_quickdrawer_test {

namespace {

// Black text, a red rectangle, a clipped shading and a 2 x 2 image.
std::string QuickPage() {
  return render_test::OnePage(
      "BT /F1 24 Tf 20 150 Td (HH) Tj ET\n"
      "1 0 0 rg 100 20 60 40 re f\n"
      "q 20 60 60 40 re W n /Sh1 sh Q\n"
      "q 40 0 0 40 120 120 cm /Im1 Do Q\n",
      "<< /Font << /F1 5 0 R >> /Shading << /Sh1 6 0 R >> /XObject << /Im1 7 0 R >> >>",
      {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 80 0] /Function << /FunctionType 2 "
       "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
       render_test::Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace "
                           "/DeviceRGB /BitsPerComponent 8 /Filter /ASCIIHexDecode",
                           "FF000000FF000000FFFFFF00>")});
}

class QuickDrawerTest : public render_test::RenderSuite {};

KL_UINT32 At(const render_test::Raster& raster, int x, int y) {
  const unsigned char* p = &raster.rgb[(static_cast<size_t>(y) * raster.width + x) * 3];
  return static_cast<KL_UINT32>(p[0]) << 16 | p[1] << 8 | p[2];
}

TEST_F(QuickDrawerTest, PdfprobeQuickDrawsFlatColours) {
  const std::string dir = ::testing::TempDir() + "quickdrawer/";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "page.pdf", std::ios::binary) << QuickPage();
  const std::string probe = std::string(PAGORY_BIN_DIR) + "/pdfprobe render --dpi 72 ";
  ASSERT_EQ(std::system((probe + "--quick '" + dir + "page.pdf' '" + dir + "quick.ppm'").c_str()),
            0);
  ASSERT_EQ(std::system((probe + "'" + dir + "page.pdf' '" + dir + "full.ppm'").c_str()), 0);
  render_test::Raster quick, full;
  ASSERT_TRUE(render_test::ReadImage(dir + "quick.ppm", quick));
  ASSERT_TRUE(render_test::ReadImage(dir + "full.ppm", full));
  ASSERT_EQ(quick.width, 200);
  ASSERT_EQ(quick.height, 200);

  // The middle of the first H (its box is about x 20-37, y 33-50 on the
  // device): black lightened halfway to white.
  EXPECT_EQ(At(quick, 28, 42), 0x7F7F7Fu);
  // The rectangle (x 100-160, y 140-180) keeps its red.
  EXPECT_EQ(At(quick, 130, 160), 0xFF0000u);
  // The shading's box (its clip, x 20-80, y 100-140) is mid-grey.
  EXPECT_EQ(At(quick, 25, 105), 0x808080u);
  EXPECT_EQ(At(quick, 75, 135), 0x808080u);
  // The image (x 120-160, y 40-80) is drawn as the full renderer draws it,
  // away from the edges where sampling may differ.
  int differing = 0;
  for (int y = 44; y < 76; ++y) {
    for (int x = 124; x < 156; ++x) {
      const KL_UINT32 a = At(quick, x, y), b = At(full, x, y);
      for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 8) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_LE(differing, 32 * 32 / 20);
  // White stays white outside every object.
  EXPECT_EQ(At(quick, 190, 5), 0xFFFFFFu);
}

class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override {
    ++asked;
    return 1;
  }
  int asked = 0;
};

TEST_F(QuickDrawerTest, PausesAfterImagesFormsAndEveryHundredObjects) {
  std::string content;
  for (int i = 0; i < 150; ++i) content += "0 0 1 rg 10 10 5 5 re f\n";
  content += "q 40 0 0 40 120 120 cm /Im1 Do Q\n/Fm1 Do\n";
  for (int i = 0; i < 100; ++i) content += "0 1 0 rg 20 20 5 5 re f\n";
  render_test::LoadedPage loaded(render_test::OnePage(
      content, "<< /XObject << /Im1 5 0 R /Fm1 6 0 R >> >>",
      {render_test::Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace "
                           "/DeviceGray /BitsPerComponent 8 /Filter /ASCIIHexDecode",
                           "00>"),
       render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50]",
                           "1 0 0 rg 0 0 50 50 re f")}));
  ASSERT_EQ(loaded.page().CountObjects(), 252);
  render_test::PageTarget target(loaded.page());
  ASSERT_TRUE(target.created());
  CKL_Bitmap& bitmap = target.bitmap();

  // 100 paths, then 50 more and the image, the form, the last 100 paths.
  CPDF_QuickDrawer drawer(target.context(), target.device());
  AlwaysPause pause;
  for (int stop = 0; stop < 4; ++stop) {
    SCOPED_TRACE(stop);
    EXPECT_EQ(drawer.Continue(&pause), 1);
    EXPECT_EQ(pause.asked, stop + 1);
  }
  EXPECT_EQ(render_test::Rgb(bitmap, 22, 177), 0x00FF00u);
  EXPECT_EQ(drawer.Continue(&pause), 0);
  EXPECT_EQ(pause.asked, 4);

  // Without a pause check everything is drawn in one call.
  bitmap.Clear(0xFFFFFFFF);
  CPDF_QuickDrawer again(target.context(), target.device());
  EXPECT_EQ(again.Continue(nullptr), 0);
  EXPECT_EQ(render_test::Rgb(bitmap, 22, 177), 0x00FF00u);
  EXPECT_EQ(render_test::Rgb(bitmap, 40, 160), 0xFF0000u);  // the form
}

}  // namespace

}  // namespace cpdf_quickdrawer_test
