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
const std::string kCheck = PAGORY_PYTHON " " + kData + "/instances_check.py ";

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

bool HavePython() { return std::system(PAGORY_PYTHON " -c '' >/dev/null 2>&1") == 0; }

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

// A script's group value is the group's data and picks the button whose
// on value it is; a value no button has, or none, leaves every button off.
TEST(BindingInstancesTest, AGroupValueWrittenByAScriptReachesItsButtonsAndItsData) {
  if (!HavePython()) GTEST_SKIP() << "python3 is missing";
  const std::string buttons =
      "\nconcat(form1.g.r1.rawValue, \"/\", form1.g.r2.rawValue, \"/\", form1.g.r3.rawValue)";
  const struct {
    const char* write;
    const char* buttons;
    const char* data;
  } cases[] = {
      {"form1.g.rawValue = 3", "result: //3", "[3]"},
      {"form1.g = 1", "result: 1//", "[1]"},
      {"form1.g.rawValue = 7", "result: //", "[7]"},
      {"form1.g.rawValue = null", "result: //", "[]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.buttons, Answer(RunScript(c.write + buttons))) << c.write;
    EXPECT_EQ(c.data, Exported(c.write, "data g")) << c.write;
  }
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

// A row's delete button pressed on a drawn page: the rows after it move up
// and are drawn where a form laid out with the remaining rows draws them,
// texts and all, not only their rectangles.
TEST(BindingInstancesTest, RowsAfterARemovedRowMoveUpOnTheDrawnPage) {
  if (!HavePython()) GTEST_SKIP() << "python3 is missing";
  const std::string dir = ::testing::TempDir();
  const std::string click = dir + "xfa_bindings_instances_click.txt";
  {
    std::ofstream out(click, std::ios::binary | std::ios::trunc);
    out << "click del\n";
  }
  const std::string pressed = dir + "xfa_bindings_instances_pressed.png";
  const std::string fresh = dir + "xfa_bindings_instances_fresh.png";
  const std::string left = dir + "xfa_bindings_instances_left.xdp";
  ASSERT_EQ(0,
            Probe("render --form-scripts --script " + click + " " + kRows + " " + pressed).status);
  ASSERT_EQ(0, RunScript("_row.removeInstance(0)", "--export " + left).status);
  EXPECT_EQ("Q R\n", Command(kCheck + "rows " + left).out);
  ASSERT_EQ(0, Probe("render " + left + " " + fresh).status);
  // The three rows' band, 18 to 83 points from the top at scale 1.
  const std::string band = Command(kCheck + "differ " + pressed + " " + fresh + " 0 0 612 90").out;
  EXPECT_EQ(0u, band.rfind("differ 0 dark ", 0)) << band;
  EXPECT_GT(std::atoi(band.c_str() + band.rfind(' ') + 1), 20) << band;
  // A run's page is drawn after the layout its script changed.
  const std::string run = dir + "xfa_bindings_instances_run.png";
  ASSERT_EQ(0, RunScript("_row.removeInstance(0)", "--png " + run).status);
  const std::string drawn = Command(kCheck + "differ " + run + " " + fresh + " 0 0 612 90").out;
  EXPECT_EQ(0u, drawn.rfind("differ 0 dark ", 0)) << drawn;
  // The input script's focus left with its row: the datasets are written.
  const std::string data = dir + "xfa_bindings_instances_pressed.xml";
  EXPECT_EQ(0, Probe("input --form-scripts " + kRows + " " + click + " " + data).status);
  for (const std::string& file : {click, pressed, fresh, left, run, data})
    std::remove(file.c_str());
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
  if (std::system(PAGORY_PYTHON " -c 'import pikepdf' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string pdf = ::testing::TempDir() + "xfa_bindings_instances.pdf";
  ASSERT_EQ(0, Command(kCheck + "wrap " + kRows + " " + pdf).status);
  EXPECT_EQ("result: 4", Answer(RunScript("_row.addInstance(1)\n_row.count", "", pdf)));
  EXPECT_EQ("result: 1", Answer(RunScript("form1.row[1].instanceIndex", "", pdf)));
  EXPECT_EQ("result: _B", Answer(RunScript("B.instanceManager.name", "", pdf)));
}

const std::string kElements = kData + "/instances_elements.xdp";

void RunElementCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const ProbeRun run = RunScript(c->script, "", kElements);
    ASSERT_EQ(0, run.status) << c->script;
    const std::string answer = Answer(run);
    EXPECT_EQ(std::string(c->expected), answer) << c->script << "\n" << run.out;
  }
}

// Each class's attribute rows read the attribute's text (a measurement
// with its unit, the schema's default where nothing is set) and write it
// back as text: no conversion, no failure, an unknown name dropped.
TEST(BindingInstancesTest, TemplateElementAttributesReadAndWriteAsText) {
  const Case cases[] = {
      {"form1.f.ui.textEdit.multiLine", "result: 1"},
      {"form1.f.ui.textEdit.vScrollPolicy", "result: auto"},
      {"form1.f.ui.textEdit.hScrollPolicy = \"off\"\nform1.f.ui.textEdit.hScrollPolicy",
       "result: off"},
      {"form1.f.ui.use = \"#u\"\nform1.f.ui.use", "result: #u"},
      {"form1.f.para.hAlign", "result: left"},
      {"form1.f.para.vAlign = \"middle\"\nform1.f.para.vAlign", "result: middle"},
      {"form1.f.para.tabStops = \"left 1in\"\nform1.f.para.tabStops", "result: left 1in"},
      {"form1.f.font.typeface = \"Courier\"\nform1.f.font.typeface", "result: Courier"},
      {"form1.f.font.posture = \"slanted\"\nform1.f.font.posture", "result: normal"},
      {"form1.f.font.posture = \"italic\"\nform1.f.font.posture", "result: italic"},
      {"form1.f.font.weight", "result: normal"},
      {"form1.f.font.size = 12\nform1.f.font.size", "result: 11.999000"},
      {"form1.f.margin.leftInset", "result: 1.999000pt"},
      {"form1.f.border.edge.thickness", "result: 0.498000pt"},
      {"form1.f.border.edge.cap = \"visible\"\nform1.f.border.edge.cap", "result: visible"},
      {"form1.f.border.edge.color.value = \"1,2,3\"\nform1.f.border.edge.color.value",
       "result: 1,2,3"},
      {"form1.f.border.edge.color.cSpace = \"SRGB\"\nform1.f.border.edge.color.cSpace",
       "result: SRGB"},
      {"form1.f.border.corner.radius", "result: 0.000000pt"},
      {"form1.f.border.corner.inverted = \"\"\nform1.f.border.corner.inverted", "result: 1"},
      {"form1.f.border.fill.presence = \"hidden\"\nform1.f.border.fill.presence", "result: hidden"},
      {"form1.f.border.hand", "result: even"},
      {"form1.f.border.fill.solid.usehref = \"x\"\nform1.f.border.fill.solid.usehref", "result: x"},
      {"form1.fr.border.fill.radial.type", "result: toEdge"},
      {"form1.fp.border.fill.pattern.type = \"diagonalLeft\"\nform1.fp.border.fill.pattern.type",
       "result: diagonalLeft"},
      {"form1.f.value.override", "result: false"},
      {"form1.f.value.override = 5\nform1.f.value.override", "result: true"},
      {"form1.f.value.override = 0\nform1.f.value.override", "result: false"},
      {"form1.f.value.relevant = \"-print\"\nform1.f.value.relevant", "result: -print"},
      {"form1.f.validate.nullTest = \"error\"\nform1.f.validate.nullTest", "result: error"},
      {"form1.f.validate.formatTest", "result: warning"},
      {"form1.f.validate.picture", "result: text{999}"},
      {"form1.f.validate.picture = null\nconcat(\"[\", form1.f.validate.picture, \"]\")",
       "result: []"},
      {"form1.f.validate.script = null\nconcat(\"[\", form1.f.validate.script, \"]\")",
       "result: []"},
      {"form1.f.validate.script = 2\nform1.f.validate.script", "result: 2"},
      {"form1.f.validate.script.runAt = \"server\"\nform1.f.validate.script.runAt",
       "result: server"},
      {"form1.f.calculate.override", "result: disabled"},
      {"form1.f.caption.placement = \"top\"\nform1.f.caption.placement", "result: top"},
      {"form1.f.caption.reserve", "result: 0.999000in"},
      {"form1.f.bind.match = \"global\"\nform1.f.bind.match", "result: global"},
      {"form1.f.resolveNode(\"#event.execute\").executeType", "result: import"},
      {"form1.f.resolveNode(\"#setProperty\").target", "result: caption.value.text"},
      {"form1.n.ui.numericEdit.hScrollPolicy", "result: off"},
      {"form1.pw.ui.passwordEdit.passwordChar = \"#\"\nform1.pw.ui.passwordEdit.passwordChar",
       "result: #"},
      {"form1.cb.ui.checkButton.shape", "result: round"},
      {"form1.cb.ui.checkButton.mark", "result: default"},
      // Booleans store false only for exactly "0".
      {"form1.cb.ui.checkButton.allowNeutral = \"\"\nform1.cb.ui.checkButton.allowNeutral",
       "result: 1"},
      {"form1.cb.ui.checkButton.allowNeutral = \"false\"\nform1.cb.ui.checkButton.allowNeutral",
       "result: 1"},
      {"form1.cb.ui.checkButton.allowNeutral = \"0\"\nform1.cb.ui.checkButton.allowNeutral",
       "result: 0"},
      {"form1.cl.ui.choiceList.open", "result: onEntry"},
      {"form1.cl.ui.choiceList.commitOn = \"exit\"\nform1.cl.ui.choiceList.commitOn",
       "result: exit"},
      {"form1.cl.resolveNode(\"#bindItems\").labelRef", "result: a"},
      {"form1.bt.ui.button.highlight", "result: push"},
      {"form1.a.value.arc.circular", "result: 1"},
      {"form1.a.value.arc.sweepAngle", "result: 89.999000"},
      {"form1.xd.value.exData", "result: hi"},
      {"form1.xd.value.exData.maxLength", "result: 10"},
      {"form1.xd.value.exData = null\nconcat(\"[\", form1.xd.value.exData, \"]\")", "result: []"},
      {"form1.ar.colSpan = 2.5\nform1.ar.colSpan", "result: 3"},
      {"form1.s.resolveNode(\"#break\").before", "result: auto"},
      {"form1.s.resolveNode(\"#breakBefore\").targetType", "result: pageArea"},
      {"form1.s.resolveNode(\"#breakAfter\").startNew", "result: 1"},
      {"form1.s.bookend.leader", "result: l"},
      {"form1.ps.relation", "result: orderedOccurrence"},
      {"form1.ps.Page1.initialNumber", "result: 1"},
      {"form1.ps.Page1.oddOrEven", "result: any"},
      {"form1.variables.lib.contentType", "result: application/x-formcalc"},
      // A script's and a picture's content: null and an object empty it.
      {"form1.f.validate.picture = form1.f.font\nconcat(\"[\", form1.f.validate.picture, \"]\")",
       "result: []"},
      {"form1.f.validate.script = form1.f.font\nconcat(\"[\", form1.f.validate.script, \"]\")",
       "result: []"},
      {"form1.f.validate.picture = 7\nform1.f.validate.picture", "result: 7"},
      // A password is a text node: its content through "value" and as the
      // object's own value; not a value class, so the object takes no
      // assignment.
      {"concat($sourceSet.src.connect.password, \"|\", $sourceSet.src.connect.password.use, \"|\", "
       "$sourceSet.src.connect.password.className)",
       "result: pw|#p|password"},
      {"$sourceSet.src.connect.password.value = \"q\"\n$sourceSet.src.connect.password",
       "result: q"},
      {"$sourceSet.src.connect.password.usehref = \"h\"\n$sourceSet.src.connect.password.usehref",
       "result: h"},
      {"$sourceSet.src.connect.password = \"q\"",
       "error connect.password PutProperty : Invalid property set operation;password"
       "doesn't have a default property"},
      // An unknown packet tag: content reaches no attribute, the attribute
      // methods answer nothing and change nothing, removeAttribute is its
      // own.
      {"form1.pk.content = \"z\"\nconcat(form1.pk.className, \"[\", form1.pk.content, \"]\")",
       "result: packet[]"},
      {"form1.pk.setAttribute(\"content\", \"b\")\nform1.pk.removeAttribute(\"content\")\n"
       "concat(HasValue(form1.pk.getAttribute(\"content\")), form1.pk.content)",
       "result: 0"},
      {"form1.pk.getAttribute(\"a\", \"b\")", "error function 'getAttribute' has not 2 parameters"},
      {"form1.f.removeAttribute(\"x\")", "error can not found 'removeAttribute' function"},
      // Names the element does not carry.
      {"form1.f.validate.script.stateless = \"1\"\nform1.f.validate.script.stateless", "result: "},
      {"form1.f.validate.picture.value = \"x\"\nform1.f.validate.picture.value", "result: "},
      {"form1.s.validationMessage = \"m\"\nform1.s.validationMessage", "result: "},
      // Data models make nodes; an area and a page set offer the container
      // methods, a border does not.
      {"xfa.datasets.createNode(\"dataValue\", \"q\").name", "result: q"},
      {"form1.f.border.getDeltas()", "error can not found 'getDeltas' function"},
      // No widget data behind the edit elements.
      {"form1.pw.ui.passwordEdit.fontColor", "error can not found container 'fontColor'"},
      {"form1.n.ui.numericEdit.borderColor", "error can not found container 'borderColor'"},
  };
  RunElementCases(std::begin(cases), std::end(cases));
}

// Written attributes land in the exported form packet; the inert ones
// leave it as it was.
TEST(BindingInstancesTest, WrittenAttributesAreSavedWithTheForm) {
  if (!HavePython()) GTEST_SKIP() << "python3 is missing";
  const std::string out = ::testing::TempDir() + "xfa_bindings_instances_elements.xdp";
  const auto exported = [&](const std::string& script, const std::string& check) {
    std::remove(out.c_str());
    const ProbeRun run = RunScript(script, "--export " + out, kElements);
    if (run.status != 0) return std::string("(xfaprobe failed)");
    std::string line = Command(kCheck + check + " " + out).out;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  };
  EXPECT_EQ("Courier", exported("form1.f.font.typeface = \"Courier\"", "attr form font typeface"));
  EXPECT_EQ("top", exported("form1.f.caption.placement = \"top\"", "attr form caption placement"));
  EXPECT_EQ("visible", exported("form1.f.border.edge.cap = \"visible\"", "attr form edge cap"));
  EXPECT_EQ("right", exported("form1.f.para.hAlign = \"right\"", "attr form para hAlign"));
  EXPECT_EQ("3", exported("form1.ar.colSpan = 2.5", "attr form area colSpan"));
  EXPECT_EQ("#", exported("form1.pw.ui.passwordEdit.passwordChar = \"#\"",
                          "attr form passwordEdit passwordChar"));
  EXPECT_EQ("0", exported("form1.cb.ui.checkButton.allowNeutral = \"0\"",
                          "attr form checkButton allowNeutral"));
  EXPECT_EQ("#z", exported("$sourceSet.src.connect.password.use = \"#z\"",
                           "attr sourceSet password use"));
  // The packet tag's "content" stays in the template alone.
  const std::string packet_write =
      "form1.pk.content = \"z\"\nform1.pk.setAttribute(\"content\", \"b\")";
  EXPECT_EQ("c", exported(packet_write, "attr template packet content"));
  EXPECT_EQ("-", exported(packet_write, "attr form packet content"));
  EXPECT_EQ("-", exported("form1.f.validate.script.stateless = \"1\"", "attr form script stateless")
                     .substr(0, 1));
  EXPECT_EQ("-",
            exported("form1.s.validationMessage = \"m\"", "attr form subform validationMessage")
                .substr(0, 1));
}

}  // namespace xfa_bindings_instances_test
