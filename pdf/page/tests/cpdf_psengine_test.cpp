#include "pdf/page/functions/cpdf_psengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using Floats = std::vector<KL_FLOAT>;

constexpr KL_FLOAT kInf = std::numeric_limits<KL_FLOAT>::infinity();

bool ParseText(CPDF_PSEngine& engine, const std::string& text) {
  return engine.Parse(reinterpret_cast<const KL_BYTE*>(text.data()),
                      static_cast<KL_UINT32>(text.size()));
}

// The stack from bottom to top.
Floats StackOf(CPDF_PSEngine& engine) {
  Floats values(engine.GetStackSize());
  for (size_t i = values.size(); i-- > 0;) values[i] = engine.Pop();
  return values;
}

// Equal sizes, and each value equal (infinities included) or within 1e-5
// relative.
::testing::AssertionResult SameStack(const Floats& actual, const Floats& expected) {
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) {
    const KL_FLOAT a = actual[i], e = expected[i];
    same = a == e || std::fabs(a - e) <= 1e-5f * std::fmax(1.0f, std::fabs(e));
  }
  if (same) return ::testing::AssertionSuccess();
  auto text = [](const Floats& v) {
    std::string out;
    for (KL_FLOAT f : v) out += std::to_string(f) + " ";
    return out;
  };
  return ::testing::AssertionFailure() << "stack " << text(actual) << "expected " << text(expected);
}

// Codes of every operator a program names, nested blocks included.
void CollectOperators(const CPDF_PSProgram& program, std::set<KL_INT32>& codes) {
  for (const CPDF_PSProgram::Item& item : program.GetItems()) {
    if (item.code == PSOP_PROC) {
      CollectOperators(*item.block, codes);
    } else if (item.code != PSOP_CONST) {
      codes.insert(item.code);
    }
  }
}

struct RunCase {
  const char* program;
  Floats expected;  // the stack afterwards, bottom first
  bool completes = true;
};

// Each program starts on an empty stack.
const RunCase kRunCases[] = {
    {"{ 2 3 add }", {5}},
    {"{ 2 3 sub }", {-1}},
    {"{ 2.5 4 mul }", {10}},
    {"{ 1 4 div }", {0.25f}},
    {"{ 1 0 div }", {kInf}},
    {"{ -1 0 div }", {-kInf}},
    {"{ 7 2 idiv -7 2 idiv 7.9 2.9 idiv }", {3, -3, 3}},
    {"{ 7 0 idiv 7 0.5 idiv }", {0, 0}},
    {"{ -2147483648 -1 idiv }", {2147483648.0f}},
    {"{ 7 3 mod -7 3 mod 7 -3 mod 7 0 mod -2147483648 -1 mod }", {1, -1, 1, 0, 0}},
    {"{ 3 neg -3 neg }", {-3, 3}},
    {"{ -2.5 abs 2.5 abs }", {2.5f, 2.5f}},
    {"{ 1.2 ceiling -1.2 ceiling 1.2 floor -1.2 floor }", {2, -1, 1, -2}},
    {"{ -2.5 round 2.5 round 2.4 round -2.4 round 1000000000 round }", {-3, 3, 2, -2, 1e9f}},
    {"{ 2.7 truncate -2.7 truncate 3.9 cvi -3.9 cvi }", {2, -2, 3, -3}},
    {"{ 100000000000 cvi -100000000000 cvi }", {2147483648.0f, -2147483648.0f}},
    {"{ 16 sqrt }", {4}},
    {"{ 90 sin 0 cos 180 cos }", {1, 1, -1}},
    {"{ 1 0 atan 0 -1 atan -1 0 atan 0 1 atan 1 1 atan }", {90, 180, 270, 0, 45}},
    {"{ 2 10 exp 4 0.5 exp }", {1024, 2}},
    {"{ 1 ln 100 log }", {0, 2}},
    {"{ 2.5 cvr }", {2.5f}},
    {"{ 1 1 eq 1 2 eq 1 2 ne 1 1 ne }", {1, 0, 1, 0}},
    {"{ 2 1 gt 1 1 gt 1 1 ge 0 1 ge }", {1, 0, 1, 0}},
    {"{ 1 2 lt 1 1 lt 1 1 le 2 1 le }", {1, 0, 1, 0}},
    {"{ 12 10 and 12 10 or 12 10 xor }", {8, 14, 6}},
    {"{ 5 not 0 not 1 not }", {0, 1, 0}},
    {"{ 1 4 bitshift 16 -2 bitshift -16 -2 bitshift 1 33 bitshift 5 0 bitshift }",
     {16, 4, -4, 2, 5}},
    {"{ true false }", {1, 0}},
    {"{ 1 2 pop }", {1}},
    {"{ 1 2 exch }", {2, 1}},
    {"{ 7 dup }", {7, 7}},
    {"{ 1 2 3 2 copy }", {1, 2, 3, 2, 3}},
    {"{ 1 2 3 0 copy }", {1, 2, 3}},
    {"{ 1 2 -1 copy }", {1, 2}},
    {"{ 1 2 3 copy }", {1, 2}},
    {"{ 1 2 3 2 index }", {1, 2, 3, 1}},
    {"{ 1 2 3 3 index }", {1, 2, 3}},
    {"{ 1 2 3 -1 index }", {1, 2, 3}},
    {"{ 1 2 3 3 1 roll }", {3, 1, 2}},
    {"{ 1 2 3 3 -1 roll }", {2, 3, 1}},
    {"{ 1 2 3 3 0 roll }", {1, 2, 3}},
    {"{ 1 2 3 0 5 roll }", {1, 2, 3}},
    {"{ 1 2 3 4 1 roll }", {1, 2, 3}},
    {"{ 1 2 3 2 2147483647 roll }", {1, 3, 2}},
    {"{ 1 2 3 3 -2147483648 roll }", {3, 1, 2}},
    // Blocks and conditionals.
    {"{ 0.6 { 9 } if }", {}},
    {"{ 1 { 9 } if }", {9}},
    {"{ 1 { 8 } { 9 } ifelse }", {8}},
    {"{ 0 { 8 } { 9 } ifelse }", {9}},
    {"{ 1 { 1 { 7 } if 6 } if }", {7, 6}},
    {"{ 1 5 if 6 }", {1, 5}, false},
    {"{ 1 { 8 } 2 ifelse 6 }", {1, 2}, false},
    {"{ 0 { 1 5 if 6 } { 2 } ifelse 3 }", {2, 3}},
    {"{ 1 { 4 1 5 if 6 } { 2 } ifelse 3 }", {4, 1, 5, 3}},
    {"{ if }", {}, false},
    {"{ ifelse }", {}, false},
    {"{ { 1 } }", {}},
    {"{ 0 { 1 } { 2 } { 3 } ifelse }", {3}},
    {"{ 1 { 0 { 5 } if 1 { 1 { 6 } { 7 } ifelse } { 8 } ifelse } { 9 } ifelse 4 }", {6, 4}},
    {"{ 1 { 2 ifelse 3 } { 8 } ifelse 4 }", {2, 4}},
    {"{ 1 { 0 { 2 if 3 } { 5 } ifelse 6 } if 4 }", {5, 6, 4}},
    {"{ 1 { 1 { 2 if 3 } if 6 } if 4 }", {2, 6, 4}},
    // Stack limits and operands missing.
    {"{ add }", {0}},
    {"{ 5 sub }", {-5}},
    {"{ pop exch dup }", {0, 0, 0}},
    // Words that are not operators are read as numbers.
    {"{ ad 2 }", {0, 2}},
    {"{ 3.5x -.5 +4 }", {3.5f, -0.5f, 4}},
    {"{1{2}if}", {2}},
    {"{ 1 % comment }\n 2 }", {1, 2}},
};

TEST(PSEngineTest, RunsPrograms) {
  std::set<KL_INT32> covered;
  for (const RunCase& c : kRunCases) {
    CPDF_PSEngine engine;
    ASSERT_TRUE(ParseText(engine, c.program)) << c.program;
    CollectOperators(engine.GetMainProgram(), covered);
    EXPECT_EQ(engine.Execute(), c.completes) << c.program;
    EXPECT_TRUE(SameStack(StackOf(engine), c.expected)) << c.program;
  }
  // Every operator appears in the table.
  EXPECT_EQ(covered.size(), static_cast<size_t>(kPSOperatorCount));
}

// Bit for bit, any NaN matching any NaN: which operand's NaN an operation
// passes on is the compiler's choice and shows nowhere (NaN results become 0).
bool SameBits(const Floats& a, const Floats& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    if (std::memcmp(&a[i], &b[i], sizeof(KL_FLOAT)) != 0) return false;
  }
  return true;
}

// A run of a program whose stack bounds are proven skips the bound checks;
// it must leave what the checked run leaves.
TEST(PSEngineTest, ProvenRunsMatchCheckedRuns) {
  int proven = 0;
  for (const RunCase& c : kRunCases) {
    CPDF_PSEngine checked;
    CPDF_PSEngine unchecked;
    ASSERT_TRUE(ParseText(checked, c.program));
    ASSERT_TRUE(ParseText(unchecked, c.program));
    if (!unchecked.ProveStackBounds(0)) continue;
    ++proven;
    EXPECT_EQ(unchecked.Execute(), checked.Execute()) << c.program;
    EXPECT_TRUE(SameBits(StackOf(unchecked), StackOf(checked))) << c.program;
  }
  EXPECT_GT(proven, 50);
}

// Proven straight programs fold constants into the operators after them
// ("0.5 mul", "4 1 roll", "2 index", "3 copy"); the folded run must leave
// what the checked run leaves, for rolls and indexes in and out of range.
TEST(PSEngineTest, FoldedConstantsMatchCheckedRuns) {
  const struct {
    const char* program;
    KL_UINT32 start;
  } cases[] = {
      {"{ 0.5 mul 2 add 3 sub 4 div 0 div }", 1},
      {"{ dup dup dup 0.93 mul 4 1 roll 0.42 mul 4 1 roll 0.07 mul 4 1 roll 0.12 mul 4 1 roll }",
       1},
      {"{ 3 1 roll }", 3},
      {"{ 3 -1 roll }", 3},
      {"{ 3 4 roll 3 -7 roll }", 3},
      {"{ 3 3 roll 3 0 roll }", 3},
      {"{ 4 1 roll }", 3},
      {"{ 0 1 roll -2 1 roll }", 3},
      {"{ 1 2 3 4 5 5 -2 roll 2 1 roll }", 0},
      {"{ 2 1 add roll }", 4},
      {"{ 0 index 2 index 5 index -1 index }", 3},
      {"{ 2 copy 0 copy 4 copy -1 copy }", 2},
      {"{ 1.5 truncate 1 roll 2 2 roll exch 2 index mul }", 3},
      {"{ 0.25 mul 1 exch sub 2 copy 2 index 3 -1 roll 0.5 add }", 2},
      // Folded steps inside blocks, and jumps to steps after folded ones.
      {"{ dup 0.5 gt { 0.5 sub 2 mul } { 2 mul 1 exch sub } ifelse 3 1 roll 1 index 0.5 gt "
       "{ 1 add 2 1 roll } if 7 mod }",
       3},
      {"{ 1 { 3 -1 roll } if 2 index 1 { 0 index } { 1 index } ifelse }", 3},
  };
  const KL_FLOAT inputs[] = {0.25f, -3.5f, 7, 1e30f, -0.0f, 2};
  for (const auto& c : cases) {
    CPDF_PSEngine checked;
    CPDF_PSEngine folded;
    ASSERT_TRUE(ParseText(checked, c.program));
    ASSERT_TRUE(ParseText(folded, c.program));
    ASSERT_TRUE(folded.ProveStackBounds(c.start)) << c.program;
    // Twice on one engine: nothing of a run stays for the next.
    for (int run = 0; run < 2; ++run) {
      checked.Reset();
      folded.Reset();
      for (KL_UINT32 i = 0; i < c.start; ++i) {
        checked.Push(inputs[i]);
        folded.Push(inputs[i]);
      }
      EXPECT_EQ(folded.Execute(), checked.Execute()) << c.program;
      EXPECT_TRUE(SameBits(StackOf(folded), StackOf(checked))) << c.program;
    }
  }
}

TEST(PSEngineTest, StackBoundsAreProvenOnlyForKnownDepths) {
  std::string hundred = "{", hundred_one = "{";
  for (int i = 0; i < 100; ++i) hundred += " 1";
  hundred_one = hundred + " 1 }";
  hundred += " }";
  const struct {
    std::string program;
    KL_UINT32 start;
    bool proven;
    bool lanes;  // also runs side by side
  } cases[] = {
      {"{ add }", 2, true, true},
      {"{ add }", 1, false, false},
      {"{ 2 copy mul }", 2, true, true},
      {"{ 2 copy mul }", 1, false, false},  // the copy does nothing: mul lacks a value
      {"{ copy }", 3, false, false},        // how many values depends on the input
      {"{ 0 dup copy }", 1, false, false},  // operand not a constant of its own
      {"{ 1 { 2 } { 3 } ifelse copy }", 3, false, false},  // ... on every path
      {"{ 1 index 0 index }", 2, true, true},
      {"{ 3 1 roll }", 3, true, true},
      {"{ 1 roll }", 0, false, false},
      {"{ roll }", 4, true, true},  // operands of any value: the depth is known
      {"{ dup }", 0, false, false},
      {"{ 1 { 2 } { 3 } ifelse add }", 1, true, false},
      {"{ 1 { 2 } { 3 4 } ifelse add }", 1, false, false},  // paths meet at other depths
      {"{ 1 { 2 } if }", 0, true, false},                   // ... at the end only
      {"{ 1 { 2 } if 3 }", 0, false, false},
      {"{ 1 5 if 6 }", 0, true, false},
      {hundred, 0, true, true},
      {hundred_one, 0, false, false},
      {"{ }", 101, false, false},
  };
  for (const auto& c : cases) {
    CPDF_PSEngine engine;
    ASSERT_TRUE(ParseText(engine, c.program));
    EXPECT_EQ(engine.ProveStackBounds(c.start), c.proven) << c.program << " from " << c.start;
    EXPECT_EQ(engine.CanRunLanes(c.start), c.lanes) << c.program << " from " << c.start;
    // The proof holds for its depth only.
    EXPECT_FALSE(engine.CanRunLanes(c.start + 1)) << c.program;
  }
  // A new parse forgets the proof.
  CPDF_PSEngine engine;
  ASSERT_TRUE(ParseText(engine, "{ add }"));
  ASSERT_TRUE(engine.ProveStackBounds(2));
  ASSERT_TRUE(ParseText(engine, "{ add }"));
  EXPECT_FALSE(engine.CanRunLanes(2));
}

// Programs run side by side leave in each lane what a run of its own leaves,
// for inputs that differ from lane to lane (roll operands, NaN, infinities).
TEST(PSEngineTest, LanesMatchRunsOfTheirOwn) {
  const struct {
    const char* program;
    KL_UINT32 inputs;
    KL_UINT32 outputs;
  } cases[] = {
      {"{ 2 copy mul 3 1 roll add 0.5 mul exch 360 mul sin abs 1 index 1 exch sub }", 2, 3},
      {"{ dup 0.5 mul exch dup mul 1 exch sub exch sin abs }", 1, 2},
      {"{ 3 exch roll }", 4, 3},  // lane-dependent shift
      {"{ 1 roll }", 4, 3},       // lane-dependent count, often out of range
      {"{ exch div sqrt ln neg dup 0.5 exp 1 index exch exp }", 2, 2},
      {"{ 2 copy idiv 3 1 roll mod 2 copy bitshift 3 1 roll xor }", 2, 2},
      {"{ 2 copy atan 3 1 roll 2 copy lt 3 1 roll ge and cvr }", 2, 2},
      {"{ 2 copy eq 3 1 roll ne true false 4 1 roll }", 2, 4},
      {"{ round exch floor exch 2 copy ceiling exch truncate cvi log not }", 2, 4},
      {"{ 5 index 0 copy pop abs cos }", 3, 2},  // index out of range does nothing
      // constants taken by the operators after them
      {"{ 2 sub 3 div 4 add 1.5 exp 3 3 roll 2 index 0.5 gt 2 copy 4 -1 roll 7 mod 0 mul }", 3, 6},
  };
  const KL_FLOAT values[] = {
      0.25f, -3.5f, 7,  0,  -0,  1e30f, -kInf, kInf, std::numeric_limits<KL_FLOAT>::quiet_NaN(),
      2,     3,     -1, 45, 0.5f};
  constexpr KL_UINT32 kLanes = CPDF_PSEngine::kLanes;
  for (const auto& c : cases) {
    CPDF_PSEngine engine;
    ASSERT_TRUE(ParseText(engine, c.program));
    ASSERT_TRUE(engine.ProveStackBounds(c.inputs)) << c.program;
    ASSERT_TRUE(engine.CanRunLanes(c.inputs)) << c.program;
    for (KL_UINT32 lanes : {1u, 7u, kLanes}) {
      Floats inputs(lanes * c.inputs);
      for (size_t i = 0; i < inputs.size(); ++i)
        inputs[i] = values[(i * 5 + lanes) % std::size(values)];
      Floats results(lanes * c.outputs, -99);
      ASSERT_TRUE(engine.RunLanes(inputs.data(), c.inputs, lanes, results.data(), c.outputs))
          << c.program;
      for (KL_UINT32 l = 0; l < lanes; ++l) {
        CPDF_PSEngine alone;
        ASSERT_TRUE(ParseText(alone, c.program));
        for (KL_UINT32 i = 0; i < c.inputs; ++i) alone.Push(inputs[l * c.inputs + i]);
        alone.Execute();
        Floats stack = StackOf(alone);
        ASSERT_GE(stack.size(), c.outputs);
        const Floats expected(stack.end() - c.outputs, stack.end());
        const Floats actual(results.begin() + l * c.outputs, results.begin() + (l + 1) * c.outputs);
        EXPECT_TRUE(SameBits(actual, expected)) << c.program << " lane " << l << " of " << lanes;
      }
    }
  }
  // Too few values left, too many lanes, or another start depth: nothing runs.
  CPDF_PSEngine engine;
  ASSERT_TRUE(ParseText(engine, "{ add }"));
  ASSERT_TRUE(engine.ProveStackBounds(2));
  Floats inputs(2 * (kLanes + 1), 1), results(2 * (kLanes + 1), -99);
  EXPECT_FALSE(engine.RunLanes(inputs.data(), 2, 1, results.data(), 2));
  EXPECT_FALSE(engine.RunLanes(inputs.data(), 2, kLanes + 1, results.data(), 1));
  EXPECT_FALSE(engine.RunLanes(inputs.data(), 2, 0, results.data(), 1));
  EXPECT_FALSE(engine.RunLanes(inputs.data(), 3, 1, results.data(), 1));
  EXPECT_EQ(results[0], -99);
}

TEST(PSEngineTest, NotANumberResults) {
  const char* programs[] = {"{ -1 sqrt }", "{ -1 ln }", "{ -1 log }", "{ -8 0.5 exp }",
                            "{ 0 0 div }"};
  for (const char* program : programs) {
    CPDF_PSEngine engine;
    ASSERT_TRUE(ParseText(engine, program));
    engine.Execute();
    ASSERT_EQ(engine.GetStackSize(), 1u);
    EXPECT_TRUE(std::isnan(engine.Pop())) << program;
  }
  // Not-a-number operands convert to the integer 0.
  CPDF_PSEngine engine;
  ASSERT_TRUE(ParseText(engine, "{ -1 sqrt cvi 0 0 div not 0 0 div 3 bitshift }"));
  engine.Execute();
  EXPECT_EQ(StackOf(engine), Floats({0, 1, 0}));
}

TEST(PSEngineTest, StackHoldsOneHundredValues) {
  std::string program = "{";
  for (int i = 1; i <= 101; ++i) program += " " + std::to_string(i);
  program += " }";
  CPDF_PSEngine engine;
  ASSERT_TRUE(ParseText(engine, program));
  EXPECT_TRUE(engine.Execute());
  Floats stack = StackOf(engine);
  ASSERT_EQ(stack.size(), 100u);
  EXPECT_EQ(stack.front(), 1);
  EXPECT_EQ(stack.back(), 100);

  // copy and dup cannot go past the top either; a value pushed onto a full
  // stack is lost before the operator sees it.
  const struct {
    int values;  // 1..values pushed first
    const char* tail;
    KL_UINT32 size;
    KL_FLOAT top;
  } full_cases[] = {
      {98, " 3 copy", 98, 98}, {98, " 2 copy", 100, 98},  {100, " dup", 100, 100},
      {99, " dup", 100, 99},   {100, " 0 index", 99, 99},
  };
  for (const auto& c : full_cases) {
    std::string text = "{";
    for (int i = 1; i <= c.values; ++i) text += " " + std::to_string(i);
    text += c.tail;
    text += " }";
    CPDF_PSEngine full;
    ASSERT_TRUE(ParseText(full, text));
    full.Execute();
    EXPECT_EQ(full.GetStackSize(), c.size) << c.values << c.tail;
    EXPECT_EQ(full.Pop(), c.top) << c.values << c.tail;
  }
}

// "index" and "copy" take their operand off a full stack and then work on
// the 99 values left; reading the count before the pop made "index" write
// one value past the end of the stack (where the count lives).
TEST(PSEngineTest, RegressionIndexAndCopyPopBeforeReadingTheCount) {
  const struct {
    const char* tail;  // after 1..99
    KL_UINT32 size;
    KL_FLOAT top;
    KL_FLOAT below;
  } cases[] = {
      {" 0 index", 100, 99, 99}, {" 5 index", 100, 94, 99}, {" 98 index", 100, 1, 99},
      {" 99 index", 99, 99, 98}, {" 1 copy", 100, 99, 99},  {" 0 copy", 99, 99, 98},
      {" 2 copy", 99, 99, 98},
  };
  for (const auto& c : cases) {
    std::string text = "{";
    for (int i = 1; i <= 99; ++i) text += " " + std::to_string(i);
    text += c.tail;
    text += " }";
    // Through the checked run, and through the operator alone.
    CPDF_PSEngine engine;
    ASSERT_TRUE(ParseText(engine, text));
    engine.Execute();
    EXPECT_EQ(engine.GetStackSize(), c.size) << c.tail;
    EXPECT_EQ(engine.Pop(), c.top) << c.tail;
    EXPECT_EQ(engine.Pop(), c.below) << c.tail;

    CPDF_PSEngine direct;
    for (int i = 1; i <= 99; ++i) direct.Push(static_cast<KL_FLOAT>(i));
    const std::string tail = c.tail;
    direct.Push(static_cast<KL_FLOAT>(std::stoi(tail.substr(1))));
    direct.DoOperator(tail.find("index") != std::string::npos ? PSOP_INDEX : PSOP_COPY);
    EXPECT_EQ(direct.GetStackSize(), c.size) << c.tail;
    EXPECT_EQ(direct.Pop(), c.top) << c.tail;
  }
}

TEST(PSEngineTest, PushPopAndReset) {
  CPDF_PSEngine engine;
  EXPECT_EQ(engine.Pop(), 0);
  engine.Push(3);
  engine.Push(4);
  EXPECT_EQ(engine.GetStackSize(), 2u);
  engine.Reset();
  EXPECT_EQ(engine.GetStackSize(), 0u);
  EXPECT_EQ(engine.Pop(), 0);
}

TEST(PSEngineTest, ParseFailures) {
  const struct {
    std::string text;
    bool parses;
  } cases[] = {
      {"{ 1 2 add }", true},
      {"{ }", true},
      {"{ 1 } trailing words { are not read", true},
      {"", false},
      {"1 2 add }", false},
      {"add", false},
      {"{ 1 2 add", false},
      {"{ 1 { 2 }", false},
      {std::string(100, '{') + std::string(100, '}'), true},
      {std::string(101, '{') + std::string(101, '}'), false},
      {std::string(200000, '{'), false},
  };
  for (const auto& c : cases) {
    CPDF_PSEngine engine;
    EXPECT_EQ(ParseText(engine, c.text), c.parses) << c.text.substr(0, 40);
    if (!c.parses) {
      EXPECT_TRUE(engine.GetMainProgram().IsEmpty());
    }
  }
}

TEST(PSEngineTest, OperatorNames) {
  EXPECT_STREQ(PDF_PSOperatorName(PSOP_ADD), "add");
  EXPECT_STREQ(PDF_PSOperatorName(PSOP_ROLL), "roll");
  EXPECT_STREQ(PDF_PSOperatorName(PSOP_IFELSE), "ifelse");
  EXPECT_EQ(PDF_PSOperatorName(PSOP_PROC), nullptr);
  EXPECT_EQ(PDF_PSOperatorName(-1), nullptr);
}

}  // namespace
