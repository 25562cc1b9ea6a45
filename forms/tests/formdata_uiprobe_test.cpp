// The form actions in the whole program: the headless reader (uiprobe with
// its test modules) opens tests/data/make_action_links.py's file, runs its
// link actions through the application's action handler, saves with the
// Save command, and qpdf and pikepdf read the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"
#include "forms/tests/formdata_test_support.h"

namespace {

using pdftest::Quote;
using pdftest::Shell;

// Tools items of the form actions test module, and the Save command.
// Their ids depend on how many items other modules made first, so they
// are read from the menu bar by name ("FormLink1" ...).
std::string kLinkCommands[5];
constexpr const char* kSave = "57603";

std::string Fdf(const std::string& city) {
  return "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ << /T (city) /V (" + city +
         ") >> ] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

class FormActionsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = std::string(PAGORY_BIN_DIR) + "/uiprobe";
    if (std::filesystem::exists(probe_) && kLinkCommands[0].empty()) {
      std::istringstream menus(
          Shell(Quote(probe_) + " --test-modules answer 'Probe Module' 1 menus"));
      for (std::string line; std::getline(menus, line);) {
        std::istringstream words(line);
        std::string name;
        std::string id;
        words >> name >> id;
        if (name.rfind("FormLink", 0) != 0 || name.size() != 9 || id.size() < 3) continue;
        const int index = name[8] - '1';
        if (index >= 0 && index < 5) kLinkCommands[index] = id.substr(1, id.size() - 2);
      }
    }
    if (!std::filesystem::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_pikepdf =
        Shell(PAGORY_PYTHON " -c 'import pikepdf' 2>&1 && echo ok") == "ok\n";
    if (!have_pikepdf) GTEST_SKIP() << "python3-pikepdf is missing";
    folder_ = dir_.Path("docs");
    std::filesystem::create_directories(folder_ + "/sub");
    std::ofstream(folder_ + "/sub/good.fdf") << Fdf("Rome");
    std::ofstream(dir_.Path("x.fdf")) << Fdf("Stolen");
    std::filesystem::create_symlink(dir_.Path("x.fdf"), folder_ + "/link.fdf");
  }
  // Makes the file with the two ImportData paths (and the submission
  // address), runs the commands and answers "name F V;city F V;" after
  // qpdf's check; "fail: ..." else.
  std::string Run(const std::string& import, const std::string& bad, const std::string& commands,
                  const std::string& url = "", const std::string& options = "") {
    int status = -1;
    Shell(PAGORY_PYTHON " " + Quote(std::string(PAGORY_TEST_DATA) + "/make_action_links.py") + " " +
              Quote(folder_) + " " + Quote(import) + " " + Quote(bad) +
              (url.empty() ? "" : " " + Quote(url)),
          &status);
    if (status != 0) return "fail: make";
    const std::string out =
        Shell("cd " + Quote(folder_) + " && timeout 120 " + Quote(probe_) + " " + options +
                  " --test-modules answer 'Probe Module' 1 open actions.pdf " + commands +
                  " command " + kSave + " quit 2>&1",
              &status);
    if (status != 0) return "fail: " + out;
    const std::string file = folder_ + "/actions.pdf";
    if (!pdftest::QpdfCheck(file)) return "fail: qpdf";
    return Shell(PAGORY_PYTHON
                 " -c \"import pikepdf,sys\np=pikepdf.open(sys.argv[1])\n"
                 "print(''.join('%s %d %s;' % (f.T, f.get('/F', 0), f.get('/V', '')) "
                 "for f in p.Root.AcroForm.Fields if f.T != 'pw'))\" " +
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

TEST_F(FormActionsProgram, SubmitPDFSendsTheSavedDocumentOnlyWhenSafeReadingIsOff) {
  const std::string log = dir_.Path("server.log");
  formdata_test::LocalServer server({"--log", log});
  ASSERT_TRUE(server.Start());
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/in";
  std::ofstream(folder_ + "/off.reg")
      << "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
  // Safe reading (the default) blocks the address with its notice; the
  // action reports the failure.
  EXPECT_EQ(
      Run("sub/good.fdf", "../x.fdf",
          std::string("answer 1478 1 answer 'Kelst Reader' 1 command ") + kLinkCommands[4], url),
      "name 37 Alice;city 4 Paris;\n");
  EXPECT_TRUE(formdata_test::Bodies(log).empty());
  // Off: after Hide changed the document and the user said Yes, the server
  // gets the document as saved, without the password's value.
  EXPECT_EQ(
      Run("sub/good.fdf", "../x.fdf",
          std::string("command ") + kLinkCommands[0] +
              " answer 'Security Warning' 6 answer 'Kelst Reader' 1 command " + kLinkCommands[4],
          url, "--settings off.reg"),
      "name 4 Alice;city 4 Paris;\n");
  const std::vector<std::string> bodies = formdata_test::Bodies(log);
  ASSERT_EQ(bodies.size(), 1u);
  const std::string sent = dir_.Path("sent.pdf");
  std::ofstream(sent, std::ios::binary) << bodies[0];
  EXPECT_TRUE(pdftest::QpdfCheck(sent));
  EXPECT_EQ(bodies[0].find("s3cret"), std::string::npos);
  EXPECT_EQ(
      Shell("qpdf --json " + Quote(sent) +
            " | python3 -c \"import json,sys\nfor v in json.load(sys.stdin)['qpdf'][1].values():"
            "\n d=v.get('value',v)\n if isinstance(d,dict) and d.get('/T')=='u:pw': "
            "print(d.get('/V','no V'))\""),
      "no V\n");
}

}  // namespace
