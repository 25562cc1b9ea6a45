// The whole program through uiprobe on a Letter page of text and shapes
// with a Square annotation: the snapshot tool's bitmap on the clipboard,
// compared with Poppler's pdftoppm of the same page, at fixed resolution
// and at the zoom, and the context menu without the print permission.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace snapshot_program_test {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr const char* kMakeFile = R"(
import pikepdf
from reportlab.pdfgen import canvas
c = canvas.Canvas("base.pdf", pagesize=(612, 792))
c.setFont("Helvetica", 24)
c.drawString(72, 700, "Snapshot of a page")
c.setFillColorRGB(0.9, 0.1, 0.1)
c.rect(100, 300, 200, 150, fill=1, stroke=0)
c.setFillColorRGB(0.1, 0.2, 0.8)
c.circle(420, 380, 80, fill=1, stroke=0)
c.showPage()
c.save()
pdf = pikepdf.open("base.pdf")
ap = pikepdf.Stream(pdf, b"0 0.6 0 RG 4 w 2 2 116 76 re S")
ap.Type = pikepdf.Name.XObject
ap.Subtype = pikepdf.Name.Form
ap.BBox = [0, 0, 120, 80]
annot = pdf.make_indirect(pikepdf.Dictionary(
    Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Square, Rect=[350, 550, 470, 630],
    C=[0, 0.6, 0], Border=[0, 0, 4], AP=pikepdf.Dictionary(N=ap)))
pdf.pages[0].Annots = pdf.make_indirect(pikepdf.Array([annot]))
pdf.save("page.pdf")
)";

constexpr const char* kCompare = R"(
import sys
from PIL import Image
a = Image.open(sys.argv[1]).convert("RGB")
b = Image.open(sys.argv[2]).convert("RGB")
if a.size != b.size:
    print("size", a.size, b.size)
    sys.exit(0)
pa, pb = a.load(), b.load()
w, h = a.size
differing = 0
for y in range(0, h, 3):
    for x in range(0, w, 3):
        if any(abs(p - q) > 48 for p, q in zip(pa[x, y], pb[x, y])):
            differing += 1
print("share %.5f" % (differing / (((w + 2) // 3) * ((h + 2) // 3))))
)";

std::string LineAfter(const std::string& out, const std::string& prefix) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

class SnapshotProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("snapshot_program_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "compare.py") << kCompare;
    // Made once per program (see kl_test::MadeFolder): a Python start with
    // reportlab and pikepdf costs more than most of these runs.
    static kl_test::MadeFolder made({{"make.py", kMakeFile}}, PAGORY_PYTHON " make.py");
    if (!made.CopyInto(dir_) || !fs::exists(dir_ / "page.pdf"))
      GTEST_SKIP() << "reportlab or pikepdf is not installed";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  void Settings(const std::string& name, const std::string& values) {
    std::ofstream(dir_ / name) << "[Software\\Tanvik\\Pagory\\SnapShot]\n" << values;
  }
  // The main-window point of a page point at the view commands.
  std::string Point(const std::string& view, double x, double y) {
    const Result r = Probe("start page.pdf -- " + view + "pagepoint 1 " + std::to_string(x) + " " +
                           std::to_string(y) + " quit");
    return LineAfter(r.out, "point 1: ");
  }
  std::string Shell(const std::string& command, int* status = nullptr) {
    return uiprobe_run::Shell("cd '" + dir_.string() + "' && " + command, status);
  }

  fs::path dir_;
};

TEST_F(SnapshotProgram, AClickCopiesTheWholePageAsPdftoppmDrawsIt) {
  Settings("fixed.reg",
           "\"UseFixedSnapShotDpi\"=sz:\"1\"\n\"FixedSnapShotDpi\"=sz:\"300\"\n"
           "\"CheckSnapShot\"=dword:00000000\n");
  const std::string at = Point("", 300, 400);
  ASSERT_FALSE(at.empty());
  const Result r =
      Probe("--settings fixed.reg start page.pdf -- buttons Basic tool 'Snapshot Tool' click " +
            at + " clip snap.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  // The tool's button stands on the "Basic" toolbar.
  EXPECT_NE(r.out.find("button: Snapshot shown"), std::string::npos) << r.out;
  ASSERT_TRUE(fs::exists(dir_ / "snap.png")) << r.out;
  int status = -1;
  Shell("pdftoppm -r 300 -png -singlefile page.pdf ref", &status);
  if (status != 0) GTEST_SKIP() << "pdftoppm is not installed";
  const std::string compared = Shell(PAGORY_PYTHON " compare.py snap.png ref.png");
  double share = 1;
  ASSERT_EQ(std::sscanf(compared.c_str(), "share %lf", &share), 1) << compared;
  EXPECT_LT(share, 0.01) << compared;
}

TEST_F(SnapshotProgram, AtTheZoomADragBeyondThePageIsClippedToIt) {
  Settings("screen.reg", "\"CheckSnapShot\"=dword:00000000\n");
  const std::string view = "zoom 200 ";
  const std::string at = Point(view, 300, 700);
  ASSERT_FALSE(at.empty());
  Result r = Probe("--settings screen.reg start page.pdf -- " + view +
                   "tool 'Snapshot Tool' click " + at + " clip whole.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  // 96 dots per inch at zoom 2.
  EXPECT_NE(Shell("file whole.png").find("1632 x 2112"), std::string::npos)
      << Shell("file whole.png");
  // From page point (500, 100) to past the page's right edge (x 612) and
  // 60 pixels down: 112 points at 192 pixels per inch.
  const std::string shown = view + "scroll 700 1400 ";
  const std::string from = Point(shown, 500, 100);
  const std::string edge = Point(shown, 612, 100);
  ASSERT_FALSE(from.empty());
  int x = 0, y = 0, edge_x = 0;
  std::istringstream(from) >> x >> y;
  std::istringstream(edge) >> edge_x;
  const std::string to = std::to_string(edge_x + 20) + " " + std::to_string(y + 60);
  r = Probe("--settings screen.reg start page.pdf -- " + shown + "tool 'Snapshot Tool' drag " +
            from + " " + to + " clip part.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string size = Shell("file part.png");
  EXPECT_NE(size.find("299 x 60"), std::string::npos) << size << r.out;
}

TEST_F(SnapshotProgram, TheContextMenuOffersPrintOnlyWithThePrintPermission) {
  Settings("screen.reg", "\"CheckSnapShot\"=dword:00000000\n");
  int status = -1;
  Shell("qpdf --encrypt u o 256 --print=none -- page.pdf noprint.pdf", &status);
  if (status != 0) GTEST_SKIP() << "qpdf is not installed";
  const std::string at = Point("", 300, 400);
  ASSERT_FALSE(at.empty());
  const std::string gesture =
      "tool 'Snapshot Tool' click " + at + " menu esc click " + at + " right popup quit";
  const Result open = Probe("--settings screen.reg start page.pdf -- " + gesture);
  ASSERT_EQ(open.code, 0) << open.err;
  EXPECT_NE(open.out.find("popup: 10604 Cop&y Selected Graphic enabled"), std::string::npos)
      << open.out;
  EXPECT_NE(open.out.find("popup: 10608 &Print... enabled"), std::string::npos) << open.out;
  const Result locked =
      Probe("--settings screen.reg answer Password 1 u start noprint.pdf -- " + gesture);
  ASSERT_EQ(locked.code, 0) << locked.err;
  EXPECT_NE(locked.out.find("popup: 10606 Se&lect All enabled"), std::string::npos) << locked.out;
  EXPECT_EQ(locked.out.find("&Print..."), std::string::npos) << locked.out;
}

TEST_F(SnapshotProgram, TheAreaIsTintedUntilCtrlShiftAAndCCopiesAgain) {
  Settings("screen.reg", "\"CheckSnapShot\"=dword:00000000\n");
  const Result r = Probe(
      "--settings screen.reg start page.pdf -- tool 'Snapshot Tool' drag 600 300 700 400 "
      "shot marked.png key ctrl+shift+A shot cleared.png drag 650 350 760 420 key C "
      "clip again.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  // Inside: white tinted to (125, 125, 255); 2 pixels outside the left
  // edge: the frame, COLORREF 0xC80000.
  const std::string pixels = Shell(PAGORY_PYTHON
                                   " -c \"from PIL import Image\n"
                                   "for n in ('marked.png', 'cleared.png'):\n"
                                   "  a = Image.open(n).convert('RGB')\n"
                                   "  print(n, a.getpixel((650, 350)), a.getpixel((598, 350)))\"");
  EXPECT_NE(pixels.find("marked.png (125, 125, 255) (0, 0, 200)"), std::string::npos) << pixels;
  EXPECT_NE(pixels.find("cleared.png (255, 255, 255) (255, 255, 255)"), std::string::npos)
      << pixels;
  const std::string size = Shell("file again.png");
  EXPECT_NE(size.find("110 x 70"), std::string::npos) << size;
}

// Regression: the band was drawn into the closed document's freed page
// window at the next move or release.
TEST_F(SnapshotProgram, ClosingTheDocumentMidDragDropsTheBand) {
  fs::copy_file(dir_ / "page.pdf", dir_ / "second.pdf", fs::copy_options::overwrite_existing);
  const std::string from = Point("", 300, 400), to = Point("", 350, 350);
  ASSERT_FALSE(from.empty());
  ASSERT_FALSE(to.empty());
  for (const char* tail : {"hover 450 450 release ", "release "}) {
    SCOPED_TRACE(tail);
    const Result r = Probe("start page.pdf -- tool 'Snapshot Tool' press " + from + " hover " + to +
                           " command 57602 open second.pdf " + tail + to + " quit");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
  }
}

}  // namespace snapshot_program_test
