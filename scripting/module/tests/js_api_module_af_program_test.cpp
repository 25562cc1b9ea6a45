// The AF functions of field scripts in the whole reader, through the
// uiprobe harness built beside this test: typing into a form made with
// python3-pikepdf whose fields format, refuse, calculate and validate with
// the AF calls, the messages those calls show, and the values and page
// text of the copy saved over the opened file (qpdf and pdftotext).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scripting/module/tests/probe_folder_test.h"

namespace js_module_af_program_test {
namespace {

namespace fs = std::filesystem;

// Prints "price=..|qty=..|total=..|date=..|percent=.." from the fields.
constexpr char kValuesScript[] =
    "var n = [\"price\", \"qty\", \"total\", \"date\", \"percent\"], s = [];\n"
    "for (var i = 0; i < n.length; ++i) s.push(n[i] + \"=\" + this.getField(n[i]).value);\n"
    "console.println(s.join(\"|\"));\n";

// The messages of the AF calls, as the reader shows them.
constexpr char kTooLong[] = "The value you are trying to input is too long.";
constexpr char kInvalid[] = "The input value is invalid.";
constexpr char kBadDate[] = "The input string can't be parsed to a valid Date and time.";
constexpr char kRange[] =
    "Invalid value: must be greater or equal to 0 and less than or equal to 100.";

using Result = module_test::ProbeResult;
using module_test::ReadFile;

bool Has(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class AfProgram : public module_test::ProbeFolderTest {
 protected:
  void SetUp() override {
    MakeProbeFolder("js_module_af_program");
    if (IsSkipped() || HasFatalFailure()) return;
    if (!module_test::HavePikepdf()) GTEST_SKIP() << "python3-pikepdf missing";
    std::ofstream(dir_ / "values.js") << kValuesScript;
    const fs::path script =
        fs::path(PAGORY_SOURCE_DIR) / "scripting/module/tests/data/make_af_form.py";
    ASSERT_EQ(
        std::system((PAGORY_PYTHON " '" + script.string() + "' '" + dir_.string() + "'").c_str()),
        0);
    ASSERT_TRUE(fs::exists(dir_ / "af.pdf"));
    // Main-window points of each field's middle and of empty page space.
    const Result r = Probe(
        "open af.pdf pagepoint 1 60 352 pagepoint 1 60 312 pagepoint 1 60 272 "
        "pagepoint 1 60 232 pagepoint 1 60 192 pagepoint 1 60 100 quit");
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string* slots[] = {&price_, &qty_, &total_, &date_, &percent_, &empty_};
    size_t next = 0;
    for (std::string line; std::getline(lines, line) && next < std::size(slots);)
      if (line.rfind("point 1: ", 0) == 0) *slots[next++] = line.substr(9);
    ASSERT_EQ(next, std::size(slots)) << r.out;
  }
  Result Probe(const std::string& args) {
    return ProbeFolderTest::Probe("--settings reader.reg " + args);
  }
  static std::string Answer(const char* message) { return "answer " + Quoted(message) + " 1 "; }
  // The output of a shell command run in the scratch folder.
  std::string Run(const std::string& command) {
    const std::string line = "cd '" + dir_.string() + "' && " + command + " >run.txt 2>&1";
    if (std::system(line.c_str()) != 0) return "<failed: " + command + ">";
    return ReadFile(dir_ / "run.txt");
  }

  std::string price_, qty_, total_, date_, percent_, empty_;
};

TEST_F(AfProgram, EachRefusalShowsItsMessage) {
  // Unanswered, the message stops the harness (exit 6) with its text: the
  // call showed it at that point and no other box came first.
  const struct {
    std::string commands;
    const char* message;
  } kCases[] = {
      {"click " + qty_ + " type 1234", kTooLong},
      {"click " + qty_ + " type 3 click " + empty_, kInvalid},
      {"click " + date_ + " type hello click " + empty_, kBadDate},
      {"click " + percent_ + " type 150 click " + empty_, kRange},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.commands);
    const Result r = Probe("open af.pdf " + c.commands + " quit");
    EXPECT_EQ(r.code, 6) << r.out << r.err;
    EXPECT_NE(r.err.find(std::string("text: ") + c.message + "\n"), std::string::npos) << r.err;
  }
}

TEST_F(AfProgram, AMaskRefusesTheCharacterPastItsLength) {
  const Result r = Probe("open af.pdf click " + qty_ + " " + Answer(kTooLong) + "type 1234 click " +
                         empty_ + " jsfile values.js command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The fourth digit refused; the three kept fill the mask, so the commit
  // stands and the empty price makes the product 0.
  EXPECT_NE(r.out.find("price=|qty=123|total=0|date=|percent=\n"), std::string::npos) << r.out;
}

TEST_F(AfProgram, TypingFormatsCalculatesAndRefusesAndTheSavedFileKeepsTheValues) {
  // A "999" mask takes only a full three-digit text at commit, so a lone
  // "3" is refused (and the field stays empty) and "003" is the quantity.
  const Result r =
      Probe("open af.pdf click " + price_ + " type 12a34.5 click " + qty_ + " " + Answer(kInvalid) +
            "type 3 click " + empty_ + " click " + qty_ + " type 003 click " + date_ + " " +
            Answer(kBadDate) + "type hello click " + empty_ + " jsfile values.js click " + date_ +
            " type 01/02/2024 click " + percent_ + " " + Answer(kRange) + "type 150 click " +
            empty_ + " jsfile values.js command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The letter refused while typing; the product of the calculation order;
  // the date that cannot be read leaves the field as it was; the value out
  // of range is not stored.
  EXPECT_NE(r.out.find("It runs successfully.\nprice=1234.5|qty=3|total=3703.5|date=|percent=\n"
                       "It runs successfully.\n"
                       "price=1234.5|qty=3|total=3703.5|date=01/02/2024|percent=\n"),
            std::string::npos)
      << r.out;

  if (Has("qpdf")) {
    // "T=V" per field of the saved file, from qpdf's JSON (version 2
    // prefixes strings with "u:"; version 1 does not).
    const std::string fields =
        Run("qpdf --json af.pdf | " PAGORY_PYTHON
            " -c \"import json, sys\n"
            "j = json.load(sys.stdin)\n"
            "objs = j['qpdf'][1] if 'qpdf' in j else j['objects']\n"
            "def s(v): return v[2:] if isinstance(v, str) and v[:2] in ('u:', 'b:') else v\n"
            "rows = []\n"
            "for o in objs.values():\n"
            "  d = o.get('value', o) if isinstance(o, dict) else None\n"
            "  if isinstance(d, dict) and '/T' in d: rows.append(s(d['/T']) + '=' + s(d.get('/V', "
            "'')))\n"
            "print('\\n'.join(sorted(rows)))\"");
    EXPECT_EQ(fields, "date=01/02/2024\npercent=\nprice=1234.5\nqty=003\ntotal=3703.5\n");
  }
  if (Has("pdftotext")) {
    const std::string text = Run("pdftotext af.pdf -");
    EXPECT_NE(text.find("$1,234.50"), std::string::npos) << text;
    EXPECT_NE(text.find("$3,703.50"), std::string::npos) << text;
    EXPECT_NE(text.find("Jan 2, 2024"), std::string::npos) << text;
    EXPECT_EQ(text.find("150"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace js_module_af_program_test
