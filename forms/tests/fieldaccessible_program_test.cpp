// The form fields' accessible objects in the whole reader, through the
// uiprobe harness built beside this test: access.pdf (and an encrypted copy
// that forbids filling, made with python3-pikepdf) opened in the headless
// session, its fields asked and acted on as a screen reader does, and the
// copy saved over the opened file read back with pikepdf.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/tests/kl_read_file.h"

namespace fieldaccess_program_test {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

using kl_test::ReadFile;

// The line of the field object named name, without its location.
std::string FieldLine(const std::string& out, const std::string& name) {
  const std::string head = "field " + name + " ";
  const size_t at = out.find(head);
  if (at == std::string::npos) return "<none>";
  const std::string line = out.substr(at, out.find('\n', at) - at);
  return line.substr(0, line.find(" loc "));
}

class AccessProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!fs::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_pikepdf =
        std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") == 0;
    if (!have_pikepdf) GTEST_SKIP() << "python3-pikepdf missing";
    std::string name = (fs::temp_directory_path() / "access_program_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
    fs::copy_file(fs::path(PAGORY_TEST_DATA) / "access.pdf", dir_ / "access.pdf");
    ASSERT_EQ(Python("import pikepdf\n"
                     "p = pikepdf.open('access.pdf')\n"
                     "p.save('nofill.pdf', encryption=pikepdf.Encryption(owner='o', user='',"
                     " allow=pikepdf.Permissions(modify_form=False, modify_annotation=False,"
                     " modify_other=False)))\n"),
              "");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  Result Probe(const std::string& args) {
    const std::string command =
        "cd '" + dir_.string() + "' && '" + probe_.string() + "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out.txt"),
            ReadFile(dir_ / "err.txt")};
  }
  // Runs the script in the folder; answers what it printed.
  std::string Python(const std::string& script) {
    std::ofstream(dir_ / "script.py") << script;
    const std::string command =
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " script.py >py.txt 2>&1";
    if (std::system(command.c_str()) != 0) return "<python failed> " + ReadFile(dir_ / "py.txt");
    return ReadFile(dir_ / "py.txt");
  }

  fs::path probe_;
  fs::path dir_;
};

TEST_F(AccessProgram, FieldsAnswerRolesStatesValuesAndActionsInTheReader) {
  const Result r = Probe("open access.pdf accfields quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const char* const expected[][2] = {
      {"push", "role 43 state 0x100000 value \"\" desc \"Press me\" action 0x0 \"Click\""},
      {"chk", "role 44 state 0x100000 value \"Off\" desc \"\" action 0x0 \"Select\""},
      {"grp", "role 45 state 0x100000 value \"Off\" desc \"\" action 0x0 \"Select\""},
      {"pick", "role 46 state 0x100000 value \"b\" desc \"\" action 0x80020003 \"\""},
      {"multi", "role 33 state 0x1100000 value \"o0\" desc \"\" action 0x80020003 \"\""},
      {"txt", "role 42 state 0x100000 value \"hello\" desc \"Your name\" action 0x80020003 \"\""},
      {"pw", "role 42 state 0x20100000 value \"\" desc \"\" action 0x80020003 \"\""},
      {"ro", "role 42 state 0x40 value \"fixed\" desc \"\" action 0x80004005 \"\""},
      {"hid", "role 42 state 0x8000 value \"h\" desc \"\" action 0x80004005 \"\""},
      {"sig", "role 9 state 0x100000 value \"\" desc \"\" action 0x80020003 \"\""},
      {"parent.kid", "role 42 state 0x100000 value \"k\" desc \"\" action 0x80020003 \"\""},
  };
  for (const auto& [name, rest] : expected)
    EXPECT_EQ(FieldLine(r.out, name), std::string("field ") + name + " " + rest) << r.out;
  EXPECT_NE(r.out.find("option 2 \"Bee\" \"b\" state 0x8002\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("option 3 \"o2\" \"o2\" state 0x8002\n"), std::string::npos) << r.out;
  // The location is the widget's rectangle as the page window shows it:
  // as wide and as high as between its corners' window points.
  const Result corners = Probe("open access.pdf pagepoint 1 10 380 pagepoint 1 150 360 quit");
  ASSERT_EQ(corners.code, 0) << corners.err;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const std::string points =
      corners.out.substr(std::min(corners.out.find("point 1: "), corners.out.size()));
  ASSERT_EQ(std::sscanf(points.c_str(), "point 1: %d %d\npoint 1: %d %d", &x0, &y0, &x1, &y1), 4)
      << corners.out;
  const std::string push = r.out.substr(r.out.find("field push "));
  long left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(push.substr(push.find(" loc ")).c_str(), " loc %ld %ld %ld %ld", &left,
                        &top, &width, &height),
            4);
  EXPECT_EQ(width, x1 - x0);
  EXPECT_EQ(height, y1 - y0);
  EXPECT_EQ(left, x0);

  // Without the right to fill in forms only the push button still acts.
  const Result locked = Probe("open nofill.pdf accfields accdo push default quit");
  ASSERT_EQ(locked.code, 0) << locked.out << locked.err;
  EXPECT_EQ(FieldLine(locked.out, "push"),
            "field push role 43 state 0x100000 value \"\" desc \"Press me\" action 0x0 \"Click\"")
      << locked.out;
  EXPECT_EQ(FieldLine(locked.out, "txt"),
            "field txt role 42 state 0x1 value \"hello\" desc \"Your name\" action 0x80004005 \"\"")
      << locked.out;
  EXPECT_NE(locked.out.find("accdo: 0x80004001\n"), std::string::npos) << locked.out;
}

TEST_F(AccessProgram, ValuesSetByAClientAreSaved) {
  const Result r = Probe(
      "open access.pdf accdo chk default accdo multi select 8 2 accdo multi select 16 1 "
      "accdo pick select 2 3 accdo txt value world accdo ed value typed accdo pw value n3w "
      "accfields command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("accdo: 0x80004001\naccdo: 0x80004001\naccdo: 0x80004001\n"
                       "accdo: 0x80004001\naccdo: 0x0\naccdo: 0x0\naccdo: 0x0\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(FieldLine(r.out, "chk"),
            "field chk role 44 state 0x100010 value \"Yes\" desc \"\" action 0x0 \"Deselect\"");
  // The typed password stays out of the answers.
  EXPECT_EQ(FieldLine(r.out, "pw"),
            "field pw role 42 state 0x20100000 value \"\" desc \"\" action 0x80020003 \"\"");

  const std::string saved = Python(
      "import pikepdf\n"
      "p = pikepdf.open('access.pdf')\n"
      "for f in p.Root.AcroForm.Fields:\n"
      "  v = f.get('/V')\n"
      "  v = ','.join(str(x) for x in v) if isinstance(v, pikepdf.Array) else str(v)\n"
      "  i = ','.join(str(int(x)) for x in f.I) if '/I' in f else ''\n"
      "  print(str(f.T) + '=' + v + ' I=' + i)\n");
  EXPECT_NE(saved.find("chk=/Yes I=\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("multi="), std::string::npos) << saved;
  EXPECT_NE(saved.find(" I=1,2\n", saved.find("multi=")), std::string::npos) << saved;
  EXPECT_NE(saved.find("pick=c I=2\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("txt=world I=\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("ed=typed I=\n"), std::string::npos) << saved;
  // The reader never stores a password field's value, whoever typed it.
  EXPECT_NE(saved.find("pw=None I=\n"), std::string::npos) << saved;
}

}  // namespace
}  // namespace fieldaccess_program_test
