// The jsrun command: output, exit codes and messages of its runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/tests/kl_read_file.h"

namespace js_jsrun_test {

struct Result {
  int exitCode;
  std::string out;
  std::string err;
};

using kl_test::ReadFile;

std::string Scratch(const std::string& name) { return ::testing::TempDir() + "jsrun_" + name; }

std::string WriteScript(const std::string& name, const std::string& text) {
  std::string path = Scratch(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

Result Jsrun(const std::string& arguments) {
  std::string out = Scratch("stdout"), err = Scratch("stderr");
  std::string command =
      std::string(PAGORY_BIN_DIR) + "/jsrun " + arguments + " >" + out + " 2>" + err;
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

TEST(Jsrun, PrintsAndExitsZero) {
  std::string file = WriteScript("print.js", "\xEF\xBB\xBFprint(1+2, \"x\")\n");
  std::string second = WriteScript("second.js", "print('\xC3\xA9', [1, 2], null)\n");
  Result result = Jsrun(file + " " + second);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "3 x\n\xC3\xA9 1,2 null\n");
}

TEST(Jsrun, FailuresEndWithTheirMessage) {
  struct Case {
    const char* name;
    const char* script;
    const char* options;
    const char* message;
  } cases[] = {
      {"throw.js", "var a = 1;\nthrow \"boom\";\n", "", ":2: Unhandled exception: boom\nthrow"},
      {"syntax.js", "var a = 1;\n\nvar = 2;\n", "", ":3: "},
      {"loop.js", "for(;;){}\n", "--timeout=1", "script run stopped by the host"},
      {"deep.js", "function f(){ return f(); } f()\n", "", "nesting too deep"},
      {"memory.js", "var a = []; for (var i = 0; ; i++) a.push('x' + i + 'yyyyyyyyyyyyyyyy');\n",
       "--memory-limit=16", "out of memory"},
  };
  for (const Case& test : cases) {
    std::string file = WriteScript(test.name, test.script);
    std::string after = WriteScript("after.js", "print('ran after')\n");
    Result result = Jsrun(std::string(test.options) + " " + file + " " + after);
    EXPECT_EQ(result.exitCode, 1) << test.name;
    EXPECT_NE(result.err.find(file + ":"), std::string::npos) << test.name << ": " << result.err;
    EXPECT_NE(result.err.find(test.message), std::string::npos) << test.name << ": " << result.err;
    EXPECT_EQ(result.out.find("ran after"), std::string::npos) << test.name;
  }
}

TEST(Jsrun, DeepRecursionIsCatchable) {
  std::string file = WriteScript(
      "catch.js",
      "function f(){ return f(); }\ntry { f() } catch (e) { print(e instanceof RangeError) }\n");
  Result result = Jsrun(file);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "true\n");
}

bool HaveNode() { return std::system("node --version > /dev/null 2>&1") == 0; }

// Runs the script in node with a print of the same shape; empty when node
// is missing.
std::string NodeOutput(const std::string& name, const std::string& script) {
  std::string file = WriteScript(
      name + ".node.js",
      "var print = function () { console.log(Array.prototype.join.call(arguments, ' ')); };\n" +
          script);
  std::string out = Scratch("node_stdout");
  if (std::system(("node " + file + " >" + out + " 2>&1").c_str()) != 0) return "node failed";
  return ReadFile(out);
}

// Scripts whose results decide which name a function expression sees:
// its own parameters and locals first, then the scopes it was made in,
// then the globals. node confirms each expected output.
TEST(Jsrun, FunctionExpressionsSeeTheirOwnNamesFirst) {
  const struct {
    const char* name;
    const char* script;
    const char* output;
  } kCases[] = {
      {"method_parameter", "var o = {}; o.m = function (x) { return x; }; var x = 7; print(o.m(3))",
       "3\n"},
      {"local", "var i = 5; var f = function () { var i = 0; return i; }; print(f(), i)", "0 5\n"},
      {"literal_method",
       "var v = 10; var obj = {get: function (v) { return v * 2; }}; print(obj.get(4))", "8\n"},
      {"nested_expression",
       "var y = 'out'; var g = function () { var y = 'in'; var h = function () { return y; };\n"
       "return h(); }; print(g())",
       "in\n"},
      {"callback",
       "var n = 'global'; function each(f) { return f('arg'); }\n"
       "print(each(function (n) { return n; }))",
       "arg\n"},
      {"arguments_and_globals",
       "var g = 1; var f = function (p) { return arguments.length + g + p; }; print(f(10, 20))",
       "13\n"},
      {"assignment_stays_local",
       "var x = 1; var f = function () { var x = 2; x = 3; return x; }; print(f(), x)", "3 1\n"},
  };
  const bool node = HaveNode();
  for (const auto& c : kCases) {
    std::string file = WriteScript(std::string(c.name) + ".js", c.script);
    Result result = Jsrun(file);
    EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
    EXPECT_EQ(result.out, c.output) << c.name;
    if (node) {
      EXPECT_EQ(NodeOutput(c.name, c.script), c.output) << c.name << " in node";
    }
  }
}

// A function stored during every call of another keeps only the latest
// call's variables: each call's variable object used to stay on its scope
// list, so long loops ran out of memory and slowed down with every call.
TEST(Jsrun, CallsThatStoreFunctionsKeepNoEarlierCallsAlive) {
  std::string file =
      WriteScript("stored.js",
                  "function f(i) { var text = 'row ' + i + ' ' + new Array(80).join('.');"
                  " var g = function () { return text; }; return g().length; }\n"
                  "var t = 0; for (var i = 0; i < 100000; i++) t += f(i); print(t)\n");
  Result result = Jsrun("--memory-limit=16 " + file);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "8888890\n");
}

TEST(Jsrun, MissingFileExitsTwo) {
  Result result = Jsrun(Scratch("does-not-exist.js"));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("cannot read"), std::string::npos);
}

TEST(Jsrun, ConformanceModeReportsUnexpectedResults) {
  std::string dir = std::string(PAGORY_TEST_DATA) + "/../conformance";
  Result clean = Jsrun("--conformance " + dir + " --known-failures " + dir + "/known-failures.txt");
  EXPECT_EQ(clean.exitCode, 0) << clean.out;
  EXPECT_NE(clean.out.find("passed "), std::string::npos);
  // Without the list its entries are unexpected failures.
  Result unlisted = Jsrun("--conformance " + dir);
  EXPECT_EQ(unlisted.exitCode, 1);
  EXPECT_NE(unlisted.out.find("UNEXPECTED FAILURE"), std::string::npos);
}

}  // namespace js_jsrun_test
