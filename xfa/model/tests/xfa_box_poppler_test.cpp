// Box drawing compared with Poppler: box_pdf_reference.py writes a list of
// boxes (edges, corners, hands, dashes, fills with hatches, stipples and
// shadings, arcs) and the same boxes as PDF operators; the boxes drawn here and the page rendered
// by Poppler's cairo route must agree in all but 1% of each box's cell. (pdftoppm's own rasteriser
// is not used: its coarse antialiasing spills an eighth of a pixel beside every curved edge, which
// alone exceeds the budget.)
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

namespace xfa_box_poppler_test {

using fonts_test::CommandOutput;

constexpr KL_UINT32 kBorderElement = 45;
constexpr KL_UINT32 kValueElement = 163;
constexpr char kScript[] = PAGORY_TEST_DATA "/../box_pdf_reference.py";

struct ListedBox {
  std::string name;
  float x, y, w, h;
  std::string markup;
};

// A binary PPM (P6, maxval 255) as RGB bytes; empty when unreadable.
bool ReadPpm(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> width >> height >> maxval;
  if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return false;
  in.get();
  rgb.resize(static_cast<size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<size_t>(in.gcount()) == rgb.size();
}

class BoxPopplerTest : public xfa_textlayout_test::TextLayoutTest {
 protected:
  CXFA_Node* Box(const std::string& name) {
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    CXFA_Node* form = processor ? processor->GetFormRoot() : nullptr;
    CXFA_Node* tmpl = form ? form->GetDocument()->GetPacket(u"template") : nullptr;
    CXFA_Node* draw =
        xfa_textlayout_test::FindNamed(tmpl, std::u16string(name.begin(), name.end()));
    if (!draw) return nullptr;
    if (CXFA_Node* border = draw->GetChildByElement(0, kBorderElement, false)) return border;
    CXFA_Node* value = draw->GetChildByElement(0, kValueElement, false);
    return value ? value->GetFirstChild() : nullptr;
  }
};

TEST_F(BoxPopplerTest, BoxesMatchPopplersRenderingOfTheSameGeometry) {
  if (CommandOutput("pdftocairo -v 2>&1").empty()) GTEST_SKIP() << "pdftocairo is missing";
  if (CommandOutput(PAGORY_PYTHON " -c 'print(1)'").empty()) GTEST_SKIP() << "python3 missing";
  char dir_template[] = "/tmp/pagory_boxes_XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  ASSERT_EQ(std::system((PAGORY_PYTHON " " + std::string(kScript) + " " + dir).c_str()), 0);
  const std::string render = "pdftocairo -png -r 72 -singlefile " + dir + "/boxes.pdf " + dir +
                             "/ref && " PAGORY_PYTHON " " + kScript + " --ppm " + dir +
                             "/ref.png " + dir + "/ref.ppm";
  ASSERT_EQ(std::system(render.c_str()), 0);

  std::ifstream listing(dir + "/boxes.txt");
  int page_w = 0, page_h = 0;
  listing >> page_w >> page_h;
  std::string line;
  std::getline(listing, line);
  std::vector<ListedBox> boxes;
  std::string draws;
  while (std::getline(listing, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    ListedBox box;
    std::istringstream head(line.substr(0, tab));
    head >> box.name >> box.x >> box.y >> box.w >> box.h;
    box.markup = line.substr(tab + 1);
    const bool border = box.markup.rfind("<border", 0) == 0;
    draws += "<draw name=\"" + box.name + "\" w=\"60pt\" h=\"40pt\">" +
             (border ? box.markup : "<value>" + box.markup + "</value>") + "</draw>";
    boxes.push_back(box);
  }
  ASSERT_GE(boxes.size(), 48u);
  Run(xfa_textlayout_test::Package(draws));

  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(page_w, page_h, KL_DIB_Argb));
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Attach(&bitmap, 0, false, nullptr, false));
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(&device, true), CKL_Graphics::kOk);
  const CKL_Matrix identity;
  for (const ListedBox& box : boxes) {
    CXFA_BorderData data(Box(box.name));
    ASSERT_NE(data.GetNode(), nullptr) << box.name;
    XFA_DrawBox(&graphics, data, CKL_RectF{box.x, box.y, box.w, box.h}, &identity);
  }

  int ref_w = 0, ref_h = 0;
  std::vector<unsigned char> ref;
  ASSERT_TRUE(ReadPpm(dir + "/ref.ppm", ref_w, ref_h, ref));
  ASSERT_EQ(ref_w, page_w);
  ASSERT_EQ(ref_h, page_h);
  // Each box is judged on its own 100 x 80 cell.
  for (const ListedBox& box : boxes) {
    const int left = static_cast<int>(box.x) - 20, top = static_cast<int>(box.y) - 20;
    int apart = 0, total = 0;
    for (int y = top; y < top + 80 && y < page_h; ++y) {
      for (int x = left; x < left + 100 && x < page_w; ++x) {
        const KL_UINT32 ours = bitmap.GetPixel(x, y);
        const unsigned char* theirs = &ref[(static_cast<size_t>(y) * page_w + x) * 3];
        const int ours_rgb[3] = {static_cast<int>((ours >> 16) & 0xFF),
                                 static_cast<int>((ours >> 8) & 0xFF),
                                 static_cast<int>(ours & 0xFF)};
        bool far = false;
        for (int c = 0; c < 3; ++c) far = far || std::abs(ours_rgb[c] - theirs[c]) > 16;
        apart += far;
        ++total;
      }
    }
    EXPECT_LE(apart * 100, total) << box.name << ": " << apart << " of " << total
                                  << " pixels more than 16 levels apart";
  }
  if (!HasFailure()) {
    std::system(("rm -rf " + dir).c_str());
    return;
  }
  // Kept for a look: ours.ppm beside Poppler's ref.ppm.
  std::ofstream ours(dir + "/ours.ppm", std::ios::binary);
  ours << "P6\n" << page_w << " " << page_h << "\n255\n";
  for (int y = 0; y < page_h; ++y)
    for (int x = 0; x < page_w; ++x) {
      const KL_UINT32 argb = bitmap.GetPixel(x, y);
      ours.put(static_cast<char>((argb >> 16) & 0xFF));
      ours.put(static_cast<char>((argb >> 8) & 0xFF));
      ours.put(static_cast<char>(argb & 0xFF));
    }
  ADD_FAILURE() << "pictures kept in " << dir;
}

}  // namespace xfa_box_poppler_test
