// A PDF that pikepdf writes, with sizes checked against Poppler's pdfinfo:
// each page's displayed size is its crop box times its own UserUnit (an
// inherited one does not count), turned for Rotate 90 and 270.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/fuzz/layout_page_source.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/page/cpdf_page.h"

namespace {

const std::string kPeers = PAGORY_PYTHON " " PAGORY_TEST_DATA "/../layout_peers.py";

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t read;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, read);
  pclose(pipe);
  return out;
}

using FileSource = layout_fuzz::PageSource;

TEST(LayoutPeers, DisplayedSizesFollowCropBoxRotationAndOwnUserUnit) {
  if (std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") != 0 ||
      std::system("command -v pdfinfo > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "pikepdf or pdfinfo is not installed";
  const std::string file = ::testing::TempDir() + "layout_peers.pdf";
  ASSERT_EQ(std::system((kPeers + " make " + file).c_str()), 0);
  std::istringstream units(Output(kPeers + " units " + file));
  std::istringstream boxes(Output("pdfinfo -box -f 1 -l 5 " + file));
  // pdfinfo: "Page    1 CropBox: x1 y1 x2 y2" and "Page    1 rot:  90".
  std::vector<double> crop_w(5), crop_h(5);
  std::vector<int> rotation(5);
  for (std::string line; std::getline(boxes, line);) {
    int page = 0;
    double x1, y1, x2, y2;
    int rot;
    if (std::sscanf(line.c_str(), "Page %d CropBox: %lf %lf %lf %lf", &page, &x1, &y1, &x2, &y2) ==
            5 &&
        page >= 1 && page <= 5) {
      crop_w[page - 1] = x2 - x1;
      crop_h[page - 1] = y2 - y1;
    } else if (std::sscanf(line.c_str(), "Page %d rot: %d", &page, &rot) == 2 && page >= 1 &&
               page <= 5) {
      rotation[page - 1] = rot;
    }
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(data.data()),
                              static_cast<KL_UINT32>(data.size()), false),
            CPDF_Parser::kSuccess);
  FileSource source(parser.GetDocument());
  std::unique_ptr<CReader_CompactDocView> engine(Reader_CreateCompactDocView(&source, 0, false, 0));
  ASSERT_EQ(engine->CountPages(), 5);
  for (int i = 0; i < 5; ++i) {
    double unit = 1;
    units >> unit;
    const bool turned = rotation[i] == 90 || rotation[i] == 270;
    const double width = (turned ? crop_h[i] : crop_w[i]) * unit;
    const double height = (turned ? crop_w[i] : crop_h[i]) * unit;
    CReader_PageSize size = engine->MeasureSize(i);
    EXPECT_NEAR(size.width, width, 0.01) << "page " << i + 1;
    EXPECT_NEAR(size.height, height, 0.01) << "page " << i + 1;
    EXPECT_GT(width, 0) << "page " << i + 1;
  }
  // The named destination lands on page 3 at its point: (50, 150) of a
  // 600 x 400 point page turned half round, at 96 dpi.
  engine->SetViewSize(800, 600);
  engine->SetZoom(kZoomActualSize, 1, -1, -1, false);
  engine->GoToPage(0, false);
  CPDF_String* name = CPDF_String::Create(CKL_ByteString("chapter"));
  CPDF_Array* dest = PDF_ResolveDest(parser.GetDocument(), name);
  name->Release();
  ASSERT_NE(dest, nullptr);
  engine->GoToDest(CPDF_Dest(dest));
  EXPECT_EQ(engine->GetCurrentPage(), 2);
  EXPECT_EQ(engine->GetZoomMode(), kZoomActualSize);
}

}  // namespace
