// A drag of each dragging drawing tool cut short in the whole reader,
// through the uiprobe harness built beside this test: the document closes
// under the held button, or another tool is picked before it is let go.
// The tool must drop the drag without reaching the closed document's
// views, and make nothing on the next document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace drawing_gesture_program_test {
namespace {

namespace fs = std::filesystem;

// The number of annotations of the file's pages.
constexpr char kCountAnnots[] = R"(import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
print(sum(len(p.get('/Annots', [])) for p in pdf.pages))
)";

// The tools whose gesture is a press, moves and a release on one page.
constexpr const char* kDragTools[] = {"Line", "Arrow", "Rectangle", "Ellipse", "Pencil", "Rubber"};

class DrawingGestureProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("drawing_gesture_program_",
                           {{"make.py", kMakeBlankLetterPage}, {"count.py", kCountAnnots}}));
    if (!ScriptMade("make.py", "b.pdf")) GTEST_SKIP() << "reportlab is not installed";
    if (!HasPikepdf()) GTEST_SKIP() << "pikepdf is not installed";
  }
  std::string Copy(const std::string& name) {
    fs::copy_file(dir_ / "b.pdf", dir_ / name, fs::copy_options::overwrite_existing);
    return name;
  }
  uiprobe_run::Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args, 60); }
  std::string Annots(const std::string& file) { return Shell(PAGORY_PYTHON " count.py " + file); }
};

TEST_F(DrawingGestureProgram, ClosingTheDocumentMidDragDropsTheDrag) {
  for (const char* tool : kDragTools) {
    SCOPED_TRACE(tool);
    const std::string first = Copy("first.pdf"), second = Copy("second.pdf");
    // The drag's view goes with the document; the moves and the release
    // then reach the tool over the next document's page.
    const uiprobe_run::Result r =
        Probe("open " + first + " zoom 100 tool " + tool +
              " press 400 400 hover 500 480 command 57602 open " + second +
              " zoom 100 hover 450 450 hover 520 500 release 520 500 command 57603 quit");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(Annots(second), "0\n");
  }
}

TEST_F(DrawingGestureProgram, PickingAnotherToolMidDragLeavesNothingBehind) {
  for (const char* tool : kDragTools) {
    SCOPED_TRACE(tool);
    const std::string file = Copy("changed.pdf");
    // Quitting closes the document the abandoned drag began on.
    const uiprobe_run::Result r = Probe("open " + file + " zoom 100 tool " + tool +
                                        " press 400 400 hover 500 480 tool Hand hover 520 500"
                                        " release 520 500 command 57603 quit");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(Annots(file), "0\n");
  }
}

}  // namespace
}  // namespace drawing_gesture_program_test
