// Filling check boxes, radio buttons, list boxes, combo boxes and push
// buttons in the whole program, driven through uiprobe on the choice form
// of the forms tests (made with pikepdf): the saved file shows what the
// session chose (pikepdf and pdftk read it back, qpdf checks it), and the
// captures of a pressed push button show its invert and outline looks and
// the down and rollover appearances of push mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_choicefill_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

using uiprobe_run::Lines;
using uiprobe_run::Shell;

class UiprobeChoiceFill : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_python = [] {
      int status = 0;
      Shell(PAGORY_PYTHON " -c 'import pikepdf, PIL'", &status);
      return status == 0;
    }();
    if (!have_python) GTEST_SKIP() << "python3-pikepdf or python3-pil is missing";
    int status = 0;
    Shell("qpdf --version", &status);
    if (status != 0) GTEST_SKIP() << "qpdf is missing";
    dir_ = uiprobe_run::MakeTempDir("uiprobe_choicefill_");
    ASSERT_FALSE(dir_.empty());
    // The form highlight would paint over the fields while they are not
    // being filled; without it a capture shows the fields' own looks.
    std::FILE* reg = std::fopen((dir_ / "plain.reg").c_str(), "w");
    ASSERT_NE(reg, nullptr);
    std::fputs("[Software\\Tanvik\\Pagory\\GlobalData\\Widget]\n\"HighLight\"=dword:00000000\n",
               reg);
    std::fclose(reg);
    Fresh();
    // Page 1 in main-window pixels.
    const Result where = Probe("rect 1");
    ASSERT_EQ(where.code, 0) << where.err;
    ASSERT_EQ(std::sscanf(where.out.substr(where.out.find("rect 1: ")).c_str(),
                          "rect 1: %d %d %d %d", &left_, &top_, &right_, &bottom_),
              4)
        << where.out;
    scale_ = (right_ - left_) / 300.0;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void Fresh() {
    fs::copy_file(PAGORY_CHOICEFILL_FORM, dir_ / "form.pdf", fs::copy_options::overwrite_existing);
  }
  Result Probe(const std::string& commands) {
    return uiprobe_run::Run(dir_, "--settings plain.reg open form.pdf zoom 100 " + commands);
  }
  // Main-window pixels (those of "shot" and "click") of page points.
  int X(double px) const { return static_cast<int>(left_ + px * scale_); }
  int Y(double py) const { return static_cast<int>(bottom_ - py * scale_); }
  std::string At(double px, double py) const {
    return std::to_string(X(px)) + " " + std::to_string(Y(py));
  }
  // A page-space box as "LEFT TOP RIGHT BOTTOM" in main-window pixels,
  // shrunk by one pixel so that rounding at the edges does not count.
  std::string Box(double l, double b, double r, double t) const {
    return std::to_string(X(l) + 1) + " " + std::to_string(Y(t) + 1) + " " +
           std::to_string(X(r) - 1) + " " + std::to_string(Y(b) - 1);
  }
  std::string Check(const std::string& args) {
    return Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " '" PAGORY_CHOICEFILL_CHECK "' " +
                 args);
  }
  // Saves over the file, then reads it back.
  std::map<std::string, std::string> SaveAndRead(const std::string& commands) {
    Fresh();
    const Result r = Probe(commands + " command 57603 quit");
    EXPECT_EQ(r.code, 0) << r.err;
    int status = 0;
    Shell("qpdf --check '" + (dir_ / "form.pdf").string() + "'", &status);
    EXPECT_EQ(status, 0) << "qpdf --check";
    return Lines(Check("fields form.pdf"), "field ");
  }
  std::string Blank() const { return At(250, 30); }
  // Empty page space away from every field: the mouse rests there before a
  // picture, so that no field's tooltip (a child of the page window) shows.
  std::string Away() const { return At(250, 300); }

  fs::path dir_;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  double scale_ = 1;
};

// Rows of the form (bottom edges; each row is 20 high, the radio buttons
// 14): pick 360, ed 336, cosc 312, single 288, multi 264, pinv 216,
// pout 192, ppush 168, chk 120, grp 96.

TEST_F(UiprobeChoiceFill, CheckBoxTogglesOnceByClickAndOnceBySpace) {
  auto fields = SaveAndRead("click " + At(80, 130) + " click " + Blank());
  EXPECT_EQ(fields["chk"], "V=/Yes AS=/Yes KIDS=- I=- TI=-");
  // Space used to toggle twice (filler and widget) and do nothing.
  fields = SaveAndRead("click " + At(80, 130) + " key space click " + Blank());
  EXPECT_EQ(fields["chk"], "V=/Off AS=/Off KIDS=- I=- TI=-");
}

TEST_F(UiprobeChoiceFill, RadioChecksAndTurnsTheOthersOff) {
  auto fields = SaveAndRead("click " + At(17, 103) + " click " + At(37, 103) + " click " + Blank());
  EXPECT_EQ(fields["grp"], "V=/b AS=- KIDS=/Off,/b I=- TI=-");
  EXPECT_EQ(fields["grpopt"], "V=/1 AS=- KIDS=/Off,/1 I=- TI=-");
  const auto values = Lines(Check("pdftk form.pdf"), "value ");
  if (!values.empty()) {
    EXPECT_EQ(values.at("grp"), "b");
  }
}

TEST_F(UiprobeChoiceFill, ListsFollowClicksAndArrowKeys) {
  // The top row of each list: "one" of the single list, "m1" (the top
  // item, TI 1) of the multiple one, which Shift+Down extends to m2.
  auto fields = SaveAndRead("click " + At(80, 305) + " click " + At(80, 281) +
                            " key shift+down click " + Blank());
  EXPECT_EQ(fields["single"], "V=one AS=- KIDS=- I=[0] TI=-");
  EXPECT_EQ(fields["multi"], "V=[m1 m2] AS=- KIDS=- I=[1 2] TI=1");
  const std::string dump = Check("pdftk form.pdf");
  EXPECT_NE(dump.find("value single one"), std::string::npos) << dump;
}

TEST_F(UiprobeChoiceFill, MultipleListTakesCtrlAndShiftClicks) {
  // m1 and m2 are the two rows the list shows (m1 is the top item).
  const std::string m1 = At(80, 281), m2 = At(80, 267);
  auto fields = SaveAndRead("click " + m1 + " ctrlclick " + m2 + " click " + Blank());
  EXPECT_EQ(fields["multi"].substr(0, 19), "V=[m1 m2] AS=- KIDS") << fields["multi"];
  fields =
      SaveAndRead("click " + m1 + " ctrlclick " + m2 + " ctrlclick " + m1 + " click " + Blank());
  EXPECT_EQ(fields["multi"].substr(0, 21), "V=[m2] AS=- KIDS=- I=") << fields["multi"];
  fields = SaveAndRead("click " + m1 + " shiftclick " + m2 + " click " + Blank());
  EXPECT_NE(fields["multi"].find("I=[1 2]"), std::string::npos) << fields["multi"];
}

TEST_F(UiprobeChoiceFill, CombosTakeTheListClickKeysAndTypedText) {
  // The drop button opens pick's list below it (items 10 high); its third
  // item is chosen.
  auto fields = SaveAndRead("click " + At(145, 370) + " click " + At(40, 335) + " click " +
                            Blank() + " click " + At(60, 346) + " key ctrl+a type zz click " +
                            Blank() + " click " + At(60, 322) + " key down");
  EXPECT_EQ(fields["pick"], "V=c AS=- KIDS=- I=[2] TI=-");
  EXPECT_EQ(fields["ed"], "V=zz AS=- KIDS=- I=- TI=-");
  // CommitOnSelChange: committed at the key, with the focus still there.
  EXPECT_EQ(fields["cosc"], "V=p AS=- KIDS=- I=[0] TI=-");
}

TEST_F(UiprobeChoiceFill, ReturnOnAPushButtonRunsItsButtonUpAction) {
  // Shift+Tab moves the focus back from the check box to pnone, the field
  // before it, whose button-up action resets the form.
  auto fields = SaveAndRead("click " + At(80, 130) + " key shift+tab");
  EXPECT_EQ(fields["chk"], "V=/Yes AS=/Yes KIDS=- I=- TI=-");
  fields = SaveAndRead("click " + At(80, 130) + " key shift+tab key return");
  EXPECT_EQ(fields["chk"], "V=/Off AS=/Off KIDS=- I=- TI=-");
  EXPECT_EQ(fields["pick"], "V=- AS=- KIDS=- I=- TI=-");
}

// The box of the pixels that differ between two captures.
struct DiffBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool none = true;
};

TEST_F(UiprobeChoiceFill, DropDownOpensWhereThereIsRoomAndKeysNeverOpenIt) {
  // "low" sits at the foot of the page (160 10 290 30): its list opens
  // above it. Down on "pick" chooses without opening its list.
  const Result r = Probe("shot normal.png click " + At(285, 20) + " hover " + Away() +
                         " shot low.png click " + Blank() + " click " + At(60, 370) + " hover " +
                         Away() + " shot normal2.png key down shot keyed.png");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto box = [&](const std::string& a, const std::string& b) {
    DiffBox d;
    const std::string out = Check("diffbox " + a + " " + b);
    if (std::sscanf(out.c_str(), "box %d %d %d %d", &d.left, &d.top, &d.right, &d.bottom) == 4)
      d.none = false;
    return d;
  };
  const DiffBox low = box("normal.png", "low.png");
  ASSERT_FALSE(low.none);
  EXPECT_LT(low.top, Y(30) - 20) << "the list shows above the combo";
  EXPECT_LE(low.bottom, Y(10) + 2) << "nothing shows below it";
  const DiffBox keyed = box("normal2.png", "keyed.png");
  ASSERT_FALSE(keyed.none);
  EXPECT_GE(keyed.top, Y(380) - 2) << "the new text shows in pick";
  EXPECT_LE(keyed.bottom, Y(360) + 2) << "no list opened below pick";
}

TEST_F(UiprobeChoiceFill, PressedPushButtonsInvertOutlineAndShowDownAndRollover) {
  const Result r = Probe("shot normal.png press " + At(80, 226) + " shot invert.png release " +
                         At(80, 226) + " click " + Blank() + " shot normal2.png press " +
                         At(80, 202) + " shot outline.png release " + At(80, 202) + " click " +
                         Blank() + " hover " + At(80, 178) + " shot rollover.png press " +
                         At(80, 178) + " shot down.png release " + At(80, 178) + " quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto invert = Lines(Check("invert normal.png invert.png " + Box(10, 216, 150, 236)), "");
  EXPECT_EQ(invert.at("invert").substr(0, 2), "0 ") << invert.at("invert");
  EXPECT_GT(std::stoi(invert.at("invert").substr(2)), 1000) << "pixels compared";
  const int width = static_cast<int>(3 * scale_);
  const auto ring = Lines(Check("ring normal2.png outline.png " + Box(10, 192, 150, 212) + " " +
                                std::to_string(width - 1)),
                          "");
  EXPECT_EQ(ring.at("ring").substr(0, 2), "0 ") << ring.at("ring");
  EXPECT_EQ(ring.at("inside").substr(0, 2), "0 ") << ring.at("inside");
  EXPECT_GT(std::stoi(ring.at("ring").substr(2)), 300) << "ring pixels compared";
  const std::string mid = std::to_string(X(80)) + " " + std::to_string(Y(172));
  EXPECT_EQ(Check("colour rollover.png " + mid), "colour 0 0 255\n");
  EXPECT_EQ(Check("colour down.png " + mid), "colour 255 0 0\n");
}

}  // namespace
}  // namespace uiprobe_choicefill_test
