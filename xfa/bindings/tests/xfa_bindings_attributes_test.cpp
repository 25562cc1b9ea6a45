// Every attribute property of the content and draw groups written and read
// back by a FormCalc script, then read again from the package the run
// saved (attribute_rows.txt over attribute_classes.xdp, through xfaprobe);
// and the saved form keeping what scripts change among like siblings and in
// a draw's value element.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfa_bindings_attributes_test {

using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;

const std::string kForm = kData + "/attribute_classes.xdp";

struct Row {
  std::string cls, property, path, before, written, read;
  bool kept = true;
};

std::vector<Row> Rows() {
  std::ifstream in(kData + "/attribute_rows.txt");
  std::vector<Row> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Row row;
    std::string kept;
    words >> row.cls >> row.property >> row.path >> row.before >> row.written >> row.read >> kept;
    if (row.before == "\"\"") row.before.clear();
    row.kept = kept != "-";
    rows.push_back(row);
  }
  return rows;
}

// "CLASS.PROPERTY" of every attribute-kind row of a group's data file whose
// class binds an element.
std::set<std::string> AttributeRows(const std::string& group) {
  std::ifstream in(kData + "/../../data/" + group + ".txt");
  std::set<std::string> rows;
  std::string cls, element;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string row, name, third, kind;
    words >> row >> name >> third >> kind;
    if (row == "class") {
      cls = name;
      element = third;
    }
    if (row == "prop" && kind == "attribute" && element != "-") rows.insert(cls + "." + name);
  }
  return rows;
}

// The element each class binds, from its name ("XFA_SOMRecordSet" binds
// "recordSet").
std::string ElementOf(const std::string& cls) {
  std::string element = cls.substr(7);
  element[0] = static_cast<char>(element[0] - 'A' + 'a');
  return element;
}

std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return path;
}

// Script lines adding every row's class name and property to out, "|"
// before each.
std::string ReadAll(const std::vector<Row>& rows) {
  std::string script;
  for (const Row& row : rows)
    script += "out = concat(out, \"|\", " + row.path + ".className, \"=\", " + row.path + "." +
              row.property + ")\n";
  return script;
}

std::vector<std::string> ResultFields(const ProbeRun& run) {
  std::vector<std::string> fields;
  const size_t at = run.out.find("result: |");
  if (at == std::string::npos) return fields;
  const std::string text = run.out.substr(at + 9, run.out.find('\n', at) - at - 9);
  std::string field;
  for (std::istringstream parts(text); std::getline(parts, field, '|');) fields.push_back(field);
  return fields;
}

// Each row's element is in the fixture and each property has a row; the
// classes no element maps to are the only ones without.
TEST(BindingAttributesTest, EveryAttributePropertyOfBothGroupsHasARow) {
  std::set<std::string> expected = AttributeRows("content");
  for (const std::string& row : AttributeRows("draw")) expected.insert(row);
  std::set<std::string> listed;
  for (const Row& row : Rows()) EXPECT_TRUE(listed.insert(row.cls + "." + row.property).second);
  EXPECT_EQ(expected, listed);
  EXPECT_EQ(293u, listed.size());
}

// Each property reads its default or the fixture's value, then the written
// value; the saved package holds it (read with Python) and reading the
// package again gives it back.
TEST(BindingAttributesTest, WrittenAttributesReadBackAndSurviveTheSavedPackage) {
  const std::vector<Row> rows = Rows();
  ASSERT_FALSE(rows.empty());
  std::string writes;
  for (const Row& row : rows)
    writes += row.path + "." + row.property + " = \"" + row.written + "\"\n";
  const std::string saved = ::testing::TempDir() + "xfa_bindings_attributes.xdp";
  const ProbeRun run =
      Probe("run --script " +
            WriteScript("xfa_bindings_attributes_w.fc",
                        "var out = \"\"\n" + ReadAll(rows) + writes + ReadAll(rows) + "out\n") +
            " --export " + saved + " " + kForm);
  ASSERT_EQ(0, run.status) << run.out;
  const ProbeRun reopened = Probe(
      "run --script " +
      WriteScript("xfa_bindings_attributes_r.fc", "var out = \"\"\n" + ReadAll(rows) + "out\n") +
      " " + saved);
  ASSERT_EQ(0, reopened.status) << reopened.out;
  const std::vector<std::string> now = ResultFields(run);
  const std::vector<std::string> later = ResultFields(reopened);
  ASSERT_EQ(2 * rows.size(), now.size()) << run.out;
  ASSERT_EQ(rows.size(), later.size()) << reopened.out;
  std::string kept;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const std::string element = ElementOf(row.cls);
    EXPECT_EQ(element + "=" + row.before, now[i]) << row.cls << "." << row.property << " before";
    EXPECT_EQ(element + "=" + row.read, now[rows.size() + i]) << row.cls << "." << row.property;
    if (row.kept) {
      EXPECT_EQ(element + "=" + row.read, later[i])
          << row.cls << "." << row.property << " reopened";
      kept += element + " " + row.property + " " + row.read + "\n";
    }
  }

  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  // Every kept value is an attribute of an element of its class in the
  // saved package.
  const std::string listing = PAGORY_PYTHON
      " -c \"import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "found = set((e.tag.split('}')[-1], a, v) for e in root.iter() for a, v in "
      "e.attrib.items())\n"
      "for line in open(sys.argv[2]):\n"
      "  if tuple(line.split()) not in found: print('missing', line.strip())\n\" ";
  const std::string wanted = WriteScript("xfa_bindings_attributes_kept.txt", kept);
  const ProbeRun missing = xfaprobe_test::Command(listing + saved + " " + wanted);
  ASSERT_EQ(0, missing.status);
  EXPECT_EQ("", missing.out);
}

ProbeRun RunOn(const std::string& form, const std::string& script, const std::string& extra = "") {
  return Probe("run --script " + WriteScript("xfa_bindings_attributes.fc", script) + " " + extra +
               " " + form);
}

// A script's change to one of several like siblings (edges of a border,
// events of a field, fields of one name) stays on that sibling when the
// form is saved and opened again; the unchanged ones keep their template
// values.
TEST(BindingAttributesTest, ChangesToLikeSiblingsStayOnTheirOwnSibling) {
  const std::string saved = ::testing::TempDir() + "xfa_bindings_siblings.xdp";
  const ProbeRun run = RunOn(kForm,
                             "$form.form1.box4.border.edge[2].presence = \"hidden\"\n"
                             "$form.form1.twin[1].presence = \"invisible\"\n"
                             "$form.form1.f.#event[1].activity = \"enter\"\n"
                             "$form.form1.f.#event[1].signData.manifest.action = \"exclude\"",
                             "--export " + saved);
  ASSERT_EQ(0, run.status) << run.out;
  const struct {
    const char* script;
    const char* expected;
  } cases[] = {
      {"concat($form.form1.box4.border.edge[0].presence, $form.form1.box4.border.edge[1].presence, "
       "$form.form1.box4.border.edge[2].presence, $form.form1.box4.border.edge[3].presence)",
       "visiblevisiblehiddenvisible"},
      {"concat($form.form1.twin[0].presence, \"|\", $form.form1.twin[1].presence)",
       "visible|invisible"},
      {"concat($form.form1.f.#event[0].activity, \"|\", $form.form1.f.#event[1].activity, \"|\", "
       "$form.form1.f.#event[1].signData.manifest.action, \"|\", "
       "$form.form1.f.#event[0].resolveNodes(\"#signData[*]\").length)",
       "click|enter|exclude|0"},
  };
  for (const auto& c : cases) {
    const ProbeRun read = RunOn(saved, c.script);
    ASSERT_EQ(0, read.status) << c.script;
    EXPECT_NE(std::string::npos, read.out.find(std::string("result: ") + c.expected + "\n"))
        << c.script << "\n"
        << read.out;
  }
}

const std::string kDraws = kData + "/draw_classes.xdp";

// The text a script writes into a text draw's value element is what the
// draw shows, so the saved form keeps it; a form no script changed saves
// no value for its draws; the value element a read makes is empty and
// leaves nothing in the saved form.
TEST(BindingAttributesTest, TheSavedFormKeepsTheTextOfADrawsValueElement) {
  const std::string saved = ::testing::TempDir() + "xfa_bindings_drawvalue.xdp";
  const ProbeRun run = RunOn(kDraws,
                             "form1.TextDraw.value.text.value = \"Changed\"\n"
                             "var before = form1.NoValue.resolveNodes(\"#value[*]\").length\n"
                             "var read = form1.NoValue.rawValue\n"
                             "concat(form1.TextDraw.rawValue, \"|\", before, \"|\", "
                             "form1.NoValue.resolveNodes(\"#value[*]\").length, \"|\", "
                             "HasValue(read))",
                             "--export " + saved);
  ASSERT_EQ(0, run.status) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("result: Changed|0|1|0\n")) << run.out;
  const ProbeRun read =
      RunOn(saved,
            "concat(form1.TextDraw.rawValue, \"|\", form1.TextDraw.value.text.value, \"|\", "
            "form1.NoValue.resolveNodes(\"#value[*]\").length, \"|\", HasValue(form1.NoValue))");
  ASSERT_EQ(0, read.status) << read.out;
  // Opened again, the text is the draw's own; the template's value is left
  // as it was.
  EXPECT_NE(std::string::npos, read.out.find("result: Changed|Before|0|0\n")) << read.out;

  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  const std::string untouched = ::testing::TempDir() + "xfa_bindings_drawvalue_plain.xdp";
  ASSERT_EQ(0, RunOn(kDraws, "1", "--export " + untouched).status);
  const std::string listing = PAGORY_PYTHON
      " -c \"import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "name = lambda e: e.tag.split('}')[-1]\n"
      "form = [p for p in root if name(p) == 'form'][0]\n"
      "for d in form.iter():\n"
      "  if name(d) == 'draw':\n"
      "    print(d.get('name'), [(e.text or '') for e in d.iter() if name(e) == 'text'], "
      "len([e for e in d.iter() if name(e) == 'value']))\n\" ";
  const ProbeRun changed_list = xfaprobe_test::Command(listing + saved);
  ASSERT_EQ(0, changed_list.status);
  EXPECT_EQ("TextDraw ['Changed'] 1\n", changed_list.out);
  const ProbeRun plain_list = xfaprobe_test::Command(listing + untouched);
  ASSERT_EQ(0, plain_list.status);
  EXPECT_EQ("", plain_list.out);
}

}  // namespace xfa_bindings_attributes_test
