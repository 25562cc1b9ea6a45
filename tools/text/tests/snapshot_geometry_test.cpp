#include "tools/text/snapshot/reader_snapshotgeometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/cpdf_page.h"

namespace snapshot_geometry_test {

// A one-page document of the given MediaBox, written by hand with a
// correct cross-reference table.
std::string OnePagePdf(const std::string& media_box) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [" + media_box + "] >>",
  };
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

class SnapshotPage {
 public:
  explicit SnapshotPage(const std::string& media_box) {
    const std::string path = dir_.Path("page.pdf");
    std::ofstream(path, std::ios::binary) << OnePagePdf(media_box);
    parser_ = pdftest::Open(path);
    if (parser_) page_.Bind(parser_->GetDocument(), parser_->GetDocument()->PageDictAt(0), false);
  }
  bool ok() const { return parser_ != nullptr; }
  const CPDF_Page& page() const { return page_; }

  // The bounds CopyArea uses for the whole page box.
  bool WholePage(int32_t dpi, KL_FLOAT zoom, int32_t rotation, Reader_SnapshotBounds* bounds) {
    int32_t dev_w = 0, dev_h = 0;
    if (!Reader_SnapshotDeviceSize(page_.GetPageWidth(), page_.GetPageHeight(), rotation, dpi, dpi,
                                   &dev_w, &dev_h))
      return false;
    CKL_Matrix m1;
    page_.PageToDeviceMatrix(m1, 0, 0, dev_w, dev_h, rotation);
    return Reader_SnapshotPixelBounds(m1, page_.GetPageBox(), zoom, bounds);
  }

 private:
  pdftest::TempDir dir_;
  std::unique_ptr<CPDF_Parser> parser_;
  CPDF_Page page_;
};

TEST(SnapshotGeometryTest, WholeLetterPageSizesUnderEveryRotation) {
  SnapshotPage letter("0 0 612 792");
  ASSERT_TRUE(letter.ok());
  struct Case {
    int32_t dpi;
    KL_FLOAT zoom;
    int32_t width, height;  // for rotation 0; exchanged for 1 and 3
  };
  const Case cases[] = {{300, 1.0f, 2550, 3300}, {96, 2.0f, 1632, 2112}, {72, 1.0f, 612, 792}};
  for (const Case& c : cases) {
    for (int32_t r = 0; r < 4; ++r) {
      Reader_SnapshotBounds b;
      ASSERT_TRUE(letter.WholePage(c.dpi, c.zoom, r, &b)) << c.dpi << " r" << r;
      const bool turned = r % 2 == 1;
      EXPECT_EQ(b.width, turned ? c.height : c.width) << c.dpi << " r" << r;
      EXPECT_EQ(b.height, turned ? c.width : c.height) << c.dpi << " r" << r;
      EXPECT_EQ(b.left, 0) << c.dpi << " r" << r;
      EXPECT_EQ(b.top, 0) << c.dpi << " r" << r;
    }
  }
}

TEST(SnapshotGeometryTest, PartOfThePageIsPlacedAndRoundedHalfUp) {
  SnapshotPage letter("0 0 612 792");
  ASSERT_TRUE(letter.ok());
  CKL_Matrix m1;
  letter.page().PageToDeviceMatrix(m1, 0, 0, 612, 792, 0);
  // 72 dpi, zoom 1.5: x 100.25..200.75 -> 150.375..301.125 -> 150..301;
  // page y 692..792 is device y 0..100 -> 0..150.
  Reader_SnapshotBounds b;
  ASSERT_TRUE(Reader_SnapshotPixelBounds(m1, CKL_FloatRect(100.25f, 200.75f, 692, 792), 1.5f, &b));
  EXPECT_EQ(b.left, 150);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.width, 151);
  EXPECT_EQ(b.height, 150);
}

TEST(SnapshotGeometryTest, OversizedOrEmptyAreasAreRefusedBeforeAllocating) {
  // A 200-inch square page at zoom 64 on a 96 dpi screen.
  SnapshotPage huge("0 0 14400 14400");
  ASSERT_TRUE(huge.ok());
  Reader_SnapshotBounds b;
  b.width = -7;
  EXPECT_FALSE(huge.WholePage(96, 64.0f, 0, &b));
  EXPECT_EQ(b.width, -7);  // untouched

  CKL_Matrix m1;
  huge.page().PageToDeviceMatrix(m1, 0, 0, 14400, 14400, 0);
  struct Case {
    const char* what;
    CKL_FloatRect selection;
    KL_FLOAT zoom;
    bool ok;
  };
  const Case cases[] = {
      {"largest side", CKL_FloatRect(0, 32767, 14300, 14400), 1.0f, true},
      {"side one too long", CKL_FloatRect(0, 32768, 14300, 14400), 1.0f, false},
      // 18641 x 14400 lies under 2^28 pixels, 18642 x 14400 over it.
      {"just under 2^28 pixels", CKL_FloatRect(0, 18641, 0, 14400), 1.0f, true},
      {"one column over 2^28", CKL_FloatRect(0, 18642, 0, 14400), 1.0f, false},
      {"empty", CKL_FloatRect(10, 10, 10, 20), 1.0f, false},
      {"beyond int32", CKL_FloatRect(0, 10, 0, 10), 1e12f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Reader_SnapshotPixelBounds(m1, c.selection, c.zoom, &b), c.ok) << c.what;
}

TEST(SnapshotGeometryTest, AutoScrollStopsAtThePageEdges) {
  // Dragging above the window of a page whose top is 50 pixels above it.
  int32_t page_top = -50;
  std::vector<int32_t> steps;
  for (int i = 0; i < 10; ++i) {
    const int32_t step = Reader_SnapshotScrollStep(-5, 400, page_top, page_top + 1000);
    if (step == 0) break;
    steps.push_back(step);
    page_top -= step;  // the view scrolls, the page moves down
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{-20, -20, -10}));

  struct Case {
    const char* what;
    int32_t pointer, extent, start, end, step;
  };
  const Case cases[] = {
      {"top edge visible", -5, 400, 0, 1000, 0},
      {"inside the window", 200, 400, -50, 1000, 0},
      {"below, much page left", 450, 400, -50, 1000, 20},
      {"below, 7 pixels left", 400, 400, -50, 407, 7},
      {"below, bottom edge inside", 450, 400, -50, 390, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Reader_SnapshotScrollStep(c.pointer, c.extent, c.start, c.end), c.step) << c.what;
}

TEST(SnapshotGeometryTest, TintDarkensGreenAndRedAndLiftsBlue) {
  // Two rows of two pixels with a padded stride; the padding stays.
  uint8_t pixels[2 * 8] = {128, 128, 128, 0,  0,  0,  0xEE, 0xEE,
                           255, 255, 255, 10, 20, 30, 0xEE, 0xEE};
  Reader_SnapshotTint(pixels, 2, 2, 8);
  const uint8_t expected[2 * 8] = {192, 62,  62,  130, 0, 0,  0xEE, 0xEE,
                                   255, 125, 125, 134, 9, 14, 0xEE, 0xEE};
  for (size_t i = 0; i < sizeof pixels; ++i) EXPECT_EQ(pixels[i], expected[i]) << i;
}

}  // namespace snapshot_geometry_test
