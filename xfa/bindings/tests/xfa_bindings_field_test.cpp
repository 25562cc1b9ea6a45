// The field, layout, event and host classes from outside, through xfaprobe
// run on field_group.xdp with the probe's recording hosts: the field's
// values, messages and item methods, the layout's lengths in every unit
// against single-precision values Python computes, the event record's
// members and target in event scripts, and the host's texts and switches.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfa_bindings_field_test {

using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;

const std::string kForm = kData + "/field_group.xdp";

ProbeRun RunScript(const std::string& text, const std::string& extra = "") {
  const std::string script = ::testing::TempDir() + "xfa_bindings_field.fc";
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

// Values, messages, mandatory and presence rules and the parent subform.
TEST(BindingFieldTest, TheFieldsOwnPropertiesFollowTheirRules) {
  const Case cases[] = {
      {"HasValue(form1.log.rawValue)", "result: 0"},
      {"HasValue(form1.log)", "result: 0"},
      {"form1.log.formattedValue", "result: "},
      {"form1.log.rawValue = 12\nform1.log.rawValue", "result: 12"},
      {"form1.log = \"x\"\nform1.log.rawValue = null\nHasValue(form1.log)", "result: 0"},
      {"form1.log.editValue = \"e\"\nform1.log.rawValue", "result: e"},
      {"form1.log.formattedValue = \"f\"\nform1.log.formattedValue", "result: f"},
      {"HasValue(form1.log.formatMessage)", "result: 0"},
      {"form1.log.mandatoryMessage", "result: "},
      {"form1.log.validationMessage", "result: "},
      {"form1.log.mandatory = \"error\"\nform1.log.mandatory", "result: error"},
      {"form1.log.mandatory = \"visible\"\nform1.log.mandatory", "result: visible"},
      {"form1.log.mandatory = \"nope\"", "error field.mandatory : Invalid enumerated value: nope"},
      {"form1.log.presence = \"invisible\"\nform1.log.presence", "result: invisible"},
      {"form1.log.presence = \"Hidden\"",
       "error field.presence : Invalid enumerated value: Hidden"},
      {"form1.log.parentSubform = 1\nform1.log.parentSubform.name", "result: form1"},
      {"form1.row.c.parentSubform.name", "result: row"},
      {"form1.bare.h", "result: 0.000000pt"},
      {"form1.ten.colSpan = 2.5\nform1.ten.colSpan", "result: 3"},
      {"form1.ten.access = \"bogus\"\nform1.ten.access", "result: open"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// Choice lists with no, one and two items lists, and a multiple selection.
TEST(BindingFieldTest, TheItemMethodsWorkOnTheItemsLists) {
  const Case cases[] = {
      {"form1.none.addItem(\"d\", \"s\")\n"
       "concat(form1.none.getDisplayItem(0), \"|\", form1.none.getSaveItem(0))",
       "result: d|s"},
      {"form1.none.addItem(\"d\")\n"
       "concat(form1.none.getDisplayItem(0), \"|\", form1.none.getSaveItem(0))",
       "result: d|d"},
      {"form1.one.addItem(\"d\", \"s\")\n"
       "concat(form1.one.getSaveItem(1), form1.one.getDisplayItem(3), form1.one.getSaveItem(3))",
       "result: bds"},
      {"form1.two.addItem(\"Fig\", \"F\")\nconcat(form1.two.getDisplayItem(3), "
       "form1.two.getSaveItem(3))",
       "result: FigF"},
      {"form1.two.boundItem(\"Apple\")", "result: A1"},
      {"form1.two.boundItem(\"Kiwi\")", "result: "},
      {"form1.one.boundItem(\"zz\")", "result: zz"},
      {"form1.none.boundItem(\"zz\")", "result: "},
      {"HasValue(form1.two.getDisplayItem(3))", "result: 0"},
      {"concat(\"<\", form1.two.getSaveItem(3), \">\")", "result: <>"},
      {"form1.multi.setItemState(1, 1)\nform1.multi.setItemState(1, 1)\n"
       "concat(form1.multi.rawValue, \"|\", form1.multi.getItemState(1))",
       "result: y|1"},
      {"form1.two.setItemState(1, 1)\nform1.two.setItemState(0, 0)\nform1.two.rawValue",
       "result: P"},
      {"form1.two.setItemState(1)",
       "error Field.setItemState : Incorrect number of parameters calling method "
       "'setItemState'"},
      {"form1.two.getItemState(7)", "result: 0"},
      {"concat(form1.two.deleteItem(1), form1.two.getSaveItem(1))", "result: 1A2"},
      {"form1.two.deleteItem(-1)\nconcat(\"<\", form1.two.getSaveItem(0), \">\")", "result: <>"},
      {"form1.none.deleteItem(-1)", "result: 0"},
      {"form1.one.deleteItem(5)", "result: 0"},
      {"form1.one.clearItems()\nHasValue(form1.one.getDisplayItem(0))", "result: 0"},
      {"form1.two.execEvent(\"bogus\")", "error Field.execEvent : Invalid enumerated value:bogus"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The lengths of a 10pt field in the six units, against the same steps in
// single precision: the height times 999.99994, truncated, as thousandths
// of a point, then the unit's factor.
TEST(BindingFieldTest, TheLayoutsLengthsAreTheSinglePrecisionMeasurement) {
  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  const ProbeRun expected = xfaprobe_test::Command(
      PAGORY_PYTHON
      " -c \"import struct, math\n"
      "f = lambda v: struct.unpack('f', struct.pack('f', v))[0]\n"
      "points = f(math.trunc(f(f(10.0) * f(999.99994)))) \n"
      "value = f(points * f(0.001))\n"
      "for unit, factor in [('pt', 1.0), ('in', 0.013888889), ('pc', 0.083333336),\n"
      "                     ('cm', 0.035277776), ('mm', 0.35277778), ('mp', 999.99994)]:\n"
      "    print(unit, repr(f(value * f(factor))))\n\"");
  ASSERT_EQ(0, expected.status) << expected.out;
  std::istringstream lines(expected.out);
  std::string unit;
  double want = 0;
  int count = 0;
  while (lines >> unit >> want) {
    ++count;
    const ProbeRun run = RunScript("xfa.layout.h(form1.ten, \"" + unit + "\")");
    ASSERT_EQ(0, run.status) << run.out;
    const size_t at = run.out.find("result: ");
    ASSERT_NE(std::string::npos, at) << unit << "\n" << run.out;
    const double got = std::stod(run.out.substr(at + 8));
    EXPECT_NEAR(got, want, 1e-9 * std::fmax(1.0, std::fabs(want))) << unit;
  }
  EXPECT_EQ(count, 6) << expected.out;
  const Case cases[] = {
      {"xfa.layout.h(form1.ten)", "result: 9.999000549316"},
      {"xfa.layout.h(form1.ten, \"km\")", "result: 0"},
      {"xfa.layout.h(form1.ten, \"PT\")", "result: 0"},
      {"xfa.layout.page(form1.ten)", "result: 1"},
      {"xfa.layout.pageCount()", "result: 1"},
      {"xfa.layout.relayout()\nxfa.layout.pageCount()", "result: 1"},
      {"xfa.layout.absPageCountInBatch()", "result: 0"},
      {"xfa.layout.sheetCountInBatch()", "result: 0"},
      {"xfa.layout.ready", "result: true"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// Event scripts: written members read back unnarrowed, reset leaves the
// fresh record, the target is the event's field and a text written to it
// fails; a script that removes its own instance still reads its target
// safely.
TEST(BindingFieldTest, EventScriptsReadAndWriteTheirRecord) {
  const ProbeRun run = Probe("run --event click --event mouseEnter --event mouseExit " + kForm);
  ASSERT_EQ(0, run.status) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("form1[0].ten[0] = 7|3|5|12||000000|1\n")) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("form1[0].other[0] = ev|field\n")) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("form1[0].log[0] = [c]removed|c\n")) << run.out;
  EXPECT_NE(std::string::npos,
            run.out.find("failed xfa[0].form[0].form1[0].ev[0].#event[0].#script[0]: "
                         "eventpseudomodel.target : \n"))
      << "writing a text to target fails\n"
      << run.out;
  // Without an event there is no record: FormCalc finds no such member.
  const ProbeRun outside = RunScript("$event.shift = 3");
  EXPECT_NE(std::string::npos, outside.out.find("error can not found container 'shift'\n"))
      << outside.out;
}

// The host's identity texts, read-only members and the document's switches.
TEST(BindingFieldTest, TheHostAnswersItsTextsAndKeepsWhatScriptsStore) {
  const Case cases[] = {
      {"xfa.host.name = \"x\"\nxfa.host.name", "result: Acrobat"},
      {"xfa.host.appType", "result: Exchange"},
      {"xfa.host.appType = \"Z\"\nxfa.host.appType", "result: Z"},
      {"concat(xfa.host.language, xfa.host.platform, xfa.host.variation, xfa.host.version)",
       "result: ENUWINFull9"},
      {"xfa.host.language = 1", "error hostpseudomodel.language : Unable to set language value!"},
      {"xfa.host.platform = 1", "error hostpseudomodel.platform : Unable to set platform value!"},
      {"xfa.host.variation = 1",
       "error hostpseudomodel.variation : Unable to set variation value!"},
      {"xfa.host.version = 1", "error hostpseudomodel.version : Unable to set version value!"},
      {"xfa.host.numPages", "result: 1"},
      {"xfa.host.numPages = 3", "error hostpseudomodel.numPages : Unable to set numPages value!"},
      {"xfa.host.validationsEnabled", "result: 1"},
      {"xfa.host.validationsEnabled = 0",
       "error hostpseudomodel.validationsEnabled : Unable to set validationsEnabled value!"},
      {"xfa.host.calculationsEnabled = 5\nxfa.host.calculationsEnabled", "result: 5"},
      {"xfa.host.title = \"T\"\nxfa.host.title", "result: T"},
      {"xfa.host.currentPage", "result: 0"},
      {"xfa.host.beep(7)", "host beep 4"},
      {"xfa.host.currentPage = 2", "host setCurrentPage 2"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// After field scripts the saved packets hold what they wrote and made, and
// nothing else differs from a run without them: the value in the data, the
// validate element a "mandatory" read makes, the two items lists addItem
// makes, save list first.
TEST(BindingFieldTest, TheSavedPacketsHoldWhatTheFieldScriptsWroteAndMade) {
  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  const std::string plain = ::testing::TempDir() + "xfa_bindings_field_plain.xdp";
  const std::string edited = ::testing::TempDir() + "xfa_bindings_field_edited.xdp";
  ASSERT_EQ(0, RunScript("1", "--export " + plain).status);
  const ProbeRun run = RunScript(
      "form1.log.rawValue = \"written\"\nvar m = form1.other.mandatory\n"
      "form1.none.addItem(\"d\", \"s\")\n",
      "--export " + edited);
  ASSERT_EQ(0, run.status) << run.out;
  const ProbeRun diff = xfaprobe_test::Command(
      PAGORY_PYTHON
      " -c \"import sys, xml.etree.ElementTree as E\n"
      "name = lambda e: e.tag.split('}')[-1]\n"
      "def lines(path):\n"
      "    root = E.parse(path).getroot()\n"
      "    out = set()\n"
      "    def walk(e, at):\n"
      "        here = at + '/' + name(e) + (('[' + e.get('name') + ']') if e.get('name') else '')\n"
      "        attrs = sorted((k, v) for k, v in e.attrib.items() if k != 'name')\n"
      "        out.add(here + ' ' + str(attrs) + ' ' + repr((e.text or '').strip()))\n"
      "        for c in e: walk(c, here)\n"
      "    for p in root:\n"
      "        if name(p) in ('form', 'datasets'): walk(p, '')\n"
      "    return out\n"
      "a, b = lines(sys.argv[1]), lines(sys.argv[2])\n"
      "for l in sorted(a - b): print('-', l)\n"
      "for l in sorted(b - a): print('+', l)\n\" " +
      plain + " " + edited);
  ASSERT_EQ(0, diff.status) << diff.out;
  // The form packet keeps only the nodes that differ from the template.
  EXPECT_EQ(
      "- /datasets/data/form1/log [] ''\n"
      "+ /datasets/data/form1/log [] 'written'\n"
      "+ /form/subform[form1]/field[none] [] ''\n"
      "+ /form/subform[form1]/field[none]/items [('save', '0')] ''\n"
      "+ /form/subform[form1]/field[none]/items [('save', '1')] ''\n"
      "+ /form/subform[form1]/field[none]/items/text [] 'd'\n"
      "+ /form/subform[form1]/field[none]/items/text [] 's'\n"
      "+ /form/subform[form1]/field[other] [] ''\n"
      "+ /form/subform[form1]/field[other]/validate [] ''\n",
      diff.out);
}

}  // namespace xfa_bindings_field_test
