// Scripts of a form reach the base classes through the installed bindings,
// checked from outside through xfaprobe run.
#include <gtest/gtest.h>

#include <fstream>

#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfa_bindings_probe_test {

using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;
using xfaprobe_test::ReadFile;

// Class names, fixed model names, node lists, SOM expressions, resolveNodes
// and the Xfa root's members, read by a FormCalc initialize script.
TEST(BindingProbeTest, AnInitializeScriptReadsTheBaseClassesMembers) {
  const ProbeRun run = Probe("run " + kData + "/base_classes.xdp");
  ASSERT_EQ(0, run.status);
  EXPECT_EQ(ReadFile(kData + "/base_classes.run.txt"), run.out);
}

}  // namespace xfa_bindings_probe_test

namespace xfa_bindings_probe_test {

// The classes in registration order with their member counts, and the
// definitions of the root classes, the field's chain and XMLData in
// definition order.
TEST(BindingProbeTest, ClassesListsTheRegisteredClassesAndTheirMembers) {
  const ProbeRun run = Probe("classes");
  ASSERT_EQ(0, run.status);
  EXPECT_EQ(ReadFile(kData + "/classes.txt"), run.out);
  const ProbeRun members = Probe("classes --members");
  ASSERT_EQ(0, members.status);
  std::string roots;
  bool keep = false;
  size_t start = 0;
  while (start < members.out.size()) {
    const size_t end = members.out.find('\n', start);
    const std::string line = members.out.substr(start, end - start + 1);
    start = end == std::string::npos ? members.out.size() : end + 1;
    if (line.rfind("class ", 0) == 0) {
      const std::string name = line.substr(6, line.find(' ', 6) - 6);
      keep = name == "XFA_SOMGlobal" || name == "XFA_SOMObject" || name == "XFA_SOMTree" ||
             name == "XFA_SOMNode" || name == "XFA_SOMContainer" || name == "XFA_SOMField" ||
             name == "XMLData";
    }
    if (keep) roots += line;
  }
  EXPECT_EQ(ReadFile(kData + "/classes_members.txt"), roots);
  EXPECT_EQ(2, Probe("classes --other").status);
}

}  // namespace xfa_bindings_probe_test

namespace xfa_bindings_probe_test {

// One script per case through xfaprobe run --script: what it yields, or
// the where-text and message of the member that refused.
TEST(BindingProbeTest, ScriptsReadAndWriteTheBaseMembers) {
  struct Case {
    const char* script;
    const char* this_som;
    const char* expected;
  } cases[] = {
      {"xfa.form.className", "", "result: Form"},
      {"xfa.template.className", "", "result: template"},
      {"xfa.form.name", "", "result: form"},
      {"xfa.form.nodes.className", "", "result: nodeList"},
      {"xfa.form.resolveNodes(\"form1.a[*]\").length", "", "result: 2"},
      {"xfa.form.resolveNode(\"form1.a[*]\")", "",
       "error Tree.resolveNode : SOM expression returned list when single result was expected"},
      {"xfa.form.isContainer = 1", "", "error node.isContainer : Unable to set isContainervalue!"},
      {"xfa.form.className = 1", "", "error object.className : Unable to set className value!"},
      {"xfa.form.nodes.length = 1", "", "error list.length : Unable to set length value!"},
      {"xfa.thisNode = 1", "", "error xfa.thisNode : Unable to set thisNodevalue!"},
      {"xfa.uuid = \"x\"\nxfa.uuid", "", "result: "},
      {"xfa.form.context.somExpression", "xfa[0].form[0].form1[0].a[1]", "result: xfa[0].form[0]"},
      {"xfa.form.nodes.length", "", "result: 2"},
      {"xfa.form.index = 1", "", "error tree.index : 'form' doesn't have property 'index'"},
      {"xfa.form.nodes.className = 1", "",
       "error object.className : Unable to set className value!"},
      {"xfa.form.execCalculate()", "", "error Form.execCalculate : "},
      {"xfa.template.remerge()", "", "result: undefine"},
      {"xfa.form.nodes.item(5)", "", "error List.item : Index value is out of bounds"},
      {"xfa.form.saveXML()", "", "result: "},
      {"xfa.form.isNull", "", "result: true"},
      {"xfa.form.parent.className", "", "result: Xfa"},
      {"xfa.form.aliasNode.className", "", "result: Form"},
      {"xfa.form.classIndex", "", "result: 0"},
      {"xfa.form.all = 1", "",
       "error tree.all : Invalid property set operation;nodeList doesn't have a default property"},
  };
  const std::string script = ::testing::TempDir() + "xfa_bindings_probe.fc";
  for (const Case& c : cases) {
    {
      std::ofstream out(script, std::ios::binary | std::ios::trunc);
      out << c.script;
    }
    std::string arguments = "run --script " + script;
    if (*c.this_som) arguments += std::string(" --this '") + c.this_som + "'";
    const ProbeRun run = Probe(arguments + " " + kData + "/base_classes.xdp");
    ASSERT_EQ(0, run.status) << c.script;
    EXPECT_NE(std::string::npos, run.out.find(std::string(c.expected) + "\n")) << c.script << "\n"
                                                                               << run.out;
  }
}

}  // namespace xfa_bindings_probe_test

namespace xfa_bindings_probe_test {

// The saved datasets hold exactly what the scripts wrote: the initialize
// script's results and the free name the --script run assigned.
TEST(BindingProbeTest, TheExportedDataHoldsTheWrittenValues) {
  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "xfa_bindings_write.fc";
  const std::string out = dir + "xfa_bindings_export.xdp";
  {
    std::ofstream file(script, std::ios::binary | std::ios::trunc);
    file << "r_uuid = \"written\"";
  }
  const ProbeRun run = Probe("run --script " + script + " --this 'xfa[0].form[0].form1[0].a[1]'" +
                             " --export " + out + " " + kData + "/base_classes.xdp");
  ASSERT_EQ(0, run.status) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("result: written\n")) << run.out;
  const ProbeRun values = xfaprobe_test::Command(
      PAGORY_PYTHON
      " -c \"import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "data = [e for e in root.iter() if e.tag.endswith('}data')][0]\n"
      "for f in data.iter():\n"
      "    if len(f) == 0 and f is not data: print(f.tag, f.text or '')\n\" " +
      out);
  ASSERT_EQ(0, values.status);
  EXPECT_EQ(ReadFile(kData + "/base_classes.data.txt"), values.out);
}

}  // namespace xfa_bindings_probe_test
