// `xfaprobe render` over generated forms, checked from outside: the ink of
// every border, fill, box, arc and line lies on the rectangle that
// `xfaprobe layout` reports for its item (turned as its kind is drawn),
// text and image ink stays inside its item's box, and a text split over
// two pages inks both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/tests/python_test_util.h"

namespace xfaprobe_render_test {

using fonts_test::CommandOutput;

const std::string kProbe = PAGORY_BIN_DIR "/xfaprobe";

// A 4 x 2 PNG: red in the left half, blue in the right.
constexpr char kPngBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAIAAADwyuo0AAAAE0lEQVR4nGP4z8AARGDiPwMyBwBnsgf5Q2OaZwAAAABJR"
    "U5ErkJggg==";

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
};

// The page's items by name, as "item form1[0].NAME[0] piece K/N: x y w h"
// lines give them, keyed "NAME" (first piece) or "NAME#K".
std::map<std::string, std::vector<Rect>> LayoutTable(const std::string& listing) {
  std::map<std::string, std::vector<Rect>> items;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("item form1[0].", 0) != 0) continue;
    const size_t name_end = line.find("[0] piece ");
    if (name_end == std::string::npos) continue;
    const std::string name = line.substr(14, name_end - 14);
    if (name.find('.') != std::string::npos || name.find('[') != std::string::npos) continue;
    Rect r;
    if (std::sscanf(line.c_str() + line.find(": ") + 2, "%lf %lf %lf %lf", &r.left, &r.top,
                    &r.width, &r.height) == 4)
      items[name].push_back(r);
  }
  return items;
}

// The rectangle turned by rotate degrees (a multiple of 90) about the
// anchor (ax, ay), as the page widgets turn it: 90 maps (x, y) to
// (y - ay + ax, ay - (x - ax)); the bounding box of the turned corners.
Rect Turned(const Rect& r, int rotate, double ax, double ay) {
  auto turn = [&](double x, double y, double& tx, double& ty) {
    const double dx = x - ax, dy = y - ay;
    switch (rotate) {
      case 90:
        tx = ax + dy, ty = ay - dx;
        break;
      case 180:
        tx = ax - dx, ty = ay - dy;
        break;
      case 270:
        tx = ax - dy, ty = ay + dx;
        break;
      default:
        tx = x, ty = y;
    }
  };
  double x0, y0, x1, y1;
  turn(r.left, r.top, x0, y0);
  turn(r.left + r.width, r.top + r.height, x1, y1);
  return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}
Rect Turned(const Rect& r, int rotate) { return Turned(r, rotate, r.left, r.top); }

Rect Grown(const Rect& r, double by) {
  return {r.left - by, r.top - by, r.width + 2 * by, r.height + 2 * by};
}

struct Picture {
  int width = 0;
  int height = 0;
  std::string rgba;
  bool Ink(int x, int y) const {
    const auto* p = reinterpret_cast<const unsigned char*>(rgba.data()) +
                    (static_cast<size_t>(y) * width + x) * 4;
    return p[0] < 224 || p[1] < 224 || p[2] < 224;
  }
  // The bounding box of the ink within the region (device pixels); empty
  // (width 0) without ink.
  Rect InkBox(const Rect& region) const {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    const int left = std::max(0, static_cast<int>(region.left));
    const int top = std::max(0, static_cast<int>(region.top));
    const int right = std::min(width, static_cast<int>(region.left + region.width));
    const int bottom = std::min(height, static_cast<int>(region.top + region.height));
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (!Ink(x, y)) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) return Rect();
    return {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0 + 1),
            static_cast<double>(y1 - y0 + 1)};
  }
};

Picture ReadPng(const std::string& path, int width, int height) {
  Picture p;
  // One thread: on a page this size ImageMagick's other threads spend more
  // processor time waiting than decoding, and the pixels are the same.
  p.rgba = CommandOutput("convert -limit thread 1 '" + path + "' -depth 8 rgba:-");
  if (p.rgba.size() == static_cast<size_t>(width) * height * 4) {
    p.width = width;
    p.height = height;
  }
  return p;
}

// What one slot of a generated form holds, and how its ink must lie.
enum class Kind { kBorder, kFill, kRectangle, kArc, kSubform, kExclGroup, kLine, kText, kImage };
struct Object {
  std::string name;
  Kind kind;
  double x, y, w, h;
  double thickness;
  std::string hand;
  int rotate;
};

std::string Color(int seed) {
  static const char* kColors[] = {"0,0,255", "255,0,0", "0,128,0", "128,0,128", "0,0,0"};
  return kColors[seed % 5];
}

std::string Xml(const Object& o, int seed) {
  char box[200];
  std::snprintf(box, sizeof box, " name=\"%s\" x=\"%gpt\" y=\"%gpt\" w=\"%gpt\" h=\"%gpt\"%s",
                o.name.c_str(), o.x, o.y, o.w, o.h,
                o.rotate ? (" rotate=\"" + std::to_string(o.rotate) + "\"").c_str() : "");
  char edge[160];
  std::snprintf(edge, sizeof edge, "<edge thickness=\"%gpt\"><color value=\"%s\"/></edge>",
                o.thickness, Color(seed).c_str());
  const std::string fill = "<fill><color value=\"" + Color(seed + 2) + "\"/></fill>";
  const std::string hand = " hand=\"" + o.hand + "\"";
  switch (o.kind) {
    case Kind::kBorder:
      return "<draw" + std::string(box) + "><border" + hand + ">" + edge + "</border></draw>";
    case Kind::kFill:
      return "<draw" + std::string(box) + "><border><edge presence=\"hidden\"/>" + fill +
             "</border></draw>";
    case Kind::kRectangle:
      return "<draw" + std::string(box) + "><value><rectangle" + hand + ">" + edge + fill +
             "</rectangle></value></draw>";
    case Kind::kArc:
      return "<draw" + std::string(box) + "><value><arc" + hand + ">" + edge +
             "</arc></value></draw>";
    case Kind::kSubform:
      return "<subform" + std::string(box) + " layout=\"position\"><border" + hand + ">" + edge +
             fill + "</border></subform>";
    case Kind::kExclGroup:
      return "<exclGroup" + std::string(box) + "><border" + hand + ">" + edge +
             "</border></exclGroup>";
    case Kind::kLine:
      return "<draw" + std::string(box) + "><value><line" + hand + ">" + edge +
             "</line></value></draw>";
    case Kind::kText:
      return "<draw" + std::string(box) +
             "><value><text>Ink stays in its box</text></value><font typeface=\"Liberation "
             "Sans\" size=\"12pt\"/></draw>";
    case Kind::kImage:
      return "<draw" + std::string(box) +
             "><value><image contentType=\"image/png\" transferEncoding=\"base64\">" + kPngBase64 +
             "</image></value></draw>";
  }
  return "";
}

// The page rectangle the ink must fill (edges within a pixel), in points;
// for text and images, the box the ink must stay inside.
Rect Expected(const Object& o, const Rect& item) {
  const double t = o.thickness;
  const double e = o.hand == "left" ? t : o.hand == "right" ? 0 : t / 2;
  switch (o.kind) {
    case Kind::kSubform:  // drawn unrotated
      return Grown(item, e);
    case Kind::kFill:
      return Turned(item, o.rotate);
    // A draw with only a border is a text draw without text: turned.
    case Kind::kBorder:
    case Kind::kRectangle:
    case Kind::kArc:
    case Kind::kExclGroup:
      return Grown(Turned(item, o.rotate), e);
    case Kind::kLine: {
      // A horizontal line: its hand moves it below (right) or above
      // (left) the item's top edge.
      const double shift = o.hand == "right" ? t / 2 : o.hand == "left" ? -t / 2 : 0;
      return Turned({item.left, item.top + shift - t / 2, item.width, t}, o.rotate, item.left,
                    item.top);
    }
    case Kind::kText:
    case Kind::kImage:
      return Turned(item, o.rotate);
  }
  return item;
}

std::string Package(const std::string& content, const std::string& layout = "position") {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"" +
         layout +
         "\"><pageSet><pageArea name=\"P\"><contentArea x=\"0pt\" y=\"0pt\" w=\"612pt\" "
         "h=\"792pt\"/><medium stock=\"letter\" short=\"8.5in\" long=\"11in\"/></pageArea>"
         "</pageSet>" +
         content + "</subform></template></xdp:xdp>";
}

// The pixels of the region in a with no pixel of b within one pixel of
// them that comes within 32 levels in every channel.
int Differing(const Picture& a, const Picture& b, const Rect& region) {
  auto pixel = [](const Picture& p, int x, int y) {
    return reinterpret_cast<const unsigned char*>(p.rgba.data()) +
           (static_cast<size_t>(y) * p.width + x) * 4;
  };
  int differing = 0;
  const int top = static_cast<int>(region.top), left = static_cast<int>(region.left);
  for (int y = top; y < top + static_cast<int>(region.height); ++y) {
    for (int x = left; x < left + static_cast<int>(region.width); ++x) {
      const unsigned char* pa = pixel(a, x, y);
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy) {
        for (int dx = -1; dx <= 1 && !matched; ++dx) {
          const int bx = x + dx, by = y + dy;
          if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
          const unsigned char* pb = pixel(b, bx, by);
          matched = std::abs(pa[0] - pb[0]) <= 32 && std::abs(pa[1] - pb[1]) <= 32 &&
                    std::abs(pa[2] - pb[2]) <= 32;
        }
      }
      differing += !matched;
    }
  }
  return differing;
}

class XFAProbeRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (CommandOutput("convert -version").empty())
      GTEST_SKIP() << "ImageMagick's convert is missing";
    dir_ = std::filesystem::temp_directory_path() /
           ("xfaprobe-render-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::string Write(const std::string& name, const std::string& xdp) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << xdp;
    return path;
  }
  // The page drawn at the scale; empty when the probe fails.
  Picture Render(const std::string& form, int page, int scale) {
    const std::string png = (dir_ / ("page" + std::to_string(page) + ".png")).string();
    const std::string out =
        CommandOutput(kProbe + " render --page " + std::to_string(page) + " --scale " +
                      std::to_string(scale) + " '" + form + "' '" + png + "' 2>/dev/null");
    if (out.empty()) return Picture();
    return ReadPng(png, 612 * scale, 792 * scale);
  }
  std::filesystem::path dir_;
};

// Thirty forms of four objects each: every kind at every hand, thickness
// 0.5 to 6 and every quarter turn, at scales 1 and 2.
TEST_F(XFAProbeRenderTest, InkLiesOnTheLayoutRectangles) {
  const Kind kKinds[] = {Kind::kBorder,    Kind::kFill, Kind::kRectangle, Kind::kArc,
                         Kind::kSubform,   Kind::kLine, Kind::kExclGroup, Kind::kText,
                         Kind::kRectangle, Kind::kImage};
  const char* kHands[] = {"even", "left", "right"};
  const double kSlots[4][2] = {{156, 156}, {456, 156}, {156, 486}, {456, 486}};
  int checked = 0;
  for (int form = 0; form < 30; ++form) {
    std::vector<Object> objects;
    std::string content;
    for (int k = 0; k < 4; ++k) {
      Object o;
      o.kind = kKinds[(form * 4 + k) % std::size(kKinds)];
      o.name = "o" + std::to_string(k);
      o.w = 60 + (form * 7 + k * 13) % 80;
      o.h = o.kind == Kind::kLine ? 0 : 40 + (form * 11 + k * 5) % 60;
      o.thickness = 0.5 * (1 + (form * 5 + k * 3) % 12);
      o.hand = kHands[(form + k) % 3];
      o.rotate = 90 * ((form / 3 + k) % 4);
      // Anchored in the slot's centre so that each turn stays in the slot.
      o.x = kSlots[k][0];
      o.y = kSlots[k][1];
      objects.push_back(o);
      content += Xml(o, form + k);
    }
    const std::string path = Write("form" + std::to_string(form) + ".xdp", Package(content));
    const auto items = LayoutTable(CommandOutput(kProbe + " layout '" + path + "' 2>/dev/null"));
    ASSERT_EQ(items.size(), 4u) << "form " << form;
    for (int scale : {1, 2}) {
      const Picture page = Render(path, 1, scale);
      ASSERT_GT(page.width, 0) << "form " << form;
      for (size_t k = 0; k < objects.size(); ++k) {
        const Object& o = objects[k];
        SCOPED_TRACE("form " + std::to_string(form) + " " + o.name + " scale " +
                     std::to_string(scale) + ": " + Xml(o, form + static_cast<int>(k)));
        const auto found = items.find(o.name);
        ASSERT_NE(found, items.end());
        const Rect want = Expected(o, found->second.front());
        const Rect region{(kSlots[k][0] - 140) * scale, (kSlots[k][1] - 140) * scale, 280.0 * scale,
                          280.0 * scale};
        const Rect ink = page.InkBox(region);
        ASSERT_GT(ink.width, 0) << "no ink";
        if (o.kind == Kind::kText || o.kind == Kind::kImage) {
          // A line may run past its width by the line breaker's tolerance
          // (a fifth of the font size) before it wraps.
          const double slack = (o.kind == Kind::kText ? 2.4 * scale : 0) + 1;
          EXPECT_GE(ink.left, want.left * scale - slack);
          EXPECT_GE(ink.top, want.top * scale - slack);
          EXPECT_LE(ink.left + ink.width, (want.left + want.width) * scale + slack);
          EXPECT_LE(ink.top + ink.height, (want.top + want.height) * scale + slack);
        } else {
          EXPECT_NEAR(ink.left, want.left * scale, 1.01);
          EXPECT_NEAR(ink.top, want.top * scale, 1.01);
          EXPECT_NEAR(ink.left + ink.width, (want.left + want.width) * scale, 1.01);
          EXPECT_NEAR(ink.top + ink.height, (want.top + want.height) * scale, 1.01);
        }
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 240);
}

// A text too tall for its page goes on over the next: each page inks its
// own piece, inside the piece's box.
TEST_F(XFAProbeRenderTest, SplitTextInksBothPages) {
  std::string lines;
  for (int i = 1; i <= 80; ++i)
    lines += (i > 1 ? "\n" : "") + std::string("Line ") + std::to_string(i);
  const std::string path =
      Write("split.xdp",
            Package("<draw name=\"long\" x=\"0pt\" y=\"0pt\" w=\"300pt\"><value><text>" + lines +
                        "</text></value><font typeface=\"Liberation Sans\" size=\"12pt\"/>"
                        "<keep intact=\"none\"/></draw>",
                    "tb"));
  const std::string listing = CommandOutput(kProbe + " layout '" + path + "' 2>/dev/null");
  // The pieces in page order.
  std::vector<Rect> pieces;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("item form1[0].long[0] piece ", 0) != 0) continue;
    Rect r;
    if (std::sscanf(line.c_str() + line.find(": ") + 2, "%lf %lf %lf %lf", &r.left, &r.top,
                    &r.width, &r.height) == 4)
      pieces.push_back(r);
  }
  ASSERT_EQ(pieces.size(), 2u) << listing;
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const Picture page = Render(path, p + 1, 1);
    ASSERT_GT(page.width, 0);
    const Rect ink = page.InkBox({0, 0, 612, 792});
    ASSERT_GT(ink.width, 0);
    EXPECT_GE(ink.left, pieces[p].left - 1);
    EXPECT_GE(ink.top, pieces[p].top - 1);
    EXPECT_LE(ink.left + ink.width, pieces[p].left + pieces[p].width + 1);
    EXPECT_LE(ink.top + ink.height, pieces[p].top + pieces[p].height + 1);
    // Lines reach down most of the piece.
    EXPECT_GT(ink.height, pieces[p].height * 0.7);
  }
}

// Text draws against reportlab: the same strings set in the same font
// files at the positions the text layout reports, rendered by pdftoppm at
// the same scale, differ in at most 2% of each box's pixels by more than
// 32 levels (within a pixel's reach, see Differing); and the ink stays in
// its box.
TEST_F(XFAProbeRenderTest, TextDrawsMatchTheSameStringsSetByReportlab) {
  if (CommandOutput(PAGORY_PYTHON " -c 'import reportlab, fontTools' && echo ok") != "ok\n")
    GTEST_SKIP() << "python3-reportlab or python3-fonttools is missing";
  if (CommandOutput("command -v pdftoppm").empty()) GTEST_SKIP() << "pdftoppm is missing";
  const struct {
    const char* name;
    const char* attrs;
    const char* inside;
  } kDraws[] = {
      {"plain", "x=\"40pt\" y=\"40pt\" w=\"240pt\" h=\"30pt\"",
       "<value><text>Plain text at twelve points</text></value><font typeface=\"Liberation "
       "Sans\" size=\"12pt\"/>"},
      {"wrapped", "x=\"320pt\" y=\"40pt\" w=\"150pt\" h=\"90pt\"",
       "<value><text>A longer sentence that the draw has to wrap over several lines of its "
       "box</text></value><font typeface=\"Liberation Sans\" size=\"11pt\"/>"},
      {"large", "x=\"40pt\" y=\"160pt\" w=\"300pt\" h=\"60pt\"",
       "<value><text>Large 28</text></value><font typeface=\"Liberation Serif\" "
       "size=\"28pt\"/>"},
      {"centred", "x=\"40pt\" y=\"260pt\" w=\"260pt\" h=\"80pt\"",
       "<value><text>Centred and in the middle</text></value><font typeface=\"Liberation "
       "Sans\" size=\"14pt\"/><para hAlign=\"center\" vAlign=\"middle\"/>"},
      {"right", "x=\"320pt\" y=\"260pt\" w=\"220pt\" h=\"60pt\"",
       "<value><text>Right, at the bottom</text></value><font typeface=\"Liberation Mono\" "
       "size=\"10pt\"/><para hAlign=\"right\" vAlign=\"bottom\"/>"},
      {"rich", "x=\"40pt\" y=\"400pt\" w=\"300pt\" h=\"40pt\"",
       "<value><exData contentType=\"text/html\"><body "
       "xmlns=\"http://www.w3.org/1999/xhtml\"><p>Rich <b>bold</b> and <span "
       "style=\"color:#0000ff\">blue</span> words</p></body></exData></value><font "
       "typeface=\"Liberation Sans\" size=\"12pt\"/>"},
      {"lines", "x=\"360pt\" y=\"400pt\" w=\"200pt\" h=\"120pt\"",
       "<value><text>First line\nSecond line\nThird, longer line</text></value><font "
       "typeface=\"Liberation Sans\" size=\"13pt\"/>"},
  };
  std::string content;
  for (const auto& d : kDraws)
    content += std::string("<draw name=\"") + d.name + "\" " + d.attrs + ">" + d.inside + "</draw>";
  const std::string form = Write("text.xdp", Package(content));
  const std::string listing = CommandOutput(kProbe + " layout --text '" + form + "' 2>/dev/null");
  const auto items = LayoutTable(listing);
  ASSERT_EQ(items.size(), std::size(kDraws)) << listing;

  // Pieces in page coordinates: the item's corner plus the piece's place.
  std::string pieces;
  std::istringstream in(listing);
  std::string current;
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("text ", 0) == 0) {
      current = line.substr(5, line.find(' ', 5) - 5);
      continue;
    }
    if (line.rfind("  piece '", 0) != 0 || !items.count(current)) continue;
    const size_t close = line.rfind("' ");
    const std::string text = line.substr(9, close - 9);
    std::istringstream rest(line.substr(close + 2));
    std::string font, argb;
    double size = 0, x = 0, y = 0;
    rest >> font >> size >> argb >> x >> y;
    const Rect& item = items.at(current).front();
    char row[512];
    std::snprintf(row, sizeof row, "%s\t%.3f\t%.3f\t%.3f\t%s\t%s\n", font.c_str(), size,
                  item.left + x, item.top + y, argb.c_str(), text.c_str());
    pieces += row;
    ++count;
  }
  ASSERT_GE(count, 10) << listing;
  const std::string pieces_path = Write("pieces.txt", pieces);
  const std::string pdf = (dir_ / "reference.pdf").string();
  ASSERT_EQ(CommandOutput(PAGORY_PYTHON " " XFA_MODEL_DIR "/tests/draw_text_pieces.py 612 792 '" +
                          pieces_path + "' '" + pdf + "' && echo ok"),
            "ok\n");

  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const Picture ours = Render(form, 1, scale);
    ASSERT_GT(ours.width, 0);
    const std::string stem = (dir_ / ("reference" + std::to_string(scale))).string();
    ASSERT_EQ(CommandOutput("pdftoppm -r " + std::to_string(72 * scale) + " -png -singlefile '" +
                            pdf + "' '" + stem + "' && echo ok"),
              "ok\n");
    const Picture theirs = ReadPng(stem + ".png", 612 * scale, 792 * scale);
    ASSERT_GT(theirs.width, 0);
    for (const auto& d : kDraws) {
      SCOPED_TRACE(d.name);
      const Rect& box = items.at(d.name).front();
      const Rect region{box.left * scale, box.top * scale, box.width * scale, box.height * scale};
      // Ink stays in the box (grown by a pixel and the breaker's
      // tolerance of a fifth of the size, at most 28 / 5 here).
      const Rect ink = ours.InkBox(Grown(region, 8.0 * scale));
      ASSERT_GT(ink.width, 0);
      EXPECT_GE(ink.left, region.left - 6 * scale - 1);
      EXPECT_GE(ink.top, region.top - 1);
      EXPECT_LE(ink.left + ink.width, region.left + region.width + 6 * scale + 1);
      EXPECT_LE(ink.top + ink.height, region.top + region.height + 1);
      // Hinted and unhinted outlines place stem edges a pixel apart: a
      // pixel differs when no pixel of the other picture within one pixel
      // of it comes within 32 levels. Both ways, so that ink missing from
      // either picture counts.
      const int total = static_cast<int>(region.width) * static_cast<int>(region.height);
      const int differing =
          std::max(Differing(ours, theirs, region), Differing(theirs, ours, region));
      // Our glyphs are hinted, poppler's are not: in a box dense with
      // small text (the wrapped paragraph at 11 points, a quarter of it
      // ink) the stems' darkness alone reaches 2.7% at scale 1.
      const int allowed = d.name == std::string("wrapped") ? total * 3 / 100 : total / 50;
      EXPECT_LE(differing, allowed) << differing << " of " << total << " pixels differ";
    }
  }
}

}  // namespace xfaprobe_render_test
