// Select All and Delete, and its undo, in the whole reader on pages
// holding a note "n", a reply "r" to it and a group member "m"
// (make_group_delete_fixtures.py): replies and members go with their
// heads, each once, and undo gives every one back where it stood.
#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "markup/comments/tests/comment_program_fixture.h"
#include "platform/testing/uiprobe_run.h"

namespace comment_group_delete_program_test {
namespace {

using uiprobe_run::Result;

class CommentGroupDeleteProgram : public CommentProgramFixture {
 protected:
  CommentGroupDeleteProgram()
      : CommentProgramFixture("comment_group_delete_program_", "make_group_delete_fixtures.py") {}
  // The page's "Annots" as "NM", "NM/RT" and ">IRT-NM" words.
  std::string Annots(const std::string& name) {
    return uiprobe_run::Shell(PAGORY_PYTHON
                              " -c \"import pikepdf\n"
                              "pdf = pikepdf.open('" +
                              (dir_ / name).string() +
                              "')\n"
                              "print(' '.join(str(a.NM) + (str(a.RT) if '/RT' in a else '') +\n"
                              "               ('>' + str(a.IRT.NM) if '/IRT' in a else '')\n"
                              "               for a in pdf.pages[0].get('/Annots', [])))\"");
  }
};

constexpr char kSelectAllDelete[] =
    " tool Annot click 300 300 key ctrl+a key delete answer 'Kelst Reader' 7";

TEST_F(CommentGroupDeleteProgram, SelectAllDeletesEachOnceAndUndoGivesThemBack) {
  struct Case {
    const char* file;
    // The page's "Annots" before the delete, and again after its undo.
    const char* annots;
  } cases[] = {
      {"reply_group.pdf", "n r>n m/Group>r\n"}, {"member_first.pdf", "n m/Group>r r>n\n"},
      {"note_group.pdf", "n r>n m/Group>n\n"},  {"reply_loop.pdf", "n r>m m/Group>r\n"},
      {"note_loop.pdf", "n>r r>n m/Group>r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(Annots(c.file), c.annots);
    const std::string undone = std::string("undone_") + c.file;
    std::filesystem::copy_file(dir_ / c.file, dir_ / undone);
    Result r = Probe(std::string("open ") + c.file + kSelectAllDelete + " command 57603 quit");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Annots(c.file), "\n");
    r = Probe("open " + undone + kSelectAllDelete + " key ctrl+z command 57603 quit");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Annots(undone), c.annots);
  }
}

}  // namespace
}  // namespace comment_group_delete_program_test
