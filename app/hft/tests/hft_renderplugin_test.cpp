// The test plug-in's rendering, font and text checks inside uiprobe, on
// files made by reportlab and pikepdf in the test: pages rendered through
// the progressive renderer against pdfprobe's rendering (pixel for pixel)
// and pdftoppm's, the colour modes, optional content hidden by the
// plug-in's callback against pikepdf's copy with the group off, the fonts
// against pdffonts and the Widths arrays, the page text against
// pdfprobe's characters, mutool's origins, pdftotext's words and the
// page's links, colour
// samples against the rendered fills, images replaced and saved, and pages
// copied through the page archive against their sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_test_support.h"
#include "base/tests/kl_made_folder.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace hft_renderplugin_test {

namespace fs = std::filesystem;

// shapes.pdf: fills, lines and a gradient without text;
// plain.pdf: two pages of text in standard fonts, an embedded TrueType
// font and a CID font written vertically, RGB, CMYK, near-black and
// near-white fills, a line and a gradient;
// oc.pdf: a red and a blue square in the groups "Shown" and "Hidden", both
// on; off.pdf: the same with "Hidden" off; colors.pdf: squares in
// Lab, Indexed, Separation, DeviceN, CalRGB, DeviceCMYK and ICCBased
// spaces; images.pdf: two images.
const char kMakeFixtures[] = R"PY(
import os
import pikepdf
from reportlab.pdfgen import canvas
from reportlab.lib.colors import CMYKColor
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont

c = canvas.Canvas("plain.pdf", pagesize=(300, 200))
c.setFont("Helvetica", 14)
c.drawString(20, 170, "Hello World from Helvetica")
c.setFont("Times-Roman", 12)
c.drawString(20, 150, "visit www.example.com or write to me@example.org")
ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
if os.path.exists(ttf):
    pdfmetrics.registerFont(TTFont("DejaVu", ttf))
    c.setFont("DejaVu", 12)
    c.drawString(20, 130, "Embedded glyphs here")
c.setFillColorRGB(0.9, 0.2, 0.1)
c.rect(20, 20, 60, 60, stroke=0, fill=1)
c.setFillColor(CMYKColor(0.2, 0.3, 0.1, 0.1))
c.rect(90, 20, 40, 40, stroke=0, fill=1)
c.setFillColorRGB(0.05, 0.05, 0.05)
c.rect(140, 20, 20, 20, stroke=0, fill=1)
c.setFillColorRGB(0.96, 0.96, 0.96)
c.rect(170, 20, 20, 20, stroke=0, fill=1)
c.setStrokeColorRGB(0, 0, 0.5)
c.setLineWidth(2)
c.line(200, 20, 280, 100)
c.linearGradient(200, 105, 280, 125, ((1, 0, 0), (0, 0, 1)), extend=False)
c.showPage()
c.setFont("Courier", 20)
c.drawString(30, 100, "Second page")
try:
    from reportlab.pdfbase.cidfonts import UnicodeCIDFont
    pdfmetrics.registerFont(UnicodeCIDFont("STSong-Light", isVertical=True))
    c.setFont("STSong-Light", 16)
    c.drawString(250, 180, "\u4e2d\u6587\u7ad6\u6392")
except Exception:
    pass
c.save()

s = canvas.Canvas("shapes.pdf", pagesize=(300, 200))
s.setFillColorRGB(0.9, 0.2, 0.1)
s.rect(20, 20, 60, 60, stroke=0, fill=1)
s.setFillColor(CMYKColor(0, 0, 0, 0.5))
s.rect(90, 20, 40, 40, stroke=0, fill=1)
s.setStrokeColorRGB(0, 0, 0.5)
s.setLineWidth(2)
s.line(200, 20, 280, 100)
s.circle(240, 150, 30, stroke=1, fill=0)
s.linearGradient(20, 110, 180, 180, ((1, 0, 0), (0, 0, 1)), extend=False)
s.save()

def groups(off):
    pdf = pikepdf.new()
    shown = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.OCG, Name="Shown"))
    hidden = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.OCG, Name="Hidden"))
    config = pikepdf.Dictionary(Order=[shown, hidden])
    if off:
        config.OFF = [hidden]
    pdf.Root.OCProperties = pikepdf.Dictionary(OCGs=[shown, hidden], D=config)
    content = (b"/OC /g1 BDC 1 0 0 rg 10 10 80 80 re f EMC\n"
               b"/OC /g2 BDC 0 0 1 rg 110 10 80 80 re f EMC\n")
    page = pikepdf.Dictionary(
        Type=pikepdf.Name.Page, MediaBox=[0, 0, 200, 100],
        Resources=pikepdf.Dictionary(Properties=pikepdf.Dictionary(g1=shown, g2=hidden)),
        Contents=pdf.make_stream(content))
    pdf.pages.append(pikepdf.Page(page))
    return pdf

groups(False).save("oc.pdf")
groups(True).save("off.pdf")

# colors.pdf: a square per colour space and sample, the samples as the
# plug-in takes them; centers.txt: "KEY T X Y" per square.
pdf = pikepdf.new()
def stream(data, **keys):
    return pdf.make_stream(data, **keys)
try:
    from PIL import ImageCms
    profile = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
except Exception:
    profile = None
spaces = {
    "Lab": ([pikepdf.Name.Lab, pikepdf.Dictionary(WhitePoint=[0.9505, 1, 1.089],
                                                   Range=[-100, 100, -100, 100])],
            [(0, 100), (-100, 100), (-100, 100)]),
    "Idx": ([pikepdf.Name.Indexed, pikepdf.Name.DeviceRGB, 2,
             pikepdf.String(bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))], None),
    "Sep": ([pikepdf.Name.Separation, pikepdf.Name.Spot, pikepdf.Name.DeviceCMYK,
             pikepdf.Dictionary(FunctionType=2, Domain=[0, 1], C0=[0, 0, 0, 0], C1=[0, 1, 1, 0],
                                N=1)], [(0, 1)]),
    "DevN": ([pikepdf.Name.DeviceN, [pikepdf.Name.A, pikepdf.Name.B], pikepdf.Name.DeviceRGB,
              stream(b"{ exch pop 0 0 }", FunctionType=4, Domain=[0, 1, 0, 1],
                     Range=[0, 1, 0, 1, 0, 1])], [(0, 1), (0, 1)]),
    "Cal": ([pikepdf.Name.CalRGB, pikepdf.Dictionary(WhitePoint=[0.9505, 1, 1.089])],
            [(0, 1)] * 3),
    "CMYK": (pikepdf.Name.DeviceCMYK, [(0, 1)] * 4),
}
if profile:
    spaces["ICC"] = ([pikepdf.Name.ICCBased, stream(profile, N=3)], [(0, 1)] * 3)
content, centers, y = b"", "", 10
for key, (space, ranges) in spaces.items():
    x = 10
    for s in range(3):
        t = 0.5 * s
        values = [s] if ranges is None else [lo + t * (hi - lo) for lo, hi in ranges]
        content += ("/%s cs %s scn %d %d 20 20 re f\n" % (
            key, " ".join("%g" % v for v in values), x, y)).encode()
        centers += "%s %.1f %d %d\n" % (key, t, x + 10, y + 10)
        x += 30
    y += 30
page = pikepdf.Dictionary(
    Type=pikepdf.Name.Page, MediaBox=[0, 0, 100, y],
    Resources=pikepdf.Dictionary(ColorSpace=pikepdf.Dictionary(
        {"/" + k: v[0] for k, v in spaces.items()})),
    Contents=stream(content))
pdf.pages.append(pikepdf.Page(page))
pdf.save("colors.pdf")
open("centers.txt", "w").write("%d\n" % y + centers)

# images.pdf: a red image and a blue one.
try:
    from PIL import Image
    from reportlab.lib.utils import ImageReader
    c = canvas.Canvas("images.pdf", pagesize=(200, 100))
    c.drawImage(ImageReader(Image.new("RGB", (8, 4), (255, 0, 0))), 10, 10, width=80, height=40)
    c.drawImage(ImageReader(Image.new("RGB", (4, 4), (0, 0, 255))), 110, 10, width=40, height=40)
    c.save()
except ImportError:
    pass
)PY";

class HFTRenderPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    pdfprobe_ = fs::read_symlink("/proc/self/exe").parent_path() / "pdfprobe";
    if (!FindProbe() || !fs::exists(pdfprobe_)) GTEST_SKIP() << "uiprobe or pdfprobe is not built";
    if (!hft_test::HavePython("pikepdf, reportlab"))
      GTEST_SKIP() << "python3-pikepdf or python3-reportlab is not installed";
    ASSERT_TRUE(MakeFolder("hft_renderplugin_", false));
    // Made once per program (see kl_test::MadeFolder): the script's Python
    // start with reportlab costs more than most of these tests.
    static kl_test::MadeFolder made({{"make.py", kMakeFixtures}}, PAGORY_PYTHON " make.py");
    ASSERT_TRUE(made.CopyInto(dir_));
  }
  hft_test::Run Probe(const std::string& arguments) {
    return hft_test::RunIn(dir_, "'" + pdfprobe_.string() + "' " + arguments);
  }
  render_test::Raster Read(const std::string& name) {
    render_test::Raster raster;
    EXPECT_TRUE(render_test::ReadImage((dir_ / name).string(), raster)) << name;
    return raster;
  }
  static bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
  }
  static uint32_t Pixel(const render_test::Raster& raster, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * raster.width + x) * 3;
    return static_cast<uint32_t>(raster.rgb[i]) << 16 | raster.rgb[i + 1] << 8 | raster.rgb[i + 2];
  }

  fs::path pdfprobe_;
};

TEST_F(HFTRenderPlugin, ProgressiveRenderingEqualsTheHarnessAndPdftoppm) {
  const hft_test::Run run = Check("render", "plain.pdf hft-%d.ppm");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const hft_test::Run probe =
      Probe("render --dpi 100 --pages all --annots none plain.pdf probe-%d.ppm");
  ASSERT_EQ(probe.code, 0) << probe.err;
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const std::string ours = "hft-" + std::to_string(page) + ".ppm";
    EXPECT_EQ(hft_test::ReadFile(dir_ / ours),
              hft_test::ReadFile(dir_ / ("probe-" + std::to_string(page) + ".ppm")));
  }
  // Against pdftoppm on the page without text: the two pick other
  // substitutes for the standard fonts.
  if (!Have("pdftoppm")) return;
  ASSERT_EQ(Check("render", "shapes.pdf shapes-%d.ppm").code, 0);
  const hft_test::Run peer = hft_test::RunIn(dir_, "pdftoppm -r 100 -singlefile shapes.pdf peer");
  ASSERT_EQ(peer.code, 0) << peer.err;
  const render_test::Comparison comparison =
      render_test::CompareRasters(Read("shapes-1.ppm"), Read("peer.ppm"));
  EXPECT_TRUE(comparison.Passes())
      << comparison.differing << " of " << comparison.inked << " inked pixels differ";
}

TEST_F(HFTRenderPlugin, ColourModesFollowTheTranslationRule) {
  ASSERT_EQ(Check("render", "plain.pdf plain-%d.ppm").code, 0);
  for (const char* mode : {"gray", "contrast", "white"})
    ASSERT_EQ(Check("render", std::string("plain.pdf ") + mode + "-%d.ppm " + mode).code, 0)
        << mode;
  const render_test::Raster plain = Read("plain-1.ppm");
  const render_test::Raster gray = Read("gray-1.ppm");
  const render_test::Raster contrast = Read("contrast-1.ppm");
  const render_test::Raster white = Read("white-1.ppm");
  // The centres of the fills (page points to pixels at 100 dpi): red,
  // CMYK, near black, near white.
  const double k = 100.0 / 72;
  const struct { double x, y; } centres[] = {{50, 50}, {110, 40}, {150, 30}, {180, 30}};
  for (const auto& c : centres) {
    const int x = static_cast<int>(c.x * k), y = static_cast<int>((200 - c.y) * k);
    const uint32_t p = Pixel(plain, x, y);
    const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF),
              b = static_cast<int>(p & 0xFF);
    const int level = (30 * r + 59 * g + 11 * b) / 100;
    // The ramp from black to white is the grey level itself.
    const uint32_t q = Pixel(gray, x, y);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(static_cast<int>((q >> shift) & 0xFF), level, 1);
    // High contrast: near black to black, near white to white, else kept.
    const int d = (r - level) * (r - level) + (g - level) * (g - level) + (b - level) * (b - level);
    uint32_t expected = p;
    if (d < 20 && level <= 34) expected = 0x000000;
    if (d < 20 && level >= 222) expected = 0xFFFFFF;
    EXPECT_EQ(Pixel(white, x, y), 0xFFFFFFu);
    const uint32_t got = Pixel(contrast, x, y);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                  static_cast<int>((expected >> shift) & 0xFF), 1)
          << c.x << "," << c.y;
  }
}

TEST_F(HFTRenderPlugin, OptionalContentHiddenByTheCallbackIsAbsent) {
  ASSERT_EQ(Check("render", "oc.pdf hide-%d.ppm hide").code, 0);
  ASSERT_EQ(Check("render", "oc.pdf short-%d.ppm short").code, 0);
  ASSERT_EQ(Probe("render --dpi 100 --annots none off.pdf off.ppm").code, 0);
  ASSERT_EQ(Probe("render --dpi 100 --annots none oc.pdf on.ppm").code, 0);
  EXPECT_EQ(hft_test::ReadFile(dir_ / "hide-1.ppm"), hft_test::ReadFile(dir_ / "off.ppm"));
  // A record too short for its callback shows every group.
  EXPECT_EQ(hft_test::ReadFile(dir_ / "short-1.ppm"), hft_test::ReadFile(dir_ / "on.ppm"));
  const render_test::Raster hidden = Read("hide-1.ppm");
  const double k = 100.0 / 72;
  EXPECT_EQ(Pixel(hidden, static_cast<int>(50 * k), static_cast<int>(50 * k)), 0xFF0000u);
  EXPECT_EQ(Pixel(hidden, static_cast<int>(150 * k), static_cast<int>(50 * k)), 0xFFFFFFu);
}

TEST_F(HFTRenderPlugin, FontsAgreeWithPdffontsAndTheirWidths) {
  if (!Have("pdffonts")) GTEST_SKIP() << "poppler-utils is not installed";
  const hft_test::Run run = Check("fonts", "plain.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  std::set<std::string> ours;
  std::map<std::string, std::vector<int>> widths;
  std::istringstream lines(run.out);
  std::string line, last;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind, key, type, base, embedded;
    int page = 0;
    words >> kind;
    if (kind == "font") {
      words >> page >> key >> type >> base >> embedded;
      ours.insert(base + " " + type + " " + embedded);
      last = base;
    } else if (kind == "width") {
      int code = 0, width = 0;
      words >> code >> width;
      if (widths[last].size() < 50) widths[last].push_back(width);
    }
  }
  const hft_test::Run peer = hft_test::RunIn(dir_, "pdffonts plain.pdf");
  ASSERT_EQ(peer.code, 0) << peer.err;
  std::set<std::string> theirs;
  std::istringstream peer_lines(peer.out);
  std::getline(peer_lines, line);
  std::getline(peer_lines, line);
  while (std::getline(peer_lines, line)) {
    std::istringstream words(line);
    std::string name, type, word;
    words >> name >> type;
    if (type == "Type" || type == "CID") {
      words >> word;
      type += " " + word;
    }
    std::vector<std::string> rest;
    while (words >> word) rest.push_back(word);
    ASSERT_GE(rest.size(), 6u) << line;
    const std::string embedded = rest[rest.size() - 5];
    const std::string kind = type == "Type 1"     ? "Type1"
                             : type == "Type 3"   ? "Type3"
                             : type == "TrueType" ? "TrueType"
                                                  : "Type0";
    theirs.insert(name + " " + kind + " " + embedded);
  }
  EXPECT_EQ(ours, theirs);

  // The widths of the first 50 codes of the embedded font are its Widths.
  hft_test::WriteFile(dir_ / "widths.py", R"PY(
import pikepdf
pdf = pikepdf.open("plain.pdf")
for name, font in pdf.pages[0].Resources.Font.items():
    if "/Widths" in font:
        print(str(font.BaseFont)[1:], " ".join(str(int(w)) for w in list(font.Widths)[:50]))
)PY");
  const hft_test::Run peer_widths = hft_test::RunIn(dir_, PAGORY_PYTHON " widths.py");
  ASSERT_EQ(peer_widths.code, 0) << peer_widths.err;
  std::istringstream width_lines(peer_widths.out);
  int compared = 0;
  while (std::getline(width_lines, line)) {
    std::istringstream words(line);
    std::string base;
    words >> base;
    std::vector<int> expected;
    for (int w = 0; words >> w;) expected.push_back(w);
    ASSERT_TRUE(widths.count(base)) << base;
    std::vector<int> got = widths[base];
    got.resize(expected.size());
    EXPECT_EQ(got, expected) << base;
    ++compared;
  }
  if (fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
    EXPECT_GE(compared, 1);
  }
}

TEST_F(HFTRenderPlugin, PageTextAgreesWithTheHarnessAndIsFound) {
  // The words pdftotext finds, each searched for with the page finder.
  std::string words_argument;
  if (Have("pdftotext")) {
    const hft_test::Run words = hft_test::RunIn(dir_, "pdftotext plain.pdf -");
    ASSERT_EQ(words.code, 0);
    std::istringstream in(words.out);
    std::string list;
    for (std::string word; in >> word;) list += word + "\n";
    hft_test::WriteFile(dir_ / "words.txt", list);
    words_argument = " @words.txt";
  }
  const hft_test::Run run = Check("text", "plain.pdf" + words_argument);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("missing "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("link 1 http://www.example.com\n"), std::string::npos);
  EXPECT_NE(run.out.find("link 1 mailto:me@example.org\n"), std::string::npos);
  size_t links = 0;
  for (size_t at = run.out.find("link "); at != std::string::npos;
       at = run.out.find("link ", at + 1))
    ++links;
  EXPECT_EQ(links, 2u);

  for (int page = 1; page <= 2; ++page) {
    const hft_test::Run chars = Probe("chars plain.pdf " + std::to_string(page));
    ASSERT_EQ(chars.code, 0) << chars.err;
    std::vector<std::string> theirs, ours;
    std::istringstream in(chars.out);
    for (std::string line; std::getline(in, line);) theirs.push_back(line);
    std::istringstream mine(run.out);
    for (std::string line; std::getline(mine, line);) {
      int p = 0, index = 0;
      unsigned unicode = 0;
      float l, b, r, t;
      if (std::sscanf(line.c_str(), "char %d %d %u %f %f %f %f", &p, &index, &unicode, &l, &b, &r,
                      &t) != 7 ||
          p != page)
        continue;
      char text[96];
      std::snprintf(text, sizeof(text), "%04X %.2f %.2f %.2f %.2f", unicode, l, b, r, t);
      ours.push_back(text);
    }
    EXPECT_EQ(ours, theirs) << "page " << page;
  }

  // The origins of the characters where mutool's structured text puts
  // them (its y runs down from the top of the 200-point page).
  if (!Have("mutool")) return;
  const hft_test::Run stext = hft_test::RunIn(dir_, "mutool draw -F stext -o - plain.pdf 1");
  ASSERT_EQ(stext.code, 0) << stext.err;
  std::vector<std::pair<float, float>> peer_origins;
  for (size_t at = stext.out.find("<char "); at != std::string::npos;
       at = stext.out.find("<char ", at + 1)) {
    const size_t x = stext.out.find(" x=\"", at), y = stext.out.find(" y=\"", at);
    if (x == std::string::npos || y == std::string::npos) break;
    peer_origins.push_back(
        {std::stof(stext.out.substr(x + 4)), std::stof(stext.out.substr(y + 4))});
  }
  std::istringstream mine(run.out);
  size_t compared = 0;
  std::vector<std::pair<float, float>> origins;
  for (std::string line; std::getline(mine, line);) {
    int p = 0, index = 0;
    unsigned unicode = 0;
    float l, b, r, t, x, y;
    if (std::sscanf(line.c_str(), "char %d %d %u %f %f %f %f %f %f", &p, &index, &unicode, &l, &b,
                    &r, &t, &x, &y) == 9 &&
        p == 1 && unicode != ' ')
      origins.push_back({x, 200 - y});
  }
  // mutool lists spaces too; match each of our origins to the nearest.
  for (const auto& [x, y] : origins) {
    float best = 1e9f;
    for (const auto& [px, py] : peer_origins)
      best = std::min(best, std::abs(px - x) + std::abs(py - y));
    EXPECT_LE(best, 1.0f) << x << "," << y;
    ++compared;
  }
  EXPECT_GE(compared, 20u);
}

TEST_F(HFTRenderPlugin, ColourSpacesConvertAsTheRendererPaints) {
  const hft_test::Run run = Check("colors", "colors.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  ASSERT_EQ(Probe("render --annots none colors.pdf colors.ppm").code, 0);
  const render_test::Raster raster = Read("colors.ppm");
  std::istringstream centers(hft_test::ReadFile(dir_ / "centers.txt"));
  int height = 0;
  centers >> height;
  std::map<std::string, std::pair<int, int>> at;
  std::string key, t;
  for (int x = 0, y = 0; centers >> key >> t >> x >> y;) at[key + " " + t] = {x, height - y};
  std::istringstream lines(run.out);
  int compared = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    int family = 0, r = 0, g = 0, b = 0;
    if (!(words >> word >> key >> family >> t >> r >> g >> b) || word != "color") continue;
    ASSERT_TRUE(at.count(key + " " + t)) << line;
    const auto [x, y] = at[key + " " + t];
    const uint32_t p = Pixel(raster, x, y);
    EXPECT_NEAR(static_cast<int>(p >> 16), r, 1) << line;
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), g, 1) << line;
    EXPECT_NEAR(static_cast<int>(p & 0xFF), b, 1) << line;
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(at.size()));
  EXPECT_GE(compared, 18);
}

TEST_F(HFTRenderPlugin, ImagesReplacedByBitmapsAreSavedAndDrawn) {
  if (!fs::exists(dir_ / "images.pdf")) GTEST_SKIP() << "python3-pil is not installed";
  const hft_test::Run run = Check("images", "images.pdf out.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("replaced 2\n"), std::string::npos) << run.out;
  if (Have("qpdf")) {
    const hft_test::Run check = hft_test::RunIn(dir_, "qpdf --check out.pdf");
    EXPECT_EQ(check.code, 0) << check.out << check.err;
  }
  if (!Have("pdftoppm")) return;
  ASSERT_EQ(hft_test::RunIn(dir_, "pdftoppm -r 72 -singlefile out.pdf shown").code, 0);
  const render_test::Raster shown = Read("shown.ppm");
  for (const auto& [x, y] : {std::pair{50, 70}, std::pair{130, 70}}) {
    const uint32_t p = Pixel(shown, x, y);
    EXPECT_LE(static_cast<int>(p >> 16), 8) << x;
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0xC0, 8) << x;
    EXPECT_LE(static_cast<int>(p & 0xFF), 8) << x;
  }
}

TEST_F(HFTRenderPlugin, PagesCopiedThroughTheArchiveDrawLikeTheirSources) {
  for (const char* file : {"plain.pdf", "shapes.pdf", "colors.pdf", "images.pdf", "oc.pdf"}) {
    if (!fs::exists(dir_ / file)) continue;
    const hft_test::Run run = Check("archive", file);
    EXPECT_EQ(run.code, 0) << file << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find("archive 1 "), std::string::npos) << file;
  }
}

}  // namespace hft_renderplugin_test
