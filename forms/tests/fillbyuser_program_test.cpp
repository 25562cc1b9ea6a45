// Filling forms in the whole reader as a user does, through the uiprobe
// harness built beside this test, on forms made with python3-pikepdf (and
// qpdf's appearance streams): a click at a point read from pagepoint lands
// in a small field; a visit to a field without typing keeps its value as
// stored and leaves the document unchanged; Tab walks the fields in
// "Annots" order and Shift+Tab back; Tab from the only field of a page
// commits it; and every kind of field takes clicks with and without
// appearance streams. The copies saved over the opened files are read back
// with pikepdf.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/tests/program_test_harness.h"

namespace fillbyuser_program_test {
namespace {

namespace fs = std::filesystem;

using forms_program::ReadFile;
using forms_program::Result;

// Safe reading off, so that the documents' scripts run.
constexpr char kScriptsOn[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";

// The middles of the fields of visit.pdf (from the top: long, comb, rich,
// cr, lf, tabbed, single, zip and the editable combo box).
constexpr double kVisitRows[] = {710, 670, 630, 590, 550, 510, 470, 430, 390};

class FillByUserProgram : public forms_program::ProgramTest {
 protected:
  void SetUp() override {
    StartProgram("fillbyuser_program");
    if (IsSkipped() || HasFatalFailure()) return;
    std::ofstream(dir_ / "on.reg") << kScriptsOn;
    ASSERT_TRUE(MakeDocuments());
  }
  bool MakeDocuments() {
    return RunDocumentScript("make_visit_program_docs.py") && fs::exists(dir_ / "visit.pdf");
  }
  Result Probe(const std::string& args) { return ProgramTest::Probe("on.reg", args); }
  // The main-window points ("X Y") of page points of page 1 at 100 %.
  std::vector<std::string> Points(const std::string& file,
                                  const std::vector<std::pair<double, double>>& at, int page = 1) {
    std::string commands = "open " + file + " zoom 100";
    if (page != 1) commands += " page " + std::to_string(page);
    for (const auto& [x, y] : at)
      commands +=
          " pagepoint " + std::to_string(page) + " " + std::to_string(x) + " " + std::to_string(y);
    const Result r = Probe(commands + " quit");
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> points;
    std::istringstream lines(r.out);
    const std::string head = "point " + std::to_string(page) + ": ";
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(head, 0) == 0) points.push_back(line.substr(head.size()));
    EXPECT_EQ(points.size(), at.size()) << r.out;
    points.resize(at.size());
    return points;
  }
  // pikepdf's reading of a file's fields: "NAME=V" per terminal field, V
  // as the bytes of a string or a name, then "NAME.RV=..." where there is
  // one.
  std::string Fields(const std::string& file) { return Fields(std::vector<std::string>{file})[0]; }
  // The same for several files, read with one Python start.
  std::vector<std::string> Fields(const std::vector<std::string>& files) {
    std::string names;
    for (const std::string& file : files) names += "'" + file + "', ";
    const std::string all =
        Pikepdf(files[0],
                "def text(v): return repr(bytes(v)) if isinstance(v, pikepdf.String) else str(v)\n"
                "for name in [" +
                    names +
                    "]:\n"
                    "  p = pikepdf.open(name)\n"
                    "  for f in p.Root.AcroForm.Fields:\n"
                    "    print(str(f.T) + '=' + text(f.get('/V')))\n"
                    "    if '/RV' in f: print(str(f.T) + '.RV=' + text(f.RV))\n"
                    "  print('--- end of ' + name)",
                "fields.txt");
    std::vector<std::string> out;
    size_t at = 0;
    for (const std::string& file : files) {
      const std::string end = "--- end of " + file + "\n";
      const size_t found = all.find(end, at);
      out.push_back(found == std::string::npos ? all : all.substr(at, found - at));
      at = found == std::string::npos ? all.size() : found + end.size();
    }
    return out;
  }
  // The "T" of page 1's annotations in "Annots" order, blank-separated.
  std::string AnnotsOrder(const std::string& file) {
    return Pikepdf(file, "print(' '.join(str(a.T) for a in p.pages[0].Annots), end='')",
                   "order.txt");
  }
  void Copy(const std::string& from, const std::string& to) {
    fs::copy_file(dir_ / from, dir_ / to, fs::copy_options::overwrite_existing);
  }
  bool Exists(const std::string& file) const { return fs::exists(dir_ / file); }
};

TEST_F(FillByUserProgram, AClickAtAPagePointLandsInAFieldFourteenPointsHigh) {
  // Letter at 100 %, under the form message bar: 14 points are under 19
  // pixels, less than the caption's height the old client points missed by.
  const std::vector<std::string> at = Points("small.pdf", {{300, 607}});
  const Result r = Probe("open small.pdf zoom 100 tree click " + at[0] +
                         " type hello key tab command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  bool bar_shown = false;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    // The form message bar: the document frame's untitled control bar.
    if (line.rfind("      ", 0) == 0 &&
        line.find("\"\" class \"FwControlBar\" id ") != std::string::npos &&
        line.find(" visible") != std::string::npos)
      bar_shown = true;
  EXPECT_TRUE(bar_shown) << r.out;
  EXPECT_EQ(Fields("small.pdf"), "tiny=b'hello'\n");
}

TEST_F(FillByUserProgram, AVisitWithoutTypingKeepsEveryValueAndLeavesTheDocumentUnchanged) {
  for (const char* file : {"visit.pdf", "visit_need.pdf", "visit_ap.pdf"}) {
    SCOPED_TRACE(file);
    if (!Exists(file)) {
      std::printf("%s skipped: qpdf makes its appearance streams\n", file);
      continue;
    }
    std::vector<std::pair<double, double>> rows;
    for (double y : kVisitRows) rows.push_back({250, y});
    rows.push_back({500, 200});
    const std::vector<std::string> at = Points(file, rows);
    const std::string blank = at.back();
    std::string clicks;
    for (size_t i = 0; i + 1 < at.size(); ++i) clicks += " click " + at[i] + " click " + blank;
    std::string tabs = " click " + at[0];
    for (size_t i = 0; i + 1 < at.size(); ++i) tabs += " key tab";
    tabs += " key shift+tab key shift+tab click " + blank;
    // Each visit saves a copy of its own; the stored values and both saves
    // are read with one Python start.
    const std::string visits[] = {clicks, tabs};
    const std::vector<std::string> works = {"work_clicks.pdf", "work_tabs.pdf"};
    for (size_t i = 0; i < works.size(); ++i) {
      SCOPED_TRACE(visits[i]);
      // No change: closing asks nothing (an unanswered question ends the
      // run with 6), and a save keeps every value byte for byte.
      Copy(file, works[i]);
      Result r = Probe("open " + works[i] + " zoom 100" + visits[i] + " quit");
      EXPECT_EQ(r.code, 0) << r.err;
      r = Probe("open " + works[i] + " zoom 100" + visits[i] + " command 57603 quit");
      ASSERT_EQ(r.code, 0) << r.err;
    }
    const std::vector<std::string> read = Fields({file, works[0], works[1]});
    const std::string& stored = read[0];
    ASSERT_NE(stored.find("rich.RV=b'<b>Total due</b>'"), std::string::npos) << stored;
    for (size_t i = 0; i < works.size(); ++i) EXPECT_EQ(read[i + 1], stored) << visits[i];
  }
}

TEST_F(FillByUserProgram, AScriptSetValueLongerThanMaxLenSurvivesAVisit) {
  const std::vector<std::string> at = Points("visit.pdf", {{250, 430}, {500, 200}});
  const Result r = Probe(
      "open visit.pdf zoom 100 js 'this.getField(\"zip\").value = "
      "\"12345-6789\"' click " +
      at[0] + " click " + at[1] +
      " js 'console.println(\"zip=\" + this.getField(\"zip\").value)' "
      "command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("zip=12345-6789\n"), std::string::npos) << r.out;
  EXPECT_NE(Fields("visit.pdf").find("zip=b'12345-6789'\n"), std::string::npos);
}

TEST_F(FillByUserProgram, WhatTheUserTypesIsStoredWithinTheFieldsLimits) {
  // long holds "abcdef" and shows "abc", comb "1234567" in five cells: full,
  // each takes nothing more until its text is replaced, and then only as
  // many characters as it holds.
  const std::vector<std::string> at = Points("visit.pdf", {{250, 710}, {250, 670}, {500, 200}});
  const Result r =
      Probe("open visit.pdf zoom 100 click " + at[0] + " type x key ctrl+a type wxyz" + " click " +
            at[1] + " type 0 key ctrl+a type 9876543 click " + at[2] + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string saved = Fields("visit.pdf");
  EXPECT_NE(saved.find("long=b'wxy'\ncomb=b'98765'\n"), std::string::npos) << saved;
}

TEST_F(FillByUserProgram, TabWalksTheFieldsInAnnotsOrderAndShiftTabBack) {
  // "Annots" lists f3 f1 f5 f2 f4; Tab into a field selects its text, so
  // each typed digit is the field's whole value.
  // The middles of f3 and f4.
  const std::vector<std::string> at = Points("tabs.pdf", {{250, 630}, {250, 590}});
  Copy("tabs.pdf", "forward.pdf");
  Result r = Probe("open forward.pdf zoom 100 click " + at[0] +
                   " type 1 key tab type 2 key tab type 3 key tab type 4 key tab type 5 key tab "
                   "command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Fields("forward.pdf"), "f1=b'2'\nf2=b'4'\nf3=b'1'\nf4=b'5'\nf5=b'3'\n");
  Copy("tabs.pdf", "back.pdf");
  r = Probe("open back.pdf zoom 100 click " + at[1] +
            " type a key shift+tab type b key shift+tab type c key shift+tab type d key "
            "shift+tab type e key shift+tab command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Fields("back.pdf"), "f1=b'd'\nf2=b'b'\nf3=b'e'\nf4=b'a'\nf5=b'c'\n");
}

TEST_F(FillByUserProgram, SavesKeepTheFieldsInAnnotsOrderSoTabStillWalksForward) {
  const std::vector<std::string> at = Points("tabs.pdf", {{250, 630}});
  const std::string order = AnnotsOrder("tabs.pdf");
  ASSERT_EQ(order, "f3 f1 f5 f2 f4");
  Copy("tabs.pdf", "twice.pdf");
  // Each save writes the page's widgets back; the second open then tabs
  // from f3 to f1, as in the first.
  for (const char* typed : {"1", "2"}) {
    SCOPED_TRACE(typed);
    const Result r = Probe("open twice.pdf zoom 100 click " + at[0] + " key tab type " + typed +
                           " command 57603 quit");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(AnnotsOrder("twice.pdf"), order);
    EXPECT_NE(Fields("twice.pdf").find(std::string("f1=b'") + typed + "'\n"), std::string::npos)
        << Fields("twice.pdf");
  }
}

TEST_F(FillByUserProgram, TabFromTheOnlyFieldOfAPageCommitsIt) {
  // The only field of the document: Tab validates and stores the value,
  // and the focus comes back with the text selected.
  const std::vector<std::string> only = Points("single.pdf", {{200, 710}});
  Result r = Probe("open single.pdf zoom 100 click " + only[0] +
                   " type hi key tab type jo key tab js 'console.println(log.join(\",\"))' "
                   "command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("V|hi,V|jo\n"), std::string::npos) << r.out;
  EXPECT_EQ(Fields("single.pdf"), "only=b'jo'\n");
  // Two pages of one field each: Tab on the last page goes to the first
  // field of the document, committing on the way.
  const std::vector<std::string> second = Points("single2.pdf", {{200, 710}}, 2);
  r = Probe("open single2.pdf zoom 100 page 2 click " + second[0] +
            " type b key tab type a key tab js 'console.println(log.join(\",\"))' "
            "command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("V|b,V|a\n"), std::string::npos) << r.out;
  EXPECT_EQ(Fields("single2.pdf"), "p1=b'a'\np2=b'b'\n");
}

TEST_F(FillByUserProgram, EveryKindOfFieldTakesClicksWithAndWithoutAppearances) {
  for (const char* file : {"kinds.pdf", "kinds_ap.pdf"}) {
    SCOPED_TRACE(file);
    if (!Exists(file)) {
      std::printf("%s skipped: qpdf makes its appearance streams\n", file);
      continue;
    }
    // name, city, size, dog (the list's second row), agree, black, empty.
    const std::vector<std::string> at = Points(
        file, {{250, 710}, {200, 660}, {200, 610}, {200, 552}, {110, 510}, {170, 460}, {500, 200}});
    const Result r =
        Probe("open " + std::string(file) + " zoom 100 click " + at[0] + " type Ann click " +
              at[1] + " type Oslo click " + at[2] + " key down click " + at[6] + " click " + at[3] +
              " click " + at[4] + " click " + at[5] + " click " + at[6] + " command 57603 quit");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string black = std::string(file) == "kinds.pdf" ? "/1" : "/black";
    EXPECT_EQ(Fields(file),
              "name=b'Ann'\ncity=b'Oslo'\nsize=b'S'\npet=b'dog'\nagree=/Yes\ntea=" + black + "\n");
  }
}

}  // namespace
}  // namespace fillbyuser_program_test
