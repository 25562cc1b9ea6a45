// Scripts of a form reach the element classes through the installed
// bindings, checked from outside through xfaprobe run on a fixture with one
// of each kind of member; the expectations are typed from the classes'
// member descriptions.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfa_bindings_elements_test {

using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;

const std::string kForm = kData + "/element_classes.xdp";

// Runs the FormCalc text against the fixture; the probe's output.
ProbeRun RunScript(const std::string& text, const std::string& extra = "") {
  const std::string script = ::testing::TempDir() + "xfa_bindings_elements.fc";
  {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out << text;
  }
  return Probe("run --script " + script + " " + extra + " " + kForm);
}

struct Case {
  const char* script;
  const char* expected;
};

void RunCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const ProbeRun run = RunScript(c->script);
    ASSERT_EQ(0, run.status) << c->script;
    EXPECT_NE(std::string::npos, run.out.find(std::string(c->expected) + "\n")) << c->script << "\n"
                                                                                << run.out;
  }
}

// The attribute kind by attribute type, on element and text-node classes:
// enumerations take only their own names, booleans and integers arrive as
// text, measurements print with their unit, a form node reads its
// template's value until it sets its own, the empty text included.
TEST(BindingElementsTest, AttributePropertiesReadAndWriteByTheAttributesType) {
  const Case cases[] = {
      {"form1.t.id = \"abc\"\nform1.t.id", "result: abc"},
      {"form1.t.access", "result: protected"},
      {"form1.t.access = \"bogus\"\nform1.t.access", "result: protected"},
      {"form1.t.access = \"\"\nform1.t.access", "result: protected"},
      {"form1.t.access = \"readOnly\"\nform1.t.access", "result: readOnly"},
      {"form1.t.assist.speak.priority", "result: toolTip"},
      {"form1.t.assist.speak.priority = \"bogus\"\nform1.t.assist.speak.priority",
       "result: toolTip"},
      {"form1.t.assist.speak.disable", "result: 0"},
      {"form1.t.assist.speak.disable = \"1\"\nform1.t.assist.speak.disable", "result: 1"},
      {"form1.t.colSpan = 2.5\nform1.t.colSpan", "result: 3"},
      {"form1.t.colSpan = -2.5\nform1.t.colSpan", "result: -3"},
      {"form1.t.border.edge.thickness", "result: 0.999000pt"},
      {"form1.t.rotate", "result: 0.000000"},
      {"form1.t.caption.placement", "result: left"},
      {"form1.t.value.text.maxChars", "result: 3"},
      {"form1.t.locale", "result: en_US"},
      {"form1.t.locale = \"\"\nform1.t.locale", "result: "},
      {"form1.t.locale = \"\"\nxfa.template.form1.t.locale", "result: en_US"},
      // Names the element does not carry read empty and drop writes.
      {"form1.t.hAlign = \"left\"\nform1.t.hAlign", "result: "},
      {"form1.t.selectedIndex = 4\nform1.t.selectedIndex", "result: 0"},
      {"form1.row.instanceIndex = 3\nform1.row.instanceIndex", "result: 0"},
      {"form1.ss.instanceIndex", "result: 0"},
      {"form1.i.ui.textEdit.comb.numberOfCells", "result: 0"},
      {"form1.i.ui.textEdit.comb.numberOfCells = 5\nform1.i.ui.textEdit.comb.numberOfCells",
       "result: 5"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The content kinds: text as stored, integers truncated and written as
// "%d", booleans true unless "0", decimals through the unitless
// measurement; a text node's "value" keeps every type as its text; read
// only content and attributes refuse writes with the joined texts.
TEST(BindingElementsTest, ContentPropertiesFollowTheirElementsKind) {
  const Case cases[] = {
      {"form1.t.value.text.value", "result: abc"},
      {"form1.t.value.text.value = null\nform1.t.value.text.value", "result: "},
      {"form1.i.value.integer.value", "result: 12"},
      {"form1.i.value.integer.value = 3.7\nform1.i.value.integer.value", "result: 3"},
      {"form1.i.value.integer.value = -3.7\nform1.i.value.integer.value", "result: -3"},
      {"form1.b.value.boolean.value", "result: false"},
      {"form1.n.value.decimal.value", "result: 42"},
      {"form1.n.value.decimal + 0", "result: 41.999001994845"},
      {"form1.t.assist.speak.value", "result: Say"},
      {"form1.t.assist.speak.value = 12\nform1.t.assist.speak.value", "result: 12"},
      {"form1.pic.value.image.value = \"x\"", "error image.value : Unable to set valuevalue!"},
      {"form1.pic.value.image.value", "result: "},
      {"form1.d.rawValue", "result: Hello"},
      {"form1.g.rawValue = 5\nform1.g.rawValue", "result: 5"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The container table, the field's own rules and the objects it reaches,
// the instance manager, the layout and the host.
TEST(BindingElementsTest, FieldsSubformsAndThePseudoModelsAnswerAsTheirClassesSay) {
  const Case cases[] = {
      {"form1.t.isContainer", "result: true"},
      {"form1.d.isContainer", "result: true"},
      {"form1.row.isContainer", "result: true"},
      {"form1.pageSet.isContainer", "result: true"},
      {"form1.pageSet.Page1.isContainer", "result: true"},
      {"form1.pageSet.Page1.#contentArea.isContainer", "result: true"},
      {"form1.variables.isContainer", "result: true"},
      {"form1.ss.isContainer", "result: true"},
      {"form1.ar.isContainer", "result: true"},
      {"form1.g.isContainer", "result: false"},
      {"form1.t.ui.isContainer", "result: false"},
      {"form1.t.border.fill.oneOfChild.className", "result: solid"},
      {"form1.t.caption.getElement(\"font\").className", "result: font"},
      {"form1.e.rawValue", "result: "},
      {"form1.t.rawValue = \"zz\"\nform1.t.rawValue", "result: zz"},
      {"form1.t.presence = \"Hidden\"", "error field.presence : Invalid enumerated value: Hidden"},
      {"form1.t.presence = \"\"", "error field.presence : Invalid enumerated value: "},
      {"form1.t.presence = \"inactive\"\nform1.t.presence", "result: inactive"},
      {"form1.t.mandatory", "result: disabled"},
      {"form1.t.mandatory = \"visible\"\nform1.t.mandatory", "result: visible"},
      {"form1.t.mandatory = \"\"\nform1.t.mandatory", "result: disabled"},
      {"form1.t.mandatory = \"bogus\"", "error field.mandatory : Invalid enumerated value: bogus"},
      {"form1.e.mandatoryMessage", "result: "},
      {"form1.g.r1.parentSubform.name", "result: form1"},
      {"form1.t.borderWidth", "result: 0.999000pt"},
      // One inch is 72 points on the edge; it was stored as 71.928pt.
      {"form1.t.borderWidth = \"1in\"\nform1.t.border.edge.thickness", "result: 72.000000pt"},
      {"form1.t.borderWidth = \"=2.5mm\"\nform1.t.border.edge.thickness", "result: 7.087000pt"},
      {"form1.t.borderColor = \"10, 20,30,40\"\nform1.t.borderColor", "result: 10,20,30"},
      {"form1.t.className = 1", "error object.className : Unable to set className value!"},
      {"form1.row.instanceManager.count", "result: 2"},
      {"form1.row.instanceManager.count = 3\nform1.row.instanceManager.count", "result: 3"},
      {"form1.row.instanceManager.max = 5\nform1.row.instanceManager.max", "result: 5"},
      {"form1.row.instanceManager.name", "result: _row"},
      {"xfa.datasets.className", "result: dataModel"},
      {"xfa.layout.ready", "result: true"},
      {"xfa.layout.ready = 1", "error layoutpseudomodel.ready : Unable to set ready value!"},
      {"xfa.host.name = \"x\"\nxfa.host.name", "result: Acrobat"},
      {"xfa.host.language = \"x\"",
       "error hostpseudomodel.language : Unable to set language value!"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// An event script reads and writes the current event record; outside an
// event there is none.
TEST(BindingElementsTest, AnEventScriptReachesItsEventRecord) {
  const ProbeRun run = Probe("run " + kForm);
  ASSERT_EQ(0, run.status);
  EXPECT_NE(std::string::npos, run.out.find("form1[0].r_event[0] = |7|typed|5|t\n")) << run.out;
  const ProbeRun outside = RunScript("$event.selStart = 3");
  EXPECT_EQ(std::string::npos, outside.out.find("result: 3\n")) << outside.out;
}

}  // namespace xfa_bindings_elements_test

namespace xfa_bindings_elements_test {

// After a run the saved packets hold exactly what the script wrote, and
// the nodes its reads create: the validate element a "mandatory" read
// makes; two getElement reads of the caption's font reach one font.
TEST(BindingElementsTest, TheSavedPacketsHoldTheWrittenValues) {
  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  const std::string out = ::testing::TempDir() + "xfa_bindings_elements.xdp";
  const ProbeRun run = RunScript(
      "var first = form1.t.caption.getElement(\"font\")\n"
      "var second = form1.t.caption.getElement(\"font\")\n"
      "first.typeface = \"Arial\"\n"
      "second.weight = \"bold\"\n"
      "var solid = form1.t.border.fill.oneOfChild\n"
      "var nullTest = form1.e.mandatory\n"
      "form1.t.rawValue = \"written\"\n"
      "form1.t.assist.speak.value = 12\n"
      "form1.t.access = \"readOnly\"\n"
      "form1.i.ui.textEdit.comb.numberOfCells = 5\n",
      "--export " + out);
  ASSERT_EQ(0, run.status) << run.out;
  const ProbeRun listing = xfaprobe_test::Command(
      PAGORY_PYTHON
      " -c \"import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "name = lambda e: e.tag.split('}')[-1]\n"
      "form = [p for p in root if name(p) == 'form'][0]\n"
      "data = [e for e in root.iter() if name(e) == 'data'][0]\n"
      "fields = {f.get('name'): f for f in form.iter() if name(f) == 'field'}\n"
      "t = fields['t']\n"
      "print('access', t.get('access'))\n"
      "print('speak', [s.text for s in t.iter() if name(s) == 'speak'])\n"
      "print('fonts', [(f.get('typeface'), f.get('weight')) for c in t if name(c) == 'caption' "
      "for f in c if name(f) == 'font'])\n"
      "print('validate', len([v for v in fields['e'] if name(v) == 'validate']))\n"
      "print('comb', [c.get('numberOfCells') for c in fields['i'].iter() if name(c) == 'comb'])\n"
      "print('data', [(d.text or '') for d in data.iter() if name(d) == 't'])\n\" " +
      out);
  ASSERT_EQ(0, listing.status) << listing.out;
  EXPECT_EQ(
      "access readOnly\nspeak ['12']\nfonts [('Arial', 'bold')]\nvalidate 1\ncomb ['5']\ndata "
      "['written']\n",
      listing.out);
}

}  // namespace xfa_bindings_elements_test
