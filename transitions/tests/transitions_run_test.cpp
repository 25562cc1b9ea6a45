// Page transitions through the whole program: uiprobe shows a file in full
// screen and turns its pages, and the trace tells which transitions played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace transitions_run_test {
namespace {

namespace fs = std::filesystem;

// Four pages: page 2 wipes upward, page 3 flies in at three times its size
// and turns after two seconds, page 4 has the style "r" (no transition).
constexpr const char* kMakeFile = R"(
import pikepdf, sys
pdf = pikepdf.new()
for i in range(4):
    pdf.add_blank_page(page_size=(300, 400))
    pdf.pages[i].Contents = pikepdf.Stream(pdf, b"0.8 0.2 0.2 rg 20 20 %d 100 re f" % (50 + 50 * i))
pdf.pages[1].Trans = pikepdf.Dictionary(S=pikepdf.Name.Wipe, Di=90)
pdf.pages[2].Trans = pikepdf.Dictionary(S=pikepdf.Name.Fly, SS=3)
pdf.pages[2].Dur = 2
pdf.pages[3].Trans = pikepdf.Dictionary(S=pikepdf.Name('/r'))
pdf.save(sys.argv[1])

# odd.pdf: twelve pages of far apart sizes and rotations, each with a style
# (the last one unknown) and an entry a file may hold but no table has, and
# display times that must not turn a page: negative, zero or beyond reach.
N = pikepdf.Name
odd = pikepdf.new()
sizes = [(300, 400), (14400, 10), (3, 3), (10, 14400), (612, 792), (200, 200),
         (500, 300), (300, 400), (400, 300), (72, 72), (1000, 50), (300, 400)]
entries = [dict(D=1e30), dict(D=-1), dict(D=0), dict(Di=999), dict(Di=N('/Up')),
           dict(SS=-5, D=0.3), dict(SS=1e9, D=0.3), dict(Dm=N('/Q'), M=N('/Z'), D=0.2),
           dict(Di=315, D=0.2), dict(Di=-45, D=0.2), dict(D=0.001), dict(D=6)]
styles = ['Split', 'Blinds', 'Box', 'Wipe', 'Dissolve', 'Glitter', 'Fly', 'Push', 'Cover',
          'Uncover', 'Fade', 'Zoom']
for i, (w, h) in enumerate(sizes):
    odd.add_blank_page(page_size=(w, h))
    page = odd.pages[i]
    page.Contents = pikepdf.Stream(odd, b"0.2 0.2 0.8 rg 0 0 %d %d re f" % (w // 2, h // 2))
    page.Rotate = [0, 90, 180, 270][i % 4]
    page.Trans = pikepdf.Dictionary(S=N('/' + styles[i]), **entries[i])
    page.Dur = [-5, 0, -1e12, 1e12][i % 4]
odd.save('odd.pdf')
)";

constexpr const char* kHive = "[Software\\Tanvik\\Pagory\\Preferences\\FullScreen]\n";

// The session's clock moves only by the animation's own waits, so every step
// of a transition is drawn, and both the step count and the area drawn at
// each grow with the screen: a Fly at the default 1280 x 1024 takes seconds
// of CPU. Nothing checked here depends on the screen's size.
#define TRANSITIONS_SCREEN "--screen 640x512 "

class TransitionsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("transitions_run_");
    ASSERT_FALSE(dir_.empty());
    // Made once per program (see kl_test::MadeFolder).
    static kl_test::MadeFolder made({{"make.py", kMakeFile}}, PAGORY_PYTHON " make.py f.pdf");
    if (!made.CopyInto(dir_) || !fs::exists(dir_ / "f.pdf"))
      GTEST_SKIP() << "pikepdf is not installed";
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void Hive(const std::string& name, const std::string& values) {
    std::ofstream(dir_ / name) << kHive << values;
  }
  // The trace's play lines, and how many lines it has in all.
  std::string Plays(const std::string& file, int* lines = nullptr) {
    std::ifstream in(dir_ / file);
    std::string line, plays;
    int count = 0;
    while (std::getline(in, line)) {
      ++count;
      if (line.rfind("play ", 0) == 0) plays += line + "\n";
    }
    if (lines) *lines = count;
    return plays;
  }

  fs::path dir_;
};

TEST_F(TransitionsRun, PagesPlayTheirOwnTransitionsAndTheDurationTurnsThePage) {
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_, TRANSITIONS_SCREEN
      "--trace-transitions t.txt start f.pdf -- command 2219 page 2 page 3 advance 2000 "
      "state shot s.png transitions");
  ASSERT_EQ(run.code, 0) << run.err;
  int lines = 0;
  // Nothing for the first page (no /Trans, no default) nor for page 4.
  EXPECT_EQ(Plays("t.txt", &lines), "play Wipe Di 90 S Wipe\nplay Fly S Fly SS 3\n");
  EXPECT_GT(lines, 4);  // steps were drawn
  EXPECT_NE(run.out.find("page: 4\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 R \"No Transition\" options 0\n"), std::string::npos);
  EXPECT_NE(run.out.find("1 Split \"Split\" options 4: Vertical Inward|Horizontal "
                         "Inward|Horizontal Outward|Vertical Outward\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("11 Fade \"Fade\" options 0\n"), std::string::npos);

  // Without transitions the window ends on the same picture.
  Hive("ignore.reg", "\"bFulScreenIgnoreTrans\"=sz:\"1\"\n");
  const uiprobe_run::Result plain = uiprobe_run::Run(
      dir_, TRANSITIONS_SCREEN
      "--settings ignore.reg --trace-transitions u.txt start f.pdf -- command 2219 "
      "page 2 page 3 page 4 shot u.png");
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(Plays("u.txt", &lines), "");
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(uiprobe_run::Slurp(dir_ / "s.png"), uiprobe_run::Slurp(dir_ / "u.png"));
}

// Pages far apart in size and rotation with entries out of every table play
// their styles (an unknown one none), and no display time turns a page: the
// first four pages hold each kind of time and keep the view where it was put.
// A window without a client area plays nothing and still turns its pages.
TEST_F(TransitionsRun, OutlandishPagesAndEntriesPlaySafelyAndTheirTimesTurnNothing) {
  const std::string pages =
      "command 2219 page 2 page 3 page 4 page 5 page 6 page 7 page 8 page 9 page 10 page 11 "
      "page 12 page 1 advance 3000 state page 2 advance 3000 state page 3 advance 3000 state "
      "page 4 advance 3000 state";
  auto pages_shown = [](const std::string& out) {
    std::istringstream in(out);
    std::string line, shown;
    while (std::getline(in, line))
      if (line.rfind("page: ", 0) == 0) shown += line.substr(6) + " ";
    return shown;
  };
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_, TRANSITIONS_SCREEN "--trace-transitions t.txt start odd.pdf -- " + pages);
  ASSERT_EQ(run.code, 0) << run.err;
  std::ifstream in(dir_ / "t.txt");
  std::string line, styles;
  while (std::getline(in, line))
    if (line.rfind("play ", 0) == 0) styles += line.substr(5, line.find(' ', 5) - 5) + " ";
  EXPECT_EQ(styles,
            "Split Blinds Box Wipe Dissolve Glitter Fly Push Cover Uncover Fade "
            "Split Blinds Box Wipe ");
  EXPECT_EQ(pages_shown(run.out), "1 2 3 4 ");

  const uiprobe_run::Result tiny =
      uiprobe_run::Run(dir_, "--screen 17x9 --trace-transitions u.txt start odd.pdf -- " + pages);
  ASSERT_EQ(tiny.code, 0) << tiny.err;
  EXPECT_EQ(Plays("u.txt"), "");
  EXPECT_NE(tiny.out.find("client: 0 0\n"), std::string::npos) << tiny.out;
  EXPECT_EQ(pages_shown(tiny.out), "1 2 3 4 ");
}

TEST_F(TransitionsRun, TheDefaultTransitionOfTheSettingsPlaysOnPagesWithout) {
  Hive("fly.reg", "\"TransType\"=sz:\"Fly\"\n");
  const uiprobe_run::Result run =
      uiprobe_run::Run(dir_, TRANSITIONS_SCREEN
                       "--settings fly.reg --trace-transitions t.txt start f.pdf -- "
                       "command 2219");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Plays("t.txt"), "play Fly Type Trans S Fly D 1 M I Di 0 SS 20 B false\n");
}

}  // namespace
}  // namespace transitions_run_test
