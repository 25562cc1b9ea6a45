// CPDF_FormControl::DrawControl against pdftoppm: each widget drawn alone
// at 72 dpi onto a white page-sized bitmap agrees with Poppler's rendering
// of a page holding only that widget; a hidden widget draws nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/tests/annots_test_util.h"

namespace formcontrol_draw_test {
namespace {

class FormControlDraw : public render_test::RenderSuite {};

// A one-page form holding one check-box widget (object 5) with the given
// entries; its "On" appearance (object 6) fills its box in two colours.
std::string WidgetFile(const std::string& entries, const std::string& ap_dict) {
  return render_test::PdfFromBodies({
      "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << >> /Annots [5 0 R] >>",
      "<< /Fields [5 0 R] >>",
      "<< /Type /Annot /Subtype /Widget /FT /Btn /T (cb) /V /On /AS /On /P 3 0 R " + entries +
          " /AP << /N << /On 6 0 R >> >> >>",
      render_test::Stream("/Type /XObject /Subtype /Form " + ap_dict,
                          "1 0 0 rg 0 0 10 5 re f 0 0 1 rg 0 5 10 5 re f"),
  });
}

TEST_F(FormControlDraw, AgreesWithPdftoppm) {
  struct Case {
    const char* name;
    std::string file;
    bool hidden;
  } cases[] = {
      {"box and matrix",
       WidgetFile("/Rect [20 20 100 60]", "/BBox [0 0 10 10] /Matrix [2 0 0 3 5 5]"), false},
      {"MK R 90",
       WidgetFile("/Rect [120 20 160 80] /MK << /R 90 >>",
                  "/BBox [0 0 10 10] /Matrix [0 1 -1 0 0 0]"),
       false},
      {"hidden", WidgetFile("/F 2 /Rect [20 20 100 60]", "/BBox [0 0 10 10]"), true},
  };
  const bool peer = render_test::HaveTool("pdftoppm -v");
  for (const Case& c : cases) {
    render_test::LoadedPage loaded(c.file);
    CPDF_InteractiveForm form(loaded.document(), false);
    ASSERT_EQ(form.CountControls(), 1) << c.name;
    annots_test::Canvas canvas(200, 100);
    const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
    CPDF_FormControl* control = form.GetPageControl(loaded.page().GetPageDict(), 0);
    ASSERT_TRUE(control) << c.name;
    control->DrawControl(&canvas.device, &matrix, &loaded.page(), 0);
    render_test::Raster ours;
    ours.width = 200;
    ours.height = 100;
    int inked = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        const KL_UINT32 rgb = canvas.At(x, y);
        ours.rgb.push_back(static_cast<unsigned char>(rgb >> 16));
        ours.rgb.push_back(static_cast<unsigned char>(rgb >> 8));
        ours.rgb.push_back(static_cast<unsigned char>(rgb));
        inked += rgb != 0xFFFFFFu;
      }
    }
    EXPECT_EQ(inked == 0, c.hidden) << c.name;
    if (!peer) continue;
    const std::string dir = testing::TempDir() + "/formcontrol_draw_";
    std::ofstream(dir + "in.pdf", std::ios::binary) << c.file;
    ASSERT_EQ(std::system(("pdftoppm -r 72 -singlefile " + dir + "in.pdf " + dir + "peer").c_str()),
              0);
    render_test::Raster theirs;
    ASSERT_TRUE(render_test::ReadImage(dir + "peer.ppm", theirs));
    const render_test::Comparison comparison = render_test::CompareRasters(ours, theirs);
    EXPECT_TRUE(comparison.Passes())
        << c.name << ": " << comparison.differing << " of " << comparison.inked;
  }
}

}  // namespace
}  // namespace formcontrol_draw_test
