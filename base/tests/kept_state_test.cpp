#include "base/fuzz/kept_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A state that records the inputs it served, and how many states lived.
struct Recorder {
  Recorder() { ++made; }
  ~Recorder() { ++ended; }
  std::vector<std::string> inputs;
  static int made;
  static int ended;
};
int Recorder::made = 0;
int Recorder::ended = 0;

std::vector<std::string>* g_served_by = nullptr;

int Serve(Recorder& state, const uint8_t* data, size_t size) {
  state.inputs.emplace_back(reinterpret_cast<const char*>(data), size);
  if (g_served_by) {
    std::string joined;
    for (const std::string& input : state.inputs) joined += input + ";";
    g_served_by->push_back(joined);
  }
  return 0;
}

class KeptStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::made = Recorder::ended = 0;
    unsetenv("KL_FUZZ_INPUTS_PER_STATE");
    unsetenv("KL_FUZZ_KEPT_REPLAY");
    g_served_by = &served;
  }
  void TearDown() override {
    g_served_by = nullptr;
    unsetenv("KL_FUZZ_INPUTS_PER_STATE");
    unsetenv("KL_FUZZ_KEPT_REPLAY");
  }
  static int Run(kl_fuzz::KeptState<Recorder>& kept, const std::string& input) {
    return kept.Run(reinterpret_cast<const uint8_t*>(input.data()), input.size(), Serve);
  }
  std::vector<std::string> served;
};

TEST_F(KeptStateTest, AStateServesItsInputsAndIsTornDownAfterTheLast) {
  // What runs after each teardown sees the state gone.
  static int after_end = 0;
  after_end = 0;
  kl_fuzz::KeptState<Recorder> kept(
      3, [] { return std::make_unique<Recorder>(); },
      [] { after_end += Recorder::made == Recorder::ended ? 1 : 100; });
  for (const char* input : {"a", "b", "c", "d", "e"}) Run(kept, input);
  // a, b, c on the first state, which ends after c; d, e on the second.
  EXPECT_EQ(served, (std::vector<std::string>{"a;", "a;b;", "a;b;c;", "d;", "d;e;"}));
  EXPECT_EQ(Recorder::made, 2);
  EXPECT_EQ(Recorder::ended, 1);
  EXPECT_EQ(after_end, 1);
  kept.End();
  EXPECT_EQ(Recorder::ended, 2);
  EXPECT_EQ(after_end, 2);
  kept.End();  // nothing living: nothing to tear down or follow
  EXPECT_EQ(after_end, 2);

  // One input a state: every input starts fresh and nothing stays.
  setenv("KL_FUZZ_INPUTS_PER_STATE", "1", 1);
  kl_fuzz::KeptState<Recorder> fresh(8, [] { return std::make_unique<Recorder>(); });
  EXPECT_EQ(fresh.InputsPerState(), 1);
  served.clear();
  for (const char* input : {"x", "y"}) Run(fresh, input);
  EXPECT_EQ(served, (std::vector<std::string>{"x;", "y;"}));
  EXPECT_EQ(Recorder::made, Recorder::ended);

  // A state that cannot be made passes the input over.
  kl_fuzz::KeptState<Recorder> none(4, [] { return std::unique_ptr<Recorder>(); });
  served.clear();
  Run(none, "z");
  EXPECT_TRUE(served.empty());
}

TEST_F(KeptStateTest, TheLogHoldsTheLivingStatesInputsAndReplaysThemOnOneState) {
  kl_fuzz::KeptState<Recorder> kept(3, [] { return std::make_unique<Recorder>(); });
  const std::string binary(std::string("\0\n\xff", 3));
  for (const std::string& input :
       {std::string("one"), std::string("two"), std::string("three"), std::string(), binary})
    Run(kept, input);
  // The third input ended the first state: the log holds the second's.
  const char* path = kl_fuzz::KeptInputLog::Get().Path();
  ASSERT_NE(path, nullptr);
  const std::vector<std::vector<uint8_t>> logged = kl_fuzz::KeptInputLog::Read(path);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_TRUE(logged[0].empty());
  EXPECT_EQ(std::string(logged[1].begin(), logged[1].end()), binary);

  // A log of an earlier run (kept under another name) replays before the
  // first input, all of it on one state, whatever the count per state.
  const std::string saved = std::string(path) + ".saved";
  {
    FILE* file = std::fopen(saved.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (const char* input : {"p", "q", "r", "s"}) {
      const uint8_t prefix[4] = {1, 0, 0, 0};
      std::fwrite(prefix, 1, 4, file);
      std::fwrite(input, 1, 1, file);
    }
    std::fclose(file);
  }
  setenv("KL_FUZZ_KEPT_REPLAY", saved.c_str(), 1);
  kl_fuzz::KeptState<Recorder> replaying(2, [] { return std::make_unique<Recorder>(); });
  served.clear();
  Run(replaying, "t");
  EXPECT_EQ(served, (std::vector<std::string>{"p;", "p;q;", "p;q;r;", "p;q;r;s;", "t;"}));

  // With a count given, the replay keeps to it, as the run that wrote the
  // log did.
  setenv("KL_FUZZ_INPUTS_PER_STATE", "3", 1);
  kl_fuzz::KeptState<Recorder> counted(8, [] { return std::make_unique<Recorder>(); });
  served.clear();
  Run(counted, "t");
  EXPECT_EQ(served, (std::vector<std::string>{"p;", "p;q;", "p;q;r;", "s;", "t;"}));
  std::remove(saved.c_str());
}

}  // namespace
