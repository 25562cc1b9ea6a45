// Scripts drive repeating rows, radio-button groups, subforms and data
// values through the instances and subform binding classes, checked from
// outside through xfaprobe run on a fixture of three bound rows (one to
// four allowed), and through the packets and pages it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfa_bindings_instances_test {

using xfaprobe_test::Command;
using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;

const std::string kRows = kData + "/instances_rows.xdp";
const std::string kCheck = "/usr/bin/python3 " + kData + "/instances_check.py ";

// Runs the FormCalc text on the form; xfaprobe's output.
ProbeRun RunScript(const std::string& text, const std::string& extra = "",
                   const std::string& form = kRows) {
  const std::string script = ::testing::TempDir() + "xfa_bindings_instances.fc";
  {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out << text;
  }
  return Probe("run --script " + script + " " + extra + " " + form);
}

// The script's result line ("result: ...") or its first error line.
std::string Answer(const ProbeRun& run) {
  size_t start = 0;
  while (start < run.out.size()) {
    size_t end = run.out.find('\n', start);
    if (end == std::string::npos) end = run.out.size();
    const std::string line = run.out.substr(start, end - start);
    if (line.rfind("result: ", 0) == 0 || line.rfind("error ", 0) == 0) return line;
    start = end + 1;
  }
  return "(none)";
}

struct Case {
  const char* script;
  const char* expected;  // the answer line, or its beginning
};

void RunCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const ProbeRun run = RunScript(c->script);
    ASSERT_EQ(0, run.status) << c->script;
    const std::string answer = Answer(run);
    EXPECT_EQ(0u, answer.rfind(c->expected, 0)) << c->script << "\n" << run.out;
  }
}

// Runs the script, exports the package and answers the checker's line.
std::string Exported(const std::string& script, const std::string& check) {
  const std::string out = ::testing::TempDir() + "xfa_bindings_instances_out.xdp";
  std::remove(out.c_str());
  const ProbeRun run = RunScript(script, "--export " + out);
  if (run.status != 0) return "(xfaprobe failed)";
  std::string line = Command(kCheck + check + " " + out).out;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

bool HavePython() { return std::system("/usr/bin/python3 -c '' >/dev/null 2>&1") == 0; }

const char kMax[] =
    "error InstanceManager.addInstance : The element [max] has violated its allowable number of "
    "occurrences";
const char kMin[] =
    "error InstanceManager.removeInstance : The element [min] has violated its allowable number "
    "of occurrences";

TEST(BindingInstancesTest, InstanceManagerCountsLimitsAndMethods) {
  const Case cases[] = {
      {"_row.count", "result: 3"},
      {"concat(_row.min, \"/\", _row.max)", "result: 1/4"},
      {"form1.row.instanceManager.count", "result: 3"},
      {"_row.addInstance(1)\n_row.count", "result: 4"},
      // At the maximum, at the minimum, and at count.
      {"_row.addInstance(1)\n_row.addInstance(1)", kMax},
      {"_row.setInstances(1)\n_row.removeInstance(0)", kMin},
      {"_row.removeInstance(3)",
       "error InstanceManager.removeInstance : Index value is out of "
       "bounds"},
      {"_row.setInstances(0)",
       "error InstanceManager.setInstances : The element [min] has violated"},
      {"_row.count = 0", "error instancemanager.count : The element [min] has violated"},
      // Above the maximum succeeds and ends there.
      {"_row.setInstances(5)\n_row.count", "result: 4"},
      {"_row.count = 9\n_row.count", "result: 4"},
      {"_row.count = 1\n_row.count", "result: 1"},
      // Exchanges, the others staying in place.
      {"_row.addInstance(1)\nform1.row[3].c = \"S\"\n_row.moveInstance(0, 3)\n"
       "concat(form1.row[0].c, form1.row[1].c, form1.row[2].c, form1.row[3].c)",
       "result: SQRP"},
      {"_row.addInstance(1)\nform1.row[3].c = \"S\"\n_row.moveInstance(1, 2)\n"
       "concat(form1.row[0].c, form1.row[1].c, form1.row[2].c, form1.row[3].c)",
       "result: PRQS"},
      {"_row.moveInstance(1, 3)", "error InstanceManager.moveInstance : Index value is out of"},
      // FormCalc takes every argument as an integer: "2a" is 2.
      {"_row.insertInstance(\"2\")\n"
       "concat(_row.count, \"|\", form1.row[1].c, \"|\", form1.row[2].c, \"|\", form1.row[3].c)",
       "result: 4|Q||R"},
      {"_row.insertInstance(\"2a\")\n"
       "concat(_row.count, \"|\", form1.row[0].c, \"|\", form1.row[1].c)",
       "result: 4|P|Q"},
      // The FormCalc runtime checks the count against the maximum itself.
      {"_row.addInstance(1, 2)", "error function 'addInstance' has not 2 parameters"},
      // Limits from the template's occur, then the manager's own.
      {"_row.max = 6\n_row.min = 2\nconcat(_row.min, \"/\", _row.max)", "result: 2/6"},
      {"_row.max = -1\n_row.addInstance(1)\n_row.addInstance(1)\n_row.count", "result: 5"},
      // A lowered maximum changes no instance, and the model makes none.
      {"_row.max = 2\n_row.addInstance(1)\nconcat(_row.count, \"/\", _row.max)", "result: 3/2"},
      // A minimum below 0 lets the count reach 0; the loop stops there.
      {"_row.min = -1\n_row.count = -1\n_row.count", "result: 0"},
      {"_row.removeInstance(-1)", "error InstanceManager.removeInstance : Index value is out of"},
      {"_row.moveInstance(-1, 0)\nconcat(_row.count, form1.row[0].c)", "result: 3P"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(BindingInstancesTest, InstancesComeAndGoWithTheirDataRows) {
  if (!HavePython()) GTEST_SKIP() << "python3 is missing";
  EXPECT_EQ("P Q R", Exported("_row.count", "rows"));
  EXPECT_EQ("P R", Exported("_row.removeInstance(1)", "rows"));
  EXPECT_EQ("P", Exported("_row.setInstances(1)", "rows"));
  EXPECT_EQ("P Q R S", Exported("_row.addInstance(1)\nform1.row[3].c = \"S\"", "rows"));
  // Moving relinks the instances only.
  EXPECT_EQ("P Q R", Exported("_row.moveInstance(0, 2)", "rows"));
  // Limits written land in the manager's own occur element.
  EXPECT_EQ("2", Exported("_row.min = 2", "attr form occur min").substr(0, 1));
}

TEST(BindingInstancesTest, ExclusionGroupValueEventsAndInertProperties) {
  const Case cases[] = {
      {"form1.g.rawValue", "result: 2"},
      {"form1.g", "result: 2"},
      {"form1.g.rawValue = 3\nform1.g", "result: 3"},
      {"form1.g = 1\nform1.g.rawValue", "result: 1"},
      {"form1.g.rawValue = null\nform1.g.rawValue", "result: "},
      {"form1.g.execEvent(\"click\")\nform1.out", "result: group 2"},
      {"form1.g.execEvent(\"Click\")",
       "error ExclGroup.execEvent : Invalid enumerated value:Click"},
      {"form1.g.execCalculate()\nform1.calcs", "result: 2"},
      {"form1.g.execEvent(\"calculate\")\nform1.calcs", "result: 2"},
      {"form1.g.execCalculate(1)", "error function 'execCalculate' has not 1 parameters"},
      // It never answers a member.
      {"form1.g.selectedMember(\"r1\")", "error ExclGroup.selectedMember : "},
      {"form1.g.accessKey = \"k\"\nform1.g.accessKey", "result: k"},
      {"form1.g.layout = \"lr-tb\"\nform1.g.layout", "result: lr-tb"},
      {"form1.g.colSpan = 2.5\nform1.g.colSpan", "result: 3"},
      {"form1.g.x = \"0in\"\nform1.g.x", "result: 0.000000in"},
      {"form1.g.hAlign = \"left\"\nform1.g.hAlign", "result: "},
      {"form1.g.vAlign = \"top\"\nform1.g.vAlign", "result: "},
      {"form1.g.mandatory = \"error\"\nform1.g.mandatory", "result: "},
      {"form1.g.mandatoryMessage = \"m\"\nform1.g.mandatoryMessage", "result: "},
      {"form1.g.transient = \"1\"\nform1.g.transient", "result: "},
      {"form1.g.validationMessage = \"m\"\nform1.g.validationMessage", "result: "},
      {"form1.g.borderColor", "result: 0,0,0"},
      {"form1.g.r1.ui.checkButton.shape", "result: round"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(BindingInstancesTest, SubformManagerIndexAndEvents) {
  const Case cases[] = {
      {"form1.row.instanceManager.name", "result: _row"},
      {"form1.row[2].instanceManager.name", "result: _row"},
      {"B.instanceManager.name", "result: _B"},
      {"form1.row[0].instanceManager.count", "result: 3"},
      {"form1.row[0].instanceManager == form1.row[2].instanceManager", "result: 1"},
      {"_row.addInstance(1)\nform1.row.instanceManager.count", "result: 4"},
      // A write changes nothing, the assigned variable included.
      {"var v = 7\nform1.row.instanceManager = v\nconcat(v, \"/\", _row.count)", "result: 7/3"},
      // Each row reads its own index; a write is accepted and changes
      // nothing.
      {"concat(form1.row[0].instanceIndex, form1.row[1].instanceIndex, "
       "form1.row[2].instanceIndex)",
       "result: 012"},
      {"form1.row[1].instanceIndex = 3\nform1.row[1].instanceIndex", "result: 1"},
      {"_row.moveInstance(0, 2)\nconcat(form1.row[0].c, form1.row[0].instanceIndex)", "result: R0"},
      {"B.instanceIndex", "result: 0"},
      {"form1.instanceIndex", "result: 0"},
      {"B.execEvent(\"click\")\nform1.out", "result: B clicked"},
      {"B.execEvent(\"Click\")", "error Subform.execEvent : Invalid enumerated value:Click"},
      {"B.execEvent(5)", "error Subform.execEvent : Invalid enumerated value:5"},
      {"B.execCalculate(1)", "error function 'execCalculate' has not 1 parameters"},
      {"B.execInitialize()\nB.execValidate()\nB.execCalculate()\n\"ran\"", "result: ran"},
      {"B.hAlign = \"left\"\nconcat(\"[\", B.hAlign, B.vAlign, B.validationMessage, \"]\")",
       "result: []"},
      {"form1.sb.borderColor = \"255,0,0\"\nform1.sb.borderColor", "result: 255,0,0"},
      {"form1.sb.borderColor = \"-5,3\"\nform1.sb.borderColor", "result: 5,3,0"},
      {"form1.nb.borderColor", "result: 0,0,0"},
      // The ui element keeps no widget data: the colours fail (FormCalc
      // words the empty message as a failed lookup).
      {"form1.g.r1.ui.checkButton.borderColor", "error can not found container 'borderColor'"},
      {"form1.calcs.ui.numericEdit.fontColor", "error can not found container 'fontColor'"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The delete-row idiom removes the row whose button was pressed, with its
// data, not the first row.
TEST(BindingInstancesTest, DeleteButtonOfARowRemovesThatRow) {
  if (!HavePython()) GTEST_SKIP() << "python3 is missing";
  EXPECT_EQ("P R", Exported("form1.row[1].del.execEvent(\"click\")", "rows"));
  EXPECT_EQ("P Q", Exported("form1.row[2].del.execEvent(\"click\")", "rows"));
  EXPECT_EQ("Q R", Exported("form1.row[0].del.execEvent(\"click\")", "rows"));
}

TEST(BindingInstancesTest, DataValuesReadAndWriteTheirOwnText) {
  const Case cases[] = {
      {"$data.form1.v.value", "result: x"},
      {"$data.form1.v.className", "result: dataValue"},
      {"$data.form1.v.value = null\nconcat(\"[\", $data.form1.v.value, \"]\")", "result: []"},
      {"$data.form1.v.value = 12\n$data.form1.v.value", "result: 12"},
      {"$data.form1.v.value = \"y\"\n$data.form1.v.value", "result: y"},
      // A data value carries neither attribute: reads "" and drops writes.
      {"$data.form1.v.contentType = \"text/plain\"\n$data.form1.v.contentType", "result: "},
      {"$data.form1.v.contains = \"metaData\"\n$data.form1.v.contains", "result: "},
      // Node's isNull, which a later definition put in place of its own.
      {"$data.form1.v.isNull", "result: false"},
      {"$data.form1.v.value = \"\"\n$data.form1.v.isNull", "result: true"},
      {"$data.form1.className", "result: dataGroup"},
      {"$data.form1.v.dataWindow", "error"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(BindingInstancesTest, BorderColourWrittenByAScriptDrawsRedEdges) {
  if (!HavePython()) GTEST_SKIP() << "python3 is missing";
  const std::string png = ::testing::TempDir() + "xfa_bindings_instances.png";
  std::remove(png.c_str());
  ASSERT_EQ(0, RunScript("form1.sb.borderColor = \"255,0,0\"", "--png " + png).status);
  EXPECT_GT(std::atoi(Command(kCheck + "red " + png).out.c_str()), 500);
  std::remove(png.c_str());
  ASSERT_EQ(0, RunScript("form1.sb.borderColor", "--png " + png).status);
  EXPECT_EQ(0, std::atoi(Command(kCheck + "red " + png).out.c_str()));
}

// The same scripts on the form carried by a PDF another tool wrote.
TEST(BindingInstancesTest, ScriptsRunOnTheFormInAPdf) {
  if (std::system("/usr/bin/python3 -c 'import pikepdf' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string pdf = ::testing::TempDir() + "xfa_bindings_instances.pdf";
  ASSERT_EQ(0, Command(kCheck + "wrap " + kRows + " " + pdf).status);
  EXPECT_EQ("result: 4", Answer(RunScript("_row.addInstance(1)\n_row.count", "", pdf)));
  EXPECT_EQ("result: 1", Answer(RunScript("form1.row[1].instanceIndex", "", pdf)));
  EXPECT_EQ("result: _B", Answer(RunScript("B.instanceManager.name", "", pdf)));
}

}  // namespace xfa_bindings_instances_test
