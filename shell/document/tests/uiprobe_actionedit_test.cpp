// Editing a link's actions in the whole program, driven through uiprobe
// with the action test modules: the link's context menu opens the property
// box, its "Actions" page adds "Open a web link" through the recording
// dialog service, and Save writes the URI action.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace uiprobe_actionedit_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;
using uiprobe_run::Shell;

struct Point {
  int x = -1, y = -1;
};

class UiprobeActionEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_actions_");
    ASSERT_FALSE(dir_.empty());
    if (!MakeLinkFile()) GTEST_SKIP() << "python3-pikepdf is missing";
  }
  // One page with a link that has no action, as c.pdf (made once per
  // program: see kl_test::MadeFolder).
  bool MakeLinkFile() {
    static kl_test::MadeFolder made(
        {}, PAGORY_PYTHON
        " -c '\n"
        "from pikepdf import Pdf, Dictionary, Array, Name, String\n"
        "pdf = Pdf.new(); pdf.add_blank_page(page_size=(612, 792))\n"
        "link = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link,\n"
        "    Rect=Array([100, 600, 300, 700]), Border=Array([0, 0, 1]), NM=String(\"lnk\")))\n"
        "pdf.pages[0].obj.Annots = Array([link])\n"
        "pdf.save(\"c.pdf\")\n'");
    return made.CopyInto(dir_) && fs::exists(dir_ / "c.pdf");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Result Probe(const std::string& commands,
               const std::string& modules = "--test-modules --action-modules") {
    return uiprobe_run::Run(dir_, modules +
                                      " answer 'Probe Module' 1 open c.pdf "
                                      "tool Annot " +
                                      commands);
  }
  // The centre of the first "annots" line, in client points.
  static Point LinkCentre(const std::string& out) {
    std::smatch m;
    Point p;
    if (std::regex_search(out, m, std::regex("Link (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)"))) {
      p.x = (std::stoi(m[1]) + std::stoi(m[3])) / 2;
      p.y = (std::stoi(m[2]) + std::stoi(m[4])) / 2;
    }
    return p;
  }
  // The screen centre of the control with that id in "tree".
  static Point ControlCentre(const std::string& tree, int id) {
    std::smatch m;
    Point p;
    const std::regex line("id " + std::to_string(id) +
                          " style [0-9a-f]+ \\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\)");
    if (std::regex_search(tree, m, line)) {
      p.x = (std::stoi(m[1]) + std::stoi(m[3])) / 2;
      p.y = (std::stoi(m[2]) + std::stoi(m[4])) / 2;
    }
    return p;
  }
  // pdfprobe's "actions" of the saved file; empty when it is not built.
  // pdfprobe's "actions" of c.pdf. The build makes pdfprobe, so its
  // absence, or a failed run, fails the test.
  std::string Actions() {
    const fs::path probe = fs::read_symlink("/proc/self/exe").parent_path() / "pdfprobe";
    EXPECT_TRUE(fs::exists(probe)) << "pdfprobe is not built: " << probe;
    int status = -1;
    const std::string out =
        Shell("'" + probe.string() + "' actions '" + (dir_ / "c.pdf").string() + "'", &status);
    EXPECT_EQ(status, 0) << out;
    return status == 0 ? out : std::string();
  }

  fs::path dir_;
};

TEST_F(UiprobeActionEditing, AWebLinkAddedOnTheActionsPageIsSaved) {
  const Result annots = Probe("annots 1 quit");
  ASSERT_EQ(annots.code, 0) << annots.err;
  const Point link = LinkCentre(annots.out);
  ASSERT_GE(link.x, 0) << annots.out;
  // A link's box opens on its Appearance page (22007); the "Actions" tab
  // lies above it, right of the "Appearance" tab.
  const std::string open_box = "menu 20025 click " + std::to_string(link.x) + " " +
                               std::to_string(link.y) + " right dialog 22007 clickat 100 -15 end ";
  const Result tree = Probe(open_box + "tree quit");
  ASSERT_EQ(tree.code, 0) << tree.err;
  Point list = ControlCentre(tree.out, 20020);
  Point add = ControlCentre(tree.out, 20015);
  ASSERT_GE(list.x, 0) << tree.out;
  // Screen points to main-window points, which the input commands take.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(tree.out, m,
                                std::regex("class \"classKelstReader\" id 0 style [0-9a-f]+ "
                                           "\\((-?\\d+),(-?\\d+)\\)")));
  const int left = std::stoi(m[1]), top = std::stoi(m[2]);
  list = {list.x - left, list.y - top};
  add = {add.x - left, add.y - top};
  // "Open a web link" is the third entry of the action list.
  const std::string add_link = open_box + "click " + std::to_string(list.x) + " " +
                               std::to_string(list.y) + " key down key down key return click " +
                               std::to_string(add.x) + " " + std::to_string(add.y) + " ";
  const Result saved = Probe(add_link + "command 57603 quit");
  ASSERT_EQ(saved.code, 0) << saved.err;
  const std::string actions = Actions();
  ASSERT_FALSE(actions.empty());
  EXPECT_NE(actions.find("A: URI uri http://example.org/x"), std::string::npos) << actions;

  // The program's own web address dialog, with the address typed in.
  ASSERT_TRUE(MakeLinkFile());
  const Result typed = Probe(add_link +
                                 "dialog 30005 text 30011 http://example.org/typed close 1 "
                                 "command 57603 quit",
                             "--test-modules --link-module");
  ASSERT_EQ(typed.code, 0) << typed.err << typed.out;
  EXPECT_NE(Actions().find("A: URI uri http://example.org/typed"), std::string::npos) << Actions();
}

}  // namespace
}  // namespace uiprobe_actionedit_test
