// Scripts of a form reach the base classes through the installed bindings,
// checked from outside through xfaprobe run.
#include <gtest/gtest.h>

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
// definitions of the root classes in definition order.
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
             name == "XFA_SOMNode";
    }
    if (keep) roots += line;
  }
  EXPECT_EQ(ReadFile(kData + "/classes_members.txt"), roots);
  EXPECT_EQ(2, Probe("classes --other").status);
}

}  // namespace xfa_bindings_probe_test
