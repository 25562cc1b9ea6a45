// The committed class tables are what the generator makes of the data
// files, and broken data files fail with their line number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "xfa/bindings/gen/xfa_bindings_base.h"
#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/script/methods/xfa_somnatives.h"
#include "xfa/script/xfa_somclassregistry.h"

namespace xfa_bindings_generator_test {

const std::string kRoot = PAGORY_TEST_DATA "/../../../..";
const char* const kGroups[] = {"base", "content", "draw", "instances", "subform", "field"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text);
  return out;
}

bool HavePython() { return std::system("python3 -c pass >/dev/null 2>&1") == 0; }

// The generator's exit status and its message.
int RunGenerator(const std::string& data, const std::string& outdir, std::string* message) {
  const std::string log = outdir + "/log.txt";
  const std::string command =
      "python3 " + kRoot + "/scripts/gen-xfa-bindings.py " + data + " " + outdir + " 2>" + log;
  const int status = std::system(command.c_str());
  if (message) *message = ReadFile(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BindingGeneratorTest, CommittedTablesAreCurrent) {
  if (!HavePython()) GTEST_SKIP() << "python3 is missing";
  const std::string out = ::testing::TempDir() + "xfa_bindings_gen";
  std::filesystem::create_directories(out);
  for (const char* group : kGroups) {
    const std::string data = kRoot + "/xfa/bindings/data/" + group + ".txt";
    ASSERT_EQ(0, RunGenerator(data, out, nullptr)) << group;
    for (const char* ext : {".h", ".cpp"}) {
      const std::string name = std::string("/xfa_bindings_") + group + ext;
      EXPECT_EQ(ReadFile(kRoot + "/xfa/bindings/gen" + name), ReadFile(out + name)) << name;
    }
  }
}

// Each broken file fails on its own line.
TEST(BindingGeneratorTest, BrokenDataFilesFailWithTheirLineNumber) {
  if (!HavePython()) GTEST_SKIP() << "python3 is missing";
  const std::string dir = ::testing::TempDir() + "xfa_bindings_broken";
  std::filesystem::create_directories(dir);
  // Each file lands in a folder with a copy of base.txt, as a group would.
  std::filesystem::copy_file(kRoot + "/xfa/bindings/data/base.txt", dir + "/base.txt",
                             std::filesystem::copy_options::overwrite_existing);
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"class XFA_SOMArc arc XFA_SOMNothing 0\n", "broken.txt:1: unknown base"},
      {"class XFA_SOMArc arc XFA_SOMNode 0\nprop hand som_hand attribute hand\n"
       "prop hand som_hand attribute hand\n",
       "broken.txt:3: XFA_SOMArc defines hand twice"},
      {"class XFA_SOMArc arc XFA_SOMNode 0\nprop desc som_desc attribute desc\n",
       "broken.txt:2: element arc has no attribute desc"},
      {"class XFA_SOMArc border XFA_SOMNode 0\n", "broken.txt:1: the class of element border"},
      {"class XFA_SOMNoSuch noSuch XFA_SOMNode 0\n", "broken.txt:1: element noSuch is not"},
      {"class XFA_SOMArc arc XFA_SOMNode 0\nprop hand som_hand unreachable hand\n",
       "broken.txt:2: element arc has the attribute hand"},
      {"# derived before its base\nclass XFA_SOMB - XFA_SOMA 0\nclass XFA_SOMA - XFA_SOMNode 0\n",
       "broken.txt:2: unknown base XFA_SOMA"},
  };
  for (const Case& c : cases) {
    {
      std::ofstream out(dir + "/broken.txt", std::ios::binary | std::ios::trunc);
      out << c.text;
    }
    std::string message;
    EXPECT_EQ(1, RunGenerator(dir + "/broken.txt", dir, &message)) << c.text;
    EXPECT_NE(std::string::npos, message.find(c.expected)) << message;
  }
}

// Every native row names a member of the runtime's native table, and every
// member of the table for a class the data files hold has a native row.
TEST(BindingGeneratorTest, NativeRowsAndTheNativeTableMatch) {
  std::set<std::u16string> classes;
  std::set<std::pair<std::u16string, std::u16string>> rows;
  for (int32_t group = 0; group < XFA_SOM_BINDING_GROUPS; ++group) {
    for (const XFA_SOMClassDescriptor* cls : XFA_GetSOMBindingGroup(group))
      classes.insert(cls->name);
    for (const XFA_SOMNativeRow& row : XFA_GetSOMNativeRowGroup(group)) {
      rows.insert({row.className, row.member});
      EXPECT_LT(xfa_somglue::FindNative(row.className, row.member), kXFA_SOMNativeMembers.size())
          << Narrow(row.className) << "." << Narrow(row.member);
    }
  }
  // Every class of the registration order has its rows.
  EXPECT_EQ(static_cast<size_t>(XFA_SOM_CLASS_COUNT), classes.size());
  for (const char16_t* name : kXFA_SOMRegistrationOrder)
    EXPECT_TRUE(classes.count(name)) << Narrow(name);
  size_t checked = 0;
  for (const XFA_SOMNativeMember& native : kXFA_SOMNativeMembers) {
    if (!classes.count(native.className)) continue;
    ++checked;
    EXPECT_TRUE(rows.count({native.className, native.memberName}))
        << Narrow(native.className) << "." << Narrow(native.memberName);
  }
  EXPECT_EQ(rows.size(), checked);
}

}  // namespace xfa_bindings_generator_test
