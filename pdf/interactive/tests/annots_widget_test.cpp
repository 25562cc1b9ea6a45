// Loading a page's annotation list regenerates widget appearances when the
// form asks for them ("NeedAppearances") and the process-wide switch is on;
// Poppler shows the generated value of the saved file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/tests/widget_test_util.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace annots_widget_test {
namespace {

using interactive_test::OpenedPdf;

class AnnotsWidgetTest : public widget_test::WidgetSuite {
 protected:
  // A text field with a value and no "AP" on a form asking for appearances.
  static std::vector<std::string> Objects() {
    std::vector<std::string> objects = widget_test::FormObjects(
        {"/FT /Tx /T (name) /V (Hello) /DA (/Helv 24 Tf 0 g) /Rect [20 300 300 340] /F 4"});
    objects[3] = "<< /NeedAppearances true " + objects[3].substr(3);
    return objects;
  }
  void TearDown() override {
    CPDF_InteractiveForm::EnableUpdateAP(true);
    WidgetSuite::TearDown();
  }
};

// Dark pixels of a PPM inside the box of x and y ranges (pixels).
int DarkPixels(const std::string& path, int x0, int x1, int y0, int y1) {
  render_test::Raster raster;
  if (!render_test::ReadImage(path, raster)) return -1;
  int dark = 0;
  for (int y = y0; y < y1 && y < raster.height; ++y)
    for (int x = x0; x < x1 && x < raster.width; ++x)
      dark += raster.rgb[(static_cast<size_t>(y) * raster.width + x) * 3] < 128;
  return dark;
}

TEST_F(AnnotsWidgetTest, LoadingRegeneratesWhenTheFormAsks) {
  for (const bool enabled : {true, false}) {
    CPDF_InteractiveForm::EnableUpdateAP(enabled);
    OpenedPdf pdf(Objects());
    ASSERT_TRUE(pdf.document());
    CPDF_Page page;
    page.Bind(pdf.document(), pdf.document()->PageDictAt(0), false);
    CPDF_Dictionary* widget = pdf.document()->GetObjectTable()->GetObject(6)->AsDictionary();
    ASSERT_TRUE(widget);
    EXPECT_FALSE(widget->HasKey("AP"));
    { CPDF_AnnotList list(&page); }
    EXPECT_EQ(widget->HasKey("AP"), enabled);
    if (!enabled) continue;
    EXPECT_NE(widget_test::NormalAppearance(widget).find("(Hello) Tj"), std::string::npos)
        << widget_test::NormalAppearance(widget);
    if (!render_test::HaveTool("pdftoppm -v")) continue;
    // Poppler would make its own appearance while the form asks for one.
    pdf.document()->GetRoot()->GetDict("AcroForm")->PutBoolean("NeedAppearances", false);
    const std::string out = testing::TempDir() + "/annots_widget.pdf";
    ASSERT_TRUE(widget_test::SaveCopy(pdf.document(), out));
    const std::string peer = testing::TempDir() + "/annots_widget";
    ASSERT_EQ(std::system(("pdftoppm -r 72 -singlefile " + out + " " + peer).c_str()), 0);
    EXPECT_GT(DarkPixels(peer + ".ppm", 20, 300, 60, 100), 50);
  }
}

}  // namespace
}  // namespace annots_widget_test
