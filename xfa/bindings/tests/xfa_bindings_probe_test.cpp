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
