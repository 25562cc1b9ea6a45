// The form actions in the whole program: the headless reader (uiprobe with
// its test modules) opens tests/data/make_action_links.py's file, runs its
// link actions through the application's action handler, saves with the
// Save command, and qpdf and pikepdf read the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"

namespace {

using pdftest::Quote;
using pdftest::Shell;

// Tools items of the form actions test module, and the Save command.
const char* kLinkCommands[] = {"46013", "46014", "46015", "46016"};
constexpr const char* kSave = "57603";

std::string Fdf(const std::string& city) {
  return "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ << /T (city) /V (" + city +
         ") >> ] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

class FormActionsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = std::string(PAGORY_BIN_DIR) + "/uiprobe";
    if (!std::filesystem::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    if (Shell("/usr/bin/python3 -c 'import pikepdf' 2>&1 && echo ok") != "ok\n")
      GTEST_SKIP() << "python3-pikepdf is missing";
    folder_ = dir_.Path("docs");
    std::filesystem::create_directories(folder_ + "/sub");
    std::ofstream(folder_ + "/sub/good.fdf") << Fdf("Rome");
    std::ofstream(dir_.Path("x.fdf")) << Fdf("Stolen");
    std::filesystem::create_symlink(dir_.Path("x.fdf"), folder_ + "/link.fdf");
  }
  // Makes the file with the two ImportData paths, runs the commands and
  // answers "name F V;city F V;" after qpdf's check; "fail: ..." else.
  std::string Run(const std::string& import, const std::string& bad, const std::string& commands) {
    int status = -1;
    Shell("/usr/bin/python3 " + Quote(std::string(PAGORY_TEST_DATA) + "/make_action_links.py") +
              " " + Quote(folder_) + " " + Quote(import) + " " + Quote(bad),
          &status);
    if (status != 0) return "fail: make";
    const std::string out = Shell("cd " + Quote(folder_) + " && timeout 120 " + Quote(probe_) +
                                      " --test-modules answer 'Probe Module' 1 open actions.pdf " +
                                      commands + " command " + kSave + " quit 2>&1",
                                  &status);
    if (status != 0) return "fail: " + out;
    const std::string file = folder_ + "/actions.pdf";
    if (!pdftest::QpdfCheck(file)) return "fail: qpdf";
    return Shell(
        "/usr/bin/python3 -c \"import pikepdf,sys\np=pikepdf.open(sys.argv[1])\n"
        "print(''.join('%s %d %s;' % (f.T, f.get('/F', 0), f.get('/V', '')) "
        "for f in p.Root.AcroForm.Fields))\" " +
        Quote(file));
  }

  pdftest::TempDir dir_;
  std::string probe_;
  std::string folder_;
};

TEST_F(FormActionsProgram, HideShowsTheWidgetAndResetClearsTheNamedField) {
  const std::string out =
      Run("sub/good.fdf", "../x.fdf",
          std::string("command ") + kLinkCommands[0] + " command " + kLinkCommands[1]);
  // Invisible | NoView | Print becomes Print; city is reset.
  EXPECT_EQ(out, "name 4 Alice;city 4 ;\n");
}

TEST_F(FormActionsProgram, ImportDataReadsBesideTheDocumentOnly) {
  EXPECT_EQ(Run("sub/good.fdf", "../x.fdf", std::string("command ") + kLinkCommands[2]),
            "name 37 Alice;city 4 Rome;\n");
  // A parent folder, an absolute path elsewhere, a link out and a missing
  // file each show the message and change nothing.
  for (const std::string& bad : {std::string("../x.fdf"), dir_.Path("x.fdf"),
                                 std::string("link.fdf"), std::string("missing.fdf")}) {
    EXPECT_EQ(Run("sub/good.fdf", bad,
                  std::string("answer 'Kelst Reader' 1 command ") + kLinkCommands[3]),
              "name 37 Alice;city 4 Paris;\n")
        << bad;
  }
}

}  // namespace
