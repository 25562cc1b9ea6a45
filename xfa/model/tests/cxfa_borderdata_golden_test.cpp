// The three-dimensional stroke kinds of a border and the sunken circle of
// a round box, compared with a reviewed golden picture
// (tests/data/golden/box3d.png; make_box_goldens.sh writes it again).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/tests/python_test_util.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/pagewidgets/xfa_drawbox.h"
#include "xfa/model/tests/xfa_textlayout_test_util.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace cxfa_borderdata_golden_test {

using fonts_test::CommandOutput;

constexpr KL_UINT32 kBorderElement = 45;
constexpr char kGolden[] = PAGORY_TEST_DATA "/golden/box3d.png";

class BoxGoldenTest : public xfa_textlayout_test::TextLayoutTest {
 protected:
  CXFA_Node* Border(const std::u16string& name) {
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    CXFA_Node* form = processor ? processor->GetFormRoot() : nullptr;
    CXFA_Node* tmpl = form ? form->GetDocument()->GetPacket(u"template") : nullptr;
    CXFA_Node* draw = xfa_textlayout_test::FindNamed(tmpl, name);
    return draw ? draw->GetChildByElement(0, kBorderElement, false) : nullptr;
  }
};

// Four 3-D rectangles (lowered, raised, etched, embossed; 4 points) and the
// sunken circle of a round lowered box, each in a 60 x 40 cell, drawn at
// twice the size over a light grey page so that the white bevels show.
TEST_F(BoxGoldenTest, ThreeDimensionalKindsAndSunkenCircle) {
  if (CommandOutput("convert -version").empty()) GTEST_SKIP() << "ImageMagick's convert is missing";
  const char* kKinds[] = {"lowered", "raised", "etched", "embossed", "lowered"};
  std::string draws;
  for (int i = 0; i < 5; ++i) {
    const std::string kind = kKinds[i];
    draws += "<draw name=\"b" + std::to_string(i) +
             "\" w=\"60pt\" h=\"40pt\"><border><edge stroke=\"" + kind +
             "\" thickness=\"4pt\"/><corner stroke=\"" + kind +
             "\" thickness=\"4pt\"/></border></draw>";
  }
  Run(xfa_textlayout_test::Package(draws));
  const int kWidth = 2 * 5 * 70, kHeight = 2 * 50;
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(kWidth, kHeight, KL_DIB_Argb));
  bitmap.Clear(0xFFE0E0E0);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Attach(&bitmap, 0, false, nullptr, false));
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(&device, true), CKL_Graphics::kOk);
  const CKL_Matrix twice(2, 0, 0, 2, 0, 0);
  for (int i = 0; i < 5; ++i) {
    CXFA_BorderData box(Border(u"b" + std::u16string(1, static_cast<char16_t>(u'0' + i))));
    ASSERT_NE(box.GetNode(), nullptr);
    const CKL_RectF cell{5.0f + 70 * i, 5, i == 4 ? 40.0f : 60.0f, 40};
    box.Draw(&graphics, cell, &twice, i == 4);
  }

  // The canvas as plain RGB, for ImageMagick to read and write.
  std::string ppm = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const KL_UINT32 argb = bitmap.GetPixel(x, y);
      ppm += static_cast<char>((argb >> 16) & 0xFF);
      ppm += static_cast<char>((argb >> 8) & 0xFF);
      ppm += static_cast<char>(argb & 0xFF);
    }
  }
  if (std::getenv("PAGORY_UPDATE_GOLDENS")) {
    const std::string written = std::string(kGolden) + ".ppm";
    std::ofstream(written, std::ios::binary) << ppm;
    ASSERT_EQ(CommandOutput("convert '" + written + "' '" + kGolden + "' && rm '" + written +
                            "' && echo ok"),
              "ok\n");
    return;
  }
  const std::string golden = CommandOutput(std::string("convert '") + kGolden + "' -depth 8 rgb:-");
  ASSERT_EQ(golden.size(), static_cast<size_t>(kWidth) * kHeight * 3) << "missing " << kGolden;
  int differing = 0;
  const size_t header = ppm.size() - golden.size();
  for (size_t i = 0; i < golden.size(); i += 3)
    differing += golden.compare(i, 3, ppm, header + i, 3) != 0;
  EXPECT_EQ(differing, 0);
}

}  // namespace cxfa_borderdata_golden_test
