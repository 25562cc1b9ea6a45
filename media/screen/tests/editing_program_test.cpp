// Making and reshaping media annotations in the whole program (uiprobe
// --fake-media): the Movie and Image Tools with their dialogs, settings
// and undo steps, the resize handles with Shift, moves on a page and
// between pages of different rotation, Sound moves and aligns, and the
// change mark every one of them leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace editing_program_test {
namespace {

namespace fs = std::filesystem;

constexpr char kSafeOff[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";

// One "annots N" line: subtype and main-window rectangle.
struct AnnotLine {
  std::string subtype;
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

std::vector<AnnotLine> Annots(const std::string& out, const std::string& after = "") {
  std::vector<AnnotLine> annots;
  std::istringstream in(out.substr(after.empty() ? 0 : out.find(after)));
  std::string line;
  while (std::getline(in, line)) {
    AnnotLine a;
    char subtype[32] = {};
    if (std::sscanf(line.c_str(), "%31s %d %d %d %d selected=", subtype, &a.left, &a.top, &a.right,
                    &a.bottom) == 5 &&
        (std::string(subtype) == "Screen" || std::string(subtype) == "Sound")) {
      a.subtype = subtype;
      annots.push_back(a);
    }
  }
  return annots;
}

class EditingProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("media_editing_");
    ASSERT_FALSE(dir_.empty());
    const fs::path data = fs::path(PAGORY_TEST_DATA);
    for (const char* name : {"editing/blank.pdf", "editing/edit.pdf", "editing/picture.png"})
      fs::copy_file(data / name, dir_ / fs::path(name).filename());
    fs::copy_file(data / "playback" / "clip.wav", dir_ / "clip.wav");
    std::ofstream(dir_ / "off.reg") << kSafeOff;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The screen is two pixels taller than uiprobe's default: the points and
  // rectangles below were measured at the page zoom that height gives.
  uiprobe_run::Result Probe(const std::string& file, const std::string& commands,
                            const std::string& options = "") {
    return uiprobe_run::Run(dir_, "--settings off.reg --fake-media --screen 1280x1026 " + options +
                                      " open " + file + " " + commands);
  }
  // A new copy of the fixture for one run, by its name in the folder.
  std::string Fresh(const char* fixture) {
    const std::string name = "run" + std::to_string(++runs_) + ".pdf";
    fs::copy_file(dir_ / fixture, dir_ / name);
    return name;
  }
  // The copy of the last run.
  std::string Last() const { return "run" + std::to_string(runs_) + ".pdf"; }
  // The main-window point of a page point.
  std::string Point(int page, int x, int y) {
    const auto run = Probe("blank.pdf", "pagepoint " + std::to_string(page) + " " +
                                            std::to_string(x) + " " + std::to_string(y));
    int px = 0, py = 0;
    const size_t at = run.out.find("point ");
    if (at == std::string::npos ||
        std::sscanf(run.out.c_str() + at, "point %*d: %d %d", &px, &py) != 2)
      return "0 0";
    return std::to_string(px) + " " + std::to_string(py);
  }
  // qpdf --json's objects of the file, each as compact JSON text by name
  // ("obj:10 0 R").
  std::map<std::string, std::string> Objects(const std::string& file) {
    const std::string json =
        uiprobe_run::Shell("qpdf --json '" + (dir_ / file).string() +
                           "' | python3 -c \"import json,sys; o=json.load(sys.stdin)['qpdf'][1]\n"
                           "for k,v in o.items(): print(k+'\\t'+json.dumps(v, sort_keys=True))\"");
    std::map<std::string, std::string> out;
    std::istringstream in(json);
    std::string line;
    while (std::getline(in, line)) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
  }
  // The first object whose text holds every one of the parts.
  static std::string Find(const std::map<std::string, std::string>& objects,
                          const std::vector<std::string>& parts) {
    for (const auto& [name, text] : objects) {
      bool all = true;
      for (const std::string& part : parts) all = all && text.find(part) != std::string::npos;
      if (all) return text;
    }
    return "";
  }

  fs::path dir_;
  int runs_ = 0;
};

// The drawn rectangle of blank.pdf's page, in main-window points, from
// page points (100, 700) to (300, 500).
constexpr char kDrag[] = "drag 433 207 642 416";

TEST_F(EditingProgram, TheMovieToolEmbedsABrowsedWavWithOneUndoStep) {
  ASSERT_EQ(Point(1, 100, 700), "433 207");
  ASSERT_EQ(Point(1, 300, 500), "642 416");
  const std::string file = Fresh("blank.pdf");
  const auto run = Probe(file, "tool 'Movie Tool' file " + (dir_ / "clip.wav").string() +
                                   " dialog 24706 click 24631 close 1 " + kDrag +
                                   " undotext modified annots 1 command 57603");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("undo: &Undo Create 'Multimedia'"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("modified 1"), std::string::npos) << run.out;
  const std::vector<AnnotLine> annots = Annots(run.out);
  ASSERT_EQ(annots.size(), 1u) << run.out;
  EXPECT_EQ(annots[0].left, 433);
  EXPECT_EQ(annots[0].bottom, 416);
  const auto objects = Objects(file);
  EXPECT_NE(Find(objects, {"\"/S\": \"/Rendition\"", "\"/OP\": 4"}), "");
  EXPECT_NE(Find(objects, {"\"/CT\": \"u:audio/wav\"", "\"/S\": \"/MCD\""}), "");
  EXPECT_NE(Find(objects, {"\"/Type\": \"/Filespec\"", "\"/EF\""}), "") << "the clip is embedded";
  EXPECT_EQ(Find(objects, {"\"/IT\""}), "") << "a media screen";

  // Undo takes it away again.
  const auto undone = Probe(Fresh("blank.pdf"),
                            "tool 'Movie Tool' file " + (dir_ / "clip.wav").string() +
                                " dialog 24706 click 24631 close 1 " + kDrag + " docundo annots 1");
  ASSERT_EQ(undone.code, 0) << undone.out << undone.err;
  EXPECT_TRUE(Annots(undone.out).empty()) << undone.out;
}

TEST_F(EditingProgram, AMovieDragIsClampedSquaredWithShiftAndAClickOrCancelMakesNothing) {
  // Beyond the page's left and top edges: the page rectangle's corner.
  const auto clamped =
      Probe(Fresh("blank.pdf"), "rect 1 tool 'Movie Tool' file " + (dir_ / "clip.wav").string() +
                                    " dialog 24706 click 24631 close 1 "
                                    "drag 642 416 100 20 annots 1");
  ASSERT_EQ(clamped.code, 0) << clamped.out << clamped.err;
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(clamped.out.c_str() + clamped.out.find("rect 1:"), "rect 1: %d %d %d %d",
                        &left, &top, &right, &bottom),
            4);
  std::vector<AnnotLine> annots = Annots(clamped.out);
  ASSERT_EQ(annots.size(), 1u) << clamped.out;
  EXPECT_LE(std::abs(annots[0].left - left), 1);
  EXPECT_LE(std::abs(annots[0].top - top), 1);

  const auto square =
      Probe(Fresh("blank.pdf"),
            "tool 'Movie Tool' file " + (dir_ / "clip.wav").string() +
                " dialog 24706 click 24631 close 1 drag 433 207 642 300 shift annots 1");
  ASSERT_EQ(square.code, 0) << square.out << square.err;
  annots = Annots(square.out);
  ASSERT_EQ(annots.size(), 1u) << square.out;
  EXPECT_LE(std::abs(annots[0].Width() - annots[0].Height()), 1) << square.out;
  EXPECT_LE(std::abs(annots[0].Height() - 93), 1) << square.out;
  EXPECT_EQ(annots[0].left, 433);
  EXPECT_EQ(annots[0].top, 207);

  // A click opens no dialog (one would stop the run with exit 6); Cancel
  // leaves no annotation.
  const auto nothing =
      Probe(Fresh("blank.pdf"), "tool 'Movie Tool' click 500 300 dialog 24706 close 2 " +
                                    std::string(kDrag) + " annots 1 modified command 57603");
  ASSERT_EQ(nothing.code, 0) << nothing.out << nothing.err;
  EXPECT_TRUE(Annots(nothing.out).empty()) << nothing.out;
  EXPECT_EQ(Find(Objects(Last()), {"\"/Annots\""}), "");
}

TEST_F(EditingProgram, ATypedLocationThatIsNoUrlIsConfirmedAndStoredAsAUrl) {
  const auto run = Probe(Fresh("blank.pdf"),
                         "tool 'Movie Tool' dialog 24739 close 1 dialog 24706 text 24629 "
                         "ftp://example.org/clip.xyz pick 24721 video/avi close 1 " +
                             std::string(kDrag) + " command 57603");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const auto objects = Objects(Last());
  EXPECT_NE(Find(objects, {"\"/FS\": \"/URL\"", "ftp://example.org/clip.xyz"}), "") << run.out;
  EXPECT_EQ(Find(objects, {"\"/EF\""}), "") << "a typed location is never embedded";
  EXPECT_NE(Find(objects, {"\"/CT\": \"u:video/avi\""}), "");
}

TEST_F(EditingProgram, TheImageToolKeepsItsChoiceAndRefusesAFileAboveTenMillionBytes) {
  const auto run = Probe(Fresh("blank.pdf"),
                         "tool 'Image Tool' file " + (dir_ / "picture.png").string() +
                             " dialog 24508 click 24711 pick 24708 90 close 1 " + kDrag +
                             " undotext command 57603 quit",
                         "--save-settings saved.reg");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("undo: &Undo Create 'Image'"), std::string::npos) << run.out;
  const std::string settings = uiprobe_run::Slurp(dir_ / "saved.reg");
  const size_t section = settings.find("ImageTool]");
  ASSERT_NE(section, std::string::npos) << settings;
  const std::string tool = settings.substr(section, settings.find("\n[", section) - section);
  EXPECT_NE(tool.find("\"ImageDefPath\"="), std::string::npos) << tool;
  EXPECT_NE(tool.find("picture.png"), std::string::npos) << tool;
  EXPECT_NE(tool.find("\"Opacity\"="), std::string::npos) << tool;
  EXPECT_NE(tool.find("\"Rotate\"="), std::string::npos) << tool;
  const auto objects = Objects(Last());
  EXPECT_NE(Find(objects, {"\"/IT\": \"/Img\"", "\"/R\": 90", "\"/I\""}), "");

  // One byte above the limit: refused with the message, so OK stays
  // disabled and only Cancel ends the dialog; exactly the limit passes.
  for (const auto& [size, refused] : {std::pair{10'000'001, true}, std::pair{10'000'000, false}}) {
    const fs::path big = dir_ / "big.png";
    {
      std::ofstream out(big, std::ios::binary | std::ios::trunc);
      out.seekp(size - 1);
      out.put('\0');
    }
    // The size message is the program's box, captioned with its name.
    const std::string answer = refused ? " answer 'Kelst Reader' 1" : "";
    const auto sized = Probe(Fresh("blank.pdf"),
                             "tool 'Image Tool' file " + big.string() + answer +
                                 " dialog 24508 click 24711 dump 24709 dump 1 close 2 " + kDrag);
    ASSERT_EQ(sized.code, 0) << sized.out << sized.err;
    const bool shown = sized.out.find("big.png") != std::string::npos;
    EXPECT_EQ(shown, !refused) << sized.out;
    EXPECT_NE(sized.out.find(refused ? "\"OK\" visible=1 enabled=0" : "\"OK\" visible=1 enabled=1"),
              std::string::npos)
        << sized.out;
  }
}

TEST_F(EditingProgram, AMoviePosterFromAFileBecomesTheScreensIcon) {
  const auto run =
      Probe(Fresh("blank.pdf"),
            "tool 'Movie Tool' file " + (dir_ / "clip.wav").string() + " file " +
                (dir_ / "picture.png").string() +
                " dialog 24706 click 24631 check 24707 click 24708 dump 24711 close 1 " + kDrag +
                " command 57603");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("picture.png"), std::string::npos) << run.out;
  EXPECT_NE(Find(Objects(Last()), {"\"/Subtype\": \"/Screen\"", "\"/I\": \""}), "");
}

// edit.pdf's page 1 at the opening zoom: the movie screen spans 642 259 954
// 416, the image screen 433 259 590 416, the flat screen 642 624 746 624,
// the sounds 433 801 465 833 and 537 749 569 781.
TEST_F(EditingProgram, HandlesResizeAScreenKeepingItsProportionsWithShiftAndMarkTheChange) {
  const auto run = Probe(Fresh("edit.pdf"),
                         "tool Annot click 798 337 advance 1000 hover 954 416 cursor "
                         "drag 954 416 900 500 shift annots 1 undotext modified");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("cursor: IDC_SIZENWSE"), std::string::npos) << run.out;
  const std::vector<AnnotLine> annots = Annots(run.out);
  ASSERT_GE(annots.size(), 2u) << run.out;
  EXPECT_EQ(annots[1].left, 642);
  EXPECT_EQ(annots[1].top, 259);
  EXPECT_LE(std::abs(annots[1].Width() - 2 * annots[1].Height()), 2) << run.out;
  EXPECT_NE(run.out.find("undo: &Undo Resize 'Multimedia'"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("modified 1"), std::string::npos) << run.out;

  // The image screen moved whole: "Move 'Image'", its size kept.
  const auto moved = Probe(Fresh("edit.pdf"),
                           "tool Annot click 510 337 advance 1000 drag 510 337 530 357 annots 1 "
                           "undotext modified");
  ASSERT_EQ(moved.code, 0) << moved.out << moved.err;
  const std::vector<AnnotLine> after = Annots(moved.out);
  ASSERT_GE(after.size(), 3u) << moved.out;
  EXPECT_EQ(after[2].left, 453);
  EXPECT_EQ(after[2].Width(), 157);
  EXPECT_EQ(after[2].Height(), 157);
  EXPECT_NE(moved.out.find("undo: &Undo Move 'Image'"), std::string::npos) << moved.out;
  EXPECT_NE(moved.out.find("modified 1"), std::string::npos) << moved.out;

  // A screen without height resized with Shift: the plain corner drag.
  const auto flat = Probe(Fresh("edit.pdf"),
                          "tool Annot click 694 624 advance 1000 drag 746 624 800 660 shift "
                          "annots 1 undotext");
  ASSERT_EQ(flat.code, 0) << flat.out << flat.err;
  const std::vector<AnnotLine> grown = Annots(flat.out);
  ASSERT_GE(grown.size(), 1u) << flat.out;
  EXPECT_EQ(grown[0].right, 800);
  EXPECT_EQ(grown[0].bottom, 660);
}

TEST_F(EditingProgram, AScreenMovedBetweenPagesOfOtherRotationKeepsItsPictureUpright) {
  // At 40 %, page 1's image screen centre and a point of page 2.
  const auto there = Probe(Fresh("edit.pdf"),
                           "tool Annot zoom 40 click 578 262 advance 1000 drag 578 262 650 736 "
                           "annots 2 undotext modified command 57603");
  ASSERT_EQ(there.code, 0) << there.out << there.err;
  EXPECT_NE(there.out.find("undo: &Undo Move 'Image'"), std::string::npos) << there.out;
  EXPECT_NE(there.out.find("modified 1"), std::string::npos) << there.out;
  std::map<std::string, std::string> objects = Objects(Last());
  EXPECT_NE(objects["obj:4 0 R"].find("\"10 0 R\""), std::string::npos) << objects["obj:4 0 R"];
  EXPECT_NE(objects["obj:10 0 R"].find("\"/R\": 0"), std::string::npos) << objects["obj:10 0 R"];
  const std::vector<AnnotLine> on_two = Annots(there.out);
  ASSERT_EQ(on_two.size(), 1u) << there.out;
  const std::string centre = std::to_string((on_two[0].left + on_two[0].right) / 2) + " " +
                             std::to_string((on_two[0].top + on_two[0].bottom) / 2);

  const auto back = Probe(Last(), "tool Annot zoom 40 click " + centre + " advance 1000 drag " +
                                      centre + " 578 262 undotext command 57603");
  ASSERT_EQ(back.code, 0) << back.out << back.err;
  objects = Objects(Last());
  EXPECT_NE(objects["obj:3 0 R"].find("\"10 0 R\""), std::string::npos) << objects["obj:3 0 R"];
  EXPECT_NE(objects["obj:10 0 R"].find("\"/R\": 270"), std::string::npos) << objects["obj:10 0 R"];
}

TEST_F(EditingProgram, SoundsMoveWithoutUndoButMarkTheChangeAndAlignAsOneStep) {
  const auto dragged = Probe(Fresh("edit.pdf"),
                             "tool Annot click 449 817 advance 1000 drag 449 817 480 790 annots 1 "
                             "canundo modified");
  ASSERT_EQ(dragged.code, 0) << dragged.out << dragged.err;
  EXPECT_NE(dragged.out.find("canundo 0"), std::string::npos) << dragged.out;
  EXPECT_NE(dragged.out.find("modified 1"), std::string::npos) << dragged.out;
  const std::vector<AnnotLine> annots = Annots(dragged.out);
  ASSERT_EQ(annots.size(), 5u) << dragged.out;
  EXPECT_EQ(annots[4].left, 464);
  EXPECT_EQ(annots[4].Width(), 32) << "the sound keeps its size";

  const auto aligned = Probe(Fresh("edit.pdf"),
                             "tool Annot click 449 817 advance 1000 ctrlclick 553 765 advance 1000 "
                             "menu Left click 449 817 right annots 1 undotext canundo docundo "
                             "canundo annots 1");
  ASSERT_EQ(aligned.code, 0) << aligned.out << aligned.err;
  std::vector<AnnotLine> lines = Annots(aligned.out);
  ASSERT_EQ(lines.size(), 10u) << aligned.out;
  EXPECT_EQ(lines[3].left, 433) << aligned.out;
  EXPECT_NE(aligned.out.find("canundo 1"), std::string::npos) << aligned.out;
  // One step undoes both.
  EXPECT_EQ(lines[8].left, 537) << aligned.out;
  EXPECT_NE(aligned.out.find("canundo 0"), std::string::npos) << aligned.out;

  // To page 2: nothing to undo, the document changed.
  const auto moved = Probe(Fresh("edit.pdf"),
                           "tool Annot zoom 40 pagepoint 1 115 115 pagepoint 2 300 400 annots 1");
  ASSERT_EQ(moved.code, 0) << moved.out << moved.err;
  int sx = 0, sy = 0, tx = 0, ty = 0;
  const size_t first = moved.out.find("point 1:");
  const size_t second = moved.out.find("point 2:");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  std::sscanf(moved.out.c_str() + first, "point 1: %d %d", &sx, &sy);
  std::sscanf(moved.out.c_str() + second, "point 2: %d %d", &tx, &ty);
  const std::string from = std::to_string(sx) + " " + std::to_string(sy);
  const auto to_page =
      Probe(Fresh("edit.pdf"), "tool Annot zoom 40 click " + from + " advance 1000 drag " + from +
                                   " " + std::to_string(tx) + " " + std::to_string(ty) +
                                   " annots 2 canundo modified");
  ASSERT_EQ(to_page.code, 0) << to_page.out << to_page.err;
  const std::vector<AnnotLine> page_two = Annots(to_page.out);
  ASSERT_EQ(page_two.size(), 1u) << to_page.out;
  EXPECT_EQ(page_two[0].subtype, "Sound");
  EXPECT_NE(to_page.out.find("canundo 0"), std::string::npos) << to_page.out;
  EXPECT_NE(to_page.out.find("modified 1"), std::string::npos) << to_page.out;
}

}  // namespace
}  // namespace editing_program_test
