// The comment FDF commands in the whole reader, through the uiprobe harness
// built beside this test: its test module's items "CommentsExport",
// "CommentsImport" and "CommentsMail" run the commands on files made with
// pikepdf; the results are read back with pikepdf, qpdf and pdftk.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "markup/comments/tests/comment_program_fixture.h"
#include "platform/testing/uiprobe_run.h"

namespace comment_fdf_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

std::string Script(const char* name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

class CommentFdfProgram : public CommentProgramFixture {
 protected:
  CommentFdfProgram() : CommentProgramFixture("comment_fdf_program_", "make_fdf_fixtures.py") {}
  // The command id of the test module's item.
  std::string Item(const std::string& name) {
    const Result menus = Probe("--test-modules answer 'Probe Module' 1 menus");
    const size_t at = menus.out.find(name + " [");
    if (at == std::string::npos) {
      ADD_FAILURE() << "no item " << name << "\n" << menus.out;
      return "0";
    }
    return std::to_string(std::atoi(menus.out.c_str() + at + name.size() + 2));
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  // Exports comments.pdf's comments through the program into out.fdf.
  Result Export() {
    return Probe("--test-modules answer 'Probe Module' 1 open comments.pdf file '" +
                 Path("out.fdf") + "' answer 'Kelst Reader' 1 command " + Item("CommentsExport"));
  }
};

TEST_F(CommentFdfProgram, ExportWritesTheCommentsOfTheOpenDocument) {
  const Result r = Export();
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(fs::exists(dir_ / "out.fdf")) << r.out << r.err;
  EXPECT_EQ(uiprobe_run::Slurp(dir_ / "out.fdf").rfind("%FDF-1.2", 0), 0u);
  const std::string summary = uiprobe_run::Shell(PAGORY_PYTHON " '" + Script("fdf_summary.py") +
                                                 "' '" + Path("out.fdf") + "'");
  EXPECT_NE(summary.find(" Text nm=reply1 page=0 irt=str:note1 "), std::string::npos) << summary;
  EXPECT_NE(summary.find("da=/TiBI 10 Tf 0 g ap=0 p=0"), std::string::npos) << summary;
  EXPECT_NE(summary.find("da=/Helv 12 Tf 0 0 1 rg ap=0 p=0"), std::string::npos) << summary;
  EXPECT_NE(summary.find("ef=indirect:hello from the attached file"), std::string::npos) << summary;
  for (const char* never : {" Link ", " Widget ", " Stamp ", " ap=1", " p=1", " page=-"})
    EXPECT_EQ(summary.find(never), std::string::npos) << never << "\n" << summary;
  int status = -1;
  uiprobe_run::Shell("qpdf --json '" + Path("out.fdf") + "' >/dev/null", &status);
  if (status != 127 * 256) {
    EXPECT_TRUE(status == 0 || status == 3 * 256) << status;
  }
}

TEST_F(CommentFdfProgram, ImportThenSaveGivesTheFourteenKinds) {
  ASSERT_EQ(Export().code, 0);
  const Result r =
      Probe("--test-modules answer 'Probe Module' 1 open stripped.pdf file '" + Path("out.fdf") +
            "' answer 'Kelst Reader' 1 command " + Item("CommentsImport") + " command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string compared =
      uiprobe_run::Shell(PAGORY_PYTHON " '" + Script("compare_annots.py") + "' '" +
                         Path("comments.pdf") + "' '" + Path("stripped.pdf") + "'");
  EXPECT_EQ(compared, "compared 21\n");
  int status = -1;
  const std::string annots =
      uiprobe_run::Shell("pdftk '" + Path("stripped.pdf") + "' dump_data_annots", &status);
  if (status != 0) GTEST_SKIP() << "pdftk is missing";
  std::istringstream lines(annots);
  std::string line;
  std::string kinds;
  int texts = 0;
  for (const char* kind :
       {"Text", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine", "Highlight",
        "Underline", "Squiggly", "StrikeOut", "Caret", "Ink", "FileAttachment"})
    if (annots.find("AnnotSubtype: " + std::string(kind) + "\n") == std::string::npos)
      kinds += std::string(" ") + kind;
  while (std::getline(lines, line))
    if (line == "AnnotSubtype: Text") ++texts;
  EXPECT_EQ(kinds, "");
  EXPECT_EQ(texts, 7);
  EXPECT_EQ(annots.find("AnnotSubtype: Link"), std::string::npos);
}

TEST_F(CommentFdfProgram, MailHandsTheMailProgramTheFdf) {
  const Result r = Probe("--test-modules answer 'Probe Module' 1 open comments.pdf command " +
                         Item("CommentsMail") + " shell");
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  int mails = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("mail ", 0) != 0) continue;
    ++mails;
    EXPECT_NE(line.find(" attach /"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 13), "/comments.FDF") << line;
  }
  EXPECT_EQ(mails, 1) << r.out;
}

}  // namespace
}  // namespace comment_fdf_program_test
