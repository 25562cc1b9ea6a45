// The loupe through the whole program (uiprobe): its window shows the page
// around the pointer at twice the view's scale, Escape returns to "Hand"
// and the window's place and magnification are stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace loupe_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

// Two 20-point squares meeting at page point (300, 400): red below left,
// blue above right.
constexpr char kMakePage[] =
    "import pikepdf, PIL\n"
    "pdf = pikepdf.new()\n"
    "pdf.add_blank_page(page_size=(612, 792))\n"
    "pdf.pages[0].Contents = pdf.make_stream(\n"
    "    b'1 0 0 rg 280 380 20 20 re f 0 0 1 rg 300 400 20 20 re f')\n"
    "pdf.save('shapes.pdf')\n";

// Prints the picture's size, then the bounding box of the red and of the
// blue pixels (within the box X0 Y0 X1 Y1 when given after the file), in
// PIL's own per-pixel operations (a PNG decoder and scan in Python took most
// of the suite's time).
constexpr char kPixels[] =
    "import sys\n"
    "from PIL import Image, ImageChops\n"
    "im = Image.open(sys.argv[1]).convert('RGB')\n"
    "w, h = im.size\n"
    "print('size', w, h)\n"
    "x0, y0, x1, y1 = (int(v) for v in sys.argv[2:6]) if len(sys.argv) > 5 else (0, 0, w, h)\n"
    "box = (max(x0, 0), max(y0, 0), min(x1, w), min(y1, h))\n"
    "for name, want in (('red', (255, 0, 0)), ('blue', (0, 0, 255))):\n"
    "    found = None\n"
    "    if box[0] < box[2] and box[1] < box[3]:\n"
    "        mask = None\n"
    "        for band, v in zip(im.crop(box).split(), want):\n"
    "            near = band.point(lambda p, v=v: 255 if abs(p - v) < 40 else 0)\n"
    "            mask = near if mask is None else ImageChops.darker(mask, near)\n"
    "        found = mask.getbbox()\n"
    "    if found:\n"
    "        print(name, box[0] + found[0], box[1] + found[1], box[0] + found[2] - 1, box[1] + "
    "found[3] - 1)\n"
    "    else:\n"
    "        print(name, -1, -1, -1, -1)\n";

class LoupeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("loupe_program_");
    ASSERT_FALSE(dir_.empty());
    Write("pixels.py", kPixels);
    // Made once per program (see kl_test::MadeFolder).
    static kl_test::MadeFolder made({{"make.py", kMakePage}}, PAGORY_PYTHON " make.py");
    if (!made.CopyInto(dir_) || !fs::exists(dir_ / "shapes.pdf"))
      GTEST_SKIP() << "pikepdf or PIL is not installed for /usr/bin/python3";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void Write(const char* name, const char* text) {
    FILE* file = std::fopen((dir_ / name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  std::string Shell(const std::string& command, int* status = nullptr) {
    return uiprobe_run::Shell("cd '" + dir_.string() + "' && " + command, status);
  }

  fs::path dir_;
};

TEST_F(LoupeProgram, ShowsThePageAroundThePointerAndStoresItsSettings) {
  Result r = Probe("start shapes.pdf -- pagepoint 1 300 400 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t at = r.out.find("point 1: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string point = r.out.substr(at + 9, r.out.find('\n', at) - at - 9);
  r = Probe("--save-settings saved.txt start shapes.pdf -- tool 'Loupe Tool' tree hover " + point +
            " settle shotwin 'Loupe Tool' loupe.png key escape tool quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"Loupe Tool\" class \"#32770\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tool: Hand"), std::string::npos) << r.out;
  // 20 points are 40 pixels at 200 % of zoom 100 %.
  const std::string boxes = Shell(PAGORY_PYTHON " pixels.py loupe.png");
  int w = 0, h = 0, r0 = 0, r1 = 0, r2 = 0, r3 = 0, b0 = 0, b1 = 0, b2 = 0, b3 = 0;
  ASSERT_EQ(std::sscanf(boxes.c_str(), "size %d %d red %d %d %d %d blue %d %d %d %d", &w, &h, &r0,
                        &r1, &r2, &r3, &b0, &b1, &b2, &b3),
            10)
      << boxes;
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // Each square 40 pixels wide and high, meeting corner to corner near the
  // middle of the window's width.
  EXPECT_NEAR(r2 - r0 + 1, 40, 2) << boxes;
  EXPECT_NEAR(r3 - r1 + 1, 40, 2) << boxes;
  EXPECT_NEAR(b2 - b0 + 1, 40, 2) << boxes;
  EXPECT_NEAR(b3 - b1 + 1, 40, 2) << boxes;
  EXPECT_NEAR(b0, r2 + 1, 2) << boxes;
  EXPECT_NEAR(r1, b3 + 1, 2) << boxes;
  EXPECT_NEAR(b0, w / 2, 4) << boxes;
  const std::string saved = uiprobe_run::Slurp(dir_ / "saved.txt");
  EXPECT_NE(saved.find("LoupeTool]"), std::string::npos);
  EXPECT_NE(saved.find("\"Magnify\"=sz:\"200.000000\""), std::string::npos);
  EXPECT_NE(saved.find("\"Position_Width\"=dword:0000012c"), std::string::npos);
}

TEST_F(LoupeProgram, TypedMagnificationsAreCorrectedAndTheLockedRegionIsFramedInRed) {
  Result r = Probe("start shapes.pdf -- pagepoint 1 300 400 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t at = r.out.find("point 1: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string point = r.out.substr(at + 9, r.out.find('\n', at) - at - 9);
  int px = 0, py = 0;
  ASSERT_EQ(std::sscanf(point.c_str(), "%d %d", &px, &py), 2);
  r = Probe("start shapes.pdf -- tool 'Loupe Tool' hover " + point +
            " settle shot before.png winact 'Loupe Tool' 'text 32965 0;key enter;read 32965;"
            "text 32965 10000;key enter;read 32965;text 32965 200;key enter;click 32966' settle "
            "shot locked.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("ctrl 32965: 1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ctrl 32965: 6400\n"), std::string::npos) << r.out;
  char box[64];
  std::snprintf(box, sizeof box, " %d %d %d %d", px - 200, py - 200, px + 200, py + 200);
  // Unlocked only the 20-pixel red square; locked the red frame around
  // the region (half the picture's sides at 200 %) with its handles.
  for (const char* file : {"before.png", "locked.png"}) {
    const std::string text = Shell(std::string(PAGORY_PYTHON " pixels.py ") + file + box);
    int w = 0, h = 0, red[4] = {0, 0, 0, 0};
    ASSERT_EQ(std::sscanf(text.c_str(), "size %d %d red %d %d %d %d", &w, &h, &red[0], &red[1],
                          &red[2], &red[3]),
              6)
        << text;
    if (std::string(file) == "before.png") {
      EXPECT_NEAR(red[2] - red[0] + 1, 20, 2) << text;
    } else {
      EXPECT_GT(red[2] - red[0] + 1, 120) << text;
      EXPECT_LT(red[0], px - 60) << text;
      EXPECT_GT(red[2], px + 60) << text;
      EXPECT_LT(red[1], py - 20) << text;
      EXPECT_GT(red[3], py + 20) << text;
    }
  }
}

// The red and blue boxes of a picture around a point: their sides and
// corners.
struct Boxes {
  int red[4] = {-1, -1, -1, -1};
  int blue[4] = {-1, -1, -1, -1};
  int RedWidth() const { return red[2] - red[0] + 1; }
  int BlueWidth() const { return blue[2] - blue[0] + 1; }
};

TEST_F(LoupeProgram, MagnifierLensFollowsThePointerWithBulgeSizeAndMagnification) {
  Result r = Probe("start shapes.pdf -- pagepoint 1 300 400 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t at = r.out.find("point 1: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string point = r.out.substr(at + 9, r.out.find('\n', at) - at - 9);
  int px = 0, py = 0;
  ASSERT_EQ(std::sscanf(point.c_str(), "%d %d", &px, &py), 2);
  r = Probe("start shapes.pdf -- tool 'Magnifier Tool' hover " + point +
            " settle shot m1.png click " + point + " settle shot m2.png click " + point +
            " settle click " + point + " right settle wheel " + point +
            " 120 shift settle shot m3.png key escape settle shot " + "m4.png tool quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("tool: Hand"), std::string::npos) << r.out;
  auto boxes = [&](const char* file) {
    char box[64];
    std::snprintf(box, sizeof box, " %d %d %d %d", px - 150, py - 150, px + 150, py + 150);
    const std::string text = Shell(std::string(PAGORY_PYTHON " pixels.py ") + file + box);
    Boxes b;
    int w = 0, h = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "size %d %d red %d %d %d %d blue %d %d %d %d", &w, &h,
                          &b.red[0], &b.red[1], &b.red[2], &b.red[3], &b.blue[0], &b.blue[1],
                          &b.blue[2], &b.blue[3]),
              10)
        << text;
    return b;
  };
  // Twice the zoom: each 20-point square is 40 pixels, the two meeting at
  // the pointer.
  const Boxes flat = boxes("m1.png");
  EXPECT_NEAR(flat.RedWidth(), 40, 2);
  EXPECT_NEAR(flat.BlueWidth(), 40, 2);
  EXPECT_NEAR(flat.blue[0], px, 2);
  EXPECT_NEAR(flat.red[1], py, 2);
  // The bulge enlarges the middle of the lens.
  const Boxes bulge = boxes("m2.png");
  EXPECT_GT(bulge.RedWidth(), flat.RedWidth() + 4);
  EXPECT_NEAR(bulge.blue[0], px, 2);
  // Flat again, a larger frame and magnification 3: 60 pixels at a page
  // zoom of 100 %, so half as much again as at magnification 2 (the page's
  // zoom follows the room the toolbars leave).
  const Boxes three = boxes("m3.png");
  EXPECT_NEAR(three.RedWidth(), 60, 4);
  EXPECT_NEAR(three.RedWidth(), flat.RedWidth() * 3 / 2, 2);
  EXPECT_NEAR(three.BlueWidth(), flat.BlueWidth() * 3 / 2, 2);
  EXPECT_NEAR(three.blue[0], px, 2);
  // After Escape the page is as it is: 20 pixels, no lens left behind.
  const Boxes gone = boxes("m4.png");
  EXPECT_NEAR(gone.RedWidth(), 20, 2);
  EXPECT_NEAR(gone.BlueWidth(), 20, 2);
}

}  // namespace
}  // namespace loupe_program_test
