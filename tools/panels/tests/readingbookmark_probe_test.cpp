// The page markers in the running program, driven through uiprobe on a
// 10-page file made by pikepdf: every page starts unmarked, a click marks
// it through the text dialog and the list and the file follow, a second
// click unmarks it without asking, and a press released off the marker or
// a cancelled dialog marks nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/uiprobe_run.h"
#include "tools/panels/tests/made_once.h"

namespace readingbookmark_probe_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

class ReadingBookmarkProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("rbm_probe_");
    ASSERT_FALSE(dir_.empty());
    static panels_test::MadeOnce made(
        "f.pdf", PAGORY_PYTHON
        " -c \"import pikepdf; pdf = pikepdf.new(); "
        "[pdf.add_blank_page(page_size=(612, 792)) for _ in range(10)]; pdf.save('f.pdf')\"");
    if (!made.CopyTo(dir_ / "f.pdf")) GTEST_SKIP() << "pikepdf is missing";
    const char* data = std::getenv("XDG_DATA_HOME");
    had_data_ = data != nullptr;
    saved_data_ = data ? data : "";
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  void TearDown() override {
    if (had_data_)
      ::setenv("XDG_DATA_HOME", saved_data_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Result Probe(const std::string& commands) {
    return uiprobe_run::Run(dir_, "open f.pdf settle " + commands);
  }
  std::string File() {
    return uiprobe_run::Slurp(dir_ / "data/kelstreader/ebook/LocalAccount/bookmark.xml");
  }
  // The line of page 1's marker and a point inside it.
  static std::string MarkerLine(const std::string& out) {
    const size_t at = out.find("marker 1: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  }
  // The centre of the rectangle printed after `prefix` ("rowrect 1: ",
  // "delete: "), or "" when it is missing.
  static std::string CentreOf(const std::string& out, const std::string& prefix) {
    const size_t at = out.rfind(prefix);
    long l = 0, t = 0, r = 0, b = 0;
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at + prefix.size(), "%ld %ld %ld %ld", &l, &t, &r, &b) != 4)
      return std::string();
    return std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  }
  static std::string Inside(const std::string& line) {
    long l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(line.c_str(), "marker 1: %ld %ld %ld %ld", &l, &t, &r, &b) != 4) return "0 0";
    return std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  }

  fs::path dir_;
  bool had_data_ = false;
  std::string saved_data_;
};

TEST_F(ReadingBookmarkProbe, AClickMarksAndASecondClickUnmarksWithoutADialog) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  for (int page = 1; page <= 10; ++page) {
    const std::string line = "marker " + std::to_string(page) + ": ";
    const size_t at = first.out.find(line);
    ASSERT_NE(at, std::string::npos) << first.out;
    EXPECT_EQ(first.out.substr(first.out.find('\n', at) - 8, 8), "unmarked") << page;
  }
  const std::string point = Inside(MarkerLine(first.out));

  const Result marked = Probe("answer 1204 1 \"第一页\" click " + point + " settle markers rbm");
  ASSERT_EQ(marked.code, 0) << marked.err;
  EXPECT_NE(MarkerLine(marked.out).find(" marked"), std::string::npos) << marked.out;
  EXPECT_NE(marked.out.find("row 0: page 1 \""), std::string::npos) << marked.out;
  EXPECT_NE(marked.out.find("\"第一页\"\n"), std::string::npos) << marked.out;
  EXPECT_NE(File().find("LOCATION=\"0\" CONTENT=\"第一页\""), std::string::npos) << File();
  EXPECT_NE(File().find("IsEnable=\"1\""), std::string::npos) << File();

  // No answer is armed: a dialog would end the run with 6.
  const Result unmarked = Probe("click " + point + " settle markers rbm");
  ASSERT_EQ(unmarked.code, 0) << unmarked.err;
  EXPECT_NE(MarkerLine(unmarked.out).find("unmarked"), std::string::npos) << unmarked.out;
  EXPECT_EQ(unmarked.out.find("row 0:"), std::string::npos) << unmarked.out;
  EXPECT_NE(File().find("IsEnable=\"0\""), std::string::npos) << File();
}

TEST_F(ReadingBookmarkProbe, APressReleasedOffTheMarkerOrACancelledDialogMarksNothing) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string point = Inside(MarkerLine(first.out));
  const Result run =
      Probe("press " + point + " release 400 400 settle markers advance 1000 answer 1204 2 click " +
            point + " settle markers rbm");
  ASSERT_EQ(run.code, 0) << run.err;
  const size_t second = run.out.rfind("marker 1: ");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(MarkerLine(run.out).find("unmarked"), std::string::npos) << run.out;
  EXPECT_NE(run.out.substr(second, run.out.find('\n', second) - second).find("unmarked"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("row "), std::string::npos) << run.out;
  EXPECT_EQ(File().find("Bookmark "), std::string::npos) << File();
}

TEST_F(ReadingBookmarkProbe, SigningInAndOutSwitchesTheListAndTheMarkersToTheAccountsFile) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string point = Inside(MarkerLine(first.out));
  const Result run = Probe("answer 1204 1 local click " + point +
                           " settle signin alice settle rbm markers advance 1000 answer 1204 1 "
                           "alices click " +
                           point + " settle signout settle rbm markers");
  ASSERT_EQ(run.code, 0) << run.err;
  // alice starts with nothing marked, and her page 1 goes to her file only.
  const size_t in = run.out.find("marker 1: ");
  ASSERT_NE(in, std::string::npos) << run.out;
  EXPECT_NE(MarkerLine(run.out).find("unmarked"), std::string::npos) << run.out;
  const size_t back = run.out.rfind("row 0: ");
  ASSERT_NE(back, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"local\"", back), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("row ", in), back) << run.out;
  EXPECT_NE(run.out.rfind(" marked"), std::string::npos) << run.out;
  const std::string alice = uiprobe_run::Slurp(dir_ / "data/kelstreader/ebook/alice/bookmark.xml");
  EXPECT_NE(alice.find("CONTENT=\"alices\""), std::string::npos) << alice;
  EXPECT_EQ(File().find("alices"), std::string::npos) << File();
  EXPECT_NE(File().find("CONTENT=\"local\""), std::string::npos) << File();
}

// Pages 1 and 3 marked, then the list shown in the pane: a row click goes
// to its page, a double click renames through the dialog, and the delete
// button and the row menu delete.
TEST_F(ReadingBookmarkProbe, TheListGoesToRenamesAndDeletes) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string point = Inside(MarkerLine(first.out));
  // Page 3's marker takes page 1's place once the view is on page 3.
  ASSERT_EQ(Probe("answer 1204 1 \"第一页\" click " + point + " settle").code, 0);
  const Result third = Probe("page 3 settle answer 1204 1 \"第三页\" click " + point +
                             " settle panel ShowHideTVBookmarks settle rbm rbmrects");
  ASSERT_EQ(third.code, 0) << third.err;
  ASSERT_NE(third.out.find("row 1: page 3 \""), std::string::npos) << third.out;
  EXPECT_NE(third.out.find("delete: "), std::string::npos) << third.out;
  EXPECT_NE(third.out.find(" disabled\n"), std::string::npos) << third.out;
  const std::string row0 = CentreOf(third.out, "rowrect 0: ");
  const std::string row1 = CentreOf(third.out, "rowrect 1: ");
  const std::string button = CentreOf(third.out, "delete: ");
  ASSERT_FALSE(row0.empty() || row1.empty() || button.empty()) << third.out;
  const std::string shown = "panel ShowHideTVBookmarks settle ";

  // A click on page 3's row goes there and selects it.
  const Result go =
      Probe(shown + "page 1 settle state click " + row1 + " settle state rbm rbmrects");
  ASSERT_EQ(go.code, 0) << go.err;
  const size_t was = go.out.find("\npage: 1\n");
  ASSERT_NE(was, std::string::npos) << go.out;
  EXPECT_NE(go.out.find("\npage: 3\n", was), std::string::npos) << go.out;
  EXPECT_NE(go.out.find("\"第三页\" selected"), std::string::npos) << go.out;
  EXPECT_NE(go.out.find(" enabled\n"), std::string::npos) << go.out;

  // Renaming to the same text leaves the file as it was; another text
  // changes it.
  const std::string before = File();
  const Result same = Probe(shown + "answer 1204 1 \"第三页\" dblclick " + row1 + " settle rbm");
  ASSERT_EQ(same.code, 0) << same.err;
  EXPECT_EQ(File(), before);
  const Result renamed = Probe(shown + "answer 1204 1 third dblclick " + row1 + " settle rbm");
  ASSERT_EQ(renamed.code, 0) << renamed.err;
  EXPECT_NE(renamed.out.find("row 1: page 3 \""), std::string::npos) << renamed.out;
  EXPECT_NE(renamed.out.find("\"third\" selected"), std::string::npos) << renamed.out;
  EXPECT_NE(File().find("CONTENT=\"third\""), std::string::npos) << File();

  // The delete button removes the selected row and is disabled again.
  const Result deleted =
      Probe(shown + "click " + row0 + " settle click " + button + " settle rbm rbmrects markers");
  ASSERT_EQ(deleted.code, 0) << deleted.err;
  EXPECT_NE(deleted.out.find("row 0: page 3 \""), std::string::npos) << deleted.out;
  EXPECT_EQ(deleted.out.find("row 1:"), std::string::npos) << deleted.out;
  EXPECT_NE(deleted.out.find(" disabled\n"), std::string::npos) << deleted.out;
  EXPECT_NE(MarkerLine(deleted.out).find("unmarked"), std::string::npos) << deleted.out;

  // The row menu's 10000 deletes the last one.
  const Result menu = Probe(shown + "menu 10000 click " + row0 + " right settle rbm");
  ASSERT_EQ(menu.code, 0) << menu.err;
  EXPECT_EQ(menu.out.find("row 0:"), std::string::npos) << menu.out;
  EXPECT_EQ(File().find("IsEnable=\"1\""), std::string::npos) << File();
}

// The shot holds each marker image in its rectangle, drawn over the white
// page: the hollow ribbon on an unmarked page, the filled one once marked.
TEST_F(ReadingBookmarkProbe, TheShotShowsTheMarkerImagesInTheirRectangles) {
  int status = 0;
  uiprobe_run::Shell(PAGORY_PYTHON " -c 'import PIL'", &status);
  if (status != 0) GTEST_SKIP() << "Python's PIL is missing";
  const Result first = Probe("shot unmarked.png markers");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string point = Inside(MarkerLine(first.out));
  const Result marked = Probe("answer 1204 1 x click " + point + " settle shot marked.png markers");
  ASSERT_EQ(marked.code, 0) << marked.err;
  const fs::path images =
      fs::path(PAGORY_TEST_DATA) / ".." / ".." / "readingbookmarks" / "resources" / "images";
  const struct {
    std::string shot, line, image;
  } cases[] = {{"unmarked.png", MarkerLine(first.out), "marker_unmarked.png"},
               {"marked.png", MarkerLine(marked.out), "marker_marked.png"}};
  for (const auto& c : cases) {
    long l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(std::sscanf(c.line.c_str(), "marker 1: %ld %ld %ld %ld", &l, &t, &r, &b), 4)
        << c.line;
    // The largest channel difference between the shot's rectangle and the
    // image laid over white.
    const std::string script =
        "from PIL import Image, ImageChops\n"
        "shot = Image.open('" +
        (dir_ / c.shot).string() +
        "').convert('RGB')\n"
        "mark = Image.open('" +
        (images / c.image).string() +
        "').convert('RGBA')\n"
        "box = (" +
        std::to_string(l) + ", " + std::to_string(t) + ", " + std::to_string(r) + ", " +
        std::to_string(b) +
        ")\n"
        "mark = mark.resize((box[2] - box[0], box[3] - box[1]))\n"
        "white = Image.new('RGBA', mark.size, (255, 255, 255, 255))\n"
        "want = Image.alpha_composite(white, mark).convert('RGB')\n"
        "diff = ImageChops.difference(shot.crop(box), want)\n"
        "print(max(hi for lo, hi in diff.getextrema()))\n";
    {
      std::ofstream out(dir_ / "compare.py");
      out << script;
    }
    const std::string diff =
        uiprobe_run::Shell(PAGORY_PYTHON " '" + (dir_ / "compare.py").string() + "'", &status);
    ASSERT_EQ(status, 0) << diff;
    EXPECT_LE(std::atoi(diff.c_str()), 8) << c.image << " " << c.line;
  }
}

TEST_F(ReadingBookmarkProbe, ADoubleClickOnAMarkerTogglesOnce) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string point = Inside(MarkerLine(first.out));
  const Result run = Probe("answer 1204 1 twice dblclick " + point + " settle markers rbm");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(MarkerLine(run.out).find(" marked"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("row 0: page 1 \""), std::string::npos) << run.out;
}

// The selected row goes with the reload a sign-in makes: the delete button
// then deletes nothing, in bob's file or in the local one.
TEST_F(ReadingBookmarkProbe, ASignInDropsTheSelectionSoDeleteDeletesNothing) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string point = Inside(MarkerLine(first.out));
  const Result shown = Probe("answer 1204 1 kept click " + point +
                             " settle panel ShowHideTVBookmarks settle rbmrects");
  ASSERT_EQ(shown.code, 0) << shown.err;
  const std::string row0 = CentreOf(shown.out, "rowrect 0: ");
  const std::string button = CentreOf(shown.out, "delete: ");
  ASSERT_FALSE(row0.empty() || button.empty()) << shown.out;
  const Result run =
      Probe("panel ShowHideTVBookmarks settle click " + row0 +
            " settle signin bob settle rbmrects click " + button + " settle signout settle rbm");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find(" disabled\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("row 0: page 1 \""), std::string::npos) << run.out;
  EXPECT_NE(File().find("IsEnable=\"1\""), std::string::npos) << File();
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace readingbookmark_probe_test
