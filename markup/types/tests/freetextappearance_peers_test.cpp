// Free text annotations made by peer tools (pikepdf and mutool), given new
// appearances, saved with the file writer and read back by qpdf, MuPDF and
// Poppler: the file checks clean, draws without warnings, inks only inside
// each "Rect", and the flattened page still shows the text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/tests/freetext_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/testing/ppm_image.h"

namespace freetextappearance_peers_test {
namespace {

using freetexttest::ExistingFile;
using freetexttest::FreeTextSetup;
using freetexttest::HaveCommand;

// One annotation per slot of a 3 x 4 grid; the extra keys of each.
struct PeerCase {
  const char* word;
  const char* keys;
};

const PeerCase kPeerCases[] = {
    {"Typewriter", "/IT /FreeTextTypewriter /DA (/Helv 12 Tf 0 0 1 rg)"},
    {"Filled", "/C [1 1 0] /DA (/Helv 10 Tf 0 0 0 rg 1 0 0 RG) /BS << /W 2 >>"},
    {"Unfilled", "/DA (/Helv 10 Tf 0 0 0 rg 0 0 1 RG)"},
    {"Callout",
     "/IT /FreeTextCallout /RD [50 0 0 0] /CL [{x5} {y30} {x30} {y30} {x50} {y30}] "
     "/LE /OpenArrow /DA (/Helv 10 Tf 0 0 0 rg 1 0 0 RG) /BS << /W 1 >>"},
    {"Cloudzero", "/BE << /S /C /I 0 >> /C [0.8 0.9 1]"},
    {"Cloudone", "/BE << /S /C /I 1 >>"},
    {"Cloudtwo", "/BE << /S /C /I 2 >> /C [1 0.9 0.8]"},
    {"Dashthree", "/BS << /W 1 /S /D /D [3] >>"},
    {"Dashempty", "/BS << /W 1 /S /D /D [] >>"},
    {"Dashzero", "/BS << /W 1 /S /D /D [0] >>"},
    {"Turned", "/Rotate 90 /BS << /W 1 >>"},
    {"Halfway", "/CA 0.5 /C [0 1 0]"},
};

std::string Expand(std::string keys, int x, int y) {
  const std::pair<const char*, int> marks[] = {
      {"{x5}", x + 5}, {"{x30}", x + 30}, {"{x50}", x + 50}, {"{y30}", y + 30}};
  for (const auto& [mark, value] : marks)
    for (size_t at = keys.find(mark); at != std::string::npos; at = keys.find(mark))
      keys.replace(at, std::string(mark).size(), std::to_string(value));
  return keys;
}

// The pikepdf script that writes the grid's file.
std::string PikepdfScript(const std::string& out) {
  std::string script =
      "import pikepdf\n"
      "pdf = pikepdf.new()\n"
      "pdf.add_blank_page(page_size=(612, 792))\n"
      "annots = []\n";
  int slot = 0;
  for (const PeerCase& c : kPeerCases) {
    const int x = 40 + 190 * (slot % 3);
    const int y = 660 - 130 * (slot / 3);
    ++slot;
    script +=
        "annots.append(pdf.make_indirect(pikepdf.Object.parse(b'<< /Type /Annot "
        "/Subtype /FreeText /Rect [" +
        std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 150) + " " +
        std::to_string(y + 60) + "] /Contents (" + c.word + ") " + Expand(c.keys, x, y) +
        " >>')))\n";
  }
  script +=
      "pdf.pages[0].Annots = pdf.make_indirect(pikepdf.Array(annots))\n"
      "pdf.save('" +
      out + "')\n";
  return script;
}

// Regenerates every free text annotation of the first page, saves the file
// and runs the peers over it.
void RegenerateSaveAndCheck(const std::string& in, const std::vector<std::string>& words,
                            const std::string& dir) {
  FreeTextSetup setup(ExistingFile{in});
  ASSERT_TRUE(setup.page);
  std::vector<CKL_FloatRect> rects;
  for (int i = 0;; ++i) {
    CPDF_Dictionary* dict = setup.Dict(i);
    if (!dict) break;
    if (dict->GetString("Subtype") != "FreeText") continue;
    auto annot = setup.Make(i);
    ASSERT_TRUE(annot);
    EXPECT_TRUE(annot->RegenerateAppearance(0)) << i;
    rects.push_back(annot->GetRect());
  }
  ASSERT_EQ(rects.size(), words.size());
  const std::string out = dir + "/regenerated.pdf";
  ASSERT_TRUE(pdftest::Save(setup.parser->GetDocument(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));

  int status = -1;
  const std::string warnings = pdftest::Shell(
      "mutool draw -o " + pdftest::Quote(dir + "/m.png") + " " + pdftest::Quote(out) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(warnings, "");

  pdftest::Shell("pdftoppm -r 144 -f 1 -l 1 " + pdftest::Quote(out) + " " +
                 pdftest::Quote(dir + "/page"));
  plat::test::PpmImage image = plat::test::ReadPpm(dir + "/page-1.ppm");
  ASSERT_EQ(image.width, 1224);
  std::vector<int> ink(rects.size(), 0);
  int stray = 0;
  for (int py = 0; py < image.height; ++py) {
    for (int px = 0; px < image.width; ++px) {
      if (image.At(px, py) == 0xFFFFFF) continue;
      const float x = (static_cast<float>(px) + 0.5f) / 2;
      const float y = 792 - (static_cast<float>(py) + 0.5f) / 2;
      bool inside = false;
      for (size_t i = 0; i < rects.size(); ++i) {
        const CKL_FloatRect& r = rects[i];
        if (x >= r.left - 0.5f && x <= r.right + 0.5f && y >= r.bottom - 0.5f &&
            y <= r.top + 0.5f) {
          inside = true;
          ++ink[i];
        }
      }
      stray += !inside;
    }
  }
  EXPECT_EQ(stray, 0);
  for (size_t i = 0; i < rects.size(); ++i) EXPECT_GT(ink[i], 20) << words[i];

  const std::string flat = dir + "/flat.pdf";
  pdftest::Shell("qpdf --flatten-annotations=all " + pdftest::Quote(out) + " " +
                 pdftest::Quote(flat));
  const std::string text = pdftest::PageText(flat, 1);
  for (const std::string& word : words) EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST(FreeTextAppearancePeers, PikepdfAnnotationsRegeneratedCheckCleanAndDraw) {
  for (const char* tool : {"qpdf", "pdftoppm", "pdftotext", "mutool"})
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  pdftest::TempDir dir;
  const std::string in = dir.Path("pikepdf.pdf");
  {
    std::ofstream script(dir.Path("make.py"));
    script << PikepdfScript(in);
  }
  int status = -1;
  pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(dir.Path("make.py")) + " 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "pikepdf is not installed";
  std::vector<std::string> words;
  for (const PeerCase& c : kPeerCases) words.push_back(c.word);
  RegenerateSaveAndCheck(in, words, dir.Path(""));
}

TEST(FreeTextAppearancePeers, MutoolAnnotationRegeneratedChecksCleanAndDraws) {
  for (const char* tool : {"qpdf", "pdftoppm", "pdftotext", "mutool"})
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  pdftest::TempDir dir;
  const std::string in = dir.Path("mutool.pdf");
  {
    std::ofstream script(dir.Path("make.js"));
    script << "var doc = new PDFDocument();\n"
              "doc.insertPage(-1, doc.addPage([0, 0, 612, 792], 0, null, ''));\n"
              "var page = doc.loadPage(0);\n"
              "var a = page.createAnnotation('FreeText');\n"
              "a.setRect([100, 100, 300, 160]);\n"
              "a.setContents('Mutool');\n"
              "a.update();\n"
              "doc.save(scriptArgs[0]);\n";
  }
  int status = -1;
  pdftest::Shell(
      "mutool run " + pdftest::Quote(dir.Path("make.js")) + " " + pdftest::Quote(in) + " 2>&1",
      &status);
  ASSERT_EQ(status, 0);
  RegenerateSaveAndCheck(in, {"Mutool"}, dir.Path(""));
}

}  // namespace
}  // namespace freetextappearance_peers_test
