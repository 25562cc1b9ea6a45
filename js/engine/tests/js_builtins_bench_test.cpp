// The built-in benchmarks of bench/js (sort, strings, numbers, arrays, concat) give
// the checksums duk gives, at a twentieth of their scale to keep the test
// fast. Skipped with a message when duk is missing. JS_BUILTINS_BENCH_SCALE
// runs them at another scale (1 is the benchmark itself) and reports the
// time each took.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "js/engine/tests/js_builtins_harness.h"

namespace js_builtins_bench_test {

using js_builtins_harness::BuiltinsTest;

bool HaveDuk() { return std::system("command -v duk > /dev/null 2>&1") == 0; }

std::string DukOutput(const std::string& script) {
  char name[] = "/tmp/js_builtins_bench_XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return "";
  close(fd);
  std::ofstream(name, std::ios::binary) << script;
  std::string command = std::string("duk ") + name + " 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe)) output += buffer;
    pclose(pipe);
  }
  std::remove(name);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

TEST_F(BuiltinsTest, BenchmarkChecksumsAgreeWithDuk) {
  if (!HaveDuk()) GTEST_SKIP() << "duk is not installed";
  const char* scale_text = std::getenv("JS_BUILTINS_BENCH_SCALE");
  std::string scale = scale_text ? scale_text : "0.05";
  for (const char* name : {"sort", "strings", "numbers", "arrays", "concat"}) {
    std::ifstream in(std::string(PAGORY_TEST_DATA "/../../../../bench/js/") + name + ".js",
                     std::ios::binary);
    ASSERT_TRUE(in.good()) << name;
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = script.find("var scale = 1;");
    ASSERT_NE(at, std::string::npos) << name;
    script.replace(at, 14, "var scale = " + scale + ";");
    auto begin = std::chrono::steady_clock::now();
    std::string ours = js_builtins_harness::RunScript(script);
    auto ours_time = std::chrono::steady_clock::now() - begin;
    begin = std::chrono::steady_clock::now();
    std::string theirs = DukOutput(script);
    auto duk_time = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(ours, theirs) << name;
    EXPECT_NE(ours.find(std::string(name) + " checksum "), std::string::npos) << ours;
    if (scale_text) {
      using std::chrono::milliseconds;
      std::printf(
          "%s: ours %lld ms, duk %lld ms\n", name,
          static_cast<long long>(std::chrono::duration_cast<milliseconds>(ours_time).count()),
          static_cast<long long>(std::chrono::duration_cast<milliseconds>(duk_time).count()));
    }
  }
}

}  // namespace js_builtins_bench_test
