// The whole program through uiprobe on a page holding one annotation of
// every kind the reader draws, all at absurd coordinates (1e30, -1e30,
// 2^31): opened, hovered, clicked, all text selected, then every
// annotation selected under the annotation tool, and listed. Run by the
// sanitizer build, an overflow in a handler's view box, a polygon region
// scanned row by row or an allocation that escapes ends the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/document/tests/pdf_test_util.h"
#include "platform/testing/uiprobe_run.h"

namespace huge_annots_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

// A page of text with a Highlight, StrikeOut, Caret, Ink, Circle, Square,
// Line, PolyLine, FreeText, FileAttachment, Text and a text field, each
// reaching from the page's corner to (v, v).
std::string HugeAnnotsPdf(const std::string& v) {
  const std::string box = "/Rect [0 0 " + v + " " + v + "] ";
  const std::string quads = "/QuadPoints [0 " + v + " " + v + " " + v + " 0 0 " + v + " 0] ";
  const std::vector<std::string> annots = {
      "/Subtype /Highlight " + box + quads + "/C [1 1 0]",
      "/Subtype /StrikeOut " + box + quads + "/C [1 0 0]",
      "/Subtype /Caret " + box,
      "/Subtype /Ink " + box + "/InkList [[0 0 " + v + " " + v + " 10 " + v + "]]",
      "/Subtype /Circle " + box + "/C [0 0 1]",
      "/Subtype /Square " + box + "/C [0 1 0]",
      "/Subtype /Line " + box + "/L [0 0 " + v + " " + v + "]",
      "/Subtype /PolyLine " + box + "/Vertices [0 0 " + v + " " + v + " 10 " + v + "]",
      "/Subtype /FreeText " + box + "/DA (0 g /Helv 12 Tf) /Contents (far)",
      "/Subtype /FileAttachment " + box + "/FS << /Type /Filespec /F (a.txt) >>",
      "/Subtype /Text " + box + "/Contents (note)",
      "/Subtype /Widget /FT /Tx /T (far) /V (x) /DA (0 g /Helv 12 Tf) " + box,
  };
  const std::string text = "BT /F1 24 Tf 100 650 Td (The quick brown fox) Tj ET";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [17 0 R] "
      "/DR << /Font << /Helv 5 0 R >> >> >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> "
      ">> /Contents 4 0 R /Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R "
      "15 0 R 16 0 R 17 0 R] >>",
      "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  for (const std::string& annot : annots)
    objects.push_back("<< /Type /Annot /F 4 /P 3 0 R /M (D:20240503142205+08'00') " + annot +
                      " >>");
  return pdf_test::PdfFromObjects(objects);
}

TEST(HugeAnnotsProgram, EveryKindAtAbsurdCoordinatesIsDrawnSelectedAndListed) {
  const fs::path dir = uiprobe_run::MakeTempDir("huge_annots_");
  ASSERT_FALSE(dir.empty());
  for (const char* v : {"1e30", "-1e30", "2147483648"}) {
    SCOPED_TRACE(v);
    std::ofstream(dir / "f.pdf", std::ios::binary) << HugeAnnotsPdf(v);
    const Result r =
        uiprobe_run::Run(dir,
                         "open f.pdf zoom 100 hover 300 300 click 300 300 key ctrl+a "
                         "tool Annot click 300 300 key ctrl+a hover 200 400 annots 1 quit");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Widget"), std::string::npos) << r.out;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace huge_annots_program_test
