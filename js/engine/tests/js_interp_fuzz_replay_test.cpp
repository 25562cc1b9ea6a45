// The interpreter's fuzz target over its seed corpus, the parser's seeds and
// mutated seeds, run as an ordinary test: no crash, every run ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_threadcontext.h"

#include "js/engine/tests/js_fuzz_seeds.h"

int KL_JSInterpFuzzOne(const uint8_t* data, size_t size);

namespace js_interp_fuzz_replay_test {

std::vector<std::string> Seeds(const char* folder) {
  return js_fuzz_test::ReadSeeds(std::string(PAGORY_TEST_DATA "/") + folder);
}

// The target starts the engine on first use; each test ends it again so
// that the other suites of the binary start from a thread without one.
class InterpFuzzReplay : public ::testing::Test {
 protected:
  void TearDown() override {
    if (JSThreadContext* thread = JSThreadContext_Find(); thread && thread->runtimes)
      JSEngine_Terminate();
  }
};

int RunOne(const std::string& text) {
  return KL_JSInterpFuzzOne(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST_F(InterpFuzzReplay, SeedCorpora) {
  std::vector<std::string> seeds = Seeds("interp_seeds");
  ASSERT_GE(seeds.size(), 4u);
  for (const std::string& seed : Seeds("parser_seeds")) seeds.push_back(seed);
  for (const std::string& seed : seeds) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunOne(seed), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

TEST_F(InterpFuzzReplay, MutatedSeeds) {
  std::vector<std::string> seeds = Seeds("interp_seeds");
  std::mt19937 random(4321);
  for (int round = 0; round < 200; ++round) {
    std::string text = seeds[random() % seeds.size()];
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = static_cast<char>(random() % 128);
          break;
        case 1:
          text.erase(at, 1 + random() % 8);
          break;
        default:
          text.insert(at, text.substr(at, 1 + random() % 16));
          break;
      }
    }
    RunOne(text);
  }
}

TEST_F(InterpFuzzReplay, HostilePrograms) {
  const std::string programs[] = {
      "function f() { f() } f()",
      "function g() { try { g() } finally { g() } } g()",
      "var s = 'x'; while (1) s += s;",
      "var a = []; a.length = 4294967295; (function () {}).apply(null, a)",
      "for (var i = 0; i < 1e9; i++) eval('i')",
      "eval('eval(\"eval(1)\")')",
      std::string(2000, '(') + "1" + std::string(2000, ')'),
      "Function('a', 'return a')(1); Function(')', '')",
      "with (this) { delete x; x = 1; x++; delete x; ++x; x += 1; }",
  };
  for (const std::string& program : programs) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunOne(program), 0) << program;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << program;
  }
}

}  // namespace js_interp_fuzz_replay_test
